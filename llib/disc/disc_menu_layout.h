// The menus of a movie disc laid out from a template: a main page with "Play Movie" and,
// when the movie has chapters, "Scenes", which opens scene pages of up to six chapter
// buttons (a still of the chapter's first frame above its caption) with "Back", "Next"
// and "Main Menu". Each page is drawn with the text engine into a finished picture at the
// disc's frame size; pictures of a DVD's frame (720 wide) are drawn squeezed so that they
// show undistorted at 4:3 or 16:9. Every button's neighbours for the remote's arrows are
// the nearest buttons that way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "llib/disc/disc_menu.h"
#include "llib/disc/disc_menu_template.h"
#include "llib/graphics/image_buffer.h"

struct LDiscMenuCaptions {
  std::string play = "Play Movie";
  std::string scenes = "Scenes";
  std::string back = "Back";
  std::string next = "Next";
  std::string mainMenu = "Main Menu";
  // "%d" becomes the chapter's number, counted from 1.
  std::string scene = "Scene %d";
};

// The movie's frame at a position (ms), BGRA; false when there is none.
using LDiscMenuStillReader = std::function<bool(int64_t position, LImageBuffer& still)>;

struct LDiscMenuDesign {
  const LDiscMenuTemplate* look = nullptr;
  int width = 720;  // the disc's stored frame
  int height = 480;
  bool wide = false;  // shown at 16:9, else 4:3
  std::string title;
  LDiscMenuCaptions captions;
  // The title's chapters as ChapterPoints::GetChapters gives them (0 first). With fewer
  // than two there is nothing to choose and no "Scenes".
  std::vector<int64_t> chapters;
  // Instead of the template's picture (a frame of the movie, a picture file); BGRA.
  const LImageBuffer* background = nullptr;
  // Chapters without a still show the template's background colour.
  LDiscMenuStillReader stills;
};

inline constexpr int kLDiscMenuChaptersPerPage = 6;

// The scene pages a number of chapters takes with at most perPage on a page: 0 when
// there are fewer than two.
int LDiscMenuScenePageCount(size_t chapters, int perPage = kLDiscMenuChaptersPerPage);
// The menu's pages drawn: page 0 the main menu, then the scene pages in order. False,
// with the reason in error, without a template, for a frame size no disc has, or
// without a text engine (no application object).
bool LDiscMenuBuild(const LDiscMenuDesign& design, LDiscMenu& menu, std::string& error);
// Sets each button's up, down, left and right to the nearest button of the page in
// that direction (-1: none).
void LDiscMenuSetNeighbours(std::vector<LDiscMenuButton>& buttons);
