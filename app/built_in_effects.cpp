// The presets the effect panels offer before the user has saved any: a "Default Preset"
// for every effect that can be made, and the named presets of fourteen effects.
#include <initializer_list>

#include "app/main_dialog.h"
#include "llib/effects/animation.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_text_writer.h"
#include "llib/sys/settings_store.h"

namespace {

// A position runs from 0 at the clip's start to 1 at its end, so one preset fits clips of every
// length.
struct Key {
  double position, value;
};

// One parameter: its constant and keys (positions as fractions of the clip).
struct Param {
  const char* name;  // null for an effect of one parameter
  // Written to the text even when there are keys: "Fade In and Out" of type 28 stores 50 beside
  // its three keys.
  double constant;
  // The list does not own its keys; their array must outlive it. A function returning a Param can
  // therefore hand out an empty list, as V does, but not one filled from its own locals.
  std::initializer_list<Key> keys;
};

// The type is the number LEffectCreate takes. Names need to differ only within a type: "Spin
// Clockwise" stands under both 30 and 33.
struct Preset {
  int type;
  const char* name;
  std::initializer_list<Param> params;
};

// Lets the animation class write the text, so a preset has the same form as a saved effect. A
// constant of 3 without keys becomes "value=3.000000&keys=0".
void OneParameterText(const Param& param, LStringLongTemplate<char>& text) {
  LAnimation<double> animation(param.constant);
  for (const Key& key : param.keys) animation.AddKey(key.position, key.value);
  animation.SaveToString(text);
}

void PresetText(const Preset& preset, LStringLongTemplate<char>& text) {
  // A nameless single parameter is stored as its bare animation text. A single parameter with a
  // name, such as "amplify", still takes the named form below. Testing the size first also keeps
  // begin() from being read on an empty list.
  if (preset.params.size() == 1 && preset.params.begin()->name == nullptr) {
    OneParameterText(*preset.params.begin(), text);
    return;
  }
  LEffectTextWriter out(text);
  bool first = true;
  for (const Param& param : preset.params) {
    // A buffer of its own for each parameter, as its text must be complete before it is encoded
    // into the outer one.
    LStringLongTemplate<char> one;
    OneParameterText(param, one);
    // The inner text has its own "=" and "&", which would split the outer fields, so they are
    // encoded as %3D and %26. An x of 0.75 becomes "x=value%3D0.750000%26keys%3D0", and a
    // following y is joined on with a plain "&".
    out.Field(param.name, first).Encoded(one.GetString());
    first = false;
  }
}

// One value without keys, of a one-parameter effect.
Param V(double value) { return {nullptr, value, {}}; }

// Smallest at a quarter and three quarters of the clip, where a rotation running evenly between 0
// and 360 stands at 90 or 270. The keys are symmetrical, so both directions of spin share them.
// Defined ahead of kPresets, whose entries copy this list and point at the same array.
const std::initializer_list<Key> kScaledSpin = {{0, 1}, {0.25, 0.56}, {0.5, 1}, {0.75, 0.56}, {1, 1}};

// Parameter names must be spelled and ordered as the effect itself writes them, or the preset does
// not come back unchanged. Stored numbers carry six decimals, so finer values would be lost. A
// type must lie in the ranges AddBuiltInEffects walks, 0 to 50 or 1000 to 1009, for the tests to
// cover it.
const Preset kPresets[] = {
    {6, "Dark", {{"brightness", -75, {}}, {"contrast", 10, {}}, {"gamma", 1.2, {}}}},
    {6, "Bright", {{"brightness", 50, {}}, {"contrast", 75, {}}, {"gamma", 3.14, {}}}},
    {9, "Small Brush", {V(3)}},
    {9, "Medium Brush", {V(6)}},
    {9, "Large Brush", {V(9)}},
    {15, "Minor Pixelation", {V(2)}},
    {15, "Moderate Pixelation", {V(6)}},
    {15, "Major Pixelation", {V(20)}},
    {16, "Smooth", {V(3)}},
    {16, "Smoother", {V(12)}},
    {16, "Smoothest", {V(50)}},
    {16, "Sharp", {V(-12)}},
    {16, "Sharper", {V(-25)}},
    {16, "Sharpest", {V(-50)}},
    {24, "Completely Unsaturated", {V(-100)}},
    {24, "Less Saturated", {V(-12.5)}},
    {24, "Saturated", {V(17.26)}},
    {24, "More Saturated", {V(54.26)}},
    {24, "Completely Saturated", {V(100)}},
    {25, "Normal", {V(0)}},
    {25, "Half Way", {V(190)}},
    {25, "Cycle", {{nullptr, 190, {{0, 0}, {1, 360}}}}},
    {26, "Cool", {V(-32)}},
    {26, "Cooler", {V(-96)}},
    {26, "Coolest", {V(-128)}},
    {26, "Normal", {V(0)}},
    {26, "Warm", {V(32)}},
    {26, "Warmer", {V(96)}},
    {26, "Warmest", {V(128)}},
    {28, "Fade In", {{nullptr, 50, {{0, 0}, {1, 100}}}}},
    {28, "Fade Out", {{nullptr, 50, {{0, 100}, {1, 0}}}}},
    {28, "Fade In and Out", {{nullptr, 50, {{0, 0}, {0.5, 100}, {1, 0}}}}},
    {28, "Fade Out and In", {{nullptr, 50, {{0, 100}, {0.5, 0}, {1, 100}}}}},
    {30, "Spin Clockwise (scaled)",
     {{"positionx", 0, {}}, {"positiony", 0, {}}, {"scale", 1, kScaledSpin}, {"rotation", 0, {{0, 0}, {1, 360}}}}},
    {30, "Spin Clockwise",
     {{"positionx", 0, {}}, {"positiony", 0, {}}, {"scale", 1, {}}, {"rotation", 0, {{0, 0}, {1, 360}}}}},
    {30, "Spin Counter-clockwise",
     {{"positionx", 0, {}}, {"positiony", 0, {}}, {"scale", 1, {}}, {"rotation", 0, {{0, 360}, {1, 0}}}}},
    {30, "Spin Counter-clockwise (scaled)",
     {{"positionx", 0, {}}, {"positiony", 0, {}}, {"scale", 1, kScaledSpin}, {"rotation", 0, {{0, 360}, {1, 0}}}}},
    {33, "Spin Left", {{"x", 0, {}}, {"y", 0, {{0, 0}, {1, 360}}}, {"z", 0, {}}}},
    {33, "Spin Right", {{"x", 0, {}}, {"y", 0, {{0, 360}, {1, 0}}}, {"z", 0, {}}}},
    {33, "Spin Up", {{"x", 0, {{0, 0}, {1, 360}}}, {"y", 0, {}}, {"z", 0, {}}}},
    {33, "Spin Down", {{"x", 0, {{0, 360}, {1, 0}}}, {"y", 0, {}}, {"z", 0, {}}}},
    {33, "Spin Clockwise", {{"x", 0, {}}, {"y", 0, {}}, {"z", 0, {{0, 0}, {1, 360}}}}},
    {33, "Spin Counter-clockwise", {{"x", 0, {}}, {"y", 0, {}}, {"z", 0, {{0, 360}, {1, 0}}}}},
    {33, "Rotate 90 Degrees", {{"x", 0, {}}, {"y", 0, {}}, {"z", 90, {}}}},
    {33, "Rotate 180 Degrees", {{"x", 0, {}}, {"y", 0, {}}, {"z", 180, {}}}},
    {33, "Rotate 270 Degrees", {{"x", 0, {}}, {"y", 0, {}}, {"z", 270, {}}}},
    {34, "16:9 to 4:3 Horizontal", {{"x", 0.75, {}}, {"y", 1, {}}}},
    {34, "4:3 to 16:9 Horizontal", {{"x", 1.34, {}}, {"y", 1, {}}}},
    {34, "Zoom In (close)", {{"x", 1, {{0, 1}, {1, 3}}}, {"y", 1, {{0, 1}, {1, 3}}}}},
    {34, "Zoom In (far)", {{"x", 1, {{0, 0}, {1, 1}}}, {"y", 1, {{0, 0}, {1, 1}}}}},
    {34, "Zoom Out (close)", {{"x", 1, {{0, 3}, {1, 1}}}, {"y", 1, {{0, 3}, {1, 1}}}}},
    {34, "Zoom Out (far)", {{"x", 1, {{0, 1}, {1, 0}}}, {"y", 1, {{0, 1}, {1, 0}}}}},
    {34, "Quarter Screen", {{"x", 0.5, {}}, {"y", 0.5, {}}}},
    {35, "Slide Up", {{"x", 0, {}}, {"y", 0, {{0, 0}, {1, -100}}}}},
    {35, "Slide Down", {{"x", 0, {}}, {"y", 0, {{0, 0}, {1, 100}}}}},
    {35, "Slide Left", {{"x", 0, {{0, 0}, {1, -100}}}, {"y", 0, {}}}},
    {35, "Slide Right", {{"x", 0, {{0, 0}, {1, 100}}}, {"y", 0, {}}}},
    {35, "Slide Up Left", {{"x", 0, {{0, 0}, {1, -100}}}, {"y", 0, {{0, 0}, {1, -100}}}}},
    {35, "Slide Up Right", {{"x", 0, {{0, 0}, {1, 100}}}, {"y", 0, {{0, 0}, {1, -100}}}}},
    {35, "Slide Down Left", {{"x", 0, {{0, 0}, {1, -100}}}, {"y", 0, {{0, 0}, {1, 100}}}}},
    {35, "Slide Down Right", {{"x", 0, {{0, 0}, {1, 100}}}, {"y", 0, {{0, 0}, {1, 100}}}}},
    {1001, "Fade In", {{"amplify", 1, {{0, 1}, {1, 100}}}}},
    {1001, "Fade In and Out", {{"amplify", 1, {{0, 1}, {0.499941, 100}, {1, 1}}}}},
    {1001, "Fade Out", {{"amplify", 1, {{0, 100}, {1, 1}}}}},
    {1001, "Fade Out and In", {{"amplify", 1, {{0, 100}, {0.499941, 1}, {1, 100}}}}},
    {1001, "Maximum", {{"amplify", 400, {}}}},
    {1001, "Minimum", {{"amplify", 1, {}}}},
    {1009, "75% Left", {V(-50)}},
    {1009, "75% Right", {V(50)}},
    {1009, "Center", {V(0)}},
    {1009, "Center to Left", {{nullptr, 50, {{0, 0}, {1, -100}}}}},
    {1009, "Center to Right", {{nullptr, 50, {{0, 0}, {1, 100}}}}},
    {1009, "100% Left", {V(-100)}},
    {1009, "Left to Right", {{nullptr, 50, {{0, -100}, {1, 100}}}}},
    {1009, "100% Right", {V(100)}},
    {1009, "Right to Left", {{nullptr, 50, {{0, 100}, {1, -100}}}}},
};

}  // namespace

