/*
 * Runs media imports on small generated files and checks what they leave behind: clips in the
 * project, items waiting in the engine's queues, cache files, log entries and usage settings. The
 * fixture gives a test its own temporary folder, engine and project, and its helpers call ffmpeg
 * or convert to make the input. An import is called directly, so its results can be checked as
 * soon as it returns. The jobs it queues do not run by themselves here: a new clip stays in
 * processing state 1 until the test runs the job or sets the state to 0. The log, the settings and
 * the index converter are shared by the whole process, so tests clear, measure or restore them.
 */
#include "engine/media_import.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/image_queue.h"
#include "engine/image_video_source_base.h"
#include "engine/sound_queue.h"
#include "engine/video_index_import.h"
#include "llib/media/media_test_support.h"
#include "llib/media/preview_format.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/usage_statistics.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/thread.h"
#include "project/add_files_log.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_file_open.h"
#include "project/project_load_job.h"
#include "project/project_file_verifier.h"
#include "project/project_file_write.h"
#include "project/project_file_test_support.h"
#include "testsupport/test_support.h"

// Last: Qt's keyword macros would clash with names of the headers above.
#include <QMimeData>
#include <QUrl>

namespace {

// Drops the engine's notifications, so nothing that arrives through this handler changes a project
// during a test.
class NoReceiver : public LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

// Exists so that the job interface has a thread object as its stop source. The fixture does not
// start it.
struct NeverRun : LThread {
  void ThreadFunction() override {}
};

class MediaImport : public testing::Test {
protected:
  // The engine is given its cache paths before the folder exists; the body creates the folder
  // before a test imports anything. The log is static and outlives a fixture, so it is cleared
  // here, or entries of an earlier test would be counted in this one.
  MediaImport() : engine(handler, {}, dir.file("cache").c_str(), dir.file("cache/index").c_str()), job(sender, 2) {
    std::filesystem::create_directories(dir.file("cache"));
    job.SetStopSource(&stopper);
    job.SetRecord(&record);
    QMAddFilesLog::Clear();
  }

  // Puts the joined inputs first and the options after them, so the options apply to the output
  // file. A failure is reported with EXPECT because gtest's ASSERT macros cannot be used in a
  // function that returns a value; the path is returned even then.
  std::string Make(const std::string& name, const std::vector<std::vector<std::string>>& inputs,
                   const std::vector<std::string>& options = {}) {
    std::string path = dir.file(name);
    std::vector<std::string> args = mediatest::Join(inputs);
    args.insert(args.end(), options.begin(), options.end());
    EXPECT_TRUE(mediatest::MakeMedia(path, args));
    return path;
  }
  // Makes a two-second H.264 picture of 320x240 at 25 frames a second, which is 50 frames, with an
  // optional 48000 Hz tone. The option -g 10 puts key frames at most 10 frames apart, or 0.4
  // seconds.
  std::string Movie(const std::string& name, bool withSound) {
    std::vector<std::vector<std::string>> inputs = {mediatest::Pattern("320x240", "25", 2)};
    if (withSound) inputs.push_back(mediatest::Tone(48000, 2));
    return Make(name, inputs, {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "10"});
  }
  std::string Still(const std::string& name, const std::string& size) {
    std::string path = dir.file(name);
    auto r = qmtest::RunTool({"convert", "-size", size, "xc:red", path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return path;
  }

  // The path argument is ignored: the file that is imported is the one data was constructed with.
  // Callers must therefore give both the same path.
  LProcessResult Import(const std::string&, QMProcessAddMediaFile& data) {
    LProcessInterfaceVoid quiet;
    return Process(quiet, data);
  }

  // The cast is unchecked. It relies on the engine having created this slot as a QMEngineQueueOf
  // for the same queue type.
  QMSoundQueue& Sounds() { return static_cast<QMEngineQueueOf<QMSoundQueue>*>(engine.queues.sound.get())->queue; }
  QMImageQueue& Images() { return static_cast<QMEngineQueueOf<QMImageQueue>*>(engine.queues.image.get())->queue; }
  // Works on a copy of the waiting items, so the queue itself is left as it was. The paths keep
  // the order of that copy, and several tests compare this order.
  std::vector<std::string> WaitingSoundPaths() {
    LList<QMQueueItemSound> items;
    Sounds().CopyWaitingItems(items);
    std::vector<std::string> paths;
    for (const QMQueueItemSound& item : items) paths.push_back(item.filePath);
    return paths;
  }

  // atof gives 0 for text that is not a number, so a stream without a duration shows up as a
  // length of 0 rather than as an error.
  static double ProbeSeconds(const std::string& path, const std::string& stream) {
    return std::atof(mediatest::ProbeStream(path, stream, "duration").c_str());
  }

  // Must stay ahead of the engine: members are constructed in the order of declaration, and the
  // engine's paths are built from this folder. Destruction runs the other way, so the engine is
  // gone before the folder object is.
  qmtest::TempDir dir;
  NoReceiver handler;
  QMEngine engine;
  QMProject project;
  LQueuedNotifyDataSender sender;
  NeverRun stopper;
  // Declared after sender because its construction uses it.
  QMProcessQueueInterface job;
  QMProcessQueueNotificationData record;
};

// The files are not created, so the answers have to come from the names. Upper-case endings are
// among them on both sides: song.WAV must pass and run.BAT must be refused.
TEST(MediaImportBlacklist, ExtensionsNeverImportedAndFilesOfNoKind) {
  struct Case {
    const char* path;
    bool blacklisted;
  } cases[] = {
      {"song.WAV", false}, {"clip.mp4", false}, {"photo.png", false},
      {"data.raw", true},  {"a.voxel", true},   {"x.exe", true},     {"run.BAT", true}, {"notes.txt", true},
  };
  for (const Case& c : cases) EXPECT_EQ(QMIsBlacklistedFileType(c.path), c.blacklisted) << c.path;
}

// Follows one movie through its whole life: the import, the links between its two clips, the
// waiting sound job, the job's run, and a second import that finds the finished caches. The flock
// tool is needed for the last step.
TEST_F(MediaImport, AVideoWithSoundBecomesTwoLinkedClipsAndQueuesItsSoundFirst) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg") && qmtest::RequireTool("ffprobe") && qmtest::RequireTool("flock"));
  std::string path = Movie("movie.mp4", true);
  QMProcessAddMediaFile data(project, engine, path.c_str(), 0, 0, 0);
  ASSERT_EQ(Import(path, data), kLProcessCompleted);

  // Checked with ASSERT because the cast on the next line is valid only for a video clip.
  ASSERT_EQ(data.lastType, kQMClipVideo);
  auto* video = static_cast<QMClipVideo*>(project.GetClip(data.lastAdded));
  ASSERT_NE(video, nullptr);
  auto* sound = static_cast<QMClipSound*>(project.GetClip(video->GetLinkedClip()));
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->GetType(), kQMClipSound);
  EXPECT_EQ(sound->GetLinkedClip(), video->handle);
  EXPECT_TRUE(video->GetHadLinkedAudio());
  EXPECT_EQ(video->frameWidth, 320);
  EXPECT_EQ(video->frameHeight, 240);
  // The allowed difference of 40 ms is one frame at 25 frames a second.
  EXPECT_NEAR(video->GetMaxDuration(false), ProbeSeconds(path, "v:0") * 1000, 40);
  EXPECT_EQ(sound->GetMaxDuration(false), video->GetMaxDuration(false));
  EXPECT_EQ(sound->sampleRate, 48000);
  // Two clips were made but one is counted. The sound is not in the added set either; it is
  // reported through the linked handle of the video's entry.
  EXPECT_EQ(data.count, 1);
  EXPECT_EQ(data.added.GetCount(), 1u);
  EXPECT_TRUE(data.added.DoesExist(video->handle));
  ASSERT_EQ(data.addedFiles.GetCount(), 1u);
  EXPECT_EQ(data.addedFiles.GetFirst()->clipHandle, video->handle);
  EXPECT_EQ(data.addedFiles.GetFirst()->linkedClipHandle, sound->handle);

