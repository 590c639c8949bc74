// LGLZoom as a video source: five different pictures at 10 frames per second, the window
// moving from the whole picture to its centre quarter over their 400 ms, each frame against
// ffmpeg's crop and scale of its picture; with OpenGL and on the processor, from a BGRA and
// a YUV input, and with the first picture held for every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "llib/effects/transition_gl_slide.h"
#include "llib/effects/transition_gl_test_support.h"
#include "llib/media/pixel_format_converter_video.h"

namespace {

constexpr int kW = 320, kH = 192, kFrames = 5;
const char* const kPictures[kFrames] = {"testsrc2", "smptebars", "testsrc", "rgbtestsrc", "smptehdbars"};

// The pictures in turn at 0, 100, ... ms; a length of 400 ms puts the last at the window's end.
class Pictures : public LVideoSourceBase {
public:
  explicit Pictures(const std::vector<LImageBuffer>& pictures) : pictures_(pictures) {
    format = LVideoFormat(LImageFormat(LPF_B8G8R8A8, kW, kH), 10, LAspectRatio(5, 3));
    length = 400;
  }
  bool ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) override {
    if (next_ >= pictures_.size()) return false;
    frame.SetFrame(format.imageFormat, int(next_) * 100);
    LImageBufferCopy(frame.image, pictures_[next_]);
    position = frame.position;
    ++next_;
    return true;
  }
  bool Seek(int target) override {
    next_ = size_t(std::clamp((target + 99) / 100, 0, kFrames));
    position = target;
    return true;
  }
  bool IsEnd() override { return next_ >= pictures_.size(); }

private:
  const std::vector<LImageBuffer>& pictures_;
  size_t next_ = 0;
};

class GLZoomSource : public testing::Test {
protected:
  static void SetUpTestSuite() {
    for (const char* name : kPictures) pictures_.push_back(gltransitiontest::Lavfi(name, kW, kH));
  }
  static void TearDownTestSuite() {
    pictures_.clear();
    expected_.clear();
  }
  void SetUp() override {
    for (const LImageBuffer& p : pictures_)
      if (!p.IsValid()) GTEST_SKIP() << "ffmpeg made no pictures";
  }
  void TearDown() override { TurnOpenGL(true); }
  static void TurnOpenGL(bool on) {
    if (on)
      unsetenv("QUMARA_OPENGL");
    else
      setenv("QUMARA_OPENGL", "0", 1);
    platform::gl::RereadEnvironmentForTests();
  }
  // Picture k's window at progress k / 4 cropped and scaled back to the frame by ffmpeg:
  // 20 k and 12 k pixels in from each side, which are whole.
  static const std::string& Expected(int picture, int k) {
    std::string& made = expected_[{picture, k}];
    if (!made.empty()) return made;
    const std::string crop = "crop=" + std::to_string(kW - 40 * k) + ":" + std::to_string(kH - 24 * k) + ":" +
                             std::to_string(20 * k) + ":" + std::to_string(12 * k);
    made = effecttest::FfmpegFiltered(pictures_[size_t(picture)], crop + ",scale=320:192:flags=bilinear");
    return made;
  }
  static LVideoSource Zoom(bool yuv, int flags) {
    LVideoSource input(new Pictures(pictures_));
    if (yuv) input = LQMConvertPixelFormat::OpenSource(input, LPF_YUV420P);
    return LGLZoom::OpenSource(input, kW, kH, LRectangleF(0, 0, 1, 1), LRectangleF(0.25, 0.25, 0.75, 0.75), 0,
                               flags);
  }

  static std::vector<LImageBuffer> pictures_;
  static std::map<std::pair<int, int>, std::string> expected_;
};

std::vector<LImageBuffer> GLZoomSource::pictures_;
std::map<std::pair<int, int>, std::string> GLZoomSource::expected_;

