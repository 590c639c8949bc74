// DVD navigation packs as the library writer meets them in its VOB output: the record
// that disc authoring keeps of each NAV pack (where it lies, the times and reference
// ends that authoring completes later) and the scan of one 2048-byte pack for the
// packet it carries.
#pragma once

#include <cstdint>

constexpr int kLVOBPackSize = 2048;
// The stream id of the private stream 2 packets (PCI and DSI) that a NAV pack carries.
constexpr int kLVOBNavStreamId = 0x1BF;

struct NAVPackData {
  // 90 kHz times of the VOB unit; -1 until authoring fills them, except the end time of
  // the last unit, which the writer sets when it closes.
  int64_t startTime = 0;
  int64_t endTime = 0;
  // Packs from the NAV pack to the first, second and third non-key video packet after
  // it; 0 while not known.
  int32_t referenceEnd[3] = {};
  // The NAV pack's sector from the start of the title, its byte offset in its VOB file
  // and that file's part number.
  int64_t packNumber = 0;
  int64_t vobOffset = 0;
  int32_t vobNumber = 0;
};

// Scans the pack from offset (a pack header there is passed over, as are system headers)
// to the first packet start code: offset becomes that packet's offset and streamId its
// id (0x100 + the id byte: 0x1E0 video, 0x1BD private stream 1, 0x1BF a NAV pack). When
// the packet is a NAV pack and nav is given, the record takes the pack's sector
// (position / 2048), vobOffset and vobNumber. False, with nothing changed, when no packet
// starts inside the pack.
bool LVOBParsePacket(const uint8_t* pack, int& offset, int& streamId, NAVPackData* nav,
                     int64_t vobOffset, int64_t position, int vobNumber);
