/*
 * Turns record objects into key paths and passes those to the store's functions; an object holds
 * only its user, path and name, never field values. A record opened by name has a path without a
 * closing '/', a sub-record one with it. Both kinds go through the same methods.
 */
#include "llib/sys/shared_settings_record.h"

#include <string>

LSharedSettingsRecord::LSharedSettingsRecord(LSettingsUserRef user, const char* name) : user_(user) {
  std::string path = name ? name : "";
  // Only one '/' is taken off, and "/" alone leaves an empty path, which IsValid() reports as no
  // record.
  if (!path.empty() && path.back() == '/') path.pop_back();
  path_ = path.c_str();
  _LSettingMakePrimaryKeyFromPath(primaryKey_, path_.GetString());
}

LSharedSettingsRecord::LSharedSettingsRecord(const LSharedSettingsRecord& parent, const char* name)
    : user_(parent.user_) {
  path_ = parent.path_;
  uint32_t length = path_.GetLength();
  // "EffectPresets" and "12" give "EffectPresets/12/"; adding "Fade" to that inserts no second
  // '/'.
  if (length == 0 || path_.GetString()[length - 1] != '/') path_.Append("/");
  path_.Append(name ? name : "");
  path_.Append("/");
  primaryKey_ = name ? name : "";
}

LSharedSettingsRecord& LSharedSettingsRecord::operator=(const LSharedSettingsRecord& other) {
  user_ = other.user_;
  primaryKey_ = other.primaryKey_;
  path_ = other.path_;
  return *this;
}

void LSharedSettingsRecord::Clear() {
  primaryKey_ = "";
  path_ = "";
}

void LSharedSettingsRecord::OpenSubRecord(const char* name, LSharedSettingsRecord& record) const {
  // The new record is complete before it is assigned, so record may be the object this is called
  // on.
  record = LSharedSettingsRecord(*this, name);
}

bool LSharedSettingsRecord::TestSubRecordExists(const char* name) const {
  LStringLongTemplate<char> found;
  size_t index = 0;
  return _LSettingFindRecord(user_, found, index, GetPath(), name);
}

bool LSharedSettingsRecord::CreateSubRecord(const char* name, LSharedSettingsRecord& record) const {
  OpenSubRecord(name, record);
  if (_LSettingTestKeyExists(user_, record.GetPath())) return false;
  _LSettingMakeParentKeyPath(user_, record.GetPath());
  return true;
}

bool LSharedSettingsRecord::DeleteSubRecord(const char* name) const {
  LSharedSettingsRecord record(*this, name);
  return _LSettingDeleteSection(user_, record.GetPath());
}

void LSharedSettingsRecord::SetPrimaryKey(const char* name) {
  if (_LSettingTestKeyExists(user_, GetPath())) {
    LStringLongTemplate<char> newPath;
    // Leaving here keeps path and name as they were, still matching the stored keys.
    if (!_LSettingChangePrimaryKey(user_, GetPath(), name, newPath)) return;
    path_ = newPath;
  }
  primaryKey_ = name ? name : "";
}

bool LSharedSettingsRecord::GetString(const char* key, const char* fallback, char* out) const {
  return _LSettingGetString(user_, GetPath(), key, fallback, out);
}

bool LSharedSettingsRecord::GetString(const char* key, const char* fallback, LStringLongTemplate<char>& out) const {
  return _LSettingGetString(user_, GetPath(), key, fallback, out);
}

bool LSharedSettingsRecord::SetString(const char* key, const char* value) const {
  _LSettingMakeParentKeyPath(user_, GetPath());
  return _LSettingSetString(user_, GetPath(), key, value);
}

bool LSharedSettingsRecord::GetBool(const char* key, bool fallback) const {
  LStringLongTemplate<char> text;
  // A stored empty text answers true from GetString, hence the second test. After that only the
  // first character counts: "0 no" is false, "no" is true.
  if (!GetString(key, "", text) || text.IsEmpty()) return fallback;
  return text.GetString()[0] != '0';
}
