/*
 * Keeps descriptors in a fixed array and builds a fresh poll list from it for each wait; an object
 * added twice counts twice.
 */
#include "llib/unix/signal_object_group.h"

void LSignalObjectGroup::AddDescriptor(int fd) {
  if (count_ >= kMaxMembers || fd < 0)
    return;
  members_[count_++] = fd;
  if (fd > highest_)
    highest_ = fd;
}

void LSignalObjectGroup::Add(const LSignalObjectGroup& other) {
  for (unsigned i = 0; i < other.count_; ++i)
    AddDescriptor(other.members_[i]);
}

int LSignalObjectGroup::WaitEvent(unsigned ms) const {
  // Polling no descriptors without a limit would block for good, so an empty group returns early.
  if (count_ == 0)
    return -1;
  pollfd fds[kMaxMembers];
  for (unsigned i = 0; i < count_; ++i)
    fds[i] = LSignalObjectRef::MakePollFd(members_[i]);
  return LSignalObjectRef::WaitEvent(fds, count_, ms);
}

void LSignalObjectGroup::GetFileDescriptors(LVector<int>& descriptors) const {
  descriptors.SetSizeNoCopy(count_);
  for (unsigned i = 0; i < count_; ++i)
    descriptors[i] = members_[i];
}
