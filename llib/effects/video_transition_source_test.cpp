#include "llib/effects/video_transition_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "llib/unix/process_interface_void.h"
#include "platform/gl/gl_availability.h"

namespace {

constexpr int kStep = 40;  // 25 frames per second

// A clip whose frames carry their own position in their first four bytes and a fill
// byte in all others; it logs every frame it delivers and counts its seeks.
class FakeClip : public LVideoSourceBase {
public:
  FakeClip(int clipLength, uint8_t fillByte, int pf = LPF_B8G8R8A8) : fill(fillByte) {
    format.imageFormat = LImageFormat(pf, 4, 2);
    format.frameRate = 25;
    length = clipLength;
  }
  bool ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) override {
    if (at >= length) return false;
    frame.SetFrame(format.imageFormat, at);
    uint8_t* data = frame.image.GetData();
    memset(data, fill, frame.image.GetFormat().CalculateBufferSize());
    const int32_t p = at;
    memcpy(data, &p, 4);
    delivered.push_back(at);
    position = at;
    at += kStep;
    return true;
  }
  bool Seek(int target) override {
    ++seeks;
    at = target < 0 ? 0 : target / kStep * kStep;
    position = at;
    return true;
  }
  bool IsEnd() override { return at >= length; }

  uint8_t fill;
  int at = 0;
  int seeks = 0;
  std::vector<int> delivered;
};

int32_t Stamp(const LVideoFrame& frame) {
  int32_t p;
  memcpy(&p, frame.image.GetData(), 4);
  return p;
}

struct Clips {
  FakeClip* a;
  FakeClip* b;
  LVideoSource sa, sb;
};

Clips MakeClips(int aLength, int bLength, bool withB, uint8_t fillA = 10, uint8_t fillB = 200) {
  Clips c;
  c.a = new FakeClip(aLength, fillA);
  c.sa = LVideoSource(c.a);
  c.b = withB ? new FakeClip(bLength, fillB) : nullptr;
  c.sb = withB ? LVideoSource(c.b) : LVideoSource(nullptr);
  return c;
}

std::vector<LVideoFrame*> ReadAll(LVideoTransitionSourceBase& source, std::vector<std::unique_ptr<LVideoFrame>>& keep) {
  LProcessInterfaceVoid process;
  std::vector<LVideoFrame*> frames;
  for (;;) {
    auto frame = std::make_unique<LVideoFrame>();
    if (!source.ReadFrame(process, *frame, 1000)) break;
    frames.push_back(frame.get());
    keep.push_back(std::move(frame));
  }
  return frames;
}

}  // namespace

TEST(VideoTransitionSource, CrossFadeDeliversEveryFrameTimeUpToTheTotal) {
  Clips c = MakeClips(10000, 10000, true, 0, 200);
  LVideoTransitionSourceBase source(c.sa, c.sb, 2, "", 500, 500, 25, 1000, 3000, 10000, 2000, 5000, 10000);
  ASSERT_TRUE(source.Seek(0));
  std::vector<std::unique_ptr<LVideoFrame>> keep;
  auto frames = ReadAll(source, keep);
  ASSERT_EQ(frames.size(), 26u);
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i]->position, int(i) * kStep);
    // The blend of 0 and 200 at progress position / 1000.
    EXPECT_EQ(frames[i]->image.GetData()[5], uint8_t(int(200.0f * float(double(i * kStep) / 1000))));
    EXPECT_EQ(frames[i]->flags & kLVideoFrameStandIn, 0u);
  }
  EXPECT_EQ(frames.back()->image.GetData()[5], 200);
  EXPECT_TRUE(source.IsEnd());
}

TEST(VideoTransitionSource, TimeMapLaysBothClipsAndReadsEachInOrderAfterOneSeek) {
  Clips c = MakeClips(10000, 10000, true);
  // Type 0 has no renderer: the frames cut hard and show each side's own stamp.
  // Out and in points on frame times, so that every mapped time is a frame of the fakes.
  LVideoTransitionSourceBase source(c.sa, c.sb, 0, "", 500, 500, 25, 1000, 3020, 10000, 1980, 5000, 10000);
  ASSERT_TRUE(source.Seek(0));
  std::vector<std::unique_ptr<LVideoFrame>> keep;
  auto frames = ReadAll(source, keep);
  ASSERT_EQ(frames.size(), 26u);
  for (LVideoFrame* frame : frames) {
    const int t = frame->position;
    EXPECT_EQ(Stamp(*frame), t < 500 ? 3020 - 500 + t : 1980 + (t - 500)) << t;
    EXPECT_NE(frame->flags & kLVideoFrameStandIn, 0u);
  }
  EXPECT_EQ(c.a->seeks, 1);
  EXPECT_EQ(c.b->seeks, 1);
  for (FakeClip* clip : {c.a, c.b}) {
    for (size_t i = 1; i < clip->delivered.size(); ++i) EXPECT_EQ(clip->delivered[i], clip->delivered[i - 1] + kStep);
  }
  // A runs on behind its out point to 3020 + 500, B starts 500 before its in point.
  EXPECT_LE(c.a->delivered.front(), 2520);
  EXPECT_GE(c.a->delivered.back(), 3520);
  EXPECT_LE(c.b->delivered.front(), 1480);
  EXPECT_GE(c.b->delivered.back(), 2480);
}

