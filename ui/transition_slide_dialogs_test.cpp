/*
 * Drives the Slide and Bounce dialogs as a user would, with list choices, mouse and key events,
 * and checks the controls, the diagrams, the caller's record and the painted colours. A dialog
 * blocks in Run until it closes, so the steps are queued beforehand and end by closing it with OK,
 * Cancel or Escape; the answer and the record are checked after that. Some tests own the dialog
 * object, others go through an installed QMTransitionPropertiesDialogsWindows and look for the
 * dialog in front.
 */
#include "ui/transition_slide_dialogs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "llib/effects/transition_catalogue.h"
#include "llib/effects/transition_dialogs.h"
#include "platform/ui/input_state.h"
#include "ui/test_dialog_support.h"
#include "ui/transition_dialogs_test_support.h"
#include "ui/transition_properties_dialogs_windows.h"

namespace {

namespace ui = platform::ui;
using qmtest::ClickControl;
using qmtest::ControlRow;
using qmtest::Later;

// The ids are repeated as numbers because the dialog's own names are local to its source file. 120
// is the text field beside the arrows, whose id is 119.
constexpr int kAEndList = 108;
constexpr int kBStartList = 113;
constexpr int kEaseList = 123;
constexpr int kDurationText = 120;

// The modifier state and the installed dialogs outlast a test: a leftover Shift would turn off
// snapping in the next one, and a leftover pointer would lead to a local object that is gone.
class SlideDialogs : public qmtest::DialogTest {
protected:
  void TearDown() override {
    ui::SetCurrentKeyModifiers(0);
    LVideoTransitionSetPropertiesDialogs(nullptr);
    qmtest::DialogTest::TearDown();
  }

