// QMHandle: the numeric identity of every project object (bins, clips,
// sequences, tracks, track clips, transitions, queue items). Handles are the
// only cross-references, in memory and in project files; 0 names no object.
// One process-wide counter issues them. A handle is also a list node.
#pragma once

#include <cstdint>

#include "llib/gen/owning_list.h"
#include "llib/unix/lock_object.h"

class QMHandle : public LListable {
public:
  explicit QMHandle(uint32_t value = 0) : handle(value) {}
  // A copy carries the value only; it is in no list.
  QMHandle(const QMHandle& other) = default;
  QMHandle& operator=(const QMHandle& other) = default;

  // Files write handles as signed 32-bit numbers, and no reader takes one back
  // that is not positive: handles run from 1 to kLast.
  static constexpr uint32_t kLast = 0x7FFFFFFF;

  // The next value of the counter; the first is 1, and 0 never comes (past
  // kLast the counter wraps round to 1).
  static uint32_t New();
  // Moves the counter to last (back or forth), so that New gives last + 1;
  // 0, or a value past kLast that no handle can have, leaves it as it is.
  static void SetLast(uint32_t last);
  // Raises the counter to largestInUse when it is below it, so that no handle
  // issued later repeats one that objects already carry (a loaded file whose
  // recorded last handle is below the handles it holds); a value past kLast,
  // which New never issues, leaves it as it is.
  static void KeepAbove(uint32_t largestInUse);
  // The counter's recursive lock, for a caller that takes a handle and gives
  // it back (New, then SetLast) with no other thread drawing in between.
  static LLockObject& GetLock();

  uint32_t handle;
};
