/*
 * Drives the panel list through a real window: the owner hosts a container, whose list holds small
 * test panels. Make builds that chain and lays it out, then a test changes the state and reads
 * back frames, order, flags or messages. Messages travel from a title bar through panel and list
 * to the owner, which records them. Title clicks are counted apart, in a counter that the fixture
 * shares with its panels.
 */
#include "llib/gui/embedded_window_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "llib/gui/mouse_test_support.h"
#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;
using Message = std::tuple<int, intptr_t, intptr_t>;

// The end of the message path. It stores id and both values in order of arrival, so a test can
// compare whole sequences and also see that nothing came.
class OwnerWindow : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  void EvInterWinMessage(int id, intptr_t a, intptr_t b) override { messages.emplace_back(id, a, b); }
  std::vector<Message> messages;
};

class EffectPanel : public LEmbeddedWindowTitled {
public:
  EffectPanel(int id, const char* title, int* titleClicks)
      : LEmbeddedWindowTitled(id, title, false, false, false, true), clicks_(titleClicks) {
    // With the title bar of 28 an open panel is 88 high, the figure the layout test expects.
    panelHeight = 60;
  }
  void InitPanel() override { AddStatic(id_ + 1, "Amount", 10, 0, 100, 20); }
  void LayoutPanelControls(int x, int y, int width, int) override { MoveControlPixels(id_ + 1, x + 10, y + 8, width - 20, 20); }
  void EvTitleClicked() override { ++*clicks_; }

private:
  // Points at the fixture's titleClicks_, shared by its panels. TearDown drops the panels before
  // that counter goes.
  int* clicks_;
  // The base class is constructed before this member, so the id can be read back here. Fixture ids
  // lie 10 apart, which keeps the label at id_ + 1 clear of the next panel.
  int id_ = GetTitleBarId();
};

class PanelListTest : public testing::Test {
protected:
  void SetUp() override {
    // The application object has to exist before a window is opened.
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(owner_.Open(360, 460));
    for (int id : {kLPanelMessageCollapse, kLPanelMessageDelete, kLPanelMessageMove})
      owner_.HandleInterWinMessage(owner_, id);
  }
  // Goes from the inside out: the container's panes live in the owner's window, so they are
  // destroyed first. Events left over from this run here and not in the next test.
  void TearDown() override {
    if (container_) {
      container_->Destroy();
      container_.reset();
    }
    owner_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  // Builds panels with the title ids 200, 210, 220 and so on. The list returned belongs to
  // container_ and is valid only as long as that is. A test that calls this twice must destroy the
  // first container itself.
  LEmbeddedWindowList& Make(bool singleOpen, int panels, const char* title = "Effects") {
    container_ = std::make_unique<LEmbeddedWindowTitledContainer>(title, singleOpen, true, true, false);
    EXPECT_TRUE(container_->Init(owner_));
    container_->MovePixels(10, 10, 320, 420);
    LEmbeddedWindowList& list = container_->GetList();
    const char* names[] = {"Brightness", "Sepia", "Blur", "Mask"};
    for (int i = 0; i < panels; ++i)
      list.AddPanel(std::make_unique<EffectPanel>(200 + 10 * i, names[i % 4], &titleClicks_), true);
    container_->RelayoutWindow();
    ui::test::RunPendingEvents();
    return list;
  }
  // The index must exist, since the null for a missing panel is not checked.
  LEmbeddedWindowTitled& Panel(int index) { return *container_->GetList().GetPanelAtIndex(index); }
  int BarWidth(int index) { return Panel(index).GetTitleBar().GetView()->GetFrame().width; }
  std::vector<int> Order() {
    std::vector<int> ids;
    for (LEmbeddedWindowTitledContainer::PanelIterator it(*container_); it.IsValid(); it.Next())
      ids.push_back(it.Get()->GetTitleBarId());
    return ids;
  }

  OwnerWindow owner_;
  std::unique_ptr<LEmbeddedWindowTitledContainer> container_;
  int titleClicks_ = 0;
};

TEST_F(PanelListTest, AnEmptyListHasNoHeightAndNoActivePanel) {
  LEmbeddedWindowList& list = Make(false, 0);
  int w = 0, h = 0;
  list.GetContentSize(w, h);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(list.GetActivePanelIndex(), -1);
  EXPECT_EQ(list.GetActivePanelTitleBarId(), -1);
  EXPECT_EQ(list.GetPanelAtIndex(0), nullptr);
  // On an empty list a move and a deletion must both return without touching the vector.
  list.MovePanelUp(0);
  list.DeletePanelByTitleId(200);
  EXPECT_EQ(list.GetPanelCount(), 0);
}

TEST_F(PanelListTest, MovesAtTheEndsChangeNothing) {
  LEmbeddedWindowList& list = Make(false, 3);
  struct Case {
    bool up;
    int index;
    std::vector<int> order;
  };
  // The cases share one list, so order matters. The first four are refused; the fifth turns 200,
  // 210, 220 into 210, 200, 220, and the sixth moves 200 on from there to the end, which is why
  // its index is 2 afterwards.
  const Case cases[] = {
      {true, 0, {200, 210, 220}},  {false, 2, {200, 210, 220}}, {true, 5, {200, 210, 220}},
      {false, -1, {200, 210, 220}}, {true, 1, {210, 200, 220}},  {false, 1, {210, 220, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.up) + " " + std::to_string(c.index));
    if (c.up)
      list.MovePanelUp(c.index);
    else
      list.MovePanelDown(c.index);
    EXPECT_EQ(Order(), c.order);
  }
  EXPECT_EQ(list.GetPanelIndexFromTitleBarId(200), 2);
  EXPECT_EQ(list.GetPanelIndexFromTitleBarId(999), -1);
}

TEST_F(PanelListTest, CollapsedPanelsTakeTheirTitleOnlyAndFollowWithoutGaps) {
  LEmbeddedWindowList& list = Make(false, 3);
  container_->SetActivePanelByIndex(1, false);
  ui::test::RunPendingEvents();
  // Panel 1 is open and 88 high, so panel 2 starts at 28 + 88 = 116. The other two were not
  // touched by the call, which shows that panels start collapsed.
  const int tops[] = {0, 28, 28 + 28 + 60};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ui::Rect frame = Panel(i).GetRootControl()->GetFrame();
    EXPECT_EQ(frame.y, tops[i]);
    EXPECT_EQ(frame.height, i == 1 ? 88 : 28);
  }
  int w = 0, h = 0;
  list.GetContentSize(w, h);
  EXPECT_GE(h, 28 * 3 + 60);
  EXPECT_EQ(list.GetActivePanelIndex(), 1);
  EXPECT_EQ(list.GetActivePanelTitleBarId(), 210);

