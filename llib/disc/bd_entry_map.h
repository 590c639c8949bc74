// The entry-point map of a clip's information: read, completed with the clip's first
// picture, written again. The transport-stream writer leaves the clip's start out of its
// map, and a player looks up every seek (a chapter's start among them) in the map: a
// time before the first entry it lists is not found, so the map the disc carries starts
// at the first picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct LBDEntryPoint {
  uint32_t ptsCoarse = 0;  // bits 19 to 32 of the 90 kHz time
  uint32_t ptsFine = 0;    // bits 9 to 19
  uint32_t spn = 0;
};

// The entry points of the map's one stream. False for a map the writer would not make.
bool LBDReadEntryMap(const uint8_t* cpi, size_t size, uint16_t& pid, std::vector<LBDEntryPoint>& points);
// The CPI block (its length first) for those points.
std::vector<uint8_t> LBDEntryMapBytes(uint16_t pid, const std::vector<LBDEntryPoint>& points);
// The clip information with its CPI block replaced by cpi (the clip marks moved after it).
bool LBDReplaceEntryMap(std::vector<uint8_t>& clipInfo, const std::vector<uint8_t>& cpi);

// head: the clip's stream from its start (the first picture's packet within). The clip
// information with the first picture of the map's stream as its first entry; false when
// the stream or the information is not the writer's.
bool LBDAddStartEntry(const std::vector<uint8_t>& head, std::vector<uint8_t>& clipInfo);
