// LEffectItem: the base of every effect a clip's chain holds, video and sound:
// its type number (the catalogue's), the preset it was last set from, and the
// operations the chain, the dialogs and the clip edits apply to it as a whole.
// Whether an item is enabled is computed from its parameters, never stored.
#pragma once

#include <string>
#include <vector>

#include "llib/effects/animation.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/string_long.h"

inline constexpr char kEffectDefaultPresetName[] = "Default Preset";

class LEffectItem : public LListable {
public:
  // Type 0: a parameter inside another item, never an effect of a chain.
  explicit LEffectItem(int type);
  LEffectItem(const LEffectItem& other);
  LEffectItem& operator=(const LEffectItem&) = delete;
  virtual ~LEffectItem() = default;

  int GetType() const { return type_; }

  // Does the item change the picture or sound at all.
  virtual bool IsEnabled() const { return true; }
  // Does it vary over the clip (so its render differs from frame to frame).
  virtual bool IsAnimated() const { return true; }
  // The value at the clip's start becomes the constant of every parameter.
  virtual void ClearAnimation() {}
  // True when the key belonged to the item and was deleted or moved.
  virtual bool DeleteAnimationKey(const LAnimationKeyBase& key) {
    (void)key;
    return false;
  }
  virtual bool MoveAnimationKey(const LAnimationKeyBase& key, double position) {
    (void)key;
    (void)position;
    return false;
  }
  // The item's settings text (URL-encoded name=value pairs) replaces text.
  virtual void SaveToString(LStringLongTemplate<char>& text) const { text = ""; }
  // Reads such a text; what it lacks keeps or takes the defaults. False when
  // part of it was damaged and could not be used (the rest is read).
  virtual bool LoadFromString(const char* text) {
    (void)text;
    return true;
  }
  // Re-timing when the clip is split at x (fraction of the clip) or its
  // length changes; see llib/effects/effect_item_retiming.h.
  virtual void SplitAnimationAtPosition(double position, bool keepBefore) {
    (void)position;
    (void)keepBefore;
  }
  virtual void OffsetAnimationPositions(double offset) { (void)offset; }
  virtual void MultiplyAnimationPositions(double factor) { (void)factor; }

  // The stored presets of a type (named records of the settings store) read
  // and write the item through its settings text and this name.
  const char* GetPresetName() const { return presetName_; }
  // Cut at 259 bytes, at a character boundary.
  void SetPresetName(const char* name);

  // ---- Presets: records "EffectPresets"/type/name in the user's settings, the item's
  // text in "Value"; built-in ones ("BuiltIn") are never changed by the user's operations.
  // Names are at most 259 bytes; a name that is empty or holds '/' (it would name another
  // record) is none. See effect_presets.cpp.
  static bool LoadPreset(int type, const char* name, LStringLongTemplate<char>& text);
  // Loads the preset of the item's type and takes its name; false leaves the item as it was.
  bool LoadPreset(const char* name);
  static bool DoesPresetExist(int type, const char* name);
  // Adds the type's preset names, sorted byte-wise, "Default Preset" first.
  static void GetPresets(int type, std::vector<std::string>& names);
  static bool IsPresetBuiltIn(int type, const char* name);
  static void SavePreset(int type, const char* name, const char* text);
  void SavePreset(const char* name) const;
  static void CopyPreset(int type, const char* from, const char* to);
  static void AddBuiltInPreset(int type, const char* name, const char* text);
  static void DeletePreset(int type, const char* name);
  static void RenamePreset(int type, const char* oldName, const char* newName);

private:
  int type_;
  char presetName_[260];
};
