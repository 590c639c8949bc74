/*
 * Checks preview jobs by their traces: the waiting list, the order in which the queue gives them
 * out, the ranges in the cache index, the files on disk and the regions posted to the main window.
 * Most rendering tests call Process themselves through the fixture's job interface instead of
 * starting the queue's workers. Posts are queued for the main loop, so a test has to run its
 * TestMainLoop before it looks at them. Source clips are made in a temporary folder that also
 * holds the cache.
 */
#include "engine/preview_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/cache_video_source.h"
#include "engine/engine.h"
#include "llib/effects/effect_render_test_support.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/media/media_test_support.h"
#include "llib/media/pixel_format_converter_video.h"
#include "llib/media/preview_format.h"
#include "llib/unix/process_interface_void.h"
#include "llib/unix/resources_folder.h"
#include "platform/gl/gl_availability.h"
#include "platform/main_queue/test_main_loop.h"
#include "project/clip_video.h"
#include "project/media_import.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "project/sequence_open_source_flags.h"
#include "testsupport/test_support.h"

namespace {

// The main window's side: the regions posted and the results of finished jobs.
class Posts : public LQueuedNotifyDataHandler {
public:
  // Takes over what the records carry: a finished item is deleted here once its text is taken, and
  // custom data goes into a unique_ptr. Records of other kinds are ignored.
  void EvQueuedNotifyData(unsigned code, const void* data, unsigned long) override {
    const auto& record = *static_cast<const QMProcessQueueNotificationData*>(data);
    if (record.kind == QMProcessQueueNotificationData::kFinished) {
      const auto* item = static_cast<const QMQueueItemPreview*>(record.item);
      // Span and result in one string, so a job for 2000..3000 that completed reads "2000..3000:0"
      // and one that was stopped ends in ":1".
      finished.push_back(std::to_string(item->start) + ".." + std::to_string(item->end) + ":" +
                         std::to_string(int(record.result)));
      delete record.item;
      return;
    }
    if (record.kind != QMProcessQueueNotificationData::kCustomData) return;
    EXPECT_EQ(code, 3u);
    regions.emplace_back(static_cast<QMQueueItemNotifyCustomDataVideoCache*>(record.customData));
  }
  std::vector<std::unique_ptr<QMQueueItemNotifyCustomDataVideoCache>> regions;
  std::vector<std::string> finished;
};

// Serves the job interface as its stop source and is never started. A test that wants to stop a
// job sets the interface's abort signal instead.
struct NeverRun : LThread {
  void ThreadFunction() override {}
};

// Exposes the choice of the next job.
class OrderedQueue : public QMPreviewQueue {
public:
  using QMPreviewQueue::QMPreviewQueue;
  // GetNextProcessItem only points at the chosen item, which stays in the waiting list. Detaching
  // it here makes the next call choose another, and the caller has to delete what it gets.
  QMQueueItemPreview* Take(const QMProject& project) {
    QMQueueItemPreview* next = GetNextProcessItem(project);
    if (next == nullptr) return nullptr;
    LListIterator<QMQueueItemPreview> at(next);
    return Items().Detach(at);
  }
  // As the dispatcher hands out a job: from a shared snapshot, whose order the queue keeps.
  QMQueueItemPreview* TakeShared(const std::shared_ptr<const QMProject>& snapshot) {
    SetNextItemSnapshot(snapshot);
    QMQueueItemPreview* next = Take(*snapshot);
    // The snapshot is set for the length of one call only, so a later Take with a plain project is
    // not tied to it.
    SetNextItemSnapshot(nullptr);
    return next;
  }
};

std::string Span(const QMQueueItemPreview& item) {
  return std::to_string(item.start) + ".." + std::to_string(item.end);
}

// Written in the same form as the fixture's Cached, so that what was posted and what the index
// holds can be compared as strings.
std::string Regions(const QMQueueItemNotifyCustomDataVideoCache& data) {
  std::string out;
  for (const QMGUIVideoCacheRegion& region : data.regions)
    out += (out.empty() ? "" : " ") + std::to_string(region.start) + ".." + std::to_string(region.end);
  return out;
}

class PreviewJobs : public testing::Test {
protected:
  // Posts reach the same handler by two ways: the engine is given it directly, and the sender of
  // the job that tests run by hand is pointed at it. The job carries 3, the code Posts expects
  // with custom data.
  PreviewJobs()
      : engine(posts, {}, dir.file("cache").c_str(), dir.file("cache/index").c_str()), job(sender, 3) {
    std::filesystem::create_directories(dir.file("cache"));
    sender.SetQueuedNotifyDataHandler(&posts);
    job.SetStopSource(&stopper);
    job.SetRecord(&record);
  }

