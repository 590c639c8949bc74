#include "llib/gui/rtf_reader.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "llib/gen/utf16_text.h"
#include "llib/gen/utf8_text.h"
#include "llib/gui/font_lookup.h"
#include "llib/gui/fonts_installed.h"

namespace {

enum class Kind {
  kFormat,       // sets a format type; the table gives the value a missing number means
  kFormatValue,  // sets a format type to the table's value
  kHex,          // \'hh
  kUnicode,      // \uN
  kUnicodeSkip,  // \ucN
  kDestination,
  kCharset,
  kColour,
  kCharacter,
};

// The values of state_.destination, also used as the index of the kDestination words in the table
// below.
constexpr int kDestinationSkipped = 0;
constexpr int kDestinationText = 1;
constexpr int kDestinationFontTable = 2;
constexpr int kDestinationColourTable = 3;

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Needs a character that IsHexDigit accepts. Setting bit 0x20 makes a capital small, so "E" and
// "e" both give 14.
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int ClampToInt(int64_t n) { return int(std::clamp<int64_t>(n, INT_MIN, INT_MAX)); }

// \'hh escapes are Windows-1252 (what \ansi and \ansicpg1252 say): Latin-1 but for the
// printable characters Windows puts at 0x80 to 0x9F (quotation marks, dashes, the euro).
uint32_t FromWindows1252(uint32_t byte) {
  static constexpr uint16_t k80To9F[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  return byte >= 0x80 && byte <= 0x9F ? k80To9F[byte - 0x80] : byte;
}

}  // namespace

// What index means depends on the kind: a format type, a destination, a colour component from 0 to
// 2, or the character to add.
struct LRtfControlStreamParser::Symbol {
  const char* word;
  Kind kind;
  int index;
  int defaultValue;
};

namespace {

// Names are compared with case. A backslash before a line feed counts as a paragraph break, but
// one before a carriage return is not listed and is ignored.
const LRtfControlStreamParser::Symbol arLRichEditRtfSymbol[] = {
    {"f", Kind::kFormat, kLTextFormatFont, 0},
    {"fs", Kind::kFormat, kLTextFormatSize, 10},
    {"cf", Kind::kFormat, kLTextFormatColor, 0},
    {"b", Kind::kFormat, kLTextFormatBold, 1},
    {"i", Kind::kFormat, kLTextFormatItalic, 1},
    {"ul", Kind::kFormat, kLTextFormatUnderline, 1},
    {"ulnone", Kind::kFormatValue, kLTextFormatUnderline, 0},
    {"'", Kind::kHex, 0, 0},
    {"u", Kind::kUnicode, 0, 0},
    {"uc", Kind::kUnicodeSkip, 0, 1},
    {"fonttbl", Kind::kDestination, kDestinationFontTable, 0},
    {"colortbl", Kind::kDestination, kDestinationColourTable, 0},
    {"*", Kind::kDestination, kDestinationSkipped, 0},
    {"fcharset", Kind::kCharset, 0, 0},
    {"red", Kind::kColour, 0, 0},
    {"green", Kind::kColour, 1, 0},
    {"blue", Kind::kColour, 2, 0},
    {"par", Kind::kCharacter, '\n', 0},
    {"line", Kind::kCharacter, '\n', 0},
    {"\n", Kind::kCharacter, '\n', 0},
    {"tab", Kind::kCharacter, '\t', 0},
    {"ldblquote", Kind::kCharacter, 0x201C, 0},
    {"rdblquote", Kind::kCharacter, 0x201D, 0},
    {"{", Kind::kCharacter, '{', 0},
    {"}", Kind::kCharacter, '}', 0},
    {"\\", Kind::kCharacter, '\\', 0},
};

const LRtfControlStreamParser::Symbol* FindSymbol(const char* word) {
  for (const auto& symbol : arLRichEditRtfSymbol)
    if (std::strcmp(symbol.word, word) == 0) return &symbol;
  return nullptr;
}

}  // namespace

int LMapCharsetToCodePage(int charset) {
  static constexpr int kTable[][2] = {
      {0, 1252},   {2, 42},     {77, 10000}, {78, 10001}, {79, 10003}, {80, 10008},
      {81, 10002}, {83, 10005}, {84, 10004}, {85, 10006}, {86, 10081}, {87, 10021},
      {88, 10029}, {89, 10007}, {128, 932},  {129, 949},  {130, 1361}, {134, 936},
      {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
      {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}, {254, 437},  {255, 850}};
  for (const auto& row : kTable)
    if (row[0] == charset) return row[1];
  return 0;
}

// A null input reads as an empty document. Reading starts from the text the target already holds,
// so new text follows it and format positions count from its beginning.
LRtfControlStreamParser::LRtfControlStreamParser(const char* rtf, LFormattedText& target)
    : rtf_(rtf ? rtf : ""), target_(target), text_(target.GetText()) {}

bool LRtfControlStreamParser::Parse() {
  bool ok = true;
  for (;;) {
    char c = rtf_[pos_];
    // Comes before the check for the end of the input, so that an escape cut off after \' is
    // damage and not a normal end. The second digit is looked at only when the first is valid,
    // which keeps the read inside the string.
    if (hexMode_) {
      if (!IsHexDigit(c) || !IsHexDigit(rtf_[pos_ + 1])) {
        ok = false;
        break;
      }
      hexMode_ = 0;
      uint32_t byte = uint32_t(HexValue(c) * 16 + HexValue(rtf_[pos_ + 1]));
      pos_ += 2;
      ApplyCode(FromWindows1252(byte));
      continue;
    }
    if (c == 0) break;
    if (pendingSkip_ > 0 && c != '\r' && c != '\n') {
      if (c == '\\' && rtf_[pos_ + 1] == '\'') {
        if (!IsHexDigit(rtf_[pos_ + 2]) || !IsHexDigit(rtf_[pos_ + 3])) {
          ok = false;
          break;
        }
        pos_ += 4;
        --pendingSkip_;
        continue;
      }
      if (c != '\\' && c != '{' && c != '}') {
        ++pos_;
        --pendingSkip_;
        continue;
      }
      // A control word or a group: nothing more stands in for the character.
      pendingSkip_ = 0;
    }
    ++pos_;
    // Bare line ends only lay out the file; breaks in the text come from control words.
    if (c == '\r' || c == '\n') continue;
    if (c == '\\') {
      if (!ParseKeyword()) {
        ok = false;
        break;
      }
    } else if (c == '{') {
      if (!PushState()) {
        ok = false;
        break;
      }
    } else if (c == '}') {
      if (!PopState()) {
        ok = false;
        break;
      }
    } else {
      ApplyByte(static_cast<unsigned char>(c));
    }
  }
  Finish();
  return ok;
}

// Starts just after the backslash. Unknown words are skipped with their number and count as
// success; false means damage.
bool LRtfControlStreamParser::ParseKeyword() {
  char c = rtf_[pos_];
  if (c == 0) return false;
  // A symbol such as \{ is a single character and takes neither a number nor a delimiting space.
  if (!IsLetter(c)) {
    ++pos_;
    char word[2] = {c, 0};
    if (const Symbol* symbol = FindSymbol(word)) ApplyWord(*symbol, false, 0);
    return true;
  }
  char word[32];
  size_t length = 0;
  while (IsLetter(rtf_[pos_])) {
    // Leaves room in the buffer for the terminating zero.
    if (length == 29) return false;
    word[length++] = rtf_[pos_++];
  }
  word[length] = 0;
  bool negative = false;
  // A minus sign belongs to the word only before a digit: "\b-x" turns bold on and adds "-x" to
  // the text.
  if (rtf_[pos_] == '-' && IsDigit(rtf_[pos_ + 1])) {
    negative = true;
    ++pos_;
  }
  bool hasNumber = false;
  uint64_t magnitude = 0;
  int digits = 0;
  while (IsDigit(rtf_[pos_])) {
    // 19 digits always fit in 64 unsigned bits, so the sum cannot overflow; the value is then cut
    // to the signed range before it may be negated.
    if (digits == 19) return false;
    magnitude = magnitude * 10 + uint64_t(rtf_[pos_++] - '0');
    ++digits;
    hasNumber = true;
  }
  // One space ends the word and is swallowed; a second one is text.
  if (rtf_[pos_] == ' ') ++pos_;
  int64_t number = int64_t(std::min<uint64_t>(magnitude, INT64_MAX));
  if (negative) number = -number;
  const Symbol* symbol = FindSymbol(word);
  if (!symbol) return true;
  // Checked before ApplyWord, which makes the font table's vector as long as the number demands.
  if (symbol->kind == Kind::kFormat && symbol->index == kLTextFormatFont && hasNumber &&
      state_.destination == kDestinationFontTable &&
      (number < 0 || number > int64_t(kMaxFontIndex)))
    return false;
  ApplyWord(*symbol, hasNumber, number);
  return true;
}

bool LRtfControlStreamParser::PushState() {
  if (stack_.size() >= kMaxDepth) return false;
  stack_.push_back(state_);
  return true;
}

bool LRtfControlStreamParser::PopState() {
  if (stack_.empty()) return false;
  // Must come before the state changes, so that a lone surrogate is replaced inside its own group
  // and before the formats are restored.
  FlushSurrogate();
  const LRichEditRtfState& outer = stack_.back();
  for (int type = 0; type < 6; ++type)
    if (state_.values[type] != outer.values[type]) AppendFormat(type, outer.values[type]);
  state_ = outer;
  stack_.pop_back();
  return true;
}

void LRtfControlStreamParser::ApplyWord(const Symbol& symbol, bool hasNumber, int64_t number) {
  switch (symbol.kind) {
    case Kind::kFormat:
    case Kind::kFormatValue: {
      int value =
          symbol.kind == Kind::kFormat && hasNumber ? ClampToInt(number) : symbol.defaultValue;
      // Inside the tables and skipped groups format words leave the text's formats alone.
      if (state_.destination == kDestinationText) {
        state_.values[symbol.index] = value;
        AppendFormat(symbol.index, value);
      } else if (state_.destination == kDestinationFontTable && symbol.index == kLTextFormatFont &&
                 hasNumber) {
        fontIndex_ = uint32_t(number);
        if (codePages_.size() <= fontIndex_) codePages_.resize(fontIndex_ + 1);
        codePages_[fontIndex_] = 0;
      }
      break;
    }
    case Kind::kHex:
      // Parse takes the two digits on its next round.
      hexMode_ = 1;
      break;
    case Kind::kUnicode: {
      if (!hasNumber) break;
      // Above 32767 RTF writes the code unit as a negative number.
      int64_t unit = number < 0 ? number + 65536 : number;
      if (unit >= 0 && unit <= 0xFFFF) ApplyCode(uint32_t(unit));
      pendingSkip_ = state_.unicodeSkip;
      break;
    }
    case Kind::kUnicodeSkip:
      state_.unicodeSkip = hasNumber ? int(std::clamp<int64_t>(number, 0, 255)) : 1;
      break;
    case Kind::kDestination:
      state_.destination = symbol.index;
      break;
    case Kind::kCharset:
      // The charset may come before a \f word has made an entry for this font.
      if (codePages_.size() <= fontIndex_) codePages_.resize(size_t(fontIndex_) + 1);
      codePages_[fontIndex_] = LMapCharsetToCodePage(ClampToInt(number));
      break;
    case Kind::kColour: {
      uint8_t byte = uint8_t(uint64_t(number) & 0xFF);
      (symbol.index == 0 ? red_ : symbol.index == 1 ? green_ : blue_) = byte;
      break;
    }
    case Kind::kCharacter:
      ApplyCode(uint32_t(symbol.index));
      break;
  }
}

void LRtfControlStreamParser::ApplyCode(uint32_t code) {
  if (LIsHighSurrogate(code)) {
    FlushSurrogate();
    highSurrogate_ = code;
    return;
  }
  if (LIsLowSurrogate(code)) {
    code = highSurrogate_ ? LUTF16JoinSurrogates(highSurrogate_, code) : kLReplacementCharacter;
    highSurrogate_ = 0;
  } else {
    FlushSurrogate();
  }
  ApplyText(code, false);
}

void LRtfControlStreamParser::ApplyByte(unsigned char byte) {
  FlushSurrogate();
  ApplyText(byte, true);
}

void LRtfControlStreamParser::FlushSurrogate() {
  if (!highSurrogate_) return;
  highSurrogate_ = 0;
  ApplyText(kLReplacementCharacter, false);
}

void LRtfControlStreamParser::ApplyText(uint32_t code, bool raw) {
  char bytes[4];
  int count = 1;
  // Raw bytes are copied as they are, so UTF-8 in the file passes through; codes from escapes are
  // encoded first.
  if (raw || code < 0x80)
    bytes[0] = char(code);
  else
    count = LUTF8EncodeCharacter(code, bytes);
  switch (state_.destination) {
    case kDestinationFontTable:
      // A semicolon ends the entry. A character that would take the name past 259 bytes is
      // dropped, which leaves space for the zero.
      if (code == ';') {
        EndFontEntry();
      } else if (fontNameLength_ + size_t(count) <= 259) {
        std::memcpy(fontName_ + fontNameLength_, bytes, size_t(count));
        fontNameLength_ += size_t(count);
      }
      break;
    case kDestinationColourTable:
      if (code == ';') {
        target_.SetColor(colorCount_++, LGuiColorRef(red_, green_, blue_));
        // Components that the next entry leaves out count as 0.
        red_ = green_ = blue_ = 0;
      }
      break;
    case kDestinationText:
      // Tabs are dropped; so is a zero, which no text can hold.
      if (code == '\t' || code == 0) break;
      text_.append(bytes, size_t(count));
      break;
    default:
      break;
  }
}

void LRtfControlStreamParser::AppendFormat(int type, int value) {
  // The position is the byte length so far, so a format applies from the next character on.
  target_.InsertFormat(uint32_t(text_.size()), type, value);
}

void LRtfControlStreamParser::EndFontEntry() {
  fontName_[fontNameLength_] = 0;
  fontNameLength_ = 0;
  char name[260];
  std::strcpy(name, fontName_[0] ? fontName_ : "Arial");
  uint32_t id = 0;
  char family[260];
  // An installed font is entered under its family name, also when the file names one of its faces;
  // a name that neither lookup knows stays as it was read.
  if (const LMacFontListable* record = LFindInstalledFont(name)) {
    LUTF8CopyCut(name, record->familyName, 259);
  } else if (LGetNamedFontID(id, name, false) && LGetMacFontName(family, id, kLFontNameFamily)) {
    LUTF8CopyCut(name, family, 259);
  }
  // Moving on gives an entry without its own \f number the next index.
  target_.SetFont(fontIndex_++, name);
}

void LRtfControlStreamParser::Finish() {
  FlushSurrogate();
  target_.SetText(text_.c_str());
}
