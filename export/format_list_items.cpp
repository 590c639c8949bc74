/*
 * Turns list texts into sizes and rates and back, and uses the same scanners to search a pull-down
 * list, so an entry is matched by its value and not by its spelling. "Custom" is refused by the
 * scanners, which lets the searches walk the whole list without treating it specially.
 * LReplaceCustomListItem depends on the list's tail order: a user's entry, if there is one, then
 * "Custom".
 */
#include "export/format_list_items.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "llib/gen/number_text.h"
#include "llib/gui/window.h"

namespace {

bool IsCustom(const char* text) { return std::strcmp(text, kLCustomListItem) == 0; }

}  // namespace

// The outputs are written only when both numbers were read: "1920 x 1080 HD" gives 1920 and 1080,
// while "1920" returns false and leaves the caller's values alone.
bool LScanResolutionText(const char* text, int& width, int& height) {
  if (!text || IsCustom(text)) return false;
  int w = 0, h = 0;
  if (std::sscanf(text, "%d x %d", &w, &h) != 2) return false;
  width = w;
  height = h;
  return true;
}

bool LScanFramerateText(const char* text, double& rate) {
  if (!text || IsCustom(text)) return false;
  double value = 0;
  if (!LScanDecimal(text, value) || !std::isfinite(value)) return false;
  rate = value;
  return true;
}

void LFormatFramerateText(char* text, double rate, int decimals) { ftotl(text, rate, decimals); }

void LFormatResolutionText(char* text, int width, int height) {
  // The bound is fixed at 260, so the caller's buffer must have at least that many bytes.
  std::snprintf(text, 260, "%d x %d", width, height);
}

int LFindResolutionItem(LWindow& window, int id, int width, int height) {
  const int count = window.PDLGetCount(id);
  char text[260];
  for (int i = 0; i < count; ++i) {
    window.PDLGetText(id, i, text);
    int w = 0, h = 0;
    if (LScanResolutionText(text, w, h) && w == width && h == height) return i;
  }
  return -1;
}

int LFindFramerateItem(LWindow& window, int id, double rate) {
  const int count = window.PDLGetCount(id);
  char text[260];
  for (int i = 0; i < count; ++i) {
    window.PDLGetText(id, i, text);
    double value = 0;
    // The tolerance lets a rounded text find its exact rate: "29.97" matches 30000/1001
    // (29.97003), but not 30.
    if (LScanFramerateText(text, value) && std::fabs(value - rate) < 0.01) return i;
  }
  return -1;
}

int LReplaceCustomListItem(LWindow& window, int id, const char* text) {
  char last[260];
  int count = window.PDLGetCount(id);
  if (count > 0) {
    window.PDLGetText(id, count - 1, last);
    if (IsCustom(last)) window.PDLDeleteItem(id, --count);
  }
  // With "Custom" gone, count - 1 is the entry that stood above it. The item data tells a user's
  // entry from a built-in one, which must stay.
  if (count > 0 && window.PDLGetItemData(id, count - 1) == kLCustomItemData) window.PDLDeleteItem(id, --count);
  const int index = window.PDLAddString(id, text, kLCustomItemData);
  window.PDLSetCurSel(id, index);
  // Added after the user's entry, so the index selected and returned still points at that entry.
  window.PDLAddString(id, kLCustomListItem);
  return index;
}

bool LIsCustomItemSelected(LWindow& window, int id) {
  char text[260];
  window.PDLGetText(id, text);
  return IsCustom(text);
}
