// Helpers for the encoder tests: test pictures and tones made in memory, packets
// drained into elementary-stream files, and the independent answers about them:
// ffmpeg's decode, and numpy's spectrum of the decoded sound.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "llib/media/sound_encoder.h"
#include "llib/media/video_encoder.h"
#include "llib/media/video_format.h"
#include "testsupport/test_support.h"

namespace encodertest {

// A planar YUV 4:2:0 picture whose content moves with index.
inline void FillPattern(LVideoFrame& frame, int width, int height, int index, int position) {
  frame.SetFrame(LImageFormat(LPF_YUV420P, width, height), position);
  LImageBuffer& image = frame.image;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = image.GetPictureRow(y);
    for (int x = 0; x < width; ++x) row[x] = uint8_t(16 + ((x + 2 * y + 4 * index) % 200));
  }
  for (int y = 0; y < (height + 1) / 2; ++y) {
    memset(image.GetFirstScanLineU() + size_t(y) * image.GetStrideU(), 128 + (y % 32),
           size_t(width + 1) / 2);
    memset(image.GetFirstScanLineV() + size_t(y) * image.GetStrideV(), 128 - (y % 32),
           size_t(width + 1) / 2);
  }
}

struct PacketRecord {
  int64_t pts;
  int64_t dts;
  int32_t flags;
  std::string bytes;
};

// Every packet the encoder (video or sound) gives now.
template <class Encoder>
void Drain(Encoder& encoder, std::vector<PacketRecord>& out) {
  LMediaPacket packet;
  while (encoder.GetNextPacket(packet))
    out.push_back({packet.pts, packet.dts, packet.flags,
                   std::string(reinterpret_cast<const char*>(packet.payload.GetData()),
                               size_t(packet.payloadSize))});
}

inline std::string Concatenate(const std::vector<PacketRecord>& packets) {
  std::string all;
  for (const PacketRecord& p : packets) all += p.bytes;
  return all;
}

// Interleaved engine samples (20-bit) of a sine per channel: frequency and peak level
// as a fraction of full scale.
struct ChannelTone {
  double frequency;
  double level;
};
inline std::vector<int> Tones(int rate, const std::vector<ChannelTone>& channels, int frames) {
  std::vector<int> samples(size_t(frames) * channels.size());
  for (int i = 0; i < frames; ++i)
    for (size_t c = 0; c < channels.size(); ++c)
      samples[size_t(i) * channels.size() + c] = int(std::lround(
          channels[c].level * 524287.0 * std::sin(2 * M_PI * channels[c].frequency * i / rate)));
  return samples;
}

// Feeds the samples in blocks of block frames, draining after each, then flushes.
inline std::vector<PacketRecord> EncodeAll(LSoundEncoder& encoder, const std::vector<int>& samples,
                                           int channels, int block) {
  std::vector<PacketRecord> packets;
  int frames = int(samples.size()) / channels;
  for (int at = 0; at < frames; at += block) {
    int n = frames - at < block ? frames - at : block;
    EXPECT_TRUE(encoder.Encode(samples.data() + size_t(at) * channels, n));
    Drain(encoder, packets);
  }
  EXPECT_TRUE(encoder.Flush());
  Drain(encoder, packets);
  return packets;
}

// What numpy finds in each channel of a sound file decoded by ffmpeg at rate: the frequency
// of the strongest component and the RMS level (full scale 1), over the middle of the
// file so that encoder delay and padding stay out.
struct MeasuredTone {
  double frequency = 0;
  double rms = 0;
};
inline std::vector<MeasuredTone> MeasureTones(const std::string& path,
                                              const std::vector<std::string>& inputFormat,
                                              int channels, int rate) {
  std::vector<MeasuredTone> tones;
  if (!qmtest::RequireTool("ffmpeg")) return tones;
  if (!qmtest::RequirePythonModule("numpy", "python3-numpy")) return tones;
  const std::string& python = qmtest::PythonProgram();
  std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error"};
  argv.insert(argv.end(), inputFormat.begin(), inputFormat.end());
  std::string rateText = std::to_string(rate);
  for (const char* a :
       {"-i", path.c_str(), "-ar", rateText.c_str(), "-f", "f32le", "-acodec", "pcm_f32le", "-"})
    argv.push_back(a);
  qmtest::ToolResult decoded = qmtest::RunTool(argv);
  EXPECT_EQ(decoded.exitCode, 0) << decoded.err;
  EXPECT_EQ(decoded.err, "") << "ffmpeg reported errors decoding " << path;
  const char* script =
      "import sys, numpy as np\n"
      "ch = int(sys.argv[1]); rate = float(sys.argv[2])\n"
      "x = np.frombuffer(sys.stdin.buffer.read(), dtype='<f4')\n"
      "x = x[: len(x) // ch * ch].reshape(-1, ch)\n"
      "x = x[len(x) // 5 : len(x) * 4 // 5]\n"
      "for c in range(ch):\n"
      "    s = x[:, c].astype(np.float64)\n"
      "    spectrum = np.abs(np.fft.rfft(s * np.hanning(len(s))))\n"
      "    k = int(np.argmax(spectrum[1:-1])) + 1\n"
      "    a, b, d = spectrum[k - 1], spectrum[k], spectrum[k + 1]\n"
      "    shift = 0.5 * (a - d) / (a - 2 * b + d) if a - 2 * b + d != 0 else 0\n"
      "    print((k + shift) * rate / len(s), np.sqrt(np.mean(s * s)))\n";
  qmtest::ToolResult r = qmtest::RunTool(
      {python, "-c", script, std::to_string(channels), std::to_string(rate)}, decoded.out);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  size_t at = 0;
  while (at < r.out.size()) {
    size_t end = r.out.find('\n', at);
    if (end == std::string::npos) end = r.out.size();
    MeasuredTone tone;
    if (sscanf(r.out.substr(at, end - at).c_str(), "%lf %lf", &tone.frequency, &tone.rms) == 2)
      tones.push_back(tone);
    at = end + 1;
  }
  EXPECT_EQ(int(tones.size()), channels);
  return tones;
}

// The tone of a channel came through: its frequency within 2 Hz, its level within
// 1 dB of a sine of that peak level.
inline void ExpectTone(const MeasuredTone& tone, const ChannelTone& sent) {
  EXPECT_NEAR(tone.frequency, sent.frequency, 2.0);
  double expected = sent.level / std::sqrt(2.0);
  EXPECT_NEAR(20 * std::log10(tone.rms / expected), 0.0, 1.0)
      << "rms " << tone.rms << " expected " << expected;
}

}  // namespace encodertest
