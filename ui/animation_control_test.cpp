/*
 * Checks the strip's buttons, cursor repaints, mouse handling, value tip and painting against real
 * panels and a real ruler. The fixture builds the ruler, then the list with its panels, then the
 * strip, whose buttons are made from the panels already in the list. Tests call the event handlers
 * directly with strip coordinates worked out from the panels' heights. They then look at the keys
 * in the items, the messages counted by the host, the recorded repaints, the tip or the painted
 * pixels.
 */
#include "ui/animation_control.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <regex>

#include <unistd.h>

#include "llib/effects/colour_effect_records.h"
#include "llib/gui/embedded_window_list.h"
#include "llib/gui/paint_test_support.h"
#include "project/text_values.h"
#include "ui/effect_item_window_bcg.h"
#include "ui/effect_panel_test_host.h"
// After the library's headers: Qt's "slots" would otherwise stand for nothing in them.
#include "export/test_alert.h"

namespace {

// Notes each repaint request and still passes it on, so the strip behaves as usual.
class RecordingStrip : public QMAnimationControl {
public:
  using QMAnimationControl::QMAnimationControl;
  std::vector<std::array<int, 4>> repaints;

protected:
  void Repaint(int x, int y, int width, int height) override {
    repaints.push_back({x, y, width, height});
    QMAnimationControl::Repaint(x, y, width, height);
  }
};

// Four Brightness / Contrast / Gamma panels, all open (the list is not single-open here),
// beside the strip; the clip is 10 s over a ruler as wide as the strip's lanes.
class AnimationControlTest : public testing::Test {
protected:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 900;
  static constexpr int kLength = 10000;

  void SetUp() override {
    platform::ui::test::EnsureGuiApplication();
    ASSERT_TRUE(host_.Open(kWidth * 2 + 20, kHeight));
    for (int id : {10, 11, 12, 14, 1000}) host_.HandleInterWinMessage(host_, id);
    // The ruler spans 360 pixels, the strip's width without its button column, so its pixels can
    // be used as x values in the lanes.
    qmtest::Shape(ruler_, kWidth - QMAnimationControl::kButtonColumn, 20, kLength, 0, kLength);
    ASSERT_TRUE(container_.Init(host_));
    container_.MovePixels(0, 0, kWidth, kHeight);
    for (int i = 0; i < 4; ++i) {
      items_.push_back(std::make_unique<LEffectBCG>());
      auto panel = std::make_unique<QMEffectItemWindowBCG>(host_, 1001 + i, *items_.back(), ruler_);
      panel->SetCollapsed(false);
      panel->panelHeight = panel->GetTotalHeight();
      // Kept as a plain pointer, since the list takes over the panel's ownership just below.
      panels_.push_back(panel.get());
      container_.GetList().AddPanel(std::move(panel), true);
    }
    container_.RelayoutWindow();
    ASSERT_TRUE(strip_.Init(host_));
    strip_.MovePixels(kWidth + 10, 31, kWidth, kHeight - 31);
    // The strip does not watch the list; its buttons exist only after this call.
    strip_.UpdateKeyframeButtons();
    platform::ui::test::RunPendingEvents();
    host_.Take();
  }
  void TearDown() override {
    // The strip holds pointers into the panels, so it goes before the container that owns them.
    strip_.Destroy();
    container_.Destroy();
    host_.DestroyCommon();
    platform::ui::test::RunPendingEvents();
  }
  // The top of panel i in the strip.
  int Top(int i) const {
    // Leaves out the scroll offset and hidden panels that the strip allows for, so it matches only
    // an unscrolled list with every panel shown.
    int top = 0;
    for (int k = 0; k < i; ++k) top += panels_[size_t(k)]->GetTotalHeightPixels();
    return top;
  }
  int LaneY(int panel, int lane) const { return Top(panel) + LEmbeddedWindowTitled::kTitleHeight + 60 * lane + 30; }
  // On the value line of the lane, where a press adds a key.
  int CurveY(int panel, int lane) const {
    // The value is read at position 0, so the result fits another x only where the line is level.
    const auto* item = static_cast<const LEffectItemT<double>*>(panels_[size_t(panel)]->GetEffectItemAtIndex(lane));
    return Top(panel) + LEmbeddedWindowTitled::kTitleHeight + 60 * lane +
           QMEffectItemWindowBase::GetEffectYFromValue(item->GetValue(0), item->GetMinimum(), item->GetMaximum(), 48);
  }
  static size_t Keys(const LEffectItem* item) {
    return static_cast<const LEffectItemT<double>*>(item)->GetKeys().GetCount();
  }