  // The sound job waits at the front and its clip loads until it is done.
  Make("other.wav", {mediatest::Tone(44100, 1)});
  QMProcessAddMediaFile other(project, engine, dir.file("other.wav").c_str(), 0, 0, 0);
  ASSERT_EQ(Import(dir.file("other.wav"), other), kLProcessCompleted);
  // The later import stands ahead of the earlier one: other.wav was imported second and is first
  // in the list, so a new sound job goes to the front of the queue.
  ASSERT_EQ(WaitingSoundPaths(), (std::vector<std::string>{dir.file("other.wav"), path}));
  EXPECT_EQ(sound->GetProcessingState(), 1);
  LList<QMQueueItemSound> waiting;
  Sounds().CopyWaitingItems(waiting);
  // Points into the list of copies above, so that list has to live until the job has run.
  QMQueueItemSound* item = nullptr;
  for (QMQueueItemSound& waiter : waiting)
    if (waiter.filePath == path) item = &waiter;
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->decoderFirst);
  QMProcessQueueDataRepository repository;
  // Runs the copied item on this thread. The queue knows nothing of it and still holds both of its
  // own items.
  ASSERT_EQ(Process(job, *item, repository), kLProcessCompleted);
  // Empties the queue of the items left there, so the emptiness checked after the next import
  // proves that this import queued nothing.
  Sounds().Clear();

  // Again after the job: the caches are found and held, nothing waits, the clip is ready.
  QMProcessAddMediaFile again(project, engine, path.c_str(), 0, 0, 0);
  ASSERT_EQ(Import(path, again), kLProcessCompleted);
  EXPECT_TRUE(WaitingSoundPaths().empty());
  auto* video2 = project.GetClip(again.lastAdded);
  ASSERT_NE(video2, nullptr);
  // State 0 straight after the import means that the clip did not have to wait for a job.
  EXPECT_EQ(project.GetClip(video2->GetLinkedClip())->GetProcessingState(), 0);
  char dataPath[260], peaksPath[260];
  QMQueueItemSound probe(&engine, path.c_str(), &engine.GetCacheManager(), -1);
  QMCacheManager::AppendFingerprint(probe.clipState.text, path.c_str());
  ASSERT_TRUE(probe.GetExistingCacheFilesPaths(dataPath, peaksPath));
  // With -n, flock gives up at once instead of waiting, so a non-zero exit status shows that the
  // exclusive lock could not be had because the cache file is held. The attempt comes from another
  // process, as a foreign user of the cache would make it.
  for (const char* held : {dataPath, peaksPath})
    EXPECT_NE(qmtest::RunTool({"flock", "-n", "-x", held, "true"}).exitCode, 0) << held;
}

