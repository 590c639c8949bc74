/*
 * Turns JSON text into a tree of LJSONValue and answers lookups in it. LJSONValue::Read hands the
 * text to an LJSONReader, whose loop keeps a stack of open containers where a recursive reader
 * would call itself, and whose position at a fault goes into the error message. The text must end
 * with a zero byte: it fits nothing the grammar expects inside a value, so it ends each step
 * there. Lookups hand out pointers into the tree, which hold until the value is read again or
 * destroyed.
 */
#include "llib/net/json_value.h"

#include <stdlib.h>
#include <string.h>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Expects a code point up to 0x10FFFF that is no surrogate, which ReadString ensures. For 0x20AC
// the third branch gives 0xE2 0x82 0xAC.
void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | (code >> 18));
    out += char(0x80 | ((code >> 12) & 0x3F));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

// The length of the well-formed UTF-8 sequence at p (its lead byte from 0x80); 0 when none.
size_t Utf8SequenceLength(const unsigned char* p) {
  const unsigned char c = p[0];
  size_t n;
  unsigned code;
  // 0xC0 and 0xC1 are no lead bytes here because they could only begin overlong forms, and those
  // above 0xF4 would lead beyond 0x10FFFF.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    code = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    code = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    code = c & 0x07;
  } else {
    return 0;
  }
  for (size_t i = 1; i < n; ++i) {
    // The terminator is no continuation byte either, so a sequence cut off by the end of the text
    // stops here and nothing behind it is read.
    if ((p[i] & 0xC0) != 0x80) return 0;
    code = (code << 6) | (p[i] & 0x3F);
  }
  // Refuses what the lead byte alone does not show: overlong forms (0xE0 0x80 0xAF gives 0x2F,
  // below 0x800), surrogates and values above 0x10FFFF.
  if ((n == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
      (n == 4 && (code < 0x10000 || code > 0x10FFFF)))
    return 0;
  return n;
}

}  // namespace

class LJSONReader {
public:
  explicit LJSONReader(const char* text) : start_(text), p_(text) {}

  // False at the first fault, with p_ on it.
  bool Read(LJSONValue& root) {
    // The containers being filled, outermost first; each is the last item of the one before.
    std::vector<LJSONValue*> open;
    LJSONValue* slot = &root;
    for (;;) {
      SkipSpace();
      if (!ReadValueStart(*slot)) return false;
      if (slot->type_ == LJSONValue::kArray || slot->type_ == LJSONValue::kObject) {
        // Tested before the push, so 256 open containers pass and the next one is refused, even if
        // it is empty. The limit also bounds the recursion with which the nested vectors are later
        // destroyed.
        if (open.size() >= kLJSONMaximumDepth) return false;
        open.push_back(slot);
        SkipSpace();
        const char close = slot->type_ == LJSONValue::kArray ? ']' : '}';
        if (*p_ == close) {
          ++p_;
          open.pop_back();
        } else {
          slot = NextSlot(*slot);
          if (!slot) return false;
          continue;
        }
      }
      // A value is complete: close what ends here, or go on to the next item.
      for (;;) {
        if (open.empty()) {
          SkipSpace();
          // The root is complete: only white space may stand between it and the terminator.
          return *p_ == 0;
        }
        LJSONValue& container = *open.back();
        SkipSpace();
        const char close = container.type_ == LJSONValue::kArray ? ']' : '}';
        if (*p_ == ',') {
          ++p_;
          // A comma demands another item. In "[1,]" the bracket is then tried as a value and
          // fails; in an object NextSlot misses the opening quote.
          slot = NextSlot(container);
          if (!slot) return false;
          break;
        }
        if (*p_ != close) return false;
        ++p_;
        // The closed container is now itself a complete value, so the loop goes round again for
        // its parent: "[[1]]" closes two levels in two rounds.
        open.pop_back();
      }
    }
  }

  size_t Offset() const { return size_t(p_ - start_); }

private:
  void SkipSpace() {
    while (IsSpace(*p_)) ++p_;
  }

  // A new item of the container, for an object with its name and colon read.
  LJSONValue* NextSlot(LJSONValue& container) {
    // Growing the vector may move the earlier items. That is harmless because those are complete,
    // and the open stack points only to this container and the ones around it.
    container.items_.emplace_back();
    LJSONValue* item = &container.items_.back();
    if (container.type_ == LJSONValue::kObject) {
      SkipSpace();
      if (*p_ != '"' || !ReadString(item->name_)) return nullptr;
      SkipSpace();
      if (*p_ != ':') return nullptr;
      ++p_;
    }
    return item;
  }

  // Does not look at what follows the word: in "[truex]" the x is refused by the loop in Read,
  // which expects a comma or a bracket.
  bool ReadWord(const char* word) {
    const size_t n = strlen(word);
    if (strncmp(p_, word, n) != 0) return false;
    p_ += n;
    return true;
  }

