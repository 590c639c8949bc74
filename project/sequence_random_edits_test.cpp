// A long run of random edits (insert, overwrite, delete, move, split, transitions) with
// undo and redo among them, made as the editing commands make them: after every step the
// model must be whole, and every undo and redo must bring back exactly the state it left.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "llib/effects/transition_catalogue.h"
#include "project/clip_blank.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "project/sequence.h"

namespace {

using qmtest::AddMedia;

using qmtest::Describe;
using qmtest::ExpectWhole;

class RandomEdits {
public:
  explicit RandomEdits(unsigned seed) : random_(seed) {
    QMSequence& sequence = *project.GetSequence();
    sequenceHandle = sequence.handle;
    sequence.AddTrack(kQMTrackVideo);
    sequence.AddTrack(kQMTrackAudio);
    for (int i = 0; i < 4; ++i) {
      QMClipVideo& video = AddMedia<QMClipVideo>(project, 4000 + 2000 * i, "video");
      QMClipSound& sound = AddMedia<QMClipSound>(project, 4000 + 2000 * i, "sound");
      video.LinkClip(&sound);
      sound.LinkClip(&video);
      media.push_back(&video);
    }
    media.push_back(&AddMedia<QMClipSound>(project, 7000, "music"));
    media.push_back(&AddMedia<QMClipImage>(project, 3000, "photo"));
    media.push_back(&AddMedia<QMClipBlank>(project, 2000, "black"));
  }

  QMSequence& Sequence() { return *project.GetSequence(sequenceHandle); }

  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

  uint32_t TrackOf(int type) { return Sequence().GetTrackAtIndex(unsigned(Pick(2)), type, false); }

  // Every track clip of the sequence, in track order.
  std::vector<QMTrackClip*> Clips() {
    std::vector<QMTrackClip*> all;
    for (QMTrack& track : Sequence().tracks) {
      for (QMTrackClip& clip : track.clips) all.push_back(&clip);
    }
    return all;
  }

  // A clip of the media placed at the offset, a video with its sound on an audio track,
  // linked; some at twice or half speed.
  std::vector<uint32_t> PlaceMedia(int offset, uint32_t& videoTrack, uint32_t& audioTrack) {
    QMClip& shown = *media[size_t(Pick(int(media.size())))];
    QMSequence& sequence = Sequence();
    int type = shown.GetType() == kQMClipSound ? kQMTrackAudio : kQMTrackVideo;
    uint32_t track = type == kQMTrackAudio ? audioTrack : videoTrack;
    QMTrackClip& placed = *sequence.GetTrackClip(sequence.AddClipToTrack(shown, track, offset));
    double speed = std::vector<double>{1, 1, 2, 0.5}[size_t(Pick(4))];
    placed.GetEffectChain().speed = speed;
    std::vector<uint32_t> handles{placed.handle};
    placed.SetLinkedClip(0);
    if (shown.GetType() == kQMClipVideo) {
      const QMClip& sound = *project.GetProjectClip(shown.GetLinkedClip());
      QMTrackClip& partner = *sequence.GetTrackClip(sequence.AddClipToTrack(sound, audioTrack, offset));
      partner.GetEffectChain().speed = speed;
      placed.LinkClip(&partner);
      partner.LinkClip(&placed);
      handles.push_back(partner.handle);
    }
    sequence.UpdateDuration(true);
    return handles;
  }

  void Finish(const std::vector<uint32_t>& winners) {
    QMHandleList list;
    for (uint32_t handle : winners) list.AddHandle(handle);
    project.ResolveTrackClipConflicts(list, &Sequence());
    Sequence().FixBrokenTransitions(nullptr);
  }

  void Overwrite() {
    uint32_t video = TrackOf(kQMTrackVideo), audio = TrackOf(kQMTrackAudio);
    Finish(PlaceMedia(Pick(30) * 500, video, audio));
  }

  // At a clip boundary of the tracks: everything from there on moves right to make room.
  void Insert() {
    uint32_t video = TrackOf(kQMTrackVideo), audio = TrackOf(kQMTrackAudio);
    std::vector<int> boundaries{0};
    for (uint32_t handle : {video, audio}) {
      for (const QMTrackClip& clip : Sequence().GetTrack(handle)->clips) boundaries.push_back(clip.GetOffsetEnd(true));
    }
    int at = boundaries[size_t(Pick(int(boundaries.size())))];
    std::vector<uint32_t> placed = PlaceMedia(at, video, audio);
    int length = 0;
    for (uint32_t handle : placed) length = std::max(length, Sequence().GetTrackClip(handle)->GetDuration(true));
    for (uint32_t handle : {video, audio}) {
      QMTrack& track = *Sequence().GetTrack(handle);
      for (QMTrackClip& clip : track.clips) {
        if (clip.offset >= at && std::find(placed.begin(), placed.end(), clip.handle) == placed.end()) {
          clip.offset += length;
        }
      }
      track.SortClips();
    }
    Sequence().UpdateDuration(true);
    Finish(placed);
  }

  void Delete() {
    std::vector<QMTrackClip*> clips = Clips();
    if (clips.empty()) return;
    QMTrackClip& clip = *clips[size_t(Pick(int(clips.size())))];
    QMSequence& sequence = Sequence();
    if (QMTrackClip* partner = sequence.GetTrackClip(clip.GetLinkedClip())) partner->SetLinkedClip(0);
    sequence.DeselectClip(clip.handle);
    sequence.RemoveTrackClip(clip.handle);
    sequence.FixBrokenTransitions(nullptr);
  }

