// One frame through the cache's JPEG coding and back: what alpha is stored, and what the
// decoder gives for it.
#include <gtest/gtest.h>

#include <set>

#include "engine/cache_video_decoder.h"
#include "engine/cache_video_encoder.h"
#include "engine/cache_video_test_support.h"
#include "llib/graphics/pixel_format_convert.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Collects the distinct alpha bytes of a BGRA frame, alpha being byte 3 of each 4. A set of one
// element shows that every pixel has that alpha.
std::set<int> Alphas(const LVideoFrame& frame) {
  std::set<int> values;
  for (int y = 0; y < frame.image.GetHeight(); ++y) {
    for (int x = 0; x < frame.image.GetWidth(); ++x) values.insert(frame.image.GetPictureRow(y)[4 * x + 3]);
  }
  return values;
}

// Takes three frames of uniform alpha and one of varying alpha through encoder and decoder. It
// also checks the split at bytes[colour], where the colour JPEG ends and the alpha begins.
TEST(CacheVideoCoding, OneAlphaByteOrAnAlphaPicture) {
  QMCacheVideoEncoder encoder(kWidth, kHeight);
  ASSERT_TRUE(encoder.Init());
  QMCacheVideoDecoder decoder;
  ASSERT_TRUE(decoder.Init(kWidth, kHeight));
  struct Case {
    int alpha;           // -1 varying
    unsigned alphaByte;  // the one byte stored, or 0 for a picture
  };
  for (const Case& c : {Case{255, 255}, Case{128, 128}, Case{0, 0}, Case{-1, 0}}) {
    LVideoFrame source, decoded;
    cachetest::MakeFrame(source, kWidth, kHeight, 7, c.alpha);
    unsigned colour = 0, alpha = 0;
    const unsigned char* bytes = encoder.EncodeFrame(source, colour, alpha);
    ASSERT_TRUE(bytes) << c.alpha;
    ASSERT_GT(colour, 100u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);  // a JPEG's start of image
    if (c.alpha >= 0) {
      ASSERT_EQ(alpha, 1u);
      EXPECT_EQ(bytes[colour], c.alphaByte);
    } else {
      ASSERT_GT(alpha, 100u);
      EXPECT_EQ(bytes[colour + 1], 0xD8);
    }
    ASSERT_TRUE(decoder.DecodeFrame(decoded, bytes, colour + alpha, alpha, 0, 0));
    if (c.alpha >= 0) {
      // For 255 the decoder writes no alpha of its own, so that case also shows that its pixel
      // conversion leaves the frame opaque.
      EXPECT_EQ(Alphas(decoded), std::set<int>{c.alpha});
    } else {
      EXPECT_LE(cachetest::MaxDifference(decoded, source, 3), 12);
    }
    // Colour is compared for alpha 0 too, as it is stored apart from the alpha. JPEG is lossy,
    // hence a bound and not equality.
    for (int channel : {0, 1, 2}) EXPECT_LE(cachetest::MaxDifference(decoded, source, channel), 40) << channel;
  }
}

// The BGRA frame only supplies the picture. The I420 copy takes the encoder's early path, which
// puts 255 right after the colour JPEG.
TEST(CacheVideoCoding, PlanarYuvIsStoredOpaqueWithoutAlphaWork) {
  QMCacheVideoEncoder encoder(kWidth, kHeight);
  ASSERT_TRUE(encoder.Init());
  LVideoFrame bgra, i420;
  cachetest::MakeFrame(bgra, kWidth, kHeight, 3, 255);
  i420.SetFrame(LImageFormat(LPF_YUV420P, kWidth, kHeight), 0);
  LConvertPixelFormat(i420.image, bgra.image);
  unsigned colour = 0, alpha = 0;
  const unsigned char* bytes = encoder.EncodeFrame(i420, colour, alpha);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(alpha, 1u);
  EXPECT_EQ(bytes[colour], 255);

  LVideoFrame other;
  other.SetFrame(LImageFormat(LPF_B8G8R8A8, kWidth / 2, kHeight), 0);
  EXPECT_FALSE(encoder.EncodeFrame(other, colour, alpha));  // another size
  // A failed call also clears the lengths that the good call before it left.
  EXPECT_EQ(colour + alpha, 0u);
}

TEST(CacheVideoCoding, BordersClearTheAlphaOfTheirBars) {
  QMCacheVideoEncoder encoder(kWidth, kHeight);
  ASSERT_TRUE(encoder.Init());
  QMCacheVideoDecoder decoder;
  ASSERT_TRUE(decoder.Init(kWidth, kHeight));
  EXPECT_FALSE(QMCacheVideoDecoder().Init(0, 100));
  LVideoFrame source, decoded;
  cachetest::MakeFrame(source, kWidth, kHeight, 0, 200);
  unsigned colour = 0, alpha = 0;
  const unsigned char* bytes = encoder.EncodeFrame(source, colour, alpha);
  ASSERT_TRUE(bytes);
  ASSERT_TRUE(decoder.DecodeFrame(decoded, bytes, colour + alpha, alpha, 0, 60));
  // With 240 rows and a border of 60 the bars are rows 0 to 59 and 180 to 239. The probes 59, 60,
  // 179 and 180 lie on both sides of each inner edge.
  for (int y : {0, 59, 60, kHeight - 61, kHeight - 60, kHeight - 1}) {
    const bool bar = y < 60 || y >= kHeight - 60;
    // Inside the bars 0; between them the single byte is not applied.
    EXPECT_EQ(decoded.image.GetPictureRow(y)[4 * 10 + 3], bar ? 0 : 255) << y;
  }
  // A side border of 30 clears columns 0 to 29 and 290 to 319, so 29 and 290 are the inner edges
  // of the bars.
  ASSERT_TRUE(decoder.DecodeFrame(decoded, bytes, colour + alpha, alpha, 30, 0));
  const unsigned char* row = decoded.image.GetPictureRow(100);
  EXPECT_EQ(row[4 * 29 + 3], 0);
  EXPECT_EQ(row[4 * 30 + 3], 255);
  EXPECT_EQ(row[4 * (kWidth - 30) + 3], 0);

  // Bytes that are no picture fail, never a frame of garbage.
  const unsigned char junk[64] = {0xFF, 0xD8, 1, 2, 3};
  EXPECT_FALSE(decoder.DecodeFrame(decoded, junk, sizeof junk, 1, 0, 0));
}

}  // namespace
