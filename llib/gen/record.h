// LRecord: a set of named text fields (export presets, settings records) that may be
// bound to a store, which writes it back when it changed. Its text form is one line of
// URL-encoded name=value pairs joined by '&'. Saving merges with what the store holds,
// so two holders that change different fields keep each other's work.
#pragma once

#include <cstdint>

#include "llib/gen/owning_list.h"
#include "llib/gen/owning_ptr.h"
#include "llib/gen/string_long.h"
#include "llib/gen/string_short.h"

class LRecord;

// One field; changed when the program set it since the record was loaded or saved.
class LRecordField : public LListable {
public:
  static constexpr size_t kMaxNameBytes = 63;

  LRecordField(const char* name, const char* value, bool changed);

  const char* GetName() const { return name_; }
  const LStringLongTemplate<char>& GetValue() const { return value_; }
  bool IsChanged() const { return changed_; }

private:
  friend class LRecord;

  char name_[kMaxNameBytes + 1];
  LStringLongTemplate<char> value_;
  bool changed_;
};

// What a record is bound to: the store that saves it.
class LRecordStore {
public:
  virtual ~LRecordStore() = default;
  virtual bool Save(LRecord& record) = 0;
};

class LRecord {
public:
  LRecord() = default;
  // A bound record that changed saves itself first.
  virtual ~LRecord();
  LRecord(const LRecord&) = delete;
  LRecord& operator=(const LRecord&) = delete;

  // The value, else the default; cut at 259 bytes into buffer (260).
  void GetString(const char* name, const char* fallback, char* buffer) const;
  // The value as a decimal integer (text without digits reads as 0); the default when
  // the field is missing.
  int GetInt(const char* name, int fallback) const;
  bool GetBool(const char* name, bool fallback) const { return GetInt(name, fallback ? 1 : 0) != 0; }
  // The same value again changes nothing; otherwise the field (added at the end when
  // new) and the record are marked changed.
  void SetString(const char* name, const char* value);
  void SetInt(const char* name, int value);
  const LRecordField* FindField(const char* name) const;

  // Saves a bound record that changed and lets go of the store; then empties the names,
  // the fields and the changed flag.
  void Invalidate();

  // Binds the record to its store (taking it over); null unbinds.
  void Bind(LRecordStore* store) { store_.Assign(store); }
  bool IsBound() const { return static_cast<bool>(store_); }
  bool IsChanged() const { return changed_; }

  const char* GetName() const { return name_.GetString(); }
  void SetName(const char* name);
  const char* GetStoredName() const { return storedName_.GetString(); }
  void SetStoredName(const char* name);

  // The text form: every field as name=value, both URL-encoded, joined by '&'.
  void BuildText(LStringLongTemplate<char>& text) const;
  // Replaces the fields with those of a text form; none is marked changed. A pair
  // without a name is skipped; names are cut at 63 bytes.
  void LoadText(const char* text);
  // Takes in a text form saved by someone else: a field this record changed keeps its
  // value, any other takes the text's, and fields the record lacks are added.
  void MergeText(const char* text);
  // After a save: no field counts as changed (the record's own flag stays).
  void ClearFieldChanges();

  const LList<LRecordField>& GetFields() const { return fields_; }

private:
  LRecordField* Find(const char* name) const;
  template <typename Use> static void ParseText(const char* text, Use use);

  LPtr<LRecordStore> store_;
  LStringShortTemplate<char> name_;
  LStringShortTemplate<char> storedName_;
  bool changed_ = false;
  LList<LRecordField> fields_;
};
