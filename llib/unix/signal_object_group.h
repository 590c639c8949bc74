// A set of up to 256 event objects awaited together with one poll. The group does not own
// its members: they stay owned by their LSignalObjects and must outlive the group.
#pragma once

#include "llib/gen/arrays.h"
#include "llib/unix/signal_object.h"

class LSignalObjectGroup {
public:
  static constexpr unsigned kMaxMembers = 256;

  LSignalObjectGroup() = default;
  LSignalObjectGroup(const LSignalObjectGroup&) = delete;
  LSignalObjectGroup& operator=(const LSignalObjectGroup&) = delete;

  // Ignored when the group is full or the object has no descriptor.
  void Add(const LSignalObjectRef& object) { AddDescriptor(object.GetFileDescriptor()); }
  // Adds the other group's members in order, as many as fit.
  void Add(const LSignalObjectGroup& other);

  // The number of signalled members, 0 on time-out, negative on error; -1 when empty.
  int WaitEvent(unsigned ms) const;
  bool IsSignaled() const { return WaitEvent(0) > 0; }

  unsigned GetCount() const { return count_; }
  // The members' descriptors in the order they were added.
  const int* GetMembers() const { return members_; }
  // The vector gets one read descriptor per member, in group order.
  void GetFileDescriptors(LVector<int>& descriptors) const;
  int GetHighestDescriptor() const { return highest_; }

private:
  void AddDescriptor(int fd);

  int highest_ = 0;
  int members_[kMaxMembers] = {};
  unsigned count_ = 0;
};
