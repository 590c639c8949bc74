/*
 * Runs a real LToolBar in an open window and checks it from outside: by the commands the window
 * records, the native toolbar's frames and tips, and the settings file. The tests share one item
 * table, one key table and a fixture that builds the bar. Clicks go to the item's widget as mouse
 * events, so they take the same path as a user's press up to the window's command. State that
 * outlasts a bar is tested by destroying the bar and building another under the same name.
 */
#include "llib/gui/tool_bar.h"

#include <gtest/gtest.h>

#include <QToolBar>

#include "llib/gui/alert.h"
#include "llib/gui/key.h"
#include "llib/gui/key_handler.h"
#include "llib/gui/mouse_test_support.h"
#include "llib/gui/test_control_window.h"
#include "llib/sys/settings_store.h"
#include "platform/ui/toolbar.h"

namespace {

namespace ui = platform::ui;
using Item = LToolBar::ToolBarItem;

// kMenu is in no table: it reaches the toolbar only as the drop-down command given to the split
// item.
constexpr int kCut = 5001, kCopy = 5002, kSplit = 5003, kMenu = 5004, kHidden = 5005, kWhole = 5006;

// One item for each case: plain with help, plain without help, separator (type 6, null
// identifier), split drop-down (3), whole drop-down (14) and left out (2). Several tests pass a
// count of 0 or 2 to use only the front of it, so the order matters.
const Item kTable[] = {
    {0, kCut, 9999, "Cut", "Cut", "Cut the clip"},
    {0, kCopy, 9999, "Copy", "Copy", ""},
    {6, 0, 0, nullptr, "", ""},
    {3, kSplit, 9999, "Split", "Split", "Split the clip"},
    {14, kWhole, 9999, "Whole", "Whole", "Open"},
    {2, kHidden, 0, "Spare", "Spare", ""},
};
// Make passes the length as a literal 2, so a key added here must be counted there too.
const LKeyToCommandMap kKeys[] = {{LKey(LKey::kCommand | 'X'), kCut}, {LKey(LKey::kCommand | 'C'), kCopy}};

class ToolBarTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(500, 300));
  }
  // The bar goes first because it keeps a plain pointer to the window.
  void TearDown() override {
    bar_.reset();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  void Make(const Item* table, unsigned long count, const char* name = "TestTools") {
    bar_ = std::make_unique<LToolBar>();
    bar_->SetToolBarName(name);
    bar_->SetToolBar(window_, table, count, kKeys, 2);
    ui::test::RunPendingEvents();
  }
  // The toolbar name is fixed in the prefix, here and in Tip, so a bar made under another name is
  // not found. The result is null when the window has no such widget.
  QWidget* ItemWidget(const char* identifier) {
    std::string id = std::string("com.orvanelabs.qumara.TestTools.") + identifier;
    return ui::NativeWidget(window_.GetWindowRef())->findChild<QWidget*>(QString::fromStdString(id));
  }
  // x counts from the item's left edge; y is 20, half of the 40-pixel drop-down height. A missing
  // widget ends only this helper: the test is marked failed but runs on.
  void ClickItem(const char* identifier, int x) {
    QWidget* widget = ItemWidget(identifier);
    ASSERT_NE(widget, nullptr) << identifier;
    qmtest::SendMouse(widget, QEvent::MouseButtonPress, {x, 20}, Qt::LeftButton, Qt::LeftButton);
    qmtest::SendMouse(widget, QEvent::MouseButtonRelease, {x, 20}, Qt::LeftButton, Qt::NoButton);
  }
  std::string Tip(const char* identifier) {
    return bar_->GetNativeToolBar()->GetTip(std::string("com.orvanelabs.qumara.TestTools.") + identifier);
  }

  qmtest::RecordingWindow window_;
  std::unique_ptr<LToolBar> bar_;
};

TEST_F(ToolBarTest, AnEmptyTableMakesNoToolbarAndLaterCallsDoNothing) {
  Make(kTable, 0);
  EXPECT_EQ(bar_->GetNativeToolBar(), nullptr);
  EXPECT_EQ(LToolBar::GetToolBarHeight(window_.GetWindowRef()), 0);
  bar_->EnableToolBarItem(kCut, false);
  bar_->SetToolBarItemCheck(kCut, true);
  bar_->HideToolBarItem(kCut);
  bar_->ShowToolBar(true);
  LToolBar::UpdateDropdownItems(window_.GetWindowRef(), false);
  // Filled with non-zero values so that the check on right proves a failed call clears the
  // rectangle.
  RECT rect{1, 2, 3, 4};
  EXPECT_FALSE(bar_->GetToolBarItemBounds(kSplit, rect));
  EXPECT_EQ(rect.right, 0);
}

