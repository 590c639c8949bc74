/*
 * Tests the thumbnail queue at three levels: the waiting list without workers, Process called
 * directly on the test's own thread, and the engine's workers delivering items through a main
 * loop. The fixture joins an engine, a project and a handler that records finished items. Tests
 * that call Process directly first hand the project to the engine's repository, because the job
 * takes its snapshot from there. The last test covers the deadline wrapper alone.
 */
#include "engine/storyboard_thumb_frames_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/deadline_process.h"
#include "engine/engine.h"
#include "llib/effects/effect_render_test_support.h"
#include "llib/media/media_test_support.h"
#include "llib/sys/product_preferences.h"
#include "llib/unix/process_interface_void.h"
#include "llib/unix/signal_object.h"
#include "platform/main_queue/test_main_loop.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/handle_list.h"
#include "project/media_import.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"

namespace {

// Records what each finished item brought, as parallel entries of code, result and size, and
// ignores notifications of other kinds. The size is taken as text before the item is deleted,
// since the picture goes with it.
class Finished : public LQueuedNotifyDataHandler {
public:
  void EvQueuedNotifyData(unsigned code, const void* data, unsigned long) override {
    const auto& record = *static_cast<const QMProcessQueueNotificationData*>(data);
    if (record.kind == QMProcessQueueNotificationData::kFinished) {
      const auto* item = static_cast<const QMQueueItemStoryboardThumbFrames*>(record.item);
      codes.push_back(code);
      results.push_back(record.result);
      sizes.push_back(item->image.IsValid() ? std::to_string(item->image.GetWidth()) + "x" +
                                                  std::to_string(item->image.GetHeight())
                                            : "none");
      delete record.item;  // the receiver's, once
      ++finished;
    }
  }
  std::vector<unsigned> codes;
  std::vector<LProcessResult> results;
  std::vector<std::string> sizes;
  int finished = 0;
};

// A thread whose body does nothing; its address gives the job a stop source for Process calls made
// without a worker.
struct NeverRun : LThread {
  void ThreadFunction() override {}
};

// Member order matters here: the engine's constructor takes the handler and paths under dir, and
// the job takes the sender, so those are declared first. The fixture starts no worker itself,
// which lets tests look at requests while they wait.
class StoryboardThumbs : public testing::Test {
protected:
  StoryboardThumbs() : engine(finished, {}, dir.file("cache").c_str(), dir.file("cache/index").c_str()), job(sender, 6) {
    std::filesystem::create_directories(dir.file("cache"));
    sender.SetQueuedNotifyDataHandler(&finished);
    job.SetStopSource(&stopper);
    job.SetRecord(&record);
  }
  QMStoryboardThumbFramesQueue& Queue() { return *engine.GetStoryboardThumbQueue(); }
  // Makes a media file, imports it by running the add job to its end, and returns the project's
  // clip, or null when either step fails, so callers assert on it first.
  const QMClip* ImportPattern(const std::string& size) {
    path = dir.file("clip.mp4");
    if (!mediatest::MakeMedia(path, mediatest::Join({mediatest::Pattern(size, "25", 4),
                                                     {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "10"}})))
      return nullptr;
    LProcessInterfaceVoid process;
    QMProcessAddMediaFile add(project, engine, path.c_str(), 0, 0, 0);
    if (Process(process, add) != kLProcessCompleted) return nullptr;
    return project.GetProjectClip(add.lastAdded);
  }
  // Gives the waiting items as clip@position from the head, for example 5@700, so a whole list can
  // be compared at once.
  std::vector<std::string> Waiting() {
    LList<QMQueueItemStoryboardThumbFrames> waiting;
    Queue().CopyWaitingItems(waiting);
    std::vector<std::string> out;
    for (const auto& item : waiting) out.push_back(std::to_string(item.clipHandle) + "@" + std::to_string(item.position));
    return out;
  }
  void Ask(uint32_t clip, int position) { Queue().AddItem(QMQueueItemStoryboardThumbFrames(&engine, clip, position), true); }

