// What the lossless calculation learns of a sequence: the H.264 files that may be copied,
// where the sequence shows them, the stretches that transitions cover, and the regions
// that end up copied.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/video_file_index.h"

// A file whose packets may go into the output unchanged.
struct QMSequenceFile {
  std::string path;
  LVideoFileIndex index;  // from the render cache
  int64_t totalDuration = 0;  // ms of the sequence's clips that show it
  int nativeWidth = 0, nativeHeight = 0;
  int codedWidth = 0, codedHeight = 0;
  int profile = 0, level = 0;  // FFmpeg's numbers
  // The sequence and picture parameter sets as start-code NAL units, whatever form the
  // container keeps them in, so that files of either form compare.
  std::vector<uint8_t> parameterSets;
  bool lengthPrefixed = false;  // packets hold length-prefixed NAL units (an avcC record)
  bool reordered = false;  // B-frames: packets come in decoding order, not presentation order
  // The video stream's time base and first time, which the index's times count in.
  int timeBaseNum = 0, timeBaseDen = 1;
  int64_t startTime = 0;
};

struct QMSequenceFileInstance {
  QMSequenceFile* file = nullptr;
  uint32_t trackClip = 0;
  uint32_t track = 0;
};

struct QMSequenceTransitionRegion {
  int start = 0, end = 0;  // ms on the timeline
};

struct QMSequenceLosslessRegion {
  const QMSequenceFile* file = nullptr;
  uint32_t trackClip = 0;
  int timelineStart = 0, timelineEnd = 0;
  int headTrim = 0, tailTrim = 0;
  int fileStart = 0, fileEnd = 0;  // ms in the file
};

// Parameter sets of H.264 extra data in start-code form: start-code extra data as it is,
// an avcC record (ISO/IEC 14496-15) converted. False for anything else or a record that
// runs past its end.
bool QMH264ParameterSetsAsStartCodes(const uint8_t* data, int size, std::vector<uint8_t>& out,
                                     bool& lengthPrefixed);