TEST_F(ToolBarTest, HeightsAndTheContentBelowTheToolbar) {
  const Item plain[] = {{0, kCut, 9999, "Cut", "Cut", ""}};
  Make(plain, 1);
  EXPECT_EQ(LToolBar::GetToolBarHeight(window_.GetWindowRef()), 56);
  EXPECT_EQ(LWindow::GetToolbarHeightPixels(window_.GetWindowRef()), 56);
  // The content view keeps the full 300 whether the bar is shown or hidden; the room for the bar
  // comes from the layout base, which starts at y 56.
  EXPECT_EQ(window_.GetWindowRef()->GetContentView()->GetFrame().height, 300);
  int x = -1, y = -1, w = 0, h = 0;
  window_._LayoutBase(x, y, w, h);
  EXPECT_EQ(y, 56);
  bar_->ShowToolBar(false);
  EXPECT_EQ(LToolBar::GetToolBarHeight(window_.GetWindowRef()), 0);
  EXPECT_EQ(window_.GetWindowRef()->GetContentView()->GetFrame().height, 300);
  bar_.reset();
  Make(kTable, std::size(kTable));
  EXPECT_EQ(LToolBar::GetToolBarHeight(window_.GetWindowRef()), 64);
}

TEST_F(ToolBarTest, TipsNameTheKeyOnlyWhereThereIsHelpText) {
  Make(kTable, std::size(kTable));
  // The expected key text comes from the key itself, so the test does not depend on how shortcuts
  // are written out.
  LStringLongTemplate<char> key;
  kKeys[0].key.GetDescription(key);
  EXPECT_EQ(Tip("Cut"), std::string("Cut the clip (") + key.GetString() + ")");
  EXPECT_EQ(Tip("Copy").find(" ("), std::string::npos) << "no help text, no key";
  EXPECT_EQ(Tip("Split"), "Split the clip");
  EXPECT_FALSE(bar_->GetNativeToolBar()->Has("com.orvanelabs.qumara.TestTools.Spare"));
  // Picture 9999 does not exist: the drop-down item still is, with the fallback icon.
  ASSERT_NE(bar_->GetDropdown(kSplit), nullptr);
  EXPECT_FALSE(bar_->GetDropdown(kSplit)->normal.IsEmpty());
}

TEST_F(ToolBarTest, TheKnownItemListIsStoredAndTheShownStateRead) {
  Make(kTable, std::size(kTable));
  // Reads the settings file directly, whose path arrives on the script's standard input. The first
  // line and the piece after the last newline are dropped; the others must be a key and a value
  // parted by one tab.
  auto stored = [] {
    return qmtest::PythonLines(R"(
import sys
raw = open(sys.stdin.read(), 'rb').read().split(b'\n')
for line in raw[1:-1]:
    k, v = line.split(b'\t')
    if k == b'ToolBar/TestTools': print(v.decode())
)",
                               LSettingsGetStoreFilePath());
  };
  EXPECT_EQ(stored(), (std::vector<std::string>{"Cut Copy Split Whole"}));
  // A changed table: its items are the defaults and its list is the one kept.
  bar_.reset();
  Make(kTable, 2);
  EXPECT_EQ(stored(), (std::vector<std::string>{"Cut Copy"}));
  EXPECT_EQ(bar_->GetDefaultIdentifiers().size(), 2u);
  bar_.reset();
  Make(kTable, std::size(kTable));
  EXPECT_TRUE(bar_->GetNativeToolBar()->IsShown());

  bar_->StoreToolbarState(false);
  bar_.reset();
  Make(kTable, std::size(kTable));
  EXPECT_FALSE(bar_->GetNativeToolBar()->IsShown());
  bar_->StoreToolbarState(true);

  // An unreadable value is the default.
  LUserSettingSetString("ToolBarState", "TestTools", "garbage");
  bar_.reset();
  Make(kTable, std::size(kTable));
  EXPECT_TRUE(bar_->GetNativeToolBar()->IsShown());
}

TEST_F(ToolBarTest, TheDefaultItemsFollowTheTable) {
  Make(kTable, std::size(kTable));
  // The separator has no identifier of its own, so it appears as the bare word without this
  // prefix. Spare is allowed but not among the defaults.
  std::string base = "com.orvanelabs.qumara.TestTools.";
  EXPECT_EQ(bar_->GetDefaultIdentifiers(),
            (std::vector<std::string>{base + "Cut", base + "Copy", "separator", base + "Split", base + "Whole"}));
  std::vector<std::string> allowed = bar_->GetAllowedIdentifiers();
  EXPECT_NE(std::find(allowed.begin(), allowed.end(), base + "Spare"), allowed.end());
}

