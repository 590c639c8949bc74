/*
 * Tests the subpicture encoder in three ways: against bytes worked out by hand, against each
 * capacity that is too small, and by having FFmpeg's DVD subtitle decoder read a unit back. The
 * Subtitle helper supplies the one-rectangle input, placed at x = 8 and y = 20, which the expected
 * display area and the decoded position rely on.
 */
#include "llib/media/dvd_sub_encoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "llib/media/ffmpeg_shims.h"

namespace {

// The members point at each other: rect at the pixels, rects at rect, subtitle at rects. A copy
// would still point into the original, so objects are built in place and not copied. The second
// slot of rects is for the test with two rectangles.
struct Subtitle {
  Subtitle(int width, int height, std::vector<uint8_t> values) : pixels(std::move(values)) {
    rect.w = width;
    rect.h = height;
    rect.x = 8;
    rect.y = 20;
    rect.type = SUBTITLE_BITMAP;
    rect.data[0] = pixels.data();
    rect.linesize[0] = width;
    rects[0] = &rect;
    subtitle.num_rects = 1;
    subtitle.rects = rects;
    subtitle.end_display_time = UINT32_MAX;
  }
  std::vector<uint8_t> pixels;
  AVSubtitleRect rect = {};
  AVSubtitleRect* rects[2] = {};
  AVSubtitle subtitle = {};
};

unsigned Be16(const uint8_t* at) { return unsigned(at[0]) << 8 | at[1]; }

TEST(DVDSubEncoder, AnAllZeroPictureCodesEachRowAsAFillOfColourThree) {
  Subtitle s(720, 480, std::vector<uint8_t>(720 * 480, 0));
  std::vector<uint8_t> out(900000);
  int size = LDVDSubEncoder::Encode(out.data(), int(out.size()), &s.subtitle);
  // 240 rows of 16 bits in each field.
  const int fields = 2 * 240 * 2, control = 4 + fields;
  // The rows take 960 bytes, so the control sequence starts at 964 and the unit is 988 bytes long,
  // already even and without a fill byte.
  ASSERT_EQ(size, control + 24);
  EXPECT_EQ(Be16(&out[0]), unsigned(size));
  EXPECT_EQ(Be16(&out[2]), unsigned(control)) << "4 + both fields";
  for (int i = 4; i < control; i += 2) ASSERT_EQ(Be16(&out[size_t(i)]), 3u) << "at " << i;
  // The display area runs from x = 8 to 727 (008, 2D7) and from y = 20 to 499 (014, 1F3). The top
  // field starts at 4 and the bottom one 480 bytes later, at 484.
  const uint8_t expected[] = {0x00,
                              0x00,
                              uint8_t(control >> 8),
                              uint8_t(control),
                              0x00,
                              0x03,
                              0x00,
                              0x00,
                              0x04,
                              0x00,
                              0x00,
                              0x05,
                              0x00,
                              0x82,
                              0xD7,
                              0x01,
                              0x41,
                              0xF3,
                              0x06,
                              0x00,
                              0x04,
                              uint8_t((4 + 480) >> 8),
                              uint8_t(4 + 480),
                              0xFF};
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + control, out.begin() + size),
            std::vector<uint8_t>(expected, expected + sizeof expected));
}

TEST(DVDSubEncoder, RefusesAnythingButOneRectangleAndNeverPassesTheCapacity) {
  Subtitle s(64, 8, std::vector<uint8_t>(64 * 8, 1));
  std::vector<uint8_t> out(4096, 0xAB);
  // The second slot gets a valid rectangle, so that the count alone is the reason for the refusal.
  s.rects[1] = &s.rect;
  s.subtitle.num_rects = 2;
  EXPECT_EQ(LDVDSubEncoder::Encode(out.data(), int(out.size()), &s.subtitle), -1);
  s.subtitle.num_rects = 0;
  EXPECT_EQ(LDVDSubEncoder::Encode(out.data(), int(out.size()), &s.subtitle), -1);
  s.subtitle.num_rects = 1;

  int size = LDVDSubEncoder::Encode(out.data(), int(out.size()), &s.subtitle);
  ASSERT_GT(size, 0);
  EXPECT_EQ(size % 2, 0);
  // Each capacity below the needed size must give -1 and leave the bytes from capacity on at 0xAB.
  // The buffer is 16 bytes longer than the unit, so an overrun shows up as a changed byte and
  // stays inside the vector.
  for (int capacity = 0; capacity < size; ++capacity) {
    std::vector<uint8_t> small(size_t(size) + 16, 0xAB);
    ASSERT_EQ(LDVDSubEncoder::Encode(small.data(), capacity, &s.subtitle), -1) << capacity;
    for (size_t i = size_t(capacity); i < small.size(); ++i)
      ASSERT_EQ(small[i], 0xAB) << "written at " << i;
  }
  EXPECT_EQ(LDVDSubEncoder::Encode(out.data(), size, &s.subtitle), size);
}

