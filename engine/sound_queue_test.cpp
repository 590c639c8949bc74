/*
 * Runs the sound cache job on files made by ffmpeg and sox in a temporary folder, and measures
 * what it leaves in the cache with outside tools. Most tests call Process on their own thread
 * through the fixture's job interface, then find the cached files through the same item. The
 * progress and parallel tests get their results as notifications instead, so they must run a main
 * loop until the expected number has arrived. Normalising is a stored user setting, so a test that
 * turns it on turns it off again for those that follow.
 */
#include "engine/sound_queue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/queue_item_notify_custom_data.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/process_interface_void.h"
#include "llib/unix/thread.h"
#include "platform/main_queue/test_main_loop.h"
#include "project/clip_sound.h"
#include "project/project_test_support.h"
#include "testsupport/test_support.h"

namespace {

// Never started: it only carries a stop request, which StopThreadSoon sets and the job sees
// through its stop source.
struct NeverRun : LThread {
  void ThreadFunction() override {}
};

// Keeps every progress percent posted and frees what the post hands over.
class Percents : public LQueuedNotifyDataHandler {
public:
  // Called while the test runs its loop. The kind is checked first, because the cast below holds
  // only for custom data, and sound progress is the only custom data posted in this test.
  void EvQueuedNotifyData(unsigned, const void* data, unsigned long) override {
    const auto& record = *static_cast<const QMProcessQueueNotificationData*>(data);
    if (record.kind != QMProcessQueueNotificationData::kCustomData)
      return;
    auto* progress = static_cast<QMQueueItemNotifyCustomDataSoundProgress*>(record.customData);
    percents.push_back(progress->percent);
    // 1 when the posted set names the clip under test, so this list runs parallel to percents.
    clips.push_back(progress->clips.DoesExist(clip) ? 1u : 0u);
    delete progress;
  }
  std::vector<int> percents;
  std::vector<unsigned> clips;
  // Handle to look for in each post; it must be set before the loop runs.
  uint32_t clip = 0;
};

// The order of the members matters: dir comes first because cache takes its paths from it, and
// sender and stopper come before job, which is given both, so they also outlive it.
class SoundJob : public testing::Test {
protected:
  // No queue runs around a direct call of Process, so the stop source and the notification record
  // that a job reports through are set here by hand. The folder must exist before the first job
  // writes into it.
  SoundJob() : cache(dir.file("cache").c_str(), dir.file("cache/index").c_str()), job(sender, 2) {
    std::filesystem::create_directories(dir.file("cache"));
    job.SetStopSource(&stopper);
    job.SetRecord(&record);
  }

  static bool Tools() {
    return qmtest::RequireTool("ffmpeg") && qmtest::RequireTool("soxi") && qmtest::RequireTool("sox");
  }
  // A tone made by ffmpeg: seconds long, at rate with channels, in the file's format.
  std::string Tone(const std::string& name, int rate, int channels, double seconds) {
    std::string path = dir.file(name);
    auto r = qmtest::RunTool({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                              "sine=frequency=440:sample_rate=" + std::to_string(rate) + ":duration=" +
                                  std::to_string(seconds),
                              "-ac", std::to_string(channels), path});
    // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value. The
    // path is returned even when ffmpeg failed.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return path;
  }
  // The item has no engine and borrows the fixture's cache manager, so it must not outlive the
  // test. A padded value of -1 leaves the sound at its own length.
  QMQueueItemSound Item(const std::string& path, bool decoderFirst, int padded = -1) {
    QMQueueItemSound item(nullptr, path.c_str(), &cache, padded);
    item.decoderFirst = decoderFirst;
    return item;
  }
  std::string Soxi(const char* option, const std::string& path) {
    auto r = qmtest::RunTool({"soxi", option, path});
    // Cuts at the first line end. Output without one is returned whole, and an empty answer makes
    // std::stod throw in the callers that expect a number.
    return r.out.substr(0, r.out.find('\n'));
  }
  // The index lies in the same folder and is left out, so an empty list means that no data, peaks
  // or partly written file remains.
  std::vector<std::string> CacheFolder() {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir.file("cache")))
      if (e.path().filename() != "index")
        names.push_back(e.path().filename());
    return names;
  }
  // The lookup fills both paths together, so the one not wanted is fetched and dropped. Each
  // buffer has the 260 bytes that the lookup expects.
  std::string PeaksPath(const QMQueueItemSound& item) {
    char data[260] = {}, peaks[260] = {};
    EXPECT_TRUE(item.GetExistingCacheFilesPaths(data, peaks));
    return peaks;
  }
  std::string DataPath(const QMQueueItemSound& item) {
    char data[260] = {}, peaks[260] = {};
    EXPECT_TRUE(item.GetExistingCacheFilesPaths(data, peaks));
    return data;
  }

  qmtest::TempDir dir;
  QMCacheManager cache;
  QMProcessQueueDataRepository repository;
  LQueuedNotifyDataSender sender;
  NeverRun stopper;
  QMProcessQueueInterface job;
  QMProcessQueueNotificationData record;
};

