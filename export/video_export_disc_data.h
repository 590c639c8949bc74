// LVideoExportDiscData: a data disc of the sequence (export types 1 DVD and 11 Blu-ray):
// the movie rendered with the disc's preset into one file named after the disc, then
// burned (another identical disc on request) or written as an image file that replaces
// "Disc_ImagePath" only when complete. The rendered file lives in a private temporary
// folder and goes however the job ends.
#pragma once

#include "export/video_export_process_data.h"
#include "platform/ui/window.h"

// 0 done, 1 cancelled, 2 failed with the reason in the record's error text; the
// disc-unusable flag asks the caller to offer another disc or target.
LProcessResult LVideoExportDiscData(LVideoExportProcessData& data, platform::ui::Window* parent);
