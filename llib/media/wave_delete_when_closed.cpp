#include "llib/media/wave_delete_when_closed.h"

#include <unistd.h>

LWavSourceDeleteWhenClosed::LWavSourceDeleteWhenClosed(const LSoundSource& inner, const char* path)
    : LSoundSourceBase(inner.GetSampleRate(), inner.GetChannels(), kLSoundMaxSampleMix),
      inner_(inner),
      path_(path ? path : "") {
  SetErrorCode(inner.GetErrorCode());
}

LWavSourceDeleteWhenClosed::~LWavSourceDeleteWhenClosed() {
  inner_.Close();
  if (!path_.empty()) unlink(path_.c_str());
}
