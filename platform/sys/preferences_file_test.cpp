/*
 * Holds PreferencesText, which edits a stored text line by line, to a plain map encoded afresh.
 * The first test applies each random change to both the map and the text and compares them after
 * every step. The second runs a table of small files through Load and checks the state, the number
 * of settings and whether the text stays open to editing.
 */
#include "platform/sys/preferences_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using platform::sys::PreferenceMap;
using platform::sys::PreferencesFileState;
using platform::sys::PreferencesText;

std::string Encoded(const PreferenceMap& values) {
  PreferencesText text;
  text.Encode(values);
  return text.GetText();
}

// Edits made in place must give exactly the text that encoding everything gives, for
// keys that differ in case only, need escapes, or land first, last and in between.
TEST(PreferencesText, EditsInPlaceGiveTheTextOfAFreshEncoding) {
  // The fixed seed gives the same keys in the same order on every run, so a step number in a
  // failure can be reached again.
  std::mt19937 random(7);
  const char* const pieces[] = {"a", "B", "b", "/", "Rec/", "x\ty", "\\", "\n", "\xc3\xa9", "Z", "_", "0"};
  PreferenceMap values;
  PreferencesText text;
  ASSERT_EQ(text.Load("", values), PreferencesFileState::kWhole);
  ASSERT_TRUE(text.IsValid());
  for (int step = 0; step < 3000; ++step) {
    std::string key;
    for (int n = 1 + int(random() % 4); n > 0; --n) key += pieces[random() % 12];
    if (random() % 3 == 0) {
      values.erase(key);
      text.Remove(key);
    } else {
      // The step number makes each value new, so a Set that left the old line in place would show.
      std::string value = pieces[random() % 12] + std::to_string(step);
      values.insert_or_assign(key, value);
      text.Set(key, value);
    }
    ASSERT_EQ(text.GetText(), Encoded(values)) << "step " << step << " key " << key;
  }
  // The text read back is kept and gives the same settings.
  PreferenceMap reread;
  PreferencesText loaded;
  ASSERT_EQ(loaded.Load(text.GetText(), reread), PreferencesFileState::kWhole);
  EXPECT_TRUE(loaded.IsValid());
  EXPECT_EQ(reread, values);
}

TEST(PreferencesText, OnlyTheWrittenFormIsKeptForEditing) {
  struct Case {
    const char* text;
    PreferencesFileState state;
    bool kept;
    size_t settings;
  };
  // kept is stricter than state: b before a, a repeated key or a note line still reads as kWhole
  // but is not kept for editing. A last line without its newline counts as damaged and is dropped,
  // so a and b then give one setting.
  const Case cases[] = {
      {"# qumara-preferences 1\na\t1\nb\t2\n", PreferencesFileState::kWhole, true, 2},
      {"# qumara-preferences 1\nb\t2\na\t1\n", PreferencesFileState::kWhole, false, 2},
      {"# qumara-preferences 1\na\t1\na\t2\n", PreferencesFileState::kWhole, false, 1},
      {"# qumara-preferences 1\n# note\na\t1\n", PreferencesFileState::kWhole, false, 1},
      {"# qumara-preferences 1\na\t1\nb\t2", PreferencesFileState::kDamaged, false, 1},
      {"# qumara-preferences 1\nbad\\q\t1\n", PreferencesFileState::kDamaged, false, 0},
      {"a\t1\n", PreferencesFileState::kDamaged, false, 1},
      {"# qumara-preferences x\na\t1\n", PreferencesFileState::kDamaged, false, 1},
      {"# qumara-preferences 3\na\t1\n", PreferencesFileState::kUnknown, false, 0},
      {"# qumara-preferences 1\nk\\x4\t1\n", PreferencesFileState::kDamaged, false, 0},
  };
  for (const Case& c : cases) {
    PreferenceMap values;
    PreferencesText text;
    EXPECT_EQ(text.Load(c.text, values), c.state) << c.text;
    EXPECT_EQ(text.IsValid(), c.kept) << c.text;
    EXPECT_EQ(values.size(), c.settings) << c.text;
  }
}

}  // namespace
