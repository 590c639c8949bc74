/*
 * Turns the selection profile, the project and the views' report into enable, check and text calls
 * on a menu target. QMUpdateToolbarAndMenu drives the regular update: it rebuilds the profile
 * first, then applies the texts if menus are opening, then the states, since both groups read the
 * profile. Many rules set a whole id range first and then single items inside it, so the last call
 * for an id decides and the order of lines matters. QMApplyEnableControls is called separately and
 * also returns the column and view layout for the caller to carry out. Settings are read anew on
 * each call; nothing is cached here.
 */
#include "app/menu_state.h"

#include <cstdio>
#include <initializer_list>

#include "llib/gen/utf8_text.h"
#include "llib/sys/user_setting_values.h"
#include "project/clip.h"
#include "project/clip_file.h"
#include "project/sequence.h"
#include "project/track.h"
#include "project/track_clip.h"

namespace {

constexpr int kHomeTab = 10, kClipsTab = 11, kSequenceTab = 12, kAudioTab = 13, kExportTab = 14;
constexpr int kStoryboardMode = 3;

// Both ends are included: 1216 to 1225 makes ten calls.
void EnableRange(QMMenuStateTarget& t, int first, int last, bool enable) {
  for (int id = first; id <= last; ++id) t.EnableMenuItem(id, enable);
}

// Menu items and toolbar buttons are set by separate calls even when they share an id, so a
// command present in both, such as 1409, needs both.
void EnableToolBarItems(QMMenuStateTarget& t, std::initializer_list<int> ids, bool enable) {
  for (int id : ids) t.EnableToolBarItem(id, enable);
}

// The clip the clip preview shows, a track clip taken for the clip it shows; null for none.
const QMClip* ActiveClip(QMProject& project, const QMSelectionViewState& v) {
  // The lookup result may be null, which is passed on. A track clip is followed one step to the
  // project clip it shows, so callers judge the type of the material and not of its placement.
  const QMClip* clip = project.GetClip(v.previewClip);
  if (clip != nullptr && clip->GetType() == kQMClipTrackClip)
    return project.GetProjectClip(static_cast<const QMTrackClip*>(clip)->shownClip);
  return clip;
}

// Returns 0 when there is no clip, so callers test for 0 before they exclude single types.
int ActiveClipType(QMProject& project, const QMSelectionViewState& v) {
  const QMClip* clip = ActiveClip(project, v);
  return clip != nullptr ? clip->GetType() : 0;
}

// A dynamic_cast of null gives null, so a failed lookup can be passed in directly and counts as no
// file. A nested sequence gives false as well.
bool IsFileClip(const QMClip* clip) { return dynamic_cast<const QMClipFile*>(clip) != nullptr; }

const QMClip* OneSelectedBinClip(QMProject& project, const QMSelectionViewState& v, const QMCurrentSelectionProfile& p) {
  // Both counts must be 1: the first rules out several items, the second rules out a single
  // selected folder.
  if (p.iSelectedInProjectWindow != 1 || p.iSelectedClipsProjectWindow != 1) return nullptr;
  for (const QMHandle& item : v.binSelection)
    if (const QMClip* clip = project.GetProjectClip(item.handle)) return clip;
  return nullptr;
}

// The main track clip alone (with its linked partner when it has one) shows a file.
bool IsMainTrackClipAFileAlone(QMProject& project) {
  // The current sequence is dereferenced unchecked, here and in the other rules that use it, so
  // the project must have one.
  QMSequence& sequence = *project.GetSequence();
  const QMTrackClip* trackClip = sequence.GetTrackClip(sequence.GetMainSelection());
  // Track number 0 means the clip lies on no track of this sequence.
  if (trackClip == nullptr || sequence.GetTrackForClip(trackClip->handle) == 0) return false;
  if (!IsFileClip(project.GetProjectClip(trackClip->shownClip))) return false;
  // A clip with a linked partner needs two selected clips, one without needs exactly one. So a
  // linked video with its sound selected passes with 2, while the same video plus two other clips
  // gives 3 and fails.
  return sequence.GetSelectedClipsSize() == (trackClip->GetLinkedClip() != 0 ? 2u : 1u);
}

// The number picks the preview: 1 is used for the clip preview and 2 for the sequence preview,
// giving keys such as "PreviewShowPrevNext1". The name takes 19 characters, so even the longest
// int fits into 32 bytes with the terminator.
bool SettingPrevNext(int preview) {
  char key[32];
  snprintf(key, sizeof key, "PreviewShowPrevNext%i", preview);
  return LUserSettingGet<bool>("Settings", key, false);
}

// Lays down a range for the shown clip, then refines single items, so later lines must stay later.
// While the clip plays, 1216 is the one item of 1216 to 1225 that can remain usable.
void ApplyClipPreviewStates(QMProject& project, const QMSelectionViewState& v, QMMenuStateTarget& t) {
  const int type = ActiveClipType(project, v);
  // Asks for the previewed clip itself, whereas the type above follows a track clip to what it
  // shows. The two can differ when that shown clip is not found: this is true and the type is 0.
  const bool shows = project.GetClip(v.previewClip) != nullptr;
  const bool playing = v.clipPlaying;
  EnableRange(t, 1216, 1225, shows);
  t.EnableMenuItem(1226, shows && v.previewCanZoomIn);
  t.EnableMenuItem(1227, shows && v.previewZoomedIn);
  t.EnableMenuItem(1228, shows && v.previewZoomedIn);
  t.EnableMenuItem(1221, type != 0 && type != kQMClipSound && !playing);
  t.CheckMenuItem(1221, type != kQMClipSound && SettingPrevNext(1));
  // Marking needs material with a running time of its own kind: video, sound or a sequence. Other
  // clip types leave 1222 and 1223 off although the range above enabled them.
  const bool markable = type == kQMClipVideo || type == kQMClipSound || type == kQMClipSequence;
  t.EnableMenuItem(1222, markable && !playing);
  t.EnableMenuItem(1223, markable && !playing);
  // Has to follow the single rules above, or it would be undone by them. The zoom items 1226 to
  // 1228 lie outside the range and stay usable during playback.
  if (playing) EnableRange(t, 1217, 1225, false);
  // Only a clip that is shown can be stepped through.
  const bool forward = shows && !playing && !v.previewAtEnd;
  // Position 0 is the start, so there is nothing to step back to. A paused clip at 0 that is not
  // at its end has 1217 and 1220 on, 1218 and 1219 off.
  const bool backward = shows && !playing && v.previewPosition != 0;
  t.EnableMenuItem(1217, forward);
  t.EnableMenuItem(1220, forward);
  t.EnableMenuItem(1218, backward);
  t.EnableMenuItem(1219, backward);
}

// Each check is joined with the condition that enables its item, so an item that does not apply is
// shown unchecked and keeps no mark from the track selected before.
void ApplyTrackStates(const QMCurrentSelectionProfile& p, QMMenuStateTarget& t) {
  t.EnableMenuItem(1300, p.bEnableTrackHide);
  t.CheckMenuItem(1300, p.bEnableTrackHide && p.bIsTrackVisible);
  t.EnableMenuItem(1308, p.bEnableTrackSolo);
  t.CheckMenuItem(1308, p.bEnableTrackSolo && p.bIsTrackSolo);
  t.EnableMenuItem(1301, p.bEnableTrackSelected);
  t.CheckMenuItem(1301, p.bEnableTrackSelected && p.bIsTrackLocked);
  t.EnableMenuItem(1302, p.bEnableTrackSelected);
  t.CheckMenuItem(1302, p.bEnableTrackSelected && p.bIsTrackCollapsed);
  // A locked track can still be unlocked or collapsed through 1301 and 1302, but 1303 and 1306 are
  // refused. For 1306 this is the same condition as in QMIsDeleteMenuItemEnabled; keep the two
  // alike.
  t.EnableMenuItem(1303, p.bEnableTrackSelected && !p.bIsTrackLocked);
  t.EnableMenuItem(1306, p.bEnableTrackSelected && !p.bIsTrackLocked);
  t.EnableMenuItem(1304, p.bEnableTrackMoveUp);
  t.EnableMenuItem(1305, p.bEnableTrackMoveDown);
  // An audio track's visible flag means audible.
  t.EnableMenuItem(1307, p.bEnableTrackMute);
  // Inverted on purpose of that flag: an audio track whose output is off reads as not visible and
  // gets the check.
  t.CheckMenuItem(1307, p.bEnableTrackMute && !p.bIsTrackVisible);
}

void ApplySequenceStates(QMProject& project, const QMSelectionViewState& v, const QMCurrentSelectionProfile& p,
                         QMMenuStateTarget& t) {
  QMSequence& sequence = *project.GetSequence();
  const bool playing = v.sequencePlaying;
  const bool hasClips = p.iSequenceTotalTrackClips > 0;
  EnableRange(t, 1407, 1413, p.bSequenceClipsSelectedOnNonLockedTracks);
  // Within this range only 1414 and 1420 keep the value given here; the others are set again
  // further down. That is why 1420 stays on during playback.
  EnableRange(t, 1414, 1423, hasClips);
  t.EnableMenuItem(1408, p.bSequenceClipsSelectedOnNonLockedTracks && !playing);
  const bool editable = hasClips && !playing;
  // Each of these three commands looks at its own set of tracks: 1409 at all, 1411 at the sound
  // tracks, 1410 at the video tracks. One unlocked track of the set is enough.
  t.EnableMenuItem(1409, editable && !sequence.AreAllTracksLocked());
  t.EnableToolBarItem(1409, editable && !sequence.AreAllTracksLocked());
  t.EnableMenuItem(1411, editable && !sequence.AreAllSoundTracksLocked());
  t.EnableMenuItem(1410, editable && !sequence.AreAllVideoTracksLocked());
  // Does not look at locks, so 1402 stays on with every track locked.
  t.EnableMenuItem(1402, editable);
  t.EnableToolBarItem(1402, editable);
  // A linked pair counts as two clips and qualifies, but one selected clip on a locked track is
  // enough to refuse.
  const bool several = p.iSequenceSelectedClips >= 2 && !p.bIsSelectedClipLocked;
  t.EnableMenuItem(1412, several);
  t.EnableMenuItem(1413, several);
  t.EnableMenuItem(1407, p.bEnableSequenceRemoveEffects);
  t.EnableMenuItem(1419, !playing);
  t.CheckMenuItem(1419, SettingPrevNext(2));
  if (playing) EnableRange(t, 1415, 1419, false);
  const bool empty = sequence.IsEmpty();
  // The storyboard has no time scale, so the zoom items are off there whatever the timeline last
  // reported.
  if (v.IsStoryboard()) {
    EnableRange(t, 1421, 1423, false);
  } else {
    t.EnableMenuItem(1421, v.timelineCanZoomIn && !empty);
    t.EnableMenuItem(1422, v.timelineZoomedIn);
    // Off once the view already ends at the sequence's full duration, when there is nothing left
    // to fit.
    t.EnableMenuItem(1423, !empty && v.timelineViewEnd != sequence.GetMaxDuration(false));
  }
  // These two lists depend on the reported play position and not on the clip count, and they
  // replace what the range calls gave 1415 to 1418.
  for (int id : {1415, 1434, 1418}) t.EnableMenuItem(id, !playing && !v.sequenceAtEnd);
  for (int id : {1416, 1445, 1417}) t.EnableMenuItem(id, !playing && !v.sequenceAtStart);
  // Asks about the whole project, so 1424 can be usable while the current sequence is empty.
  const bool projectHasClips = !project.IsEmpty();
  t.EnableMenuItem(1424, projectHasClips);
  EnableToolBarItems(t, {2208, 2014}, projectHasClips);
  const bool playable = !playing && !p.bIsSequenceEmpty;
  EnableToolBarItems(t, {2207, 2206, 2004, 2013}, playable);
  t.EnableMenuItem(1433, playable);
  t.EnableMenuItem(1800, playable);
  t.SetToolBarItemCheck(2308, LUserSettingGet<bool>("Settings", "AudioScrubbing", false));
  // Only the enable state is set here; which snapshot size is checked comes from
  // QMApplySnapshotMarks.
  EnableRange(t, 1258, 1265, playable);
}

}  // namespace

