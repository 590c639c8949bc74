/*
 * These tests feed generated pictures to LVideoEncoderQuickTime and check what comes out, first in
 * the packets themselves and then, for whole streams, through ffmpeg and ffprobe. Each test fills
 * a frame, calls Encode and drains the packets that are ready, then calls Flush and drains once
 * more, because coding runs behind the caller on another thread. Frame positions are in
 * milliseconds while packet times count frames, so one unit is 40 ms at the 25 fps used
 * throughout. The tests share no encoder, but the feed times are summed over the whole process and
 * can only be read as differences.
 */
#include "llib/media/video_encoder_quicktime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "llib/media/encoder_test_support.h"
#include "llib/media/media_test_support.h"

namespace {

using encodertest::PacketRecord;

// 320 x 240 is itself 4:3, in keeping with the 1:1 sample aspect that the stream test expects.
LVideoFormat Format(int pf, int width, int height, double rate) {
  return LVideoFormat(LImageFormat(pf, width, height), rate, LAspectRatio(4, 3));
}

// The pixel has four bytes, but only as many as the format holds are copied, so one array serves
// both B8G8R8A8 and B8G8R8, where the alpha is dropped. Every pixel is painted anew on each call,
// which matters when a frame is used again after Encode has swapped its bytes in place.
void FillPacked(LVideoFrame& frame, int pf, int width, int height, int position,
                const uint8_t (&pixel)[4]) {
  frame.SetFrame(LImageFormat(pf, width, height), position);
  int bytes = LPixelFormatBytesPerPixel(pf);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      memcpy(frame.image.GetPictureRow(y) + size_t(x) * bytes, pixel, size_t(bytes));
}

// Encodes frames exactly one unit apart, so nothing is skipped or repeated and the caller can
// expect one packet for each frame.
std::vector<PacketRecord> EncodePattern(LVideoEncoderQuickTime& encoder, int frames, int width,
                                        int height) {
  std::vector<PacketRecord> packets;
  LVideoFrame frame;
  for (int i = 0; i < frames; ++i) {
    encodertest::FillPattern(frame, width, height, i, 40 * i);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // stand in a function that returns one.
    EXPECT_TRUE(encoder.Encode(frame));
    encodertest::Drain(encoder, packets);
  }
  // Pictures may still be queued or held back by the encoder here, so the count is complete only
  // after this Flush and the drain behind it.
  EXPECT_TRUE(encoder.Flush());
  encodertest::Drain(encoder, packets);
  return packets;
}

TEST(VideoEncoderQuickTime, QualityMapsOntoTheConstantRateFactor) {
  EXPECT_DOUBLE_EQ(LVideoEncoderQuickTime::QualityToCRF(512), 23.0);
  EXPECT_DOUBLE_EQ(LVideoEncoderQuickTime::QualityToCRF(768), 18.0);
  // Quality 0 lies two steps of 256 below 512, so the factor is 23 + 2 * 5 = 33.
  EXPECT_DOUBLE_EQ(LVideoEncoderQuickTime::QualityToCRF(0), 33.0);
  // The straight line would give 13 here; -1 is a marker outside the factor's range of 0 to 51.
  EXPECT_DOUBLE_EQ(LVideoEncoderQuickTime::QualityToCRF(1024), -1.0) << "lossless";
  LVideoEncoderQuickTime other(Format(LPF_B8G8R8A8, 64, 64, 25), 0x6D703476 /* 'mp4v' */, false,
                               512, 0, 0);
  EXPECT_TRUE(other.IsError()) << "only H.264 stands in for the platform's codecs";
}

// The start-code stream decodes cleanly; a key frame begins with a start code and a
// sequence parameter set; the 'avcC' record, empty before the first frame, holds the
// stream's own parameter sets.
TEST(VideoEncoderQuickTime, StartCodeStreamAndItsConfigurationRecord) {
  // With at most 25 frames between key frames, 60 frames need them at 0, 25 and 50 at the latest,
  // hence the three expected below.
  LVideoEncoderQuickTime encoder(Format(LPF_YUV420P, 320, 240, 25), kLCodecTypeAVC1, false, 512, 0,
                                 25);
  ASSERT_FALSE(encoder.IsError());
  EXPECT_EQ(encoder.GetExtraDataSize(), 0);
  EXPECT_EQ(encoder.GetExtraData(), nullptr);
  auto packets = EncodePattern(encoder, 60, 320, 240);
  ASSERT_EQ(packets.size(), 60u);
  ASSERT_GT(encoder.GetExtraDataSize(), 0);
  int keys = 0;
  for (const PacketRecord& p : packets) {
    if (!(p.flags & kLMediaPacketKeyFrame)) continue;
    ++keys;
    // Stops the test before the fifth byte of a shorter packet is read.
    ASSERT_GE(p.bytes.size(), 5u);
    EXPECT_EQ(qmtest::Hex(p.bytes.substr(0, 4)), "00000001");
    // The low five bits of the byte after the start code are the H.264 unit type: 0x67, for
    // example, gives 7.
    EXPECT_EQ(p.bytes[4] & 0x1F, 7) << "a sequence parameter set first";
  }
  EXPECT_GE(keys, 3) << "a key frame at least every 25 frames";
  EXPECT_EQ(packets[0].flags, kLMediaPacketKeyFrame | kLMediaPacketIntra);

  qmtest::TempDir dir;
  std::string path = dir.file("stream.264");
  // Start-code packets joined end to end form a raw H.264 file that needs no container, so ffmpeg
  // can open it directly.
  ASSERT_TRUE(qmtest::WriteFile(path, encodertest::Concatenate(packets)));
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::ToolResult decode =
      qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "null", "-"});
  EXPECT_EQ(decode.exitCode, 0);
  // ffmpeg can report damage in a stream and still exit with 0, so its error output has to be
  // empty too.
  EXPECT_EQ(decode.err, "");
  EXPECT_EQ(mediatest::ProbeStream(path, "v:0", "width"), "320");
  EXPECT_EQ(mediatest::ProbeStream(path, "v:0", "sample_aspect_ratio"), "1:1");

  // Built with an explicit length, since the record is binary and may hold zero bytes.
  std::string record(reinterpret_cast<const char*>(encoder.GetExtraData()),
                     size_t(encoder.GetExtraDataSize()));
  // Walks the record: the low two bits of byte 4 plus one give the length size, the low five bits
  // of byte 5 the number of sequence sets, and a byte of its own the number of picture sets, each
  // set behind a 16-bit big-endian length. The stream is then split at its start codes and the
  // first set of each type compared. Stripping trailing zeros loses nothing, as an H.264 unit does
  // not end in a zero byte.
  const char* script =
      "import sys\n"
      "r = bytes.fromhex(sys.stdin.readline().strip())\n"
      "stream = open(sys.stdin.readline().strip(), 'rb').read()\n"
      "assert r[0] == 1, 'version'\n"
      "print('length', (r[4] & 3) + 1)\n"
      "at = 6; sets = {7: [], 8: []}\n"
      "for kind, count in ((7, r[5] & 31), (8, None)):\n"
      "    if count is None: count = r[at]; at += 1\n"
      "    for _ in range(count):\n"
      "        n = int.from_bytes(r[at:at + 2], 'big'); sets[kind].append(r[at + 2:at + 2 + n]); "
      "at += 2 + n\n"
      "print('profile', r[1] == sets[7][0][1], 'level', r[3] == sets[7][0][3])\n"
      "units = [u.rstrip(b'\\0') for u in stream.replace(b'\\0\\0\\0\\1', "
      "b'\\0\\0\\1').split(b'\\0\\0\\1') if u]\n"
      "own = {7: [u for u in units if u[0] & 31 == 7], 8: [u for u in units if u[0] & 31 == 8]}\n"
      "print('sps', len(sets[7]), sets[7][0] == own[7][0], 'pps', len(sets[8]), sets[8][0] == "
      "own[8][0])\n";
  // The script reads two lines from its input: the record in hexadecimal, then the stream's path.
  std::vector<std::string> lines =
      qmtest::PythonLines(script, qmtest::Hex(record) + "\n" + path + "\n");
  EXPECT_EQ(lines, (std::vector<std::string>{"length 4", "profile True level True",
                                             "sps 1 True pps 1 True"}));
}

