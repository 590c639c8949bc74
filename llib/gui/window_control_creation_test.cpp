/*
 * Checks which view becomes the parent of a new control, where the control ends up and how its
 * texts are measured. The tests create controls through the window of a shared fixture, then read
 * back geometry and parents by id. Geometry is compared in window coordinates, even for nested
 * controls. Many expected numbers follow from the order of calls within a test, because parking
 * places are handed out one after the other and controls are added to containers that must already
 * exist.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "llib/gui/test_control_window.h"

namespace {

using platform::ui::Rect;
using platform::ui::View;
namespace ui = platform::ui;

class ControlCreationTest : public qmtest::ControlTest {
protected:
  Rect Geometry(int id) {
    int x = 0, y = 0, width = 0, height = 0;
    window_.GetControlPixels(id, x, y, width, height);
    return {x, y, width, height};
  }
  // The control must exist: the lookup's result is used without a null check.
  View* Container(int id) { return window_.FindControlHandle(id)->GetSuperview(); }
};

TEST_F(ControlCreationTest, CreatorsGiveTheirFixedSizes) {
  window_.AddStatic(1000, "Name", 10, 10, 120);
  window_.AddInput(1001, 10, 40, 100);
  window_.AddOkButton(10, 70, 90);
  window_.AddHelpButton(10, 100);
  // Reuses the id of the Help button just made, with another place and size, so the checks below
  // show which of the two a lookup returns.
  window_.AddButton(kLCommandHelp, "ignored", false, 40, 100, 300, 90);  // the Help button again
  window_.AddComboBox(1002, 10, 130, 150);
  window_.AddPullDownList(1003, 10, 160, 150, 0);
  window_.AddHTrackBar(1004, LTrackBarFlags(), 10, 190, 5, 0, 10);
  window_.AddHScrollBar(1005, 10, 220, 4);
  window_.AddProgressBar(1006, 10, 250, 200);
  window_.AddHyperLink(1007, "Web site", 10, 280, 100);
  window_.AddDBEdit(1008, 10, 300, 200, true);
  window_.AddHLine(1009, 10, 330, 200);
  window_.AddVLine(1010, 300, 10, 80);
  std::vector<std::tuple<int, Rect>> expected = {
      {1000, {10, 10, 120, 18}}, {1001, {10, 40, 100, 18}},  {kLCommandOk, {10, 70, 90, 20}},
      {1002, {10, 130, 150, 20}}, {1003, {10, 160, 150, 20}}, {1004, {10, 190, 21, 20}},
      {1005, {10, 220, 17, 16}},  {1006, {10, 250, 200, 16}}, {1007, {10, 280, 100, 16}},
      {1008, {10, 300, 200, 25}}, {1009, {10, 330, 200, 1}},  {1010, {300, 10, 1, 80}},
  };
  for (const auto& [id, rect] : expected)
    EXPECT_EQ(Geometry(id), rect) << "control " << id;
  // The first Help button is the one found; both are 20 by 20 where they were asked for.
  EXPECT_EQ(Geometry(kLCommandHelp), (Rect{10, 100, 20, 20}));
  EXPECT_EQ(window_.GetControlKind(kLCommandHelp), ui::kViewKindRoundButton);
  EXPECT_EQ(window_.GetControlKind(1003), ui::kViewKindPopupButton);

  // An input is inset when moved: the frame that Qt draws lies around the text area.
  window_.MoveControlPixels(1001, 10, 10, 100, 30);
  // The text area is inset by 3 at each side: 10 + 3 = 13 and 100 - 6 = 94. Its height stays 18,
  // whatever was asked for. The widget reaches 3 beyond it all round, giving 10, 7, 100 and 24.
  EXPECT_EQ(Geometry(1001), (Rect{13, 10, 94, 18}));
  QWidget* field = window_.Widget(1001);
  EXPECT_EQ(field->geometry(), QRect(10, 7, 100, 24));
}

TEST_F(ControlCreationTest, UpDownInputsArePairedAndMovedTogether) {
  window_.AddInputUpDown(1100, 20, 30, 100);
  // The asked width of 100 is shared out: the field spans 20 to 102, and the arrows span 109 to
  // 120, the right edge.
  EXPECT_EQ(Geometry(1101), (Rect{20, 30, 82, 18}));
  EXPECT_EQ(Geometry(1100), (Rect{109, 30, 11, 18}));
  EXPECT_EQ(window_.GetControlKind(1100), ui::kViewKindLittleArrows);
  int minimum = -1, maximum = -1;
  window_.UDGetRange(1100, minimum, maximum);
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 32767);

  // Moving either part moves the pair: the arrows' mover.
  window_.MoveControlPixels(1101, 0, 0, 10, 10);
  // A move given to the text field's id leaves the field where it was; the arrows' id is the one
  // that moves the pair.
  EXPECT_EQ(Geometry(1101), (Rect{20, 30, 82, 18}));
  window_.MoveControlPixels(1100, 40, 50, 120, 28);
  // From 40, 50, 120, 28 the field gets 40 + 3, 50 + 3, 120 - 22 and 28 - 10; the arrows get 40 +
  // 120 - 13 = 147 and 50 - 2 = 48, with the full height.
  EXPECT_EQ(Geometry(1101), (Rect{43, 53, 98, 18}));
  EXPECT_EQ(Geometry(1100), (Rect{147, 48, 13, 28}));
}

TEST_F(ControlCreationTest, ControlsWithoutAPositionAreParkedOneBesideTheOther) {
  window_.AddStatic(1200, "first");
  window_.AddCheckBox(1201, "second");
  window_.AddOkButton();
  window_.AddProgressBar(1202);
  // Each creator takes the next place, 510 further on, so these positions hold only in this order
  // and in a window where nothing was parked before.
  EXPECT_EQ(Geometry(1200), (Rect{610, -300, 500, 30}));
  EXPECT_EQ(Geometry(1201), (Rect{1120, -300, 500, 30}));
  EXPECT_EQ(Geometry(kLCommandOk), (Rect{1630, -300, 500, 20}));  // push buttons keep 20
  EXPECT_EQ(Geometry(1202), (Rect{2140, -300, 500, 16}));
  // OK and Cancel side by side, 20 wide, the OK button with the text.
  window_.AddOkCancel("Export");
  char text[32];
  window_.GetButtonText(kLCommandOk, text, sizeof text);
  EXPECT_STREQ(text, "Export");
}

TEST_F(ControlCreationTest, IdsMinusOneAndOneAreNeverFound) {
  window_.AddStatic(-1, "none", 10, 10, 50);
  window_.AddStatic(1, "one", 10, 40, 50);
  EXPECT_FALSE(window_.IsControlValid(-1));
  EXPECT_FALSE(window_.IsControlValid(1));
  // The last subview is the control made with id 1. It exists in the tree, yet its id reads as -1.
  EXPECT_EQ(LWindow::_GetControlID(window_.GetRootControl()->GetSubviews().back()), -1);
}

TEST_F(ControlCreationTest, ControlsLandInTheInnermostGroupBoxAndRadioButtonsInItsRadioGroup) {
  window_.AddGroup(1300, "Output", 20, 20, 300, 200);
  View* box = window_.FindControlHandle(1300);
  // The inner radio group has no id to look up, so it is reached through the property that
  // AddGroup sets on the box.
  auto* group = reinterpret_cast<View*>(box->GetPropertyOr(kLPropertyCreator, kLTagCompanion, 0));
  ASSERT_TRUE(View::IsValid(group));
  EXPECT_EQ(group->GetKind(), ui::kViewKindRadioGroup);
  EXPECT_EQ(group->GetFrame(), (Rect{0, 0, 300, 200}));

  // Both controls get the same rectangle, so the different parents can come only from their kinds.
  window_.AddCheckBox(1301, "Open when done", 40, 60, 200, 20);
  window_.AddRadioButton(1302, "Best quality", 40, 60, 200, 20);
  EXPECT_EQ(Container(1301), box);
  EXPECT_EQ(Container(1302), group);
  // Positions stay those asked for, in the window's coordinates.
  EXPECT_EQ(Geometry(1301), (Rect{40, 60, 200, 20}));
  // The parent starts at (20, 20), so an unconverted position would show up here as an offset of
  // 20.
  EXPECT_EQ(Geometry(1302), (Rect{40, 60, 200, 20}));

  // A group box in a group box: the inner one wins; a control sticking out stays outside.
  window_.AddGroup(1310, "", 40, 100, 200, 100);
  // An empty title is stored as a single space.
  EXPECT_EQ(window_.FindControlHandle(1310)->GetTitle(), " ");
  window_.AddStatic(1311, "inner", 50, 130, 100);
  // Starts at x 10, left of the outer box at 20, so neither box holds it whole, although it
  // overlaps both.
  window_.AddStatic(1312, "across", 10, 130, 100);
  EXPECT_EQ(Container(1311), window_.FindControlHandle(1310));
  EXPECT_EQ(Container(1312), window_.GetRootControl());

  // A radio button given the group box's id goes into its radio group wherever it is.
  window_.AddRadioButton(1320, "Elsewhere", 400, 400, 100, 20, 1300);
  EXPECT_EQ(Container(1320), group);

  // Moving the box sizes its radio group with it.
  window_.MoveControlPixels(1300, 10, 10, 320, 220);
  // The radio group must keep covering the whole box, or radio buttons added later near its edges
  // would miss it.
  EXPECT_EQ(group->GetFrame(), (Rect{0, 0, 320, 220}));
}

TEST_F(ControlCreationTest, UserPanesTakeControlsAndRadioGroupsOnlyRadioButtons) {
  window_.AddUserPane(1400, 300, 20, 200, 200);
  window_.AddStatic(1401, "in the pane", 310, 30, 100);
  EXPECT_EQ(Container(1401), window_.FindControlHandle(1400));
  // A pane for painting takes nothing.
  window_.AddPaintControl(1402, 20, 260, 200, 100);
  // Lies wholly inside the painted pane, so only the pane's missing support for embedding keeps it
  // in the root.
  window_.AddStatic(1403, "over the painting", 30, 270, 100);
  EXPECT_EQ(Container(1403), window_.GetRootControl());

  window_.AddRadioButtonGroup(1410, nullptr, 20, 380, 300, 80);
  window_.AddRadioButton(1411, "A", 30, 390, 100, 20);
  window_.AddStatic(1412, "not a radio button", 30, 420, 100);
  EXPECT_EQ(Container(1411), window_.FindControlHandle(1410));
  // The text's rectangle is inside the radio group, but the creator steps up to the group's
  // parent, here the root.
  EXPECT_EQ(Container(1412), window_.GetRootControl());
}

TEST_F(ControlCreationTest, EmbeddedWindowsAddControlsToTheirRootWithoutEmbedding) {
  // Declared after the fixture's window exists and destroyed at the end of the test, before that
  // window.
  LWindow panel;
  ASSERT_TRUE(panel.CreateEmbeddedWindow(window_, 1500));
  window_.MoveControlPixels(1500, 0, 0, 400, 300);
  panel.AddUserPane(1501, 0, 0, 200, 200);
  // The pane would hold this rectangle whole; in a top-level window the control would land in it.
  panel.AddStatic(1502, "beside, not in, the pane", 10, 10, 100);
  EXPECT_EQ(panel.FindControlHandle(1502)->GetSuperview(), panel.GetRootControl());
  // And the host's own controls do not fall into the panel.
  window_.AddStatic(1503, "host's", 10, 10, 100);
  EXPECT_EQ(Container(1503), window_.GetRootControl());
  // The host does not find the panel's controls by id.
  EXPECT_EQ(window_.FindControlHandle(1502), nullptr);
}

TEST_F(ControlCreationTest, AScrollViewHasNoIdAndShowsTheBarsAskedForOnlyWhileNeeded) {
  ControlRef scroller = window_.AddScrollView(true, false, 10, 20, 200, 100);
  ASSERT_NE(scroller, nullptr);
  EXPECT_TRUE(LWindow::IsControlScrollView(scroller));
  EXPECT_EQ(LWindow::_GetControlID(scroller), -1);
  int x = 0, y = 0, width = 0, height = 0;
  // Measured through the reference, since the view has no id for Geometry to look up.
  window_._GetControlGeometryPixels(scroller, x, y, width, height);
  EXPECT_EQ((Rect{x, y, width, height}), (Rect{10, 20, 200, 100}));

  View* content = View::Create(scroller, ui::kViewKindUserPane, {0, 0, 10, 10});
  // The handler captures this by reference, so changing it below changes the next answer, and it
  // has to live as long as the handler may be called.
  ui::Point image{500, 500};
  content->InstallHandler({{ui::kEventClassScrollable, ui::kEventScrollableGetInfo}},
                          [&](ui::Event& event) {
                            event.SetPoint(ui::kEventParamImageSize, image);
                            event.SetPoint(ui::kEventParamViewSize, {200, 100});
                            event.SetPoint(ui::kEventParamOrigin, {0, 0});
                            return ui::EventStatus::kHandled;
                          });
  // The new size has no effect until the scroll view is told to ask its content again.
  auto contentChanged = [&] {
    ui::Event changed(ui::kEventClassScrollable, ui::kEventScrollableInfoChanged);
    scroller->Send(changed);
  };
  contentChanged();
  // The content is 500 wide in a view of 200, so the horizontal bar is needed.
  EXPECT_TRUE(scroller->IsScrollBarShown(true));
  EXPECT_FALSE(scroller->IsScrollBarShown(false));  // not asked for, though the content is taller
  image = {150, 80};
  contentChanged();
  // At 150 the content fits into 200, and the bar hides although it was asked for.
  EXPECT_FALSE(scroller->IsScrollBarShown(true));
}

TEST_F(ControlCreationTest, TextsAreMeasuredInTheThemeFonts) {
  EXPECT_EQ(LWindow::MeasureStaticTextWidthPixelsForThemeFont(0, ""), 0);
  EXPECT_EQ(LWindow::MeasureStaticTextHeightPixels("", 100), 0);
  int word = LWindow::MeasureStaticTextWidthPixels("Export");
  // Widths depend on the fonts installed, so the tests compare measurements with each other or
  // with loose limits, not with exact sizes.
  EXPECT_GT(word, 10);
  EXPECT_GT(LWindow::MeasureStaticTextWidthPixels("Export the sequence"), word);
  int line = LWindow::MeasureStaticTextHeightPixels("Export", 0);
  // A wrap width of 60 must break the sentence into three lines or more, while the 0 above
  // measured a single line.
  EXPECT_GE(LWindow::MeasureStaticTextHeightPixels("Export the whole sequence to a file", 60), 3 * line);
  EXPECT_LT(LWindow::MeasureStaticTextWidthPixelsForThemeFont(1, "Export the sequence"),
            LWindow::MeasureStaticTextWidthPixelsForThemeFont(0, "Export the sequence"));

  window_.AddOkButton(10, 10, 100);
  // The short text plus 21 stays below the minimum, so 100 is returned.
  EXPECT_EQ(window_.MeasureOkButtonWidthPixels(), 100);
  const char* longText = "Export and open the result in the media player";
  window_.AddCancelButton(longText, 10, 40, 100);
  int measured = LWindow::MeasureStaticTextWidthPixelsForThemeFont(105, longText);
  EXPECT_GT(measured, 100);
  // Past the minimum the width is the text's plus 21. The match needs font 105 to measure like the
  // push button font that MeasureButtonWidthPixels uses.
  EXPECT_EQ(window_.MeasureCancelButtonWidthPixels(), measured + 21);
  EXPECT_EQ(window_.MeasureButtonWidthPixels(99), 21);  // no control: an empty text
  window_.AddStatic(1600, "", 10, 80, 100);
  EXPECT_EQ(window_.MeasureStaticTextWidthPixels(1600), 0);
  window_.SetStaticText(1600, "Export");
  // The same text gives the same width by id as in the system font, so the id form reads the title
  // just set.
  EXPECT_EQ(window_.MeasureStaticTextWidthPixels(1600), word);
}

// Dialogs hold their controls in a radio group over the whole window: only radio buttons
// stay in it.
class DialogControlCreationTest : public ControlCreationTest {
protected:
  bool Dialog() const override { return true; }
};

TEST_F(DialogControlCreationTest, OnlyRadioButtonsStayInTheDialogsRadioGroup) {
  // Taken before the test adds a control, so the first subview is the dialog's own radio group.
  View* container = window_.GetRootControl()->GetSubviews().front();
  ASSERT_EQ(container->GetKind(), ui::kViewKindRadioGroup);
  window_.AddStatic(1700, "Quality", 10, 10, 100);
  window_.AddRadioButton(1701, "Best", 10, 40, 100, 20);
  window_.AddRadioButton(1702, "Fast", 10, 70, 100, 20);
  // The group covers this place, yet the text goes to the group's parent, the root.
  EXPECT_EQ(Container(1700), window_.GetRootControl());
  EXPECT_EQ(Container(1701), container);
  // The radio group makes them exclude each other, and the click still runs the command.
  Click(1701);
  Click(1702);
  EXPECT_FALSE(window_.GetRadioCheck(1701));
  EXPECT_TRUE(window_.GetRadioCheck(1702));
  // Both clicks are recorded in order, so switching the first button off adds no command of its
  // own.
  EXPECT_EQ(window_.commands, (std::vector<int>{1701, 1702}));
}

}  // namespace