TEST(VideoTransitionSource, WithoutClipBTheSwitchIsTheTotalAndPictureBIsZero) {
  Clips c = MakeClips(10000, 0, false, 77);
  LVideoTransitionSourceBase source(c.sa, c.sb, 0, "", 500, 500, 25, 1000, 3000, 10000, 0, 0, 0);
  ASSERT_TRUE(source.Seek(0));
  std::vector<std::unique_ptr<LVideoFrame>> keep;
  auto frames = ReadAll(source, keep);
  ASSERT_EQ(frames.size(), 26u);
  for (LVideoFrame* frame : frames) {
    const int t = frame->position;
    const uint8_t* data = frame->image.GetData();
    if (t < 500) {
      EXPECT_EQ(Stamp(*frame), 2000 + t);
    } else {
      for (int i = 0; i < 32; ++i) ASSERT_EQ(data[i], 0) << t;
    }
  }
  // The cross fade shows A fading into transparent black.
  Clips d = MakeClips(10000, 0, false, 200);
  LVideoTransitionSourceBase fade(d.sa, d.sb, 2, "", 500, 500, 25, 1000, 3000, 10000, 0, 0, 0);
  fade.Seek(0);
  std::vector<std::unique_ptr<LVideoFrame>> keepFade;
  auto faded = ReadAll(fade, keepFade);
  ASSERT_EQ(faded.size(), 26u);
  EXPECT_EQ(faded[13]->image.GetData()[7], uint8_t(int(200.0f * (1 - float(520.0 / 1000)))));
  EXPECT_EQ(faded.back()->image.GetData()[7], 0);
}

TEST(VideoTransitionSource, SeekLandsOnTheFrameBeforeTheTarget) {
  Clips c = MakeClips(10000, 10000, true);
  LVideoTransitionSourceBase source(c.sa, c.sb, 0, "", 500, 500, 25, 1000, 3020, 10000, 1980, 5000, 10000);
  struct Case {
    int target, index, position, stamp;
  } cases[] = {{510, 12, 480, 3000}, {520, 13, 520, 2000}, {0, 0, 0, 2520}, {1000, 25, 1000, 2480}};
  for (const Case& k : cases) {
    source.Seek(k.target);
    EXPECT_EQ(source.GetFrameIndex(), k.index) << k.target;
    EXPECT_EQ(source.GetPosition(), k.position) << k.target;
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    ASSERT_TRUE(source.ReadFrame(process, frame, 1000)) << k.target;
    EXPECT_EQ(frame.position, k.position);
    EXPECT_EQ(Stamp(frame), k.stamp) << k.target;
  }
}

TEST(VideoTransitionSource, ClipBWaitsOnItsFirstFrameAndClipAFreezesOnItsLast) {
  // B in 0: below 500 clip B has no material and shows its first frame.
  Clips c = MakeClips(10000, 10000, true, 0, 200);
  LVideoTransitionSourceBase source(c.sa, c.sb, 0, "", 500, 500, 25, 1000, 3000, 10000, 0, 3000, 10000);
  source.Seek(0);
  LProcessInterfaceVoid process;
  for (int t = 0; t < 500; t += kStep) {
    LVideoFrame frame;
    ASSERT_TRUE(source.ReadFrame(process, frame, 1000));
  }
  ASSERT_FALSE(c.b->delivered.empty());
  EXPECT_EQ(c.b->delivered.front(), 0);
  // One frame, plus what the frame-rate stage reads ahead.
  EXPECT_LE(c.b->delivered.size(), 2u);
  LVideoFrame frame;
  ASSERT_TRUE(source.ReadFrame(process, frame, 1000));
  EXPECT_EQ(frame.position, 520);
  EXPECT_EQ(Stamp(frame), 40);

  // Clip A's out point is its length: after the cut it keeps its last frame.
  Clips d = MakeClips(3000, 10000, true, 10, 10);
  LVideoTransitionSourceBase frozen(d.sa, d.sb, 2, "", 500, 500, 25, 1000, 3000, 3000, 2000, 5000, 10000);
  frozen.Seek(0);
  std::vector<std::unique_ptr<LVideoFrame>> keep;
  auto frames = ReadAll(frozen, keep);
  EXPECT_EQ(frames.size(), 26u);
  for (int p : d.a->delivered) EXPECT_LT(p, 3000);
}

TEST(VideoTransitionSource, TypesWithoutRendererCutHardAtDurationA) {
  for (int type : {0, 36, -3, 45}) {
    Clips c = MakeClips(10000, 10000, true, 10, 200);
    LVideoTransitionSourceBase source(c.sa, c.sb, type, "", 300, 700, 25, 1000, 3000, 10000, 2000, 5000, 10000);
    source.Seek(0);
    std::vector<std::unique_ptr<LVideoFrame>> keep;
    for (LVideoFrame* frame : ReadAll(source, keep)) {
      EXPECT_EQ(frame->image.GetData()[6], frame->position < 300 ? 10 : 200) << type << " " << frame->position;
      EXPECT_NE(frame->flags & kLVideoFrameStandIn, 0u);
    }
    EXPECT_EQ(keep.size(), 26u);
  }
}

