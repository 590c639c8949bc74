// The movie objects and index of a Blu-ray disc with a top menu. Object 0 plays the title
// (playlist 0) and returns to the main menu; object 1 plays it from the chapter mark
// held in general register 0 and returns too; object 2 + k loops menu page k (playlist
// 1 + k). First play and the top menu run the main menu's object; title 1 runs object 0.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/disc/bd_interactive_graphics.h"
#include "llib/disc/disc_menu.h"

inline constexpr uint16_t kLBDTitleObject = 0;
inline constexpr uint16_t kLBDChapterObject = 1;
inline constexpr uint16_t kLBDFirstPageObject = 2;

// The playlist of menu page k.
inline uint16_t LBDMenuPlaylist(int page) { return uint16_t(1 + page); }

std::vector<uint8_t> LBDMenuMovieObjects(int pages);

// What a button does: play the title, play it from a chapter (marks: the title's chapter
// marks; a chapter past them plays the last), or show another page (one past the pages
// shows the main menu).
std::vector<LBDCommand> LBDMenuButtonCommands(const LDiscMenuButton& button, int pages, int marks);

// The index's first play and top menu made the main menu's object (interactive), its
// title the title's object. False for bytes that are no index of one title.
bool LBDFillIndexForMenu(std::vector<uint8_t>& index);