  QMPreviewQueue& Queue() { return *engine.GetPreviewQueue(); }
  std::vector<std::string> Waiting() {
    LList<QMQueueItemPreview> waiting;
    Queue().CopyWaitingItems(waiting);
    std::vector<std::string> out;
    for (const QMQueueItemPreview& item : waiting) out.push_back(Span(item));
    return out;
  }
  // A test pattern (seconds long, 640 x 360) imported as a project clip; extra goes to the encoder.
  const QMClip* Import(const std::string& name, double seconds, const std::vector<std::string>& extra = {}) {
    // Null when the file cannot be made or its import does not complete, so callers check the
    // result before they place the clip. At 25 frames a second, "-g 25" puts key frames at most a
    // second apart.
    const std::string path = dir.file(name);
    if (!mediatest::MakeMedia(path, mediatest::Join({mediatest::Pattern("640x360", "25", seconds),
                                                     {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "25"},
                                                     extra})))
      return nullptr;
    LProcessInterfaceVoid process;
    QMProcessAddMediaFile add(project, engine, path.c_str(), 0, 0, 0);
    if (Process(process, add) != kLProcessCompleted) return nullptr;
    return project.GetProjectClip(add.lastAdded);
  }
  QMTrackClip& Placed(const QMClip& clip, int track, int offset, int in = -1, int out = -1) {
    QMSequence& sequence = *project.GetSequence();
    return qmtest::Place(sequence, clip, sequence.GetTrackAtIndex(track, kQMTrackVideo, true), offset, in, out);
  }
  // Runs the job to its end on the calling thread. Process gets its project through the
  // repository, so the fixture's project is handed over before each run and edits made since the
  // last one count.
  LProcessResult Run(QMQueueItemPreview& item) {
    engine.GetRepository().SetProject(project);
    return Process(job, item, engine.GetRepository());
  }
  // The id comes from the render state alone, not from the item's range or handle, so two items of
  // the same state share their cache entries.
  QMCacheID IdOf(const QMQueueItemPreview& item) {
    QMCacheID id;
    QMCacheManager::GetCacheID(item.clipState, kQMCacheTypeVideo, id);
    return id;
  }
  // The ranges the index holds for the item's state, as in "0..1000", or an empty string when
  // there are none.
  std::string Cached(const QMQueueItemPreview& item) {
    QMCacheFileList files;
    engine.GetCacheManager().GetCacheFiles(IdOf(item), files, false);
    std::string out;
    for (const QMCacheFile& file : files)
      out += (out.empty() ? "" : " ") + std::to_string(file.GetStart()) + ".." + std::to_string(file.GetEnd());
    return out;
  }
  // The preview-cache files on disk.
  std::vector<std::string> CacheFolder() {
    // The index lies in the same folder, at cache/index, so only names with ".video." are counted.
    // A render that is kept adds two of them.
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(dir.file("cache")))
      if (entry.path().filename().string().find(".video.") != std::string::npos)
        names.push_back(entry.path().filename());
    return names;
  }

  // The order of these members matters: the engine is built from paths inside dir and is given
  // posts, so both must be constructed before it and outlive it. Likewise the sender precedes the
  // job that uses it.
  qmtest::TempDir dir;
  Posts posts;
  QMEngine engine;
  QMProject project{true};
  LQueuedNotifyDataSender sender;
  NeverRun stopper;
  QMProcessQueueInterface job;
  QMProcessQueueNotificationData record;
};

TEST_F(PreviewJobs, RequestsAreMergedWithTheRunningRender) {
  QMClipVideo& clip = qmtest::AddMedia<QMClipVideo>(project, 12000, "a");
  // The lengths differ so that the two clips have render states of their own; the case with the
  // other clip must not be merged with the running job.
  QMClipVideo& other = qmtest::AddMedia<QMClipVideo>(project, 12500, "b");
  LList<LListablePtr<QMQueueItemPreview>> running;
  // Nothing renders in this test. The list merely tells StartGeneratingCache that 0..6000 of the
  // first clip is in work.
  running.AddBottom(new LListablePtr<QMQueueItemPreview>(new QMQueueItemPreview(&engine, project, clip.handle, 0, 6000)));

  // Each case is one request set against the running 0..6000, with what should wait afterwards.
  // From 5000..9000 the first 1000 are already in work, which leaves 6000..9000. From -500..8000
  // the piece before 0 is dropped as well, which leaves 6000..8000.
  struct Case {
    uint32_t handle;
    int start, end;
    std::vector<std::string> queued;
  } cases[] = {
      {clip.handle, 0, 6000, {}},                 // being rendered
      {clip.handle, 5000, 9000, {"6000..9000"}},  // the part after it
      {clip.handle, 2000, 3000, {"2000..3000"}},  // inside: the render goes, this one waits
      {clip.handle, -500, 8000, {"6000..8000"}},  // both sides: only the part after it
      {other.handle, 5000, 9000, {"5000..9000"}},  // another render state
      {clip.handle, 4000, 1000, {}},               // inverted
      {clip.handle, 3000, 3000, {}},               // empty
  };
  for (const Case& c : cases) {
    // Emptied before each case, so that a request is measured against the running job only and not
    // against what an earlier case left waiting.
    Queue().RemoveWaitingItemsIf([](const QMQueueItemPreview&) { return true; });
    engine.StartGeneratingCache(QMQueueItemPreview(&engine, project, c.handle, c.start, c.end), &running);
    EXPECT_EQ(Waiting(), c.queued) << c.start << ".." << c.end;
  }

  // A request already waiting adds nothing either.
  engine.StartGeneratingCache(QMQueueItemPreview(&engine, project, other.handle, 5000, 9000), &running);
  EXPECT_EQ(Waiting(), (std::vector<std::string>{"5000..9000"}));
}