  // A hidden panel takes no room.
  Panel(0).shown = false;
  // shown is a plain field and setting it moves nothing, so the size and the layout are renewed by
  // hand.
  list.ResetContentSize();
  list.RelayoutWindow();
  EXPECT_EQ(Panel(1).GetRootControl()->GetFrame().y, 0);
}

TEST_F(PanelListTest, InSingleOpenModeTheOpenPanelStaysOpen) {
  LEmbeddedWindowList& list = Make(true, 3);
  container_->SetActivePanelByTitleBarId(210, false);
  LEmbeddedWindowTitled& open = Panel(1);
  EXPECT_FALSE(open.collapsed);
  EXPECT_FALSE(open.collapseEnabled);
  EXPECT_TRUE(open.GetTitleBar().IsHighlighted());
  for (int i : {0, 2}) {
    EXPECT_TRUE(Panel(i).collapsed);
    EXPECT_TRUE(Panel(i).collapseEnabled);
    EXPECT_FALSE(Panel(i).GetTitleBar().IsHighlighted());
  }
  // Its title sends no 100; the click itself is told.
  open.GetTitleBar().EvLButtonUp(100, 10);
  // With collapse disabled the bar keeps the click from the owner but still tells the panel.
  EXPECT_TRUE(owner_.messages.empty());
  EXPECT_EQ(titleClicks_, 1);
  // Asking for it again changes nothing, even asking it to close.
  list.SetActivePanelByIndex(1, true);
  // The early return in SetActivePanelByIndex is what holds here; without it the only open panel
  // would close.
  EXPECT_FALSE(open.collapsed);
  EXPECT_TRUE(open.GetTitleBar().IsHighlighted());

  // Another one opens, the first closes.
  container_->SetActivePanelByIndex(2, false);
  EXPECT_TRUE(open.collapsed);
  EXPECT_TRUE(open.collapseEnabled);
  EXPECT_EQ(list.GetActivePanelIndex(), 2);
}