  // Runs the dialog with step done on it once it shows; the dialog's answer.
  template <class Dialog>
  bool Run(Dialog& dialog, const std::function<void(Dialog&)>& step) {
    qmtest::ModalWatchdog watchdog(dialog);
    // Queued before Run blocks. The captured references stay valid because this call does not
    // return until the dialog has closed, and step has to close it.
    Later([&] { step(dialog); });
    return dialog.Run({765, 394, "Slide Transition", false, LVideoTransitionPropertiesDialogSlideLayout});
  }
};

std::string SelectedText(LWindow& dialog, int id) {
  char text[260] = {};
  dialog.PDLGetText(id, dialog.PDLGetCurSel(id), text);
  return text;
}

std::vector<std::string> Items(LWindow& dialog, int id) {
  std::vector<std::string> items;
  for (int i = 0; i < dialog.PDLGetCount(id); ++i) {
    char text[260] = {};
    dialog.PDLGetText(id, i, text);
    items.push_back(text);
  }
  return items;
}

// Custom is left out: comparing a list with these five also shows that Custom is absent.
const std::vector<std::string> kPresets = {"Top", "Bottom", "Left", "Right", "Center"};

// The rows common to both dialogs. The ease list, or the slider in its place, and the label 124
// differ, so each test adds its own. The duration field and its arrows together fill the 364
// pixels asked for: 383 + 346 = 729, a gap of 7, then 11 more up to 747.
const std::vector<ControlRow> kSlideRows = {
    {102, ui::kViewKindGroupBox, 18, 14, 360, 262, "Previous Clip"},
    {104, ui::kViewKindStaticText, 30, 40, 108, 18, "Start position:"},
    {105, ui::kViewKindPopupButton, 144, 40, 220, 20, nullptr},
    {107, ui::kViewKindStaticText, 30, 70, 108, 18, "End position:"},
    {108, ui::kViewKindPopupButton, 144, 70, 220, 20, nullptr},
    {109, ui::kViewKindUserPane, 30, 100, 334, 160, nullptr},
    {110, ui::kViewKindGroupBox, 384, 14, 360, 262, "Next Clip"},
    {112, ui::kViewKindStaticText, 396, 40, 108, 18, "Start position:"},
    {113, ui::kViewKindPopupButton, 510, 40, 220, 20, nullptr},
    {115, ui::kViewKindStaticText, 396, 70, 108, 18, "End position:"},
    {116, ui::kViewKindPopupButton, 510, 70, 220, 20, nullptr},
    {117, ui::kViewKindUserPane, 396, 100, 334, 160, nullptr},
    {121, ui::kViewKindStaticText, 18, 288, 356, 18, "Duration (sec):"},
    {120, ui::kViewKindEditText, 383, 286, 346, 18, nullptr},
    {119, ui::kViewKindLittleArrows, 736, 286, 11, 18, nullptr},
    {-1, ui::kViewKindSeparator, 18, 348, 729, 1, nullptr},
    {kLCommandHelp, ui::kViewKindRoundButton, 18, 358, 20, 20, nullptr},
    {kLCommandCancel, ui::kViewKindPushButton, 533, 358, 100, 20, "Cancel"},
    {kLCommandOk, ui::kViewKindPushButton, 647, 358, 100, 20, "OK"},
};

TEST_F(SlideDialogs, TheSlideDialogIsLaidOutAsItsTableWithThePresetsOfTheStoredPositions) {
  // The last two numbers are the flag, 1, and the ease mode, 2, which is the third entry, Ease
  // out.
  LVideoTransitionSlideProperties record("50 100 0 50 1 2");  // A ends at the bottom, B starts left
  int duration = 1500;
  LVideoTransitionPropertiesDialogSlide dialog(&parent_, record, duration, 4000);
  dialog.SetDecimalFormat(2);
  EXPECT_FALSE(Run<LVideoTransitionPropertiesDialogSlide>(dialog, [](auto& d) {
    int width = 0, height = 0;
    d.GetClientSize(width, height);
    EXPECT_EQ(width, 765);
    EXPECT_EQ(height, 394);
    char caption[64];
    d.GetCaption(caption, sizeof caption);
    EXPECT_STREQ(caption, "Slide Properties");
    std::vector<ControlRow> rows = kSlideRows;
    rows.push_back({123, ui::kViewKindPopupButton, 383, 318, 364, 20, nullptr});
    rows.push_back({124, ui::kViewKindStaticText, 18, 320, 364, 18, "Ease In / Out:"});
    qmtest::ExpectControls(d, rows);
    // The duration is in milliseconds and the field in seconds: 1500 with two decimals reads 1.50.
    EXPECT_EQ(qmtest::ControlText(d, kDurationText), "1.50");
    EXPECT_EQ(Items(d, 105), std::vector<std::string>{"Center"});
    EXPECT_EQ(Items(d, 116), std::vector<std::string>{"Center"});
    EXPECT_FALSE(d.FindControlHandle(105)->IsEnabled());
    EXPECT_FALSE(d.FindControlHandle(116)->IsEnabled());
    EXPECT_EQ(Items(d, kAEndList), kPresets) << "no Custom while the position is a preset";
    EXPECT_EQ(SelectedText(d, kAEndList), "Bottom");
    EXPECT_EQ(SelectedText(d, kBStartList), "Left");
    EXPECT_EQ(Items(d, kEaseList), (std::vector<std::string>{"None", "Ease in", "Ease out", "Both"}));
    EXPECT_EQ(d.PDLGetCurSel(kEaseList), 2);
    EXPECT_EQ(d.FindControlHandle(kAEndList)->GetHelpTag(),
              "The position at which the previous clip will be at the end of the transition.");
    EXPECT_EQ(d.FindControlHandle(kEaseList)->GetHelpTag(),
              "The motion ease mode affects the rate at which the transition occurs over time.");
    EXPECT_EQ(qmtest::KeepScreenshot(d, "transition_slide_dialog"), "765 394");
    ClickControl(d, kLCommandCancel);
  }));
}

// The diagram at 334 x 160: w3 111 and h3 53, the drag range 0 to 222 across and 0 to 106 down.
TEST_F(SlideDialogs, DraggingSnapsOntoTheCellsAndTheListFollowsThePosition) {
  LVideoTransitionSlideProperties record("50 50 100 50 1 0");
  int duration = 1000;
  LVideoTransitionPropertiesDialogSlide dialog(&parent_, record, duration, 4000);
  EXPECT_TRUE(Run<LVideoTransitionPropertiesDialogSlide>(dialog, [](auto& d) {
    LVideoTransitionSlideControl& a = d.GetDiagram(true);
    EXPECT_EQ(a.surfaceWidth, 334);
    EXPECT_EQ(a.surfaceHeight, 160);
    EXPECT_EQ((std::vector<int>{a.GetLeft(), a.GetTop(), a.GetRight(), a.GetBottom()}),
              (std::vector<int>{111, 53, 222, 106}));
    EXPECT_EQ(SelectedText(d, kAEndList), "Center");
    // Grab the rectangle 20 pixels into it and pull it to the far left at mid height.
    a.EvLButtonDown(131, 73);
    // The grab is 20 both ways, so the rectangle would land at (1, 54). Each is one pixel off a
    // cell edge, so both snap, to 0 and 53.
    a.EvMouseMove(21, 74);
    EXPECT_EQ(a.GetLeft(), 0);
    EXPECT_EQ(a.GetTop(), 53);
    EXPECT_EQ(a.GetGuideX(), 0);
    EXPECT_EQ(a.GetGuideY(), 53);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 50);
    EXPECT_EQ(SelectedText(d, kAEndList), "Left");
    EXPECT_EQ(Items(d, kAEndList), kPresets);
    // Beyond the edges the rectangle stays inside the range.
    a.EvMouseMove(-500, 900);
    // The pointer is held to (0, 160); less the grab of 20 that is -20 and 140, cut to 0 and 106.
    EXPECT_EQ(a.GetLeft(), 0);
    EXPECT_EQ(a.GetTop(), 106);
    a.EvMouseMove(900, 73);
    EXPECT_EQ(a.GetLeft(), 222);
    EXPECT_EQ(a.x, 100);
    // Three pixels off the edge: no snap, and a position no preset has.
    a.EvMouseMove(20 + 3 + 10, 73);
    EXPECT_EQ(a.GetLeft(), 13);
    a.EvMouseMove(20 + 3, 73);
    EXPECT_EQ(a.GetLeft(), 3);
    EXPECT_EQ(a.GetGuideX(), -1);
    // 3 / 222 is 1.35 percent, cut to 1.
    EXPECT_EQ(a.x, 1);
    EXPECT_EQ(SelectedText(d, kAEndList), "Custom");
    // Two pixels off snaps; with Shift held it does not, and Shift pressed or released
    // during the drag re-snaps at once.
    a.EvMouseMove(20 + 2, 73);
    EXPECT_EQ(a.GetLeft(), 0);
    // A move reads Shift from the process-wide state, not from an argument, so the state is set
    // here.
    ui::SetCurrentKeyModifiers(ui::kShiftKey);
    a.EvMouseMove(20 + 2, 73);
    EXPECT_EQ(a.GetLeft(), 2);
    EXPECT_EQ(a.GetGuideX(), -1);
    ui::SetCurrentKeyModifiers(0);
    a.EvMouseMove(20 + 1, 73);
    EXPECT_EQ(a.GetLeft(), 0);
    // The pointer stays at 21, so the unsnapped position is 21 - 20 = 1. No move is needed, as the
    // key handler repeats the last drag step.
    EXPECT_TRUE(a.EvKeyDown(LKey(LKey::kShift)));
    EXPECT_EQ(a.GetLeft(), 1);
    // A key with no modifiers, character or code is what Shift's own release looks like.
    EXPECT_TRUE(a.EvKeyUp(LKey(0)));
    EXPECT_EQ(a.GetLeft(), 0);
    EXPECT_FALSE(a.EvKeyDown(LKey('A'))) << "other keys go on to the dialog";
    // The same through the window's key events.
    QWidget* field = qmtest::ControlWidget(d, kDurationText);
    // The focus is on a text field, so this shows that the dialog sees Shift even when another
    // control has the keyboard.
    d.SetFocus(kDurationText);
    QTest::keyPress(field, Qt::Key_Shift, Qt::ShiftModifier);
    ui::test::RunPendingEvents();
    EXPECT_EQ(a.GetLeft(), 1);
    QTest::keyRelease(field, Qt::Key_Shift);
    ui::test::RunPendingEvents();
    EXPECT_EQ(a.GetLeft(), 0);
    a.EvLButtonUp(21, 73);
    EXPECT_FALSE(a.IsCaptured());
    // Clip B's diagram answers on its own list.
    LVideoTransitionSlideControl& b = d.GetDiagram(false);
    EXPECT_EQ(SelectedText(d, kBStartList), "Right");
    // B's rectangle is at (222, 53), so the grab is (8, 7). The move to (119, 7) puts it at (111,
    // 0), which is 50 and 0 percent: Top.
    b.EvLButtonDown(230, 60);
    b.EvMouseMove(230 - 111, 60 - 53);
    EXPECT_EQ(SelectedText(d, kBStartList), "Top");
    b.EvLButtonUp(0, 0);
    ClickControl(d, kLCommandOk);
  }));
  EXPECT_EQ(record.clipAEndX, 0);
  EXPECT_EQ(record.clipAEndY, 50);
  EXPECT_EQ(record.clipBStartX, 50);
  EXPECT_EQ(record.clipBStartY, 0);
  EXPECT_FALSE(record.flag) << "OK always stores the flag false";
}

