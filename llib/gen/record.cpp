/*
 * Keeps named text values in list order, with a changed flag on the record and one on each field.
 * Lookups and updates go through Find, so the name cut there decides which field is meant.
 * LoadText and MergeText share ParseText and give it their own rule for each pair. The record's
 * flag decides whether a bound store is called on destruction or Invalidate, the field flags what
 * a merge may overwrite.
 */
#include "llib/gen/record.h"

#include <cstdlib>
#include <cstring>

#include "llib/gen/formatter.h"
#include "llib/gen/text_decoders.h"
#include "llib/gen/text_encoders.h"
#include "llib/gen/text_writers.h"
#include "llib/gen/utf8_text.h"

LRecordField::LRecordField(const char* name, const char* value, bool changed) : value_(value), changed_(changed) {
  LUTF8CopyCut(name_, name, kMaxNameBytes);
}

LRecord::~LRecord() {
  // Members are still intact in the destructor body, so the store can read names and fields; the
  // parts of a derived class are already gone.
  if (store_ && changed_) store_->Save(*this);
}

LRecordField* LRecord::Find(const char* name) const {
  char cut[LRecordField::kMaxNameBytes + 1];
  // Cut as the constructor cuts it, so a 70-byte name still finds its field; names with the same
  // cut share one field.
  LUTF8CopyCut(cut, name, LRecordField::kMaxNameBytes);
  for (const LRecordField& field : fields_) {
    if (!std::strcmp(field.name_, cut)) return const_cast<LRecordField*>(&field);
  }
  return nullptr;
}

const LRecordField* LRecord::FindField(const char* name) const { return Find(name); }

void LRecord::GetString(const char* name, const char* fallback, char* buffer) const {
  const LRecordField* field = Find(name);
  LUTF8CopyCut(buffer, field ? field->value_.GetString() : fallback, 259);
}

int LRecord::GetInt(const char* name, int fallback) const {
  const LRecordField* field = Find(name);
  if (!field) return fallback;
  long value = std::strtol(field->value_.GetString(), nullptr, 10);
  // Where long has 64 bits, 99999999999 arrives whole and is held at INT32_MAX instead of being
  // narrowed by the cast.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int>(value);
}

void LRecord::SetString(const char* name, const char* value) {
  if (!value) value = "";
  LRecordField* field = Find(name);
  if (field) {
    if (field->value_.CompareTo(value) == 0) return;
    field->value_ = value;
    field->changed_ = true;
  } else {
    fields_.AddBottom(new LRecordField(name ? name : "", value, true));
  }
  changed_ = true;
}

void LRecord::SetInt(const char* name, int value) {
  char text[16];
  tplsnprintf(text, sizeof text, "%d", value);
  SetString(name, text);
}

void LRecord::Invalidate() {
  if (store_) {
    // Save receives this record, so it must run before the store is released and the fields are
    // emptied.
    if (changed_) store_->Save(*this);
    store_.reset();
  }
  name_.sprintf("");
  storedName_.sprintf("");
  fields_.Clear();
  changed_ = false;
}

void LRecord::SetName(const char* name) { LUTF8CopyCut(name_.GetBuffer(), name, 259); }

void LRecord::SetStoredName(const char* name) { LUTF8CopyCut(storedName_.GetBuffer(), name, 259); }

void LRecord::BuildText(LStringLongTemplate<char>& text) const {
  LStringLongTemplate<char> built(16384u);
  {
    LStringLongTemplateWriter<char> writer(built);
    bool first = true;
    for (const LRecordField& field : fields_) {
      if (!first) writer.AddCharacter('&');
      first = false;
      LURIEncodeToWriter(writer, field.name_);
      writer.AddCharacter('=');
      LURIEncodeToWriter(writer, field.value_.GetString());
    }
    writer.Terminate();
  }
  text.Assign(built);
}

// Each pass takes one pair: the name ends at '=' or '&', the value only at '&', so a=b=c gives the
// value b=c. For a=1&&b the passes yield a with 1, an empty name that is dropped, and b with an
// empty value.
template <typename Use>
void LRecord::ParseText(const char* text, Use use) {
  if (!text) return;
  LStringLongTemplate<char> name(128u), value(8192u);
  const char* p = text;
  while (*p) {
    name = "";
    value = "";
    {
      LStringLongTemplateWriter<char> writer(name);
      p += LURIDecodeToWriterDirect(writer, p, "=&");
      writer.Terminate();
    }
    name.UpdateLength();
    if (*p == '=') ++p;
    {
      LStringLongTemplateWriter<char> writer(value);
      p += LURIDecodeToWriterDirect(writer, p, '&');
      writer.Terminate();
    }
    value.UpdateLength();
    if (*p == '&') ++p;
    if (!name.IsEmpty()) use(name.GetString(), value.GetString());
  }
}

void LRecord::LoadText(const char* text) {
  fields_.Clear();
  ParseText(text, [this](const char* name, const char* value) {
    // A repeated name overwrites the earlier value, so the last one wins, in the first one's
    // place.
    if (LRecordField* field = Find(name)) {
      field->value_ = value;
    } else {
      fields_.AddBottom(new LRecordField(name, value, false));
    }
  });
}

void LRecord::MergeText(const char* text) {
  ParseText(text, [this](const char* name, const char* value) {
    LRecordField* field = Find(name);
    if (!field) {
      fields_.AddBottom(new LRecordField(name, value, false));
    } else if (!field->changed_) {
      // The field stays unmarked, so a later merge may replace it again.
      field->value_ = value;
    }
  });
}

void LRecord::ClearFieldChanges() {
  for (LRecordField& field : fields_) field.changed_ = false;
}
