// For tests only: an effect panel hosted as the effects dialog hosts it: a window that
// writes down the panel's messages 10, 11, 12 and 14, a time ruler over the clip, and a
// keyframe strip beside the panel that paints the panel's lanes and hands its mouse to
// the panel's keyframe hooks, in the panel's coordinates.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "llib/gui/mouse_test_support.h"
#include "llib/gui/paint_control.h"
#include "llib/gui/test_control_window.h"
#include "ui/effect_item_window_base.h"
#include "ui/time_ruler_test_support.h"
#include "ui/video_time_line_control.h"

namespace qmtest {

class EffectDialogStandIn : public RecordingWindow, public LInterWinMessageHandler {
public:
  void EvInterWinMessage(int id, intptr_t, intptr_t) override { messages.push_back(id); }
  std::vector<int> Take() { return std::exchange(messages, {}); }
  int Count(int id) const { return int(std::count(messages.begin(), messages.end(), id)); }
  std::vector<int> messages;
};

class LaneStrip : public LPaintControl {
public:
  void Paint(LPaintContext& ctx) override {
    LPaintSurface::FillRect(ctx, LGuiColorRef(255, 255, 255), 0, 0, surfaceWidth, surfaceHeight);
    if (panel == nullptr) return;
    for (int i = 0; i < panel->GetParameterCount(); ++i)
      panel->DrawParameter(i, ctx, LEmbeddedWindowTitled::kTitleHeight + 60 * i, surfaceWidth);
  }
  void EvLButtonDown(int x, int y) override { panel->EvKeyFrameMouseDown(x, y); }
  void EvMouseMove(int x, int y) override { panel->EvKeyFrameMouseMove(x, y); }
  void EvLButtonUp(int x, int y) override { panel->EvKeyFrameMouseUp(x, y); }
  QMEffectItemWindowBase* panel = nullptr;
};

// The clip is 10 s long; the ruler maps 10 ms to a pixel over 1001 pixels (the strip shows
// the first 370 of them; screenshots shape the ruler to the strip).
class EffectPanelTest : public testing::Test {
protected:
  static constexpr int kStrip = 900;
  static constexpr int kPanelWidth = 420;
  static constexpr int kClipLength = 10000;
  static constexpr int kStripWidth = 370;

  void SetUp() override {
    platform::ui::test::EnsureGuiApplication();
    ASSERT_TRUE(dialog_.Open(kPanelWidth + 10 + kStripWidth, 330));
    for (int id : {10, 11, 12, 14}) dialog_.HandleInterWinMessage(dialog_, id);
    Shape(ruler_, 1001, 20, kClipLength, 0, kClipLength);
  }
  void TearDown() override {
    strip_.panel = nullptr;
    if (panel_ != nullptr) panel_->Destroy();
    owned_.reset();
    dialog_.DestroyCommon();
    platform::ui::test::RunPendingEvents();
  }
  // Shown expanded at the left of the window, its lanes in the strip at its right.
  template <class Panel>
  Panel& Host(std::unique_ptr<Panel> panel) {
    Panel& p = *panel;
    panel_ = &p;
    owned_ = std::move(panel);
    p.collapsed = false;
    p.panelHeight = p.GetTotalHeight();
    EXPECT_TRUE(p.Init(dialog_));
    p.MovePixels(0, 0, kPanelWidth, p.GetTotalHeightPixels());
    p.RelayoutWindow();
    dialog_.AddPaintControl(kStrip, kPanelWidth + 10, 0, kStripWidth, p.GetTotalHeightPixels());
    strip_.panel = &p;
    EXPECT_TRUE(strip_.Init(dialog_, kStrip));
    platform::ui::test::RunPendingEvents();
    dialog_.Take();
    return p;
  }
  // Another panel in the same test: the one shown before goes. The strip paints the
  // panel's lanes, so it lets go of the panel first.
  void Drop() {
    strip_.panel = nullptr;
    if (panel_ != nullptr) panel_->Destroy();
    panel_ = nullptr;
    owned_.reset();
    platform::ui::test::RunPendingEvents();
  }
  void SetCursor(int ms) { ruler_.SetPositionNoNotify(ms, false); }

  EffectDialogStandIn dialog_;
  LVideoTimeLineControl ruler_;
  LaneStrip strip_;
  QMEffectItemWindowBase* panel_ = nullptr;
  std::unique_ptr<QMEffectItemWindowBase> owned_;
};

}  // namespace qmtest
