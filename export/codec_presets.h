// Output presets: named, stored output settings. A preset list ("ComputerPresets",
// "PortablePresets", ...) is a folder in the program's data folder, a preset one record
// file in it named by its URL-encoded key (".dat"), holding the output type as "Type" and
// the fields that the output settings write into a preset record. Fields an older record
// holds stay in its file.
#pragma once

#include "llib/gen/record.h"
#include "llib/media/video_output_settings.h"
#include "llib/unix/file_store.h"

// The one store of presets of the user's data folder, made on first use.
class LCodecPresetsDB : public LFileStoreDataStoreAppFolder {
public:
  static LCodecPresetsDB& GetInstance();
};

class LCodecPresetRecord : public LRecord {
public:
  // The settings' preset fields and their type as "Type".
  void SavePreset(const LVideoOutputSettings& settings);
  // "Type" (-1 when missing), then the settings' fields of that type.
  void LoadPreset(LVideoOutputSettings& settings) const;
};

class LCodecPresetsList : public LDataStoreList<LCodecPresetsDB, LCodecPresetRecord> {
public:
  // Opens the list in the store, making its folder when missing.
  explicit LCodecPresetsList(const char* listName);

  const char* GetName() const { return name_; }
  // Writes the preset of that key, made when missing; false when its file could not be
  // written.
  bool SavePreset(const char* key, const LVideoOutputSettings& settings);
  // False, with the settings unchanged, when no preset of that key can be read.
  bool LoadPreset(const char* key, LVideoOutputSettings& settings);

private:
  char name_[260];
};
