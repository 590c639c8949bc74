#include "export/video_lossless_export.h"

LProcessResult QMCalculateSequenceLosslessExportData(LProcessInterface& process,
                                                     QMVideoLosslessExportProcessData& data, const QMProject&,
                                                     uint32_t, QMEngine*, const LVideoExportSettings& settings) {
  if (process.IsToStop()) return kLProcessStopped;
  data.exportSettings = settings;
  return kLProcessFailed;
}

LProcessResult Process(LProcessInterface&, QMVideoLosslessExportProcessData&) { return kLProcessFailed; }
