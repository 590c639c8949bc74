/*
 * Gathers the highest and lowest sample of each channel over a block and turns them into record
 * bytes when the block is full. Write, Seek and Finish pass the gathered records to the file
 * through Flush; after a failure nothing more is written.
 */
#include "llib/media/sound_peaks_sink.h"

#include <algorithm>

QMSoundPeaksSink::QMSoundPeaksSink(int sampleRate, unsigned char channels, const char* path)
    : LSoundSinkBase(sampleRate, channels), maximum_(GetChannels(), 0), minimum_(GetChannels(), 0) {
  if (!file_.Open(path) || !file_.IsRegularFile()) {
    file_.Close();
    SetFailed();
  }
}

QMSoundPeaksSink::~QMSoundPeaksSink() { Finish(); }

bool QMSoundPeaksSink::Finish() {
  if (blockFrames_ > 0) EndBlock();
  Flush();
  return !IsFailed();
}

void QMSoundPeaksSink::EndBlock() {
  for (size_t c = 0; c < maximum_.size(); ++c) {
    records_.push_back(LPeakByte(maximum_[c]));
    // Widened before the negation, since the lowest int has no positive counterpart in 32 bits.
    records_.push_back(LPeakByte(-int64_t(minimum_[c])));
    maximum_[c] = 0;
    minimum_[c] = 0;
  }
  blockFrames_ = 0;
}

void QMSoundPeaksSink::Flush() {
  if (!records_.empty() && !IsFailed() &&
      file_._Write(records_.data(), records_.size()) != records_.size())
    SetFailed();
  records_.clear();
}

void QMSoundPeaksSink::Write(const int* buffer, int frames) {
  if (IsFailed() || frames <= 0) return;
  size_t channels = maximum_.size();
  while (frames > 0) {
    int piece = std::min(frames, kLPeakBlockFrames - blockFrames_);
    for (int f = 0; f < piece; ++f, buffer += channels) {
      for (size_t c = 0; c < channels; ++c) {
        maximum_[c] = std::max(maximum_[c], buffer[c]);
        minimum_[c] = std::min(minimum_[c], buffer[c]);
      }
    }
    blockFrames_ += piece;
    frames -= piece;
    AddFramesWritten(piece);
    if (blockFrames_ == kLPeakBlockFrames) EndBlock();
  }
  Flush();
}

void QMSoundPeaksSink::Seek(int64_t frame) {
  if (frame < 0) frame = 0;
  // Waiting records belong at the old file place, so they go out before the file moves.
  Flush();
  std::fill(maximum_.begin(), maximum_.end(), 0);
  std::fill(minimum_.begin(), minimum_.end(), 0);
  // Seek(700) in mono goes on at frame 188 of block 2, with the file at byte 4; 68 more frames
  // complete that record.
  blockFrames_ = int(frame % kLPeakBlockFrames);
  SetFramesWritten(frame);
  if (!IsFailed() && !file_.Seek64(int64_t(maximum_.size()) * 2 * (frame / kLPeakBlockFrames)))
    SetFailed();
}
