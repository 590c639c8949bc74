// The background exports: a project sequence through the queue to every common kind of
// file (checked with ffprobe), the order and thinning of the reports, removal of waiting
// and running jobs, and what the sequence export job does around the render.
#include "export/export_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/track_video_source.h"
#include "engine/video_source_cache.h"
#include "export/export_test_support.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/sys/user_setting_values.h"
#include "platform/main_queue/test_main_loop.h"

namespace {

// The main window's side: every notification of code 7 in the order it came.
class Reports : public LQueuedNotifyDataHandler {
public:
  void EvQueuedNotifyData(unsigned code, const void* data, unsigned long) override {
    // The casts trust the sender: a code 7 notification carries one such record, and its custom
    // data is an export report.
    const auto& record = *static_cast<const QMProcessQueueNotificationData*>(data);
    codes.push_back(code);
    // A record without an item is filed under job 0, which is where the progress test looks for
    // its counts.
    const uint32_t job = record.item != nullptr ? record.item->handle : 0;
    switch (record.kind) {
      case QMProcessQueueNotificationData::kStarted:
        started.push_back(job);
        ++running;
        // The peak is kept because the live count falls again with each finish; a peak of 1 shows
        // that no two jobs overlapped.
        maxRunning = std::max(maxRunning, running);
        break;
      case QMProcessQueueNotificationData::kCustomData: {
        auto* report = static_cast<QMQueueItemNotifyCustomDataExport*>(record.customData);
        // One report counts once: error text wins over status text, and only a report with neither
        // is taken as progress. The vectors hold strings, so the texts are copied before the
        // report is deleted below.
        if (report->errorText[0]) errors[job].push_back(report->errorText);
        else if (report->statusText[0]) statuses[job].push_back(report->statusText);
        else ++progressReports[job];
        // The receiver owns the report, so each one must be deleted here exactly once.
        delete report;
        break;
      }
      case QMProcessQueueNotificationData::kFinished:
        finished.emplace_back(job, record.result);
        --running;
        // The finish notification is the last use of the item, which this side frees. The handle
        // was read from it at the top, so the results stay usable by number afterwards.
        delete static_cast<QMQueueItemExport*>(record.item);
        break;
      default: break;
    }
  }
  LProcessResult ResultOf(uint32_t job) const {
    // A plain search in order of finishing; a job that has not finished yet gives -1.
    for (auto& [handle, result] : finished)
      if (handle == job) return result;
    return -1;
  }
  std::vector<unsigned> codes;
  std::vector<uint32_t> started;
  std::vector<std::pair<uint32_t, LProcessResult>> finished;
  std::map<uint32_t, std::vector<std::string>> errors, statuses;
  std::map<uint32_t, int> progressReports;
  int running = 0, maxRunning = 0;
};

// Frames of one colour, each after a short wait, for as long as the test likes; it notes
// what the export job has switched for the thread that reads it.
class SlowSource : public LVideoSourceBase {
public:
  // The frame count sets how long an export lasts: 100000 keeps a job busy until it is stopped, 5
  // or 10 let it finish soon.
  explicit SlowSource(int frames) : frames_(frames) { format = exporttest::Format(); }
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned) override {
    if (next_ >= frames_) return false;
    // The switches are sampled inside the read because they matter only while the job is
    // rendering; by the time the test looks after a job, they have been put back.
    threads.store(LFFMPEGManager::iThreadsCount.load());
    preemptingOff.store(QMTrackVideoSource::IsPreemptingDisabled());
    cacheOff.store(!QMVideoFileManagerLowLevel::Get().IsEnabled());
    process.ProcessWait(5);
    // Times advance by 40 for each frame, so frame 3 is stamped 120. Seek divides by the same 40,
    // and the two must be changed together.
    frame.SetFrame(format.imageFormat, next_ * 40);
    // Fills 240 rows with the value 90; the row count has to agree with the height in the test
    // format.
    memset(frame.image.GetData(), 90, frame.image.GetRowStride() * 240);
    ++next_;
    return true;
  }
  bool Seek(int target) override {
    // The division rounds down, so a target of 100 goes to frame 2, the one stamped 80.
    next_ = target / 40;
    return true;
  }
  bool IsEnd() override { return next_ >= frames_; }

  // Static, since the source is handed over to the export and read on the queue's thread, and
  // atomic, since the test polls the values from its own thread meanwhile.
  static std::atomic<int> threads;
  static std::atomic<bool> preemptingOff, cacheOff;

private:
  int frames_;
  int next_ = 0;
};
std::atomic<int> SlowSource::threads{0};
std::atomic<bool> SlowSource::preemptingOff{false}, SlowSource::cacheOff{false};

