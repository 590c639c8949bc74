/*
 * Answers a choice between two names from the "SVar" text if it holds one of them, and otherwise
 * draws a bit and stores the chosen name. The supply of bits lives in this process, the names in
 * the user's settings, so a later run finds the choice without a draw.
 */
#include "llib/sys/variant_assignment.h"

#include <cstring>
#include <ctime>
#include <mutex>

#include "llib/gen/string_long.h"
#include "llib/gen/tick_count.h"
#include "llib/sys/settings_store.h"

namespace {

// The next random bit: the supply is filled on first use and shifted on by one per bit.
bool TakeRandomBit() {
  static std::mutex mutex;
  static bool filled = false;
  static uint32_t bits = 0;
  std::lock_guard<std::mutex> guard(mutex);
  if (!filled) {
    uint32_t t = uint32_t(time(nullptr));
    // The unsigned sum may wrap; the mask clears the top bit and leaves 31.
    bits = (t + (t >> 5) + 513u * LGetTickCountMS()) & 0x7FFFFFFFu;
    filled = true;
  }
  // The lowest bit is the answer and the shift brings in zeros from above, so a used-up supply
  // gives false.
  bool bit = (bits & 1) != 0;
  bits >>= 1;
  return bit;
}

}  // namespace

bool LSVariant(const char* patternA, const char* patternB) {
  LStringLongTemplate<char> assigned;
  _LUserSettingGetString("Software", "SVar", "", assigned);
  if (patternA && strstr(assigned.GetString(), patternA)) return true;
  if (patternB && strstr(assigned.GetString(), patternB)) return false;
  bool chooseA = TakeRandomBit();
  const char* chosen = chooseA ? patternA : patternB;
  // Appended, not replaced: the text also holds the names chosen for other features.
  assigned.Append(chosen ? chosen : "");
  LUserSettingSetString("Software", "SVar", assigned.GetString());
  return chooseA;
}
