/*
 * Opens the dialog for real and drives it from inside its own modal loop. Opening blocks until the
 * dialog closes, so each test first queues a lambda with Later, which moves sliders, reads
 * controls and finally clicks a button or closes the window. Results needed after that are kept in
 * variables of the test, while the returned colour is checked once the opening has come back. The
 * fixture fixes the font and the parent's position, on which the layout depends.
 */
#include "llib/gui/color_picker_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QImage>
#include <QSlider>

#include <algorithm>
#include <string>

#include "llib/gui/screen.h"
#include "llib/gui/test_control_window.h"

namespace {

using Dialog = LGuiColorPickerDialog;
using qmtest::ClickControl;
using qmtest::Later;
namespace ui = platform::ui;

// A control's place and size in one value, so that a whole layout entry is compared at once.
struct Box {
  int x, y, width, height;
  bool operator==(const Box&) const = default;
};

// Lets GoogleTest print the numbers of a box that does not match.
std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.x << ", " << b.y << ", " << b.width << ", " << b.height << ")";
}

Box BoxOf(LWindow& window, int id) {
  Box b{};
  window.GetControlPixels(id, b.x, b.y, b.width, b.height);
  return b;
}

// The buffer is zeroed first, so a control without text reads as an empty string. 32 bytes are
// ample for the labels and values here.
std::string StaticText(LWindow& window, int id) {
  char text[32] = {};
  window.GetStaticText(id, text, sizeof text);
  return text;
}

// The slider moved with the keyboard from one end to the value, each step a change of its own.
void MoveSlider(LWindow& window, int id, int value) {
  // Null when the control is no slider, which the assertion then reports with its id.
  auto* slider = qobject_cast<QSlider*>(qmtest::ControlWidget(window, id));
  ASSERT_NE(slider, nullptr) << id;
  slider->setFocus();
  QTest::keyClick(slider, Qt::Key_Home);
  // Home went to the minimum, so 128 takes 128 presses. The bound of 256 ends the loop if the
  // slider does not react to keys.
  for (int i = 0; i < 256 && slider->value() < value; ++i) QTest::keyClick(slider, Qt::Key_Right);
  ui::test::RunPendingEvents();
  ASSERT_EQ(slider->value(), value);
}

QColor SwatchCentre(LWindow& window) {
  // Lets updates still waiting from a slider change be handled before the picture is taken.
  ui::test::RunPendingEvents();
  QWidget* swatch = qmtest::ControlWidget(window, Dialog::kSwatch);
  return swatch->grab().toImage().pixelColor(swatch->rect().center());
}

// The title bar as the dialog saw it while laying itself out: the frame is known only once
// the window shows.
class Probe : public Dialog {
public:
  using Dialog::Dialog;
  void InitDialog() override {
    titleBar = GetWindowRef()->GetTitleBarHeight();
    Dialog::InitDialog();
  }
  int titleBar = -1;
};

// LGuiOpenColorPickerDialog keeps its dialog in a local variable, so tests that go through it find
// the window as the front modal one.
LWindow* FrontDialog() { return LWindow::GetThisProperty(LApplication::GetFrontMostModalWindow()); }

class ColorPickerDialogTest : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    // Kept before the change so that TearDown can put it back.
    font_ = QApplication::font();
    QApplication::setFont(QFont("DejaVu Sans", 10));
    ASSERT_TRUE(parent_.Open(500, 400));
    // Away from the origin, so a dialog that ignored the parent's position would end up in the
    // wrong place.
    parent_.MoveWindowPixels(40, 30);
    ui::test::RunPendingEvents();
  }
  void TearDown() override {
    // Undone here and not in the test that sets it, so that it also happens when an assertion ends
    // that test early.
    LScreen::SetDisplaySource(nullptr);
    parent_.DestroyCommon();
    ModalWindowTest::TearDown();
    // Later tests of the process measure text in the font they found.
    QApplication::setFont(font_);
  }
  qmtest::RecordingWindow parent_;
  QFont font_;
};

