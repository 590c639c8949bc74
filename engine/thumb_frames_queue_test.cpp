/*
 * Exercises the thumbnail queue on three levels: the order and merging of waiting requests, the
 * record built for a finished frame, and whole jobs run either directly or by the queue's worker.
 * The fixture joins a real engine to a handler that collects what is posted. Notifications arrive
 * through the main loop, so tests that wait for frames run a TestMainLoop. Those that only look at
 * waiting items never start the worker, which is why their jobs can do with a null engine.
 */
#include "engine/thumb_frames_queue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "llib/media/media_test_support.h"
#include "llib/unix/process_interface_void.h"
#include "platform/main_queue/test_main_loop.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/media_import.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"

namespace {

// The main window's side: the frames posted, owned here.
class Frames : public LQueuedNotifyDataHandler {
public:
  // Takes over what the notifications hand out: a finished item is deleted at once, while custom
  // data moves into a unique_ptr and lives until the test ends. Records of other kinds are
  // ignored. The codes and the posted data grow together, so the same index belongs to the same
  // frame.
  void EvQueuedNotifyData(unsigned code, const void* data, unsigned long) override {
    const auto& record = *static_cast<const QMProcessQueueNotificationData*>(data);
    if (record.kind == QMProcessQueueNotificationData::kFinished) {
      // A finished job's item is the receiver's to delete.
      delete record.item;
      ++finished;
      return;
    }
    if (record.kind != QMProcessQueueNotificationData::kCustomData) return;
    codes.push_back(code);
    posted.emplace_back(static_cast<QMQueueItemNotifyCustomDataThumbframes*>(record.customData));
  }
  std::vector<unsigned> codes;
  std::vector<std::unique_ptr<QMQueueItemNotifyCustomDataThumbframes>> posted;
  int finished = 0;
};

// Serves only as the stop source that the fixture's job needs; the thread itself is not started.
struct NeverRun : LThread {
  void ThreadFunction() override {}
};

class ThumbFrames : public testing::Test {
protected:
  // The job made here lets a test call Process on its own thread without a queue. Its
  // notifications go through the sender to the same handler that the engine uses.
  ThumbFrames() : engine(frames, {}, dir.file("cache").c_str(), dir.file("cache/index").c_str()), job(sender, 1) {
    std::filesystem::create_directories(dir.file("cache"));
    sender.SetQueuedNotifyDataHandler(&frames);
    job.SetStopSource(&stopper);
    job.SetRecord(&record);
  }
  QMThumbFramesQueue& Queue() { return *engine.GetThumbFramesQueue(); }
  // A 3-second test pattern imported and placed at the start of the first video track.
  const QMTrackClip* PlacedVideo() {
    // Returns null when the media can't be made or imported, so callers have to assert on the
    // result before using it. The pattern has 25 frames a second for 3 seconds, with a key frame
    // at least every 10 frames.
    const std::string path = dir.file("clip.mp4");
    if (!mediatest::MakeMedia(path, mediatest::Join({mediatest::Pattern("320x180", "25", 3),
                                                     {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "10"}})))
      return nullptr;
    LProcessInterfaceVoid process;
    QMProcessAddMediaFile add(project, engine, path.c_str(), 0, 0, 0);
    if (Process(process, add) != kLProcessCompleted) return nullptr;
    const QMClip* video = project.GetProjectClip(add.lastAdded);
    if (video == nullptr) return nullptr;
    QMSequence& sequence = *project.GetSequence();
    return &qmtest::Place(sequence, *video, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0);
  }
  // Lists the waiting jobs from the head as clip/mode@position, so "7/2@100" is clip 7 in mode 2
  // at 100 ms. The list is a copy and the queue stays as it is.
  std::vector<std::string> Waiting() {
    LList<QMQueueItemThumbFrames> waiting;
    Queue().CopyWaitingItems(waiting);
    std::vector<std::string> out;
    for (const auto& item : waiting)
      out.push_back(std::to_string(item.clipHandle) + "/" + std::to_string(item.mode) + "@" +
                    std::to_string(item.position));
    return out;
  }

