#include "llib/effects/effect_field_table.h"

#include <climits>
#include <cstdio>

#include "llib/gen/number_text.h"

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// "prefix%d" into a buffer that holds any prefix the readers use.
class IndexedName {
public:
  IndexedName(const char* prefix, int index) { std::snprintf(name_, sizeof name_, "%s%d", prefix, index); }
  operator const char*() const { return name_; }

private:
  char name_[64];
};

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

bool LEffectIsIntegerText(const char* text) {
  const char* p = text;
  while (IsBlank(*p)) ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (*p < '0' || *p > '9') return false;
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > 1LL + INT_MAX) return false;
  }
  if (negative) value = -value;
  return *p == 0 && value >= INT_MIN && value <= INT_MAX;
}

LEffectFieldTable::LEffectFieldTable(const char* text) {
  if (!text || !*text) return;
  table_.LoadHTTPString(text);
  // Every field is one '&'-separated pair of the text, so this bounds their count.
  fields_ = 1;
  for (const char* p = text; *p; ++p) {
    if (*p == '&' && fields_ < INT_MAX) ++fields_;
  }
}

const char* LEffectFieldTable::Find(const char* prefix, int index) const {
  return table_.GetParm(IndexedName(prefix, index), nullptr);
}

const char* LEffectFieldTable::GetText(const char* prefix, int index) const {
  return table_.GetParm(IndexedName(prefix, index), "");
}

int LEffectFieldTable::GetInt(const char* name, int fallback) {
  const char* text = Find(name);
  if (!text || !*text) return fallback;
  if (!LEffectIsIntegerText(text)) damaged_ = true;
  return table_.GetInt(name, fallback);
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

double LEffectFieldTable::GetNumber(const char* prefix, int index) {
  return GetNumber(IndexedName(prefix, index));
}

int LEffectFieldTable::GetCount(const char* name) {
  int count = GetInt(name, 0);
  if (count < 0) {
    damaged_ = true;
    return 0;
  }
  if (count > fields_) {
    damaged_ = true;
    return fields_;
  }
  return count;
}
