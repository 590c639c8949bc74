// One 1920 x 1080 testsrc2 frame made by ffmpeg as raw BGRA in a folder of its own (removed
// at exit), for the image benchmarks that measure beside ffmpeg on the same picture.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/ffmpeg_command_line.h"
#include "llib/graphics/image_buffer.h"

namespace benchtools {

constexpr int kTestsrc2Width = 1920, kTestsrc2Height = 1080;

inline char* Testsrc2Folder() {
  static char folder[] = "/tmp/qm_testsrc2_frame_XXXXXX";
  return folder;
}

inline void RemoveTestsrc2Frame() {
  const std::string folder = Testsrc2Folder();
  std::remove((folder + "/frame.bgra").c_str());
  std::remove((folder + "/frame.bgra.log").c_str());
  rmdir(folder.c_str());
}

// The raw file's path; empty when ffmpeg could not make it.
inline const std::string& Testsrc2RawFrame() {
  static std::string path = [] {
    if (!mkdtemp(Testsrc2Folder())) return std::string();
    std::atexit(RemoveTestsrc2Frame);
    const std::string file = std::string(Testsrc2Folder()) + "/frame.bgra";
    if (RunWithErrorFile({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc2=s=1920x1080",
                          "-frames:v", "1", "-pix_fmt", "bgra", "-f", "rawvideo", "-y", file},
                         file + ".log") != 0)
      return std::string();
    return file;
  }();
  return path;
}

// The frame's rows into a 1920 x 1080 BGRA buffer; a pattern of its own where the file gave
// none. The alpha bytes are the file's, for the caller to set.
inline void ReadTestsrc2Frame(LImageBuffer& image) {
  FILE* in = Testsrc2RawFrame().empty() ? nullptr : fopen(Testsrc2RawFrame().c_str(), "rb");
  for (int y = 0; y < kTestsrc2Height; ++y) {
    uint8_t* row = image.GetPictureRow(y);
    if (!in || fread(row, 4, kTestsrc2Width, in) != size_t(kTestsrc2Width))
      for (int x = 0; x < kTestsrc2Width * 4; ++x) row[x] = uint8_t(x * 7 + y);
  }
  if (in) fclose(in);
}

}  // namespace benchtools
