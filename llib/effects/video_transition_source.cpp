#include "llib/effects/video_transition_source.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "llib/graphics/image_scanline_iterator.h"
#include "llib/media/fixed_framerate_source.h"
#include "llib/media/video_frame_duration.h"

namespace {

void ZeroRows(LImageBuffer& image) {
  const size_t row = size_t(image.GetFormat().GetRowBytes());
  for (LImageScanlineIterator it(image); it; ++it) memset(it.Get(), 0, row);
  if (image.GetPixelFormat() != LPF_YUV420P && image.GetPixelFormat() != LPF_YUVJ420P) return;
  const size_t chroma = size_t(image.GetFormat().GetChromaWidth());
  for (LImageScanlineIteratorU it(image); it; ++it) memset(it.Get(), 0, chroma);
  for (LImageScanlineIteratorV it(image); it; ++it) memset(it.Get(), 0, chroma);
}

LImageFormat Plain(const LImageFormat& f) { return LImageFormat(f.pf, f.width, f.height, f.bottomUp); }

}  // namespace

int LVideoTransitionSourceBase::FrameTime(int index) const {
  const double t = std::trunc(index * frameDuration_ + 0.5);
  return t >= double(INT32_MAX) ? INT32_MAX : int(t);
}

LVideoTransitionSourceBase::LVideoTransitionSourceBase(const LVideoSource& a, const LVideoSource& b, int type,
                                                       const char* settings, int durationa, int durationb,
                                                       double frameRate, int aIn, int aOut, int aLength, int bIn,
                                                       int bOut, int bLength)
    : aIn_(aIn), aOut_(aOut), aLength_(aLength), bIn_(bIn), bOut_(bOut), bLength_(bLength), durationa_(durationa),
      durationb_(durationb), renderer_(type, settings) {
  // Rates beyond any picture source's (or so near 0 that a frame lasts no time) would
  // never end or overflow the frame times.
  frameDuration_ = std::isfinite(frameRate) && frameRate > 0 && frameRate <= 1000 ? LGetVideoFrameDuration(frameRate) : 0;
  if (!(frameDuration_ > 0)) {
    SetError(2);
    return;
  }
  // Each clip's frames from its target on: an in point off the frame grid would otherwise
  // show a clip sped up a frame behind.
  a_ = LVideoSource(new LFixedFramerateSource(a, frameRate, true));
  b_ = b.Error() ? b : LVideoSource(new LFixedFramerateSource(b, frameRate, true));
  total_ = durationa + durationb;
  switchPoint_ = HasClipB() ? total_ / 2 : total_;
  length = total_;
  if (a_.Error()) {
    SetError(a_.GetErrorCode());
    return;
  }
  format = a_.GetFormat();
}

void LVideoTransitionSourceBase::DropPictures() {
  pictureA_.image.Destroy();
  pictureB_.image.Destroy();
}

void LVideoTransitionSourceBase::AllocateImageBuffer(LImageBuffer& picture) const {
  picture.AllocateNewBuffer(format.imageFormat);
}

bool LVideoTransitionSourceBase::Seek(int target) {
  if (Error()) return false;
  started_ = ended_ = false;
  DropPictures();
  frameIndex_ = target > 0 ? int(std::trunc(target / frameDuration_)) : 0;
  position = FrameTime(frameIndex_);
  if (!HasClipB()) {
    aTarget_ = aOut_ - total_ + position;
    return a_.Seek(aTarget_);
  }
  if (position < switchPoint_) {
    aTarget_ = position + aOut_ - durationa_;
    a_.Seek(aTarget_);
    bTarget_ = std::max(0, bIn_ - durationa_ + position);
    return b_.Seek(bTarget_);
  }
  bTarget_ = position - switchPoint_ + bIn_;
  b_.Seek(bTarget_);
  aTarget_ = position - switchPoint_ + aOut_;
  return a_.Seek(aTarget_);
}

bool LVideoTransitionSourceBase::ReadInto(const LVideoSource& source, LVideoFrame& into, LProcessInterface& process,
                                          unsigned timeout) {
  if (!source.ReadFrame(process, into, timeout)) return false;
  // Held pictures outlive the next read of a decoder that lends its own.
  into.MakeWritable();
  return true;
}

