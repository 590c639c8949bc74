/*
 * Plays two sources as one span by passing each read on to the input that shows at the current
 * position. InputAt turns span time into input time, and ReadFrame turns the frame's position
 * back. The input is sought only when reading_ changes, so reads within one input run on in
 * sequence.
 */
#include "engine/hard_cut_video_source.h"

#include <algorithm>

QMHardCutVideoSource::QMHardCutVideoSource(const LVideoSource& a, int startA, const LVideoSource& b, int startB,
                                           int durationA, int durationB)
    : a_(a), b_(b), startA_(startA), startB_(startB), cut_(durationA) {
  if (a.Error() && b.Error()) {
    SetError(1);
    return;
  }
  format = a.Error() ? b.GetFormat() : a.GetFormat();
  length = durationA + durationB;
}

// With startA 500, startB 200 and the cut at 1000, time 999 is A's 1499 and time 1000 is B's 200.
const LVideoSource& QMHardCutVideoSource::InputAt(int t, int& inputTime) const {
  const bool first = (t < cut_ && !a_.Error()) || b_.Error();
  inputTime = first ? startA_ + t : startB_ + (t - cut_);
  return first ? a_ : b_;
}

bool QMHardCutVideoSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (IsEnd()) return false;
  // At most once the read runs into the cut and goes on with clip B.
  for (int attempt = 0; attempt < 2; ++attempt) {
    int inputTime = 0;
    const LVideoSource& input = InputAt(position, inputTime);
    if (reading_ != &input) {
      input.Seek(inputTime);
      reading_ = &input;
    }
    if (!input.ReadFrame(process, frame, timeout)) return false;
    const bool first = &input == &a_;
    const int t = first ? frame.position - startA_ : frame.position - startB_ + cut_;
    // A's frame lies past the cut, so it is dropped and the next attempt starts B.
    if (first && t >= cut_ && !b_.Error()) {
      position = cut_;
      continue;
    }
    // A seek may land on an earlier frame; the span's time must not run backwards.
    position = std::max(int(position), t);
    frame.position = position;
    return true;
  }
  return false;
}

// Clearing reading_ makes the next read seek, even within the same input.
bool QMHardCutVideoSource::Seek(int target) {
  position = target < 0 ? 0 : target;
  reading_ = nullptr;
  return true;
}
