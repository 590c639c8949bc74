/*
 * Supplies the defaults shared by sinks and a handle that falls back to an error sink instead of
 * holding null.
 */
#include "llib/media/sound_sink.h"

LSoundSinkBase::LSoundSinkBase(int sampleRate, unsigned char channels)
    : sampleRate_(sampleRate), channels_(channels) {
  if (channels == 0) {
    channels_ = 1;
    SetFailed();
  }
}

LSoundSinkBase::~LSoundSinkBase() = default;

// By default a seek is ignored and the count of frames written stays as it was.
void LSoundSinkBase::Seek(int64_t) {}

LSoundSinkError::LSoundSinkError() : LSoundSinkBase(44100, 1) { SetFailed(); }

LSoundSink::LSoundSink() : LMediaHandle(new LSoundSinkError) {}

LSoundSink::LSoundSink(LSoundSinkBase* implementation)
    : LMediaHandle(implementation ? implementation : new LSoundSinkError) {}

void LSoundSink::Close() { Replace(new LSoundSinkError); }