class ExportQueue : public ::testing::Test {
protected:
  // The engine is given the receiver and paths in the temporary folder, so both members must be
  // declared, and thus constructed, before it.
  ExportQueue() : engine(reports, {}, dir.file("cache").c_str(), dir.file("cache.cmdt").c_str()) {}
  void SetUp() override {
    ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
    queue.SetQueuedNotifyDataHandler(&reports);
  }
  // What the jobs posted last is delivered (and freed) before the receiver goes.
  void TearDown() override {
    queue.Clear();
    queue.StopQueue();
    // This comes after the stop, because a job still running could post more after an earlier
    // pass.
    loop.RunPending();
  }
  // Queues an export of the sources to path as a computer file; its job's handle.
  uint32_t Add(const LVideoSource& video, const LSoundSource& sound, const std::string& path, int exportType,
               const LVideoOutputSettings& output) {
    LVideoExportSettings settings;
    settings.Type = exportType;
    // Each export type has a path field of its own, and the reference picks the one to fill; any
    // type other than the two named goes to the computer file field.
    LFilePathBuffer& field = exportType == kLExportImageSequence ? settings.ImageSequence.FilePath
                             : exportType == kLExportPortableFile ? settings.Portable.FilePath
                                                                  : settings.Computer.FilePath;
    snprintf(field, sizeof field, "%s", path.c_str());
    // The caller's settings are const, so the job is given a local copy to work with.
    LVideoOutputSettings copy = output;
    LVideoExportProcessData job(video, sound, settings, copy);
    uint32_t handle = 0;
    // The callback is the only way the handle gets out. It writes to a local variable, so it has
    // to run before the call returns; if it does not, 0 is returned.
    EXPECT_TRUE(QMAddExportToQueue(queue, engine, project, job, [&](const QMQueueItemExport& item) {
      handle = item.handle;
    }));
    return handle;
  }
  uint32_t AddSequence(const std::string& path, const LVideoOutputSettings& output) {
    // Sources are opened afresh for every job, so jobs queued together do not share a reading
    // position.
    auto sources = exporttest::OpenSequence(project, services, exporttest::Format());
    return Add(sources.first, sources.second, path, kLExportComputerFile, output);
  }

  TestMainLoop loop;
  qmtest::TempDir dir;
  Reports reports;
  QMEngine engine;
  QMExportQueue queue;
  QMProject project{true};
  exporttest::FileOpeningServices services;
};

struct Kind {
  const char* extension;
  int outputType;
  // May be empty, and is tested before the call; it sets what the output type alone does not
  // decide.
  std::function<void(LVideoOutputSettings&)> adjust;
  const char* video;
  const char* audio;
  const char* size;
  const char* frameRate;
};