void MainDialog::AddBuiltInEffects(bool force) {
  if (!force) {
    std::vector<std::string> masks;
    // Type 48 has no entry in kPresets; its default from the loop below serves as the sign of an
    // earlier install. A preset the user saved for that type counts just as well, and then nothing
    // is written.
    LEffectItem::GetPresets(48, masks);
    if (!masks.empty()) return;
  }
  // Over a hundred records: one write of the settings file, not one per field.
  LSettingsWriteBatch batch;
  LStringLongTemplate<char> text;
  // Both ends are included, so 51 numbers are tried in the first range and 10 in the second. A new
  // effect outside them would get no default preset.
  for (int range : {0, 1000}) {
    for (int type = range; type <= range + (range == 0 ? 50 : 9); ++type) {
      LPtr<LEffectItem> item = LEffectCreate(type);
      // Not every number has an effect; one without gets no preset at all.
      if (!item) continue;
      // A newly made effect still has its start values, so its saved text is the default preset.
      item->SaveToString(text);
      LEffectItem::AddBuiltInPreset(type, kEffectDefaultPresetName, text.GetString());
    }
  }
  for (const Preset& preset : kPresets) {
    // The same buffer serves every preset, so its writers must replace the old text and not append
    // to it.
    PresetText(preset, text);
    LEffectItem::AddBuiltInPreset(preset.type, preset.name, text.GetString());
  }
}
