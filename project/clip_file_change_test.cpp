/*
 * Checks the renaming rule alone on literal names and paths, then a whole length change on a small
 * project built in memory. The length tests place track clips on a sequence cleared of its tracks,
 * apply the change through the media clip, and read back regions, names, the sequence's length or
 * the track's layout. Times are chosen so that the effect on each placement can be worked out by
 * hand.
 */
#include "project/clip_file_change.h"

#include <gtest/gtest.h>

#include <string>

#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "project/track.h"

namespace {

using qmtest::AddMedia;
using qmtest::Place;

TEST(ClipFileChange, TheNameFollowsTheNewFileOnlyWhenItNamedTheOldOneOrCountsInParentheses) {
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"old.mp4", "new six.mov"},           // named after the old file
      {"Holiday (3)", "new six (3).mov"},   // the number is kept, the rest follows the file
      {"Trip (12) cut (4)", "new six (12).mov"},
      {"Clip (0)", "Clip (0)"},             // below 1
      {"Clip (x)", "Clip (x)"},             // not a number
      {"Clip (3x)", "Clip (3x)"},
      {"Clip ()", "Clip ()"},
      {"Clip (99999999999)", "Clip (99999999999)"},  // beyond an int
      {"Clip (3", "Clip (3"},                // never closed
      {"Beach", "Beach"},
      {"OLD.mp4", "OLD.mp4"},                // names compare exactly
  };
  // Each row runs against the same pair of paths, so only the clip's name decides the result.
  for (const auto& c : cases)
    EXPECT_EQ(QMClipNameAfterFileChange(c.name, "/media/a/old.mp4", "/media/b/new six.mov"), c.expected) << c.name;
  // The new file has no extension, so nothing follows the closing parenthesis.
  EXPECT_EQ(QMClipNameAfterFileChange("Take (2)", "/a/old.mp4", "/b/noextension"), "noextension (2)");
}

TEST(ClipFileChange, ALongBuiltNameIsCutInItsStemAtACharacterBoundaryKeepingTheExtension) {
  // The suffix " (7).mp4" takes 8 of the 259 bytes, which leaves 251 for the stem. An odd count
  // would split a two-byte character, so 250 bytes stay and the name has 258.
  std::string stem;
  while (stem.size() < 300) stem += "\xc3\xa9";  // é, two bytes each
  const std::string name = QMClipNameAfterFileChange("Clip (7)", "/a/old.mp4", ("/b/" + stem + ".mp4").c_str());
  EXPECT_LE(name.size(), 259u);
  EXPECT_GE(name.size(), 257u);
  EXPECT_EQ(name.substr(name.size() - 8), " (7).mp4");
  const std::string kept = name.substr(0, name.size() - 8);
  EXPECT_EQ(kept.size() % 2, 0u) << "no character cut in two";
  EXPECT_EQ(stem.compare(0, kept.size(), kept), 0);
}

TEST(ClipFileChange, TheClipItsSoundAndTheirTrackClipsTakeTheNewLength) {
  QMProject project(true);
  QMSequence& sequence = *project.GetSequence();
  sequence.tracks.Clear();
  const uint32_t v1 = sequence.AddTrack(kQMTrackVideo), a1 = sequence.AddTrack(kQMTrackAudio);
  QMClipVideo& video = AddMedia<QMClipVideo>(project, 4000, "old.mp4");
  QMClipSound& sound = AddMedia<QMClipSound>(project, 4000, "old.mp4");
  // The link is set on both clips, as each holds only its own side of it.
  video.LinkClip(&sound);
  sound.LinkClip(&video);
  QMTrackClip& whole = Place(sequence, video, v1, 0);
  QMTrackClip& wholeSound = Place(sequence, sound, a1, 0);
  // This placement ends inside the file and starts far enough along the track that the first one
  // can grow to 6000 without touching it.
  QMTrackClip& part = Place(sequence, video, v1, 10000, 1000, 3000);
  QMTrackClip& late = Place(sequence, video, v1, 20000, 3500, 3900);
  whole.SetName("old.mp4");
  part.SetName("Cut (2)");
  // The handle is kept so that the clip can be looked up in the project after the second change
  // instead of through the reference.
  const uint32_t lateHandle = late.handle;

  QMApplyClipFileLength(project, video, 4000, 6000, "/m/old.mp4", "/m/new.mp4");
  EXPECT_EQ(video.GetMaxDuration(false), 6000);
  EXPECT_EQ(video.GetOut(false), 6000) << "the out point on the old end follows it";
  EXPECT_EQ(sound.GetOut(false), 6000);
  EXPECT_EQ(whole.GetMaxDuration(false), 6000);
  EXPECT_EQ(whole.GetOut(false), 6000);
  EXPECT_EQ(wholeSound.GetOut(false), 6000);
  EXPECT_EQ(part.GetIn(false), 1000);
  EXPECT_EQ(part.GetOut(false), 3000) << "an out point inside the file stays";
  EXPECT_STREQ(whole.GetName(), "new.mp4");
  EXPECT_STREQ(part.GetName(), "new (2).mp4");
  EXPECT_STREQ(video.GetName(), "old.mp4") << "the project clips are named by the caller";
  // The last placement keeps its region of 3500 to 3900, so the sequence ends at 20000 + 400.
  EXPECT_EQ(sequence.GetMaxDuration(false), 20400);

  // Shorter again: an in point past the end is held before it, the out after the in.
  QMApplyClipFileLength(project, video, 6000, 2000, "/m/new.mp4", "/m/short.mp4");
  const QMTrackClip* held = project.GetTrackClip(lateHandle);
  ASSERT_NE(held, nullptr);
  // The in point of 3500 lies past the new end of 2000 and is held to 2000 - 1, which leaves a
  // region of length 1 rather than an empty one.
  EXPECT_EQ(held->GetIn(false), 1999);
  EXPECT_EQ(held->GetOut(false), 2000);
  EXPECT_EQ(whole.GetOut(false), 2000);
  EXPECT_EQ(part.GetOut(false), 2000);
  // The last placement still starts at 20000 and now lasts 1.
  EXPECT_EQ(sequence.GetMaxDuration(false), 20001);
}

TEST(ClipFileChange, ALongerClipWinsOverWhatItNowCovers) {
  QMProject project(true);
  QMSequence& sequence = *project.GetSequence();
  sequence.tracks.Clear();
  const uint32_t v1 = sequence.AddTrack(kQMTrackVideo);
  QMClipVideo& video = AddMedia<QMClipVideo>(project, 4000, "a.mp4");
  QMClipVideo& other = AddMedia<QMClipVideo>(project, 4000, "b.mp4");
  Place(sequence, video, v1, 0);
  Place(sequence, other, v1, 4000);
  QMApplyClipFileLength(project, video, 4000, 6000, "/a.mp4", "/c.mp4");
  // The grown clip covers 4000 to 6000 of its neighbour. The neighbour loses that part at its
  // head: it starts at 6000 with its in point at 2000 and still ends at 8000.
  EXPECT_EQ(qmtest::Layout(*sequence.GetTrack(v1)), "0-6000@0 6000-8000@2000");
}

}  // namespace
