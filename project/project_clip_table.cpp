#include "project/project_clip_table.h"

#include <algorithm>

namespace {

constexpr unsigned kRunBits = 3;
constexpr unsigned kMinBits = kRunBits + 1;

}  // namespace

void QMProjectClipTable::Reset(size_t expected) {
  unsigned bits = kMinBits;
  while (3 * (size_t(1) << bits) < 4 * expected) ++bits;
  if (bits != bits_ || slots_.size() != (size_t(1) << bits)) {
    slots_.assign(size_t(1) << bits, Slot{});
    bits_ = bits;
  } else if (count_ != 0) {
    std::fill(slots_.begin(), slots_.end(), Slot{});
  }
  count_ = 0;
}

// Handles are issued in sequence and a list holds them mostly in that order: runs of
// eight neighbours keep neighbouring slots, so that a table filled in list order touches
// one stretch of memory for every eight entries, and Fibonacci hashing of the rest spreads
// the runs (and any pattern of handles) over the table.
size_t QMProjectClipTable::Home(uint32_t handle) const {
  const size_t run = size_t((uint64_t(handle >> kRunBits) * 0x9E3779B97F4A7C15ull) >> (64 - (bits_ - kRunBits)));
  return (run << kRunBits) | (handle & ((1u << kRunBits) - 1));
}

size_t QMProjectClipTable::SlotOf(uint32_t handle) const {
  const size_t mask = slots_.size() - 1;
  size_t at = Home(handle);
  while (slots_[at].handle != 0 && slots_[at].handle != handle) at = (at + 1) & mask;
  return at;
}

QMClip* QMProjectClipTable::Find(uint32_t handle) const {
  if (handle == 0 || count_ == 0) return nullptr;
  const Slot& slot = slots_[SlotOf(handle)];
  return slot.handle == handle ? slot.clip : nullptr;
}

void QMProjectClipTable::Grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  const size_t count = count_;
  Reset(std::max<size_t>(count + 1, old.size()));  // twice the slots
  for (const Slot& slot : old) {
    if (slot.handle != 0) slots_[SlotOf(slot.handle)] = slot;
  }
  count_ = count;
}

bool QMProjectClipTable::Insert(uint32_t handle, QMClip* clip) {
  if (handle == 0) return false;
  if (slots_.empty() || 4 * (count_ + 1) > 3 * slots_.size()) Grow();
  Slot& slot = slots_[SlotOf(handle)];
  if (slot.handle == handle) return false;
  slot = {handle, clip};
  ++count_;
  return true;
}

void QMProjectClipTable::Assign(uint32_t handle, QMClip* clip) {
  if (handle == 0) return;
  if (!Insert(handle, clip)) slots_[SlotOf(handle)].clip = clip;
}

// Linear probing without markers: the entries after the freed slot that could not sit in
// their home slot move back into it, so that every chain stays unbroken.
void QMProjectClipTable::Erase(uint32_t handle) {
  if (handle == 0 || count_ == 0) return;
  const size_t mask = slots_.size() - 1;
  size_t hole = SlotOf(handle);
  if (slots_[hole].handle != handle) return;
  slots_[hole] = Slot{};
  --count_;
  for (size_t at = (hole + 1) & mask; slots_[at].handle != 0; at = (at + 1) & mask) {
    const size_t home = Home(slots_[at].handle);
    // The entry stays when its home lies cyclically in (hole, at].
    const bool stays = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
    if (stays) continue;
    slots_[hole] = slots_[at];
    slots_[at] = Slot{};
    hole = at;
  }
}
