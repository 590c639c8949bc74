// LDiscMenu: the menus of a movie disc, as the menu designer leaves them and the DVD and
// Blu-ray authoring write them. Each page is a finished picture at the disc's frame size
// (background, title and captions already drawn) with its buttons' places, what each
// does, and its neighbours for the remote's arrows. Page 0 is the main menu: first play
// shows it, and the title's end returns to it. A job without a menu plays title 1 at once.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/gen/counted_ptr.h"
#include "llib/graphics/image_buffer.h"
#include "llib/media/sound_source.h"

enum class LDiscMenuAction : int32_t {
  kPlayMovie = 0,    // title 1 from its start
  kPlayChapter = 1,  // title 1 from chapter `target` (0 is the title's start)
  kShowPage = 2,     // menu page `target`
};

struct LDiscMenuButton {
  // The button's rectangle in the page picture's pixels; the highlight is drawn around it.
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  LDiscMenuAction action = LDiscMenuAction::kPlayMovie;
  int32_t target = 0;
  // Indices of the buttons on the same page that the arrows move to; -1 stays put.
  int32_t up = -1;
  int32_t down = -1;
  int32_t left = -1;
  int32_t right = -1;
};

struct LDiscMenuPage {
  // 32-bit BGRA at the disc's frame size (720 x 480 or 576 for DVD, 1920 x 1080 for
  // Blu-ray), square samples of the disc's display aspect are the caller's concern.
  LImageBuffer picture;
  std::vector<LDiscMenuButton> buttons;
};

// The highlight's colours, 0xAARRGGBB: a button the remote is on, and one being pressed.
// Buttons not selected show no highlight.
struct LDiscMenuHighlight {
  uint32_t selected = 0xC0FFD040;
  uint32_t activated = 0xE040A0FF;
};

class LDiscMenu : public LCountable {
public:
  std::vector<LDiscMenuPage> pages;
  LDiscMenuHighlight highlight;
  // Played under every page, looping; empty for a silent menu.
  LSoundSource sound;
  // The length of one turn of each page in seconds (the sound's length when there is one).
  double loopSeconds = 0;
  // The pages' display aspect: 16:9 when set, else 4:3.
  bool wide = false;
};
