// The interactive graphics of a Blu-ray menu page: the display set that a player's
// graphics decoder reads from the page clip's graphics stream (an interactive
// composition with one page of buttons, the palette, the button pictures as run-length
// coded objects, and the end). The page's picture itself is the clip's video; a button's
// objects hold only its highlight (a frame around the button and a light wash over it),
// so the player draws nothing over a button the remote is not on.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/disc/disc_menu.h"

// One navigation command: its operation word and two operands.
struct LBDCommand {
  uint32_t op = 0;
  uint32_t dst = 0;
  uint32_t src = 0;
};

// The disc's frame: 1920 x 1080, or 1440 x 1080 for a 4:3 disc, which shows a 16:9 page
// picture letterboxed.
struct LBDGraphicsFrame {
  int width = 1920;
  int height = 1080;
  uint8_t rateCode = 3;  // as the clip lists it (low four bits of its format and rate)
  // The page's first button id; the others follow. Pages of a disc get ids apart, so that
  // the player's selected button (a register every page shares) names one page's button.
  uint16_t firstButton = 0;
  // The button selected when the page shows is the one the player had selected, when it
  // is this page's (a looping page shown again), else the first.
  bool keepSelection = false;
};

// The segments in the order they are sent, each one PES payload (type, length, data).
// commands: per button of the page, what it does when activated. Empty when the page has
// no button, or a button lies outside the frame.
std::vector<std::vector<uint8_t>> LBDInteractiveGraphicsSegments(
    const LDiscMenuPage& page, const LDiscMenuHighlight& highlight, const LBDGraphicsFrame& frame,
    const std::vector<std::vector<LBDCommand>>& commands);

// Run-length coding of 8-bit palette indices, row by row, each row closed by its end code.
std::vector<uint8_t> LBDRunLengthCode(const uint8_t* indices, int width, int height);
