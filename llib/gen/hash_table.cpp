/*
 * Splits URL-encoded name=value text into fields held in an ordered tree and reads them back as
 * text, int or bool. Loading decodes each pair into two reused work texts and adds a new field
 * without looking for an existing one, so names can repeat. The getters and SetString share one
 * look-up, which settles repeated names in favour of the field added last.
 */
#include "llib/gen/hash_table.h"

#include <climits>
#include <string>

#include "llib/gen/text_decoders.h"
#include "llib/gen/text_functions.h"
#include "llib/gen/utf8_text.h"

namespace {

// A work text that the decoder writes into, reused for every pair.
class WorkText {
public:
  WorkText() { text_.reserve(256); }
  void AddCharacter(char c) { text_.push_back(c); }
  void AddCharacters(const char* text, uint32_t n) { text_.append(text, n); }
  void Clear() { text_.clear(); }
  bool IsEmpty() const { return text_.empty(); }
  // Decoded zero bytes are dropped, so the text ends at its terminator.
  const char* GetString() const { return text_.c_str(); }

private:
  std::string text_;
};

// The range from '\t' to '\r' also takes in line feed, vertical tab and form feed.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// Does not stop at a match but goes on to the right, where a later field of the same name would
// be. With b=2 and then b=3 added, it returns the node holding 3.
LHashTable::Fields::Node* LHashTable::Fields::FindLast(const char* name) const {
  Node* found = nullptr;
  for (Node* node = root; node;) {
    int c = node->key.CompareOrdered(name);
    if (c > 0) {
      node = node->left;
    } else {
      // Fields of one name are added after those there: the last is rightmost.
      if (c == 0) found = node;
      node = node->right;
    }
  }
  return found;
}

// A null name means the empty name, which loading never adds but SetString can.
LStringLongTemplate<char>* LHashTable::Find(const char* name) const {
  Fields::Node* node = fields_.FindLast(name ? name : "");
  return node ? node->value : nullptr;
}

// Each round uses up at least one character, so the loop ends. "a=1&b&=x" gives a as "1" and b as
// "", and skips the last pair; in "a=b=c" the value is "b=c", as only '&' ends a value.
void LHashTable::LoadHTTPStringUTF8(const char* text) {
  if (!text) return;
  WorkText name, value;
  const char* p = text;
  while (*p) {
    name.Clear();
    value.Clear();
    p += LURIDecodeToWriterDirect(name, p, "=&");
    if (*p == '=') ++p;
    p += LURIDecodeToWriterDirect(value, p, '&');
    if (*p == '&') ++p;
    if (!name.IsEmpty()) fields_.Add(LStringLongKey(name.GetString()), new LStringLongTemplate<char>(value.GetString()));
  }
}

void LHashTable::GetString(const char* name, const char* fallback, LStringLongTemplate<char>& value) const {
  const LStringLongTemplate<char>* field = Find(name);
  if (field) {
    value = *field;
  } else {
    value = fallback ? fallback : "";
  }
}

void LHashTable::GetString(const char* name, const char* fallback, char* buffer) const {
  const LStringLongTemplate<char>* field = Find(name);
  LUTF8CopyCut(buffer, field ? field->GetString() : fallback, 259);
}

// The result points into the field's own text, so it may not outlast a change to that field or a
// Clear.
const char* LHashTable::GetParm(const char* name, const char* fallback) const {
  const LStringLongTemplate<char>* field = Find(name);
  return field ? field->GetString() : fallback;
}

int LHashTable::GetInt(const char* name, int fallback) const {
  const LStringLongTemplate<char>* field = Find(name);
  if (!field || field->IsEmpty()) return fallback;
  const char* p = field->GetString();
  while (IsBlank(*p)) ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // One above INT_MAX is kept so that "-2147483648" comes out exactly; the cap also keeps long
    // runs of digits from overflowing value.
    if (value > 1LL + INT_MAX) value = 1LL + INT_MAX;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

bool LHashTable::GetBool(const char* name, bool fallback) const {
  const LStringLongTemplate<char>* field = Find(name);
  if (!field || field->IsEmpty()) return fallback;
  // Leading blanks are not skipped here as they are in GetInt: " 1" is false.
  return field->GetString()[0] == '1';
}

// Earlier fields of the same name keep their values and still appear when iterating.
void LHashTable::SetString(const char* name, const char* value) {
  if (LStringLongTemplate<char>* field = Find(name)) {
    *field = value ? value : "";
  } else {
    fields_.Add(LStringLongKey(name ? name : ""), new LStringLongTemplate<char>(value ? value : ""));
  }
}

const char* LHashTable::ConstIterator::GetData() const {
  const LStringLongTemplate<char>* value = at_.IsValid() ? at_.GetValue() : nullptr;
  return value ? value->GetString() : "";
}
