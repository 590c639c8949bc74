// Two video files joined by a transition on one track, rendered through the sequence
// source beside the ffmpeg graph that does the same: a cross fade against xfade, a Cube
// Spin and a Shatter drawn with OpenGL, and types drawn with it painted on the processor
// when OpenGL is off, as with it and unlike a plain cut.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "engine/engine_source_services.h"
#include "llib/effects/effect_render_test_support.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/media/media_test_support.h"
#include "llib/media/video_file.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"
#include "platform/gl/gl_availability.h"
#include "platform/gl/offscreen_context.h"
#include "project/sequence_open_source_flags.h"

namespace {

constexpr int kWidth = 320, kHeight = 180;
// Clip A shows media 520..2520 at 0..2000, clip B media 1000..3000 from 2000; the
// transition spans 520 ms before the cut and 480 after, from 1480 (frame 37) on; the
// frames compared are its 25 and the first 9 of clip B after it.
constexpr int kRegionStart = 1480, kFirstFrame = 37, kFrames = 34;

// Counts the decoders each file gets; a file named held opens only once let go (or after
// ten seconds, noted in heldTooLong).
class FileOpeningServices : public QMEngineSourceServices {
public:
  LVideoSource OpenVideoSource(const QMVideoFileManagerOpenSourceParams& params) override {
    const std::string path = params.filePath.GetString();
    {
      std::unique_lock<std::mutex> lock(mutex);
      ++opened[path];
      if (path == held && !released.wait_for(lock, std::chrono::seconds(10), [this] { return held.empty(); }))
        heldTooLong = true;
    }
    LProcessInterfaceVoid process;
    return LVideoFile::OpenSource(process, path.c_str());
  }
  void Release() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      held.clear();
    }
    released.notify_all();
  }
  std::mutex mutex;
  std::condition_variable released;
  std::string held;
  bool heldTooLong = false;
  std::map<std::string, int> opened;
};