  // The order of these members matters: the engine's constructor uses the directory and the
  // handler, and the job's uses the sender. Members are destroyed in reverse, so the engine goes
  // before the handler and the directory it was given.
  qmtest::TempDir dir;
  Frames frames;
  QMEngine engine;
  QMProject project{true};
  LQueuedNotifyDataSender sender;
  NeverRun stopper;
  QMProcessQueueInterface job;
  QMProcessQueueNotificationData record;
};

TEST_F(ThumbFrames, TheNewestRequestComesFirstAndOnlyFiftyOlderOnesWaitBehindIt) {
  LList<QMQueueItemThumbFrames> jobs;
  // The second request for position 0 replaces the first and goes to the head, ahead of 100. The
  // mode 2 request for 100 follows and stands beside the mode 0 one, since the mode is part of the
  // comparison.
  for (int position : {0, 100, 0}) jobs.AddBottom(new QMQueueItemThumbFrames(nullptr, 7, 0, position));
  jobs.AddBottom(new QMQueueItemThumbFrames(nullptr, 7, 2, 100));  // another mode: not the same
  engine.StartGeneratingThumbFrames(jobs, project);
  EXPECT_TRUE(jobs.IsEmpty());
  EXPECT_EQ(Waiting(), (std::vector<std::string>{"7/2@100", "7/0@0", "7/0@100"})) << "the equal older one went";

  // Each request joins at the head and leaves at most 50 behind it. After 60 of them the positions
  // 60 down to 10 remain, which makes 51, and the three jobs of clip 7 have been pushed out.
  for (int position = 1; position <= 60; ++position) jobs.AddBottom(new QMQueueItemThumbFrames(nullptr, 8, 0, position));
  engine.StartGeneratingThumbFrames(jobs, project);
  const std::vector<std::string> waiting = Waiting();
  ASSERT_EQ(waiting.size(), 51u);
  EXPECT_EQ(waiting.front(), "8/0@60");
  EXPECT_EQ(waiting.back(), "8/0@10");
}

TEST_F(ThumbFrames, AJobPostsTheTrackClipsFrameUnderTheKeyTheTimelineLooksFor) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  TestMainLoop loop;
  const QMTrackClip* made = PlacedVideo();
  ASSERT_NE(made, nullptr);
  const QMTrackClip& placed = *made;
  // Process reads the project from the repository, so the placed clip has to be published there
  // before the job runs.
  engine.GetRepository().SetProject(project);

  // The key as the track view builds it for the clip's thumbnails.
  QMClipState expected;
  // The key is built here step by step instead of being taken from the job, so a change to either
  // the order or the content of the job's key shows up as a mismatch.
  placed.GetState(expected, project, placed.GetIn(false), placed.GetOut(false), true, nullptr);
  expected.SerialiseSpeedChangeSelf();
  expected.text.Append("&checkerboard=1");

  QMQueueItemThumbFrames item(&engine, placed.handle, 0, 1200);
  ASSERT_EQ(Process(job, item, engine.GetRepository()), kLProcessCompleted);
  // Process has returned by now, but its record reaches the handler only when the main loop runs.
  ASSERT_TRUE(loop.RunUntil([&] { return frames.posted.size() == 1; }));
  EXPECT_EQ(frames.codes[0], 1u);
  const QMQueueItemNotifyCustomDataThumbframes& data = *frames.posted[0];
  EXPECT_EQ(data.cacheKey, expected.text.GetString());
  ASSERT_TRUE(data.frame.IsValid());
  // The 320 x 180 source has the same 16:9 shape as the 256 x 144 thumbnail.
  EXPECT_EQ(data.frame.image.GetWidth(), 256);
  EXPECT_EQ(data.frame.image.GetHeight(), 144);
  EXPECT_EQ(data.frame.image.GetPixelFormat(), LPF_B8G8R8);
  EXPECT_EQ(data.frame.position, 1200);
  EXPECT_TRUE(data.trackClips.DoesExist(placed.handle)) << "the clip that shows it is repainted";

  QMQueueItemThumbFrames plain(&engine, placed.handle, 2, 0);
  ASSERT_EQ(Process(job, plain, engine.GetRepository()), kLProcessCompleted);
  ASSERT_TRUE(loop.RunUntil([&] { return frames.posted.size() == 2; }));
  EXPECT_EQ(frames.posted[1]->cacheKey.find("checkerboard"), std::string::npos) << "mode 2 has no checkerboard";

  // A track clip gone from the latest project: no frame.
  QMQueueItemThumbFrames gone(&engine, 987654, 0, 0);
  EXPECT_EQ(Process(job, gone, engine.GetRepository()), kLProcessFailed);
  // Delivers whatever may still be pending; without it a frame posted by mistake would not have
  // been counted yet.
  loop.RunPending();
  EXPECT_EQ(frames.posted.size(), 2u);
}


