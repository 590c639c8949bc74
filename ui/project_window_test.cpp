/*
 * Drives a bins window inside a recording host window and checks what it shows, what it reports
 * and how it refreshes. Host notes the messages it receives and answers those that carry a pointer
 * to a bool, while TestBins replaces dialogs and menus with scripted answers and records.
 * BinsWindow ties both to a project, an engine and a thumbnail cache. A test usually fills the
 * project, calls Show, acts on the window and then reads the host's messages, the lists or the
 * engine's thumbnail queue. After a later edit of the project the tests call UiClipsChangeApply or
 * UiBadgesChangeApply before they read the views.
 */
#include "ui/project_window.h"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/clip_list_thumb_queue.h"
#include "engine/engine.h"
#include "engine/gui_cache_manager.h"
#include "llib/gui/image_selection_list.h"
#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/list_view.h"
#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/drag_source_list.h"
#include "llib/gui/mouse_test_support.h"
#include "llib/gui/test_control_window.h"
#include "llib/sys/user_setting_values.h"
#include "platform/ui/drag.h"
#include "platform/ui/input_state.h"
#include "platform/ui/menu.h"
#include "project/clip_blank.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/folder.h"
#include "project/project.h"
#include "project/project_data.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "project/sequence_move.h"
#include "ui/test_dialog_support.h"
#include "ui/test_menu_lines.h"

namespace {

namespace ui = platform::ui;
using Message = std::tuple<int, intptr_t, intptr_t>;

// Open registers the host for each of these. The ids that EvInterWinMessage answers or leaves out
// of its record are all among them, so a message a test newly relies on has to be listed here as
// well.
constexpr int kMessages[] = {90,   1000, 1008, 1010, 1011, 1015, 1016, 1018, 1019, 1021, 1023, 1024, 1030,
                             1033, 1034, 1035, 1039, 1040, 1050, 1053, 1056, 4045, 9000};

class Host : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  bool Open() {
    if (!qmtest::RecordingWindow::Open(700, 420)) return false;
    for (int id : kMessages) HandleInterWinMessage(*this, id);
    return true;
  }
  // The two arguments are plain integers that for some ids hold an address: text for 90, a bool to
  // fill in for 1033, 1035 and 4045, and for 1024 a bool in the second argument. The casts rely on
  // the sender passing exactly those types.
  void EvInterWinMessage(int id, intptr_t a, intptr_t b) override {
    if (id == 90) caption = reinterpret_cast<const char*>(a);
    if (id == 1033) *reinterpret_cast<bool*>(a) = true;
    if (id == 1035) *reinterpret_cast<bool*>(a) = clipboard;
    if (id == 4045) *reinterpret_cast<bool*>(a) = storyboard;
    if (id == 1024) *reinterpret_cast<bool*>(b) = true;
    // Runs inside the message, so a handler that sets the tip's text has done so before the sender
    // goes on.
    if (id == 1040 && onTip) onTip(uint32_t(a));
    // Questions the host merely answers stay out of the record, so a test can compare the whole
    // list of messages. For 90 the address of the text is replaced by 0, since it would differ
    // from run to run; the text itself is kept in caption.
    if (id != 9000 && id != 1019 && id != 1033 && id != 1035 && id != 4045) got.emplace_back(id, id == 90 ? 0 : a, b);
  }
  // Empties the record as it reads it: a second call returns only what arrived after the first,
  // which lets a test check its steps one after another.
  std::vector<int> Ids() {
    std::vector<int> ids;
    for (auto& m : got) ids.push_back(std::get<0>(m));
    got.clear();
    return ids;
  }
  std::vector<Message> got;
  std::string caption;
  bool clipboard = false;
  bool storyboard = false;
  std::function<void(uint32_t)> onTip;
};

// Stands in for the parts of the window that would wait for a user. Answers are taken from the
// front of a queue, and what would have been shown is kept for the test to read.
class TestBins : public QMProjectWindow {
public:
  using QMProjectWindow::QMProjectWindow;
  bool AskText(char* text, const char*, const char*, const char*) override {
    // No answer left means the dialog was cancelled, so a test must queue one answer for each time
    // it expects to be asked.
    if (answers.empty()) return false;
    // Writes at most 259 characters and the closing zero, so the caller's buffer has to hold 260
    // bytes.
    snprintf(text, 260, "%s", answers.front().c_str());
    answers.pop_front();
    return true;
  }
  void Inform(const char* message, const char* caption) override { told.push_back(std::string(caption) + ": " + message); }
  int AskNameInUse(const char*, const char*, const char* suggestion) override {
    // Keeps the suggested name and returns 1, after which the rename test finds the suggestion in
    // use as the bin's name.
    suggested.push_back(suggestion);
    return 1;
  }
  void ShowMenu(LPopupMenu& menu, const LPoint*) override {
    const ui::Menu& shown = *menu.GetMenuRef();
    lines = qmtest::MenuLines(shown);
    // Lines and marks describe the latest menu only; both are replaced at each call.
    marked.clear();
    // Menu positions count from 1 here, in the menu and in its submenus. A marked entry is stored
    // with its parent's text in front, as in "Crop Clips None", so equal entries of different
    // submenus can be told apart. Only one level of submenus is looked through.
    for (int i = 1; i <= shown.GetItemCount(); ++i) {
      const ui::Menu* sub = shown.GetItemSubmenu(i);
      for (int j = 1; sub != nullptr && j <= sub->GetItemCount(); ++j)
        if (sub->GetItemMark(j) != ui::MenuMark::kNone) marked.push_back(shown.GetItemText(i) + " " + sub->GetItemText(j));
    }
  }
  void Reveal(const char* path) override { revealed = path; }

  std::deque<std::string> answers;
  std::vector<std::string> told, suggested, lines, marked;
  std::string revealed;
};

// The engine needs a receiver for its notifications; this one drops them, so nothing the engine
// reports through it reaches a test.
class NoReceiver : public LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

