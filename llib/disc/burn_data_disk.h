// The burn job of a data disc: the file tree becomes a disc image (ISO 9660, Joliet and
// UDF) that is written to an image file or straight to a drive. The image file is written
// through a work file in its folder and takes its place only when complete, so a stop or
// a failure leaves no file and an earlier image at that path as it was.
#pragma once

#include <cstdint>
#include <string>

#include "llib/disc/burn_file.h"
#include "llib/gen/process_interface.h"

namespace platform::ui {
class Window;
}

// Project types: what the disc holds, which decides its UDF revision and layout.
inline constexpr int kLBurnProjectData = 0;
inline constexpr int kLBurnProjectDVDVideo = 1;  // "VIDEO_TS" first, UDF 1.02
inline constexpr int kLBurnProjectBluray = 2;    // UDF 2.50
inline constexpr int kLBurnProjectDataCD = 3;
inline constexpr int kLBurnProjectDataDVD = 7;
inline constexpr int kLBurnProjectDataHDDVD = 12;
inline constexpr int kLBurnProjectDataBluray = 16;  // UDF 2.50

// Media types of LDiskGetCapacityTemplate.
enum LDiscMediaType { kLMediaCD = 0, kLMediaDVD = 1, kLMediaDVDDualLayer = 2, kLMediaBD = 3, kLMediaBDDualLayer = 4 };

// Burn error codes.
inline constexpr int kLBurnErrorNone = 0;
inline constexpr int kLBurnErrorDoesNotFit = 1;
inline constexpr int kLBurnErrorCannotWriteImage = 2;
inline constexpr int kLBurnErrorCannotReadFile = 3;
inline constexpr int kLBurnErrorStopped = 4;
inline constexpr int kLBurnErrorNoDrive = 5;
inline constexpr int kLBurnErrorCannotOpenDrive = 6;
inline constexpr int kLBurnErrorPermissionDenied = 7;
inline constexpr int kLBurnErrorDriveBusy = 8;
inline constexpr int kLBurnErrorNoDisc = 9;
inline constexpr int kLBurnErrorWrongDisc = 10;
inline constexpr int kLBurnErrorDiscNotBlank = 11;
inline constexpr int kLBurnErrorDiscRemoved = 12;
inline constexpr int kLBurnErrorWriteFailed = 13;
inline constexpr int kLBurnErrorVerifyFailed = 14;
inline constexpr int kLBurnErrorEraseFailed = 15;
// Movie discs (LMovieAuthor).
inline constexpr int kLBurnErrorMovieDoesNotFit = 16;
inline constexpr int kLBurnErrorMovieVideo = 17;
inline constexpr int kLBurnErrorMovieSound = 18;
inline constexpr int kLBurnErrorFolderNotWritable = 19;
inline constexpr int kLBurnErrorEncodeFailed = 20;
inline constexpr int kLBurnErrorNavigationFailed = 21;
inline constexpr int kLBurnErrorNotAuthored = 22;
inline constexpr int kLBurnErrorMissingTemplate = 23;
inline constexpr int kLBurnErrorLast = kLBurnErrorMissingTemplate;

// The nominal capacity of a media type: its sectors of 2048 bytes and, for a CD, its
// seconds of audio (0 for other media): CD 80 minutes, DVD 4.7 GB, dual-layer DVD 8.5 GB,
// BD 25 GB, dual-layer BD 50 GB. A burn to a drive measures the disc in it instead.
bool LDiskGetCapacityTemplate(LProcessInterface& process, uint64_t& sectors, uint32_t& seconds, int mediaType);

// The text of a burn error code.
const char* GetBurnErrorMessage(int code);

class LBurnDataDisk {
public:
  // imagePath empty: burning to a drive, the burner and the options of "CDRecorder"
  // (LDiskBurnSettings) unless set below.
  LBurnDataDisk(LAbstractFileSystem& tree, const char* imagePath, int projectType);

  LAbstractFileSystem& GetTree() { return tree_; }
  const std::string& GetImagePath() const { return imagePath_; }
  int GetProjectType() const { return projectType_; }
  // The medium whose capacity the image must fit: by default a DVD, a BD for Blu-ray.
  void SetMediaType(int mediaType) { mediaType_ = mediaType; }
  int GetMediaType() const { return mediaType_; }
  int GetBurnErrorCode() const { return burnError_; }
  void SetBurnErrorCode(int code) { burnError_ = code; }
  // The time the image's volume descriptors carry; 0: the time it is made. A fixed time
  // makes the same tree give the same image again.
  void SetImageTime(long time) { imageTime_ = time; }
  long GetImageTime() const { return imageTime_; }

  // ---- Burning to a drive ----
  void SetDrive(int driveNumber) { drive_ = driveNumber; }
  int GetDrive() const { return drive_; }
  void SetEraseDisc(bool erase) { erase_ = erase; }
  bool GetEraseDisc() const { return erase_; }
  void SetVerify(bool verify) { verify_ = verify; }
  bool GetVerify() const { return verify_; }
  void SetEject(bool eject) { eject_ = eject; }
  bool GetEject() const { return eject_; }
  // The window whose power hold keeps the computer awake while the drive writes; none: no hold.
  void SetPowerWindow(platform::ui::Window* window) { powerWindow_ = window; }
  platform::ui::Window* GetPowerWindow() const { return powerWindow_; }

private:
  LAbstractFileSystem& tree_;
  std::string imagePath_;
  int projectType_;
  int mediaType_;
  int burnError_ = kLBurnErrorNone;
  long imageTime_ = 0;
  int drive_ = 255;
  bool erase_ = true;
  bool verify_ = true;
  bool eject_ = true;
  platform::ui::Window* powerWindow_ = nullptr;
};

// 0 written, 1 stopped, 2 failed (the reason in the process's error and the job's burn
// error code). The capacity is checked before anything is written. To a drive: the disc
// must match the project, be blank (or erasable, when erasing is allowed) and hold the
// image; a disc the desktop mounted is released first, then the drive is opened for this
// program alone and the image written in one track, closed, verified and ejected.
LProcessResult Process(LProcessInterface& process, LBurnDataDisk& job);
