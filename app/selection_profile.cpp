/*
 * Derives from the project model and the views' state which commands the current selection allows.
 * QMUpdateSelectionProfile clears the record, resolves the main clip and the counts, then lets the
 * helpers fill in their groups of fields. The order matters: later steps read fields set by
 * earlier ones, and the track clip step may overwrite what the bin step chose for saving audio.
 * Helpers leave early when a handle resolves to nothing, which keeps the cleared defaults for the
 * fields they have not reached.
 */
#include "app/selection_profile.h"

#include "project/clip.h"
#include "project/folder.h"
#include "project/sequence.h"
#include "project/track.h"
#include "project/track_clip.h"

namespace {

bool HasFadePoints(const QMClip& clip) { return !clip.GetFadeList().IsEmpty(); }
bool HasEffects(const QMClip& clip) { return !clip.GetEffectChain().effects.IsEmpty(); }

// SetSplitField refuses these types at any position.
bool IsStill(int type) { return type == kQMClipBlank || type == kQMClipImage || type == kQMClipText; }

void SetTrackFields(const QMSequence& sequence, QMCurrentSelectionProfile& p) {
  const QMTrack* track = sequence.GetTrack(sequence.currentTrack);
  // Without a current track all track fields stay false or zero.
  if (track == nullptr) return;
  p.bIsTrackLocked = track->locked;
  p.bIsTrackCollapsed = track->collapsed[track->GetCurrentTab()];
  p.bIsTrackVisible = track->output;
  p.bIsTrackSolo = track->solo;
  p.ttTrackType = track->type;
  p.bEnableTrackHide = track->type == kQMTrackVideo;
  p.bEnableTrackSelected = true;
  p.bEnableTrackSolo = true;
  // Hide and mute exclude each other: a video track can be hidden, any other type can be muted.
  p.bEnableTrackMute = !p.bEnableTrackHide;
  const bool video = track->type == kQMTrackVideo;
  // The direction flag is mirrored by type: moving up passes true for a video track and false for
  // others, and moving down passes the opposite.
  p.bEnableTrackMoveUp = sequence.IsTrackAbleToMove(track->handle, video);
  p.bEnableTrackMoveDown = sequence.IsTrackAbleToMove(track->handle, !video);
}

// Three exclusive cases: foreign clipboard data sets only the bin paste, own data with the bins
// focused also sets only the bin paste, and own data elsewhere sets only the sequence pastes.
void SetPasteFields(const QMSelectionViewState& v, QMCurrentSelectionProfile& p) {
  if (!v.clipboardOwnFormat) {
    p.bEnablePasteClip = v.clipboardPasteable;
    return;
  }
  if (v.binsFocused) {
    p.bEnablePasteClip = v.programClipboardBinItems > 0 && !v.programClipboardFromSequence;
    return;
  }
  p.bEnablePasteSequenceInsert = v.canInsertClips[0];
  // The indices do not follow the order of these lines: 2 is overwrite and 1 is overlay.
  p.bEnablePasteSequenceOverwrite = !v.IsStoryboard() && v.canInsertClips[2];
  p.bEnablePasteSequenceOverlay = !v.IsStoryboard() && v.canInsertClips[1];
}

bool AnySelectedOnUnlockedTrack(const QMSequence& sequence) {
  for (const QMHandle& selected : sequence.selection) {
    const QMTrack* track = sequence.GetTrack(sequence.GetTrackForClip(selected.handle));
    // One clip on an unlocked track is enough; a selected handle without a track is passed over.
    if (track != nullptr && !track->locked) return true;
  }
  return false;
}

// Needs hClipHandle, ctClipType and the bin counts already set in the profile. The clip examined
// here is the first item of the bin selection, which may differ from the main selected clip.
void SetBinClipFields(QMProject& project, const QMSequence& sequence, const QMSelectionViewState& v,
                      QMCurrentSelectionProfile& p) {
  const QMClip* clip = nullptr;
  if (!v.binSelection.IsEmpty()) clip = project.GetProjectClip(v.binSelection.GetFirst()->handle);
  p.bNotSameHandleAsSequence = p.hClipHandle != sequence.handle;
  p.bEnableAddToSequence = p.iSelectedInProjectWindow > 0 && p.ctClipType != 0 && p.bNotSameHandleAsSequence &&
                           !(v.clipPlaying && p.hClipHandle == v.previewClip);
  if (clip == nullptr) return;
  const int type = clip->GetType();
  p.bEnableAudioUnlink = type == kQMClipVideo && clip->GetLinkedClip() != 0 &&
                         project.GetProjectClip(clip->GetLinkedClip()) != nullptr;
  p.bEmptySequenceSelected = type == kQMClipSequence && clip->GetMaxDuration(false) == 0;
  p.bEnableClipRemoveEffects = HasEffects(*clip) || HasFadePoints(*clip);
  // Saving audio needs exactly one selected item, and folders count too.
  if (p.iSelectedInProjectWindow != 1) return;
  // Sound is tested before the link, so a sound linked to a video is still saved as sound.
  if (type == kQMClipSound) {
    p.bEnableSaveAudioFile = true, p.ctSaveAudioFile = kQMClipSound;
  } else if (clip->GetLinkedClip() != 0) {
    p.bEnableSaveAudioFile = true, p.ctSaveAudioFile = kQMClipVideo;
  } else if (type == kQMClipSequence) {
    p.bEnableSaveAudioFile = true, p.ctSaveAudioFile = kQMClipSequence;
  }
}

// Returns the menu text for removing effects, or null when the main selection is no track clip.
// Must run after SetBinClipFields, since its values for saving audio replace those of the bins.
const char* SetMainTrackClipFields(QMProject& project, const QMSequence& sequence, QMCurrentSelectionProfile& p) {
  const QMTrackClip* trackClip = sequence.GetTrackClip(sequence.GetMainSelection());
  if (trackClip == nullptr) return nullptr;
  const QMClip* clip = project.GetProjectClip(trackClip->shownClip);
  if (clip == nullptr) return kQMRemoveEffectsAndTransitionText;
  const QMTrack* track = sequence.GetTrack(sequence.GetTrackForClip(trackClip->handle));
  const int type = clip->GetType();
  p.bEnableTransitions = track != nullptr && !track->locked && type != kQMClipSound;
  const bool linked = trackClip->GetLinkedClip() != 0;
  const uint32_t count = sequence.GetSelectedClipsSize();
  // A linked pair counts as one selection: two clips pass when the main one has a link, while two
  // clips without it do not.
  const bool single = count == 1 || (count == 2 && linked);
  const char* text = kQMRemoveEffectsAndTransitionText;
  if (type == kQMClipSound) {
    text = kQMRemoveEffectsAndFadesText;
    p.bEnableSaveAudioFile = single, p.ctSaveAudioFile = kQMClipSound;
  } else {
    p.bEnableAudioRestore = !linked && type == kQMClipVideo && clip->GetHadLinkedAudio();
    if (type == kQMClipSequence) {
      p.bEnableSaveAudioFile = single, p.ctSaveAudioFile = kQMClipSequence;
    } else if (type == kQMClipVideo) {
      p.bEnableSaveAudioFile = linked && single, p.ctSaveAudioFile = kQMClipVideo;
    }
  }
  // A transition handle counts only if the track still resolves it.
  const bool hasTransition = trackClip->transition != 0 && track != nullptr &&
                             track->GetTransition(trackClip->transition) != nullptr;
  p.bEnableSequenceRemoveEffects =
      HasEffects(*trackClip) || hasTransition || HasFadePoints(*trackClip) || trackClip->fadeInDuration > 0;
  return text;
}

void SetSplitField(QMProject& project, const QMSelectionViewState& v, QMCurrentSelectionProfile& p) {
  const QMClip* clip = project.GetClip(v.previewClip);
  if (clip == nullptr) return;
  int type = clip->GetType();
  // A track clip takes its type from the project clip it shows, but the range below is the track
  // clip's own.
  if (type == kQMClipTrackClip) {
    const QMClip* shown = project.GetProjectClip(static_cast<const QMTrackClip*>(clip)->shownClip);
    if (shown == nullptr) return;
    type = shown->GetType();
  }
  if (IsStill(type)) return;
  // Both ends are excluded: with in 0 and out 10000, position 0 is refused and 5000 passes.
  if (v.previewPosition <= clip->GetIn(false) || v.previewPosition >= clip->GetOut(false)) return;
  if (clip->GetType() == kQMClipTrackClip) {
    const QMTrack* track = project.GetTrackForTrackClip(*clip);
    if (track == nullptr || track->locked) return;
  }
  p.bEnableSplitClip = true;
}

}  // namespace