class BinsWindow : public testing::Test {
protected:
  BinsWindow() {
    ui::test::EnsureGuiApplication();
    // Some tests set this to 0 or switch the view, so it is put back to 1 here and each test
    // starts with thumbnails.
    LUserSettingSet<int>("ProjectWindow", "ThumbnailStyle", 1);
    EXPECT_TRUE(host.Open());
    videos = project.GetDefaultBin(kQMClipVideo);
    images = project.GetDefaultBin(kQMClipImage);
    sounds = project.GetDefaultBin(kQMClipSound);
  }
  // The bins window goes before the host it was opened in. Events still waiting are run here, in
  // the destructor's body, while the project, the engine and the cache are alive, as members are
  // destroyed only after it.
  ~BinsWindow() override {
    bins.Destroy();
    host.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  // Opens the window and fills it from the project, so clips, folders and the view setting wanted
  // at the start must be in place before the call. The messages this causes are dropped at the
  // end, and a test's checks begin from an empty record. A failed ASSERT in here leaves only this
  // helper, not the test that called it.
  void Show() {
    ASSERT_TRUE(bins.Init(host));
    bins.MovePixels(0, 0, 680, 400);
    bins.UiClipsChangeApply();
    ui::test::RunPendingEvents();
    host.got.clear();
  }
  // Sets name and folder before the clip joins the project. The returned pointer lets a test go on
  // setting the clip up; after an undo step has been prepared, tests that edit a clip fetch it
  // from the project again by its handle.
  template <class T>
  T* Add(const char* name, uint32_t bin) {
    T* clip = new T;
    clip->SetName(name);
    clip->SetFolder(bin);
    project.AddClip(clip);
    return clip;
  }
  // Selects exactly these clips in the thumbnails: the old selection is cleared, the first handle
  // becomes the current item and the others are added to it. A handle that the view does not list
  // fails the check, so a clip added after Show needs a refresh first.
  void Select(std::initializer_list<uint32_t> handles) {
    LImageSelectionList* list = bins.ISLGetThisProperty(QMProjectWindow::kThumbs);
    list->SetCurrentSelectionNone();
    bool first = true;
    for (uint32_t handle : handles) {
      const int index = bins.ISLFindItemData(QMProjectWindow::kThumbs, handle);
      ASSERT_GE(index, 0);
      if (first)
        list->SetCurrentSelection(index);
      else
        list->SetItemSelection(index, false, true);
      first = false;
    }
  }
  // Joins a tab's text and its superscript, so a bin with one item reads as Images(1) and an empty
  // one as Images. A tab with a close button would end in " x".
  std::vector<std::string> Tabs() {
    std::vector<std::string> tabs;
    for (LTab& tab : bins.GetTabBar().tabs)
      tabs.push_back(std::string(tab.szText) + tab.szSuperscriptText + (tab.bShowCloseButton ? " x" : ""));
    return tabs;
  }
  // Lets Qt handle events while it waits, so timers of the window can fire; a plain sleep would
  // hold them up.
  static void Wait(int ms) { QTest::qWait(ms); }
  // The pixels of the picture the thumbnail view shows for the clip.
  const void* ShownPixels(uint32_t clip) {
    // Goes from the clip to its item, then to the item's image and that image's pixels. Tests
    // compare the address and not the colours: an unchanged address shows that the picture was
    // kept instead of being made again. Null means that the item has no image.
    LImageSelectionList& list = *bins.ISLGetThisProperty(QMProjectWindow::kThumbs);
    const LGuiImage* image = list.GetImage(list.GetItemImageIndex(bins.ISLFindItemData(QMProjectWindow::kThumbs, clip)));
    return image != nullptr ? image->GetPicture().GetData() : nullptr;
  }
  // The clips whose thumbnails were asked for once the bins' timer ran, in handle order;
  // the queue is emptied.
  std::vector<uint32_t> AskedThumbnails() {
    // Requests reach the queue with a delay, so reading it at once could miss them.
    Wait(300);
    QMClipListThumbFramesQueue* queue = engine.GetClipListThumbQueue();
    LList<QMQueueItemClipListThumbFrames> waiting;
    queue->CopyWaitingItems(waiting);
    std::vector<uint32_t> clips;
    for (const QMQueueItemClipListThumbFrames& job : waiting) clips.push_back(job.clipHandle);
    queue->Clear();
    // Sorted so that a test can list the handles it expects without depending on the order of the
    // requests.
    std::sort(clips.begin(), clips.end());
    return clips;
  }

  // The order of these members matters: the engine is built with the receiver, and the window with
  // the project, the engine and the cache. Each is declared ahead of its user and so is built
  // before it and destroyed after it.
  QMProject project{true};
  NoReceiver receiver;
  QMEngine engine{receiver};
  QMGUICacheManager gui;
  Host host;
  TestBins bins{project, &engine, &gui};
  uint32_t videos = 0, images = 0, sounds = 0;
};

TEST_F(BinsWindow, TabsRunOldestFirstAndCountWhatTheBinShows) {
  QMClipVideo* video = Add<QMClipVideo>("v", videos);
  QMClipSound* linked = Add<QMClipSound>("v sound", videos);
  // The link is set on both clips. The pair then counts as one item, so Video Files reads (1)
  // although two clips lie in it, and Audio Files counts only the loose sound.
  video->SetLinkedClip(linked->handle);
  linked->SetLinkedClip(video->handle);
  Add<QMClipSound>("loose", sounds);
  Show();
  EXPECT_EQ(Tabs(), (std::vector<std::string>{"Sequences(1)", "Video Files(1)", "Audio Files(1)", "Images", "+"}));
  // A tab is found by the handle of its bin; the tab for adding a bin has 0 for its tag.
  LTab* typed = bins.GetTabBar().GetTabWithDataTag(videos);
  EXPECT_STREQ(typed->szTooltip, "Video Files Bin. Organize your video files here.");
  EXPECT_STREQ(bins.GetTabBar().GetTabWithDataTag(images)->szTooltip,
               "Images Bin. Organise your image files, text clips and blank clips here.");
  EXPECT_STREQ(bins.GetTabBar().GetTabWithDataTag(0)->szTooltip, "Add a new bin");
  EXPECT_EQ(bins.ISLGetCount(QMProjectWindow::kThumbs), 1);  // the linked sound is not shown
  EXPECT_EQ(bins.GetButtonTip(QMProjectWindow::kViewSwitch), "Switch to list view");
}

// A tab counts the bin's own clips (a linked pair once) and its sub-bins, not what the
// sub-bins hold; the counts follow an edit.
TEST_F(BinsWindow, ATabCountsItsSubBinsButNotTheirClips) {
  const uint32_t takes = project.AddFolder("Takes", videos);
  Add<QMClipVideo>("in takes", takes);
  Add<QMClipVideo>("a", videos);
  Add<QMClipImage>("still", images);
  Show();
  // Video Files holds the folder Takes and the clip a, which makes 2; the clip inside Takes is
  // left out.
  EXPECT_EQ(Tabs(), (std::vector<std::string>{"Sequences(1)", "Video Files(2)", "Audio Files", "Images(1)", "+"}));
  Add<QMClipSound>("loose", sounds);
  project.AddFolder("Stills", images);
  // The tabs are read again only after this refresh. Images then holds a still and a sub-folder,
  // which gives 2.
  bins.UiClipsChangeApply();
  EXPECT_EQ(Tabs(),
            (std::vector<std::string>{"Sequences(1)", "Video Files(2)", "Audio Files(1)", "Images(2)", "+"}));
}

TEST_F(BinsWindow, OneEmptyBinShowsItsTabThePlusTabAndTheDropText) {
  QMProject lone;
  lone.InitFirstData();
  QMProjectData* data = lone.GetCurrentData();
  // Clears the bins the project started with and makes the new folder current in the same step, so
  // currentBin does not keep the handle of a bin that is gone.
  data->bins.Clear();
  data->currentBin = lone.AddFolder("Only", 0);
  // Passes null for the engine and for the cache: the window has to open and refresh without
  // either.
  TestBins only(lone, nullptr, nullptr);
  ASSERT_TRUE(only.Init(host));
  only.UiClipsChangeApply();
  std::vector<std::string> tabs;
  for (LTab& tab : only.GetTabBar().tabs) tabs.push_back(std::string(tab.szText) + tab.szSuperscriptText);
  EXPECT_EQ(tabs, (std::vector<std::string>{"Only", "+"}));
  EXPECT_EQ(only.ISLGetCount(QMProjectWindow::kThumbs), 0);
  EXPECT_EQ(only.ISLGetThisProperty(QMProjectWindow::kThumbs)->GetDefaultText().Get(), QMProjectWindow::kEmptyText);
  // Closed by hand, since the project it reads is local to this test and the fixture's destructor
  // closes only its own window.
  only.Destroy();
}

TEST_F(BinsWindow, DetailsListShowsFoldersTheirClipsAndNotesOnOneLine) {
  // Set before Show, so the window already opens with the details list.
  LUserSettingSet<int>("ProjectWindow", "ThumbnailStyle", 0);
  const uint32_t closed = project.AddFolder("Closed", videos);
  // A closed folder keeps its own row but hides its clips, so the clip hidden must not appear
  // among the rows.
  project.GetFolder(closed)->open = false;
  Add<QMClipVideo>("hidden", closed);
  QMClipVideo* noted = Add<QMClipVideo>("noted", videos);
  noted->SetNote("first line\nsecond   line");
  noted->SetProcessingState(1);
  Show();
  std::vector<std::string> rows;
  for (int row = 0; row < bins.LVGetCount(QMProjectWindow::kDetails); ++row) {
    std::string name, type, note;
    bins.LVGetColumnString(QMProjectWindow::kDetails, row, 0, name);
    bins.LVGetColumnString(QMProjectWindow::kDetails, row, 1, type);
    // Column 8 is the note, the same number by which the comparison of clips sorts notes. The line
    // break and the run of three spaces each come out as one space, which keeps the row on one
    // line.
    bins.LVGetColumnString(QMProjectWindow::kDetails, row, 8, note);
    rows.push_back(name + "|" + type + "|" + note);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"Closed|Folder|", "Processing: noted|Video|first line second line"}));
  EXPECT_EQ(bins.GetButtonTip(QMProjectWindow::kViewSwitch), "Switch to thumbnail view");
}

