/*
 * Encodes integer samples to MP3 through LAME, into a file or just into memory. The constructor
 * configures the encoder and opens the file, Write converts and encodes in pieces, and Close
 * flushes the encoder and commits the file. Any error goes through Fail, which abandons the file
 * and turns later calls into no-ops. The sample rate is first matched to one that suits the bit
 * rate.
 */
#include "llib/media/mp3_encode_sink_dll.h"

#include <cstring>

#include "llib/media/sample_codecs.h"

int LMp3CorrectSampleRate(const LMp3EncodeSettings& settings, int sampleRate) {
  int r = sampleRate < 48000 ? sampleRate : 48000;
  int highest =
      settings.constantBitrate ? settings.constantBitrateKbps : settings.variableBitrateMaxKbps;
  int lowest =
      settings.constantBitrate ? settings.constantBitrateKbps : settings.variableBitrateMinKbps;
  // MPEG-2 and 2.5 Layer III stop at 160 kbps, so a higher rate needs an MPEG-1 sample rate.
  if (sampleRate < 32000 && highest > 160) return 44100;
  // MPEG-1 Layer III starts at 32 kbps, so lower rates need a lower sample rate.
  if (lowest < 32 && r > 22050) r = 22050;
  // Strict bounds leave exact rates such as 24000 or 16000 alone and move those between: 46000
  // becomes 44100, 30000 becomes 32000 and 12000 becomes 11025.
  if (r > 44100 && r < 48000)
    r = 44100;
  else if (r > 32000 && r < 44100)
    r = 44100;
  else if (r > 24000 && r < 32000)
    r = 32000;
  else if (r > 22050 && r < 24000)
    r = 22050;
  else if (r > 16000 && r < 22050)
    r = 22050;
  else if (r > 11025 && r < 16000)
    r = 11025;
  else if (r > 8000 && r < 11025)
    r = 11025;
  else if (r < 8000)
    r = 8000;
  // Runs after the rounding, so 16000 Hz at a constant 128 kbps ends at 22050.
  if (settings.constantBitrate && r < 22050 && settings.constantBitrateKbps >= 128) r = 22050;
  return r;
}

LMp3EncodeSinkDLL::LMp3EncodeSinkDLL(const char* path, const LMp3EncodeSettings& settings,
                                     int sampleRate, unsigned char channels)
    : LSoundSinkBase(sampleRate, channels) {
  if (IsFailed() || !encoder_.Init()) {
    Fail();
    return;
  }
  // Sources with more channels are encoded from their first two, the ones Write picks out.
  int count = GetChannels() > 2 ? 2 : GetChannels();
  encoder_.SetChannelCount(count);

  int mode = settings.channelMode;
  if (count == 1) {
    mode = 3;
    encoder_.SetChannelModeForcedMSStereo(false);
    encoder_.SetChannelMode(3);
  } else if (mode == 2) {
    encoder_.SetChannelModeForcedMSStereo(true);  // the mode stays LAME's own
  } else {
    if (mode < 0 || mode > 3) mode = 0;
    encoder_.SetChannelModeForcedMSStereo(false);
    encoder_.SetChannelMode(mode);
  }

  if (settings.constantBitrate) {
    encoder_.SetUseVariableBitrate(false);
    // Mode 3 doubles the configured rate, so 64 is passed as 128. One-channel input gets this too,
    // since mode was set to 3 above.
    encoder_.SetConstantBitrate(mode == 3 ? settings.constantBitrateKbps * 2
                                          : settings.constantBitrateKbps);
    // LAME's scale runs from 0, the best and slowest, to 9.
    encoder_.SetConstantBitrateQuality(settings.highQuality ? 2 : 5);
  } else {
    encoder_.SetUseVariableBitrate(true);
    encoder_.SetVariableBitrateMin(settings.variableBitrateMinKbps);
    encoder_.SetVariableBitrateMax(settings.variableBitrateMaxKbps);
    encoder_.SetVariableBitrateQuality(settings.variableBitrateQuality);
  }
  encoder_.SetErrorProtection(settings.errorProtection);
  // Nothing here fills in that frame: it would stay a frame of silence before the sound.
  encoder_.SetWriteTagFrame(false);
  encoder_.SetSampleRateInput(sampleRate);
  encoder_.SetSampleRateOutput(LMp3CorrectSampleRate(settings, sampleRate));
  // Settings LAME refuses would fail every encode later.
  if (encoder_.InitParamsBeforeEncode() < 0) {
    Fail();
    return;
  }

  output_.resize(kOutputCapacity);
  // With no path there is no file, and the encoded bytes are only kept in output_.
  if (path && *path) {
    file_ = std::make_unique<LAtomicFileWriter>();
    if (!file_->Open(path, LAtomicFileWriter::kModeDocument, 1000)) Fail();
  }
}