TEST_F(ThumbFrames, ItsRecordNamesEveryClipShowingTheSameMediaAndTakesTheFrame) {
  auto& video = qmtest::AddMedia<QMClipVideo>(project, 4000, "shared");
  video.SetFilePath("/media/shared.mp4");
  auto& other = qmtest::AddMedia<QMClipVideo>(project, 5000, "other");
  other.SetFilePath("/media/other.mp4");
  QMSequence& sequence = *project.GetSequence();
  const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  // Shows the media from 1000 to 3000 at the start of the track. The second placement uses 0 to
  // 2000 of the same media, so the two differ in their region but have to match the same plain
  // state.
  const QMTrackClip& first = qmtest::Place(sequence, video, track, 0, 1000, 3000);
  // Positions are the media's: another region of it shows the same frames.
  const uint32_t again = qmtest::Place(sequence, video, track, 5000, 0, 2000).handle;
  const QMTrackClip& otherPlaced = qmtest::Place(sequence, other, track, 12000, 1000, 3000);
  engine.GetRepository().SetProject(project);

  QMQueueItemThumbFrames item(&engine, first.handle, 0, 1500);
  // QMGetNotifyData reads the states that Init fills in. Process would call Init itself, but this
  // test skips the rendering and supplies a small frame of its own.
  ASSERT_TRUE(item.Init(&project));
  LVideoFrame frame;
  frame.SetFrame(LImageFormat(LPF_B8G8R8, 16, 9), 1500);
  ASSERT_TRUE(frame.IsValid());
  // Set so that the test can see the flags travel with the picture and its position.
  frame.flags = kLVideoFrameFromCache;
  std::unique_ptr<QMQueueItemNotifyCustomDataThumbframes> data(QMGetNotifyData(item, engine.GetRepository(), frame));
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->trackClips.DoesExist(first.handle));
  EXPECT_TRUE(data->trackClips.DoesExist(again)) << "the same media elsewhere is told too";
  EXPECT_FALSE(data->trackClips.DoesExist(otherPlaced.handle)) << "other media";
  EXPECT_TRUE(data->projectClips.DoesExist(video.handle));
  EXPECT_FALSE(data->projectClips.DoesExist(other.handle));
  EXPECT_EQ(data->cacheKey, item.cacheKey.text.GetString());
  EXPECT_FALSE(frame.IsValid()) << "the picture moved into the record";
  ASSERT_TRUE(data->frame.IsValid());
  EXPECT_EQ(data->frame.image.GetWidth(), 16);
  EXPECT_EQ(data->frame.position, 1500);
  EXPECT_EQ(data->frame.flags, kLVideoFrameFromCache);

  // A project changed since the job was made: the record lists what the latest one holds.
  project.GetSequence()->RemoveTrackClip(again);
  engine.GetRepository().SetProject(project);
  // A second frame is needed because the first was emptied into the earlier record.
  LVideoFrame next;
  next.SetFrame(LImageFormat(LPF_B8G8R8, 16, 9), 1500);
  data.reset(QMGetNotifyData(item, engine.GetRepository(), next));
  EXPECT_TRUE(data->trackClips.DoesExist(first.handle));
  EXPECT_EQ(data->trackClips.GetCount(), 1u);
}


TEST_F(ThumbFrames, TheQueuesWorkerRendersRequestsAndHandsEachItemBack) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  TestMainLoop loop;
  const QMTrackClip* placed = PlacedVideo();
  ASSERT_NE(placed, nullptr);
  engine.queues.thumbFrames->Start(frames, QMEngine::kThumbnailPriority);
  LList<QMQueueItemThumbFrames> jobs;
  // The requests are added in the order 0, 1000, 2000, and the worker has to deliver them in
  // reverse.
  for (int position : {0, 1000, 2000}) jobs.AddBottom(new QMQueueItemThumbFrames(&engine, placed->handle, 0, position));
  engine.StartGeneratingThumbFrames(jobs, project);
  // Waits for the finished jobs rather than the frames: a job posts its frame before it completes,
  // so three finished jobs mean that the frames are in as well. It also lets the handler delete
  // all three items.
  ASSERT_TRUE(loop.RunUntil([&] { return frames.finished == 3; }));
  // Stops the worker before the results are examined and before the loop, a local of this test,
  // goes away.
  engine.StopAllQueuedThreads();
  ASSERT_EQ(frames.posted.size(), 3u);
  std::vector<int> positions;
  for (const auto& data : frames.posted) positions.push_back(data->frame.position);
  EXPECT_EQ(positions, (std::vector<int>{2000, 1000, 0})) << "the newest first";
}

}  // namespace