TEST(VideoEncoderQuickTime, LengthPrefixedSamplesWalkToTheirEnd) {
  LVideoEncoderQuickTime encoder(Format(LPF_YUV420P, 160, 120, 25), kLCodecTypeAVC1, true, 768, 0,
                                 0);
  ASSERT_FALSE(encoder.IsError());
  auto packets = EncodePattern(encoder, 10, 160, 120);
  ASSERT_EQ(packets.size(), 10u);
  for (const PacketRecord& p : packets) {
    size_t at = 0;
    int units = 0;
    // Steps from length to length: a unit of 100 bytes at 0 leads to 104. A wrong length either
    // jumps past the end or leaves a remainder, and the comparison after the loop catches both.
    while (at + 4 <= p.bytes.size()) {
      // The bytes are chars, which may be signed; without the casts to uint8_t a byte of 0x80 or
      // more would spread its sign over the higher bits.
      uint32_t n = uint32_t(uint8_t(p.bytes[at])) << 24 | uint32_t(uint8_t(p.bytes[at + 1])) << 16 |
                   uint32_t(uint8_t(p.bytes[at + 2])) << 8 | uint8_t(p.bytes[at + 3]);
      at += 4 + n;
      ++units;
    }
    EXPECT_EQ(at, p.bytes.size());
    EXPECT_GE(units, 1);
  }
}

