// Adds an interactive graphics stream to a clip that the transport-stream writer made
// (192-byte source packets, its program table, its clip information): the graphics
// segments as PES packets on their own PID right after the first tables, the program
// table and the clip's program listing the stream, and the entry-point map moved past
// the packets put in.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr uint16_t kLBDGraphicsPid = 0x1400;
inline constexpr uint8_t kLBDGraphicsCodingType = 0x91;

// segments: one PES payload each, decoded at decodeTime and shown at showTime (90 kHz,
// on the clip's clock). False, leaving the outputs empty, for a stream or clip
// information the writer would not make.
bool LBDAddGraphicsStream(const std::vector<uint8_t>& stream, const std::vector<uint8_t>& clipInfo,
                          const std::vector<std::vector<uint8_t>>& segments, int64_t decodeTime,
                          int64_t showTime, std::vector<uint8_t>& streamOut,
                          std::vector<uint8_t>& clipInfoOut);
