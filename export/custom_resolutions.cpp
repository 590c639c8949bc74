/*
 * Maps an array of sizes onto numbered pairs of settings in the export dialog's section. Reading
 * stops at the first pair with an unusable half and zeroes the rest of the array, while writing
 * changes one pair and leaves the others, so a caller that reorders the list must write every pair
 * that moves.
 */
#include "export/custom_resolutions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "export/video_export_settings.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"

namespace {

// Stored names count from 1: index 0 gives "CustomWidth1".
void KeyOf(char (&key)[32], const char* name, int index) { std::snprintf(key, sizeof key, "%s%d", name, index + 1); }

// Whole decimal numbers only: "12abc" or "-3" are no size.
int ReadSize(const char* name, int index) {
  char key[32];
  KeyOf(key, name, index);
  char text[260];
  if (!LUserSettingGetString(kLExportDialogSection, key, "0", text)) return 0;
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  // Empty text leaves end at text, "12abc" leaves it at 'a', and a number too large for long sets
  // errno.
  if (end == text || *end != 0 || errno != 0 || value < 1 || value > 65535) return 0;
  return int(value);
}

}  // namespace

int LReadCustomResolutions(LCustomResolution (&sizes)[kLCustomResolutionCount]) {
  int n = 0;
  for (; n < kLCustomResolutionCount; ++n) {
    sizes[n] = {ReadSize("CustomWidth", n), ReadSize("CustomHeight", n)};
    if (sizes[n].width == 0 || sizes[n].height == 0) break;
  }
  for (int i = n; i < kLCustomResolutionCount; ++i) sizes[i] = {};
  return n;
}

void LWriteCustomResolution(int index, const LCustomResolution& size) {
  if (index < 0 || index >= kLCustomResolutionCount) return;
  char key[32];
  KeyOf(key, "CustomWidth", index);
  LUserSettingSet<int>(kLExportDialogSection, key, size.width);
  KeyOf(key, "CustomHeight", index);
  LUserSettingSet<int>(kLExportDialogSection, key, size.height);
}