TEST_F(ColorPickerDialogTest, TheLayoutFollowsTheButtonAndLabelWidthsAndIsCentredOnThePoint) {
  Probe dialog(LGuiColor(10, 20, 30));
  dialog.centreX = 250;
  dialog.centreY = 180;
  qmtest::ModalWatchdog watchdog(dialog);
  // Queued before the opening at the end of the test, and run while the dialog is up.
  Later([&] {
    const int buttons =
        dialog.MeasureOkButtonWidthPixels() + dialog.MeasureCancelButtonWidthPixels();
    // The dialog's own sums written another way: its inner width is buttons + 26, the same as w -
    // 16.
    const int w = buttons + 42, inner = w - 16;
    const int h = dialog.titleBar + 212;
    int label = 0;
    for (const char* text : {"Red", "Green", "Blue"})
      label = std::max(label, LWindow::MeasureStaticTextWidthPixels(text));
    const int value = LWindow::MeasureStaticTextWidthPixels("255");
    const int track = inner - 16 - (label + value + 20);
    ASSERT_GT(track, 21);
    struct Expected {
      int id;
      Box box;
    };
    // The value column starts 10 past the slider: with a label of 30 and a slider of 100 the
    // slider begins at 56 and the value at 166. Rows are 30 apart.
    const Expected expected[] = {
        {Dialog::kRedLabel, {16, 16, label, 18}},
        {Dialog::kRed, {label + 26, 16, track, 20}},
        {Dialog::kRedValue, {label + 36 + track, 16, value, 18}},
        {Dialog::kGreenLabel, {16, 46, label, 18}},
        {Dialog::kGreen, {label + 26, 46, track, 20}},
        {Dialog::kGreenValue, {label + 36 + track, 46, value, 18}},
        {Dialog::kBlueLabel, {16, 76, label, 18}},
        {Dialog::kBlue, {label + 26, 76, track, 20}},
        {Dialog::kBlueValue, {label + 36 + track, 76, value, 18}},
        {Dialog::kSwatch, {(inner - 96) / 2 + 16, 106, 80, 80}},
        {kLCommandOk,
         {w - 16 - dialog.MeasureOkButtonWidthPixels(), h - 36, dialog.MeasureOkButtonWidthPixels(),
          20}},
        {kLCommandCancel, {w - 26 - buttons, h - 36, dialog.MeasureCancelButtonWidthPixels(), 20}},
    };
    for (const Expected& e : expected) EXPECT_EQ(BoxOf(dialog, e.id), e.box) << "control " << e.id;

    int px = 0, py = 0;
    parent_.GetWindowPosition(px, py);
    ui::Rect content = dialog.GetWindowRef()->GetContentBounds();
    // With the parent at x = 40 and a width of 192, the left edge is 40 + 250 - 96 = 194. The
    // halves are integer divisions, as in the dialog, so odd sizes agree too.
    EXPECT_EQ(content, (ui::Rect{px + 250 - w / 2, py + 180 - h / 2, w, h}));

    char caption[32] = {};
    dialog.GetCaption(caption, sizeof caption);
    EXPECT_STREQ(caption, "Color Picker");
    char ok[16] = {};
    dialog.GetButtonText(kLCommandOk, ok, sizeof ok);
    EXPECT_STREQ(ok, "OK");
    const char* labels[] = {"Red", "Green", "Blue"};
    const int ids[] = {Dialog::kRed, Dialog::kGreen, Dialog::kBlue};
    const int starts[] = {10, 20, 30};
    for (int i = 0; i < 3; ++i) {
      // Each slider's id has its label one below and its value one above.
      EXPECT_EQ(StaticText(dialog, ids[i] - 1), labels[i]);
      EXPECT_EQ(dialog.TBGetPosition(ids[i]), starts[i]);
      EXPECT_EQ(StaticText(dialog, ids[i] + 1), std::to_string(starts[i]));
    }
    // Has to come last, since it ends the modal loop and lets the opening return.
    ClickControl(dialog, kLCommandCancel);
  });
  EXPECT_FALSE(dialog.OpenBlankNonResizable(parent_, 200, 200));
}

TEST_F(ColorPickerDialogTest, SlidersShowTheirValueRepaintTheSwatchAndOkReturnsThem) {
  // Low bytes that are not zero show what happens to them. The sliders work on the high bytes, so
  // they start at 0x12, 0x34 and 0x56.
  LGuiColor colour = LGuiColor::FromChannels(0x12AB, 0x34CD, 0x56EF);
  qmtest::ModalWatchdog watchdog(parent_);
  std::string greenText, redText;
  QColor afterGreen;
  Later([&] {
    LWindow* dialog = FrontDialog();
    ASSERT_NE(dialog, nullptr);
    MoveSlider(*dialog, Dialog::kGreen, 128);
    // Read now, because the dialog no longer exists once the opening has returned.
    greenText = StaticText(*dialog, Dialog::kGreenValue);
    afterGreen = SwatchCentre(*dialog);
    MoveSlider(*dialog, Dialog::kRed, 7);
    redText = StaticText(*dialog, Dialog::kRedValue);
    MoveSlider(*dialog, Dialog::kBlue, 255);
    ClickControl(*dialog, kLCommandOk);
  });
  EXPECT_TRUE(LGuiOpenColorPickerDialog(parent_, 100, 100, colour));
  EXPECT_EQ(greenText, "128");
  // Red and blue have not been touched yet and still show their starting high bytes.
  EXPECT_EQ(afterGreen, QColor(0x12, 128, 0x56));
  EXPECT_EQ(redText, "7");
  // The slider's 7 goes to the high byte and the old low byte 0xAB is gone.
  EXPECT_EQ(colour.red, 0x0700);
  EXPECT_EQ(colour.green, 0x8000);
  EXPECT_EQ(colour.blue, 0xFF00);
}

