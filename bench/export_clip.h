// The clip the export benchmarks write: 10 s of 1080p moving pictures at 25 fps and a
// 48 kHz stereo tone, in memory for our writers and as raw files that ffmpeg loops over.
#pragma once

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/moving_pictures.h"
#include "llib/unix/file.h"

namespace benchtools {

constexpr int kWidth = 1920, kHeight = 1080, kDistinct = 25, kLoops = 10,
              kFrames = kDistinct * kLoops;
constexpr int kRate = 48000, kPerFrame = kRate / 25;

// The moving pictures and a tone, in memory and as ffmpeg's raw input files.
class Clip {
public:
  Clip() {
    LFilePathBuffer folder;
    if (!LFile::GetTempSubFolder(folder)) return;
    folder_ = folder;
    std::ofstream video(folder_ + "/pictures.yuv", std::ios::binary);
    for (int i = 0; i < kDistinct; ++i) {
      auto frame = std::make_unique<LVideoFrame>();
      benchtools::MakeMovingPicture(*frame, kWidth, kHeight, i, video);
      frames_.push_back(std::move(frame));
    }
    sound_.resize(size_t(2) * kRate * kFrames / 25);
    std::ofstream sound(folder_ + "/sound.s16", std::ios::binary);
    for (size_t i = 0; i < sound_.size(); ++i) {
      sound_[i] = int(524287 * 0.3 * std::sin(2 * M_PI * 1000 * double(i / 2) / kRate));
      int16_t s = int16_t((sound_[i] + 8) >> 4);
      sound.write(reinterpret_cast<const char*>(&s), 2);
    }
    ok_ = bool(video) && bool(sound);
  }
  ~Clip() {
    if (!folder_.empty()) LFile::DeleteFolderTree(folder_.c_str());
  }
  bool ok() const { return ok_; }
  const std::string& folder() const { return folder_; }
  const std::vector<std::unique_ptr<LVideoFrame>>& frames() const { return frames_; }
  const std::vector<int>& sound() const { return sound_; }

private:
  std::string folder_;
  std::vector<std::unique_ptr<LVideoFrame>> frames_;
  std::vector<int> sound_;
  bool ok_ = false;
};

inline const Clip& TheClip() {
  static Clip clip;
  return clip;
}

// ffmpeg's options that read the clip's raw files (looped to its length, or to that many
// times its length) and set its thread count.
inline std::vector<std::string> ClipInputArguments(const Clip& clip, int threads, int clips = 1) {
  return {"-y",
          "-stream_loop",
          std::to_string(kLoops * clips - 1),
          "-f",
          "rawvideo",
          "-pix_fmt",
          "yuv420p",
          "-s",
          std::to_string(kWidth) + "x" + std::to_string(kHeight),
          "-r",
          "25",
          "-i",
          clip.folder() + "/pictures.yuv",
          "-stream_loop",
          std::to_string(clips - 1),
          "-f",
          "s16le",
          "-ar",
          std::to_string(kRate),
          "-ac",
          "2",
          "-i",
          clip.folder() + "/sound.s16",
          "-threads",
          std::to_string(threads)};
}

}  // namespace benchtools
