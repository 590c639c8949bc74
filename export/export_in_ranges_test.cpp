// A file export encoded in ranges at once against the same export in one range: read
// back with ffprobe and ffmpeg, the joined file must be what a player cannot tell apart
// (one video stream of every frame, stamps that only go forward, a clean decode, a key
// frame at each join, the same sound) at the same quality and size; a stop half-way
// leaves nothing of the export behind, and what a killed one left goes at the next
// export of its target or the next start.
#include "export/export_in_ranges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/process_queue.h"
#include "export/export_process_data.h"
#include "export/export_range_count.h"
#include "export/export_test_support.h"
#include "export/killed_export_test_support.h"
#include "export/video_export_target.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/media/thread_video_source.h"
#include "llib/media/video_encoder_quicktime.h"
#include "platform/main_queue/test_main_loop.h"

namespace {

// Ranges of 6 s at the most ranges below, the shortest the export chooses.
constexpr int kLengthMs = 18000;
// A rate whose frame times are no whole milliseconds, as a camera's.
constexpr double kRate = 30;
constexpr int kFrames = 540;
constexpr int kSoundOffsetMs = 1000;

class NoReports : public LQueuedNotifyDataHandler {
public:
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

// Stops the export once it has shown some progress: half-way through the ranges.
class StopHalfWay : public exporttest::RecordingProcess {
public:
  bool IsToStop() override { return progressed_; }
  void SetProgress(double value) override { progressed_ = progressed_ || value > 0.2; }

private:
  bool progressed_ = false;
};

struct Packet {
  double pts, dts;
  bool key;
};

std::vector<Packet> VideoPackets(const std::string& path) {
  const qmtest::ToolResult r = qmtest::RunTool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                                "packet=pts_time,dts_time,flags", "-of", "csv=p=0", path});
  std::vector<Packet> packets;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    Packet p{};
    char flags[16] = {};
    if (sscanf(line.c_str(), "%lf,%lf,%15s", &p.pts, &p.dts, flags) == 3) {
      p.key = flags[0] == 'K';
      packets.push_back(p);
    }
  }
  return packets;
}

std::string Field(const std::string& path, const std::string& entries) {
  qmtest::ToolResult r =
      qmtest::RunTool({"ffprobe", "-v", "error", "-show_entries", entries, "-of", "default=nw=1:nk=1", path});
  while (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
  return r.out;
}

// The lowest PSNR of one of a's pictures against b's at the same place.
double WorstFramePsnr(const std::string& a, const std::string& b, const std::string& stats) {
  qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", a, "-i", b, "-lavfi", "[0:v][1:v]psnr=stats_file=" + stats,
                   "-f", "null", "-"});
  std::istringstream lines(qmtest::ReadFile(stats));
  double worst = 1000;
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find("psnr_avg:");
    if (at != std::string::npos) worst = std::min(worst, line.substr(at + 9, 3) == "inf" ? 1000 : std::atof(line.c_str() + at + 9));
  }
  return worst;
}

std::string SoundDigest(const std::string& path) {
  return qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:a", "-f", "md5", "-"}).out;
}

long Bytes(const std::string& path) { return long(qmtest::ReadFile(path).size()); }

// The thread count of each x264 stream in the file, as its header of settings gives it.
std::vector<int> EncoderThreads(const std::string& path) {
  const std::string bytes = qmtest::ReadFile(path);
  std::vector<int> threads;
  for (size_t at = bytes.find("x264 - core"); at != std::string::npos; at = bytes.find("x264 - core", at + 1)) {
    const size_t field = bytes.find(" threads=", at);
    if (field != std::string::npos) threads.push_back(std::atoi(bytes.c_str() + field + 9));
  }
  return threads;
}

