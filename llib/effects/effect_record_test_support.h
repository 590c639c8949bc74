// What the tests of the effect records share: an item's text, the texts of
// one parameter's value, and the check of which operations a parameter of a
// record takes part in (told through the record's own text).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_item.h"

namespace qmtest {

inline std::string Text(const LEffectItem& item) {
  LStringLongTemplate<char> text;
  item.SaveToString(text);
  return text.GetString();
}

// A parameter's text without keys, URL-encoded as a record holds it.
inline std::string Constant(const char* number) { return std::string("value%3D") + number + "%26keys%3D0"; }

// "name=" and a value with two keys, at 0 (1) and at 1 (3).
inline std::string Keyed(const char* name) {
  return std::string(name) +
         "=value%3D0%26keys%3D2%26position0%3D0.000000%26value0%3D1%26position1%3D1.000000%26value1%3D3";
}

// Which operations of a record a parameter with keys takes part in.
struct ParameterRoles {
  int type;
  const char* name;
  bool animated;  // its keys make the record animated
  bool retimed;   // a split moves its keys
  bool cleared;   // ClearAnimation removes its keys
};

inline void ExpectRoles(const ParameterRoles& roles) {
  SCOPED_TRACE(std::to_string(roles.type) + " " + roles.name);
  LPtr<LEffectItem> item = LEffectCreate(roles.type);
  ASSERT_TRUE(item);
  std::string plain = Text(*item);
  ASSERT_TRUE(item->LoadFromString(Keyed(roles.name).c_str()));
  std::string keyed = Text(*item);
  ASSERT_NE(keyed, plain) << "the record has no parameter of that name";
  EXPECT_EQ(item->IsAnimated(), roles.animated);

  LPtr<LEffectItem> split = LEffectCopy(*item);
  split->SplitAnimationAtPosition(0.5, true);
  EXPECT_EQ(Text(*split) != keyed, roles.retimed);

  LPtr<LEffectItem> cleared = LEffectCopy(*item);
  cleared->ClearAnimation();
  EXPECT_EQ(Text(*cleared) != keyed, roles.cleared);
}

// A record loaded from a text, and what it then answers and writes.
struct LoadedRecord {
  int type;
  std::string text;  // loaded into a new item
  bool enabled;
  std::string saved;  // empty: not checked
};

inline void ExpectLoaded(const LoadedRecord& c) {
  SCOPED_TRACE(std::to_string(c.type) + " " + c.text);
  LPtr<LEffectItem> item = LEffectCreate(c.type);
  ASSERT_TRUE(item);
  EXPECT_TRUE(item->LoadFromString(c.text.c_str()));
  EXPECT_EQ(item->IsEnabled(), c.enabled);
  if (!c.saved.empty()) {
    EXPECT_EQ(Text(*item), c.saved);
  }
}

}  // namespace qmtest
