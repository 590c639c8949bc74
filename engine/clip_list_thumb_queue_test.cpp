/*
 * Checks the thumbnail queue against a real engine whose cache lies in a temporary folder. Badge
 * strips are compared as text, one character per column, and made pictures by their pixels. The
 * job tests hand the project to the engine's repository and then call Process directly, so the
 * outcome does not depend on the queue's workers. One test goes through the queue itself, to see
 * the order of the waiting jobs and the removal of one.
 */
#include "engine/clip_list_thumb_queue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "llib/media/media_test_support.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_blank.h"
#include "project/media_import.h"
#include "project/clip_sound.h"
#include "project/clip_text.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "ui/peak_file_test_support.h"

namespace {

class NoReceiver : public LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

// Both helpers step 4 bytes per pixel in blue, green, red, alpha order and check no bounds, so
// they fit 32-bit pictures only.
uint8_t Alpha(const LImageBuffer& image, int x, int y) { return image.GetPictureRow(y)[4 * x + 3]; }
const uint8_t* Pixel(const LImageBuffer& image, int x, int y) { return image.GetPictureRow(y) + 4 * x; }

// The columns of a strip's first row that are covered.
std::string Covered(const LImageBuffer& strip) {
  // The text is as long as the strip is wide, so comparing it checks the width too.
  std::string columns;
  for (int x = 0; x < strip.GetWidth(); ++x) columns += Alpha(strip, x, 0) != 0 ? '#' : '.';
  return columns;
}

class ClipListThumbs : public testing::Test {
protected:
  // The engine's constructor uses dir and receiver, so both must stay declared before it;
  // destroyed in reverse order, they also outlive it.
  ClipListThumbs() : engine(receiver, {}, dir.file("cache").c_str(), dir.file("cache/index").c_str()) {
    std::filesystem::create_directories(dir.file("cache"));
  }
  QMClipListThumbFramesQueue& Queue() { return *engine.GetClipListThumbQueue(); }

