/*
 * Works out the layout in three steps: the dock states, preview mode and tab decide what is shown,
 * the same branches adjust local copies of the bar positions, and the rectangles are then filled
 * from top to bottom. The order matters, because the later geometry reads the show flags and the
 * adjusted positions. The divider limits are separate functions: the layout does not clamp the
 * positions it gets, so a caller has to do that first.
 */
#include "app/main_window_layout.h"

#include <algorithm>

#include "ui/move_bar_ratio.h"

namespace {

constexpr int kBar = 8;
constexpr int kRuleGap = 10;
constexpr int kSequenceViewsGap = 29;
// Room the previews keep beside the bins and beside each other.
constexpr int kPreviewMinimum = 355;
constexpr int kPanelsBottomMinimum = 325;

// The cast drops the fraction, so a limit is a whole pixel, rounded down for a positive extent.
int Percent(int extent, int percent) { return static_cast<int>(static_cast<double>(extent) * percent / 100.0); }

}  // namespace

QMMainWindowLayout QMLayOutMainWindow(const QMMainWindowLayoutInput& in) {
  QMMainWindowLayout out;
  const int x = in.x, w = in.width, b = in.bottom;
  const bool clips = in.tabId == kQMClipsTabId;
  // These copies are changed below for panels that are not docked. On the Clips tab the right-hand
  // split starts at the full width, so bar 2's stored position has no effect there.
  int L = in.bar1, H = in.bar3, R = clips ? w : in.bar2;
  const bool bins = in.binsDocked, clip = in.clipPreviewDocked, sequence = in.sequencePreviewDocked;

  if (in.singlePreview) {
    out.previewTabBarShown = clip && sequence;
    out.sequencePreviewShown = sequence && (!clip || in.sequencePreviewTabSelected);
    out.clipPreviewShown = clip && !out.sequencePreviewShown;
  } else {
    out.clipPreviewShown = clip;
    // The Clips tab gives the clip preview the whole width.
    out.sequencePreviewShown = sequence && !(clips && clip);
  }
  out.previewTitleBars = !out.previewTabBarShown;

  out.ruleShown = bins || clip || sequence;
  out.bar3Shown = out.ruleShown;
  if (bins && (clip || sequence)) {
    out.bar1Shown = true;
    if (in.singlePreview) {
      R = w;
    } else if (clip && sequence) {
      out.bar2Shown = !clips;
    } else if (clip) {
      R = w;
    } else {
      R = L;
    }
  } else if (bins) {
    L = R = w + 2;
  } else if (clip) {
    L = 0;
    if (sequence)
      out.bar2Shown = !in.singlePreview && !clips;
    else
      R = w;
  } else if (sequence) {
    L = R = 0;
  } else {
    // A zero height makes h zero, so the sequence tab bar starts directly at the top of the area.
    H = 0;
  }
  out.sequenceFrameTop = bins;

  int y = in.y;
  const int h = std::max(0, H - y);
  if (bins)
    out.bins = {x, y, L, h};

  // Without bar 1 there is no gap to leave at the left: the previews start at the edge.
  const int previewLeft = out.bar1Shown ? L + kBar : L;
  // Both docked previews get the same rectangle, even the one that is hidden; the shown flags tell
  // which one to display.
  if (in.singlePreview) {
    QMLayoutRect area{previewLeft, y, w - previewLeft, h};
    if (out.previewTabBarShown) {
      out.previewTabBar = {area.x, y, area.width, kQMPreviewTabBarHeight};
      area.y += kQMPreviewTabBarHeight;
      area.height = std::max(0, area.height - kQMPreviewTabBarHeight);
    }
    if (clip)
      out.clipPreview = area;
    if (sequence)
      out.sequencePreview = area;
  } else {
    if (clip)
      out.clipPreview = {previewLeft, y, R - previewLeft, h};
    const int g = out.bar1Shown || out.bar2Shown ? kBar : 0;
    if (out.sequencePreviewShown)
      out.sequencePreview = {R + g, y, w - R - g, h};
  }
  if (out.bar1Shown)
    out.bar1 = {L, y, kBar, h};
  if (out.bar2Shown)
    out.bar2 = {R, y, kBar, h};

  y += h;
  if (out.ruleShown) {
    out.rule = {x - 2, y + 8, w + 4, 1};
    y += kRuleGap;
  }
  out.sequenceTabBar = {x, y, w, kQMSequenceTabBarHeight};
  out.sequenceViews = {x, y + kSequenceViewsGap, w, std::max(0, b - (y + kSequenceViewsGap))};
  return out;
}

QMDividerRange QMDividerBar1Range(int W, int tabId) {
  QMDividerRange range{Percent(W, QMMoveBarRatio::GetMinPercent(tabId, 1)),
                       Percent(W, QMMoveBarRatio::GetMaxPercent(tabId, 1))};
  // On the Clips tab one preview needs room, elsewhere two: a width of 1000 leaves at most 290
  // there. In a narrow window the maximum can fall below the minimum, and Clamp then returns the
  // minimum.
  range.maximum = std::min(range.maximum, W - (tabId == kQMClipsTabId ? kPreviewMinimum : 2 * kPreviewMinimum));
  return range;
}

QMDividerRange QMDividerBar2Range(int W, int tabId, int L) {
  return {std::max(L + kPreviewMinimum, Percent(W, QMMoveBarRatio::GetMinPercent(tabId, 2))),
          std::min(W - kPreviewMinimum, Percent(W, QMMoveBarRatio::GetMaxPercent(tabId, 2)))};
}

QMDividerRange QMDividerBar3Range(int Ht, int tabId) {
  return {Percent(Ht, QMMoveBarRatio::GetMinPercent(tabId, 3)),
          std::min(Percent(Ht, QMMoveBarRatio::GetMaxPercent(tabId, 3)), Ht - kPanelsBottomMinimum)};
}
