/*
 * Carries out a burn job, either into an image file or by handing it to the drive code; an empty
 * image path selects the drive. For a file, the job's settings become image options, the writer
 * lays out the tree, its size is checked against the medium, and the data goes to a sink that is
 * then committed or abandoned. The outcome reaches the caller as the returned result, the job's
 * burn error code and the process's error text, so each exit has to keep these in step.
 */
#include "llib/disc/burn_data_disk.h"

#include "llib/disc/disc_image_writer.h"
#include "llib/disc/disk_burn_settings.h"
#include "llib/disc/drive_burn.h"
#include "llib/unix/debug_xi_string.h"

namespace {

// Clears the thread's status text however the job ends.
struct StatusText {
  explicit StatusText(const char* text) { LDebugThreadStatusSet(text); }
  void Set(const char* text) { LDebugThreadStatusSet(text); }
  ~StatusText() { LDebugThreadStatusClear(); }
};

// Returns the failed result so that a caller can record the code and leave in one statement.
// Without a text, the error already set on the process stays.
LProcessResult Fail(LProcessInterface& process, LBurnDataDisk& job, int code, const char* text = nullptr) {
  job.SetBurnErrorCode(code);
  if (text != nullptr) process.SetError(text);
  return kLProcessFailed;
}

}  // namespace

bool LDiskGetCapacityTemplate(LProcessInterface&, uint64_t& sectors, uint32_t& seconds, int mediaType) {
  // Cleared up front, so that only the CD case has to set it.
  seconds = 0;
  switch (mediaType) {
    case kLMediaCD:
      sectors = 359847;
      seconds = 80 * 60;
      return true;
    case kLMediaDVD:
      // 2295104 sectors of 2048 bytes are 4700372992 bytes.
      sectors = 2295104;
      return true;
    case kLMediaDVDDualLayer:
      sectors = 4173824;
      return true;
    case kLMediaBD:
      sectors = 12219392;
      return true;
    case kLMediaBDDualLayer:
      sectors = 24438784;
      return true;
    default:
      // An unknown type also gives a defined size of 0, besides the false result.
      sectors = 0;
      return false;
  }
}

// Each result is a string literal, so it needs no freeing and stays valid; an unknown code gets
// the general sentence, never null.
const char* GetBurnErrorMessage(int code) {
  switch (code) {
    case kLBurnErrorNone:
      return "";
    case kLBurnErrorDoesNotFit:
      return "The files do not fit on the disc.";
    case kLBurnErrorCannotWriteImage:
      return "The disc image could not be written.";
    case kLBurnErrorCannotReadFile:
      return "A file of the disc could not be read.";
    case kLBurnErrorStopped:
      return "The disc was stopped.";
    case kLBurnErrorNoDrive:
      return "No disc burner is available.";
    case kLBurnErrorCannotOpenDrive:
      return "Could not initialize the disc drive.";
    case kLBurnErrorPermissionDenied:
      return "Cannot open the disc drive: permission denied. Your user needs to be in the group that owns it.";
    case kLBurnErrorDriveBusy:
      return "The disc drive is in use by another program.";
    case kLBurnErrorNoDisc:
      return "You have no disc in the drive. Please insert a disc.";
    case kLBurnErrorWrongDisc:
      return "The disc in the drive cannot take this project. Please insert an appropriate disc.";
    case kLBurnErrorDiscNotBlank:
      return "The disc you have inserted contains data. Please insert a blank disc.";
    case kLBurnErrorDiscRemoved:
      return "The disc was taken out of the drive while it was burned.";
    case kLBurnErrorWriteFailed:
      return "The drive could not write the disc.";
    case kLBurnErrorVerifyFailed:
      return "The disc does not read back as it was written.";
    case kLBurnErrorEraseFailed:
      return "The disc could not be erased.";
    case kLBurnErrorMovieDoesNotFit:
      return "The movie does not fit on the disc.";
    case kLBurnErrorMovieVideo:
      return "The video of the movie could not be read.";
    case kLBurnErrorMovieSound:
      return "The sound of the movie could not be opened.";
    case kLBurnErrorFolderNotWritable:
      return "The folder of the disc cannot be written to.";
    case kLBurnErrorEncodeFailed:
      return "The movie could not be encoded for the disc.";
    case kLBurnErrorNavigationFailed:
      return "The navigation of the disc could not be written.";
    case kLBurnErrorNotAuthored:
      return "The folder of the disc holds no finished movie.";
    case kLBurnErrorMissingTemplate:
      return "A file the Blu-ray navigation is made from is missing or damaged.";
    default:
      return "The disc could not be made.";
  }
}

