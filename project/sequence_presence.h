// Which clips the project's sequences hold, found in one walk of their tracks: the question
// QMProject::IsClipOnAnySequence asks, answered for a whole bin at the cost of one walk
// instead of one walk a clip. It answers for the project as it was when made.
#pragma once

#include <cstdint>
#include <vector>

class QMClip;
class QMProject;

class QMSequencePresence {
public:
  explicit QMSequencePresence(const QMProject& project);
  // As QMProject::IsClipOnAnySequence: a track clip shows the clip, or with alsoLinked one
  // has the handle of the clip's linked clip.
  bool IsOnAnySequence(const QMClip& clip, bool alsoLinked) const;

private:
  // Sorted: two arrays filled and sorted once cost far less than a node a track clip in a
  // set, which a sequence of 40,000 clips made at every refresh of the bins.
  std::vector<uint32_t> shown_;   // the clips the track clips show
  std::vector<uint32_t> placed_;  // the track clips themselves
};
