// The export run of files and image sequences. LVideoExportProcessData is the job record
// the main window fills for one export: the sequence's sources, the export and output
// settings and what the run reports back. Process renders it; LVideoExportNonInteractive
// renders, then uploads what an upload type asks for, on the calling (worker) thread;
// LVideoExport runs the same under the progress windows on the main thread.
#pragma once

#include <cstdint>
#include <functional>

#include "export/video_export_settings.h"
#include "llib/disc/chapter_points.h"
#include "llib/disc/movie_author.h"
#include "llib/gen/counted_ptr.h"
#include "llib/gen/owning_ptr.h"
#include "llib/gen/process_interface.h"
#include "llib/media/image_sequence_settings.h"
#include "llib/media/sound_source.h"
#include "llib/media/video_output_settings.h"
#include "llib/media/video_source.h"
#include "llib/net/upload_file.h"
#include "llib/net/web_service_settings.h"

class LVideoExportProcessData {
public:
  // Shares the sources and keeps the settings, which must outlive the record.
  LVideoExportProcessData(const LVideoSource& video, const LSoundSource& sound, LVideoExportSettings& exportSettings,
                          LVideoOutputSettings& outputSettings)
      : videoSource(video), soundSource(sound), exportSettings(&exportSettings), outputSettings(&outputSettings) {}
  LVideoExportProcessData(const LVideoExportProcessData&) = delete;
  LVideoExportProcessData& operator=(const LVideoExportProcessData&) = delete;

  LVideoSource videoSource;  // already fitted to the output by the caller
  LSoundSource soundSource;
  LVideoExportSettings* exportSettings;
  LVideoOutputSettings* outputSettings;
  uint32_t endPosition = 0;  // ms; 0 converts the whole source
  char titleName[260] = {};
  // Room for a message with a whole path in it.
  char errorText[260 + kLFilePathSize] = {};
  LFilePathBuffer outputPath = {};
  // Set when an upload failed or was cancelled: the caller keeps the local file.
  bool keepFile = false;
  // Frame reads wait without limit; every export of the main window or the queue sets it.
  bool waitForFrames = false;
  // Opens the same sources again, from the start: a file export may then render ranges
  // of the sequence at once. Unset: it renders in one.
  std::function<bool(LVideoSource& video, LSoundSource& sound)> reopenSources;
  // The number of ranges in place of the machine's choice (0: the machine's), for the
  // tests and the benchmark that compare them.
  int forcedRanges = 0;

  // Disc exports. An empty folder: the job authors in a private one it makes and deletes.
  LFilePathBuffer authoringFolder = {};
  // Set with a failure that another disc or target may mend.
  bool discUnusable = false;
  bool refuseNonBlank = false;
  LCountedPtr<ChapterPoints> chapterPoints;
  // Made by the caller when it prepared the disc's menus (its folder is where the disc is
  // authored); otherwise the disc-movie job makes its own, without menus.
  LPtr<LMovieAuthor> author;
};

// The upload stage's record: what to send where, taken from the export settings by
// LVideoExportSetUpUpload, and whether the service refused the stored authorisation.
struct LVideoExportProcessUploadData {
  int exportType = kLExportComputerFile;  // no upload: done at once
  LWebServiceKind service = LWebServiceKind::kYouTube;
  LFilePathBuffer filePath = {};
  bool deleteFile = false;  // after a successful upload
  LUploadMetadata metadata;
  bool authorisationFailed = false;
  char errorText[260 + kLFilePathSize] = {};
};
void LVideoExportSetUpUpload(const LVideoExportSettings& settings, LVideoExportProcessUploadData& data);
// The web service an upload type goes to; false for a type that uploads nothing.
bool LVideoExportGetUploadService(int exportType, LWebServiceKind& kind);
// Whether the service of an upload type is set up (its key settings are not empty).
bool LVideoExportIsUploadSetUp(int exportType);

// 0 done, 1 stopped, 2 failed with the reason in errorText. The user's file (or the
// files of the image folder) is replaced only by a complete result.
LProcessResult Process(LProcessInterface& process, LVideoExportProcessData& data);
// The sources rendered into the file at path with the output settings, as a file export
// renders: the file is in place only when complete. No sink for it fails with
// kLVideoExportErrorOutput.
LProcessResult LVideoExportRenderFile(LProcessInterface& process, LVideoExportProcessData& data, const char* path);
inline constexpr const char* kLVideoExportErrorOutput = "Could not initialize video output.";
// The reason of a file that came up short when nothing says more.
inline constexpr const char* kLVideoExportErrorIncomplete = "The export could not be completed.";
inline constexpr const char* kLVideoExportErrorFolder = "The specified folder cannot be written to:\n%s";
inline constexpr const char* kLVideoExportErrorDiskFull = "There is not enough space on the disk to write:\n%s";
// Succeeds at once for types that are no uploads.
LProcessResult Process(LProcessInterface& process, LVideoExportProcessUploadData& data);
LProcessResult LVideoExportNonInteractive(LVideoExportProcessData& data, LProcessInterface& process);

// The file or folder an export type writes: its path setting; null for a type that
// writes none (disc exports and types outside the table).
const char* LVideoExportGetOutputPath(const LVideoExportSettings& settings);
// The image-sequence choice of the export settings as the sink takes it.
LImageSequenceSettings LVideoExportGetImageSequenceSettings(const LVideoExportSettings& settings);
bool LVideoExportIsUpload(int exportType);
// What an upload that completed tells, in the foreground or from the queue.
inline constexpr const char* kLExportUploadedText = "Your movie has been successfully uploaded.";
