/*
 * Checks that the number QMBinThumbInputs gives changes when something a thumbnail shows changes,
 * and holds when only the name, note or bin does. The fixture puts a video, a sound and a blank
 * clip into one project. The table test changes a clone of a clip and compares its number with
 * that of the untouched clip. The sequence test instead turns a clip that lies inside a sequence
 * and asks the same sequence again.
 */
#include "ui/project_window_thumb_inputs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "llib/gui/gui_color.h"
#include "project/clip_blank.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/sequence.h"

namespace {

class BinThumbInputs : public testing::Test {
protected:
  BinThumbInputs() {
    video = Add(new QMClipVideo, "take", "/media/take.mp4");
    // A region of 0 to 60000 leaves room for the cases: an in point of 1000, an out point of 30000
    // and a thumbnail at 5000 all lie inside it.
    video->SetSourceDuration(60000);
    video->SetOut(60000);
    sound = Add(new QMClipSound, "voice", "/media/voice.wav");
    blank = new QMClipBlank;
    blank->SetName("blank");
    project.AddClip(blank);
  }
  template <class T>
  T* Add(T* clip, const char* name, const char* path) {
    clip->SetName(name);
    clip->SetFilePath(path);
    project.AddClip(clip);
    return clip;
  }
  // Whether the change, made to a copy of the clip as an undo step holds one, gives the
  // copy other inputs than the clip.
  bool Differs(const QMClip& clip, const std::function<void(QMClip&)>& change) {
    // The change goes to the clone alone, so each row starts from the same clip and the order of
    // the rows does not matter.
    std::unique_ptr<QMClip> copy(clip.Clone());
    change(*copy);
    return QMBinThumbInputs(clip, project) != QMBinThumbInputs(*copy, project);
  }

  QMProject project{true};
  QMClipVideo* video = nullptr;
  QMClipSound* sound = nullptr;
  QMClipBlank* blank = nullptr;
};

TEST_F(BinThumbInputs, WhatTheThumbnailShowsChangesThemAndTheCaptionDoesNot) {
  // Valid for image and video clips only; the rows that use it all pass the video.
  auto picture = [](QMClip& clip) -> QMClipImage& { return static_cast<QMClipImage&>(clip); };
  struct Case {
    const char* what;
    const QMClip* clip;
    std::function<void(QMClip&)> change;
    bool differs;
  };
  // The false rows count as much as the true ones: a name that got into the number would ask for a
  // new picture at each renaming. The "nothing" row shows that cloning alone changes nothing.
  const std::vector<Case> cases = {
      {"nothing", video, [](QMClip&) {}, false},
      {"name", video, [](QMClip& c) { c.SetName("renamed"); }, false},
      {"note", video, [](QMClip& c) { c.SetNote("a note"); }, false},
      {"bin", video, [&](QMClip& c) { c.SetFolder(project.GetDefaultBin(kQMClipImage)); }, false},
      {"in point", video, [](QMClip& c) { c.SetSourceIn(1000); }, true},
      {"out point", video, [](QMClip& c) { c.SetSourceOut(30000); }, true},
      {"full length", video, [](QMClip& c) { c.SetSourceDuration(90000); }, true},
      {"thumbnail position", video, [](QMClip& c) { c.SetThumbPosition(5000); }, true},
      {"rotation", video, [&](QMClip& c) { picture(c).rotation = 90; }, true},
      {"vertical flip", video, [&](QMClip& c) { picture(c).flippedVertically = true; }, true},
      {"horizontal flip", video, [&](QMClip& c) { picture(c).flippedHorizontally = true; }, true},
      {"display aspect", video, [&](QMClip& c) { picture(c).SetStretchAspectRatio(LAspectRatio(4, 3)); }, true},
      {"crop aspect", video, [&](QMClip& c) { picture(c).SetCropAspectRatio(LAspectRatio(1, 1)); }, true},
      {"stereoscopic format", video, [&](QMClip& c) { picture(c).stereoFormat = 2; }, true},
      {"file", video, [](QMClip& c) { static_cast<QMClipFile&>(c).SetFilePath("/media/other.mp4"); }, true},
      {"file's time", video, [](QMClip& c) { static_cast<QMClipFile&>(c).SetModifiedTimeT(1234); }, true},
      {"partner", video, [&](QMClip& c) { c.SetLinkedClip(sound->handle); }, true},
      {"processing", video, [](QMClip& c) { c.SetProcessingState(1); }, true},
      {"speed", video, [](QMClip& c) { c.GetEffectChain().speed = 2; }, true},
      {"sound's file", sound, [](QMClip& c) { static_cast<QMClipFile&>(c).SetFilePath("/media/v2.wav"); }, true},
      {"sound's name", sound, [](QMClip& c) { c.SetName("narration"); }, false},
      {"blank's colour", blank, [](QMClip& c) { static_cast<QMClipBlank&>(c).colour = LGuiColor(10, 200, 30); }, true},
      {"blank's name", blank, [](QMClip& c) { c.SetName("black"); }, false},
  };
  // EXPECT lets the remaining rows run after one fails, and the row's text tells which it was.
  for (const Case& c : cases) EXPECT_EQ(Differs(*c.clip, c.change), c.differs) << c.what;
}

// A sequence's thumbnail is its picture at the thumbnail position: what lies there counts.
TEST_F(BinThumbInputs, ASequenceDiffersByWhatItShowsAtItsThumbnail) {
  QMSequence& sequence = *project.GetSequence();
  const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, true);
  // The sequence must hold something: for an empty one no render state is read, and the turn below
  // could not show.
  ASSERT_NE(sequence.AddClipToTrack(*video, track, 0), 0u);
  sequence.UpdateDuration(false);
  const uint64_t before = QMBinThumbInputs(sequence, project);
  EXPECT_EQ(QMBinThumbInputs(sequence, project), before);
  std::unique_ptr<QMClip> copy(sequence.Clone());
  EXPECT_EQ(QMBinThumbInputs(*copy, project), before);
  // The clip under the thumbnail turned.
  video->rotation = 90;
  // None of the sequence's own fields changed since the first number, so the difference has to
  // come through the text of its render state.
  EXPECT_NE(QMBinThumbInputs(sequence, project), before);
}

}  // namespace
