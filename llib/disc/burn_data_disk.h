// The burn job of a data disc: the file tree becomes a disc image (ISO 9660, Joliet and
// UDF) that is written to an image file. The image file is written through a work file
// in its folder and takes its place only when complete, so a stop or a failure leaves no
// file and an earlier image at that path as it was.
#pragma once

#include <cstdint>
#include <string>

#include "llib/disc/burn_file.h"
#include "llib/gen/process_interface.h"

// Project types: what the disc holds, which decides its UDF revision and layout.
inline constexpr int kLBurnProjectData = 0;
inline constexpr int kLBurnProjectDVDVideo = 1;  // "VIDEO_TS" first, UDF 1.02
inline constexpr int kLBurnProjectBluray = 2;    // UDF 2.50

// Media types of LDiskGetCapacityTemplate.
enum LDiscMediaType { kLMediaCD = 0, kLMediaDVD = 1, kLMediaDVDDualLayer = 2, kLMediaBD = 3, kLMediaBDDualLayer = 4 };

// Burn error codes.
inline constexpr int kLBurnErrorNone = 0;
inline constexpr int kLBurnErrorDoesNotFit = 1;
inline constexpr int kLBurnErrorCannotWriteImage = 2;
inline constexpr int kLBurnErrorCannotReadFile = 3;
inline constexpr int kLBurnErrorStopped = 4;

// The capacity of the medium: its sectors of 2048 bytes and, for a CD, its seconds of
// audio (0 for other media). Without a drive the nominal capacity of the type: CD 80
// minutes, DVD 4.7 GB, dual-layer DVD 8.5 GB, BD 25 GB, dual-layer BD 50 GB.
bool LDiskGetCapacityTemplate(LProcessInterface& process, uint64_t& sectors, uint32_t& seconds, int mediaType);

// The text of a burn error code.
const char* GetBurnErrorMessage(int code);

class LBurnDataDisk {
public:
  // imagePath empty: burning to a drive, which this build cannot do yet.
  LBurnDataDisk(LAbstractFileSystem& tree, const char* imagePath, int projectType);

  LAbstractFileSystem& GetTree() { return tree_; }
  const std::string& GetImagePath() const { return imagePath_; }
  int GetProjectType() const { return projectType_; }
  // The medium whose capacity the image must fit: by default a DVD, a BD for Blu-ray.
  void SetMediaType(int mediaType) { mediaType_ = mediaType; }
  int GetMediaType() const { return mediaType_; }
  int GetBurnErrorCode() const { return burnError_; }
  void SetBurnErrorCode(int code) { burnError_ = code; }

private:
  LAbstractFileSystem& tree_;
  std::string imagePath_;
  int projectType_;
  int mediaType_;
  int burnError_ = kLBurnErrorNone;
};

// 0 written, 1 stopped, 2 failed (the reason in the process's error and the job's burn
// error code). The capacity is checked before anything is written.
LProcessResult Process(LProcessInterface& process, LBurnDataDisk& job);
