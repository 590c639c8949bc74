#include "llib/media/mp3_source.h"

#include <algorithm>
#include <cstring>

namespace {

// Frames decoded ahead of a reposition's target: enough for the reservoir, the overlap
// and the filter bank to hold what a reading from the start would hold.
constexpr int kPreRollFrames = 23;

}  // namespace

LMP3Source::LMP3Source(const char* path, bool scan, bool trim) : LSoundSourceBase(44100, 1, kLSoundMaxSampleMix) {
  Opened(stream_.Open(path, scan, trim));
}

LMP3Source::LMP3Source(const char* path, int64_t start, int64_t length)
    : LSoundSourceBase(44100, 1, kLSoundMaxSampleMix) {
  Opened(stream_.Open(path, false, true, start, length));
}

void LMP3Source::Opened(unsigned char error) {
  if (error != kLSoundErrorNone) return SetErrorCode(error);
  const LMP3Header& first = stream_.GetFirstHeader();
  if (first.GetSampleRate() < 1) return SetErrorCode(kLSoundErrorBadFormat);
  SetFormat(first.GetSampleRate(), (unsigned char)(stream_.GetChannels()));
  samplesPerFrame_ = first.GetSamplesPerFrame();
  auto decoder = std::make_unique<LMP3FrameDecoder>();
  if (!decoder->Init(first)) return SetErrorCode(kLSoundErrorBadFormat);
  decoder_ = std::move(decoder);
  // The first frames decoded once count those that cannot be decoded at the start.
  Seek(0);
  Seek(int64_t(kPreRollFrames - 1) * samplesPerFrame_);
  Seek(0);
}

int64_t LMP3Source::GetPositionSample() {
  if (!decoder_) return 0;
  return stream_.GetFrameIndex() * samplesPerFrame_ + offset_ - stream_.ToDecodedSample(0);
}

int64_t LMP3Source::GetEndSample() { return decoder_ ? stream_.GetEndSample() : 0; }

void LMP3Source::Seek(int64_t position) {
  if (!decoder_ || position == GetPositionSample() || stream_.GetFrameCount() < 1) return;
  Reposition(position, true);
}

void LMP3Source::Reposition(int64_t position, bool retry) {
  held_ = beyondData_ = false;
  offset_ = 0;
  decoder_->Reset();
  const int64_t t = stream_.ToDecodedSample(position);
  const int spf = samplesPerFrame_;
  auto place = [&](int64_t frame) {
    stream_.SetFrameIndex(frame);
    offset_ = int(t - frame * spf);
  };
  if (t < 0) {
    // Before the first frame: silence up to it, then the stream from its start.
    stream_.MoveToFrame(0);
    place(t / spf - (t % spf != 0));
    return;
  }
  // An estimated length may be short: the frames decide.
  if (t >= stream_.GetDecodedLength() && !stream_.IsLengthEstimated()) {
    beyondData_ = true;
    return place(t / spf);
  }
  const int64_t target = t / spf;
  // A count that was too high is corrected by the failing step; the second try then
  // knows where the data end.
  auto ended = [&] {
    if (retry) return Reposition(position, false);
    beyondData_ = true;
    place(target);
  };
  if (!stream_.MoveToFrame(std::max<int64_t>(target - kPreRollFrames, 0))) return ended();
  for (;;) {
    if (!BufferAudio(frameBuffer_)) return ended();
    if (stream_.GetFrameIndex() >= target) break;
    stream_.SetFrameIndex(stream_.GetFrameIndex() + 1);
  }
  held_ = true;
  // Frames passed over in front of the target leave a later frame in hand.
  if (stream_.GetFrameIndex() == target) offset_ = int(t - target * spf);
}

bool LMP3Source::BufferAudio(int* out) {
  if (!decoder_->ReadFrameAndDecode(stream_, out)) {
    stream_.DataEnded();
    return false;
  }
  const int skipped = decoder_->GetFramesRead() - 1;
  if (skipped > 0) {
    if (stream_.GetFrameIndex() * samplesPerFrame_ + offset_ > LMP3Stream::kDecoderDelay)
      stream_.SetFrameIndex(stream_.GetFrameIndex() + skipped);
    else
      stream_.SetFramesSkippedAtStart(skipped);
  }
  stream_.FrameFound();
  return true;
}

int LMP3Source::Take(int* out, int frames, bool silent) {
  const int channels = GetChannels();
  const int spf = samplesPerFrame_;
  int done = 0;
  while (done < frames) {
    const int64_t index = stream_.GetFrameIndex();
    if (index >= 0 && !held_) {
      if (beyondData_) break;
      if (offset_ == 0 && frames - done >= spf && !silent) {
        if (!BufferAudio(out + size_t(done) * channels)) {
          beyondData_ = true;
          break;
        }
        stream_.SetFrameIndex(stream_.GetFrameIndex() + 1);
        done += spf;
        continue;
      }
      if (!BufferAudio(frameBuffer_)) {
        beyondData_ = true;
        break;
      }
      held_ = true;
    }
    const int n = std::min(frames - done, spf - offset_);
    int* to = out + size_t(done) * channels;
    if (silent || index < 0)
      std::memset(to, 0, size_t(n) * channels * sizeof(int));
    else
      std::memcpy(to, frameBuffer_ + size_t(offset_) * channels, size_t(n) * channels * sizeof(int));
    offset_ += n;
    done += n;
    if (offset_ == spf) {
      held_ = false;
      offset_ = 0;
      stream_.SetFrameIndex(stream_.GetFrameIndex() + 1);
    }
  }
  return done;
}

void LMP3Source::Advance(int64_t frames) {
  const int64_t at = offset_ + frames;
  if (at >= samplesPerFrame_) held_ = false;
  stream_.SetFrameIndex(stream_.GetFrameIndex() + at / samplesPerFrame_);
  offset_ = int(at % samplesPerFrame_);
}

int64_t LMP3Source::SilentFrom() {
  return stream_.IsTrimmed() && stream_.GetEndPadding() > 0 ? GetEndSample() : INT64_MAX;
}

void LMP3Source::Read(int* buffer, int frames) {
  if (frames <= 0) return;
  const int channels = GetChannels();
  int* out = buffer;
  int left = frames;
  while (decoder_ && left > 0) {
    const int64_t position = GetPositionSample();
    if (position >= SilentFrom()) break;
    const bool silent = position < 0;
    const int want = int(std::min<int64_t>(left, silent ? -position : SilentFrom() - position));
    const int got = Take(out, want, silent);
    out += size_t(got) * channels;
    left -= got;
    if (got < want) break;
  }
  if (left <= 0) return;
  // Beyond the end or the decoded data: silence, and the position moves on over it.
  std::memset(out, 0, size_t(left) * channels * sizeof(int));
  if (decoder_) Advance(left);
}

LSoundSource LMP3File::OpenSource(const char* path, bool scan) {
  return LSoundSource(new LMP3Source(path, scan, true));
}
