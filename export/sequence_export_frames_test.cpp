// A sequence of two clips joined by a cross fade at 30 frames a second, exported as the
// queue's job does: the file has exactly the sequence's frames (counted by ffprobe), every
// frame of the fade shows its own share of each clip (black into white, read back by
// ffmpeg), and each shows the clips' pictures of its own time (against ffmpeg's xfade);
// a Cube Spin exported without OpenGL turns between the clips as it does with OpenGL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "export/export_process_data.h"
#include "export/export_test_support.h"
#include "llib/effects/effect_render_test_support.h"
#include "llib/effects/transition_catalogue.h"
#include "platform/gl/gl_availability.h"
#include "platform/gl/offscreen_context.h"
#include "platform/main_queue/test_main_loop.h"

namespace {

constexpr int kWidth = 320, kHeight = 180;
// A 0..3000 cut at 3000, B from its 1000 on; the fade spans 2000..4000, frames 60..120 at
// 30 per second, of 180 in all.
constexpr int kFadeStart = 60, kFadeFrames = 60, kFrames = 180;

class NoReports : public LQueuedNotifyDataHandler {
public:
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

// ffmpeg's pictures of the input (and filter graph), raw in that pixel format.
std::vector<std::string> Pictures(std::vector<std::string> input, const std::string& pixelFormat, int bytesPerPixel) {
  input.insert(input.begin(), {"ffmpeg", "-nostdin", "-v", "error"});
  input.insert(input.end(), {"-f", "rawvideo", "-pix_fmt", pixelFormat, "-"});
  const qmtest::ToolResult r = qmtest::RunTool(input);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> pictures;
  const size_t bytes = size_t(kWidth) * kHeight * bytesPerPixel;
  for (size_t at = 0; at + bytes <= r.out.size(); at += bytes) pictures.push_back(r.out.substr(at, bytes));
  return pictures;
}

double MeanLevel(const std::string& grey) {
  double sum = 0;
  for (unsigned char c : grey) sum += c;
  return sum / double(grey.size());
}

class SequenceExportFrames : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
    ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  }

  // The two clips from ffmpeg's lavfi pictures (a source and the start of its options),
  // 4 s of each, in the codec, joined by a transition of the type (a cross fade unless told).
  void MakeSequence(const std::string& a, const std::string& b, const std::vector<std::string>& codec,
                    int type = 2) {
    for (auto [path, picture] : {std::pair{a_, a}, std::pair{b_, b}})
      ASSERT_TRUE(mediatest::MakeMedia(
          path, mediatest::Join({{"-f", "lavfi", "-i", picture + "size=320x180:rate=30:duration=4"}, codec})));
    QMSequence& sequence = *project_.GetSequence();
    const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
    QMClipVideo& clipA = qmtest::AddMedia<QMClipVideo>(project_, 4000, "a");
    clipA.SetFilePath(a_.c_str());
    QMClipVideo& clipB = qmtest::AddMedia<QMClipVideo>(project_, 4000, "b");
    clipB.SetFilePath(b_.c_str());
    QMTrackClip& placedA = qmtest::Place(sequence, clipA, track, 0, 0, 3000);
    qmtest::Place(sequence, clipB, track, 3000, 1000, 4000);
    LPtr<QMTransitionBase> fade = QMTransitionCreate(type);
    fade->durationa = 1000;
    fade->durationb = 1000;
    sequence.GetTrack(track)->SetTransition(placedA.handle, fade);
  }

  LProcessResult Export(const std::string& path, int type = kLExportComputerFile) {
    const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight), 30.0);
    auto sources = exporttest::OpenSequence(project_, services_, format);
    LVideoExportSettings settings;
    settings.Type = type;
    LFilePathBuffer& target =
        type == kLExportImageSequence ? settings.ImageSequence.FilePath : settings.Computer.FilePath;
    snprintf(target, sizeof target, "%s", path.c_str());
    settings.ImageSequence.Format = 1;  // PNG, lossless
    LVideoOutputSettings output;
    output.SetType(kLOutputTypeMP4);
    LVideoExportProcessData job(sources.first, sources.second, settings, output);
    QMExportProcessData data(engine_, project_, job);
    sources.first.Close();
    sources.second.Close();
    job.videoSource.Close();
    job.soundSource.Close();
    LProcessInterfaceVoid process;
    return Process(process, data);
  }

  qmtest::TempDir dir_;
  std::string a_ = dir_.file("a.mov"), b_ = dir_.file("b.mov");
  TestMainLoop loop_;
  NoReports reports_;
  QMEngine engine_{reports_, {}, dir_.file("cache").c_str(), dir_.file("cache.cmdt").c_str()};
  QMProject project_{true};
  exporttest::FileOpeningServices services_;
};

