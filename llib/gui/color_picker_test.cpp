/*
 * Opens the colour picker through LGuiColorRefOpenColorPickerDialog and checks which picker shows,
 * what the call returns and what it leaves in the colour. The call does not return until the
 * picker is closed, so something must already be waiting to answer it: AnswerPicker starts a timer
 * whose callback finds the modal picker, notes its kind and chooses or cancels. The caller must
 * keep both that timer and the string it writes to alive across the call.
 */
#include "llib/gui/color_picker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QFont>
#include <QSlider>

#include <memory>
#include <string>

#include "llib/gui/color_picker_dialog.h"
#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;

// Answers whichever picker shows next: "system <title>" or "own" into seen, then a choice
// (red 250, green 10, blue 20 in the system's; green moved to 77 in the own) or Cancel.
// Polls rather than waits, so that it never blocks the step that opens the picker; gone with
// the answer or with the timer.
std::unique_ptr<QTimer> AnswerPicker(bool choose, std::string* seen) {
  auto timer = std::make_unique<QTimer>();
  QTimer* poll = timer.get();
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, [=] {
    QWidget* front = QApplication::activeModalWidget();
    auto* own = dynamic_cast<LGuiColorPickerDialog*>(
        LWindow::GetThisProperty(LApplication::GetFrontMostModalWindow()));
    auto* system = qobject_cast<QColorDialog*>(front);
    if (system == nullptr && own == nullptr) return;
    // Stopped before the answer is given: key clicks and closing can let other events run, and
    // another tick would answer a second time.
    poll->stop();
    if (system != nullptr) {
      *seen = "system " + system->windowTitle().toStdString();
      if (!choose) return system->reject();
      system->setCurrentColor(QColor(250, 10, 20));
      return system->accept();
    }
    *seen = "own";
    if (choose) {
      auto* green =
          qobject_cast<QSlider*>(qmtest::ControlWidget(*own, LGuiColorPickerDialog::kGreen));
      // Home sends the slider to its minimum, so the climb to 77 starts from the same place
      // whatever green the picker opened with.
      green->setFocus();
      QTest::keyClick(green, Qt::Key_Home);
      while (green->value() < 77) QTest::keyClick(green, Qt::Key_Right);
    }
    qmtest::ClickControl(*own, choose ? kLCommandOk : kLCommandCancel);
  });
  poll->start();
  return timer;
}

class ColorPickerTest : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    QApplication::setFont(QFont("DejaVu Sans", 10));
    ASSERT_TRUE(parent_.Open(500, 400));
  }
  void TearDown() override {
    parent_.DestroyCommon();
    ModalWindowTest::TearDown();
  }
  qmtest::RecordingWindow parent_;
};

TEST_F(ColorPickerTest, OnlyTheFirstThreeReleasesOfTenTenTakeTheOwnPicker) {
  struct Case {
    unsigned char major, minor, bugFix;
    bool own;
  };
  // The refused versions each miss in one place: 10.10.3 matches but for the last number, 10.11.1
  // but for the middle one, 11.10.1 but for the first.
  const Case cases[] = {{10, 10, 0, true},  {10, 10, 1, true}, {10, 10, 2, true},
                        {10, 10, 3, false}, {10, 9, 5, false}, {10, 14, 0, false},
                        {10, 11, 1, false}, {11, 10, 1, false}};
  for (const Case& c : cases) {
    for (bool choose : {true, false}) {
      SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor) + "." +
                   std::to_string(c.bugFix) + (choose ? " chosen" : " cancelled"));
      EXPECT_EQ(LGuiColorPickerIsOwnDialog(c.major, c.minor, c.bugFix), c.own);
      LGuiColorRef colour(1, 2, 3);
      std::string seen;
      auto answer = AnswerPicker(choose, &seen);
      bool chosen =
          LGuiColorRefOpenColorPickerDialog(colour, parent_, 100, 80, c.major, c.minor, c.bugFix);
      EXPECT_EQ(seen, c.own ? "own" : "system Please Select a Color");
      EXPECT_EQ(chosen, choose);
      // Cancel must keep 1, 2, 3. The own picker's answer moves green alone, so red 1 and blue 3
      // have to come through unchanged, while the system's answer replaces all three.
      LGuiColorRef expected = !choose ? LGuiColorRef(1, 2, 3)
                              : c.own ? LGuiColorRef(1, 77, 3)
                                      : LGuiColorRef(250, 10, 20);
      EXPECT_EQ(colour.red, expected.red);
      EXPECT_EQ(colour.green, expected.green);
      EXPECT_EQ(colour.blue, expected.blue);
    }
  }
}

// The program runs on its fixed version: every road to a colour shows the system picker.
TEST_F(ColorPickerTest, TheProgramsOwnVersionTakesTheSystemPickerOnEveryForm) {
  LGuiColorRef colour(1, 2, 3);
  std::string seen;
  auto answer = AnswerPicker(true, &seen);
  EXPECT_TRUE(LGuiColorRefOpenColorPickerDialog(colour, parent_.GetWindowRef()));
  EXPECT_EQ(seen, "system Please Select a Color");
  // A channel has 16 bits with the 8-bit value in the high byte, so 250 reads as 64000.
  EXPECT_EQ(colour.red, 250 << 8);

  qmtest::RecordingWindow bare;
  ASSERT_TRUE(bare.Open(100, 100));
  bare.SetThisProperty(nullptr);  // a window that carries no object
  seen.clear();
  // The assignment drops the first timer, which has already answered. No picker may open this
  // time, so the new one finds nothing to answer and seen stays empty.
  answer = AnswerPicker(true, &seen);
  EXPECT_FALSE(LGuiColorRefOpenColorPickerDialog(colour, bare.GetWindowRef()));
  EXPECT_EQ(seen, "");
  EXPECT_EQ(colour.red, 250 << 8);
  bare.DestroyCommon();
}

}  // namespace
