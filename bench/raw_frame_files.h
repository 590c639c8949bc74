// Two pictures as raw frame files in a private folder (rows in picture order, then the
// chroma planes: ffmpeg's rawvideo layout), for benchmarks that run ffmpeg on the same
// frames; and the processor time the children used, which ffmpeg's -benchmark counts.
#pragma once

#include <sys/resource.h>

#include <fstream>
#include <string>
#include <vector>

#include "llib/graphics/image_test_support.h"
#include "llib/unix/file.h"

namespace benchtools {

class RawFrames {
public:
  RawFrames(const LImageBuffer& a, const LImageBuffer& b) {
    LFilePathBuffer folder;
    if (!LFile::GetTempSubFolder(folder)) return;
    folder_ = folder;
    a_ = folder_ + "/a.raw";
    b_ = folder_ + "/b.raw";
    const auto write = [](const std::string& path, const LImageBuffer& picture) {
      const std::vector<uint8_t> bytes = qmtest::PictureBytes(picture);
      std::ofstream file(path, std::ios::binary);
      file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
      return bool(file);
    };
    ok_ = write(a_, a) && write(b_, b);
  }
  ~RawFrames() {
    if (!folder_.empty()) LFile::DeleteFolderTree(folder_.c_str());
  }
  RawFrames(const RawFrames&) = delete;
  RawFrames& operator=(const RawFrames&) = delete;

  bool ok() const { return ok_; }
  const std::string& a() const { return a_; }
  const std::string& b() const { return b_; }
  // Where a run may leave what it writes.
  std::string File(const char* name) const { return folder_ + "/" + name; }

private:
  std::string folder_, a_, b_;
  bool ok_ = false;
};

inline double ChildrenSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace benchtools
