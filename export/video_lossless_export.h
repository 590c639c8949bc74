// The lossless copy export of a sequence: the regions where the sequence shows a
// qualifying H.264 file unchanged are copied packet by packet instead of re-encoded.
// Until the copy itself is built every sequence answers "not applicable" (2), so the
// ordinary export runs.
#pragma once

#include <cstdint>

#include "export/video_export_settings.h"
#include "llib/gen/process_interface.h"

class QMEngine;
class QMProject;

struct QMVideoLosslessExportProcessData {
  LVideoExportSettings exportSettings;
};

// 0 the sequence can be copied (data filled), 1 stopped, 2 not applicable.
LProcessResult QMCalculateSequenceLosslessExportData(LProcessInterface& process,
                                                     QMVideoLosslessExportProcessData& data,
                                                     const QMProject& project, uint32_t sequence, QMEngine* engine,
                                                     const LVideoExportSettings& settings);
// 0 written, 1 stopped, 2 failed (the ordinary export then runs).
LProcessResult Process(LProcessInterface& process, QMVideoLosslessExportProcessData& data);
