// The effect presets of LEffectItem: named records of the user's settings store,
// "EffectPresets"/<type>/<name>, with the item's text in "Value" and "BuiltIn" on the
// ones the program installs.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "llib/effects/effect_item.h"
#include "llib/gen/utf8_text.h"
#include "llib/sys/shared_settings_record.h"

namespace {

constexpr char kRoot[] = "EffectPresets";
constexpr char kValue[] = "Value";
constexpr char kBuiltIn[] = "BuiltIn";

// The name as a record name: cut at 259 bytes on a character boundary; false for a name
// that would not name one record of its own.
bool PresetName(const char* name, char (&out)[260]) {
  if (name == nullptr || name[0] == '\0' || strchr(name, '/') != nullptr) return false;
  LUTF8CopyCut(out, name, sizeof out - 1);
  return true;
}

LUserSettingsRecord TypeRecord(int type) {
  char number[16];
  snprintf(number, sizeof number, "%i", type);
  return LUserSettingsRecord(LUserSettingsRecord(kRoot), number);
}

// The preset's record when it is stored.
bool FindPreset(int type, const char* name, LUserSettingsRecord& record) {
  char key[260];
  if (!PresetName(name, key)) return false;
  LUserSettingsRecord parent = TypeRecord(type);
  if (!parent.TestSubRecordExists(key)) return false;
  record = LUserSettingsRecord(parent, key);
  return true;
}

}  // namespace

bool LEffectItem::LoadPreset(int type, const char* name, LStringLongTemplate<char>& text) {
  // The value read straight by its key: a record without one is no preset to load, and
  // the loader asks this of every effect it reads.
  char key[260];
  if (!PresetName(name, key)) return false;
  return LUserSettingsRecord(TypeRecord(type), key).GetString(kValue, "", text) && !text.IsEmpty();
}

bool LEffectItem::LoadPreset(const char* name) {
  LStringLongTemplate<char> text;
  if (!LoadPreset(type_, name, text)) return false;
  LStringLongTemplate<char> before;
  SaveToString(before);
  if (!LoadFromString(text.GetString())) {
    // A refused text was read in part: the item's own text puts it back whole.
    LoadFromString(before.GetString());
    return false;
  }
  SetPresetName(name);
  return true;
}

bool LEffectItem::DoesPresetExist(int type, const char* name) {
  LUserSettingsRecord record;
  return FindPreset(type, name, record);
}

void LEffectItem::GetPresets(int type, std::vector<std::string>& names) {
  char number[16];
  snprintf(number, sizeof number, "%i", type);
  LUserSettingsRecord root(kRoot);
  if (!root.TestSubRecordExists(number)) return;
  bool hasDefault = false;
  for (LSettingsListIteratorTemplate<LUserSettingsRecord> it(root, number); it.IsValid(); it.Next()) {
    if (strcmp(it.GetName(), kEffectDefaultPresetName) == 0)
      hasDefault = true;
    else
      names.emplace_back(it.GetName());
  }
  std::sort(names.begin(), names.end());
  if (hasDefault) names.insert(names.begin(), kEffectDefaultPresetName);
}

bool LEffectItem::IsPresetBuiltIn(int type, const char* name) {
  LUserSettingsRecord record;
  if (!FindPreset(type, name, record)) return false;
  LStringLongTemplate<char> text;
  // Present and not beginning with '0'; an empty field counts as present.
  return record.GetString(kBuiltIn, "", text) && text.GetString()[0] != '0';
}

void LEffectItem::SavePreset(int type, const char* name, const char* text) {
  char key[260];
  if (!PresetName(name, key) || IsPresetBuiltIn(type, key)) return;
  LUserSettingsRecord(TypeRecord(type), key).SetString(kValue, text != nullptr ? text : "");
}

void LEffectItem::SavePreset(const char* name) const {
  LStringLongTemplate<char> text;
  SaveToString(text);
  SavePreset(type_, name, text.GetString());
}

void LEffectItem::CopyPreset(int type, const char* from, const char* to) {
  char target[260];
  LUserSettingsRecord source;
  if (!PresetName(to, target) || IsPresetBuiltIn(type, target) || !FindPreset(type, from, source)) return;
  LStringLongTemplate<char> text;
  source.GetString(kValue, "", text);
  LUserSettingsRecord parent = TypeRecord(type);
  parent.DeleteSubRecord(target);
  LUserSettingsRecord(parent, target).SetString(kValue, text.GetString());
}

void LEffectItem::AddBuiltInPreset(int type, const char* name, const char* text) {
  char key[260];
  if (!PresetName(name, key)) return;
  SavePreset(type, key, text);
  LUserSettingsRecord record(TypeRecord(type), key);
  record.SetString(kBuiltIn, "1");
  record.SetString(kValue, text != nullptr ? text : "");
}

void LEffectItem::DeletePreset(int type, const char* name) {
  char key[260];
  if (!PresetName(name, key) || IsPresetBuiltIn(type, key)) return;
  TypeRecord(type).DeleteSubRecord(key);
}

void LEffectItem::RenamePreset(int type, const char* oldName, const char* newName) {
  char target[260];
  LUserSettingsRecord record;
  if (!PresetName(newName, target) || !FindPreset(type, oldName, record) || IsPresetBuiltIn(type, oldName)) return;
  record.SetPrimaryKey(target);
}
