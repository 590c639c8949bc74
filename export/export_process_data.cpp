/*
 * Runs one queued export to its end on the calling thread. The lossless copy goes first, and a
 * failed result from it means only that the ordinary export takes over. That export checks its
 * target, then renders in several ranges or in one, and falls back from several to one when the
 * ranges cannot be joined. A stop ends the job at whichever stage reports it. The encoder thread
 * count is a static shared beyond this job, so it is raised only for as long as the ordinary
 * export lasts.
 */
#include "export/export_process_data.h"

#include <cmath>

#include "engine/process_queue.h"
#include "engine/track_video_source.h"
#include "engine/video_file_manager.h"
#include "export/export_in_ranges.h"
#include "export/export_range_count.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/user_setting_values.h"

namespace {

constexpr const char* kErrorNotWritable = "File not writable. May be in use.";

// Export types that are not listed have no target to test here and pass.
bool IsTargetWritable(const LVideoExportSettings& settings) {
  switch (settings.Type) {
    case kLExportComputerFile:
    case kLExportPortableFile:
    case kLExportStereoscopicFile:
      return !LFile::TestFileShareWriteBlocked(LVideoExportGetOutputPath(settings));
    case kLExportImageSequence: {
      const char* folder = settings.ImageSequence.FilePath;
      if (LFile::IsFolder(folder)) return LFile::TestFolderWritable(folder);
      // A false from the creation is accepted when the folder is there afterwards, for example
      // because something else made it between the two checks.
      return LFile::CreateFolderTree(folder) || LFile::IsFolder(folder);
    }
    default: return true;
  }
}

// Try the lossless copy: 0 or 1 end the job, 2 lets the ordinary export run.
LProcessResult TryLossless(LProcessInterface& process, QMExportProcessData& data) {
  // Failed here is no error: it tells Process that no lossless copy applies, so nothing is
  // reported.
  if (!LUserSettingGet<bool>(kQMSettingsSection, "LosslessExport", false) ||
      data.exportSettings.Type != kLExportComputerFile)
    return kLProcessFailed;
  QMVideoLosslessExportProcessData lossless;
  const LProcessResult calculated = QMExportProcessData::losslessCalculation(
      process, lossless, data.project, data.project.GetSelectedSequence(), data.engine, data.exportSettings);
  if (calculated != kLProcessCompleted) return calculated;
  return Process(process, lossless);
}

// The encoder threads of this export, back to one afterwards.
class EncoderThreadsScoped {
public:
  // A processor count of 0 or less becomes 1, so the encoder is never given zero threads. The
  // destructor stores 1 and not the value found here, so two of these must not overlap.
  EncoderThreadsScoped() {
    const long processors = QMConfiguredProcessorCount();
    LFFMPEGManager::iThreadsCount.store(processors > 0 ? static_cast<int>(processors) : 1);
  }
  ~EncoderThreadsScoped() { LFFMPEGManager::iThreadsCount.store(1); }
  EncoderThreadsScoped(const EncoderThreadsScoped&) = delete;
  EncoderThreadsScoped& operator=(const EncoderThreadsScoped&) = delete;
};

// The ranges this export is rendered in: more than one only for a file the join can
// write, with sources that can be opened again, on processors that stand idle.
int RangeCount(const QMExportProcessData& data) {
  // These two conditions come before forcedRanges, so even a forced count cannot split an image
  // sequence or an export whose sources cannot be reopened.
  const int type = data.exportSettings.Type;
  if (!data.reopenSources || (type != kLExportComputerFile && type != kLExportPortableFile)) return 1;
  if (data.forcedRanges > 0) return data.forcedRanges;
  QMExportRangeInput input = QMExportRangeInputFor(data.outputSettings);
  const LVideoOutputSettings::tagEditOutput& edit = data.outputSettings.EditOutput;
  input.frameRate = data.videoSource.GetFormat().frameRate;
  // The tolerance absorbs rounding: 25 to 30 is a change of rate, 30 to 30.0000001 is none.
  input.rateChange = edit.ChangeFramerate && std::fabs(edit.Framerate - input.frameRate) > 1e-6;
  input.seconds = data.videoSource.GetLength() / 1000.0;
  const long processors = QMConfiguredProcessorCount();
  input.processors = processors > 0 ? int(processors) : 1;
  // The load is measured only when a first choice without it already favours several ranges; the
  // second choice may then still come back to 1.
  if (QMChooseExportRanges(input) == 1) return 1;
  input.busy = QMBusyProcessors();
  return QMChooseExportRanges(input);
}

}  // namespace

