// The context menus as the window shows them: a right-click on a track clip as the sequence
// window reports it, the tab bars' right-clicks, the sort and screen drop-downs; each choice
// made on the shown menu runs its handler with the handles the menu stored.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "llib/gui/screen.h"
#include "llib/gui/tab_bar.h"
#include "llib/gui/test_control_window.h"
#include "llib/sys/user_setting_values.h"
#include "platform/ui/menu.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/sequence.h"
#include "project/sequence_split.h"
#include "project/track.h"
#include "project/track_clip.h"

namespace {

namespace ui = platform::ui;
using Log = std::vector<std::string>;

// "text(id)" per item, "-" for a separator, then " off", " checked" and the shortcut shown.
std::string Describe(const ui::Menu* menu) {
  std::string out;
  // Item positions count from 1, not 0. A null menu never enters the loop and gives an empty
  // string.
  for (int i = 1; menu != nullptr && i <= menu->GetItemCount(); ++i) {
    if (!out.empty()) out += "; ";
    if (menu->IsSeparator(i)) {
      out += "-";
      continue;
    }
    out += menu->GetItemText(i) + "(" + std::to_string(menu->GetItemCommand(i)) + ")";
    if (!menu->IsItemEnabled(i)) out += " off";
    // A mark other than the default one counts as checked, whatever its kind.
    if (menu->GetItemMark(i) != ui::MenuMark{}) out += " checked";
    if (!menu->GetItemShortcutText(i).empty()) out += " [" + menu->GetItemShortcutText(i) + "]";
  }
  return out;
}

// Null both when no popup is up and when the active popup is not a QMenu.
QMenu* ShownMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// While the next menu is up: what it shows, then the item chosen with the mouse (none: Esc).
void WhenMenuShows(std::string& shown, const std::string& choose) {
  // Must be armed before the call that opens the menu. shown is captured by reference and has to
  // outlive the deferred run, while choose is copied.
  qmtest::Later([&shown, choose] {
    // A failed assertion leaves just this lambda, so the test step goes on with shown unchanged.
    ASSERT_TRUE(ui::test::RunMainLoopUntil([] { return ShownMenu() != nullptr; }, 10000));
    QMenu* menu = ShownMenu();
    shown = Describe(LWindow::currentPopupMenu);
    for (QAction* action : menu->actions()) {
      // Matches by prefix, and the first match wins. "Delete" would also fit "Delete (ripple)", so
      // picking the plain item relies on it standing first in the menu.
      if (!choose.empty() && action->text().toStdString().rfind(choose, 0) == 0) {
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
        return;
      }
    }
    // Also reached when no item starts with the wanted text, so a missing item closes the menu
    // with nothing chosen instead of leaving it open.
    QTest::keyClick(menu, Qt::Key_Escape);
  });
}

class ContextWindow;

// The handlers as calls, each with the track the menu stored while it ran.
class RecordingHandlers : public QMMainDialogHandlers {
public:
  explicit RecordingHandlers(ContextWindow& window) : window_(window) {}
  void SetUnsplitPair(uint32_t first, uint32_t second) override { pair = {first, second}; }
  // Starts as {0, 0}, the same value the tests expect after a right-click that offers no join.
  std::pair<uint32_t, uint32_t> pair;

private:
  ContextWindow& window_;
};

// The real main window, driven from inside its own event loop. A test sets step (and recording)
// before Run, step gathers results into the test's locals, and the test checks them after Run
// returns.
class ContextWindow : public MainDialog {
public:
  int RunWelcomeDialog(std::string&) override { return 0; }
  void InitDialog() override {
    MainDialog::InitDialog();
    // Deferred, so step does not run in the middle of the window's initialisation.
    qmtest::Later([this] {
      ui::test::RunMainLoopUntil([this] { return IsLaunched(); }, 2000);
      // If the launch has not happened within the wait, the launch command is sent directly, so
      // step does not start on an unlaunched window.
      if (!IsLaunched()) Command(int(kLaunchCommand), 0);
      step(*this);
      // Nobody answers whether to save the edits.
      GetData().GetProject()->SetDirty(false);
      CmExit();
    });
  }
  // The base class shows an alert box here, for instance when the decoding libraries are missing
  // at start, and nobody would answer it.
  void DisplayError(const char*, const char*) override {}
  std::unique_ptr<QMMainDialogHandlers> MakeHandlers() override {
    // The MainDialog constructor also calls MakeHandlers, but a virtual call there reaches the
    // base version. The recording handlers therefore come from the call in InitDialog, which is
    // why setting the flag between construction and Run is early enough.
    if (!recording) return MainDialog::MakeHandlers();
    auto made = std::make_unique<RecordingHandlers>(*this);
    // A plain pointer for the tests to read; the window owns the object through the returned
    // unique_ptr.
    handlers = made.get();
    return made;
  }
  void ReportNotAvailable(const std::string& call) override {
    // The track has to be read during the call, since it is back at 0 once the menu is done.
    log.push_back(call + " track " + std::to_string(hContextMenuTrack));
    MainDialog::ReportNotAvailable(call);
  }
  // Toolbar drop-downs are recorded and not shown, so commands that open them need no
  // WhenMenuShows.
  void ShowPopupMenuAt(const LPopupMenu& menu, const LPoint&) override { toolbarMenu = Describe(menu.GetMenuRef()); }
  // Opens the track clip's menu as the sequence window does and chooses the item.
  std::string RightClickClip(uint32_t clip, int hit, const std::string& choose) {
    std::string shown;
    // Armed first because shown is read as soon as the message returns, by which time the menu
    // must have been described and closed.
    WhenMenuShows(shown, choose);
    SendInterWinMessage(22, clip, hit);
    return shown;
  }
  // For commands that open a menu: it is described and dismissed with Esc. The two-argument
  // overload arms nothing, so it suits commands without a shown menu, or a caller that armed its
  // own choice.
  std::string Command(int command) {
    std::string shown;
    WhenMenuShows(shown, "");
    MainDialog::Command(command, 0);
    return shown;
  }
  using MainDialog::Command;
  Log Take() {
    Log out;
    // Swapping empties the log, so the next Take holds just the calls made since this one.
    out.swap(log);
    return out;
  }

