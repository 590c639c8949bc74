// Sound files for tests: WAVE files built byte by byte (to reach the layouts no tool
// writes), fixtures made by ffmpeg and sox, ffmpeg's own decode of a file, and whole
// reads of our sources.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "llib/media/sound_file_openers.h"
#include "llib/media/sound_readers.h"
#include "llib/media/sound_source.h"
#include "llib/media/wave_format_openers.h"
#include "testsupport/test_support.h"

namespace wavetest {

// The readers LInstallSoundReaders adds, taken out again: other tests of the process see
// the openers as they were.
inline void RemoveSoundReaders() {
  LWaveSetFormatOpener(49, nullptr);
  LWaveSetFormatOpener(0x55, nullptr);
  for (const char* e : {".mp3", ".gsm", ".voc", ".moh", ".dct", ".dart", ".ds2"}) LSoundFileSetOpener(e, nullptr);
}

inline std::string LE16(uint32_t v) { return {char(v), char(v >> 8)}; }
inline std::string LE32(uint32_t v) {
  return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// A chunk with its pad byte after an odd-sized body.
inline std::string Chunk(const char* id, const std::string& body) {
  std::string c = std::string(id, 4) + LE32(uint32_t(body.size())) + body;
  if (body.size() % 2) c += '\0';
  return c;
}
// A chunk header only, with any size field.
inline std::string ChunkHeader(const char* id, uint32_t size) {
  return std::string(id, 4) + LE32(size);
}

// The 16 bytes of WAVEFORMATEX without its extra size.
inline std::string Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t blockAlign,
                          uint16_t bits) {
  return LE16(tag) + LE16(channels) + LE32(rate) + LE32(rate * blockAlign) + LE16(blockAlign) +
         LE16(bits);
}
inline std::string FormatPCM16(uint16_t channels, uint32_t rate) {
  return Format(1, channels, rate, 2 * channels, 16);
}

// An extensible block (40 bytes) whose sub-format GUID starts with the given tag; a
// foreign GUID when standard is false.
inline std::string FormatExtensible(uint16_t subTag, uint16_t channels, uint32_t rate,
                                    uint16_t bits, bool standard = true) {
  uint16_t align = uint16_t(channels * bits / 8);
  std::string guid = LE16(subTag) + std::string("\0\0\0\0\x10\0\x80\0\0\xAA\0\x38\x9B\x71", 14);
  if (!standard) guid[15] = 0x72;
  return Format(0xFFFE, channels, rate, align, bits) + LE16(22) + LE16(bits) + LE32(0) + guid;
}

inline std::string Riff(const std::string& chunks) {
  return "RIFF" + LE32(uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}

inline std::string Samples16(const std::vector<int>& values) {
  std::string bytes;
  for (int v : values) bytes += LE16(uint16_t(int16_t(v)));
  return bytes;
}

// A 16-bit WAVE file of the samples.
inline std::string Wave16(uint16_t channels, uint32_t rate, const std::vector<int>& values) {
  return Riff(Chunk("fmt ", FormatPCM16(channels, rate)) + Chunk("data", Samples16(values)));
}

// Reads frames from the source's current position.
inline std::vector<int> Read(const LSoundSource& source, int frames) {
  std::vector<int> out(size_t(frames) * source.GetChannels(), 0x55555555);
  source.Get()->Read(out.data(), frames);
  return out;
}

// Engine samples of 16-bit values.
inline std::vector<int> Engine16(const std::vector<int>& values) {
  std::vector<int> out;
  for (int v : values) out.push_back(v * 16);
  return out;
}

// Runs a tool; true when it ended with status 0.
inline bool RunTool(const std::vector<std::string>& argv) {
  if (!qmtest::RequireTool(argv[0])) return false;
  qmtest::ToolResult r = qmtest::RunTool(argv);
  if (r.exitCode != 0) ADD_FAILURE() << argv[0] << " failed: " << r.err;
  return r.exitCode == 0;
}

// What ffmpeg decodes from the file (with input options before it), as raw little-endian
// samples of the format ("s32le", "f32le", "f64le").
inline std::string FFmpegDecode(const std::string& path, const std::string& format,
                                const std::vector<std::string>& inputOptions = {}) {
  if (!qmtest::RequireTool("ffmpeg")) return {};
  std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error"};
  argv.insert(argv.end(), inputOptions.begin(), inputOptions.end());
  for (const char* a : {"-i", path.c_str(), "-f", format.c_str(), "-"}) argv.push_back(a);
  qmtest::ToolResult r = qmtest::RunTool(argv);
  if (r.exitCode != 0) ADD_FAILURE() << "ffmpeg could not decode " << path << ": " << r.err;
  return r.out;
}

// The fields of the first stream that ffprobe -show_streams reports.
inline std::map<std::string, std::string> Probe(const std::string& path) {
  std::map<std::string, std::string> fields;
  if (!qmtest::RequireTool("ffprobe")) return fields;
  qmtest::ToolResult r =
      qmtest::RunTool({"ffprobe", "-v", "error", "-show_streams", "-of", "default=nw=1", path});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    size_t equals = line.find('=');
    if (equals != std::string::npos)
      fields.emplace(line.substr(0, equals), line.substr(equals + 1));
  }
  return fields;
}

template <class T>
std::vector<T> Values(const std::string& bytes) {
  std::vector<T> out(bytes.size() / sizeof(T));
  std::memcpy(out.data(), bytes.data(), out.size() * sizeof(T));
  return out;
}

}  // namespace wavetest
