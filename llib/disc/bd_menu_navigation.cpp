#include "llib/disc/bd_menu_navigation.h"

#include <algorithm>
#include <cstring>

namespace {

// Operation words, immediate operands unless said: operand count, group (branch, compare,
// set), sub-group, the operands' immediate flags, then the option of the group.
constexpr uint32_t kGoTo = 0x20810000;           // line
constexpr uint32_t kJumpObject = 0x21800000;     // object
constexpr uint32_t kJumpTitle = 0x21810000;      // title
constexpr uint32_t kPlayPlaylist = 0x22800000;   // playlist
constexpr uint32_t kPlayAtMarkInRegister = 0x42820000;  // playlist, register holding the mark
constexpr uint32_t kMoveToRegister = 0x50400001;  // register, value

constexpr uint32_t kMarkRegister = 0;

struct Object {
  bool resume;
  std::vector<LBDCommand> commands;
};

void Push16(std::vector<uint8_t>& b, uint32_t v) { b.push_back(uint8_t(v >> 8)), b.push_back(uint8_t(v)); }
void Push32(std::vector<uint8_t>& b, uint32_t v) { Push16(b, v >> 16), Push16(b, v); }

}  // namespace

std::vector<uint8_t> LBDMenuMovieObjects(int pages) {
  std::vector<Object> objects;
  objects.push_back({true, {{kPlayPlaylist, 0, 0}, {kJumpObject, kLBDFirstPageObject, 0}}});
  objects.push_back({true,
                     {{kPlayAtMarkInRegister, 0, kMarkRegister},
                      {kJumpObject, kLBDFirstPageObject, 0}}});
  // A page whose clip ends (a looping one) starts again; a still page never gets there.
  for (int k = 0; k < pages; ++k)
    objects.push_back({false, {{kPlayPlaylist, LBDMenuPlaylist(k), 0}, {kGoTo, 0, 0}}});

  std::vector<uint8_t> body;
  Push32(body, 0);
  Push16(body, uint32_t(objects.size()));
  for (const Object& o : objects) {
    // The menu call and the title search stay allowed everywhere.
    Push16(body, o.resume ? 0x8000 : 0);
    Push16(body, uint32_t(o.commands.size()));
    for (const LBDCommand& c : o.commands) Push32(body, c.op), Push32(body, c.dst), Push32(body, c.src);
  }
  std::vector<uint8_t> file = {'M', 'O', 'B', 'J', '0', '2', '0', '0'};
  Push32(file, 0);  // no extension data
  file.insert(file.end(), 28, 0);
  Push32(file, uint32_t(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

std::vector<LBDCommand> LBDMenuButtonCommands(const LDiscMenuButton& button, int pages, int marks) {
  switch (button.action) {
    case LDiscMenuAction::kPlayChapter: {
      const int mark = std::clamp(button.target, 0, std::max(0, marks - 1));
      return {{kMoveToRegister, kMarkRegister, uint32_t(mark)},
              {kJumpObject, kLBDChapterObject, 0}};
    }
    case LDiscMenuAction::kShowPage: {
      const int page = button.target >= 0 && button.target < pages ? button.target : 0;
      return {{kJumpObject, uint32_t(kLBDFirstPageObject + page), 0}};
    }
    case LDiscMenuAction::kPlayMovie:
    default: return {{kJumpTitle, 1, 0}};
  }
}

bool LBDFillIndexForMenu(std::vector<uint8_t>& index) {
  if (index.size() < 78 || std::memcmp(index.data(), "INDX", 4) != 0) return false;
  const size_t at = size_t(index[8]) << 24 | size_t(index[9]) << 16 | size_t(index[10]) << 8 | index[11];
  if (at + 4 + 12 + 12 + 2 + 12 > index.size() || index[at + 28] != 0 || index[at + 29] != 1)
    return false;
  for (size_t entry : {at + 4, at + 16}) {
    index[entry] = 0x40;      // HDMV
    index[entry + 4] = 0x40;  // an interactive object
    index[entry + 6] = uint8_t(kLBDFirstPageObject >> 8);
    index[entry + 7] = uint8_t(kLBDFirstPageObject & 0xFF);
  }
  const size_t title = at + 30;
  index[title + 4] = 0x00;  // a movie title
  index[title + 6] = uint8_t(kLBDTitleObject >> 8);
  index[title + 7] = uint8_t(kLBDTitleObject & 0xFF);
  return true;
}
