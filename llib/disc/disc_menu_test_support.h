// A menu as a designer might leave it, drawn here without text: a main page with "Play
// Movie" and "Scenes" one above the other, and a scene page of chapter buttons in a row
// (each a still of its own colour) with "Back" below them. The menu tests and the
// authoring benchmark share it.
#pragma once

#include <cstdint>

#include "llib/disc/disc_menu.h"

namespace discmenus {

inline void Fill(LImageBuffer& image, int x0, int y0, int w, int h, uint32_t argb) {
  for (int y = y0; y < y0 + h; ++y) {
    uint8_t* row = image.GetPictureRow(y);
    for (int x = x0; x < x0 + w; ++x) {
      row[4 * x] = uint8_t(argb);
      row[4 * x + 1] = uint8_t(argb >> 8);
      row[4 * x + 2] = uint8_t(argb >> 16);
      row[4 * x + 3] = uint8_t(argb >> 24);
    }
  }
}

inline LDiscMenuButton Button(int x, int y, int w, int h, LDiscMenuAction action, int target) {
  LDiscMenuButton b;
  b.x = x;
  b.y = y;
  b.width = w;
  b.height = h;
  b.action = action;
  b.target = target;
  return b;
}

// Page 0: button 0 plays the movie, button 1 shows page 1. Page 1: buttons 0 to
// scenes - 1 play chapters first to first + scenes - 1 (0 is the title's start), the last
// goes back.
inline LCountedPtr<LDiscMenu> MakeMenu(int height, int scenes, bool wide = false, int first = 1) {
  LCountedPtr<LDiscMenu> menu(new LDiscMenu());
  menu->wide = wide;
  LDiscMenuPage main;
  main.picture.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, 720, height));
  Fill(main.picture, 0, 0, 720, height, 0xFF203060);
  Fill(main.picture, 60, 60, 600, 70, 0xFF4060A0);
  main.buttons.push_back(Button(260, 200, 200, 60, LDiscMenuAction::kPlayMovie, 0));
  main.buttons.push_back(Button(260, 300, 200, 60, LDiscMenuAction::kShowPage, 1));
  main.buttons[0].down = 1;
  main.buttons[1].up = 0;
  for (const LDiscMenuButton& b : main.buttons) Fill(main.picture, b.x, b.y, b.width, b.height, 0xFFE0E0E0);
  menu->pages.push_back(std::move(main));

  LDiscMenuPage page;
  page.picture.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, 720, height));
  Fill(page.picture, 0, 0, 720, height, 0xFF302020);
  const uint32_t stills[] = {0xFFC04040, 0xFF40C040, 0xFF4040C0, 0xFFC0C040, 0xFF40C0C0, 0xFFC040C0};
  for (int i = 0; i < scenes; ++i) {
    const int column = i % 3, row = i / 3;
    page.buttons.push_back(Button(60 + 210 * column, 80 + 140 * row, 180, 100,
                                  LDiscMenuAction::kPlayChapter, first + i));
    Fill(page.picture, 60 + 210 * column, 80 + 140 * row, 180, 100, stills[i % 6]);
  }
  page.buttons.push_back(Button(260, height - 110, 200, 50, LDiscMenuAction::kShowPage, 0));
  Fill(page.picture, 260, height - 110, 200, 50, 0xFFE0E0E0);
  const int back = scenes;
  for (int i = 0; i < scenes; ++i) {
    LDiscMenuButton& b = page.buttons[size_t(i)];
    if (i % 3 > 0) b.left = i - 1;
    if (i % 3 < 2 && i + 1 < scenes) b.right = i + 1;
    b.down = i + 3 < scenes ? i + 3 : back;
    if (i >= 3) b.up = i - 3;
  }
  page.buttons[size_t(back)].up = 0;
  menu->pages.push_back(std::move(page));
  return menu;
}

}  // namespace discmenus