TEST_F(PreviewJobs, WholeRangeRequestsCoverTheClipOrBothHalvesOfTheTransition) {
  QMClipVideo& a = qmtest::AddMedia<QMClipVideo>(project, 5000, "a");
  QMClipVideo& b = qmtest::AddMedia<QMClipVideo>(project, 5000, "b");
  // Trimmed to 1000..4000 the clip lasts 3000, so the second one, placed at 3000, touches it and
  // the transition has two clips to join.
  QMTrackClip& placed = Placed(a, 0, 0, 1000, 4000);
  Placed(b, 0, 3000);
  LPtr<QMTransitionBase> fade = QMTransitionCreate(2);
  fade->durationa = 300;
  fade->durationb = 700;
  const uint32_t transition = fade->handle;
  project.GetSequence()->GetTrack(project.GetSequence()->GetTrackAtIndex(0, kQMTrackVideo, false))
      ->SetTransition(placed.handle, fade);

  QMQueueItemPreview clipItem(&engine, project, placed.handle, -1, -1);
  // The range is in media time and so starts at the in point, 1000, though the clip lies at 0 on
  // the timeline.
  EXPECT_EQ(Span(clipItem), "1000..4000");
  EXPECT_EQ(clipItem.length, 0);
  EXPECT_FALSE(clipItem.isTransition);
  QMQueueItemPreview fadeItem(&engine, project, transition, -1, -1);
  // A transition counts from its own start: 300 before the cut and 700 after it make 0..1000.
  EXPECT_EQ(Span(fadeItem), "0..1000");
  EXPECT_TRUE(fadeItem.isTransition);
  QMClipState state;
  project.GetTransitionState(*project.GetTransition(transition), state);
  // QMPreviewQueueOrder ranks transitions by the state GetTransitionState fills in. A job holding
  // a different state would never be found there and would lose its place in the order.
  EXPECT_TRUE(fadeItem.clipState == state);

  // A copy looks its clip up again; a handle naming nothing fails there.
  QMQueueItemPreview copy(clipItem);
  EXPECT_EQ(copy.clip, nullptr);
  // Equality holds although the copy has no clip pointer yet and an id of its own, so neither of
  // them takes part in the comparison.
  EXPECT_TRUE(copy == clipItem);
  EXPECT_NE(copy.handle, clipItem.handle) << "an id of its own";
  EXPECT_TRUE(copy.Init(&project));
  EXPECT_EQ(copy.clip, project.GetClip(placed.handle));
  // The constructor accepts a handle that names nothing; the failure only shows in what Init
  // returns.
  QMQueueItemPreview nothing(&engine, project, 987654, 0, 1000);
  EXPECT_FALSE(nothing.Init(&project));
  EXPECT_FALSE(nothing.Init(nullptr));
}