// Covers a compressed, a plain and a lossless format, with a different rate for each. The expected
// rate and channels are read back with ffprobe, so the clip is compared with what the file really
// holds.
TEST_F(MediaImport, SoundFilesBecomeSoundClipsAtTheirRateAndChannels) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg") && qmtest::RequireTool("ffprobe"));
  struct Case {
    const char* name;
    int rate;
    int channels;
  } cases[] = {{"tone.m4a", 44100, 2}, {"tone.wav", 22050, 1}, {"tone.flac", 48000, 2}};
  for (const Case& c : cases) {
    std::string path = Make(c.name, {mediatest::Tone(c.rate, 1.5)}, {"-ac", std::to_string(c.channels)});
    QMProcessAddMediaFile data(project, engine, path.c_str(), 0, 0, 0);
    ASSERT_EQ(Import(path, data), kLProcessCompleted) << c.name;
    ASSERT_EQ(data.lastType, kQMClipSound) << c.name;
    auto* clip = static_cast<QMClipSound*>(project.GetClip(data.lastAdded));
    EXPECT_EQ(clip->sampleRate, std::atoi(mediatest::ProbeStream(path, "a:0", "sample_rate").c_str())) << c.name;
    EXPECT_EQ(clip->channels, std::atoi(mediatest::ProbeStream(path, "a:0", "channels").c_str())) << c.name;
    // The tolerance leaves room for codecs that work in blocks. AAC, for one, codes 1024 samples
    // at a time, about 23 ms at 44100 Hz, so a file need not be exactly 1500 ms long.
    EXPECT_NEAR(clip->GetMaxDuration(false), 1500, 50) << c.name;
    EXPECT_EQ(clip->GetProcessingState(), 1) << c.name;
    EXPECT_TRUE(data.added.DoesExist(clip->handle));
  }
}

TEST_F(MediaImport, AStillBecomesAnImageClipWhoseJobCopiesItIntoTheCache) {
  ASSERT_TRUE(qmtest::RequireTool("convert"));
  std::string path = Still("photo.png", "64x48");
  QMProcessAddMediaFile data(project, engine, path.c_str(), 0, 0, 0);
  ASSERT_EQ(Import(path, data), kLProcessCompleted);
  ASSERT_EQ(data.lastType, kQMClipImage);
  auto* clip = static_cast<QMClipImage*>(project.GetClip(data.lastAdded));
  EXPECT_EQ(clip->frameWidth, 64);
  EXPECT_EQ(clip->frameHeight, 48);
  // A still has no length of its own, so the clip must take the general still duration.
  EXPECT_EQ(clip->GetMaxDuration(false), QMGetStillFrameDuration());
  EXPECT_EQ(clip->GetProcessingState(), 1);
  ASSERT_EQ(Images().GetWaitingCount(), 1u);

  QMProcessQueueDataRepository repository;
  LProcessInterfaceVoid quiet;
  // A new item for the same file is run here, not the one waiting in the queue. It finds its place
  // in the cache from the path and the cache manager.
  QMQueueItemImage item(path.c_str(), engine.GetCacheManager());
  ASSERT_EQ(Process(quiet, item, repository), kLProcessCompleted);
  QMCacheID id;
  item.GetCacheID(id);
  QMCacheFile entry;
  ASSERT_TRUE(engine.GetCacheManager().GetCacheFile(id, entry));
  LVideoFormat format;
  QMGetPreviewFormat(format, 0);
  // Opens the cached data file as a picture source, which shows that the copy can be decoded and
  // not merely that an entry exists.
  QMImageVideoSourceBase still(nullptr, entry.dataFilePath.GetString(), format, 3000, -1, -1, false, 0,
                               LAspectRatio(), LAspectRatio(), false, false);
  EXPECT_FALSE(still.Error());
  // Once copied, a second job finds it.
  auto before = std::distance(std::filesystem::directory_iterator(dir.file("cache")), {});
  ASSERT_EQ(Process(quiet, item, repository), kLProcessCompleted);
  // The number of directory entries must not change, or the second run has written another copy
  // instead of using the first.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("cache")), {}), before);

  std::string damaged = dir.file("damaged.png");
  // A PNG starts with 8 bytes of signature and a 25-byte header chunk, 33 bytes in all. The first
  // 40 bytes therefore keep the picture's size but only 7 bytes of the next chunk, so the file
  // looks like a PNG and has no picture to decode.
  qmtest::WriteFile(damaged, qmtest::ReadFile(path).substr(0, 40));
  QMQueueItemImage bad(damaged.c_str(), engine.GetCacheManager());
  EXPECT_EQ(Process(quiet, bad, repository), kLProcessFailed);
  QMCacheID badId;
  bad.GetCacheID(badId);
  // A failed job must leave no entry behind, or a later import would take the broken picture for a
  // finished one.
  EXPECT_FALSE(engine.GetCacheManager().GetCacheFile(badId, entry));
}

TEST_F(MediaImport, OnlyGifsOfSeveralImagesAreVideo) {
  ASSERT_TRUE(qmtest::RequireTool("convert"));
  std::string animated = dir.file("three.gif");
  ASSERT_EQ(qmtest::RunTool({"convert", "-delay", "10", "-size", "32x32", "xc:red", "xc:green", "xc:blue", animated})
                .exitCode,
            0);
  // GIF stores transparency in the same kind of block as the delay between images. A single image
  // with that block must still count as a still, so finding the block is not enough to call a file
  // animated.
  std::string transparent = dir.file("clear.gif");
  ASSERT_EQ(qmtest::RunTool({"convert", "-size", "32x32", "xc:none", "-fill", "red", "-draw", "rectangle 4,4 20,20",
                             transparent})
                .exitCode,
            0);
  QMProcessAddMediaFile moving(project, engine, animated.c_str(), 0, 0, 0);
  ASSERT_EQ(Import(animated, moving), kLProcessCompleted);
  EXPECT_EQ(moving.lastType, kQMClipVideo);
  QMProcessAddMediaFile still(project, engine, transparent.c_str(), 0, 0, 0);
  ASSERT_EQ(Import(transparent, still), kLProcessCompleted);
  EXPECT_EQ(still.lastType, kQMClipImage);
}

