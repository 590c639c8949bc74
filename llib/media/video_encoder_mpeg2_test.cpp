/*
 * Runs the MPEG-2 encoder on real frames and checks which formats it accepts, the times and flags
 * of its packets, and the order of its subpictures. The stream test also writes the packets to a
 * file and has the ffmpeg tool decode it, so that test needs the tool installed. The subtitle test
 * sends no video: it opens the encoder, attaches a container and asks for subpictures at chosen
 * positions.
 */
#include "llib/media/video_encoder_mpeg2.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "llib/media/encoder_test_support.h"
#include "llib/media/media_test_support.h"

namespace {

using encodertest::PacketRecord;

LVideoFormat Format(int width, int height, double rate, LAspectRatio aspect = {4, 3}) {
  return LVideoFormat(LImageFormat(LPF_YUV420P, width, height), rate, aspect);
}

// Each refused case breaks one rule: rate against height, width, or a missing aspect ratio. The
// last case shows that without the DVD rules neither the size nor the missing ratio matters.
TEST(VideoEncoderMPEG2, DvdRulesTakeOnlyTheDiscFormats) {
  struct Case {
    LVideoFormat format;
    bool dvd, ok;
  } cases[] = {
      {Format(720, 576, 25), true, true},
      {Format(720, 480, 30000.0 / 1001), true, true},
      {Format(720, 576, 30000.0 / 1001), true, false},
      {Format(704, 576, 25), true, false},
      {Format(720, 480, 25), true, false},
      {Format(720, 576, 25, {0, 0}), true, false},
      {Format(352, 288, 25, {0, 0}), false, true},
  };
  for (const Case& c : cases) {
    // A fresh encoder per case, because Init refuses an encoder that is already open.
    LVideoEncoderMPEG2 encoder;
    EXPECT_EQ(encoder.Init(c.format, 4000, 9000, c.dvd, 2), c.ok)
        << c.format.imageFormat.width << "x" << c.format.imageFormat.height << " at "
        << c.format.frameRate;
  }
}

// 50 PAL frames: packets carry presentation = coded time + 1 and decoding = the input
// times in order; a frame at an equal time is skipped; the stream decodes cleanly.
TEST(VideoEncoderMPEG2, DvdStreamTimesAndDecode) {
  LVideoEncoderMPEG2 encoder;
  ASSERT_TRUE(encoder.Init(Format(720, 576, 25, {16, 9}), 4000, 9000, true, 2));
  // The pixel shape follows from the display shape: 16/9 x 576/720 = 64/45.
  EXPECT_EQ(encoder.GetContext()->sample_aspect_ratio.num, 64);
  EXPECT_EQ(encoder.GetContext()->sample_aspect_ratio.den, 45);
  std::vector<PacketRecord> packets;
  LVideoFrame frame;
  for (int i = 0; i < 50; ++i) {
    encodertest::FillPattern(frame, 720, 576, i, 40 * i);
    ASSERT_TRUE(encoder.Encode(frame));
    // Draining after each frame follows the calling order of the base class; B-frames make some
    // rounds yield no packet.
    encodertest::Drain(encoder, packets);
    if (i == 10) {
      // 410 ms is 10.25 frames and rounds to 10, the time just encoded. Encode still returns true,
      // but the packet count below must stay at 50.
      frame.position = 40 * i + 10;  // rounds to the same picture
      ASSERT_TRUE(encoder.Encode(frame));
    }
  }
  frame.image.Destroy();
  EXPECT_FALSE(encoder.Encode(frame)) << "an invalid frame";
  ASSERT_TRUE(encoder.Flush());
  encodertest::Drain(encoder, packets);
  ASSERT_EQ(packets.size(), 50u);

  std::vector<int64_t> presentation;
  for (size_t i = 0; i < packets.size(); ++i) {
    // The input times are 0 to 49, and decoding times repeat them in order whatever order the
    // pictures are coded in.
    EXPECT_EQ(packets[i].dts, int64_t(i));
    EXPECT_GE(packets[i].pts, packets[i].dts);
    presentation.push_back(packets[i].pts);
  }
  std::sort(presentation.begin(), presentation.end());
  // Sorting undoes the reordering, so a missing or doubled time would show as a gap or a repeat in
  // 1 to 50.
  for (size_t i = 0; i < presentation.size(); ++i) EXPECT_EQ(presentation[i], int64_t(i) + 1);
  EXPECT_EQ(packets[0].flags, kLMediaPacketKeyFrame | kLMediaPacketIntra);
  int bidirectional = 0;
  for (const PacketRecord& p : packets)
    bidirectional += (p.flags & kLMediaPacketBidirectional) != 0;
  // Without any B-frame the checks on reordered times above would prove little.
  EXPECT_GT(bidirectional, 0);

  qmtest::TempDir dir;
  std::string path = dir.file("dvd.m2v");
  std::string stream = encodertest::Concatenate(packets);
  ASSERT_TRUE(qmtest::WriteFile(path, stream));
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::ToolResult decode =
      qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "null", "-"});
  EXPECT_EQ(decode.exitCode, 0);
  // At this log level the tool prints only errors, so damage that it conceals while still exiting
  // with 0 is caught here.
  EXPECT_EQ(decode.err, "");
  EXPECT_EQ(mediatest::ProbeStream(path, "v:0", "codec_name"), "mpeg2video");
  EXPECT_EQ(mediatest::ProbeStream(path, "v:0", "display_aspect_ratio"), "16:9");
  // Within the DVD's 9.8 Mbit/s over the two seconds.
  EXPECT_LT(double(stream.size()) * 8 / 2.0, 9.8e6);
}

}  // namespace

