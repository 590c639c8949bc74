/*
 * Exercises a window's life: creation, the modal loop, closing, embedding and destruction.
 * TestDialog routes the virtual hooks into callbacks and counters. _Run blocks until the dialog
 * closes, so a test queues its steps with Later from InitDialog; they run once the modal loop
 * spins, and the results are checked after _Run returns. Tests that never call _Run mostly take
 * their window down with DestroyCommon.
 */
#include "llib/gui/window.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "llib/gui/application.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"

namespace {

using platform::ui::View;
using platform::ui::Window;

// Sends the close event to the native window, as the window system would. sendEvent returns only
// after delivery, so callers can check the outcome on the next line.
void PressCloseBox(LWindow& window) {
  QCloseEvent close;
  QCoreApplication::sendEvent(platform::ui::NativeWidget(window.GetWindowRef())->windowHandle(), &close);
}

// Runs later on the main loop, that is inside the modal loop of a window being run.
void Later(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

class WindowLifeTest : public testing::Test {
protected:
  void SetUp() override { platform::ui::test::EnsureGuiApplication(); }
  // Runs what is still queued, so that it does not spill into the next test.
  void TearDown() override { platform::ui::test::RunPendingEvents(); }
};

// A dialog that does what the test asks in InitDialog and counts what reaches it.
class TestDialog : public LWindow {
public:
  std::function<void(TestDialog&)> onInit;
  std::function<bool()> onCancel;
  int cancels = 0;
  int destroys = 0;
  int enables = 0;
  std::vector<int> commands;

  void InitDialog() override {
    if (onInit)
      onInit(*this);
  }
  void DestroyDialog() override { ++destroys; }
  // Counts the request even when it is refused; without a callback the dialog agrees to close.
  bool CmCancel() override {
    ++cancels;
    return onCancel ? onCancel() : true;
  }
  void EnableControls() override { ++enables; }
  void Command(int command, int) override { commands.push_back(command); }
  bool Result() const { return result_; }
};

TEST_F(WindowLifeTest, ADialogClosedInInitDialogNeverEntersTheModalLoop) {
  for (int code : {kLCommandOk, kLCommandCancel}) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.CreateNonResizableModalWindow(300, 200));
    dialog.onInit = [code](TestDialog& self) { self.Close(code); };
    bool loopRan = false;
    // This timer could only fire if _Run entered an event loop, so a flag that is still false
    // proves that it did not.
    Later([&] { loopRan = true; });
    EXPECT_EQ(dialog._Run(), code == kLCommandOk);
    EXPECT_FALSE(loopRan);
    EXPECT_EQ(dialog.destroys, 1);
    EXPECT_FALSE(dialog.IsWindowValid());
    EXPECT_FALSE(dialog.IsClosing());
    EXPECT_EQ(LApplication::GetModalWindowCount(), 0);
    // Lets the timer fire now, while loopRan, which it holds by reference, still exists.
    platform::ui::test::RunPendingEvents();
  }
}

// The first press is refused and must leave the window visible; the second is allowed and ends
// _Run with false. Both presses must reach CmCancel, hence two cancels.
TEST_F(WindowLifeTest, TheCloseBoxAsksCmCancelAndARefusalKeepsTheWindowOpen) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.CreateResizableModalWindow(300, 200));
  bool refuse = true;
  bool openAfterRefusal = false;
  dialog.onCancel = [&] { return !refuse; };
  dialog.onInit = [&](TestDialog& self) {
    Later([&] {
      EXPECT_TRUE(self.GetWindowRef()->IsAppModalLoopRunning());
      PressCloseBox(self);
      openAfterRefusal = self.IsWindowVisible() && !self.IsClosing();
      refuse = false;
      PressCloseBox(self);
    });
  };
  EXPECT_FALSE(dialog._Run());
  EXPECT_EQ(dialog.cancels, 2);
  EXPECT_TRUE(openAfterRefusal);
}

// A refused cancel counts as handled, so it must not fall through to Command. OK then closes
// without asking CmCancel, which is why the cancel count stays at 1.
TEST_F(WindowLifeTest, CancelAndOkCommandsCloseOnlyWhenAllowed) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.CreateNonResizableModalWindow(300, 200));
  bool refuse = true;
  dialog.onCancel = [&] { return !refuse; };
  dialog.onInit = [&](TestDialog& self) {
    Later([&] {
      self.SendCommand(kLCommandCancel);  // refused: still open, still handled
      EXPECT_FALSE(self.IsClosing());
      EXPECT_TRUE(self.commands.empty());
      self.SendCommand(kLCommandOk);
    });
  };
  EXPECT_TRUE(dialog._Run());
  EXPECT_EQ(dialog.cancels, 1);
}

// No modal loop runs here, so Close only stores the outcome, and a later call replaces an earlier
// one. The window stays up until DestroyCommon.
TEST_F(WindowLifeTest, CloseOnAFloatingWindowOnlyRecordsTheResult) {
  TestDialog palette;
  ASSERT_TRUE(palette.CreateCarbonWindow(200, 100, platform::ui::kFloatingWindowClass,
                                         platform::ui::kWindowCloseBoxAttribute, 49));
  palette.ShowWindow(true);
  palette.Close(kLCommandCancel);
  EXPECT_FALSE(palette.Result());
  palette.Close(kLCommandOk);
  EXPECT_TRUE(palette.Result());
  EXPECT_FALSE(palette.IsClosing());
  EXPECT_TRUE(palette.IsWindowVisible());
  palette.DestroyCommon();
}

