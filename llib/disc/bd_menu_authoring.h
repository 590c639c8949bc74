// The top menu of a Blu-ray movie folder, written once the title's navigation is: each
// page a clip of its own (the page's picture as video, with the page's buttons in an
// interactive graphics stream beside it) with its clip information and playlist, then
// movie objects that play the title and come back to the menu, and an index whose
// first play and top menu show the main page. Every file goes through a work file; the
// index comes last, so a stop leaves the title's own index in place.
#pragma once

#include <string>

#include "llib/disc/disc_menu.h"
#include "llib/gen/process_interface.h"

// The page clips' stream, clip information and playlist numbers start here.
inline constexpr int kLBDFirstMenuClip = 1;

// bdmv: the folder's BDMV holding the title's navigation; settingsSection: the output
// settings the title was encoded with. Stopped and failed (error says why) leave what
// they wrote for LBDRemoveMenu.
LProcessResult LBDWriteMenu(LProcessInterface& process, const std::string& bdmv,
                            const LDiscMenu& menu, const char* settingsSection, std::string& error);

// Every page clip, its information and playlist (and their BACKUP copies) an earlier run
// may have left.
void LBDRemoveMenu(const std::string& bdmv);