bool QMIsDeleteMenuItemEnabled(int id, const QMCurrentSelectionProfile& p, const QMSelectionViewState& v) {
  // One locked clip in the selection blocks deleting the rest as well.
  const bool sequenceClips = p.bSequenceClipsSelectedOnNonLockedTracks && !p.bIsSelectedClipLocked;
  switch (id) {
    case 1109:
    case 2102:
    case 2202:
    case 2307:
      // Focus anywhere but in the sequence window is treated as the bins, where any selected item,
      // clip or folder, will do.
      if (!p.bIsSequenceWindowFocused) return p.iSelectedInProjectWindow > 0;
      // A marked region is enough without a selected clip, and is not held back by a lock.
      return v.sequenceMarkedRegion || sequenceClips;
    case 1105:
      // The plain delete ignores a marked region and is refused on the storyboard, so with a
      // region and no selected clip 1109 is on while 1105 is off.
      return p.bIsSequenceWindowFocused && !v.IsStoryboard() && sequenceClips;
    case 1306:
      return p.bEnableTrackSelected && !p.bIsTrackLocked;
    default:
      return false;
  }
}

bool QMIsClipPropertiesEnabled(QMProject& project, const QMSelectionViewState& v) {
  int selected = 0;
  // Handles that resolve to neither a clip nor a folder are not counted, so a leftover handle does
  // not spoil a single selection.
  for (const QMHandle& item : v.binSelection)
    if (project.GetProjectClip(item.handle) != nullptr || project.GetFolder(item.handle) != nullptr) ++selected;
  if (selected == 1) return true;
  QMSequence& sequence = *project.GetSequence();
  // Reached with no bin item or with several; two selected bin clips still give true if the
  // sequence has a main selection.
  return sequence.GetTrackClip(sequence.GetMainSelection()) != nullptr;
}