  // The clip and its partner by one delta, then the overwrite rule for both.
  void Move() {
    std::vector<QMTrackClip*> clips = Clips();
    if (clips.empty()) return;
    QMTrackClip& clip = *clips[size_t(Pick(int(clips.size())))];
    QMSequence& sequence = Sequence();
    int delta = std::max(-clip.offset, (Pick(21) - 10) * 400);
    std::vector<uint32_t> moved{clip.handle};
    if (clip.GetLinkedClip() && sequence.GetTrackClip(clip.GetLinkedClip())) moved.push_back(clip.GetLinkedClip());
    for (uint32_t handle : moved) {
      QMTrack& track = *sequence.GetTrack(sequence.GetTrackForClip(handle));
      QMTrackClip* detached = track.DetachClip(handle);
      detached->offset = std::max(0, detached->offset + delta);
      track.AddClipOrdered(detached);
    }
    sequence.UpdateDuration(true);
    Finish(moved);
  }

  // At a point inside the clip, the partner with it when it spans the point.
  void Split() {
    std::vector<QMTrackClip*> clips = Clips();
    if (clips.empty()) return;
    QMTrackClip& clip = *clips[size_t(Pick(int(clips.size())))];
    if (clip.GetDuration(true) < 200) return;
    int at = clip.offset + 100 + Pick(clip.GetDuration(true) - 199);
    QMSequence& sequence = Sequence();
    std::vector<QMTrackClip*> halves;
    QMTrackClip* partner = sequence.GetTrackClip(clip.GetLinkedClip());
    for (QMTrackClip* piece : {&clip, partner}) {
      if (!piece || piece->offset >= at || piece->GetOffsetEnd(true) <= at) continue;
      auto* second = new QMTrackClip(*piece);
      second->handle = QMHandle::New();
      second->transition = 0;
      second->SetLinkedClip(0);
      int cut = at - piece->offset;
      int end = piece->GetOffsetEnd(true);
      if (project.GetProjectClip(piece->shownClip)->IsClipStill()) {
        // A still has a length instead of a region: each piece is as long as its out point.
        second->SetOut(piece->GetOut(true) - cut);
        second->SetDuration(second->GetOut(true));
        piece->SetOut(cut);
        piece->SetDuration(cut);
      } else {
        piece->SetOut(piece->GetIn(true) + cut);
        second->SetIn(piece->GetOut(true));
      }
      second->offset = piece->GetOffsetEnd(true);
      // Rounded at the clip's speed, the second piece may reach a millisecond further.
      while (second->GetOffsetEnd(true) > end) second->SetSourceOut(second->GetOut(false) - 1);
      sequence.AddClipToTrack(second, sequence.GetTrackForClip(piece->handle));
      halves.push_back(second);
    }
    if (halves.size() == 2) {
      halves[0]->LinkClip(halves[1]);
      halves[1]->LinkClip(halves[0]);
    }
    sequence.FixBrokenTransitions(nullptr);
  }

  void Transition() {
    QMTrack& track = *Sequence().GetTrack(TrackOf(kQMTrackVideo));
    if (track.IsEmpty()) return;
    int index = Pick(int(track.clips.GetCount()));
    QMTrackClip* clip = track.clips.GetFirst();
    while (index-- > 0) clip = static_cast<QMTrackClip*>(clip->next);
    LPtr<QMTransitionBase> transition = QMTransitionCreate(1 + Pick(30));
    transition->durationa = transition->durationb = 100 * (1 + Pick(20));
    track.SetTransition(clip->handle, transition);
    Sequence().FixBrokenTransitions(nullptr);
  }

  QMProject project{true};
  uint32_t sequenceHandle = 0;
  std::vector<QMClip*> media;

private:
  std::mt19937 random_;
};

TEST(SequenceRandomEdits, EveryStepLeavesTheModelWholeAndUndoGoesBackExactly) {
  RandomEdits run(20240611);
  // The state of every snapshot in the undo list, kept alongside it.
  std::vector<std::string> states{Describe(run.project)};
  const std::string start = states.front();
  size_t current = 0;
  int edits = 0, undos = 0, redos = 0;
  const char* names[] = {"Overwrite", "Insert", "Delete", "Move", "Split", "Transition"};
  for (int step = 0; step < 400; ++step) {
    int kind = run.Pick(10);
    // Few enough edits that undo can go back to the start within its 95 steps.
    if (edits == 90 && kind < 6) kind = 6 + run.Pick(4);
    if (kind < 6) {
      run.project.PrepareUndo(names[kind]);
      switch (kind) {
        case 0: run.Overwrite(); break;
        case 1: run.Insert(); break;
        case 2: run.Delete(); break;
        case 3: run.Move(); break;
        case 4: run.Split(); break;
        default: run.Transition(); break;
      }
      ++edits;
      states.resize(current + 1);
      states.push_back(Describe(run.project));
      current = states.size() - 1;
    } else if (kind < 8) {
      if (!run.project.Undo(1)) continue;
      ++undos;
      --current;
      ASSERT_EQ(Describe(run.project), states[current]) << "undo at step " << step;
    } else {
      if (!run.project.Redo(1)) continue;
      ++redos;
      ++current;
      ASSERT_EQ(Describe(run.project), states[current]) << "redo at step " << step;
    }
    ASSERT_EQ(run.project.GetCurrentIndex(), current);
    ASSERT_NO_FATAL_FAILURE(ExpectWhole(run.project, run.Sequence(), step));
  }
  EXPECT_GT(edits, 60);
  EXPECT_GT(undos, 40);
  EXPECT_GT(redos, 20);
  EXPECT_GT(run.Clips().size(), 4u);
  ASSERT_TRUE(run.project.Undo(run.project.GetCurrentIndex()));
  EXPECT_EQ(Describe(run.project), start);
}

}  // namespace