  std::function<void(ContextWindow&)> step;
  bool recording = false;
  RecordingHandlers* handlers = nullptr;
  Log log;
  std::string toolbarMenu;
};

class MainContextMenusTest : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    // The flag is static, so a value left by an earlier test would carry over into this one.
    LApplication::SetApplicationEventLoopFinished(false);
  }
  void TearDown() override {
    // The display source is static too; an empty one removes the fake monitors a test may have
    // installed.
    LScreen::SetDisplaySource({});
    // A count above zero means some menu opened during the test was not released.
    EXPECT_EQ(LWindow::uMenuRefCount, 0u);
    ModalWindowTest::TearDown();
  }
};

// A video with its sound on the first tracks, both selected; the video's handle.
std::pair<uint32_t, uint32_t> PlacePair(QMProject& project, int length) {
  auto* video = new QMClipVideo;
  video->SetDuration(length);
  video->SetOut(length);
  project.AddClip(video);
  auto* sound = new QMClipSound;
  sound->SetDuration(length);
  sound->SetOut(length);
  project.AddClip(sound);
  QMSequence& s = *project.GetSequence();
  QMTrackClip* v = s.GetTrackClip(s.AddClipToTrack(*video, s.GetTrackAtIndex(0, kQMTrackVideo, false), 0));
  QMTrackClip* a = s.GetTrackClip(s.AddClipToTrack(*sound, s.GetTrackAtIndex(0, kQMTrackAudio, false), 0));
  // The link is set on both clips, as each keeps its own.
  v->LinkClip(a);
  a->LinkClip(v);
  s.UpdateDuration(true);
  s.selection.Clear();
  s.SelectClip(v->handle);
  s.SelectClip(a->handle);
  return {v->handle, a->handle};
}