TEST_F(ToolBarTest, ASplitItemSendsItsCommandLeftAndItsDropdownCommandRight) {
  Make(kTable, std::size(kTable));
  // The item is 53 wide and its arrow 14, so the arrow starts at 53 - 14 = 39: 38 is the last
  // pixel of the body and 52 the last of the arrow. With no drop-down command set yet, both parts
  // send kSplit.
  struct {
    int x;
    int command;
  } own[] = {{5, kSplit}, {38, kSplit}, {39, kSplit}, {52, kSplit}};
  for (const auto& c : own) ClickItem("Split", c.x);
  EXPECT_EQ(window_.commands, (std::vector<int>{kSplit, kSplit, kSplit, kSplit}));
  window_.commands.clear();
  bar_->HandleToolBarItemDropdown(window_, kSplit, kMenu);
  ClickItem("Split", 38);
  ClickItem("Split", 39);
  ClickItem("Split", 52);
  ClickItem("Whole", 5);  // the whole button is the arrow
  EXPECT_EQ(window_.commands, (std::vector<int>{kSplit, kMenu, kMenu, kWhole}));

  window_.commands.clear();
  // 0 is the separator's command, so this names no item that can be pressed.
  bar_->EnableToolBarItem(0, false);
  bar_->EnableToolBarItem(kSplit, false);
  ClickItem("Split", 5);
  EXPECT_TRUE(window_.commands.empty());
}

TEST_F(ToolBarTest, DropdownItemsAreDisabledWhileAnAlertIsUp) {
  Make(kTable, std::size(kTable));
  bar_->EnableToolBarItem(kWhole, false);
  LToolBar::DropdownToolBarItem* split = bar_->GetDropdown(kSplit);
  LToolBar::DropdownToolBarItem* whole = bar_->GetDropdown(kWhole);
  ASSERT_NE(split, nullptr);
  // Both start as true, so the test fails if the callback below never gets to read them.
  bool duringSplit = true, duringWhole = true;
  // Queued before the alert opens, because DisplayOkInfo returns only once the alert is closed.
  // The callback waits for the modal window, notes the states, then closes the alert with Return.
  qmtest::Later([&] {
    ASSERT_TRUE(ui::test::RunMainLoopUntil([] { return LApplication::GetModalWindowCount() > 0; }, 10000));
    duringSplit = split->enabledByWindow;
    duringWhole = whole->enabledByWindow;
    ui::Window* alert = ui::Window::GetFrontWindow();
    QTest::keyClick(ui::NativeWidget(alert)->focusWidget() ? ui::NativeWidget(alert)->focusWidget()
                                                          : ui::NativeWidget(alert),
                    Qt::Key_Return);
  });
  LAlert::DisplayOkInfo(window_.GetWindowRef(), "A notice", "Headline");
  EXPECT_FALSE(duringSplit);
  EXPECT_FALSE(duringWhole);
  EXPECT_TRUE(split->enabledByWindow);
  EXPECT_FALSE(whole->enabled);
  EXPECT_FALSE(whole->enabledByWindow) << "disabled by the window, it stays so";
}

TEST_F(ToolBarTest, ItemBoundsFollowTheDisplayModeAndSize) {
  Make(kTable, std::size(kTable));
  ui::Rect frame = bar_->GetNativeToolBar()->GetItemFrame("com.orvanelabs.qumara.TestTools.Split");
  ASSERT_EQ(frame.width, 53);
  struct {
    ui::ToolbarDisplayMode mode;
    ui::ToolbarSizeMode size;
    int bottom;
  } cases[] = {
      {ui::ToolbarDisplayMode::kIconOnly, ui::ToolbarSizeMode::kSmall, 32},
      {ui::ToolbarDisplayMode::kIconOnly, ui::ToolbarSizeMode::kNormal, 40},
      {ui::ToolbarDisplayMode::kLabelOnly, ui::ToolbarSizeMode::kSmall, 19},
      {ui::ToolbarDisplayMode::kLabelOnly, ui::ToolbarSizeMode::kNormal, 20},
      {ui::ToolbarDisplayMode::kIconAndLabel, ui::ToolbarSizeMode::kSmall, 47},
      {ui::ToolbarDisplayMode::kIconAndLabel, ui::ToolbarSizeMode::kNormal, 56},
  };
  for (const auto& c : cases) {
    bar_->GetNativeToolBar()->SetDisplayMode(c.mode);
    bar_->GetNativeToolBar()->SetSizeMode(c.size);
    frame = bar_->GetNativeToolBar()->GetItemFrame("com.orvanelabs.qumara.TestTools.Split");
    RECT rect;
    ASSERT_TRUE(bar_->GetToolBarItemBounds(kSplit, rect));
    // The bounds are the 53-wide frame widened by 4 on both sides: a frame at x 100 gives left 96
    // and right 157. Only the bottom depends on the mode and size.
    EXPECT_EQ(rect.left, frame.x - 4);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, frame.x - 4 + 53 + 8);
    EXPECT_EQ(rect.bottom, c.bottom);
  }
  RECT rect;
  EXPECT_FALSE(bar_->GetToolBarItemBounds(kCut, rect)) << "only drop-down items";
}

}  // namespace
