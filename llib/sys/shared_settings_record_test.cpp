/*
 * Checks which keys the record classes and the key-path functions leave in the store. Records do
 * the writing, and Value() then reads full keys straight from the domain, so a path formed wrongly
 * in both writing and reading would still be noticed. Each test writes below a top-level name of
 * its own, which keeps its listings, renames and deletions away from the others' keys.
 */
#include "llib/sys/shared_settings_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/sys/settings_domain.h"
#include "llib/sys/settings_store.h"

namespace {

// What the store holds under a full key, read past the record functions.
std::string Value(const char* fullKey) {
  // The marker sets a key that does not exist apart from one holding an empty text, a difference
  // the key-path test relies on.
  std::string value;
  return LSettingsGetDomain(kLSettingsCurrentUser).Get(fullKey, &value) ? value : "(missing)";
}

TEST(SharedSettingsRecord, WritingAFieldCreatesTheMissingFolderKeysWithTheirNames) {
  // Constructing records only forms paths; nothing is stored until the first SetString below.
  LUserSettingsRecord presets("EffectPresets");
  EXPECT_STREQ(presets.GetPath(), "EffectPresets");
  EXPECT_STREQ(presets.GetPrimaryKey(), "EffectPresets");
  LUserSettingsRecord type(presets, "12");
  LUserSettingsRecord fade(type, "Fade");
  EXPECT_STREQ(fade.GetPath(), "EffectPresets/12/Fade/");
  EXPECT_STREQ(fade.GetPrimaryKey(), "Fade");
  // This single write makes three folder keys, each holding its own name, before the field itself.
  ASSERT_TRUE(fade.SetString("Value", "text of the preset"));
  EXPECT_EQ(Value("EffectPresets/"), "EffectPresets");
  EXPECT_EQ(Value("EffectPresets/12/"), "12");
  EXPECT_EQ(Value("EffectPresets/12/Fade/"), "Fade");
  EXPECT_EQ(Value("EffectPresets/12/Fade/Value"), "text of the preset");

  char text[260];
  EXPECT_TRUE(fade.GetString("Value", "", text));
  EXPECT_STREQ(text, "text of the preset");
  EXPECT_TRUE(presets.TestSubRecordExists("12"));
  EXPECT_TRUE(type.TestSubRecordExists("Fade"));
  // "Value" exists as a field, but its key has no '/' after the name, so it is no sub-record;
  // "Fad" merely begins the name of one.
  EXPECT_FALSE(type.TestSubRecordExists("Value"));
  EXPECT_FALSE(type.TestSubRecordExists("Fad"));

  EXPECT_FALSE(fade.GetBool("BuiltIn", false));
  ASSERT_TRUE(fade.SetBool("BuiltIn", true));
  EXPECT_TRUE(fade.GetBool("BuiltIn", false));
  // Only the leading '0' counts, and a stored text outweighs the default of true.
  ASSERT_TRUE(fade.SetString("BuiltIn", "0 no"));
  EXPECT_FALSE(fade.GetBool("BuiltIn", true));

  // A record of a name with a closing '/' has the same path without it.
  LUserSettingsRecord named("EffectPresets/12/");
  EXPECT_STREQ(named.GetPath(), "EffectPresets/12");
  EXPECT_STREQ(named.GetPrimaryKey(), "12");
}

TEST(SharedSettingsRecord, CreateOnlyWhatIsNotThereAndDeleteEverythingBelow) {
  LUserSettingsRecord root("Creating");
  LSharedSettingsRecord child;
  EXPECT_TRUE(root.CreateSubRecord("One", child));
  EXPECT_STREQ(child.GetPath(), "Creating/One/");
  EXPECT_EQ(Value("Creating/One/"), "One");
  // The record is opened even when the answer is false, so child can be used for the write that
  // follows.
  EXPECT_FALSE(root.CreateSubRecord("One", child));
  ASSERT_TRUE(child.SetString("Field", "x"));
  LSharedSettingsRecord grandChild;
  EXPECT_TRUE(child.CreateSubRecord("Deep", grandChild));
  // The name matches without regard to case and takes the nested "Deep" along. "Creating/" stays,
  // being shorter than the deleted path.
  EXPECT_TRUE(root.DeleteSubRecord("one"));
  EXPECT_EQ(Value("Creating/One/"), "(missing)");
  EXPECT_EQ(Value("Creating/One/Field"), "(missing)");
  EXPECT_EQ(Value("Creating/One/Deep/"), "(missing)");
  EXPECT_EQ(Value("Creating/"), "Creating");
}

TEST(SharedSettingsRecord, SubRecordsAreListedInCaseInsensitiveOrder) {
  LUserSettingsRecord parent("Listing");
  LUserSettingsRecord holder(parent, "Holder");
  // "B" and "b" differ only in case: both are listed, the capital first.
  for (const char* name : {"b", "A", "c", "B"}) {
    LUserSettingsRecord child(holder, name);
    ASSERT_TRUE(child.SetString("Value", name));
  }
  std::vector<std::string> names;
  // The constructor already stands on the first sub-record, so the loop tests before it calls
  // Next.
  for (LSettingsListIteratorTemplate<LUserSettingsRecord> it(parent, "Holder"); it.IsValid(); it.Next()) {
    names.push_back(it.GetName());
    char text[260];
    EXPECT_TRUE(it.GetRecord().GetString("Value", "", text));
    EXPECT_EQ(std::string(text), it.GetName());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "b", "c"}));

  LSettingsListIteratorTemplate<LUserSettingsRecord> empty(parent, "Nothing");
  // With nothing to list the iterator starts at its end, where its record can still be asked for
  // its empty path.
  EXPECT_FALSE(empty.IsValid());
  EXPECT_STREQ(empty.GetRecord().GetPath(), "");
}

