// LImageSequenceLoadTestData: the check of images the user adds to an image sequence:
// each is loaded once; those that load and have the sequence's size are kept, those of
// another size are dropped (with the flag set) and those that do not load are named.
// Runs under a modal progress dialog ("Checking Files") on the main thread.
#pragma once

#include <string>
#include <vector>

#include "llib/gen/process_interface.h"

struct LImageSequenceLoadTestData {
  static constexpr unsigned kLoadTimeout = 10000;

  std::vector<std::string> images;      // to check
  std::vector<std::string> loaded;      // loaded, of the expected size
  std::vector<std::string> failed;      // did not load
  std::vector<std::string> mismatched;  // loaded, of another size
  bool sizeMismatch = false;
  // -1: taken from the first image that loads.
  int expectedWidth = -1, expectedHeight = -1;
};

// One line "    path" per image for a warning, the first shown ones only, then
// "    and N more" for the rest.
std::string LImageSequencePathLines(const std::vector<std::string>& paths, size_t shown);

// 1 when stopped (loaded and failed then hold what was checked so far), else 0.
LProcessResult Process(LProcessInterface& process, LImageSequenceLoadTestData& data);
