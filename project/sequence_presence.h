// Which clips the project's sequences hold, found in one walk of their tracks: the question
// QMProject::IsClipOnAnySequence asks, answered for a whole bin at the cost of one walk
// instead of one walk a clip. It answers for the project as it was when made.
#pragma once

#include <cstdint>
#include <unordered_set>

class QMClip;
class QMProject;

class QMSequencePresence {
public:
  explicit QMSequencePresence(const QMProject& project);
  // As QMProject::IsClipOnAnySequence: a track clip shows the clip, or with alsoLinked one
  // has the handle of the clip's linked clip.
  bool IsOnAnySequence(const QMClip& clip, bool alsoLinked) const;

private:
  std::unordered_set<uint32_t> shown_;   // the clips the track clips show
  std::unordered_set<uint32_t> placed_;  // the track clips themselves
};
