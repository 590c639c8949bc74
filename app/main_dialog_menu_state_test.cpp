// The menu and toolbar rules reach the window's own menu bar and tabbed toolbar, and the
// menus opening bring their texts up to date.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/main_dialog.h"
#include "llib/gui/list_view.h"
#include "llib/gui/main_menu.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/event.h"
#include "platform/ui/menu.h"
#include "project/clip_image.h"
#include "project/sequence.h"
#include "ui/project_window.h"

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
  // Nobody answers the welcome dialog here: the start-up road passes it.
  int RunWelcomeDialog(std::string&) override { return 0; }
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
    // Closed again, as every menu that opened: the window counts the open ones.
    ui::Event closed(ui::kEventClassMenu, ui::kEventMenuClosed);
    edit->Send(closed, ui::SendOption::kDontPropagate);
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

// What the bins select and where the timeline's cursor stands reach the menus: a clip
// selected in the bins can be placed, a cursor after the start can go back to it.
TEST_F(MainDialogMenuStateTest, TheMenusFollowTheBinsSelectionAndTheTimelinesCursor) {
  ViewsMainDialog window;
  int placeBefore = -1, placeAfter = -1, startBefore = -1, startAfter = -1, endAfter = -1;
  window.step = [&](ViewsMainDialog& w) {
    QMProject& project = *w.GetData().GetProject();
    QMSequence* sequence = project.GetSequence();
    auto* image = new QMClipImage;
    image->SetSourceDuration(4000);
    image->SetSourceOut(4000);
    image->SetFolder(project.GetDefaultBin(kQMClipImage));
    project.AddClip(image);
    sequence->AddClipToTrack(*image, sequence->GetTrackAtIndex(0, kQMTrackVideo, false), 0);
    w.UpdateViews();
    w.GetBins()->UiClipsChangeApply();
    int index = 0;
    ui::Menu* clip = FindCommand(&ui::MenuBar(), 1241, index);
    ASSERT_NE(clip, nullptr);
    // Opened and closed again: the items keep what the opening made of them.
    auto open = [&] {
      ui::Event opening(ui::kEventClassMenu, ui::kEventMenuOpening);
      clip->Send(opening, ui::SendOption::kDontPropagate);
      ui::Event closed(ui::kEventClassMenu, ui::kEventMenuClosed);
      clip->Send(closed, ui::SendOption::kDontPropagate);
    };
    open();
    placeBefore = ItemEnabled(1241);
    startBefore = ItemEnabled(1417);
    ASSERT_TRUE(w.GetBins()->SelectClip(image->handle, true));
    w.GetSequenceViews().SetTimelinePosition(1000);
    open();
    placeAfter = ItemEnabled(1241);
    startAfter = ItemEnabled(1417);
    endAfter = ItemEnabled(1418);
  };
  EXPECT_EQ(window.Run(), 0);
  EXPECT_EQ(placeBefore, 0);
  EXPECT_EQ(placeAfter, 1);
  EXPECT_EQ(startBefore, 0);
  EXPECT_EQ(startAfter, 1);
  EXPECT_EQ(endAfter, 1);
}

// Zoom Timeline In is there while the timeline can show less, Zoom Timeline Out once it
// shows less than all; each does its part.
TEST_F(MainDialogMenuStateTest, TheTimelineZoomsAreOfferedWhenTheyCanAct) {
  ViewsMainDialog window;
  struct Seen {
    int in, out;
  };
  std::vector<Seen> seen;
  window.step = [&](ViewsMainDialog& w) {
    QMProject& project = *w.GetData().GetProject();
    QMSequence* sequence = project.GetSequence();
    auto* image = new QMClipImage;
    image->SetSourceDuration(60000);
    image->SetSourceOut(60000);
    project.AddClip(image);
    sequence->AddClipToTrack(*image, sequence->GetTrackAtIndex(0, kQMTrackVideo, false), 0);
    project.UpdateSequenceDuration(sequence->handle);
    w.EvClipsAdded();
    // The zooms sit in a submenu of the bar's Sequence menu, whose opening updates them.
    ui::Menu* menu = LMainMenu::GetMenuByCaption("Sequence");
    ASSERT_NE(menu, nullptr);
    auto look = [&] {
      ui::Event opening(ui::kEventClassMenu, ui::kEventMenuOpening);
      menu->Send(opening, ui::SendOption::kDontPropagate);
      seen.push_back({ItemEnabled(1421), ItemEnabled(1422)});
      ui::Event closed(ui::kEventClassMenu, ui::kEventMenuClosed);
      menu->Send(closed, ui::SendOption::kDontPropagate);
    };
    look();
    w.Command(1421, 0);
    look();
    w.Command(1422, 0);
    look();
  };
  EXPECT_EQ(window.Run(), 0);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].in, 1) << "the whole sequence shows: in only";
  EXPECT_EQ(seen[0].out, 0);
  EXPECT_EQ(seen[1].in, 1) << "zoomed in once: both";
  EXPECT_EQ(seen[1].out, 1);
  EXPECT_EQ(seen[2].out, 0) << "zoomed out again: the whole sequence";
}

// The toolbar tab decides whether the bins' details show the date and the notes; a sort
// by a column that goes away falls back to the first column, in the same direction.
TEST_F(MainDialogMenuStateTest, TheToolbarTabShowsTheBinsColumnsAndResortsWhenTheSortColumnGoes) {
  ViewsMainDialog window;
  struct Seen {
    bool date, notes;
    int sortColumn, sortOrder;
  };
  std::vector<Seen> seen;
  window.step = [&](ViewsMainDialog& w) {
    auto* bins = dynamic_cast<QMProjectWindow*>(&*w.GetBins());
    ASSERT_NE(bins, nullptr);
    LListView* list = LListView::GetListView(*bins, QMProjectWindow::kDetails);
    ASSERT_NE(list, nullptr);
    auto look = [&] {
      seen.push_back({list->IsColumnVisible(7), list->IsColumnVisible(8), list->GetSortColumn(), list->GetSortOrder()});
    };
    w.EvTabbedToolbarTabSwitch(11);  // Clips: both columns
    look();
    list->Sort(7, false);  // by date, descending
    w.EvTabbedToolbarTabSwitch(12);  // Sequence: neither, so the sort moves to the name
    look();
    w.EvTabbedToolbarTabSwitch(13);  // Audio: both again, the sort stays
    look();
  };
  EXPECT_EQ(window.Run(), 0);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].date && seen[0].notes);
  EXPECT_FALSE(seen[1].date || seen[1].notes);
  EXPECT_EQ(seen[1].sortColumn, 0);
  EXPECT_EQ(seen[1].sortOrder, 2);
  EXPECT_TRUE(seen[2].date && seen[2].notes);
  EXPECT_EQ(seen[2].sortColumn, 0);
}

}  // namespace
