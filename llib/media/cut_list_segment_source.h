// Reads one segment of a cut list: frames 0 to its length are the segment's stretch of
// its file (or silence); before 0 and past its length it reads silence, never the file
// outside the cut.
#pragma once

#include <memory>

#include "llib/media/cut_list_segment.h"
#include "llib/media/sound_source.h"

class LCutListSegmentSource : public LSoundSourceBase {
public:
  LCutListSegmentSource(const LCutListSegment& segment, int sampleRate, unsigned char channels);

  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override { return lead_ < 0 ? lead_ : inner_->GetPositionSample() - start_; }
  int64_t GetEndSample() override { return length_; }
  void Seek(int64_t frame) override;

private:
  std::unique_ptr<LSoundSourceBase> inner_;
  int64_t start_;
  int64_t length_;
  int64_t lead_ = 0;  // negative: frames of silence before the segment's first
};
