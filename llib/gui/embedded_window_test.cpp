/*
 * Checks embedded windows with a panel that records what it is told. Each test builds the panel in
 * the fixture's window from a description, moves it, and compares the last recorded layout with
 * the area expected. Clicks must reach the panel's own command list and not the host's. The second
 * test repeats this with a scroll view, for content taller and shorter than the view.
 */
#include "llib/gui/embedded_window.h"

#include <gtest/gtest.h>

#include "llib/gui/test_control_window.h"

namespace {

using qmtest::ClickControl;
namespace ui = platform::ui;

struct Area {
  int x, y, width, height;
  bool operator==(const Area&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it to show an Area in a failed
// comparison.
void PrintTo(const Area& a, std::ostream* out) {
  *out << "(" << a.x << ", " << a.y << ", " << a.width << " x " << a.height << ")";
}

// Called back during Init to create the controls, placed relative to the origin passed in.
void PanelLayout(LDialog& panel, int x, int y, bool standardButtons) {
  EXPECT_FALSE(standardButtons);
  panel.AddStatic(501, "Opacity", x + 8, y + 8, 100);
  panel.AddButton(502, "Reset", false, x + 8, y + 30, 80, 20);
}

// A panel that notes its layouts, commands and activations.
class Panel : public LEmbeddedWindow {
public:
  using LEmbeddedWindow::LEmbeddedWindow;
  // Init already lays out at least once, so the tests look at the last entry and not at the count.
  std::vector<Area> layouts;
  std::vector<int> commands;
  int inits = 0, enables = 0, activations = 0, deactivations = 0;

  void LayoutControls(int x, int y, int width, int height) override { layouts.push_back({x, y, width, height}); }
  void InitDialog() override { ++inits; }
  void EnableControls() override { ++enables; }
  void Command(int command, int) override { commands.push_back(command); }
  void EvActivate() override { ++activations; }
  void EvDeactivate() override { ++deactivations; }
};

class EmbeddedWindowTest : public qmtest::ControlTest {};

TEST_F(EmbeddedWindowTest, APanelLivesInAPaneOfItsHostAndRunsItsOwnCommands) {
  Panel panel;
  LDialog::OpenGenData data{240, 120, "Panel", false, PanelLayout};
  ASSERT_TRUE(panel.Init(window_, data));
  EXPECT_EQ(panel.inits, 1);
  EXPECT_GE(panel.enables, 1);
  EXPECT_FALSE(panel.IsTopLevel());
  EXPECT_EQ(panel.GetHost(), &window_);
  EXPECT_EQ(panel.GetWindowRef(), window_.GetWindowRef());
  ASSERT_FALSE(panel.layouts.empty());
  EXPECT_EQ(panel.layouts.back(), (Area{0, 0, 240, 120}));

  panel.MovePixels(20, 30, 300, 150);
  // The layout area is in the pane's own coordinates and stays at 0, 0; the 20, 30 shows up only
  // in the position read from the host's side.
  EXPECT_EQ(panel.layouts.back(), (Area{0, 0, 300, 150}));
  int x = 0, y = 0, width = 0, height = 0;
  panel.GetPositionPixels(x, y);
  panel.GetClientSize(width, height);
  EXPECT_EQ((Area{x, y, width, height}), (Area{20, 30, 300, 150}));
  EXPECT_EQ(panel.GetClientAreaWidth(), 300);

  // Its controls are found through it, not through the host, and their clicks are its own.
  EXPECT_NE(panel.FindControlHandle(502), nullptr);
  // Ids are looked up per window, so a panel may use an id without the host finding it.
  EXPECT_EQ(window_.FindControlHandle(502), nullptr);
  ClickControl(panel, 502);
  ui::test::RunPendingEvents();
  EXPECT_EQ(panel.commands, std::vector<int>{502});
  EXPECT_TRUE(window_.commands.empty());

  // Disabling the panel is its deactivation; enabling it again its activation.
  panel.EnableWindow(false);
  EXPECT_FALSE(panel.IsWindowEnabled());
  EXPECT_EQ(panel.deactivations, 1);
  panel.EnableWindow(true);
  EXPECT_EQ(panel.activations, 1);

  // Kept beforehand, so that the view can be tested after Destroy.
  ControlRef root = panel.GetRootControl();
  panel.Destroy();
  EXPECT_FALSE(ui::View::IsValid(root));
  EXPECT_EQ(panel.GetHost(), nullptr);
  EXPECT_TRUE(window_.IsWindowValid());
}

TEST_F(EmbeddedWindowTest, AScrollingPanelLaysOutNarrowerOnlyWhenItsContentIsTaller) {
  struct Case {
    int contentHeight;
    int layoutWidth;
  };
  // The view is 200 high. Content of 600 needs the scroll bar and leaves 300 - 16 = 284 for the
  // layout; content of 150 fits and keeps all 300.
  for (const Case& c : {Case{600, 300 - 16}, Case{150, 300}}) {
    SCOPED_TRACE(c.contentHeight);
    Panel panel(false, true);
    LDialog::OpenGenData data{300, c.contentHeight, "Panel", false, PanelLayout};
    ASSERT_TRUE(panel.Init(window_, data));
    int width = 0, height = 0;
    panel.GetContentSize(width, height);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, c.contentHeight);
    panel.MovePixels(0, 0, 300, 200);
    EXPECT_EQ(panel.layouts.back(), (Area{0, 0, c.layoutWidth, 200}));
    char caption[64];
    panel.GetCaption(caption, sizeof caption);
    EXPECT_STREQ(caption, "LEmbeddedWindow with scrollview");
    if (c.contentHeight > 200) {
      // Asks for more than there is: the offset stops at 600 - 200 = 400, where the end of the
      // content meets the bottom of the view.
      panel.ScrollY(1000);
      int scrollX = 0, scrollY = 0;
      panel.GetScrollPosition(scrollX, scrollY);
      EXPECT_EQ(scrollY, c.contentHeight - 200);
      panel.RelayoutWindow();
      // The scroll offset reaches the layout as a negative origin, here -400.
      EXPECT_EQ(panel.layouts.back().y, -(c.contentHeight - 200));
    }
    ClickControl(panel, 502);
    ui::test::RunPendingEvents();
    EXPECT_EQ(panel.commands, std::vector<int>{502});
    // The next round builds another panel with the same control ids in the same window.
    panel.Destroy();
  }
}

}  // namespace
