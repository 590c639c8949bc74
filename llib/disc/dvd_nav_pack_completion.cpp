/*
 * Patches the navigation pack at the head of each video unit by reading its 2048 bytes, refilling
 * the two data areas and writing it back at the same offset. LDVDCompleteNavPacks walks the files
 * and the layout's units side by side, and LDVDFillNavPack derives the fields of one unit from the
 * layout. The unit list must ascend in both sector and time, since the walk and the binary
 * searches rely on it.
 */
#include "llib/disc/dvd_nav_pack_completion.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "llib/disc/dvd_vobu_scan.h"
#include "llib/media/byte_field_writer.h"

namespace {

constexpr int kPack = 2048;
// The search table's steps in half seconds: forwards from the farthest, backwards from
// the nearest.
constexpr int kSpans[19] = {240, 120, 60, 20, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
constexpr int64_t kHalfSecond = kLDVDClock / 2;

void Put32(uint8_t* p, uint32_t v) { LByteFieldWriter(p, 4).BE32(v); }
void Put16(uint8_t* p, uint16_t v) { LByteFieldWriter(p, 2).BE16(v); }

// Cells hold the index of their first unit, so the one wanted comes just before the first that
// starts past index. With cells starting at 0, 5 and 9, unit 5 gives cell 1.
size_t CellOf(const LDVDTitleLayout& layout, size_t index) {
  auto after = std::upper_bound(layout.cells.begin(), layout.cells.end(), index);
  return size_t(after - layout.cells.begin()) - 1;
}

// The unit that shows time t, inside [first, end).
size_t UnitAt(const LDVDTitleLayout& layout, size_t first, size_t end, int64_t t) {
  auto begin = layout.vobus.begin() + ptrdiff_t(first),
       stop = layout.vobus.begin() + ptrdiff_t(end);
  auto after =
      std::upper_bound(begin, stop, t, [](int64_t x, const LDVDVobu& v) { return x < v.start; });
  // A time in a gap between units goes to the earlier one, and a time before the first unit's
  // start gives first, not an index outside the range.
  return after == begin ? first : size_t(after - layout.vobus.begin()) - 1;
}

// The distance carries no sign; the half of the table an entry stands in tells its direction.
uint32_t Jump(const LDVDTitleLayout& layout, size_t from, size_t to) {
  const int64_t a = layout.vobus[from].sector, b = layout.vobus[to].sector;
  return kLDVDSearchVideo | uint32_t(b > a ? b - a : a - b);
}

}  // namespace

void LDVDFillNavPack(uint8_t* pack, const LDVDTitleLayout& layout, size_t index) {
  const LDVDVobu& v = layout.vobus[index];
  const size_t cell = CellOf(layout, index);
  const size_t first = layout.cells[cell], end = layout.CellEnd(cell);
  const uint32_t elapsed = LDVDTimeCode(v.start - layout.vobus[first].start, layout.pal);
  const uint32_t lastPack = uint32_t(v.lastSector - v.sector);

  uint8_t* pci = pack + kLDVDPCIData;
  // Stops seven bytes short of the DSI data to keep that packet's start code, length and substream
  // number.
  std::fill(pci, pack + kLDVDDSIData - 7, 0);
  Put32(pci + 0, uint32_t(v.sector));
  Put32(pci + 12, uint32_t(v.start));
  Put32(pci + 16, uint32_t(v.end));
  Put32(pci + 24, elapsed);

  uint8_t* dsi = pack + kLDVDDSIData;
  std::fill(dsi, pack + kPack, 0);
  Put32(dsi + 0, v.scr);
  Put32(dsi + 4, uint32_t(v.sector));
  Put32(dsi + 8, lastPack);
  for (int i = 0; i < 3; ++i)
    Put32(dsi + 12 + 4 * i, uint32_t(std::clamp<int32_t>(v.referenceEnd[i], 0, int32_t(lastPack))));
  Put16(dsi + 24, 1);  // the title is VOB 1
  dsi[27] = uint8_t(cell + 1);
  Put32(dsi + 28, elapsed);
  // The title's first and last picture times (seamless play information).
  Put32(dsi + 32 + 12, uint32_t(layout.vobus.front().start));
  Put32(dsi + 32 + 16, uint32_t(layout.vobus.back().end));

  uint8_t* sri = dsi + 234;
  const uint32_t next = index + 1 < end ? Jump(layout, index, index + 1) : kLDVDSearchEndOfCell;
  const uint32_t previous = index > first ? Jump(layout, index, index - 1) : kLDVDSearchEndOfCell;
  const int64_t cellStart = layout.vobus[first].start, cellEnd = layout.vobus[end - 1].end;
  for (int j = 0; j < 19; ++j) {
    const int64_t ahead = v.start + kSpans[j] * kHalfSecond;
    uint32_t forward = kLDVDSearchEndOfCell;
    // The cell's end time is already outside it, hence the strict comparison. A unit of 0.6
    // seconds still covers the time half a second ahead, so the max moves on at least one unit and
    // no jump has length zero.
    if (ahead < cellEnd && index + 1 < end)
      forward = Jump(layout, index, std::max(index + 1, UnitAt(layout, first, end, ahead)));
    Put32(sri + 4 + 4 * j, forward);
    // Read in reverse, the spans start at the nearest: j = 0 goes back half a second, j = 18 goes
    // back 120 seconds.
    const int64_t back = v.start - kSpans[18 - j] * kHalfSecond;
    uint32_t backward = kLDVDSearchEndOfCell;
    if (back >= cellStart && index > first)
      backward = Jump(layout, index, std::min(index - 1, UnitAt(layout, first, end, back)));
    Put32(sri + 88 + 4 * j, backward);
  }
  Put32(sri + 0, next);
  Put32(sri + 80, next);
  Put32(sri + 84, previous);
  Put32(sri + 164, previous);
  // Sound stream 0's first pack in the unit.
  if (layout.audioChannels > 0) Put16(dsi + 402, uint16_t(v.firstSound));
}

LProcessResult LDVDCompleteNavPacks(LProcessInterface& process,
                                    const std::vector<std::string>& paths,
                                    const LDVDTitleLayout& layout, std::string& error) {
  size_t index = 0;
  int64_t fileFirst = 0;  // the first sector of the current file
  uint8_t pack[kPack];
  for (const std::string& path : paths) {
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
      error = "The VOB file \"" + path + "\" could not be opened for writing.";
      return kLProcessFailed;
    }
    const off_t size = lseek(fd, 0, SEEK_END);
    // A trailing partial pack is not counted, and an empty file or a failed seek adds no sectors.
    const int64_t fileEnd = fileFirst + (size > 0 ? size / kPack : 0);
    for (; index < layout.vobus.size() && layout.vobus[index].sector < fileEnd; ++index) {
      if (index % 256 == 0 && process.IsToStop()) {
        close(fd);
        return kLProcessStopped;
      }
      // Unit sectors count through the whole title: after a first file of 1000 packs, sector 1500
      // is pack 500 of the second, at byte 1024000.
      const off_t at = off_t(layout.vobus[index].sector - fileFirst) * kPack;
      if (pread(fd, pack, kPack, at) != kPack) {
        close(fd);
        error = "The VOB file \"" + path + "\" could not be read.";
        return kLProcessFailed;
      }
      LDVDFillNavPack(pack, layout, index);
      if (pwrite(fd, pack, kPack, at) != kPack) {
        close(fd);
        error = "The VOB file \"" + path + "\" could not be written.";
        return kLProcessFailed;
      }
    }
    fileFirst = fileEnd;
    // A delayed write error may surface only at close, so its result counts too.
    if (close(fd) != 0) {
      error = "The VOB file \"" + path + "\" could not be written.";
      return kLProcessFailed;
    }
  }
  if (index != layout.vobus.size()) {
    error = "The VOB files of the title are shorter than their navigation.";
    return kLProcessFailed;
  }
  return kLProcessCompleted;
}