TEST_F(PreviewJobs, TheSequenceGoesInTimelineOrderClipsBeforeTransitionsThenTheRestNewestFirst) {
  // Lengths apart: each its own render state.
  QMClipVideo& a = qmtest::AddMedia<QMClipVideo>(project, 8000, "a");
  QMClipVideo& b = qmtest::AddMedia<QMClipVideo>(project, 8001, "b");
  QMClipVideo& c = qmtest::AddMedia<QMClipVideo>(project, 8002, "c");
  QMClipVideo& loose1 = qmtest::AddMedia<QMClipVideo>(project, 8003, "loose1");
  QMClipVideo& loose2 = qmtest::AddMedia<QMClipVideo>(project, 8004, "loose2");
  QMTrackClip& late = Placed(a, 0, 10000);
  // It starts at 18000, where the clip placed at 10000 with a length of 8000 ends, so the
  // transition set on that clip has a neighbour to join.
  QMTrackClip& next = Placed(c, 0, 18000);
  QMTrackClip& early = Placed(b, 1, 5000);
  (void)next;
  LPtr<QMTransitionBase> fade = QMTransitionCreate(2);
  const uint32_t transition = fade->handle;
  project.GetSequence()->GetTrack(project.GetSequence()->GetTrackAtIndex(0, kQMTrackVideo, false))
      ->SetTransition(late.handle, fade);

  QMProcessQueueDataRepository repository;
  // The queue is never started, so no worker can take a job before the test does.
  OrderedQueue queue(repository);
  // Added in an order unlike the expected one. The clip at 5000 must overtake the one at 10000
  // even though it is on the later track, and the transition waits for both. The loose clips are
  // not in the sequence, so the one added last leads.
  for (uint32_t handle : {loose1.handle, transition, late.handle, loose2.handle, early.handle})
    queue.AddItemUnique(QMQueueItemPreview(&engine, project, handle, 0, 1000), false);
  std::vector<uint32_t> order;
  while (QMQueueItemPreview* item = queue.Take(project)) {
    order.push_back(item->clipHandle);
    delete item;
  }
  EXPECT_EQ(order, (std::vector<uint32_t>{early.handle, late.handle, transition, loose2.handle, loose1.handle}));
}

// Handed out from the shared snapshots the dispatcher takes, the jobs go in the same order
// as from the project itself; a new snapshot, where the clips were moved, orders them anew.
TEST_F(PreviewJobs, SharedSnapshotsOrderTheJobsAsTheProjectDoesAndANewOneAnew) {
  QMClipVideo& a = qmtest::AddMedia<QMClipVideo>(project, 8000, "a");
  QMClipVideo& b = qmtest::AddMedia<QMClipVideo>(project, 8001, "b");
  QMClipVideo& c = qmtest::AddMedia<QMClipVideo>(project, 8002, "c");
  QMClipVideo& loose = qmtest::AddMedia<QMClipVideo>(project, 8003, "loose");
  QMTrackClip& first = Placed(a, 0, 1000);
  QMTrackClip& second = Placed(b, 1, 5000);
  QMTrackClip& third = Placed(c, 0, 9000);
  // A second placing of a's render state, later on the timeline: it adds no job of its own.
  Placed(a, 1, 20000);
  const std::vector<uint32_t> handles{loose.handle, third.handle, first.handle, second.handle};

  QMProcessQueueDataRepository repository;
  // Each call fills a fresh queue with the same jobs in the same order, so two results can differ
  // only through the way the jobs are taken.
  auto drain = [&](const std::function<QMQueueItemPreview*(OrderedQueue&)>& take) {
    OrderedQueue queue(repository);
    for (uint32_t handle : handles) queue.AddItemUnique(QMQueueItemPreview(&engine, project, handle, 0, 1000), false);
    std::vector<uint32_t> order;
    while (QMQueueItemPreview* item = take(queue)) {
      order.push_back(item->clipHandle);
      delete item;
    }
    return order;
  };
  const std::vector<uint32_t> direct = drain([&](OrderedQueue& q) { return q.Take(project); });
  // The first clip's state is on the timeline twice, at 1000 and at 20000, which gives it the
  // ranks 0 and 3. The lower one counts, so its job still goes first.
  EXPECT_EQ(direct, (std::vector<uint32_t>{first.handle, second.handle, third.handle, loose.handle}));
  // A copy rather than the project itself, so that the changes made further down do not reach it.
  auto before = std::make_shared<QMProject>();
  before->CopyFrom(project);
  EXPECT_EQ(drain([&](OrderedQueue& q) { return q.TakeShared(before); }), direct);

  // The same queue, given a snapshot where c went to the front: taken away and placed again.
  OrderedQueue queue(repository);
  for (uint32_t handle : handles) queue.AddItemUnique(QMQueueItemPreview(&engine, project, handle, 0, 1000), false);
  // Taking one job makes the queue work out and keep the order of this snapshot. Without that, the
  // next snapshot could not show that a kept order is replaced.
  QMQueueItemPreview* head = queue.TakeShared(before);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->clipHandle, first.handle);
  delete head;
  // Kept by value, because third refers to the clip that the next line removes.
  const uint32_t thirdHandle = third.handle;
  project.GetSequence()->RemoveTrackClip(thirdHandle);
  Placed(c, 0, 0);
  auto after = std::make_shared<QMProject>();
  after->CopyFrom(project);
  std::vector<uint32_t> rest;
  while (QMQueueItemPreview* item = queue.TakeShared(after)) {
    rest.push_back(item->clipHandle);
    delete item;
  }
  // The waiting job still names the removed clip. It goes first all the same, because the order
  // matches render states and not handles, and the new placing at 0 has the same state.
  EXPECT_EQ(rest, (std::vector<uint32_t>{thirdHandle, second.handle, loose.handle}));
}

