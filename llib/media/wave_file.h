// RIFF WAVE files as sound sources and sinks. Reading takes PCM of 1 to 32 bits, 32- and
// 64-bit float, the extensible format block, A-law, mu-law and mono IMA ADPCM itself, and
// hands other codings to the openers registered for their tags (wave_format_openers.h);
// it passes over a leading block before the RIFF header, and reads files that are still
// being written. Writing makes PCM of 8, 16, 24 or 32 bits, 32-bit float and G.711.
#pragma once

#include <cstdint>

#include "llib/media/sound_sink.h"
#include "llib/media/sound_source.h"
#include "llib/media/wave_headers.h"

class LWaveFile {
public:
  LWaveFile() = delete;

  // Only plain files are read. Errors: 3 not a WAVE file or a damaged header, 4 the file
  // cannot be opened, 5 a coding no reader handles, 7 a coding that needs an outside
  // decoder (TrueSpeech, G.726, IMA ADPCM of more than one channel, and GSM 6.10 and MP3
  // until their readers are registered).
  static LSoundSource OpenSource(const char* path);
  // The same, with the file deleted when the source is let go, also when it failed.
  static LSoundSource OpenSourceDeletingFileWhenClosed(const char* path);

  // Tag 1 PCM at the format's bits, tag 3 float of 32 bits, 6 A-law, 7 mu-law; anything
  // else (so far also 49, GSM 6.10) gives an error sink.
  static LSoundSink OpenSink(const char* path, const LWaveFileFormat& format);
  // 1 to 8 bits: 8-bit, 9 to 16: 16-bit, 17 to 24: 24-bit, more: 32-bit. Writing goes on
  // from startFrame of an existing file, discarding what follows it.
  static LSoundSink OpenSinkPCM(const char* path, int sampleRate, unsigned char channels, int bits,
                                int64_t startFrame = 0);
  static LSoundSink OpenSinkFloat(const char* path, int sampleRate, unsigned char channels,
                                  int64_t startFrame = 0);
  // Tag 6 A-law, 7 mu-law, otherwise an error sink.
  static LSoundSink OpenSinkG711(const char* path, int sampleRate, unsigned char channels,
                                 uint16_t formatTag, int64_t startFrame = 0);
};
