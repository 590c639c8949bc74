// For the effect widgets' tests: a window with a 640 x 360 picture control (2002) the widget
// is attached to, the picture 480 x 360 centred in it, and a listener that writes down the
// reports and hands each change to the test's callback (as a panel writes its effect).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/paint_test_support.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/event.h"
#include "platform/ui/input_state.h"
#include "platform/ui/test_gui_application.h"
#include "ui/widget_base.h"

namespace qmtest {

class WidgetListener : public QMWidgetNotifyee {
public:
  void EvWidgetChanged(QMWidgetBase& widget) override {
    ++changes;
    if (onChange) onChange(widget);
  }
  void EvWidgetFinishedChanging(QMWidgetBase&) override { ++ends; }
  std::function<void(QMWidgetBase&)> onChange;
  int changes = 0, ends = 0;
};

class EffectWidgetTest : public testing::Test {
protected:
  static constexpr int kControl = 2002, kWidth = 640, kHeight = 360;

  void SetUp() override {
    platform::ui::test::EnsureGuiApplication();
    platform::ui::SetCurrentKeyModifiers(0);
    ASSERT_TRUE(window_.Open(kWidth + 20, kHeight + 20));
    window_.AddPaintControl(kControl, 0, 0, kWidth, kHeight);
  }
  void TearDown() override {
    platform::ui::SetCurrentKeyModifiers(0);
    window_.BubbleTipHide();
    window_.DestroyCommon();
    platform::ui::test::RunPendingEvents();
  }
  // Attached and painted once over the picture, as the preview does.
  void Show(QMWidgetBase& widget, LRectangle picture = LRectangle(80, 0, 560, 360)) {
    widget.Init(window_, kControl);
    painttest::BufferCanvas canvas(kWidth, kHeight);
    widget.EvPaint(canvas.ctx(), picture);
  }
  void Shift(bool held) { platform::ui::SetCurrentKeyModifiers(held ? platform::ui::kShiftKey : 0); }
  const char* Tip() { return window_.GetBubbleTip().IsShown() ? window_.GetBubbleTip().GetBody() : ""; }

  RecordingWindow window_;
  WidgetListener listener_;
};

}  // namespace qmtest

namespace qmtest {

// n pixels from (x, y) by (dx, dy) each: 'a' amber (the active colour), 'g' dark grey (the
// idle one), 'w' white, '.' anything else.
inline std::string DotProbe(const LImageBuffer& shot, int x, int y, int dx, int dy, int n) {
  const LPixelColour amber(0, 0xD2, 0xFF, 255), grey(0x40, 0x40, 0x40, 255), white(255, 255, 255, 255);
  std::string out;
  for (int i = 0; i < n; ++i, x += dx, y += dy) {
    const LPixelColour c = painttest::At(shot, x, y);
    out += c == amber ? 'a' : c == grey ? 'g' : c == white ? 'w' : '.';
  }
  return out;
}

}  // namespace qmtest
