/*
 * Drives modeless dialogs through a live event loop and checks how they run, refuse to close,
 * close and run again. Palette counts the callbacks that reach it, and the fixture supplies a main
 * window as parent and as rival for the focus. Activation and closing can arrive through the event
 * loop, so the tests run pending events or wait on a condition before they check the outcome.
 */
#include "llib/gui/modeless.h"

#include <gtest/gtest.h>

#include <QCloseEvent>

#include "llib/gui/application.h"
#include "llib/gui/test_control_window.h"

namespace {

using platform::ui::Window;
using qmtest::ClickControl;
using qmtest::Later;
namespace ui = platform::ui;

// Shared by Palette and the modal child, so both have the OK and Cancel buttons that ClickControl
// presses.
void Layout(LDialog& dialog, int x, int y, bool) {
  dialog.AddStatic(101, "Find:", x + 16, y + 16, 200);
  dialog.AddOkButton();
  dialog.AddCancelButton();
}

// A modeless dialog that counts what reaches it and may refuse Cancel.
class Palette : public LModelessDialog {
public:
  int inits = 0, destroys = 0, cancels = 0, oks = 0, deactivations = 0;
  bool refuseCancel = false;

  // Built from a description over parent, then run.
  bool Start(LWindow* parent) {
    // The parent is set between creating the dialog and running it; a null parent is passed on as
    // a null window reference.
    LDialog::OpenGenData data{260, 120, "Find", true, Layout};
    if (!CreateFromLXA(data))
      return false;
    SetParentHandle(parent != nullptr ? parent->GetWindowRef() : nullptr);
    return _Run();
  }
  void InitDialog() override { ++inits; }
  void DestroyDialog() override { ++destroys; }
  // The count goes up even when the answer is no, so a test can tell a refused Cancel from one
  // that never arrived.
  bool CmCancel() override {
    ++cancels;
    return !refuseCancel;
  }
  bool CmOk() override {
    ++oks;
    return true;
  }
  // Counted before the base call, because that call may close the dialog when auto-close is on.
  void EvDeactivate() override {
    ++deactivations;
    LModelessDialog::EvDeactivate();
  }
  bool Result() const { return result_; }
};

class ModelessTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(main_.Open(600, 400));
  }
  void TearDown() override {
    // Events are run once more after the main window is destroyed, so that work still queued is
    // done before the next test.
    main_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  // The desktop activates a window the user clicks into.
  static bool Activate(LWindow& window) {
    // Select only asks for activation; the loop then runs until the window reports itself active,
    // and the result is false if that takes longer than 5000 ms.
    window.GetWindowRef()->Select();
    return ui::test::RunMainLoopUntil([&] { return window.GetWindowRef()->IsActive(); }, 5000);
  }

  qmtest::RecordingWindow main_;
};

TEST_F(ModelessTest, RunningReturnsAtOnceAndLeavesTheWindowOpenBesideTheMainWindow) {
  Palette palette;
  EXPECT_TRUE(palette.Start(&main_));
  EXPECT_EQ(palette.inits, 1);
  EXPECT_TRUE(palette.IsWindowVisible());
  EXPECT_TRUE(palette.IsInitialized());
  EXPECT_FALSE(palette.IsModal());
  EXPECT_EQ(LApplication::GetModalWindowCount(), 0);
  EXPECT_EQ(palette.GetModelessWindow(), &palette);
  // The main window still takes the user's clicks.
  ASSERT_TRUE(Activate(main_));
  EXPECT_TRUE(palette.IsWindowValid());
  palette.Close();
  EXPECT_FALSE(palette.IsWindowValid());
  EXPECT_EQ(palette.destroys, 1);
}

TEST_F(ModelessTest, OkCancelAndTheCloseBoxCloseTheWindowWhenAllowed) {
  enum class How { kOk, kCancel, kCloseBox };
  for (How how : {How::kOk, How::kCancel, How::kCloseBox}) {
    SCOPED_TRACE(static_cast<int>(how));
    Palette palette;
    ASSERT_TRUE(palette.Start(&main_));
    auto press = [&] {
      if (how == How::kOk) {
        ClickControl(palette, kLCommandOk);
      } else if (how == How::kCancel) {
        ClickControl(palette, kLCommandCancel);
      } else {
        // The close box is imitated by a close event sent to the native window, which skips the
        // button path.
        QCloseEvent close;
        QCoreApplication::sendEvent(ui::NativeWidget(palette.GetWindowRef())->windowHandle(), &close);
      }
      // The command may be posted rather than run at once, so the queue is emptied before anything
      // is checked.
      ui::test::RunPendingEvents();
    };
    // OK is left out of the refusal round, since refuseCancel changes only the answer of CmCancel.
    // The close box goes through it too, hence the expected one cancel for both.
    if (how != How::kOk) {
      palette.refuseCancel = true;
      press();
      EXPECT_TRUE(palette.IsWindowVisible());
      EXPECT_EQ(palette.cancels, 1);
      palette.refuseCancel = false;
    }
    press();
    EXPECT_FALSE(palette.IsWindowValid());
    EXPECT_EQ(palette.destroys, 1);
    EXPECT_EQ(palette.GetModelessWindow(), nullptr);
    // Result is checked for the two buttons only; for the close box the test makes no demand on
    // it.
    if (how == How::kOk) {
      EXPECT_TRUE(palette.Result());
    } else if (how == How::kCancel) {
      EXPECT_FALSE(palette.Result());
    }
    // The object may be run again.
    EXPECT_TRUE(palette.Start(&main_));
    // Two, because the counters belong to the object and outlive its first window.
    EXPECT_EQ(palette.inits, 2);
    palette.Close();
  }
}

