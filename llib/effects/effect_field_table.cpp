#include "llib/effects/effect_field_table.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>

#include "llib/gen/number_text.h"
#include "llib/gen/text_decoders.h"

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// "prefix%d" into a buffer that holds any prefix the readers use.
class IndexedName {
public:
  IndexedName(const char* prefix, int index) {
    size_t n = strnlen(prefix, sizeof name_ - 16);
    std::memcpy(name_, prefix, n);
    *std::to_chars(name_ + n, name_ + sizeof name_ - 1, index).ptr = 0;
  }
  operator const char*() const { return name_; }

private:
  char name_[64];
};

// The decoder's writer, into room made beforehand. The runs it copies are short and lie
// in the text, whose end it knows: sixteen bytes are moved at once where they can be read.
struct Appender {
  char* at;
  const char* textEnd;  // one past the text's terminator
  void AddCharacter(char c) { *at++ = c; }
  void AddCharacters(const char* characters, uint32_t n) {
    if (n <= 16 && textEnd - characters >= 16) {
      std::memcpy(at, characters, 16);
    } else {
      std::memcpy(at, characters, n);
    }
    at += n;
  }
};

uint32_t HashName(const char* name) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) hash = (hash ^ *p) * 16777619u;
  return hash;
}

// The integer as LHashTable::GetInt reads it; true when the whole text is
// one within the range of int.
bool ReadInt(const char* text, int& value) {
  const char* p = text;
  while (IsBlank(*p)) ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  const char* digits = p;
  long long n = 0;
  bool inRange = true;
  for (; *p >= '0' && *p <= '9'; ++p) {
    n = n * 10 + (*p - '0');
    if (n > 1LL + INT_MAX) {
      n = 1LL + INT_MAX;
      inRange = false;
    }
  }
  if (negative) n = -n;
  if (n > INT_MAX) {
    n = INT_MAX;
    inRange = false;
  }
  value = static_cast<int>(n);
  return inRange && p != digits && *p == 0;
}

}  // namespace

bool LEffectIsNumberText(const char* text) {
  const char* p = text;
  while (IsBlank(*p)) ++p;
  if (*p == '-') ++p;
  int digits = 0;
  for (; *p >= '0' && *p <= '9'; ++p) ++digits;
  if (*p == '.') {
    for (++p; *p >= '0' && *p <= '9'; ++p) ++digits;
  }
  return digits > 0 && *p == 0;
}

LEffectFieldTable::LEffectFieldTable(const char* text) {
  if (!text || !*text) return;
  size_t length = std::strlen(text);
  if (length >= UINT32_MAX / 2) {
    damaged_ = true;
    return;
  }
  // Escapes shrink as they are decoded, but each pair adds two zeros: "a&" becomes three
  // bytes, so twice the text is room enough, with sixteen to spare for the moves of
  // sixteen bytes (which a text shorter than them never makes). Every pair but the last
  // takes two bytes.
  char* const base = decoded_.Make(2 * length + 32);
  Field* const fields = fields_.Make(length / 2 + 1);
  Appender appender{base, text + length + 1};
  const char* p = text;
  while (*p) {
    size_t name = size_t(appender.at - base);
    p += llib_text_decoders::Decode(appender, p, [](unsigned char c) { return c == '=' || c == '&'; });
    bool unnamed = size_t(appender.at - base) == name;
    *appender.at++ = 0;
    if (*p == '=') ++p;
    size_t value = size_t(appender.at - base);
    p += LURIDecodeToWriterDirect(appender, p, '&');
    *appender.at++ = 0;
    if (*p == '&') ++p;
    if (unnamed) {
      appender.at = base + name;
      continue;
    }
    fields[fieldCount_++] = {static_cast<uint32_t>(name), static_cast<uint32_t>(value),
                             HashName(base + name)};
  }
  size_t size = 8;
  while (size < fieldCount_ * 2) size *= 2;
  uint32_t* const slots = slots_.Make(size);
  std::fill(slots, slots + size, 0u);
  slotCount_ = size;
  for (uint32_t i = 0; i < fieldCount_; ++i) {
    const Field& field = fields[i];
    for (size_t at = field.hash & (size - 1);; at = (at + 1) & (size - 1)) {
      uint32_t& slot = slots[at];
      // A later field of a name takes the earlier one's place.
      if (slot == 0 || (fields[slot - 1].hash == field.hash &&
                        std::strcmp(base + fields[slot - 1].name, base + field.name) == 0)) {
        slot = i + 1;
        break;
      }
    }
  }
}

const char* LEffectFieldTable::Find(const char* name) const {
  if (slotCount_ == 0) return nullptr;
  uint32_t hash = HashName(name);
  const char* base = decoded_.Get();
  const uint32_t* slots = slots_.Get();
  size_t mask = slotCount_ - 1;
  for (size_t at = hash & mask; slots[at] != 0; at = (at + 1) & mask) {
    const Field& field = fields_.Get()[slots[at] - 1];
    if (field.hash == hash && std::strcmp(base + field.name, name) == 0) return base + field.value;
  }
  return nullptr;
}

const char* LEffectFieldTable::Find(const char* prefix, int index) const { return Find(IndexedName(prefix, index)); }

const char* LEffectFieldTable::GetText(const char* name) const {
  const char* text = Find(name);
  return text ? text : "";
}

const char* LEffectFieldTable::GetText(const char* prefix, int index) const {
  return GetText(IndexedName(prefix, index));
}

bool LEffectFieldTable::GetFlag(const char* name, bool fallback) const {
  const char* text = Find(name);
  return text && *text ? *text == '1' : fallback;
}

int LEffectFieldTable::GetInt(const char* name, int fallback) {
  const char* text = Find(name);
  if (!text || !*text) return fallback;
  int value = 0;
  if (!ReadInt(text, value)) damaged_ = true;
  return value;
}

int LEffectFieldTable::GetInt(const char* prefix, int index, int fallback) {
  return GetInt(IndexedName(prefix, index), fallback);
}

double LEffectFieldTable::GetNumber(const char* name) {
  const char* text = Find(name);
  if (!text) return 0;
  if (!LEffectIsNumberText(text)) damaged_ = true;
  return ttofl(text);
}

double LEffectFieldTable::GetNumber(const char* prefix, int index) { return GetNumber(IndexedName(prefix, index)); }

int LEffectFieldTable::GetCount(const char* name) {
  int count = GetInt(name, 0);
  int most = static_cast<int>(std::min<size_t>(fieldCount_, INT_MAX));
  if (count < 0 || count > most) {
    damaged_ = true;
    return count < 0 ? 0 : most;
  }
  return count;
}
