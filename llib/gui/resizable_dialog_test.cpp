/*
 * Runs a dialog with a pane, OK and Cancel through opening, resizing, moving, closing and
 * reopening, and checks its client size, its layouts and the size it stores. The fixture puts an
 * in-memory settings store in place, so a size passes from one dialog to the next within a test.
 * The modal tests set onRun before they call Run: Open blocks until the dialog closes, so the
 * callback does its work inside the run and has to end it with OK or Cancel. The last test builds
 * and runs a modeless window step by step instead.
 */
#include "llib/gui/resizable_dialog.h"

#include <gtest/gtest.h>

#include "llib/gui/application.h"
#include "llib/gui/test_control_window.h"
#include "llib/gui/window_settings_store.h"

namespace {

using qmtest::ClickControl;
using qmtest::Later;
namespace ui = platform::ui;

// Compared as a whole; gtest uses PrintTo below to show both sides of a failed check.
struct Size {
  int width, height;
  bool operator==(const Size&) const = default;
};

void PrintTo(const Size& s, std::ostream* out) { *out << s.width << " x " << s.height; }

// A list that fills the window and OK and Cancel below it; notes every layout and every
// change of its bounds.
class ListDialog : public LResizableDialog {
public:
  std::vector<Size> layouts;
  int boundsChanges = 0;
  std::function<void(ListDialog&)> onRun;

  void InitDialog() override {
    // The 10 by 10 bounds are placeholders: LayoutControls gives the pane its real place.
    AddUserPane(120, 0, 0, 10, 10);
    AddOkButton();
    AddCancelButton();
    AddOkCancelHelp();
    if (onRun)
      Later([this] { onRun(*this); });
  }
  // The pane keeps 16 pixels free at the left, right and top, and 68 pixels of height go to the
  // top margin and the button row: a client of 320 x 340 gives a pane of 288 x 272.
  void LayoutControls(int width, int height) override {
    layouts.push_back({width, height});
    MoveControlPixels(120, 16, 16, width - 32, height - 68);
    LayoutOkCancelHelp(0, 0, width, height);
  }
  void EvBoundsChanged() override { ++boundsChanges; }
  // Without this call the size would not be stored when the window goes, and the next opening
  // could not find it.
  void DestroyDialog() override { ResizableDialogDestroy(); }

  Size Client() {
    Size size{};
    GetClientSize(size.width, size.height);
    return size;
  }
  // As the desktop does when the user drags the window's edge or its title bar.
  void UserResize(int width, int height) {
    ui::NativeWidget(GetWindowRef())->resize(width, height);
    // The pending events run here, so layouts and boundsChanges are up to date when the caller
    // looks at them.
    ui::test::RunPendingEvents();
  }
  void UserMove(int x, int y) {
    ui::NativeWidget(GetWindowRef())->move(x, y);
    ui::test::RunPendingEvents();
  }
};

class ResizableDialogTest : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    LWindowSettingsStore::SetCurrent(&store_);
  }
  void TearDown() override {
    // The store is a member of the fixture, so the pointer to it is withdrawn before the fixture
    // goes.
    LWindowSettingsStore::SetCurrent(nullptr);
    ModalWindowTest::TearDown();
  }
  // Opens with 40 x 20 units, at least 30 x 10; true when closed with OK.
  bool Run(ListDialog& dialog) {
    qmtest::ModalWatchdog watchdog(dialog);
    return dialog.Open(nullptr, "ListDialog", 40, 20, 30, 10, 300);
  }

  LWindowSettingsStoreMemory store_;
};

TEST_F(ResizableDialogTest, CharacterUnitsBecomePixelsAndTheControlsAreLaidOutWhenTheRunStarts) {
  ListDialog dialog;
  Size atStart{}, list{};
  dialog.onRun = [&](ListDialog& d) {
    atStart = d.Client();
    list = {d.GetControlWidthPixels(120), d.GetControlHeightPixels(120)};
    ClickControl(d, kLCommandOk);
  };
  EXPECT_TRUE(Run(dialog));
  // 40 units of 8 pixels are 320, and 20 units of 17 pixels are 340.
  EXPECT_EQ(atStart, (Size{320, 340}));
  ASSERT_FALSE(dialog.layouts.empty());
  EXPECT_EQ(dialog.layouts.front(), (Size{320, 340}));
  EXPECT_EQ(list, (Size{320 - 32, 340 - 68}));
  // Its size is stored under the section when it goes.
  int width = 0, height = 0;
  EXPECT_TRUE(store_.GetInt("ListDialog", "Width", &width));
  EXPECT_TRUE(store_.GetInt("ListDialog", "Height", &height));
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 340);
}

