// The placeholder of a late preview: the shipped picture stretched to the engine's
// format, the same frame at every position, and error 2 without the picture.
#include "ui/caching_overlay_source.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "llib/graphics/image.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/unix/resources_folder.h"
#include "llib/unix/process_interface_void.h"

namespace {

// Makes its own stretched copy of the same resource and compares the source's frames with it at
// five points, at the start, in the middle and at the far end of the range.
TEST(CachingOverlaySource, StretchesThePictureToTheFormat) {
  LFilePathBuffer path;
  ASSERT_TRUE(LGuiFindResourceFile(path, "png", "716", "png"));
  LImageBuffer picture;
  ASSERT_NE(LImage::Load(picture, path, 0), 0);
  LImageBuffer reference;
  // Uses the same size, filter and flag as the source's constructor, so the colours can be
  // compared for equality without a tolerance.
  ASSERT_EQ(LImage::Resize(picture, reference, 400, 120, false, LImage::kResizeBilinear), kLProcessCompleted);

  const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, 400, 120), 25.0);
  QMCachingOverlaySource source(format);
  ASSERT_FALSE(source.Error());
  EXPECT_FALSE(source.IsEnd());
  EXPECT_EQ(source.GetLength(), INT_MAX);
  LProcessInterfaceVoid process;
  // INT_MAX - 1 is the last position within a length of INT_MAX.
  for (int at : {0, 5000, INT_MAX - 1}) {
    EXPECT_TRUE(source.Seek(at));
    LVideoFrame frame;
    ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
    // Seek accepts a position but does not store it, so the frame reports 0 even after a seek to
    // 5000.
    EXPECT_EQ(frame.position, 0);
    ASSERT_EQ(frame.image.GetWidth(), 400);
    ASSERT_EQ(frame.image.GetHeight(), 120);
    // Not its own aspect: the 16:9 picture fills the wide frame, hourglass in the middle.
    for (auto [x, y] : {std::pair{0, 0}, {200, 60}, {399, 119}, {200, 10}, {20, 60}}) {
      const LPFB8G8R8A8& got = frame.image.GetPictureRowAs<LPFB8G8R8A8>(y)[x];
      const LPFB8G8R8A8& want = reference.GetPictureRowAs<LPFB8G8R8A8>(y)[x];
      EXPECT_EQ(got.r, want.r) << x << "," << y;
      EXPECT_EQ(got.g, want.g) << x << "," << y;
      EXPECT_EQ(got.b, want.b) << x << "," << y;
    }
    // Column 200 is the middle of the 400 wide frame; row 40 lies above the middle row, 60.
    const LPFB8G8R8A8& centre = frame.image.GetPictureRowAs<LPFB8G8R8A8>(40)[200];
    EXPECT_GT(centre.r, 0xB0);  // the hourglass, not the frame around it
  }
}

// Covers both ways to error 2: a picture that cannot be loaded, and a 0 x 0 format for which no
// valid stretched image can be made.
TEST(CachingOverlaySource, WithoutAPictureToShowItIsInErrorTwo) {
  const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, 64, 36), 25.0);
  const LVideoFormat empty(LImageFormat(LPF_B8G8R8A8, 0, 0), 25.0);
  const std::string missing = testing::TempDir() + "/no_pictures";
  std::filesystem::create_directories(missing + "/png");
  // Has to be in force while the constructor runs, because that is where the picture is loaded. It
  // is reset before the second source is made, so that one fails for its size and not for a
  // missing picture.
  LGuiSetResourcesFolder(missing.c_str());
  QMCachingOverlaySource withoutPicture(format);
  LGuiSetResourcesFolder(nullptr);
  QMCachingOverlaySource withoutPixels(empty);
  LProcessInterfaceVoid process;
  for (QMCachingOverlaySource* source : {&withoutPicture, &withoutPixels}) {
    EXPECT_EQ(source->GetErrorCode(), 2);
    LVideoFrame frame;
    EXPECT_FALSE(source->ReadFrame(process, frame, kLWaitForever));
  }
}

}  // namespace
