/*
 * Turns settings into the text of a preferences file and back: a header line, then one line per
 * setting with the escaped key, a tab and the escaped value, in key order. Parsing fills the map
 * with whatever can be read and tells whether the text is canonical. Only canonical text is kept,
 * with the offset of each line, so that a later change can splice one line instead of encoding
 * everything again. After a load of other text, or an invalidation, Encode has to rebuild the text
 * before Put may edit it.
 */
#include "platform/sys/preferences_file.h"

#include <cstddef>
#include <cstdlib>

namespace platform::sys {

namespace {

// Folds A to Z only, whatever the locale. Bytes of UTF-8 letters stay as they are, so É and é do
// not compare as equal.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

constexpr char kHex[] = "0123456789abcdef";

// Escaping tab and LF keeps them free as separators, and escaping the backslash keeps escapes
// unambiguous. Bytes from 0x80 up pass through, so UTF-8 stays readable.
bool NeedsEscape(unsigned char byte) { return byte < 0x20 || byte == 0x7F || byte == '\\'; }

void AppendEscaped(std::string& out, std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    // Plain runs go in whole; only the bytes that need it are escaped one by one.
    const char* run = p;
    while (p < end && !NeedsEscape(static_cast<unsigned char>(*p))) ++p;
    out.append(run, size_t(p - run));
    if (p == end) break;
    auto byte = static_cast<unsigned char>(*p++);
    char escape[4] = {'\\', 0, 0, 0};
    size_t n = 2;
    switch (byte) {
      case '\\': escape[1] = '\\'; break;
      case '\t': escape[1] = 't'; break;
      case '\n': escape[1] = 'n'; break;
      case '\r': escape[1] = 'r'; break;
      default:
        // Always two digits, since the reader takes exactly two: byte 0x1B splits into 1 and 11
        // and becomes \x1b.
        escape[1] = 'x';
        escape[2] = kHex[byte >> 4];
        escape[3] = kHex[byte & 15];
        n = 4;
    }
    out.append(escape, n);
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// False for an unknown escape, a cut one or a raw control byte.
bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    auto byte = static_cast<unsigned char>(c);
    // The writer never leaves such a byte raw. A second raw tab on a line ends up in the value
    // part and is refused here.
    if (byte < 0x20 || byte == 0x7F) return false;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 'x': {
        // i stands on the 'x', and both digits must lie inside the text: for \x7, of size 3 with i
        // = 1, 3 >= 3 refuses.
        if (i + 2 >= text.size()) return false;
        int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return false;
        out += char(high * 16 + low);
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return true;
}

}  // namespace

int ComparePreferenceKeysIgnoringCase(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so that bytes from 0x80 up sort after ASCII even where char is signed.
    auto x = static_cast<unsigned char>(Lower(a[i])), y = static_cast<unsigned char>(Lower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// An empty prefix matches every key.
bool HasPrefixIgnoringCase(std::string_view key, std::string_view prefix) {
  return key.size() >= prefix.size() && ComparePreferenceKeysIgnoringCase(key.substr(0, prefix.size()), prefix) == 0;
}

// Case is folded first, which keeps all keys sharing a prefix next to each other whatever their
// case. The byte comparison breaks ties, so "Rec" and "rec" remain two keys in a map instead of
// one.
bool PreferenceKeyOrder::operator()(std::string_view a, std::string_view b) const {
  int folded = ComparePreferenceKeysIgnoringCase(a, b);
  return folded != 0 ? folded < 0 : a < b;
}

namespace {

void AppendLine(std::string& out, std::string_view key, std::string_view value) {
  AppendEscaped(out, key);
  out += '\t';
  AppendEscaped(out, value);
  out += '\n';
}

// Reads every setting line of text into values. canonical: the text is exactly what
// encoding values gives (the current header, every line read, keys in order, no line
// other than settings); lineStarts, when given, gets each setting line's offset.
PreferencesFileState Parse(std::string_view whole, PreferenceMap& values, bool& canonical,
                           std::vector<size_t>* lineStarts) {
  values.clear();
  // An empty file is canonical although it has no header; Load supplies one.
  canonical = whole.empty();
  if (lineStarts) lineStarts->clear();
  if (whole.empty()) return PreferencesFileState::kWhole;
  PreferencesFileState state = PreferencesFileState::kWhole;
  std::string_view text = whole;

  constexpr std::string_view kFormat = "# qumara-preferences ";
  size_t firstEnd = text.find('\n');
  std::string_view first = text.substr(0, firstEnd);
  canonical = first == kPreferencesFileHeader && firstEnd != std::string_view::npos;
  if (first.substr(0, kFormat.size()) == kFormat) {
    // strtol needs a terminated string, which a view does not give.
    std::string version(first.substr(kFormat.size()));
    char* end = nullptr;
    long number = strtol(version.c_str(), &end, 10);
    // Refuses a missing number, trailing characters, zero and negatives. A form such as "01" still
    // passes as 1, but the header comparison above has already made the text non-canonical.
    if (end == version.c_str() || *end != 0 || number < 1) {
      state = PreferencesFileState::kDamaged;
    } else if (number > 1) {
      // Returns before any setting line is read, so values stays empty.
      return PreferencesFileState::kUnknown;
    }
    text.remove_prefix(firstEnd == std::string_view::npos ? text.size() : firstEnd + 1);
  } else {
    // No header: whatever lines can be read are kept; the rest is damage.
    state = PreferencesFileState::kDamaged;
  }

  std::string key, value, previous;
  PreferenceKeyOrder order;
  bool any = false;
  while (!text.empty()) {
    size_t start = size_t(text.data() - whole.data());
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // The last line of a file cut short has no line end: it may be incomplete.
    if (end == std::string_view::npos) {
      state = PreferencesFileState::kDamaged;
      continue;
    }
    // Blank lines and comments are no damage, but encoding the map would not reproduce them.
    if (line.empty() || line[0] == '#') {
      canonical = false;
      continue;
    }
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos || !Unescape(line.substr(0, tab), key) ||
        !Unescape(line.substr(tab + 1), value)) {
      state = PreferencesFileState::kDamaged;
      continue;
    }
    // A repeated key fails this strict order too, and its later line wins below. The flag any is
    // needed because an empty previous could itself be a key.
    if (any && !order(previous, key)) canonical = false;
    any = true;
    previous = key;
    if (lineStarts) lineStarts->push_back(start);
    values.insert_or_assign(key, value);
  }
  if (state != PreferencesFileState::kWhole) canonical = false;
  return state;
}

}  // namespace

PreferencesFileState PreferencesText::Load(std::string text, PreferenceMap& values) {
  bool canonical = false;
  // Parse only looks at text, so this must come before the move; the offsets it stores hold for
  // the moved text as well.
  PreferencesFileState state = Parse(text, values, canonical, &starts_);
  valid_ = canonical;
  if (canonical) {
    text_ = std::move(text);
    // Gives Put a header to append after when the file was empty.
    if (text_.empty()) text_ = std::string(kPreferencesFileHeader) + "\n";
  } else {
    Invalidate();
  }
  return state;
}

void PreferencesText::Encode(const PreferenceMap& values) {
  std::string out;
  // A guess from the previous text with some room to grow: 1,600 bytes reserve 1,600 + 100 + 64 =
  // 1,764.
  out.reserve(text_.size() + text_.size() / 16 + 64);
  out += kPreferencesFileHeader;
  out += '\n';
  starts_.clear();
  starts_.reserve(values.size());
  // The map runs in key order, so starts_ comes out sorted by key as well as by offset, which the
  // binary search in Put relies on.
  for (const auto& [key, value] : values) {
    starts_.push_back(out.size());
    AppendLine(out, key, value);
  }
  text_ = std::move(out);
  valid_ = true;
}

void PreferencesText::Invalidate() {
  valid_ = false;
  text_.clear();
  starts_.clear();
}

// The view points into text_ or, for a key with escapes, into scratch, so it lasts only until
// either changes. The first tab is the separator because tabs within keys are escaped.
std::string_view PreferencesText::LineKey(size_t index, std::string& scratch) const {
  size_t start = starts_[index];
  size_t tab = text_.find('\t', start);
  std::string_view escaped(text_.data() + start, tab - start);
  if (escaped.find('\\') == std::string_view::npos) return escaped;
  Unescape(escaped, scratch);
  return scratch;
}

// The end includes the line feed: canonical text has nothing between one setting line and the
// next.
size_t PreferencesText::LineEnd(size_t index) const {
  return index + 1 < starts_.size() ? starts_[index + 1] : text_.size();
}

// Puts in, replaces or, with a null value, removes the line of one key; removing an absent key
// changes nothing. It expects text from Encode or a canonical Load, as it writes no header itself.
void PreferencesText::Put(std::string_view key, const std::string_view* value) {
  // The first line whose key does not order before key.
  PreferenceKeyOrder order;
  std::string scratch;
  size_t low = 0, high = starts_.size();
  while (low < high) {
    size_t middle = (low + high) / 2;
    if (order(LineKey(middle, scratch), key)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  bool found = low < starts_.size() && LineKey(low, scratch) == key;
  if (!found && !value) return;
  size_t at = low < starts_.size() ? starts_[low] : text_.size();
  size_t oldLength = found ? LineEnd(low) - at : 0;
  std::string line;
  if (value) AppendLine(line, key, *value);
  text_.replace(at, oldLength, line);
  // Signed, because a shorter value or a removal moves the later lines back.
  ptrdiff_t shift = ptrdiff_t(line.size()) - ptrdiff_t(oldLength);
  if (found && !value) {
    starts_.erase(starts_.begin() + ptrdiff_t(low));
  } else if (!found) {
    starts_.insert(starts_.begin() + ptrdiff_t(low), at);
    ++low;
  } else {
    ++low;
  }
  // Moves the lines after the edit; low is past the edited line, or on the one that followed a
  // removed line. With lines at 23 and 33, adding the 8 bytes of "Added\t2\n" in front gives 23,
  // 23, 33 and then 23, 31, 41.
  for (size_t i = low; i < starts_.size(); ++i) starts_[i] = size_t(ptrdiff_t(starts_[i]) + shift);
}

}  // namespace platform::sys
