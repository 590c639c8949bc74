// LSubtitleContainer: the subtitle streams that go with one disc title, shared by
// counted pointers between the authoring that fills them and the sinks and encoders
// that write them. The least that the writers need: a counted list of streams.
#pragma once

#include <memory>
#include <vector>

#include "llib/gen/counted_ptr.h"
#include "llib/media/subtitle_stream.h"

class LSubtitleContainer : public LCountable {
public:
  LSubtitleContainer() = default;
  LSubtitleContainer(const LSubtitleContainer&) = delete;
  LSubtitleContainer& operator=(const LSubtitleContainer&) = delete;

  int GetStreamCount() const { return int(streams_.size()); }
  // Null outside 0 .. count - 1.
  LSubtitleStream* GetStream(int index) {
    return index >= 0 && index < GetStreamCount() ? streams_[size_t(index)].get() : nullptr;
  }
  const LSubtitleStream* GetStream(int index) const {
    return index >= 0 && index < GetStreamCount() ? streams_[size_t(index)].get() : nullptr;
  }
  // A new stream at the end; the container owns it.
  LSubtitleStream* AddStream(LSubtitleFormat format, const char* language) {
    streams_.push_back(std::make_unique<LSubtitleStream>(format, language));
    return streams_.back().get();
  }
  void Clear() { streams_.clear(); }

private:
  std::vector<std::unique_ptr<LSubtitleStream>> streams_;
};
