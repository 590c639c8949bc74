// Encoding for export: frames per second of 1080p H.264 through our encoder beside
// `ffmpeg -benchmark -c:v libx264` with the same settings (constant rate factor 23,
// x264's default preset and key-frame interval), input (the same raw YUV 4:2:0
// pictures, which ffmpeg reads from a file) and thread count, in the same run; and
// the real-time factor of each sound encoder on 48 kHz stereo (seconds of sound
// encoded per second) of a tone over broadband noise, with `ffmpeg -c:a aac` and
// `-c:a libmp3lame` at our settings on the same samples beside the AAC and MP3 encoders.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/ffmpeg_command_line.h"
#include "bench/moving_pictures.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/mp3_encode_settings.h"
#include "llib/media/sound_encoder_aac.h"
#include "llib/media/sound_encoder_ac3.h"
#include "llib/media/sound_encoder_mp3.h"
#include "llib/media/sound_encoder_pcm.h"
#include "llib/media/video_encoder_quicktime.h"
#include "llib/unix/file.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kFrames = 50;

// A folder of its own with one raw input file for ffmpeg, which fill writes; both go with it.
class RawInput {
public:
  RawInput(const char* name, const std::function<bool(std::ofstream&)>& fill) {
    LFilePathBuffer folder;
    if (!LFile::GetTempSubFolder(folder)) return;
    folder_ = folder;
    raw_ = folder_ + "/" + name;
    std::ofstream out(raw_, std::ios::binary);
    ok_ = fill(out) && bool(out);
  }
  ~RawInput() {
    if (!folder_.empty()) LFile::DeleteFolderTree(folder_.c_str());
  }
  bool ok() const { return ok_; }
  const std::string& raw() const { return raw_; }
  const std::string& folder() const { return folder_; }

private:
  std::string folder_, raw_;
  bool ok_ = false;
};

// The moving pictures, in memory and as ffmpeg's raw input file.
class Pictures {
public:
  bool ok() const { return input_.ok(); }
  const std::string& raw() const { return input_.raw(); }
  const std::string& folder() const { return input_.folder(); }
  const std::vector<std::unique_ptr<LVideoFrame>>& frames() const { return frames_; }

private:
  std::vector<std::unique_ptr<LVideoFrame>> frames_;
  RawInput input_{"pictures.yuv", [this](std::ofstream& out) {
                    for (int i = 0; i < kFrames; ++i) {
                      auto frame = std::make_unique<LVideoFrame>();
                      benchtools::MakeMovingPicture(*frame, kWidth, kHeight, i, out);
                      frames_.push_back(std::move(frame));
                    }
                    return true;
                  }};
};

const Pictures& ThePictures() {
  static Pictures pictures;
  return pictures;
}

int Threads(const benchmark::State& state) {
  return state.range(0) == 0 ? int(std::thread::hardware_concurrency()) : int(state.range(0));
}

