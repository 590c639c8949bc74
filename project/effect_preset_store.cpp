#include "project/effect_preset_store.h"

#include <cstring>

#include "llib/effects/effect_item.h"

bool QMEffectPresetStoreSettings::IsStoredPreset(const LEffectItem& effect) const {
  const char* name = effect.GetPresetName();
  // "Custom" is what the loader names an effect of no preset; a preset of that name
  // stored by hand must not revive it.
  if (name[0] == '\0' || strchr(name, '/') != nullptr || strcmp(name, "Custom") == 0) return false;
  LStringLongTemplate<char> stored;
  if (!LEffectItem::LoadPreset(effect.GetType(), name, stored)) return false;
  // Both sides are the writer's locale-free text, so a byte comparison is exact.
  LStringLongTemplate<char> own;
  effect.SaveToString(own);
  return stored.GetLength() == own.GetLength() && memcmp(stored.GetString(), own.GetString(), own.GetLength()) == 0;
}