TEST_F(MediaImport, MissingAndUnreadableFilesAreLoggedAndFail) {
  std::string junk = dir.file("junk.mp4");
  // The ending says video but the content is no media format, so the file exists and can be read,
  // and fails only when it is examined.
  qmtest::WriteFile(junk, std::string(4096, 'x'));
  struct Case {
    std::string path;
    const char* text;
  };
  // Named pipes are not read at all: the import would wait in their open, its window frozen.
  const char* kNotRegular = "Not a regular file (a named pipe, a device or a socket): it was not read.";
  std::vector<Case> cases = {{dir.file("gone.mp4"), "File does not exist."}, {junk, "Failed to load file."}};
  // A loop of links is said as such, not left unheard.
  ASSERT_EQ(symlink("loop.mp4", dir.file("loop.mp4").c_str()), 0);
  cases.push_back(
      {dir.file("loop.mp4"), "The file is a link that leads nowhere (to a file that is gone, or round a loop of links)."});
  for (const char* pipe : {"pipe.mp4", "pipe.wav", "pipe.mp3"}) {
    ASSERT_EQ(mkfifo(dir.file(pipe).c_str(), 0600), 0);
    cases.push_back({dir.file(pipe), kNotRegular});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    QMAddFilesLog::Clear();
    QMProcessAddMediaFile data(project, engine, c.path.c_str(), 0, 0, 0);
    // Starts as completed, so that the check for failure below can pass only if the import has
    // really run and returned failure.
    LProcessResult result = kLProcessCompleted;
    EXPECT_TRUE(qmtest::ReturnsWithoutAWriter(c.path, [&] { result = Import(c.path, data); }));
    EXPECT_EQ(result, kLProcessFailed);
    auto entries = QMAddFilesLog::GetEntries();
    // One file gives exactly one entry: an import that logged the same failure at two levels would
    // be caught here.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path, c.path);
    EXPECT_EQ(entries[0].text, c.text);
    // The type stays 0 when no clip was made, so a caller can tell a failure from this field too.
    EXPECT_EQ(data.lastType, 0);
  }
}

// A one-note Standard MIDI File.
std::string MidiBytes() {
  // Writes the most significant byte first, as MIDI files need: be32(6) gives the bytes 0, 0, 0,
  // 6.
  auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
  // The lengths are passed explicitly because the data contains zero bytes. Without them the
  // constructor would stop at the first zero, and the first piece would be empty. The three pieces
  // make 4 + 5 + 4 = 13 bytes, and that size is written before the track below.
  std::string track = std::string("\x00\x90\x3C\x64", 4) + std::string("\x83\x60\x80\x3C\x00", 5) +
                      std::string("\x00\xFF\x2F\x00", 4);
  return std::string("MThd") + be32(6) + std::string("\x00\x00\x00\x01\x01\xE0", 6) + "MTrk" +
         be32(uint32_t(track.size())) + track;
}

// Imports the same file twice to see that the second wave gets a name of its own and leaves the
// first one alone.
TEST_F(MediaImport, AMidiFileBecomesAWaveOfItsOwnInTheMusicFolder) {
  ASSERT_TRUE(qmtest::RequireTool("soxi"));
  std::string path = dir.file("tune.mid");
  qmtest::WriteFile(path, MidiBytes());
  std::vector<std::string> made;
  for (int round = 0; round < 2; ++round) {
    QMProcessAddMediaFile data(project, engine, path.c_str(), 0, 0, 0);
    ASSERT_EQ(Import(path, data), kLProcessCompleted);
    ASSERT_EQ(data.lastType, kQMClipSound);
    // After the import, data.path no longer names the MIDI file but the wave made from it, and the
    // clip refers to that wave.
    made.push_back(data.path.GetString());
    auto* clip = static_cast<QMClipSound*>(project.GetClip(data.lastAdded));
    EXPECT_STREQ(clip->GetFilePath(), data.path.GetString());
    // soxi prints the number followed by a line break, so the expected texts end in one too.
    EXPECT_EQ(qmtest::RunTool({"soxi", "-b", made.back()}).out, "16\n");
    EXPECT_EQ(qmtest::RunTool({"soxi", "-r", made.back()}).out, std::to_string(clip->sampleRate) + "\n");
    EXPECT_EQ(qmtest::RunTool({"soxi", "-c", made.back()}).out, std::to_string(clip->channels) + "\n");
  }
  LFilePathBuffer music;
  ASSERT_TRUE(LFile::GetUserMusicFolder(music));
  EXPECT_EQ(made[0], std::string(music) + "/tune.wav");
  EXPECT_NE(made[1], made[0]);
  // The same notes must give the same bytes, so the two waves may differ in name only.
  EXPECT_EQ(qmtest::ReadFile(made[0]), qmtest::ReadFile(made[1]));
  // Nothing half-written stays beside them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(music), {}), 2);
}

// Two stills lie inside the folder, one of them a level down, and a third is reachable only
// through a link. A count of 2 shows that real sub-folders are entered and the link is not.
TEST_F(MediaImport, AFolderAddsItsSubFoldersToo) {
  ASSERT_TRUE(qmtest::RequireTool("convert"));
  std::filesystem::create_directories(dir.file("media/inner"));
  Still("media/a.png", "8x8");
  Still("media/inner/b.png", "8x8");
  // A link out of the folder (to a folder of stills elsewhere) is not followed.
  std::filesystem::create_directories(dir.file("elsewhere"));
  Still("elsewhere/far.png", "8x8");
  std::filesystem::create_directory_symlink(dir.file("elsewhere"), dir.file("media/out"));
  std::string folder = dir.file("media");
  QMProcessAddMediaFile data(project, engine, folder.c_str(), 0, 0, 0);
  LProcessInterfaceVoid quiet;
  ASSERT_EQ(ProcessFolder(quiet, data), kLProcessCompleted);
  EXPECT_EQ(data.count, 2);
  EXPECT_EQ(data.addedFiles.GetCount(), 2u);

  std::filesystem::create_directories(dir.file("empty/none"));
  qmtest::WriteFile(dir.file("empty/none/notes.txt"), "x");
  std::string empty = dir.file("empty");
  QMProcessAddMediaFile nothing(project, engine, empty.c_str(), 0, 0, 0);
  // A folder with nothing to import is a success with a count of 0; the text file in it is of a
  // refused type. Failure is kept for a path that is not a folder, as checked below.
  EXPECT_EQ(ProcessFolder(quiet, nothing), kLProcessCompleted);
  EXPECT_EQ(nothing.count, 0);
  std::string file = dir.file("media/a.png");
  QMProcessAddMediaFile notAFolder(project, engine, file.c_str(), 0, 0, 0);
  EXPECT_EQ(ProcessFolder(quiet, notAFolder), kLProcessFailed);
}

