/*
 * Drives a swatch on a real pane of a test window and checks it from outside: by the pixels of a
 * grabbed image, the calls that reach a receiver and the application's override cursor. The
 * fixture attaches the swatch to the pane and adds a button that can take the focus away from it.
 * Pixels and Press are the shared path: one lets pending repaints happen before it grabs, the
 * other sends a whole click at a point.
 */
#include "llib/gui/color_swatch.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QImage>

#include <string>
#include <vector>

#include "llib/gui/gui_cursor.h"
#include "llib/gui/mouse_test_support.h"
#include "llib/gui/test_control_window.h"

namespace {

constexpr int kPane = 101;
constexpr int kButton = 102;
constexpr int kWidth = 60;
constexpr int kHeight = 40;

// Turns a library colour into Qt's, so that it can be compared with pixels read from an image.
QColor Q(const LGuiColor& c) { return QColor(c.GetRed(), c.GetGreen(), c.GetBlue()); }

class Receiver : public LColorSwatchClickReceiver {
public:
  // The point is kept as text such as "7,9", so that a failed comparison prints readable values.
  void ColorSwatchClicked(platform::ui::View* view, int x, int y) override {
    views.push_back(view);
    points.push_back(std::to_string(x) + "," + std::to_string(y));
  }
  std::vector<platform::ui::View*> views;
  std::vector<std::string> points;
};

class ColorSwatchTest : public qmtest::ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    window_.AddPaintControl(kPane, 20, 20, kWidth, kHeight);
    window_.AddButton(kButton, "Go", false, 20, 200, 80, 24);
    ASSERT_TRUE(swatch_.Init(window_, kPane));
    platform::ui::test::RunPendingEvents();
  }
  void TearDown() override {
    // The override cursor belongs to the whole application and would carry over into the next
    // test. The swatch lets go of its pane while the window still exists.
    LGuiCursor::Restore();
    swatch_.DestroyPaintControl();
    ControlTest::TearDown();
  }
  QImage Pixels() {
    // Changes to the swatch only ask for a repaint; the pending events are run first so that the
    // image shows the new state.
    platform::ui::test::RunPendingEvents();
    return window_.Widget(kPane)->grab().toImage();
  }
  void Press(QPoint at) {
    QWidget* pane = window_.Widget(kPane);
    qmtest::MoveMouse(pane, at);
    qmtest::SendMouse(pane, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    qmtest::SendMouse(pane, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }

  LColorSwatch swatch_{LGuiColor(200, 40, 90)};
};

TEST_F(ColorSwatchTest, TheColourInsideTwoFramesAndTheBackgroundWhenDisabled) {
  const QColor border = Q(LGuiColor::GetSysInactiveBorderColor());
  const QColor colour(200, 40, 90);
  QImage image = Pixels();
  ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
  struct Probe {
    int x, y;
    QColor expected;
  };
  // On a 60 by 40 pane the outer frame lies at 0 and at 59 or 39, the inner one at 1 and at 58 or
  // 38. The colour must therefore begin at (2,2) and end at (57,37).
  const Probe probes[] = {
      {kWidth / 2, kHeight / 2, colour}, {2, 2, colour},
      {kWidth - 3, kHeight - 3, colour}, {0, 0, border},
      {kWidth - 1, kHeight / 2, border}, {kWidth / 2, kHeight - 1, border},
      {1, kHeight / 2, border},          {kWidth - 2, 1, border},
      {kWidth / 2, kHeight - 2, border}, {kWidth - 2, kHeight - 2, border},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(image.pixelColor(p.x, p.y), p.expected) << p.x << "," << p.y;

  window_.EnableControl(kPane, false);
  EXPECT_EQ(Pixels().pixelColor(kWidth / 2, kHeight / 2),
            Q(LGuiColor::GetSysControlBackgroundColor()));
  window_.EnableControl(kPane, true);
  EXPECT_EQ(Pixels().pixelColor(kWidth / 2, kHeight / 2), colour);
}

TEST_F(ColorSwatchTest, AFocusRectangleOnlyWhileFocused) {
  const QColor border = Q(LGuiColor::GetSysInactiveBorderColor());
  const QColor focus = Q(LGuiColor::GetSysHighlightColor());
  // If the two system colours were equal, the edge probes below could not tell a focus rectangle
  // from the frame.
  ASSERT_NE(border, focus);
  EXPECT_EQ(Pixels().pixelColor(0, kHeight / 2), border);
  window_.SetFocus(kPane);
  ASSERT_EQ(window_.GetFocus(), swatch_.GetView());
  QImage focused = Pixels();
  // The rectangle covers the outer frame on the left and top edges, while the centre keeps the
  // swatch's colour.
  EXPECT_EQ(focused.pixelColor(0, kHeight / 2), focus);
  EXPECT_EQ(focused.pixelColor(kWidth / 2, 0), focus);
  EXPECT_EQ(focused.pixelColor(kWidth / 2, kHeight / 2), QColor(200, 40, 90));
  window_.SetFocus(kButton);
  EXPECT_EQ(Pixels().pixelColor(0, kHeight / 2), border);
}

TEST_F(ColorSwatchTest, EachChannelTakesTheValueInItsHighByteAndRepaints) {
  swatch_.SetRed(0);
  swatch_.SetGreen(128);
  swatch_.SetBlue(255);
  // The low byte stays zero: 128 gives 0x8000 and 255 gives 0xFF00, not 0xFFFF. The painted pixel
  // still shows the full 8-bit values.
  EXPECT_EQ(swatch_.GetColor().red, 0x0000);
  EXPECT_EQ(swatch_.GetColor().green, 0x8000);
  EXPECT_EQ(swatch_.GetColor().blue, 0xFF00);
  EXPECT_EQ(Pixels().pixelColor(kWidth / 2, kHeight / 2), QColor(0, 128, 255));
}

TEST_F(ColorSwatchTest, APressGoesToTheReceiverWithTheViewAndThePoint) {
  Press({7, 9});  // no receiver: nothing to tell
  Receiver receiver;
  swatch_.SetClickReceiver(&receiver);
  Press({7, 9});
  Press({kWidth - 1, 0});
  EXPECT_EQ(receiver.points, (std::vector<std::string>{"7,9", std::to_string(kWidth - 1) + ",0"}));
  ASSERT_EQ(receiver.views.size(), 2u);
  EXPECT_EQ(receiver.views[0], window_.FindControlHandle(kPane));
  swatch_.SetClickReceiver(nullptr);
  Press({7, 9});
  // The count is still two, so the press after the receiver was removed did not reach it.
  EXPECT_EQ(receiver.points.size(), 2u);
}

TEST_F(ColorSwatchTest, ThePointingHandOverTheSwatchAndTheArrowAfterLeaving) {
  QWidget* pane = window_.Widget(kPane);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), pane->mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(pane, &enter);
  qmtest::MoveMouse(pane, {6, 6});
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(pane, &leave);
  // Qt returns null when no override is set, so that is tested before the shape is read. Either no
  // override or an arrow counts as having left the swatch.
  EXPECT_TRUE(QGuiApplication::overrideCursor() == nullptr ||
              QGuiApplication::overrideCursor()->shape() == Qt::ArrowCursor);
}

}  // namespace