TEST_F(SlideDialogs, ChoosingAPresetMovesTheRectangleAndCustomReselectsTheMatchingPreset) {
  LVideoTransitionSlideProperties record("30 70 100 50 0 0");
  int duration = 1000;
  LVideoTransitionPropertiesDialogSlide dialog(&parent_, record, duration, 4000);
  EXPECT_TRUE(Run<LVideoTransitionPropertiesDialogSlide>(dialog, [](auto& d) {
    LVideoTransitionSlideControl& a = d.GetDiagram(true);
    EXPECT_EQ(SelectedText(d, kAEndList), "Custom");
    // Custom chosen on a custom position keeps it.
    d.PDLSetCurSel(kAEndList, 5);
    // 3001 is the command of clip A's end list. It is sent by hand, with the selection already in
    // place.
    d.Command(3001, 0);
    EXPECT_EQ(a.x, 30);
    EXPECT_EQ(SelectedText(d, kAEndList), "Custom");
    // Custom chosen while the position is a preset selects that preset and goes.
    a.x = 50;
    a.y = 0;
    // The list still has Custom selected, so the command takes the branch that looks up the
    // position.
    d.Command(3001, 0);
    EXPECT_EQ(SelectedText(d, kAEndList), "Top");
    EXPECT_EQ(Items(d, kAEndList), kPresets);
    // A preset places the rectangle: Bottom is (50, 100).
    d.PDLSetCurSel(kAEndList, 1);
    d.Command(3001, 0);
    EXPECT_EQ(a.x, 50);
    EXPECT_EQ(a.y, 100);
    EXPECT_EQ(a.GetLeft(), 111);
    EXPECT_EQ(a.GetTop(), 106);
    ClickControl(d, kLCommandOk);
  }));
  EXPECT_EQ(record.clipAEndX, 50);
  EXPECT_EQ(record.clipAEndY, 100);
}