TEST_F(PreviewJobs, APlainClipIsCachedNativelyWithBordersAndReadsBackLikeFfmpeg) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  TestMainLoop loop;
  // Pictures of 640 x 360 marked for display at 4:3 are narrower than the preview frame, so the
  // render has to add borders at the left and right.
  const QMClip* video = Import("narrow.mp4", 2, {"-vf", "setdar=4/3"});
  ASSERT_NE(video, nullptr);
  QMTrackClip& placed = Placed(*video, 0, 0);
  QMQueueItemPreview item(&engine, project, placed.handle, 0, placed.GetOut(false));
  ASSERT_EQ(Run(item), kLProcessCompleted);
  LVideoFormat preview;
  QMGetPreviewFormat(preview, LPF_YUV420P);
  EXPECT_EQ(item.format.imageFormat.pf, LPF_YUV420P) << "the native path";
  EXPECT_EQ(item.format.imageFormat.width, preview.imageFormat.width);
  EXPECT_EQ(Cached(item), "0.." + std::to_string(placed.GetOut(false)));
  // The post waits in the main loop after Run has returned; the loop must turn before Posts has
  // it.
  ASSERT_TRUE(loop.RunUntil([&] { return !posts.regions.empty(); }));
  EXPECT_EQ(Regions(*posts.regions.back()), Cached(item));
  EXPECT_TRUE(posts.regions.back()->clips.DoesExist(placed.handle));
  EXPECT_EQ(posts.regions.back()->cacheKey, item.clipState.text.GetString());

  // Read back against ffmpeg's frame letterboxed the same way.
  const int width = preview.imageFormat.width, height = preview.imageFormat.height;
  // The width of the picture between the borders. In a preview of 640 x 360 it would be 480, with
  // a border of (640 - 480) / 2 = 80 on each side.
  const int inner = height * 4 / 3;
  // Converted to BGRA, the layout ffmpeg is asked for below, so that the two pictures can be
  // compared byte by byte.
  LVideoSource cached = LQMConvertPixelFormat::OpenSource(
      QMCacheVideoSource::OpenSource(item.clipState, engine.GetCacheManager()), LPF_B8G8R8A8);
  ASSERT_FALSE(cached.Error());
  LProcessInterfaceVoid never;
  // Each position is a multiple of 40 ms, where a frame of the 25 frames a second source begins,
  // so the seek names one exact frame.
  for (int position : {0, 520, 1040, 1600}) {
    ASSERT_TRUE(cached.Seek(position));
    LVideoFrame frame;
    ASSERT_TRUE(cached.ReadFrame(never, frame, 0xFFFFFFFFu));
    const qmtest::ToolResult r = qmtest::RunTool(
        {"ffmpeg", "-nostdin", "-v", "error", "-ss", std::to_string(position / 1000.0), "-i", dir.file("narrow.mp4"),
         "-frames:v", "1", "-vf",
         "scale=" + std::to_string(inner) + ":" + std::to_string(height) + ",pad=" + std::to_string(width) + ":" +
             std::to_string(height) + ":" + std::to_string((width - inner) / 2) + ":0:black",
         "-pix_fmt", "bgra", "-f", "rawvideo", "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Scaling and lossy compression keep the two from being identical, so the test asks for
    // closeness and not for equal bytes.
    EXPECT_GT(effecttest::Psnr(effecttest::Bytes(frame.image), r.out), 30.0) << "at " << position;
  }

  // Its start cached: a second job ends at once, writes nothing and posts the regions.
  const size_t files = CacheFolder().size(), posted = posts.regions.size();
  QMQueueItemPreview again(&engine, project, placed.handle, 0, placed.GetOut(false));
  EXPECT_EQ(Run(again), kLProcessCompleted);
  EXPECT_EQ(CacheFolder().size(), files);
  ASSERT_TRUE(loop.RunUntil([&] { return posts.regions.size() == posted + 1; }));

  // At speed 2 a clip goes through the playback source in BGRA.
  const QMClip* other = Import("fast.mp4", 1);
  ASSERT_NE(other, nullptr);
  QMTrackClip& sped = Placed(*other, 1, 0);
  // Set before the item is made: its constructor takes the render state, and the speed belongs to
  // what is rendered.
  sped.GetEffectChain().speed = 2;
  // The range is media time, so 0..1000 is the whole second of the source although it plays in 500
  // ms at this speed.
  QMQueueItemPreview fast(&engine, project, sped.handle, 0, 1000);
  const size_t before = posts.regions.size();
  ASSERT_EQ(Run(fast), kLProcessCompleted);
  ASSERT_TRUE(loop.RunUntil([&] { return posts.regions.size() > before; }));
  loop.RunPending();
  EXPECT_EQ(fast.format.imageFormat.pf, LPF_B8G8R8A8);
  EXPECT_EQ(Cached(fast), "0..1000");
}

TEST_F(PreviewJobs, FailedJobsLeaveNoFilesBehind) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  TestMainLoop loop;
  const QMClip* video = Import("gone.mp4", 1);
  ASSERT_NE(video, nullptr);
  QMTrackClip& placed = Placed(*video, 0, 0);
  // Removed only after the import, so that the project still knows the clip and the job gets as
  // far as trying to open its file.
  std::filesystem::remove(dir.file("gone.mp4"));
  // Repeated so that anything a failing job left behind would pile up in the folder checked below.
  for (int i = 0; i < 20; ++i) {
    QMQueueItemPreview item(&engine, project, placed.handle, 0, 1000);
    EXPECT_EQ(Run(item), kLProcessFailed);
  }
  QMQueueItemPreview unknown(&engine, project, 987654, 0, 1000);
  EXPECT_EQ(Run(unknown), kLProcessFailed);
  EXPECT_EQ(CacheFolder(), std::vector<std::string>{});

  // A cache folder that cannot be written: the job fails at once.
  const QMClip* fine = Import("fine.mp4", 1);
  ASSERT_NE(fine, nullptr);
  QMTrackClip& kept = Placed(*fine, 0, 2000);
  // Both paths lead through fine.mp4, which is a file and not a folder, so nothing can be created
  // under them whatever rights the test runs with.
  QMEngine blocked(posts, {}, dir.file("fine.mp4/cache").c_str(), dir.file("fine.mp4/index").c_str());
  blocked.GetRepository().SetProject(project);
  QMQueueItemPreview item(&blocked, project, kept.handle, 0, 1000);
  // Called directly, as Run would use the fixture's engine and its writable cache.
  EXPECT_EQ(Process(job, item, blocked.GetRepository()), kLProcessFailed);
  loop.RunPending();
}

