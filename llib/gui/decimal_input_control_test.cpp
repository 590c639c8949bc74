/*
 * Drives the number field through real clicks and keys on a test window and compares the text, the
 * listener's counts and the commands run. The fixture creates the two controls, binds one input to
 * them and sets the command, so each test starts from a bound field with the default range of
 * 0.002 to 3600 and a step of 0.1.
 */
#include "llib/gui/decimal_input_control.h"

#include <gtest/gtest.h>

#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;
constexpr int kArrows = 60;
constexpr int kEdit = kArrows + 1;
constexpr int kChanged = 6099;

class Heard : public LDecimalInputControlNotify {
public:
  void dinEnter() override { ++enters; }
  void dinChanged() override { ++changes; }
  int enters = 0;
  int changes = 0;
};

class DecimalInputTest : public qmtest::ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The controls have to exist before Init, which looks them up by id and binds only what it
    // finds.
    window_.AddInputUpDown(kArrows, 10, 10, 120);
    input_.listener = &heard_;
    input_.Init(window_, kArrows);
    input_.HandleChange(window_, kChanged);
  }
  std::string Text() {
    char text[260];
    window_.GetText(kEdit, text, sizeof text);
    return text;
  }
  void ClickArrow(bool up) {
    QWidget* arrows = window_.Widget(kArrows);
    ASSERT_NE(arrows, nullptr);
    // Two pixels from the top or bottom edge hits the up or the down arrow; the pending events
    // then run so that the text is settled when the test reads it.
    QTest::mouseClick(arrows, Qt::LeftButton, Qt::NoModifier,
                      QPoint(arrows->width() / 2, up ? 2 : arrows->height() - 2));
    ui::test::RunPendingEvents();
  }

  LDecimalInputControl input_;
  Heard heard_;
};

TEST_F(DecimalInputTest, TheArrowsStepByATenthWithinTheRange) {
  // SetValue does not clamp, so the field can start below the minimum.
  input_.SetValue(window_, 0);
  EXPECT_EQ(Text(), "0.000");
  ClickArrow(true);
  EXPECT_EQ(Text(), "0.100");
  EXPECT_EQ(heard_.changes, 1);
  input_.SetValue(window_, 0);
  ClickArrow(false);
  EXPECT_EQ(Text(), "0.002");  // the minimum
  EXPECT_EQ(heard_.changes, 2);
  ClickArrow(false);  // already at the minimum: nothing changes, nobody is told
  EXPECT_EQ(Text(), "0.002");
  EXPECT_EQ(heard_.changes, 2);

  // 3599.95 + 0.1 is 3600.05, which the clamp brings back to 3600. This is the third change; the
  // click on the empty field below adds none.
  input_.SetValue(window_, 3599.95);
  ClickArrow(true);
  EXPECT_EQ(Text(), "3600.000");
  window_.SetText(kEdit, "");
  ClickArrow(true);  // an empty field stays empty
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(heard_.changes, 3);
}

TEST_F(DecimalInputTest, TypingTellsTheListenerAndReturnAlsoEnters) {
  window_.SetText(kEdit, "");
  window_.SetFocus(kEdit);
  window_.commands.clear();
  Type("-");
  EXPECT_EQ(heard_.changes, 0);  // a lone minus is no number yet
  EXPECT_TRUE(window_.commands.empty());
  Type("2");
  EXPECT_EQ(Text(), "-2");
  EXPECT_EQ(heard_.changes, 1);
  EXPECT_EQ(heard_.enters, 0);
  EXPECT_EQ(window_.commands, (std::vector<int>{kChanged}));
  // Deleting the 2 leaves a lone minus, which is not reported; the next Backspace empties the
  // field, and that is.
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Text(), "-");
  EXPECT_EQ(heard_.changes, 1);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(heard_.changes, 2);
  Type("7.5");
  Key(Qt::Key_Return);
  // Two changes so far, three for the keys of "7.5" and one for Return make six.
  EXPECT_EQ(heard_.changes, 6);
  EXPECT_EQ(heard_.enters, 1);
  EXPECT_EQ(window_.commands.back(), kChanged);
  EXPECT_DOUBLE_EQ(input_.GetValue(window_), 7.5);
}

TEST_F(DecimalInputTest, TextsReadLocaleFreeAndClampedToTheRange) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {{"5000", 3600}, {"1.5", 1.5}, {"1,5", 1.5}, {" 12.25", 12.25}, {"-3", 0.002},
                        {"abc", 0.002}, {"", 0.002},  {"-", 0.002}, {"0", 0.002}};
  qmtest::CommaDecimalLocale comma;
  ASSERT_TRUE(comma.IsActive());
  for (const Case& c : cases) {
    window_.SetText(kEdit, c.text);
    EXPECT_DOUBLE_EQ(input_.GetValue(window_), c.value) << '"' << c.text << '"';
  }
  input_.SetValue(window_, 1.5);
  EXPECT_EQ(Text(), "1.500");
  input_.decimals = 1;
  input_.SetValue(window_, 2.26);
  EXPECT_EQ(Text(), "2.3");

  // Controls that outlive their input do nothing.
  {
    // Init on the same arrows replaces the address of input_ with that of gone, and the destructor
    // then removes it. The arrows now find no input at all, so the click below leaves "1" alone.
    LDecimalInputControl gone;
    gone.Init(window_, kArrows);
  }
  window_.SetText(kEdit, "1");
  ClickArrow(true);
  EXPECT_EQ(Text(), "1");

  // Without Init there is no edit control to reach: GetValue gives the default minimum and the
  // other two calls return at once.
  LDecimalInputControl unbound;
  EXPECT_DOUBLE_EQ(unbound.GetValue(window_), 0.002);
  unbound.AdjustAmount(window_, -1);
  unbound.SetValue(window_, 9);
}

}  // namespace
