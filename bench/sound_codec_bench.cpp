// GSM 06.10 decoding and encoding of one hour of 8 kHz speech-like sound on one core: our
// raw GSM and WAVE GSM sources beside `untoast` and `ffmpeg -c:a gsm_ms -i F -f null -`
// decoding the same files in the same run, and our encoder beside `toast`; and one hour of
// 22,050 Hz 8-bit voice file beside `ffmpeg -f voc -i F -f null -`. The goals are our
// decoding within 2x of the tools' and our encoding within 2x of toast's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "llib/media/gsm_codec.h"
#include "llib/media/gsm_file.h"
#include "llib/media/sound_readers.h"
#include "llib/media/voc_file.h"
#include "llib/media/wave_file.h"
#include "llib/unix/command_line_process.h"
#include "llib/unix/file.h"

namespace {

constexpr int kRate = 8000;
constexpr int64_t kFrames = int64_t(3600) * kRate;
// One second at kRate, so 3,600 blocks make the hour.
constexpr int kBlock = 8000;
constexpr double kSeconds = 3600.0;

// Goes through sh because the commands redirect output and quote their paths.
bool Shell(const std::string& command) {
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  return RunCommandLineProcess(argv);
}

// A second of a rising tone with noise, repeated for the hour.
const std::vector<int>& Second() {
  static std::vector<int> block = [] {
    std::vector<int> b(kBlock);
    // A fixed seed gives the same noise in every run. The unsigned product wraps at 32 bits, which
    // is well defined.
    uint32_t seed = 1;
    for (int f = 0; f < kBlock; ++f) {
      seed = seed * 1103515245u + 12345u;
      double t = double(f) / kRate;
      // The phase makes the pitch rise from 200 to 1,000 Hz within the second. The noise adds 0 to
      // 32,760. Clearing the low four bits means that the shift to 16 bits in Files loses nothing,
      // and the largest value, below 182,760, becomes at most 11,422 there.
      b[size_t(f)] = (int(150000 * std::sin(2 * M_PI * (200 + 400 * t) * t)) + int(seed >> 20) * 8) & ~15;
    }
    return b;
  }();
  return block;
}

class Files {
public:
  // Installs the sound readers, then writes the PCM and voice files before the tools turn the PCM
  // into both GSM files. A failure at any step leaves ok_ false, and the benchmarks skip.
  Files() {
    LInstallSoundReaders();
    LFilePathBuffer folder;
    if (!LFile::GetTempSubFolder(folder)) return;
    folder_ = folder;
    pcm_ = folder_ + "/hour.raw";
    std::vector<int16_t> second(kBlock);
    for (int i = 0; i < kBlock; ++i) second[size_t(i)] = int16_t(Second()[size_t(i)] >> 4);
    FILE* f = fopen(pcm_.c_str(), "wb");
    if (!f) return;
    for (int s = 0; s < 3600; ++s) fwrite(second.data(), 2, second.size(), f);
    fclose(f);
    if (!WriteVoc()) return;
    // The tools are told how to read the headerless samples: -l means 16-bit linear for toast, and
    // ffmpeg gets format, rate and channel count before -i.
    ok_ = Shell("toast -l -c '" + pcm_ + "' > '" + raw() + "'") &&
          Shell("ffmpeg -nostdin -v error -f s16le -ar 8000 -ac 1 -i '" + pcm_ + "' -c:a gsm_ms '" +
                wave() + "'");
  }
  ~Files() {
    if (!folder_.empty()) LFile::DeleteFolderTree(folder_.c_str());
  }
  bool ok() const { return ok_; }
  const std::string& pcm() const { return pcm_; }
  std::string raw() const { return folder_ + "/hour.gsm"; }
  std::string wave() const { return folder_ + "/hour.wav"; }
  std::string written() const { return folder_ + "/written.wav"; }
  std::string voc() const { return folder_ + "/hour.voc"; }

private:
  // 8-bit sound blocks of the largest size the 24-bit length allows.
  bool WriteVoc() const {
    FILE* f = fopen(voc().c_str(), "wb");
    if (!f) return false;
    // The header contains a zero byte, so its length of 26 is given outright; strlen would stop
    // early.
    fwrite("Creative Voice File\x1A\x1A\0\x0A\x01\x29\x11", 1, 26, f);
    std::vector<unsigned char> second(22050);
    // Unsigned 8-bit sound is centred on 128, and the swing of 100 keeps it between 28 and 228.
    for (size_t i = 0; i < second.size(); ++i) second[i] = (unsigned char)(128 + 100 * std::sin(0.05 * double(i)));
    int64_t left = int64_t(3600) * 22050;
    // 700 whole seconds are 15,435,000 bytes, which fits the 24-bit limit of 16,777,215. The hour
    // becomes five such blocks and one of 100 seconds.
    const int64_t perBlock = 22050 * 700;
    while (left > 0) {
      int64_t n = std::min(left, perBlock);
      // The block length also counts the two bytes after it, for rate and coding.
      uint32_t length = uint32_t(n + 2);
      // Block type, length with its low byte first, then the rate code: 1000000 / 22050 is 45 in
      // whole numbers, so 211 is stored.
      unsigned char head[6] = {1, (unsigned char)length, (unsigned char)(length >> 8), (unsigned char)(length >> 16),
                               (unsigned char)(256 - 1000000 / 22050), 0};
      fwrite(head, 1, 6, f);
      for (int64_t done = 0; done < n; done += 22050) fwrite(second.data(), 1, size_t(std::min<int64_t>(22050, n - done)), f);
      left -= n;
    }
    // A block type of zero ends the file.
    fputc(0, f);
    // Buffered data may reach the disk only on closing, so the result of fclose counts as well.
    return fclose(f) == 0;
  }