  qmtest::TempDir dir;
  NoReceiver receiver;
  QMEngine engine;
  QMProject project{true};
};

TEST_F(ClipListThumbs, BadgeStripsByKind) {
  const std::string icon(18, '#');
  auto* stereo = new QMClipVideo;
  stereo->stereoFormat = 2;
  stereo->SetLinkedClip(77);
  auto* plain = new QMClipVideo;
  auto* sequence = new QMSequence;
  sequence->SetLinkedClip(5);
  QMClipText text;
  // With 18 + 28 + 18 + 30 + 18 = 112 columns the badges start at 0, 46 and 94. The sequence has
  // no stereoscopic badge, yet its linked one stays at 18 + 76 = 94. A strip with the type badge
  // alone is just 18 wide, hence no dots after it.
  struct Case {
    const QMClip* clip;
    std::string covered;
  } cases[] = {
      {stereo, icon + std::string(28, '.') + icon + std::string(30, '.') + icon},
      {plain, icon},
      {sequence, icon + std::string(76, '.') + icon},
      {&text, icon},
  };
  for (const Case& c : cases) {
    LImageBuffer strip;
    ASSERT_TRUE(Queue().GetOverlayForThumb(strip, c.clip));
    EXPECT_EQ(strip.GetHeight(), 21);
    EXPECT_EQ(Covered(strip), c.covered) << c.clip->GetType();
  }
  QMClipBlank blank;
  QMClipSound sound;
  LImageBuffer none;
  EXPECT_FALSE(Queue().GetOverlayForThumb(none, &blank));
  EXPECT_FALSE(Queue().GetOverlayForThumb(none, &sound));
  EXPECT_FALSE(none.IsValid());
  delete stereo;
  delete plain;
  delete sequence;
}

TEST_F(ClipListThumbs, TwoWorkersBuildOneStripOnce) {
  QMClipText text;
  // Both threads together ask 40 times for the one text strip. The count is read after both joins,
  // when neither can still be building.
  auto ask = [&] {
    LImageBuffer strip;
    for (int i = 0; i < 20; ++i) Queue().GetOverlayForThumb(strip, &text);
  };
  std::thread one(ask), two(ask);
  one.join();
  two.join();
  EXPECT_EQ(Queue().GetBuiltStripCount(), 1);
}

TEST_F(ClipListThumbs, APortraitImageIsCentredOnTheCheckerboard) {
  // Fitting 63 x 112 into 112 x 63 scales by 63 / 112, so the width becomes 63 x 63 / 112 = 35.4,
  // cut to 35. The 77 columns left over split into 38 on the left and 39 on the right.
  LImageBuffer portrait(LImageFormat(LPF_B8G8R8A8, 63, 112));
  for (int y = 0; y < 112; ++y)
    for (int x = 0; x < 63; ++x) {
      uint8_t* p = portrait.GetPictureRow(y) + 4 * x;
      p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;  // blue
    }
  LProcessInterfaceVoid process;
  LImageBuffer out;
  ASSERT_EQ(GenerateThumbframeFromImage(process, portrait, out), kLProcessCompleted);
  ASSERT_EQ(out.GetWidth(), 112);
  ASSERT_EQ(out.GetHeight(), 63);
  std::string row;
  // Full blue without red tells the picture from the greys, whose channels are equal. An edge
  // column mixed with the background would fail the match.
  for (int x = 0; x < 112; ++x) row += Pixel(out, x, 30)[0] == 255 && Pixel(out, x, 30)[2] == 0 ? 'b' : '.';
  EXPECT_EQ(row, std::string(38, '.') + std::string(35, 'b') + std::string(39, '.'));
  for (int x : {0, 3}) EXPECT_EQ(Alpha(out, x, 0), 255);
  EXPECT_NE(Pixel(out, 0, 0)[0], Pixel(out, 3, 0)[0]);  // squares of 3 pixels in two greys
}

TEST_F(ClipListThumbs, AJobForAVideoClipAndForAClipDeletedFirst) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  const std::string path = dir.file("clip.mp4");
  // 320 x 180 has the same 16:9 shape as 112 x 63, so the frame fills the thumbnail without a
  // letterbox.
  ASSERT_TRUE(mediatest::MakeMedia(path, mediatest::Join({mediatest::Pattern("320x180", "25", 2), {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "10"}})));
  LProcessInterfaceVoid process;
  QMProcessAddMediaFile add(project, engine, path.c_str(), 0, 0, 0);
  ASSERT_EQ(Process(process, add), kLProcessCompleted);
  QMClip& video = *project.GetProjectClip(add.lastAdded);
  engine.GetRepository().SetProject(project);
  QMQueueItemClipListThumbFrames job(&engine, video.handle, 1000, &Queue());
  ASSERT_EQ(Process(process, job, engine.GetRepository()), kLProcessCompleted);
  ASSERT_TRUE(job.picture.IsValid());
  EXPECT_EQ(job.picture.GetWidth(), 112);
  EXPECT_EQ(job.picture.GetHeight(), 63);
  EXPECT_EQ(job.picture.GetPixelFormat(), LPF_B8G8R8A8);
  // The video badge at the bottom left, the frame above it opaque.
  const uint8_t* badge = Pixel(job.picture, 0, 62);
  EXPECT_EQ(std::vector<int>(badge, badge + 4), (std::vector<int>{0xC8, 0x6E, 0x35, 255}));
  // The strip covers rows 42 to 62 (63 - 21 = 42), so row 20 shows the video frame.
  EXPECT_GE(Alpha(job.picture, 60, 20), 250);

  // The job takes the handle while the clip still exists, as one waiting in the queue would; the
  // clip is gone by the time it runs.
  QMQueueItemClipListThumbFrames gone(&engine, video.handle, 0, &Queue());
  project.DeleteClip(video.handle);
  engine.GetRepository().SetProject(project);
  EXPECT_EQ(Process(process, gone, engine.GetRepository()), kLProcessFailed);
  EXPECT_FALSE(gone.picture.IsValid());
  EXPECT_TRUE(QMQueueItemClipListThumbFrames(&engine, 3, 10, nullptr) == QMQueueItemClipListThumbFrames(&engine, 3, 20, nullptr));
}

