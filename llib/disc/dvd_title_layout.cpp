#include "llib/disc/dvd_title_layout.h"

#include <algorithm>

namespace {

uint32_t BCD(int64_t value) { return uint32_t((value / 10) % 10 * 16 + value % 10); }

}  // namespace

void LDVDTitleLayout::SetChapters(const std::vector<int64_t>& positions) {
  cells.assign(1, 0);
  if (vobus.empty()) return;
  const int64_t origin = vobus.front().start;
  for (int64_t ms : positions) {
    if (cells.size() >= kLDVDMaxChapters) break;
    // Positions are whole ms: the frame marked at one may start up to 1 ms after it.
    const int64_t at = origin + (ms + 1) * (kLDVDClock / 1000);
    // The last unit that starts at or before the position.
    auto after = std::upper_bound(vobus.begin(), vobus.end(), at,
                                  [](int64_t t, const LDVDVobu& v) { return t < v.start; });
    const size_t unit = after == vobus.begin() ? 0 : size_t(after - vobus.begin()) - 1;
    if (unit > cells.back()) cells.push_back(unit);
  }
}

uint32_t LDVDTimeCode(int64_t ticks, bool pal) {
  if (ticks < 0) ticks = 0;
  const int64_t seconds = ticks / kLDVDClock;
  const int64_t frames = (ticks % kLDVDClock) * (pal ? 25 : 30) / kLDVDClock;
  const uint32_t rate = pal ? 0x40 : 0xC0;
  return BCD(seconds / 3600) << 24 | BCD(seconds / 60 % 60) << 16 | BCD(seconds % 60) << 8 | rate |
         BCD(frames);
}
