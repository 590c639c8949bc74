// Where the main window puts its panels, divider bars, tab bars and sequence views in the
// free area between the toolbar and the status bar: a pure function of the panels' dock
// states, the preview mode, the toolbar tab and the bars' positions, so that the window
// applies it and tests and benchmarks check it without windows. Also the limits within
// which each divider may move for a window size and tab.
#pragma once

#include <algorithm>

struct QMLayoutRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const QMLayoutRect&) const = default;
};

struct QMMainWindowLayoutInput {
  // The free area: left, top (below the toolbar), width and bottom.
  int x = 0, y = 0, width = 0, bottom = 0;
  int tabId = 10;
  bool binsDocked = true;
  bool clipPreviewDocked = true;
  bool sequencePreviewDocked = true;
  // "SingleClipPreview": both previews share one area under the preview tab bar.
  bool singlePreview = true;
  // The preview tab bar's selected tab is the sequence preview's (data tag 2).
  bool sequencePreviewTabSelected = true;
  // Where the bars stand: bar 1 and bar 2 across, bar 3 down.
  int bar1 = 0, bar2 = 0, bar3 = 0;
};

struct QMMainWindowLayout {
  bool bar1Shown = false, bar2Shown = false, bar3Shown = false;
  bool ruleShown = false;
  bool previewTabBarShown = false;
  bool clipPreviewShown = false, sequencePreviewShown = false;
  // The previews show their own title bars exactly when the preview tab bar is hidden.
  bool previewTitleBars = true;
  // The sequence views' focus frame keeps its top edge only while the bins are docked.
  bool sequenceFrameTop = false;
  QMLayoutRect bins, clipPreview, sequencePreview, previewTabBar, bar1, bar2, rule, sequenceTabBar, sequenceViews;
};

constexpr int kQMClipsTabId = 11;
constexpr int kQMPreviewTabBarHeight = 26;
constexpr int kQMSequenceTabBarHeight = 26;

QMMainWindowLayout QMLayOutMainWindow(const QMMainWindowLayoutInput& in);

// Pixel limits of one divider; a position is kept within them, the minimum first.
struct QMDividerRange {
  int minimum = 0, maximum = 0;
  int Clamp(int position) const { return std::max(minimum, std::min(position, maximum)); }
};

// W and Ht: the window's width and height; L: where bar 1 stands.
QMDividerRange QMDividerBar1Range(int W, int tabId);
QMDividerRange QMDividerBar2Range(int W, int tabId, int L);
QMDividerRange QMDividerBar3Range(int Ht, int tabId);
