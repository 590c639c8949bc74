// Where clips begin and end in an exported file, frame by frame at 30 frames a second: a
// clip placed from S to T shows in the frames whose times lie in [S, T), so it is there at
// S and gone from the frame whose time is T, whatever its kind; a dissolve ends on clip
// B's own picture. ffmpeg reads the MP4's frames back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "export/export_process_data.h"
#include "export/export_test_support.h"
#include "llib/effects/transition_catalogue.h"
#include "platform/main_queue/test_main_loop.h"
#include "project/clip_blank.h"
#include "project/clip_image.h"
#include "project/clip_text.h"
// Last: it brings Qt, whose keywords are macros.
#include "llib/gui/font_test_support.h"

namespace {

constexpr int kWidth = 320, kHeight = 180, kFrames = 60;
// The clip under test spans frames 15 to 29 (500 to 1000 ms) over a black ground of 2 s.
constexpr int kStart = 500, kEnd = 1000, kFirstFrame = 15, kEndFrame = 30;

class NoReports : public LQueuedNotifyDataHandler {
public:
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

// The exported file's picture at each frame time n / 30 while the file lasts, in grey, one
// byte a pixel. Where nothing changes for a while the writer stores fewer pictures, each
// shown until the next one's time.
std::vector<std::string> FramesAtTimes(const std::string& path) {
  const qmtest::ToolResult pictures = qmtest::RunTool(
      {"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-vsync", "passthrough", "-f", "rawvideo", "-pix_fmt", "gray", "-"});
  EXPECT_EQ(pictures.exitCode, 0) << pictures.err;
  const qmtest::ToolResult times = qmtest::RunTool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                                    "frame=pts_time,pkt_duration_time", "-of", "csv=p=0", path});
  EXPECT_EQ(times.exitCode, 0) << times.err;
  std::vector<std::pair<double, double>> spans;  // start and end of each picture
  std::istringstream lines(times.out);
  for (std::string line; std::getline(lines, line);) {
    double start = 0, duration = 0;
    if (sscanf(line.c_str(), "%lf,%lf", &start, &duration) == 2) spans.push_back({start, start + duration});
  }
  const size_t bytes = size_t(kWidth) * kHeight;
  EXPECT_EQ(pictures.out.size(), spans.size() * bytes);
  std::vector<std::string> frames;
  if (spans.empty() || pictures.out.size() != spans.size() * bytes) return frames;
  size_t shown = 0;
  for (int n = 0;; ++n) {
    const double t = n / 30.0 + 1e-4;
    if (t >= spans.back().second) break;
    while (shown + 1 < spans.size() && spans[shown + 1].first <= t) ++shown;
    frames.push_back(pictures.out.substr(shown * bytes, bytes));
  }
  return frames;
}

int Bright(const std::string& grey) {
  return int(std::count_if(grey.begin(), grey.end(), [](char c) { return uint8_t(c) > 128; }));
}

double MeanLevel(const std::string& grey) {
  double sum = 0;
  for (char c : grey) sum += uint8_t(c);
  return sum / double(grey.size());
}

class SequenceClipEnds : public ::testing::Test {
public:
  void SetUp() override {
    ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
    ASSERT_TRUE(fontsPinned_);
    // Stills open through the render cache's file manager.
    services_.SetCacheManager(&engine_.GetCacheManager());
  }

  QMSequence& Sequence() { return *project_.GetSequence(); }
  uint32_t Track(int index) { return Sequence().GetTrackAtIndex(index, kQMTrackVideo, true); }

  QMClipBlank& Blank(const LGuiColorRef& colour, int length) {
    QMClipBlank& blank = qmtest::AddMedia<QMClipBlank>(project_, length, "blank");
    blank.colour = colour;
    return blank;
  }

  // 2 s of white from ffmpeg: a video in the codec, or one picture.
  std::string White(const std::string& name, const std::vector<std::string>& codec) {
    const std::string path = dir_.file(name);
    EXPECT_TRUE(mediatest::MakeMedia(
        path, mediatest::Join({{"-f", "lavfi", "-i", "color=c=white:size=320x180:rate=30:duration=2"}, codec})));
    return path;
  }

