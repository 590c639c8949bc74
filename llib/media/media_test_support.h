// Media files for tests, made at test time with ffmpeg from its test patterns, and
// the independent answers ffprobe and ffmpeg give about them (frame times, decoded
// pictures, decoded samples); plus a helper that opens a file through our decoding
// manager as the media file facade will.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "llib/media/ffmpeg_source_manager.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace mediatest {

// ffmpeg's -sws_flags for converting 4:2:0 the way the program does: chroma interpolated
// going up (bicubic), not each 2 x 2 block's sample repeated as its default conversion does.
inline constexpr const char* kFilteredChroma = "bicubic+accurate_rnd+full_chroma_int";

// ffmpeg -y -v error <arguments> path; true when it made the file.
inline bool MakeMedia(const std::string& path, const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-y", "-v", "error"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  argv.push_back(path);
  qmtest::ToolResult r = qmtest::RunTool(argv);
  if (r.exitCode != 0) ADD_FAILURE() << "ffmpeg failed: " << r.err;
  return r.exitCode == 0;
}

// The lavfi inputs: a test pattern of that size and rate, and a tone.
inline std::vector<std::string> Pattern(const std::string& size, const std::string& rate, double seconds) {
  return {"-f", "lavfi", "-i", "testsrc2=size=" + size + ":rate=" + rate + ":duration=" + std::to_string(seconds)};
}
inline std::vector<std::string> Tone(int rate, double seconds, int frequency = 440) {
  return {"-f", "lavfi", "-i",
          "sine=frequency=" + std::to_string(frequency) + ":sample_rate=" + std::to_string(rate) +
              ":duration=" + std::to_string(seconds)};
}
inline std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A picture that carries its own frame number: 16 upright stripes, one per bit, the lowest
// on the left, white for 1 and black for 0, wide enough to survive any encoder and scaler.
inline std::vector<std::string> NumberedFrames(const std::string& size, const std::string& rate, double seconds) {
  return {"-f", "lavfi", "-i",
          "nullsrc=size=" + size + ":rate=" + rate + ":duration=" + std::to_string(seconds) +
              ",geq=lum='if(bitand(floor(N/pow(2,floor(X*16/W))),1),235,16)':cb=128:cr=128"};
}

// The number each decoded frame of the first video stream shows (NumberedFrames), in
// presentation order; crop (an ffmpeg filter, e.g. "crop=1440:1080") first takes away
// the bars a letterbox added.
inline std::vector<int> ReadFrameNumbers(const std::string& path, const std::string& crop = "") {
  const std::string filters = (crop.empty() ? "" : crop + ",") + "scale=64:4:flags=area,format=gray";
  qmtest::ToolResult r = qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:v:0",
                                          "-vf", filters, "-vsync", "passthrough", "-f", "rawvideo", "-"});
  std::vector<int> numbers;
  for (size_t at = 0; at + 256 <= r.out.size(); at += 256) {
    int n = 0;
    for (int bit = 0; bit < 16; ++bit)
      if (static_cast<unsigned char>(r.out[at + 128 + size_t(bit) * 4 + 2]) > 128) n |= 1 << bit;
    numbers.push_back(n);
  }
  return numbers;
}

// The presentation times of the first video stream's frames, in ms from the start
// of the file, as ffprobe reports them.
inline std::vector<int> ProbeFrameTimes(const std::string& path) {
  qmtest::ToolResult start = qmtest::RunTool({"ffprobe", "-v", "error", "-show_entries", "format=start_time", "-of",
                                              "default=nw=1:nk=1", path});
  double startTime = std::atof(start.out.c_str());
  qmtest::ToolResult r = qmtest::RunTool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                          "frame=best_effort_timestamp_time", "-of", "csv=p=0", path});
  std::vector<int> times;
  size_t at = 0;
  while (at < r.out.size()) {
    size_t end = r.out.find('\n', at);
    if (end == std::string::npos) end = r.out.size();
    std::string line = r.out.substr(at, end - at);
    if (!line.empty()) times.push_back(int(std::llround((std::atof(line.c_str()) - startTime) * 1000.0)));
    at = end + 1;
  }
  return times;
}

