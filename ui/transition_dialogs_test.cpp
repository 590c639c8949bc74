/*
 * Opens the transition properties dialogs, works their controls as a user would and checks what
 * each shows and what it writes back. Every dialog is modal, so a test first queues its steps,
 * then calls the opener, which returns only after those steps have closed the dialog. Most tests
 * call the opener functions directly with local variables; the last goes through transition
 * objects, whose settings travel as text and whose duration is kept in two parts. Controls are
 * addressed by number, and the same number means different things in different dialogs: 104 is a
 * slider in Cube Spin but a list in Blinds.
 */
#include "ui/transition_dialogs.h"

#include <gtest/gtest.h>

#include <functional>

#include "llib/effects/transition_catalogue.h"
#include "llib/effects/transition_dialogs.h"
#include "ui/test_dialog_support.h"
#include "ui/transition_dialogs_test_support.h"
#include "ui/transition_properties_dialogs_windows.h"

namespace {

namespace ui = platform::ui;
using qmtest::ClickControl;
using qmtest::ControlRow;
using qmtest::Later;

// The edit text that belongs to the arrows kDurationArrows (101). Its number is the same in every
// dialog, so the duration checks work for all of them.
constexpr int kDurationText = 102;

// Fixture that owns the dialogs the transition model opens. The model is given only the address of
// dialogs_, so the registration must not outlast a test.
class TransitionDialogs : public qmtest::DialogTest {
protected:
  // The base fixture is set up first and torn down last, so the dialogs are registered only while
  // it is ready.
  void SetUp() override {
    qmtest::DialogTest::SetUp();
    LVideoTransitionSetPropertiesDialogs(&dialogs_);
  }
  void TearDown() override {
    // Clears the pointer before dialogs_ is destroyed along with the fixture.
    LVideoTransitionSetPropertiesDialogs(nullptr);
    qmtest::DialogTest::TearDown();
  }

  // Runs open with step done on the dialog in front once it shows; open's answer.
  bool WithFront(const std::function<bool()>& open, const std::function<void(LWindow&)>& step) {
    qmtest::FrontDialogWatchdog watchdog;
    // Queued before open runs, because open blocks in the modal dialog. Capturing by reference
    // works for the same reason: this frame is still alive when the step runs. The step has to end
    // by closing the dialog, or open does not return.
    Later([&] {
      LWindow* dialog = qmtest::FrontDialog();
      ASSERT_NE(dialog, nullptr);
      step(*dialog);
    });
    return open();
  }

