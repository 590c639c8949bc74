// Sixteen audio tracks of 48 kHz stereo, each clip with a fade-in, a pan and a volume,
// summed from their cached WAVE files in reads of 8,192 frames on one core, beside
// `sox -m` mixing the same sixteen files to /dev/null in the same run. Goal: at least
// 30x real time, and within 2x of sox.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/cache_manager.h"
#include "engine/engine_source_services.h"
#include "llib/effects/sound_effect_records.h"
#include "llib/media/wave_file.h"
#include "llib/unix/command_line_process.h"
#include "llib/unix/file.h"
#include "project/clip_sound.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track.h"

namespace {

constexpr int kRate = 48000;
constexpr int kTracks = 16;
constexpr int kSeconds = 30;
constexpr int kBlock = 8192;

// Makes the sixteen-track project and its sound files once. The constructor writes the tones,
// enters them in the cache and places the clips; Run then only opens and reads the tracks.
class Mix {
public:
  Mix() {
    LFilePathBuffer folder;
    // Leaves ok_ false and folder_ empty, so the benchmarks report an error and the destructor
    // deletes nothing.
    if (!LFile::GetTempSubFolder(folder)) return;
    folder_ = folder;
    cache_ = std::make_unique<QMCacheManager>(folder_.c_str(), (folder_ + "/cache.cmdt").c_str());
    services_.SetCacheManager(cache_.get());
    QMSequence& sequence = *project_.GetSequence();
    std::vector<int> block(size_t(kBlock) * 2);
    for (int t = 0; t < kTracks; ++t) {
      std::string media = folder_ + "/media" + std::to_string(t) + ".mov";
      std::string decoded = folder_ + "/decoded" + std::to_string(t) + ".wav";
      files_.push_back(decoded);
      std::ofstream(media) << media;  // only its fingerprint counts
      LSoundSink sink = LWaveFile::OpenSinkPCM(decoded.c_str(), kRate, 2, 16);
      // Whole blocks are written, so each file runs a little over its clip: 176 blocks make
      // 1,441,792 frames, 1,792 more than 30 s.
      for (int64_t done = 0; done < int64_t(kSeconds) * kRate; done += kBlock) {
        for (int f = 0; f < kBlock; ++f) {
          // Each track has its own tone, from 200 Hz on the first to 950 Hz on the last. Counting
          // from done + f keeps the wave unbroken across blocks.
          double x = std::sin(2 * M_PI * (200 + 50 * t) * double(done + f) / kRate);
          // Both channels get the same sample with its low four bits cleared: 19999 becomes 19984.
          // The peak of 20000 fits in 16 bits.
          block[size_t(f) * 2] = block[size_t(f) * 2 + 1] = int(20000 * x) & ~15;
        }
        sink.Get()->Write(block.data(), kBlock);
      }
      sink.Close();
      QMCacheFile entry;
      // The entry's key is a default clip state plus the media file's fingerprint. It has to come
      // from the same path the clip gets below, since that ties the clip to its decoded WAVE.
      QMCacheManager::GetCacheID(QMClipState(), kQMCacheTypeSoundData, entry.id);
      QMCacheManager::AppendFingerprint(entry.id.clipState.text, media.c_str());
      entry.dataFilePath = decoded.c_str();
      cache_->AddCacheFile(entry);

      auto* sound = new QMClipSound;
      sound->SetDuration(kSeconds * 1000);
      sound->SetOut(kSeconds * 1000);
      sound->SetFilePath(media.c_str());
      project_.AddClip(sound);
      uint32_t track = sequence.GetTrackAtIndex(size_t(t), kQMTrackAudio, true);
      sequence.GetTrack(track)->volume = 0.8;
      // The fade, volume and pan go on the clip placed on the track, not on the bin clip it came
      // from.
      QMTrackClip& placed = *sequence.GetTrackClip(sequence.AddClipToTrack(*sound, track, 0));
      LEffectChain& chain = placed.GetEffectChain();
      chain.fadePoints.AddBottom(new LSoundClipFadePoint(LSoundTime(0), -1, 1));
      chain.fadePoints.AddBottom(new LSoundClipFadePoint(LSoundTime(1000), 0, 1));
      chain.SetVolume(LdB<float>(-3), LdB<float>(-6));
      auto* pan = new LSoundEffectPan;
      // Pans spread from -80 on the first track to 70 on the last, so no two tracks share one.
      pan->SetConstant(t * 10 - 80);
      chain.AddEffectItem(LPtr<LEffectItem>(pan));
      tracks_.push_back(track);
    }
    // Set last, so it is true only when all sixteen tracks were made.
    ok_ = true;
  }
  ~Mix() {
    if (!folder_.empty()) LFile::DeleteFolderTree(folder_.c_str());
  }
  bool ok() const { return ok_; }
  const std::vector<std::string>& files() const { return files_; }

