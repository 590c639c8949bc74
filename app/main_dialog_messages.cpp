// The messages the main window's children send it: the sequence window for its tracks and
// timeline, the preview tab bar, the preview panes, dialogs and the clip bins. The values
// are pointer-sized; a query writes its answer through the first value, and only when the
// message was sent, since the sender of a posted one is no longer waiting for it.
#include <cstring>

#include "app/main_dialog.h"
#include "platform/ui/window.h"
#include "project/project.h"
#include "project/project_data.h"
#include "project/sequence.h"
#include "project/track_clip.h"

namespace {


// Routes each numbered message to the handler object or to a method of the window.
// EvInterWinMessage drops queries that were posted, then offers the message to the sequence, bins
// and preview tables in that order until one returns true. A table returns true for an id it knows
// even when the case had nothing to do, so a later table never sees that id. The two values carry
// plain numbers, handles or addresses depending on the id, and the small helpers here unpack them.
// Cases that receive an address read it before they return.
bool IsQuery(int id) {
  switch (id) {
    // Each id listed here has a case that writes through its first value. A new case that does so
    // belongs here as well, or a posted message would make it write to an address whose owner has
    // moved on.
    case 43: case 44: case 45: case 1033: case 1035: case 4045:
    case 4048: case 4077: case 4084: case 4085: return true;
    default:
      return false;
  }
}

// Writes exactly one byte, 0 or 1, so the sender's cell needs no more than that. A zero address
// means that nobody wants the answer.
void Answer(intptr_t cell, bool value) {
  if (cell != 0)
    *reinterpret_cast<uint8_t*>(cell) = value ? 1 : 0;
}

// A drop record: its second and third 32-bit words are the track and the time.
void ReadDropRecord(intptr_t record, uint32_t& track, int32_t& time) {
  // Zeroed first, so a missing record yields track 0 and time 0. A record that is given must be at
  // least 12 bytes long, since all three words are copied.
  uint32_t words[3] = {};
  if (record != 0)
    memcpy(words, reinterpret_cast<const void*>(record), sizeof words);
  track = words[1];
  // The time is signed: a word of 0xFFFFFFFF becomes -1, not a huge time.
  time = static_cast<int32_t>(words[2]);
}

// Keeps the low 32 bits, which is where handles travel in a pointer-sized value; 0x100000005
// becomes 5.
uint32_t U(intptr_t value) { return static_cast<uint32_t>(value); }

// The clip buttons of the track view and the storyboard send the pressed clip's address, not its handle; the send is
// synchronous, so the clip is still there to read.
uint32_t PressedTrackClip(intptr_t address) {
  const auto* clip = reinterpret_cast<const QMTrackClip*>(address);
  // Handle 0 stands for no clip, so a null address can go through the same path as a real one.
  return clip == nullptr ? 0 : clip->handle;
}

}  // namespace

// Entry point for the children's messages. It can be entered again while a handler runs, because
// handlers may cause further messages; the saved command number lives on the stack, so each level
// puts back what it found.
void MainDialog::EvInterWinMessage(int id, intptr_t a, intptr_t b) {
  // Returns before dispatching_ is touched, so there is nothing to restore on this path.
  if (IsQuery(id) && LWindow::IsHandlingPostedMessage())
    return;
  // A panel's report that arrives while a command runs is not the user's choice: a handler
  // it reaches that is not built yet says nothing (the command itself may have worked).
  const int command = dispatching_;
  // While command 1100 runs, for example, dispatching_ goes from 1100 to 0 for the message and
  // back to 1100 afterwards. A nested message finds 0 and restores 0.
  dispatching_ = 0;
  // The preview table comes last and its result is not used, so an id that no table knows is
  // silently ignored.
  if (!DispatchMessageSequence(id, a, b) && !DispatchMessageBins(id, a, b))
    DispatchMessagePreview(id, a, b);
  dispatching_ = command;
}

