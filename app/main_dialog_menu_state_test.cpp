// The menu and toolbar rules reach the window's own menu bar and tabbed toolbar, and the
// menus opening bring their texts up to date.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/main_dialog.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/event.h"
#include "platform/ui/menu.h"
#include "project/clip_image.h"
#include "project/sequence.h"

namespace {

namespace ui = platform::ui;

// The menu that holds the command, searched through the whole bar; its index in index.
ui::Menu* FindCommand(ui::Menu* menu, uint32_t command, int& index) {
  for (int i = 1; i <= menu->GetItemCount(); ++i) {
    if (menu->GetItemCommand(i) == command) return index = i, menu;
    if (ui::Menu* sub = menu->GetItemSubmenu(i))
      if (ui::Menu* found = FindCommand(sub, command, index)) return found;
  }
  return nullptr;
}

std::string ItemText(uint32_t command) {
  int index = 0;
  ui::Menu* menu = FindCommand(&ui::MenuBar(), command, index);
  return menu != nullptr ? menu->GetItemText(index) : "(none)";
}

int ItemEnabled(uint32_t command) {
  int index = 0;
  ui::Menu* menu = FindCommand(&ui::MenuBar(), command, index);
  return menu != nullptr ? int(menu->IsItemEnabled(index)) : -1;
}

class ViewsMainDialog : public MainDialog {
public:
  void InitDialog() override {
    MainDialog::InitDialog();
    qmtest::Later([this] {
      ui::test::RunMainLoopUntil([this] { return IsLaunched(); }, 2000);
      if (!IsLaunched()) Command(int(kLaunchCommand), 0);
      step(*this);
      CmExit();
    });
  }
  void ReadSelectionViewState(QMSelectionViewState& state) override {
    MainDialog::ReadSelectionViewState(state);
    state.sequenceFocused = true;
    state.clipboardOwnFormat = false;
    state.clipboardPasteable = false;
  }
  void DisplayError(const char*, const char*) override {}
  std::function<void(ViewsMainDialog&)> step;
};

class MainDialogMenuStateTest : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    LApplication::SetApplicationEventLoopFinished(false);
  }
};

TEST_F(MainDialogMenuStateTest, TheMenuBarAndToolbarFollowTheTimelineSelection) {
  ViewsMainDialog window;
  std::string undoBefore, undoAfter, deleteText;
  int deleteEnabled = -1, splitTool = -1, inserted = -1;
  std::string shortcut, moveToBin;
  window.step = [&](ViewsMainDialog& w) {
    QMProject& project = *w.GetData().GetProject();
    undoBefore = ItemText(1100);
    // A still on the video track, selected.
    project.PrepareUndo("Add Clip");
    QMSequence* sequence = project.GetSequence();
    auto* image = new QMClipImage;
    image->SetSourceDuration(4000);
    image->SetSourceOut(4000);
    project.AddClip(image);
    const uint32_t track = sequence->GetTrackAtIndex(0, kQMTrackVideo, false);
    sequence->SelectClip(sequence->AddClipToTrack(*image, track, 0));
    // The menus opening ask for the texts through the window's own command.
    int index = 0;
    ui::Menu* edit = FindCommand(&ui::MenuBar(), 1100, index);
    ASSERT_NE(edit, nullptr);
    ui::Event opening(ui::kEventClassMenu, ui::kEventMenuOpening);
    edit->Send(opening, ui::SendOption::kDontPropagate);
    undoAfter = ItemText(1100);
    deleteText = ItemText(1109);
    deleteEnabled = ItemEnabled(1105);
    inserted = FindCommand(edit, 1105, index) != nullptr;
    if (inserted) shortcut = edit->GetItemShortcutText(index);
    splitTool = w.IsToolBarItemEnabled(1212);
    // Move to Bin offers nothing without a bin selection.
    if (ui::Menu* holder = FindCommand(&ui::MenuBar(), 1233, index))
      if (ui::Menu* bins = holder->GetItemSubmenu(index)) moveToBin = bins->GetItemText(1);
  };
  EXPECT_EQ(window.Run(), 0);
  EXPECT_EQ(undoBefore, "Undo");
  EXPECT_EQ(undoAfter, "Undo Add Clip");
  EXPECT_EQ(deleteText, "Ripple Delete Clip(s) in Sequence");
  EXPECT_EQ(inserted, 1);
  EXPECT_EQ(shortcut, "Ctrl+Alt+Backspace");  // put back with its key
  EXPECT_EQ(deleteEnabled, 1);
  EXPECT_EQ(splitTool, 0);
  EXPECT_EQ(moveToBin, "No Clips Selected");
}

}  // namespace
