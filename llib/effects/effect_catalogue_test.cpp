/*
 * Checks the catalogue from outside: which numbers give records, what they are called, and that
 * copies and texts keep an item's settings. Items are compared mainly through the text they save,
 * so a setting that is not written there goes unnoticed by these comparisons. Several tests walk a
 * whole range of numbers and skip those without a record, so a new row is covered without being
 * listed; the total at the end then has to be raised.
 */
#include "llib/effects/effect_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <utility>

#include "llib/effects/effect_item_t.h"
#include "llib/effects/one_parameter_effect_records.h"
#include "llib/effects/sound_effect_records.h"

namespace {

// Returns a string of its own, since the buffer it is read from ends with the function.
std::string Text(const LEffectItem& item) {
  LStringLongTemplate<char> text;
  item.SaveToString(text);
  return text.GetString();
}

// The buffer has exactly the 260 bytes the label function asks for.
std::string Label(int type) {
  char buffer[260];
  LGetEffectLabelTextWithUnits(type, buffer);
  return buffer;
}

TEST(EffectCatalogue, CreatesRecordsByType) {
  // Gaps between the rows, the named type 20 that has no factory, and the numbers just outside the
  // video and sound ranges.
  for (int type : {12, 13, 18, 19, 20, 21, 22, 23, 27, 51, 0, -1, 999, 1000, 1010}) {
    EXPECT_FALSE(LEffectCreate(type)) << type;
  }
  // Every record made gets its type, its defaults and the default preset.
  for (int type = -5; type <= 1100; ++type) {
    LPtr<LEffectItem> item = LEffectCreate(type);
    if (!item) continue;
    EXPECT_EQ(item->GetType(), type);
    EXPECT_STREQ(item->GetPresetName(), "Default Preset");
    // A record without a name would mean a broken row; the reverse, a name without a record, is
    // allowed.
    EXPECT_STRNE(LEffectGetName(type), "") << type;
  }
  LPtr<LEffectItem> blur = LEffectCreate(44);
  ASSERT_TRUE(blur);
  EXPECT_NE(dynamic_cast<LEffectMotionBlur*>(blur.Get()), nullptr);
  // The new item lives until the comparison is done, so the cast still sees a live object.
  EXPECT_NE(dynamic_cast<LEffectSepia*>(LEffectCreate(2).Get()), nullptr);
  EXPECT_NE(dynamic_cast<LSoundEffectPan*>(LEffectCreate(1009).Get()), nullptr);
  EXPECT_NE(dynamic_cast<LSoundEffectReverb*>(LEffectCreate(1008).Get()), nullptr);
}

TEST(EffectCatalogue, NamesLabelsAndKinds) {
  EXPECT_STREQ(LEffectGetName(20), "Time remapping");
  EXPECT_STREQ(LEffectGetName(21), "");
  EXPECT_STREQ(LEffectGetName(6), "Brightness / Contrast / Gamma");
  EXPECT_STREQ(LEffectGetName(1007), "High Pass");
  EXPECT_EQ(Label(24), "Saturation");
  EXPECT_EQ(Label(44), "Time (ms)");
  EXPECT_EQ(Label(25), "Hue (\xC2\xB0)");
  EXPECT_EQ(Label(45), "Direction (\xC2\xB0)");
  EXPECT_EQ(Label(27), "");

  // 12 and 51 have no record and still count as animatable, because the check is a plain range.
  for (int type : {1, 30, 50, 51, 12, 1001, 1009}) EXPECT_TRUE(LIsEffectAnimatable(type)) << type;
  for (int type : {0, 31, 52, 1000, 1002, 1008, 1010}) EXPECT_FALSE(LIsEffectAnimatable(type)) << type;
  for (int type : {1000, 1001, 1010}) EXPECT_TRUE(LIsEffectSoundEffect(type)) << type;
  for (int type : {999, 1011, 2}) EXPECT_FALSE(LIsEffectSoundEffect(type)) << type;
}

TEST(EffectCatalogue, CopiesKeepTextAndPreset) {
  for (int type = 1; type <= 1009; ++type) {
    LPtr<LEffectItem> item = LEffectCreate(type);
    if (!item) continue;
    item->SetPresetName("Mine");
    // Give every record a key, through its own text where it has one parameter.
    if (auto* number = dynamic_cast<LEffectItemT<double>*>(item.Get())) number->AddKey(0.5, 3);
    LPtr<LEffectItem> copy = LEffectCopy(*item);
    ASSERT_TRUE(copy) << type;
    // Equal text alone would not show that the copy has the same class.
    EXPECT_EQ(typeid(*copy), typeid(*item));
    EXPECT_EQ(Text(*copy), Text(*item)) << type;
    EXPECT_STREQ(copy->GetPresetName(), "Mine");
  }

  // An item of another class under a record's type is copied into the record.
  LEffectItemT<double> plain(2, 0, 40, 0, 100);
  // The key makes the text differ from that of a fresh record, so the copy must really have taken
  // it over.
  plain.AddKey(0.5, 60);
  plain.SetPresetName("Warm");
  LPtr<LEffectItem> copy = LEffectCopy(plain);
  ASSERT_TRUE(copy);
  EXPECT_NE(dynamic_cast<LEffectSepia*>(copy.Get()), nullptr);
  EXPECT_EQ(Text(*copy), Text(plain));
  EXPECT_STREQ(copy->GetPresetName(), "Warm");

  // Neither number has a row, so there is no record to copy into.
  EXPECT_FALSE(LEffectCopy(LEffectItem(12)));
  EXPECT_FALSE(LEffectCopy(LEffectItem(0)));
}

}  // namespace