LMp3EncodeSinkDLL::~LMp3EncodeSinkDLL() { Close(); }

// Safe to repeat: the file pointer is cleared after the first call. Abandoning the file keeps a
// partial encode from being committed.
void LMp3EncodeSinkDLL::Fail() {
  SetFailed();
  encoder_.Close();
  if (file_) file_->Abandon();
  file_.reset();
  outputCount_ = 0;
}

void LMp3EncodeSinkDLL::Append(const unsigned char* bytes, int count) {
  if (count <= 0) return;
  if (file_ && file_->_Write(bytes, size_t(count)) != size_t(count)) Fail();
}

void LMp3EncodeSinkDLL::Write(const int* samples, int frames) {
  if (IsFailed() || closed_ || frames <= 0) return;
  // output_ gathers the bytes of one call, so each Write replaces those of the last.
  outputCount_ = 0;
  const bool mono = GetChannels() == 1;
  const int channels = GetChannels();
  for (int done = 0; done < frames; done += kFramesPerPiece) {
    int n = frames - done < kFramesPerPiece ? frames - done : kFramesPerPiece;
    floats_.resize(size_t(n) * 2);
    LSFF32* out = reinterpret_cast<LSFF32*>(floats_.data());
    const int* in = samples + size_t(done) * channels;
    if (mono) {
      // The encoder always reads two interleaved channels.
      for (int i = 0; i < n; ++i) {
        out[2 * i].Set(in[i]);
        out[2 * i + 1].Set(in[i]);
      }
    } else {
      for (int i = 0; i < n; ++i) {
        out[2 * i].Set(in[size_t(i) * channels]);
        out[2 * i + 1].Set(in[size_t(i) * channels + 1]);
      }
    }
    // Every piece needs kOutputCapacity free bytes behind what is already there. Resizing may move
    // the buffer, so its address is taken afresh in the call below.
    if (output_.size() < size_t(outputCount_) + kOutputCapacity)
      output_.resize(size_t(outputCount_) + kOutputCapacity);
    int made = encoder_.EncodeFloatIEEEInterleaved(floats_.data(), n, output_.data() + outputCount_,
                                                   kOutputCapacity);
    if (made < 0) {
      Fail();
      return;
    }
    Append(output_.data() + outputCount_, made);
    // A failed write has already reset outputCount_ to 0, so adding to it must be skipped.
    if (IsFailed()) return;
    outputCount_ += made;
  }
  AddFramesWritten(frames);
}

void LMp3EncodeSinkDLL::Close() {
  if (IsFailed() || closed_) return;
  // Set before the flush, so a second Close, such as the destructor's, does nothing.
  closed_ = true;
  // LAME holds back samples until it can fill a frame; the flush brings out the last ones.
  int made = encoder_.Flush(output_.data(), kOutputCapacity);
  encoder_.Close();
  if (made < 0) {
    Fail();
    return;
  }
  outputCount_ = made;
  Append(output_.data(), made);
  // Append may have failed and dropped the file, so both are checked before the commit.
  if (file_ && !IsFailed() && !file_->Commit()) Fail();
  file_.reset();
}