class SequenceTransitionAgainstFfmpeg : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(qmtest::RequireTool("ffmpeg")); }

  // Lossless RGB by default, so that both sides decode the same pictures without a colour
  // conversion.
  void MakeMedia(const std::vector<std::string>& codec = {"-c:v", "png", "-pix_fmt", "rgb24"}) {
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    ASSERT_TRUE(mediatest::MakeMedia(a_, mediatest::Join({mediatest::Pattern(size, "25", 3), codec})));
    ASSERT_TRUE(mediatest::MakeMedia(
        b_, mediatest::Join({{"-f", "lavfi", "-i", "smptebars=size=" + size + ":rate=25:duration=3"}, codec})));
  }

  // Our frames over the transition, as BGRA bytes; from the start, every frame up to its
  // end, read in one go. again: the frames over the transition once more, after a seek
  // back into it.
  std::vector<std::string> Ours(int type, bool fromStart = false, std::vector<std::string>* again = nullptr) {
    QMProject project(true);
    LVideoSource source = OpenOurs(project, type);
    EXPECT_TRUE(source.Seek(fromStart ? 0 : kRegionStart));
    LProcessInterfaceVoid process;
    std::vector<std::string> frames;
    LVideoFrame frame;
    const int first = fromStart ? 0 : kFirstFrame;
    while (frames.size() < size_t(kFirstFrame + kFrames - first) && source.ReadFrame(process, frame, kLWaitForever)) {
      EXPECT_EQ(frame.position, 40 * (first + int(frames.size())));
      frames.push_back(effecttest::Bytes(frame.image));
    }
    playedThrough_ = services_.opened;
    if (again) {
      EXPECT_TRUE(source.Seek(kRegionStart));
      while (again->size() < size_t(kFrames) && source.ReadFrame(process, frame, kLWaitForever))
        again->push_back(effecttest::Bytes(frame.image));
    }
    return frames;
  }

  // The two clips and the transition of the given type between them, as the sequence's source.
  LVideoSource OpenOurs(QMProject& project, int type) {
    QMSequence& sequence = *project.GetSequence();
    const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
    QMClipVideo& clipA = qmtest::AddMedia<QMClipVideo>(project, 3000, "a");
    clipA.SetFilePath(a_.c_str());
    QMClipVideo& clipB = qmtest::AddMedia<QMClipVideo>(project, 3000, "b");
    clipB.SetFilePath(b_.c_str());
    QMTrackClip& placedA = qmtest::Place(sequence, clipA, track, 0, 520, 2520);
    qmtest::Place(sequence, clipB, track, 2000, 1000, 3000);
    LPtr<QMTransitionBase> transition = QMTransitionCreate(type);
    transition->durationa = 520;
    transition->durationb = 480;
    sequence.GetTrack(track)->SetTransition(placedA.handle, transition);
    services_.opened.clear();
    FileOpeningServices& services = services_;
    QMSequenceOpenSourceFlags flags;
    flags.region = false;
    flags.startCaching = false;
    const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight), 25.0);
    return services.OpenSequenceVideoSource(sequence, project, format, flags);
  }

  // ffmpeg's frames first..62 of the graph, as BGRA bytes.
  std::vector<std::string> Theirs(const std::string& join, int first = kFirstFrame) {
    const qmtest::ToolResult r = qmtest::RunTool(
        {"ffmpeg", "-nostdin", "-v", "error", "-i", a_, "-i", b_, "-filter_complex",
         "[0]trim=start=0.52:end=3,setpts=PTS-STARTPTS,format=gbrp[a];"
         "[1]trim=start=" + std::string(join == "cut" ? "1" : "0.48") + ":end=3,setpts=PTS-STARTPTS,format=gbrp[b];" +
             (join == "cut" ? "[a]trim=end=2[c];[c][b]concat=n=2" : "[a][b]xfade=transition=fade:duration=1:offset=1.48") +
             ",select=between(n\\," + std::to_string(first) + "\\," + std::to_string(kFirstFrame + kFrames - 1) + ")",
         "-vsync", "0", "-f", "rawvideo", "-pix_fmt", "bgra", "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> frames;
    const size_t bytes = size_t(kWidth) * kHeight * 4;
    for (size_t at = 0; at + bytes <= r.out.size(); at += bytes) frames.push_back(r.out.substr(at, bytes));
    return frames;
  }

  FileOpeningServices services_;
  std::map<std::string, int> playedThrough_;  // the decoders opened before any seek back
  qmtest::TempDir dir_;
  std::string a_ = dir_.file("a.mov"), b_ = dir_.file("b.mov");
};

TEST_F(SequenceTransitionAgainstFfmpeg, CrossFadeMatchesXfade) {
  MakeMedia();
  const std::vector<std::string> ours = Ours(2), theirs = Theirs("fade");
  ASSERT_EQ(ours.size(), size_t(kFrames));
  ASSERT_EQ(theirs.size(), size_t(kFrames));
  for (int i = 0; i < kFrames; ++i) EXPECT_GT(effecttest::Psnr(ours[i], theirs[i]), 40.0) << "frame " << i;
  // Halfway both pictures show: far from either side alone.
  const std::vector<std::string> cut = Theirs("cut");
  EXPECT_LT(effecttest::Psnr(ours[13], cut[13]), 30.0);
}

// Most video decodes to YUV, which the clips beside the transition must still deliver in
// the track's format; played from the start, the fade must not run ahead.
TEST_F(SequenceTransitionAgainstFfmpeg, YuvMediaPlayedFromTheStartMatchesXfade) {
  MakeMedia({"-c:v", "ffv1", "-pix_fmt", "yuv420p"});
  std::vector<std::string> again;
  const std::vector<std::string> ours = Ours(2, true, &again), theirs = Theirs("fade", 0);
  // Played on, the transition reads on from clip A's decoder and hands clip B's to the clip
  // after it: one decoder per file.
  const std::map<std::string, int> once = {{a_, 1}, {b_, 1}};
  EXPECT_EQ(playedThrough_, once);
  ASSERT_EQ(ours.size(), size_t(kFirstFrame + kFrames));
  // A seek back opens what was handed on anew, with the same pictures.
  ASSERT_EQ(again.size(), size_t(kFrames));
  for (int i = 0; i < kFrames; ++i) EXPECT_EQ(again[i], ours[kFirstFrame + i]) << "frame " << i;
  ASSERT_EQ(theirs.size(), size_t(kFirstFrame + kFrames));
  // Both sides turn the same YUV pictures into RGB, each with its own rounding.
  for (size_t i = 0; i < ours.size(); ++i) EXPECT_GT(effecttest::Psnr(ours[i], theirs[i]), 25.0) << "frame " << i;
}

// Clip B's file opens beside clip A's pictures: the first of them comes while it is held.
TEST_F(SequenceTransitionAgainstFfmpeg, TheFirstPicturesDoNotWaitForClipBsFile) {
  MakeMedia({"-c:v", "ffv1", "-pix_fmt", "yuv420p"});
  services_.held = b_;
  std::vector<std::string> ours;
  {
    QMProject project(true);
    LVideoSource source = OpenOurs(project, 2);
    ASSERT_TRUE(source.Seek(0));
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
    EXPECT_FALSE(services_.heldTooLong);
    services_.Release();
    ours.push_back(effecttest::Bytes(frame.image));
    while (ours.size() < size_t(kFirstFrame + kFrames) && source.ReadFrame(process, frame, kLWaitForever))
      ours.push_back(effecttest::Bytes(frame.image));
  }
  EXPECT_FALSE(services_.heldTooLong);
  const std::map<std::string, int> once = {{a_, 1}, {b_, 1}};
  EXPECT_EQ(services_.opened, once);
  const std::vector<std::string> theirs = Theirs("fade", 0);
  ASSERT_EQ(ours.size(), theirs.size());
  for (size_t i = 0; i < ours.size(); ++i) EXPECT_GT(effecttest::Psnr(ours[i], theirs[i]), 25.0) << "frame " << i;
}

// Two clips at double speed, each 2000 ms of the timeline (clip A media 1000..5000, clip B
// media 2000..6000 from 2000), joined by a 960 ms cross fade: both keep moving through it,
// clip A past its out point and clip B before its in point, as ffmpeg's trim, setpts, fps
// and xfade show them. Media of 200 frames that each differ from every other.
TEST_F(SequenceTransitionAgainstFfmpeg, SpedUpClipsMoveThroughACrossFade) {
  const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
  for (const std::string& path : {a_, b_})
    ASSERT_TRUE(mediatest::MakeMedia(
        path, {"-f", "lavfi", "-i",
               "color=size=" + size + ":rate=25:duration=8,format=rgb24,geq=r=mod(X+N*37\\,256):g=mod(Y*2+N*" +
                   (path == a_ ? "23" : "71") + "\\,256):b=mod(X+Y\\,256)",
               "-c:v", "png", "-pix_fmt", "rgb24"}));
  QMProject project(true);
  QMSequence& sequence = *project.GetSequence();
  const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  QMClipVideo& clipA = qmtest::AddMedia<QMClipVideo>(project, 8000, "a");
  clipA.SetFilePath(a_.c_str());
  QMClipVideo& clipB = qmtest::AddMedia<QMClipVideo>(project, 8000, "b");
  clipB.SetFilePath(b_.c_str());
  QMTrackClip& placedA = qmtest::Place(sequence, clipA, track, 0, 1000, 5000);
  placedA.GetEffectChain().speed = 2;
  QMTrackClip& placedB = qmtest::Place(sequence, clipB, track, 2000, 2000, 6000);
  placedB.GetEffectChain().speed = 2;
  sequence.UpdateDuration(true);
  LPtr<QMTransitionBase> transition = QMTransitionCreate(2);
  transition->durationa = transition->durationb = 480;
  sequence.GetTrack(track)->SetTransition(placedA.handle, transition);
  QMSequenceOpenSourceFlags flags;
  flags.region = false;
  flags.startCaching = false;
  FileOpeningServices& services = services_;
  LVideoSource source = services.OpenSequenceVideoSource(
      sequence, project, LVideoFormat(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight), 25.0), flags);
  // Frames 36 to 65: two before the fade, its 24 and four of clip B after it.
  constexpr int kFirst = 36, kCount = 30;
  ASSERT_TRUE(source.Seek(kFirst * 40));
  LProcessInterfaceVoid process;
  std::vector<std::string> ours;
  LVideoFrame frame;
  while (ours.size() < size_t(kCount) && source.ReadFrame(process, frame, kLWaitForever))
    ours.push_back(effecttest::Bytes(frame.image));
  const qmtest::ToolResult r = qmtest::RunTool(
      {"ffmpeg", "-nostdin", "-v", "error", "-i", a_, "-i", b_, "-filter_complex",
       "[0]trim=start=1:end=6,setpts=(PTS-STARTPTS)/2,fps=25:round=up,format=gbrp[a];"
       "[1]trim=start=1.04:end=7,setpts=(PTS-STARTPTS)/2,fps=25:round=up,format=gbrp[b];"
       "[a][b]xfade=transition=fade:duration=0.96:offset=1.52,select=between(n\\," +
           std::to_string(kFirst) + "\\," + std::to_string(kFirst + kCount - 1) + ")",
       "-vsync", "0", "-f", "rawvideo", "-pix_fmt", "bgra", "-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const size_t bytes = size_t(kWidth) * kHeight * 4;
  ASSERT_EQ(ours.size(), size_t(kCount));
  ASSERT_EQ(r.out.size(), kCount * bytes);
  for (int i = 0; i < kCount; ++i)
    EXPECT_GT(effecttest::Psnr(ours[size_t(i)], r.out.substr(size_t(i) * bytes, bytes)), 40.0)
        << "frame " << kFirst + i;
}

// Without OpenGL (QUMARA_OPENGL=0) the types drawn with it are painted on the processor:
// between the clips, as with OpenGL (within 30 dB), not the hard cut.
TEST_F(SequenceTransitionAgainstFfmpeg, SlideShatterAndCubeSpinWithoutOpenGLDrawAsWithIt) {
  MakeMedia();
  const std::vector<std::string> cut = Theirs("cut");
  ASSERT_EQ(cut.size(), size_t(kFrames));
  const bool openGL = platform::gl::OffscreenContext::Create() != nullptr;
  for (int type : {35, 29, 40}) {
    SCOPED_TRACE("type " + std::to_string(type));
    setenv("QUMARA_OPENGL", "0", 1);
    platform::gl::RereadEnvironmentForTests();
    const std::vector<std::string> without = Ours(type);
    unsetenv("QUMARA_OPENGL");
    platform::gl::RereadEnvironmentForTests();
    ASSERT_EQ(without.size(), size_t(kFrames));
    EXPECT_GT(effecttest::Psnr(without[0], cut[0]), 40.0) << "the first frame is clip A's";
    for (int i = 6; i < 20; ++i) EXPECT_LT(effecttest::Psnr(without[i], cut[i]), 25.0) << "frame " << i;
    if (!openGL) continue;
    const std::vector<std::string> with = Ours(type);
    ASSERT_EQ(with.size(), size_t(kFrames));
    for (int i = 0; i < kFrames; ++i) EXPECT_GT(effecttest::Psnr(with[i], without[i]), 30.0) << "frame " << i;
  }
}

// A 1000 ms Cube Spin or Shatter drawn with OpenGL: clip A at its start, the turning cube
// or the flying pieces in the middle (unlike either clip), clip B after it.
TEST_F(SequenceTransitionAgainstFfmpeg, CubeSpinAndShatterDrawBetweenTheClips) {
  std::string reason;
  if (platform::gl::OffscreenContext::Create(&reason) == nullptr)
    GTEST_SKIP() << "no EGL surfaceless OpenGL on this machine: " << reason;
  MakeMedia();
  const std::vector<std::string> cut = Theirs("cut"), fade = Theirs("fade");
  ASSERT_EQ(cut.size(), size_t(kFrames));
  for (int type : {40, 29}) {
    SCOPED_TRACE("type " + std::to_string(type));
    const std::vector<std::string> ours = Ours(type);
    ASSERT_EQ(ours.size(), size_t(kFrames));
    EXPECT_GT(effecttest::Psnr(ours[0], cut[0]), 40.0) << "the first frame is clip A's";
    for (int i = 6; i < 20; ++i) {
      EXPECT_LT(effecttest::Psnr(ours[i], cut[i]), 25.0) << "frame " << i;
      EXPECT_LT(effecttest::Psnr(ours[i], fade[i]), 25.0) << "frame " << i;
    }
    for (int i = 25; i < kFrames; ++i) EXPECT_GT(effecttest::Psnr(ours[i], cut[i]), 40.0) << "frame " << i;
  }
}

}  // namespace