TEST_F(ExportQueue, ASequenceExportsToEveryCommonKindInTheOrderAdded) {
  const Kind kinds[] = {
      {".mp4", kLOutputTypeMP4, nullptr, "h264", "aac", "320x240", "25/1"},
      {".mkv", kLOutputTypeMKV, nullptr, "h264", "aac", "320x240", "25/1"},
      {".webm", kLOutputTypeWEBM, nullptr, "vp8", "vorbis", "320x240", "25/1"},
      {".avi", kLOutputTypeAVI, [](auto& s) { s.AVI.FFMPEG.Type = 0; }, "mpeg4", "mp3", "320x240", "25/1"},
      {".mpg", kLOutputTypeMPG, nullptr, "mpeg2video", "mp2", "320x240", "25/1"},
      {".dv", kLOutputTypeDV, [](auto& s) { s.DV.PAL = true; }, "dvvideo", "pcm_s16le", "720x576", "25/1"},
  };
  exporttest::FillProject(project, exporttest::MakeMedia(dir, 2), 2000);
  std::vector<uint32_t> jobs;
  for (const Kind& kind : kinds) {
    LVideoOutputSettings output;
    output.SetType(kind.outputType);
    if (kind.adjust) kind.adjust(output);
    jobs.push_back(AddSequence(dir.file(std::string("movie") + kind.extension), output));
  }
  // Running the loop is what brings the notifications to the receiver. The assertion also guards
  // the indexing below, which takes one finish for each job.
  ASSERT_TRUE(loop.RunUntil([&] { return reports.finished.size() == jobs.size(); }));
  // Equal vectors mean that the jobs started in the order they were added, with none missing or
  // repeated.
  EXPECT_EQ(reports.started, jobs);
  EXPECT_EQ(reports.maxRunning, 1);
  EXPECT_EQ(std::count(reports.codes.begin(), reports.codes.end(), 7u), long(reports.codes.size()));
  for (size_t i = 0; i < jobs.size(); ++i) {
    const Kind& kind = kinds[i];
    const std::string path = dir.file(std::string("movie") + kind.extension);
    SCOPED_TRACE(path);
    // Comparing by position checks the order of finishing together with the result; on a mismatch
    // the job's first error, if it has one, is printed.
    EXPECT_EQ(reports.finished[i], std::make_pair(jobs[i], kLProcessCompleted)) << (reports.errors[jobs[i]].empty() ? "" : reports.errors[jobs[i]][0]);
    EXPECT_GT(reports.progressReports[jobs[i]], 0);
    EXPECT_EQ(mediatest::ProbeStream(path, "v:0", "codec_name"), kind.video);
    EXPECT_EQ(mediatest::ProbeStream(path, "a:0", "codec_name"), kind.audio);
    const std::string size = mediatest::ProbeStream(path, "v:0", "width") + "x" +
                             mediatest::ProbeStream(path, "v:0", "height");
    EXPECT_EQ(size, kind.size);
    EXPECT_EQ(mediatest::ProbeStream(path, "v:0", "r_frame_rate"), kind.frameRate);
    // The project was filled with 2000 milliseconds, and containers round the length differently,
    // so 1.85 to 2.15 seconds pass. Unreadable text becomes 0 and fails.
    EXPECT_NEAR(std::atof(exporttest::ProbeFormat(path, "duration").c_str()), 2.0, 0.15);
  }
}

TEST_F(ExportQueue, EditsAfterQueueingDoNotReachTheExport) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  exporttest::FillProject(project, exporttest::MakeMedia(dir, 1), 1000);
  LVideoOutputSettings output;
  output.SetType(kLOutputTypeMKV);
  const std::string path = dir.file("frozen.mkv");
  const uint32_t job = AddSequence(path, output);
  // The clips go from the project the job was made of.
  QMSequence& sequence = *project.GetSequence();
  for (int type : {kQMTrackVideo, kQMTrackAudio}) {
    QMTrack& track = *sequence.GetTrack(sequence.GetTrackAtIndex(0, type, false));
    // The first clip is looked up again on every round, so no iterator is used after a deletion.
    while (!track.clips.IsEmpty()) {
      auto first = track.clips.begin();
      track.clips.Delete(first);
    }
  }
  ASSERT_TRUE(loop.RunUntil([&] { return reports.finished.size() == 1; }));
  ASSERT_EQ(reports.ResultOf(job), kLProcessCompleted);
  // The picture is the pattern, not the black of an empty sequence.
  const std::string ours = mediatest::DecodeFrame(path, 12, "gray");
  const std::string theirs = mediatest::DecodeFrame(dir.file("pattern.nut"), 12, "gray");
  // The loop below indexes both pictures by the length of one, so unequal sizes must end the test
  // here.
  ASSERT_EQ(ours.size(), theirs.size());
  long difference = 0;
  // Plain char may be signed, which would turn a brightness of 200 into -56; going through uint8_t
  // keeps the values from 0 to 255.
  for (size_t i = 0; i < ours.size(); ++i) difference += std::abs(int(uint8_t(ours[i])) - int(uint8_t(theirs[i])));
  // The mean difference per pixel may reach just under 4 of 255 levels, which leaves room for
  // lossy encoding. Two empty pictures give 0/0, which compares false and fails too.
  EXPECT_LT(double(difference) / double(ours.size()), 4.0);
}