// Runs the same list of paths twice, first to the end and then with a stop after one file. The
// second run uses another project, so the clip found there can only come from that run.
TEST_F(MediaImport, AListReportsItsProgressAndAStopKeepsWhatWasAdded) {
  ASSERT_TRUE(qmtest::RequireTool("convert"));
  LList<LStringListable> paths;
  for (const char* name : {"1.png", "2.png", "3.png"}) paths.AddBottom(new LStringListable(Still(name, "8x8").c_str()));
  {
    QMProcessAddMediaFiles list(project, engine, paths, 0);
    qmtest::RecordingProcess process;
    ASSERT_EQ(Process(process, list), kLProcessCompleted);
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(process.statuses.front(), "0 Adding Files...");
    std::vector<double> steps;
    // Picks out the steps between files from the finer progress inside a file. A value is kept if
    // it is a multiple of one third and larger than the last one kept: 0.4 * 3 = 1.2 rounds to 1,
    // and 0.4 differs from 1/3, so it is skipped.
    for (double p : process.progress)
      if (std::fabs(p - std::round(p * 3) / 3) < 1e-9 && (steps.empty() || steps.back() < p)) steps.push_back(p);
    ASSERT_GE(steps.size(), 3u);
    EXPECT_DOUBLE_EQ(steps[0], 0);
    EXPECT_NEAR(steps[1], 1.0 / 3, 1e-9);
    EXPECT_NEAR(steps[2], 2.0 / 3, 1e-9);
  }
  QMProject other;
  QMProcessAddMediaFiles list(other, engine, paths, 0);
  // Asks for a stop as soon as one file has been added. The list pointer has to be set before the
  // process starts, since IsToStop reads through it.
  struct StopAfterFirst : qmtest::RecordingProcess {
    QMProcessAddMediaFiles* list = nullptr;
    bool IsToStop() override { return list->count >= 1; }
  } process;
  process.list = &list;
  EXPECT_EQ(Process(process, list), kLProcessStopped);
  EXPECT_EQ(list.count, 1);
  // Stopping does not undo anything: the clip added before the stop is still in the project.
  EXPECT_NE(other.GetClip(list.lastAdded), nullptr);
}

TEST_F(MediaImport, DroppedFilesAreAddedInPathOrderAndATrackDropWaitsForThem) {
  ASSERT_TRUE(qmtest::RequireTool("convert"));
  std::string b = Still("b.png", "8x8"), a = Still("a.png", "8x8");
  QMimeData mime;
  // The files are given with b before a, so finding a first afterwards shows that the paths were
  // sorted.
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(b)), QUrl::fromLocalFile(QString::fromStdString(a))});
  platform::ui::DragContent content(&mime, {0, 0}, false);
  LDroppedFileData drop(content);
  {
    QMProcessDropMediaFiles files(project, engine, drop, 0);
    LProcessInterfaceVoid quiet;
    ASSERT_EQ(Process(quiet, files), kLProcessCompleted);
    ASSERT_EQ(files.addedFiles.GetCount(), 2u);
    EXPECT_EQ(std::string(files.addedFiles.GetFirst()->path), a);
  }
  // Their image jobs never run here: the clips stay loading until the stop.
  QMProcessDropMediaFilesToTrack track(project, engine, drop, 0);
  // ProcessWait returns at once as if the time had run out, so the test does not sleep. The stop
  // is asked for after the third wait, and a count of exactly 3 shows that it is noticed before a
  // fourth.
  struct StopLater : LProcessInterfaceVoid {
    int waits = 0;
    bool IsToStop() override { return waits >= 3; }
    int ProcessWait(unsigned) override {
      ++waits;
      return kLWaitTimeout;
    }
  } process;
  EXPECT_EQ(Process(process, track), kLProcessStopped);
  EXPECT_EQ(process.waits, 3);

  // Done as soon as the jobs' results have made every clip ready.
  QMProcessDropMediaFilesToTrack ready(project, engine, drop, 0);
  // Plays the part of the image jobs: during the second wait it sets the added clips to state 0.
  // The drop must then finish without waiting again, so the count stays at 2.
  struct ReadyLater : LProcessInterfaceVoid {
    QMProject* project = nullptr;
    QMProcessDropMediaFilesToTrack* track = nullptr;
    int waits = 0;
    int ProcessWait(unsigned) override {
      if (++waits == 2)
        for (const QMHandle& added : track->files.added) project->GetClip(added.handle)->SetProcessingState(0);
      return kLWaitTimeout;
    }
  } later;
  later.project = &project;
  later.track = &ready;
  EXPECT_EQ(Process(later, ready), kLProcessCompleted);
  EXPECT_EQ(later.waits, 2);
}

