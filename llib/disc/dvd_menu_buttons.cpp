/*
 * Turns a menu's pages and buttons into what a DVD player needs to run them: highlight rectangles,
 * button commands and the highlight block inside each navigation packet. LDVDCheckMenu comes
 * first, since the later steps index pages, targets and neighbours without testing them.
 * LDVDPlanMenuCommands then settles which title programs the buttons start and stores one command
 * per button in the menu layout. LDVDWriteHighlightInfo copies those commands into the packets, so
 * it needs the plan finished.
 */
#include "llib/disc/dvd_menu_buttons.h"

#include <algorithm>

#include "llib/disc/dvd_vm_commands.h"

namespace {

constexpr int kHighlightInfo = 0x60;
// The 22 general bytes and three colour tables of 8 bytes come before the buttons: 0x60 + 22 + 24
// = 0x8E.
constexpr int kButtonInfo = 0x8E;
// 6 bytes of position, 4 of neighbours and an 8-byte command.
constexpr int kButtonBytes = 18;

// High byte first, as DVD navigation data is stored. Bits above the low 16 are dropped, which
// Put32 relies on for its second half.
void Put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v >> 16);
  Put16(p + 2, v);
}

// A highlight colour's opacity as a 4-bit contrast.
uint32_t Contrast(uint32_t argb) { return ((argb >> 24) * 15 + 127) / 255; }

// The colour table entry and contrast of the ring (pattern pixels) in one state; the
// ground around the ring stays clear.
uint32_t StateColours(int entry, uint32_t argb) {
  // With entry 2 and opacity 0x80 the contrast is (128 * 15 + 127) / 255 = 8, giving 0x00200080.
  return uint32_t(entry) << 20 | Contrast(argb) << 4;
}

// The title program at or before the chapter's position, as the title's cells were made.
int ProgramOf(const LDVDTitleLayout& title, int64_t ms) {
  if (title.vobus.empty()) return 1;
  // The extra millisecond lets a position that was cut to whole milliseconds, just short of a
  // unit's start, still find that unit.
  const int64_t at = title.vobus.front().start + (ms + 1) * (kLDVDClock / 1000);
  auto after = std::upper_bound(title.vobus.begin(), title.vobus.end(), at,
                                [](int64_t t, const LDVDVobu& v) { return t < v.start; });
  const size_t unit = after == title.vobus.begin() ? 0 : size_t(after - title.vobus.begin()) - 1;
  // Cells hold the index of their first unit in rising order, so counting those at or before the
  // unit gives the 1-based program: with cells 0, 40, 90, unit 40 gives 2.
  auto cell = std::upper_bound(title.cells.begin(), title.cells.end(), unit);
  return int(cell - title.cells.begin());
}

}  // namespace

// Both corners are inclusive, hence the - 1 on the far sides; a button at the picture's edge loses
// the margin there.
LDVDHighlightRect LDVDButtonHighlight(const LDiscMenuButton& b, int width, int height) {
  LDVDHighlightRect r;
  r.x0 = std::clamp(b.x - kLDVDHighlightMargin, 0, width - 1);
  r.y0 = std::clamp(b.y - kLDVDHighlightMargin, 0, height - 1);
  r.x1 = std::clamp(b.x + b.width - 1 + kLDVDHighlightMargin, 0, width - 1);
  r.y1 = std::clamp(b.y + b.height - 1 + kLDVDHighlightMargin, 0, height - 1);
  return r;
}

bool LDVDCheckMenu(const LDiscMenu& menu, bool pal, std::string& error) {
  const int height = pal ? 576 : 480;
  if (menu.pages.empty()) {
    error = "The disc menu has no page.";
    return false;
  }
  for (size_t p = 0; p < menu.pages.size(); ++p) {
    const LDiscMenuPage& page = menu.pages[p];
    const std::string name = "Page " + std::to_string(p + 1) + " of the disc menu";
    if (!page.picture.IsValid() || page.picture.GetPixelFormat() != LPF_B8G8R8A8 ||
        page.picture.GetWidth() != 720 || page.picture.GetHeight() != height) {
      error = name + " is not a picture of 720 x " + std::to_string(height) + ".";
      return false;
    }
    if (page.buttons.empty() || page.buttons.size() > size_t(kLDVDMaxButtons)) {
      error = name + " has " + std::to_string(page.buttons.size()) +
              " buttons; a DVD menu page has 1 to 36.";
      return false;
    }
    const int count = int(page.buttons.size());
    for (size_t i = 0; i < page.buttons.size(); ++i) {
      const LDiscMenuButton& b = page.buttons[i];
      const std::string button = name + ", button " + std::to_string(i + 1);
      // Subtracting the size from the limit, once it is known to be positive, avoids the overflow
      // that x + width could cause.
      if (b.width <= 0 || b.height <= 0 || b.x < 0 || b.y < 0 || b.x > 720 - b.width ||
          b.y > height - b.height) {
        error = button + ", lies outside the picture.";
        return false;
      }
      // Neighbours are zero-based on the same page; -1 stands for none.
      for (int n : {b.up, b.down, b.left, b.right})
        if (n < -1 || n >= count) {
          error = button + ", has a neighbour the page lacks.";
          return false;
        }
      // A chapter's upper limit is left to LDVDPlanMenuCommands, which has the chapter list.
      if ((b.action == LDiscMenuAction::kShowPage &&
           (b.target < 0 || size_t(b.target) >= menu.pages.size())) ||
          (b.action == LDiscMenuAction::kPlayChapter && b.target < 0) ||
          (b.action != LDiscMenuAction::kShowPage && b.action != LDiscMenuAction::kPlayChapter &&
           b.action != LDiscMenuAction::kPlayMovie)) {
        error = button + ", leads nowhere on the disc.";
        return false;
      }
    }
  }
  return true;
}