  QMTransitionPropertiesDialogsWindows dialogs_;
};

// Returns a std::string so that a comparison with a literal compares the characters, not the
// addresses.
std::string Caption(LWindow& dialog) {
  char caption[128];
  dialog.GetCaption(caption, sizeof caption);
  return caption;
}

// The rows every dialog shares: the duration row and the buttons at the given top.
std::vector<ControlRow> Shared(int lineY, int buttonsY) {
  // Each row gives number, kind, x, y, width, height and text. The rows end at x = 522, for
  // example 270 + 252 or 511 + 11, which leaves the same 18 on the right of a 540 wide dialog as
  // on the left.
  std::vector<ControlRow> rows = {
      {103, ui::kViewKindStaticText, 18, 16, 243, 18, "Duration (sec):"},
      {102, ui::kViewKindEditText, 270, 14, 234, 18, nullptr},
      {101, ui::kViewKindLittleArrows, 511, 14, 11, 18, nullptr},
      {kLCommandHelp, ui::kViewKindRoundButton, 18, buttonsY, 20, 20, nullptr},
      {kLCommandCancel, ui::kViewKindPushButton, 308, buttonsY, 100, 20, "Cancel"},
      {kLCommandOk, ui::kViewKindPushButton, 422, buttonsY, 100, 20, "OK"},
  };
  // A negative lineY means the dialog has no separator, as in Zoom, where group boxes divide the
  // controls. The separator has no number of its own, hence the -1.
  if (lineY >= 0) rows.push_back({-1, ui::kViewKindSeparator, 18, lineY, 504, 1, nullptr});
  return rows;
}

// Takes rows by value, so the caller's list stays as it was and the extended copy is returned.
std::vector<ControlRow> Plus(std::vector<ControlRow> rows, const std::vector<ControlRow>& more) {
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

// Positions for an origin of (0, 0). Two tests use this table: one as it stands, the other after
// shifting a copy.
const std::vector<ControlRow> kCubeSpinOwn = {
    {105, ui::kViewKindStaticText, 18, 46, 252, 18, "Distance:"},
    {104, ui::kViewKindSlider, 270, 44, 252, 20, nullptr},
    {106, ui::kViewKindPopupButton, 18, 80, 504, 20, nullptr},
    {108, ui::kViewKindCheckBox, 18, 127, 504, 20, "Smooth"},
};

TEST_F(TransitionDialogs, EachDialogIsLaidOutAsItsTableAndKeptAsAScreenshot) {
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  // The cases below capture these variables by reference and every case cancels, so each dialog
  // still starts from 1500 ms and shows "1.500". Columns and rows differ (5 and 4) so that swapped
  // fields would show.
  int duration = 1500;
  bool horizontal = false, sideDoors = true, zoom = true, closing = false, sine = true, jitter = true, fold = false;
  uint32_t count = 5, columns = 5, rows = 4, order = 0;
  float distance = 2;
  int direction = 1;
  LVideoTransitionZoomProperties zoomProperties("0.25 -0.5 1 0");
  struct Case {
    const char* name;
    std::function<bool()> open;
    const char* caption;
    int height;
    std::vector<ControlRow> rows;
  };
  // In each case the height is the top of the buttons plus 36: 20 for the button and 16 below it.
  // Blinds has its buttons at 118 and so a height of 154. A changed layout needs its height,
  // separator and button positions changed together.
  const Case cases[] = {
      {"transition_duration_dialog",
       [&] { return LVideoTransitionPropertiesDialogBaseOpen(&parent_, duration, 4000); }, "Transition Duration", 92,
       Shared(46, 56)},
      {"transition_blinds_dialog",
       [&] { return LVideoTransitionPropertiesDialogBlindsOpen(&parent_, horizontal, count, duration, 4000); },
       "Blinds Properties", 154,
       Plus(Shared(108, 118), {{104, ui::kViewKindPopupButton, 270, 46, 252, 20, nullptr},
                               {105, ui::kViewKindStaticText, 18, 48, 251, 18, "Direction of Blinds:"},
                               {108, ui::kViewKindStaticText, 18, 78, 243, 18, "Number of Blinds:"},
                               {107, ui::kViewKindEditText, 270, 76, 234, 18, "5"},
                               {106, ui::kViewKindLittleArrows, 511, 76, 11, 18, nullptr}})},
      {"transition_doors_dialog",
       [&] {
         return LVideoTransitionPropertiesDialogDoorsOpen(&parent_, sideDoors, zoom, closing, duration, 4000);
       },
       "Doors Properties", 148,
       Plus(Shared(102, 112), {{104, ui::kViewKindPopupButton, 270, 46, 252, 20, nullptr},
                               {105, ui::kViewKindStaticText, 18, 48, 251, 18, "Doors:"},
                               {106, ui::kViewKindCheckBox, 18, 76, 504, 20, "Zoom"}})},
      {"transition_cube_spin_dialog",
       [&] {
         return LVideoTransitionPropertiesDialogCubeSpinOpen(&parent_, distance, direction, sine, duration, 4000);
       },
       "Cube Spin Properties", 199, Plus(Shared(153, 163), kCubeSpinOwn)},
      {"transition_tile_flip_dialog",
       [&] {
         return LVideoTransitionPropertiesDialogTileFlipOpen(&parent_, columns, rows, order, jitter, fold, duration,
                                                             4000);
       },
       "Tile Flip Properties", 238,
       Plus(Shared(192, 202), {{104, ui::kViewKindCheckBox, 18, 46, 504, 20, "Stagger flips"},
                               {105, ui::kViewKindCheckBox, 18, 72, 504, 20, "Fold Tiles"},
                               {108, ui::kViewKindStaticText, 18, 100, 243, 18, "Number of tiles (horizontal):"},
                               {107, ui::kViewKindEditText, 270, 98, 234, 18, "5"},
                               {106, ui::kViewKindLittleArrows, 511, 98, 11, 18, nullptr},
                               {111, ui::kViewKindStaticText, 18, 132, 243, 18, "Number of tiles (vertical):"},
                               {110, ui::kViewKindEditText, 270, 130, 234, 18, "4"},
                               {109, ui::kViewKindLittleArrows, 511, 130, 11, 18, nullptr},
                               {112, ui::kViewKindPopupButton, 270, 162, 252, 20, nullptr},
                               {113, ui::kViewKindStaticText, 18, 164, 251, 18, "Direction:"}})},
      {"transition_zoom_dialog",
       [&] { return LVideoTransitionPropertiesDialogZoomOpen(&parent_, zoomProperties, duration, 4000); },
       "Zoom Properties", 298,
       Plus(Shared(-1, 262), {{104, ui::kViewKindGroupBox, 18, 46, 504, 98, "Clip A End Position"},
                              {106, ui::kViewKindStaticText, 30, 72, 240, 18, "X (%):"},
                              {105, ui::kViewKindSlider, 270, 70, 238, 20, nullptr},
                              {108, ui::kViewKindStaticText, 30, 106, 240, 18, "Y (%):"},
                              {107, ui::kViewKindSlider, 270, 104, 238, 20, nullptr},
                              {109, ui::kViewKindGroupBox, 18, 154, 504, 98, "Clip B Start Position"},
                              {111, ui::kViewKindStaticText, 30, 180, 240, 18, "X (%):"},
                              {110, ui::kViewKindSlider, 270, 178, 238, 20, nullptr},
                              {113, ui::kViewKindStaticText, 30, 214, 240, 18, "Y (%):"},
                              {112, ui::kViewKindSlider, 270, 212, 238, 20, nullptr}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(WithFront(c.open, [&](LWindow& dialog) {
      int width = 0, height = 0;
      dialog.GetClientSize(width, height);
      EXPECT_EQ(width, 540);
      EXPECT_EQ(height, c.height);
      EXPECT_EQ(Caption(dialog), c.caption);
      EXPECT_EQ(qmtest::ControlText(dialog, kDurationText), "1.500");
      qmtest::ExpectControls(dialog, c.rows);
      std::string size = qmtest::KeepScreenshot(dialog, c.name);
      // The size is checked twice: as the screenshot helper reports it, and then as identify reads
      // it from the stored PNG.
      EXPECT_EQ(size, "540 " + std::to_string(c.height));
      std::string path = qmtest::ArtifactsFolder() + "/" + c.name + ".png";
      EXPECT_EQ(qmtest::RunTool({"identify", "-format", "%w %h", path}).out, size);
      ClickControl(dialog, kLCommandCancel);
    }));
  }
  // What the lists and sliders show of the values they were given.
  EXPECT_TRUE(WithFront(
      [&] { return LVideoTransitionPropertiesDialogZoomOpen(&parent_, zoomProperties, duration, 4000); },
      [&](LWindow& dialog) {
        // The sliders count in percent while the settings are fractions: 0.25 shows as 25 and -0.5
        // as -50.
        EXPECT_EQ(dialog.TBGetPosition(105), 25);
        EXPECT_EQ(dialog.TBGetPosition(107), -50);
        EXPECT_EQ(dialog.TBGetPosition(110), 100);
        EXPECT_EQ(dialog.TBGetPosition(112), 0);
        // Only this slider moves, so the check of clipAEndY after OK shows that an untouched value
        // survives the trip through percent and back.
        dialog.TBSetPosition(112, -75);
        ClickControl(dialog, kLCommandOk);
      }));
  EXPECT_DOUBLE_EQ(zoomProperties.clipAEndY, -0.5);
  EXPECT_DOUBLE_EQ(zoomProperties.clipBStartY, -0.75);
}

// The layout of the cube spin dialog, moved to an origin, in a dialog of its own.
class CubeSpinAtAnOrigin : public LDialog {
public:
  void InitDialog() override {
    // The checks are put off until InitDialog has returned and the dialog is running. Close with
    // the cancel command then ends the modal run, which makes Open answer false.
    Later([this] {
      std::vector<ControlRow> moved = kCubeSpinOwn;
      // The same shift that CubeSpinLayoutMoved adds. The two rows pushed below are written out
      // already shifted: the label from (18, 16) to (28, 36), the separator from y 153 to 173.
      for (ControlRow& row : moved) row.x += 10, row.y += 20;
      moved.push_back({103, ui::kViewKindStaticText, 28, 36, 243, 18, "Duration (sec):"});
      moved.push_back({-1, ui::kViewKindSeparator, 28, 173, 504, 1, nullptr});
      qmtest::ExpectControls(*this, moved);
      Close(kLCommandCancel);
    });
  }
};

// Has the signature OpenGenData expects of a layout, and adds the offset to whatever origin the
// dialog passes in.
void CubeSpinLayoutMoved(LDialog& dialog, int x, int y, bool buttons) {
  LVideoTransitionPropertiesDialogCubeSpinLayout(dialog, x + 10, y + 20, buttons);
}

TEST_F(TransitionDialogs, TheCubeSpinLayoutPlacesItsControlsFromTheOriginGiven) {
  CubeSpinAtAnOrigin dialog;
  qmtest::ModalWatchdog watchdog(dialog);
  // The dialog grows to make room for the shift: 540 + 20 wide and 199 + 30 high. The false leaves
  // out the standard buttons, so the steps close the dialog themselves.
  EXPECT_FALSE(dialog.Open(parent_, LDialog::OpenGenData{560, 229, "", false, CubeSpinLayoutMoved}));
}

TEST_F(TransitionDialogs, TheDurationFieldClampsWhatIsTypedAndOkHoldsItToTheMaximum) {
  struct Case {
    int duration, maximum;
    const char* shown;
    const char* typed;  // null: confirmed as shown
    int stored;
  };
  // Two limits apply in turn: the field never goes below 0.1 s, then OK caps the result at the
  // maximum. With a maximum of 80, typing 0.5 therefore stores 80, although the field cannot show
  // less than 0.100. With 50 of 50 the field's 100 ms is cut back to 50, so confirming an
  // untouched dialog does not lengthen a very short transition.
  const Case cases[] = {
      {50, 50, "0.100", nullptr, 50},       // under 0.1 s the field shows its minimum
      {1000, 80, "0.100", "0.5", 80},       //
      {1000, 5000, "1.000", "0", 100},      // the field's minimum
      {1000, 5000, "1.000", "-1", 100},     //
      {1000, 5000, "1.000", "2.0004", 2000},  //
      {1000, 5000, "1.000", "2,25", 2250},  // a comma reads as the point
      {1000, 5000, "1.000", "99", 5000},    //
      {1000, 5000, "1.000", "abc", 1000},   // the field takes no letters
      {9000, 5000, "5.000", nullptr, 5000}, //
      {1234, 5000, "1.234", nullptr, 1234}, //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + " " + (c.typed ? c.typed : "-"));
    // A copy, because the opener writes through the reference and the case table is const.
    int duration = c.duration;
    EXPECT_TRUE(WithFront([&] { return LVideoTransitionPropertiesDialogBaseOpen(&parent_, duration, c.maximum); },
                          [&](LWindow& dialog) {
                            EXPECT_EQ(qmtest::ControlText(dialog, kDurationText), c.shown);
                            if (c.typed != nullptr) qmtest::TypeInto(dialog, kDurationText, c.typed);
                            ClickControl(dialog, kLCommandOk);
                          }));
    EXPECT_EQ(duration, c.stored);
  }
}

TEST_F(TransitionDialogs, ReturnInTheFieldConfirmsAndCancelEscapeAndHelpChangeNothing) {
  int duration = 1000;
  bool horizontal = false;
  uint32_t count = 7;
  qmtest::HelpPages help;
  auto open = [&] { return LVideoTransitionPropertiesDialogBlindsOpen(&parent_, horizontal, count, duration, 5000); };
  // Alters all three values the dialog edits, each to something other than its start, so a value
  // written too early or not at all is noticed. Control 106 is the arrows of the count field.
  auto change = [&](LWindow& dialog) {
    qmtest::TypeInto(dialog, kDurationText, "3");
    dialog.PDLSetCurSel(104, 1);
    dialog.UDSetInt(106, 12);
  };
  EXPECT_FALSE(WithFront(open, [&](LWindow& dialog) {
    change(dialog);
    // Help leaves the dialog open, so Cancel is still needed to end the run.
    ClickControl(dialog, kLCommandHelp);
    ClickControl(dialog, kLCommandCancel);
  }));
  EXPECT_EQ(help.opened(), std::vector<std::string>{"transitions"});
  EXPECT_FALSE(WithFront(open, [&](LWindow& dialog) {
    change(dialog);
    qmtest::PressKey(dialog, Qt::Key_Escape);
  }));
  // Checked once for both runs above: a value leaked by either Cancel or Escape would still be
  // here.
  EXPECT_EQ(duration, 1000);
  EXPECT_FALSE(horizontal);
  EXPECT_EQ(count, 7u);
  EXPECT_TRUE(WithFront(open, [&](LWindow& dialog) {
    change(dialog);
    qmtest::PressKey(dialog, Qt::Key_Return);
  }));
  EXPECT_EQ(duration, 3000);
  EXPECT_TRUE(horizontal);
  EXPECT_EQ(count, 12u);
}

// Through the model's openers, as the program runs them.
TEST_F(TransitionDialogs, TheOpenersShowTheSettingsTextAndWriteItBackOnlyOnOk) {
  // The type picks the dialog: 44 opens Tile Flip, 42 Doors, 43 Blinds and 40 Cube Spin. The text
  // is what the transition holds before, and written is what it must hold after OK.
  struct Case {
    int type;
    const char* text;
    std::function<void(LWindow&)> step;
    const char* written;
  };
  const Case cases[] = {
      {44, "5 5 0 1 1",
       [](LWindow& d) {
         // Only the first number changes, from 5 to 7; the other four must come back as they were.
         EXPECT_EQ(qmtest::ControlText(d, 107), "5");
         EXPECT_EQ(d.PDLGetCurSel(112), 0);
         qmtest::TypeInto(d, 107, "7");
         ClickControl(d, kLCommandOk);
       },
       "7 5 0 1 1"},
      {44, "0 300 9 0 0",  // out of range: shown clamped, written clamped on OK
       [](LWindow& d) {
         EXPECT_EQ(qmtest::ControlText(d, 107), "1");
         EXPECT_EQ(qmtest::ControlText(d, 110), "100");
         EXPECT_EQ(d.PDLGetCurSel(112), 0);
         EXPECT_FALSE(d.GetCheck(104));
         // List positions are not the stored numbers: position 6 is written as 8. The unknown
         // order 9 was shown as position 0.
         d.PDLSetCurSel(112, 6);  // "Down Right"
         ClickControl(d, kLCommandOk);
       },
       "1 100 8 0 0"},
      {42, "0 0 1",
       [](LWindow& d) {
         // One list covers two of the three Doors settings; the check box holds the third.
         // Confirming position 1 untouched writes "1 0 1" for "0 0 1", so OK stores what the list
         // shows, not the original text.
         EXPECT_FALSE(d.GetCheck(106));
         EXPECT_EQ(d.PDLGetCurSel(104), 1);
         ClickControl(d, kLCommandOk);
       },
       "1 0 1"},
      {43, "1",
       [](LWindow& d) {
         // With the second number absent, the dialog shows the first list entry and a count of 5,
         // and OK writes exactly that instead of keeping the 1.
         EXPECT_EQ(d.PDLGetCurSel(104), 0);
         EXPECT_EQ(qmtest::ControlText(d, 107), "5");
         ClickControl(d, kLCommandOk);
       },
       "0 5"},
      {43, "1 50",
       [](LWindow& d) {
         // Here both numbers are present, so the 1 is kept and only the count is limited, from 50
         // to 20.
         EXPECT_EQ(d.PDLGetCurSel(104), 1);
         EXPECT_EQ(qmtest::ControlText(d, 107), "20");
         ClickControl(d, kLCommandOk);
       },
       "1 20"},
      {40, "3.3 3 0",
       [](LWindow& d) {
         // The slider moves in steps of 0.2, so 3.3 lands on position 16 and OK writes 16 * 0.2 =
         // 3.2. Directions count from 1 and list positions from 0, so direction 3 is position 2.
         EXPECT_EQ(d.TBGetPosition(104), 16);
         EXPECT_EQ(d.PDLGetCurSel(106), 2);
         EXPECT_FALSE(d.GetCheck(108));
         ClickControl(d, kLCommandOk);
       },
       "3.200000 3 0"},
      {40, "1 -4 1",
       [](LWindow& d) {
         // The out-of-range direction -4 falls back to the first entry, which is written as 1.
         EXPECT_EQ(d.PDLGetCurSel(106), 0);
         ClickControl(d, kLCommandOk);
       },
       "1.000000 1 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LPtr<QMTransitionBase> transition = QMTransitionCreate(c.type);
    ASSERT_TRUE(transition);
    transition->SetCustomData(c.text);
    // Together 1501 ms, an odd total well under the maximum of 10000. An uneven start shows that
    // OK splits the total afresh (750 and 751) even though no step touches the duration.
    transition->durationa = 700;
    transition->durationb = 801;
    EXPECT_TRUE(WithFront([&] { return transition->OpenPropertiesDialog(&parent_, 10000); }, c.step));
    EXPECT_STREQ(transition->GetCustomData(), c.written);
    // The duration split by the base rule: halves, the later taking the odd ms.
    EXPECT_EQ(transition->durationa, 750);
    EXPECT_EQ(transition->durationb, 751);
  }
  // Cancelled: neither the text nor the durations change.
  LPtr<QMTransitionBase> tiles = QMTransitionCreate(44);
  tiles->SetCustomData("5 5 0 1 1");
  tiles->durationa = 700;
  tiles->durationb = 0;
  EXPECT_FALSE(WithFront([&] { return tiles->OpenPropertiesDialog(&parent_, 10000); },
                         [](LWindow& d) {
                           // Changes a setting and the duration, so both write-backs would show if
                           // Cancel let them through.
                           qmtest::TypeInto(d, 107, "9");
                           qmtest::TypeInto(d, kDurationText, "3");
                           ClickControl(d, kLCommandCancel);
                         }));
  EXPECT_STREQ(tiles->GetCustomData(), "5 5 0 1 1");
  EXPECT_EQ(tiles->durationa, 700);
  EXPECT_EQ(tiles->durationb, 0);
  // Nothing after the cut: all of the duration before it.
  EXPECT_TRUE(WithFront([&] { return tiles->OpenPropertiesDialog(&parent_, 10000); },
                        [](LWindow& d) {
                          qmtest::TypeInto(d, kDurationText, "1.25");
                          ClickControl(d, kLCommandOk);
                        }));
  EXPECT_EQ(tiles->durationa, 1250);
  EXPECT_EQ(tiles->durationb, 0);
  // A type without settings gets the duration dialog.
  LPtr<QMTransitionBase> fade = QMTransitionCreate(2);
  EXPECT_TRUE(WithFront([&] { return fade->OpenPropertiesDialog(&parent_, 10000); },
                        [](LWindow& d) {
                          EXPECT_EQ(Caption(d), "Transition Duration");
                          qmtest::TypeInto(d, kDurationText, "2");
                          ClickControl(d, kLCommandOk);
                        }));
  // The typed 2 s is 2000 ms, which divides evenly into two halves.
  EXPECT_EQ(fade->durationa, 1000);
  EXPECT_EQ(fade->durationb, 1000);
}

}  // namespace
