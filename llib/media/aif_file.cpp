/*
 * Parses an AIFF or AIFF-C header and picks a raw sample reader for its coding.
 * LAifFile::OpenSource has AIFFOpenHeader walk the chunks, then hands the same file to Open or
 * OpenBySize, so nothing may move the file position in between. The search for chunks only goes
 * forward, so COMM has to stand before SSND.
 */
#include "llib/media/aif_file.h"

#include <algorithm>
#include <cstring>

#include "llib/media/raw_file_source.h"

namespace {

uint32_t BigEndian32(const uint8_t* b) {
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

uint16_t BigEndian16(const uint8_t* b) { return uint16_t(b[0] << 8 | b[1]); }

bool ReadChunkHeader(LSharedReadFile& file, AiffCHUNKHeader& chunk) {
  uint8_t bytes[8];
  if (file.Read(bytes, 8) != 8) return false;
  memcpy(chunk.id, bytes, 4);
  chunk.size = BigEndian32(bytes + 4);
  return true;
}

constexpr size_t kCommAiffBytes = 18;
// Also the size of the header buffer: AIFFOpenHeader refuses a longer AIFF-C COMM chunk before it
// reads one whole.
constexpr uint32_t kCommAifcMaximum = 282;

template <class T>
LSoundSource Open(LSharedReadFile& file, const AiffCOMMHeader& comm, uint32_t dataSize) {
  return LSoundSource(new LRawFileDataSoundSource<T>(file, int(LConvert80to32(comm.sampleRate)),
                                                     static_cast<unsigned char>(comm.channels), dataSize));
}

// By sample size: up to 8, 16, 24 bits, and more.
template <class T8, class T16, class T24, class T32>
LSoundSource OpenBySize(LSharedReadFile& file, const AiffCOMMHeader& comm, uint32_t dataSize) {
  if (comm.sampleSize <= 8) return Open<T8>(file, comm, dataSize);
  if (comm.sampleSize <= 16) return Open<T16>(file, comm, dataSize);
  if (comm.sampleSize <= 24) return Open<T24>(file, comm, dataSize);
  return Open<T32>(file, comm, dataSize);
}

bool Is(const char* four, const char* text) { return memcmp(four, text, 4) == 0; }

}  // namespace

// Each pass takes 8 header bytes, so the walk stops at the end of the file at the latest. An odd
// body is passed with its pad byte, 3 bytes as 4. A size of 2 GB or more ends the search, unless
// the chunk is the wanted one.
bool AIFFFindChunk(LSharedReadFile& file, AiffCHUNKHeader& chunk, const char* wanted) {
  while (ReadChunkHeader(file, chunk)) {
    if (Is(chunk.id, wanted)) return true;
    if (chunk.size & 0x80000000u) return false;
    if (!file.SeekOffset64(int64_t(chunk.size) + (chunk.size & 1))) return false;
  }
  return false;
}

int AIFFOpenHeader(LSharedReadFile& file, AiffFormHeader& form, AiffCOMMHeader& comm, AiffSSNDHeader& ssnd) {
  uint8_t bytes[kCommAifcMaximum];
  // OpenSource does not check the outcome of Open, so a path that could not be opened shows up
  // here as a failed read.
  if (file.Read(bytes, 12) != 12) return file.IsOpen() ? kLSoundErrorBadFormat : kLSoundErrorUnreadable;
  memcpy(form.id, bytes, 4);
  form.size = BigEndian32(bytes + 4);
  memcpy(form.formType, bytes + 8, 4);
  bool aifc = Is(form.formType, "AIFC");
  if (!Is(form.id, "FORM") || (!aifc && !Is(form.formType, "AIFF"))) return kLSoundErrorBadFormat;

  AiffCHUNKHeader chunk;
  if (!AIFFFindChunk(file, chunk, "COMM")) return kLSoundErrorBadFormat;
  if (aifc && chunk.size > kCommAifcMaximum) return kLSoundErrorBadFormat;
  size_t want = aifc ? chunk.size : std::min<size_t>(chunk.size, kCommAiffBytes);
  size_t got = file.Read(bytes, want);
  if (got < kCommAiffBytes) return kLSoundErrorBadFormat;
  // The chunk's remaining bytes and pad byte, so the search goes on behind it.
  int64_t rest = int64_t(chunk.size) - int64_t(got) + (chunk.size & 1);
  if (rest > 0 && !file.SeekOffset64(rest)) return kLSoundErrorBadFormat;
  comm.channels = BigEndian16(bytes);
  comm.sampleFrames = BigEndian32(bytes + 2);
  comm.sampleSize = BigEndian16(bytes + 6);
  memcpy(comm.sampleRate, bytes + 8, 10);
  // Zeros match no known coding, so an AIFF-C chunk too short to name one ends in
  // kLSoundErrorNeedsDecoder.
  memset(comm.compressionType, 0, 4);
  if (aifc && got >= kCommAiffBytes + 4) memcpy(comm.compressionType, bytes + 18, 4);

  if (!AIFFFindChunk(file, chunk, "SSND")) return kLSoundErrorBadFormat;
  if (file.Read(bytes, 8) != 8) return kLSoundErrorBadFormat;
  ssnd.offset = BigEndian32(bytes);
  ssnd.blockSize = BigEndian32(bytes + 4);
  // Without the test, a size below 8 would wrap round to nearly 4 GB.
  ssnd.dataSize = chunk.size >= 8 ? chunk.size - 8 : 0;
  return kLSoundErrorNone;
}

// Bytes 2 to 5 are the upper half of the mantissa, its leading 1 included, and the exponent's low
// byte sets the shift. For 44100 they are 0xAC440000 and 14: the shift is 16 and 0xAC44 remains.
// The last bit shifted out rounds the result.
uint32_t LConvert80to32(const uint8_t* value) {
  uint32_t mantissa = BigEndian32(value + 2);
  int shift = 30 - int(value[1]);
  // A crafted exponent would shift out of range; no 32-bit rate has one.
  if (shift < 0 || shift > 31) return 0;
  uint32_t rate = mantissa >> shift;
  if (shift > 0) rate += (mantissa >> (shift - 1)) & 1;
  return rate;
}

LSoundSource LAifFile::OpenSource(const char* path) {
  LSharedReadFile file;
  file.Open(path);
  AiffFormHeader form;
  AiffCOMMHeader comm;
  AiffSSNDHeader ssnd;
  int error = AIFFOpenHeader(file, form, comm, ssnd);
  if (error != kLSoundErrorNone) return LSoundSource(static_cast<unsigned char>(error));
  if (LConvert80to32(comm.sampleRate) == 0) return LSoundSource(kLSoundErrorBadFormat);
  uint32_t size = ssnd.dataSize;
  const char* type = comm.compressionType;
  // A plain AIFF names no compression type, so its form type decides.
  if (Is(form.formType, "AIFF") || Is(type, "NONE") || Is(type, "twos"))
    return OpenBySize<LSFS8, LSFBE16, LSFBE24, LSFBE32>(file, comm, size);
  if (Is(type, "sowt")) return OpenBySize<LSFS8, LSF16, LSFLE24, LSF32>(file, comm, size);
  if (Is(type, "fl32") || Is(type, "FL32")) return Open<LSFFRE32>(file, comm, size);
  if (Is(type, "alaw") || Is(type, "ALAW")) return Open<LSFALAW>(file, comm, size);
  if (Is(type, "ulaw") || Is(type, "ULAW")) return Open<LSFULAW>(file, comm, size);
  return LSoundSource(kLSoundErrorNeedsDecoder);
}