// Without OpenGL the OpenGL types are painted on the processor: no frame stands in for
// the transition, and the frames are no hard cut at clip A's end (their pictures against
// OpenGL's are in transition_gl_processor_test).
TEST(VideoTransitionSource, OpenGLTypesAreDrawnWithoutOpenGL) {
  setenv("QUMARA_OPENGL", "0", 1);
  platform::gl::RereadEnvironmentForTests();
  for (int type : {29, 31, 32, 33, 34, 35, 40, 41, 42, 43, 44}) {
    Clips c = MakeClips(10000, 10000, true, 10, 200);
    LVideoTransitionSourceBase source(c.sa, c.sb, type, "", 300, 700, 25, 1000, 3000, 10000, 2000, 5000, 10000);
    source.Seek(0);
    std::vector<std::unique_ptr<LVideoFrame>> keep;
    int cut = 0;
    for (LVideoFrame* frame : ReadAll(source, keep)) {
      EXPECT_EQ(frame->flags & kLVideoFrameStandIn, 0u) << type << " " << frame->position;
      // The pixels after the first, which holds the frame's time.
      const std::string rest(reinterpret_cast<const char*>(frame->image.GetData()) + 4,
                             frame->image.GetFormat().CalculateBufferSize() - 4);
      if (rest == std::string(rest.size(), char(frame->position < 300 ? 10 : 200))) ++cut;
    }
    EXPECT_EQ(keep.size(), 26u);
    // Four by two pixels: the middle frames at least move them.
    EXPECT_LT(cut, 22) << type << ": the frames are the hard cut's";
  }
  unsetenv("QUMARA_OPENGL");
  platform::gl::RereadEnvironmentForTests();
}

TEST(VideoTransitionSource, FrameRateOutsideAnyPictureSourcesMakesAnErrorSource) {
  for (double rate : {0.0, -25.0, 1e-20, 5000.0, std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::infinity()}) {
    Clips c = MakeClips(10000, 10000, true);
    LVideoSource source(
        new LVideoTransitionSourceBase(c.sa, c.sb, 2, "", 500, 500, rate, 1000, 3000, 10000, 2000, 5000, 10000));
    EXPECT_TRUE(source.Error()) << rate;
    EXPECT_EQ(source.GetErrorCode(), 2);
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    EXPECT_FALSE(source.ReadFrame(process, frame, 1000));
  }
}

namespace {

// 30 frames a second, each frame's time rounded to the millisecond as decoders give it and
// its number in its first four bytes.
class ThirtyFpsClip : public LVideoSourceBase {
public:
  explicit ThirtyFpsClip(int frames) : frames_(frames) {
    format.imageFormat = LImageFormat(LPF_B8G8R8A8, 4, 2);
    format.frameRate = 30;
    length = Time(frames);
  }
  static int Time(int n) { return int(std::lround(n * 1000.0 / 30)); }
  bool ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) override {
    if (next_ >= frames_) return false;
    frame.SetFrame(format.imageFormat, Time(next_));
    memset(frame.image.GetData(), 0, frame.image.GetFormat().CalculateBufferSize());
    memcpy(frame.image.GetData(), &next_, 4);
    position = Time(next_++);
    return true;
  }
  bool Seek(int target) override {
    next_ = 0;
    while (next_ < frames_ && Time(next_) < target) ++next_;
    position = Time(next_);
    return true;
  }
  bool IsEnd() override { return next_ >= frames_; }

private:
  int frames_;
  int next_ = 0;
};

}  // namespace

// Most 30 fps frame times are no whole milliseconds: every frame of the transition still
// shows the clips' frames of its own time, before and after the switch.
TEST(VideoTransitionSource, AtThirtyFramesEachFrameShowsItsOwnTimeOfBothClips) {
  LVideoSource a(new ThirtyFpsClip(120)), b(new ThirtyFpsClip(120));
  // A cut at 3000 with 1000 ms of fade each side; B's in point at 1000.
  LVideoTransitionSourceBase source(a, b, 0, "", 1000, 1000, 30, 0, 3000, 4000, 1000, 4000, 4000);
  ASSERT_TRUE(source.Seek(0));
  std::vector<std::unique_ptr<LVideoFrame>> keep;
  auto frames = ReadAll(source, keep);
  ASSERT_EQ(frames.size(), 61u);
  for (int k = 0; k < 61; ++k) {
    EXPECT_EQ(frames[k]->position, ThirtyFpsClip::Time(k));
    // Before the switch A's media from 2000 on (frame 60 + k), after it B's from 0 (frame k).
    EXPECT_EQ(Stamp(*frames[k]), k < 30 ? 60 + k : k) << "frame " << k;
  }
}
