/*
 * Drives the gradient pop-up with synthetic mouse events on its controls and compares the stops it
 * hands out, the direction and the number of changes told. The fixture opens it over a recording
 * parent window, gives it stops and a direction and then sets the change count to zero, so a test
 * counts only its own edits. Mouse positions are worked out from the controls' pixel layout, and
 * the stops are compared as short offset:red texts, so the stops given differ in red alone.
 */
#include "ui/clip_color_popup_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QTimer>

#include <string>
#include <vector>

#include "llib/gui/mouse_test_support.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/input_state.h"
#include "ui/test_dialog_support.h"

namespace {

namespace ui = platform::ui;
using Popup = QMClipColorPopupWindow;

// The command the parent gets when the pop-up closes; the last test looks for it.
constexpr int kReply = 2570;

class Notifyee : public QMClipColorPopupWindowNotifyee {
public:
  void EvClipColorPopupWindowChanged() override { ++changes; }
  int changes = 0;
};

// Answers the colour picker once it shows: with the colour, or Cancel.
void AnswerPicker(bool choose, QColor colour, bool* seen) {
  // The picker runs modally inside the click that opens it, so the answer has to come from a timer
  // started beforehand; it polls until the picker is the active modal widget, then stops and frees
  // itself.
  auto* poll = new QTimer;
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, [=] {
    auto* picker = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    if (picker == nullptr) return;
    poll->stop();
    poll->deleteLater();
    *seen = true;
    if (!choose) {
      picker->reject();
      return;
    }
    picker->setCurrentColor(colour);
    picker->accept();
  });
  poll->start();
}

class ClipColorPopupWindowTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(parent_.Open(600, 400));
  }
  void TearDown() override {
    popup_.PopupClose(false);
    parent_.DestroyCommon();
    ui::test::RunPendingEvents();
    // The mouse button state is shared beyond this fixture; it is cleared so that a test ending in
    // the middle of a drag does not affect the next.
    ui::SetCurrentMouseButtons(0);
  }
  // Open over the parent with the stops (offset, red) and the direction, in front.
  void Open(const std::vector<std::pair<float, int>>& given) {
    ASSERT_TRUE(popup_.PopupOpen(parent_, kReply, 20, 20, true));
    popup_.SetDialogHostWindow(parent_.GetWindowRef());
    LList<QMClipBlankGradientStopColor> stops;
    for (const auto& [at, red] : given) stops.AddBottom(new QMClipBlankGradientStopColor(LGuiColorRef(uint8_t(red), 0, 0), at));
    popup_.SetGradientColors(stops);
    popup_.SetGradientDirection({0, 0}, {1, 1});
    popup_.GetWindowRef()->Select();
    ui::test::RunPendingEvents();
    notifyee_.changes = 0;
  }
  QWidget* Widget(int id) { return qmtest::ControlWidget(popup_, id); }
  // The bar is 84 high from y 7 of its 20 x 98 control; markers in x 10 to 20.
  static int Row(float offset) { return int(84 * offset + 7); }
  void Click(int id, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    qmtest::MoveMouse(Widget(id), at);
    qmtest::SendMouse(Widget(id), QEvent::MouseButtonPress, at, button, button);
    qmtest::SendMouse(Widget(id), QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }
  // "offset:red" of the stops handed out, in their order.
  std::string Handed() {
    // The six decimals of to_string are cut to four characters, not rounded, so 0.892857 reads
    // 0.89.
    std::string text;
    for (const QMClipBlankGradientStopColor& stop : popup_.GetGradientColors())
      text += (text.empty() ? "" : " ") + std::to_string(stop.position).substr(0, 4) + ":" +
              std::to_string(stop.colour.GetRed());
    return text;
  }

  qmtest::RecordingWindow parent_;
  Notifyee notifyee_;
  Popup popup_{notifyee_};
};

