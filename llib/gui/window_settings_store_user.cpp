/*
 * Adapts the user settings to the window store interface; reads first check that a non-empty text
 * is stored, and Install puts the shared instance in place.
 */
#include "llib/gui/window_settings_store_user.h"

#include "llib/gen/string_long.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"

namespace {

// A missing or empty value is no stored value.
bool HasValue(const char* section, const char* key) {
  LStringLongTemplate<char> text;
  return _LUserSettingGetString(section, key, "", text) && !text.IsEmpty();
}

}  // namespace

// Callers must initialise *value, since it is passed on as the fallback. The check beforehand is
// what lets a missing setting be reported as false.
bool LWindowSettingsStoreUser::GetInt(const char* section, const char* key, int* value) {
  if (!HasValue(section, key)) return false;
  *value = LUserSettingGet<int>(section, key, *value);
  return true;
}

void LWindowSettingsStoreUser::SetInt(const char* section, const char* key, int value) {
  LUserSettingSet<int>(section, key, value);
}

bool LWindowSettingsStoreUser::GetBool(const char* section, const char* key, bool* value) {
  if (!HasValue(section, key)) return false;
  *value = LUserSettingGet<bool>(section, key, *value);
  return true;
}

void LWindowSettingsStoreUser::SetBool(const char* section, const char* key, bool value) {
  LUserSettingSet<bool>(section, key, value);
}

void LWindowSettingsStoreUser::Install() {
  // Never deleted, because SetCurrent keeps only a bare pointer that windows may still use at
  // exit.
  static LWindowSettingsStoreUser& store = *new LWindowSettingsStoreUser;
  LWindowSettingsStore::SetCurrent(&store);
}