namespace {

LImageBuffer* Bitmap(int width, int height, uint8_t value) {
  LImageBuffer* image = new LImageBuffer(LImageFormat(LPF_I8, width, height));
  // Filled row by row, since the distance between rows may be larger than the width.
  for (int y = 0; y < height; ++y) memset(image->GetPictureRow(y), value, size_t(width));
  return image;
}

// At most one clip per call, in start order; clips already written, without a
// bitmap, or over before the position are passed over so that later ones are reached.
TEST(VideoEncoderMPEG2, SubpicturesComeOnePerCallInStartOrder) {
  LVideoEncoderMPEG2 encoder;
  ASSERT_TRUE(encoder.Init(Format(720, 576, 25), 4000, 9000, true, 2));
  // Has to come before the container is attached below.
  EXPECT_FALSE(encoder.InitSubtitles()) << "no container";
  LSubtitleContainer container;
  LSubtitleStream* stream = container.AddStream(kLSubtitleBitmap, "en");
  // Becomes stream 1, which the end of the test uses to show that text yields nothing.
  container.AddStream(kLSubtitlePlainText, "de")->AddSubtitle(0, 5000, 0, 0, 0, 0, 0, 0, 0);
  struct Clip {
    int start, duration;
    bool bitmap;
  } clips[] = {
      {0, 500, true}, {100, 200, true}, {1000, 500, true}, {1200, 500, false}, {1300, 1000, true}};
  for (const Clip& c : clips) {
    LSubtitleClip* clip = stream->AddSubtitle(c.start, c.duration, 0, 0, 0, 0, 0, 0, c.start);
    // Smaller than the picture: the subpicture stays inside the bitmap.
    if (c.bitmap) clip->SetBitmap(Bitmap(720, 480, 1), true);
  }
  encoder.subtitles = &container;
  ASSERT_TRUE(encoder.InitSubtitles());

  std::vector<int> starts;
  LMediaPacket packet;
  // Gives the start time of the subpicture produced, or -1 for none.
  auto next = [&](int position) {
    if (!encoder.EncodeSubtitle(0, position, packet)) return -1;
    EXPECT_EQ(packet.timeBaseDen, 1000);
    EXPECT_EQ(packet.flags, kLMediaPacketKeyFrame);
    // A DVD subpicture opens with its own total size as a 16-bit big-endian number.
    EXPECT_EQ(int(packet.payload[0]) << 8 | packet.payload[1], packet.payloadSize);
    return int(packet.pts);
  };
  EXPECT_EQ(next(0), 0);
  EXPECT_EQ(next(0), -1) << "the next clip has not started";
  // Clip 0 is already written and clip 100 ended at 300, so the clip running from 1000 to 1500 is
  // next.
  EXPECT_EQ(next(1400), 1000) << "the clip over at 300 is passed over";
  EXPECT_EQ(next(1400), 1300) << "the clip without a bitmap is passed over";
  // By now each clip is written, has no bitmap or is over.
  EXPECT_EQ(next(5000), -1);
  EXPECT_FALSE(encoder.EncodeSubtitle(1, 0, packet)) << "text streams give no subpicture";
  // Index 2 is past the two streams of the container.
  EXPECT_FALSE(encoder.EncodeSubtitle(2, 0, packet));
}

}  // namespace