// The tree is kept by reference and must outlive the job, while the path is copied. A null path
// counts as empty and so means a drive. Project types other than the two Blu-ray ones and the data
// CD get the DVD as their medium.
LBurnDataDisk::LBurnDataDisk(LAbstractFileSystem& tree, const char* imagePath, int projectType)
  : tree_(tree),
    imagePath_(imagePath ? imagePath : ""),
    projectType_(projectType),
    mediaType_(projectType == kLBurnProjectBluray || projectType == kLBurnProjectDataBluray ? kLMediaBD
               : projectType == kLBurnProjectDataCD                                     ? kLMediaCD
                                                                                        : kLMediaDVD) {
  // Only a drive job reads the saved settings; an image job keeps the defaults of the class.
  if (imagePath_.empty()) {
    LDiskBurnSettings settings;
    drive_ = settings.drive;
    erase_ = settings.eraseCDRW;
    verify_ = settings.verifyBurn;
    eject_ = settings.ejectWhenDone;
  }
}

LProcessResult Process(LProcessInterface& process, LBurnDataDisk& job) {
  StatusText status("Preparing the disc image");
  // A job that is run again must not show the code of its earlier run.
  job.SetBurnErrorCode(kLBurnErrorNone);
  LDiscImageOptions options;
  bool bluray = job.GetProjectType() == kLBurnProjectBluray || job.GetProjectType() == kLBurnProjectDataBluray;
  options.udfRevision = bluray ? 0x0250 : 0x0102;
  options.firstFolder = job.GetProjectType() == kLBurnProjectDVDVideo ? "VIDEO_TS" : nullptr;
  options.time = job.GetImageTime();
  // This leaves before the nominal capacity check below, which applies to image files alone.
  if (job.GetImagePath().empty()) {
    status.Set("Burning the disc");
    return LBurnImageToDrive(process, job, options);
  }
  // The writer knows the image's full size from the tree, so an image too large is refused before
  // the sink is opened and any file is touched.
  LDiscImageWriter writer(job.GetTree(), options);

  uint64_t capacity = 0;
  uint32_t seconds = 0;
  // A media type without a known capacity is refused here too, with the same message as an image
  // that is too large.
  if (!LDiskGetCapacityTemplate(process, capacity, seconds, job.GetMediaType()) ||
      writer.GetTotalSectors() > capacity) {
    return Fail(process, job, kLBurnErrorDoesNotFit, GetBurnErrorMessage(kLBurnErrorDoesNotFit));
  }
  const char* path = job.GetImagePath().c_str();
  LDiscImageFileSink sink;
  if (!sink.Open(path)) {
    job.SetBurnErrorCode(kLBurnErrorCannotWriteImage);
    process.SetErrorF("The disc image \"%s\" could not be written.", path);
    return kLProcessFailed;
  }
  status.Set("Writing the disc image");
  LProcessResult result = writer.Write(sink, process);
  if (result != kLProcessCompleted) {
    // Read before Abandon, so that the choice of error below does not depend on what abandoning
    // does to the sink.
    bool sinkFailed = sink.HasFailed();
    sink.Abandon();
    // The stop is tested first, so a stopped job is reported as stopped even if the sink has
    // failed as well.
    if (result == kLProcessStopped) {
      job.SetBurnErrorCode(kLBurnErrorStopped);
    } else if (sinkFailed) {
      job.SetBurnErrorCode(kLBurnErrorCannotWriteImage);
      process.SetErrorF("The disc image \"%s\" could not be written.", path);
    } else {
      // The sink is sound, so the failure came from reading a source. No text is set here, which
      // keeps the writer's own error, with the path of the file.
      job.SetBurnErrorCode(kLBurnErrorCannotReadFile);
    }
    return result;
  }
  status.Set("Closing the disc image");
  // The image takes its place only with this step, so a complete write is still a failed job when
  // the commit fails.
  if (!sink.Commit()) {
    job.SetBurnErrorCode(kLBurnErrorCannotWriteImage);
    process.SetErrorF("The disc image \"%s\" could not be written.", path);
    return kLProcessFailed;
  }
  return kLProcessCompleted;
}
