// Video sources and sinks for the tests of the video stages: a source that plays a
// list of frame times, every byte of frame i holding i (mod 256), or one fixed
// picture; one that lends its picture to every frame, as a decoder does; a sink that
// records what reaches it; and readers that pull a stage dry.
#pragma once

#include <algorithm>
#include <cstring>
#include <ostream>
#include <utility>
#include <vector>

#include "llib/graphics/image_buffer.h"
#include "llib/media/video_sink.h"
#include "llib/media/video_source.h"
#include "llib/unix/process_interface_void.h"

namespace stagetest {

inline LVideoFormat Format(int32_t pf, int width, int height, double rate = 25.0,
                           LAspectRatio aspect = LAspectRatio(), bool bottomUp = false) {
  return LVideoFormat(LImageFormat(pf, width, height, bottomUp), rate, aspect);
}

// Times of count frames at a rate, truncated to whole ms as decoders give them.
inline std::vector<int> AtRate(double rate, int count, int start = 0) {
  std::vector<int> times;
  for (int i = 0; i < count; ++i) times.push_back(start + int(i * 1000.0 / rate));
  return times;
}

class ScriptedSource : public LVideoSourceBase {
public:
  ScriptedSource(const LVideoFormat& videoFormat, std::vector<int> times)
      : times_(std::move(times)) {
    format = videoFormat;
  }
  // Every frame a copy of the picture, at the times given.
  ScriptedSource(const LImageBuffer& image, double rate, std::vector<int> times)
      : ScriptedSource(LVideoFormat(image.GetFormat(), rate), std::move(times)) {
    picture.AllocateNewBuffer(image.GetFormat());
    LImageBufferCopy(picture, image);
  }

  bool ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) override {
    if (next_ >= times_.size()) return false;
    frame.SetFrame(picture.IsValid() ? picture.GetFormat() : format.imageFormat, times_[next_]);
    if (!frame.IsValid()) return false;
    if (picture.IsValid())
      LImageBufferCopy(frame.image, picture);
    else
      std::memset(frame.image.GetData(), int(next_ & 255),
                  frame.image.GetFormat().CalculateBufferSize());
    position = times_[next_++];
    ++reads;
    return true;
  }
  bool Seek(int target) override {
    seeks.push_back(target);
    next_ = size_t(std::lower_bound(times_.begin(), times_.end(), target) - times_.begin());
    position = target;
    return true;
  }
  bool IsEnd() override { return next_ >= times_.size(); }
  void SetLength(int ms) { length = ms; }

  std::vector<int> seeks;
  int reads = 0;
  LImageBuffer picture;

private:
  std::vector<int> times_;
  size_t next_ = 0;
};

// Pixels lent to a frame: the frame's image does not own them.
class LentStore : public LImageBufferStore {
public:
  explicit LentStore(unsigned char* bytes) { data = bytes; }
};

// An endless stream, 25 fps, whose every frame shows the source's own picture in place,
// as a decoder lends its pictures.
class LendingSource : public LVideoSourceBase {
public:
  explicit LendingSource(LImageBuffer&& picture) : picture_(std::move(picture)) {
    format = LVideoFormat(picture_.GetFormat(), 25);
  }
  bool ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) override {
    frame.image.AllocateNewStore(picture_.GetFormat(), new LentStore(picture_.GetData()));
    frame.position = position;
    position += 40;
    return true;
  }
  bool Seek(int target) override {
    position = target;
    return true;
  }
  bool IsEnd() override { return false; }
  const LImageBuffer& GetPicture() const { return picture_; }

private:
  LImageBuffer picture_;
};

// Which frame of a ScriptedSource a frame shows.
inline int Index(const LVideoFrame& frame) { return frame.image.GetData()[0]; }

struct Shown {
  int position;
  int index;
  bool operator==(const Shown&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << s.position << ":" << s.index;
}

// Up to limit frames of a source: where each sits and which source frame it shows.
inline std::vector<Shown> ReadAll(const LVideoSource& source, int limit = 1000) {
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  std::vector<Shown> shown;
  while (int(shown.size()) < limit && source.ReadFrame(process, frame, kLWaitForever))
    shown.push_back({frame.position, Index(frame)});
  return shown;
}

class RecordingSink : public LVideoSinkBase {
public:
  explicit RecordingSink(const LVideoFormat& videoFormat) { format = videoFormat; }
  bool WriteFrame(const LVideoFrame& frame) override {
    shown.push_back({frame.position, Index(frame)});
    last.CopyFrom(frame);
    position = frame.position;
    return true;
  }
  std::vector<Shown> shown;
  LVideoFrame last;
};

// A frame of the format at a time, every byte holding index.
inline void MakeFrame(LVideoFrame& frame, const LVideoFormat& format, int position, int index) {
  frame.SetFrame(format.imageFormat, position);
  std::memset(frame.image.GetData(), index, frame.image.GetFormat().CalculateBufferSize());
}

}  // namespace stagetest
