// Four media files of ten minutes (6-channel FLAC, MP3, AAC in MP4, WAVE) decoded into the
// sound cache by four parallel jobs, against four parallel ffmpeg conversions to 48 kHz
// stereo 16-bit WAVE in the same run. Goal: within 1.5 times ffmpeg's wall time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/cache_manager.h"
#include "engine/sound_queue.h"
#include "llib/unix/thread.h"

namespace {

// Must equal the duration=600 in the command that makes the files, since the real-time factors are
// computed from it.
constexpr double kSeconds = 600;

// Only its type is needed, as the stop source that a job is given; no code here starts it.
struct NeverRun : LThread {
  void ThreadFunction() override {}
};

struct Files {
  std::string folder;
  std::vector<std::string> media;
  Files() {
    char pattern[] = "/tmp/qm_sound_cache_bench.XXXXXX";
    folder = mkdtemp(pattern);
    // File name and output options for each kind. The order is that of the counter names at the
    // end, so a new or moved entry needs the same change there.
    const char* kinds[][2] = {{"six.flac", "-ac 6"}, {"song.mp3", "-ac 2"}, {"song.mp4", "-ac 2 -c:a aac"},
                              {"song.wav", "-ac 2"}};
    for (auto& k : kinds) {
      std::string path = folder + "/" + k[0];
      std::string command = "ffmpeg -v error -y -f lavfi -i 'sine=frequency=440:sample_rate=44100:duration=600' " +
                            std::string(k[1]) + " " + path;
      // Stopping early leaves fewer than four entries in media, which is how the benchmark learns
      // of the failure.
      if (std::system(command.c_str()) != 0)
        return;
      media.push_back(path);
    }
  }
  ~Files() { std::filesystem::remove_all(folder); }
};

void BM_FourSoundJobsAgainstFfmpeg(benchmark::State& state) {
  static Files files;
  if (files.media.size() != 4) {
    state.SkipWithError("ffmpeg could not make the files");
    return;
  }
  double jobsWall = 0, ffmpegWall = 0;
  // Sized in advance with one slot per job: each thread writes only its own element, so no lock is
  // needed.
  std::vector<double> jobSeconds(4);
  for (auto _ : state) {
    // The cache folder is emptied before the manager opens it, so no iteration starts with sound
    // that an earlier one stored.
    std::filesystem::remove_all(files.folder + "/cache");
    std::filesystem::create_directories(files.folder + "/cache");
    QMCacheManager cache((files.folder + "/cache").c_str(), (files.folder + "/cache/index").c_str());
    QMProcessQueueDataRepository repository;
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> jobs;
    for (int i = 0; i < 4; ++i)
      jobs.emplace_back([&, i] {
        LQueuedNotifyDataSender sender;
        NeverRun stopper;
        QMProcessQueueInterface process(sender, 2);
        process.SetStopSource(&stopper);
        QMQueueItemSound item(nullptr, files.media[i].c_str(), &cache, -1);
        item.decoderFirst = true;
        auto t0 = std::chrono::steady_clock::now();
        if (Process(process, item, repository) != kLProcessCompleted)
          state.SkipWithError("a sound job failed");
        jobSeconds[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      });
    for (auto& t : jobs)
      t.join();
    // Wall time until the slowest job is done, including the start of the threads.
    jobsWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // The converters start only after all jobs have been joined, so the two groups do not compete
    // for cores.
    start = std::chrono::steady_clock::now();
    std::vector<std::thread> converters;
    for (int i = 0; i < 4; ++i)
      converters.emplace_back([&, i] {
        // The number in the output name keeps the four parallel converters from writing to one
        // file.
        std::string command = "ffmpeg -v error -y -i " + files.media[i] + " -ar 48000 -ac 2 -c:a pcm_s16le " +
                              files.folder + "/out" + std::to_string(i) + ".wav";
        if (std::system(command.c_str()) != 0)
          state.SkipWithError("ffmpeg failed");
      });
    for (auto& t : converters)
      t.join();
    ffmpegWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["jobs_s"] = jobsWall;
  state.counters["ffmpeg_s"] = ffmpegWall;
  // Below 1 means that our jobs were faster; 12 s against 10 s gives 1.2.
  state.counters["ratio"] = jobsWall / ffmpegWall;
  const char* names[] = {"rtf_flac6", "rtf_mp3", "rtf_aac", "rtf_wav"};
  // Sound length over the job's own time: 600 s decoded in 5 s gives 120.
  for (int i = 0; i < 4; ++i)
    state.counters[names[i]] = kSeconds / jobSeconds[i];
}

}  // namespace

// The work happens on other threads and in child processes, so the main thread's CPU time would
// say little; real time is used instead.
BENCHMARK(BM_FourSoundJobsAgainstFfmpeg)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