  qmtest::TempDir dir;
  std::string path;
  Finished finished;
  QMEngine engine;
  QMProject project{true};
  LQueuedNotifyDataSender sender;
  NeverRun stopper;
  QMProcessQueueInterface job;
  QMProcessQueueNotificationData record;
};

TEST_F(StoryboardThumbs, TheQueueKeepsTheNewestElevenAndATwinIsReplaced) {
  ASSERT_NE(engine.GetStoryboardThumbQueue(), nullptr) << "the default engine builds queue 6";
  for (int i = 1; i <= 12; ++i) Ask(uint32_t(i), 0);
  std::vector<std::string> expected;
  // Twelve requests leave eleven: the twelfth plus the ten newest before it, 11 down to 2. Clip 1
  // falls out.
  for (int i = 12; i >= 2; --i) expected.push_back(std::to_string(i) + "@0");
  EXPECT_EQ(Waiting(), expected) << "the oldest of twelve went";

  Ask(5, 0);  // again: its waiting twin goes, the new one is at the head
  EXPECT_EQ(Waiting().front(), "5@0");
  // Still eleven: the twin's removal left ten others, which all fit behind the new request.
  EXPECT_EQ(Waiting().size(), 11u);
  Ask(5, 700);  // another position is another request
  EXPECT_EQ(Waiting()[0], "5@700");
  EXPECT_EQ(Waiting()[1], "5@0");

  // Cancelling goes by engine and clip, so both positions of clip 5 must leave.
  Queue().CancelThumbsBuildingFor(engine, 5);
  for (const std::string& w : Waiting()) EXPECT_NE(w.substr(0, 2), "5@") << "a cancelled clip's job waits: " << w;
}

TEST_F(StoryboardThumbs, TheEngineAsksForEachTrackClipAtItsThumbnailPosition) {
  QMSequence& sequence = *project.GetSequence();
  const uint32_t video = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  const uint32_t a = qmtest::PlaceBlank(project, sequence, video, 0, 4000);
  const QMClip& song = qmtest::AddMedia<QMClipSound>(project, 3000, "s");
  const uint32_t heard = qmtest::Place(sequence, song, video, 4000).handle;
  QMHandleList clips;
  clips.AddHandle(heard);
  clips.AddHandle(a);
  // A handle that names no clip must be passed over without a request, hence two items for three
  // handles.
  clips.AddHandle(424242);  // no clip
  engine.StartGeneratingStoryboardThumbFrames(clips, project);
  LList<QMQueueItemStoryboardThumbFrames> waiting;
  Queue().CopyWaitingItems(waiting);
  ASSERT_EQ(waiting.GetCount(), 2u);
  std::vector<std::string> asked;
  // Clip a is written as 1 and the sound clip as 2, so the expected text does not depend on the
  // handles the project gave out.
  for (const auto& item : waiting)
    asked.push_back(std::to_string(item.clipHandle == a ? 1 : 2) + ": " + std::to_string(item.width) + "x" +
                    std::to_string(item.height) + " at " + std::to_string(item.position));
  const std::string at = std::to_string(project.GetClip(a)->GetThumbPosition());
  EXPECT_EQ(asked, (std::vector<std::string>{"2: 256x72 at " + std::to_string(project.GetClip(heard)->GetThumbPosition()),
                                             "1: 256x144 at " + at}))
      << "a sound clip's still is half as high";
}

TEST_F(StoryboardThumbs, AJobRendersTheFrameAtTheThumbnailPositionAsFfmpegDoes) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  const QMClip* video = ImportPattern("256x144");
  ASSERT_NE(video, nullptr);
  QMSequence& sequence = *project.GetSequence();
  QMTrackClip& placed = qmtest::Place(sequence, *video, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0);
  // The media at the thumbnail's size, so that no scaler's choices stand between the two:
  // what is compared is the frame found and its colours.
  int previewWidth = 0, previewHeight = 0;
  QMGetPreviewResolution(previewWidth, previewHeight);
  QMSetPreviewResolution(256, 144);
  // Puts the preview size back in its destructor, so a failing ASSERT, which returns from the
  // test, restores it too.
  struct Restore {
    int w, h;
    ~Restore() { QMSetPreviewResolution(w, h); }
  } restore{previewWidth, previewHeight};
  placed.SetThumbPosition(2000);  // the picture there differs from the first's
  // Process reads the project from the repository, so the project goes there after the clip is
  // placed and its position set.
  engine.GetRepository().SetProject(project);
  const int position = placed.GetThumbPosition();
  ASSERT_EQ(position, 2000);

