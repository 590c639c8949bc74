// LVideoExport: an export run on the main thread while the user watches: the render under
// the progress window with its time estimate ("Creating your movie..."), then for upload
// types the upload under "Uploading...". Cancel asks first. A failed upload may be tried
// again; one that Facebook refused for its sign-in offers to sign in again first. When the
// upload fails or is cancelled the rendered file is kept and the user is told where it is.
#pragma once

#include "export/video_export_process_data.h"
#include "platform/ui/window.h"

// 0 done, 1 cancelled, 2 failed with the reason in the record's error text. Discs run
// their own jobs (LVideoExportDiscMovie, LVideoExportDiscData).
LProcessResult LVideoExport(LVideoExportProcessData& data, platform::ui::Window* parent);