TEST_F(ResizableDialogTest, ResizingLaysOutAgainMovingDoesNotAndTheMinimumHolds) {
  ListDialog dialog;
  std::vector<Size> afterMove;
  int boundsBeforeMove = 0, boundsAfterMove = 0;
  Size smallest{};
  dialog.onRun = [&](ListDialog& d) {
    // Drops the layouts made while opening, so that exactly one layout must follow the resize.
    d.layouts.clear();
    d.UserResize(500, 420);
    EXPECT_EQ(d.Client(), (Size{500, 420}));
    EXPECT_EQ(d.layouts, (std::vector<Size>{{500, 420}}));
    EXPECT_EQ(d.GetControlWidthPixels(120), 500 - 32);

    boundsBeforeMove = d.boundsChanges;
    ui::Rect content = d.GetWindowRef()->GetContentBounds();
    d.UserMove(content.x + 30, content.y + 20);
    boundsAfterMove = d.boundsChanges;
    afterMove = d.layouts;

    // Far below the minimum of 30 x 10 units, so the window stops at 240 x 170 pixels.
    d.UserResize(50, 20);
    smallest = d.Client();
    ClickControl(d, kLCommandCancel);
  };
  EXPECT_FALSE(Run(dialog));
  EXPECT_GT(boundsAfterMove, boundsBeforeMove);
  EXPECT_EQ(afterMove, (std::vector<Size>{{500, 420}}));
  EXPECT_EQ(smallest, (Size{8 * 30, 17 * 10}));
  EXPECT_EQ(dialog.layouts.back(), (Size{240, 170}));
}

TEST_F(ResizableDialogTest, AStoredSizeComesBackWithinTheMinimum) {
  struct Case {
    int storedWidth, storedHeight;
    Size expected;
  };
  // The minimum holds for each dimension by itself: 100 x 250 opens as 240 x 250, with only the
  // width raised.
  for (const Case& c : {Case{400, 300, {400, 300}}, Case{100, 50, {240, 170}}, Case{100, 250, {240, 250}}}) {
    SCOPED_TRACE(c.storedWidth);
    // The dialog of the round before stored its own size when it was destroyed.
    store_.Clear();
    store_.SetInt("ListDialog", "Width", c.storedWidth);
    store_.SetInt("ListDialog", "Height", c.storedHeight);
    ListDialog dialog;
    Size opened{};
    dialog.onRun = [&](ListDialog& d) {
      opened = d.Client();
      ClickControl(d, kLCommandCancel);
    };
    Run(dialog);
    EXPECT_EQ(opened, c.expected);
  }
}

TEST_F(ResizableDialogTest, ASizeTheUserGaveIsTheSizeOfTheNextOpening) {
  ListDialog first;
  first.onRun = [](ListDialog& d) {
    // 321 is no multiple of 17, so the size has to be kept in pixels and not rounded to character
    // units.
    d.UserResize(456, 321);
    ClickControl(d, kLCommandOk);
  };
  EXPECT_TRUE(Run(first));
  ListDialog second;
  Size opened{};
  second.onRun = [&](ListDialog& d) {
    opened = d.Client();
    ClickControl(d, kLCommandOk);
  };
  EXPECT_TRUE(Run(second));
  EXPECT_EQ(opened, (Size{456, 321}));
}

TEST_F(ResizableDialogTest, AModelessRunEndsByDestroyingTheWindow) {
  ListDialog dialog;
  ASSERT_TRUE(dialog.CreateResizableModelessWindow(320, 340));
  dialog.SetThisProperty(&dialog);
  dialog.ResizableInitCharUnits(dialog, "", 40, 20, 30, 10);
  dialog.InitWindowModeless(dialog);
  // Qualified because the unqualified name means the modal LDialog::_Run, which the class brings
  // in with a using declaration.
  EXPECT_TRUE(dialog.LModeless::_Run());
  EXPECT_TRUE(dialog.IsWindowVisible());
  dialog.UserResize(400, 360);
  EXPECT_EQ(dialog.layouts.back(), (Size{400, 360}));
  ClickControl(dialog, kLCommandCancel);
  ui::test::RunPendingEvents();
  EXPECT_FALSE(dialog.IsWindowValid());
  EXPECT_EQ(dialog.GetModelessWindow(), nullptr);
}

}  // namespace
