/*
 * Answers questions about the attached displays from a list that is read afresh and not kept, so a
 * change of displays shows at the next call. Displays() takes the list from the installed source
 * or else from the platform, and Display() picks one entry by id, falling back on the first. The
 * index overloads turn an index into an id and LMonitorInfo turns a monitor number into an index,
 * so one fallback serves all three ways of counting. The installed source is the only state held
 * here.
 */
#include "llib/gui/screen.h"

#include <algorithm>

#include "platform/ui/window.h"

using platform::ui::DisplayInfo;

namespace {

LScreen::DisplaySource& Source() {
  static LScreen::DisplaySource source;
  return source;
}

// Turns origin and size into edges: x -1280 with width 1280 gives left -1280 and right 0.
LRectangle ToRectangle(const platform::ui::Rect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

// Any other depth, such as 16, gives LPF_NONE but keeps the display's size; no display gives
// LPF_NONE at 0 by 0.
LImageFormat FormatOf(const std::optional<DisplayInfo>& display) {
  if (!display) return LImageFormat(LPF_NONE, 0, 0);
  // 24 bits of colour are stored 32 bits to the pixel.
  int32_t pf = display->depth == 32 || display->depth == 24 ? LPF_B8G8R8A8 : LPF_NONE;
  return LImageFormat(pf, std::max(0, display->bounds.width), std::max(0, display->bounds.height));
}

}  // namespace

void LScreen::SetDisplaySource(DisplaySource source) { Source() = std::move(source); }

std::vector<DisplayInfo> LScreen::Displays() {
  std::vector<DisplayInfo> displays = Source() ? Source()() : platform::ui::GetDisplays();
  // The cap keeps every index below kMaxDisplays, the size of the array in GetFullMonitorRect.
  if (displays.size() > size_t(kMaxDisplays)) displays.resize(kMaxDisplays);
  return displays;
}

std::optional<DisplayInfo> LScreen::Display(unsigned int displayId) {
  std::vector<DisplayInfo> list = Displays();
  if (list.empty()) return std::nullopt;
  // Id 0 and an id past the end both take the first entry. The entry is returned by value because
  // the list ends with this call.
  return displayId >= 1 && displayId <= list.size() ? list[displayId - 1] : list[0];
}

namespace {
unsigned int IdOfIndex(unsigned long index) {
  // The range is checked before the cast: where unsigned long has 64 bits, index 4294967297 would
  // otherwise narrow to id 2 and name a real display.
  return index < unsigned(LScreen::kMaxDisplays) ? static_cast<unsigned int>(index + 1) : 0;
}
}  // namespace

int LScreen::GetNumberOfMonitors() { return static_cast<int>(Displays().size()); }

bool LScreen::GetMonitorProperties(unsigned int displayId, LRectangle& rect) {
  std::optional<DisplayInfo> d = Display(displayId);
  // The rectangle is overwritten on failure too, so no old value survives a false result.
  rect = d ? ToRectangle(d->bounds) : LRectangle();
  return d.has_value();
}

bool LScreen::GetMonitorProperties(unsigned long displayIndex, LRectangle& rect) {
  return GetMonitorProperties(IdOfIndex(displayIndex), rect);
}

// The u suffix picks the id overload; here 0 is the main display's id, not an index.
bool LScreen::GetPrimaryMonitorProperties(LRectangle& rect) { return GetMonitorProperties(0u, rect); }

bool LScreen::GetMonitorProperties(unsigned long displayIndex, int& width, int& height) {
  std::optional<DisplayInfo> d = Display(IdOfIndex(displayIndex));
  width = d ? std::max(0, d->bounds.width) : 0;
  height = d ? std::max(0, d->bounds.height) : 0;
  return d.has_value();
}

bool LScreen::GetPrimaryMonitorProperties(int& width, int& height) {
  return GetMonitorProperties(static_cast<unsigned long>(0), width, height);
}

LImageFormat LScreen::GetMonitorImageFormat(unsigned int displayId) { return FormatOf(Display(displayId)); }
LImageFormat LScreen::GetMonitorImageFormat(unsigned long displayIndex) {
  return GetMonitorImageFormat(IdOfIndex(displayIndex));
}
LImageFormat LScreen::GetPrimaryMonitorImageFormat() { return GetMonitorImageFormat(0u); }

// Indexes come in list order. A result equal to maximum may mean that more displays are touched,
// and entries past the result are left as they were.
int LScreen::GetAllMonitorsContaining(const LRectangle& rect, unsigned long* indexes, int maximum) {
  std::vector<DisplayInfo> list = Displays();
  int found = 0;
  for (size_t i = 0; i < list.size() && found < maximum; ++i) {
    if (ToRectangle(list[i].bounds).Intersect(rect)) indexes[found++] = i;
  }
  return found;
}

namespace {
LRectangle FrameOf(platform::ui::Window* window) {
  if (window == nullptr) return {};
  return ToRectangle(window->GetStructureBounds());
}
}  // namespace

int LScreen::GetAllMonitorsContaining(platform::ui::Window* window, unsigned long* indexes, int maximum) {
  return GetAllMonitorsContaining(FrameOf(window), indexes, maximum);
}

// Compares overlap areas. Equal areas keep the lower index, and a frame on no display gives 0, the
// same answer as for the main display.
unsigned long LScreen::GetMonitorThatMostlyContains(const LRectangle& frame) {
  std::vector<DisplayInfo> list = Displays();
  unsigned long best = 0;
  long long bestArea = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    LRectangle d = ToRectangle(list[i].bounds);
    long long w = std::min(d.right, frame.right) - std::max(d.left, frame.left);
    long long h = std::min(d.bottom, frame.bottom) - std::max(d.top, frame.top);
    // Both sides must be positive, since two negative ones, from a display apart in both
    // directions, would multiply to a positive area.
    if (w > 0 && h > 0 && w * h > bestArea) {
      bestArea = w * h;
      best = i;
    }
  }
  return best;
}

