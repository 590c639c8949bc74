// QMEffectPresetStoreSettings: the presets of the user's settings store as the project
// loader tests them: an effect keeps its preset name only while that preset is stored for
// its type and holds the effect's settings text byte for byte.
#pragma once

#include "project/project_load_job.h"

class QMEffectPresetStoreSettings : public QMEffectPresetStore {
public:
  // False for an empty name, one the store cannot hold, "Custom", and whenever the store
  // cannot be read.
  bool IsStoredPreset(const LEffectItem& effect) const override;
};
