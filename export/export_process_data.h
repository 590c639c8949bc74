// QMExportProcessData: an export as the export queue runs it in the background, a copy
// that later edits cannot reach: its own project snapshot and settings, and the sources
// the main window opened for it. Process tries the lossless copy when the user asked for
// it, else renders (and uploads) with the encoder threads up and the playback's source
// preemption and decoder cache off for this thread; a file export in ranges at once
// (export_in_ranges.h) where QMChooseExportRanges finds it pays, in one range again
// when the ranges would not join.
#pragma once

#include <functional>

#include "export/video_export_process_data.h"
#include "export/video_lossless_export.h"
#include "project/project.h"

class QMEngine;

class QMExportProcessData {
public:
  QMExportProcessData(QMEngine& engine, const QMProject& project, const LVideoExportProcessData& job);
  QMExportProcessData(const QMExportProcessData& other);
  QMExportProcessData& operator=(const QMExportProcessData&) = delete;

  QMEngine* engine;
  QMProject project;
  LVideoSource videoSource;
  LSoundSource soundSource;
  LVideoExportSettings exportSettings;
  LVideoOutputSettings outputSettings;
  // Opens the sources again for ranges rendered at once (see LVideoExportProcessData).
  std::function<bool(LVideoSource&, LSoundSource&)> reopenSources;
  int forcedRanges = 0;  // as LVideoExportProcessData's

  // The lossless attempt's first step; a test may put a fake in its place.
  using LosslessCalculation = LProcessResult (*)(LProcessInterface&, QMVideoLosslessExportProcessData&,
                                                 const QMProject&, uint32_t, QMEngine*, const LVideoExportSettings&);
  static LosslessCalculation losslessCalculation;
};

// 0 completed, 1 stopped, 2 failed; failures are reported through the interface.
LProcessResult Process(LProcessInterface& process, QMExportProcessData& data);