void QMApplyTransitionMenus(QMProject& project, QMMenuStateTarget& t) {
  QMSequence& sequence = *project.GetSequence();
  const QMTrackClip* clip = sequence.GetTrackClip(sequence.GetMainSelection());
  const QMTrack* track = clip != nullptr ? sequence.GetTrack(sequence.GetTrackForClip(clip->handle)) : nullptr;
  // A track can only be found through a clip, so when this holds the clip is not null either and
  // may be read below.
  const bool allowed = track != nullptr && !track->locked && track->type == kQMTrackVideo;
  // Remains 0 when transitions are not allowed, even if the clip has one. Then 1701 is checked but
  // disabled.
  int type = 0;
  if (allowed && clip->transition != 0)
    if (const QMTransitionBase* transition = track->GetTransition(clip->transition)) type = transition->GetType();
  EnableRange(t, 1701, 1745, allowed);
  t.EnableMenuItem(1799, allowed && type != 0);
  // The type is the offset from 1701: type 0 checks 1701, type 2 checks 1703, and 44 is the last
  // with an item.
  for (int i = 0; i <= 44; ++i) t.CheckMenuItem(1701 + i, i == type);
}

void QMApplySnapshotMarks(QMMenuStateTarget& t) {
  // The place in this table is the offset from 1251 and from 1258. The last entry is no real size
  // but the place for any size not listed.
  static constexpr int kSizes[7][2] = {{3840, 2160}, {1920, 1080}, {1280, 720}, {1024, 576},
                                       {640, 480},   {768, 576},   {0, 0}};
  const int width = LUserSettingGet<int>("Snapshots", "Width", 1920);
  const int height = LUserSettingGet<int>("Snapshots", "Height", 1080);
  // Starts at the last entry, so a size without a match ends there: 1000 by 1000 checks 1257 and
  // 1264, while 640 by 480 is entry 4 and checks 1255 and 1262.
  int match = 6;
  for (int i = 0; i < 7; ++i) {
    t.CheckMenuItem(1251 + i, false);
    t.CheckMenuItem(1258 + i, false);
    if (kSizes[i][0] == width && kSizes[i][1] == height && match == 6) match = i;
  }
  // Set after the loop, which clears all fourteen items, so exactly one in each group ends up
  // checked.
  t.CheckMenuItem(1251 + match, true);
  t.CheckMenuItem(1258 + match, true);
}

