/*
 * Installs the built-in presets and checks them from three sides: the exact stored text, a round
 * trip through each effect, and the list a panel shows. Presets and Stored read the preset store
 * through LEffectItem's static calls, the same store AddBuiltInEffects fills. The test of the
 * skipped start needs that store without built-ins from an earlier test, since it expects type 24
 * to have none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/one_parameter_effect_records.h"
#include "ui/effect_item_window_with_slider.h"
#include "ui/effect_panel_test_host.h"
#include "ui/test_dialog_support.h"

namespace {

std::vector<std::string> Presets(int type) {
  std::vector<std::string> names;
  LEffectItem::GetPresets(type, names);
  return names;
}

std::string Stored(int type, const char* name) {
  LStringLongTemplate<char> text;
  // The marker keeps a preset that cannot be loaded apart from one whose stored text is empty.
  return LEffectItem::LoadPreset(type, name, text) ? text.GetString() : "(none)";
}

TEST(BuiltInEffects, TheTextsAreStoredAsTheEffectsWriteThem) {
  MainDialog::AddBuiltInEffects(false);
  struct Row {
    int type;
    const char* name;
    const char* text;
  } rows[] = {
      {24, "Less Saturated", "value=-12.500000&keys=0"},
      {9, "Small Brush", "value=3.000000&keys=0"},
      {34, "16:9 to 4:3 Horizontal", "x=value%3D0.750000%26keys%3D0&y=value%3D1.000000%26keys%3D0"},
      {33, "Rotate 90 Degrees",
       "x=value%3D0.000000%26keys%3D0&y=value%3D0.000000%26keys%3D0&z=value%3D90.000000%26keys%3D0"},
      {33, "Spin Clockwise",
       "x=value%3D0.000000%26keys%3D0&y=value%3D0.000000%26keys%3D0&z=value%3D0.000000%26keys%3D2%26position0%3D0."
       "000000%26value0%3D0.000000%26position1%3D1.000000%26value1%3D360.000000"},
      {28, "Fade In and Out",
       "value=50.000000&keys=3&position0=0.000000&value0=0.000000&position1=0.500000&value1=100.000000&position2=1."
       "000000&value2=0.000000"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Stored(row.type, row.name), row.text) << row.name;
    EXPECT_TRUE(LEffectItem::IsPresetBuiltIn(row.type, row.name)) << row.name;
  }
}

// Every preset is one its effect reads whole and writes back unchanged, so the parameter
// names and the value forms are the records' own.
TEST(BuiltInEffects, EveryPresetIsReadWholeByItsEffect) {
  MainDialog::AddBuiltInEffects(true);
  int presets = 0;
  for (int range : {0, 1000})
    for (int type = range; type <= range + (range == 0 ? 50 : 9); ++type) {
      LPtr<LEffectItem> probe = LEffectCreate(type);
      const std::vector<std::string> names = Presets(type);
      if (!probe) {
        EXPECT_TRUE(names.empty()) << type;  // nothing that no effect could use
        continue;
      }
      // Stops the test here, because front() on an empty list is undefined.
      ASSERT_FALSE(names.empty()) << type;
      EXPECT_EQ(names.front(), "Default Preset") << type;
      for (const std::string& name : names) {
        // A fresh effect for each preset, so that a value left by the one before cannot hide a
        // parameter that was not read.
        LPtr<LEffectItem> item = LEffectCreate(type);
        const std::string text = Stored(type, name.c_str());
        if (text == "(none)") continue;  // a default of an effect without parameters
        EXPECT_TRUE(item->LoadFromString(text.c_str())) << type << " " << name;
        LStringLongTemplate<char> back;
        item->SaveToString(back);
        // A misspelled parameter name would leave the effect's start value in place and show up
        // here as a different text.
        EXPECT_EQ(std::string(back.GetString()), text) << type << " " << name;
        ++presets;
      }
    }
  // Guards against a loop that passes by checking almost nothing. The table holds 76 named
  // presets, so at least five defaults must have been read as well.
  EXPECT_GT(presets, 80);
}

// A start finds them installed by the mask effect's presets; the install step always writes.
TEST(BuiltInEffects, AStartSkipsThemOnceTheMaskHasPresetsAndTheInstallWritesThemAgain) {
  // A preset of the user's own under type 48 is enough to make the unforced call return early.
  LEffectItem::SavePreset(48, "Mine", "");
  MainDialog::AddBuiltInEffects(false);
  EXPECT_TRUE(Presets(24).empty());
  MainDialog::AddBuiltInEffects(true);
  EXPECT_EQ(Presets(24).size(), 6u);  // the default and five named
  EXPECT_EQ(Presets(48).front(), "Default Preset");
}

class BuiltInEffectsInAPanel : public qmtest::EffectPanelTest {};

// The panel offers them as a user meets them: built-ins in reverse, the default last.
TEST_F(BuiltInEffectsInAPanel, TheSaturationPanelListsTheFiveNamedPresetsAndTheDefault) {
  MainDialog::AddBuiltInEffects(true);
  LEffectSaturation saturation;
  auto& panel = Host(std::make_unique<QMEffectItemWindowWithSlider>(dialog_, 700, saturation, ruler_));
  std::vector<std::string> texts;
  ControlRef list = panel.FindControlHandle(QMEffectItemWindowBase::kPresetList);
  ASSERT_NE(list, nullptr);
  // Menu items are counted from 1, and the last index is the count itself.
  for (int item = 1; item <= list->GetMenuItemCount(); ++item)
    texts.push_back(list->IsMenuItemSeparator(item) ? "-" : list->GetMenuItemText(item));
  // The named presets come in reverse alphabetical order, not in the order of the table, and the
  // default follows them although the store lists it first.
  EXPECT_EQ(texts, (std::vector<std::string>{"Saturated", "More Saturated", "Less Saturated", "Completely Unsaturated",
                                             "Completely Saturated", "Default Preset", "-", "Custom"}));
  EXPECT_EQ(panel.GetPresetText(), "Default Preset") << "the start values are the default's";
  panel.PDLSetCurSel(QMEffectItemWindowBase::kPresetList, "Less Saturated");
  // Choosing the entry and reporting the change are separate steps here; the command is what makes
  // the panel load the chosen preset into the effect.
  panel.Command(QMEffectItemWindowBase::kCmPresetChanged, 0);
  EXPECT_DOUBLE_EQ(saturation.GetConstant(), -12.5);
  // The edit field shows two decimals, while the stored text has six.
  EXPECT_EQ(qmtest::ControlText(panel, QMEffectItemWindowWithSlider::kEdit), "-12.50");
}

}  // namespace
