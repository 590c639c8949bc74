// How many ranges a file export is encoded in at once. The H.264 encoder alone fills only
// about eight processors whatever its thread count, so on a machine with more that stand
// idle the export is split into ranges, each with its own encoder, joined afterwards at
// their key frames. One range where that does not pay or cannot be joined: a format the
// library writer does not write, a rate control that needs the whole stream (an average
// bit rate, which spends what the easy parts saved on the hard ones, with or without a
// maximum rate's buffer: only a constant quality comes out the same in ranges), a frame rate whose grid has no whole milliseconds to cut at, a short
// export, or a machine whose processors are busy already.
#pragma once

#include "llib/media/video_output_settings.h"

struct QMExportRangeInput {
  // The library writer's muxer for the output (null when another writer writes it).
  const char* formatName = nullptr;
  bool bitRate = false;       // the encoder aims at a bit rate rather than a quality
  bool rateChange = false;    // the writer resamples the frames to another rate
  double frameRate = 0;
  double seconds = 0;         // the export's length
  int processors = 1;
  double busy = 0;            // processors busy with other work as the export starts
};

// The processors one encoder keeps busy, and the shortest range worth its own encoder
// (its start-up and its look-ahead at each end).
inline constexpr int kQMRangeEncoderCores = 7;
inline constexpr double kQMShortestRangeSeconds = 6;
inline constexpr int kQMMostRanges = 8;

int QMChooseExportRanges(const QMExportRangeInput& input);

// The input for an export with these output settings (the rest from the caller).
QMExportRangeInput QMExportRangeInputFor(const LVideoOutputSettings& settings);