// Runs before the states when the menus open, because it can insert 1105, whose enable state is
// given afterwards by QMApplyMenuStates.
void QMApplyMenuTexts(const QMMenuStateInput& in, QMMenuStateTarget& t) {
  QMProject& project = in.project;
  const QMSelectionViewState& v = in.views;
  const QMCurrentSelectionProfile& p = in.profile;
  t.EnableMenuItem(1005, !project.IsEmpty());

  LStringLongTemplate<char> text;
  char item[260];
  // The one text buffer serves undo and redo in turn. If there is no redo it still holds the undo
  // text, so the same CanRedo test must also choose the fixed word.
  if (project.CanUndo(1)) project.GetUndoMenuText(text);
  LUTF8CopyCut(item, project.CanUndo(1) ? text.GetString() : "Undo", sizeof item - 1);
  t.SetMenuItemText(1100, item);
  if (project.CanRedo(1)) project.GetRedoMenuText(text);
  LUTF8CopyCut(item, project.CanRedo(1) ? text.GetString() : "Redo", sizeof item - 1);
  t.SetMenuItemText(1101, item);

  const bool bins = p.bIsProjectWindowFocused;
  t.SetMenuItemText(1102, bins ? "Cut Clip(s)" : "Cut Clip(s) in Sequence");
  t.SetMenuItemText(1103, bins ? "Copy Clip(s)" : "Copy Clip(s) in Sequence");
  t.SetMenuItemText(1104, bins ? "Paste Clip(s)" : "Paste Clip(s) in Sequence (Insert)");

  // Removed on each opening before it may be inserted again, otherwise repeated openings would add
  // a second item.
  t.RemoveMenuItem(1105);
  if (bins) {
    // An empty selection has no folders either and so reads "Delete Clip(s)"; the folder wording
    // needs at least one folder and no clip beside it.
    const char* label = p.bFoldersAndClipsSelected              ? "Delete Clip(s) and Folder(s)"
                        : p.iSelectedFoldersProjectWindow == 0 ? "Delete Clip(s)"
                                                                : "Delete Folder(s)";
    t.SetMenuItemText(1109, label);
  } else {
    if (!v.IsStoryboard()) t.InsertMenuItem(1109, 1105, "Delete Clip(s) in Sequence");
    t.SetMenuItemText(1109, "Ripple Delete Clip(s) in Sequence");
  }
  t.SetMenuItemText(1106, bins ? "Select All" : "Select All Clip(s) in Sequence");

  t.SetMenuItemText(1238, p.ctSaveAudioFile == kQMClipVideo      ? "Save Linked Audio Clip as New File"
                          : p.ctSaveAudioFile == kQMClipSequence ? "Save Sequence Audio as New File"
                                                                 : "Save Audio Clip as New File");
  t.SetMenuItemText(1211, ActiveClipType(project, v) == kQMClipSequence ? "Duplicate Sequence" : "Duplicate Clip");
  // The menu item gets its state only here, when menus open. The toolbar button with the same id
  // follows every change in QMApplyMenuStates, by the same condition.
  t.EnableMenuItem(1212, !v.clipPlaying && p.bEnableSplitClip);

  EnableRange(t, 1501, 1545, p.bEnableVideoEffectButtons);
  t.EnableMenuItem(1500, p.bEnableVideoEffectButtons);
  t.EnableMenuItem(2559, p.bEnableVideoEffectButtons);
  EnableRange(t, 1602, 1616, p.bEnableSoundEffectButtons);
  t.EnableMenuItem(1600, p.bEnableSoundEffectButtons);
  t.EnableMenuItem(2560, p.bEnableSoundEffectButtons);

  t.EnableMenuItem(1910, v.binListView);
  EnableRange(t, 2150, 2160, v.binListView);

  t.SetMenuItemText(1904, v.binsDocked ? "UnDock Window" : "Dock Window");
  t.SetMenuItemText(1905, v.clipPreviewDocked ? "UnDock Window" : "Dock Window");
  t.SetMenuItemText(1906, v.sequencePreviewDocked ? "UnDock Window" : "Dock Window");
  // The check says the opposite of the setting: the default true leaves the item unchecked.
  t.CheckMenuItem(1911, !LUserSettingGet<bool>("Settings", "SingleClipPreview", true));
}

