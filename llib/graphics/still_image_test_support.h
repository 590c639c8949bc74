// Helpers for the still-image tests: ImageMagick as the independent decoder and encoder,
// pictures compared as RGBA bytes in picture order, and a progress interface that keeps
// the error text a job reported.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/graphics/image_buffer.h"
#include "llib/unix/file.h"
#include "llib/unix/file_stream.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace qmtest {

// The real program, not a wrapper in front of it.
inline std::string MagickConvert() { return LFile::IsFile("/usr/bin/convert") ? "/usr/bin/convert" : "convert"; }

// The picture as ImageMagick decodes it: 8-bit RGBA, top row first.
inline std::string MagickRGBA(const std::string& path) {
  ToolResult r = RunTool({MagickConvert(), path, "-depth", "8", "rgba:-"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

inline bool Magick(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), MagickConvert());
  ToolResult r = RunTool(arguments);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.exitCode == 0;
}

// A packed RGB image as RGBA bytes, top row first (opaque where it has no alpha).
inline std::string ImageRGBA(const LImageBuffer& image) {
  std::string out;
  for (int y = 0; y < image.GetHeight(); ++y) {
    const uint8_t* row = image.GetPictureRow(y);
    for (int x = 0; x < image.GetWidth(); ++x) {
      if (image.GetPixelFormat() == LPF_B8G8R8A8) {
        const uint8_t* p = row + x * 4;
        out += {char(p[2]), char(p[1]), char(p[0]), char(p[3])};
      } else {
        const uint8_t* p = row + x * 3;
        out += {char(p[2]), char(p[1]), char(p[0]), char(255)};
      }
    }
  }
  return out;
}

// Only the colour of RGBA bytes, alpha set to 255.
inline std::string Opaque(std::string rgba) {
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = char(255);
  return rgba;
}

// Colours times alpha: what stays of a picture whose hidden colours were dropped.
inline std::string Premultiplied(std::string rgba) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const int a = uint8_t(rgba[i + 3]);
    for (size_t c = 0; c < 3; ++c) rgba[i + c] = char((uint8_t(rgba[i + c]) * a + 127) / 255);
  }
  return rgba;
}

// Largest difference of any byte; the sizes must agree.
inline int MaxDifference(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return 256;
  int most = 0;
  for (size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(int(uint8_t(a[i])) - int(uint8_t(b[i]))));
  return most;
}

// Equal byte strings, or where they first differ (pictures are too long to print).
inline ::testing::AssertionResult SameBytes(const std::string& a, const std::string& b) {
  if (a == b) return ::testing::AssertionSuccess();
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size() << ", first difference at byte "
                                       << i << ": " << Hex(a.substr(i, 8)) << " against " << Hex(b.substr(i, 8));
}

// The picture a tool printed as a portable anymap, as RGBA bytes.
inline std::string AnymapRGBA(const std::vector<std::string>& tool) {
  ToolResult r = RunTool(tool);
  EXPECT_EQ(r.exitCode, 0) << tool[0] << ": " << r.err;
  ToolResult rgba = RunTool({MagickConvert(), "pnm:-", "-depth", "8", "rgba:-"}, r.out);
  EXPECT_EQ(rgba.exitCode, 0) << rgba.err;
  return rgba.out;
}

// Loads the file through memory and through the buffered file, which must agree; the
// memory form's result, picture and depth.
template <template <class> class Load>
LProcessResult LoadBothStreams(const std::string& path, LImageBuffer& image, int32_t* bitsPerPixel = nullptr) {
  const std::string bytes = ReadFile(path);
  LInputStreamBuffer memory(bytes.data(), bytes.size());
  Load<LInputStreamBuffer> fromMemory(memory, image);
  LProcessInterfaceVoid process;
  const LProcessResult result = Process(process, fromMemory);
  LImageBuffer again;
  LInputStreamFile file(path.c_str(), 0);
  Load<LInputStreamFile> fromFile(file, again);
  EXPECT_EQ(Process(process, fromFile), result) << path;
  if (result == kLProcessCompleted) {
    EXPECT_TRUE(SameBytes(ImageRGBA(again), ImageRGBA(image))) << path;
    EXPECT_EQ(fromFile.bitsPerPixel, fromMemory.bitsPerPixel) << path;
  }
  if (bitsPerPixel) *bitsPerPixel = fromMemory.bitsPerPixel;
  return result;
}

class RecordingProcess : public LProcessInterfaceVoid {
public:
  void SetError(const char* text) override { error = text ? text : ""; }
  void SetStatus(const char* text, int line) override {
    if (line >= 0 && line < 3) status[line] = text ? text : "";
  }
  void SetProgress(double fraction) override { progress.push_back(fraction); }
  std::string error;
  std::string status[3];
  std::vector<double> progress;
};

}  // namespace qmtest
