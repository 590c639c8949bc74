/*
 * Renders one export job into a file or an image folder and, in the non-interactive call, hands
 * the result on to the upload stage. Process looks up the path of the export type, checks the
 * target and picks ExportFile or ExportImageSequence; both open their writers on a work path from
 * LVideoExportTarget and end in Convert. Convert runs the conversion loop and commits the work to
 * the user's path only after a completed run that wrote at least one frame. A failure returns
 * kLProcessFailed with its message in data.errorText, which must start empty, since Convert fills
 * in a reason only where none is set.
 */
#include "export/video_export_process_data.h"

#include <cstdio>
#include <cstring>

#include "export/video_export_target.h"
#include "llib/media/convert_video_format.h"
#include "llib/media/fixed_framerate_source.h"
#include "llib/media/image_sequence_sink.h"
#include "llib/media/video_conversion_loop.h"
#include "llib/media/video_convert.h"
#include "llib/media/wave_file.h"

namespace {

constexpr const char* kStatusExporting = "Exporting Video...";
constexpr const char* kErrorInvalidType = "Invalid export type.";
constexpr const char* kErrorOutput = kLVideoExportErrorOutput;
constexpr const char* kErrorCompressor =
    "Unable to use selected video compressor. Please select a different video compressor.";
constexpr const char* kErrorLocked =
    "The specified file path appears to be locked:\n%s\n\nPlease check that this file is not open in another "
    "application, and that the destination media is not read-only.";
constexpr const char* kErrorFolder = kLVideoExportErrorFolder;
constexpr const char* kErrorIncomplete = kLVideoExportErrorIncomplete;
constexpr const char* kErrorDiskFull = kLVideoExportErrorDiskFull;
constexpr const char* kErrorFileTooLarge =
    "The file grew larger than its drive can hold in one file:\n%s\n\nDrives formatted as FAT32 hold at most 4 GB a "
    "file: choose another drive, a lower bitrate or a shorter export.";
constexpr const char* kErrorFormatLimit =
    "This format cannot hold pictures this large:\n%s\n\nChoose a smaller size, a lower bitrate or another format.";
constexpr const char* kErrorNotMoved = "The finished export could not be moved to:\n%s";

// N is deduced from the array, so the bound follows the buffer and a longer message is cut, still
// zero-terminated. Formats without %s, such as kErrorOutput, ignore the extra argument.
template <size_t N>
void SetText(char (&out)[N], const char* format, const char* path = "") {
  snprintf(out, N, format, path);
}

// Upload types are not listed, so CheckTarget tests only the folder of their file, not the file
// itself for a lock.
bool IsFileTarget(int type) {
  return type == kLExportComputerFile || type == kLExportPortableFile || type == kLExportStereoscopicFile;
}

// The checks before anything is opened; false with the error text set.
bool CheckTarget(LVideoExportProcessData& data, int type, const char* path) {
  LFilePathBuffer folder;
  if (type == kLExportImageSequence) {
    // The work folder goes beside the target folder, and the files move into it.
    const bool exists = LFile::IsFolder(path);
    if (exists && !LFile::TestFolderWritable(path)) {
      SetText(data.errorText, kErrorFolder, path);
      return false;
    }
    // The order counts: FolderOf fills folder before the other calls read it, and a missing parent
    // is created before it is tested. For /out/frames the parent is /out.
    if (!LVideoExportTarget::FolderOf(folder, path) || (!LFile::IsFolder(folder) && !LFile::CreateFolderTree(folder)) ||
        !LFile::TestFolderWritable(folder)) {
      // Names the folder the user has to mend: with frames missing and /out not writable the
      // message says /out; with frames present, or no parent found, it gives the path as entered.
      SetText(data.errorText, kErrorFolder, exists || folder[0] == 0 ? path : folder);
      return false;
    }
    return true;
  }
  if (IsFileTarget(type) && (LFile::TestFileReadOnly(path) || LFile::TestFileShareWriteBlocked(path))) {
    SetText(data.errorText, kErrorLocked, path);
    return false;
  }
  // Unlike the sequence branch, this one creates no missing folder.
  if (!LVideoExportTarget::FolderOf(folder, path) || !LFile::TestFolderWritable(folder)) {
    SetText(data.errorText, kErrorFolder, folder[0] ? folder : path);
    return false;
  }
  return true;
}

LProcessResult Convert(LProcessInterface& process, LVideoExportProcessData& data, LVSPSourceToSink2& job,
                       LVideoExportTarget& target) {
  job.videoSource = data.videoSource;
  job.soundSource = data.soundSource;
  job.endPosition = static_cast<int32_t>(data.endPosition);
  job.waitForFrames = data.waitForFrames;
  // A sequence gives a picture at its very end: the file holds just the sequence's frames.
  job.endAtLength = true;
  // A writer that failed removes what it wrote once released, and gives the disk its room
  // back: the writers stay until the reason is known.
  LVideoSink videoWriter = job.videoSink;
  LSoundSink soundWriter = job.soundSink;
  LProcessResult result = Process(process, job, kStatusExporting);
  data.videoSource.Close();
  data.soundSource.Close();
  // The writer says when the disk refused it room; for those that cannot, the disk is asked.
  const bool diskFull =
      result == kLProcessFailed && (videoWriter.GetErrorCode() == kLVideoErrorDiskFull || target.IsDriveNearlyFull());
  // The codes are read while videoWriter still holds the writer; after the Close calls below there
  // is nothing left to ask.
  const bool beyondFormat = result == kLProcessFailed && videoWriter.GetErrorCode() == kLVideoErrorFormatLimit;
  // A full disk takes precedence: when the writer reports a file too large but the drive is nearly
  // full, the message is about the disk.
  const bool tooLarge = result == kLProcessFailed && !diskFull && videoWriter.GetErrorCode() == kLVideoErrorFileTooLarge;
  videoWriter.Close();
  soundWriter.Close();
  // A file without a single picture is no movie: it must not replace the user's file.
  if (result == kLProcessCompleted && job.framesWritten == 0) result = kLProcessFailed;
  // A stopped or failed run never gets to Commit. A failed Commit sets its own text, which the
  // block below then leaves alone.
  if (result == kLProcessCompleted && !target.Commit()) {
    SetText(data.errorText, kErrorNotMoved, target.GetTargetPath());
    result = kLProcessFailed;
  }
  // A stopped run gets no text. A run that completed with framesWritten 0 has all three flags
  // false, because they were worked out before its result was turned into a failure, so it ends
  // with kErrorIncomplete.
  if (result == kLProcessFailed && data.errorText[0] == 0)
    SetText(data.errorText,
            diskFull       ? kErrorDiskFull
            : tooLarge     ? kErrorFileTooLarge
            : beyondFormat ? kErrorFormatLimit
                           : kErrorIncomplete,
            target.GetTargetPath());
  return result;
}

LProcessResult ExportImageSequence(LProcessInterface& process, LVideoExportProcessData& data, const char* path) {
  LVideoExportTarget target;
  LFilePathBuffer wave;
  if (!target.PrepareFolder(path) || !LFile::_MakeFilePath(wave, target.GetWorkPath(), "sound", ".wav")) {
    SetText(data.errorText, kErrorOutput);
    return kLProcessFailed;
  }
  // One picture per frame of the settings' rate, whatever the clips' own rates: the
  // fixed-rate stage shows at each frame's time the frame due then, and the end rule's
  // slots are that rate's (clips at another rate gave a picture twice at the end).
  const LVideoOutputSettings::tagEditOutput& edit = data.outputSettings->EditOutput;
  if (edit.ChangeFramerate && edit.Framerate > 0 && !data.videoSource.Error())
    data.videoSource = LVideoSource(new LFixedFramerateSource(data.videoSource, edit.Framerate));
  // Taken after the rate stage may have replaced the source, so that it describes the pictures the
  // sink will really receive.
  const LVideoFormat& format = data.videoSource.GetFormat();
  LVideoSink images(new LImageSequenceSink(format, target.GetWorkPath(),
                                           LVideoExportGetImageSequenceSettings(*data.exportSettings)));
  if (images.Error()) {
    SetText(data.errorText, kErrorOutput);
    return kLProcessFailed;
  }
  LVSPSourceToSink2 job;
  job.videoSink = LConvertVideoFormat(format, images);
  // The null test has to come first, as the others go through the pointer. Without usable sound
  // job.soundSink stays unset and the folder gets pictures only.
  if (data.soundSource.Get() != nullptr && !data.soundSource->Error() && data.soundSource.GetSampleRate() > 0)
    job.soundSink =
        LWaveFile::OpenSinkPCM(wave, data.soundSource.GetSampleRate(), data.soundSource.GetChannels(), 16);
  // The whole sound, also where it outlasts the pictures.
  job.paceSound = false;
  return Convert(process, data, job, target);
}

LProcessResult ExportFile(LProcessInterface& process, LVideoExportProcessData& data, const char* path) {
  LVideoExportTarget target;
  if (!target.PrepareFile(path)) {
    LFilePathBuffer folder;
    SetText(data.errorText, kErrorFolder, LVideoExportTarget::FolderOf(folder, path) ? folder : path);
    return kLProcessFailed;
  }
  // The writer names a transport stream's clip information after the stream it writes.
  LVideoOutputSettings settings = *data.outputSettings;
  // Only the local copy is changed, so the caller's settings keep the user's path. A path that
  // differs from the export path is left as it is.
  if (settings.GetType() == kLOutputTypeM2TS && strcmp(settings.M2TS.Path, path) == 0) {
    strcpy(settings.M2TS.Path, target.GetWorkPath());
    target.AddCompanion(".clpi");
  }
  LVSPSourceToSink2 job;
  if (!LVideoConvert::MatchSources(process, data.videoSource, data.soundSource, target.GetWorkPath(), job.videoSink,
                                   job.soundSink, settings, nullptr, nullptr, true)) {
    SetText(data.errorText,
            settings.GetType() == kLOutputTypeAVI && settings.AVI.Type == 1 ? kErrorCompressor : kErrorOutput);
    // Convert closes the sources on the normal way; this return never gets there.
    data.videoSource.Close();
    data.soundSource.Close();
    return kLProcessFailed;
  }
  return Convert(process, data, job, target);
}

}  // namespace