// Saves a project with one clip file of each kind, opens it in a second project and compares the
// clips. They are matched by handle, because links between clips are stored as handles and would
// break if these changed.
TEST_F(MediaImport, AProjectNamingMediaOpensWithItsClipsAndHandles) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg") && qmtest::RequireTool("convert") && qmtest::RequireTool("python3"));
  std::vector<std::string> files = {Movie("movie.mp4", true), Make("tone.wav", {mediatest::Tone(44100, 1)}),
                                    Still("photo.png", "16x16")};
  struct Kept {
    uint32_t handle;
    int type;
    uint32_t linked;
  };
  std::vector<Kept> kept;
  for (const std::string& path : files) {
    QMProcessAddMediaFile data(project, engine, path.c_str(), 0, 0, 0);
    ASSERT_EQ(Import(path, data), kLProcessCompleted) << path;
    const QMClip* clip = project.GetClip(data.lastAdded);
    kept.push_back({clip->handle, clip->GetType(), clip->GetLinkedClip()});
  }
  LStringLongTemplate<char> text;
  project.SaveToString(text, false, false);
  std::string saved = dir.file("three.qmj");
  QMProjectFileWrite write(saved.c_str(), text);
  LProcessInterfaceVoid quiet;
  ASSERT_EQ(Process(quiet, write), kLProcessCompleted);
  std::vector<std::string> verified = qmtest::VerifyProjectFile(saved);
  ASSERT_FALSE(verified.empty());
  // Checks the written file on its own first, so that a failure to open it can be told from a
  // failure to write it.
  EXPECT_EQ(verified.front(), "checksum ok");

  QMProject reopened;
  QMProjectFileOpen open(reopened, engine, saved.c_str());
  qmtest::RecordingProcess process;
  Process(process, open);
  // The result of Process is left aside: the outcome says whether the project was opened, and the
  // recorded error is shown if it was not.
  ASSERT_EQ(open.outcome, QMProjectOpenOutcome::kOpened) << process.error;
  for (const Kept& k : kept) {
    const QMClip* clip = reopened.GetClip(k.handle);
    ASSERT_NE(clip, nullptr) << k.handle;
    EXPECT_EQ(clip->GetType(), k.type);
    EXPECT_EQ(clip->GetLinkedClip(), k.linked);
  }
}

// A project names one file in many records: each clip opens with its own name, length
// and picture as saved, and a record the reader cannot place keeps the free name an import
// gives it.
TEST_F(MediaImport, ManyRecordsOfOneFileOpenWithTheirOwnNames) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  const std::string sounding = Movie("movie.mp4", true), silent = Movie("silent.mp4", false);
  const uint32_t bin = project.GetDefaultBin(kQMClipVideo);
  std::vector<uint32_t> handles;
  // All five go into one bin, so repeated names have to be numbered. The third clip of movie.mp4
  // becomes movie (2).mp4, and the second one is renamed below.
  for (const std::string* path : {&sounding, &sounding, &sounding, &silent, &silent}) {
    QMProcessAddMediaFile data(project, engine, path->c_str(), 0, 0, bin);
    ASSERT_EQ(Import(*path, data), kLProcessCompleted);
    handles.push_back(data.lastAdded);
  }
  // A rename names the picture and its sound together.
  QMClip& beach = *project.GetClip(handles[1]);
  beach.SetName("Beach");
  project.GetClip(beach.GetLinkedClip())->SetName("Beach");
  // Moves the start of this one clip, so that a reader which copied the values of the first record
  // to its neighbours would be found out.
  beach.SetIn(500);
  project.GetClip(handles[4])->SetName("Renamed");
  LStringLongTemplate<char> saved;
  project.SaveToString(saved, false, false);
  // The last silent record as no writer puts it: a video naming a linked clip.
  std::string text = saved.GetString();
  const std::string last = "h=" + std::to_string(handles[4]) + "&";
  // Looks for the record by its handle first and for the link field only after it, so that an
  // earlier silent record with the same field is not changed by mistake.
  const size_t record = text.find(last);
  ASSERT_NE(record, std::string::npos);
  const size_t linked = text.find("&hlinked=0&", record);
  ASSERT_NE(linked, std::string::npos);
  // The text replaced, &hlinked=0&, is 11 characters long. The new one is a character longer,
  // which does no harm because the positions are not used again.
  text.replace(linked, 11, "&hlinked=77&");

  QMProject reopened(true);
  reopened.SetLoading(true);
  // The number is read from the ninth character on, so the text has to begin with the 8 characters
  // of version=. atoi stops at the first character that is not a digit.
  ASSERT_EQ(text.rfind("version=", 0), 0u);
  QMProjectLoadProcessData load(reopened, engine, text.c_str(), std::atoi(text.c_str() + 8), nullptr);
  LProcessInterfaceVoid quiet;
  ASSERT_EQ(Process(quiet, load), kLProcessCompleted);
  reopened.SetLoading(false);
  // The fifth clip is missing from the table because its altered record is not taken as saved. It
  // is looked for by its file path at the end.
  struct Case {
    uint32_t handle;
    const char* name;
    int in;
  } cases[] = {{handles[0], "movie.mp4", 0},
               {handles[1], "Beach", 500},
               {handles[2], "movie (2).mp4", 0},
               {handles[3], "silent.mp4", 0}};
  for (const Case& c : cases) {
    const QMClip* video = reopened.GetClip(c.handle);
    ASSERT_NE(video, nullptr) << c.name;
    const QMClip* original = project.GetClip(c.handle);
    EXPECT_STREQ(video->GetName(), c.name);
    EXPECT_EQ(video->GetIn(false), c.in) << c.name;
    EXPECT_EQ(video->GetMaxDuration(false), original->GetMaxDuration(false)) << c.name;
    EXPECT_EQ(static_cast<const QMClipVideo*>(video)->frameWidth, 320) << c.name;
    EXPECT_EQ(video->GetLinkedClip(), original->GetLinkedClip()) << c.name;
    // The silent movie has no linked clip, so the checks of the sound are made only where the
    // lookup finds one.
    if (const QMClip* sound = reopened.GetClip(video->GetLinkedClip())) {
      EXPECT_STREQ(sound->GetName(), c.name);
      EXPECT_EQ(static_cast<const QMClipSound*>(sound)->sampleRate, 48000) << c.name;
    }
  }
  // The placed record was not taken: its clip has the import's name, free in the bin.
  std::vector<std::string> silentNames;
  // Goes by file path rather than handle. The type is tested before the cast, since the path
  // exists only in file clips.
  for (const QMClip& clip : reopened.GetCurrentData()->clips)
    if (clip.IsClipFile() && std::string(static_cast<const QMClipFile&>(clip).GetFilePath()) == silent)
      silentNames.push_back(clip.GetName());
  // The name Renamed was in the altered record and is lost with it. The clip gets silent (1).mp4,
  // because silent.mp4 is taken by the clip before it.
  EXPECT_EQ(silentNames, (std::vector<std::string>{"silent.mp4", "silent (1).mp4"}));
}