  // A scalar whole, or the opening of an array or object.
  bool ReadValueStart(LJSONValue& value) {
    switch (*p_) {
      case '{':
        ++p_;
        value.type_ = LJSONValue::kObject;
        return true;
      case '[':
        ++p_;
        value.type_ = LJSONValue::kArray;
        return true;
      case '"':
        value.type_ = LJSONValue::kString;
        return ReadString(value.text_);
      case 't':
        value.type_ = LJSONValue::kBool;
        value.truth_ = true;
        return ReadWord("true");
      case 'f':
        value.type_ = LJSONValue::kBool;
        // truth_ needs no setting, as the reader fills only fresh values, where it is false.
        return ReadWord("false");
      case 'n':
        return ReadWord("null");
      default:
        // Whatever begins no other value is tried as a number, so stray characters and the end of
        // the text fail in ReadNumber with p_ still on them.
        value.type_ = LJSONValue::kNumber;
        return ReadNumber(value.text_);
    }
  }

  bool ReadDigits() {
    if (*p_ < '0' || *p_ > '9') return false;
    while (*p_ >= '0' && *p_ <= '9') ++p_;
    return true;
  }

  bool ReadNumber(std::string& out) {
    const char* begin = p_;
    if (*p_ == '-') ++p_;
    // A leading zero stands alone: for "01" the number ends after the 0, and Read then refuses the
    // 1.
    if (*p_ == '0') {
      ++p_;
    } else if (!ReadDigits()) {
      return false;
    }
    if (*p_ == '.') {
      ++p_;
      if (!ReadDigits()) return false;
    }
    if (*p_ == 'e' || *p_ == 'E') {
      ++p_;
      if (*p_ == '+' || *p_ == '-') ++p_;
      if (!ReadDigits()) return false;
    }
    // The digits are kept as written, so a long integer loses no precision until GetNumber is
    // asked for it.
    out.assign(begin, size_t(p_ - begin));
    return true;
  }

  bool ReadHex4(unsigned& code) {
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexDigit(p_[i]);
      if (digit < 0) return false;
      code = code * 16 + unsigned(digit);
    }
    p_ += 4;
    return true;
  }

  // From the opening quote; p_ ends behind the closing one.
  bool ReadString(std::string& out) {
    ++p_;
    for (;;) {
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      // Raw control characters are refused, and with them the terminator of a text that ends
      // inside a string.
      if (c < 0x20) return false;
      if (c >= 0x80) {
        const size_t n = Utf8SequenceLength(reinterpret_cast<const unsigned char*>(p_));
        if (n == 0) return false;
        out.append(p_, n);
        p_ += n;
        continue;
      }
      if (c != '\\') {
        out += char(c);
        ++p_;
        continue;
      }
      ++p_;
      // Steps over the byte before knowing it. The default case steps back, so a backslash at the
      // very end leaves p_ on the terminator and not behind it.
      const char escape = *p_++;
      switch (escape) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned code;
          if (!ReadHex4(code)) return false;
          // A low surrogate may only come as the second half of a pair, which the next branch
          // reads.
          if (code >= 0xDC00 && code <= 0xDFFF) return false;
          if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low;
            if (p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!ReadHex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Each half brings ten bits: for d83c and dfac this is 0x10000 + 0xF000 + 0x3AC =
            // 0x1F3AC.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          // A zero would end the text early for every C caller.
          if (code == 0) return false;
          AppendUtf8(out, code);
          break;
        }
        default:
          --p_;
          return false;
      }
    }
  }

  const char* start_;
  const char* p_;
};

// The value is emptied first and filled only from a complete tree, so a failure leaves it null and
// never half read. The text must therefore not belong to this same value.
LProcessResult LJSONValue::Read(LProcessInterface& process, const char* text) {
  *this = LJSONValue();
  if (!text) {
    process.SetError("The answer holds no JSON text.");
    return kLProcessFailed;
  }
  LJSONReader reader(text);
  LJSONValue value;
  if (!reader.Read(value)) {
    process.SetErrorF("The answer is no valid JSON text (fault at byte %zu).", reader.Offset());
    return kLProcessFailed;
  }
  *this = std::move(value);
  return kLProcessCompleted;
}

// Converted anew at each call; 0.0 stands for any other type as well as for a real zero, so
// GetType has to tell them apart.
double LJSONValue::GetNumber() const {
  return type_ == kNumber ? strtod(text_.c_str(), nullptr) : 0.0;
}

// Searches the members in order, so of duplicate names the first one counts.
const LJSONValue* LJSONValue::GetChild(const char* name) const {
  if (type_ != kObject || !name) return nullptr;
  for (const LJSONValue& item : items_)
    if (item.name_ == name) return &item;
  return nullptr;
}

// The buffer must have kLJSONStringSize bytes, as no size is passed. It is ended first, so it is
// valid text on every way out.
bool LJSONValue::GetString(const char* name, char* out) const {
  out[0] = 0;
  const LJSONValue* child = GetChild(name);
  if (!child || (child->type_ != kString && child->type_ != kNumber)) return false;
  size_t n = child->text_.size();
  // n is the first byte left out. If that is a continuation byte the cut lies inside a character,
  // and n goes back to its lead byte, which is then left out too.
  if (n > kLJSONStringSize - 1) {
    n = kLJSONStringSize - 1;
    // Back to the start of a character.
    while (n > 0 && (static_cast<unsigned char>(child->text_[n]) & 0xC0) == 0x80) --n;
  }
  memcpy(out, child->text_.data(), n);
  out[n] = 0;
  return true;
}

bool LJSONValue::GetBool(const char* name, bool fallback) const {
  const LJSONValue* child = GetChild(name);
  return child && child->type_ == kBool ? child->truth_ : fallback;
}