TEST_F(ModelessTest, AutoCloseWaitsWhileADialogOpenedFromItIsInFrontAndClosesOnAClickIntoTheMainWindow) {
  Palette palette;
  ASSERT_TRUE(palette.Start(&main_));
  palette.SetAutoCloseOnFocusLost(true);
  ASSERT_TRUE(Activate(palette));

  // A modal dialog opened from the palette comes in front of it.
  LDialog child;
  qmtest::ModalWatchdog watchdog(child);
  bool stayedOpen = false;
  // Queued before Open, which does not return until the child is closed; this callback runs inside
  // the child's modal loop and ends it with OK.
  Later([&] {
    // A failed assertion leaves only the lambda; stayedOpen then remains false and the check after
    // Open fails.
    ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return child.GetWindowRef()->IsActive(); }, 5000));
    ui::test::RunPendingEvents();
    stayedOpen = palette.IsWindowValid() && palette.IsWindowVisible();
    ClickControl(child, kLCommandOk);
  });
  LDialog::OpenGenData data{200, 100, "Colour", false, Layout};
  EXPECT_TRUE(child.Open(palette.GetWindowRef(), data));
  EXPECT_TRUE(stayedOpen);
  // Proves that the palette did lose the focus, so its staying open is not just a missing event.
  EXPECT_GE(palette.deactivations, 1);
  ASSERT_TRUE(palette.IsWindowValid());

  // Back in the palette, then a click into the main window.
  ASSERT_TRUE(Activate(palette));
  EXPECT_TRUE(palette.IsWindowValid());
  ASSERT_TRUE(Activate(main_));
  // The closing is waited for, as the main window can be active before the palette has gone.
  EXPECT_TRUE(ui::test::RunMainLoopUntil([&] { return !palette.IsWindowValid(); }, 5000));
  EXPECT_EQ(palette.destroys, 1);
  EXPECT_FALSE(palette.IsAutoCloseOnFocusLost());
  // The main window the user went to keeps the focus.
  ui::test::RunPendingEvents();
  EXPECT_TRUE(main_.GetWindowRef()->IsActive());
}

TEST_F(ModelessTest, WithoutAutoCloseLosingTheFocusKeepsTheWindow) {
  Palette palette;
  ASSERT_TRUE(palette.Start(&main_));
  // The palette must hold the focus first, or there would be none to lose.
  ASSERT_TRUE(Activate(palette));
  ASSERT_TRUE(Activate(main_));
  ui::test::RunPendingEvents();
  EXPECT_GE(palette.deactivations, 1);
  EXPECT_TRUE(palette.IsWindowValid());
  palette.Close();
}

TEST_F(ModelessTest, AutoCloseTakesTheTitleBarAwayAndGivesItBack) {
  Palette palette;
  ASSERT_TRUE(palette.Start(&main_));
  Window* window = palette.GetWindowRef();
  // Read before the first switch; switching off after a repeated switch on must still bring back
  // this class.
  ui::WindowClass before = window->GetClass();
  ASSERT_EQ(window->GetAttributes() & ui::kWindowNoTitleBarAttribute, 0u);
  palette.SetAutoCloseOnFocusLost(true);
  EXPECT_EQ(window->GetClass(), ui::kDocumentWindowClass);
  EXPECT_NE(window->GetAttributes() & ui::kWindowNoTitleBarAttribute, 0u);
  EXPECT_TRUE(palette.IsWindowVisible());  // changing the frame is no hide for the program
  palette.SetAutoCloseOnFocusLost(true);   // no change: nothing happens
  palette.SetAutoCloseOnFocusLost(false);
  EXPECT_EQ(window->GetClass(), before);
  EXPECT_EQ(window->GetAttributes() & ui::kWindowNoTitleBarAttribute, 0u);
  palette.Close();
}

TEST_F(ModelessTest, TheDestructorClosesAWindowStillOpen) {
  int destroys = 0;
  WindowRef ref = nullptr;
  {
    Palette palette;
    ASSERT_TRUE(palette.Start(&main_));
    ref = palette.GetWindowRef();
    // Copied while the palette exists; 0 shows that nothing had closed the window before the scope
    // ended.
    destroys = palette.destroys;
  }
  EXPECT_EQ(destroys, 0);
  EXPECT_FALSE(Window::IsValid(ref));
}

}  // namespace