// The join itself is the editing commands' (tested there with the pair handed over); here
// the halves are cut as they cut.
TEST_F(MainContextMenusTest, TheLeftEdgeOfTheSecondHalfOffersToJoinAndHandsThePairOver) {
  ContextWindow window;
  window.recording = true;
  std::string menu, edge, middle;
  Log calls;
  std::pair<uint32_t, uint32_t> offered, plain;
  uint32_t first = 0, second = 0, track = 0;
  window.step = [&](ContextWindow& w) {
    QMProject& project = *w.GetData().GetProject();
    QMSequence& s = *project.GetSequence();
    const auto [v, a] = PlacePair(project, 4000);
    // Inside the clips, which run from 0 to 4000, so that splitting at the playhead is on offer.
    s.SetTimelinePosition(1500);
    menu = w.RightClickClip(v, 0, "");
    QMHandleList tracks;
    GetAllTracks(s, tracks);
    SplitTracks(project, s, tracks, true, 1500);
    first = v;
    track = s.GetTrackForClip(v);
    // The cut at 1500 leaves halves 0 to 1500 and 1500 to 4000. The first keeps the handle v, and
    // 3000 falls in the second, whose handle is new.
    second = s.GetTrack(track)->GetClipFromPosition(3000)->handle;
    s.selection.Clear();
    s.SelectClip(second);
    // Hit value 5 stands for the left edge here; the same clip with hit value 0 must not offer the
    // join.
    edge = w.RightClickClip(second, 5, "Un-split Clips");
    offered = w.handlers->pair;
    calls = w.Take();
    middle = w.RightClickClip(second, 0, "");
    plain = w.handlers->pair;
  };
  EXPECT_EQ(window.Run(), 0);
  // rfind with position 0 matches at the start alone, so this pins the first items and their
  // order.
  EXPECT_EQ(menu.rfind("Split Selected Clips(2412) [Shift+L]; -; Unlink from Audio(2404); -; Show Original Clip(2409)", 0),
            0u)
      << menu;
  EXPECT_NE(menu.find("Delete (ripple)(2401) [Ctrl+Backspace]"), std::string::npos) << menu;
  EXPECT_NE(menu.find("Paste (overwrite)(2703) off [Ctrl+Alt+V]"), std::string::npos) << menu;
  EXPECT_NE(edge.find("Un-split Clips(2413)"), std::string::npos) << edge;
  EXPECT_EQ(offered, std::make_pair(first, second));
  // The log was not taken after the first menu, so this also shows that Esc ran no handler.
  EXPECT_EQ(calls, Log{"EvUnSplitClips() track " + std::to_string(track)});
  EXPECT_EQ(middle.find("Un-split"), std::string::npos) << middle;
  EXPECT_EQ(plain, std::make_pair(0u, 0u));
}

TEST_F(MainContextMenusTest, EachChoiceReachesItsHandlerWithTheStoredHandles) {
  ContextWindow window;
  window.recording = true;
  Log calls;
  std::string oneTab, threeTabs, region, ruler, preview;
  uint32_t current = 0, other = 77, shownVideo = 0, track = 0;
  std::pair<uint32_t, uint32_t> pair;
  window.step = [&](ContextWindow& w) {
    QMProject& project = *w.GetData().GetProject();
    QMSequence& s = *project.GetSequence();
    const auto [v, a] = PlacePair(project, 4000);
    shownVideo = v;
    track = s.GetTrackForClip(v);
    s.SetTimelinePosition(1500);
    // The order matters: the expected calls below list one entry per item in this same order.
    for (const char* item : {"Split Selected Clips", "Unlink from Audio", "Show Original Clip", "Cut", "Copy",
                             "Delete", "Delete (ripple)", "Mute Linked Audio", "Effects...", "Reverse Clip",
                             "Change Clip Speed..."})
      w.RightClickClip(v, 0, item);
    calls = w.Take();
    pair = w.handlers->pair;
    EXPECT_EQ(w.hContextMenuClip, v);
    EXPECT_EQ(w.hContextMenuTrack, 0u);
    // A clip that is gone opens nothing.
    w.SendInterWinMessage(22, 99999, 0);
    EXPECT_EQ(ShownMenu(), nullptr);

    std::string shown;
    WhenMenuShows(shown, "");
    w.SendInterWinMessage(82, 0, 0);
    region = shown;
    WhenMenuShows(shown, "");
    w.SendInterWinMessage(2018, 0, 0);
    ruler = shown;
    preview = w.Command(2565);

    // The sequence tab right-clicked, not the current one, is the one deleted.
    LTabBar& tabs = w.GetSequenceTabBar();
    current = s.handle;
    // Set by hand because the command is sent directly, without a mouse press on the tab bar.
    // Index 0 is the sequence's tab, as the "+" tab is added after the sequences.
    tabs.pTabLastRightClicked = tabs.GetTabAtIndex(0);
    oneTab = w.Command(2555);
    LTab* added = tabs.AddTab("Other", other);
    tabs.pTabLastRightClicked = added;
    // The bar now holds the sequence, "+" and the added tab, and deleting is enabled. The
    // two-argument Command follows so that this choice is not replaced by Esc.
    WhenMenuShows(threeTabs, "Delete sequence");
    w.Command(2555, 0);
    w.Take();
    // The stored handle is the clicked tab's tag, 77, and not the selected sequence.
    EXPECT_EQ(w.hContextMenuSequence, other);
  };
  EXPECT_EQ(window.Run(), 0);
  const std::string t = " track " + std::to_string(track);
  // The flags tell paired items apart: Cut passes true and Copy false, Delete true and Delete
  // (ripple) false.
  EXPECT_EQ(calls, (Log{"EvSplitClipsSelected()" + t, "EvSelectedTrackClipUnlink()" + t, "EvGoToOriginalClip()" + t,
                        "CmCutCopyInSequence(true)" + t, "CmCutCopyInSequence(false)" + t,
                        "EvDeleteSelectedTrackClips(true)" + t, "EvDeleteSelectedTrackClips(false)" + t,
                        "EvSelectedTrackClipMuteUnmute()" + t, "EvSelectedTrackClipEffect(false)" + t,
                        "CmReverseClip(" + std::to_string(shownVideo) + ")" + t,
                        "EvClipSpeedChange(" + std::to_string(shownVideo) + ")" + t}));
  EXPECT_EQ(pair, (std::pair<uint32_t, uint32_t>{0, 0}));
  EXPECT_EQ(region.rfind("Delete Selected Region(1109)", 0), 0u) << region;
  EXPECT_EQ(ruler.rfind("Split All Tracks(1409)", 0), 0u) << ruler;
  EXPECT_EQ(preview, "Show Dual Previews(1911)");
  EXPECT_EQ(oneTab, "Rename sequence(2556); Delete sequence(2557) off");
  EXPECT_EQ(threeTabs, "Rename sequence(2556); Delete sequence(2557)");
  EXPECT_NE(current, other);
}

