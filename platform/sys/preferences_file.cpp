#include "platform/sys/preferences_file.h"

#include <cstdlib>

namespace platform::sys {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

constexpr char kHex[] = "0123456789abcdef";

void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          out += "\\x";
          out += kHex[byte >> 4];
          out += kHex[byte & 15];
        } else {
          out += c;
        }
    }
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
    auto x = static_cast<unsigned char>(Lower(a[i])), y = static_cast<unsigned char>(Lower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool HasPrefixIgnoringCase(std::string_view key, std::string_view prefix) {
  return key.size() >= prefix.size() && ComparePreferenceKeysIgnoringCase(key.substr(0, prefix.size()), prefix) == 0;
}

bool PreferenceKeyOrder::operator()(std::string_view a, std::string_view b) const {
  int folded = ComparePreferenceKeysIgnoringCase(a, b);
  return folded != 0 ? folded < 0 : a < b;
}

std::string EncodePreferences(const PreferenceMap& values) {
  std::string out;
  size_t size = kPreferencesFileHeader.size() + 1;
  for (const auto& [key, value] : values) size += key.size() + value.size() + 2;
  out.reserve(size + size / 16);
  out += kPreferencesFileHeader;
  out += '\n';
  for (const auto& [key, value] : values) {
    AppendEscaped(out, key);
    out += '\t';
    AppendEscaped(out, value);
    out += '\n';
  }
  return out;
}

PreferencesFileState DecodePreferences(std::string_view text, PreferenceMap& values) {
  values.clear();
  if (text.empty()) return PreferencesFileState::kWhole;
  PreferencesFileState state = PreferencesFileState::kWhole;

  constexpr std::string_view kFormat = "# qumara-preferences ";
  size_t firstEnd = text.find('\n');
  std::string_view first = text.substr(0, firstEnd);
  if (first.substr(0, kFormat.size()) == kFormat) {
    std::string version(first.substr(kFormat.size()));
    char* end = nullptr;
    long number = strtol(version.c_str(), &end, 10);
    if (end == version.c_str() || *end != 0 || number < 1) {
      state = PreferencesFileState::kDamaged;
    } else if (number > 1) {
      return PreferencesFileState::kUnknown;
    }
    text.remove_prefix(firstEnd == std::string_view::npos ? text.size() : firstEnd + 1);
  } else {
    // No header: whatever lines can be read are kept; the rest is damage.
    state = PreferencesFileState::kDamaged;
  }

  std::string key, value;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // The last line of a file cut short has no line end: it may be incomplete.
    if (end == std::string_view::npos) {
      state = PreferencesFileState::kDamaged;
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos || !Unescape(line.substr(0, tab), key) ||
        !Unescape(line.substr(tab + 1), value)) {
      state = PreferencesFileState::kDamaged;
      continue;
    }
    values.insert_or_assign(key, value);
  }
  return state;
}

}  // namespace platform::sys
