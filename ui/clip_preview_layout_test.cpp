/*
 * Checks the computed rectangles and shown flags against sums written out from the children's
 * heights, for stopped, playing, low, sequence and sound panes. No window is needed, as the layout
 * is a plain function of its input.
 */
#include "ui/clip_preview_layout.h"

#include <gtest/gtest.h>

namespace {

int Width(const QMClipPreviewPlace& p) { return p.rect.GetWidth(); }

TEST(ClipPreviewLayout, PreviousAndNextFramesFlankTheMainPictureOnlyWhileStopped) {
  // The input is filled by position: kind, width, height, sound, prevNext, playing. Reordering the
  // struct's fields would change what these tests ask.
  QMClipPreviewLayout stopped = QMLayoutClipPreview({1, 801, 600, false, true, false});
  EXPECT_EQ(Width(stopped.previous), 200);
  EXPECT_EQ(stopped.main.rect.left, 200);
  EXPECT_EQ(Width(stopped.main), 400);
  EXPECT_EQ(stopped.next.rect.left, 600);
  EXPECT_EQ(Width(stopped.next), 201);
  // panel 64, ruler 24, strip 56, bar 8 below the pictures
  EXPECT_EQ(stopped.main.rect.bottom, 600 - 64 - 24 - 56 - 8);
  EXPECT_EQ(stopped.strip.rect.top, 600 - 64 - 24 - 56);

  QMClipPreviewLayout playing = QMLayoutClipPreview({1, 801, 600, false, true, true});
  EXPECT_FALSE(playing.previous.shown);
  EXPECT_FALSE(playing.next.shown);
  EXPECT_EQ(playing.main.rect, LRectangle(0, 0, 801, 600 - 152));
}

TEST(ClipPreviewLayout, LowPanesHaveNoStripAndTheSequencePaneNoRulerBarOrStrip) {
  // The ruler's top is 200 - 64 - 24 = 112, too low for a strip, so the bar sits directly on it
  // and the picture ends at 104.
  QMClipPreviewLayout low = QMLayoutClipPreview({1, 400, 200, false, false, false});
  EXPECT_EQ(low.ruler.rect.top, 112);
  EXPECT_FALSE(low.strip.shown);
  EXPECT_FALSE(low.smallWave.shown);
  EXPECT_TRUE(low.viewRegionBar.shown);
  EXPECT_EQ(low.main.rect.bottom, 104);

  QMClipPreviewLayout sequence = QMLayoutClipPreview({2, 400, 600, false, false, false});
  EXPECT_FALSE(sequence.ruler.shown);
  EXPECT_FALSE(sequence.viewRegionBar.shown);
  EXPECT_FALSE(sequence.strip.shown);
  EXPECT_EQ(sequence.main.rect, LRectangle(0, 0, 400, 600 - 64));

  // prevNext is on as well, yet sound wins and the waveform fills the picture area.
  QMClipPreviewLayout sound = QMLayoutClipPreview({1, 400, 600, true, true, false});
  EXPECT_TRUE(sound.smallWave.shown);
  EXPECT_FALSE(sound.strip.shown);
  EXPECT_FALSE(sound.main.shown);
  EXPECT_EQ(sound.wave.rect, LRectangle(0, 0, 400, 600 - 64 - 24 - 56 - 8));
}

}  // namespace