// A batch remembers what it learnt of a file only while the file stays as it was.
TEST_F(MediaImport, AFileChangedWithinABatchIsExaminedAgain) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  const std::string path = Movie("movie.mp4", true);
  // Empty at first. The test owns it and passes its address to each import, which is how one
  // import can fill it and the next can use it.
  std::unique_ptr<QMMediaImportMemo> memo;
  auto import = [&] {
    QMProcessAddMediaFile data(project, engine, path.c_str(), 0, 0, 0);
    data.memo = &memo;
    EXPECT_EQ(Import(path, data), kLProcessCompleted);
    return static_cast<const QMClipVideo*>(project.GetClip(data.lastAdded));
  };
  const QMClipVideo* first = import();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(memo, nullptr);
  EXPECT_NEAR(first->GetMaxDuration(false), 2000, 40);
  std::filesystem::remove(path);
  // The new file has the same path but differs in width, length and sound. Anything still taken
  // from the old one, such as 320 for the width or 2000 ms for the length, fails a check below.
  Make("movie.mp4", {mediatest::Pattern("160x120", "25", 3)}, {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "10"});
  const QMClipVideo* second = import();
  ASSERT_NE(second, nullptr);
  EXPECT_NEAR(second->GetMaxDuration(false), 3000, 40);
  EXPECT_EQ(second->frameWidth, 160);
  EXPECT_EQ(second->GetLinkedClip(), 0u) << "the new file has no sound";
}

// A batch's clips of one file wait for one sound job, whose end readies them all.
TEST_F(MediaImport, ABatchQueuesOneSoundJobAFileForAllItsClips) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  const std::string first = Movie("first.mp4", true), second = Movie("second.mp4", true);
  std::unique_ptr<QMMediaImportMemo> memo;
  std::vector<uint32_t> sounds;
  // The first file comes back after the second, so a memo that knew only the latest file would
  // queue its job again.
  for (const std::string* path : {&first, &first, &second, &first}) {
    QMProcessAddMediaFile data(project, engine, path->c_str(), 0, 0, 0);
    data.memo = &memo;
    ASSERT_EQ(Import(*path, data), kLProcessCompleted);
    sounds.push_back(project.GetClip(data.lastAdded)->GetLinkedClip());
  }
  // Four imports leave two jobs. The last import of first.mp4 neither adds a job nor moves the
  // waiting one ahead of second.mp4.
  EXPECT_EQ(WaitingSoundPaths(), (std::vector<std::string>{second, first}));
  for (uint32_t sound : sounds) EXPECT_EQ(project.GetClip(sound)->GetProcessingState(), 1) << sound;
}

// Sound-only files too: a batch examines each once while it stays as it was, and the clips
// of one file wait for one sound job.
TEST_F(MediaImport, ABatchExaminesASoundFileOnceAndQueuesOneJobForItsClips) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg") && qmtest::RequireTool("ffprobe"));
  const std::string song = Make("song.wav", {mediatest::Tone(22050, 1.5)}, {"-ac", "1"});
  const std::string other = Make("other.flac", {mediatest::Tone(48000, 1)}, {"-ac", "2"});
  std::unique_ptr<QMMediaImportMemo> memo;
  // Returns a pointer to the clip inside the project. The pointers are collected and read after
  // later imports, so adding a clip must not move the clips already there.
  auto import = [&](const std::string& path) {
    QMProcessAddMediaFile data(project, engine, path.c_str(), 0, 0, 0);
    data.memo = &memo;
    EXPECT_EQ(Import(path, data), kLProcessCompleted) << path;
    EXPECT_EQ(data.lastType, kQMClipSound) << path;
    return static_cast<const QMClipSound*>(project.GetClip(data.lastAdded));
  };
  std::vector<const QMClipSound*> clips;
  for (const std::string* path : {&song, &song, &other, &song}) clips.push_back(import(*path));
  EXPECT_NE(memo, nullptr);
  struct Case {
    size_t clip;
    const std::string* path;
    int rate;
    int channels;
    int length;
  } cases[] = {{0, &song, 22050, 1, 1500}, {1, &song, 22050, 1, 1500}, {2, &other, 48000, 2, 1000},
               {3, &song, 22050, 1, 1500}};
  for (const Case& c : cases) {
    const QMClipSound* clip = clips[c.clip];
    ASSERT_NE(clip, nullptr) << c.clip;
    // One side is a std::string, so this compares the text and not the addresses.
    EXPECT_EQ(clip->GetFilePath(), *c.path) << c.clip;
    EXPECT_EQ(clip->sampleRate, std::atoi(mediatest::ProbeStream(*c.path, "a:0", "sample_rate").c_str())) << c.clip;
    EXPECT_EQ(clip->sampleRate, c.rate) << c.clip;
    EXPECT_EQ(clip->channels, c.channels) << c.clip;
    EXPECT_NEAR(clip->GetMaxDuration(false), c.length, 50) << c.clip;
    EXPECT_EQ(clip->GetProcessingState(), 1) << c.clip;
  }
  EXPECT_EQ(WaitingSoundPaths(), (std::vector<std::string>{other, song}));

  // The file made again at another rate and length is examined again.
  std::filesystem::remove(song);
  // The rate goes from 22050 to 44100, the channels from 1 to 2 and the length from 1.5 to 3
  // seconds, so each remembered value would be wrong if it were used again.
  Make("song.wav", {mediatest::Tone(44100, 3)}, {"-ac", "2"});
  const QMClipSound* changed = import(song);
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->sampleRate, 44100);
  EXPECT_EQ(changed->channels, 2);
  EXPECT_NEAR(changed->GetMaxDuration(false), 3000, 50);
}

