/*
 * Checks what the sound panel base paints by itself, using a panel of three rows without controls.
 * The separators are read from a saved screenshot of the window, and the lane texts from a canvas
 * in memory that DrawParameter paints directly.
 */
#include "ui/effect_sound_item_window_base.h"

#include <gtest/gtest.h>

#include "llib/gui/paint_test_support.h"
#include "ui/effect_panel_test_host.h"

namespace {

// Has no values to show, so its position handler is empty and what appears comes from the base.
class ThreeParameterSoundPanel : public QMEffectSoundItemWindowBase {
public:
  using QMEffectSoundItemWindowBase::QMEffectSoundItemWindowBase;
  void EvPositionChange(double) override {}
};

class SoundPanel : public qmtest::EffectPanelTest {};

TEST_F(SoundPanel, SeparatorsUnderEachRowAndLanesThatCannotBeAnimated) {
  LEffectItem echo(1005);
  auto& panel = Host(std::make_unique<ThreeParameterSoundPanel>(dialog_, 700, ruler_, 3, echo));
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  const std::string path = qmtest::ArtifactsFolder() + "/effect_sound_panel.png";
  ASSERT_TRUE(dialog_.GetWindowRef()->SaveImage(path));
  // Pixel probes through ImageMagick: the grey 0x80 line at the content top + 58, 118, 178.
  auto pixel = [&](int x, int y) {
    // Cuts out one pixel and prints its channels as whole numbers from 0 to 255, so the grey 0x80
    // reads 128,128,128.
    return qmtest::RunTool({"convert", path, "-format", "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]",
                            "-crop", "1x1+" + std::to_string(x) + "+" + std::to_string(y), "info:"})
        .out;
  };
  const int top = LEmbeddedWindowTitled::kTitleHeight;
  // Rows are 60 pixels high and each line lies 2 pixels above the row's end: 60 - 2, 120 - 2 and
  // 180 - 2.
  for (int below : {58, 118, 178}) EXPECT_EQ(pixel(5, top + below), "128,128,128") << below;
  EXPECT_NE(pixel(5, top + 100), "128,128,128");
  EXPECT_EQ(pixel(5, panel.GetTotalHeightPixels() - 1), "128,128,128") << "the bottom edge";

  // Each lane holds its text, centred: dark pixels in the middle of every lane, none at its edges.
  painttest::BufferCanvas canvas(1001, top + 180);
  for (int i = 0; i < 3; ++i) panel.DrawParameter(i, canvas.ctx(), top + 60 * i, 1001);
  LImageBuffer& lanes = canvas.Finish();
  for (int i = 0; i < 3; ++i) {
    int dark = 0, outside = 0;
    for (int y = top + 60 * i; y < top + 60 * (i + 1); ++y) {
      for (int x = 0; x < 1001; ++x) {
        // The conditional picks the counter that the pixel is added to. For lane 1 the middle
        // covers rows top + 76 to top + 104. A grey 128 line would count as ink too, so an outside
        // count of 0 also rules out separators in the lanes.
        const bool ink = painttest::At(lanes, x, y).red < 160;
        (x > 250 && x < 750 && y > top + 60 * i + 15 && y < top + 60 * i + 45 ? dark : outside) += ink;
      }
    }
    EXPECT_GT(dark, 200) << "lane " << i;
    EXPECT_EQ(outside, 0) << "lane " << i;
  }
}

}  // namespace