TEST_F(BinsWindow, TabSelectionRenameAndSequenceRename) {
  Show();
  // Choosing a tab changes the project's current bin itself, not just the view, and then tells the
  // host with 1030 and 1034.
  bins.EvTabBarTabSelected(*bins.GetTabBar().GetTabWithDataTag(images));
  EXPECT_EQ(project.GetCurrentData()->currentBin, images);
  EXPECT_EQ(host.Ids(), (std::vector<int>{1030, 1034}));

  const uint32_t sequence = project.GetSelectedSequence();
  // Spaces around the typed name are cut off, so the sequence ends up as "Main cut". Besides 90,
  // which brings the dialog's caption, a sequence sends 1021 and 1018, whereas the bin renamed
  // below sends only 1021.
  bins.answers = {"  Main cut  "};
  bins.CmRename(sequence);
  EXPECT_EQ(host.caption, "Rename Bin");
  EXPECT_EQ(host.Ids(), (std::vector<int>{90, 1021, 1018}));
  EXPECT_STREQ(project.GetProjectClip(sequence)->GetName(), "Main cut");

  // The blank answer is refused with a notice and the question comes again, which takes the second
  // answer. The caption message 90 still arrives just once for both rounds.
  bins.answers = {"", "Stills"};
  bins.CmRename(images);
  EXPECT_EQ(bins.told, (std::vector<std::string>{"Invalid Bin Name: Bin name can not be blank."}));
  EXPECT_STREQ(project.GetFolder(images)->GetName(), "Stills");
  EXPECT_EQ(host.Ids(), (std::vector<int>{90, 1021}));

  bins.answers = {"video files"};  // a sibling's name in another case
  bins.CmRename(images);
  // Names of bins under one parent are compared without regard to case, so "video files" clashes
  // with Video Files and gets a number.
  EXPECT_EQ(bins.suggested, (std::vector<std::string>{"video files (2)"}));
  EXPECT_STREQ(project.GetFolder(images)->GetName(), "video files (2)");
}

TEST_F(BinsWindow, NewBinsAndFoldersAndDeletingBins) {
  Show();
  // With no answers queued AskText returns false, which acts as Cancel.
  bins.answers = {};
  bins.CmNewBin();  // cancelled: nothing changes
  EXPECT_EQ(project.GetCurrentData()->currentBin, videos);
  bins.answers = {"New bin 1"};
  bins.CmNewBin();
  // A new bin becomes the current one at once, so its handle can be read from the project; the
  // folder made next goes into it.
  const uint32_t mine = project.GetCurrentData()->currentBin;
  EXPECT_STREQ(project.GetFolder(mine)->GetName(), "New bin 1");
  EXPECT_EQ(host.caption, "Create New Bin");
  EXPECT_EQ(host.Ids(), (std::vector<int>{90, 1034}));

  bins.answers = {"Empty"};
  bins.CmNewFolder();
  EXPECT_EQ(host.caption, "Create New Folder");
  Add<QMClipBlank>("b", videos);
  // Video Files now holds the blank clip, so it may not be deleted and the notice says why.
  bins.CmDeleteBin(videos);
  EXPECT_EQ(bins.told.back(),
            "Bin Not Empty: This bin still has clips in it. Move them somewhere else or remove them first.");
  bins.CmDeleteBin(mine);  // only an empty sub-folder in it
  EXPECT_EQ(project.GetFolder(mine), nullptr);
  EXPECT_EQ(bins.GetTabBar().GetTabWithDataTag(mine), nullptr);

  while (!project.IsFoldersLimitReached()) project.AddFolder("x", 0);
  // The loop above has filled the project up to its limit. CmNewBin must now give a notice and
  // leave the count of bins as it was, even though an answer is waiting.
  const size_t before = project.GetCurrentData()->bins.GetCount();
  bins.answers = {"one more"};
  bins.CmNewBin();
  EXPECT_EQ(bins.told.back(),
            "Add New Bin: There are currently too many Bins and Folders for you to add any more to your project.");
  EXPECT_EQ(project.GetCurrentData()->bins.GetCount(), before);
}

TEST_F(BinsWindow, PlacementTurnsOverlayIntoCursorForAStoryboard) {
  Show();
  // Command 0 uses the saved position, while 2075 and 2076 name their own and pass over it. With a
  // storyboard the saved 3 and 4 both become 1; without one 4 becomes 3. A saved 2 goes through
  // unchanged.
  struct Case {
    int saved;
    bool storyboard;
    int command;
    intptr_t expected;
  } cases[] = {{3, true, 0, 1}, {4, true, 0, 1}, {4, false, 0, 3}, {2, true, 0, 2}, {2, false, 2075, 3},
               {0, false, 2076, 1}};
  for (const Case& c : cases) {
    LUserSettingSet<int>("Settings", "AddClipPosition", c.saved);
    host.storyboard = c.storyboard;
    bins.CmAddSelectedToSequence(c.command);
    // The window's question 4045 is answered but not recorded, which leaves the 1008 as the one
    // message.
    ASSERT_EQ(host.got.size(), 1u);
    EXPECT_EQ(host.got[0], Message(1008, c.expected, 0)) << c.saved << " " << c.storyboard;
    host.got.clear();
  }
}

TEST_F(BinsWindow, ABurstOfSelectionChangesReportsOnceAndRevealsTheFile) {
  QMClipVideo* video = Add<QMClipVideo>("v", videos);
  video->SetFilePath("/tmp/somewhere/v.mp4");
  Show();
  Select({video->handle});
  // Six changes in a row have to end in one 1016, sent after a short delay, so the check comes
  // only after the wait. It names the clip that is selected by then.
  for (int i = 0; i < 6; ++i) bins.Command(2015, 0);
  Wait(80);
  EXPECT_EQ(host.got, (std::vector<Message>{{1016, intptr_t(video->handle), 0}}));
  bins.Command(2022, 0);
  EXPECT_EQ(bins.revealed, "/tmp/somewhere/v.mp4");
}