TEST_F(ClipColorPopupWindowTest, ItOpensWithTheStopsInOrderAndTheFirstOneSelected) {
  Open({{0.8f, 200}, {-0.5f, 10}, {1.7f, 90}});
  EXPECT_EQ(popup_.GetWindowRef()->GetContentBounds().width, Popup::kSize);
  EXPECT_EQ(Handed(), "0.00:10 0.80:200 1.00:90") << "offsets from a project come back held to 0 ... 1";
  ASSERT_NE(popup_.GetStopControl().GetSelectedStop(), nullptr);
  EXPECT_EQ(popup_.GetStopControl().GetSelectedStop()->colour.GetRed(), 200) << "the first one given";
  EXPECT_EQ(popup_.GetColourSwatch().GetColor().GetRed(), 200);
  EXPECT_TRUE(popup_.IsControlEnabled(Popup::kDelete));
  EXPECT_TRUE(popup_.IsControlEnabled(Popup::kColour));
  LPointTemplate<float> start, end;
  popup_.GetGradientDirection(start, end);
  EXPECT_EQ(end, (LPointTemplate<float>{1, 1}));
  EXPECT_FALSE(qmtest::KeepScreenshot(popup_, "clip_color_popup").empty());
  // Without stops there is nothing to delete or colour.
  popup_.SetGradientColors({});
  EXPECT_FALSE(popup_.IsControlEnabled(Popup::kDelete));
  EXPECT_FALSE(popup_.IsControlEnabled(Popup::kColour));
  EXPECT_EQ(Handed(), "");
}

TEST_F(ClipColorPopupWindowTest, StopsAreAddedUpToEighteenAndEachAdditionIsToldOnce) {
  Open({{0.0f, 50}});
  // At x 4 the click is left of the markers, so it adds a stop instead of grabbing one; i runs
  // from 1 to 17, at y 11 to 75, which makes 18 with the first.
  for (int i = 1; i < 18; ++i) Click(Popup::kStops, {4, 7 + 4 * i});
  EXPECT_EQ(popup_.GetStopControl().GetStopCount(), 18u);
  EXPECT_EQ(notifyee_.changes, 17);
  Click(Popup::kStops, {4, 90});
  EXPECT_EQ(popup_.GetStopControl().GetStopCount(), 18u) << "the 19th is refused";
  EXPECT_EQ(notifyee_.changes, 17);
  // New stops take the selected stop's colour.
  EXPECT_EQ(popup_.GetGradientColors().GetFirst()->colour.GetRed(), 50);
}

TEST_F(ClipColorPopupWindowTest, TheLastStopStaysWhateverDeletesIt) {
  Open({{0.2f, 100}, {0.6f, 200}});
  // Row(0.6f) is 84 * 0.6 + 7 = 57.4, cut to 57, and x 15 is on the marker, where a right click
  // deletes the stop.
  Click(Popup::kStops, {15, Row(0.6f)}, Qt::RightButton);
  EXPECT_EQ(Handed(), "0.20:100");
  EXPECT_EQ(notifyee_.changes, 1);
  EXPECT_FALSE(popup_.IsControlEnabled(Popup::kDelete));
  // Neither the right click nor the method may delete the only stop, and a refusal is not told as
  // a change.
  Click(Popup::kStops, {15, Row(0.2f)}, Qt::RightButton);
  popup_.CmDeleteStop();
  EXPECT_EQ(Handed(), "0.20:100");
  EXPECT_EQ(notifyee_.changes, 1);
  // With two, the button deletes the selected one.
  Click(Popup::kStops, {4, Row(0.9f)});
  ASSERT_TRUE(popup_.IsControlEnabled(Popup::kDelete));
  // Adding the stop counted as a change; from here only the deletion is to be counted.
  notifyee_.changes = 0;
  qmtest::ClickControl(popup_, Popup::kDelete);
  ui::test::RunPendingEvents();
  EXPECT_EQ(Handed(), "0.20:100");
  EXPECT_EQ(notifyee_.changes, 1);
  EXPECT_FALSE(popup_.IsControlEnabled(Popup::kDelete));
}