TEST(SharedSettingsRecord, RenamingMovesEveryFieldAndLeavesNamesThatOnlyBeginTheSame) {
  LUserSettingsRecord parent("Renaming");
  LUserSettingsRecord fade(parent, "Fade");
  ASSERT_TRUE(fade.SetString("Value", "v"));
  LSharedSettingsRecord deep;
  ASSERT_TRUE(fade.CreateSubRecord("Deep", deep));
  ASSERT_TRUE(deep.SetString("Inner", "i"));
  // "Fader" begins with "Fade" and would be moved too if the rename compared names without the
  // closing '/'.
  LUserSettingsRecord fader(parent, "Fader");
  ASSERT_TRUE(fader.SetString("Value", "other"));

  fade.SetPrimaryKey("Dissolve");
  EXPECT_STREQ(fade.GetPath(), "Renaming/Dissolve/");
  EXPECT_STREQ(fade.GetPrimaryKey(), "Dissolve");
  EXPECT_EQ(Value("Renaming/Dissolve/"), "Dissolve");
  EXPECT_EQ(Value("Renaming/Dissolve/Value"), "v");
  // Only the renamed folder's own value changes; deeper folder keys move but keep their names as
  // values.
  EXPECT_EQ(Value("Renaming/Dissolve/Deep/"), "Deep");
  EXPECT_EQ(Value("Renaming/Dissolve/Deep/Inner"), "i");
  EXPECT_EQ(Value("Renaming/Fade/"), "(missing)");
  EXPECT_EQ(Value("Renaming/Fade/Value"), "(missing)");
  EXPECT_EQ(Value("Renaming/Fader/Value"), "other");

  // A path without its closing '/' renames the folder of that name only.
  LUserSettingsRecord again(parent, "Fade");
  ASSERT_TRUE(again.SetString("Value", "again"));
  LStringLongTemplate<char> renamed;
  // The new path follows the form of the old one, here without a closing '/', while the folder key
  // and the field below it are moved all the same.
  ASSERT_TRUE(_LSettingChangePrimaryKey(kLSettingsCurrentUser, "Renaming/Fade", "Wipe", renamed));
  EXPECT_STREQ(renamed.GetString(), "Renaming/Wipe");
  EXPECT_EQ(Value("Renaming/Wipe/"), "Wipe");
  EXPECT_EQ(Value("Renaming/Wipe/Value"), "again");
  EXPECT_EQ(Value("Renaming/Fader/Value"), "other");
  EXPECT_EQ(Value("Renaming/Fader/"), "Fader");

  LStringLongTemplate<char> newPath;
  // Three refusals: an empty name, a path with no '/' and so no parent, and a name whose '/' would
  // make two components out of one. The new path is still empty after them.
  EXPECT_FALSE(_LSettingChangePrimaryKey(kLSettingsCurrentUser, "Renaming/Dissolve/", "", newPath));
  EXPECT_FALSE(_LSettingChangePrimaryKey(kLSettingsCurrentUser, "NoSlash", "New", newPath));
  EXPECT_FALSE(_LSettingChangePrimaryKey(kLSettingsCurrentUser, "Renaming/Dissolve/", "a/b", newPath));
  EXPECT_STREQ(newPath.GetString(), "");

  // A record not stored only takes the name.
  LUserSettingsRecord unstored(parent, "Unstored");
  // No folder key was ever written for this record, so there is nothing to move and its path keeps
  // the old name.
  unstored.SetPrimaryKey("Named");
  EXPECT_STREQ(unstored.GetPrimaryKey(), "Named");
  EXPECT_STREQ(unstored.GetPath(), "Renaming/Unstored/");
}

TEST(SettingsKeyPaths, PrimaryKeysParentPathsAndRecordSearch) {
  char out[260];
  _LSettingMakePrimaryKeyFromPath(out, "EffectPresets/12/Fade/");
  EXPECT_STREQ(out, "Fade");
  _LSettingMakePrimaryKeyFromPath(out, "Single");
  EXPECT_STREQ(out, "Single");
  // The leading slashes are dropped. The doubled one inside makes a folder with an empty name,
  // "Lead//", whose value is therefore empty; "Three" has no closing '/' and is not made a folder.
  ASSERT_TRUE(_LSettingMakeParentKeyPath(kLSettingsCurrentUser, "//Lead//Two/Three"));
  EXPECT_EQ(Value("Lead//"), "");
  EXPECT_EQ(Value("Lead//Two/"), "Two");
  EXPECT_EQ(Value("Lead//Two/Three"), "(missing)");

  size_t index = 0;
  LStringLongTemplate<char> name;
  // The match, found despite the different case, is the folder key itself, with nothing after the
  // record's name, hence the empty text.
  ASSERT_TRUE(_LSettingFindRecord(kLSettingsCurrentUser, name, index, "lead//", "two"));
  EXPECT_STREQ(name.GetString(), "");
  // Searching on from the next index finds nothing, as no field was stored below "Two".
  EXPECT_FALSE(_LSettingFindRecord(kLSettingsCurrentUser, name, ++index, "lead//", "two"));
}

}  // namespace
