// LSharedSettingsRecord: a record of the settings store, addressed by a key path. Its
// fields are the keys below the path, its sub-records the folders below it, each a key
// path ending in '/' whose own value is the sub-record's name (its primary key).
// LUserSettingsRecord is one of the current user; LSettingsListIteratorTemplate walks a
// record's sub-records in case-insensitive alphabetical order.
#pragma once

#include "llib/gen/string_long.h"
#include "llib/sys/settings_key_paths.h"
#include "llib/sys/settings_store.h"

class LSharedSettingsRecord {
public:
  // No record: an empty path.
  LSharedSettingsRecord() = default;
  // The record of that name: its path is the name without a closing '/', its primary key
  // the path's last component.
  LSharedSettingsRecord(LSettingsUserRef user, const char* name);
  // The sub-record name of parent: the parent's path, a '/' unless it ends in one, the
  // name and a closing '/'.
  LSharedSettingsRecord(const LSharedSettingsRecord& parent, const char* name);
  LSharedSettingsRecord(const LSharedSettingsRecord& other) { *this = other; }
  LSharedSettingsRecord& operator=(const LSharedSettingsRecord& other);

  void OpenSubRecord(const char* name, LSharedSettingsRecord& record) const;
  // The sub-record's own folder key or a key directly below it exists.
  bool TestSubRecordExists(const char* name) const;
  // Opens the sub-record; when its path has no value yet, creates its folder keys and
  // answers true, otherwise answers false and writes nothing.
  bool CreateSubRecord(const char* name, LSharedSettingsRecord& record) const;
  // The sub-record and every key below it.
  bool DeleteSubRecord(const char* name) const;
  // Renames a stored record, moving its fields (nothing changes when that fails); a
  // record not stored only takes the name.
  void SetPrimaryKey(const char* name);

  // The field's value: at most 259 bytes into 260, or whole.
  bool GetString(const char* key, const char* fallback, char* out) const;
  bool GetString(const char* key, const char* fallback, LStringLongTemplate<char>& out) const;
  // Creates the record's folder keys first.
  bool SetString(const char* key, const char* value) const;
  // False when the text begins with '0'; the default when it is missing or empty.
  bool GetBool(const char* key, bool fallback) const;
  bool SetBool(const char* key, bool value) const { return SetString(key, value ? "1" : "0"); }

  LSettingsUserRef GetUser() const { return user_; }
  const char* GetPrimaryKey() const { return primaryKey_.GetString(); }
  // Paths are kept whole: a deep record with long names is never cut to another's path.
  const char* GetPath() const { return path_.GetString(); }
  bool IsValid() const { return !path_.IsEmpty(); }
  void Clear();

private:
  LSettingsUserRef user_ = kLSettingsCurrentUser;
  LStringLongTemplate<char> primaryKey_;
  LStringLongTemplate<char> path_;
};

class LUserSettingsRecord : public LSharedSettingsRecord {
public:
  LUserSettingsRecord() = default;
  explicit LUserSettingsRecord(const char* name) : LSharedSettingsRecord(kLSettingsCurrentUser, name) {}
  LUserSettingsRecord(const LSharedSettingsRecord& parent, const char* name) : LSharedSettingsRecord(parent, name) {}
};

// The direct sub-records of parent's sub-record name, in case-insensitive alphabetical
// order: made on the first, Next moves on; at the end the current record has no path.
template <class R>
class LSettingsListIteratorTemplate {
public:
  LSettingsListIteratorTemplate(const LSharedSettingsRecord& parent, const char* name) : parent_(parent, name) {
    Step("");
  }

  bool Next() { return Step(name_.GetString()); }
  bool IsValid() const { return current_.IsValid(); }
  const char* GetName() const { return name_.GetString(); }
  const R& GetRecord() const { return current_; }
  R& GetRecord() { return current_; }

private:
  bool Step(const char* after) {
    LStringLongTemplate<char> next;
    if (!parent_.IsValid() || !_LSettingPlistGetNextKey(parent_.GetUser(), parent_.GetPath(), after, next)) {
      name_ = "";
      current_.Clear();
      return false;
    }
    name_ = next;
    current_ = R(parent_, name_.GetString());
    return true;
  }

  R parent_;
  LStringLongTemplate<char> name_;
  R current_;
};