void QMApplyMenuStates(const QMMenuStateInput& in, QMMenuStateTarget& t) {
  QMProject& project = in.project;
  const QMSelectionViewState& v = in.views;
  const QMCurrentSelectionProfile& p = in.profile;

  EnableToolBarItems(t, {2001, 2100, 2200, 2304}, p.bEnableVideoEffectButtons);
  EnableToolBarItems(t, {2011, 2104, 2204, 2301, 2306}, p.bEnableSoundEffectButtons);
  t.EnableMenuItem(1100, project.CanUndo(1));
  t.EnableToolBarItem(1100, project.CanUndo(1));
  t.EnableMenuItem(1101, project.CanRedo(1));
  t.EnableToolBarItem(1101, project.CanRedo(1));
  t.EnableToolBarItem(2003, p.bEnableTransitions);
  QMApplyTransitionMenus(project, t);
  t.EnableToolBarItem(1212, !v.clipPlaying && p.bEnableSplitClip);

  // The focus decides which selection counts, so clips selected in the sequence do not enable Cut
  // while the focused bins have nothing selected.
  const bool cutCopy = p.bIsProjectWindowFocused
                           ? p.iSelectedInProjectWindow > 0
                           : p.bEnableCutCopyClip || p.bSequenceClipsSelectedOnNonLockedTracks;
  t.EnableMenuItem(1102, cutCopy);
  t.EnableMenuItem(1103, cutCopy);
  t.EnableMenuItem(1104, p.bEnablePasteClip || p.bEnablePasteSequenceInsert);
  t.EnableMenuItem(1110, p.bEnablePasteSequenceOverwrite);
  t.EnableMenuItem(1111, p.bEnablePasteSequenceOverlay);
  t.EnableMenuItem(1105, QMIsDeleteMenuItemEnabled(1105, p, v));
  t.EnableMenuItem(1109, QMIsDeleteMenuItemEnabled(1109, p, v));
  t.EnableToolBarItem(1109, QMIsDeleteMenuItemEnabled(1109, p, v));

  t.EnableMenuItem(1214, p.iSelectedInProjectWindow == 1);
  const QMClip* binClip = OneSelectedBinClip(project, v, p);
  // 1246 takes its file from the bins or from the timeline, 1247 from the bins alone. With just a
  // linked pair selected on the timeline, the first is on and the second off.
  t.EnableMenuItem(1246, IsFileClip(binClip) || IsMainTrackClipAFileAlone(project));
  t.EnableMenuItem(1247, IsFileClip(binClip));
  t.EnableMenuItem(1238, p.bEnableSaveAudioFile);
  t.EnableMenuItem(1239, p.bEnableAudioUnlink);
  t.EnableMenuItem(1240, p.bEnableAudioRestore);
  for (int id : {1241, 1229, 1230, 1231, 1232}) t.EnableMenuItem(id, p.bEnableAddToSequence);
  t.EnableMenuItem(1211, v.saveAsNewClipEnabled);
  t.EnableMenuItem(1213, QMIsClipPropertiesEnabled(project, v));
  t.EnableMenuItem(1236, v.newFolderEnabled);
  t.EnableMenuItem(1215, p.bEnableClipRemoveEffects);
  t.EnableMenuItem(1235, p.bEnableDeleteBin);
  t.EnableToolBarItem(1235, p.bEnableDeleteBin);

  ApplyClipPreviewStates(project, v, t);
  ApplyTrackStates(p, t);

  t.CheckMenuItem(1900, v.binListView);
  t.CheckMenuItem(1901, !v.binListView);
  t.EnableMenuItem(1006, p.bEnablePreview);
  t.EnableToolBarItem(1006, p.bEnablePreview);

  ApplySequenceStates(project, v, p, t);

  const int activeType = ActiveClipType(project, v);
  // Sound has no picture to take and type 0 means nothing is shown, so both leave the snapshot
  // sizes off.
  EnableRange(t, 1251, 1257, !v.clipPlaying && activeType != kQMClipSound && activeType != 0);
  QMApplySnapshotMarks(t);
  t.EnableToolBarItem(2103, v.binListView);
  t.EnableMenuItem(1425, p.bEnablePreview);
  for (int id : {2102, 2202, 2307}) t.EnableToolBarItem(id, QMIsDeleteMenuItemEnabled(id, p, v));
}

