// QMEffectPresetStoreSettings: the presets of the user's settings store as the project
// loader tests them: an effect keeps its preset name only while that preset is stored for
// its type and holds the effect's settings text byte for byte.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "llib/gen/string_long.h"
#include "project/project_load_job.h"

class QMEffectPresetStoreSettings : public QMEffectPresetStore {
public:
  // False for an empty name, one the store cannot hold, "Custom", and whenever the store
  // cannot be read.
  bool IsStoredPreset(const LEffectItem& effect) const override;

private:
  // Each preset is read once: one store serves one load, during which the presets stay as
  // they are, and a project names the same few presets over and over. By type, then name;
  // empty: not stored.
  mutable std::map<int, std::map<std::string, std::string, std::less<>>> read_;
  // The effect's own text, its buffer kept from one effect to the next.
  mutable LStringLongTemplate<char> own_;
};
