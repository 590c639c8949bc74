// The join of an export rendered in ranges: files each holding one range of the same
// video (each range from its own encoder with the same settings, opening on a key frame)
// become one file of that video, the ranges' packets one after another with their stamps
// moved on to follow the range before, and every other stream (the sound, encoded once
// over the whole length) copied from the first range's file. Nothing is re-encoded.
// The ranges must share their decoder configuration: a player reads one record for the
// whole stream. A range that does not fit (another record, no key frame first, stamps
// that would run backwards) makes the join refuse with kLRangeJoinMismatch, before the
// output is touched, so that the caller can render the export whole instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum LRangeJoinResult { kLRangeJoinDone, kLRangeJoinMismatch, kLRangeJoinFailed };

struct LRangeJoinReport {
  // The video packets of each range, in range order.
  std::vector<int64_t> rangePackets;
  // What went wrong, for the user: the file it concerns and the library's words.
  std::string error;
};

// formatName: the library's muxer ("mp4", "mov", "matroska"), as the ranges were written.
LRangeJoinResult LJoinRangeFiles(const std::vector<std::string>& ranges, const char* formatName,
                                 const char* output, LRangeJoinReport& report);
