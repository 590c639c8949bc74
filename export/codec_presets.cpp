#include "export/codec_presets.h"

#include "llib/gen/utf8_text.h"

LCodecPresetsDB& LCodecPresetsDB::GetInstance() {
  static LCodecPresetsDB store;
  return store;
}

void LCodecPresetRecord::SavePreset(const LVideoOutputSettings& settings) {
  settings.SavePreset(*this);
  SetInt("Type", settings.GetType());
}

void LCodecPresetRecord::LoadPreset(LVideoOutputSettings& settings) const {
  settings.LoadPreset(GetInt("Type", -1), *this);
}

LCodecPresetsList::LCodecPresetsList(const char* listName)
    : LDataStoreList(LCodecPresetsDB::GetInstance(), listName) {
  LUTF8CopyCut(name_, listName ? listName : "", 259);
}

bool LCodecPresetsList::SavePreset(const char* key, const LVideoOutputSettings& settings) {
  LCodecPresetRecord record;
  OpenAlways(record, key);
  record.SavePreset(settings);
  bool saved = Save(record);
  // Saved once, here: unbound, the record does not save again when it goes.
  record.Bind(nullptr);
  return saved;
}

bool LCodecPresetsList::LoadPreset(const char* key, LVideoOutputSettings& settings) {
  LCodecPresetRecord record;
  if (!Load(key, record)) return false;
  record.LoadPreset(settings);
  return true;
}
