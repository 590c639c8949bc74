// What the navigation of a one-title DVD-Video is made from: the title's VOB units as the
// VOB files hold them, its cells (one for each chapter, each starting at a VOB unit) and
// the streams' attributes. The IFO files and the completed NAV packs are both written
// from it, so that they agree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t kLDVDMaxChapters = 99;
inline constexpr int64_t kLDVDClock = 90000;

struct LDVDVobu {
  int64_t sector = 0;            // the NAV pack, from the start of the title's VOB files
  int64_t lastSector = 0;        // the unit's last pack
  int64_t start = 0;             // 90 kHz presentation times: the first picture shown ...
  int64_t end = 0;               // ... and the end of the last (the next unit's start)
  uint32_t scr = 0;              // the NAV pack's system clock (base, 90 kHz)
  int32_t referenceEnd[3] = {};  // packs from the NAV pack to the ends of its reference pictures
  int32_t firstSound = 0;        // packs from the NAV pack to the first sound pack, 0 for none
};

struct LDVDTitleLayout {
  bool pal = true;
  bool wide = false;
  int audioChannels = 2;                         // 0: the title has no sound stream
  std::vector<std::string> subpictureLanguages;  // two-letter codes, or empty
  std::vector<LDVDVobu> vobus;
  std::vector<size_t> cells;  // the first VOB unit of each cell; the first cell starts at 0

  int64_t Duration() const { return vobus.empty() ? 0 : vobus.back().end - vobus.front().start; }
  // One past the last VOB unit of cell c.
  size_t CellEnd(size_t c) const { return c + 1 < cells.size() ? cells[c + 1] : vobus.size(); }
  // The cells for chapter positions in ms from the title's start, sorted: each snapped to
  // the VOB unit at or before it (or starting within 1 ms after it: the position's frame,
  // where the encoder started a unit for it); a unit reached twice makes one cell;
  // position 0 always makes the first. At most kLDVDMaxChapters.
  void SetChapters(const std::vector<int64_t>& positions);
  int64_t TotalSectors() const { return vobus.empty() ? 0 : vobus.back().lastSector + 1; }
};

// A time as the IFO and NAV packs hold it: hours, minutes, seconds and frames in BCD, the
// frame rate in the top bits of the last byte (25 for PAL, 30 for NTSC).
uint32_t LDVDTimeCode(int64_t ticks, bool pal);
