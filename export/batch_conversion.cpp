/*
 * Checks a batch's input files by reading a frame from each, and converts them one after another
 * through the video export. For the conversion, the batch Process picks a free output path, hands
 * the file to ConvertFile, then records the path both as an output and as taken. ConvertFile opens
 * the sources, builds the settings and passes them to the export's own Process overload. The taken
 * list ties the run together: it holds resolved paths, so two spellings of one file compare equal.
 */
#include "export/batch_conversion.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/cache_manager.h"
#include "engine/playback_source_file.h"
#include "engine/video_file_manager.h"
#include "export/batch_wizard_preview.h"
#include "export/video_export_process_data.h"
#include "export/video_export_settings.h"
#include "llib/gen/formatter.h"
#include "llib/media/ffmpeg_sink_codec_choices.h"
#include "llib/media/output_display_fit.h"
#include "llib/media/video_frame.h"
#include "llib/media/video_output_settings.h"

namespace {

constexpr unsigned kCheckReadTimeoutMs = 10000;

// Where path lies once links and dots are resolved; for a file not there yet, its folder
// resolved and its own name. False when the folder itself cannot be resolved.
bool ResolvedPath(LFilePathBuffer& out, const char* path) {
  char resolved[PATH_MAX];
  // A resolved path that does not fit out counts as a failure, because a cut path would name
  // another file.
  if (realpath(path, resolved) != nullptr) return tplsnprintf(out, sizeof out, "%s", resolved) < sizeof out;
  LFilePathBuffer folder, file;
  if (!LFile::_GetFolderFromPath(folder, path) || !LFile::_GetFileFromPath(file, path)) return false;
  // A bare file name has an empty folder part, which stands for the current directory. If link
  // points to /a and clip.mp4 is not there yet, link/clip.mp4 becomes /a/clip.mp4.
  if (realpath(folder[0] ? folder : ".", resolved) == nullptr) return false;
  return LFile::_MakeFilePath(out, resolved, file);
}

// Compares whole strings, so it relies on the entries of taken having gone through ResolvedPath
// too.
bool IsTaken(const char* candidate, const LList<LStringListable>& taken) {
  LFilePathBuffer resolved;
  if (!ResolvedPath(resolved, candidate)) return false;
  for (const LStringListable& path : taken)
    if (std::strcmp(path.GetString(), resolved) == 0) return true;
  return false;
}

void AddResolved(LList<LStringListable>& list, const char* path) {
  LFilePathBuffer resolved;
  list.AddBottom(new LStringListable(ResolvedPath(resolved, path) ? resolved : path));
}

// One input, exported to path: its own cache, sources and settings, released on return.
LProcessResult ConvertFile(LProcessInterface& process, const QMBatchWizardData& data, const char* input,
                           const char* outputName, const char* extension, const char* path) {
  const QMPlaybackSourceFileFlags flags = QMBatchSourceFlags(data);
  // The conversion shares no render cache with the engine.
  QMCacheManager cache;
  // The cache is declared before the file that uses it, so it is destroyed after it.
  QMPlaybackSourceFile file(cache, input, flags);
  if (!file.IsPathKept()) return kLProcessFailed;

  // The transforms go into the format query because a crop or a quarter turn changes the frame
  // size to export.
  QMVideoFileManagerOpenSourceParams params;
  params.filePath = input;
  params.rotation = data.rotation;
  params.stretch = data.stretch;
  params.crop = data.crop;
  params.flipHorizontal = data.flipHorizontal;
  params.flipVertical = data.flipVertical;
  LVideoFormat format;
  if (!QMVideoFileManager::GetNativeVideoFormat(process, format, params)) return kLProcessFailed;
  // The sources are asked for top-down rows, whatever the row order of the native format.
  format.imageFormat.bottomUp = false;

  const int type = LVideoOutputSettings::GetTypeFromExtension(extension);
  if (type < 0) {
    process.SetError("This output format cannot be written by a batch conversion.");
    return kLProcessFailed;
  }
  LVideoOutputSettings output(type, "VideoOutput");
  output.ResetToDefault();
  output.EditOutput = LVideoOutputSettings().EditOutput;
  output.EditOutput.Resize = false;
  output.EditOutput.ResizeType = 0;
  output.EditOutput.Width = 768;
  output.EditOutput.Height = 576;
  output.EditOutput.ResizeKeepRatio = false;
  output.EditOutput.ChangeFramerate = false;
  output.EditOutput.Framerate = 25.0;
  output.EditOutput.AllowFramerateChange = true;

  auto settings = std::make_unique<LVideoExportSettings>();
  // Load comes first, so that the type and path of this run replace whatever it set for them.
  settings->Load(outputName);
  settings->Type = kLExportComputerFile;
  tplsnprintf(settings->Computer.FilePath, sizeof settings->Computer.FilePath, "%s", path);

  LVideoSource video = file.OpenSource(format);
  LSoundSource sound = file.OpenSoundSource();
  // An output of a frame of its own (DV's, H.263's), or whose pixels are not square, gets
  // the whole picture fitted into that frame as players show it, as the export does.
  int width = format.imageFormat.width, height = format.imageFormat.height;
  double rate = format.frameRate;
  LFFMPEGGetWrittenFrame(output, width, height, rate);
  const LOutputDisplayFrame frame = LGetOutputDisplayFrame(output, width, height);
  // Without an aspect and with an unchanged size the picture goes through as it is. A 640x360
  // input to .dv is shown at 640x480, so it gets bars of 60 rows above and below.
  if (frame.aspect.num > 0 || frame.width != format.imageFormat.width || frame.height != format.imageFormat.height)
    video = LFitToOutputDisplayFrame(video, kLOutputFitBars, frame);
  // The export writes a work file beside path and renames it over path only when whole.
  LVideoExportProcessData job(video, sound, *settings, output);
  const LProcessResult result = Process(process, job);
  if (result == kLProcessFailed && job.errorText[0]) process.SetError(job.errorText);
  return result;
}

}  // namespace