TEST_F(ColorPickerDialogTest, CancelOrTheCloseBoxLeavesTheColourAsItWas) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox);
    LGuiColor colour = LGuiColor::FromChannels(0x12AB, 0x34CD, 0x56EF);
    qmtest::ModalWatchdog watchdog(parent_);
    Later([&] {
      LWindow* dialog = FrontDialog();
      ASSERT_NE(dialog, nullptr);
      // A real change first, so that there is something for the cancelling to discard.
      MoveSlider(*dialog, Dialog::kGreen, 200);
      if (closeBox) {
        QCloseEvent close;
        // Sent to the native window behind the widget, the way a click on the close box would
        // reach it.
        QCoreApplication::sendEvent(
            platform::ui::NativeWidget(dialog->GetWindowRef())->windowHandle(), &close);
      } else {
        ClickControl(*dialog, kLCommandCancel);
      }
    });
    EXPECT_FALSE(LGuiOpenColorPickerDialog(parent_, 100, 100, colour));
    // The low byte survives as well, so the colour was not rewritten from its 8-bit form.
    EXPECT_EQ(colour.red, 0x12AB);
    EXPECT_EQ(colour.green, 0x34CD);
    EXPECT_EQ(colour.blue, 0x56EF);
  }
}

TEST_F(ColorPickerDialogTest, PositionsBeyondTheRangeAreClampedAndOtherCommandsIgnored) {
  Dialog dialog(LGuiColor(50, 60, 70));
  qmtest::ModalWatchdog watchdog(dialog);
  std::string high, low;
  Later([&] {
    // Set from code and followed by a direct call of Command, since the keyboard cannot take a
    // slider past its ends.
    dialog.TBSetPosition(Dialog::kGreen, 300);
    dialog.Command(Dialog::kGreen, 0);
    high = StaticText(dialog, Dialog::kGreenValue);
    dialog.TBSetPosition(Dialog::kBlue, -5);
    dialog.Command(Dialog::kBlue, 0);
    low = StaticText(dialog, Dialog::kBlueValue);
    // Neither id is a slider's. If kRedValue were handled like one, its value would be written
    // over the control with the next id, the green label.
    dialog.Command(Dialog::kRedValue, 0);
    dialog.Command(Dialog::kSwatch, 0);
    ClickControl(dialog, kLCommandOk);
  });
  EXPECT_TRUE(dialog.OpenBlankNonResizable(parent_, 200, 200));
  EXPECT_EQ(high, "255");
  EXPECT_EQ(low, "0");
  // 50 << 8 is 0x3200: red still has its starting value after the ignored commands.
  EXPECT_EQ(dialog.GetColor().red, 50 << 8);
  EXPECT_EQ(dialog.GetColor().green, 0xFF00);
  EXPECT_EQ(dialog.GetColor().blue, 0);
}

// A point far past either corner of the display still leaves the dialog's content on it.
TEST_F(ColorPickerDialogTest, TheDialogStaysOnTheDisplayOfItsParent) {
  // One display of 640 by 480 at the origin takes the place of the real ones.
  LScreen::SetDisplaySource([] { return std::vector<ui::DisplayInfo>{{{0, 0, 640, 480}, 24}}; });
  // 900 puts the wanted centre beyond the right and bottom edges, -900 beyond the left and top
  // ones.
  for (int centre : {900, -900}) {
    SCOPED_TRACE(centre);
    Dialog dialog(LGuiColor(1, 2, 3));
    dialog.centreX = dialog.centreY = centre;
    qmtest::ModalWatchdog watchdog(dialog);
    // Declared outside the lambda, because the window is gone when the edges are compared.
    ui::Rect content;
    Later([&] {
      content = dialog.GetWindowRef()->GetContentBounds();
      ClickControl(dialog, kLCommandCancel);
    });
    dialog.OpenBlankNonResizable(parent_, 200, 200);
    // Still an empty rectangle if the lambda did not get as far as reading the window.
    EXPECT_GT(content.width, 0);
    EXPECT_GE(content.x, 0);
    // This is the main display, where the menu bar takes the top of the area.
    EXPECT_GE(content.y, LScreen::GetMenuHeight());
    EXPECT_LE(content.x + content.width, 640);
    EXPECT_LE(content.y + content.height, 480);
    // Pushed back from beyond the far corner, the dialog must touch both edges exactly.
    if (centre > 0) {
      // The test's display, not the larger screen behind it.
      EXPECT_EQ(content.x + content.width, 640);
      EXPECT_EQ(content.y + content.height, 480);
    }
  }
}

}  // namespace