TEST_F(SequenceExportFrames, AnMp4HasTheSequencesFramesAndTheFadeOnTime) {
  MakeSequence("color=c=black:", "color=c=white:", {"-c:v", "libx264", "-preset", "ultrafast", "-crf", "16"});
  const std::string path = dir_.file("fade.mp4");
  ASSERT_EQ(Export(path), kLProcessCompleted);
  EXPECT_NEAR(std::atof(mediatest::ProbeStream(path, "v:0", "duration").c_str()), 6.0, 0.001);
  const qmtest::ToolResult probe = qmtest::RunTool({"ffprobe", "-v", "error", "-count_packets", "-select_streams",
                                                    "v:0", "-show_entries", "stream=nb_read_packets", "-of",
                                                    "default=nw=1:nk=1", path});
  EXPECT_EQ(std::atoi(probe.out.c_str()), kFrames);
  const std::vector<std::string> levels = Pictures({"-i", path}, "gray", 1);
  ASSERT_EQ(levels.size(), size_t(kFrames));
  for (int i = 0; i < kFrames; ++i) {
    const double share = std::clamp(double(i - kFadeStart) / kFadeFrames, 0.0, 1.0);
    EXPECT_NEAR(MeanLevel(levels[i]), 255 * share, 4.0) << "frame " << i;
  }
}

// Lossless RGB clips and pictures, so that both sides blend the same pixels. At 30 frames a
// second most frame times are no whole milliseconds: a clip read a frame early or late
// shows at once against the moving pattern.
TEST_F(SequenceExportFrames, AnImageSequenceShowsEachClipAtItsOwnTimeThroughTheFade) {
  MakeSequence("testsrc2=", "testsrc=", {"-c:v", "png", "-pix_fmt", "rgb24"});
  const std::string folder = dir_.file("pictures");
  ASSERT_EQ(Export(folder, kLExportImageSequence), kLProcessCompleted);
  const std::vector<std::string> ours =
      Pictures({"-pattern_type", "glob", "-i", folder + "/*.png"}, "bgra", 4);
  const std::vector<std::string> theirs =
      Pictures({"-i", a_, "-i", b_, "-filter_complex",
                "[0]format=gbrp[a];[1]format=gbrp[b];[a][b]xfade=transition=fade:duration=2:offset=2"},
               "bgra", 4);
  ASSERT_EQ(ours.size(), size_t(kFrames));
  ASSERT_EQ(theirs.size(), size_t(kFrames));
  // Every frame: the clips' own regions beside the fade come from their media as well.
  for (int i = 0; i < kFrames; ++i) EXPECT_GT(effecttest::Psnr(ours[i], theirs[i]), 40.0) << "frame " << i;
}

// Without OpenGL a Cube Spin is painted on the processor: its middle frames are neither
// clip's picture (the hard cut it once was), and the whole export is the one made with
// OpenGL within 30 dB.
TEST_F(SequenceExportFrames, ACubeSpinExportedWithoutOpenGLTurnsBetweenTheClips) {
  MakeSequence("testsrc2=", "smptebars=", {"-c:v", "png", "-pix_fmt", "rgb24"}, 40);
  const auto exported = [&](bool openGL, const std::string& name) {
    if (openGL)
      unsetenv("QUMARA_OPENGL");
    else
      setenv("QUMARA_OPENGL", "0", 1);
    platform::gl::RereadEnvironmentForTests();
    const std::string folder = dir_.file(name);
    EXPECT_EQ(Export(folder, kLExportImageSequence), kLProcessCompleted);
    unsetenv("QUMARA_OPENGL");
    platform::gl::RereadEnvironmentForTests();
    return Pictures({"-pattern_type", "glob", "-i", folder + "/*.png"}, "bgra", 4);
  };
  const std::vector<std::string> without = exported(false, "without");
  const std::vector<std::string> a = Pictures({"-i", a_}, "bgra", 4), b = Pictures({"-i", b_}, "bgra", 4);
  ASSERT_EQ(without.size(), size_t(kFrames));
  ASSERT_EQ(a.size(), 120u);
  ASSERT_EQ(b.size(), 120u);
  EXPECT_GT(effecttest::Psnr(without[kFadeStart], a[kFadeStart]), 40.0) << "clip A at its start";
  // Clip B's media from 1 s on lies under the sequence's 3 s.
  EXPECT_GT(effecttest::Psnr(without[kFadeStart + kFadeFrames], b[kFadeStart + kFadeFrames - 60]), 40.0)
      << "clip B at its end";
  for (int i = kFadeStart + 6; i <= kFadeStart + kFadeFrames - 6; ++i) {
    EXPECT_LT(effecttest::Psnr(without[i], a[i]), 20.0) << "frame " << i << " is clip A's";
    EXPECT_LT(effecttest::Psnr(without[i], b[i - 60]), 20.0) << "frame " << i << " is clip B's";
  }
  if (platform::gl::OffscreenContext::Create() == nullptr) return;
  const std::vector<std::string> with = exported(true, "with");
  ASSERT_EQ(with.size(), size_t(kFrames));
  for (int i = 0; i < kFrames; ++i) EXPECT_GT(effecttest::Psnr(without[i], with[i]), 30.0) << "frame " << i;
}

}  // namespace
