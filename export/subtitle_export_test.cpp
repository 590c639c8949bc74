// A sequence's subtitles in an exported MP4: ffprobe's signalstats over each subtitle's
// third of the picture (YMAX per frame) finds its text exactly on the frames from the
// subtitle's offset to its end, over a black clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "export/export_test_support.h"
#include "export/video_export_process_data.h"
#include "project/clip_blank.h"
// Last: it brings Qt, whose keywords are macros.
#include "llib/gui/font_test_support.h"

namespace {

constexpr int kW = 320, kH = 240, kLength = 2000;

struct Brightest {
  int ms;
  int luma;
};

// The brightest luma in rows [top, top + height) of every frame, with the frame's time.
std::vector<Brightest> BrightestPerFrame(const std::string& path, int top, int height) {
  const qmtest::ToolResult r = qmtest::RunTool(
      {"ffprobe", "-v", "error", "-f", "lavfi",
       "movie=" + path + ",crop=" + std::to_string(kW) + ":" + std::to_string(height) + ":0:" + std::to_string(top) +
           ",signalstats",
       "-show_entries", "frame=best_effort_timestamp_time:frame_tags=lavfi.signalstats.YMAX", "-of", "csv=p=0"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<Brightest> frames;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    double seconds = 0;
    int luma = 0;
    if (sscanf(line.c_str(), "%lf,%d", &seconds, &luma) == 2) frames.push_back({int(seconds * 1000 + 0.5), luma});
  }
  return frames;
}

TEST(SubtitleExport, AnExportedMovieShowsEachSubtitleForItsSpan) {
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  ASSERT_TRUE(fonttest::PinFonts());
  qmtest::TempDir dir;
  QMProject project(true);
  QMSequence& sequence = *project.GetSequence();
  QMClipBlank& black = qmtest::AddMedia<QMClipBlank>(project, kLength);
  black.colour = LGuiColorRef(0, 0, 0);
  qmtest::Place(sequence, black, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0, 0, kLength);
  // Top, middle and bottom thirds, overlapping in time, their edges between frames.
  const struct {
    int start, end, verticalAlign;
    const char* text;
    bool boxed;
  } subtitles[] = {
      {410, 1210, 0, "First subtitle\nwith two lines", false},
      {600, 1500, 1, "Second, boxed", true},
      {1100, 1810, 2, "Third\nof two lines", false},
  };
  for (const auto& s : subtitles) qmtest::AddSubtitle(sequence, s.start, s.end, s.verticalAlign, s.text, s.boxed);

  exporttest::FileOpeningServices services;
  auto [video, sound] = exporttest::OpenSequence(project, services, exporttest::Format(kW, kH));
  ASSERT_FALSE(video.Error());
  const std::string path = dir.file("subtitled.mp4");
  LVideoExportSettings exportSettings;
  exportSettings.Type = kLExportComputerFile;
  snprintf(exportSettings.Computer.FilePath, sizeof exportSettings.Computer.FilePath, "%s", path.c_str());
  LVideoOutputSettings outputSettings;
  outputSettings.SetType(kLOutputTypeMP4);
  LVideoExportProcessData data(video, sound, exportSettings, outputSettings);
  data.waitForFrames = true;
  exporttest::RecordingProcess process;
  ASSERT_EQ(Process(process, data), kLProcessCompleted) << data.errorText;

  // The movie keeps frames only where the picture changes, on the 25 fps grid: a change
  // between two grid points shows from the next one.
  const auto onGrid = [](int ms) { return (ms + 39) / 40 * 40; };
  for (int band = 0; band < 3; ++band) {
    SCOPED_TRACE("subtitle " + std::to_string(band));
    const std::vector<Brightest> frames = BrightestPerFrame(path, band * kH / 3, kH / 3);
    ASSERT_GE(frames.size(), 8u);
    EXPECT_EQ(frames.front().ms, 0);
    for (const auto& edge : {subtitles[band].start, subtitles[band].end}) {
      EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [&](const Brightest& f) { return f.ms == onGrid(edge); }))
          << edge;
    }
    for (const Brightest& f : frames) {
      // Black is 16; the white text with its dark outline well above 60.
      EXPECT_EQ(f.luma > 60, onGrid(subtitles[band].start) <= f.ms && f.ms < onGrid(subtitles[band].end))
          << f.ms << " ms: " << f.luma;
    }
  }
}

}  // namespace