  std::string folder_, pcm_;
  bool ok_ = false;
};

const Files& TheFiles() {
  static Files files;
  return files;
}

// The library divides by the measured time: three iterations are 10,800 s of sound, so 2 s of work
// would show 5,400.
void ReportRealTime(benchmark::State& state) {
  state.counters["xRealTime"] =
      benchmark::Counter(kSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}

// Opening the source is timed too, since the tools' times also include opening their input.
void DecodeHour(benchmark::State& state, bool wave) {
  const Files& files = TheFiles();
  if (!files.ok()) return state.SkipWithError("no files (toast and ffmpeg needed)");
  std::vector<int> buffer(8192);
  for (auto _ : state) {
    LSoundSource source = wave ? LWaveFile::OpenSource(files.wave().c_str())
                               : LGSMFile::OpenSource(files.raw().c_str());
    // GSM packs sound in frames of 160 samples, so the end may differ a little from the PCM; up to
    // 320 samples short is accepted.
    if (source.GetEndSample() < kFrames - 320) return state.SkipWithError("wrong length");
    for (int64_t done = 0; done < source.GetEndSample(); done += 8192) {
      source.Get()->Read(buffer.data(), 8192);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  ReportRealTime(state);
}

void BM_GSMRawDecodeHour(benchmark::State& state) { DecodeHour(state, false); }
BENCHMARK(BM_GSMRawDecodeHour)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GSMWaveDecodeHour(benchmark::State& state) { DecodeHour(state, true); }
BENCHMARK(BM_GSMWaveDecodeHour)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_VocDecodeHour(benchmark::State& state) {
  if (!TheFiles().ok()) return state.SkipWithError("no files");
  std::vector<int> buffer(8192);
  for (auto _ : state) {
    LSoundSource source = LVocFile::OpenSource(TheFiles().voc().c_str());
    // Checked before the loop, so that a file that failed to open is not reported as a fast
    // decode.
    if (source.Error()) return state.SkipWithError("the voice file did not open");
    for (int64_t done = 0; done < source.GetEndSample(); done += 8192) {
      source.Get()->Read(buffer.data(), 8192);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  ReportRealTime(state);
}
BENCHMARK(BM_VocDecodeHour)->Unit(benchmark::kMillisecond)->Iterations(3);

// Times the whole command, shell and start-up included. The work is done in a child process, so
// the time is handed over by SetIterationTime, and each benchmark that calls this must be
// registered with UseManualTime.
void ToolRun(benchmark::State& state, const std::string& command) {
  if (!TheFiles().ok()) return state.SkipWithError("no files (toast and ffmpeg needed)");
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!Shell(command)) return state.SkipWithError("the tool failed");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  ReportRealTime(state);
}

void BM_UntoastDecodeHour(benchmark::State& state) {
  ToolRun(state, "untoast -c '" + TheFiles().raw() + "' > /dev/null");
}
BENCHMARK(BM_UntoastDecodeHour)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_FFmpegGSMDecodeHour(benchmark::State& state) {
  // One thread, to match our decoding on one core; standing before -i, the options apply to the
  // decoder.
  ToolRun(state, "ffmpeg -nostdin -v error -threads 1 -c:a gsm_ms -i '" + TheFiles().wave() + "' -f null -");
}
BENCHMARK(BM_FFmpegGSMDecodeHour)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_FFmpegVocDecodeHour(benchmark::State& state) {
  ToolRun(state, "ffmpeg -nostdin -v error -threads 1 -f voc -i '" + TheFiles().voc() + "' -f null -");
}
BENCHMARK(BM_FFmpegVocDecodeHour)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_GSMWaveEncodeHour(benchmark::State& state) {
  if (!TheFiles().ok()) return state.SkipWithError("no files");
  for (auto _ : state) {
    LSoundSink sink = LGSMWaveOpenSink(TheFiles().written().c_str(), kRate);
    // The sink gets the samples at their full scale, while toast reads the same sound shifted down
    // to 16 bits.
    for (int s = 0; s < 3600; ++s) sink.Write(Second().data(), kBlock);
    // Finish is part of the timed work, and its result decides whether the iteration counts.
    if (!sink.Finish()) return state.SkipWithError("the sink failed");
  }
  ReportRealTime(state);
}
BENCHMARK(BM_GSMWaveEncodeHour)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ToastEncodeHour(benchmark::State& state) {
  ToolRun(state, "toast -l -c '" + TheFiles().pcm() + "' > /dev/null");
}
BENCHMARK(BM_ToastEncodeHour)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace
