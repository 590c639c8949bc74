/*
 * Drives a holder with two real preview panels and an owner window that records what it is told.
 * The tests follow one cycle of undocking, closing and undocking again, then message routing, the
 * stored dock state, and the floating window's size and its behaviour under a modal dialog. The
 * panel's settings section links them: the holder writes the dock state there, and the floating
 * window opens with the size found there. Init has to come before undocking or loading the state,
 * as a holder without an owner ignores UnDock.
 */
#include "ui/dockable_embedded_window_holder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/resizable.h"
#include "llib/gui/test_control_window.h"
#include "llib/gui/window_settings_store.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "platform/ui/event.h"
#include "ui/clip_preview_panel.h"

namespace {

namespace ui = platform::ui;

constexpr const char* kSection = "ClipPreviewDockDialog";
constexpr int kMessage = 4001;

// Plays the main window: it is the parent of the docked panel, the receiver of both panels'
// messages and the holder's notifyee. Its records keep the order of arrival, so tests can compare
// whole sequences.
class Owner : public qmtest::RecordingWindow, public LInterWinMessageHandler, public LResizable,
              public QMDockableEmbeddedWindowHolderNotifyee<QMClipPreviewPanel> {
public:
  void LayoutControls(int, int) override {}
  void EvInterWinMessage(int id, intptr_t value1, intptr_t) override { messages.emplace_back(id, value1); }
  void EvWindowDockStateChanged(QMDockableEmbeddedWindowHolder<QMClipPreviewPanel>&, bool floating) override {
    changes.push_back(floating);
  }
  void EvDockWindowCmHelp(QMDockableEmbeddedWindowHolder<QMClipPreviewPanel>&) override { ++helps; }
  std::vector<std::pair<int, intptr_t>> messages;
  std::vector<bool> changes;
  int helps = 0;
};

class DockableHolderTest : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    ASSERT_TRUE(owner_.Open(800, 500));
    owner_.HandleInterWinMessage(owner_, kMessage);
  }
  // The holder goes first, while the owner that contains its docked panel is still open.
  void TearDown() override {
    holder_.Destroy();
    owner_.DestroyCommon();
    ModalWindowTest::TearDown();
  }
  void Init() {
    holder_.Init(owner_, std::make_unique<QMClipPreviewPanel>(), std::make_unique<QMClipPreviewPanel>(), &owner_);
  }
  // The default is empty, unlike the "1" LoadDockState uses, so a missing entry can't pass for a
  // stored docked state.
  static std::string Stored() {
    char text[16] = {};
    LUserSettingGetText(kSection, "Docked", "", text, sizeof text);
    return text;
  }
  ui::Window* Floating() { return holder_.GetDockDialog().GetWindowRef(); }

  // Declared before holder_ and so destroyed after it: the holder keeps plain pointers to the
  // owner, both as window and as notifyee.
  Owner owner_;
  QMDockableEmbeddedWindowHolder<QMClipPreviewPanel> holder_{kSection, "Clip Preview"};
};

TEST_F(DockableHolderTest, UndockShowsTheFloatingInstanceAndClosingItsWindowDocksItAgain) {
  Init();
  QMClipPreviewPanel* docked = &*holder_;
  EXPECT_TRUE(holder_.IsDocked());
  EXPECT_EQ(docked, &holder_.GetDocked());

  // The call goes from the panel through its interface to the holder, which flips the state, shows
  // the window, notifies the owner and stores "0".
  docked->UnDock();  // the panel itself asks
  EXPECT_FALSE(holder_.IsDocked());
  EXPECT_EQ(&*holder_, &holder_.GetFloating());
  EXPECT_EQ(&holder_.GetOther(), docked);
  ASSERT_NE(Floating(), nullptr);
  EXPECT_TRUE(Floating()->IsVisible());
  EXPECT_EQ(Floating()->GetTitle(), "Clip Preview");
  EXPECT_EQ(Stored(), "0");

  // Closing ends in the dialog's CmCancel, which docks through the holder and returns false, so
  // the window survives hidden.
  ui::NativeWidget(Floating())->close();  // the close box
  ui::test::RunPendingEvents();
  EXPECT_TRUE(holder_.IsDocked());
  EXPECT_TRUE(holder_.GetDockDialog().IsWindowValid());  // only hidden
  EXPECT_FALSE(Floating()->IsVisible());
  EXPECT_EQ(Stored(), "1");
  EXPECT_EQ(owner_.changes, (std::vector<bool>{true, false}));

  // After docking, operator-> gives the embedded instance again, so this is the same request as
  // the first one.
  holder_->UnDock();  // shown again, not made again
  EXPECT_TRUE(Floating()->IsVisible());
  holder_.GetDockDialog().CmHelp();
  EXPECT_EQ(owner_.helps, 1);
}

TEST_F(DockableHolderTest, BothInstancesReportToTheOwner) {
  Init();
  holder_.GetDocked().SendParentInterWinMessage(kMessage, 1, 0);
  holder_.UnDock();
  holder_->SendParentInterWinMessage(kMessage, 2, 0);
  holder_->PostParentInterWinMessage(kMessage, 3, 0);
  // The posted message 3 is delivered only once events run; 1 and 2 were sent directly.
  ui::test::RunPendingEvents();
  EXPECT_EQ(owner_.messages, (std::vector<std::pair<int, intptr_t>>{{kMessage, 1}, {kMessage, 2}, {kMessage, 3}}));
  EXPECT_EQ(holder_->GetDockableParentHandle(), owner_.GetWindowRef());
  QMClipPreviewPanel alone;  // no holder: docked, its own window
  EXPECT_TRUE(alone.IsDocked());
}

// LoadDockState compares the whole text with "0", so "0x" stays docked although it begins with a
// zero.
TEST_F(DockableHolderTest, TheStoredStateDecidesAtStartAndOnlyAPlainZeroFloats) {
  struct Case {
    const char* stored;
    bool docked;
  } cases[] = {{"0", false}, {"1", true}, {"", true}, {"0x", true}, {"no", true}, {"-1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    QMDockableEmbeddedWindowHolder<QMClipPreviewPanel> holder(kSection, "Clip Preview");
    // The null notifyee is allowed: the holder tests for it before each call.
    holder.Init(owner_, std::make_unique<QMClipPreviewPanel>(), std::make_unique<QMClipPreviewPanel>(), nullptr);
    LUserSettingSetString(kSection, "Docked", c.stored);
    holder.LoadDockState();
    EXPECT_EQ(holder.IsDocked(), c.docked);
    // Ends this round's panel and window before the next round makes its own in the same owner.
    holder.Destroy();
  }
}

TEST_F(DockableHolderTest, AFloatingPanelStartsAtItsStoredSizeAndIgnoresInputUnderAModalDialog) {
  // The sizes go in before the panel is undocked, because the floating window reads its section
  // when it opens. 640x360 must come back as the client size.
  LWindowSettingsStore& sizes = LWindowSettingsStore::Current();
  sizes.SetInt(kSection, "X", 300);
  sizes.SetInt(kSection, "Y", 200);
  sizes.SetInt(kSection, "Width", 640);
  sizes.SetInt(kSection, "Height", 360);
  LUserSettingSet<bool>(kSection, "Docked", false);
  Init();
  holder_.LoadDockState();
  ASSERT_NE(Floating(), nullptr);
  int width = 0, height = 0;
  holder_.GetDockDialog().GetClientSize(width, height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 360);

  ui::Window* modal = ui::Window::Create(ui::kMovableModalWindowClass, 0, {0, 0, 100, 50});
  // Two windows are pushed, so two pops are needed before the floating window accepts input again.
  LApplication::PushModalWindow(owner_.GetWindowRef());
  LApplication::PushModalWindow(modal);
  ui::Event key(ui::kEventClassKeyboard, ui::kEventRawKeyDown);
  EXPECT_TRUE(LApplication::IsAutoFloatingWindowDisabled(Floating()));
  EXPECT_EQ(Floating()->Send(key), ui::EventStatus::kHandled);  // swallowed
  LApplication::PopModalWindow();
  LApplication::PopModalWindow();
  EXPECT_FALSE(LApplication::IsAutoFloatingWindowDisabled(Floating()));
  modal->Dispose();
}

}  // namespace