QMExportProcessData::LosslessCalculation QMExportProcessData::losslessCalculation =
    &QMCalculateSequenceLosslessExportData;

// Both settings pointers of the job must be set, as they are dereferenced here. The engine is kept
// by pointer and must outlive this object.
QMExportProcessData::QMExportProcessData(QMEngine& engine, const QMProject& project, const LVideoExportProcessData& job)
    : engine(&engine),
      videoSource(job.videoSource),
      soundSource(job.soundSource),
      exportSettings(*job.exportSettings),
      outputSettings(*job.outputSettings),
      reopenSources(job.reopenSources),
      forcedRanges(job.forcedRanges) {
  this->project.CopyFrom(project);
}

QMExportProcessData::QMExportProcessData(const QMExportProcessData& other)
    : engine(other.engine),
      videoSource(other.videoSource),
      soundSource(other.soundSource),
      exportSettings(other.exportSettings),
      outputSettings(other.outputSettings),
      reopenSources(other.reopenSources),
      forcedRanges(other.forcedRanges) {
  project.CopyFrom(other.project);
}

LProcessResult Process(LProcessInterface& process, QMExportProcessData& data) {
  const LProcessResult lossless = TryLossless(process, data);
  if (lossless != kLProcessFailed) return lossless;

  // These scopes begin after the lossless attempt, which therefore runs without them, and last
  // through every return below, so ranges and single render share them.
  EncoderThreadsScoped threads;
  QMTrackVideoSourceDisablePreemptingScoped preempting;
  QMVideoFileManagerDisableSourceCacheScoped cache;
  if (!IsTargetWritable(data.exportSettings)) {
    process.SetError(kErrorNotWritable);
    return kLProcessFailed;
  }
  LVideoExportProcessData job(data.videoSource, data.soundSource, data.exportSettings, data.outputSettings);
  job.waitForFrames = true;
  job.reopenSources = data.reopenSources;
  // Must stay ahead of the closing below, because the count is worked out from the source's frame
  // rate and length.
  const int ranges = RangeCount(data);
  if (ranges > 1) {
    data.videoSource.Close();
    data.soundSource.Close();
    const QMRangesOutcome outcome = QMExportFileInRanges(process, job, ranges);
    if (outcome == QMRangesOutcome::kDone) return kLProcessCompleted;
    if (outcome == QMRangesOutcome::kStopped) return kLProcessStopped;
    if (outcome == QMRangesOutcome::kFailed) {
      if (job.errorText[0] != 0) process.SetError(job.errorText);
      return kLProcessFailed;
    }
    // Not joinable after all: the whole export again, in one range, from fresh sources.
    job.videoSource.Close();
    job.soundSource.Close();
    // The function is certain to be set here: RangeCount gives more than 1 only when it is.
    if (!job.reopenSources(job.videoSource, job.soundSource)) {
      process.SetError(kLVideoExportErrorIncomplete);
      return kLProcessFailed;
    }
    // Otherwise a text left by the range attempt could be reported as the reason for a failure of
    // the second one.
    job.errorText[0] = 0;
  }
  const LProcessResult result = LVideoExportNonInteractive(job, process);
  if (result == kLProcessFailed && job.errorText[0] != 0) process.SetError(job.errorText);
  return result;
}