TEST_F(SlideDialogs, TheEaseModeIsWrittenAtOnceButACancelledOpenerChangesNothing) {
  LVideoTransitionSlideProperties record("0 50 100 50 0 0");
  int duration = 1000;
  LVideoTransitionPropertiesDialogSlide dialog(&parent_, record, duration, 4000);
  EXPECT_FALSE(Run<LVideoTransitionPropertiesDialogSlide>(dialog, [](auto& d) {
    d.PDLSetCurSel(kEaseList, 3);
    d.Command(3000, 0);
    qmtest::PressKey(d, Qt::Key_Escape);  // past the diagrams' key handling
  }));
  EXPECT_EQ(record.easeMode, 3) << "the record the dialog was given changes at once";
  EXPECT_EQ(duration, 1000);

  QMTransitionPropertiesDialogsWindows dialogs;
  LVideoTransitionSetPropertiesDialogs(&dialogs);
  LPtr<QMTransitionBase> slide = QMTransitionCreate(35);
  const std::string before = slide->GetCustomData();
  // The cancelled round comes first because OK changes the text, after which the copy in before
  // would no longer match.
  for (bool confirm : {false, true}) {
    qmtest::FrontDialogWatchdog watchdog;
    Later([&] {
      LWindow* d = qmtest::FrontDialog();
      ASSERT_NE(d, nullptr);
      d->PDLSetCurSel(kEaseList, 1);
      d->Command(3000, 0);
      ClickControl(*d, confirm ? kLCommandOk : kLCommandCancel);
    });
    EXPECT_EQ(slide->OpenPropertiesDialog(&parent_, 10000), confirm);
    EXPECT_EQ(slide->GetCustomData(), confirm ? std::string("0 50 100 50 0 1") : before);
  }
}

