#include "project/effect_preset_store.h"

#include <cstring>
#include <string_view>

#include "llib/effects/effect_item.h"

bool QMEffectPresetStoreSettings::IsStoredPreset(const LEffectItem& effect) const {
  const char* name = effect.GetPresetName();
  // "Custom" is what the loader names an effect of no preset; a preset of that name
  // stored by hand must not revive it.
  if (name[0] == '\0' || strchr(name, '/') != nullptr || strcmp(name, "Custom") == 0) return false;
  auto& ofType = read_[effect.GetType()];
  auto at = ofType.find(std::string_view(name));
  if (at == ofType.end()) {
    LStringLongTemplate<char> stored;
    at = ofType.emplace(name, std::string()).first;
    if (LEffectItem::LoadPreset(effect.GetType(), name, stored)) at->second.assign(stored.GetString(), stored.GetLength());
  }
  if (at->second.empty()) return false;
  // Both sides are the writer's locale-free text, so a byte comparison is exact.
  effect.SaveToString(own_);
  return at->second.size() == own_.GetLength() && memcmp(at->second.data(), own_.GetString(), own_.GetLength()) == 0;
}