class ExportInRanges : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
    ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
    // Two moving pictures with a camera's grain, as a camera's (H.264, a key frame every
    // 2 s, losslessly so that they are the render's own), joined by a dissolve from 8 to
    // 10 s: the join of two ranges falls in the middle of it, where a sequence sought
    // gives its pictures anew.
    for (const auto& [path, picture] : {std::pair{a_, std::string("testsrc2")}, std::pair{b_, std::string("testsrc")}})
      ASSERT_TRUE(mediatest::MakeMedia(
          path, {"-f", "lavfi", "-i", picture + "=size=320x240:rate=30:duration=10,noise=alls=8:allf=t", "-c:v", "libx264", "-preset",
                 "ultrafast", "-qp", "0", "-g", "60", "-pix_fmt", "yuv420p"}));
    ASSERT_TRUE(mediatest::MakeMedia(tone_, mediatest::Join({mediatest::Tone(48000, 3), {"-ac", "2"}})));
    QMSequence& sequence = *project_.GetSequence();
    const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
    QMClipVideo& a = qmtest::AddMedia<QMClipVideo>(project_, 10000, "a");
    a.SetFilePath(a_.c_str());
    const uint32_t first = qmtest::Place(sequence, a, track, 0, 0, 9000).handle;
    QMClipVideo& b = qmtest::AddMedia<QMClipVideo>(project_, 10000, "b");
    b.SetFilePath(b_.c_str());
    qmtest::Place(sequence, b, track, 9000, 1000, 10000);
    LPtr<QMTransitionBase> dissolve = QMTransitionCreate(2);
    dissolve->durationa = 1000;
    dissolve->durationb = 1000;
    sequence.GetTrack(track)->SetTransition(first, dissolve);
    sequence.FixBrokenTransitions(nullptr);
    // The tone starts a second in: its onset must stay where it is.
    QMClipSound& sound = qmtest::AddMedia<QMClipSound>(project_, 3000, "tone");
    sound.SetFilePath(tone_.c_str());
    qmtest::Place(sequence, sound, sequence.GetTrackAtIndex(0, kQMTrackAudio, false), kSoundOffsetMs, 0, 3000);
  }

  // The file's PSNR against the sequence's pictures, made from the clips by ffmpeg.
  double PsnrAgainstRender(const std::string& file) const {
    const qmtest::ToolResult r = qmtest::RunTool(
        {"ffmpeg", "-nostdin", "-i", file, "-i", a_, "-i", b_, "-lavfi",
         "[1:v][2:v]xfade=transition=fade:duration=2:offset=8,format=yuv420p[ref];[0:v]format=yuv420p[out];[out][ref]psnr",
         "-f", "null", "-"});
    const size_t at = r.err.rfind("average:");
    return at == std::string::npos ? -1 : std::atof(r.err.c_str() + at + 8);
  }

  // As the main window opens an export: a read-ahead thread per track and one in front
  // of the writer.
  bool Open(LVideoSource& video, LSoundSource& sound) {
    QMSequenceOpenSourceFlags flags;
    flags.startCaching = false;
    flags.useCache = false;
    flags.region = false;
    flags.readAhead = true;
    QMSequence& sequence = *project_.GetSequence();
    video = LThreadVideoSource::OpenSource(
        services_.OpenSequenceVideoSource(sequence, project_, LVideoFormat(LImageFormat(LPF_B8G8R8A8, 320, 240), kRate), flags), 5);
    sound = services_.OpenSequenceSoundSource(sequence, project_, false);
    return !video.Error();
  }

  LProcessResult Export(LProcessInterface& process, int type, const std::string& path, int ranges) {
    LVideoExportSettings settings;
    settings.Type = kLExportComputerFile;
    snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s", path.c_str());
    LVideoOutputSettings output;
    output.SetType(type);
    for (auto* block : {&output.MP4.QTV, &output.MOV.QTV, &output.MKV.QTV}) {
      block->UseAverageBitrate = false;
      block->Quality = int(LVideoEncoderQuickTime::CRFToQuality(23));
    }
    LVideoSource video;
    LSoundSource sound;
    Open(video, sound);
    LVideoExportProcessData job(video, sound, settings, output);
    job.reopenSources = [this](LVideoSource& v, LSoundSource& s) { return Open(v, s); };
    job.forcedRanges = ranges;
    QMExportProcessData data(engine_, project_, job);
    video.Close();
    sound.Close();
    job.videoSource.Close();
    job.soundSource.Close();
    return Process(process, data);
  }

  qmtest::TempDir dir_;
  std::string a_ = dir_.file("a.mp4"), b_ = dir_.file("b.mp4"), tone_ = dir_.file("tone.wav");
  TestMainLoop loop_;
  NoReports reports_;
  QMEngine engine_{reports_, {}, dir_.file("cache").c_str(), dir_.file("cache.cmdt").c_str()};
  QMProject project_{true};
  exporttest::FileOpeningServices services_;
};