// menus.pages must already hold an item for each menu page. On failure the entries may be partly
// filled, while the pages' commands are untouched.
bool LDVDPlanMenuCommands(const LDiscMenu& menu, const LDVDTitleLayout& title,
                          const std::vector<int64_t>& chapters, LDVDMenuLayout& menus,
                          std::string& error) {
  menus.entries.clear();
  // The programs first: the entry chains' numbers follow the pages'.
  std::vector<std::vector<int>> programs(menu.pages.size());
  for (size_t p = 0; p < menu.pages.size(); ++p) {
    for (const LDiscMenuButton& b : menu.pages[p].buttons) {
      int program = 0;
      if (b.action == LDiscMenuAction::kPlayMovie) program = 1;
      if (b.action == LDiscMenuAction::kPlayChapter) {
        if (size_t(b.target) >= chapters.size()) {
          error = "A button of the disc menu plays chapter " + std::to_string(b.target + 1) +
                  ", which the movie does not have.";
          return false;
        }
        program = ProgramOf(title, chapters[size_t(b.target)]);
      }
      // Buttons for the same program share one entry chain, kept in order of first use. Program 0
      // marks a button that shows a page.
      if (program > 0 && std::find(menus.entries.begin(), menus.entries.end(), program) ==
                             menus.entries.end())
        menus.entries.push_back(program);
      programs[p].push_back(program);
    }
  }
  for (size_t p = 0; p < menu.pages.size(); ++p) {
    std::vector<LDVDCommand>& commands = menus.pages[p].commands;
    commands.clear();
    for (size_t i = 0; i < programs[p].size(); ++i) {
      const LDiscMenuButton& b = menu.pages[p].buttons[i];
      // The video manager puts the page chains first, then one chain per entry: with 3 pages and
      // entries 1 and 4, program 4 is reached through chain 5.
      commands.push_back(dvdcmd::LinkChain(programs[p][i] > 0 ? menus.EntryChain(programs[p][i])
                                                              : b.target + 1));
    }
  }
  return true;
}

void LDVDWriteHighlightInfo(uint8_t* pci, const LDiscMenu& menu, const LDVDMenuLayout& menus,
                            size_t page, size_t unit) {
  const LDiscMenuPage& p = menu.pages[page];
  const LDVDMenuPage& cell = menus.pages[page];
  const int width = p.picture.GetWidth(), height = p.picture.GetHeight();
  uint8_t* hl = pci + kHighlightInfo;
  // New highlight information where the cell starts, the same as before after it.
  Put16(hl, unit == 0 ? 1 : 2);
  Put32(hl + 2, uint32_t(cell.vobus.front().start));
  Put32(hl + 6, uint32_t(cell.vobus.back().end));
  // Buttons can be selected until the highlight itself ends.
  Put32(hl + 10, uint32_t(cell.vobus.back().end));
  // One button group, shown as it is on either screen shape.
  Put16(hl + 14, 1 << 12);
  const int count = int(p.buttons.size());
  hl[16] = 0;
  hl[17] = uint8_t(count);
  hl[18] = uint8_t(count);
  // No button is forced here; the page chain's pre-command selects button 1.
  hl[20] = 0;
  hl[21] = 0;
  // Colour table 1: selected, then activated.
  uint8_t* colours = pci + kHighlightInfo + 22;
  Put32(colours, StateColours(kLDVDColourSelected, menu.highlight.selected));
  Put32(colours + 4, StateColours(kLDVDColourActivated, menu.highlight.activated));
  for (int i = 0; i < count; ++i) {
    const LDiscMenuButton& b = p.buttons[size_t(i)];
    const LDVDHighlightRect r = LDVDButtonHighlight(b, width, height);
    uint8_t* e = pci + kButtonInfo + kButtonBytes * i;
    // Bit 22 picks colour table 1 for the button. For x0 = 100 and x1 = 299 the value is 0x46412B,
    // stored as three bytes.
    const uint32_t x = 1u << 22 | uint32_t(r.x0) << 12 | uint32_t(r.x1);
    const uint32_t y = uint32_t(r.y0) << 12 | uint32_t(r.y1);
    e[0] = uint8_t(x >> 16);
    e[1] = uint8_t(x >> 8);
    e[2] = uint8_t(x);
    e[3] = uint8_t(y >> 16);
    e[4] = uint8_t(y >> 8);
    e[5] = uint8_t(y);
    const int neighbours[4] = {b.up, b.down, b.left, b.right};
    // Buttons count from 1 on the disc, and a missing neighbour becomes the button itself, so that
    // key leaves the selection in place.
    for (int k = 0; k < 4; ++k) e[6 + k] = uint8_t((neighbours[k] < 0 ? i : neighbours[k]) + 1);
    const LDVDCommand& command = cell.commands[size_t(i)];
    std::copy(command.begin(), command.end(), e + 10);
  }
}