TEST_F(ClipListThumbs, JobsMoveIntoTheQueueOldestFirstAndCancelTakesOneOut) {
  LList<QMQueueItemClipListThumbFrames> jobs;
  // The jobs are made with a null engine; starting them fills it in, which the loop over the
  // waiting copies checks.
  for (uint32_t clip : {11u, 12u, 13u}) jobs.AddBottom(new QMQueueItemClipListThumbFrames(nullptr, clip, 0, nullptr));
  engine.StartGeneratingClipListThumbFrames(jobs, project);
  EXPECT_TRUE(jobs.IsEmpty());
  CancelThumbsBuildingFor(engine, 12);
  LList<QMQueueItemClipListThumbFrames> waiting;
  Queue().CopyWaitingItems(waiting);
  std::string order;
  for (const auto& job : waiting) {
    order += std::to_string(job.clipHandle) + " ";
    EXPECT_EQ(job.engine, &engine);
  }
  EXPECT_EQ(order, "13 11 ");  // the dispatcher takes from the end
}

}  // namespace

namespace {

TEST_F(ClipListThumbs, ASilentSoundDrawsOnlyTheCentreLineOnceItsPeaksAreCached) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  const std::string wave = dir.file("silence.wav");
  ASSERT_TRUE(mediatest::MakeMedia(wave, {"-f", "lavfi", "-i", "anullsrc=r=48000:cl=mono", "-t", "2"}));
  QMClipSound& sound = qmtest::AddMedia<QMClipSound>(project, 2000);
  sound.SetFilePath(wave.c_str());
  QMCacheManager& cache = engine.GetCacheManager();
  // Enters the wave as decoded sound under a key of cache kind and path fingerprint. The file must
  // be filled between CreateCacheFile, which supplies its path, and AddCacheFile, which enters it
  // in the cache.
  QMCacheID data;
  QMCacheManager::GetCacheID(QMClipState(), kQMCacheTypeSoundData, data);
  QMCacheManager::AppendFingerprint(data.clipState.text, wave.c_str());
  QMCacheFile dataFile;
  ASSERT_TRUE(cache.CreateCacheFile(data, dataFile));
  std::filesystem::copy_file(wave, dataFile.dataFilePath.GetString(), std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(cache.AddCacheFile(dataFile));
  engine.GetRepository().SetProject(project);
  LProcessInterfaceVoid process;

  // The decoded sound is already cached here, so the failure shows that the job does not work out
  // missing peaks from it.
  QMQueueItemClipListThumbFrames early(&engine, sound.handle, 0, &Queue());
  EXPECT_EQ(Process(process, early, engine.GetRepository()), kLProcessFailed);  // no peak file yet

  QMCacheID peaks;
  QMCacheManager::GetCacheID(QMClipState(), kQMCacheTypeSoundPeaks, peaks);
  QMCacheManager::AppendFingerprint(peaks.clipState.text, wave.c_str());
  QMCacheFile peakFile;
  ASSERT_TRUE(cache.CreateCacheFile(peaks, peakFile));
  ASSERT_TRUE(trackviewtest::WritePeakFile(wave.c_str(), peakFile.dataFilePath.GetString()));
  ASSERT_TRUE(cache.AddCacheFile(peakFile));
  QMQueueItemClipListThumbFrames job(&engine, sound.handle, 0, &Queue());
  ASSERT_EQ(Process(process, job, engine.GetRepository()), kLProcessCompleted);
  // Rows 29 and 31 hold the line to a thickness of one pixel; 0 and 62 are the picture's edges. A
  // pixel of neither exact colour becomes a question mark and fails the row.
  for (int y : {0, 29, 30, 31, 62}) {
    std::string row;
    for (int x = 0; x < 112; ++x) {
      const uint8_t* p = Pixel(job.picture, x, y);
      row += p[0] == 85 && p[1] == 58 && p[2] == 50 ? 'l' : p[0] == 255 && p[1] == 255 && p[2] == 255 ? 'w' : '?';
    }
    EXPECT_EQ(row, std::string(112, y == 30 ? 'l' : 'w')) << y;
  }
}

}  // namespace