TEST_F(ExportQueue, RemovingJobsDropsTheWaitingAndStopsTheRunning) {
  LVideoOutputSettings output;
  output.SetType(kLOutputTypeMKV);
  const uint32_t slow = Add(LVideoSource(new SlowSource(100000)), LSoundSource(), dir.file("slow.mkv"),
                            kLExportComputerFile, output);
  const uint32_t waiting = Add(LVideoSource(new SlowSource(10)), LSoundSource(), dir.file("waiting.mkv"),
                               kLExportComputerFile, output);
  const uint32_t last = Add(LVideoSource(new SlowSource(10)), LSoundSource(), dir.file("last.mkv"),
                            kLExportComputerFile, output);
  // The start report alone comes too early, because the thread count is noted only when the job
  // reads a frame.
  ASSERT_TRUE(loop.RunUntil([&] { return !reports.started.empty() && SlowSource::threads.load() != 0; }));
  EXPECT_TRUE(queue.IsStillProcessing());
  // While the job runs, its thread has the encoder threads up and both switches off.
  EXPECT_EQ(SlowSource::threads.load(), int(QMConfiguredProcessorCount()));
  EXPECT_TRUE(SlowSource::preemptingOff.load());
  EXPECT_TRUE(SlowSource::cacheOff.load());
  // The waiting job goes first, while the slow one still holds the queue; in the other order it
  // could start before its removal.
  queue.RemoveItem(waiting);
  queue.RemoveItem(slow);
  // Two finishes are expected for three jobs: the stopped one and the last. The job removed while
  // waiting reports neither a start nor a finish.
  ASSERT_TRUE(loop.RunUntil([&] { return reports.finished.size() == 2; }));
  EXPECT_EQ(reports.started, (std::vector<uint32_t>{slow, last}));
  EXPECT_EQ(reports.ResultOf(slow), kLProcessStopped);
  EXPECT_EQ(reports.ResultOf(last), kLProcessCompleted);
  // Neither the stopped nor the removed job left a file.
  std::vector<std::string> movies;
  // Names that begin with "cache" belong to the engine's own files in the same folder and are left
  // out.
  for (const std::string& name : exporttest::Listing(dir.path()))
    if (name.find("cache") != 0) movies.push_back(name);
  EXPECT_EQ(movies, std::vector<std::string>{"last.mkv"});
  // The last finish report can arrive while the queue is still winding down, so its idle state is
  // waited for.
  EXPECT_TRUE(loop.RunUntil([&] { return !queue.IsStillProcessing(); }));
  EXPECT_EQ(LFFMPEGManager::iThreadsCount.load(), 1);
}

TEST(ExportQueueReports, ProgressIsSentOncePerWholePerCent) {
  TestMainLoop loop;
  Reports reports;
  LQueuedNotifyDataSender sender(&reports);
  QMProcessQueueInterface job(sender, QMExportQueue::kNotificationCode);
  QMProcessQueueNotificationData record;
  job.SetRecord(&record);
  QMExportQueue queue;
  QMQueueItemExportInterface progress(job, queue);
  // The first three are below half a per cent and count together as 0, and 0.0149 falls under 1.
  // With 0.5 and 1.0 that makes four reports from seven calls.
  for (double p : {0.001, 0.002, 0.004, 0.006, 0.0149, 0.5, 1.0}) progress.SetProgress(p);
  progress.SetStatus("Exporting Video...", 1);
  // A reason with a path as long as paths go reaches the window whole.
  const std::string reason =
      "The specified folder cannot be written to:\n/" + std::string(4000, 'e');
  progress.SetError(reason.c_str());
  // Four progress reports, one status and one error make six.
  ASSERT_TRUE(loop.RunUntil([&] { return reports.codes.size() == 6; }));
  // 0, 1, 50 and 100 per cent.
  EXPECT_EQ(reports.progressReports[0], 4);
  EXPECT_EQ(reports.statuses[0], std::vector<std::string>{"Exporting Video..."});
  EXPECT_EQ(reports.errors[0], std::vector<std::string>{reason});
}

// The sequence export job called directly, as the queue's worker calls it.
class SequenceExportJob : public ::testing::Test {
protected:
  SequenceExportJob() : engine(handler, {}, dir.file("cache").c_str(), dir.file("cache.cmdt").c_str()) {
    output.SetType(kLOutputTypeMKV);
  }
  void TearDown() override {
    // The calculation pointer and the user setting are shared by the whole process, so they are
    // put back for the tests that run later.
    QMExportProcessData::losslessCalculation = &QMCalculateSequenceLosslessExportData;
    LUserSettingSet<bool>("Settings", "LosslessExport", false);
  }
  // Runs one silent export of five frames on the calling thread, so the result and the recorded
  // errors can be checked as soon as it returns.
  LProcessResult Run(int type, const std::string& path, exporttest::RecordingProcess& process) {
    LVideoExportSettings settings;
    settings.Type = type;
    // The path goes into all three fields, which leaves the type alone to decide which one is
    // used.
    snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s", path.c_str());
    snprintf(settings.Portable.FilePath, sizeof settings.Portable.FilePath, "%s", path.c_str());
    snprintf(settings.ImageSequence.FilePath, sizeof settings.ImageSequence.FilePath, "%s", path.c_str());
    LVideoExportProcessData job(LVideoSource(new SlowSource(5)), LSoundSource(), settings, output);
    QMExportProcessData data(engine, project, job);
    const LProcessResult result = Process(process, data);
    // These checks follow every run, so they cover completed, stopped and failed exports alike:
    // the job must restore the thread count and both switches on each way out.
    EXPECT_EQ(LFFMPEGManager::iThreadsCount.load(), 1);
    EXPECT_FALSE(QMTrackVideoSource::IsPreemptingDisabled());
    EXPECT_TRUE(QMVideoFileManagerLowLevel::Get().IsEnabled());
    return result;
  }