// Correlation and level ratio of the cached samples against sox's conversion of the file,
// over the sum of the channels: sox shares channels out by their order, not as speakers.
std::string CompareWithSox(const std::string& cached, const std::string& reference) {
  // Both files must be 16-bit stereo. The first 2400 frames and the last 4800 of the shorter file
  // are left out: of 96000 frames, 2400 to 91199 are compared. Nothing lines the two up, so a
  // shift lowers the correlation; a 440 Hz tone at 48000 Hz has a period of about 109 frames, and
  // a quarter of that already brings it near zero.
  auto r = qmtest::RunTool(
      {"/usr/bin/python3", "-c",
       "import sys,wave,numpy as n\n"
       "def r(p):\n w=wave.open(p);return n.frombuffer(w.readframes(w.getnframes()),'<i2').astype(float).reshape(-1,2).sum(1)\n"
       "a,b=r(sys.argv[1]),r(sys.argv[2]);k=min(len(a),len(b))-4800;a,b=a[2400:k],b[2400:k]\n"
       "print('%.4f %.4f'%(n.corrcoef(a,b)[0,1],n.sqrt((a*a).mean()/(b*b).mean())))",
       cached, reference});
  return r.out;
}

// The largest difference between the peaks file and peaks computed from the cached WAVE:
// per 256 frames and channel the largest sample and the deepest one, as bytes of 20-bit
// magnitudes (the 16-bit samples carry four bits less, so one step of rounding).
std::string ComparePeaks(const std::string& wave, const std::string& peaks) {
  // A sample of 16384 becomes 262144 and gives the byte 128; one of -32768 would give 256 and is
  // held at 255. A short last block counts as a whole one. Two seconds of stereo are 375 blocks of
  // four bytes, 1500 in all. It prints the difference in length, then the largest difference
  // between bytes.
  auto r = qmtest::RunTool(
      {"/usr/bin/python3", "-c",
       "import sys,wave,numpy as n\n"
       "w=wave.open(sys.argv[1]);c=w.getnchannels()\n"
       "a=n.frombuffer(w.readframes(w.getnframes()),'<i2').astype(n.int64).reshape(-1,c)*16\n"
       "out=[]\n"
       "for b in range(0,len(a),256):\n"
       " x=a[b:b+256]\n"
       " for ch in range(c): out+= [min(255,max(0,x[:,ch].max())>>11), min(255,max(0,-x[:,ch].min())>>11)]\n"
       "p=n.frombuffer(open(sys.argv[2],'rb').read(),n.uint8).astype(int)\n"
       "print(len(p)-len(out), int(n.abs(p-n.array(out)).max()))",
       wave, peaks});
  return r.out;
}

