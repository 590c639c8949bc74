/*
 * Checks the range state of a subtitle track and CopyFrom, on tracks filled through AddClip, which
 * appends at the bottom so that list order is the order of the calls.
 */
#include "project/subtitle_track.h"

#include <gtest/gtest.h>

#include <string>

#include "project/project.h"
#include "project/project_test_support.h"

namespace {

void AddClip(QMSubtitleTrack& track, int start, int duration, const char* text) {
  auto* clip = new QMSubtitleClip;
  clip->startOffset = start;
  clip->SetDuration(duration);
  clip->SetText(text);
  track.clips.AddBottom(clip);
}

TEST(SubtitleTrack, StateOfARangeCountsEveryClipAndListsOnlyThoseShown) {
  QMProject project;
  QMSubtitleTrack track;
  // Cues start at 0, 1000 and so on to 4000, each 1000 long; 2100 to 2900 falls wholly inside cue
  // 2.
  for (int i = 0; i < 5; ++i) AddClip(track, i * 1000, 1000, ("cue " + std::to_string(i)).c_str());
  QMClipState state;
  track.GetState(state, project, 2100, 2900, true);
  const std::string text = state.text.GetString();
  EXPECT_EQ(text.rfind("clips=5&clip2=", 0), 0u) << text;
  // The first and the last "&clip" are the same one, so just one clip is listed.
  EXPECT_EQ(text.find("&clip", 6), text.rfind("&clip")) << text;
  // The space of "cue 2" is encoded twice: %20, then %2520.
  EXPECT_NE(text.find("cue%25202"), std::string::npos) << text;
}

TEST(SubtitleTrack, CopyFromKeepsTheDestinationsHandleAndTakesTheSourceClips) {
  QMSubtitleTrack source;
  source.SetName("English");
  AddClip(source, 0, 500, "one");
  AddClip(source, 700, 500, "two");
  QMSubtitleTrack target;
  AddClip(target, 9000, 100, "old");
  const uint32_t handle = target.handle;
  target.CopyFrom(source);
  EXPECT_EQ(target.handle, handle);
  EXPECT_NE(target.handle, source.handle);
  EXPECT_STREQ(target.GetName(), "English");
  ASSERT_EQ(target.clips.GetCount(), 2u);
  auto at = source.clips.begin();
  for (const QMSubtitleClip& clip : target.clips) {
    // Copied clips keep their handles, and walking both lists together checks the order as well.
    EXPECT_EQ(clip.handle, at->handle);
    EXPECT_STREQ(clip.settings.text.GetString(), at->settings.text.GetString());
    ++at;
  }
}

}  // namespace
