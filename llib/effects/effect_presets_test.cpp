/*
 * Saves, lists, copies, renames, deletes and loads effect presets through LEffectItem, then reads
 * the store back to see what each call left. Presets are kept per effect type number, and the
 * static calls share one store with an item's own LoadPreset and SavePreset. Two tests use type 12
 * and each expects to find just its own names there, so the store has to be empty when a test
 * starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_item.h"
#include "llib/sys/settings_domain.h"

namespace {

std::vector<std::string> Presets(int type) {
  std::vector<std::string> names;
  LEffectItem::GetPresets(type, names);
  return names;
}

// "(none)" stands for a load that answered false, which keeps it apart from a preset whose text
// was read.
std::string Stored(int type, const char* name) {
  LStringLongTemplate<char> text;
  return LEffectItem::LoadPreset(type, name, text) ? text.GetString() : "(none)";
}

TEST(EffectPresets, TheListIsSortedByteWiseWithTheDefaultFirst) {
  EXPECT_TRUE(Presets(12).empty());
  // Saved out of order on purpose, so the list cannot pass by keeping the order of saving.
  for (const char* name : {"b", "Default Preset", "B", "a"}) LEffectItem::SavePreset(12, name, "value=1.000000&keys=0");
  // Byte order puts 'B' (0x42) before 'a' (0x61). "Default Preset" would come after "B" by its
  // bytes, so its first place is a rule of its own.
  EXPECT_EQ(Presets(12), (std::vector<std::string>{"Default Preset", "B", "a", "b"}));
  EXPECT_TRUE(Presets(13).empty());
}

// A built-in preset outlives every operation of the user's; installing it again refreshes it.
TEST(EffectPresets, BuiltInPresetsCannotBeOverwrittenMovedOrDeleted) {
  LEffectItem::AddBuiltInPreset(24, "Saturated", "value=17.260000&keys=0");
  LEffectItem::SavePreset(24, "Mine", "value=5.000000&keys=0");
  LEffectItem::SavePreset(24, "Saturated", "value=0.000000&keys=0");
  LEffectItem::DeletePreset(24, "Saturated");
  LEffectItem::RenamePreset(24, "Saturated", "Other");
  LEffectItem::CopyPreset(24, "Mine", "Saturated");
  EXPECT_TRUE(LEffectItem::IsPresetBuiltIn(24, "Saturated"));
  // The text tells which call got through: 0.000000 would mean the save did, 5.000000 the copy
  // from "Mine".
  EXPECT_EQ(Stored(24, "Saturated"), "value=17.260000&keys=0");
  EXPECT_FALSE(LEffectItem::DoesPresetExist(24, "Other"));

  // A user preset of a built-in's name becomes the built-in one.
  LEffectItem::AddBuiltInPreset(24, "Mine", "value=54.260000&keys=0");
  EXPECT_TRUE(LEffectItem::IsPresetBuiltIn(24, "Mine"));
  EXPECT_EQ(Stored(24, "Mine"), "value=54.260000&keys=0");
}

TEST(EffectPresets, UserPresetsCopyRenameAndDelete) {
  LEffectItem::SavePreset(16, "Soft", "value=3.000000&keys=0");
  LEffectItem::SavePreset(16, "Hard", "value=-50.000000&keys=0");
  LEffectItem::CopyPreset(16, "Soft", "Hard");  // replaces, never built in
  EXPECT_EQ(Stored(16, "Hard"), "value=3.000000&keys=0");
  EXPECT_FALSE(LEffectItem::IsPresetBuiltIn(16, "Hard"));
  LEffectItem::CopyPreset(16, "Missing", "Copy");
  EXPECT_FALSE(LEffectItem::DoesPresetExist(16, "Copy"));

  LEffectItem::RenamePreset(16, "Soft", "Softer");
  // The renamed preset leaves its old name, so "Soft" must be gone from the list while its text
  // moves to "Softer".
  EXPECT_EQ(Presets(16), (std::vector<std::string>{"Hard", "Softer"}));
  EXPECT_EQ(Stored(16, "Softer"), "value=3.000000&keys=0");
  LEffectItem::DeletePreset(16, "Hard");
  EXPECT_EQ(Presets(16), (std::vector<std::string>{"Softer"}));

  // An empty value loads nothing.
  LEffectItem::SavePreset(16, "Empty", "");
  EXPECT_TRUE(LEffectItem::DoesPresetExist(16, "Empty"));
  // Existing and loading are separate answers: the record is there, yet LoadPreset returns false
  // for it.
  EXPECT_EQ(Stored(16, "Empty"), "(none)");
}

TEST(EffectPresets, AnItemLoadsAPresetAndTakesItsNameOrStaysAsItWas) {
  LPtr<LEffectItem> item = LEffectCreate(24);
  ASSERT_TRUE(item);
  // A name set by hand shows whether the failed load below touches the name as well as the values.
  item->SetPresetName("Custom");
  LStringLongTemplate<char> before, after;
  item->SaveToString(before);
  EXPECT_FALSE(item->LoadPreset("Missing"));
  item->SaveToString(after);
  EXPECT_STREQ(after.GetString(), before.GetString());
  EXPECT_STREQ(item->GetPresetName(), "Custom");

  LEffectItem::SavePreset(24, "Grey", "value=-100.000000&keys=0");
  EXPECT_TRUE(item->LoadPreset("Grey"));
  item->SaveToString(after);
  EXPECT_STREQ(after.GetString(), "value=-100.000000&keys=0");
  EXPECT_STREQ(item->GetPresetName(), "Grey");
  item->SavePreset("Grey again");
  EXPECT_EQ(Stored(24, "Grey again"), "value=-100.000000&keys=0");
  // Saving under a new name writes the item's text but does not rename the item; a successful load
  // does.
  EXPECT_STREQ(item->GetPresetName(), "Grey");
}

// A stored text the item refuses (damaged by hand) is read in part: the item must come back
// whole, keep its name and answer false, for one parameter and for many.
TEST(EffectPresets, AnItemRefusingThePresetsTextStaysAsItWas) {
  struct Case {
    int type;
    const char* good;
    const char* damaged;
  };
  // Each damaged text fails at a different depth. In the first, 7 is readable before the bad
  // position; in the last, brightness 5 is readable before contrast fails. An item that kept what
  // it had read so far would differ from the good text.
  for (const Case& c : {Case{24, "value=-100.000000&keys=0", "value=7.000000&keys=1&position0=x&value0=3"},
                        Case{24, "value=-100.000000&keys=0", "value=abc&keys=0"},
                        Case{6, "brightness=value%3D20.000000%26keys%3D0",
                             "brightness=value%3D5.000000%26keys%3D0&contrast=value%3Dabc%26keys%3D0"}}) {
    LPtr<LEffectItem> item = LEffectCreate(c.type);
    ASSERT_TRUE(item);
    LEffectItem::SavePreset(c.type, "Good", c.good);
    LEffectItem::SavePreset(c.type, "Damaged", c.damaged);
    // The good preset must load first, since its values and its name are what the failed load has
    // to leave in place.
    ASSERT_TRUE(item->LoadPreset("Good"));
    LStringLongTemplate<char> before, after;
    item->SaveToString(before);
    EXPECT_FALSE(item->LoadPreset("Damaged")) << c.damaged;
    item->SaveToString(after);
    EXPECT_STREQ(after.GetString(), before.GetString()) << c.damaged;
    EXPECT_STREQ(item->GetPresetName(), "Good") << c.damaged;
  }
}

// A name is one record: a '/' would write into another type's or preset's record.
TEST(EffectPresets, NamesThatWouldReachAnotherRecordAreRefused) {
  LEffectItem::SavePreset(12, "Fade", "value=1.000000&keys=0");
  for (const char* name : {"", "../13/Fade", "Fade/Value", "a/b"}) {
    LEffectItem::SavePreset(12, name, "value=9.000000&keys=0");
    LEffectItem::AddBuiltInPreset(12, name, "value=9.000000&keys=0");
    // Renaming to a refused name must also leave the source alone; the list after the loop still
    // has to hold "Fade".
    LEffectItem::RenamePreset(12, "Fade", name);
    EXPECT_FALSE(LEffectItem::DoesPresetExist(12, name)) << name;
  }
  EXPECT_EQ(Presets(12), (std::vector<std::string>{"Fade"}));
  EXPECT_EQ(Stored(12, "Fade"), "value=1.000000&keys=0");
  // "../13/Fade" would have turned up under type 13 if the name had been taken as a path.
  EXPECT_TRUE(Presets(13).empty());

  // Long names are cut at 259 bytes on a character boundary, the same way each time.
  std::string longName(258, 'x');
  // Two characters of two bytes each make 262 bytes. A cut at 259 would split the first one after
  // its lead byte, so the name falls back to 258.
  longName += "\xC3\xA9\xC3\xA9";
  LEffectItem::SavePreset(12, longName.c_str(), "value=2.000000&keys=0");
  // Looking up by the uncut name works because saving and loading shorten it alike.
  EXPECT_EQ(Stored(12, longName.c_str()), "value=2.000000&keys=0");
  EXPECT_EQ(Presets(12).back(), std::string(258, 'x'));
}

}  // namespace
