/*
 * Recording runs through two files in step: Write and Seek go to the samples and the peaks alike,
 * and a failure in either fails the sink. The owner sees nothing of the recording until the
 * destructor hands over the segment, so it must outlive the sink.
 */
#include "llib/media/cut_list_audio_sink.h"

LCutListAudioSink::LCutListAudioSink(LCutListAudio& owner, int sampleRate, unsigned char channels)
    : LSoundSinkBase(sampleRate, channels), owner_(owner), bytesPerFrame_(int64_t(GetChannels()) * 4) {
  LFilePathBuffer samplesPath, peaksPath;
  // No number free: nothing is written rather than two recordings into the same files.
  if (!gLAudioCutTank || !gLAudioCutTank->GetFilePath(segment_.number, samplesPath, ".aud") ||
      !gLAudioCutTank->GetFilePath(segment_.number, peaksPath, ".grf")) {
    SetFailed();
    return;
  }
  if (!samples_.Open(samplesPath) || !samples_.IsRegularFile()) {
    samples_.Close();
    SetFailed();
    return;
  }
  peaks_ = std::make_unique<QMSoundPeaksSink>(sampleRate, GetChannels(), peaksPath);
  if (peaks_->IsFailed()) SetFailed();
}

LCutListAudioSink::~LCutListAudioSink() {
  Finish();
  // The length is the frame count, which Seek sets back: 600 frames, a seek to 256 and 300 more
  // give 556.
  segment_.length = GetFramesWritten() - segment_.start;
  owner_.SetSingleCutListSegment(segment_, GetSampleRate(), GetChannels());
}

void LCutListAudioSink::Write(const int* buffer, int frames) {
  if (frames <= 0) return;
  AddFramesWritten(frames);
  // This also guards peaks_, which is null when the constructor gave up early.
  if (IsFailed()) return;
  // The files hold the samples as they are: 32-bit little-endian, like this machine's.
  size_t bytes = size_t(frames) * size_t(bytesPerFrame_);
  peaks_->Write(buffer, frames);
  if (samples_._Write(buffer, bytes) != bytes || peaks_->IsFailed()) SetFailed();
}

void LCutListAudioSink::Seek(int64_t frame) {
  if (frame < 0) frame = 0;
  SetFramesWritten(frame);
  if (IsFailed()) return;
  peaks_->Seek(frame);
  if (!samples_.Seek64(frame * bytesPerFrame_) || peaks_->IsFailed()) SetFailed();
}

bool LCutListAudioSink::Finish() {
  if (peaks_ && !peaks_->Finish()) SetFailed();
  return !IsFailed();
}