  // The whole mix once; false when a track failed.
  bool Run() {
    // Sources are opened anew on each run, so every mix starts from the beginning and the opening
    // counts in its time.
    std::vector<LSoundSource> sources;
    for (uint32_t track : tracks_) {
      sources.push_back(project_.GetSequence()->GetTrack(track)->OpenSoundSource(project_, services_, false));
      if (sources.back().Error()) return false;
    }
    std::vector<int> sum(size_t(kBlock) * 2), piece(size_t(kBlock) * 2);
    for (int64_t done = 0; done < int64_t(kSeconds) * kRate; done += kBlock) {
      std::fill(sum.begin(), sum.end(), 0);
      for (LSoundSource& source : sources) {
        source.Get()->Read(piece.data(), kBlock);
        for (size_t i = 0; i < sum.size(); ++i) sum[i] += piece[i];
      }
      benchmark::DoNotOptimize(sum.data());
    }
    return true;
  }

private:
  std::string folder_;
  // Declared before services_, which holds a bare pointer to it, so it is destroyed after it.
  std::unique_ptr<QMCacheManager> cache_;
  QMEngineSourceServices services_;
  QMProject project_{true};
  std::vector<uint32_t> tracks_;
  std::vector<std::string> files_;
  bool ok_ = false;
};

// Built on first use, before either benchmark's timed loop, and shared by both so they mix the
// same files. Its destructor removes the folder at exit.
Mix& TheMix() {
  static Mix mix;
  return mix;
}

void ReportRealTime(benchmark::State& state) {
  // The library divides this by the elapsed time: five iterations are 150 s of sound, so 2.5 s of
  // work gives 60.
  state.counters["xRealTime"] = benchmark::Counter(double(kSeconds) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

void BM_SixteenTrackMix(benchmark::State& state) {
  Mix& mix = TheMix();
  if (!mix.ok()) return state.SkipWithError("no files");
  for (auto _ : state)
    if (!mix.Run()) return state.SkipWithError("a track failed");
  ReportRealTime(state);
}
BENCHMARK(BM_SixteenTrackMix)->Unit(benchmark::kMillisecond)->Iterations(5);

// sox mixing the same files, its whole run timed from here.
void BM_SoxMixSixteen(benchmark::State& state) {
  Mix& mix = TheMix();
  if (!mix.ok()) return state.SkipWithError("no files");
  // The pointers refer to strings held by the static Mix, which stay in place while sox runs.
  std::vector<const char*> argv = {"sox", "-m"};
  for (const std::string& file : mix.files()) argv.push_back(file.c_str());
  // The output type must be named, and before the output file, because /dev/null has no extension
  // to tell sox the format.
  for (const char* arg : {"-t", "s32", "/dev/null"}) argv.push_back(arg);
  argv.push_back(nullptr);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!RunCommandLineProcess(argv.data())) return state.SkipWithError("sox failed");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  ReportRealTime(state);
}
// The mixing happens in a child process, whose work this process's CPU time would miss, so the
// rate rests on the measured wall time.
BENCHMARK(BM_SoxMixSixteen)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

}  // namespace
