// The DVD-Video navigation commands that disc menus use, each as its eight bytes: where
// first play goes, what a button does, how a page loops and how the movie's end returns
// to the menu. A chapter cannot be jumped to from the manager's menus, so a chapter
// button sets register 0 to the chapter and jumps to the title, whose pre-commands
// link to the program that register names.
#pragma once

#include <array>
#include <cstdint>

using LDVDCommand = std::array<uint8_t, 8>;

namespace dvdcmd {

// The manager's title menu (the main menu page) from first play or a menu.
inline LDVDCommand JumpTitleMenu() { return {0x30, 0x06, 0, 0, 0, 0x42, 0, 0}; }
// From the title: the title menu, resuming at cell 1 when resumed.
inline LDVDCommand CallTitleMenu() { return {0x30, 0x08, 0, 0, 0x01, 0x42, 0, 0}; }
inline LDVDCommand JumpTitle(int title) { return {0x30, 0x02, 0, 0, 0, uint8_t(title & 0x7F), 0, 0}; }
// Another program chain of the same domain (1-based).
inline LDVDCommand LinkChain(int pgcn) {
  return {0x20, 0x04, 0, 0, 0, 0, uint8_t((pgcn >> 8) & 0x7F), uint8_t(pgcn)};
}
// Cell 1 of the same chain again, without its pre-commands (a looping page keeps the
// button the remote is on).
inline LDVDCommand LinkFirstCell() { return {0x20, 0x07, 0, 0, 0, 0, 0, 0x01}; }
// "if (GPRM0 == value) LinkPTTN value": program `value` of the title.
inline LDVDCommand LinkChapterIfRegister0Is(int value) {
  return {0x20, 0xA5, 0, 0, uint8_t(value >> 8), uint8_t(value), uint8_t((value >> 8) & 0x03),
          uint8_t(value)};
}
inline LDVDCommand SetRegister0(int value) {
  return {0x71, 0x00, 0, 0, uint8_t(value >> 8), uint8_t(value), 0, 0};
}
// The button the remote is on (1-based).
inline LDVDCommand SelectButton(int button) {
  const int value = button << 10;
  return {0x56, 0x00, 0, 0, uint8_t(value >> 8), uint8_t(value), 0, 0};
}

}  // namespace dvdcmd
