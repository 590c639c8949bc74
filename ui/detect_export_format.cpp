/*
 * Walks the clips of a sequence's picture tracks, reads the format of their image and video files,
 * and keeps the largest frame and the highest video rate. QMDetectExportFormat fills the data and
 * runs the scan behind a dialog. Process leaves its findings in that same data, from which they
 * are copied to the caller.
 */
#include "ui/detect_export_format.h"

#include <set>
#include <string>

#include "engine/video_file_manager.h"
#include "llib/gen/string_long.h"
#include "llib/gui/process_dialog.h"
#include "llib/sys/product_preferences.h"
#include "project/clip_video.h"
#include "project/frame_size.h"
#include "project/project.h"
#include "project/sequence.h"

namespace {

// With soloOnly set, a track that has output but no solo is left out too.
bool IsScanned(const QMTrack& track, bool soloOnly) {
  return track.type != kQMTrackAudio && track.output && (!soloOnly || track.solo);
}

}  // namespace

LProcessResult Process(LProcessInterface& process, QMGetLargestFormatInSequenceData& data) {
  if (!data.project || !data.sequence) return kLProcessFailed;
  int count = 0;
  for (const QMTrack& track : data.sequence->tracks)
    if (track.type != kQMTrackAudio) count += int(track.clips.GetCount());
  // A sequence without picture clips fails instead of getting the defaults; past this line count
  // can safely divide the progress.
  if (count == 0) return kLProcessFailed;
  const bool soloOnly = data.sequence->HasSoloVideoTrack();
  std::set<std::string> opened;
  int done = 0;
  LStringLongTemplate<char> status;
  for (const QMTrack& track : data.sequence->tracks) {
    if (!IsScanned(track, soloOnly)) continue;
    for (const QMTrackClip& placed : track.clips) {
      if (process.IsToStop()) return kLProcessStopped;
      status.sprintf("Processing file %d of %d...", ++done, count);
      process.SetStatus(status.GetString(), 0);
      process.SetStatus("Checking file format (may take a while for big files)...", 1);
      process.SetProgress(double(done) / count);
      const QMClip* clip = data.project->GetProjectClip(placed.shownClip);
      if (!clip || (clip->GetType() != kQMClipImage && clip->GetType() != kQMClipVideo)) continue;
      const auto& picture = static_cast<const QMClipImage&>(*clip);
      QMVideoFileManagerOpenSourceParams params;
      params.filePath = picture.GetFilePath();
      params.rotation = picture.rotation;
      params.stretch = picture.GetStretchAspectRatio();
      params.crop = picture.GetCropAspectRatio();
      params.flipHorizontal = picture.flippedHorizontally;
      params.flipVertical = picture.flippedVertically;
      // A file shown by many clips tells the same every time.
      const std::string key = std::to_string(clip->GetType()) + ":" + std::to_string(picture.stereoFormat) + ":" +
                              std::to_string(picture.rotation) + ":" + picture.GetFilePath();
      // The key goes in before the file is read, so an unreadable file isn't tried again for the
      // next clip with the same key.
      if (!opened.insert(key).second) continue;
      LVideoFormat format;
      const bool read = clip->GetType() == kQMClipVideo
                            ? QMVideoFileManager::GetNativeVideoFormat(process, format, params)
                            : QMVideoFileManager::GetNativeImageFormat(process, format, params);
      if (!read) continue;
      if (picture.stereoFormat >= 2)
        format = QMGetDemuxedStereoscopicFrameSize(picture.stereoFormat, picture.stereoStretch, format);
      const LImageFormat& image = format.imageFormat;
      // Compared by area, in 64 bits because the product of two ints can overflow. On equal areas
      // the first stays: 1080 x 1920 doesn't replace 1920 x 1080.
      if (int64_t(image.width) * image.height > int64_t(data.width) * data.height) {
        data.width = image.width;
        data.height = image.height;
      }
      // Still images tell the rate the opener gives them, not one of their own.
      if (clip->GetType() == kQMClipVideo && format.frameRate > data.frameRate) data.frameRate = format.frameRate;
    }
  }
  // Applies when no picture has raised the size from zero, for instance because no file could be
  // read.
  if (data.width == 0 || data.height == 0) QMGetPreviewResolution(data.width, data.height);
  if (data.frameRate == 0) data.frameRate = 30.0;
  return kLProcessCompleted;
}

bool QMDetectExportFormat(WindowRef parent, const QMProject& project, const QMSequence& sequence, int& width,
                          int& height, double& frameRate, double lowestRate, bool* stopped) {
  QMGetLargestFormatInSequenceData data;
  // The scan only raises the rate, so this is its floor: with 25, a video at 24 leaves 25 and one
  // at 50 gives 50.
  data.frameRate = lowestRate;
  data.project = &project;
  data.sequence = &sequence;
  const LProcessResult result = ProcessRunAsDialog(parent, "Detecting most common format...", data);
  // Set before the early return, so the caller can tell a stop from a failure; width, height and
  // frameRate stay untouched in both.
  if (stopped != nullptr) *stopped = result == kLProcessStopped;
  if (result != kLProcessCompleted) return false;
  width = data.width;
  height = data.height;
  frameRate = data.frameRate;
  return true;
}
