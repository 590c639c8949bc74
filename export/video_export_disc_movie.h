// LVideoExportDiscMovie: a DVD-Video or Blu-ray movie disc of the sequence (export types 0
// and 10). The drive and its disc are checked before the long work; the sequence is
// authored as title 1, then burned (another identical disc on request) or written as an
// image file that replaces "Disc_ImagePath" only when complete.
#pragma once

#include "export/video_export_process_data.h"
#include "platform/ui/window.h"

// 0 done, 1 cancelled, 2 failed with the reason in the record's error text; the
// disc-unusable flag asks the caller to offer another disc or target.
LProcessResult LVideoExportDiscMovie(LVideoExportProcessData& data, platform::ui::Window* parent);

