/*
 * Tests the scaling stages in three ways: picture quality against ffmpeg's bilinear scaler, the
 * pixel formats chosen on the way, and the blanking of pictures too small to scale. The quality
 * test needs the ffmpeg tool, which makes both the input pattern and the reference as raw bytes;
 * the other tests run on synthetic frames alone. Scripted sources and recording sinks stand at the
 * ends of the stages.
 */
#include "llib/media/video_scale_bi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "llib/graphics/image_test_support.h"
#include "llib/media/media_test_support.h"
#include "llib/media/video_stage_test_support.h"

namespace {

using stagetest::Format;

// A testsrc2 picture as decoded video brings it (4:2:0 chroma), in the pixel format,
// optionally scaled by ffmpeg's bilinear scaler.
std::string Pattern(const std::string& pixelFormat, int width, int height,
                    const std::string& scale) {
  // Conversion to yuv420p comes before the requested format, so a BGRA pattern also has the
  // reduced chroma of decoded video.
  std::string graph = "testsrc2=size=" + std::to_string(width) + "x" + std::to_string(height) +
                      ":rate=25,format=yuv420p,format=" + pixelFormat;
  std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", graph};
  if (!scale.empty()) argv.insert(argv.end(), {"-vf", "scale=" + scale + ":flags=bilinear"});
  argv.insert(argv.end(), {"-frames:v", "1", "-pix_fmt", pixelFormat, "-f", "rawvideo", "-"});
  // The output is raw picture bytes, zeros included, so go by the string's size and never treat it
  // as C text.
  return qmtest::RunTool(argv).out;
}

LImageBuffer FromBytes(int32_t pf, int width, int height, const std::string& bytes) {
  LImageBuffer image(LImageFormat(pf, width, height));
  qmtest::SetPictureBytes(image, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  return image;
}

// Over the bytes that carry picture (alpha left out).
double Psnr(const std::string& a, const std::string& b, int step) {
  // Only the length common to both inputs is compared, so a picture cut short does not show up in
  // the result by itself.
  double sum = 0;
  size_t n = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    // With a step of 4 the bytes at 3, 7, 11 and so on are alpha. Counting them would raise the
    // score, since equal opaque values add no error.
    if (step == 4 && i % 4 == 3) continue;
    const double d = double(uint8_t(a[i])) - double(uint8_t(b[i]));
    sum += d * d;
    ++n;
  }
  // With no bytes to compare the result is 0, which fails the test's threshold instead of passing
  // unnoticed. The 1e-9 avoids a division by zero: identical pictures score about 138 dB.
  return n == 0 ? 0 : 10 * std::log10(255.0 * 255.0 / (sum / double(n) + 1e-9));
}

TEST(ScaleBi, OurScalersAgreeWithFFmpegsBilinearOnATestPattern) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  struct Case {
    // The sizes shrink to 2/3 and 3/4 and enlarge by 3/2, so both directions and uneven sample
    // positions are covered.
    int sw, sh, dw, dh;
  } cases[] = {{1920, 1080, 1280, 720}, {640, 360, 480, 270}, {640, 360, 960, 540}};
  for (const Case& c : cases) {
    const std::string size = std::to_string(c.dw) + ":" + std::to_string(c.dh);
    for (auto [pf, name] : {std::pair{LPF_B8G8R8A8, "bgra"}, std::pair{LPF_YUV420P, "yuv420p"}}) {
      const std::string in = Pattern(name, c.sw, c.sh, ""),
                        theirs = Pattern(name, c.sw, c.sh, size);
      auto* scripted = new stagetest::ScriptedSource(FromBytes(pf, c.sw, c.sh, in), 25, {0});
      // The last argument is false so that the built-in scalers are measured and not the library
      // one.
      LVideoSource scaled = LQMScaleBi::OpenSource(LVideoSource(scripted), c.dw, c.dh, false);
      LProcessInterfaceVoid process;
      LVideoFrame frame;
      ASSERT_TRUE(scaled.ReadFrame(process, frame, kLWaitForever));
      const std::vector<uint8_t> ours = qmtest::PictureBytes(frame.image);
      const double psnr =
          Psnr(std::string(ours.begin(), ours.end()), theirs, pf == LPF_B8G8R8A8 ? 4 : 1);
      // 35 dB allows a mean squared error of about 20.6, or some 4.5 levels out of 255. The two
      // scalers may round differently, so equal bytes are not asked for.
      EXPECT_GE(psnr, 35.0) << name << " " << c.sw << "x" << c.sh << " -> " << size;
      if (pf != LPF_B8G8R8A8) continue;
      // The opaque pattern stays as opaque as ffmpeg keeps it, in every row.
      int alphaApart = 0;
      // Differences are counted and checked once, so a broken alpha channel gives one failure per
      // picture and not one per pixel.
      for (size_t i = 3; i < ours.size() && i < theirs.size(); i += 4) alphaApart += ours[i] != uint8_t(theirs[i]);
      EXPECT_EQ(alphaApart, 0) << c.sw << "x" << c.sh << " -> " << size;
    }
  }
}