TEST_F(BinsWindow, RightClickMenus) {
  QMClipSound* s1 = Add<QMClipSound>("s1", videos);
  QMClipSound* s2 = Add<QMClipSound>("s2", videos);
  QMClipVideo* wide = Add<QMClipVideo>("wide", videos);
  QMClipVideo* narrow = Add<QMClipVideo>("narrow", videos);
  wide->SetStretchAspectRatio(LAspectRatio(16, 9));
  narrow->SetStretchAspectRatio(LAspectRatio(4, 3));
  Show();
  // Looks for the text anywhere in a line of the latest menu, so the command's number in front of
  // an entry need not be given.
  auto has = [&](const std::string& text) {
    for (const std::string& line : bins.lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  };

  // The host answers 1035 with this value, and the menu then offers Paste although nothing is
  // selected.
  host.clipboard = true;
  bins.CmShowListRightClickMenu();
  EXPECT_EQ(bins.lines.front(), "2004 Add Files...");
  EXPECT_EQ(bins.lines.back(), "2011 Paste Clip(s)");

  // Sounds have no picture, so the entries that turn, flip, crop or reshape one must be missing
  // when nothing else is selected.
  Select({s1->handle, s2->handle});
  bins.CmShowListRightClickMenu();
  EXPECT_FALSE(has("Flip") || has("Rotate") || has("Aspect Ratio") || has("Crop"));
  EXPECT_FALSE(has("Move to Bin"));

  Select({wide->handle, narrow->handle});
  bins.CmShowListRightClickMenu();
  EXPECT_TRUE(has("Aspect Ratio"));
  // A value is marked only if the selected clips share it. Their aspect ratios are 16:9 and 4:3,
  // so no ratio is marked, while the crop is the same for both.
  EXPECT_EQ(bins.marked, (std::vector<std::string>{"Crop Clips None"}));  // both crops are unset

  project.AddFolder("Sub", videos);
  bins.UiClipsChangeApply();
  // Selected again after the refresh that brought in the sub-folder, to which the clip can now be
  // moved.
  Select({wide->handle});
  bins.CmShowListRightClickMenu();
  EXPECT_TRUE(has("Move to Bin"));
  EXPECT_TRUE(has("2022 Open File Location"));
}

TEST_F(BinsWindow, DropsOntoTypedBinsAndFolders) {
  QMClipVideo* video = Add<QMClipVideo>("v", videos);
  QMClipBlank* blank = Add<QMClipBlank>("b", videos);
  Show();
  Select({video->handle});
  // The current bin Video Files takes its own kind, while Images refuses a video but takes a blank
  // clip.
  EXPECT_FALSE(bins.DoesFolderTakeSelection(images));
  EXPECT_TRUE(bins.DoesFolderTakeSelection(videos));
  Select({blank->handle});
  EXPECT_TRUE(bins.DoesFolderTakeSelection(images));
  // A folder added by hand is bound to no kind of clip, so it takes the video and the blank clip
  // together.
  const uint32_t general = project.AddFolder("General", 0);
  Select({video->handle, blank->handle});
  EXPECT_TRUE(bins.DoesFolderTakeSelection(general));

  bins.MoveClipsToFolder(general);
  // The window asks the host to do the move. The third field of 1024 is an address that cannot be
  // known beforehand, so it is taken from the message itself and only the id and the folder are
  // really checked.
  EXPECT_EQ(host.got.back(), Message(1024, intptr_t(general), std::get<2>(host.got.back())));
}

// Clips are dragged out of the thumbnails as the list's own drag, which the timeline takes.
TEST_F(BinsWindow, ASelectedThumbnailDragsOutAsTheListsOwnDrag) {
  QMClipVideo* video = Add<QMClipVideo>("v", videos);
  Add<QMClipVideo>("w", videos);
  Show();
  Select({video->handle});
  std::vector<ui::DragStart> drags;
  // Records a drag instead of running it, which would wait for a drop. The function refers to the
  // local list drags, so it has to be taken out again before the test ends.
  ui::SetDragRunner([&](ui::View*, const ui::DragStart& drag) { drags.push_back(drag); });
  LImageSelectionList& list = *bins.ISLGetThisProperty(QMProjectWindow::kThumbs);
  LRectangle r;
  list.GetItemBounds(bins.ISLFindItemData(QMProjectWindow::kThumbs, video->handle), r);
  QWidget* pane = ui::NativeWidget(list.GetView());
  const QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  qmtest::MoveMouse(pane, at);
  qmtest::SendMouse(pane, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  // Two moves with the button held, 12 pixels each way in all, go far enough for a drag to begin.
  // They may start only one.
  qmtest::MoveMouse(pane, at + QPoint(6, 6), Qt::LeftButton);
  qmtest::MoveMouse(pane, at + QPoint(12, 12), Qt::LeftButton);
  qmtest::SendMouse(pane, QEvent::MouseButtonRelease, at + QPoint(12, 12), Qt::LeftButton, Qt::NoButton);
  ui::SetDragRunner({});
  // The simulated press may leave a button noted as held, so the state is cleared for the tests
  // that follow.
  ui::SetCurrentMouseButtons(0);
  ASSERT_EQ(drags.size(), 1u);
  ASSERT_EQ(drags[0].flavors.size(), 1u);
  EXPECT_EQ(drags[0].flavors[0].first, "isds");
  // The flavour carries a token in place of clip data, and the receiver gets back to the list
  // through it. It must lead to this very list.
  EXPECT_EQ(LDragSourceList::FindByDragToken(drags[0].flavors[0].second), &list);
  EXPECT_EQ(bins.GetDragSourceCount(), 2) << "the details list drags too";
}

// A file's sound job reports its percent for all of the file's clips at once; each listed
// clip shown in the bin takes it, in either view, and the others keep their texts.
TEST_F(BinsWindow, ASoundJobsPercentGoesToEveryListedClipInBothViews) {
  QMClipSound* first = Add<QMClipSound>("one", sounds);
  QMClipSound* second = Add<QMClipSound>("two", sounds);
  QMClipSound* other = Add<QMClipSound>("three", sounds);
  project.GetCurrentData()->currentBin = sounds;
  QMHandleList clips;
  clips.AddHandle(first->handle);
  // Placed between two real clips, so the unknown handle must be passed over without ending the
  // update for those after it.
  clips.AddHandle(424242);  // no clip of the project
  clips.AddHandle(second->handle);
  // The window is opened and closed once for each view, because the setting is read afresh by the
  // Show of each round.
  for (int thumbs : {1, 0}) {
    LUserSettingSet<int>("ProjectWindow", "ThumbnailStyle", thumbs);
    Show();
    // Reads the text a user would see for the clip: the caption in thumbnails, the first column in
    // details. A missing thumbnail gives "?", which matches none of the expected texts.
    auto text = [&](const QMClip* clip) {
      if (thumbs) {
        const int index = bins.ISLFindItemData(QMProjectWindow::kThumbs, clip->handle);
        const char* caption = index >= 0 ? bins.ISLGetThisProperty(QMProjectWindow::kThumbs)->GetItemCaption(index) : nullptr;
        return std::string(caption ? caption : "?");
      }
      std::string row;
      bins.LVGetColumnString(QMProjectWindow::kDetails, bins.LVFindItemData(QMProjectWindow::kDetails, clip->handle), 0,
                             row);
      return row;
    };
    const std::string untouched = text(other);
    bins.UpdateSoundClipTextProcessingPercent(clips, 42);
    EXPECT_EQ(text(first), "Processing (42%): one") << thumbs;
    EXPECT_EQ(text(second), "Processing (42%): two") << thumbs;
    EXPECT_EQ(text(other), untouched) << thumbs;
    bins.Destroy();
  }
}

TEST_F(BinsWindow, TenReloadsMakeOneJobAndProcessingClipsNone) {
  QMClipVideo* video = Add<QMClipVideo>("v", videos);
  QMClipVideo* busy = Add<QMClipVideo>("busy", videos);
  busy->SetProcessingState(1);
  Show();
  Wait(300);  // the refresh asked for both once
  QMClipListThumbFramesQueue* queue = engine.GetClipListThumbQueue();
  ASSERT_NE(queue, nullptr);
  // Drops the jobs the first refresh has put in, so that whatever is found later comes from the
  // reloads below.
  queue->Clear();
  // Twenty requests go out over about 100 ms, ten for each clip. Those for the video merge into
  // one job; those for the clip still being processed give none, and its caption goes on saying
  // so.
  for (int i = 0; i < 10; ++i) {
    bins.ReloadThumbForClip(video->handle);
    bins.ReloadThumbForClip(busy->handle);
    Wait(10);
  }
  Wait(300);
  LList<QMQueueItemClipListThumbFrames> waiting;
  queue->CopyWaitingItems(waiting);
  // ASSERT, because the next line reads the first job, which must exist.
  ASSERT_EQ(waiting.GetCount(), 1u);
  EXPECT_EQ(waiting.GetFirst()->clipHandle, video->handle);
  EXPECT_EQ(bins.ISLGetThisProperty(QMProjectWindow::kThumbs)->GetItemCaption(
                bins.ISLFindItemData(QMProjectWindow::kThumbs, busy->handle)),
            std::string("Processing: busy"));
}

// An undo gives every clip another object: only the clip whose rotation it took back, and
// a clip never asked for, get a new thumbnail; the others keep theirs.
TEST_F(BinsWindow, AfterAnUndoOnlyTheClipsThatChangedAreAskedForAgain) {
  QMClipVideo* a = Add<QMClipVideo>("a", videos);
  QMClipVideo* b = Add<QMClipVideo>("b", videos);
  QMClipVideo* c = Add<QMClipVideo>("c", videos);
  LImageBuffer grey;
  ASSERT_EQ(GenerateThumbframeFromSolidColor(LGuiColor(120, 120, 120), grey), kLProcessCompleted);
  // With thumbnails in the cache the view has pictures from the start, though none of these clips
  // has been asked for yet.
  for (const QMClip* clip : {a, b, c}) gui.SetClipListThumbframe(clip->handle, grey);
  Show();
  ASSERT_NE(engine.GetClipListThumbQueue(), nullptr);
  // Asks for whatever changed and returns what reached the queue. Since that empties the queue,
  // each call reports only its own requests.
  auto askChanged = [&] {
    bins.ReloadChangedThumbs();  // of the current bin, Video Files
    return AskedThumbnails();
  };
  // Shown from the cache, never asked for: asked once.
  EXPECT_EQ(askChanged(), (std::vector<uint32_t>{a->handle, b->handle, c->handle}));
  // Nothing has changed since the last round, so asking again must add nothing.
  EXPECT_EQ(askChanged(), std::vector<uint32_t>{});

  project.PrepareUndo("Rotate");
  // Fetched from the project again after PrepareUndo, because the pointer from Add need not be the
  // project's current object any more.
  static_cast<QMClipVideo*>(project.GetProjectClip(b->handle))->rotation = 90;
  bins.ReloadThumbForClip(b->handle);  // as the edit asks
  EXPECT_EQ(AskedThumbnails(), std::vector<uint32_t>{b->handle});
  bins.UiClipsChangeApply();
  // Addresses taken before the undo. They must be the same afterwards, as a and c were not part of
  // the edit.
  const void* shownA = ShownPixels(a->handle);
  const void* shownC = ShownPixels(c->handle);

  ASSERT_TRUE(project.Undo(1));
  bins.UiClipsChangeApply();
  // The undo takes b's rotation from 90 back to its former value, which differs from what its last
  // thumbnail was made for.
  EXPECT_EQ(askChanged(), std::vector<uint32_t>{b->handle});
  EXPECT_EQ(ShownPixels(a->handle), shownA);
  EXPECT_EQ(ShownPixels(c->handle), shownC);
  EXPECT_EQ(askChanged(), std::vector<uint32_t>{});  // asked once

  // Redone, the rotation is back: asked again. A clip never asked for is asked too.
  ASSERT_TRUE(project.Redo(1));
  QMClipVideo* d = Add<QMClipVideo>("d", videos);
  bins.UiClipsChangeApply();
  // The redo changes b once more, and d is new; a and c stay out of the list.
  EXPECT_EQ(askChanged(), (std::vector<uint32_t>{b->handle, d->handle}));
}

// The cache keeps a few hundred thumbnails: once it has let a shown clip's go, a reload
// shows the picture made of it again and asks for nothing, unless its badge changed.
TEST_F(BinsWindow, AReloadKeepsThePicturesOfThumbnailsTheCacheLetGo) {
  QMClipVideo* a = Add<QMClipVideo>("a", videos);
  QMClipVideo* b = Add<QMClipVideo>("b", videos);
  LImageBuffer grey;
  ASSERT_EQ(GenerateThumbframeFromSolidColor(LGuiColor(120, 120, 120), grey), kLProcessCompleted);
  for (const QMClip* clip : {a, b}) gui.SetClipListThumbframe(clip->handle, grey);
  Show();
  ASSERT_NE(engine.GetClipListThumbQueue(), nullptr);
  // Taken while the cache still has the thumbnails; the reload below has to show the same pixels
  // without it.
  const void* shownA = ShownPixels(a->handle);
  const void* shownB = ShownPixels(b->handle);
  ASSERT_NE(shownA, nullptr);
  // Thumbnails of clips of other bins push these two out.
  for (uint32_t other = 1000000; other < 1000600; ++other) gui.SetClipListThumbframe(other, grey);
  // Makes sure that the 600 foreign thumbnails really pushed this one out, as the test would
  // otherwise prove nothing about a cache miss.
  ASSERT_EQ(gui.GetClipListThumbframe(a->handle), nullptr);
  bins.UiClipsChangeApply();
  EXPECT_EQ(ShownPixels(a->handle), shownA);
  EXPECT_EQ(ShownPixels(b->handle), shownB);
  EXPECT_EQ(AskedThumbnails(), std::vector<uint32_t>{});
  // Placed on the sequence, a needs its badge drawn on its thumbnail: asked for again.
  QMSequence& sequence = *project.GetSequence();
  // The badge has to be drawn on the thumbnail itself, which is no longer cached, so a is asked
  // for; b is unchanged and keeps its picture.
  qmtest::Place(sequence, *a, sequence.GetTrackAtIndex(0, kQMTrackVideo, true), 0);
  bins.UiClipsChangeApply();
  EXPECT_EQ(AskedThumbnails(), std::vector<uint32_t>{a->handle});
  EXPECT_EQ(ShownPixels(b->handle), shownB);
}

}  // namespace

namespace {

// The main window's sort menu: by a column, then the other direction, in the list and,
// by the list's order, in the thumbnails.
TEST_F(BinsWindow, SortingTheListOrdersBothViews) {
  const uint32_t holiday = project.AddFolder("Holiday", videos);
  const std::pair<const char*, int> clips[] = {{"clip10", 4000}, {"clip2", 2000}, {"Beach", 3000}};
  for (const auto& [name, ms] : clips) {
    QMClipVideo* clip = Add<QMClipVideo>(name, videos);
    // The lengths run 4000, 2000, 3000, an order that differs from that of the names, so a sort by
    // the wrong column would show.
    clip->SetDuration(ms);
    clip->SetOut(ms);
  }
  Add<QMClipVideo>("in holiday", holiday);
  LUserSettingSet<int>("ProjectWindow", "ThumbnailStyle", 0);
  Show();
  auto details = [&] {  // as shown
    std::string names;
    LListView* list = LListView::GetListView(bins, QMProjectWindow::kDetails);
    // Walks the rows in the order and number the list displays them, so the clip of the open
    // folder Holiday is included.
    for (uint32_t item : list->GetBrowser().GetShownItems())
      names += (names.empty() ? "" : ",") + std::string(list->_GetString(item, 0));
    return names;
  };
  auto thumbs = [&] {
    std::string names;
    for (int i = 0; i < bins.ISLGetCount(QMProjectWindow::kThumbs); ++i)
      names += (names.empty() ? "" : ",") + std::string(bins.ISLGetThisProperty(QMProjectWindow::kThumbs)->GetItemCaption(i));
    return names;
  };
  // Ascending by name at first: the folder's group, then the bin's own clips, with clip2 before
  // clip10 because the numbers count as numbers.
  EXPECT_EQ(details(), "Holiday,in holiday,Beach,clip2,clip10");
  // A column of -1 keeps the column and changes only the direction. Descending, the bin's own
  // clips go ahead of the folder, yet the folder still heads its clip.
  ASSERT_TRUE(bins.Sort(-1, false));
  EXPECT_EQ(bins.GetSortOrder(), 2);
  EXPECT_EQ(details(), "clip10,clip2,Beach,Holiday,in holiday");
  // By length, longest first: 4000, 3000, 2000.
  ASSERT_TRUE(bins.Sort(2, false));
  EXPECT_EQ(bins.GetSortColumn(), 2);
  EXPECT_EQ(details(), "clip10,Beach,clip2,Holiday,in holiday");
  bins.UiClipsChangeApply();  // a refresh keeps the order
  EXPECT_EQ(details(), "clip10,Beach,clip2,Holiday,in holiday");
  bins.SetThumbStyle(true);
  // The thumbnails follow the list's order but show the folder alone, without the clip inside it.
  EXPECT_EQ(thumbs(), "clip10,Beach,clip2,Holiday");
  ASSERT_TRUE(bins.Sort(-1, true));
  EXPECT_EQ(thumbs(), "Holiday,clip2,Beach,clip10");
}

// A reload after an edit shows again the pictures it made of the items that did not change,
// and shows what did: a renamed clip's caption in its sorted place, a new clip, a clip gone,
// the badge of a clip placed on the sequence, a new thumbnail (in a new store or in the same
// one) and the caption of a clip that went back to processing.
TEST_F(BinsWindow, AReloadShowsWhatChangedAndKeepsTheRest) {
  QMClipVideo* a = Add<QMClipVideo>("a", videos);
  QMClipVideo* b = Add<QMClipVideo>("b", videos);
  QMClipVideo* c = Add<QMClipVideo>("c", videos);
  LImageBuffer grey, blue;
  ASSERT_EQ(GenerateThumbframeFromSolidColor(LGuiColor(120, 120, 120), grey), kLProcessCompleted);
  ASSERT_EQ(GenerateThumbframeFromSolidColor(LGuiColor(20, 40, 220), blue), kLProcessCompleted);
  // Only a and b get a cached thumbnail; c starts without one, so both ways of drawing an item are
  // covered.
  gui.SetClipListThumbframe(a->handle, grey);
  gui.SetClipListThumbframe(b->handle, grey);
  Show();
  LImageSelectionList& list = *bins.ISLGetThisProperty(QMProjectWindow::kThumbs);
  auto captions = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i) out.push_back(list.GetItemCaption(i));
    return out;
  };
  auto picture = [&](const QMClip* clip) -> const LGuiImage* {
    // Looks the item up at each call, since sorting and reloading move items to other places.
    return list.GetImage(list.GetItemImageIndex(bins.ISLFindItemData(QMProjectWindow::kThumbs, clip->handle)));
  };
  auto shows = [&](const QMClip* clip) -> const void* {
    const LGuiImage* image = picture(clip);
    return image != nullptr ? image->GetPicture().GetData() : nullptr;
  };
  // The middle pixel of the clip's picture in the window, as blue, green, red.
  auto middleIn = [&](TestBins& window, const QMClip* clip) {
    LImageSelectionList& shown = *window.ISLGetThisProperty(QMProjectWindow::kThumbs);
    const LGuiImage* image =
        shown.GetImage(shown.GetItemImageIndex(window.ISLFindItemData(QMProjectWindow::kThumbs, clip->handle)));
    LImageBuffer pixels;
    if (image == nullptr || !image->GetImageBuffer(pixels)) return std::vector<int>{};
    // Four bytes to a pixel, with blue first: the colour made from red 20, green 40, blue 220 is
    // read back as 220, 40, 20.
    const unsigned char* at = pixels.GetPictureRow(pixels.GetHeight() / 2) + 4 * (pixels.GetWidth() / 2);
    return std::vector<int>{at[0], at[1], at[2]};
  };
  auto middle = [&](const QMClip* clip) { return middleIn(bins, clip); };
  ASSERT_EQ(captions(), (std::vector<std::string>{"a", "b", "c"}));
  const void* shownA = shows(a);
  const void* shownB = shows(b);
  const void* shownC = shows(c);
  ASSERT_NE(shownA, nullptr);
  ASSERT_NE(shownC, nullptr);
  EXPECT_EQ(middle(b), (std::vector<int>{120, 120, 120}));
  // The number of images held by the list. A reload without changes must not raise it, which shows
  // that pictures are used again and not added anew.
  const int pool = list.GetImageCount();

  bins.UiClipsChangeApply();
  EXPECT_EQ(captions(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(shows(a), shownA);
  EXPECT_EQ(shows(b), shownB);
  EXPECT_EQ(shows(c), shownC);
  EXPECT_EQ(list.GetImageCount(), pool);

  // Under its new name the clip moves behind d, to the last place, but its picture stays the same
  // one.
  b->SetName("e");
  Add<QMClipVideo>("d", videos);
  QMSequence& sequence = *project.GetSequence();
  ASSERT_NE(sequence.AddClipToTrack(*a, sequence.GetTrackAtIndex(0, kQMTrackVideo, true), 0), 0u);
  bins.UiClipsChangeApply();
  EXPECT_EQ(captions(), (std::vector<std::string>{"a", "c", "d", "e"}));
  EXPECT_NE(shows(a), shownA);  // now with the badge
  EXPECT_EQ(shows(b), shownB);
  EXPECT_EQ(shows(c), shownC);
  // The badge gave a another picture, so later checks compare with the new address.
  shownA = shows(a);

  // The host puts a new thumbnail in the cache and asks for the clip's again.
  gui.SetClipListThumbframe(c->handle, blue);
  bins.ReloadThumbForClip(c->handle);
  // The clip had a grey thumbnail already. The new one lands in the same store, so a change can be
  // told only by the pixels or by the request to reload.
  gui.SetClipListThumbframe(b->handle, blue);  // the same store, new pixels
  bins.ReloadThumbForClip(b->handle);
  bins.UiClipsChangeApply();
  EXPECT_EQ(middle(c), (std::vector<int>{220, 40, 20}));
  EXPECT_EQ(middle(b), (std::vector<int>{220, 40, 20}));
  EXPECT_EQ(shows(a), shownA);

  c->SetProcessingState(1);
  // Moved to another bin, so b drops out of the captions while d keeps its place.
  b->SetFolder(images);
  bins.UiClipsChangeApply();
  EXPECT_EQ(captions(), (std::vector<std::string>{"a", "Processing: c", "d"}));
  EXPECT_EQ(middle(c), (std::vector<int>{220, 40, 20}));  // its thumbnail stays cached
  EXPECT_EQ(shows(a), shownA);

  // The other bins window (the floating one of a docked pair) hears of a new thumbnail only
  // through the window in use, and shows it too.
  TestBins other(project, &engine, &gui);
  ASSERT_TRUE(other.Init(host));
  other.UiClipsChangeApply();
  EXPECT_EQ(middleIn(other, c), (std::vector<int>{220, 40, 20}));
  gui.SetClipListThumbframe(c->handle, grey);  // the same store again
  bins.ReloadThumbForClip(c->handle);
  // The reload was asked of the first window only, yet this one must show the new grey after its
  // own refresh.
  other.UiClipsChangeApply();
  EXPECT_EQ(middleIn(other, c), (std::vector<int>{120, 120, 120}));
  other.Destroy();
}

// A drop on the timeline that covers a placed clip takes the badge off the bin clip it
// showed; the undo puts it back and the redo takes it off again. Only a picture whose badge
// changed is made again: the moved clip's and a clip shown without its thumbnail keep theirs.
TEST_F(BinsWindow, AnEditOfTheSequencesAloneChangesTheBadgesItTouches) {
  auto add = [&](const char* name) {
    QMClipVideo& clip = qmtest::AddMedia<QMClipVideo>(project, 4000, name);
    clip.SetFolder(videos);
    // Handles, not pointers, are returned, as they still name the same clips after an undo and a
    // redo.
    return clip.handle;
  };
  const uint32_t moved = add("a"), covered = add("b"), unpictured = add("c"), nowhere = add("d");
  LImageBuffer grey;
  ASSERT_EQ(GenerateThumbframeFromSolidColor(LGuiColor(120, 120, 120), grey), kLProcessCompleted);
  // The clip c is left out, so it is shown without a thumbnail although it will be on the
  // sequence.
  for (uint32_t clip : {moved, covered, nowhere}) gui.SetClipListThumbframe(clip, grey);
  QMSequence& placing = *project.GetSequence();
  const uint32_t track = placing.GetTrackAtIndex(0, kQMTrackVideo, true);
  // Clips are 4000 long: the one to be dragged fills 8000 to 12000, the one to be covered 0 to
  // 4000, and the third starts at 20000, out of the way.
  const uint32_t dragged = qmtest::Place(placing, *project.GetClip(moved), track, 8000).handle;
  qmtest::Place(placing, *project.GetClip(covered), track, 0);
  qmtest::Place(placing, *project.GetClip(unpictured), track, 20000);
  Show();
  LImageSelectionList& list = *bins.ISLGetThisProperty(QMProjectWindow::kThumbs);
  auto picture = [&](uint32_t clip) { return list.GetImage(list.GetItemImageIndex(bins.ISLFindItemData(QMProjectWindow::kThumbs, clip))); };
  auto pixels = [&](uint32_t clip) {
    LImageBuffer out;
    const LGuiImage* image = picture(clip);
    if (image == nullptr || !image->GetImageBuffer(out)) return std::vector<unsigned char>{};
    std::vector<unsigned char> bytes;
    for (int y = 0; y < out.GetHeight(); ++y)
      bytes.insert(bytes.end(), out.GetPictureRow(y), out.GetPictureRow(y) + 4 * out.GetWidth());
    return bytes;
  };
  // The clip d is on no sequence, so its picture is the grey without a badge. Any clip with the
  // same grey whose pixels differ from it has a badge.
  const std::vector<unsigned char> plain = pixels(nowhere);
  ASSERT_FALSE(plain.empty());
  auto badged = [&](uint32_t clip) { return pixels(clip) != plain; };
  ASSERT_TRUE(badged(moved));
  ASSERT_TRUE(badged(covered));
  auto shows = [&](uint32_t clip) -> const void* {
    const LGuiImage* image = picture(clip);
    return image != nullptr ? image->GetPicture().GetData() : nullptr;
  };
  const void* movedPicture = shows(moved);
  const void* statePicture = shows(unpictured);
  ASSERT_NE(movedPicture, nullptr);

  project.PrepareUndo("Move Clips");
  // Fetched anew after PrepareUndo, so that the edit is made to the project's current sequence.
  QMSequence& sequence = *project.GetSequence();
  sequence.SelectClip(dragged);
  // Moving by -8000 brings the clip from 8000 to 0, right over the one lying at 0 to 4000, which
  // leaves the sequence. The next check makes sure of that before the badges are looked at.
  ASSERT_TRUE(MoveSelectedClips(project, sequence, -8000, 0, false));
  ASSERT_FALSE(project.IsClipOnAnySequence(*project.GetClip(covered), true));
  bins.UiBadgesChangeApply();
  EXPECT_FALSE(badged(covered));
  EXPECT_TRUE(badged(moved));
  // The moved clip was on the sequence before and after, so its badge and its picture stay.
  EXPECT_EQ(shows(moved), movedPicture);
  EXPECT_EQ(shows(unpictured), statePicture);
  EXPECT_FALSE(badged(nowhere));

  ASSERT_TRUE(project.Undo(1));
  bins.UiBadgesChangeApply();
  EXPECT_TRUE(badged(covered));
  // The covered clip gets its badge back, and through all of this the picture of the moved clip is
  // not made again.
  EXPECT_EQ(shows(moved), movedPicture);
  ASSERT_TRUE(project.Redo(1));
  bins.UiBadgesChangeApply();
  EXPECT_FALSE(badged(covered));
  EXPECT_TRUE(badged(moved));
  // A full reload shows what the badges' refresh showed.
  const std::vector<unsigned char> before = pixels(covered);
  bins.UiClipsChangeApply();
  // The short refresh and the full one must agree to the byte.
  EXPECT_TRUE(pixels(covered) == before);
}

// Sorted by length, the Sequences bin shows a sequence that an edit of the sequences made
// longer in its new place.
TEST_F(BinsWindow, AnEditOfTheSequencesAloneKeepsABinSortedByLengthInOrder) {
  const uint32_t media = qmtest::AddMedia<QMClipVideo>(project, 4000, "m").handle;
  auto make = [&](QMSequence& sequence, const char* name, int offset) {
    sequence.SetName(name);
    const uint32_t placed =
        qmtest::Place(sequence, *project.GetClip(media), sequence.GetTrackAtIndex(0, kQMTrackVideo, true), offset).handle;
    // The length is worked out after placing, as the sort reads it from the sequence. Placed at 0
    // and at 2000, a clip of 4000 ends at 4000 and at 6000.
    project.UpdateSequenceDuration(sequence.handle);
    return std::make_pair(sequence.handle, placed);
  };
  const auto [shorter, moved] = make(*project.GetSequence(), "shorter", 0);
  const uint32_t longer = make(*project.AddSequence(), "longer", 2000).first;
  ASSERT_LT(project.GetSequence(shorter)->GetDuration(true), project.GetSequence(longer)->GetDuration(true));
  // Opens the bin in which the sequences lie, since the fixture would otherwise show Video Files.
  project.GetCurrentData()->currentBin = project.GetSequence(shorter)->GetFolder();
  Show();
  ASSERT_TRUE(bins.Sort(2, true));
  auto thumbs = [&] {
    std::string names;
    for (int i = 0; i < bins.ISLGetCount(QMProjectWindow::kThumbs); ++i)
      names += (names.empty() ? "" : ",") + std::string(bins.ISLGetThisProperty(QMProjectWindow::kThumbs)->GetItemCaption(i));
    return names;
  };
  ASSERT_EQ(thumbs(), "shorter,longer");
  QMSequence& edited = *project.GetSequence(shorter);
  edited.SelectClip(moved);
  // Moved by 5000, the clip ends at 9000, beyond the 6000 of the other sequence, so the two must
  // change places.
  ASSERT_TRUE(MoveSelectedClips(project, edited, 5000, 0, false));
  // Done before the refresh, which would otherwise sort by the old length.
  project.UpdateSequenceDuration(shorter);
  bins.UiBadgesChangeApply();
  EXPECT_EQ(thumbs(), "longer,shorter");
}

TEST_F(BinsWindow, ScreenshotsOfBothViews) {
  const uint32_t holiday = project.AddFolder("Holiday", videos);
  const LGuiColor colours[] = {LGuiColor(200, 80, 60), LGuiColor(60, 150, 90), LGuiColor(70, 90, 200)};
  int n = 0;
  for (const char* name : {"clip10.mp4", "clip2.mp4", "beach.mp4"}) {
    QMClipVideo* clip = Add<QMClipVideo>(name, videos);
    clip->SetFilePath((std::string("/media/") + name).c_str());
    clip->SetNote("first line\nsecond line");
    LImageBuffer picture;
    ASSERT_EQ(GenerateThumbframeFromSolidColor(colours[n++], picture), kLProcessCompleted);
    gui.SetClipListThumbframe(clip->handle, picture);
  }
  Add<QMClipVideo>("in holiday.mp4", holiday);
  Show();
  // The result gives the picture's width and height, the size the host was opened with.
  EXPECT_EQ(qmtest::KeepScreenshot(host, "bins_window_thumbnails"), "700 420");
  bins.SetThumbStyle(false);
  EXPECT_EQ(qmtest::KeepScreenshot(host, "bins_window_details"), "700 420");
  // Since Show the host has heard only of the switch to the other view.
  EXPECT_EQ(host.Ids(), (std::vector<int>{1039}));
}

}  // namespace

namespace {

TEST_F(BinsWindow, HoverTipsAskTheHostForTheirText) {
  QMClipVideo* video = Add<QMClipVideo>("hovered", videos);
  video->SetNote("a note");
  // The window sends 1040 with the clip's handle and expects the text to be set in return, so the
  // host calls back into it from within the message.
  host.onTip = [&](uint32_t handle) { bins.SetClipInfoTip(project.GetClip(handle)); };
  Show();
  LPoint at;
  bins.EvLVMouseHoverRow(0, 0, at);  // thumbnails: at once
  EXPECT_EQ(host.got, (std::vector<Message>{{1040, intptr_t(video->handle), 0}}));
  // Thumbnails show no columns, so the tip gives type, times and note. In the details list,
  // checked at the end, name and note are enough.
  EXPECT_STREQ(bins.GetTipText(),
               "hovered\nType: Video\nDuration: 0:00:00.000\nStart: 0:00:00.000\nEnd: 0:00:00.000\nNote: a note");
  bins.EvLVMouseHoverExit();
  host.got.clear();
  // The thumbnails report the item the mouse rests on as the details list does.
  LRectangle item;
  bins.ISLGetItemBounds(QMProjectWindow::kThumbs, 0, item);
  // Hovers over the middle of the item through the list itself, which must lead to the same
  // message as the direct call above.
  bins.ISLGetThisProperty(QMProjectWindow::kThumbs)->EvMouseHover((item.left + item.right) / 2,
                                                                  (item.top + item.bottom) / 2);
  EXPECT_EQ(host.got, (std::vector<Message>{{1040, intptr_t(video->handle), 0}}));
  bins.EvLVMouseHoverExit();
  bins.SetThumbStyle(false);
  host.got.clear();
  bins.EvLVMouseHoverRow(0, 0, at);  // details: after 800 ms
  // Nothing may be sent yet: the details list waits 800 ms, and the 900 ms below leave some room.
  EXPECT_TRUE(host.got.empty());
  Wait(900);
  EXPECT_EQ(host.got, (std::vector<Message>{{1040, intptr_t(video->handle), 0}}));
  EXPECT_STREQ(bins.GetTipText(), "hovered\nNote: a note");
}

}  // namespace

namespace {

TEST_F(BinsWindow, TheToolRowsTipsNameTheirKeys) {
  Show();
  const std::pair<int, const char*> cases[] = {
      {QMProjectWindow::kPlace, "Place the selected items on the sequence (Ctrl+Shift+P)"},
      {QMProjectWindow::kDelete, "Delete the selected items from the project (Ctrl+Delete)"},
      {QMProjectWindow::kNewFolder, "Create a new folder"},
      {QMProjectWindow::kViewSwitch, "Switch to list view"},
  };
  for (const auto& [id, expected] : cases) {
    char shown[260];
    LWindow::GetToolText(bins.FindControlHandle(id), shown);
    // The text attached to the control and the one GetButtonTip returns are checked separately,
    // since either could be changed alone.
    EXPECT_STREQ(shown, expected) << id;
    EXPECT_EQ(bins.GetButtonTip(id), expected) << id;
  }
}

TEST_F(BinsWindow, TheBubbleTipPointsAtTheCurrentItemAndGoesAfterItsTime) {
  Add<QMClipVideo>("first", videos);
  QMClipVideo* second = Add<QMClipVideo>("second", videos);
  Show();
  LMacBubbleTip& bubble = bins.GetBubbleTip();
  // With no item selected there is nothing to point at, so the bubble stays hidden.
  bins.SelectedClipBubbleTipShow("nothing selected");
  EXPECT_FALSE(bubble.IsShown());

  // One round for each view, as items are measured by different calls and the bubble points at a
  // different spot of them.
  for (bool thumbnails : {true, false}) {
    SCOPED_TRACE(thumbnails ? "thumbnails" : "details");
    bins.SetThumbStyle(thumbnails);
    bins.SetSelectedItem(second->handle);
    const int view = bins.ActiveView();
    const int index = bins.GetSelectedItemIndex();
    ASSERT_GE(index, 0);
    LRectangle item;
    if (thumbnails)
      bins.ISLGetItemBounds(view, index, item);
    else
      bins.LVGetItemBounds(view, index, item);
    int left = 0, top = 0;
    bins.GetControlAbsoluteScreenPositionPixels(view, left, top);

    bins.SelectedClipBubbleTipShow("Added to the sequence");
    ASSERT_TRUE(bubble.IsShown());
    EXPECT_STREQ(bubble.GetBody(), "Added to the sequence");
    const ui::Rect at = bubble.GetBounds();
    // The item's bounds are relative to the list, so the list's place on the screen is added. The
    // bubble points at the middle of a thumbnail, but at 20 pixels from the left end of a row in
    // the details.
    EXPECT_EQ(at.x, left + (thumbnails ? (item.left + item.right) / 2 : item.left + 20));
    EXPECT_EQ(at.y, top + item.bottom);
    // Empty bounds would let the check above pass without meaning anything.
    EXPECT_GT(item.bottom, item.top);
    if (thumbnails) {
      // The window with its bubble laid over it where the screen shows it, by ImageMagick.
      const std::string folder = qmtest::ArtifactsFolder(), window = folder + "/bins_bubble_window.png",
                        tip = folder + "/bins_bubble_tip.png", shot = folder + "/bins_bubble_at_item.png";
      ui::test::RunPendingEvents();
      ASSERT_TRUE(host.GetWindowRef()->SaveImage(window));
      ASSERT_TRUE(bubble.GetHelpWindow()->SaveImage(tip));
      const ui::Rect frame = host.GetWindowRef()->GetContentBounds();
      if (qmtest::RequireTool("convert")) {
        // The bubble's place within the window's picture: its screen position less that of the
        // window's content.
        const std::string offset = "+" + std::to_string(at.x - frame.x) + "+" + std::to_string(at.y - frame.y);
        EXPECT_EQ(qmtest::RunTool({"convert", window, tip, "-geometry", offset, "-composite", shot}).exitCode, 0);
        EXPECT_EQ(qmtest::RunTool({"identify", "-format", "%w %h", shot}).out, "700 420");
      }
      // The two inputs are removed; only the joined picture stays in the folder.
      std::remove(window.c_str());
      std::remove(tip.c_str());
    }

    // Calls the timer's handler directly, which spares the wait.
    bins.EvTimer(QMProjectWindow::kTmHideTip);  // what 2.5 s bring
    ui::test::RunPendingEvents();
    EXPECT_FALSE(bubble.IsShown());
  }
}

}  // namespace
