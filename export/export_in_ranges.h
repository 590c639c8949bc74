// A file export rendered in ranges at once: the sequence cut at key frames into ranges,
// each rendered and encoded on its own thread into a hidden file beside the work file
// (the first range with the whole sound), then joined without re-encoding into the work
// file, which replaces the target only when complete. The range files go however the
// export ends; those of a killed export share its work file's stem, so the next export
// of the target and the next start remove them with it. Progress is the frames of all ranges over the whole; a stop ends every
// range.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/video_export_process_data.h"

enum class QMRangesOutcome {
  kDone,
  kStopped,
  kFailed,  // the reason in the job's error text
  kWhole,   // the ranges would not join: nothing was written, render the export whole
};

// The first frame of each range but the first, on the rate's grain; empty when the
// export is too short for that many ranges.
std::vector<int64_t> QMExportRangeStarts(int64_t frames, int ranges, double frameRate);

// The file range index is written to, beside the work file: named after it, so that it
// goes with it, and ending in its extension, which chooses the container.
std::string QMExportRangePath(const char* workPath, int index);

// The job's own sources render the first range; data.reopenSources gives the others.
QMRangesOutcome QMExportFileInRanges(LProcessInterface& process, LVideoExportProcessData& data, int ranges);

// The processors busy with other work now, over a quarter of a second.
double QMBusyProcessors();
