// QMHandle: the numeric identity of every project object (bins, clips, sequences, tracks,
// track clips, transitions, the engine's queue items). One process-wide counter issues the
// values under one lock, on the main thread and on engine workers alike; 0 means no object.
// A handle is also a list node, so handles can be listed and every project object is a node
// of the owning list that holds it.
#pragma once

#include <cstdint>

#include "llib/gen/owning_list.h"

class LLockObject;

class QMHandle : public LListable {
public:
  explicit QMHandle(uint32_t value) : handle_(value) {}
  // The value only; the copy is in no list yet.
  QMHandle(const QMHandle& other) : LListable(), handle_(other.handle_) {}
  QMHandle& operator=(const QMHandle& other) {
    handle_ = other.handle_;
    return *this;
  }

  uint32_t GetHandle() const { return handle_; }
  void SetHandle(uint32_t value) { handle_ = value; }

  // The next value of the counter. Two calls never give the same value in one run unless
  // SetLast moved the counter back in between; 0 is never given.
  static uint32_t New();
  // Moves the counter to last, forwards or back; 0 leaves it as it is.
  static void SetLast(uint32_t last);
  // Raises the counter to largestInUse when it is below it, so that no handle issued later
  // repeats one that objects already carry (a loaded file whose recorded last handle is
  // below the handles it holds).
  static void KeepAbove(uint32_t largestInUse);
  // The last value issued.
  static uint32_t GetLast();
  // The counter's recursive lock: the project writer holds it while it reads the counter,
  // so that no other thread draws a handle in between.
  static LLockObject& GetLock();

private:
  uint32_t handle_;
};
