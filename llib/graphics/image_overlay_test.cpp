/*
 * Draws small overlays onto solid images through the silent LApplyImageProcess and checks where
 * the picture changed and which bytes came out. The placement and opacity cases write the
 * "OverlayEffect" section first and construct LImgProOverlay afterwards, because the constructor
 * is what reads the settings; fixed positions are set on the finished object. Solid makes the
 * inputs, PixelAt reads single pixels in picture order, and Changed reduces two pictures to the
 * box in which they differ. The overlay is held by reference, so each test keeps it alive until
 * the blend is done.
 */
#include "llib/graphics/image_overlay.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "llib/graphics/image_test_support.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"

namespace {

using qmtest::PictureBytes;

// The settings store outlives a single test, so the section is deleted after each one; a leftover
// alignment or alpha would shift the defaults the next test counts on.
class Overlay : public ::testing::Test {
protected:
  void TearDown() override { LUserSettingDeleteSection("OverlayEffect"); }
};

// The colour arguments come in byte order, blue first, so they read like the vectors PixelAt
// returns. Alpha matters only to formats that store it.
LImageBuffer Solid(int pf, int w, int h, uint8_t b, uint8_t g, uint8_t r, uint8_t a = 255) {
  LImageBuffer image(LImageFormat(pf, w, h));
  LPixelColour colour;
  colour.blue = b, colour.green = g, colour.red = r, colour.alpha = a;
  image.Clear(colour);
  return image;
}

// Bytes of one picture pixel (3 or 4 of them).
std::vector<uint8_t> PixelAt(const LImageBuffer& image, int x, int y) {
  // Anything that is not BGRA is read as three bytes, so this helper fits only BGRA and BGR
  // images.
  int size = image.GetPixelFormat() == LPF_B8G8R8A8 ? 4 : 3;
  const uint8_t* p = image.GetPictureRow(y) + x * size;
  return std::vector<uint8_t>(p, p + size);
}

// Which pixels differ from the untouched picture: the bounding box, or none.
struct Box {
  // Starts inside out, so the first differing pixel sets all four edges. A picture without changes
  // keeps these values and equals the empty {} that the "draws nothing" cases expect.
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  bool operator==(const Box&) const = default;
};
Box Changed(const LImageBuffer& before, const LImageBuffer& after) {
  Box box;
  for (int y = 0; y < after.GetHeight(); ++y)
    for (int x = 0; x < after.GetWidth(); ++x)
      if (PixelAt(before, x, y) != PixelAt(after, x, y)) {
        // Right and bottom are exclusive: a single changed pixel at (3, 2) gives {3, 2, 4, 3}.
        box.left = std::min(box.left, x), box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1), box.bottom = std::max(box.bottom, y + 1);
      }
  return box;
}

