/*
 * Playback walks the copied list with one segment open at a time: current_ is read, next_ points
 * to the one after it, and segmentStart_ is where current_ begins in the whole sound. Going
 * forward opens segments in turn; going back means starting again from the first.
 */
#include "llib/media/cut_list_audio_source.h"

#include <algorithm>
#include <cstring>

LCutListAudioSource::LCutListAudioSource(const LCutListAudio& list)
    : LSoundSourceBase(list.sampleRate, list.channels, kLSoundMaxSampleMix), list_(list),
      end_(list_.GetEndSample()) {
  Restart();
}

void LCutListAudioSource::Restart() {
  // Must come before OpenNextSegment, which would otherwise add the old segment's length to the
  // new start.
  current_.reset();
  segmentStart_ = 0;
  next_ = list_.segments.GetFirst();
  if (!next_) {
    SetErrorCode(kLSoundErrorNoSource);
    return;
  }
  OpenNextSegment();
}

void LCutListAudioSource::OpenNextSegment() {
  if (current_) segmentStart_ += current_->GetEndSample();
  current_ = std::make_unique<LCutListSegmentSource>(*next_, GetSampleRate(), GetChannels());
  next_ = static_cast<const LCutListSegment*>(next_->next);
}

int64_t LCutListAudioSource::GetPositionSample() {
  return current_ ? segmentStart_ + current_->GetPositionSample() : 0;
}

void LCutListAudioSource::Read(int* buffer, int frames) {
  if (!current_) {
    if (frames > 0) memset(buffer, 0, size_t(frames) * GetChannels() * sizeof(int));
    return;
  }
  while (frames > 0) {
    int64_t left = current_->GetEndSample() - current_->GetPositionSample();
    // A loop rather than a single step, so segments of length zero are passed over.
    if (left <= 0 && next_) {
      OpenNextSegment();
      continue;
    }
    // Past the last segment's end it reads silence.
    int piece = left <= 0 ? frames : int(std::min<int64_t>(frames, left));
    current_->Read(buffer, piece);
    buffer += size_t(piece) * GetChannels();
    frames -= piece;
  }
}

void LCutListAudioSource::Seek(int64_t frame) {
  if (!current_ || frame == GetPositionSample()) return;
  if (frame < segmentStart_) Restart();
  while (next_ && segmentStart_ + current_->GetEndSample() < frame) OpenNextSegment();
  // With two segments of 100 frames, frame 120 opens the second and seeks it to 20.
  current_->Seek(frame - segmentStart_);
}
