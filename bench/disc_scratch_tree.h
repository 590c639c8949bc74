// The disc benchmarks' tree: files of bytes that do not compress in a scratch folder of their
// own (removed with it), the image path beside it, and a process that notes when the last
// sector was handed on.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"

namespace benchtools {

class DiscScratchTree {
public:
  DiscScratchTree(const char* name, int files, uint64_t fileBytes) {
    path_ = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/" + name + ".XXXXXX";
    if (!mkdtemp(path_.data())) {
      path_.clear();
      return;
    }
    tree = path_ + "/tree";
    image = path_ + "/out.iso";
    LFile::CreateFolderTree(tree.c_str());
    std::vector<uint64_t> block(fileBytes / sizeof(uint64_t));
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < files; ++i) {
      for (uint64_t& v : block) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        v = x;
      }
      std::ofstream out(tree + "/clip_" + std::to_string(i) + ".mov", std::ios::binary);
      out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(fileBytes));
      if (!out.good()) path_.clear();
    }
  }
  ~DiscScratchTree() {
    if (!path_.empty()) LFile::DeleteFolderTree(path_.c_str());
  }
  DiscScratchTree(const DiscScratchTree&) = delete;
  DiscScratchTree& operator=(const DiscScratchTree&) = delete;
  bool IsValid() const { return !path_.empty(); }
  void RemoveImage() const { unlink(image.c_str()); }

  std::string tree;
  std::string image;

private:
  std::string path_;
};

// The moment the last sector was handed on.
class LastSector : public LProcessInterfaceVoid {
public:
  void SetProgress(double) override { at = std::chrono::steady_clock::now(); }
  std::chrono::steady_clock::time_point at;
};

}  // namespace benchtools