bool LVideoTransitionSourceBase::ReadLastOfA(LProcessInterface& process, unsigned timeout) {
  if (pictureA_.IsValid()) return true;
  if (aTarget_ != aOut_ - 1) {
    a_.Seek(aOut_ - 1);
    aTarget_ = -1;
  }
  return ReadInto(a_, pictureA_, process, timeout);
}

bool LVideoTransitionSourceBase::ReadBeforeSwitch(LProcessInterface& process, unsigned timeout, bool& skip) {
  skip = false;
  // A clip A without material this far (the cut lies before the switch, or its media
  // ends early) holds its last frame; only without one the frame is skipped.
  if (!ReadInto(a_, pictureA_, process, timeout) && !(a_.IsEnd() && ReadLastOfA(process, timeout))) {
    skip = a_.IsEnd();
    return false;
  }
  if (!HasClipB()) {
    if (!pictureB_.IsValid() || pictureB_.image.GetFormat() != Plain(pictureA_.image.GetFormat()))
      pictureB_.image.AllocateNewBuffer(Plain(pictureA_.image.GetFormat()));
    if (pictureB_.IsValid()) ZeroRows(pictureB_.image);
    return pictureB_.IsValid();
  }
  if (position < switchPoint_ - bIn_) {
    // Clip B has no material yet: its first frame waits.
    if (pictureB_.IsValid()) return true;
    if (bTarget_ != 0) {
      b_.Seek(0);
      bTarget_ = -1;
    }
  }
  return ReadInto(b_, pictureB_, process, timeout);
}

bool LVideoTransitionSourceBase::ReadAfterSwitch(LProcessInterface& process, unsigned timeout) {
  // B's fixed-rate times are truncated, ours rounded: a millisecond apart is the same frame.
  do {
    if (!ReadInto(b_, pictureB_, process, timeout)) {
      ended_ = b_.IsEnd();
      return false;
    }
  } while (pictureB_.position - bIn_ + switchPoint_ + 1 < position);
  if (position < aLength_ - aOut_ + switchPoint_) {
    if (ReadInto(a_, pictureA_, process, timeout)) return true;
    // Media that ends before its stated length freezes rather than failing.
    if (!a_.IsEnd()) return false;
  }
  return ReadLastOfA(process, timeout);
}

void LVideoTransitionSourceBase::CutHard(LVideoFrame& frame) {
  const LImageBuffer& shown = position < durationa_ ? pictureA_.image : pictureB_.image;
  if (shown.GetFormat() == frame.image.GetFormat() || Plain(shown.GetFormat()) == Plain(frame.image.GetFormat())) {
    LImageBufferCopy(frame.image, shown);
  } else {
    ZeroRows(frame.image);
  }
  frame.flags |= kLVideoFrameStandIn;
}

bool LVideoTransitionSourceBase::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (IsEnd()) return false;
  if (!started_) {
    DropPictures();
    started_ = true;
  }
  for (;;) {
    position = FrameTime(frameIndex_);
    if (position > total_) {
      ended_ = true;
      return false;
    }
    // Without clip B the last frame, at the total itself, is still clip A's.
    if (position < switchPoint_ || !HasClipB()) {
      bool skip = false;
      if (ReadBeforeSwitch(process, timeout, skip)) break;
      if (!skip) return false;
      ++frameIndex_;
      continue;
    }
    if (!ReadAfterSwitch(process, timeout)) return false;
    break;
  }
  frame.SetFrame(Plain(pictureA_.image.GetFormat()), position);
  if (!frame.IsValid()) return false;
  const double quotient = total_ > 0 ? double(position) / total_ : 0;
  const double progress = quotient > 0 ? (quotient < 1 ? quotient : 1) : 0;
  frame.flags &= ~kLVideoFrameStandIn;
  if (!renderer_.Process(frame.image, pictureA_.image, pictureB_.image, progress)) CutHard(frame);
  frame.position = position;
  ++frameIndex_;
  return true;
}
