// Scaled timeline thumbnails are made once per picture and size, follow a changed
// picture, and the oldest go first once the cache is full.
#include "ui/track_view_thumb_cache.h"

#include <gtest/gtest.h>

#include <cstring>

#include "llib/graphics/image.h"

namespace {

// A picture filled with the value, a ramp across it so that scaling shows.
void Fill(LImageBuffer& image, int width, int height, unsigned char value) {
  LImage::New(image, width, height, LPF_B8G8R8);
  for (int y = 0; y < height; ++y) {
    unsigned char* row = image.GetData() + size_t(y) * image.GetRowStride();
    for (int x = 0; x < width * 3; ++x) row[x] = static_cast<unsigned char>(value + x / 3);
  }
}

bool SamePixels(const LImageBuffer& a, const LImageBuffer& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
  for (int y = 0; y < a.GetHeight(); ++y) {
    if (std::memcmp(a.GetData() + size_t(y) * a.GetRowStride(), b.GetData() + size_t(y) * b.GetRowStride(),
                    size_t(a.GetWidth()) * 3) != 0)
      return false;
  }
  return true;
}

LImageBuffer Resized(const LImageBuffer& frame, int width, int height) {
  LImageBuffer out;
  LImage::New(out, width, height, LPF_B8G8R8);
  LImage::Resize(frame, out, width, height, false, LImage::kResizeBilinear);
  return out;
}

TEST(TrackViewThumbCache, AThumbnailIsScaledOncePerSizeAndFollowsANewPicture) {
  QMTrackViewThumbCache cache;
  LImageBuffer frame;
  Fill(frame, 256, 144, 10);
  const LImageBuffer& first = cache.Scaled("state", 2000, frame, 64, 36);
  EXPECT_TRUE(SamePixels(first, Resized(frame, 64, 36)));
  const unsigned char* pixels = first.GetData();
  EXPECT_EQ(cache.Scaled("state", 2000, frame, 64, 36).GetData(), pixels);
  EXPECT_EQ(cache.GetCount(), 1u);

  // Another size, another position, another state: each its own.
  EXPECT_TRUE(SamePixels(cache.Scaled("state", 2000, frame, 32, 18), Resized(frame, 32, 18)));
  cache.Scaled("state", 4000, frame, 64, 36);
  cache.Scaled("other", 2000, frame, 64, 36);
  EXPECT_EQ(cache.GetCount(), 4u);

  // The thumbnail of that name was made again: the scaled one follows it.
  LImageBuffer again;
  Fill(again, 256, 144, 90);
  EXPECT_TRUE(SamePixels(cache.Scaled("state", 2000, again, 64, 36), Resized(again, 64, 36)));
  EXPECT_EQ(cache.GetCount(), 4u);
}

TEST(TrackViewThumbCache, TheLeastRecentlyDrawnGoFirst) {
  QMTrackViewThumbCache cache(2);
  LImageBuffer a, b, c;
  Fill(a, 40, 20, 1);
  Fill(b, 40, 20, 50);
  Fill(c, 40, 20, 100);
  cache.Scaled("s", 1, a, 20, 10);
  cache.Scaled("s", 2, b, 20, 10);
  cache.Scaled("s", 1, a, 20, 10);  // drawn again: now the most recent
  cache.Scaled("s", 3, c, 20, 10);  // 2 goes
  EXPECT_EQ(cache.GetCount(), 2u);
  const unsigned char* kept = cache.Scaled("s", 1, a, 20, 10).GetData();
  EXPECT_EQ(cache.Scaled("s", 1, a, 20, 10).GetData(), kept);
  EXPECT_TRUE(SamePixels(cache.Scaled("s", 2, b, 20, 10), Resized(b, 20, 10)));
  EXPECT_TRUE(SamePixels(cache.Scaled("s", 3, c, 20, 10), Resized(c, 20, 10)));
}

}  // namespace