// Null and empty differ: null means the type writes no file and becomes kErrorInvalidType in
// Process, an empty path becomes kErrorOutput. The pointer leads into settings and lives no longer
// than they do.
const char* LVideoExportGetOutputPath(const LVideoExportSettings& settings) {
  switch (settings.Type) {
    case kLExportComputerFile: return settings.Computer.FilePath;
    case kLExportPortableFile: return settings.Portable.FilePath;
    case kLExportImageSequence: return settings.ImageSequence.FilePath;
    case kLExportStereoscopicFile: return settings.Stereoscopic.FilePath;
    default: return LVideoExportIsUpload(settings.Type) ? settings.Upload.FilePath : nullptr;
  }
}

// Format 0 is JPEG and every other value PNG. The quality is passed on as set, without a range
// check here.
LImageSequenceSettings LVideoExportGetImageSequenceSettings(const LVideoExportSettings& settings) {
  LImageSequenceSettings out;
  out.type = settings.ImageSequence.Format == 0 ? LImageSequenceSettings::kJPEG : LImageSequenceSettings::kPNG;
  out.quality = settings.ImageSequence.JPGQuality;
  return out;
}

// A new upload type has to be added here, or LVideoExportGetOutputPath returns null for it and
// Process refuses the export.
bool LVideoExportIsUpload(int type) {
  return type == kLExportYouTube || type == kLExportFacebook || type == kLExportFlickr || type == kLExportDropbox ||
         type == kLExportGoogleDrive;
}