  qmtest::EffectDialogStandIn host_;
  LVideoTimeLineControl ruler_;
  LEmbeddedWindowTitledContainer container_{"Applied Effects", false, true, true, false};
  std::vector<std::unique_ptr<LEffectBCG>> items_;
  std::vector<QMEffectItemWindowBCG*> panels_;
  // Declared last, so that it is destroyed before the ruler and the container it refers to.
  RecordingStrip strip_{ruler_, container_};
};

TEST_F(AnimationControlTest, OnlyTheFirstNineDeleteButtonsAct) {
  ASSERT_EQ(strip_.GetButtonCount(), 12) << "three lanes of four open panels";
  // Ids start at 3003 with three per panel, so 3011 is the ninth button, panel 2's last lane, and
  // 3012 the tenth, panel 3's first.
  LEffectItem* ninth = strip_.GetButtonItem(3011);
  LEffectItem* tenth = strip_.GetButtonItem(3012);
  ASSERT_EQ(ninth, panels_[2]->GetEffectItemAtIndex(2));
  ASSERT_EQ(tenth, panels_[3]->GetEffectItemAtIndex(0));
  // Both get a key, so that an untouched item and a cleared one can be told apart.
  for (LEffectItem* item : {ninth, tenth}) static_cast<LEffectItemT<double>*>(item)->AddKey(0.5, 1.0);
  strip_.Command(3012, 0);
  EXPECT_EQ(Keys(tenth), 1u) << "beyond the ninth: nothing, not even the question";
  EXPECT_EQ(host_.Count(10), 0);
  qmtest::AlertView seen;
  // Queued beforehand, because Command does not return until the question is answered.
  qmtest::Later([&] { qmtest::AnswerAlert(1, seen, host_.GetWindowRef()); });
  strip_.Command(3011, 0);
  platform::ui::test::RunPendingEvents();
  EXPECT_EQ(Keys(ninth), 0u);
  EXPECT_EQ(host_.Count(10), 1);
  EXPECT_NE(std::find(seen.texts.begin(), seen.texts.end(),
                      "Are you sure you want to delete all keyframes for this effect parameter?"),
            seen.texts.end());
  EXPECT_EQ(seen.titles[1], "Delete");
}

TEST_F(AnimationControlTest, TheCursorLineRepaintsItsOldAndNewColumnsOnly) {
  int width = 0, height = 0;
  strip_.GetClientSize(width, height);
  ruler_.SetPositionNoNotify(2500, false);
  strip_.repaints.clear();
  strip_.UpdateCursorLine();
  const int pixel = ruler_.GetPixelFromPosition(2500);
  // Column 0 comes first because the strip's remembered pixel starts at 0.
  EXPECT_EQ(strip_.repaints, (std::vector<std::array<int, 4>>{{0, 0, 1, height}, {pixel, 0, 1, height}}));
  strip_.repaints.clear();
  strip_.UpdateCursorLine();
  EXPECT_TRUE(strip_.repaints.empty()) << "unchanged: nothing repainted";
  EXPECT_EQ(strip_.GetCursorPixel(), pixel);
}

TEST_F(AnimationControlTest, PressesInTheButtonColumnAndReleasesInAnotherTitleRowDoNothing) {
  const int x = ruler_.GetPixelFromPosition(3000);
  // x = 380 lies in the button column, which starts at 360: the press picks no panel, so no key is
  // added and the release reports no edit.
  strip_.EvLButtonDown(kWidth - 20, LaneY(0, 0));
  strip_.EvLButtonUp(kWidth - 20, LaneY(0, 0));
  for (int lane = 0; lane < 3; ++lane) EXPECT_EQ(Keys(panels_[0]->GetEffectItemAtIndex(lane)), 0u);
  EXPECT_EQ(host_.Count(14), 0);
  // Pressed on panel 1's title picture, let go over panel 2's: no selection.
  strip_.EvLButtonDown(x, Top(1) + 5);
  strip_.EvLButtonUp(x, Top(2) + 5);
  EXPECT_EQ(host_.Count(1000), 0);
  // Both points, 5 and 20 below the top, lie in the same title row, so this counts as a click.
  strip_.EvLButtonDown(x, Top(2) + 5);
  strip_.EvLButtonUp(x, Top(2) + 20);
  EXPECT_EQ(host_.Count(1000), 1);
  // A press in a lane adds a key there; its release is the edit's end.
  strip_.EvLButtonDown(x, CurveY(1, 1));
  EXPECT_TRUE(strip_.IsCaptured());
  strip_.EvLButtonUp(x, CurveY(1, 1));
  EXPECT_EQ(Keys(panels_[1]->GetEffectItemAtIndex(1)), 1u);
  EXPECT_EQ(host_.Count(14), 1);
}

TEST_F(AnimationControlTest, TheValueTipWaitsAtRestAndShowsAtOnceWhileDragging) {
  const int x = ruler_.GetPixelFromPosition(2500);
  const int y = CurveY(0, 0);
  // A click leaves a key under the pointer for the later hover to find.
  strip_.EvLButtonDown(x, y);
  strip_.EvLButtonUp(x, y);
  auto* item = static_cast<LEffectItemT<double>*>(panels_[0]->GetEffectItemAtIndex(0));
  ASSERT_EQ(item->GetKeys().GetCount(), 1u);
  const LAnimationKey<double>& key = *item->GetKeys().GetFirst();
  char time[64];
  // The expected text comes from the stored key, since going through a whole pixel may not give
  // exactly 2500. Its position is a fraction of the length: 0.25 would be 2500 and 25.00%.
  QMPositionToText(int(std::lround(key.position * kLength)), time);
  char percent[32];
  std::snprintf(percent, sizeof percent, "%.2f%%", key.position * 100);

  strip_.EvMouseMove(x, y);
  const std::string tip = strip_.GetPendingTip();
  EXPECT_EQ(tip.substr(0, tip.find('\n')), std::string("Position: ") + time + " (" + percent + ")");
  EXPECT_TRUE(std::regex_match(tip.substr(tip.find('\n') + 1), std::regex("Value: -?[0-9]+\\.[0-9]{3}"))) << tip;
  EXPECT_FALSE(strip_.GetValueTip().IsShown()) << "at rest it waits";
  // Waits 700 ms in steps of 10, longer than kTipDelay; events are pumped because the timer needs
  // them to fire.
  for (int waited = 0; waited < 700; waited += 10) {
    platform::ui::test::RunPendingEvents();
    ::usleep(10000);
  }
  EXPECT_TRUE(strip_.GetValueTip().IsShown());
  EXPECT_EQ(strip_.GetValueTip().GetBody(), tip);

  strip_.EvMouseMove(x, LaneY(2, 0));  // over no key: the tip goes
  EXPECT_FALSE(strip_.GetValueTip().IsShown());
  strip_.EvLButtonDown(x, y);
  // No events are pumped between the move and the check: with the mouse captured, the tip does not
  // go through the timer.
  strip_.EvMouseMove(x + 3, y - 4);
  EXPECT_TRUE(strip_.GetValueTip().IsShown()) << "dragging: shown at once";
  strip_.EvLButtonUp(x + 3, y - 4);
  EXPECT_FALSE(strip_.GetValueTip().IsShown());
}

TEST_F(AnimationControlTest, PaintsTitlePicturesAtTheTitleRowsAndLanesAtThePanelRows) {
  ruler_.SetPositionNoNotify(5000, false);
  int width = 0, height = 0;
  strip_.GetClientSize(width, height);
  painttest::BufferCanvas canvas(width, height);
  strip_.PaintBackground(canvas.ctx());
  const LImageBuffer& image = canvas.Finish();
  const auto rgb = [&](int x, int y) {
    const LPixelColour c = painttest::At(image, x, y);
    return std::array<int, 3>{c.red, c.green, c.blue};
  };
  // Allows 12 per channel, since the picture is a stretched JPEG; the plain filled lines below are
  // compared exactly.
  const auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
    for (int k = 0; k < 3; ++k)
      if (std::abs(a[k] - b[k]) > 12) return false;
    return true;
  };
  // An open panel's title picture (721): blue, lighter at the top.
  EXPECT_TRUE(near(rgb(100, Top(1) + 3), {0xB2, 0xCA, 0xE6})) << rgb(100, Top(1) + 3)[2];
  EXPECT_TRUE(near(rgb(100, Top(1) + 3), rgb(300, Top(1) + 3))) << "stretched over the width";
  // The grey line under each lane, across the strip.
  EXPECT_EQ(rgb(100, Top(1) + LEmbeddedWindowTitled::kTitleHeight + 59), (std::array<int, 3>{0x80, 0x80, 0x80}));
  // The red cursor line in the lanes; the button column's left edge.
  const int cursor = ruler_.GetPixelFromPosition(5000);
  EXPECT_EQ(rgb(cursor, LaneY(2, 1)), (std::array<int, 3>{0xFF, 0, 0}));
  // Row 55 of the lane lies below the patch cleared at rows 2 to 40 and above the grey line at row
  // 59, so the divider itself is sampled.
  EXPECT_EQ(rgb(width - QMAnimationControl::kButtonColumn, LaneY(2, 1) + 25), (std::array<int, 3>{0x80, 0x80, 0x80}));
}

}  // namespace