TEST_F(SlideDialogs, TheBounceDialogHasABounceSliderWhereTheEaseListWas) {
  // The flag 1 and the ease mode 3, like the 9 bounces beyond the slider's 5, differ from what is
  // checked at the end, so those results must come from the dialog.
  LVideoTransitionSlideProperties record("50 100 50 0 1 3");
  int bounces = 9, duration = 2000;
  LVideoTransitionPropertiesDialogBounce dialog(&parent_, record, bounces, duration, 4000);
  EXPECT_TRUE(Run<LVideoTransitionPropertiesDialogBounce>(dialog, [](auto& d) {
    char caption[64];
    d.GetCaption(caption, sizeof caption);
    EXPECT_STREQ(caption, "Bounce Properties");
    std::vector<ControlRow> rows = kSlideRows;
    rows.push_back({2000, ui::kViewKindSlider, 383, 318, 364, 20, nullptr});
    rows.push_back({124, ui::kViewKindStaticText, 18, 320, 364, 18, "Number of Bounces:"});
    qmtest::ExpectControls(d, rows);
    EXPECT_FALSE(d.FindControlHandle(kEaseList)->IsVisible());
    int minimum = d.FindControlHandle(2000)->GetMinimum(), maximum = d.FindControlHandle(2000)->GetMaximum();
    EXPECT_EQ(minimum, 1);
    EXPECT_EQ(maximum, 5);
    EXPECT_EQ(d.TBGetPosition(2000), 5) << "a count beyond the range shows its end";
    EXPECT_EQ(qmtest::KeepScreenshot(d, "transition_bounce_dialog"), "765 394");
    d.TBSetPosition(2000, 2);
    ClickControl(d, kLCommandOk);
  }));
  EXPECT_EQ(bounces, 2);
  EXPECT_EQ(record.easeMode, 0);
  EXPECT_FALSE(record.flag);
}

TEST_F(SlideDialogs, TheDiagramDuringASnappedDragShowsGuidesOutlineAndArrowInTheirColours) {
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  LVideoTransitionSlideProperties record("50 50 100 50 0 0");
  int duration = 1000;
  LVideoTransitionPropertiesDialogSlide dialog(&parent_, record, duration, 4000);
  std::string path = qmtest::ArtifactsFolder() + "/transition_slide_diagram_drag.png";
  EXPECT_FALSE(Run<LVideoTransitionPropertiesDialogSlide>(dialog, [&](auto& d) {
    LVideoTransitionSlideControl& a = d.GetDiagram(true);
    a.EvMouseMove(150, 80);  // over the rectangle: hovering
    EXPECT_TRUE(a.IsHovering());
    a.EvLButtonDown(150, 80);
    // The grab is (39, 27), so the pointer at (262, 27) asks for left 223 and top 0; 223 is cut to
    // the range's end, 222, and both then count as snapped.
    a.EvMouseMove(150 + 111 + 1, 80 - 53);  // snapped to the top right cell
    EXPECT_EQ(a.GetGuideX(), 222);
    EXPECT_EQ(a.GetGuideY(), 0);
    a.UpdateNow();
    // Taken before the button is released, since the guides are painted only while the mouse is
    // captured.
    EXPECT_EQ(qmtest::KeepScreenshot(d, "transition_slide_diagram_drag"), "765 394");
    a.EvLButtonUp(0, 0);
    ClickControl(d, kLCommandCancel);
  }));
  // The diagram sits at (30, 100) in the dialog.
  struct Pixel {
    int x, y;
    const char* rgb;
  };
  // The points keep clear of what is painted later: (160, 80) is in the middle cell but left of
  // the arrow, which starts at (167, 80).
  const Pixel pixels[] = {
      {30 + 333, 100 + 150, "255,127,0"},  // the vertical guide at the rectangle's right
      {30 + 5, 100 + 53, "255,127,0"},     // the horizontal guide at its bottom
      {30 + 160, 100 + 80, "150,150,150"}, // the middle cell
      {30 + 5, 100 + 150, "235,235,235"},  // the background
      {30 + 222, 100 + 30, "255,0,0"},     // the rectangle's outline, hovered
      {30 + 300, 100 + 30, "85,135,255"},  // the rectangle
  };
  for (const Pixel& p : pixels) EXPECT_EQ(qmtest::PixelAt(path, p.x, p.y), p.rgb) << p.x << "," << p.y;
  // The arrow's shaft, from the centre toward the rectangle's centre (277, 26).
  int r = 0, g = 0, b = 0;
  // 18 pixels right of the centre the shaft has risen about 9, as 53.5 / 110.5 * 18 = 8.7.
  // Smoothed edges blend with the grey below, so limits are checked instead of an exact colour;
  // plain grey, 150,150,150, fails both.
  ASSERT_EQ(std::sscanf(qmtest::PixelAt(path, 30 + 167 + 18, 100 + 80 - 9).c_str(), "%d,%d,%d", &r, &g, &b), 3);
  EXPECT_LT(r, 80);
  EXPECT_GT(g, 200);
}