TEST_F(ClipColorPopupWindowTest, AStopDraggedPastAnotherIsHandedOutInOffsetOrder) {
  Open({{0.2f, 100}, {0.6f, 200}});
  QWidget* bar = Widget(Popup::kStops);
  qmtest::MoveMouse(bar, {15, Row(0.2f)});
  qmtest::SendMouse(bar, QEvent::MouseButtonPress, {15, Row(0.2f)}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(popup_.GetStopControl().GetSelectedStop()->colour.GetRed(), 100);
  // The second move passes the stop at 0.6, so the drag has to go on with the same stop after the
  // bar is sorted.
  for (float to : {0.4f, 0.7f, 0.9f}) qmtest::MoveMouse(bar, {15, Row(to)}, Qt::LeftButton);
  qmtest::SendMouse(bar, QEvent::MouseButtonRelease, {15, Row(0.9f)}, Qt::LeftButton, Qt::NoButton);
  // The last row is 82, and (82 - 7) / 84 is 0.892, hence 0.89 rather than 0.90.
  EXPECT_EQ(Handed(), "0.60:200 0.89:100");
  EXPECT_EQ(notifyee_.changes, 3) << "once a move";
}

TEST_F(ClipColorPopupWindowTest, TheDirectionHandleSnapsAndEachMoveIsToldOnce) {
  Open({{0.5f, 100}});
  // The square is 88 x 98, its inner area 78 x 88 from (5, 5).
  QWidget* square = Widget(Popup::kDirection);
  qmtest::MoveMouse(square, {82, 92});
  qmtest::SendMouse(square, QEvent::MouseButtonPress, {82, 92}, Qt::LeftButton, Qt::LeftButton);
  // The target is 6 right of and 7 above the centre (44, 49), about (0.58, 0.42) unsnapped, which
  // is near enough to be pulled to (0.5, 0.5).
  qmtest::MoveMouse(square, {5 + 39 + 6, 5 + 44 - 7}, Qt::LeftButton);
  qmtest::SendMouse(square, QEvent::MouseButtonRelease, {50, 42}, Qt::LeftButton, Qt::NoButton);
  LPointTemplate<float> start, end;
  popup_.GetGradientDirection(start, end);
  EXPECT_EQ(end, (LPointTemplate<float>{0.5f, 0.5f}));
  EXPECT_EQ(start, (LPointTemplate<float>{0, 0}));
  EXPECT_EQ(notifyee_.changes, 1);
}

// The picker opens over the host window without closing the pop-up; Cancel keeps every
// colour, a choice goes to the selected stop. Afterwards the focus going elsewhere closes
// the pop-up again.
TEST_F(ClipColorPopupWindowTest, ThePickersCancelKeepsEverythingAndAChoiceColoursTheSelectedStop) {
  Open({{0.2f, 100}, {0.6f, 200}});
  // Cancel comes first, while the stops still have the colours they were opened with.
  for (bool choose : {false, true}) {
    bool seen = false;
    AnswerPicker(choose, QColor(30, 60, 90), &seen);
    Click(Popup::kColour, {10, 10});
    ASSERT_TRUE(seen) << choose;
    ASSERT_TRUE(popup_.IsPopupOpen()) << choose;
    EXPECT_EQ(Handed(), choose ? "0.20:30 0.60:200" : "0.20:100 0.60:200");
    EXPECT_EQ(notifyee_.changes, choose ? 1 : 0);
    // The opening colours have no blue, so 90 can only come from the picker.
    EXPECT_EQ(popup_.GetColourSwatch().GetColor().GetBlue(), choose ? 90 : 0);
  }
  EXPECT_TRUE(popup_.IsAutoCloseOnFocusLost());
  // The parent taking the focus must close the pop-up, since the auto-close that was off during
  // the picker is on again.
  parent_.GetWindowRef()->Select();
  ui::test::RunPendingEvents();
  EXPECT_FALSE(popup_.IsPopupOpen());
  ui::test::RunPendingEvents();
  EXPECT_EQ(parent_.commands, std::vector<int>{kReply});
}

}  // namespace