TEST_F(PreviewJobs, AStoppedRenderKeepsWhatItWroteAndTheIndexGrowsOnceASecond) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  TestMainLoop loop;
  const QMClip* video = Import("long.mp4", 60);
  ASSERT_NE(video, nullptr);
  QMTrackClip& placed = Placed(*video, 0, 0);
  QMQueueItemPreview item(&engine, project, placed.handle, 0, placed.GetOut(false));
  engine.GetRepository().SetProject(project);
  LProcessResult result = kLProcessFailed;
  const auto began = std::chrono::steady_clock::now();
  std::atomic<bool> ended{false};
  // The render needs a thread of its own here, because this one has to run the main loop to
  // receive the posts while it goes on.
  std::thread worker([&] {
    result = Process(job, item, engine.GetRepository());
    // Set after the result, so that the wait below also ends when the job finishes or fails
    // without having posted. The result itself is read only after the join.
    ended = true;
  });
  // Stopped once it told of a part written: a fixed wait let a fast machine finish first.
  EXPECT_TRUE(loop.RunUntil([&] { return !posts.regions.empty() || ended; }));
  job.GetAbortSignal().Set();
  worker.join();
  // Bounds the number of posts below: a run of 2.6 seconds may have posted two updates and the
  // final regions, three in all.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  ASSERT_EQ(result, kLProcessStopped);
  loop.RunPending();
  const std::string cached = Cached(item);
  // A test for how the string begins: the cached part must start at 0. Taking off those three
  // characters leaves the end, so "0..4000" gives 4000.
  ASSERT_EQ(cached.rfind("0..", 0), 0u) << cached;
  const int end = std::stoi(cached.substr(3));
  EXPECT_GT(end, 0);
  EXPECT_LT(end, placed.GetOut(false)) << "a part only";
  // The job replaced the length it was asked for with the one it wrote, and that must agree with
  // the index.
  EXPECT_EQ(item.length, end);
  EXPECT_EQ(CacheFolder().size(), 2u) << "its data and index files stay";
  // Updates while rendering (at most one a second) and the final one.
  EXPECT_LE(posts.regions.size(), size_t(seconds) + 1);
  EXPECT_EQ(Regions(*posts.regions.back()), cached);
}

