// LFormattedText: rich text as titles keep it: UTF-8 text, format commands (font, size,
// colour, bold, italic, underline) ordered by the byte position from which they apply, a
// font table of face names and a colour table. Its RTF form is read and written by a codec
// that the text layer installs; until one is installed the text has no RTF form and both
// conversions fail, so callers keep the text in another form. The text layer also installs
// the canonical names of fonts: without it font names stay as they are given.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/gen/gui_color.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/string_long.h"

enum LTextFormatType : int {
  kLTextFormatFont = 0,       // index into the font table
  kLTextFormatSize = 1,       // size
  kLTextFormatColor = 2,      // index into the colour table
  kLTextFormatBold = 3,       // 1 on, 0 off
  kLTextFormatItalic = 4,     // 1 on, 0 off
  kLTextFormatUnderline = 5,  // 1 on, 0 off
};

struct LTextFormatCommand : LListable {
  LTextFormatCommand(uint32_t at, int kind, int setting) : type(kind), position(at), value(setting) {}
  int type;
  uint32_t position;
  int value;
};

class LFormattedText {
public:
  LFormattedText() = default;
  LFormattedText(const LFormattedText& other) { *this = other; }
  LFormattedText& operator=(const LFormattedText& other);

  // Empties the text, the commands and both tables.
  void Clear();

  const char* GetText() const { return text_.GetString(); }
  // Replaces the text; the commands stay.
  void SetText(const char* text) { text_ = text; }
  uint32_t GetTextLength() const { return text_.GetLength(); }

  // After every command whose position is not greater, so commands of one position keep
  // the order they came in (a later one overrides an earlier one of its type).
  void InsertFormat(uint32_t position, int type, int value);
  // At the current end of the text, after every command.
  void AppendFormat(int type, int value);
  const LList<LTextFormatCommand>& GetFormats() const { return commands_; }

  // Grow their table to index + 1 (new fonts empty, new colours black). A font is kept
  // under its canonical name (the installed face's PostScript name) when one is known. Names
  // are cut at 259 bytes at a character boundary.
  void SetFont(uint32_t index, const char* name);
  void SetColor(uint32_t index, const LGuiColorRef& colour);
  // "" or black for an entry never set.
  const char* GetFontInTable(uint32_t index) const;
  LGuiColorRef GetColorInTable(uint32_t index) const;
  uint32_t GetFontCount() const { return uint32_t(fonts_.size()); }
  uint32_t GetColorCount() const { return uint32_t(colors_.size()); }
  void ClearFontTable() { fonts_.clear(); }
  // The other's font and colour tables in place of these.
  void CopyTables(const LFormattedText& other);

private:
  LStringLongTemplate<char> text_;
  LList<LTextFormatCommand> commands_;
  // The last command, so that commands added in position order go in without a walk.
  LTextFormatCommand* last_ = nullptr;
  std::vector<LStringLongTemplate<char>> fonts_;
  std::vector<LGuiColorRef> colors_;
};

// Walks a text character by character (by the UTF-8 lead byte, never past the end nor
// past a byte that cannot continue the character) and hands out the commands due at each
// position.
class LFormattedTextCharIterator {
public:
  explicit LFormattedTextCharIterator(const LFormattedText& text);
  // Bytes start to end; commands before start are passed over.
  LFormattedTextCharIterator(const LFormattedText& text, uint32_t start, uint32_t end);

  // Reads the character at the position: its bytes, length and ASCII flag. Callers advance
  // the position by the length and update again.
  void Update();
  bool IsEnd() const { return position >= end; }
  // The next command whose position is not beyond the current one, or null.
  const LTextFormatCommand* FetchNextFormat();

  char character[7] = {};
  bool isASCII = true;
  uint32_t position = 0;
  uint32_t end = 0;
  uint32_t length = 0;

private:
  const char* text_;
  const LTextFormatCommand* next_;
};

// The RTF reader and writer of formatted text.
class LFormattedTextRTFCodec {
public:
  virtual ~LFormattedTextRTFCodec() = default;
  // Appends what it reads to the target; false when the RTF could not be read whole.
  virtual bool Read(const char* rtf, LFormattedText& target) const = 0;
  // Appends the RTF form of the text.
  virtual bool Write(const LFormattedText& text, LStringLongTemplate<char>& rtf) const = 0;
};

// Installs the codec (null removes it); it must outlive its use. Set once at start-up.
void LSetFormattedTextRTFCodec(const LFormattedTextRTFCodec* codec);
// Through the installed codec; false without one.
bool LRTFToFormattedText(const char* rtf, LFormattedText& target);
bool LFormattedTextToRTF(const LFormattedText& text, LStringLongTemplate<char>& rtf);

// Puts into canonical (260 bytes) the name the font table keeps for a font; false keeps the
// name as given. Set once at start-up, with the codec.
using LFormattedTextFontNameHook = bool (*)(const char* name, char* canonical);
void LSetFormattedTextFontNameHook(LFormattedTextFontNameHook hook);