void BM_EncodeH264Ours(benchmark::State& state) {
  const Pictures& pictures = ThePictures();
  if (!pictures.ok() || !LFFMPEGManager::Get()->IsAvailable())
    return state.SkipWithError("no pictures");
  LFFMPEGManager::iThreadsCount = Threads(state);
  LVideoFormat format(LImageFormat(LPF_YUV420P, kWidth, kHeight), 25, LAspectRatio(16, 9));
  int64_t bytes = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    LVideoEncoderQuickTime encoder(format, kLCodecTypeAVC1, false,
                                   LVideoEncoderQuickTime::kQualityNormal, 0, 0);
    if (encoder.IsError()) return state.SkipWithError("no H.264 encoder");
    LMediaPacket packet;
    int packets = 0;
    bytes = 0;
    for (const auto& frame : pictures.frames()) {
      if (!encoder.Encode(*frame)) return state.SkipWithError("encode failed");
      while (encoder.GetNextPacket(packet)) bytes += packet.payloadSize, ++packets;
    }
    encoder.Flush();
    while (encoder.GetNextPacket(packet)) bytes += packet.payloadSize, ++packets;
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (packets != kFrames) return state.SkipWithError("not every frame came out");
  }
  state.counters["fps"] =
      benchmark::Counter(double(kFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["threads"] = Threads(state);
  state.counters["kbytes"] = double(bytes) / 1000;
}
BENCHMARK(BM_EncodeH264Ours)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// ffmpeg's own wall time for the same encode, from its -benchmark report.
void BM_EncodeH264FFmpegCli(benchmark::State& state) {
  const Pictures& pictures = ThePictures();
  if (!pictures.ok()) return state.SkipWithError("no pictures");
  std::string log = pictures.folder() + "/bench.log";
  for (auto _ : state) {
    double seconds = benchtools::FFmpegBenchmarkSeconds(
        {"-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", "1920x1080", "-r", "25", "-i",
         pictures.raw(), "-c:v", "libx264", "-crf", "23", "-threads",
         std::to_string(Threads(state)), "-f", "null", "-"},
        log);
    if (seconds < 0) return state.SkipWithError("ffmpeg failed");
    state.SetIterationTime(seconds);
  }
  state.counters["fps"] =
      benchmark::Counter(double(kFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["threads"] = Threads(state);
}
BENCHMARK(BM_EncodeH264FFmpegCli)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

constexpr int kRate = 48000, kSeconds = 10;

// A 1 kHz tone over noise in each channel, as program sound is broadband.
const std::vector<int>& Sound() {
  static std::vector<int> samples = [] {
    std::vector<int> s(size_t(2) * kRate * kSeconds);
    uint32_t noise = 1;
    for (size_t i = 0; i < s.size(); ++i) {
      noise = noise * 1664525u + 1013904223u;
      double hiss = (double(noise >> 8) / double(1 << 24) - 0.5) * 0.2;
      s[i] = int(524287 * (0.3 * std::sin(2 * M_PI * 1000 * double(i / 2) / kRate) + hiss));
    }
    return s;
  }();
  return samples;
}

// Seconds of sound encoded per second, in blocks of 4800 frames as the export feeds them;
// the bytes that came out.
int64_t EncodeSound(benchmark::State& state, LSoundEncoder& encoder) {
  const std::vector<int>& samples = Sound();
  LMediaPacket packet;
  int64_t bytes = 0;
  for (int at = 0; at < kRate * kSeconds; at += 4800) {
    if (!encoder.Encode(samples.data() + size_t(at) * 2, 4800)) {
      state.SkipWithError("encode failed");
      return 0;
    }
    while (encoder.GetNextPacket(packet)) bytes += packet.payloadSize;
  }
  encoder.Flush();
  while (encoder.GetNextPacket(packet)) bytes += packet.payloadSize;
  return bytes;
}

// The library's own command line on the same samples with the codec arguments that give
// our encoder's settings: its wall time, -1 on failure.
double PeerSeconds(const std::vector<std::string>& codec) {
  // The samples as 16-bit input.
  static RawInput file("sound.s16", [](std::ofstream& out) {
    for (int v : Sound()) {
      int16_t s = int16_t((v + 8) >> 4);
      out.write(reinterpret_cast<const char*>(&s), 2);
    }
    return true;
  });
  if (!file.ok()) return -1;
  std::vector<std::string> args = {"-f", "s16le", "-ar", "48000", "-ac", "2", "-i", file.raw()};
  args.insert(args.end(), codec.begin(), codec.end());
  args.insert(args.end(), {"-f", "null", "-"});
  return benchtools::FFmpegBenchmarkSeconds(args, file.folder() + "/sound.log");
}

// Ours, and where there is one the peer in turn with it in every iteration (so both see
// the same load): seconds of sound per second of each and their ratio.
template <class MakeEncoder>
void RunSound(benchmark::State& state, MakeEncoder make, const std::vector<std::string>& peer = {}) {
  double ours = 0, theirs = 0;
  int64_t bytes = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<LSoundEncoder> encoder = make();
    if (!encoder) return state.SkipWithError("no encoder");
    bytes = EncodeSound(state, *encoder);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    ours += seconds;
    if (peer.empty()) continue;
    double peerSeconds = PeerSeconds(peer);
    if (peerSeconds <= 0) return state.SkipWithError("ffmpeg failed");
    theirs += peerSeconds;
  }
  state.counters["x_realtime"] = double(kSeconds) * double(state.iterations()) / ours;
  state.counters["kbytes"] = double(bytes) / 1000;
  if (peer.empty()) return;
  state.counters["ffmpeg_x_realtime"] = double(kSeconds) * double(state.iterations()) / theirs;
  state.counters["vsFFmpeg"] = theirs / ours;
}

// The peers' codec arguments: AAC-LC at a constant 192 kbit/s from the library's own
// encoder; LAME at a constant 192 kbit/s, quality 2 (our "high quality") and plain stereo
// (our channel mode 0), where ffmpeg would choose joint stereo.
const std::vector<std::string> kAACPeer = {"-c:a", "aac", "-b:a", "192k"};
const std::vector<std::string> kMP3Peer = {"-c:a", "libmp3lame", "-b:a", "192k", "-compression_level", "2",
                                           "-joint_stereo", "0"};

void BM_EncodeSoundPCM(benchmark::State& state) {
  RunSound(state, []() -> std::unique_ptr<LSoundEncoder> {
    auto e = std::make_unique<LSoundEncoderPCM>();
    return e->Init(kRate, 2, 24, true) ? std::move(e) : nullptr;
  });
}
void BM_EncodeSoundAC3(benchmark::State& state) {
  RunSound(state, []() -> std::unique_ptr<LSoundEncoder> {
    auto e = std::make_unique<LSoundEncoderAC3>();
    return e->Init(kRate, 2, 192) ? std::move(e) : nullptr;
  });
}
void BM_EncodeSoundAAC(benchmark::State& state) {
  RunSound(
      state,
      []() -> std::unique_ptr<LSoundEncoder> {
        auto e = std::make_unique<LSoundEncoderAAC>(kRate, 2, 192);
        return e->IsError() ? nullptr : std::move(e);
      },
      kAACPeer);
}
void BM_EncodeSoundMP3(benchmark::State& state) {
  RunSound(
      state,
      []() -> std::unique_ptr<LSoundEncoder> {
        LMp3EncodeSettings settings;
        settings.constantBitrate = true;
        settings.constantBitrateKbps = 192;
        settings.highQuality = true;
        settings.channelMode = 0;
        bool failed = true;
        auto e = std::make_unique<LSoundEncoderMP3>(kRate, 2, 192, settings, failed);
        return failed ? nullptr : std::move(e);
      },
      kMP3Peer);
}

// The peers alone.
void RunPeer(benchmark::State& state, const std::vector<std::string>& codec) {
  for (auto _ : state) {
    double seconds = PeerSeconds(codec);
    if (seconds < 0) return state.SkipWithError("ffmpeg failed");
    state.SetIterationTime(seconds);
  }
  state.counters["x_realtime"] = benchmark::Counter(double(kSeconds) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
void BM_EncodeSoundAACFFmpegCli(benchmark::State& state) { RunPeer(state, kAACPeer); }
void BM_EncodeSoundMP3FFmpegCli(benchmark::State& state) { RunPeer(state, kMP3Peer); }

BENCHMARK(BM_EncodeSoundPCM)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_EncodeSoundAC3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_EncodeSoundAAC)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_EncodeSoundMP3)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_EncodeSoundAACFFmpegCli)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_EncodeSoundMP3FFmpegCli)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