TEST_F(MainContextMenusTest, TheSortMenuFollowsTheBinsAndTheScreenMenuTheMonitors) {
  ContextWindow window;
  std::string thumbnails, details, one, two, unknown;
  window.step = [&](ContextWindow& w) {
    // With style 1 the sort items are disabled but keep their check marks; with style 0 the same
    // items are enabled.
    LUserSettingSet<int>("ProjectWindow", "ThumbnailStyle", 1);
    w.Command(2103, 0);
    thumbnails = w.toolbarMenu;
    LUserSettingSet<int>("ProjectWindow", "ThumbnailStyle", 0);
    w.Command(2103, 0);
    details = w.toolbarMenu;
    auto screens = [&w](std::vector<ui::DisplayInfo> displays) {
      // Captures the list by value, because the source stays installed after this lambda returns.
      LScreen::SetDisplaySource([displays] { return displays; });
      LPopupMenu menu;
      w.PopulateScreenshotMenu(menu);
      return Describe(menu.GetMenuRef());
    };
    one = screens({{{0, 0, 1600, 1000}, 24}});
    two = screens({{{0, 0, 1600, 1000}, 24}, {{1600, 0, 1280, 1024}, 24}});
  };
  EXPECT_EQ(window.Run(), 0);
  EXPECT_EQ(thumbnails,
            "Name(2150) off checked; Type(2151) off; Clip Duration(2152) off; Clip Start Time(2153) off; "
            "Clip End Time(2154) off; File Duration(2155) off; File Path(2156) off; Creation Date(2157) off; -; "
            "Ascending(2159) off checked; Descending(2160) off");
  EXPECT_EQ(details,
            "Name(2150) checked; Type(2151); Clip Duration(2152); Clip Start Time(2153); Clip End Time(2154); "
            "File Duration(2155); File Path(2156); Creation Date(2157); -; Ascending(2159) checked; Descending(2160)");
  EXPECT_EQ(one, "Entire Desktop (1600 x 1000)(1017)");
  // Each display is given as left, top, width and height. The desktop spans both: 1600 + 1280 =
  // 2880 wide, and the taller of 1000 and 1024 high. A single display gets no separate monitor
  // entry.
  EXPECT_EQ(two,
            "Entire Desktop (2880 x 1024)(1017); -; Monitor 1 (1600 x 1000)(1018); Monitor 2 (1280 x 1024)(1019)");
}

}  // namespace
