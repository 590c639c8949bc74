// WebP files, converted by the command-line tools of Debian's webp package: "dwebp"
// turns the file into a PNG and "cwebp" a PNG into WebP, each in a private temporary
// folder that goes when the job ends, started with an argument vector (never a shell).
// The PNG side is the platform image library's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"
#include "llib/graphics/image_encode_settings.h"
#include "llib/unix/file.h"

constexpr const char* kLWEBPComponentName = "webptool";
constexpr const char* kLWEBPDecoder = "dwebp";
constexpr const char* kLWEBPEncoder = "cwebp";
constexpr unsigned kLWEBPToolTimeLimitMs = 3600000;
// A PNG rendition above this many bytes is encoded as one segment.
constexpr uint64_t kLWEBPSingleSegmentBytes = 30000000;

// The folder of the tools: "/usr/bin", or the one set for tests.
bool LWEBPGetToolFolder(LFilePathBuffer& out);
// Null or empty goes back to "/usr/bin".
void LWEBPSetToolFolder(const char* folder);
// Both tools are there and can be run.
bool LWEBPIsRequiredComponentInstalled();
// 0 when the tools are there, else 2: nothing is downloaded.
LProcessResult LWEBPInstallRequiredComponent(LProcessInterface& process);

// The encoder's arguments after its path: the quality held within 1 to 100.
std::vector<std::string> LWEBPEncodeArguments(int32_t quality, uint64_t pngBytes, const char* pngPath,
                                              const char* webpPath);

template <class S>
struct LProcessWEBPLoad {
  LProcessWEBPLoad(S& s, LImageBuffer& target) : stream(s), image(target) {}
  S& stream;
  LImageBuffer& image;
  int32_t bitsPerPixel = 0;  // of the PNG the tool wrote
};

template <class S>
struct LProcessWEBPSave {
  LProcessWEBPSave(const LImageBuffer& source, const LCODEC_WEBP_EncodeSettings& s, S& out)
      : image(source), settings(s), stream(out) {}
  const LImageBuffer& image;
  LCODEC_WEBP_EncodeSettings settings;
  S& stream;
};

// 0 done, 1 stopped (between copied blocks or while decoding), 2 failed (the tools
// missing, failing or writing nothing, a stop while a tool runs).
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessWEBPLoad<S>& job);
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessWEBPSave<S>& job);
