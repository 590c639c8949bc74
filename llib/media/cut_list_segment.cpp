/*
 * Reference counting is tied to the life of the segment: constructors take a reference, the
 * destructor gives it back, and assignment trades one for another. Without a tank the counting
 * does nothing.
 */
#include "llib/media/cut_list_segment.h"

namespace {

void AddRef(LAudioCutRef number) {
  if (gLAudioCutTank) gLAudioCutTank->IncRef(number);
}

void Release(LAudioCutRef number) {
  if (gLAudioCutTank) gLAudioCutTank->DecRef(number);
}

}  // namespace

LCutListSegment::LCutListSegment()
    : number(gLAudioCutTank ? gLAudioCutTank->CreateNewRefAndIncRef() : kLAudioCutNoFile) {}

LCutListSegment::LCutListSegment(LAudioCutRef number, int64_t length, int32_t gain, int64_t start)
    : number(number), length(length), gain(gain), start(start) {
  AddRef(number);
}

LCutListSegment::LCutListSegment(const LCutListSegment& other)
    : LListable(other), number(other.number), length(other.length), gain(other.gain),
      start(other.start) {
  AddRef(number);
  LListCopy(unknown, other.unknown);
}

LCutListSegment& LCutListSegment::operator=(const LCutListSegment& other) {
  if (this == &other) return *this;
  // The order matters when both sides share a number: releasing first could drop the last
  // reference and delete the files. The base's list links are not assigned, so the segment keeps
  // its place in its list.
  AddRef(other.number);
  Release(number);
  number = other.number;
  length = other.length;
  gain = other.gain;
  start = other.start;
  LListCopy(unknown, other.unknown);
  return *this;
}

LCutListSegment::~LCutListSegment() { Release(number); }