// The bins' "Video Effects..." and "Audio Effects..." open the effects list of that kind
// for the clip (its linked partner for the other kind).
void MainDialog::EffectsListForProjectClip(uint32_t handle, bool linked) {
  QMProject& project = *data_.GetProject();
  const QMClip* clip = project.GetProjectClip(handle);
  if (clip == nullptr)
    return;
  if (!linked) {
    // The second argument is false for a sound clip and true for every other type, so it names the
    // picture or the sound list.
    CmEffectPopupWindow(0, clip->GetType() != kQMClipSound, handle);
    return;
  }
  // The partner must be recorded and also still exist in the project; a handle left from a removed
  // clip opens nothing.
  if (clip->GetLinkedClip() == 0 || project.GetClip(clip->GetLinkedClip()) == nullptr)
    return;
  // The test is reversed because the list is for the partner: from a video clip the flag is false,
  // from a sound clip it is true.
  CmEffectPopupWindow(0, clip->GetType() == kQMClipSound, clip->GetLinkedClip());
}

// Handles the ids of the sequence window, its tracks and its timeline. It goes first, so an id
// added here hides the same id in the other two tables.
bool MainDialog::DispatchMessageSequence(int id, intptr_t a, intptr_t b) {
  QMMainDialogHandlers& h = *handlers_;
  QMProject& project = *data_.GetProject();
  switch (id) {
    case 1:
      // Cleared before the handler runs, so that whatever the handler sets off already finds the
      // drag over.
      dragOverTracks_ = false;
      h.EvMoveClipsEnd(b, a);
      return true;
    case 2: {
      const uint32_t handle = PressedTrackClip(a);
      const QMClip* clip = project.GetClip(handle);
      // The type check has to come before the cast below, because only a track clip has a
      // shownClip.
      if (handle == 0 || clip == nullptr || clip->GetType() != kQMClipTrackClip)
        return true;
      const QMClip* shown =
          project.GetProjectClip(static_cast<const QMTrackClip*>(clip)->shownClip);
      // A shown clip that can't be found counts as a picture, so the dialog still opens; only a
      // known sound clip selects the audio side.
      h.CmEffectsDialog(shown == nullptr || shown->GetType() != kQMClipSound, handle);
      return true;
    }
    case 3: h.EvTrackClipTransition(PressedTrackClip(a)); return true;
    case 4: h.EvClipVolume(PressedTrackClip(a), true); return true;
    case 5: h.EvResizeClipsEndSequence(true, a); return true;
    case 6: h.EvResizeClipsEndSequence(false, a); return true;
    case 7: h.EvToggleTrackOutput(U(a)); return true;
    case 8: h.EvToggleTrackLocked(U(a)); return true;
    case 9: h.EvToggleTrackCollapsed(U(a)); return true;
    case 10: h.EvChangeTrackVolume(U(a), static_cast<int>(b)); return true;
    case 11: h.EvChangeTrackPan(U(a), static_cast<int>(b)); return true;
    case 12: h.EvResizeClipsProgressSequence(true, a); return true;
    case 13: h.EvResizeClipsProgressSequence(false, a); return true;
    case 14: h.EvMoveClipsProgress(a, b); return true;
    case 15:
    case 16: {
      dragOverTracks_ = false;
      uint32_t track = 0;
      int32_t time = 0;
      ReadDropRecord(a, track, time);
      // Both kinds of drop share the record, but clips go to the handler object while files go to
      // the window, with the second value passed along.
      if (id == 15)
        h.EvDropClipsToTrack(track, time, nullptr);
      else
        EvDropFilesToTrack(track, time, b);
      return true;
    }
    case 17: h.EvDragClipsOverTrack(a, b); return true;
    case 18: h.EvSelectedTrackClipEffect(false); return true;
    case 19: h.EvDeleteSelectedTrackClips(false); return true;
    case 20: h.EvTrackClipSelection(U(a)); return true;
    case 21: h.EvSelectedTrackClipUnlink(); return true;
    case 22: EvSelectedTrackRightClick(a, b); return true;
    case 23: h.EvMoveClipsBegin(static_cast<int>(a)); return true;
    case 24: h.EvResizeClipsBeginSequence(true, a); return true;
    case 25: h.EvResizeClipsBeginSequence(false, a); return true;
    case 26: sequenceViews_->Redraw(); return true;
    case 28: h.EvTrackMoveUp(U(a), static_cast<int>(b)); return true;
    case 29: h.EvTrackMoveDown(U(a), static_cast<int>(b)); return true;
    case 30: h.EvDeleteTrack(static_cast<int64_t>(a)); return true;
    case 31: h.EvCloseTrackGap(U(a), b); return true;
    case 32: UpdateGUI(); return true;
    case 33: h.EvTrackClipDuration(PressedTrackClip(a)); return true;
    case 34: EvSequenceModeTimeline(); return true;
    case 35: EvSequenceModeStoryboard(); return true;
    case 36: h.EvClipProperties(U(a)); return true;
    case 37: h.EvTrackMuteToggle(U(a)); return true;
    // Set while something dragged from outside is over the tracks, so that no menu opens
    // under it; every end of such a drag (a drop, a refused drop, a leave, a move's end or
    // cancel) clears it.
    case 38: dragOverTracks_ = true; return true;
    case 39: h.EvSeqencePan(a, b); return true;
    case 40: h.EvCloseSequenceGap(a); return true;
    case 41: h.EvTrackClipTransitionDuration(PressedTrackClip(a)); return true;
    case 42: h.EvToggleTrackSolo(U(a)); return true;
    // The ids 43, 44 and 45 ask about modes 0, 2 and 1, which is not a straight count. Ids 46, 47
    // and 48 paste in the same order, so a change to one trio must be made to the other for the
    // question and the paste to agree.
    case 43: Answer(a, h.QyCanPasteInSequence(0)); return true;
    case 44: Answer(a, h.QyCanPasteInSequence(2)); return true;
    case 45: Answer(a, h.QyCanPasteInSequence(1)); return true;
    case 46: h.CmPasteInSequence(0); return true;
    case 47: h.CmPasteInSequence(2); return true;
    case 48: h.CmPasteInSequence(1); return true;
    // Remembers the track for a later paste until message 50 sets it back to 0, meaning no track.
    case 49: pasteTargetTrack_ = U(a); return true;
    case 50: pasteTargetTrack_ = 0; return true;
    case 51:
      dragOverTracks_ = false;
      h.EvMoveClipsCancel();
      return true;
    case 52: h.EvChangeTrackVolumeFinished(U(a), static_cast<int>(b)); return true;
    case 53: h.EvChangeTrackPanFinished(U(a), static_cast<int>(b)); return true;
    case 54: EvTrackClipDoubleClick(U(a)); return true;
    case 55: h.EvTrackClipFadeIn(PressedTrackClip(a)); return true;
    case 56: h.EvTransitionDurationChanged(U(a), static_cast<int>(b)); return true;
    case 57: h.EvTrackClipFadeInDurationChanged(U(a), static_cast<int>(b)); return true;
    case 58:
      dragOverTracks_ = false;
      h.EvDragClipsOverTrackEnd();
      return true;
    case 75:
      sequencePreview_->StartAutoScroll();
      UpdateToolbarAndMenu(false);
      return true;
    case 76: h.EvSequenceRegionSelectionChanged(); return true;
    // The two ids end differently but share the last step. Id 77 stops the automatic scroll and
    // refreshes the toolbar, while id 80 only drops the cursor.
    case 77: case 80:
      if (id == 77) {
        sequencePreview_->StopAutoScroll();
        UpdateToolbarAndMenu(false);
      } else {
        sequencePreview_->TimelineCursorDrop();
      }
      // Tested after the calls above, so it sees the playback state they left. The storyboard and
      // a running playback both leave the cursor tool alone.
      if (!sequenceViews_->IsStoryboard() && !sequencePreview_->IsPlayback())
        sequenceViews_->ShowCursorTool();
      return true;
    case 78: sequencePreview_->TimelineCursorDrag(); return true;
    case 79: case 3000: h.EvSequenceTimelinePositionChanged(); return true;
    case 82: EvSelectedSequenceRegionRightClick(); return true;
    case 83: h.EvSequenceBookmarksChanged(); return true;
    case 90: h.PrepareUndo(a != 0 ? reinterpret_cast<const char*>(a) : ""); return true;
    case 101:
    case 102: {
      // A reference to the holder, not to the panel, because docking is a matter of the holder. A
      // pane that is already floating is left as it is.
      PreviewHolder& pane = id == 101 ? clipPreview_ : sequencePreview_;
      if (pane.IsDocked())
        pane.UnDock();
      return true;
    }
    case 103: EvPreviewStatusChanged(static_cast<int>(a)); return true;
    case 201: h.CmDelete(false); return true;
    case 1101: h.EvDragClipsScrollViewRegion(a); return true;
    // The volume travels as a whole number of hundredths: 75 becomes 0.75 and 150 becomes 1.5.
    // Dividing by an integer 100 would turn 75 into 0.
    case 2000: h.EvTrackClipVolumeChanged(U(a), static_cast<double>(b) / 100.0); return true;
    // Only the value 1 counts as muted; other nonzero values do not.
    case 2001: h.EvTrackClipMuted(U(a), b == 1); return true;
    case 2007: h.EvTrackSelect(U(a)); return true;
    // Only the third word is used, but the record must still hold all three. A null address does
    // nothing and still counts as handled.
    case 2015: {
      uint32_t words[3] = {};
      if (a == 0)
        return true;
      memcpy(words, reinterpret_cast<const void*>(a), sizeof words);
      h.EvTrackRename(words[2]);
      return true;
    }
    case 2018: EvSequenceTimelineRightClick(); return true;
    case 3001: h.EvSequenceTimelineViewRegionChanged(); return true;
    case 9000: EvChangeFocusedWindow(reinterpret_cast<const QMFocusWindowBase*>(a)); return true;
    default:
      return false;
  }
}