TEST(ScaleBi, OtherPixelFormatsGoThroughBGRAAndRefusedPicturesComeOutCleared) {
  // None of these has a scaler of its own here. LPF_YUVJ420P is converted too, although it is also
  // 4:2:0.
  for (int32_t pf : {LPF_YUYV422, LPF_R8G8B8A8, LPF_YUVJ420P}) {
    LVideoSource scaled = LQMScaleBi::OpenSource(
        LVideoSource(new stagetest::ScriptedSource(Format(pf, 16, 8), {0})), 8, 4, false);
    EXPECT_EQ(scaled.GetFormat().imageFormat.pf, LPF_B8G8R8A8) << pf;
    EXPECT_EQ(scaled.GetFormat().imageFormat.width, 8);
  }
  // These two are scaled as they are, so the stage must report the input's pixel format unchanged.
  for (int32_t pf : {LPF_B5G6R5, LPF_YUV420P}) {
    LVideoSource scaled = LQMScaleBi::OpenSource(
        LVideoSource(new stagetest::ScriptedSource(Format(pf, 16, 8), {0})), 8, 4, false);
    EXPECT_EQ(scaled.GetFormat().imageFormat.pf, pf);
  }
  // One row high (the fast scaler refuses it) and one pixel wide (the packed scaler does).
  for (auto [pf, w, h] : {std::tuple{LPF_B8G8R8A8, 16, 1}, std::tuple{LPF_B8G8R8, 1, 16}}) {
    auto* scripted = new stagetest::ScriptedSource(Format(pf, w, h), {0, 40});
    LVideoSource scaled = LQMScaleBi::OpenSource(LVideoSource(scripted), 9, 7, false);
    // A refused picture must not end the stream: both frames still arrive, with their times.
    std::vector<stagetest::Shown> shown = stagetest::ReadAll(scaled);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], (stagetest::Shown{40, 0}));
    EXPECT_EQ(scaled.GetPosition(), 40);
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    // ReadAll has run through the stream, so the test seeks back before it reads a frame to
    // examine in full.
    ASSERT_TRUE(scaled.Seek(0));
    ASSERT_TRUE(scaled.ReadFrame(process, frame, kLWaitForever));
    for (uint8_t byte : qmtest::PictureBytes(frame.image)) ASSERT_EQ(byte, 0) << pf;
  }
}

TEST(ScaleBi, SinkScalesToTheSinksSizeThroughBGRAWhereItMust) {
  auto* recording = new stagetest::RecordingSink(Format(LPF_YUYV422, 8, 4));
  // The size given is what the stage accepts; the recording sink keeps its 8 x 4, so each side
  // shrinks to a quarter.
  LVideoSink sink = LQMScaleBi::OpenSink(32, 16, LVideoSink(recording));
  EXPECT_EQ(sink.GetFormat().imageFormat.pf, LPF_B8G8R8A8);
  EXPECT_EQ(sink.GetFormat().imageFormat.width, 32);
  LVideoFrame frame;
  stagetest::MakeFrame(frame, sink.GetFormat(), 120, 200);
  ASSERT_TRUE(sink.WriteFrame(frame));
  ASSERT_EQ(recording->shown.size(), 1u);
  // Scaling and conversion must leave the frame's time alone.
  EXPECT_EQ(recording->shown[0].position, 120);
  EXPECT_EQ(recording->last.image.GetPixelFormat(), LPF_YUYV422);
  EXPECT_EQ(recording->last.image.GetWidth(), 8);
}

}  // namespace
