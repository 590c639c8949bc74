/*
 * Moves the burn options between the object and the settings store, under the same four keys in
 * both directions, so a key changed in one place must change in the other.
 */
#include "llib/disc/disk_burn_settings.h"

#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"

namespace {
constexpr const char* kSection = "CDRecorder";
}  // namespace

LDiskBurnSettings::LDiskBurnSettings() {
  int stored = LUserSettingGet<int>(kSection, "Drive", kLBurnDriveImageFile);
  drive = (stored >= 0 && stored <= 7) ? stored : kLBurnDriveImageFile;
  eraseCDRW = LUserSettingGet<bool>(kSection, "EraseCDRW", true);
  verifyBurn = LUserSettingGet<bool>(kSection, "VerifyBurn", true);
  ejectWhenDone = LUserSettingGet<bool>(kSection, "CDLoadEject", true);
}

bool LDiskBurnSettings::SaveAsDefaultSettings() const {
  bool ok;
  {
    LSettingsWriteBatch batch;
    ok = LUserSettingSet<int>(kSection, "Drive", drive);
    // The call stands before "&& ok" so that an earlier failure does not keep the remaining
    // options from being stored.
    ok = LUserSettingSet<bool>(kSection, "EraseCDRW", eraseCDRW) && ok;
    ok = LUserSettingSet<bool>(kSection, "VerifyBurn", verifyBurn) && ok;
    ok = LUserSettingSet<bool>(kSection, "CDLoadEject", ejectWhenDone) && ok;
  }
  return ok && LSettingsSynchronize();
}
