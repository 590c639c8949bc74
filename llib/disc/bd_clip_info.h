// What the Blu-ray playlist and index are made from, read back from the clip information
// file the transport-stream writer left beside its stream: the clip's presentation times
// and its streams' coding attributes.
#pragma once

#include <cstdint>
#include <vector>

struct LBDClipStream {
  uint16_t pid = 0;
  uint8_t codingType = 0;
  uint8_t formatRate = 0;  // video format or sound layout (high four bits), rate (low four)
  char language[3] = {'e', 'n', 'g'};
};

struct LBDClipInfo {
  uint32_t start = 0;  // 45 kHz
  uint32_t end = 0;
  std::vector<LBDClipStream> streams;

  bool HasVideo() const;
  const LBDClipStream* Video() const;
};

// False for bytes that are not a whole clip information file of one sequence.
bool LBDReadClipInfo(const std::vector<uint8_t>& bytes, LBDClipInfo& info);
