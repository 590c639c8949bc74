// A run of styled text in a rich text view: UTF-8 text (a paragraph break as "\n") and the
// one style all its characters share. Sizes are whole points, one point a pixel; colours
// have 16 bits a channel of which the high byte is drawn and read back (white is 0xFF00), as
// the painting layer's colours are.
#pragma once

#include <cstdint>
#include <string>

namespace platform::ui {

struct TextRun {
  std::string text;
  // Written with an empty family or a size of 0, a run takes the view's own font for it.
  std::string family;
  int pointSize = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;

  bool SameStyle(const TextRun& other) const {
    return family == other.family && pointSize == other.pointSize && bold == other.bold &&
           italic == other.italic && underline == other.underline && red == other.red &&
           green == other.green && blue == other.blue;
  }
};

// The attributes of a run that a change of style sets.
enum TextRunAttribute : unsigned {
  kTextRunFamily = 1,
  kTextRunSize = 2,
  kTextRunBold = 4,
  kTextRunItalic = 8,
  kTextRunUnderline = 16,
  kTextRunColour = 32,
};

}  // namespace platform::ui