TEST_F(SoundJob, DecodedFilesAreCachedAtTheProjectsRateAndChannels) {
  if (!Tools())
    GTEST_SKIP();
  struct Case {
    const char* name;
    int rate, channels;
    bool decoderFirst;
    double level;  // against sox; 0: the library's mix matrix decides
  } cases[] = {
      {"six.flac", 44100, 6, true, 0},
      // Mixed up as a centre speaker: 3 dB down in each side.
      {"mono.flac", 44100, 1, true, 0.707},
      // No mix from the job: the pump copies the channel into both sides.
      {"plain.wav", 44100, 1, false, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Tone(c.name, c.rate, c.channels, 2);
    QMQueueItemSound item = Item(path, c.decoderFirst);
    ASSERT_EQ(Process(job, item, repository), kLProcessCompleted) << job.GetErrorText();
    std::string data = DataPath(item);
    // The repository was given no project, so 48000 Hz stereo is what the job uses without one.
    // Each source is at 44100 Hz, so each case also goes through a rate conversion.
    EXPECT_EQ(Soxi("-r", data), "48000");
    EXPECT_EQ(Soxi("-c", data), "2");
    EXPECT_EQ(Soxi("-b", data), "16");
    EXPECT_NEAR(std::stod(Soxi("-D", data)), 2.0, 0.01);
    EXPECT_TRUE(cache.IsSoundCached(path.c_str()));
    // The index on disk holds both entries.
    QMCacheManager reread(dir.file("cache").c_str(), dir.file("cache/index").c_str());
    LProcessInterfaceVoid quiet;
    ASSERT_TRUE(reread.LoadFromFile(quiet));
    EXPECT_TRUE(reread.IsSoundCached(path.c_str()));
    int lengthDifference = -1, largest = -1;
    // The count is asserted first: if the script failed and printed nothing, the starting values
    // of -1 must not be judged as results.
    ASSERT_EQ(std::sscanf(ComparePeaks(data, PeaksPath(item)).c_str(), "%d %d", &lengthDifference, &largest), 2);
    EXPECT_EQ(lengthDifference, 0);
    EXPECT_LE(largest, 1);
    std::string reference = dir.file(std::string(c.name) + ".ref.wav");
    ASSERT_EQ(qmtest::RunTool({"sox", path, "-r", "48000", "-c", "2", "-b", "16", reference}).exitCode, 0);
    double correlation = 0, level = 0;
    ASSERT_EQ(std::sscanf(CompareWithSox(data, reference).c_str(), "%lf %lf", &correlation, &level), 2);
    EXPECT_GT(correlation, 0.99);
    // Sox copies a mono sample s into both sides, a sum of 2s. The centre mix gives 0.707s in each
    // side, a sum of 1.414s, hence the ratio 0.707; a plain copy gives 1.
    if (c.level != 0) {
      EXPECT_NEAR(level, c.level, 0.03);
    }
  }
}

// An AAC file's last frame decodes to 1024 samples, of which its packet lasts only part:
// the cache holds the length ffprobe gives the stream, without the encoder's padding.
TEST_F(SoundJob, AnAACFileIsCachedToItsStreamsLength) {
  if (!Tools())
    GTEST_SKIP();
  const std::string path = dir.file("tone.m4a");
  auto made = qmtest::RunTool({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                               "sine=frequency=440:sample_rate=48000:duration=1.01", "-ac", "2", "-c:a", "aac", path});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  auto probe = qmtest::RunTool({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                "stream=duration_ts", "-of", "default=nw=1:nk=1", path});
  // 1.01 seconds at 48000 Hz are 48480 samples, that is 47 frames of 1024 and 352 samples more. A
  // cache made of whole frames could therefore not have this length. Checking the stream first
  // keeps a different encoding from looking like a fault of the job.
  ASSERT_EQ(probe.out, "48480\n");
  QMQueueItemSound item = Item(path, true);
  ASSERT_EQ(Process(job, item, repository), kLProcessCompleted) << job.GetErrorText();
  EXPECT_EQ(Soxi("-s", DataPath(item)), "48480");
}

TEST_F(SoundJob, PaddingAddsSilenceAndCachedFilesAreNotWrittenAgain) {
  if (!Tools())
    GTEST_SKIP();
  std::string path = Tone("eight.wav", 48000, 2, 8);
  QMQueueItemSound item = Item(path, true, 10000);
  ASSERT_EQ(Process(job, item, repository), kLProcessCompleted);
  std::string data = DataPath(item);
  EXPECT_NEAR(std::stod(Soxi("-D", data)), 10.0, 0.001);
  // Starts 10 ms after the eight seconds of sound, so only padding is measured. Sox writes the
  // stat report to its error output, which is why err is searched.
  auto tail = qmtest::RunTool({"sox", data, "-n", "trim", "8.01", "stat"});
  EXPECT_NE(tail.err.find("Maximum amplitude:     0.000000"), std::string::npos) << tail.err;

  struct stat before{};
  ASSERT_EQ(stat(data.c_str(), &before), 0);
  // A fresh item for the same file and padding: the job has to find the existing files through the
  // cache, not through anything kept in the first item.
  QMQueueItemSound again = Item(path, true, 10000);
  ASSERT_EQ(Process(job, again, repository), kLProcessCompleted);
  struct stat after{};
  ASSERT_EQ(stat(data.c_str(), &after), 0);
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
  // One data file and one peaks file, with no second pair from the repeated job.
  EXPECT_EQ(CacheFolder().size(), 2u);
  // Held by the job: the cache clearing's exclusive probe passes them by.
  EXPECT_NE(qmtest::RunTool({"flock", "-n", "-x", data, "true"}).exitCode, 0);
}

TEST_F(SoundJob, NormalisedSoundPeaksAtFullScaleWithoutClipping) {
  if (!Tools())
    GTEST_SKIP();
  std::string quiet = dir.file("quiet.wav");
  // Without dither: sox's dither differs from run to run, and amplified tenfold its noise alone
  // decided whether two samples at a peak reached full scale.
  ASSERT_EQ(qmtest::RunTool({"sox", "-D", "-n", "-r", "48000", "-c", "2", "-b", "16", quiet, "synth", "2", "sine",
                             "440", "vol", "0.1"}).exitCode, 0);
  ASSERT_TRUE(LUserSettingSet<bool>("Settings", "AudioNormalize", true));
  QMQueueItemSound item = Item(quiet, true);
  // EXPECT lets the test go on after a failure, so that the next line still turns the setting off.
  EXPECT_EQ(Process(job, item, repository), kLProcessCompleted);
  ASSERT_TRUE(LUserSettingSet<bool>("Settings", "AudioNormalize", false));
  auto r = qmtest::RunTool(
      {"/usr/bin/python3", "-c",
       "import sys,wave,numpy as n\n"
       "w=wave.open(sys.argv[1]);a=n.abs(n.frombuffer(w.readframes(w.getnframes()),'<i2').astype(int))\n"
       "m=a>=32767;print(a.max(),int((m[1:]&m[:-1]).sum()))",
       DataPath(item)});
  // The samples are interleaved, so a single frame at full scale in both sides already counts as
  // one pair. Two separate frames give two pairs and pass; two frames in a row give three and
  // fail.
  int peak = 0, clippedRuns = -1;
  ASSERT_EQ(std::sscanf(r.out.c_str(), "%d %d", &peak, &clippedRuns), 2) << r.err;
  EXPECT_GT(peak, 32000);
  EXPECT_LE(clippedRuns, 2);
}

TEST_F(SoundJob, FailuresAndStopsLeaveNothingInTheCache) {
  std::string junk = dir.file("junk.wav");
  ASSERT_TRUE(qmtest::WriteFile(junk, "no sound in here"));
  // Needs no tools, so it comes before the skip. Both decoder orders must fail on a file that
  // holds no sound.
  for (bool decoderFirst : {false, true}) {
    QMQueueItemSound item = Item(junk, decoderFirst);
    EXPECT_EQ(Process(job, item, repository), kLProcessFailed);
  }
  EXPECT_TRUE(CacheFolder().empty());
  EXPECT_FALSE(cache.IsSoundCached(junk.c_str()));

  if (!Tools())
    GTEST_SKIP();
  std::string path = Tone("tone.wav", 48000, 2, 1);
  for (bool normalize : {false, true}) {
    SCOPED_TRACE(normalize);
    ASSERT_TRUE(LUserSettingSet<bool>("Settings", "AudioNormalize", normalize));
    // The stop is requested before Process begins. Without normalising it meets the pass that
    // writes the cache, with it the pass that measures, and neither may leave a file.
    stopper.StopThreadSoon();
    QMQueueItemSound item = Item(path, true);
    EXPECT_EQ(Process(job, item, repository), kLProcessStopped);
    EXPECT_TRUE(CacheFolder().empty());
  }
  ASSERT_TRUE(LUserSettingSet<bool>("Settings", "AudioNormalize", false));
}

TEST_F(SoundJob, ProgressIsPostedInWholePerCentStepsWithTheClipsOfTheFile) {
  TestMainLoop loop;
  Percents percents;
  sender.SetQueuedNotifyDataHandler(&percents);
  QMProject project;
  auto& clip = qmtest::AddMedia<QMClipSound>(project, 1000);
  // The clip is matched to the item by this path. The file need not exist, because only the
  // progress interface is used and nothing is decoded.
  clip.SetFilePath("/media/song.wav");
  percents.clip = clip.handle;
  repository.SetProject(project);
  QMQueueItemSound item = Item("/media/song.wav", false);
  QMSoundQueueSubProcessInterface progress(job, item, repository);
  // 0.005 is below one per cent, 0.019 is less than a whole step after 0.012, and 0.02 goes
  // backwards, so only 0.012, 0.03 and 1.0 are posted.
  for (double p : {0.005, 0.012, 0.019, 0.03, 0.02, 1.0})
    progress.SetProgress(p);
  ASSERT_TRUE(loop.RunUntil([&] { return percents.percents.size() == 3; }));
  EXPECT_EQ(percents.percents, (std::vector<int>{1, 3, 100}));
  EXPECT_EQ(percents.clips, (std::vector<unsigned>{1, 1, 1}));
}

// The main window's side of the queue: the results of finished jobs by file.
class Finished : public LQueuedNotifyDataHandler {
public:
  void EvQueuedNotifyData(unsigned, const void* data, unsigned long) override {
    const auto& record = *static_cast<const QMProcessQueueNotificationData*>(data);
    if (record.kind == QMProcessQueueNotificationData::kCustomData)
      delete record.customData;
    if (record.kind != QMProcessQueueNotificationData::kFinished)
      return;
    // The finished record hands the item over to the handler. Its path is copied into the results
    // before the item is deleted.
    auto* item = static_cast<QMQueueItemSound*>(record.item);
    results.emplace_back(item->filePath, record.result);
    delete item;
  }
  std::vector<std::pair<std::string, LProcessResult>> results;
};

TEST_F(SoundJob, ParallelJobsEachLeaveAUsableCache) {
  if (!Tools())
    GTEST_SKIP();
  TestMainLoop loop;
  Finished finished;
  std::vector<std::string> files = {Tone("a.flac", 44100, 6, 3), Tone("b.wav", 22050, 1, 3), Tone("c.flac", 48000, 2, 3)};
  {
    // The inner scope ends the queue, and with it the dispatcher, before the cache is examined.
    // The loop has to run inside it, since the results arrive while the queue is alive.
    QMSoundQueue queue(repository, 8);
    queue.SetQueuedNotifyDataHandler(&finished);
    ASSERT_TRUE(queue.Start(0));
    // The last file twice: both jobs must end with a cache that plays.
    for (const std::string* f : {&files[0], &files[1], &files[2], &files[2]})
      queue.AddItem(new QMQueueItemSound(Item(*f, true)), false);
    ASSERT_TRUE(loop.RunUntil([&] { return finished.results.size() == 4; }));
  }
  for (auto& [path, result] : finished.results)
    EXPECT_EQ(result, kLProcessCompleted) << path;
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    EXPECT_TRUE(cache.IsSoundCached(f.c_str()));
    QMQueueItemSound item = Item(f, true);
    // This item never went through Process, so the file's fingerprint is appended to its state by
    // hand before the lookup. The other tests look up with the item they processed and need no
    // such step.
    QMCacheManager::AppendFingerprint(item.clipState.text, f.c_str());
    EXPECT_NEAR(std::stod(Soxi("-D", DataPath(item))), 3.0, 0.01);
  }
}

TEST(SoundItem, EqualByClipStateAndPath) {
  QMQueueItemSound a(nullptr, "/a.wav", nullptr, -1), b(a), c(nullptr, "/b.wav", nullptr, -1);
  EXPECT_TRUE(a == b);
  // A copy gets a handle of its own, and equality takes no account of it.
  EXPECT_NE(a.handle, b.handle);
  EXPECT_FALSE(a == c);
  b.clipState.text = "&filename=x";
  EXPECT_FALSE(a == b);
  // Of 400 characters 259 are kept, which leaves the last of the 260 bytes for the terminator.
  std::string longPath(400, 'p');
  QMQueueItemSound cut(nullptr, longPath.c_str(), nullptr, -1);
  EXPECT_EQ(std::string(cut.filePath), std::string(259, 'p'));
}

}  // namespace
