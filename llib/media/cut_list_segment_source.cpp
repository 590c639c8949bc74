/*
 * The segment's own frame numbers are turned into those of an inner source, which is either
 * silence or the tank's file, by adding start_. Frames before 0 are held in lead_ while the inner
 * source waits at start_, and Read fills with zeros whatever lies outside the length.
 */
#include "llib/media/cut_list_segment_source.h"

#include <algorithm>
#include <cstring>

#include "llib/media/cut_list_audio_cut_source.h"
#include "llib/media/silence_source_base.h"

LCutListSegmentSource::LCutListSegmentSource(const LCutListSegment& segment, int sampleRate,
                                             unsigned char channels)
    : LSoundSourceBase(sampleRate, channels, kLSoundMaxSampleMix), start_(segment.start),
      length_(segment.length) {
  if (segment.number == kLAudioCutNoFile)
    inner_ = std::make_unique<LSilenceSourceBase>(segment.length, GetChannels(), GetSampleRate());
  else
    inner_ = std::make_unique<LCutListAudioCutSource>(segment.number, GetSampleRate(), GetChannels(),
                                                      segment.gain);
  inner_->Seek(start_);
}

void LCutListSegmentSource::Seek(int64_t frame) {
  lead_ = std::min<int64_t>(frame, 0);
  // Seek(-5) on a segment starting at 50 leaves lead_ at -5 and the inner source at 50.
  inner_->Seek(start_ + std::max<int64_t>(frame, 0));
}

void LCutListSegmentSource::Read(int* buffer, int frames) {
  if (frames <= 0) return;
  int channels = GetChannels();
  if (lead_ < 0) {
    int silent = int(std::min<int64_t>(frames, -lead_));
    memset(buffer, 0, size_t(silent) * channels * sizeof(int));
    lead_ += silent;
    buffer += size_t(silent) * channels;
    frames -= silent;
    if (frames == 0) return;
  }
  // At position 95 of 100, a read of 20 takes 5 frames from the inner source and 15 of silence;
  // past the end the clamp gives 0.
  int inside = int(std::clamp<int64_t>(length_ - GetPositionSample(), 0, frames));
  if (inside > 0) inner_->Read(buffer, inside);
  if (inside < frames) {
    memset(buffer + size_t(inside) * channels, 0, size_t(frames - inside) * channels * sizeof(int));
    // The position still moves on, as it does past the end of any sound.
    inner_->Seek(inner_->GetPositionSample() + (frames - inside));
  }
}