TEST_F(ExportInRanges, TheJoinedFileIsTheOneRangeExportToAPlayer) {
  struct Case {
    const char* name;
    int type;
    const char* extension;
    int ranges;
  };
  const Case cases[] = {
      {"MP4 in two", kLOutputTypeMP4, ".mp4", 2},
      {"MP4 in three", kLOutputTypeMP4, ".mp4", 3},
      {"QuickTime in two", kLOutputTypeMOV, ".mov", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string one = dir_.file(std::string("one") + c.extension);
    const std::string parts = dir_.file(std::string("parts") + c.extension);
    exporttest::RecordingProcess process;
    ASSERT_EQ(Export(process, c.type, one, 1), kLProcessCompleted);
    ASSERT_EQ(Export(process, c.type, parts, c.ranges), kLProcessCompleted);
    EXPECT_TRUE(process.errors.empty());

    EXPECT_EQ(Field(parts, "stream=codec_type"), "video\naudio");
    const std::vector<Packet> packets = VideoPackets(parts);
    ASSERT_EQ(packets.size(), size_t(kFrames));
    ASSERT_EQ(VideoPackets(one).size(), size_t(kFrames));
    std::vector<double> shown;
    for (size_t i = 0; i < packets.size(); ++i) {
      if (i > 0) {
        EXPECT_GT(packets[i].dts, packets[i - 1].dts) << "packet " << i;
      }
      EXPECT_LE(packets[i].dts, packets[i].pts + 1e-9) << "packet " << i;
      shown.push_back(packets[i].pts);
    }
    std::sort(shown.begin(), shown.end());
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(shown[i], i / kRate, 1e-3) << "frame " << i;
    // A key frame opens each range.
    for (int64_t start : QMExportRangeStarts(kFrames, c.ranges, kRate)) {
      bool key = false;
      for (const Packet& p : packets) key = key || (p.key && std::fabs(p.pts - start / kRate) < 1e-3);
      EXPECT_TRUE(key) << "frame " << start;
    }
    const qmtest::ToolResult decoded = qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", parts, "-f", "null", "-"});
    EXPECT_EQ(decoded.exitCode, 0);
    EXPECT_EQ(decoded.err, "");
    EXPECT_NEAR(std::atof(Field(parts, "format=duration").c_str()), std::atof(Field(one, "format=duration").c_str()),
                0.03);
    // The sound is the one-range export's to the sample, its onset included.
    EXPECT_EQ(SoundDigest(parts), SoundDigest(one));
    EXPECT_NE(SoundDigest(parts), "");
    const double psnrOne = PsnrAgainstRender(one), psnrParts = PsnrAgainstRender(parts);
    EXPECT_GT(psnrOne, 30);
    EXPECT_NEAR(psnrParts, psnrOne, 0.2);
    // Every picture in its place: the first of a range is no leftover of the one before.
    EXPECT_GT(WorstFramePsnr(parts, one, dir_.file("psnr.log")), 35);
    EXPECT_NEAR(double(Bytes(parts)) / double(Bytes(one)), 1.0, 0.03);
    // Each range's encoder ran with the one-range export's threads: x264 alone keeps only
    // about half of them busy, and a share of the processors starved every range.
    const std::vector<int> oneThreads = EncoderThreads(one), rangeThreads = EncoderThreads(parts);
    ASSERT_EQ(oneThreads.size(), 1u);
    EXPECT_EQ(rangeThreads, std::vector<int>(size_t(c.ranges), oneThreads[0]));
    // Nothing but the two exports is left beside the media.
    for (const std::string& name : exporttest::Listing(dir_.path()))
      EXPECT_TRUE(name == "a.mp4" || name == "b.mp4" || name == "tone.wav" || name.rfind("cache", 0) == 0 ||
                  name.rfind("one", 0) == 0 || name.rfind("parts", 0) == 0 || name == "psnr.log")
          << name;
  }
}

TEST_F(ExportInRanges, AStopHalfWayLeavesThePreviousFileAndNothingElse) {
  const std::string target = dir_.file("movie.mp4");
  qmtest::WriteFile(target, "the previous movie");
  const std::vector<std::string> before = exporttest::Listing(dir_.path());
  StopHalfWay process;
  EXPECT_EQ(Export(process, kLOutputTypeMP4, target, 3), kLProcessStopped);
  EXPECT_EQ(qmtest::ReadFile(target), "the previous movie");
  EXPECT_EQ(exporttest::Listing(dir_.path()), before);
}

// An export in ranges killed half-way: a child prepares the target, writes into its
// ranges' files as the ranges would (the work file still empty) and dies without a word.
// The work file's path.
std::string KilledRangeExport(const std::string& target, int ranges) {
  return exporttest::KilledExport(target, [&](LVideoExportTarget& work) {
    for (int i = 0; i < ranges; ++i)
      qmtest::WriteFile(QMExportRangePath(work.GetWorkPath(), i), std::string(4096 * (i + 1), 'x'));
  });
}

TEST(ExportInRangesKilled, ItsRangeFilesGoAtTheNextExportOrStartAndNothingElse) {
  struct Case {
    const char* name;
    const char* target;
    // What comes after the kill; the export that runs meanwhile is held by its object.
    std::function<void(const std::string& target)> next;
  };
  const Case cases[] = {
      {"the next export of the target", "Trip.mp4",
       [](const std::string& target) {
         LVideoExportTarget again;
         EXPECT_TRUE(again.PrepareFile(target.c_str()));
       }},
      {"the next start", "Trip.mov",
       [](const std::string& target) {
         const std::vector<LVideoExportCutShort> cut = LVideoExportRemoveCutShort();
         ASSERT_EQ(cut.size(), 1u);
         EXPECT_EQ(cut[0].target, target);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // What earlier cases and tests of the program left goes first.
    LVideoExportRemoveCutShort();
    qmtest::TempDir dir;
    const std::string target = dir.file(c.target);
    const std::string extension = strrchr(c.target, '.');
    qmtest::WriteFile(target, "the previous movie");
    // Names like a range file's that are no killed export's: the user's own, another
    // target's, one without a work file's random part.
    qmtest::WriteFile(dir.file(std::string(c.target) + ".range0" + extension), "the user's");
    qmtest::WriteFile(dir.file(".Other" + extension + ".exporting-abcdef" + extension + ".range0" + extension),
                      "another target's");
    qmtest::WriteFile(dir.file("." + std::string(c.target) + ".exporting-notours.range0" + extension), "not a work file's");
    // An export of the same target running in this process, in ranges.
    LVideoExportTarget running;
    ASSERT_TRUE(running.PrepareFile(target.c_str()));
    for (int i = 0; i < 2; ++i) qmtest::WriteFile(QMExportRangePath(running.GetWorkPath(), i), "running");
    const std::vector<std::string> before = exporttest::Listing(dir.path());

    const std::string work = KilledRangeExport(target, 3);
    ASSERT_FALSE(work.empty());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(std::filesystem::exists(QMExportRangePath(work.c_str(), i))) << i;
    ASSERT_GT(exporttest::Listing(dir.path()).size(), before.size() + 3);
    c.next(target);
    EXPECT_EQ(exporttest::Listing(dir.path()), before);
    EXPECT_EQ(qmtest::ReadFile(target), "the previous movie");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(qmtest::ReadFile(QMExportRangePath(running.GetWorkPath(), i)), "running");
  }
  LVideoExportRemoveCutShort();
}

}  // namespace
