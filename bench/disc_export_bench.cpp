// A DVD movie disc written as an image, as the movie-disc export makes it: a 5-minute
// 720 x 576 pattern and tone (QM_DISC_BENCH_SECONDS sets another length) at the bit rate
// the job fits to an image, authored (stage 0) and written as the image (stage 1), beside
// ffmpeg -target pal-dvd at the same rates and threads, dvdauthor and
// genisoimage -dvd-video in the same run. Goal: ours within 1.2 times the peers'
// ("vs_peers", ours over theirs; "ours_image_s" of it the image). "ours_peak_mb" and
// "peers_peak_mb" are the most the temporary folder held beyond the source, sampled every 20 ms.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/author_movie_file.h"
#include "bench/ffmpeg_command_line.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/video_output_bitrates.h"
#include "llib/media/video_output_settings.h"
#include "llib/unix/file.h"

namespace {

constexpr unsigned long long kDVDImageCapacity = 4692251771ULL;

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The bytes the files below the folder take on the disk (holes not counted).
uint64_t DiskUse(const std::string& folder) {
  uint64_t total = 0;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    struct stat info {};
    if (lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode))
      total += uint64_t(info.st_blocks) * 512;
  }
  return total;
}

// The most a folder held while this lived, beyond what it held at the start.
class PeakDiskUse {
public:
  explicit PeakDiskUse(std::string folder) : folder_(std::move(folder)), base_(DiskUse(folder_)) {
    sampler_ = std::thread([this] {
      while (!done_) {
        const uint64_t use = DiskUse(folder_);
        if (use > peak_) peak_ = use;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
  }
  ~PeakDiskUse() { Stop(); }
  double StopMB() {
    Stop();
    return peak_ > base_ ? double(peak_ - base_) / 1e6 : 0.0;
  }

private:
  void Stop() {
    done_ = true;
    if (sampler_.joinable()) sampler_.join();
  }
  std::string folder_;
  uint64_t base_;
  std::atomic<bool> done_{false};
  uint64_t peak_ = 0;
  std::thread sampler_;
};

void BM_DvdMovieImageBesideFfmpegDvdauthorAndGenisoimage(benchmark::State& state) {
  const char* length = getenv("QM_DISC_BENCH_SECONDS");
  const int seconds = length != nullptr && atoi(length) > 0 ? atoi(length) : 300;
  LFilePathBuffer temp;
  if (!LFile::GetTempSubFolder(temp)) return state.SkipWithError("no folder");
  const std::string folder = temp;
  const std::string source = folder + "/source.mkv", errors = folder + "/errors.txt";
  if (!benchtools::MakeMovieSource(source, seconds, 3, errors)) {
    LFile::DeleteFolderTree(folder.c_str());
    return state.SkipWithError("the source could not be made");
  }
  // The rates the job fits to an image.
  LVideoOutputSettings settings(kLOutputTypeVOB, "BenchDiscExport");
  settings.VOB.PAL = true;
  unsigned maximum = 9000;
  const unsigned average = LCalculateDVDBitrate(unsigned(seconds) * 1000, settings.VOB.AudioBitrate,
                                                maximum, kDVDImageCapacity);
  settings.VOB.AverageBitrate = int(average);
  settings.VOB.MaximumBitrate = int(maximum);
  settings.Save();
  // As an export runs: the coders take every processor; the peer gets as many threads.
  const long processors = sysconf(_SC_NPROCESSORS_ONLN);
  const int threads = processors > 0 ? int(processors) : 1;
  LFFMPEGManager::iThreadsCount.store(threads);
  double ours = 0, oursImage = 0, peers = 0, oursPeak = 0, peersPeak = 0;
  for (auto _ : state) {
    const std::string disc = folder + "/ours", image = folder + "/ours.iso";
    const std::string theirs = folder + "/theirs", mpg = folder + "/theirs.mpg",
                      theirImage = folder + "/theirs.iso";
    auto start = std::chrono::steady_clock::now();
    {
      PeakDiskUse peak(folder);
      double imageSeconds = 0;
      if (const char* failed = benchtools::AuthorMovieFile(source, kLMovieTypeDVD, disc,
                                                           "BenchDiscExport", image, &imageSeconds))
        return state.SkipWithError(failed);
      oursImage += imageSeconds;
      // The job deletes its folder once the image is written.
      LFile::DeleteFolderTree(disc.c_str());
      oursPeak = std::max(oursPeak, peak.StopMB());
    }
    const double mine = Since(start);
    state.SetIterationTime(mine);
    ours += mine;
    unlink(image.c_str());

    start = std::chrono::steady_clock::now();
    {
      PeakDiskUse peak(folder);
      if (benchtools::RunWithErrorFile({"ffmpeg",
                                        "-nostdin",
                                        "-y",
                                        "-threads",
                                        std::to_string(threads),
                                        "-i",
                                        source,
                                        "-target",
                                        "pal-dvd",
                                        "-aspect",
                                        "4:3",
                                        "-b:v",
                                        std::to_string(average) + "k",
                                        "-maxrate",
                                        std::to_string(maximum) + "k",
                                        "-b:a",
                                        std::to_string(settings.VOB.AudioBitrate) + "k",
                                        "-threads",
                                        std::to_string(threads),
                                        mpg},
                                       errors) != 0 ||
          !benchtools::RunDvdauthorPal(mpg, theirs, errors))
        return state.SkipWithError("ffmpeg or dvdauthor failed");
      unlink(mpg.c_str());
      if (benchtools::RunWithErrorFile(
              {"genisoimage", "-quiet", "-dvd-video", "-V", "BENCH", "-o", theirImage, theirs},
              errors) != 0)
        return state.SkipWithError("genisoimage failed");
      LFile::DeleteFolderTree(theirs.c_str());
      peersPeak = std::max(peersPeak, peak.StopMB());
    }
    peers += Since(start);
    unlink(theirImage.c_str());
  }
  LFile::DeleteFolderTree(folder.c_str());
  const double n = double(state.iterations());
  state.counters["ours_s"] = ours / n;
  state.counters["ours_image_s"] = oursImage / n;
  state.counters["peers_s"] = peers / n;
  state.counters["vs_peers"] = ours / peers;
  state.counters["ours_peak_mb"] = oursPeak;
  state.counters["peers_peak_mb"] = peersPeak;
  state.counters["average_kbit_s"] = average;
}
BENCHMARK(BM_DvdMovieImageBesideFfmpegDvdauthorAndGenisoimage)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