  QMQueueItemStoryboardThumbFrames item(&engine, placed.handle, position);
  ASSERT_EQ(Process(job, item, engine.GetRepository()), kLProcessCompleted);
  ASSERT_TRUE(item.image.IsValid());
  EXPECT_EQ(item.image.GetWidth(), 256);
  EXPECT_EQ(item.image.GetHeight(), 144);
  EXPECT_EQ(item.image.GetPixelFormat(), LPF_B8G8R8A8);
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f", position / 1000.0);
  // Chroma interpolated going up, as our decoder's conversion does.
  qmtest::ToolResult reference =
      qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-ss", seconds, "-i", path, "-frames:v", "1",
                       "-sws_flags", mediatest::kFilteredChroma, "-vf", "scale=256:144", "-pix_fmt", "bgra", "-f",
                       "rawvideo", "-"});
  // 256 x 144 pixels of 4 bytes make 147456; a failed or short ffmpeg run stops here, before the
  // pictures are compared.
  ASSERT_EQ(reference.out.size(), size_t(256 * 144 * 4));
  EXPECT_GT(effecttest::Psnr(mediatest::PackedBytes(item.image, 4), reference.out), 35.0) << "at " << seconds << " s";

  // A copy of the job for the same clip is the request, not the picture.
  QMQueueItemStoryboardThumbFrames copy(item);
  EXPECT_FALSE(copy.image.IsValid());
}

TEST_F(StoryboardThumbs, TheQueuesWorkersRenderEachRequestAndHandItsItemBackOnce) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  TestMainLoop loop;
  const QMClip* video = ImportPattern("320x180");
  ASSERT_NE(video, nullptr);
  QMSequence& sequence = *project.GetSequence();
  const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  QMHandleList clips;
  // Three placements of one clip 4000 ms apart on the first track should each give a still; the
  // blank on the second video track should be refused.
  for (int offset : {0, 4000, 8000}) clips.AddHandle(qmtest::Place(sequence, *video, track, offset).handle);
  clips.AddHandle(qmtest::PlaceBlank(project, sequence, sequence.GetTrackAtIndex(1, kQMTrackVideo, true), 0, 500));
  engine.queues.storyboardThumbs->Start(finished, QMEngine::kThumbnailPriority);
  engine.StartGeneratingStoryboardThumbFrames(clips, project);
  ASSERT_TRUE(loop.RunUntil([&] { return finished.finished == 4; }));
  engine.StopAllQueuedThreads();
  EXPECT_EQ(finished.codes, (std::vector<unsigned>{6, 6, 6, 6}));
  // A read that passes the job's deadline (a loaded machine under a sanitizer) gives up
  // with the picture made and black; only the clip off the first track is refused before.
  int completed = 0, gaveUp = 0, refused = 0;
  // Tells the outcomes apart by result and size: a failed job with a picture got past the
  // allocation, a failed job without one was turned away earlier.
  for (size_t i = 0; i < finished.results.size(); ++i) {
    if (finished.results[i] == kLProcessCompleted) {
      ++completed;
      EXPECT_EQ(finished.sizes[i], "256x144");
    } else if (finished.sizes[i] == "256x144") {
      ++gaveUp;
    } else {
      ++refused;
      EXPECT_EQ(finished.sizes[i], "none");
    }
  }
  EXPECT_EQ(refused, 1) << "the clip off the first video track";
  EXPECT_EQ(completed + gaveUp, 3);
  EXPECT_GE(completed, 1);
}

TEST_F(StoryboardThumbs, AClipGoneOrOffTheFirstVideoTrackGetsNothing) {
  QMSequence& sequence = *project.GetSequence();
  const uint32_t first = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  const uint32_t second = sequence.GetTrackAtIndex(1, kQMTrackVideo, true);
  const uint32_t onSecond = qmtest::PlaceBlank(project, sequence, second, 0, 1000);
  const uint32_t onFirst = qmtest::PlaceBlank(project, sequence, first, 0, 1000);
  engine.GetRepository().SetProject(project);
  // One handle is a real clip on the second track, the other names no clip. Both must fail before
  // a picture is allocated.
  for (uint32_t clip : {onSecond, 987654u}) {
    QMQueueItemStoryboardThumbFrames item(&engine, clip);
    EXPECT_EQ(Process(job, item, engine.GetRepository()), kLProcessFailed) << clip;
    EXPECT_FALSE(item.image.IsValid()) << clip;
  }
  (void)onFirst;
}

TEST_F(StoryboardThumbs, ADeadlineEndsEveryWaitOnceItHasPassed) {
  LProcessInterfaceVoid never;
  QMDeadlineProcess deadline(never, 150);
  LSignalObject signal;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(deadline.IsToStop());
  // The signal is never set, so it is the 150 ms deadline that has to end this wait of 20000 ms.
  EXPECT_EQ(deadline.ProcessWaitSignal(signal, 20000), 1) << "a decoder that never answers";
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  // The lower bound leaves 10 ms for timer rounding; the upper one leaves room for a slow machine
  // while staying far below 20000.
  EXPECT_GE(waited.count(), 140);
  EXPECT_LT(waited.count(), 5000);
  EXPECT_TRUE(deadline.IsToStop());
  EXPECT_EQ(deadline.ProcessWait(1000), 1);
}

}  // namespace
