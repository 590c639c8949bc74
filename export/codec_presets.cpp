#include "export/codec_presets.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "llib/gen/utf8_text.h"

// One store for each data folder that the environment named at a call (only tests change
// it, giving each test a home of its own), kept for the whole run.
LCodecPresetsDB& LCodecPresetsDB::GetInstance() {
  static std::mutex mutex;
  static auto* stores = new std::map<std::string, std::unique_ptr<LCodecPresetsDB>>;
  LFilePathBuffer folder;
  const std::string key = LFile::GetUserDataFolderApp(folder) ? folder : "";
  std::lock_guard<std::mutex> hold(mutex);
  std::unique_ptr<LCodecPresetsDB>& store = (*stores)[key];
  if (store == nullptr) store = std::make_unique<LCodecPresetsDB>();
  return *store;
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
