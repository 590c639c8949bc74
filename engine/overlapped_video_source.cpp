/*
 * Plays two sources as one timeline: while the position lies in the half-open region
 * start_..regionEnd_ frames are asked of the inner source, elsewhere of the outer. OpenSource
 * settles the cases that need no combining and brings the inner to the outer's picture format.
 * Seek and ReadFrame share position and inside_, which tells whether the inner already stands at
 * the position, so that ReadFrame can carry on without seeking it again.
 */
#include "engine/overlapped_video_source.h"

#include <algorithm>

#include "llib/media/convert_video_format.h"

QMOverlappedVideoSourceBase::QMOverlappedVideoSourceBase(const LVideoSource& outer, const LVideoSource& inner,
                                                         int start, int end)
  : outer_(outer), inner_(inner), start_(start), regionEnd_(end) {
  format = outer.GetFormat();
  length = outer.GetLength();
}

bool QMOverlappedVideoSourceBase::Seek(int target) {
  inside_ = false;
  end_ = false;
  haveLast_ = false;  // a frame of another time must not stand in at the region's end
  // A target equal to regionEnd_ also goes to the inner; position is then held one below it (1999
  // for 1000..2000), so that the next read still starts in the region.
  if (target < start_ || target > regionEnd_) {
    position = target;
    return outer_.Seek(target);
  }
  if (!inner_.Seek(target - start_)) {
    position = target;
    return false;
  }
  if (outer_.IsEnd()) outer_.Seek(regionEnd_ < length ? regionEnd_ + 1 : 0);
  inside_ = true;
  position = std::min(target, regionEnd_ - 1);
  return true;
}

// Reads the outer frame for the position; after the region (or a region the inner could
// not give) the outer frames that still lie inside it are passed over.
bool QMOverlappedVideoSourceBase::ReadOuter(LProcessInterface& process, LVideoFrame& frame, unsigned timeout,
                                            bool fromInner) {
  if (inside_) outer_.Seek(regionEnd_);
  do {
    if (!outer_.ReadFrame(process, frame, timeout)) {
      end_ = true;
      return false;
    }
    position = frame.position;
  } while (fromInner && InRegion(position));
  return true;
}

bool QMOverlappedVideoSourceBase::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (position > length) end_ = true;
  if (end_) return false;
  for (;;) {
    bool fromInner = false;
    if (InRegion(position)) {
      // Reading on from outside gets here without a seek: after the outer's frame at 960 the next
      // one, at 1000, is dropped and the loop comes round to seek the inner to 0. The clamp keeps
      // the seek within an inner shorter than the region.
      if (!inside_) inner_.Seek(std::min(position - start_, inner_.GetLength() - 1));
      if (inner_.ReadFrame(process, frame, timeout)) {
        inside_ = true;
        position = start_ + frame.position;
        if (position < regionEnd_) {
          frame.position = position;
          last_.CopyFrom(frame);
          haveLast_ = true;
          return true;
        }
      } else if (inner_.IsEnd()) {
        if (regionEnd_ >= length) {
          end_ = true;
          return false;
        }
        if (haveLast_) {
          frame.CopyFrom(last_);
          frame.position = position = regionEnd_;
          return true;
        }
      }
      // An inner that cannot give the region's frames still hides the outer ones there.
      fromInner = true;
    }
    if (!ReadOuter(process, frame, timeout, fromInner)) return false;
    if (fromInner || !InRegion(position)) break;
  }
  inside_ = false;
  return true;
}

bool QMOverlappedVideoSourceBase::ControlMessage(int id, void* data) {
  // Both calls are made before the results are joined, since a short-circuiting || would keep the
  // message from the inner once the outer accepts it.
  const bool outer = outer_.ControlMessage(id, data);
  const bool inner = inner_.ControlMessage(id, data);
  return outer || inner;
}

LVideoSource QMOverlappedVideoSource::OpenSource(const LVideoSource& outer, const LVideoSource& inner, int a, int b) {
  if (outer.Error()) return LVideoSource();
  if (inner.Error()) return outer;
  // Negative bounds become 0 and the bounds may come in either order: -5 and 0 give an empty
  // region, so the outer comes back.
  a = std::max(a, 0);
  b = std::max(b, 0);
  const int start = std::min(a, b);
  const int end = std::max(a, b);
  if (start == end) return outer;
  if (start == 0 && end >= outer.GetLength()) return inner;
  const LVideoFormat& want = outer.GetFormat();
  const LVideoFormat& have = inner.GetFormat();
  LVideoSource shown = inner;
  if (have.imageFormat.pf != want.imageFormat.pf || have.imageFormat.width != want.imageFormat.width ||
      have.imageFormat.height != want.imageFormat.height || !(have.aspectRatio == want.aspectRatio))
    shown = LConvertVideoFormat(inner, want, false);
  return LVideoSource(new QMOverlappedVideoSourceBase(outer, shown, start, end));
}