TEST_F(PanelListTest, TheBarsMessagesReachTheOwnerWithThePanelsId) {
  Make(false, 2);
  LEmbeddedWindowTitled& panel = Panel(1);
  panel.moveButtons = panel.moveUpEnabled = panel.moveDownEnabled = true;
  // The buttons are placed from the right edge, so the click positions are derived from the width:
  // at 320, Delete is hit at 310, Move Up at 275 and Move Down at 253.
  int w = BarWidth(1);
  struct Case {
    int x;
    bool expanded;
    Message message;
    int titleClicks;
  };
  // For message 100 the second value is 1 if the panel was open; for 102 it is 1 for up and 0 for
  // down. Delete is the one case that does not count as a title click as well.
  const Case cases[] = {
      {100, false, {100, 210, 0}, 1},   // collapsed: asks to open
      {100, true, {100, 210, 1}, 1},    // open: asks to close
      {w - 10, false, {101, 210, 0}, 0},  // Delete: nothing else
      {w - 45, false, {102, 210, 1}, 1},  // Move Up
      {w - 67, false, {102, 210, 0}, 1},  // Move Down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    owner_.messages.clear();
    titleClicks_ = 0;
    // Sets the state on the panel directly, so each case starts from its own state whatever the
    // one before left.
    panel.SetCollapsed(!c.expanded);
    panel.GetTitleBar().EvLButtonUp(c.x, 10);
    EXPECT_EQ(owner_.messages, (std::vector<Message>{c.message}));
    EXPECT_EQ(titleClicks_, c.titleClicks);
  }
  // The panel ignores other messages.
  owner_.messages.clear();
  panel.EvInterWinMessage(55, 1, 2);
  EXPECT_TRUE(owner_.messages.empty());

  // A real click on the Delete button goes the same way.
  QWidget* bar = ui::NativeWidget(panel.GetTitleBar().GetView());
  QPoint at(w - 8, 14);
  qmtest::MoveMouse(bar, at);
  qmtest::SendMouse(bar, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  qmtest::SendMouse(bar, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(owner_.messages, (std::vector<Message>{{101, 210, 0}}));

  // Hovering a button gives its tip.
  panel.GetTitleBar().EvMouseMove(w - 10, 10);
  char tip[260] = {};
  LWindow::GetToolText(panel.GetTitleBar().GetView(), tip);
  EXPECT_STREQ(tip, "Delete");
  // Leaving the bar has to clear the hovered button, or its tip would stay.
  panel.GetTitleBar().EvMouseOut();
  LWindow::GetToolText(panel.GetTitleBar().GetView(), tip);
  EXPECT_STREQ(tip, "");
}

TEST_F(PanelListTest, AContainerWithoutTitleGivesItsListTheWholeArea) {
  Make(false, 1, "");
  EXPECT_EQ(container_->FindControlHandle(kLContainerTitleStripId), nullptr);
  int x = 0, y = 0;
  container_->GetList().GetPositionPixels(x, y);
  EXPECT_EQ(y, 0);
  // Make replaces container_, so the first container is taken down here while its host is still
  // open.
  container_->Destroy();
  container_.reset();
  ui::test::RunPendingEvents();

  Make(false, 1, "Effects");
  ASSERT_NE(container_->FindControlHandle(kLContainerTitleStripId), nullptr);
  container_->GetList().GetPositionPixels(x, y);
  EXPECT_EQ(y, LEmbeddedWindowTitledContainer::kStripHeight);
}

TEST_F(PanelListTest, AResizedTitleBarStretchesItsPictureOnce) {
  Make(false, 1);
  LEmbeddedWindowTitleBar& bar = Panel(0).GetTitleBar();
  QWidget* widget = ui::NativeWidget(bar.GetView());
  widget->grab();
  widget->grab();
  int first = bar.stretches;
  // Two grabs paint the bar twice but stretch once: the second paint reuses the stretched picture
  // until the width changes from 320 to 260.
  EXPECT_EQ(first, 1);
  container_->MovePixels(10, 10, 260, 420);
  ui::test::RunPendingEvents();
  EXPECT_EQ(BarWidth(0), 260);
  widget->grab();
  widget->grab();
  EXPECT_EQ(bar.stretches, 2);
}

TEST_F(PanelListTest, AScreenshotShowsAStackOfThreePanels) {
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  Make(true, 3);
  Panel(0).moveButtons = Panel(0).moveDownEnabled = true;
  container_->SetActivePanelByIndex(1, false);
  ui::test::RunPendingEvents();
  std::string path = (std::filesystem::path(qmtest::ArtifactsFolder()) / "panel_list.png").string();
  ASSERT_TRUE(owner_.GetWindowRef()->SaveImage(path));
  qmtest::ToolResult size = qmtest::RunTool({"identify", "-format", "%w %h", path});
  ASSERT_EQ(size.exitCode, 0) << size.err;
  int w = 0, h = 0;
  ASSERT_EQ(std::sscanf(size.out.c_str(), "%d %d", &w, &h), 2);
  // Compares the proportions by cross-multiplying, so a scaled display passes too: for 720 x 920
  // both sides are 331200.
  EXPECT_EQ(w * 460, h * 360);
  EXPECT_GE(w, 360);
  // The highlighted bar of the open panel is drawn from its blue picture.
  QImage shot(QString::fromStdString(path));
  double scale = double(shot.width()) / 360;
  // The y is the container's offset 10, the strip 26, the closed first panel 28 and 6 more into
  // the second bar, 70 in all. At a scale of 2 the pixel read is 400, 140.
  QColor open = shot.pixelColor(int(200 * scale), int((10 + 26 + 28 + 6) * scale));
  EXPECT_GT(open.blue(), open.red() + 40) << path;
}

}  // namespace
