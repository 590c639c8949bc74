/*
 * Draws numbers through one atomic function pointer, where null stands for std::rand.
 */
#include "llib/gen/random_number.h"

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<LRandomNumberSource> gSource{nullptr};

}  // namespace

int LRandomNumber() {
  // A single load, so the pointer tested is the one called.
  LRandomNumberSource source = gSource.load(std::memory_order_acquire);
  return source ? source() : std::rand();
}

LRandomNumberSource LSetRandomNumberSource(LRandomNumberSource source) {
  return gSource.exchange(source, std::memory_order_acq_rel);
}