// One ffprobe field of a stream ("v:0", "a:1"), as text.
inline std::string ProbeStream(const std::string& path, const std::string& stream, const std::string& field) {
  qmtest::ToolResult r = qmtest::RunTool({"ffprobe", "-v", "error", "-select_streams", stream, "-show_entries",
                                          "stream=" + field, "-of", "default=nw=1:nk=1", path});
  std::string out = r.out;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// ffmpeg's own decode of frame index n (0-based, in presentation order) as raw
// pictures of that pixel format.
inline std::string DecodeFrame(const std::string& path, int n, const std::string& pixelFormat,
                               const std::vector<std::string>& extra = {}) {
  std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error", "-i", path};
  argv.insert(argv.end(), extra.begin(), extra.end());
  std::vector<std::string> tail = {"-vf", "select=eq(n\\," + std::to_string(n) + ")", "-vsync", "passthrough",
                                   "-frames:v", "1", "-pix_fmt", pixelFormat, "-f", "rawvideo", "-"};
  argv.insert(argv.end(), tail.begin(), tail.end());
  return qmtest::RunTool(argv).out;
}

// ffmpeg's decode of a sound stream as signed 32-bit samples, brought to 20 bits
// the way our readers take 32-bit samples: (s + 2048) >> 12.
inline std::vector<int> DecodeSound(const std::string& path, int audioOrdinal = 0) {
  qmtest::ToolResult r = qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map",
                                          "0:a:" + std::to_string(audioOrdinal), "-f", "s32le", "-acodec",
                                          "pcm_s32le", "-"});
  std::vector<int> samples(r.out.size() / 4);
  for (size_t i = 0; i < samples.size(); ++i) {
    int32_t s;
    std::memcpy(&s, r.out.data() + 4 * i, 4);
    samples[i] = int((int64_t(s) + 2048) >> 12);
  }
  return samples;
}

// A file opened as the facade opens it: the manager, its video and sound sources,
// and Init.
struct OpenedFile {
  explicit OpenedFile(const std::string& path, bool withVideo = true, bool withSound = true, int soundOrdinal = -1)
      : handle(new LFFMPEGSourceManager()) {
    opened = manager().Open(path.c_str());
    if (!opened) return;
    if (withVideo) video = manager().GetVideoSource(handle);
    if (withSound) sound = manager().GetSoundSource(handle, soundOrdinal, false);
    initialised = manager().Init();
  }
  LFFMPEGSourceManager& manager() const { return *static_cast<LFFMPEGSourceManager*>(handle.Get()); }

  // Every frame position until the end (at most limit reads).
  std::vector<int> ReadPositions(int limit = 100000) {
    std::vector<int> positions;
    LVideoFrame frame;
    while (int(positions.size()) < limit && video.ReadFrame(process, frame, kLWaitForever))
      positions.push_back(frame.position);
    return positions;
  }

  // Up to frames sample frames of what the source has, pulling as a player does.
  std::vector<int> ReadSound(int64_t frames) {
    std::vector<int> out;
    int channels = sound.GetChannels();
    std::vector<int> block(4096 * size_t(channels));
    while (int64_t(out.size()) / channels < frames) {
      int64_t ready = sound.GetEndSample() - sound.GetPositionSample();
      if (ready <= 0) break;
      int n = int(std::min<int64_t>({ready, 4096, frames - int64_t(out.size()) / channels}));
      sound.Get()->Read(block.data(), n);
      out.insert(out.end(), block.begin(), block.begin() + int64_t(n) * channels);
    }
    return out;
  }

  LFFMPEGManagerHandle handle;
  LVideoSource video;
  LSoundSource sound;
  LProcessInterfaceVoid process;
  bool opened = false;
  bool initialised = false;
};

// The rows of a frame's plane as tightly packed bytes, in picture order.
inline std::string PlaneBytes(const unsigned char* data, int stride, int width, int height) {
  std::string bytes;
  for (int y = 0; y < height; ++y) bytes.append(reinterpret_cast<const char*>(data) + ptrdiff_t(y) * stride, size_t(width));
  return bytes;
}

// A YUV 4:2:0 frame as ffmpeg writes raw yuv420p.
inline std::string I420Bytes(const LImageBuffer& image) {
  int w = image.GetWidth(), h = image.GetHeight();
  int cw = (w + 1) / 2, ch = (h + 1) / 2;
  return PlaneBytes(image.GetData(), int(image.GetRowStride()), w, h) +
         PlaneBytes(image.GetFirstScanLineU(), int(image.GetStrideU()), cw, ch) +
         PlaneBytes(image.GetFirstScanLineV(), int(image.GetStrideV()), cw, ch);
}

// A packed frame's rows in picture order.
inline std::string PackedBytes(const LImageBuffer& image, int bytesPerPixel) {
  std::string bytes;
  for (int y = 0; y < image.GetHeight(); ++y)
    bytes.append(reinterpret_cast<const char*>(image.GetPictureRow(y)), size_t(image.GetWidth()) * bytesPerPixel);
  return bytes;
}

}  // namespace mediatest