// 25 fps: the repeat step of 100 ms is 2.5 units, rounded to 3; frames at 0 and 350 ms
// (9 units) get the first repeated at 3 and 6. A frame at an equal time is skipped.
TEST(VideoEncoderQuickTime, GapsAreFilledAndEqualTimesSkipped) {
  LVideoEncoderQuickTime encoder(Format(LPF_YUV420P, 160, 120, 25), kLCodecTypeAVC1, false, 512, 0,
                                 0);
  ASSERT_FALSE(encoder.IsError());
  std::vector<PacketRecord> packets;
  LVideoFrame frame;
  // 10 ms is a quarter of a unit and rounds to 0, the time of the first frame, so it is dropped,
  // yet Encode still returns true for it. 350 ms is 8.75 units and rounds to 9.
  for (int position : {0, 10, 350}) {
    encodertest::FillPattern(frame, 160, 120, position, position);
    ASSERT_TRUE(encoder.Encode(frame));
    encodertest::Drain(encoder, packets);
  }
  ASSERT_TRUE(encoder.Flush());
  encodertest::Drain(encoder, packets);
  std::vector<int64_t> times;
  for (const PacketRecord& p : packets) times.push_back(p.pts);
  // Packets come in coding order, where a picture may precede one shown before it, so the times
  // are sorted before they are compared.
  std::sort(times.begin(), times.end());
  EXPECT_EQ(times, (std::vector<int64_t>{0, 3, 6, 9}));
}

// x264 codes on a thread of its own, and each picture is taken before Encode returns: a
// caller that paints over its frame at once, or one that pauses between frames, gets the
// same stream, repeats over a gap included; one released before its end stops at once.
// The pauses are counted as time the encoder's thread waited for pictures.
TEST(VideoEncoderQuickTime, PicturesAreTakenBeforeEncodeReturns) {
  double pausedStarved = 0;
  auto encode = [&pausedStarved](bool paintOver, bool pause, bool flush) {
    // The counter covers every encoder of the process, so this run's share is the difference from
    // here.
    const double starvedBefore = LVideoEncoderQuickTime::GetFeedTimes().starvedSeconds;
    LVideoEncoderQuickTime encoder(Format(LPF_YUV420P, 320, 240, 25), kLCodecTypeAVC1, false, 512, 0, 25);
    EXPECT_FALSE(encoder.IsError());
    std::vector<PacketRecord> packets;
    LVideoFrame frame;
    for (int i = 0; i < 40; ++i) {
      // Frame 19 is at 760 ms and frame 20 at 1200 ms, units 19 and 30. Repeats every 3 units fall
      // at 22, 25 and 28, which makes 43 packets out of 40 frames.
      encodertest::FillPattern(frame, 320, 240, i, 40 * i + (i >= 20 ? 400 : 0));
      EXPECT_TRUE(encoder.Encode(frame));
      // Blackens all three planes as soon as Encode returns. An encoder still reading the caller's
      // buffer, for a queued picture or for a repeat over the gap, would give a different stream.
      if (paintOver) {
        LImageBuffer& image = frame.image;
        for (int y = 0; y < 240; ++y) memset(image.GetPictureRow(y), 0, 320);
        for (int y = 0; y < 120; ++y) {
          memset(image.GetFirstScanLineU() + size_t(y) * image.GetStrideU(), 0, 160);
          memset(image.GetFirstScanLineV() + size_t(y) * image.GetStrideV(), 0, 160);
        }
      }
      if (pause) std::this_thread::sleep_for(std::chrono::milliseconds(3));
      encodertest::Drain(encoder, packets);
    }
    // Leaves with the encoder unflushed, so its destructor has to end the thread while pictures
    // may still be waiting.
    if (!flush) return std::string();
    EXPECT_TRUE(encoder.Flush());
    encodertest::Drain(encoder, packets);
    EXPECT_EQ(packets.size(), 43u) << "40 pictures and 3 repeats over the gap";
    if (pause) pausedStarved = LVideoEncoderQuickTime::GetFeedTimes().starvedSeconds - starvedBefore;
    return encodertest::Concatenate(packets);
  };
  const std::string plain = encode(false, false, true);
  EXPECT_FALSE(plain.empty());
  // The streams are compared byte for byte, so neither the caller's buffer nor its timing may
  // influence the coding.
  EXPECT_EQ(encode(true, false, true), plain);
  EXPECT_EQ(encode(false, true, true), plain);
  // 40 pauses of 3 ms; a small 320 x 240 picture is coded in far less.
  EXPECT_GT(pausedStarved, 0.03);
  // There is no result to check; the run passes by returning instead of hanging or crashing in the
  // destructor.
  encode(false, false, false);
}