  TestMainLoop loop;
  qmtest::TempDir dir;
  Reports handler;
  QMEngine engine;
  QMProject project{true};
  LVideoOutputSettings output;
  static inline int calculations = 0;
  static inline LProcessResult calculationAnswer = kLProcessFailed;
  // Stands in for the real calculation through a plain function pointer, which cannot carry a
  // fixture; the counter and the answer are therefore static.
  static LProcessResult CountingCalculation(LProcessInterface&, QMVideoLosslessExportProcessData&, const QMProject&,
                                            uint32_t, QMEngine*, const LVideoExportSettings&) {
    ++calculations;
    return calculationAnswer;
  }
};

TEST_F(SequenceExportJob, TriesTheLosslessCopyOnlyForComputerFiles) {
  ASSERT_TRUE(LUserSettingSet<bool>("Settings", "LosslessExport", true));
  QMExportProcessData::losslessCalculation = &CountingCalculation;
  struct Case {
    int type;
    LProcessResult answer;  // of the lossless calculation
    int calculations;
    LProcessResult result;
    bool rendered;
  } cases[] = {
      {kLExportPortableFile, kLProcessCompleted, 0, kLProcessCompleted, true},
      {kLExportComputerFile, kLProcessFailed, 1, kLProcessCompleted, true},
      {kLExportComputerFile, kLProcessStopped, 1, kLProcessStopped, false},
  };
  // A portable file never asks for the lossless copy. For a computer file, a failed calculation
  // falls back to rendering, while a stopped one ends the job without a file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The counter is static and would otherwise carry over from the case before.
    calculations = 0;
    calculationAnswer = c.answer;
    const std::string path = dir.file("out.mkv");
    // All cases share one path, so the file rendered by the second would make the third look
    // rendered. Removing a file that does not exist is no error.
    std::filesystem::remove(path);
    exporttest::RecordingProcess process;
    EXPECT_EQ(Run(c.type, path, process), c.result);
    EXPECT_EQ(calculations, c.calculations);
    EXPECT_EQ(LFile::IsFile(path.c_str()), c.rendered);
    // A failed lossless attempt is not shown as an error, since the render still delivers the
    // file.
    EXPECT_TRUE(process.errors.empty());
  }
}

TEST_F(SequenceExportJob, AnImageFolderIsMadeAndAHeldFileRefused) {
  exporttest::RecordingProcess images;
  const std::string folder = dir.file("new/frames");
  EXPECT_EQ(Run(kLExportImageSequence, folder, images), kLProcessCompleted);
  // One image for each of the five frames the source gives.
  EXPECT_EQ(exporttest::Listing(folder).size(), 5u);

  const std::string held = dir.file("held.mkv");
  ASSERT_TRUE(qmtest::WriteFile(held, "previous"));
  exporttest::HeldByAnotherProcess holder(held);
  ASSERT_TRUE(holder.held);
  // A recorder of its own, so the list below holds the refusal and nothing from the image export.
  exporttest::RecordingProcess refused;
  EXPECT_EQ(Run(kLExportComputerFile, held, refused), kLProcessFailed);
  EXPECT_EQ(refused.errors, std::vector<std::string>{"File not writable. May be in use."});
  // The old content must survive, which shows that the refusal comes before anything is written.
  EXPECT_EQ(qmtest::ReadFile(held), "previous");
}

TEST_F(SequenceExportJob, ARunFailureIsReportedWithItsReason) {
  exporttest::RecordingProcess process;
  // The type selects no kind of output, so the failure arises in the run itself, and the checks in
  // Run show that the switches are restored after it.
  EXPECT_EQ(Run(kLExportUnused, dir.file("x.mkv"), process), kLProcessFailed);
  EXPECT_EQ(process.errors, std::vector<std::string>{"Invalid export type."});
}

}  // namespace