// Each file of a list counts its kind among the usage settings; the settings file is
// written once for the list, as another process sees it.
TEST_F(MediaImport, AListCountsEachFileAndWritesTheSettingsOnce) {
  ASSERT_TRUE(qmtest::RequireTool("convert"));
  LList<LStringListable> paths;
  for (const char* name : {"1.png", "2.png", "3.png", "4.png"})
    paths.AddBottom(new LStringListable(Still(name, "8x8").c_str()));
  const std::string key = "mft..png";
  // The store may already hold a count, so the test measures the increase and not the total.
  const int before = LUserSettingGet<int>(kLUsageStatsSection, key.c_str(), 0);
  // Writes out changes still pending before the watch begins; otherwise they could be counted as a
  // write made by the list.
  LSettingsSynchronize();
  const std::string settings = LSettingsGetStoreFilePath();
  const std::filesystem::path file(settings);
  // Without IN_NONBLOCK the loop below would hang once the events are used up. With it, read
  // returns -1 and the loop ends.
  const int watch = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  // Watches the folder and not the file, because a file that is replaced by a rename is a new
  // file, and a watch on the old one would not see it arrive.
  ASSERT_GE(inotify_add_watch(watch, file.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
  QMProcessAddMediaFiles list(project, engine, paths, 0);
  LProcessInterfaceVoid quiet;
  ASSERT_EQ(Process(quiet, list), kLProcessCompleted);
  int writes = 0;
  // The events are read in place through a pointer to inotify_event, so the buffer needs the
  // alignment of that type.
  alignas(inotify_event) char events[8192];
  for (ssize_t got; (got = read(watch, events, sizeof events)) > 0;) {
    for (char* at = events; at < events + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      // Counts a file moved into place under the settings file's name. Writes to other files in
      // the folder, and the closing of a file after writing, are passed over.
      if (event->len > 0 && file.filename() == event->name && (event->mask & IN_MOVED_TO)) ++writes;
      // Events differ in size: a name of len bytes follows the fixed part. With a fixed part of 16
      // bytes and a len of 16, the next event starts 32 bytes further on.
      at += sizeof(inotify_event) + event->len;
    }
  }
  close(watch);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(LUserSettingGet<int>(kLUsageStatsSection, key.c_str(), 0), before + 4);
  // The line breaks at both ends make the search match a whole line, so a longer key or a longer
  // number cannot pass for this one.
  const std::string line = "\nUsageStats/" + key + "\t" + std::to_string(before + 4) + "\n";
  EXPECT_NE(qmtest::ReadFile(settings).find(line), std::string::npos);
}

// As under a progress dialog: the import on a worker, the log read on the main thread.
TEST_F(MediaImport, AWorkerImportsWhileTheMainThreadReadsTheLog) {
  ASSERT_TRUE(qmtest::RequireTool("convert"));
  std::string still = Still("photo.png", "8x8");
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 0; i < 20; ++i) {
      // Each missing path its own: the log keeps a path once.
      std::string path = i % 2 ? still : dir.file("gone" + std::to_string(i) + ".png");
      QMProcessAddMediaFile data(project, engine, path.c_str(), 0, 0, 0);
      Import(path, data);
    }
    done = true;
  });
  // Holds the largest number of entries read while the worker was adding to the log. How many
  // reads happen depends on timing, so only an upper limit is checked for it.
  size_t seen = 0;
  while (!done) seen = std::max(seen, QMAddFilesLog::GetEntries().size());
  // The final count is taken after the join, when the worker can no longer add to the log.
  worker.join();
  EXPECT_EQ(QMAddFilesLog::GetEntries().size(), 10u);
  EXPECT_LE(seen, 10u);
}

// Fails at once without making an index, which brings about the failed re-encode without needing a
// file that cannot be encoded.
LProcessResult FailingConverter(LProcessInterface&, ConvertVideoFileForIndexData&, const LVideoSource&,
                                const LSoundSource&) {
  return kLProcessFailed;
}

// A video too short to seek through its index needs a re-encode; when that fails the
// sound stays, and is listed among the added clips so that a drop can place it.
TEST_F(MediaImport, AVideoWithoutAnIndexKeepsItsSoundAsAnAddedClip) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  // 0.2 seconds at 25 frames a second is only 5 frames.
  std::string path = Make("short.mp4", {mediatest::Pattern("64x48", "25", 0.2), mediatest::Tone(44100, 0.2)},
                          {"-c:v", "libx264", "-pix_fmt", "yuv420p"});
  SetVideoIndexConverter(&FailingConverter);
  QMProcessAddMediaFile data(project, engine, path.c_str(), 0, 0, 0);
  LProcessResult result = Import(path, data);
  // The converter stays set beyond this import, so it is reset before the first ASSERT. A failing
  // ASSERT leaves the test at once and would otherwise keep the failing converter in place for
  // later tests.
  SetVideoIndexConverter(nullptr);
  ASSERT_EQ(result, kLProcessCompleted);
  EXPECT_EQ(data.lastType, kQMClipSound);
  // Here the sound itself is in the added set, unlike in a normal movie import, where only the
  // video is. Its link must be 0, as there is no video clip for it to belong to.
  EXPECT_TRUE(data.added.DoesExist(data.lastAdded));
  EXPECT_EQ(project.GetClip(data.lastAdded)->GetLinkedClip(), 0u);
  EXPECT_EQ(WaitingSoundPaths(), std::vector<std::string>{path});
}

}  // namespace