TEST_F(SlideDialogs, ADiagramUnderThreePixelsKeepsItsPosition) {
  LVideoTransitionSlideControl tiny(parent_, 4000, "tip", true);
  parent_.AddPaintControl(77, 10, 10, 2, 2);
  ASSERT_TRUE(tiny.Init(77));
  tiny.x = 30;
  tiny.y = 70;
  tiny.SetFramePosition();
  // 2 / 3 is 0 in whole pixels, so the drag range is empty and the division by 2 * w3 must be
  // skipped; the percentages stay as set.
  tiny.DragTo(1, 1, false);
  EXPECT_EQ(tiny.x, 30);
  EXPECT_EQ(tiny.y, 70);
}

}  // namespace

namespace {

// Goes the whole way from settings text through the dialog and back to settings text, for type 41
// (Bounce) and type 34 (Zoom).
TEST_F(SlideDialogs, TheBounceAndZoomOpenersWriteTheirTextsOnOk) {
  QMTransitionPropertiesDialogsWindows dialogs;
  LVideoTransitionSetPropertiesDialogs(&dialogs);
  struct Case {
    int type;
    const char* text;
    std::function<void(LWindow&)> step;
    const char* written;
  };
  const Case cases[] = {
      {41, "50 100 50 0 1 3 3",
       [](LWindow& d) {
         // The last number of the text is the bounce count. OK also turns the flag 1 and the ease
         // mode 3 into zeros.
         EXPECT_EQ(d.TBGetPosition(LVideoTransitionPropertiesDialogBounce::kBouncesSlider), 3);
         d.TBSetPosition(LVideoTransitionPropertiesDialogBounce::kBouncesSlider, 4);
       },
       "50 100 50 0 0 0 4"},
      {34, "0.25 0.5 -1 1",
       [](LWindow& d) {
         // The sliders work in hundredths: 0.25 shows as 25 and -1 as -100, and -33 is written
         // back as -0.33.
         EXPECT_EQ(d.TBGetPosition(105), 25);
         EXPECT_EQ(d.TBGetPosition(110), -100);
         d.TBSetPosition(107, -33);
       },
       "0.25 -0.33 -1.00 1.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LPtr<QMTransitionBase> transition = QMTransitionCreate(c.type);
    ASSERT_TRUE(transition);
    transition->SetCustomData(c.text);
    qmtest::FrontDialogWatchdog watchdog;
    Later([&] {
      // The opener creates the dialog itself, so the test has to look it up as the one in front.
      LWindow* d = qmtest::FrontDialog();
      ASSERT_NE(d, nullptr);
      c.step(*d);
      ClickControl(*d, kLCommandOk);
    });
    EXPECT_TRUE(transition->OpenPropertiesDialog(&parent_, 10000));
    EXPECT_STREQ(transition->GetCustomData(), c.written);
  }
}

}  // namespace
