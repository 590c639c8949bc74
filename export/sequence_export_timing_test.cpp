// A sequence of two 30 fps clips (H.264 and AAC, as a camera's), end to end, exported
// as the main window hands it to the queue (the sequence opened at the output's rate, cut
// to its region): an animated GIF at 30 fps and the portable-device presets at 29.97 hold
// every timeline frame due at their rate, read back with ffprobe and ffmpeg.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "export/default_presets.h"
#include "export/export_process_data.h"
#include "export/export_test_support.h"
#include "llib/media/region_video_source.h"
#include "llib/media/thread_video_source.h"
#include "platform/main_queue/test_main_loop.h"

namespace {


class NoReports : public LQueuedNotifyDataHandler {
public:
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

class SequenceExportTiming : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
    ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  }

  // The two clips of clipMs each, end to end.
  void MakeSequence(int clipMs) {
    clipMs_ = clipMs;
    QMSequence& sequence = *project_.GetSequence();
    const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
    int offset = 0;
    for (const std::string& path : {a_, b_}) {
      ASSERT_TRUE(mediatest::MakeMedia(
          path, mediatest::Join({mediatest::NumberedFrames("320x240", "30", clipMs / 1000.0),
                                 mediatest::Tone(48000, clipMs / 1000.0),
                                 {"-c:v", "libx264", "-preset", "ultrafast", "-qp", "0", "-pix_fmt", "yuv420p",
                                  "-c:a", "aac", "-ac", "2", "-shortest"}})));
      QMClipVideo& clip = qmtest::AddMedia<QMClipVideo>(project_, clipMs, path.c_str());
      clip.SetFilePath(path.c_str());
      qmtest::Place(sequence, clip, track, offset, 0, clipMs);
      offset += clipMs;
    }
  }

  // As the main window does: the output's rate and size for the sequence, its region, a
  // thread reading ahead.
  LProcessResult Export(LVideoExportSettings& settings, LVideoOutputSettings& output, const LVideoFormat& format) {
    const LVideoFormat render(LImageFormat(0, format.imageFormat.width, format.imageFormat.height), format.frameRate);
    auto sources = exporttest::OpenSequence(project_, services_, render);
    LVideoSource video = LThreadVideoSource::OpenSource(
        QMRegionVideoSource::OpenSource(sources.first, 0, project_.GetSequence()->GetOut(true)), 5);
    LVideoExportProcessData job(video, sources.second, settings, output);
    QMExportProcessData data(engine_, project_, job);
    sources.first.Close();
    sources.second.Close();
    video.Close();
    job.videoSource.Close();
    job.soundSource.Close();
    LProcessInterfaceVoid process;
    return Process(process, data);
  }

  // The clip frame due at each of the output's frame times, at that rate.
  std::vector<int> Due(double rate) const {
    std::vector<int> numbers;
    for (int n = 0; n * 1000.0 / rate < 2 * clipMs_ - 0.5; ++n) {
      const int frame = int(n * 30.0 / rate + 1e-6);
      numbers.push_back(frame % (clipMs_ * 30 / 1000));
    }
    return numbers;
  }

  int clipMs_ = 0;
  qmtest::TempDir dir_;
  std::string a_ = dir_.file("a.mp4"), b_ = dir_.file("b.mp4");
  TestMainLoop loop_;
  NoReports reports_;
  QMEngine engine_{reports_, {}, dir_.file("cache").c_str(), dir_.file("cache.cmdt").c_str()};
  QMProject project_{true};
  exporttest::FileOpeningServices services_;
};

// Each frame lasts 3 or 4 hundredths, so that every one starts within a hundredth of its
// time and the whole lasts the sequence's 4 s; the GIF loops.
TEST_F(SequenceExportTiming, AnAnimatedGIFHoldsEveryFrameAndLastsAsLongAsTheSequence) {
  MakeSequence(2000);
  const std::string path = dir_.file("out.gif");
  LVideoExportSettings settings;
  settings.Type = kLExportComputerFile;
  snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s", path.c_str());
  LVideoOutputSettings output;
  output.SetType(kLOutputTypeGIF);
  output.GIF.LoopTimes = 0;
  output.EditOutput.ChangeFramerate = true;
  output.EditOutput.Framerate = 30;
  ASSERT_EQ(Export(settings, output, LVideoFormat(LImageFormat(0, 320, 240), 30.0)), kLProcessCompleted);

  const qmtest::ToolResult packets = qmtest::RunTool(
      {"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "packet=pts,duration", "-of", "csv=p=0",
       path});
  ASSERT_EQ(packets.exitCode, 0) << packets.err;
  std::vector<std::pair<long, long>> stamps;
  std::istringstream lines(packets.out);
  long pts, duration;
  char comma;
  while (lines >> pts >> comma >> duration) stamps.push_back({pts, duration});
  const std::vector<int> due = Due(30);
  ASSERT_EQ(stamps.size(), due.size());
  for (size_t k = 0; k < stamps.size(); ++k) {
    EXPECT_LE(std::abs(stamps[k].first - std::lround(k * 100 / 30.0)), 1) << "frame " << k;
    EXPECT_TRUE(stamps[k].second == 3 || stamps[k].second == 4) << "frame " << k << ": " << stamps[k].second;
  }
  EXPECT_NEAR(stamps.back().first + stamps.back().second, 2 * clipMs_ / 10, 1);
  EXPECT_EQ(mediatest::ReadFrameNumbers(path), due);
  EXPECT_NE(qmtest::ReadFile(path).find("NETSCAPE2.0"), std::string::npos) << "it loops";
}

// At 30000/1001 every output frame shows the clip frame due at its time, none dropped,
// whether the preset writes the PSP's MP4, the iPod's or a phone's 3GP. 20 s: the grids of
// 30 and 29.97 fall half a frame apart at 16.7 s, where frames were lost.
TEST_F(SequenceExportTiming, PortablePresetsHoldEveryFrameAtTheirRate) {
  MakeSequence(10000);
  mode_t mask = umask(022);
  CreateDefaultPortablePresets("PortablePresets");
  umask(mask);
  for (const char* preset : {"PSP", "iPod Classic", "iPhone 4 / iPad", "Mobile Phone"}) {
    SCOPED_TRACE(preset);
    LVideoExportSettings settings;
    settings.Type = kLExportPortableFile;
    snprintf(settings.Portable.Preset, sizeof settings.Portable.Preset, "%s", preset);
    LVideoOutputSettings output(kLOutputTypeNone, "VideoOutput");
    LVideoFormat format;
    settings.GetVideoOutputSettings(output, format);
    const std::string path = dir_.file(output.GetType() == kLOutputType3GP ? "out.3gp" : "out.mp4");
    snprintf(settings.Portable.FilePath, sizeof settings.Portable.FilePath, "%s", path.c_str());
    ASSERT_NEAR(format.frameRate, 30000.0 / 1001, 1e-6);
    ASSERT_EQ(Export(settings, output, format), kLProcessCompleted);

    EXPECT_EQ(mediatest::ProbeStream(path, "v:0", "r_frame_rate"), "30000/1001");
    const std::vector<int> due = Due(30000.0 / 1001);
    const std::vector<int> times = mediatest::ProbeFrameTimes(path);
    ASSERT_EQ(times.size(), due.size());
    for (size_t k = 0; k < times.size(); ++k)
      EXPECT_NEAR(times[k], k * 1001 / 30.0, 1.0) << "frame " << k;
    EXPECT_EQ(mediatest::ReadFrameNumbers(path), due);
  }
}

}  // namespace