// Expected boxes follow from the sizes. With margins of 10 and 20 percent on 100 x 50, a 10 x 10
// overlay moves from the bottom-right corner to x = 100 - 10 - 10 = 80 and y = 50 - 10 - 10 = 30.
// Centring 3 rows on 5 leaves (5 - 3) / 2 = 1 row above.
TEST_F(Overlay, PlacementAndClippingFollowSettingsAndFixedPositions) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> settings;
    int w, h, ow, oh;
    // Runs on the constructed processor, after the settings were read; nullptr leaves the
    // placement to them.
    std::function<void(LImgProOverlay&)> fix;
    Box drawn;  // where the image changed
  } cases[] = {
      {"defaults: bottom right", {}, 100, 50, 10, 10, nullptr, {90, 40, 100, 50}},
      {"fixed (-5,-5): the overlay's bottom-right part at the top left", {}, 100, 50, 10, 10,
       [](LImgProOverlay& o) { o.useFixedX = o.useFixedY = true, o.fixedX = o.fixedY = -5; }, {0, 0, 5, 5}},
      {"centred 3 rows on 5 start at row 1", {{"VerticalAlign", 1}, {"HorizontalAlign", 0}}, 7, 5, 3, 3, nullptr,
       {0, 1, 3, 4}},
      {"horizontal 7 acts as 2", {{"HorizontalAlign", 7}, {"VerticalAlign", 0}}, 20, 10, 4, 4, nullptr,
       {16, 0, 20, 4}},
      {"horizontal -1 keeps x at 0", {{"HorizontalAlign", -1}, {"VerticalAlign", 0}}, 20, 10, 4, 4, nullptr,
       {0, 0, 4, 4}},
      {"margins in percent of the image", {{"MarginXPercent", 10}, {"MarginYPercent", 20}}, 100, 50, 10, 10, nullptr,
       {80, 30, 90, 40}},
      {"override keeps the position", {{"OverrideAlign", 1}}, 100, 50, 10, 10, nullptr, {0, 0, 10, 10}},
      {"an overlay larger than the image is cut to it", {{"VerticalAlign", 0}, {"HorizontalAlign", 0}}, 6, 4, 30,
       20, nullptr, {0, 0, 6, 4}},
      {"a negative position on a larger overlay draws no more than it has", {}, 50, 20, 100, 10,
       [](LImgProOverlay& o) { o.useFixedX = true, o.fixedX = -90; }, {0, 10, 10, 20}},
      // Multiplied by the image size these margins leave 32 bits: far outside, not wrapped in.
      {"huge margins draw nothing", {{"MarginXPercent", INT_MAX}, {"MarginYPercent", INT_MIN}}, 300, 50, 10, 10,
       nullptr, {}},
      {"fixed far outside draws nothing", {}, 100, 50, 10, 10,
       [](LImgProOverlay& o) { o.useFixedX = true, o.fixedX = INT_MAX; }, {}},
      {"fixed far before draws nothing", {}, 100, 50, 10, 10,
       [](LImgProOverlay& o) { o.useFixedY = true, o.fixedY = INT_MIN; }, {}},
  };
  for (const Case& c : cases) {
    // Cases list only the keys they change, so the keys of the case before must go or they would
    // still apply.
    LUserSettingDeleteSection("OverlayEffect");
    for (auto& [key, value] : c.settings) ASSERT_TRUE(LUserSettingSet<int>("OverlayEffect", key, value));
    for (int pf : {LPF_B8G8R8, LPF_B8G8R8A8}) {
      // Every channel of the overlay differs from the 200/100/50 background, so each pixel drawn
      // shows up in Changed.
      LImageBuffer overlay = Solid(LPF_B8G8R8, c.ow, c.oh, 1, 2, 3);
      LImageBuffer before = Solid(pf, c.w, c.h, 200, 100, 50);
      LImageBuffer image = Solid(pf, c.w, c.h, 200, 100, 50);
      LImgProOverlay processor(overlay);
      if (c.fix) c.fix(processor);
      LApplyImageProcess(image, processor);
      Box box = Changed(before, image);
      EXPECT_EQ(box, c.drawn) << c.name << " pf " << pf << ": " << box.left << "," << box.top << " " << box.right
                              << "," << box.bottom;
      // With nothing drawn right is still -1 and left is INT_MAX, which must not be used as a
      // pixel position.
      if (box.right > 0) {
        EXPECT_EQ(PixelAt(image, box.left, box.top)[0], 1) << c.name << ": replaced exactly";
      }
    }
  }
}

// The box test cannot tell which part of the overlay was drawn, as its overlays have one colour.
// Here each pixel is distinct: at (-5, -5) overlay pixel (5, 5) lands on image pixel (0, 0), and 5
// x 5 pixels remain visible.
TEST_F(Overlay, FixedPositionDrawsTheOverlaysBottomRightPart) {
  LImageBuffer overlay = qmtest::OriginPattern(10, 10);  // a different pixel everywhere
  // The overlay's own alpha weighs the blend, so it has to be full for the drawn pixels to equal
  // the overlay's.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) overlay.GetPictureRowAs<LPFB8G8R8A8>(y)[x].a = 255;
  LImageBuffer image = Solid(LPF_B8G8R8A8, 100, 50, 0, 0, 0);
  LImgProOverlay processor(overlay);
  processor.useFixedX = processor.useFixedY = true;
  processor.fixedX = processor.fixedY = -5;
  LApplyImageProcess(image, processor);
  EXPECT_TRUE(qmtest::SameBGRAArea(image, 0, 0, overlay, 5, 5, 5, 5));
}

