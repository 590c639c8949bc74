/*
 * Checks the type word for a table of clips, with stereo formats on both sides of the values where
 * the 3D words begin and end. The loop puts a row's format into its clip before it asks for the
 * word, and the null clip comes last, outside the table.
 */
#include "project/clip_type_string.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "project/clip_blank.h"
#include "project/clip_sound.h"
#include "project/clip_text.h"
#include "project/clip_video.h"
#include "project/sequence.h"
#include "project/track_clip.h"

namespace {

TEST(ClipTypeString, EachKindHasItsWordAndStereoFormatsMakeThe3DWords) {
  struct Case {
    std::shared_ptr<QMClip> clip;
    int stereo;
    const char* word;
  };
  auto image = [] { return std::make_shared<QMClipImage>(); };
  auto video = [] { return std::make_shared<QMClipVideo>(); };
  QMClipBlank blank;
  Case cases[] = {
      {std::make_shared<QMClipBlank>(), 0, "Blank"},
      {image(), 0, "Image"},
      {image(), 1, "3D Image"},
      {image(), 7, "3D Image"},
      {video(), 0, "Video"},
      {video(), 1, "Video"},
      {video(), 2, "3D Video"},
      {video(), 7, "3D Video"},
      {video(), 8, "Video"},
      {std::make_shared<QMClipText>(), 0, "Text"},
      {std::make_shared<QMClipSound>(), 0, "Audio"},
      {std::make_shared<QMSequence>(), 0, "Sequence"},
      {std::make_shared<QMTrackClip>(blank, 0), 0, ""},
  };
  for (Case& c : cases) {
    // A video takes the format too, since QMClipVideo derives from QMClipImage; a clip that is no
    // picture makes the cast null and the row's 0 goes unused.
    if (auto* picture = dynamic_cast<QMClipImage*>(c.clip.get())) picture->stereoFormat = c.stereo;
    EXPECT_STREQ(LQMGetClipTypeStringFromClip(c.clip.get()), c.word) << c.clip->GetType() << " " << c.stereo;
  }
  EXPECT_STREQ(LQMGetClipTypeStringFromClip(nullptr), "");
}

}  // namespace
