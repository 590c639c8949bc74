// LImageSequenceSaveData: the conversion of an image sequence into an AVI file with the
// encoder settings of the section "ImageSequenceSaveData" and no sound. Pictures taller
// than 1080 lines are fitted into 1080 lines at an even width, which every AVI encoder
// takes. The file is written under a work name beside the output and renamed only when
// complete: a failed or stopped conversion leaves the folder as it was. Runs under a
// modal progress dialog ("Converting File") on the main thread.
#pragma once

#include <string>
#include <vector>

#include "llib/gen/process_interface.h"
#include "llib/unix/file.h"

struct LImageSequenceSaveData {
  static constexpr const char* kSettingsSection = "ImageSequenceSaveData";
  static constexpr int kMaximumHeight = 1080;
  static constexpr unsigned kReadTimeout = 10000;

  std::vector<std::string> images;
  LFilePathBuffer outputPath = {};
  double frameRate = 25;
};

// The size a picture of width x height is written at.
void LImageSequenceOutputSize(int width, int height, int& outWidth, int& outHeight);

// 0 when the file is in place; 1 stopped; 2 failed (an image that no longer loads too).
LProcessResult Process(LProcessInterface& process, LImageSequenceSaveData& data);
