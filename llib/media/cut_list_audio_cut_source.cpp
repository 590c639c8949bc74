/*
 * Read splits a request into stretches: silence before the file, whole frames read from it and
 * scaled in place, then silence beyond it. Seek and Read share fileFrame_, the place inside the
 * file, and pending_, the signed distance outside it; their sum is the position.
 */
#include "llib/media/cut_list_audio_cut_source.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "working files hold the samples as they are");

LCutListAudioCutSource::LCutListAudioCutSource(LAudioCutRef number, int sampleRate,
                                               unsigned char channels, int32_t gain)
    : LSoundSourceBase(sampleRate, channels, kLSoundMaxSampleMix),
      frameBytes_(int64_t(GetChannels()) * 4), gain_(gain >> 15) {
  LFilePathBuffer path;
  if (gLAudioCutTank && gLAudioCutTank->GetFilePath(number, path, ".aud")) file_.Open(path);
}

int64_t LCutListAudioCutSource::GetEndSample() {
  return file_.IsOpen() ? int64_t(file_.GetFileSizeBytes64() / uint64_t(frameBytes_)) : 0;
}

void LCutListAudioCutSource::Read(int* buffer, int frames) {
  int channels = GetChannels();
  while (frames > 0) {
    int piece = frames;
    if (pending_ < 0) {
      piece = int(std::min<int64_t>(frames, -pending_));
      memset(buffer, 0, size_t(piece) * channels * sizeof(int));
      pending_ += piece;
    } else {
      // Once pending_ is positive the file is not asked again, even if it has grown since; a Seek
      // brings the reading back to it.
      int64_t left = pending_ > 0 ? 0 : GetEndSample() - fileFrame_;
      if (left > 0) piece = int(std::min<int64_t>(frames, left));
      size_t want = size_t(piece) * size_t(frameBytes_);
      size_t got = left > 0 ? file_._ReadAt(fileFrame_ * frameBytes_, buffer, want) : 0;
      int whole = int(got / size_t(frameBytes_));
      if (whole < piece) {
        // The end, or a file cut shorter while read: silence from there on.
        memset(buffer + size_t(whole) * channels, 0, size_t(piece - whole) * channels * sizeof(int));
        pending_ += piece - whole;
      }
      fileFrame_ += whole;
      // At gain_ 256 a sample of 10050 becomes 10050 * 256 >> 9 = 5025. The product needs 64 bits,
      // and the clamp keeps a gain above unity from wrapping.
      if (gain_ != 512) {
        for (int* s = buffer; s < buffer + size_t(whole) * channels; ++s)
          *s = int(std::clamp<int64_t>((int64_t(gain_) * *s) >> 9, INT32_MIN, INT32_MAX));
      }
    }
    buffer += size_t(piece) * channels;
    frames -= piece;
  }
}

void LCutListAudioCutSource::Seek(int64_t frame) {
  int64_t end = GetEndSample();
  fileFrame_ = std::clamp<int64_t>(frame, 0, end);
  // In a file of 300 frames, Seek(-5) leaves 0 and -5 here, Seek(310) leaves 300 and 10.
  pending_ = frame - fileFrame_;
}