unsigned long LScreen::GetMonitorThatMostlyContainsWindow(platform::ui::Window* window) {
  return GetMonitorThatMostlyContains(FrameOf(window));
}

int LScreen::GetMenuHeight() {
  // Without a usable screen area there is no menu bar to measure, so the default height stands in.
  if (platform::ui::GetAvailableScreenBounds().height <= 0) return kDefaultMenuHeight;
  return platform::ui::GetMenuBarHeight();
}

void LScreen::GetAvailableWindowSize(int& width, int& height) {
  platform::ui::Rect available = platform::ui::GetAvailableScreenBounds();
  if (available.width <= 0 || available.height <= 0) {
    width = height = 0;
    return;
  }
  width = available.width;
  height = std::max(0, available.height - GetMenuHeight());
}

// Monitor 2 becomes index 1. The cast is needed because a plain int would be ambiguous between the
// id and the index overloads.
LImageFormat LMonitorInfo::GetMonitorImageFormat(int monitor) {
  if (monitor <= 0) return LScreen::GetPrimaryMonitorImageFormat();
  return LScreen::GetMonitorImageFormat(static_cast<unsigned long>(monitor - 1));
}

bool LMonitorInfo::GetMonitorResolution(int monitor, int& width, int& height) {
  if (monitor <= 0) return LScreen::GetPrimaryMonitorProperties(width, height);
  return LScreen::GetMonitorProperties(static_cast<unsigned long>(monitor - 1), width, height);
}

bool LMonitorInfo::GetMonitorRect(int monitor, LRectangle& rect) {
  if (monitor <= 0) return LScreen::GetPrimaryMonitorProperties(rect);
  return LScreen::GetMonitorProperties(static_cast<unsigned long>(monitor - 1), rect);
}

bool LMonitorInfo::GetFullMonitorRect(platform::ui::Window* window, LRectangle& rect) {
  unsigned long indexes[LScreen::kMaxDisplays];
  // Takes the first display touched in list order, which need not be the one showing most of the
  // window.
  if (LScreen::GetAllMonitorsContaining(window, indexes, LScreen::kMaxDisplays) > 0)
    return LScreen::GetMonitorProperties(indexes[0], rect);
  rect = LRectangle();
  return false;
}
