/*
 * Mixes a sequence's tracks into one sound and cuts a span out of another sound. The mixer opens
 * its tracks once, in its constructor, so later changes to solo or output need a new source. Read
 * then sums those sources chunk by chunk through a shared scratch buffer, and Seek moves all of
 * them together to keep them in step. The region holds no position of its own: it shifts that of
 * its input by the span's start.
 */
#include "engine/sequence_sound_source.h"

#include <algorithm>

#include "llib/sys/product_preferences.h"
#include "project/clip_source_services.h"
#include "project/sequence.h"

QMSequenceSoundSourceBase::QMSequenceSoundSourceBase(const QMSequence& sequence, const QMProject& project,
                                                     QMClipSourceServices& services, bool scrubbing)
    : LSoundSourceBase(QMGetSampleRate(), QMGetChannels(), kLSoundMaxSampleMix),
      scratch_(size_t(GetChannels()) * kChunk) {
  const bool solo = sequence.HasSoloSoundTrack();
  for (const QMTrack& track : sequence.tracks) {
    // Once a track is solo the others drop out, but a solo track with its output off stays silent
    // too.
    if ((solo && !track.solo) || !track.output || track.GetDuration(false) <= 0) continue;
    LSoundSource sound = track.OpenSoundSource(project, services, scrubbing);
    // A track that fails to open is left out, and the rest still sound.
    if (sound.Error()) continue;
    auto* item = new LSoundSourceListable;
    item->source = sound;
    sources_.AddTop(item);
  }
  // The end comes from the sequence's duration, not from the opened sources, and Read does not
  // stop at it.
  end_ = LSoundTime(sequence.GetMaxDuration(false)).GetSamples(GetSampleRate());
}

void QMSequenceSoundSourceBase::Read(int* samples, int count) {
  const int channels = GetChannels();
  while (count > 0) {
    const int chunk = std::min(count, kChunk);
    const size_t values = size_t(chunk) * channels;
    std::fill(samples, samples + values, 0);
    for (LSoundSourceListable& item : sources_) {
      // Cleared for each source, so whatever one leaves unwritten adds zero rather than the
      // previous track's samples.
      std::fill(scratch_.begin(), scratch_.begin() + values, 0);
      item.source.Get()->Read(scratch_.data(), chunk);
      for (size_t i = 0; i < values; ++i) samples[i] += scratch_[i];
    }
    position_ += chunk;
    samples += values;
    count -= chunk;
  }
}

void QMSequenceSoundSourceBase::Seek(int64_t sample) {
  for (LSoundSourceListable& item : sources_) item.source.SeekSample(sample);
  position_ = sample;
}

bool QMSequenceSoundSourceBase::ControlMessage(int id, void* data) {
  // The first source to answer true ends the loop, so those after it don't get the message.
  for (LSoundSourceListable& item : sources_)
    if (item.source.ControlMessage(id, data)) return true;
  return false;
}

LSoundSource QMSequenceSoundSource::OpenSource(const QMSequence& sequence, const QMProject& project,
                                               QMClipSourceServices& services, bool scrubbing) {
  LSoundSource source(new QMSequenceSoundSourceBase(sequence, project, services, scrubbing));
  if (sequence.GetEffectChain().speed != 1) source = services.ApplySoundSpeedChange(source, sequence.GetEffectChain());
  return source;
}

QMRegionSoundSourceBase::QMRegionSoundSourceBase(const LSoundSource& input, int start, int end)
    : LSoundSourceBase(input.GetSampleRate(), input.GetChannels(), kLSoundMaxSampleMix),
      input_(input),
      start_(LSoundTime(start).GetSamples(input.GetSampleRate())),
      length_(LSoundTime(int64_t(end) - start).GetSamples(input.GetSampleRate())) {
  input_.SeekSample(start_);
}

void QMRegionSoundSourceBase::Read(int* samples, int count) {
  if (count <= 0) return;
  // Taken before the read, which moves the input's position. With a length of 96000, a position of
  // 95500 and a count of 1024, 500 frames are kept and 524 silenced; past the end the clamp gives
  // 0.
  const int64_t kept = std::clamp<int64_t>(length_ - GetPositionSample(), 0, count);
  input_.Get()->Read(samples, count);
  const int channels = GetChannels();
  std::fill(samples + size_t(kept) * channels, samples + size_t(count) * channels, 0);
}

LSoundSource QMRegionSoundSource::OpenSource(const LSoundSource& input, int start, int end) {
  if (input.Error()) return LSoundSource();
  return LSoundSource(new QMRegionSoundSourceBase(input, start, end));
}
