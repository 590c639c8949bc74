// AIFF and AIFF-C files as sound sources: only the header is parsed; the samples are read
// by the headerless-data readers (raw_file_source.h) from the first byte of the "SSND"
// data. Codings they cannot read give error 7, so the opener of sound files goes on to
// its outside decoders.
#pragma once

#include <cstdint>

#include "llib/media/sound_source.h"
#include "llib/unix/open_file.h"

struct AiffFormHeader {
  char id[4];  // "FORM"
  uint32_t size;
  char formType[4];  // "AIFF" or "AIFC"
};

struct AiffCHUNKHeader {
  char id[4];
  uint32_t size;
};

struct AiffCOMMHeader {
  uint16_t channels;
  uint32_t sampleFrames;
  uint16_t sampleSize;
  uint8_t sampleRate[10];  // 80-bit extended float, big-endian
  char compressionType[4];  // AIFF-C only
};

struct AiffSSNDHeader {
  uint32_t offset;
  uint32_t blockSize;
  uint32_t dataSize;  // the chunk's size less these 8 bytes
};

// 0, with the file at the first sample, or the error code (3 or 4).
int AIFFOpenHeader(LSharedReadFile& file, AiffFormHeader& form, AiffCOMMHeader& comm, AiffSSNDHeader& ssnd);
// True with the file at the body of the chunk with the wanted id.
bool AIFFFindChunk(LSharedReadFile& file, AiffCHUNKHeader& chunk, const char* wanted);
// The sample rate as an integer; 0 for an exponent that cannot give a 32-bit rate.
uint32_t LConvert80to32(const uint8_t* value);

class LAifFile {
public:
  LAifFile() = delete;
  // Errors: 3 damaged header, 4 the file cannot be opened, 7 a compression type that
  // needs an outside decoder.
  static LSoundSource OpenSource(const char* path);
};
