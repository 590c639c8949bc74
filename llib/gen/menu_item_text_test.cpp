/*
 * Checks the caption functions on one table of texts and on an overlong one, and then the
 * processor flags of cpu_features.h.
 */
#include "llib/gen/menu_item_text.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/gen/cpu_features.h"

namespace {

TEST(MenuItemText, AmpersandsAndTabs) {
  struct Case {
    const char* text;
    // Expected from both LStripAmpersand and LPrepareForDisplay, which keep the tab and what
    // follows it.
    const char* stripped;
    const char* menu;
  };
  const Case cases[] = {
      {"&Open\tCmd+O", "Open\tCmd+O", "Open"},
      {"Save && E&xit", "Save & Exit", "Save & Exit"},
      {"A&&&B", "A&B", "A&B"},
      {"Trailing&", "Trailing", "Trailing"},
      {"\tOnly shortcut", "\tOnly shortcut", ""},
      {nullptr, "", ""},
  };
  for (const Case& c : cases) {
    char out[260];
    LStripAmpersand(out, c.text);
    EXPECT_STREQ(out, c.stripped) << (c.text ? c.text : "(null)");
    LPrepareForDisplay(out, c.text);
    EXPECT_STREQ(out, c.stripped) << (c.text ? c.text : "(null)");
    LPrepareForMenuItem(out, c.text);
    EXPECT_STREQ(out, c.menu) << (c.text ? c.text : "(null)");
  }
  // 300 letters are more than the buffer takes: 259 stay, and the terminator fills the last byte.
  std::string longText(300, 'a');
  char out[260];
  LPrepareForMenuItem(out, longText.c_str());
  EXPECT_EQ(std::string(out), longText.substr(0, 259));
}

TEST(CpuFeatures, SetBeforeAnyTestRuns) {
  // Nothing here sets the flags, so they must have been set before the test body starts.
  EXPECT_TRUE(gbOptCPUSupportRun);
#if defined(__x86_64__)
  // Every x86-64 processor has SSE2.
  EXPECT_TRUE(gbOptCPUSupportSSE);
  EXPECT_TRUE(gbOptCPUSupportSSE2);
#endif
}

}  // namespace
