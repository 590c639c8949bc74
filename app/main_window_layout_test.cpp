/*
 * Checks the layout and the divider limits as plain calculations, with no window made. Each test
 * walks a table of cases: the first compares flags and rectangles for combinations of docked
 * panels, the second covers the choice of preview in the shared area, and the third covers the
 * limits and how Clamp treats them. The expected numbers depend on the layout's pixel constants
 * and on the percentages in QMMoveBarRatio, so a change to either means working the tables out
 * again.
 */
#include "app/main_window_layout.h"

#include <gtest/gtest.h>

namespace {

using R = QMLayoutRect;

// A 1200-pixel free area from y 85 to 700, the bars at 400 (1), 800 (2) and 400 (3).
QMMainWindowLayoutInput Input(bool bins, bool clip, bool sequence, bool single, int tab = 10) {
  // The selected preview tab is left at its default, the sequence preview, so a case with both
  // previews in one area expects the clip preview to be hidden.
  QMMainWindowLayoutInput in;
  in.x = 0, in.y = 85, in.width = 1200, in.bottom = 700;
  in.tabId = tab;
  in.binsDocked = bins, in.clipPreviewDocked = clip, in.sequencePreviewDocked = sequence;
  in.singlePreview = single;
  in.bar1 = 400, in.bar2 = 800, in.bar3 = 400;
  return in;
}

TEST(MainWindowLayout, PanelsAndBarsFollowTheDockStatesThePreviewModeAndTheTab) {
  // The panels are 400 - 85 = 315 high. With bar 1 shown the previews start at 400 + 8 = 408, and
  // the preview tab bar takes 26 off the top, which gives 111 and 289. Bins alone are 1200 + 2
  // wide.
  struct Case {
    const char* name;
    QMMainWindowLayoutInput in;
    bool bar1, bar2, rule, tabBar;
    R bins, clip, sequence;
  } cases[] = {
      {"all docked, one preview area", Input(true, true, true, true), true, false, true, true, {0, 85, 400, 315},
       {}, {408, 111, 792, 289}},
      {"all docked, two previews", Input(true, true, true, false), true, true, true, false, {0, 85, 400, 315},
       {408, 85, 392, 315}, {808, 85, 392, 315}},
      {"two previews on the Clips tab", Input(true, true, true, false, 11), true, false, true, false,
       {0, 85, 400, 315}, {408, 85, 792, 315}, {}},
      {"bins floating, two previews", Input(false, true, true, false), false, true, true, false, {},
       {0, 85, 800, 315}, {808, 85, 392, 315}},
      {"bins floating, one preview area", Input(false, true, true, true), false, false, true, true, {}, {},
       {0, 111, 1200, 289}},
      {"only the clip preview docked", Input(false, true, false, false), false, false, true, false, {},
       {0, 85, 1200, 315}, {}},
      {"only the sequence preview docked", Input(false, false, true, false), false, false, true, false, {}, {},
       {0, 85, 1200, 315}},
      {"bins and the sequence preview", Input(true, false, true, false), true, false, true, false,
       {0, 85, 400, 315}, {}, {408, 85, 792, 315}},
      {"bins alone take the width", Input(true, false, false, true), false, false, true, false,
       {0, 85, 1202, 315}, {}, {}},
      {"nothing docked", Input(false, false, false, true), false, false, false, false, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QMMainWindowLayout out = QMLayOutMainWindow(c.in);
    EXPECT_EQ(out.bar1Shown, c.bar1);
    EXPECT_EQ(out.bar2Shown, c.bar2);
    EXPECT_EQ(out.bar3Shown, c.rule);
    EXPECT_EQ(out.ruleShown, c.rule);
    EXPECT_EQ(out.previewTabBarShown, c.tabBar);
    EXPECT_EQ(out.previewTitleBars, !c.tabBar);
    EXPECT_EQ(out.sequenceFrameTop, c.in.binsDocked);
    EXPECT_EQ(out.bins, c.bins);
    // A hidden preview may still carry a rectangle from the layout, so only a shown one is
    // compared. For a hidden one the check is on the table itself: its entry must be left empty,
    // which also catches a preview that is hidden by mistake.
    if (out.clipPreviewShown)
      EXPECT_EQ(out.clipPreview, c.clip);
    else
      EXPECT_EQ(c.clip, R{});
    if (out.sequencePreviewShown)
      EXPECT_EQ(out.sequencePreview, c.sequence);
    else
      EXPECT_EQ(c.sequence, R{});
    if (c.bar1)
      EXPECT_EQ(out.bar1, (R{400, 85, 8, 315}));
    // The panels end at 400: the rule lies 8 lower, the tab bar 10 lower, and the views 29 below
    // the tab bar's top, at 439, leaving 700 - 439 = 261.
    if (c.rule) {
      EXPECT_EQ(out.rule, (R{-2, 408, 1204, 1}));
      EXPECT_EQ(out.sequenceTabBar, (R{0, 410, 1200, 26}));
      EXPECT_EQ(out.sequenceViews, (R{0, 439, 1200, 261}));
    } else {  // the sequence views take the whole area below the toolbar
      EXPECT_EQ(out.sequenceTabBar, (R{0, 85, 1200, 26}));
      EXPECT_EQ(out.sequenceViews, (R{0, 114, 1200, 586}));
    }
  }
}

TEST(MainWindowLayout, TheOnePreviewAreaShowsTheSelectedTabsPreviewOrTheOneDocked) {
  // The selected tab counts only when both previews are docked. The third and fourth rows select
  // the tab of the preview that is not docked, and the docked one is shown all the same.
  struct Case {
    bool clip, sequence, sequenceTab;
    bool clipShown, sequenceShown;
  } cases[] = {
      {true, true, true, false, true}, {true, true, false, true, false}, {false, true, false, false, true},
      {true, false, true, true, false}, {false, false, true, false, false},
  };
  for (const Case& c : cases) {
    QMMainWindowLayoutInput in = Input(true, c.clip, c.sequence, true);
    in.sequencePreviewTabSelected = c.sequenceTab;
    QMMainWindowLayout out = QMLayOutMainWindow(in);
    EXPECT_EQ(out.clipPreviewShown, c.clipShown);
    EXPECT_EQ(out.sequencePreviewShown, c.sequenceShown);
  }
}

TEST(MainWindowLayout, DividerLimitsLeaveThePreviewsAndTheSequenceViewsTheirRoom) {
  // Each limit is the tighter of a percentage and a pixel reserve. For bar 3 at 800 the reserve
  // decides, 800 - 325 = 475; at 1200 it would allow 875, so the percentage's 720 holds.
  struct Case {
    const char* name;
    QMDividerRange range, expected;
  } cases[] = {
      {"bar 1 on the Clips tab stops 355 short of the edge", QMDividerBar1Range(600, 11), {90, 245}},
      {"bar 1 elsewhere stops 710 short", QMDividerBar1Range(1000, 12), {150, 290}},
      {"bar 1 by percentages on a wide window", QMDividerBar1Range(2000, 10), {300, 1000}},
      {"bar 2 keeps 355 beside bar 1", QMDividerBar2Range(1600, 10, 500), {855, 1200}},
      {"bar 2 keeps 355 at the edge", QMDividerBar2Range(1000, 12, 100), {455, 645}},
      {"bar 3 stops 325 above the bottom", QMDividerBar3Range(800, 10), {280, 475}},
      {"bar 3 by percentages on a tall window", QMDividerBar3Range(1200, 11), {300, 720}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.range.minimum, c.expected.minimum);
    EXPECT_EQ(c.range.maximum, c.expected.maximum);
  }
  // Crossed limits are what a window too small for both reserves produces. Clamp applies the
  // maximum first and the minimum last: 450 becomes 400, then 500.
  QMDividerRange crossed{500, 400};  // the minimum wins
  EXPECT_EQ(crossed.Clamp(450), 500);
  EXPECT_EQ((QMDividerRange{100, 400}).Clamp(50), 100);
  EXPECT_EQ((QMDividerRange{100, 400}).Clamp(450), 400);
}

}  // namespace