// The library's own DVD subtitle decoder reads our units back: runs of every length
// class, rows that end in a long fill and long runs cut at 255.
TEST(DVDSubEncoder, TheLibrarysDecoderGivesTheBitmapBack) {
  const int width = 720, height = 40;
  std::vector<uint8_t> pixels(size_t(width) * height);
  // The lengths sit on both sides of the code limits 4, 16, 64 and 255. Row y starts at entry y,
  // so the rows differ in their runs and in how they end. The colour is k % 4, which keeps
  // neighbouring runs from merging.
  const int runs[] = {1, 2, 3, 4, 9, 15, 16, 40, 63, 64, 100, 255, 256, 300};
  for (int y = 0; y < height; ++y) {
    int x = 0, k = y;
    while (x < width) {
      int n = runs[k % 14];
      for (int i = 0; i < n && x < width; ++i)
        pixels[size_t(y) * width + size_t(x++)] = uint8_t(k % 4);
      ++k;
    }
  }
  Subtitle s(width, height, pixels);
  std::vector<uint8_t> unit(900000);
  int size = LDVDSubEncoder::Encode(unit.data(), int(unit.size()), &s.subtitle);
  ASSERT_GT(size, 0);
  // Full contrast, so that the decoder does not crop the (transparent) picture away.
  int control = int(Be16(&unit[2]));
  // Bytes 9 and 10 of the control sequence follow the contrast command 0x04 and hold four 4-bit
  // values; 0xFF twice makes each of them 15.
  unit[size_t(control) + 9] = 0xFF;
  unit[size_t(control) + 10] = 0xFF;

  const AVCodec* codec = lff::avcodec_find_decoder(AV_CODEC_ID_DVD_SUBTITLE);
  ASSERT_NE(codec, nullptr);
  AVCodecContext* context = lff::avcodec_alloc_context(codec);
  ASSERT_EQ(lff::avcodec_open(context, codec, nullptr), 0);
  AVPacket* packet = lff::av_packet_alloc();
  // FFmpeg requires this many zeroed bytes after the input, as its readers may run past the end.
  std::vector<uint8_t> padded(size_t(size) + AV_INPUT_BUFFER_PADDING_SIZE, 0);
  memcpy(padded.data(), unit.data(), size_t(size));
  packet->data = padded.data();
  packet->size = size;
  AVSubtitle decoded = {};
  int got = 0;
  // A return value of 0 or more does not yet mean that a subtitle came out; got tells that.
  ASSERT_GE(lff::avcodec_decode_subtitle2(context, &decoded, &got, packet), 0);
  ASSERT_EQ(got, 1);
  ASSERT_EQ(decoded.num_rects, 1u);
  const AVSubtitleRect& r = *decoded.rects[0];
  EXPECT_EQ(r.x, 8);
  EXPECT_EQ(r.y, 20);
  ASSERT_EQ(r.w, width);
  ASSERT_EQ(r.h, height);
  int wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      wrong += r.data[0][size_t(y) * r.linesize[0] + x] != 3 - pixels[size_t(y) * width + x];
  EXPECT_EQ(wrong, 0) << "the decoder's colour index is 3 - our value";
  lff::avsubtitle_free(&decoded);
  // The vector owns these bytes, so the packet lets go of them before it is freed.
  packet->data = nullptr;
  lff::av_packet_free(&packet);
  lff::avcodec_free_context(&context);
}

}  // namespace