TEST_F(GLZoomSource, EachFrameIsItsPicturesWindowCroppedAndScaled) {
  std::string reason;
  const bool haveOpenGL = platform::gl::OffscreenContext::Create(&reason) != nullptr;
  if (!haveOpenGL) std::printf("no EGL surfaceless OpenGL (%s): the processor cases only\n", reason.c_str());
  struct Case {
    const char* name;
    bool openGL, yuv, still;
  } cases[] = {
      {"OpenGL, BGRA input", true, false, false},
      {"OpenGL, YUV input", true, true, false},
      {"processor, BGRA input", false, false, false},
      {"processor, YUV input", false, true, false},
      {"processor, still picture", false, false, true},
      {"OpenGL, still picture", true, true, true},
  };
  LProcessInterfaceVoid process;
  for (const Case& c : cases) {
    if (c.openGL && !haveOpenGL) continue;
    SCOPED_TRACE(c.name);
    TurnOpenGL(c.openGL);
    const uint64_t before = LGLPaint::GetProcessorFrames();
    LVideoSource zoom = Zoom(c.yuv, c.still ? LGLZoom::kStillPicture : 0);
    ASSERT_FALSE(zoom.Error());
    EXPECT_EQ(zoom.GetFormat().imageFormat, LImageFormat(LPF_B8G8R8A8, kW, kH));
    EXPECT_EQ(zoom.GetFormat().frameRate, 10);
    EXPECT_EQ(zoom.GetFormat().aspectRatio, LAspectRatio(5, 3));
    const double least = c.yuv ? 24 : 34;
    double worst = 1000;
    for (int k = 0; k < kFrames; ++k) {
      LVideoFrame frame;
      ASSERT_TRUE(zoom.ReadFrame(process, frame, kLWaitForever)) << "frame " << k;
      EXPECT_EQ(frame.position, 100 * k);
      EXPECT_EQ(zoom.GetPosition(), 100 * k);
      const std::string out = effecttest::Bytes(frame.image);
      const int picture = c.still ? 0 : k;
      const double psnr = effecttest::Psnr(out, Expected(picture, k));
      worst = std::min(worst, psnr);
      EXPECT_GE(psnr, least) << "frame " << k;
      // Not the window of a neighbouring time, nor another picture.
      if (k > 0) {
        EXPECT_LT(effecttest::Psnr(out, Expected(picture, k - 1)), least - 3) << "frame " << k;
      }
      if (!c.still) {
        EXPECT_LT(effecttest::Psnr(out, Expected((k + 1) % kFrames, k)), least - 3) << "frame " << k;
      }
    }
    EXPECT_EQ(LGLPaint::GetProcessorFrames() > before, !c.openGL);
    std::printf("%-26s worst PSNR against ffmpeg %.1f dB\n", c.name, worst);
    LVideoFrame frame;
    if (c.still) {
      // The input is closed: the picture is held, and a seek only moves the time.
      EXPECT_TRUE(zoom.Seek(200));
      ASSERT_TRUE(zoom.ReadFrame(process, frame, kLWaitForever));
      EXPECT_GE(effecttest::Psnr(effecttest::Bytes(frame.image), Expected(0, 2)), least);
      continue;
    }
    EXPECT_FALSE(zoom.ReadFrame(process, frame, kLWaitForever)) << "the input has ended";
    EXPECT_TRUE(zoom.IsEnd());
    ASSERT_TRUE(zoom.Seek(200));
    EXPECT_FALSE(zoom.IsEnd());
    ASSERT_TRUE(zoom.ReadFrame(process, frame, kLWaitForever));
    EXPECT_EQ(frame.position, 200);
    EXPECT_GE(effecttest::Psnr(effecttest::Bytes(frame.image), Expected(2, 2)), least);
  }
}

TEST_F(GLZoomSource, AFailedInputStopAndNoHeightGiveNoFrames) {
  TurnOpenGL(false);
  LVideoSource failed = LGLZoom::OpenSource(LVideoSource(), kW, kH, LRectangleF(0, 0, 1, 1),
                                            LRectangleF(0, 0, 1, 1), 0, 0);
  EXPECT_TRUE(failed.Error());
  EXPECT_EQ(failed.GetErrorCode(), 2);

  struct Stopped : LProcessInterfaceVoid {
    bool IsToStop() override { return true; }
  } stopped;
  LVideoFrame frame;
  EXPECT_FALSE(Zoom(false, 0).ReadFrame(stopped, frame, kLWaitForever));
  LVideoSource flat = LGLZoom::OpenSource(LVideoSource(new Pictures(pictures_)), kW, 0, LRectangleF(0, 0, 1, 1),
                                          LRectangleF(0, 0, 1, 1), 0, 0);
  LProcessInterfaceVoid process;
  EXPECT_FALSE(flat.ReadFrame(process, frame, kLWaitForever));

  // From 800 ms, twice the length: the window stays at its end unless the progress is
  // unclamped, which takes it on to (0.5, 0.5)-(0.5, 0.5), where nothing shows.
  for (int flags : {0, int(LGLZoom::kUnclampedProgress)}) {
    LVideoSource zoom = LGLZoom::OpenSource(LVideoSource(new Pictures(pictures_)), kW, kH, LRectangleF(0, 0, 1, 1),
                                            LRectangleF(0.25, 0.25, 0.75, 0.75), 800, flags);
    ASSERT_TRUE(zoom.ReadFrame(process, frame, kLWaitForever));
    EXPECT_EQ(frame.position, 800);
    if (flags == 0)
      EXPECT_GE(effecttest::Psnr(effecttest::Bytes(frame.image), Expected(0, 4)), 28);
    else
      EXPECT_TRUE(gltransitiontest::AllTransparent(frame.image));
  }
}

}  // namespace