void QMUpdateToolbarAndMenu(QMProject& project, const QMSelectionViewState& views, bool withMenus,
                            QMCurrentSelectionProfile& profile, QMMenuStateTarget& target) {
  // Leaves before the profile is touched, so during loading both the profile and the menus keep
  // their earlier state.
  if (project.IsLoading()) return;
  // A null result means no new wording, and 1407 keeps the text it has.
  if (const char* text = QMUpdateSelectionProfile(project, views, profile)) target.SetMenuItemText(1407, text);
  const QMMenuStateInput input{project, views, profile};
  if (withMenus) QMApplyMenuTexts(input, target);
  QMApplyMenuStates(input, target);
}

QMControlsLayout QMApplyEnableControls(QMProject& project, const QMSelectionViewState& v, int toolbarTab,
                                       QMMenuStateTarget& t) {
  t.EnableMenuItem(1002, project.IsDirty());
  const bool dateSetting = LUserSettingGet<bool>("MainWindow", "ColumnDate", false);
  const bool notesSetting = LUserSettingGet<bool>("MainWindow", "ColumnNotes", false);
  t.CheckMenuItem(1902, dateSetting);
  t.CheckMenuItem(1903, notesSetting);
  t.EnableMenuItem(1902, v.binListView);
  t.EnableMenuItem(1903, v.binListView);

  const bool storyboard = v.IsStoryboard();
  t.CheckMenuItem(1907, storyboard);
  t.CheckMenuItem(1908, !storyboard);
  // Run after every command: the settings file is rewritten only when the mode changed.
  if (LUserSettingGet<bool>("MainWindow_Tabs", "StoryboardMode", !storyboard) != storyboard)
    LUserSettingSet<bool>("MainWindow_Tabs", "StoryboardMode", storyboard);

  // The tab picks columns and view mode together: Sequence hides both columns and asks for 1,
  // Audio shows both with 2, Clips shows both with 0. Home, Export and unknown tabs follow the
  // settings with 0.
  QMControlsLayout layout;
  switch (toolbarTab) {
    case kSequenceTab:
      layout = {false, false, 1, false};
      break;
    case kAudioTab:
      layout = {true, true, 2, false};
      break;
    case kClipsTab:
      layout = {true, true, 0, false};
      break;
    case kHomeTab:
    case kExportTab:
    default:
      layout = {dateSetting, notesSetting, 0, false};
      break;
  }
  // An open storyboard wins over the tab, so the Audio tab gives 3 and not 2.
  if (storyboard) layout.sequenceViewMode = kStoryboardMode;
  // Example: with the date column at 3 and sorting by 3, the Sequence tab hides dates and this
  // becomes true.
  layout.resortByFirstColumn = (v.binSortColumn == v.binDateColumn && !layout.dateShown) ||
                               (v.binSortColumn == v.binNotesColumn && !layout.notesShown);
  // A negative sort column could equal a date or notes column that is negative too, which must not
  // start a sort.
  if (v.binSortColumn < 0) layout.resortByFirstColumn = false;
  return layout;
}