// Handles the ids of the clip bins and of dialogs that add or change project clips. Where a
// message names no clip, the case reads the bins' selection at the moment it arrives.
bool MainDialog::DispatchMessageBins(int id, intptr_t a, intptr_t b) {
  QMMainDialogHandlers& h = *handlers_;
  QMProject& project = *data_.GetProject();
  switch (id) {
    case 994: CmSelectClipFromFindClipsDialog(U(a)); return true;
    case 995: clipPreview_->ReloadActiveClip(); return true;
    case 996: EvAddNarrationClip(a); return true;
    case 998: EvAddRecordedAudioFile(reinterpret_cast<const char*>(a), b); return true;
    case 1000: CmAddFiles(); return true;
    case 1001: CmAdd3DFile(); return true;
    case 1002: h.CmAddText(); return true;
    case 1003: CmAddBlank(); return true;
    case 1004: CmAddOrvaneLib(); return true;
    case 1005: CmAddCDAudio(); return true;
    case 1008: h.EvAddSelectedClipsToSequence(static_cast<int>(a)); return true;
    case 1009: EvClipsAdded(); return true;
    case 1010: EvDropFiles(a); return true;
    case 1011: h.EvRemoveItems(); return true;
    case 1013: EffectsListForProjectClip(U(a), false); return true;
    case 1014: EffectsListForProjectClip(U(a), true); return true;
    case 1015: EvProjectClipSelectionCleared(); return true;
    case 1016: EvProjectClipSelected(U(a)); return true;
    case 1017: EvSequenceOpened(U(a)); return true;
    case 1018: EvUpdateSequenceTabs(); return true;
    // Three senders need the same light refresh, which leaves the Bookmark and Move to Bin
    // submenus alone.
    case 1019: case 1034: case 4049: UpdateToolbarAndMenu(false); return true;
    case 1020: h.EvClipProperties(U(a)); return true;
    case 1021: EvClipListItemChanged(U(a)); return true;
    case 1023: h.CmMoveToFolder(static_cast<int>(a)); return true;
    case 1024: h.MoveToFolder(a, b); return true;
    case 1025: h.EvJumpToClipInSequence(static_cast<int>(a), U(b)); return true;
    case 1027: h.EvClipSpeedChange(U(a)); return true;
    case 1028: h.EvClipRemoveEffectsAndTransitions(U(a)); return true;
    case 1029: h.EvClipVolume(U(a)); return true;
    case 1030:
      // Asks the clip preview only if it has been built; without it there is no active clip to
      // select.
      if (clipPreview_.HasInstances())
        bins_->SelectClip(clipPreview_->GetActiveClip(), false);
      return true;
    case 1032: CmSaveAudioFile(); return true;
    case 1033: {
      // The clip is in the second value because the first is the address for the answer.
      const uint32_t handle = U(b);
      const QMSequence* current = project.GetSequence();
      const QMClip* clip = project.GetProjectClip(handle);
      // Starts from yes, and three cases turn it to no: the handle is the current sequence itself,
      // it is a sequence with a duration of 0, or it is the clip now playing in the clip preview.
      // A handle that matches no project clip therefore still gets a yes, unless one of the other
      // two cases applies.
      bool can = true;
      if (current != nullptr && current->handle == handle)
        can = false;
      else if (clip != nullptr && clip->GetType() == kQMClipSequence &&
               static_cast<const QMSequence*>(clip)->GetDuration(true) == 0)
        can = false;
      else if (clipPreview_.HasInstances() && clipPreview_->IsPlayback() &&
               clipPreview_->GetActiveClip() == handle)
        can = false;
      Answer(a, can);
      return true;
    }
    case 1035: Answer(a, h.CanPasteInFolder(U(b))); return true;
    case 1036: h.CmCutCopyInProject(true); return true;
    case 1037: h.CmCutCopyInProject(false); return true;
    case 1038: h.CmPasteInProject(); return true;
    case 1039: RelayoutControls(*this); return true;
    case 1040: EvGetClipInfoTip(U(a)); return true;
    case 1041: CmAddImageSequence(); return true;
    case 1042: h.EvClipChangeFile(U(a)); return true;
    case 1043: CmAddClipArt(); return true;
    case 1044: CmTextToSpeech(); return true;
    case 1050: EvProjectClipDoubleClick(U(a)); return true;
    case 1051: {
      // The list is filled afresh for each message, so the rotation covers what is selected now,
      // not what was selected when the menu opened.
      QMHandleList items;
      bins_->GetSelectedItems(items, true);
      h.EvRotateClips(static_cast<int>(a), items);
      return true;
    }
    case 1052: {
      QMHandleList items;
      bins_->GetSelectedItems(items, true);
      // Needs exactly one item; an empty or multiple selection is ignored without a message.
      if (items.GetCount() == 1)
        h.CmReverseClip(items.begin()->handle);
      return true;
    }
    // Ids 1053 and 1054 differ only in the last flag, as 4080 and 4081 do for the clip preview.
    case 1053: h.EvForceAspectRatioProjectWindow(static_cast<int>(a), static_cast<int>(b), false); return true;
    case 1054: h.EvForceAspectRatioProjectWindow(static_cast<int>(a), static_cast<int>(b), true); return true;
    case 1055: h.EvFlipClipsProjectWindow(a != 0, b != 0); return true;
    case 1056: EvProjectClipSelectionAll(); return true;
    default:
      return false;
  }
}