LProcessResult Process(LProcessInterface& process, LVideoExportProcessData& data) {
  data.errorText[0] = 0;
  const int type = data.exportSettings->Type;
  const char* path = LVideoExportGetOutputPath(*data.exportSettings);
  if (path == nullptr) {
    SetText(data.errorText, kErrorInvalidType);
    return kLProcessFailed;
  }
  // A path that does not fit with its terminating zero is emptied and refused below; cut short, it
  // would name a different file.
  if (strlen(path) >= sizeof data.outputPath) path = "";
  strcpy(data.outputPath, path);
  if (path[0] == 0) {
    SetText(data.errorText, kErrorOutput);
    return kLProcessFailed;
  }
  if (!CheckTarget(data, type, path)) return kLProcessFailed;
  return type == kLExportImageSequence ? ExportImageSequence(process, data, path) : ExportFile(process, data, path);
}

// Takes the path as given: there is no lookup by type and no CheckTarget, and data.outputPath is
// not filled in.
LProcessResult LVideoExportRenderFile(LProcessInterface& process, LVideoExportProcessData& data, const char* path) {
  data.errorText[0] = 0;
  return ExportFile(process, data, path);
}

LProcessResult LVideoExportNonInteractive(LVideoExportProcessData& data, LProcessInterface& process) {
  const LProcessResult rendered = Process(process, data);
  if (rendered != kLProcessCompleted) return rendered;
  LVideoExportProcessUploadData upload;
  LVideoExportSetUpUpload(*data.exportSettings, upload);
  // The record type selects the upload overload here, while the call above renders.
  const LProcessResult uploaded = Process(process, upload);
  if (uploaded != kLProcessCompleted) {
    data.keepFile = true;
    // Copied through "%s" so that a percent sign in the upload's message is not read as a format.
    snprintf(data.errorText, sizeof data.errorText, "%s", upload.errorText);
  }
  return uploaded;
}
