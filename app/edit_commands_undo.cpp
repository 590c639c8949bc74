// The undo frame and the selection of the editing commands.
#include "app/edit_commands.h"

#include "project/folder.h"

QMEditCommands::QMEditCommands(QMEditCommandsHost& host) : host_(host), clipboard_(host.GetClipboardMarker()) {}

QMEditCommands::~QMEditCommands() = default;

// The autosave first: it holds the state before the edit, which the new step keeps.
void QMEditCommands::PrepareUndo(const char* caption) {
  host_.AutoSave();
  host_.SetDirty(true);
  // A null caption is passed on as an empty string, so callers may leave the step unnamed.
  Project().PrepareUndo(caption ? caption : "");
  Views().ReloadViewData();
}

void QMEditCommands::CmUndo() {
  // Undo is tried only when a step is there, and its own failure also ends the command. A refused
  // undo therefore neither marks the project unsaved nor writes an autosave.
  if (!Project().CanUndo(1) || !Project().Undo(1)) return;
  AfterUndoRedo();
}

void QMEditCommands::CmRedo() {
  if (!Project().CanRedo(1) || !Project().Redo(1)) return;
  AfterUndoRedo();
}

// The restored project is a change like any edit: unsaved, and in the autosave.
void QMEditCommands::AfterUndoRedo() {
  host_.SetDirty(true);
  host_.AutoSave();
  host_.EvUndoRedoComplete();
  // The rulers show copies of the sequence's bookmarks.
  Navigation().UiUpdateSequence();
}

uint32_t QMEditCommands::GetMainSelectedClip() {
  // The sequence's main selection wins over the bins. The bins count only with exactly one item
  // selected; none or several give 0, as does an item whose clip the project no longer finds.
  if (uint32_t main = Sequence().GetMainSelection()) return main;
  QMHandleList items;
  host_.GetBinsSelection(items);
  if (items.GetCount() != 1) return 0;
  const QMClip* clip = Project().GetProjectClip(items.GetFirst()->handle);
  return clip ? clip->handle : 0;
}

uint8_t QMEditCommands::GetMainSelectedClipEffectsFlag(uint32_t handle) {
  // Handle 0 asks for the main selected clip, which may itself be 0 and then ends in flag 0.
  if (handle == 0) handle = GetMainSelectedClip();
  const QMClip* clip = handle != 0 ? Project().GetClip(handle) : nullptr;
  if (clip == nullptr) return 0;
  const bool linked = clip->GetLinkedClip() != 0;
  switch (clip->GetType()) {
    // The flag adds up two parts, 1 for picture and 16 for sound: a video linked to its sound
    // gives 1 + 16 = 17, an unlinked one gives 1.
    case kQMClipVideo: return linked ? 17 : 1;
    case kQMClipSound: return 16;
    case kQMClipBlank: case kQMClipImage: case kQMClipText: case kQMClipSequence: return 1;
    case kQMClipTrackClip: {
      // A placed clip is judged by the project clip it shows. The missing one is ruled out before
      // the link is looked at, so a linked placement of a lost clip gives 0 and not 17.
      const QMClip* shown = Project().GetProjectClip(static_cast<const QMTrackClip*>(clip)->shownClip);
      if (shown == nullptr) return 0;
      if (linked) return 17;
      return shown->GetType() == kQMClipSound ? 16 : 1;
    }
    default: return 0;
  }
}

void QMEditCommands::GetSelectedClips(QMHandleList& out, bool fromBins, bool nonSound) {
  out.Clear();
  QMHandleList items;
  if (fromBins) {
    host_.GetBinsSelection(items);
  } else {
    LListAppendCopy<QMHandle>(items, Sequence().selection);
  }
  for (const QMHandle& item : items) {
    const QMClip* clip = Project().GetProjectClip(item.handle);
    if (!fromBins) {
      // In the sequence the selected handles are placements, so the type has to come from the clip
      // each one shows. The handle put in the list below is still the placement's own.
      const QMTrackClip* placed = Sequence().GetTrackClip(item.handle);
      clip = placed ? Project().GetProjectClip(placed->shownClip) : nullptr;
    }
    // With nonSound true everything but sound clips passes; with false, sound clips alone.
    if (!clip || (clip->GetType() != kQMClipSound) != nonSound) continue;
    out.AddHandle(item.handle);
  }
}

void QMEditCommands::CmSelectAll() {
  if (host_.IsBinsFocused()) {
    CmSelectAllInProject();
  } else {
    CmSelectAllInSequence();
  }
}

void QMEditCommands::CmSelectAllInProject() {
  // Bins and sequence don't keep a selection at the same time: each of the two select-all commands
  // clears the other side first.
  Sequence().selection.Clear();
  Views().Redraw();
  host_.SelectAllInBins();
}

void QMEditCommands::CmSelectAllInSequence() {
  host_.ClearBinsSelection();
  Sequence().SelectAll();
  Views().Redraw();
  host_.UpdateToolbarAndMenu();
}

void QMEditCommands::EvTrackClipSelection() { EvTrackClipSelection(Sequence().GetMainSelection()); }

void QMEditCommands::EvTrackClipSelection(unsigned int clip) {
  ClearSequenceMarkedRegion();
  host_.PendingViewUpdates() |= 0x01;
  if (clip != 0) {
    QMSequence& sequence = Sequence();
    // The scrolling follows the sequence's main selection, which need not be the clip passed in.
    // The linked partner is scrolled to last.
    if (const QMTrackClip* main = sequence.GetTrackClip(sequence.GetMainSelection())) {
      Views().ScrollToTrack(sequence.GetTrackForClip(main->handle));
      Views().ScrollToClip(main->handle);
      if (const QMTrackClip* partner = sequence.GetTrackClip(main->GetLinkedClip())) {
        Views().ScrollToTrack(sequence.GetTrackForClip(partner->handle));
        Views().ScrollToClip(partner->handle);
      }
    }
    host_.ClearBinsSelection();
    // A clip already in the preview is not opened again.
    if (host_.GetClipPreviewClip() != clip) host_.OpenInClipPreview(clip, false);
    host_.UpdateToolbarAndMenu();
  } else {
    host_.CloseClipPreview();
  }
  host_.UpdateViews();
}

void QMEditCommands::EvSequenceRegionSelectionChanged(int position, int, int) {
  Sequence().SetTimelinePosition(position);
  host_.PendingViewUpdates() |= 0x01 | 0x04;
  host_.UpdateViews();
}

void QMEditCommands::EvSequenceRegionSelectionChanged() {
  int start = 0, end = 0;
  Views().GetMarkedRegion(start, end);
  EvSequenceRegionSelectionChanged(Views().GetTimelinePosition(), start, end);
}

void QMEditCommands::ReselectMain(uint32_t main) {
  QMSequence& sequence = Sequence();
  if (!sequence.GetTrackClip(main)) return;
  // Taking the clip out and selecting it again makes it the latest one selected. A handle without
  // a track clip leaves the selection as it was.
  sequence.DeselectClip(main);
  sequence.SelectClip(main);
}
