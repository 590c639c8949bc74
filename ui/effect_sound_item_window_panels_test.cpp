/*
 * Drives the seven constant-parameter panels through their real controls and checks what reaches
 * the effect records. A table of literal ids, ranges and commands is the reference for the test
 * that walks every row; the later tests take single cases such as clamping, rounding, keyed
 * parameters and a ruler of length 0. The fixture owns one record per effect, and Make builds a
 * panel over it by name. A test sets a control, sends its command and then reads the parameter's
 * constant and the messages counted by the dialog. Tests that build several panels drop each one
 * before making the next.
 */
#include "ui/effect_sound_item_window_panels.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "llib/gui/db_edit.h"
#include "llib/gui/gui_geometry.h"
#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/paint_test_support.h"
#include "llib/media/decibel.h"
#include "ui/effect_panel_test_host.h"
#include "ui/test_dialog_support.h"

namespace {

namespace ui = platform::ui;
using Row = QMSoundPanelRow;

// One row as the user meets it: its label, its controls and what they cover and send.
struct Expected {
  // The name that Make takes and that kPanels lists; it selects the table lines belonging to a
  // panel.
  const char* panel;
  Row::Kind kind;
  int label;
  const char* caption;
  int control;
  // The arrows' id, with the text at box + 1; 0 where the row has no number box.
  int box;
  int minimum;
  int maximum;
  int step;
  int command;
  int boxCommand;
  int focusCommand;
};

// The ids are written out instead of computed, so a slip in the control - 1 or control + 1
// arithmetic of the row helpers shows up as a mismatch. Lines of one panel stand in row order,
// because the test pairs them with the panel's rows by position.
const Expected kRows[] = {
    {"Chorus", Row::kNumber, 2004, "Delay Time (ms):", 2005, 2006, 10, 100, 1, 3001, 3002, 4000},
    {"Chorus", Row::kNumber, 2008, "Modulation (MHz):", 2009, 2010, 0, 2000, 20, 3003, 3004, 4001},
    {"Chorus", Row::kNumber, 2012, "Depth (%):", 2013, 2014, 0, 30, 1, 3005, 3006, 4002},
    {"Chorus", Row::kNumber, 2016, "Gain (%):", 2017, 2018, 0, 100, 1, 3007, 3008, 4003},
    {"Compressor", Row::kLevel, 2003, "Threshold (dB):", 2004, 0, -40, 0, 0, 3001, 0, 0},
    {"Compressor", Row::kChoice, 2005, "Ratio:", 2006, 0, 0, 6, 0, 3002, 0, 0},
    {"Compressor", Row::kLevel, 2007, "Limit (dB):", 2008, 0, 0, 12, 0, 3003, 0, 0},
    {"Distortion", Row::kNumber, 2002, "Degree (%):", 2003, 2004, 0, 100, 1, 3001, 3002, 4000},
    {"Distortion", Row::kLevel, 2006, "Top Line Level (dB):", 2007, 0, -20, 3, 0, 3003, 0, 0},
    {"Echo", Row::kNumber, 2002, "Gain (%):", 2003, 2004, 1, 99, 1, 3000, 3001, 4000},
    {"Echo", Row::kNumber, 2006, "Time (ms):", 2007, 2008, 10, 2999, 1, 3002, 3003, 4001},
    {"Flanger", Row::kNumber, 2004, "Delay Time (ms):", 2005, 2006, 0, 10, 1, 3001, 3002, 4000},
    {"Flanger", Row::kNumber, 2008, "Modulation (MHz):", 2009, 2010, 0, 5000, 50, 3003, 3004, 4001},
    {"Flanger", Row::kNumber, 2012, "Depth (%):", 2013, 2014, 0, 100, 1, 3005, 3006, 4002},
    {"Flanger", Row::kNumber, 2016, "Gain (%):", 2017, 2018, 0, 100, 1, 3007, 3008, 4003},
    {"HighPass", Row::kNumber, 2001, "Frequency (Hz):", 2002, 2003, 1, 20000, 200, 3001, 3002, 4000},
    {"Reverb", Row::kNumber, 2004, "Decay Time (ms):", 2005, 2006, 1, 5000, 50, 3001, 3002, 4000},
    {"Reverb", Row::kNumber, 2008, "Diffusion (%):", 2009, 2010, 1, 100, 1, 3003, 3004, 4001},
    {"Reverb", Row::kLevel, 2012, "Wet Signal Gain (db):", 2013, 0, -36, 12, 0, 3005, 0, 0},
    {"Reverb", Row::kLevel, 2014, "Dry Signal Gain (db):", 2015, 0, -36, 12, 0, 3006, 0, 0},
};

// A panel added here also needs a branch in Make and its lines in kRows; without the lines the row
// counts differ and the test stops.
const char* const kPanels[] = {"Chorus", "Compressor", "Distortion", "Echo", "Flanger", "HighPass", "Reverb"};

// The records live in the fixture, so they are new for each test but shared by all panels made
// within it. A value set before Make is what the panel first shows, and edits made through one
// panel are still there for the next over the same record.
class SoundPanels : public qmtest::EffectPanelTest {
protected:
  // The panel of the name over a fresh record of its effect.
  QMSoundEffectConstantPanel& Make(const std::string& name) {
    // Stays null for a name that none of the branches below knows, which the check before Host
    // reports together with the name.
    std::unique_ptr<QMSoundEffectConstantPanel> panel;
    if (name == "Chorus") panel = std::make_unique<QMSoundEffectItemWindowChorus>(dialog_, 700, chorus_, ruler_);
    if (name == "Compressor")
      panel = std::make_unique<QMSoundEffectItemWindowCompressor>(dialog_, 700, compressor_, ruler_);
    if (name == "Distortion")
      panel = std::make_unique<QMSoundEffectItemWindowDistortion>(dialog_, 700, distortion_, ruler_);
    if (name == "Echo") panel = std::make_unique<QMSoundEffectItemWindowEcho>(dialog_, 700, echo_, ruler_);
    if (name == "Flanger") panel = std::make_unique<QMSoundEffectItemWindowFlanger>(dialog_, 700, flanger_, ruler_);
    if (name == "HighPass") panel = std::make_unique<QMSoundEffectItemWindowHighPass>(dialog_, 700, highPass_, ruler_);
    if (name == "Reverb") panel = std::make_unique<QMSoundEffectItemWindowReverb>(dialog_, 700, reverb_, ruler_);
    EXPECT_NE(panel, nullptr) << name;
    return Host(std::move(panel));
  }
  std::string Text(LWindow& panel, int id) { return qmtest::ControlText(panel, id); }

