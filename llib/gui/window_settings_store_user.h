// The settings store as the store of windows' sizes and states: each value is the user's
// setting of that section and key, written through at once like every other setting.
#pragma once

#include "llib/gui/window_settings_store.h"

class LWindowSettingsStoreUser : public LWindowSettingsStore {
public:
  bool GetInt(const char* section, const char* key, int* value) override;
  void SetInt(const char* section, const char* key, int value) override;
  bool GetBool(const char* section, const char* key, bool* value) override;
  void SetBool(const char* section, const char* key, bool value) override;

  // Makes the process-wide instance the store windows use.
  static void Install();
};
