// Helpers for the multiplexer tests: streams encoded by our own encoders (or packets
// made by hand), handed in time order to a multiplexer writing a real file; a child
// process whose files may not grow beyond a limit; and what ffprobe and ffmpeg make of
// the result.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "llib/media/encoder_test_support.h"
#include "llib/media/multiplexer.h"
#include "llib/media/sound_encoder_ac3.h"
#include "llib/media/sound_encoder_pcm.h"
#include "llib/media/video_encoder_mpeg2.h"
#include "llib/media/video_encoder_quicktime.h"
#include "llib/unix/file_stream.h"
#include "testsupport/test_support.h"

namespace muxtest {

struct Packet {
  int64_t pts = kLMediaNoTime;
  int64_t dts = kLMediaNoTime;
  int32_t num = 1, den = 1;
  int32_t flags = 0;
  std::string bytes;

  double Seconds() const { return double(dts != kLMediaNoTime ? dts : pts) * num / den; }
  void To(LMediaPacket& packet) const {
    packet.pts = pts;
    packet.dts = dts;
    packet.timeBaseNum = num;
    packet.timeBaseDen = den;
    packet.flags = flags;
    packet.SetPayload(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  }
};

inline Packet Make(size_t size, int64_t pts, int32_t num, int32_t den, int32_t flags,
                   int64_t dts = kLMediaNoTime, char fill = 'x') {
  return {pts, dts, num, den, flags, std::string(size, fill)};
}

template <class Encoder>
void Drain(Encoder& encoder, std::vector<Packet>& out) {
  LMediaPacket p;
  while (encoder.GetNextPacket(p))
    out.push_back(
        {p.pts, p.dts, p.timeBaseNum, p.timeBaseDen, p.flags,
         std::string(reinterpret_cast<const char*>(p.payload.GetData()), size_t(p.payloadSize))});
}

// H.264 in start-code form with the parameter sets in band, as AVI and M2TS carry it.
inline std::vector<Packet> EncodeH264(int width, int height, int frames, double fps) {
  std::vector<Packet> out;
  LVideoFormat format;
  format.imageFormat = LImageFormat(LPF_YUV420P, width, height);
  format.frameRate = fps;
  LVideoEncoderQuickTime encoder(format, kLCodecTypeAVC1, false,
                                 LVideoEncoderQuickTime::kQualityNormal, 0, 12);
  EXPECT_FALSE(encoder.IsError());
  if (encoder.IsError()) return out;
  LVideoFrame frame;
  for (int i = 0; i < frames; ++i) {
    encodertest::FillPattern(frame, width, height, i, int(i * 1000 / fps));
    EXPECT_TRUE(encoder.Encode(frame));
    Drain(encoder, out);
  }
  EXPECT_TRUE(encoder.Flush());
  Drain(encoder, out);
  return out;
}

// MPEG-2 within the DVD limits: PAL 720 x 576 at 25 fps.
inline std::vector<Packet> EncodeMPEG2DVD(int frames) {
  std::vector<Packet> out;
  LVideoFormat format;
  format.imageFormat = LImageFormat(LPF_YUV420P, 720, 576);
  format.frameRate = 25;
  format.aspectRatio = {4, 3};
  LVideoEncoderMPEG2 encoder;
  EXPECT_TRUE(encoder.Init(format, 4000, 9000, true, 2));
  LVideoFrame frame;
  for (int i = 0; i < frames; ++i) {
    encodertest::FillPattern(frame, 720, 576, i, i * 40);
    EXPECT_TRUE(encoder.Encode(frame));
    Drain(encoder, out);
  }
  EXPECT_TRUE(encoder.Flush());
  Drain(encoder, out);
  return out;
}

inline std::vector<int> Tone(int rate, int channels, double seconds) {
  std::vector<encodertest::ChannelTone> tones(size_t(channels), {1000, 0.4});
  return encodertest::Tones(rate, tones, int(rate * seconds));
}

inline std::vector<Packet> EncodeSound(LSoundEncoder& encoder, int rate, int channels,
                                       double seconds) {
  std::vector<Packet> out;
  std::vector<int> samples = Tone(rate, channels, seconds);
  const int block = 1152;
  int frames = int(samples.size()) / channels;
  for (int at = 0; at < frames; at += block) {
    EXPECT_TRUE(
        encoder.Encode(samples.data() + size_t(at) * channels, std::min(block, frames - at)));
    Drain(encoder, out);
  }
  EXPECT_TRUE(encoder.Flush());
  Drain(encoder, out);
  return out;
}

inline std::vector<Packet> EncodeAC3(int rate, int channels, int kbps, double seconds) {
  LSoundEncoderAC3 encoder;
  EXPECT_TRUE(encoder.Init(rate, channels, kbps));
  return EncodeSound(encoder, rate, channels, seconds);
}

inline std::vector<Packet> EncodeBlurayPCM(double seconds) {
  LSoundEncoderPCM encoder;
  // As a disc's sound is written: the sequence's 48 kHz, in 16 bits.
  EXPECT_TRUE(encoder.Init(48000, 2, 16, true));
  return EncodeSound(encoder, 48000, 2, seconds);
}

// The packets of several streams (stream number, packets) in the order of their times.
struct Timed {
  int stream;
  const Packet* packet;
};
inline std::vector<Timed> Interleave(
    const std::vector<std::pair<int, const std::vector<Packet>*>>& streams) {
  std::vector<Timed> all;
  for (const auto& [number, packets] : streams)
    for (const Packet& p : *packets) all.push_back({number, &p});
  std::stable_sort(all.begin(), all.end(), [](const Timed& a, const Timed& b) {
    return a.packet->Seconds() < b.packet->Seconds();
  });
  return all;
}

// Hands every packet to the multiplexer; false at the first refusal.
template <class Multiplexer>
bool WriteAll(Multiplexer& multiplexer, const std::vector<Timed>& packets) {
  LMediaPacket packet;
  for (const Timed& t : packets) {
    t.packet->To(packet);
    if (!multiplexer.WritePacket(packet, t.stream)) return false;
  }
  return true;
}

// What happened to a file written under a size limit.
enum Outcome : int { kWritten = 0, kPacketFailed = 1, kFinishFailed = 2 };

// write over a stream open on path, in a child whose files may not grow beyond limit
// bytes: its outcome, or -1 when the child did not end normally.
inline int RunUnderFileSizeLimit(const std::string& path, rlim_t limit,
                                 const std::function<Outcome(LOutputStreamFileNotify&)>& write) {
  return qmtest::RunUnderFileSizeLimit(limit, [&] {
    LOutputStreamFileNotify stream(path.c_str());
    return int(write(stream));
  });
}

// One packet of the test's own into the multiplexer.
template <class Multiplexer>
bool Write(Multiplexer& multiplexer, const Packet& p, int stream) {
  LMediaPacket packet;
  p.To(packet);
  return multiplexer.WritePacket(packet, stream);
}

// The packets into an initialised multiplexer, then Finish.
template <class Multiplexer>
Outcome WriteAndFinish(Multiplexer& multiplexer, const std::vector<Timed>& packets) {
  if (!WriteAll(multiplexer, packets)) return kPacketFailed;
  return multiplexer.Finish() ? kWritten : kFinishFailed;
}

// ffprobe's fields of every stream, with the packets it counted (nb_read_packets): one
// map per stream in file order.
inline std::vector<std::map<std::string, std::string>> ProbeStreams(
    const std::string& path, const std::vector<std::string>& extra = {}) {
  std::vector<std::string> argv = {"ffprobe",       "-v",  "error", "-count_packets",
                                   "-show_streams", "-of", "flat"};
  argv.insert(argv.end(), extra.begin(), extra.end());
  argv.push_back(path);
  qmtest::ToolResult r = qmtest::RunTool(argv);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::map<std::string, std::string>> streams;
  size_t at = 0;
  while (at < r.out.size()) {
    size_t end = r.out.find('\n', at);
    if (end == std::string::npos) end = r.out.size();
    std::string line = r.out.substr(at, end - at);
    at = end + 1;
    // streams.stream.N.key="value"
    if (line.rfind("streams.stream.", 0) != 0) continue;
    size_t dot = line.find('.', 15), equals = line.find('=');
    if (dot == std::string::npos || equals == std::string::npos) continue;
    size_t index = size_t(std::atoi(line.c_str() + 15));
    if (streams.size() <= index) streams.resize(index + 1);
    std::string value = line.substr(equals + 1);
    if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
    streams[index][line.substr(dot + 1, equals - dot - 1)] = value;
  }
  return streams;
}

// What ffmpeg says while decoding the whole file ("" when it has nothing to complain of).
inline std::string DecodeErrors(const std::string& path,
                                const std::vector<std::string>& input = {}) {
  std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error"};
  argv.insert(argv.end(), input.begin(), input.end());
  for (const char* a : {"-i", path.c_str(), "-f", "null", "-"}) argv.push_back(a);
  qmtest::ToolResult r = qmtest::RunTool(argv);
  return r.exitCode == 0 ? r.err : "exit " + std::to_string(r.exitCode) + ": " + r.err;
}

}  // namespace muxtest