TEST_F(PreviewJobs, ACrossFadeIsCachedWholeAndAHardCutStandingInForATransitionIsNot) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  TestMainLoop loop;
  const QMClip* a = Import("a.mp4", 2);
  const QMClip* b = Import("b.mp4", 2);
  const QMClip* c = Import("c.mp4", 2);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  QMTrackClip& first = Placed(*a, 0, 0);
  // Each clip is placed where the one before it ends, so that both cuts can carry a transition.
  QMTrackClip& second = Placed(*b, 0, first.GetOffsetEnd(true));
  Placed(*c, 0, second.GetOffsetEnd(true));
  QMTrack& track = *project.GetSequence()->GetTrack(project.GetSequence()->GetTrackAtIndex(0, kQMTrackVideo, false));
  LPtr<QMTransitionBase> fade = QMTransitionCreate(2);
  fade->durationa = 500;
  fade->durationb = 500;
  const uint32_t transition = fade->handle;
  track.SetTransition(first.handle, fade);
  LPtr<QMTransitionBase> heart = QMTransitionCreate(24);  // its mask a picture the program ships
  const uint32_t declined = heart->handle;
  track.SetTransition(second.handle, heart);

  QMQueueItemPreview item(&engine, project, transition, -1, -1);
  ASSERT_EQ(Run(item), kLProcessCompleted);
  // The half second on each side of the cut makes one range of 1000, counted from the transition's
  // start.
  EXPECT_EQ(Cached(item), "0..1000");
  ASSERT_TRUE(loop.RunUntil([&] { return !posts.regions.empty(); }));
  loop.RunPending();
  EXPECT_TRUE(posts.regions.back()->clips.DoesExist(first.handle)) << "the clips it joins are redrawn";

  // Without the shipped pictures the heart's renderer declines and the cut stands in.
  const size_t files = CacheFolder().size();
  // Points to a folder that does not exist, and must be set before the job runs. The setting is
  // not tied to this engine, so it is put back right after the run and before the checks.
  LGuiSetResourcesFolder(dir.file("nothing shipped").c_str());
  QMQueueItemPreview cut(&engine, project, declined, -1, -1);
  const LProcessResult result = Run(cut);
  LGuiSetResourcesFolder(nullptr);
  // A cut stored under the transition's id would later be played as if it were the rendered
  // transition, so the job has to fail and leave nothing in the index.
  EXPECT_EQ(result, kLProcessFailed);
  EXPECT_EQ(Cached(cut), "");
  EXPECT_EQ(CacheFolder().size(), files) << "its files went";
  loop.RunPending();
}

// Two Cube Spins, one cached with OpenGL and one on the processor without it: both
// regions read back from the cache as the export draws them without OpenGL.
TEST_F(PreviewJobs, ATransitionsCachedFramesAreTheExportsWithOrWithoutOpenGL) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  TestMainLoop loop;
  // Softened, so that the cache's JPEG pictures (4:2:0) keep within 28 dB of what they
  // were drawn from, where a frame off or a hard cut lies 10 to 15 dB away.
  const QMClip* a = Import("a.mp4", 2, {"-vf", "gblur=sigma=1.5"});
  const QMClip* b = Import("b.mp4", 2, {"-vf", "negate,gblur=sigma=1.5"});
  const QMClip* c = Import("c.mp4", 2, {"-vf", "hflip,gblur=sigma=1.5"});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  QMTrackClip& first = Placed(*a, 0, 0);
  QMTrackClip& second = Placed(*b, 0, first.GetOffsetEnd(true));
  Placed(*c, 0, second.GetOffsetEnd(true));
  QMTrack& track = *project.GetSequence()->GetTrack(project.GetSequence()->GetTrackAtIndex(0, kQMTrackVideo, false));
  std::vector<uint32_t> spins;
  // Each spin is set on the clip before its cut. The middle clip gives 600 at its start and 600 at
  // its end, which fits into its 2000, so the two transitions do not overlap.
  for (QMTrackClip* joined : {&first, &second}) {
    LPtr<QMTransitionBase> spin = QMTransitionCreate(40);
    spin->SetCustomData("2.5 1 1");
    spin->durationa = 600;
    spin->durationb = 600;
    spins.push_back(spin->handle);
    track.SetTransition(joined->handle, spin);
  }
  // Turning it on clears the variable rather than setting it, which leaves the choice to the
  // machine. The reread follows each change, so that the next render goes by it.
  const auto openGL = [](bool on) {
    if (on)
      unsetenv("QUMARA_OPENGL");
    else
      setenv("QUMARA_OPENGL", "0", 1);
    platform::gl::RereadEnvironmentForTests();
  };
  std::vector<std::unique_ptr<QMQueueItemPreview>> items;
  for (size_t i = 0; i < spins.size(); ++i) {
    openGL(i == 1);  // the first with OpenGL where the machine has it
    items.push_back(std::make_unique<QMQueueItemPreview>(&engine, project, spins[i], -1, -1));
    ASSERT_EQ(Run(*items.back()), kLProcessCompleted);
    EXPECT_EQ(Cached(*items.back()), "0..1200");
  }
  // The reference is drawn without OpenGL for both spins, so they are measured against the same
  // pictures.
  openGL(false);
  QMSequenceOpenSourceFlags flags;
  flags.startCaching = false;
  // The export must render the transitions live. If it read the cache, the cached frames would be
  // compared with themselves.
  flags.useCache = false;
  flags.region = false;
  LVideoFormat format = items[0]->format;
  // Keeps the size of the cached frames and changes only the pixel format, so that both pictures
  // have the same number of bytes in the same order.
  format.imageFormat = LImageFormat(LPF_B8G8R8A8, format.imageFormat.width, format.imageFormat.height);
  LVideoSource exported = engine.sourceServices.OpenSequenceVideoSource(*project.GetSequence(), project, format, flags);
  ASSERT_FALSE(exported.Error());
  LProcessInterfaceVoid never;
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i == 0 ? "cached with OpenGL" : "cached on the processor");
    LVideoSource cached = LQMConvertPixelFormat::OpenSource(
        QMCacheVideoSource::OpenSource(items[i]->clipState, engine.GetCacheManager()), LPF_B8G8R8A8);
    ASSERT_FALSE(cached.Error());
    // The cache's 30 frames a second and the sequence's 25 meet every 200 ms.
    const int start = (i == 0 ? first : second).GetOffsetEnd(true) - 600;
    // Cached positions count from the transition's start, the export's from the sequence's. With a
    // first clip ending at 2000 the region starts at 1400, so the cached 200 belongs to the
    // export's 1600. A step of 200 ms is six frames at 30 a second and five at 25.
    for (int position : {200, 400, 600, 800, 1000}) {
      LVideoFrame ours, theirs;
      ASSERT_TRUE(cached.Seek(position));
      ASSERT_TRUE(cached.ReadFrame(never, ours, 0xFFFFFFFFu));
      // Read on from the region's start, as an export reads.
      ASSERT_TRUE(exported.Seek(start));
      do ASSERT_TRUE(exported.ReadFrame(never, theirs, 0xFFFFFFFFu));
      while (theirs.position < start + position);
      ASSERT_EQ(ours.position, position);
      // The loop stops at the first frame at or past the target, so this makes sure that a frame
      // lies exactly there and no neighbour is compared.
      ASSERT_EQ(theirs.position, start + position);
      EXPECT_GT(effecttest::Psnr(effecttest::Bytes(ours.image), effecttest::Bytes(theirs.image)), 28.0)
          << "at " << position;
    }
  }
  // Clears the variable again for tests that follow in the same process.
  openGL(true);
  loop.RunPending();
}