namespace {

// Every record's text reads back into the very same text, with and without
// keys on each of its parameters.
TEST(EffectCatalogue, EveryRecordTextSurvivesLoadAndSave) {
  int records = 0;
  for (int type = 1; type <= 1009; ++type) {
    LPtr<LEffectItem> item = LEffectCreate(type);
    if (!item) continue;
    ++records;
    std::string plain = Text(*item);
    // Two keys on every parameter: nested in a record's fields, or the item's own.
    std::string keyed = plain;
    // The first pair is the percent-encoded form of the second, for parameters nested inside a
    // field. Neither replacement contains the other pair's search text, so the second pass leaves
    // the first one's work alone.
    for (auto [none, two] : {std::pair<std::string, std::string>{"%26keys%3D0", "%26keys%3D2%26position0%3D0.25"
                                                                  "%26value0%3D1%26position1%3D0.75%26value1%3D0"},
                             {"&keys=0", "&keys=2&position0=0.25&value0=1&position1=0.75&value1=0"}}) {
      // Goes on behind the inserted text, not inside it.
      for (size_t at = 0; (at = keyed.find(none, at)) != std::string::npos; at += two.size()) {
        keyed.replace(at, none.size(), two);
      }
    }
    for (const std::string& text : {plain, keyed}) {
      LPtr<LEffectItem> first = LEffectCreate(type);
      EXPECT_TRUE(first->LoadFromString(text.c_str())) << type << " " << text;
      // The first save may spell numbers differently from the text loaded; from then on the text
      // must no longer change.
      std::string saved = Text(*first);
      LPtr<LEffectItem> second = LEffectCreate(type);
      EXPECT_TRUE(second->LoadFromString(saved.c_str())) << type;
      EXPECT_EQ(Text(*second), saved) << type;
      // A record without keys, such as the curves, has a keyed text equal to the plain one. For
      // the others this shows that the keys were loaded and not dropped.
      if (text != plain) {
        EXPECT_NE(saved, plain) << type;
      }
    }
    // Loading into other items must not have changed the defaults of new ones.
    EXPECT_EQ(Text(*LEffectCreate(type)), plain) << type;
  }
  // 41 video records and 9 sound records.
  EXPECT_EQ(records, 50);  // every named type but time remapping
}

}  // namespace