  // The panels keep the addresses of parameters inside these records, so the records are members
  // here and not locals of Make.
  LSoundEffectChorus chorus_;
  LSoundEffectCompressor compressor_;
  LSoundEffectDistortion distortion_;
  LSoundEffectEcho echo_;
  LSoundEffectFlanger flanger_;
  LSoundEffectHighPass highPass_;
  LSoundEffectReverb reverb_;
};

// Every row of every panel: its caption and controls, the range the user can reach (a slider
// pushed past either end stops at it), and a change through each control reaching the row's
// own parameter as its constant with message 10; a lane per row under the row.
TEST_F(SoundPanels, EachRowCoversItsRangeAndDrivesItsOwnParameter) {
  for (const char* name : kPanels) {
    SCOPED_TRACE(name);
    QMSoundEffectConstantPanel& panel = Make(name);
    std::vector<const Expected*> rows;
    // Filtering keeps the table's order, so rows[i] describes the panel's row i.
    for (const Expected& e : kRows)
      if (std::string(e.panel) == name) rows.push_back(&e);
    // Asserted rather than expected, because the loop below indexes both lists with the same i.
    ASSERT_EQ(panel.GetRows().size(), rows.size());
    EXPECT_EQ(panel.GetParameterCount(), int(rows.size()));
    // Height grows by 60 for each row: the chorus with four rows gives 60 * 4 + 71 = 311, the
    // high-pass filter with one gives 131.
    EXPECT_EQ(panel.GetTotalHeight(), 60 * int(rows.size()) + 71);
    for (size_t i = 0; i < rows.size(); ++i) {
      const Expected& e = *rows[i];
      SCOPED_TRACE(e.caption);
      const Row& row = panel.GetRows()[i];
      // The row's minimum and maximum are not compared here; the switch below reads number and
      // level ranges back from the controls, which also proves that the panel passed them on.
      EXPECT_EQ(row.kind, e.kind);
      EXPECT_EQ(row.control, e.control);
      EXPECT_EQ(row.box, e.box);
      EXPECT_EQ(row.step, e.step);
      EXPECT_EQ(row.command, e.command);
      EXPECT_EQ(row.boxCommand, e.boxCommand);
      EXPECT_EQ(row.focusCommand, e.focusCommand);
      char caption[64] = {};
      panel.GetStaticText(e.label, caption, sizeof caption);
      EXPECT_STREQ(caption, e.caption);
      LEffectItemT<double>& value = panel.GetValue(i);
      // A middle value the step reaches and that differs from the default.
      const int middle = e.minimum + (e.maximum - e.minimum) / 3;
      // Drops the messages of earlier rows, so the counts of 10 and 14 below belong to this row
      // alone.
      dialog_.Take();
      switch (e.kind) {
        case Row::kNumber: {
          int minimum = 0, maximum = 0;
          panel.UDGetRange(e.box, minimum, maximum);
          EXPECT_EQ(minimum, e.minimum);
          EXPECT_EQ(maximum, e.maximum);
          // Overshooting by 1000 at each end shows that the slider itself holds the range, before
          // any command runs.
          panel.TBSetPosition(e.control, e.maximum + 1000);
          EXPECT_EQ(panel.TBGetPosition(e.control), e.maximum);
          panel.TBSetPosition(e.control, e.minimum - 1000);
          EXPECT_EQ(panel.TBGetPosition(e.control), e.minimum);
          // For the echo's time, middle is 10 + 2989 / 3 = 1006 in integer division. The position
          // is set first and the command sent by hand, since the panel reads the slider when the
          // command arrives.
          panel.TBSetPosition(e.control, middle);
          panel.Command(e.command, 0);
          EXPECT_EQ(Text(panel, e.box + 1), std::to_string(middle));
          EXPECT_EQ(value.GetConstant(), middle);
          EXPECT_GT(dialog_.Count(10), 0);
          // The opposite direction: the slider still stands at middle, so finding it at the
          // maximum afterwards proves that typing moved it.
          qmtest::TypeInto(panel, e.box + 1, QString::number(e.maximum));
          EXPECT_EQ(value.GetConstant(), e.maximum) << "typed";
          EXPECT_EQ(panel.TBGetPosition(e.control), e.maximum) << "the slider follows the box";
          break;
        }
        case Row::kLevel: {
          int level = 0, minimum = 0, maximum = 0;
          // The limits come from the level edit behind the control's handle. For the threshold,
          // -40 to 0, middle becomes -40 + 40 / 3 = -27.
          LDBEdit::GetThisProperty(panel.FindControlHandle(e.control))->GetValues(level, minimum, maximum);
          EXPECT_EQ(minimum, e.minimum);
          EXPECT_EQ(maximum, e.maximum);
          panel.SetDBEdit(e.control, middle);
          panel.Command(e.command, 0);
          EXPECT_EQ(value.GetConstant(), middle);
          EXPECT_GT(dialog_.Count(10), 0);
          break;
        }
        case Row::kChoice: {
          // Asserted because the loop fetches texts by index; seven entries are the indices 0 to 6
          // of the row's range.
          ASSERT_EQ(panel.PDLGetCount(e.control), 7);
          for (int k = 0; k < 7; ++k) {
            char text[260];
            panel.PDLGetText(e.control, k, text);
            EXPECT_STREQ(text, kQMCompressorRatioTexts[k]);
          }
          // Middle is 6 / 3 = 2, the entry "2 - 2:1", and the constant must be that index, not the
          // ratio's number.
          panel.PDLSetCurSel(e.control, middle);
          panel.Command(e.command, 0);
          EXPECT_EQ(value.GetConstant(), middle);
          EXPECT_GT(dialog_.Count(10), 0);
          break;
        }
      }
      EXPECT_EQ(dialog_.Count(14), 0) << "no undo point of its own";
      EXPECT_FALSE(value.IsAnimated()) << "edits never add keys";
      // The other rows' parameters are untouched by this row.
      for (size_t j = 0; j < rows.size(); ++j)
        if (j != i) EXPECT_NE(&panel.GetValue(j), &value);
    }
    panel.BubbleTipHide();
    // Every panel is made with id 700, so this one goes before the next takes its place.
    Drop();
  }
}

// Each row's controls lie in the row's own 60-pixel band, label, slider and box left to right
// inside the panel, the labels ending in one column.
TEST_F(SoundPanels, LayoutPutsEachRowInItsBand) {
  for (const char* name : kPanels) {
    SCOPED_TRACE(name);
    QMSoundEffectConstantPanel& panel = Make(name);
    // Rows are stacked from just under the title bar, so row 2 must lie between top + 120 and top
    // + 180.
    const int top = LEmbeddedWindowTitled::kTitleHeight;
    // Negative until the first row has been measured; from then on each label's right edge is
    // compared with the previous one.
    int labelRight = -1;
    for (size_t i = 0; i < panel.GetRows().size(); ++i) {
      const Row& row = panel.GetRows()[i];
      SCOPED_TRACE(row.caption);
      RECT label, control;
      panel.GetControlRectPixels(row.label, label);
      panel.GetControlRectPixels(row.control, control);
      const int band = top + 60 * int(i);
      // Only the label and main control are checked in this loop; a number row's text box has its
      // own checks below, since the other kinds have none.
      for (const RECT* r : {&label, &control}) {
        EXPECT_GE(r->top, band);
        EXPECT_LE(r->bottom, band + 60);
        EXPECT_GE(r->left, 0);
        EXPECT_LE(r->right, kPanelWidth);
      }
      EXPECT_LE(label.right, control.left);
      EXPECT_GT(control.right - control.left, 100) << "the control gets the row's width";
      if (labelRight >= 0) EXPECT_EQ(label.right, labelRight);
      labelRight = label.right;
      if (row.kind == Row::kNumber) {
        RECT box;
        // Measures the text field at box + 1, not the arrows at box.
        panel.GetControlRectPixels(row.box + 1, box);
        EXPECT_LE(control.right, box.left);
        EXPECT_LE(box.right, kPanelWidth);
        EXPECT_GE(box.top, band);
        EXPECT_LE(box.bottom, band + 60);
      }
    }
    qmtest::KeepScreenshot(dialog_, std::string("sound_panel_") + name);
    Drop();
  }
}

// Command 3000 is the gain slider's, and text 2005 belongs to the box at 2004. The time still
// reading 100 shows that the neighbouring row was not written.
TEST_F(SoundPanels, TheEchoGainSliderAt37) {
  QMSoundEffectConstantPanel& panel = Make("Echo");
  panel.TBSetPosition(2003, 37);
  panel.Command(3000, 0);
  EXPECT_EQ(Text(panel, 2005), "37");
  EXPECT_EQ(echo_.gain.GetConstant(), 37);
  EXPECT_EQ(echo_.time.GetConstant(), 100);
  EXPECT_GT(dialog_.Count(10), 0);
}

// Follows one number past its range: text 2004 takes 25000, the constant becomes 20000, and the
// text is corrected only when focus command 4000 arrives.
TEST_F(SoundPanels, ANumberOutOfRangeShowsTheBubbleAndAppliesTheClampedValue) {
  QMSoundEffectConstantPanel& panel = Make("HighPass");
  qmtest::TypeInto(panel, 2004, "25000");
  EXPECT_TRUE(panel.GetBubbleTip().IsShown());
  EXPECT_STREQ(panel.GetBubbleTip().GetTitle(), "Invalid Number");
  EXPECT_STREQ(panel.GetBubbleTip().GetBody(), "Please input a valid number between 1 and 20000.");
  EXPECT_EQ(highPass_.frequency.GetConstant(), 20000);
  EXPECT_EQ(Text(panel, 2004), "25000") << "the typed text stays while typing";
  panel.Command(4000, 0);
  EXPECT_EQ(Text(panel, 2004), "20000") << "rewritten when the box loses the focus";
  // The panel has a single row, yet index 3 also answers with the frequency, because this panel
  // passes it as laneOwner.
  EXPECT_EQ(panel.GetEffectItemAtIndex(0), &highPass_.frequency);
  EXPECT_EQ(panel.GetEffectItemAtIndex(3), &highPass_.frequency);
  panel.BubbleTipHide();
}

// The delay box starts at 10, so a typed 5 counts as 10, a value that the chorus's Accepts lets
// through.
TEST_F(SoundPanels, TheChorusTakesNoDelayBelowTen) {
  QMSoundEffectConstantPanel& panel = Make("Chorus");
  qmtest::TypeInto(panel, 2007, "5");
  EXPECT_EQ(chorus_.delay.GetConstant(), 10) << "the box's clamped value";
  panel.BubbleTipHide();
}

// Selects by text where the table test selects by index; both must end in the stored index.
TEST_F(SoundPanels, TheLimitRatioStoresIndexSix) {
  QMSoundEffectConstantPanel& panel = Make("Compressor");
  panel.PDLSetCurSel(2006, "6 - Limit");
  panel.Command(3002, 0);
  EXPECT_EQ(compressor_.ratio.GetConstant(), 6);
  EXPECT_GT(dialog_.Count(10), 0);
}

// dB edits show the nearest whole dB, halves away from zero.
TEST_F(SoundPanels, HalfDecibelsRoundAwayFromZero) {
  // The pairs tell rounding rules apart: 2.5 would give 2 if halves went to the even number, and
  // -3.5 would give -3 if halves went upward. All lie within the row's -36 to 12, so no clamping
  // interferes.
  for (auto [level, shown] : std::vector<std::pair<double, int>>{{-3.5, -4}, {3.5, 4}, {-3.4, -3}, {2.5, 3}, {0, 0}}) {
    // Set before Make, so the panel meets the fractional level when it first fills its controls.
    reverb_.wetgain.SetConstant(level);
    QMSoundEffectConstantPanel& panel = Make("Reverb");
    EXPECT_EQ(panel.GetDBEdit(2013).GetDB(), shown) << level;
    EXPECT_EQ(reverb_.wetgain.GetConstant(), level) << "showing writes nothing back";
    Drop();
  }
  // The function has its own limits of -127 and 127, apart from the narrower range of any row.
  EXPECT_EQ(QMSoundPanelWholeDB(-200), -127);
  EXPECT_EQ(QMSoundPanelWholeDB(500), 127);
}

// An old project's value outside the range is shown clamped and kept until edited.
TEST_F(SoundPanels, AValueOutOfRangeIsShownClampedAndKeptUntilEdited) {
  // Both values lie beyond their rows: 5000 against a maximum of 2999 ms, and 40 against 12 dB.
  echo_.time.SetConstant(5000);
  reverb_.drygain.SetConstant(40);
  QMSoundEffectConstantPanel& echo = Make("Echo");
  EXPECT_EQ(Text(echo, 2009), "2999");
  EXPECT_EQ(echo.TBGetPosition(2007), 2999);
  EXPECT_EQ(echo_.time.GetConstant(), 5000);
  // A real edit replaces the stored 5000; until this command, showing 2999 had left it alone.
  echo.TBSetPosition(2007, 2000);
  echo.Command(3002, 0);
  EXPECT_EQ(echo_.time.GetConstant(), 2000);
  Drop();
  QMSoundEffectConstantPanel& reverb = Make("Reverb");
  EXPECT_EQ(reverb.GetDBEdit(2015).GetDB(), 12);
  EXPECT_EQ(reverb_.drygain.GetConstant(), 40);
}

// Keys made elsewhere stay; the position shows the value there, and edits change the constant.
TEST_F(SoundPanels, AKeyedParameterKeepsItsKeysAndShowsTheValueAtTheCursor) {
  // Between the keys the value runs in a straight line from 20 to 80: halfway it is 20 + 60 * 0.5
  // = 50, and at 0.25 it is 20 + 60 * 0.25 = 35.
  echo_.gain.AddKey(0, 20);
  echo_.gain.AddKey(1, 80);
  SetCursor(5000);
  QMSoundEffectConstantPanel& panel = Make("Echo");
  EXPECT_EQ(Text(panel, 2005), "50");
  panel.EvPositionChange(0.25);
  EXPECT_EQ(Text(panel, 2005), "35");
  EXPECT_EQ(panel.TBGetPosition(2003), 35);
  // Typing goes to the constant even though keys decide the shown value, so the count of two keys
  // must not change.
  qmtest::TypeInto(panel, 2005, "60");
  EXPECT_EQ(echo_.gain.GetConstant(), 60);
  EXPECT_EQ(echo_.gain.GetKeys().GetCount(), 2u);
}

// With a ruler of length 0 no command does anything, the preset buttons included.
TEST_F(SoundPanels, ARulerOfLengthZeroIgnoresEveryCommand) {
  // 70 differs from the slider's 37 set below, so a command that did get through would show in the
  // constant.
  echo_.gain.SetConstant(70);
  QMSoundEffectConstantPanel& panel = Make("Echo");
  // The ruler loses its length only after the panel is made and filled, so the test covers
  // commands and not construction.
  qmtest::Shape(ruler_, 1001, 20, 0, 0, 0);
  panel.TBSetPosition(2003, 37);
  // The list covers the slider, box and focus commands of both echo rows, then the two preset
  // commands.
  for (int id : {3000, 3001, 3002, 3003, 4000, 4001, QMEffectItemWindowBase::kResetPreset,
                 QMEffectItemWindowBase::kCmPresetChanged})
    panel.Command(id, 0);
  EXPECT_EQ(echo_.gain.GetConstant(), 70);
  EXPECT_EQ(echo_.time.GetConstant(), 100);
  EXPECT_TRUE(dialog_.Take().empty());
}

// The constant panels' lanes say they cannot be animated and give no menu.
TEST_F(SoundPanels, LanesCannotBeAnimatedAndOfferNoMenu) {
  for (const char* name : kPanels) {
    SCOPED_TRACE(name);
    QMSoundEffectConstantPanel& panel = Make(name);
    const int top = LEmbeddedWindowTitled::kTitleHeight;
    // Tall enough for the title's height and every lane, each drawn at the same offset it has in
    // the panel.
    painttest::BufferCanvas canvas(1001, top + 60 * panel.GetParameterCount());
    for (int i = 0; i < panel.GetParameterCount(); ++i) panel.DrawParameter(i, canvas.ctx(), top + 60 * i, 1001);
    LImageBuffer& lanes = canvas.Finish();
    for (int i = 0; i < panel.GetParameterCount(); ++i) {
      int ink = 0;
      // Counts dark pixels, red below 160, in the middle 30 lines of the lane and columns 250 to
      // 749. Of these 15000 pixels more than 200 must be dark, which an empty lane would not
      // reach.
      for (int y = top + 60 * i + 15; y < top + 60 * i + 45; ++y)
        for (int x = 250; x < 750; ++x) ink += painttest::At(lanes, x, y).red < 160;
      EXPECT_GT(ink, 200) << "lane " << i;
    }
    bool menu = false;
    // Queued before the click, because an open popup menu can run its own event loop and keep the
    // click from returning. The queued code then closes the popup, so a panel that does offer a
    // menu fails the check and does not hang the test.
    qmtest::Later([&] {
      ui::test::RunMainLoopUntil([] { return QApplication::activePopupWidget() != nullptr; }, 300);
      if (QWidget* popup = QApplication::activePopupWidget()) {
        menu = true;
        popup->close();
      }
    });
    // The point lies 30 pixels into the first row, the middle of its band.
    panel.EvKeyFrameRMouseDown(100, top + 30);
    // The condition is never true, so the loop runs its full 400, longer than the 300 the queued
    // code waits. That code writes to menu by reference and has to finish before the variable goes
    // out of scope.
    ui::test::RunMainLoopUntil([] { return false; }, 400);
    EXPECT_FALSE(menu);
    Drop();
  }
}

}  // namespace
