/*
 * Steps from header to header by their lengths until a start code with another id turns up. The
 * caller's variables are set only at that point.
 */
#include "llib/media/vob_nav_pack.h"

namespace {

constexpr int kPackStart = 0xBA;
constexpr int kSystemHeader = 0xBB;

bool IsStartCode(const uint8_t* pack, int at) {
  return at + 4 <= kLVOBPackSize && pack[at] == 0 && pack[at + 1] == 0 && pack[at + 2] == 1;
}

// The length of the pack header at `at`: 14 plus stuffing for MPEG-2, 12 for MPEG-1.
int PackHeaderLength(const uint8_t* pack, int at) {
  // From 2035 on the stuffing byte lies outside the pack; adding 12 then leaves no room for
  // another start code, which ends the scan.
  if (at + 14 > kLVOBPackSize) return 12;
  return (pack[at + 4] & 0xC0) == 0x40 ? 14 + (pack[at + 13] & 7) : 12;
}

}  // namespace

bool LVOBParsePacket(const uint8_t* pack, int& offset, int& streamId, NAVPackData* nav,
                     int64_t vobOffset, int64_t position, int vobNumber) {
  if (!pack || offset < 0) return false;
  int at = offset;
  while (IsStartCode(pack, at)) {
    int id = pack[at + 3];
    if (id == kPackStart) {
      at += PackHeaderLength(pack, at);
    } else if (id == kSystemHeader) {
      if (at + 6 > kLVOBPackSize) return false;
      // The length may lead past the pack; IsStartCode checks the bound before reading there.
      at += 6 + (pack[at + 4] << 8 | pack[at + 5]);
    } else {
      offset = at;
      streamId = 0x100 | id;
      if (nav && streamId == kLVOBNavStreamId) {
        nav->packNumber = position / kLVOBPackSize;
        nav->vobOffset = vobOffset;
        nav->vobNumber = vobNumber;
      }
      return true;
    }
  }
  return false;
}