  std::vector<std::string> Export() {
    Sequence().UpdateDuration(true);
    const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight), 30.0);
    auto sources = exporttest::OpenSequence(project_, services_, format);
    LVideoExportSettings settings;
    settings.Type = kLExportComputerFile;
    const std::string path = dir_.file("out.mp4");
    snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s", path.c_str());
    LVideoOutputSettings output;
    output.SetType(kLOutputTypeMP4);
    LVideoExportProcessData job(sources.first, sources.second, settings, output);
    QMExportProcessData data(engine_, project_, job);
    sources.first.Close();
    sources.second.Close();
    job.videoSource.Close();
    job.soundSource.Close();
    LProcessInterfaceVoid process;
    EXPECT_EQ(Process(process, data), kLProcessCompleted);
    return FramesAtTimes(path);
  }

  // Before the main loop: the titles measure their text through the application object it
  // would otherwise make without fonts, and take down with it at the end of the test.
  const bool fontsPinned_ = fonttest::PinFonts();
  qmtest::TempDir dir_;
  TestMainLoop loop_;
  NoReports reports_;
  QMEngine engine_{reports_, {}, dir_.file("cache").c_str(), dir_.file("cache.cmdt").c_str()};
  QMProject project_{true};
  exporttest::FileOpeningServices services_;
};

// The clip of the kind, white; and how many bright pixels a frame that shows it has at least.
QMClip& MakeClip(SequenceClipEnds& test, const std::string& kind, int& least) {
  least = kWidth * kHeight * 9 / 10;
  if (kind == "video") {
    QMClipVideo& video = qmtest::AddMedia<QMClipVideo>(test.project_, 2000, "video");
    video.SetFilePath(test.White("white.mp4", {"-c:v", "libx264", "-preset", "ultrafast"}).c_str());
    return video;
  }
  if (kind == "still") {
    QMClipImage& still = qmtest::AddMedia<QMClipImage>(test.project_, 2000, "still");
    still.SetFilePath(test.White("white.png", {"-frames:v", "1"}).c_str());
    return still;
  }
  if (kind == "title") {
    QMClipText& title = qmtest::AddMedia<QMClipText>(test.project_, 2000, "title");
    title.SetText("Qumara");
    title.formattedText.InsertFormat(0, kLTextFormatSize, 60);
    least = 200;
    return title;
  }
  return test.Blank(LGuiColorRef(255, 255, 255), 2000);
}

class EachKind : public SequenceClipEnds, public ::testing::WithParamInterface<const char*> {};

TEST_P(EachKind, ShowsFromItsStartUpToTheFrameBeforeItsEnd) {
  qmtest::Place(Sequence(), Blank(LGuiColorRef(0, 0, 0), 2000), Track(0), 0, 0, 2000);
  int least = 0;
  qmtest::Place(Sequence(), MakeClip(*this, GetParam(), least), Track(1), kStart, 0, kEnd - kStart);
  const std::vector<std::string> frames = Export();
  ASSERT_EQ(frames.size(), size_t(kFrames));
  for (int i = 0; i < kFrames; ++i) {
    if (i >= kFirstFrame && i < kEndFrame)
      EXPECT_GE(Bright(frames[i]), least) << "frame " << i;
    else
      EXPECT_EQ(Bright(frames[i]), 0) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(SequenceClipEnds, EachKind, ::testing::Values("video", "still", "title", "blank"));

// White A to 1500 dissolving into black B from 1000 to 2000 (frames 30 to 60): the frame
// at 1000 is still A alone, the frame at 2000 is B alone, and each between has its own
// share of both.
TEST_F(SequenceClipEnds, ADissolveBeginsOnClipAAloneAndEndsOnClipBAlone) {
  QMSequence& sequence = Sequence();
  QMTrackClip& a = qmtest::Place(sequence, Blank(LGuiColorRef(255, 255, 255), 3000), Track(0), 0, 0, 1500);
  qmtest::Place(sequence, Blank(LGuiColorRef(0, 0, 0), 3000), Track(0), 1500, 1000, 2000);
  LPtr<QMTransitionBase> dissolve = QMTransitionCreate(2);
  dissolve->durationa = 500;
  dissolve->durationb = 500;
  sequence.GetTrack(Track(0))->SetTransition(a.handle, dissolve);
  sequence.FixBrokenTransitions(nullptr);
  const std::vector<std::string> frames = Export();
  ASSERT_EQ(frames.size(), 75u);
  for (int i = 0; i < 75; ++i) {
    const double shareOfA = std::clamp((60 - i) / 30.0, 0.0, 1.0);
    EXPECT_NEAR(MeanLevel(frames[i]), 255 * shareOfA, 3.0) << "frame " << i;
  }
}

}  // namespace