TEST_F(WindowLifeTest, EmbeddedWindowsAndParkedControlsShareTheHostsPlacementCounter) {
  TestDialog host;
  ASSERT_TRUE(host.CreateNonResizableModalWindow(400, 300));
  LWindow first;
  LWindow second;
  ASSERT_TRUE(first.CreateEmbeddedWindow(host, 501));
  ASSERT_TRUE(second.CreateEmbeddedWindow(host, 502));
  ControlRef parked = host.AddPaintControl(503);
  // Each placement moves 510 to the right on the same counter: 610, 1120, 1630. As a parked
  // control is 500 wide, neighbours stay 10 apart.
  EXPECT_EQ(first.GetRootControl()->GetFrame(), (platform::ui::Rect{610, -300, 20, 20}));
  EXPECT_EQ(second.GetRootControl()->GetFrame(), (platform::ui::Rect{1120, -300, 20, 20}));
  EXPECT_EQ(parked->GetFrame(), (platform::ui::Rect{1630, -300, 500, 30}));
  EXPECT_EQ(host.FindControlHandle(501), first.GetRootControl());
  EXPECT_EQ(LWindow::GetControlParent(first.GetRootControl()), &first);
  EXPECT_EQ(first.GetParent(), &host);
  EXPECT_EQ(first.GetWindowRef(), host.GetWindowRef());
  EXPECT_FALSE(first.IsTopLevel());
  // Removing the embedded window also takes its id out of the host's lookup.
  first.DestroyEmbeddedWindow();
  EXPECT_EQ(host.FindControlHandle(501), nullptr);
  host.DestroyCommon();
}

// Two modal loops are nested: a step in the owner's loop runs the inner dialog, whose own step
// clicks the owner's button. That click must be lost, while the same click after the inner dialog
// has closed must arrive.
TEST_F(WindowLifeTest, AModalDialogBlocksClicksOnTheWindowsBehindIt) {
  TestDialog owner;
  ASSERT_TRUE(owner.CreateNonResizableModalWindow(400, 300));
  int clicked = 0;
  owner.onInit = [&](TestDialog& self) {
    View* button = View::Create(self.GetRootControl(), platform::ui::kViewKindPushButton, {20, 20, 120, 30});
    // The control's id is the command the owner receives when the button is clicked.
    LWindow::_SetControlID(button, 42);
    Later([&self, &clicked, button] {
      TestDialog inner;
      ASSERT_TRUE(inner.CreateNonResizableModalWindow(200, 100));
      inner.SetParent(&self);
      inner.onInit = [&self, &clicked, button](TestDialog& dialog) {
        Later([&self, &clicked, button, &dialog] {
          EXPECT_FALSE(self.IsWindowEnabled());
          QTest::mouseClick(platform::ui::NativeWidget(button), Qt::LeftButton);
          // Records how many commands the owner has at this moment; 0 means that the click was
          // blocked.
          clicked = static_cast<int>(self.commands.size());
          dialog.SendCommand(kLCommandOk);
        });
      };
      EXPECT_TRUE(inner._Run());
      // Back on top of the stack: clicks reach the owner again.
      QTest::mouseClick(platform::ui::NativeWidget(button), Qt::LeftButton);
      self.SendCommand(kLCommandCancel);
    });
  };
  EXPECT_FALSE(owner._Run());
  EXPECT_EQ(clicked, 0);
  // Exactly one 42 also shows that the blocked click was not held back and delivered later.
  EXPECT_EQ(owner.commands, std::vector<int>{42});
}

TEST_F(WindowLifeTest, AnObjectDestroyedWithItsWindowUpTakesTheWindowAlong) {
  // Declared outside the block to outlive the dialog; afterwards the pointer may only be passed to
  // IsValid, not followed.
  WindowRef window = nullptr;
  {
    TestDialog dialog;
    ASSERT_TRUE(dialog.CreateResizableModelessWindow(200, 100));
    dialog.ShowWindow(true);
    window = dialog.GetWindowRef();
    // The window leads back to its object, which is how code holding only a window reference finds
    // it.
    EXPECT_EQ(LWindow::GetThisProperty(window), &dialog);
  }
  EXPECT_FALSE(Window::IsValid(window));
}

TEST_F(WindowLifeTest, CaptionsAreCopiedAndCut) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.CreateNonResizableModalWindow(200, 100));
  char caption[64];
  dialog.GetCaption(caption, sizeof caption);
  EXPECT_STREQ(caption, "No Caption");
  dialog.SetCaption("Export – Settings");
  // "Export " takes 7 bytes; with the dash's 3 and the ending null it would need 11, so the cut
  // falls before the dash instead of inside it.
  dialog.GetCaption(caption, 10);  // the dash is three bytes: it does not fit whole
  EXPECT_STREQ(caption, "Export ");
  // The static form works on the window reference, and GetCaption on the object sees the change.
  LWindow::SetCaption(dialog.GetWindowRef(), "Other");
  dialog.GetCaption(caption, sizeof caption);
  EXPECT_STREQ(caption, "Other");
  dialog.DestroyCommon();
}

}  // namespace
