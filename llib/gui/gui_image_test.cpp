/*
 * Draws small pictures of known colours into buffers and compares single pixels, or whole canvases
 * turned into text by Mask, to pin down position, orientation, scaling and blending. Quadrants
 * supplies a picture whose corners differ, so a flip or a shift shows up as a wrong colour. Other
 * tests build resource folders and icon files in temporary directories with command-line tools, or
 * read the shipped resources through a ResourcesFolder that lasts for the test. Canvas pixels are
 * read through Finish, after the drawing is done.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "llib/gui/gui_bitmap_enabled_disabled.h"
#include "llib/gui/gui_icon.h"
#include "llib/gui/gui_image.h"
#include "llib/unix/resources_folder.h"
#include "llib/gui/image_painter.h"
#include "llib/gui/logo_background.h"
#include "llib/gui/paint_surface.h"
#include "llib/gui/paint_test_support.h"
#include "testsupport/test_support.h"

namespace {

namespace fs = std::filesystem;
using painttest::At;
using painttest::BufferCanvas;
using painttest::Mask;
using painttest::ViewCanvas;
using painttest::White;

// The channels are given in the order blue, green, red, alpha.
const LPixelColour kRedPixel(0, 0, 255, 255);
const LPixelColour kGreenPixel(0, 255, 0, 255);
const LPixelColour kBluePixel(255, 0, 0, 255);

// The pictures the program ships, beside the sources (tests run in their source folder).
std::string ShippedResources() { return fs::absolute("../../resources").lexically_normal(); }

// Selects a resources folder for the test and the installed one again afterwards.
class ResourcesFolder {
public:
  explicit ResourcesFolder(const std::string& folder) { LGuiSetResourcesFolder(folder.c_str()); }
  // Being a destructor, this also runs when a failed ASSERT leaves the test early, so the next
  // test does not inherit the folder.
  ~ResourcesFolder() { LGuiSetResourcesFolder(nullptr); }
};

// A picture whose four quadrants are red (top left), green, blue and white.
LGuiImage Quadrants(int size) {
  LImageBuffer buffer(LImageFormat(LPF_B8G8R8A8, size, size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // For size 4 the halves are pixels 0 to 1 and 2 to 3, so each quadrant is 2 x 2.
      bool right = x >= size / 2, bottom = y >= size / 2;
      buffer.GetPictureRowAs<LPixelColour>(y)[x] =
          bottom ? (right ? White() : kBluePixel) : (right ? kGreenPixel : kRedPixel);
    }
  }
  LGuiImage image;
  // The fatal ASSERT macros return without a value and so cannot be used in a function that
  // returns an image.
  EXPECT_TRUE(image.SetFromImageBuffer(buffer, false));
  return image;
}

// Writes a 4 x 3 picture of one colour, creating the format's folder first; the tool picks the
// file format from the extension.
bool MakePicture(const std::string& colour, const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  return qmtest::RunTool({"convert", "-size", "4x3", colour, path}).exitCode == 0;
}

TEST(GuiImageTest, ResourcesAreFoundInTheOrderOfTheFormats) {
  qmtest::TempDir dir;
  ASSERT_TRUE(MakePicture("xc:red", dir.file("png/7.png")));
  ASSERT_TRUE(MakePicture("xc:blue", dir.file("jpg/7.jpg")));
  ASSERT_TRUE(MakePicture("xc:lime", dir.file("bmp/8.bmp")));
  ResourcesFolder folder(dir.path());
  LImageBuffer pixels;
  LGuiJPG fromPng(7);
  ASSERT_TRUE(fromPng.GetImageBuffer(pixels));
  // Name 7 exists as a red png and a blue jpg. Red proves that png is tried before jpg.
  EXPECT_EQ(At(pixels, 0, 0), kRedPixel);
  LGuiJPG fromBmp;
  ASSERT_TRUE(fromBmp.LoadFromResource(8));
  ASSERT_TRUE(fromBmp.GetImageBuffer(pixels));
  // (3, 2) is the last pixel of the 4 x 3 picture, so the whole of it was read.
  EXPECT_EQ(At(pixels, 3, 2), kGreenPixel);
  // A name that is not found leaves the picture as it was.
  EXPECT_FALSE(fromBmp.LoadFromResource(9));
  EXPECT_FALSE(fromBmp.IsEmpty());
  // Names never reach outside their folder.
  EXPECT_FALSE(fromBmp.LoadFromResource("../png/7"));
}

TEST(GuiImageTest, SizesAndSharing) {
  LGuiImage image = Quadrants(8);
  int w = 0, h = 0;
  // A drawing size counts only when both values are at least 1, so 0 x 20 falls back to the
  // picture's own 8 x 8.
  image.drawWidth = 0;
  image.drawHeight = 20;
  ASSERT_TRUE(image.GetSize(w, h));
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 8);
  LGuiImage stretched;
  stretched.StretchFrom(image, 30, 40);
  stretched.GetSize(w, h);
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 40);
  // Releasing the source must not empty the stretched image, which holds the picture in its own
  // right.
  image.Release();
  EXPECT_FALSE(image.GetSize(w, h));
  EXPECT_EQ(w, 0);
  EXPECT_FALSE(stretched.IsEmpty()) << "copies share the picture";

  // No picture can be made from a YUYV buffer, so the call reports failure.
  LImageBuffer yuv(LImageFormat(LPF_YUYV422, 4, 4));
  EXPECT_FALSE(image.SetFromImageBuffer(yuv, false));
  LImageBuffer halfSeen(LImageFormat(LPF_B8G8R8A8, 2, 2));
  // Alpha 0 would make these pixels invisible; reading back 255 shows that the opaque flag took
  // effect.
  painttest::FillBuffer(halfSeen, LPixelColour(0, 0, 200, 0));
  LImageBuffer pixels;
  ASSERT_TRUE(image.SetFromImageBuffer(halfSeen, true));
  ASSERT_TRUE(image.GetImageBuffer(pixels));
  EXPECT_EQ(At(pixels, 1, 1), LPixelColour(0, 0, 200, 255)) << "the opaque flag ignores alpha";
}

TEST(GuiImageTest, PicturesAreDrawnUprightAtTheirTopLeftPixel) {
  LGuiImage image = Quadrants(4);
  ViewCanvas view(20, 30);
  image.Draw(view.ctx().target, 10, 20, 4, 4);
  LImageBuffer& onView = view.Finish();
  // The 4 x 4 picture covers columns 10 to 13 and rows 20 to 23. Red at the first pixel and blue
  // in the last row show it is upright; white at column 9 and row 19 shows that nothing spills
  // over by half a pixel.
  EXPECT_EQ(At(onView, 10, 20), kRedPixel);
  EXPECT_EQ(At(onView, 12, 20), kGreenPixel);
  EXPECT_EQ(At(onView, 10, 23), kBluePixel);
  EXPECT_EQ(At(onView, 9, 20), White());
  EXPECT_EQ(At(onView, 10, 19), White());

  // The same pixels are expected for both row orders of the buffer. Without a size the picture is
  // drawn at its own 4 x 4, so it ends at (5, 6) and (6, 3) is already outside.
  for (bool bottomUp : {false, true}) {
    BufferCanvas canvas(12, 12, bottomUp);
    image.Draw(canvas.ctx().target, 2, 3);
    LImageBuffer& pixels = canvas.Finish();
    EXPECT_EQ(At(pixels, 2, 3), kRedPixel);
    EXPECT_EQ(At(pixels, 5, 6), White());
    EXPECT_EQ(At(pixels, 2, 6), kBluePixel);
    EXPECT_EQ(At(pixels, 6, 3), White());
  }
}

TEST(GuiImageTest, SubImagesAreScaledOntoTheirDestination) {
  LGuiImage image = Quadrants(40);
  std::string whole, full;
  {
    BufferCanvas canvas(50, 50);
    image.Draw(canvas.ctx().target, 5, 5, 40, 40);
    whole = Mask(canvas.Finish());
  }
  {
    BufferCanvas canvas(50, 50);
    // A source rectangle equal to the whole picture takes the shortcut to Draw, so both canvases
    // must match pixel for pixel.
    image.DrawSubImage(canvas.ctx().target, 5, 5, 40, 40, 0, 0, 40, 40);
    full = Mask(canvas.Finish());
  }
  EXPECT_EQ(full, whole);

  BufferCanvas canvas(50, 50);
  image.DrawSubImage(canvas.ctx().target, 0, 0, 40, 40, 10, 10, 20, 20);
  LImageBuffer& pixels = canvas.Finish();
  // Source (10, 10) to (29, 29) at double size: one quadrant per 20 x 20 block.
  EXPECT_EQ(At(pixels, 1, 1), kRedPixel);
  // The quadrants meet at source pixel 20, which lands at (20 - 10) * 2 = 20. Pixels 18 and 22
  // below lie on either side of that border.
  EXPECT_EQ(At(pixels, 38, 1), kGreenPixel);
  EXPECT_EQ(At(pixels, 1, 38), kBluePixel);
  EXPECT_EQ(At(pixels, 18, 18), kRedPixel);
  EXPECT_EQ(At(pixels, 22, 18), kGreenPixel);
  // At double size the green quadrant would reach column 59, so white at column 41 can only come
  // from the clip.
  EXPECT_EQ(At(pixels, 41, 5), White()) << "clipped to the destination";
  EXPECT_EQ(At(pixels, 5, 41), White());
}

TEST(GuiImageTest, AlphaBlendingImages) {
  LGuiImage image = Quadrants(2);
  BufferCanvas canvas(4, 2);
  // The two calls differ only in place and in the flag before the 128. With it set, red over white
  // keeps 255 - 128 = 127 of the green; with it clear, the 128 is ignored and the red is solid.
  LPaintSurface::DrawAlphaBlendingImage(canvas.ctx(), image, 0, 0, 2, 2, true, 128);
  LPaintSurface::DrawAlphaBlendingImage(canvas.ctx(), image, 2, 0, 2, 2, false, 128);
  LImageBuffer& pixels = canvas.Finish();
  EXPECT_NEAR(At(pixels, 0, 0).green, 127, 2);
  EXPECT_EQ(At(pixels, 0, 0).red, 255);
  EXPECT_EQ(At(pixels, 2, 0), kRedPixel);
}

TEST(GuiImageTest, ImageBufferPaintersKeepRedRed) {
  // Both channel orders are run, because a painter that mixed them up would turn red into blue in
  // one of them.
  for (int32_t pf : {LPF_B8G8R8A8, LPF_R8G8B8A8}) {
    LImageBuffer target(LImageFormat(pf, 16, 8));
    painttest::FillBuffer(target, White());
    {
      LImageBufferPainter painter(target);
      LPaintSurface::SetPen(painter.GetContext(), LGuiSolidPen(LGuiColorRef(255, 0, 0), 2));
      LPaintSurface::DrawLine(painter.GetContext(), 1, 4, 14, 4);
      EXPECT_EQ(At(target, 5, 4), White()) << "the working copy is not the target";
    }
    // Row 4, pixel 5 at four bytes each. The raw bytes are looked at because the RGBA case has to
    // be checked in memory order.
    const unsigned char* p = target.GetPictureRow(4) + 5 * 4;
    if (pf == LPF_B8G8R8A8) EXPECT_EQ(At(target, 5, 4), kRedPixel);
    else EXPECT_TRUE(p[0] == 255 && p[1] == 0 && p[2] == 0 && p[3] == 255) << "red first in RGBA";
    EXPECT_EQ(At(target, 5, 1), White());
  }
  // The last argument makes the buffer bottom-up, so row 0 of the picture is not the first row in
  // memory.
  LImageBuffer target(LImageFormat(LPF_B8G8R8A8, 8, 8, true));
  painttest::FillBuffer(target, White());
  {
    LImageBufferPainterDirect painter(target);
    LPaintSurface::FillRect(painter.GetContext(), LGuiColorRef(255, 0, 0), 0, 0, 8, 1);
    // Unlike the copying painter above, the result is visible while the painter is still alive.
    EXPECT_EQ(At(target, 3, 0), kRedPixel) << "drawn straight into the pixels";
  }
  EXPECT_EQ(At(target, 3, 0), kRedPixel);
  EXPECT_EQ(At(target, 3, 7), White()) << "upright in a bottom-up buffer";
}

TEST(GuiImageTest, DirectPainterIgnoresOtherFormats) {
  LImageBuffer yuv(LImageFormat(LPF_YUYV422, 8, 4));
  // A counting pattern makes a stray write to the buffer show up in the comparison at the end.
  for (uint32_t i = 0; i < yuv.GetRowStride() * 4; ++i) yuv.GetData()[i] = uint8_t(i);
  {
    LImageBufferPainterDirect painter(yuv);
    EXPECT_EQ(painter.GetContext().target, nullptr);
    LPaintSurface::FillRect(painter.GetContext(), LGuiColorRef(255, 0, 0), 0, 0, 8, 4);
    // The copying painter must leave the buffer alone too, including when it is destroyed at the
    // end of the scope.
    LImageBufferPainter copying(yuv);
    LPaintSurface::FillRect(copying.GetContext(), LGuiColorRef(255, 0, 0), 0, 0, 8, 4);
  }
  for (uint32_t i = 0; i < yuv.GetRowStride() * 4; ++i) ASSERT_EQ(yuv.GetData()[i], uint8_t(i));
}

TEST(GuiImageTest, ImagePainterMakesAPicture) {
  LGuiImage image;
  {
    // The painter sits in its own scope so that it has finished before the image is read.
    LImagePainter painter(image, 6, 4);
    EXPECT_FALSE(painter.GetContext().antialias);
    LPaintSurface::FillRect(painter.GetContext(), LGuiColorRef(0, 0, 255), 1, 1, 2, 2);
  }
  LImageBuffer pixels;
  ASSERT_TRUE(image.GetImageBuffer(pixels));
  EXPECT_EQ(pixels.GetWidth(), 6);
  EXPECT_EQ(At(pixels, 1, 1), kBluePixel);
  // Pixels that were not painted stay fully transparent, not white.
  EXPECT_EQ(At(pixels, 0, 0), LPixelColour(0, 0, 0, 0));
  LGuiImage none;
  // A side of 1 << 20 asks for 2 to the power of 40 pixels. The painter then has a null target,
  // and the fill after it must cope with that.
  LImagePainter tooLarge(none, 1 << 20, 1 << 20);
  EXPECT_EQ(tooLarge.GetContext().target, nullptr);
  LPaintSurface::FillRect(tooLarge.GetContext(), LGuiColorRef(0, 0, 255), 1, 1, 2, 2);
}

TEST(GuiImageTest, ShippedPicturesAndIcons) {
  ResourcesFolder folder(ShippedResources());
  LGuiJPG picture;
  ASSERT_TRUE(LGuiBitmapLoadFromBitmapOrIcon(picture, 332));
  int w, h;
  picture.GetSize(w, h);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 32);
  // Picture 332 is 64 pixels wide but is drawn at 32, so GetSize and the picture's own width
  // differ. For 302 below both are 16, which also shows that the earlier drawing size does not
  // linger.
  EXPECT_EQ(picture.GetPicture().GetWidth(), 64);
  ASSERT_TRUE(LGuiBitmapLoadFromBitmapOrIcon(picture, 302));
  picture.GetSize(w, h);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(picture.GetPicture().GetWidth(), 16);
  EXPECT_FALSE(LGuiBitmapLoadFromBitmapOrIcon(picture, 9999));

  LGuiIcon icon(302);
  ASSERT_TRUE(icon.HasIcon());
  EXPECT_EQ(icon.GetLargestSize(), 256);
  EXPECT_EQ(icon.CreateCGImageRef().GetWidth(), 256);
  icon.Release();
  // Without pictures the largest size is 0, and asking for side 0 gives a null picture.
  EXPECT_EQ(icon.GetLargestSize(), 0);
  EXPECT_TRUE(icon.CreateCGImageRef().IsNull());

  LGuiBitmapEnabledDisabled states;
  ASSERT_TRUE(states.LoadFromResource(368));
  EXPECT_FALSE(states.normal.IsEmpty());
  EXPECT_FALSE(states.disabled.IsEmpty());
  EXPECT_FALSE(states.pressed.IsEmpty());
  LImageBuffer normal, pressed, disabled;
  states.normal.GetImageBuffer(normal);
  states.pressed.GetImageBuffer(pressed);
  states.disabled.GetImageBuffer(disabled);
  // The states are compared with each other, not with fixed values: at the centre pressed has less
  // blue and disabled less alpha than normal.
  EXPECT_LT(At(pressed, 32, 32).blue, At(normal, 32, 32).blue);
  EXPECT_LT(At(disabled, 32, 32).alpha, At(normal, 32, 32).alpha);
  states.Invalidate();
  EXPECT_TRUE(states.normal.IsEmpty());
  LGuiBitmapEnabledDisabled fromIcon;
  EXPECT_TRUE(LGuiBitmapEnabledDisabledLoadFromBitmapOrIcon(fromIcon, 302));
  EXPECT_FALSE(fromIcon.pressed.IsEmpty());
}

TEST(GuiImageTest, IconFilesFromAnIndependentTool) {
  ASSERT_TRUE(qmtest::RequireTool("png2icns"));
  qmtest::TempDir dir;
  // Each size has its own colour, so the colour of a drawn pixel tells which entry it came from.
  for (auto [size, colour] : {std::pair{16, "blue"}, {32, "red"}, {128, "lime"}}) {
    std::string file = dir.file(std::to_string(size) + ".png");
    ASSERT_EQ(qmtest::RunTool({"convert", "-size", std::to_string(size) + "x" + std::to_string(size),
                               std::string("xc:") + colour, "PNG32:" + file})
                  .exitCode,
              0);
  }
  std::string icns = dir.file("made.icns");
  ASSERT_EQ(qmtest::RunTool({"png2icns", icns, dir.file("16.png"), dir.file("32.png"), dir.file("128.png")}).exitCode, 0);
  LGuiIcon icon;
  ASSERT_TRUE(icon.LoadFromFilePath(icns.c_str()));
  EXPECT_EQ(icon.GetLargestSize(), 128);
  LImageBuffer pixels;
  LGuiImage small;
  small.AssignAndRetain(icon.CreateCGImageRefWithSpecificSize(32));
  ASSERT_TRUE(small.GetImageBuffer(pixels));
  EXPECT_EQ(At(pixels, 16, 16), kRedPixel) << "the entry of the asked size";
  BufferCanvas canvas(40, 40);
  icon.Draw(canvas.ctx().target, 4, 4, 16, 16);
  // The target is 16 x 16, yet the pixel is the green of the 128 entry and not the blue of the 16
  // one, because Draw scales down its cached picture.
  EXPECT_EQ(At(canvas.Finish(), 10, 10), kGreenPixel) << "drawn from the largest size";

  // Our own icon file reads the same in the independent tool.
  qmtest::ToolResult listing = qmtest::RunTool({"icns2png", "-l", ShippedResources() + "/icns/302.icns"});
  EXPECT_NE(listing.out.find("'is32' 16x16"), std::string::npos) << listing.out;
  EXPECT_NE(listing.out.find("'il32' 32x32"), std::string::npos);
  EXPECT_NE(listing.out.find("'ic08' 256x256"), std::string::npos);
  // The icon still holds pictures here; a missing file must give false and not report the old
  // ones.
  EXPECT_FALSE(icon.LoadFromFilePath(dir.file("missing.icns").c_str()));
}

TEST(GuiImageTest, FileIcons) {
  qmtest::TempDir dir;
  ASSERT_TRUE(qmtest::WriteFile(dir.file("notes.txt"), "hello\n"));
  LGuiIcon icon;
  ASSERT_TRUE(icon.LoadFromFileInfo(dir.file("notes.txt").c_str()));
  EXPECT_GT(icon.GetLargestSize(), 0);
  // This file is never created, so only its extension can lead to an icon.
  EXPECT_TRUE(icon.LoadFromFileInfo(dir.file("holiday.mp4").c_str())) << "by extension when missing";
}

TEST(GuiImageTest, LogoBackground) {
  ResourcesFolder folder(ShippedResources());
  LOrvaneLogoBackground logo;
  ASSERT_TRUE(logo.HasLogo());
  const LPixelColour grey(128, 128, 128, 255);
  {
    BufferCanvas canvas(100, 60);
    logo.DrawOrvaneLogoImageBackgroundOffset(canvas.ctx(), 0, 0, 100, 60);
    std::string plain;
    for (int y = 0; y < 60; ++y) plain += std::string(100, '.') + "\n";
    // The expected text is 60 rows of 100 dots, where a dot stands for a pixel of the background
    // colour passed to Mask.
    EXPECT_EQ(Mask(canvas.Finish(), grey), plain) << "smaller than the logo: plain grey";
  }
  BufferCanvas canvas(300, 200);
  logo.DrawOrvaneLogoImageBackgroundOffset(canvas.ctx(), 10, 10, 280, 180);
  LImageBuffer& pixels = canvas.Finish();
  EXPECT_EQ(At(pixels, 12, 12), grey);
  // The area starts at (10, 10) and is 280 x 180, so (150, 100) is its centre, where the logo
  // shows. (12, 12) is inside it but clear of the logo, and (5, 5) is outside and keeps the canvas
  // white.
  EXPECT_NE(At(pixels, 150, 100), grey);
  EXPECT_EQ(At(pixels, 5, 5), White());
}

}  // namespace
