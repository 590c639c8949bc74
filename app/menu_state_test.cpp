/*
 * Checks the menu rules by building a small project and views' report, running an update and
 * reading back the calls a recording target received. Most tests are tables: each row changes a
 * new fixture, and one loop compares the results. The regular rules go through Update, which
 * includes the rebuild of the selection profile; the snapshot marks, the delete and properties
 * questions and the toolbar tab layout are called directly. Several rows switch on everything
 * except the one condition under test, so that a disabled item can have only one cause. Settings
 * live outside the fixture, so tests that depend on one write it first.
 */
#include "app/menu_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/selection_test_project.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "testsupport/test_support.h"

namespace {

using qmtest::RecordingMenuTarget;
using qmtest::SelectionTestProject;
using Arrange = std::function<void(SelectionTestProject&, QMSelectionViewState&)>;

// Starts with an empty target and a new profile each time, so the result holds only what this one
// update wrote and nothing carries over from an earlier call.
RecordingMenuTarget Update(SelectionTestProject& f, const QMSelectionViewState& views, bool withMenus) {
  RecordingMenuTarget target;
  QMCurrentSelectionProfile profile;
  QMUpdateToolbarAndMenu(f.project, views, withMenus, profile, target);
  return target;
}

TEST(MenuTexts, UndoAndRedoNameTheEdit) {
  SelectionTestProject f;
  QMSelectionViewState views;
  // With no undo step yet the item falls back to the bare word.
  EXPECT_EQ(Update(f, views, true).texts[1100], "Undo");
  // Creates the undo step whose name must appear in the menu text. Redo stays empty at this point,
  // so 1101 reads "Redo" and its button is off.
  f.project.PrepareUndo("Add Clip");
  RecordingMenuTarget after = Update(f, views, true);
  EXPECT_EQ(after.texts[1100], "Undo Add Clip");
  EXPECT_EQ(after.texts[1101], "Redo");
  EXPECT_EQ(after.Enabled(1100), 1);
  EXPECT_EQ(after.ToolEnabled(1101), 0);
  // Moves the only step from undo to redo, so the two texts and the two enable states must swap.
  f.project.Undo(1);
  RecordingMenuTarget undone = Update(f, views, true);
  EXPECT_EQ(undone.texts[1100], "Undo");
  EXPECT_EQ(undone.texts[1101], "Redo Add Clip");
  EXPECT_EQ(undone.ToolEnabled(1101), 1);
  EXPECT_EQ(undone.Enabled(1100), 0);
  // Without the menus opening only the states change.
  EXPECT_EQ(Update(f, views, false).texts.count(1100), 0u);
}

// The wording depends on which window has the focus and on what is selected in the bins; the last
// two rows differ only in how the sequence is viewed.
TEST(MenuTexts, EditItemsFollowTheFocusAndTheBinSelection) {
  struct Row {
    const char* name;
    Arrange setup;
    std::string cut, paste, remove, selectAll;
    std::vector<std::string> edits;
  };
  // Every text update removes 1105 first, so even rows that never show the item record this one
  // edit.
  const std::vector<std::string> removed = {"remove 1105"};
  // The timeline is the one case that puts 1105 back, and it must land after 1109.
  const std::vector<std::string> inserted = {"remove 1105", "insert 1105 after 1109"};
  const Row rows[] = {
      {"bins, folders only",
       [](SelectionTestProject& f, QMSelectionViewState& v) {
         v.binsFocused = true;
         // The current bin is itself a folder, so its handle gives a selection with one folder and
         // no clip.
         v.binSelection.AddHandle(f.project.GetCurrentData()->currentBin);
       },
       "Cut Clip(s)", "Paste Clip(s)", "Delete Folder(s)", "Select All", removed},
      {"bins, clips and folders",
       [](SelectionTestProject& f, QMSelectionViewState& v) {
         v.binsFocused = true;
         v.binSelection.AddHandle(f.project.GetCurrentData()->currentBin);
         // Adding a clip to the selected folder must change the wording from folders alone to
         // both.
         v.binSelection.AddHandle(f.video->handle);
       },
       "Cut Clip(s)", "Paste Clip(s)", "Delete Clip(s) and Folder(s)", "Select All", removed},
      {"bins, clips only",
       [](SelectionTestProject& f, QMSelectionViewState& v) {
         v.binsFocused = true;
         // A clip without a folder leaves the folder count at 0, which selects the clip wording.
         v.binSelection.AddHandle(f.video->handle);
       },
       "Cut Clip(s)", "Paste Clip(s)", "Delete Clip(s)", "Select All", removed},
      {"timeline",
       [](SelectionTestProject&, QMSelectionViewState& v) { v.sequenceFocused = true; },
       "Cut Clip(s) in Sequence", "Paste Clip(s) in Sequence (Insert)", "Ripple Delete Clip(s) in Sequence",
       "Select All Clip(s) in Sequence", inserted},
      {"storyboard",
       [](SelectionTestProject&, QMSelectionViewState& v) { v.sequenceViewMode = 3; },
       "Cut Clip(s) in Sequence", "Paste Clip(s) in Sequence (Insert)", "Ripple Delete Clip(s) in Sequence",
       "Select All Clip(s) in Sequence", removed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new project for each row, because the setup functions change the selection and the tracks
    // in place.
    SelectionTestProject f;
    QMSelectionViewState views;
    row.setup(f, views);
    RecordingMenuTarget t = Update(f, views, true);
    EXPECT_EQ(t.texts[1102], row.cut);
    EXPECT_EQ(t.texts[1104], row.paste);
    EXPECT_EQ(t.texts[1109], row.remove);
    EXPECT_EQ(t.texts[1106], row.selectAll);
    EXPECT_EQ(t.edits, row.edits);
    // 1105 gets a text only when it is inserted, that is when two edits were recorded. The count
    // is asked for because indexing a map would create the entry it is looking for.
    EXPECT_EQ(t.texts.count(1105), row.edits.size() == 2 ? 1u : 0u);
  }
}

// The three wordings depend on different inputs: the audio text on the bin selection, the
// duplicate text on the previewed clip, and the dock text on the view report alone.
TEST(MenuTexts, SaveAudioDuplicateAndDockTexts) {
  struct Row {
    const char* name;
    Arrange setup;
    std::string saveAudio, duplicate, dockBins;
  };
  const Row rows[] = {
      {"nothing", [](SelectionTestProject&, QMSelectionViewState&) {}, "Save Audio Clip as New File", "Duplicate Clip",
       "UnDock Window"},
      {"a video with linked sound, bins floating",
       [](SelectionTestProject& f, QMSelectionViewState& v) {
         // Selected in the bins but not previewed, so the audio text changes while the duplicate
         // text stays at its default.
         v.binSelection.AddHandle(f.video->handle);
         v.binsDocked = false;
       },
       "Save Linked Audio Clip as New File", "Duplicate Clip", "Dock Window"},
      {"a sequence in the bins and the preview",
       [](SelectionTestProject& f, QMSelectionViewState& v) {
         v.binSelection.AddHandle(f.nested->handle);
         // Selection and preview both name the sequence, since each drives one of the two texts
         // expected here.
         v.previewClip = f.nested->handle;
       },
       "Save Sequence Audio as New File", "Duplicate Sequence", "UnDock Window"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SelectionTestProject f;
    QMSelectionViewState views;
    row.setup(f, views);
    RecordingMenuTarget t = Update(f, views, true);
    EXPECT_EQ(t.texts[1238], row.saveAudio);
    EXPECT_EQ(t.texts[1211], row.duplicate);
    EXPECT_EQ(t.texts[1904], row.dockBins);
    // The sequence preview stays docked in every row, which shows that floating the bins changes
    // 1904 and not this item.
    EXPECT_EQ(t.texts[1906], "UnDock Window");
  }
}

// Each row names the one item expected in each of the two groups, which lie seven ids apart: 1252
// and 1259 are the same size.
TEST(MenuTexts, SnapshotMarksFollowTheStoredSize) {
  struct Row {
    int width, height, clipItem, sequenceItem;
  };
  // The middle row is a size that is not in the list and must fall to the last item of each group.
  // The row after it checks that the marks return to a listed size.
  for (const Row& row : {Row{1920, 1080, 1252, 1259}, Row{1000, 1000, 1257, 1264}, Row{640, 480, 1255, 1262}}) {
    SCOPED_TRACE(row.width);
    LUserSettingSet<int>("Snapshots", "Width", row.width);
    LUserSettingSet<int>("Snapshots", "Height", row.height);
    RecordingMenuTarget t;
    QMApplySnapshotMarks(t);
    // Looks at all fourteen items, so an extra mark fails the test as much as a missing one.
    for (int id = 1251; id <= 1264; ++id)
      EXPECT_EQ(t.Checked(id), id == row.clipItem || id == row.sequenceItem) << id;
  }
}

// The second group: each row a fabricated state and the items it must leave so.
TEST(MenuStates, ItemsSayWhatCanBeDone) {
  // Tells which record an expectation reads: the enable state of a menu item, its check, or the
  // enable state of a toolbar button. The same id can have all three.
  enum Kind { kMenu, kCheck, kTool };
  struct Expect {
    Kind kind;
    // An inclusive range; a single item is written with the same id twice.
    int first, last;
    bool on;
  };
  struct Row {
    const char* name;
    Arrange setup;
    std::vector<Expect> expects;
  };
  const Row rows[] = {
      {"a clip on a locked video track: no transitions, No Transition checked",
       [](SelectionTestProject& f, QMSelectionViewState&) {
         // The clip does have a transition of type 2, yet 1701 and not 1703 must be checked,
         // because the rule does not read the type on a locked track.
         f.AddTransition(*f.sequence, *f.onVideo, 2);
         f.sequence->GetTrack(f.videoTrack)->locked = true;
         f.sequence->SelectClip(f.onVideo->handle);
       },
       {{kMenu, 1701, 1745, false}, {kMenu, 1799, 1799, false}, {kCheck, 1701, 1701, true},
        {kCheck, 1702, 1745, false}, {kTool, 2003, 2003, false}}},
      {"a clip on an audio track: no transitions, No Transition checked",
       [](SelectionTestProject& f, QMSelectionViewState&) { f.sequence->SelectClip(f.onAudio->handle); },
       {{kMenu, 1701, 1745, false}, {kMenu, 1799, 1799, false}, {kCheck, 1701, 1701, true},
        {kCheck, 1702, 1745, false}, {kTool, 2003, 2003, false}}},
      {"a clip with a cross fade: its type checked",
       [](SelectionTestProject& f, QMSelectionViewState&) {
         // Type 2 is two places after 1701, so 1703 carries the check and 1701 and 1702 do not.
         f.AddTransition(*f.sequence, *f.onVideo, 2);
         f.sequence->SelectClip(f.onVideo->handle);
       },
       {{kMenu, 1701, 1745, true}, {kMenu, 1799, 1799, true}, {kCheck, 1703, 1703, true},
        {kCheck, 1701, 1702, false}, {kTool, 2003, 2003, true}, {kMenu, 1407, 1407, true}}},
      {"nothing selected: No Transition checked, nothing to delete",
       [](SelectionTestProject&, QMSelectionViewState& v) { v.sequenceFocused = true; },
       {{kMenu, 1701, 1745, false}, {kCheck, 1701, 1701, true}, {kMenu, 1105, 1105, false},
        {kMenu, 1109, 1109, false}, {kMenu, 1102, 1103, false}, {kMenu, 1213, 1213, false}}},
      {"a clip playing in the clip preview",
       [](SelectionTestProject& f, QMSelectionViewState& v) {
         v.previewClip = f.video->handle;
         // A position past the start would allow stepping back, so 1218 and 1219 can be off here
         // only because the clip plays.
         v.previewPosition = 5000;
         v.clipPlaying = true;
       },
       {{kMenu, 1216, 1216, true}, {kMenu, 1217, 1225, false}, {kTool, 1212, 1212, false},
        {kMenu, 1251, 1257, false}}},
      {"a clip paused in the clip preview",
       [](SelectionTestProject& f, QMSelectionViewState& v) {
         v.previewClip = f.video->handle;
         // The same clip and position as in the playing row but paused: now the whole range up to
         // 1225 is on. The zoom items stay off, as no zoom state was reported.
         v.previewPosition = 5000;
       },
       {{kMenu, 1216, 1225, true}, {kTool, 1212, 1212, true}, {kMenu, 1251, 1257, true},
        {kMenu, 1226, 1228, false}}},
      {"a sound at the start of the clip preview",
       [](SelectionTestProject& f, QMSelectionViewState& v) { v.previewClip = f.sound->handle; },
       {{kMenu, 1217, 1217, true}, {kMenu, 1218, 1219, false}, {kMenu, 1221, 1221, false},
        {kMenu, 1222, 1223, true}, {kMenu, 1251, 1257, false}}},
      {"nothing in the clip preview",
       [](SelectionTestProject&, QMSelectionViewState& v) { v.previewCanZoomIn = true; },
       {{kMenu, 1216, 1228, false}}},
      {"the storyboard: no timeline zoom, no plain delete",
       [](SelectionTestProject& f, QMSelectionViewState& v) {
         v.sequenceViewMode = 3;
         v.sequenceFocused = true;
         // Both zoom flags are on, so only the storyboard can be what turns 1421 to 1423 off.
         v.timelineCanZoomIn = v.timelineZoomedIn = true;
         f.sequence->SelectClip(f.onVideo->handle);
       },
       {{kMenu, 1421, 1423, false}, {kMenu, 1105, 1105, false}, {kMenu, 1109, 1109, true}}},
      {"the timeline zoomed in with a clip selected",
       [](SelectionTestProject& f, QMSelectionViewState& v) {
         v.sequenceFocused = true;
         // The same flags and selection as in the storyboard row; in the timeline they must enable
         // the zoom items and the plain delete.
         v.timelineCanZoomIn = v.timelineZoomedIn = true;
         f.sequence->SelectClip(f.onVideo->handle);
       },
       {{kMenu, 1421, 1423, true}, {kMenu, 1105, 1105, true}, {kMenu, 1109, 1109, true},
        {kTool, 1109, 1109, true}, {kMenu, 1102, 1103, true}, {kMenu, 1213, 1213, true}}},
      {"the sequence playing",
       [](SelectionTestProject& f, QMSelectionViewState& v) {
         // Playback turns off stepping, editing and the snapshots, but 1420 depends only on the
         // sequence having clips and must stay on.
         v.sequencePlaying = true;
         f.sequence->SelectClip(f.onVideo->handle);
       },
       {{kMenu, 1415, 1419, false}, {kMenu, 1408, 1408, false}, {kMenu, 1402, 1402, false},
        {kTool, 2207, 2207, false}, {kMenu, 1258, 1265, false}, {kMenu, 1420, 1420, true}}},
      {"the sequence paused in the middle",
       [](SelectionTestProject& f, QMSelectionViewState& v) {
         // Without this, 1416 and 1417 would be off, since one cannot step back from the start.
         // Only one clip is selected, so 1412 and 1413, which need two, stay off.
         v.sequenceAtStart = false;
         f.sequence->SelectClip(f.onVideo->handle);
       },
       {{kMenu, 1415, 1419, true}, {kMenu, 1408, 1409, true}, {kTool, 1402, 1402, true},
        {kTool, 2207, 2207, true}, {kMenu, 1258, 1265, true}, {kMenu, 1412, 1413, false}}},
      {"every track locked",
       [](SelectionTestProject& f, QMSelectionViewState&) {
         // Locks every track, so the three commands that need an unlocked one go off, while 1402
         // ignores locks and stays on.
         for (QMTrack& track : f.sequence->tracks) track.locked = true;
       },
       {{kMenu, 1409, 1411, false}, {kMenu, 1402, 1402, true}}},
      {"a selected audio track, muted",
       [](SelectionTestProject& f, QMSelectionViewState&) {
         f.sequence->currentTrack = f.audioTrack;
         // Turning the output off is what muting means for this track: 1307 must be checked
         // although the visible flag is false.
         f.sequence->GetTrack(f.audioTrack)->output = false;
       },
       {{kMenu, 1300, 1300, false}, {kMenu, 1307, 1307, true}, {kCheck, 1307, 1307, true},
        {kMenu, 1301, 1303, true}, {kMenu, 1306, 1306, true}, {kCheck, 1301, 1301, false}}},
      {"a selected locked video track",
       [](SelectionTestProject& f, QMSelectionViewState&) {
         // The track items follow the current track; no clip needs to be selected for them.
         f.sequence->currentTrack = f.videoTrack;
         // A lock still leaves 1301 checked, but turns off 1303 and 1306, which would change the
         // track.
         f.sequence->GetTrack(f.videoTrack)->locked = true;
       },
       {{kMenu, 1300, 1300, true}, {kCheck, 1300, 1300, true}, {kMenu, 1307, 1307, false},
        {kCheck, 1301, 1301, true}, {kMenu, 1303, 1303, false}, {kMenu, 1306, 1306, false}}},
      {"one video file in the bins, thumbnail view",
       [](SelectionTestProject& f, QMSelectionViewState& v) {
         v.binsFocused = true;
         // Leaves the list view, so the two view items swap their checks and toolbar button 2103
         // goes off.
         v.binListView = false;
         v.binSelection.AddHandle(f.video->handle);
         // The report names the main clip apart from the selection list, so the row sets both to
         // the same clip.
         v.mainSelectedClip = f.video->handle;
       },
       {{kMenu, 1214, 1214, true}, {kMenu, 1246, 1247, true}, {kMenu, 1239, 1239, true},
        {kMenu, 1229, 1232, true}, {kMenu, 1102, 1103, true}, {kMenu, 1109, 1109, true},
        {kCheck, 1901, 1901, true}, {kCheck, 1900, 1900, false}, {kTool, 2103, 2103, false}}},
      {"a nested sequence in the bins is no file",
       [](SelectionTestProject& f, QMSelectionViewState& v) { v.binSelection.AddHandle(f.nested->handle); },
       {{kMenu, 1246, 1247, false}, {kMenu, 1214, 1214, true}}},
      {"the linked pair on the timeline is one file clip",
       [](SelectionTestProject& f, QMSelectionViewState&) {
         // Both halves of the linked pair are selected, which makes two clips. The file rule
         // accepts exactly that number for a linked clip, and 1412 and 1413 accept any two; 1247
         // looks only in the bins and stays off.
         f.sequence->SelectClip(f.onAudio->handle);
         f.sequence->SelectClip(f.onVideo->handle);
       },
       {{kMenu, 1246, 1246, true}, {kMenu, 1247, 1247, false}, {kMenu, 1412, 1413, true}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SelectionTestProject f;
    QMSelectionViewState views;
    row.setup(f, views);
    // Run without the menu texts, so the expectations may name only items that the state rules
    // write on every change.
    RecordingMenuTarget t = Update(f, views, false);
    for (const Expect& e : row.expects) {
      for (int id = e.first; id <= e.last; ++id) {
        // The record keeps an int and not a bool, so an item that was never written differs from
        // both on and off and fails either expectation.
        const int got = e.kind == kMenu ? t.Enabled(id) : e.kind == kCheck ? t.Checked(id) : t.ToolEnabled(id);
        EXPECT_EQ(got, int(e.on)) << "item " << id << (e.kind == kCheck ? " checked" : " enabled");
      }
    }
  }
}

// Covers both forms of the update, since the texts must be held back during loading just as the
// states are.
TEST(MenuStates, NothingChangesWhileAProjectLoads) {
  SelectionTestProject f;
  QMSelectionViewState views;
  // A selected clip would normally enable many items, so an empty record cannot come from an empty
  // selection.
  f.sequence->SelectClip(f.onVideo->handle);
  f.project.SetLoading(true);
  EXPECT_TRUE(Update(f, views, true).Empty());
  EXPECT_TRUE(Update(f, views, false).Empty());
  f.project.SetLoading(false);
  // The same project writes again once loading ends, which shows that the flag alone kept the
  // target empty.
  EXPECT_FALSE(Update(f, views, false).Empty());
}

// Asks the two questions directly with a profile built by hand, first for a marked region without
// clips, then for a selection that is partly locked.
TEST(MenuStates, DeleteAndPropertiesQuestions) {
  SelectionTestProject f;
  QMSelectionViewState views;
  QMCurrentSelectionProfile profile;
  views.sequenceFocused = true;
  views.sequenceMarkedRegion = true;
  // The questions read a stored profile, so it has to be rebuilt after the views or the project
  // change and before the next question.
  QMUpdateSelectionProfile(f.project, views, profile);
  EXPECT_TRUE(QMIsDeleteMenuItemEnabled(1109, profile, views));  // the marked region
  // The region is enough for 1109 but not for the plain delete, which needs selected clips.
  EXPECT_FALSE(QMIsDeleteMenuItemEnabled(1105, profile, views));
  EXPECT_FALSE(QMIsDeleteMenuItemEnabled(1306, profile, views));
  // An id outside the delete group must give false.
  EXPECT_FALSE(QMIsDeleteMenuItemEnabled(1000, profile, views));
  f.sequence->SelectClip(f.onVideo->handle);
  f.sequence->SelectClip(f.onAudio->handle);
  // Only the video track is locked; the selected sound clip stays free, which makes a mixed
  // selection.
  f.sequence->GetTrack(f.videoTrack)->locked = true;
  // Cleared because a marked region alone would enable 2102 and hide the effect of the lock.
  views.sequenceMarkedRegion = false;
  QMUpdateSelectionProfile(f.project, views, profile);
  // One of the selected clips lies on a locked track.
  EXPECT_FALSE(QMIsDeleteMenuItemEnabled(1105, profile, views));
  EXPECT_FALSE(QMIsDeleteMenuItemEnabled(2102, profile, views));
  // Properties can be shown for a clip on a locked track; a main selection in the sequence is all
  // that is asked for.
  EXPECT_TRUE(QMIsClipPropertiesEnabled(f.project, views));
  views.binSelection.AddHandle(f.video->handle);
  views.binSelection.AddHandle(f.sound->handle);
  // Two bin items do not count as one selected item, so with the sequence selection gone as well
  // neither way to true is left.
  f.sequence->selection.Clear();
  EXPECT_FALSE(QMIsClipPropertiesEnabled(f.project, views));
}

// Checks the returned layout for each tab together with the items that mirror the settings and the
// view mode. The sort column is chosen per row so that it is sometimes one the tab hides.
TEST(EnableControls, TheToolbarTabSetsColumnsAndViewMode) {
  struct Row {
    const char* name;
    int tab;
    bool dateSetting, storyboard;
    int sortColumn;
    bool date, notes;
    int mode;
    bool resort;
  };
  // The date column is 3 and the notes column 4 here.
  const Row rows[] = {
      {"Audio tab, settings off", 13, false, false, 0, true, true, 2, false},
      {"Audio tab, storyboard shown", 13, false, true, 0, true, true, 3, false},
      {"Clips tab", 11, false, false, 4, true, true, 0, false},
      {"Sequence tab hides the sorted date column", 12, true, false, 3, false, false, 1, true},
      {"Home tab keeps the settings", 10, true, false, 3, true, false, 0, false},
      {"Export tab hides the sorted notes column", 14, true, false, 4, true, false, 0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SelectionTestProject f;
    LUserSettingSet<bool>("MainWindow", "ColumnDate", row.dateSetting);
    // Kept off for all rows, so a visible notes column can come only from the Audio or Clips tab.
    LUserSettingSet<bool>("MainWindow", "ColumnNotes", false);
    QMSelectionViewState views;
    // 3 is the storyboard mode; in the second row it must replace the 2 that the Audio tab asks
    // for.
    views.sequenceViewMode = row.storyboard ? 3 : 0;
    views.binSortColumn = row.sortColumn;
    views.binDateColumn = 3;
    views.binNotesColumn = 4;
    RecordingMenuTarget t;
    const QMControlsLayout layout = QMApplyEnableControls(f.project, views, row.tab, t);
    EXPECT_EQ(layout.dateShown, row.date);
    EXPECT_EQ(layout.notesShown, row.notes);
    EXPECT_EQ(layout.sequenceViewMode, row.mode);
    // Sorting by 3 asks for a new sort under the Sequence tab, which hides dates, but not under
    // Home, where the setting keeps them visible.
    EXPECT_EQ(layout.resortByFirstColumn, row.resort);
    // The check shows the stored setting and not the tab's choice, so the Sequence row has it
    // checked while the column is hidden.
    EXPECT_EQ(t.Checked(1902), int(row.dateSetting));
    EXPECT_EQ(t.Checked(1907), int(row.storyboard));
    EXPECT_EQ(t.Checked(1908), int(!row.storyboard));
    EXPECT_EQ(t.Enabled(1003), -1);  // Save As stays
  }
}

TEST(EnableControls, TheStoryboardModeIsWrittenToTheSettings) {
  SelectionTestProject f;
  // Gives 1002 something to save, so it must come out enabled.
  f.project.SetDirty(true);
  QMSelectionViewState views;
  views.sequenceViewMode = 3;
  // The column items work only in the list view, so 1902 must be disabled below.
  views.binListView = false;
  RecordingMenuTarget t;
  QMApplyEnableControls(f.project, views, 10, t);
  EXPECT_EQ(t.Enabled(1002), 1);
  EXPECT_EQ(t.Enabled(1902), 0);
  // Read as another program would: the settings file's "section/key<TAB>value" lines.
  const char* script =
      "import sys\n"
      "for line in open(sys.argv[1], encoding='utf-8'):\n"
      "    key, _, value = line.rstrip('\\n').partition('\\t')\n"
      "    if key == 'MainWindow_Tabs/StoryboardMode': print(value)\n";
  auto read = [&] {
    // A separate process reads the file, so the value must have reached the disk and not only the
    // settings held in memory.
    qmtest::ToolResult tool = qmtest::RunTool({qmtest::PythonProgram(), "-c", script, LSettingsGetStoreFilePath()});
    return tool.out;
  };
  EXPECT_EQ(read(), "1\n");
  // Any mode other than 3 counts as no storyboard, so the stored value has to change from 1 to 0.
  views.sequenceViewMode = 1;
  QMApplyEnableControls(f.project, views, 10, t);
  EXPECT_EQ(read(), "0\n");
}

}  // namespace
