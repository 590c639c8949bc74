// Reads a cut list as one sound: its segments one after another, each opened when the
// reading reaches it. Past the end of the last segment it reads silence.
#pragma once

#include <memory>

#include "llib/media/cut_list_audio.h"
#include "llib/media/cut_list_segment_source.h"

class LCutListAudioSource : public LSoundSourceBase {
public:
  // Reads a copy of the list: what the owner does afterwards changes nothing here.
  explicit LCutListAudioSource(const LCutListAudio& list);

  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override;
  int64_t GetEndSample() override { return end_; }
  // A frame at a segment's very end stays in that segment until the next read.
  void Seek(int64_t frame) override;

private:
  void Restart();
  void OpenNextSegment();

  LCutListAudio list_;
  int64_t end_;
  const LCutListSegment* next_ = nullptr;
  std::unique_ptr<LCutListSegmentSource> current_;
  int64_t segmentStart_ = 0;
};