TEST_F(PreviewJobs, ARequestInsideARunningRenderAbortsItAndRunsInstead) {
  // Whether the held render is stopped or has already come to its end when the request
  // arrives depends on how fast the machine renders: both were seen. Kept for a run by hand
  // until the render can be held at a known point.
  GTEST_SKIP();
  // GTEST_SKIP returns from the test, so the steps from here on run only once that line is taken
  // out.
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  TestMainLoop loop;
  const QMClip* video = Import("held.mp4", 30);
  const QMClip* second = Import("second.mp4", 2);
  ASSERT_NE(video, nullptr);
  ASSERT_NE(second, nullptr);
  QMTrackClip& placed = Placed(*video, 0, 0);
  QMTrackClip& beside = Placed(*second, 1, 0);
  // Here the queue's own workers render, unlike in the other tests, and the finished items come
  // back to Posts.
  engine.queues.preview->Start(posts, QMEngine::kPreviewPriority);
  engine.StartGeneratingCache(QMQueueItemPreview(&engine, project, placed.handle, 0, 20000), nullptr, &project);
  engine.StartGeneratingCache(QMQueueItemPreview(&engine, project, beside.handle, -1, -1), nullptr, &project);
  LList<LListablePtr<QMQueueItemPreview>> running;
  ASSERT_TRUE(loop.RunUntil([&] {
    // Emptied on each turn, so that the count is of jobs running at that moment.
    running.Clear();
    Queue().CopyCurrentItems(running);
    return running.GetCount() == 2;
  })) << "both workers busy";
  // Equal to the running render: nothing.
  engine.StartGeneratingCache(QMQueueItemPreview(&engine, project, placed.handle, 0, 20000));
  EXPECT_EQ(Waiting(), std::vector<std::string>{});
  engine.StartGeneratingCache(QMQueueItemPreview(&engine, project, placed.handle, 2000, 3000));
  // Three jobs are to end: the held one stopped, the short one on the other track and the inner
  // request that takes over.
  ASSERT_TRUE(loop.RunUntil([&] { return posts.finished.size() == 3; }));
  engine.queues.preview->StopThreadNow();
  std::vector<std::string> finished = posts.finished;
  // Two workers may finish in either order, so both lists are sorted before they are compared.
  std::sort(finished.begin(), finished.end());
  const std::string whole = "0.." + std::to_string(beside.GetOut(false)) + ":0";
  std::vector<std::string> expected{whole, "0..20000:1", "2000..3000:0"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(finished, expected) << "the held render was stopped";
}

}  // namespace