// The overlay's weight is global alpha times its own alpha, out of 255 x 255 = 65,025. For 255 and
// 128 the green channel is (32640 * 255 + 32385 * 100) / 65025 = 177.8, stored as 177. Swapping
// the two alphas gives the same product, hence the same expected pixels.
TEST_F(Overlay, BlendWeighsByGlobalAndOverlayAlpha) {
  struct Case {
    const char* name;
    int globalAlpha;
    int imagePf, overlayPf;
    uint8_t overlayAlpha;
    std::vector<uint8_t> expected;  // the pixel under the overlay
  } cases[] = {
      // Image 200/100/50 (alpha 7 where it has one), overlay 0/255/10.
      {"alpha 0 keeps colours, makes BGRA opaque", 0, LPF_B8G8R8A8, LPF_B8G8R8, 255, {200, 100, 50, 255}},
      {"alpha 0 on BGR", 0, LPF_B8G8R8, LPF_B8G8R8A8, 255, {200, 100, 50}},
      // 32,640 / 65,025 of the overlay: (32640 * o + 32385 * i) / 65025, fraction dropped.
      {"overlay alpha 128", 255, LPF_B8G8R8A8, LPF_B8G8R8A8, 128, {99, 177, 29, 255}},
      {"overlay alpha 128 on BGR", 255, LPF_B8G8R8, LPF_B8G8R8A8, 128, {99, 177, 29}},
      {"global alpha 128 over BGR", 128, LPF_B8G8R8, LPF_B8G8R8, 0, {99, 177, 29}},
      {"opaque", 255, LPF_B8G8R8A8, LPF_B8G8R8A8, 255, {0, 255, 10, 255}},
      {"settings clamp alpha above 255", 1000, LPF_B8G8R8, LPF_B8G8R8, 0, {0, 255, 10}},
  };
  for (const Case& c : cases) {
    // Has to precede the construction below, which reads the alpha.
    ASSERT_TRUE(LUserSettingSet<int>("OverlayEffect", "Alpha", c.globalAlpha));
    LImageBuffer overlay = Solid(c.overlayPf, 2, 2, 0, 255, 10, c.overlayAlpha);
    // The alpha of 7 shows that a blended BGRA pixel ends up at 255 even when the overlay
    // contributes no colour.
    LImageBuffer image = Solid(c.imagePf, 4, 4, 200, 100, 50, 7);
    LImgProOverlay processor(overlay);
    LApplyImageProcess(image, processor);
    // By default the 2 x 2 overlay sits at the bottom right of the 4 x 4 image, covering (2, 2) to
    // (3, 3); pixel (0, 0) stays clear of it.
    EXPECT_EQ(PixelAt(image, 3, 3), c.expected) << c.name;
    EXPECT_EQ(PixelAt(image, 0, 0)[0], 200) << c.name << ": outside untouched";
  }
}

TEST_F(Overlay, OtherFormatsAndInvalidOverlaysChangeNothing) {
  LImageBuffer bgr = Solid(LPF_B8G8R8, 2, 2, 9, 9, 9);
  for (int pf : {LPF_B5G6R5, LPF_B5G5R5A1, LPF_R8G8B8A8, LPF_I8}) {
    LImageBuffer image(LImageFormat(pf, 4, 4));
    qmtest::FillPattern(image, 5);
    auto before = PictureBytes(image);
    LImgProOverlay processor(bgr);
    LApplyImageProcess(image, processor);
    EXPECT_EQ(PictureBytes(image), before) << "image format " << pf;
  }
  LImageBuffer image = Solid(LPF_B8G8R8, 4, 4, 1, 1, 1);
  auto before = PictureBytes(image);
  // One overlay has a format that is not blended, the other is default-constructed and holds no
  // picture. The image is shared by both rounds, as neither may alter it.
  LImageBuffer rgba = Solid(LPF_R8G8B8A8, 2, 2, 9, 9, 9), none;
  for (const LImageBuffer* overlay : {&rgba, &none}) {
    LImgProOverlay processor(*overlay);
    LApplyImageProcess(image, processor);
    EXPECT_EQ(PictureBytes(image), before);
  }
}

// The 2 x 1 overlay belongs on picture row 3. Drawing by storage order would put it on row 0
// instead, which the last check rules out.
TEST_F(Overlay, BottomUpImagesAreDrawnInPictureOrder) {
  LImageBuffer overlay = Solid(LPF_B8G8R8, 2, 1, 1, 2, 3);
  LImageBuffer image(LImageFormat(LPF_B8G8R8, 4, 4, true));
  LPixelColour black;
  black.blue = black.green = black.red = 0;
  image.Clear(black);
  LImgProOverlay processor(overlay);
  LApplyImageProcess(image, processor);
  EXPECT_EQ(PixelAt(image, 3, 3), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(PixelAt(image, 3, 0), (std::vector<uint8_t>{0, 0, 0}));
}

}  // namespace
