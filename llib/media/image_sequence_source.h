// LImageSequenceSource: a list of still image files played as a video, one image per
// frame duration d = 1000 / rate ms; the sequence lasts L = int(N x d) and the last image
// also fills the frame at L, so N images give N + 1 frames. All images must have the size
// of the first; an image is decoded only when the frame's image differs from the one
// decoded last, so each image is read once per pass. A list whose first image does not
// load is a source in error 2.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "llib/graphics/image_buffer.h"
#include "llib/media/video_source.h"

class LImageSequenceSource : public LVideoSourceBase {
public:
  static constexpr unsigned kLoadTimeout = 10000;

  LImageSequenceSource(std::vector<std::string> images, double frameRate);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override { return ended_; }

  // The image shown at the position (ms); null past the end or for an empty list.
  const char* GetImagePathFromPosition(int position) const;
  // How many images were decoded so far.
  int GetLoadCount() const { return loads_; }

private:
  int ImageIndexAt(int position) const;
  bool LoadImage(const std::string& path, unsigned timeout);

  std::vector<std::string> images_;
  std::string loadedPath_;
  LImageBuffer loaded_;
  int expectedWidth_ = -1, expectedHeight_ = -1;
  double frameDuration_ = 0;
  double exactPosition_ = 0;
  bool ended_ = false;
  bool advance_ = false;
  int loads_ = 0;
};