const char* QMUpdateSelectionProfile(QMProject& project, const QMSelectionViewState& v,
                                     QMCurrentSelectionProfile& p) {
  // Starts from defaults, since the helpers often set a field only when it is true.
  p = QMCurrentSelectionProfile{};
  QMSequence& sequence = *project.GetSequence();
  const QMClip* mainClip = project.GetClip(v.mainSelectedClip);
  // A handle the project no longer resolves becomes 0, and its effect flags are dropped with it.
  p.hClipHandle = mainClip != nullptr ? v.mainSelectedClip : 0;
  p.uSelectedEffectsFlag = mainClip != nullptr ? v.mainSelectedClipEffectsFlag : 0;
  p.bIsSelectedClipLocked = sequence.IsSelectedClipLocked();
  p.bIsMainSelectionLocked = sequence.IsMainSelectedClipLocked();

  SetTrackFields(sequence, p);

  for (const QMHandle& item : v.binSelection) {
    if (project.GetFolder(item.handle) != nullptr) {
      ++p.iSelectedFoldersProjectWindow;
    } else if (project.GetProjectClip(item.handle) != nullptr) {
      ++p.iSelectedClipsProjectWindow;
    }
  }
  p.iSelectedInProjectWindow = p.iSelectedFoldersProjectWindow + p.iSelectedClipsProjectWindow;
  p.iSequenceSelectedClips = int(sequence.GetSelectedClipsSize());
  p.iSequenceTotalTrackClips = int(sequence.GetTotalTrackClips());
  p.bIsProjectWindowFocused = v.binsFocused;
  p.bIsSequenceWindowFocused = v.sequenceFocused;

  SetPasteFields(v, p);

  if (mainClip != nullptr) {
    p.ctClipType = mainClip->GetType();
    p.bNotFolder = p.ctClipType != 0;
  }
  p.bFoldersAndClipsSelected = p.iSelectedFoldersProjectWindow > 0 && p.iSelectedClipsProjectWindow > 0;
  p.bEnableCutCopyClip = p.iSelectedInProjectWindow > 0;

  p.bSequenceClipsSelectedOnNonLockedTracks = AnySelectedOnUnlockedTrack(sequence);
  p.bEnableShowEntireRegion = p.iSequenceTotalTrackClips > 0;
  // One bin clip and no folder, or any clip in the sequence. A folder plus two clips gives 3
  // selected items and so false here.
  p.bIsClipSelected = (p.iSelectedInProjectWindow == 1 && p.iSelectedClipsProjectWindow == 1) ||
                      p.iSequenceSelectedClips > 0;

  SetBinClipFields(project, sequence, v, p);
  const char* text = SetMainTrackClipFields(project, sequence, p);

  p.bEnablePreview = sequence.GetMaxDuration(false) != 0;
  const QMFolder* bin = project.GetFolder(project.GetCurrentData()->currentBin);
  p.bEnableDeleteBin = bin != nullptr && bin->type == 0;
  p.bEnableChangeClipSpeed = p.bIsClipSelected && p.ctClipType != kQMClipSequence;

  // Reads bEmptySequenceSelected, so it has to come after SetBinClipFields.
  const bool effectsAllowed = !p.bIsMainSelectionLocked && !p.bEmptySequenceSelected;
  // Bit 0x01 allows the video effects and bit 0x10 the sound effects; 0x11 allows both.
  p.bEnableVideoEffectButtons = effectsAllowed && (p.uSelectedEffectsFlag & 0x01) != 0;
  p.bEnableSoundEffectButtons = effectsAllowed && (p.uSelectedEffectsFlag & 0x10) != 0;

  SetSplitField(project, v, p);
  p.bIsSequenceEmpty = sequence.IsEmpty();
  return text;
}
