/*
 * Turns a path into a sound source or sink by picking a reader or writer template from the format
 * tag and the bit depth. Opening a source runs in a fixed order: check the file, read the format
 * block, find the data, check the ranges, seek to the data, then dispatch on the tag. Failures
 * come back as sources that carry an error code, and formats that cannot be written as a
 * default-made sink, so callers test the result instead of a null.
 */
#include "llib/media/wave_file.h"

#include "llib/media/gsm_file.h"
#include "llib/media/ima_adpcm.h"
#include "llib/media/raw_file_sink.h"
#include "llib/media/raw_file_source.h"
#include "llib/media/wave_delete_when_closed.h"
#include "llib/media/wave_format_openers.h"
#include "llib/media/wave_pcm_sink.h"
#include "llib/media/wave_pcm_source.h"
#include "llib/media/wave_riff.h"

namespace {

// The count is narrowed to uint8_t in Make, where 256 would turn into 0.
constexpr int kMaxChannels = 255;
constexpr uint32_t kMaxSampleRate = 196000;

// Reader is the class template and T the stored sample type. The narrowing casts lose nothing
// because OpenSource has already held the rate to 1 to 196000 and the channels to 1 to 255.
template <template <class> class Reader, class T>
LSoundSource Make(LSharedReadFile& file, const LWaveFormatBlock& format, uint32_t dataSize) {
  return LSoundSource(
      new Reader<T>(file, int(format.sampleRate), uint8_t(format.channels), dataSize));
}

// The tests run upward, so a depth between two sizes takes the next wider one: 4 bits are read as
// bytes, 12 as 16-bit and 25 as 32-bit samples.
LSoundSource OpenPCM(LSharedReadFile& file, const LWaveFormatBlock& format, uint32_t dataSize) {
  int bits = format.bitsPerSample;
  if (bits <= 8) return Make<LSRCPCMFile, LSFU8>(file, format, dataSize);
  if (bits <= 16) return Make<LSRCPCMFile, LSF16>(file, format, dataSize);
  if (bits <= 24) return Make<LSRCPCMFile, LSFLE24>(file, format, dataSize);
  // Wider integers would be read as the low half of each sample.
  if (bits <= 32) return Make<LSRCPCMFile, LSF32>(file, format, dataSize);
  return LSoundSource(kLSoundErrorUnsupported);
}

LSoundSource OpenByTag(const char* path, LSharedReadFile& file, const LWaveFormatBlock& format,
                       uint16_t tag, uint32_t dataSize) {
  switch (tag) {
    case kLWaveTagPCM:
      return OpenPCM(file, format, dataSize);
    case kLWaveTagFloat:
      if (format.bitsPerSample == 32) return Make<LSRCPCMFile, LSFF32>(file, format, dataSize);
      if (format.bitsPerSample == 64) return Make<LSRCPCMFile, LSFF64>(file, format, dataSize);
      // A float of another width counts as a damaged header, code 3, not as an unknown coding.
      return LSoundSource(kLSoundErrorBadFormat);
    case kLWaveTagALaw:
      return Make<LRawFileDataSoundSource, LSFALAW>(file, format, dataSize);
    case kLWaveTagMuLaw:
      return Make<LRawFileDataSoundSource, LSFULAW>(file, format, dataSize);
    case kLWaveTagIMA:
      return LIMAWaveOpenSource(file, dataSize, int(format.sampleRate), format.channels,
                                format.blockAlign);
    default:
      break;
  }
  // The built-in tags have returned by now, so an opener registered for one of them is not asked.
  // Those of the switch below are asked for first, which is how a registered reader replaces code
  // 7.
  if (LWaveFormatOpener opener = LWaveGetFormatOpener(tag)) {
    // The file pointer leads to a local of OpenSource, so an opener must take what it needs from
    // it before it returns.
    LWaveDataInfo data{path,
                       &file,
                       dataSize,
                       int(format.sampleRate),
                       format.channels,
                       format.blockAlign,
                       format.bitsPerSample};
    return opener(data);
  }
  switch (tag) {
    case kLWaveTagTrueSpeech:
    case kLWaveTagG726:
    case kLWaveTagGSM:
    case kLWaveTagMP3:
      return LSoundSource(kLSoundErrorNeedsDecoder);
    default:
      return LSoundSource(kLSoundErrorUnsupported);
  }
}

}  // namespace

