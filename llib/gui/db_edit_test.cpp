#include "llib/gui/db_edit.h"

#include <gtest/gtest.h>

#include <QImage>

#include "llib/gui/gui_color.h"
#include "llib/gui/mouse_test_support.h"
#include "llib/gui/test_control_window.h"
#include "llib/media/decibel.h"

namespace {

namespace ui = platform::ui;
constexpr int kEdit = 40;

QColor Qt8(const LGuiColor& c) { return QColor(c.GetRed(), c.GetGreen(), c.GetBlue()); }

// 200 by 25 pixels: the bar spans 190, 48 dB at 3.96 pixels each.
class DBEditTest : public qmtest::ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    window_.AddDBEdit(kEdit, 10, 10, 200, false);
    window_.DBEditInit(kEdit);
    ui::test::RunPendingEvents();
    pane_ = window_.Widget(kEdit);
    ASSERT_NE(pane_, nullptr);
  }
  int Level() { return window_.GetDBEdit(kEdit).GetDB(); }
  // The mouse comes over the pane first, as it does on the desktop.
  void Press(int x) {
    qmtest::MoveMouse(pane_, {x, 12});
    qmtest::SendMouse(pane_, QEvent::MouseButtonPress, {x, 12}, Qt::LeftButton, Qt::LeftButton);
  }
  void Drag(int x) { qmtest::MoveMouse(pane_, {x, 12}, Qt::LeftButton); }
  void Release(int x) { qmtest::SendMouse(pane_, QEvent::MouseButtonRelease, {x, 12}, Qt::LeftButton, Qt::NoButton); }
  QImage Pixels() {
    window_.FindControlHandle(kEdit)->SetOpaque(false);
    return pane_->grab().toImage();
  }
  QWidget* pane_ = nullptr;
};

TEST_F(DBEditTest, AFreshEditorSpansMinus36To12AndEveryDragStepSendsItsCommand) {
  LDBEdit* edit = LDBEdit::GetThisProperty(window_.FindControlHandle(kEdit));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(LDBEdit::DBEditInit(window_, kEdit), edit);  // one editor a pane
  int value = 1, minimum = 0, maximum = 0;
  edit->GetValues(value, minimum, maximum);
  EXPECT_EQ(minimum, -36);
  EXPECT_EQ(maximum, 12);

  window_.commands.clear();
  Press(0);
  EXPECT_EQ(Level(), -36);
  Drag(100);
  EXPECT_EQ(Level(), -12);  // 48 * 98 / 196 rounds half away from zero to 24
  Drag(199);
  EXPECT_EQ(Level(), 12);
  Drag(400);  // far past the end
  EXPECT_EQ(Level(), 12);
  Release(400);
  EXPECT_EQ(window_.commands, (std::vector<int>{kEdit, kEdit, kEdit, kEdit}));
  Drag(0);  // no button any more: no drag
  EXPECT_EQ(Level(), 12);

  window_.HandleDBEditChange(kEdit, 777);
  window_.commands.clear();
  Press(1);
  Release(1);
  EXPECT_EQ(Level(), -36);
  EXPECT_EQ(window_.commands, (std::vector<int>{777}));
}

TEST_F(DBEditTest, TheWheelStepsAtMostATenthOfHalfTheRangeAndSendsNothing) {
  window_.SetDBEdit(kEdit, 0);
  window_.commands.clear();
  // A notch is 120; a wheel to the right turns the level down.
  struct Case {
    QPoint angle;
    int level;
  };
  const Case cases[] = {{{0, 120 * 10}, 2}, {{0, 120}, 4}, {{0, -120 * 10}, 2}, {{120 * 10, 0}, 0}, {{-120 * 10, 0}, 2}};
  for (const Case& c : cases) {
    qmtest::TurnWheel(pane_, {50, 12}, c.angle);
    EXPECT_EQ(Level(), c.level) << c.angle.x() << "," << c.angle.y();
  }
  EXPECT_TRUE(window_.commands.empty());

  // A range of 2 dB still steps by 1; the range holds.
  window_.SetDBEditRange(kEdit, -1, 1);
  window_.SetDBEdit(kEdit, 9);
  EXPECT_EQ(Level(), 1);
  qmtest::TurnWheel(pane_, {50, 12}, {0, -1200});
  EXPECT_EQ(Level(), 0);
}

TEST_F(DBEditTest, ThePaintPutsTheBarsKnobAndTextWhereTheLevelSays) {
  const QColor background(0xA7, 0xAE, 0xA6), greenOuter(0x66, 0x99, 0x33), greenInner(0x99, 0xCC, 0x66);
  const QColor redOuter(0x87, 0x0A, 0x16), redInner(0xC0, 0x00, 0x55);
  const QColor knob = Qt8(LGuiColor::GetSysHighlightColor());

  // -12 dB: a green bar 95 pixels wide from x = 2, the knob at 97.
  window_.SetDBEdit(kEdit, -12);
  QImage image = Pixels();
  EXPECT_EQ(image.pixelColor(50, 3), greenOuter);
  EXPECT_EQ(image.pixelColor(90, 12), greenInner);
  EXPECT_EQ(image.pixelColor(96, 12), greenInner);
  EXPECT_EQ(image.pixelColor(96, 3), greenOuter);
  EXPECT_EQ(image.pixelColor(97, 3), knob);
  EXPECT_EQ(image.pixelColor(120, 12), background);
  EXPECT_EQ(image.pixelColor(1, 12), background);
  int dark = 0;
  for (int y = 4; y < 21; ++y)
    for (int x = 12; x < 60; ++x) dark += image.pixelColor(x, y).lightness() < 60;
  EXPECT_GT(dark, 10) << "no \"-12dB\" text";

  // +6 dB: green up to 0 dB at x = 142, red beyond it, the knob at 166.
  window_.SetDBEdit(kEdit, 6);
  image = Pixels();
  EXPECT_EQ(image.pixelColor(100, 12), greenInner);
  EXPECT_EQ(image.pixelColor(143, 3), redOuter);
  EXPECT_EQ(image.pixelColor(155, 12), redInner);
  EXPECT_EQ(image.pixelColor(166, 3), knob);
  EXPECT_EQ(image.pixelColor(180, 12), background);

  // At the minimum no bar, the knob at the left edge.
  window_.SetDBEdit(kEdit, -36);
  image = Pixels();
  EXPECT_EQ(image.pixelColor(3, 3), knob);
  EXPECT_EQ(image.pixelColor(100, 3), background);
}

TEST_F(DBEditTest, WithoutAnEditorTheWindowReadsZeroAndSetsNothing) {
  window_.AddDBEdit(kEdit + 1, 10, 60, 200, false);
  window_.SetDBEdit(kEdit + 1, -6);
  window_.SetDBEditRange(kEdit + 1, -6, 6);
  EXPECT_EQ(window_.GetDBEdit(kEdit + 1).GetDB(), 0);
  EXPECT_EQ(window_.GetDBEdit(999).GetDB(), 0);
  EXPECT_EQ(LDBEdit::GetThisProperty(window_.FindControlHandle(kEdit + 1)), nullptr);
}

}  // namespace