// A track clip about to be deleted loses its waiting thumbnails; other clips keep theirs,
// and a sound clip or a track clip showing nothing leaves the queue alone.
TEST_F(ThumbFrames, CancellingAClipDropsOnlyItsWaitingThumbnails) {
  QMSequence& sequence = *project.GetSequence();
  const QMClip& video = qmtest::AddMedia<QMClipVideo>(project, 3000, "v");
  const QMClip& sound = qmtest::AddMedia<QMClipSound>(project, 3000, "s");
  const QMTrackClip& first = qmtest::Place(sequence, video, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0);
  const QMTrackClip& second = qmtest::Place(sequence, video, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 5000);
  QMTrackClip& heard = qmtest::Place(sequence, sound, sequence.GetTrackAtIndex(0, kQMTrackAudio, false), 0);
  // Adds one job per clip in the given order. The last clip ends up at the head, which is why the
  // expected lists read three, two, one.
  auto queueFor = [&](std::initializer_list<uint32_t> clips) {
    LList<QMQueueItemThumbFrames> jobs;
    for (uint32_t clip : clips) jobs.AddBottom(new QMQueueItemThumbFrames(nullptr, clip, 0, 100));
    engine.StartGeneratingThumbFrames(jobs, project);
  };
  queueFor({first.handle, second.handle, heard.handle});
  const std::string one = std::to_string(first.handle) + "/0@100", two = std::to_string(second.handle) + "/0@100",
                    three = std::to_string(heard.handle) + "/0@100";

  engine.CancelQueueItemsForClip(heard, project);
  EXPECT_EQ(Waiting(), (std::vector<std::string>{three, two, one})) << "a sound clip's jobs are not looked for";
  // A handle that belongs to no clip of the project, so the track clip's media can't be found.
  heard.shownClip = 0xdead;
  engine.CancelQueueItemsForClip(heard, project);
  EXPECT_EQ(Waiting().size(), 3u) << "a track clip that shows nothing";

  engine.CancelQueueItemsForClip(first, project);
  EXPECT_EQ(Waiting(), (std::vector<std::string>{three, two}));
  // The waiting jobs carry the handles of track clips. Cancelling the project clip therefore
  // removes nothing, even though the remaining clip labelled two shows it.
  engine.CancelQueueItemsForClip(video, project);
  EXPECT_EQ(Waiting(), (std::vector<std::string>{three, two})) << "the project clip's own handle names no thumbnail";
}

TEST_F(ThumbFrames, AClipObjectsFrameComesFromItsWholeMediaUnderItsOwnKeyAndNamesTheClipItWasMadeOf) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  TestMainLoop loop;
  const QMTrackClip* placed = PlacedVideo();
  ASSERT_NE(placed, nullptr);
  QMClip* video = project.GetProjectClip(placed->shownClip);
  ASSERT_NE(video, nullptr);
  // Narrows the project's clip to 1000 to 2000, so that a frame at 2600 can only come from the
  // copy, which is opened up to the whole media below.
  video->SetIn(1000);
  video->SetOut(2000);
  engine.GetRepository().SetProject(project);
  // A preview's copy: the whole media, no effects.
  std::shared_ptr<QMClip> copy(video->Clone());
  copy->SetIn(0);
  copy->SetOut(copy->GetMaxDuration(true));
  // The expected key comes from the copy with its own in and out points, not from the project's
  // clip.
  QMClipState expected;
  copy->GetState(expected, project, copy->GetIn(false), copy->GetOut(false), true, nullptr);
  expected.SerialiseSpeedChangeSelf();
  expected.text.Append("&checkerboard=1");

  // Mode 1 gets the checkerboard too, since only mode 2 leaves it out. The handle is taken from
  // the object, and the clone has kept that of its original.
  QMQueueItemThumbFrames item(&engine, std::shared_ptr<const QMClip>(copy), 1, 2600);
  EXPECT_EQ(item.clipHandle, video->handle);
  QMQueueItemThumbFrames again(item);
  EXPECT_EQ(again.ownClip, item.ownClip) << "a copied job renders the same object";
  ASSERT_EQ(Process(job, item, engine.GetRepository()), kLProcessCompleted);
  ASSERT_TRUE(loop.RunUntil([&] { return frames.posted.size() == 1; }));
  const QMQueueItemNotifyCustomDataThumbframes& data = *frames.posted[0];
  EXPECT_EQ(data.cacheKey, expected.text.GetString());
  EXPECT_EQ(data.frame.position, 2600) << "past the clip's out point";
  // QMGetNotifyData adds the job's handle itself when the search by state doesn't find the clip,
  // as can happen with a copy whose region differs.
  EXPECT_TRUE(data.projectClips.DoesExist(video->handle)) << "the panes showing the clip repaint";

  // Both forms of the same frame wait side by side; the same object's twice do not.
  LList<QMQueueItemThumbFrames> jobs;
  // This job has no object of its own, so it differs from the next two although handle, mode and
  // position agree. Those two share one object and merge, which leaves two waiting.
  jobs.AddBottom(new QMQueueItemThumbFrames(nullptr, video->handle, 1, 100));
  jobs.AddBottom(new QMQueueItemThumbFrames(nullptr, std::shared_ptr<const QMClip>(copy), 1, 100));
  jobs.AddBottom(new QMQueueItemThumbFrames(nullptr, std::shared_ptr<const QMClip>(copy), 1, 100));
  engine.StartGeneratingThumbFrames(jobs, project);
  EXPECT_EQ(Waiting().size(), 2u);
}
