#include "project/effect_preset_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_item_t.h"
#include "project/clip_blank.h"
#include "project/project.h"
#include "project/project_file_open.h"
#include "project/project_file_test_support.h"
#include "project/project_file_write.h"
#include "testsupport/test_support.h"

namespace {

struct Effect {
  int type;
  const char* name;
  double value;  // of a one-parameter effect; NaN leaves the effect as made
};

LPtr<LEffectItem> Make(const Effect& e) {
  LPtr<LEffectItem> item = LEffectCreate(e.type);
  if (item && e.value == e.value) static_cast<LEffectItemT<double>&>(*item).SetConstant(e.value);
  if (item) item->SetPresetName(e.name);
  return item;
}

// A project whose one clip carries the effects, written to a file and opened again through
// the program's opener with the settings store's presets; the loaded effects' names.
// between runs after the save, before the load.
std::vector<std::string> SaveAndOpen(const std::vector<Effect>& effects, void (*between)() = nullptr) {
  qmtest::TempDir dir;
  qmtest::FakeMediaImporter importer;
  QMProject project;
  auto* blank = new QMClipBlank;
  blank->SetDuration(4000);
  blank->SetOut(4000);
  for (const Effect& e : effects) blank->GetEffectChain().AddEffectItem(Make(e));
  project.AddClip(blank);
  LStringLongTemplate<char> text;
  project.SaveToString(text, false, false);
  std::string path = dir.file("effects.qmj");
  QMProjectFileWrite write(path.c_str(), text);
  qmtest::RecordingProcess process;
  EXPECT_EQ(Process(process, write), kLProcessCompleted) << process.error;
  if (between) between();

  QMProject target;
  QMProjectFileOpen open(target, importer, path.c_str());
  const QMEffectPresetStoreSettings presets{};
  open.presets = &presets;
  EXPECT_EQ(Process(process, open), kLProcessCompleted) << process.error;
  std::vector<std::string> names;
  for (const QMClip& clip : target.GetCurrentData()->clips) {
    for (const LEffectItem& effect : clip.GetEffectChain().effects) names.emplace_back(effect.GetPresetName());
  }
  return names;
}

// What the start-up install writes for these two presets.
void InstallBuiltIns() {
  LEffectItem::AddBuiltInPreset(9, "Small Brush", "value=3.000000&keys=0");
  LEffectItem::AddBuiltInPreset(2, kEffectDefaultPresetName, "value=100.000000&keys=0");
}

constexpr double kAsMade = __builtin_nan("");

TEST(EffectPresetStore, AnEffectKeepsItsNameOnlyWhileTheStoredPresetHoldsItsSettings) {
  InstallBuiltIns();
  LEffectItem::SavePreset(9, "Mine", "value=7.000000&keys=0");
  LEffectItem::SavePreset(9, "Gone", "value=9.000000&keys=0");
  LEffectItem::SavePreset(9, "Custom", "value=3.000000&keys=0");
  LEffectItem::SavePreset(9, "a", "value=3.000000&keys=0");
  struct Row {
    Effect effect;
    const char* loaded;
  };
  const std::vector<Row> rows = {
      {{9, "Small Brush", 3}, "Small Brush"},
      {{9, "Small Brush", 4}, "Custom"},
      {{2, kEffectDefaultPresetName, 100}, kEffectDefaultPresetName},
      {{9, "Mine", 7}, "Custom"},  // changed in the store after the save
      {{9, "Gone", 9}, "Custom"},  // deleted after the save
      {{9, "Custom", 3}, "Custom"},
      {{9, "", 3}, "Custom"},
      {{9, "a/b", 3}, "Custom"},
      {{9, "small brush", 3}, "Custom"},  // names are told apart by case
      {{9, "Nothing Stored", 3}, "Custom"},
      {{7, kEffectDefaultPresetName, kAsMade}, "Custom"},  // no record of the type
      {{48, "Anything", kAsMade}, "Anything"},
      {{48, "", kAsMade}, ""},
  };
  std::vector<Effect> effects;
  std::vector<std::string> expected;
  for (const Row& row : rows) {
    effects.push_back(row.effect);
    expected.emplace_back(row.loaded);
  }
  EXPECT_EQ(SaveAndOpen(effects,
                        [] {
                          LEffectItem::SavePreset(9, "Mine", "value=8.000000&keys=0");
                          LEffectItem::DeletePreset(9, "Gone");
                        }),
            expected);
}

// The installer writes its texts under the C locale; a project saved and opened under a
// comma locale holds the same text and still matches.
TEST(EffectPresetStore, ACommaLocaleStillMatchesThePresets) {
  qmtest::CommaDecimalLocale comma;
  ASSERT_TRUE(comma.IsActive());
  LEffectItem::SavePreset(9, "Fine", "value=4.500000&keys=0");
  InstallBuiltIns();
  EXPECT_EQ(SaveAndOpen({{9, "Fine", 4.5}, {9, "Small Brush", 3}, {9, "Fine", 4.25}}),
            (std::vector<std::string>{"Fine", "Small Brush", "Custom"}));
}

// Without a store (a settings folder that cannot be read) every effect but a mask is "Custom"
// and the load goes on.
TEST(EffectPresetStore, AStoreThatCannotBeReadMakesEveryEffectCustom) {
  InstallBuiltIns();
  const char* config = getenv("XDG_CONFIG_HOME");
  ASSERT_NE(config, nullptr);
  std::string kept = config;
  setenv("XDG_CONFIG_HOME", "/proc/no-such-folder", 1);
  std::vector<std::string> names = SaveAndOpen({{9, "Small Brush", 3}, {48, "Mask", kAsMade}});
  setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"Custom", "Mask"}));
}

}  // namespace
