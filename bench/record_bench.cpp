// 60 s of 48 kHz stereo from a test input (a sine, handed over as fast as the recorder
// takes it) recorded to a 16-bit WAVE file, against "ffmpeg -f lavfi -i sine -t 60
// out.wav" in the same run. Goal: record_cpu_over_ffmpeg (the CPU time of this process
// over ffmpeg's user and system time) within 1.2, and lost_samples 0 (the file's samples
// against the input's, all of them).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ffmpeg_command_line.h"
#include "llib/capture/sound_recorder.h"
#include "llib/unix/file.h"
#include "platform/main_queue/test_main_loop.h"

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int64_t kFrames = int64_t(kRate) * 60;
constexpr int kPeriod = 480;  // 100 Hz at 48 kHz: the pattern repeats every 480 frames

int16_t Sample(int64_t frame, int channel) {
  return int16_t(std::lround(16384.0 * std::sin(2 * M_PI * double((frame + channel * 120) % kPeriod) / kPeriod)));
}

class Input : public LSoundInputs {
public:
  std::vector<LSoundInputDevice> List() override { return {{"sine", "Sine"}}; }
  std::unique_ptr<LSoundInputStream> Open(const std::string&, const LSoundInputFormat&) override {
    return std::make_unique<Stream>();
  }

private:
  class Stream : public LSoundInputStream {
  public:
    Stream() {
      for (int f = 0; f < kPeriod; ++f)
        for (int c = 0; c < kChannels; ++c) pattern_[f * kChannels + c] = Sample(f, c);
    }
    int Read(int16_t* samples, int maxFrames, unsigned) override {
      const int frames = int(std::min<int64_t>(maxFrames, kFrames - given_));
      for (int f = 0; f < frames; ++f)
        std::memcpy(samples + f * kChannels, pattern_ + ((given_ + f) % kPeriod) * kChannels, kChannels * 2);
      given_ += frames;
      return frames;  // 0 once all is given: an input that went quiet, not one that went away
    }
    int GetSampleRate() const override { return kRate; }
    int GetChannels() const override { return kChannels; }

  private:
    int16_t pattern_[kPeriod * kChannels];
    int64_t given_ = 0;
  };
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The samples of the file that differ from the input's, or are missing or extra.
int64_t LostSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The samples follow the "data" chunk's header, wherever the writer put it.
  size_t data = 12;
  while (data + 8 <= bytes.size() && bytes.compare(data, 4, "data") != 0) {
    uint32_t size;
    std::memcpy(&size, bytes.data() + data + 4, 4);
    data += 8 + size + (size & 1);
  }
  if (data + 8 > bytes.size()) return kFrames * kChannels;
  data += 8;
  const int64_t values = int64_t(bytes.size() - data) / 2;
  int64_t lost = std::llabs(values - kFrames * kChannels);
  for (int64_t i = 0; i < std::min(values, kFrames * kChannels); ++i) {
    int16_t value;
    std::memcpy(&value, bytes.data() + data + 2 * i, 2);
    if (value != Sample(i / kChannels, int(i % kChannels))) ++lost;
  }
  return lost;
}

// ffmpeg's user and system seconds, from its -benchmark report.
double FFmpegCpuSeconds(const std::string& out, const std::string& errors) {
  if (benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-benchmark", "-y", "-f", "lavfi", "-i",
                                    "sine=frequency=440:sample_rate=48000", "-ac", "2", "-t", "60", out},
                                   errors) != 0)
    return -1;
  std::ifstream in(errors);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const size_t user = all.rfind("utime="), system = all.rfind("stime=");
  if (user == std::string::npos || system == std::string::npos) return -1;
  return std::atof(all.c_str() + user + 6) + std::atof(all.c_str() + system + 6);
}

void BM_RecordSixtySeconds(benchmark::State& state) {
  LFilePathBuffer folder;
  if (!LFile::GetTempSubFolder(folder)) {
    state.SkipWithError("no folder");
    return;
  }
  TestMainLoop loop;
  Input input;
  double ours = 0, theirs = 0;
  int64_t lost = 0;
  int runs = 0;
  for (auto _ : state) {
    LSoundRecorder recorder;
    const double before = CpuSeconds();
    if (!recorder.Start(input, "sine", LSoundInputFormat{kRate, kChannels}, folder)) {
      state.SkipWithError("the recorder did not start");
      return;
    }
    loop.RunUntil([&] { return recorder.GetFramesRecorded() >= kFrames; });
    std::string path;
    const bool kept = recorder.Stop(true, "Recording %d.wav", &path);
    ours += CpuSeconds() - before;
    state.PauseTiming();
    lost += kept ? LostSamples(path) : kFrames * kChannels;
    unlink(path.c_str());
    const std::string out = std::string(folder) + "/ffmpeg.wav", errors = std::string(folder) + "/ffmpeg.txt";
    const double peer = FFmpegCpuSeconds(out, errors);
    unlink(out.c_str());
    unlink(errors.c_str());
    state.ResumeTiming();
    if (peer <= 0) {
      state.SkipWithError("ffmpeg failed");
      return;
    }
    theirs += peer;
    ++runs;
  }
  LFile::DeleteFolderTree(folder);
  if (runs > 0) {
    state.counters["record_cpu_s"] = ours / runs;
    state.counters["ffmpeg_cpu_s"] = theirs / runs;
    state.counters["record_cpu_over_ffmpeg"] = ours / theirs;
    state.counters["lost_samples"] = double(lost);
  }
}
BENCHMARK(BM_RecordSixtySeconds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