// Handles the ids of the preview panes and their controls. Several of these can arrive when a pane
// has no instance, so cases that need its active clip check that first and use handle 0 otherwise.
bool MainDialog::DispatchMessagePreview(int id, intptr_t a, intptr_t b) {
  QMMainDialogHandlers& h = *handlers_;
  // The effects dialog keeps its own undo steps while it is open.
  const bool undo = !IsEffectsDialogOpen();
  switch (id) {
    case 4001: h.EvResizeClipsBegin(a != 0, true); return true;
    case 4002: h.EvResizeClipsProgressClipPreview(a != 0, b); return true;
    case 4004: h.EvResizeClipsEndClipPreview(a != 0, b); return true;
    case 4007: h.EvClipPreviewTimelineViewRegionChanged(a); return true;
    case 4008: h.EvChangeClipThumbPosition(U(a), static_cast<int>(b)); return true;
    case 4010: h.EvAddSelectedClipsToSequence(static_cast<int>(a)); return true;
    case 4011:
    case 4019: {
      // Both panes send the same pair of values, and the id alone tells which pane's active clip
      // is meant. Handle 0 goes to the handler when that pane has not been built.
      PreviewHolder& pane = id == 4011 ? clipPreview_ : sequencePreview_;
      h.EvClipPreviewSaveNewClip(pane.HasInstances() ? pane->GetActiveClip() : 0,
                                 static_cast<int>(a), static_cast<int>(b));
      return true;
    }
    case 4012: h.EvTextClipUpdated(U(a)); return true;
    case 4013: h.EvResizeSequenceBegin(); return true;
    case 4014: h.EvResizeSequenceProgress(a != 0, b); return true;
    case 4016: h.EvResizeSequenceEnd(a != 0); return true;
    case 4017: h.EvSequenceTimelinePositionChanged(a); return true;
    case 4018: h.EvSequenceTimelineViewRegionChanged(a, b); return true;
    case 4020: CmSnapshot(false); return true;
    case 4089: CmSnapshot(true); return true;
    case 4021: h.EvSplitAllTracks(); return true;
    case 4022: h.EvSplitVideoTrack(U(a)); return true;
    case 4023: h.EvSplitAudioTrack(U(a)); return true;
    case 4024: h.EvSplitClipsSelected(); return true;
    case 4025: h.EvClipChangeDuration(U(a), static_cast<int>(b)); return true;
    case 4026: h.EvTextClipAttributesChanging(a, b); return true;
    case 4027: h.EvTextClipAttributesFinishedChanging(a); return true;
    // The undo flag reaches the handler in three cases, 4029, 4030 and 4033. With the effects
    // dialog open it is false, so these edits add no undo step of their own beside the dialog's.
    case 4029: h.EvClearFadePoints(U(a), undo); return true;
    case 4030: h.EvUpdateSoundClip(U(a), b, undo); return true;
    case 4031: h.EvClipFadeIn(U(a)); return true;
    case 4032: h.EvClipFadeOut(U(a)); return true;
    case 4033: h.EvDeleteFadePoint(U(a), static_cast<int>(b), undo); return true;
    case 4034: {
      // Three 16-bit channels are read from the address, six bytes in all, in the order red,
      // green, blue. A null address leaves them at 0, which is black.
      uint16_t rgb[3] = {};
      if (b != 0)
        memcpy(rgb, reinterpret_cast<const void*>(b), sizeof rgb);
      h.EvClipSolidColorChanged(U(a), rgb[0], rgb[1], rgb[2]);
      return true;
    }
    case 4035: h.EvClipGradientColorChanged(a); return true;
    case 4036: h.EvClipColorModeChanged(U(a), b == 1); return true;
    case 4038: EvClipPreviewShowPrevNextChanged(static_cast<int>(a)); return true;
    case 4042: h.CmSequenceBookmarkAdd(); return true;
    case 4043: h.CmSequenceBookmarkEdit(); return true;
    case 4044: h.CmSequenceBookmarkRemove(); return true;
    case 4045: Answer(a, sequenceViews_->IsStoryboard()); return true;
    case 4046: EvClipPreviewPlayPause(static_cast<int>(a), b != 0); return true;
    case 4047:
      UpdateToolbarAndMenu(false);
      bins_->EnableControls();
      return true;
    case 4048:
      // Unlike the yes or no queries, this writes a whole pointer, so the sender must offer a cell
      // large enough for a MainDialog address.
      if (a != 0)
        *reinterpret_cast<MainDialog**>(a) = this;
      return true;
    case 4050: CmOpenFullscreenPreview(true); return true;
    case 4051: CmOpenFullscreenPreview(false); return true;
    case 4053: h.EvClipPreviewSplit(); return true;
    case 4064: h.CmEffectsDialog(a != 0, clipPreview_.HasInstances() ? clipPreview_->GetActiveClip() : 0); return true;
    case 4065: h.EvTextClipOffsetStartedChanging(); return true;
    case 4066:
    case 4067: {
      // Offsets have fractions, which the integer values would lose, so the sender passes the
      // addresses of two floats. Either address may be null, and that axis is then 0.
      float x = 0, y = 0;
      if (a != 0)
        memcpy(&x, reinterpret_cast<const void*>(a), sizeof x);
      if (b != 0)
        memcpy(&y, reinterpret_cast<const void*>(b), sizeof y);
      // The values are copied the same way for both ids; only the handler differs between a change
      // in progress and its end.
      if (id == 4066)
        h.EvTextClipOffsetChanging(x, y);
      else
        h.EvTextClipOffsetFinishedChanging(x, y);
      return true;
    }
    case 4068: sequenceViews_->RefreshLevels(); return true;
    case 4071:
      // A preview found no sound device: it plays on silently, and the user is told once.
      if (!noSoundOutputTold_) {
        noSoundOutputTold_ = true;
        StatusBarSetText("No sound device could be opened: the previews play without sound.", 0);
      }
      return true;
    case 4077: {
      platform::ui::Window* front = platform::ui::Window::GetFrontNonFloatingWindow();
      // The null check matters because two null pointers would compare equal and report the main
      // window as being in front.
      Answer(a, front != nullptr && front == GetWindowRef());
      return true;
    }
    case 4078: EvClipPreviewClipClosed(U(a)); return true;
    case 4079: h.EvRotateClip(U(a), static_cast<int>(b)); return true;
    case 4080: h.EvForceAspectRatioClipPreview(static_cast<int>(a), static_cast<int>(b), false); return true;
    case 4081: h.EvForceAspectRatioClipPreview(static_cast<int>(a), static_cast<int>(b), true); return true;
    case 4082: sequenceViews_->ZoomIn(); return true;
    case 4083: sequenceViews_->ZoomOut(); return true;
    case 4084: Answer(a, sequenceViews_->CanZoomIn()); return true;
    case 4085: {
      const int total = sequenceViews_->GetTotalSpan();
      // The same test as timelineZoomedIn in ReadSelectionViewState, so the preview's zoom button
      // and the menu agree as long as both are changed together. A total of 60000 with 60000
      // visible answers no, with 30000 visible yes.
      Answer(a, total >= 1 && sequenceViews_->GetVisibleSpan() < total);
      return true;
    }
    case 4086: h.CmNavigateToClipBoundary(false); return true;
    case 4087: h.CmNavigateToClipBoundary(true); return true;
    case 4088: h.EvFlipClipClipPreview(a != 0, b != 0); return true;
    case 4090: CmSettings(); return true;
    default:
      // 4005, 4006, 4009, 4028, 4037, 4041, 4052 and 4072 are taken and do nothing.
      return false;
  }
}

// One handle may name a clip or a folder, so the clips are searched first and the folders only
// when no clip matches. A handle that is neither leaves the current tip in place.
void MainDialog::EvGetClipInfoTip(uint32_t handle) {
  QMProject& project = *data_.GetProject();
  if (const QMClip* clip = project.GetProjectClip(handle))
    bins_->SetClipInfoTip(clip);
  else if (const QMFolder* folder = project.GetFolder(handle))
    bins_->SetFolderInfoTip(folder);
}