// Packed pictures reach the encoder with their colours: a B8G8R8 frame is left
// converted to R8G8B8 in place, and ffmpeg's decode shows the colour that was meant.
TEST(VideoEncoderQuickTime, PackedPicturesKeepTheirColours) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  // In memory order blue, green, red, alpha, so the decoded RGB pixel should read 50, 100, 200.
  const uint8_t blueGreenRed[4] = {200, 100, 50, 255};
  qmtest::TempDir dir;
  for (int pf : {LPF_B8G8R8A8, LPF_B8G8R8}) {
    SCOPED_TRACE(pf);
    LVideoEncoderQuickTime encoder(Format(pf, 64, 64, 25), kLCodecTypeAVC1, false, 768, 0, 0);
    ASSERT_FALSE(encoder.IsError());
    std::vector<PacketRecord> packets;
    LVideoFrame frame;
    for (int i = 0; i < 3; ++i) {
      // Filled again for every frame, since Encode leaves the B8G8R8 bytes in the opposite order.
      FillPacked(frame, pf, 64, 64, 40 * i, blueGreenRed);
      ASSERT_TRUE(encoder.Encode(frame));
      if (pf == LPF_B8G8R8) {
        // 0x32, 0x64 and 0xc8 are 50, 100 and 200: red now comes first in the caller's own buffer.
        EXPECT_EQ(
            qmtest::Hex(std::string(reinterpret_cast<char*>(frame.image.GetPictureRow(5)), 3)),
            "3264c8");
      }
      encodertest::Drain(encoder, packets);
    }
    ASSERT_TRUE(encoder.Flush());
    encodertest::Drain(encoder, packets);
    std::string path = dir.file("colour" + std::to_string(pf) + ".264");
    ASSERT_TRUE(qmtest::WriteFile(path, encodertest::Concatenate(packets)));
    std::string rgb = mediatest::DecodeFrame(path, 1, "rgb24");
    ASSERT_EQ(rgb.size(), 64u * 64 * 3);
    const uint8_t* centre = reinterpret_cast<const uint8_t*>(rgb.data()) + (32 * 64 + 32) * 3;
    // The conversion to YUV and the lossy coding both shift values slightly, hence a tolerance of
    // 6 instead of equality.
    EXPECT_NEAR(centre[0], 50, 6);
    EXPECT_NEAR(centre[1], 100, 6);
    EXPECT_NEAR(centre[2], 200, 6);
  }
}

// A B8G8R8A8 picture keeps its rows' order and colours whichever way it is stored:
// a top-down and a bottom-up frame both decode with their top half on top.
TEST(VideoEncoderQuickTime, PicturesKeepTheirOrientation) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  const uint8_t top[4] = {40, 60, 210, 255}, bottom[4] = {220, 180, 30, 255};
  qmtest::TempDir dir;
  for (bool bottomUp : {false, true}) {
    SCOPED_TRACE(bottomUp);
    LVideoEncoderQuickTime encoder(Format(LPF_B8G8R8A8, 64, 64, 25), kLCodecTypeAVC1, false, 768, 0,
                                   0);
    ASSERT_FALSE(encoder.IsError());
    std::vector<PacketRecord> packets;
    LVideoFrame frame;
    for (int i = 0; i < 3; ++i) {
      // Only the storage order changes between the two runs; the rows are painted by picture row,
      // so row 0 is the top in both.
      frame.SetFrame(LImageFormat(LPF_B8G8R8A8, 64, 64, bottomUp), 40 * i);
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
          memcpy(frame.image.GetPictureRow(y) + 4 * x, y < 32 ? top : bottom, 4);
      ASSERT_TRUE(encoder.Encode(frame));
      encodertest::Drain(encoder, packets);
    }
    ASSERT_TRUE(encoder.Flush());
    encodertest::Drain(encoder, packets);
    std::string path = dir.file(std::string("rows") + (bottomUp ? "up" : "down") + ".264");
    ASSERT_TRUE(qmtest::WriteFile(path, encodertest::Concatenate(packets)));
    std::string rgb = mediatest::DecodeFrame(path, 1, "rgb24");
    ASSERT_EQ(rgb.size(), 64u * 64 * 3);
    // Rows 8 and 56 each lie 24 rows from the edge between the halves at row 32, clear of colours
    // blurred across it.
    for (auto [row, bgra] : {std::pair{8, top}, std::pair{56, bottom}}) {
      const uint8_t* pixel = reinterpret_cast<const uint8_t*>(rgb.data()) + (row * 64 + 32) * 3;
      // The source pixel is in blue, green, red order and the decoded one in red, green, blue, so
      // indices 0 and 2 change places.
      EXPECT_NEAR(pixel[0], bgra[2], 6) << row;
      EXPECT_NEAR(pixel[1], bgra[1], 6) << row;
      EXPECT_NEAR(pixel[2], bgra[0], 6) << row;
    }
  }
}

}  // namespace
