/*
 * Puts controls into a test window and reads their tips back from the two places a tip can go: the
 * control's help tag, with its text and area, or the window's bubble. The fixture makes two
 * buttons, which use the help tag, and one painted control, which can use the bubble. Tests that
 * expect a bubble from AddTool first move the mouse over the control, because AddTool looks at the
 * pointer when it is called. The last tests show that a panel shares its host window's bubble and
 * that a tool tip handler limits its tip to the pointer's rectangle.
 */
#include <gtest/gtest.h>

#include "llib/gui/embedded_window.h"
#include "llib/gui/image_selection_list.h"
#include "llib/gui/key_handler.h"
#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/test_control_window.h"
#include "llib/gui/mouse_test_support.h"
#include "llib/gui/tool_tip_handler.h"

namespace {

namespace ui = platform::ui;

constexpr int kRedo = 5000;
constexpr int kOther = 5001;
constexpr int kPainted = 5002;

class ToolTipTest : public qmtest::ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    window_.AddButton(kRedo, "Redo", false, 10, 10, 80, 24);
    window_.AddButton(kOther, "Other", false, 100, 10, 80, 24);
    ControlRef painted = window_.AddPaintControl(kPainted, 10, 60, 200, 100);
    // This property is what makes AddTool treat the control as painted; without it the tip would
    // go to the help tag.
    painted->SetProperty(kLPropertyCreator, FourCharCode("PaiN"), 1);
  }
  // An id without a control gives an empty string, the same as a control without a tip. The 260
  // bytes are what GetToolText may fill.
  std::string Tip(int id) {
    char text[260];
    LWindow::GetToolText(window_.FindControlHandle(id), text);
    return text;
  }
  LToolTip tip_;
};

TEST_F(ToolTipTest, TheTipNamesTheFirstShortcutOfItsCommand) {
  // Two entries carry kRedo, and the earlier one decides the text. No entry carries kOther, so its
  // tip stays bare.
  const LKeyToCommandMap keys[] = {{0x1004E, 4000}, {0x3005A, kRedo}, {0x1005A, kRedo}};
  window_.AddTool(tip_, kRedo, "Redo", nullptr, keys, 3);
  EXPECT_EQ(Tip(kRedo), "Redo (Ctrl+Shift+Z)");
  window_.AddTool(tip_, kOther, "Other", nullptr, keys, 3);
  EXPECT_EQ(Tip(kOther), "Other");
  window_.AddTool(tip_, kRedo);  // no text: removed
  EXPECT_EQ(Tip(kRedo), "");
}

TEST_F(ToolTipTest, AddToolsSkipsMissingControls) {
  const ToolListItem items[] = {{kRedo, "One"}, {4711, "Nobody"}, {kOther, "Two"}};
  window_.AddTools(tip_, items, 3, nullptr, 0);
  EXPECT_EQ(Tip(kRedo), "One");
  EXPECT_EQ(Tip(kOther), "Two");
  EXPECT_EQ(Tip(4711), "");
}

TEST_F(ToolTipTest, TipsOverARectangle) {
  RECT rect{4, 6, 24, 16};
  window_.AddTool(tip_, kRedo, "Part", &rect, nullptr, 0);
  // RECT holds edges and the help tag area holds a size: 24 - 4 = 20 wide and 16 - 6 = 10 high.
  EXPECT_EQ(window_.FindControlHandle(kRedo)->GetHelpTagArea(), (ui::Rect{4, 6, 20, 10}));
  // The new area is taken only because the button still has a tip; UpdateToolRect leaves a control
  // with an empty help tag alone.
  window_.UpdateToolRect(window_.FindControlHandle(kRedo), {0, 0, 5, 5});
  EXPECT_EQ(window_.FindControlHandle(kRedo)->GetHelpTagArea(), (ui::Rect{0, 0, 5, 5}));
}

TEST_F(ToolTipTest, RemovingAPaintedControlsTipHidesItsBubble) {
  window_.BubbleTipRun(kPainted, "Drag to trim", 0, nullptr);
  ui::test::RunPendingEvents();  // showing the tip leaves the window active
  ASSERT_TRUE(window_.BubbleTipHasActiveBubble());
  window_.RemoveTool(tip_, kPainted);
  EXPECT_FALSE(window_.BubbleTipHasActiveBubble());
}

TEST_F(ToolTipTest, APaintedControlUnderTheMouseShowsTheTextAsABubble) {
  qmtest::MoveMouseOver(window_.Widget(kPainted));
  window_.AddTool(tip_, kPainted, "Trim", nullptr, nullptr, 0);
  EXPECT_TRUE(window_.BubbleTipHasActiveBubble());
  // The help tag is emptied when the bubble shows, so that the control does not give two tips.
  EXPECT_EQ(Tip(kPainted), "");
}

// A list's tip while the mouse rests on its scrolled content, a part of the list: a bubble
// below the pointer, which it must not cover (the list would lose the mouse and hide it).
TEST_F(ToolTipTest, AListUnderTheMouseShowsItsTipBelowThePointer) {
  constexpr int kList = 5003;
  window_.AddImageSelectionList(kList, 220, 60, 200, 150, LImageSelectionListFlags{});
  window_.ISLInit(kList, nullptr, 0, 0);
  QWidget* list = window_.Widget(kList);
  ASSERT_NE(list, nullptr);
  // The widget at the centre is a child of the list, so AddTool finds the list only by climbing
  // from the view under the mouse through its superviews.
  QWidget* content = list->childAt(list->rect().center());
  ASSERT_NE(content, nullptr) << "the list scrolls a content of its own";
  qmtest::MoveMouseOver(content);
  window_.AddTool(tip_, kList, "Holiday.mp4", nullptr, nullptr, 0);
  ASSERT_TRUE(window_.BubbleTipHasActiveBubble());
  const ui::Rect bubble = window_.GetBubbleTip().GetBounds();
  const ui::Point mouse = ui::View::GetMouseLocation();
  EXPECT_EQ(bubble.x, mouse.x + 2);
  EXPECT_EQ(bubble.y, mouse.y + 20);
  window_.BubbleTipHide();
}

class Panel : public LEmbeddedWindow {
public:
  void LayoutControls(int, int, int, int) override {}
};

TEST_F(ToolTipTest, APanelUsesItsHostsBubble) {
  Panel panel;
  LDialog::OpenGenData data{200, 100, "Panel", false, [](LDialog& dialog, int x, int y, bool) {
                              // The panel's button is placed relative to the origin passed in, 8
                              // pixels in from it both ways.
                              dialog.AddButton(7000, "In panel", false, x + 8, y + 8, 80, 20);
                            }};
  ASSERT_TRUE(panel.Init(window_, data));
  panel.BubbleTipRun(7000, "From the panel", 0, "Panel");
  EXPECT_TRUE(window_.BubbleTipHasActiveBubble());
  panel.BubbleTipHide();
  EXPECT_FALSE(window_.BubbleTipHasActiveBubble());
}

TEST_F(ToolTipTest, MouseRectangleIsTheArrowsSize) {
  RECT rect;
  LMouseGetRect(rect, window_.FindControlHandle(kRedo));
  EXPECT_EQ(rect.right - rect.left, 11);
  EXPECT_EQ(rect.bottom - rect.top, 17);
  LToolTipHandler handler;
  handler.InitToolTipHandler(window_, kOther);
  handler.SetToolTip("Level -6 dB");
  EXPECT_EQ(Tip(kOther), "Level -6 dB");
  EXPECT_EQ(window_.FindControlHandle(kOther)->GetHelpTagArea().width, 11);
}

}  // namespace
