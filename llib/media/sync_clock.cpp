/*
 * Elapsed time is an unsigned difference of tick counts: start 0xFFFFFFF0 and now 0x10 give 32 ms.
 */
#include "llib/media/sync_clock.h"

#include "llib/gen/tick_count.h"

LSyncClockBase::LSyncClockBase() : start(LGetTickCountMS()) {}

int LSyncClockBase::GetTime() const { return static_cast<int32_t>(LGetTickCountMS() - start); }

void LSyncClockBase::Restart() { start = LGetTickCountMS(); }
