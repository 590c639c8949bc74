// The burner pull-down of the disc panels: one entry per drive that can burn the disc
// type, in the order found, then "Image File"; the entry a stored drive number selects.
#pragma once

#include <string>
#include <vector>

#include "llib/disc/burner_list.h"

struct LBurnerMenuEntry {
  std::string text;  // "<device> <vendor> <product>", or "Image File"
  int drive;         // the drive number, 255 for the image file
};

// Drives that write DVD, DVD+R, DVD-RAM, BD or HD DVD media; for Blu-ray only those that
// write BD. Without any drive only "Image File".
std::vector<LBurnerMenuEntry> LBurnerMenuEntries(const ProcessFindBurners& list, bool bluray);
// Why only "Image File" is offered after a search: no drive at all, or none that writes
// the disc type; empty when a burner is listed.
std::string LBurnerMenuNote(const ProcessFindBurners& list, bool bluray);
// "Image File" for 255, else the entry of the drive, or the first entry when none has it.
int LBurnerMenuSelection(const std::vector<LBurnerMenuEntry>& entries, int drive);
