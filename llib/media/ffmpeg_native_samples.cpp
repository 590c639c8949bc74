/*
 * Turns 20-bit system samples into the layout an encoder takes. A planar format is first folded to
 * its packed form, so one switch serves both and the output is interleaved either way.
 */
#include "llib/media/ffmpeg_native_samples.h"

#include "llib/media/sample_codecs.h"

AVSampleFormat LFFMPEGPackedSampleFormat(AVSampleFormat format) {
  switch (format) {
    case AV_SAMPLE_FMT_U8P:
      return AV_SAMPLE_FMT_U8;
    case AV_SAMPLE_FMT_S16P:
      return AV_SAMPLE_FMT_S16;
    case AV_SAMPLE_FMT_S32P:
      return AV_SAMPLE_FMT_S32;
    case AV_SAMPLE_FMT_FLTP:
      return AV_SAMPLE_FMT_FLT;
    case AV_SAMPLE_FMT_DBLP:
      return AV_SAMPLE_FMT_DBL;
    case AV_SAMPLE_FMT_S64P:
      return AV_SAMPLE_FMT_S64;
    default:
      return format;
  }
}

bool WriteAudioToNativeCodecBuffersFormat(void* out, const int* samples, int count,
                                          AVSampleFormat format) {
  // A count of 0 with valid pointers passes and reports true for the four supported formats.
  if (!out || !samples || count < 0) return false;
  switch (LFFMPEGPackedSampleFormat(format)) {
    case AV_SAMPLE_FMT_U8:
      ConvertSamplesOut(static_cast<LSFU8*>(out), samples, count);
      return true;
    case AV_SAMPLE_FMT_S16:
      ConvertSamplesOut(static_cast<LSF16*>(out), samples, count);
      return true;
    case AV_SAMPLE_FMT_S32:
      ConvertSamplesOut(static_cast<LSF32*>(out), samples, count);
      return true;
    case AV_SAMPLE_FMT_FLT:
      ConvertSamplesOut(static_cast<LSFF32*>(out), samples, count);
      return true;
    // Signed 64-bit and double are folded above yet have no conversion, so they end here with out
    // untouched.
    default:
      return false;
  }
}
