// One frame of a sequence rendered on the snapshot thread, against ffmpeg's own frame at
// the same time and size; a stop request and a source that cannot open.
#include "engine/source_snapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/cache_manager.h"
#include "engine/engine.h"
#include "engine/video_index_import.h"
#include "llib/media/media_test_support.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"
// After the library's headers: Qt's "slots" would stand for nothing in them.
#include <QImage>

namespace {

// Drops what the engine reports; the tests read their results from the snapshot itself.
class NoReceiver : public LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

// Asks to stop once the thread says so.
class StopWhen : public LProcessInterfaceVoid {
public:
  // Process asks IsToStop after each wait that ends with the thread still running, so the run is
  // stopped at the first question after the signal is set.
  explicit StopWhen(const LSignalObjectRef& signal) : signal_(signal) {}
  bool IsToStop() override { return signal_.IsSignaled(); }

private:
  LSignalObjectRef signal_;
};

// Holds the thread after its frame is read until it is told to stop.
class HeldSnapshot : public QMProcessSourceSnapshot {
public:
  using QMProcessSourceSnapshot::QMProcessSourceSnapshot;
  // The base's destructor also stops the thread, but by then the signal is destroyed while the
  // thread may still use it. So the thread has to end here, while this part of the object is
  // whole.
  ~HeldSnapshot() override { StopThreadNow(); }
  LSignalObject read;

protected:
  void ThreadFunction() override {
    QMProcessSourceSnapshot::ThreadFunction();
    // Set only after the base has finished, so the frame is complete when the stop is asked for.
    // The wait then keeps the thread alive: if it ended first, Process would leave its loop
    // without asking for a stop and report completion.
    read.Set();
    ProcessWait(20000);
  }
};

class SourceSnapshotTest : public testing::Test {
protected:
  // A clip of testsrc2 at the size (RGB, so that only the picture path differs from
  // ffmpeg's), on the sequence's first video track.
  void MakeClip(const char* size) {
    ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
    source_ = dir_.file("F.mkv");
    ASSERT_TRUE(mediatest::MakeMedia(source_, {"-f", "lavfi", "-i", std::string("testsrc2=size=") + size +
                                               ":rate=25:duration=3", "-c:v", "ffv1", "-pix_fmt", "bgr0"}));
    LFilePathBuffer path;
    std::snprintf(path, sizeof path, "%s", source_.c_str());
    LVideoFileIndex index;
    LProcessInterfaceVoid process;
    ASSERT_EQ(ProcessBuildVideoIndex(process, index, *engine_.cacheManager, path), kLProcessCompleted);
    QMClipVideo& video = qmtest::AddMedia<QMClipVideo>(project_, 3000, "F.mkv");
    video.SetFilePath(path);
    QMSequence& sequence = *project_.GetSequence();
    // Covers the sequence from 0 to 3000 ms with the whole clip, so a time in the sequence is the
    // same time in the file.
    qmtest::Place(sequence, video, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0, 0, 3000);
  }

  qmtest::TempDir dir_;
  NoReceiver handler_;
  // A member so that the folder is made after dir_ and before engine_, whose cache paths lie in
  // it. Moving it below engine_ would change that order.
  bool cacheMade_ = LFile::CreateFolderTree(dir_.file("cache").c_str());
  // The function returns an empty set of queues, so no background jobs run beside the snapshot.
  QMEngine engine_{handler_, [](QMProcessQueueDataRepository&) { return QMEngineQueues{}; },
                   dir_.file("cache").c_str(), dir_.file("cache.cmdt").c_str()};
  QMProject project_{true};
  std::string source_;
};

TEST_F(SourceSnapshotTest, TheFrameAtThePositionMatchesFfmpegsAtTheSnapshotSize) {
  ASSERT_TRUE(qmtest::RequireTool("compare"));
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  MakeClip("1920x1080");
  QMProcessSourceSnapshot snapshot(project_, engine_, 0);
  // Replaces the size and position that the constructor read from the settings and the sequence.
  // This must happen before Process, which starts the thread that reads them.
  snapshot.width = 1920, snapshot.height = 1080;
  // At 25 frames a second this is frame 50, the one ffmpeg is asked for below with a seek to 2
  // seconds.
  snapshot.position = 2000;
  LProcessInterfaceVoid process;
  ASSERT_EQ(Process(process, snapshot), kLProcessCompleted);
  ASSERT_TRUE(snapshot.frame.IsValid());
  EXPECT_FALSE(snapshot.stopped);
  const LImageBuffer& image = snapshot.frame.image;
  const std::string ours = dir_.file("ours.png"), theirs = dir_.file("theirs.png");
  QImage picture(image.GetWidth(), image.GetHeight(), QImage::Format_RGB32);
  // Copied row by row, because the two pictures may pad their rows differently. Both hold four
  // bytes a pixel in the order blue, green, red.
  for (int y = 0; y < image.GetHeight(); ++y)
    std::memcpy(picture.scanLine(y), image.GetPictureRow(y), size_t(image.GetWidth()) * 4);
  ASSERT_TRUE(picture.save(QString::fromStdString(ours), "PNG"));
  EXPECT_EQ(qmtest::RunTool({"identify", "-format", "%w %h", ours}).out, "1920 1080");
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-y", "-ss", "2", "-i", source_, "-frames:v", "1",
                             "-s", "1920x1080", theirs})
                .exitCode,
            0);
  const qmtest::ToolResult psnr = qmtest::RunTool({"compare", "-metric", "PSNR", ours, theirs, "null:"});
  // The tool prints the figure to its error output, and "inf" for identical pictures, which is
  // taken as 1000. Its exit code is not checked, as it is not zero for pictures that merely
  // differ. The limit of 35 dB allows an average error of about 4.5 levels out of 255.
  const double db = psnr.err.rfind("inf", 0) == 0 ? 1000 : std::atof(psnr.err.c_str());
  EXPECT_GT(db, 35) << psnr.err;
}

TEST_F(SourceSnapshotTest, AStopDuringTheRenderIsAStopEvenWithTheFrameRead) {
  MakeClip("320x180");
  HeldSnapshot snapshot(project_, engine_, 0);
  snapshot.width = 320, snapshot.height = 180;
  snapshot.position = 1000;
  StopWhen process(snapshot.read);
  EXPECT_EQ(Process(process, snapshot), kLProcessStopped);
  EXPECT_TRUE(snapshot.stopped);
  // The frame stays in the snapshot after a stop, so a caller has to look at the result or at
  // stopped before using the image.
  EXPECT_TRUE(snapshot.frame.IsValid());
}

TEST_F(SourceSnapshotTest, AClipThatCannotOpenLeavesNoImageAndFails) {
  // The sequence holds a clip that can be rendered, so the failure can only come from the missing
  // file, which is chosen by its handle and not placed on a track.
  MakeClip("320x180");
  QMClipVideo& missing = qmtest::AddMedia<QMClipVideo>(project_, 4000, "gone.mkv");
  missing.SetFilePath(dir_.file("gone.mkv").c_str());
  QMProcessSourceSnapshot snapshot(project_, engine_, missing.handle);
  snapshot.width = 320, snapshot.height = 180;
  LProcessInterfaceVoid process;
  EXPECT_EQ(Process(process, snapshot), kLProcessFailed);
  EXPECT_FALSE(snapshot.frame.IsValid());
  EXPECT_FALSE(snapshot.stopped);
}

}  // namespace