LSoundSource LWaveFile::OpenSource(const char* path) {
  LSharedReadFile file;
  // A pipe or device would make a reader wait for data that may never come.
  if (!file.Open(path) || !file.IsRegularFile()) return LSoundSource(kLSoundErrorUnreadable);
  LWaveChunkReader chunks(file);
  LWaveFormatBlock format;
  uint32_t dataSize = 0;
  int64_t dataOffset = 0;
  if (!chunks.ReadFormat(format)) return LSoundSource(kLSoundErrorBadFormat);
  // An extensible block names its real coding in the sub-format, so dispatch goes by the resolved
  // tag and not by the stored one.
  uint16_t tag = LWaveResolveFormatTag(format);
  if (!chunks.FindData(dataSize, dataOffset)) return LSoundSource(kLSoundErrorBadFormat);
  if (format.channels < 1 || format.channels > kMaxChannels || format.sampleRate < 1 ||
      format.sampleRate > kMaxSampleRate)
    return LSoundSource(kLSoundErrorBadFormat);
  // Readers are given no offset, so the position set here tells them where the data begin.
  if (!file.Seek64(dataOffset)) return LSoundSource(kLSoundErrorUnreadable);
  return OpenByTag(path, file, format, tag, dataSize);
}

LSoundSource LWaveFile::OpenSourceDeletingFileWhenClosed(const char* path) {
  return LSoundSource(new LWavSourceDeleteWhenClosed(OpenSource(path), path));
}

// Depth has no upper limit here: 64 bits also gives a 32-bit file, whereas OpenPCM refuses to read
// such a depth.
LSoundSink LWaveFile::OpenSinkPCM(const char* path, int sampleRate, unsigned char channels,
                                  int bits, int64_t startFrame) {
  if (bits <= 8) return LSoundSink(new LSNKPCMFile<LSFU8>(path, sampleRate, channels, startFrame));
  if (bits <= 16) return LSoundSink(new LSNKPCMFile<LSF16>(path, sampleRate, channels, startFrame));
  if (bits <= 24)
    return LSoundSink(new LSNKPCMFile<LSFLE24>(path, sampleRate, channels, startFrame));
  return LSoundSink(new LSNKPCMFile<LSF32>(path, sampleRate, channels, startFrame));
}

LSoundSink LWaveFile::OpenSinkFloat(const char* path, int sampleRate, unsigned char channels,
                                    int64_t startFrame) {
  return LSoundSink(new LSNKPCMFile<LSFF32>(path, sampleRate, channels, startFrame));
}

LSoundSink LWaveFile::OpenSinkG711(const char* path, int sampleRate, unsigned char channels,
                                   uint16_t formatTag, int64_t startFrame) {
  // The sample type and the header function are passed separately, so both must name the same law.
  if (formatTag == kLWaveTagALaw)
    return LSoundSink(new LRawFileDataSoundSink<LSFALAW>(path, sampleRate, channels,
                                                         WriteHeaderWaveG711ALAW, startFrame));
  if (formatTag == kLWaveTagMuLaw)
    return LSoundSink(new LRawFileDataSoundSink<LSFULAW>(path, sampleRate, channels,
                                                         WriteHeaderWaveG711MULAW, startFrame));
  return LSoundSink();
}

LSoundSink LWaveFile::OpenSink(const char* path, const LWaveFileFormat& format) {
  int rate = static_cast<int>(format.sampleRate);
  unsigned char channels = static_cast<unsigned char>(format.channels);
  switch (format.formatTag) {
    case kLWaveTagPCM:
      return OpenSinkPCM(path, rate, channels, format.bitsPerSample);
    case kLWaveTagFloat:
      // Other float widths are refused and not narrowed to 32 bits.
      return format.bitsPerSample == 32 ? OpenSinkFloat(path, rate, channels) : LSoundSink();
    case kLWaveTagALaw:
    case kLWaveTagMuLaw:
      return OpenSinkG711(path, rate, channels, format.formatTag);
    case kLWaveTagGSM:
      return LGSMWaveOpenSink(path, rate);
    default:
      return LSoundSink();
  }
}