LProcessResult Process(LProcessInterface& process, QMBatchWizardValidateInputFileData& data) {
  // One fixed format serves every file, since the check only asks whether a picture arrives and
  // not how large it is.
  const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, 512, 288), 30.0);
  QMCacheManager cache;
  LListIterator<LStringListable> at(data.files);
  while (at.IsValid()) {
    if (process.IsToStop()) return kLProcessStopped;
    QMPlaybackSourceFile file(cache, at->GetString(), QMPlaybackSourceFileFlags());
    LVideoSource video = file.OpenSource(format);
    LVideoFrame frame;
    if (!video.Error() && video.ReadFrame(process, frame, kCheckReadTimeoutMs) && frame.IsValid()) {
      at.Next();
      continue;
    }
    // There is no Next here: the loop relies on Delete leaving the iterator on the item after the
    // removed one.
    data.files.Delete(at);
    data.someFilesFailed = true;
  }
  return kLProcessCompleted;
}

bool QMBatchChooseOutputPath(LFilePathBuffer& out, const char* folder, const char* name, const char* extension,
                             const LList<LStringListable>& taken) {
  LFilePathBuffer candidate;
  // Tries "clip", then "clip (1)", "clip (2)" and so on. The loop ends at a free name or when a
  // name or path no longer fits its buffer; out is written only on success.
  for (long i = 0;; ++i) {
    LFilePathBuffer stem;
    if (i == 0 ? tplsnprintf(stem, sizeof stem, "%s", name) >= sizeof stem
               : tplsnprintf(stem, sizeof stem, "%s (%li)", name, i) >= sizeof stem)
      return false;
    if (!LFile::_MakeFilePath(candidate, folder, stem, extension)) return false;
    if (IsTaken(candidate, taken)) continue;
    // An existing file that nobody holds locked is accepted, and the export then replaces it.
    if (LFile::TestFileExists(candidate) && LFile::TestFileShareWriteBlocked(candidate)) continue;
    std::memcpy(out, candidate, sizeof candidate);
    return true;
  }
}

LProcessResult Process(LProcessInterface& process, QMBatchWizardData& data) {
  // A batch file that cannot be saved does not stop the conversion.
  if (data.batchFileSavePath[0]) data.SaveToFile(data.batchFileSavePath);

  // The inputs and what this run wrote, never to be written over.
  LList<LStringListable> taken;
  // All inputs are listed before the first conversion, so an early output cannot replace an input
  // that is still waiting its turn.
  for (const LStringListable& input : data.inputFiles) AddResolved(taken, input.GetString());

  const int count = static_cast<int>(data.inputFiles.GetCount());
  int k = 0;
  for (const LStringListable& item : data.inputFiles) {
    const char* input = item.GetString();
    char status[64];
    tplsnprintf(status, sizeof status, "Processing file %d of %d", ++k, count);
    process.SetStatus(status, 0);

    LFilePathBuffer folder, name, extension, path, stem;
    // An empty output folder or extension means the input's own, worked out anew for each file.
    if (data.outputFolder[0])
      std::memcpy(folder, data.outputFolder, sizeof folder);
    else if (!LFile::_GetFolderFromPath(folder, input))
      return kLProcessFailed;
    if (data.outputExtension[0])
      tplsnprintf(extension, sizeof extension, "%s", data.outputExtension);
    else
      if (!LFile::_GetFileExtensionFromPath(extension, input)) return kLProcessFailed;
    // The stem is read back from the chosen path, as it may have gained a number: "clip (1)"
    // rather than "clip".
    if (!LFile::_GetFileNameFromPath(name, input) ||
        !QMBatchChooseOutputPath(path, folder, name, extension, taken) || !LFile::_GetFileNameFromPath(stem, path))
      return kLProcessFailed;

    const LProcessResult result = ConvertFile(process, data, input, stem, extension, path);
    if (result != kLProcessCompleted) return result;
    data.outputFiles.AddBottom(new LStringListable(path));
    // Added only after success, so that a later input of the same name moves on to the next
    // number.
    AddResolved(taken, path);
  }
  return kLProcessCompleted;
}
