// QMCurrentSelectionProfile: one record of what is selected in the clip bins and the current
// sequence, what the clipboard holds and what the clip preview shows; the menu and toolbar
// rules read it. QMUpdateSelectionProfile rebuilds it from the project model and from what
// the views report (QMSelectionViewState), so a handle the views name that the project no
// longer holds counts as absent.
#pragma once

#include <cstdint>

#include "project/handle_list.h"
#include "project/project.h"

struct QMCurrentSelectionProfile {
  uint32_t hClipHandle = 0;
  int ctClipType = 0;
  int ttTrackType = 0;
  uint8_t uSelectedEffectsFlag = 0;
  int iSelectedInProjectWindow = 0;
  int iSelectedFoldersProjectWindow = 0;
  int iSelectedClipsProjectWindow = 0;
  int iSequenceSelectedClips = 0;
  int iSequenceTotalTrackClips = 0;
  bool bEnableSplitClip = false;
  bool bEnableTrackSelected = false;
  bool bIsTrackLocked = false;
  bool bIsTrackCollapsed = false;
  bool bIsTrackVisible = false;
  bool bIsTrackSolo = false;
  bool bEnableTrackHide = false;
  bool bEnableTrackSolo = false;
  bool bEnableTrackMute = false;
  bool bEnableTrackMoveUp = false;
  bool bEnableTrackMoveDown = false;
  bool bEnableTransitions = false;
  bool bSequenceClipsSelectedOnNonLockedTracks = false;
  bool bEnableShowEntireRegion = false;
  bool bIsClipSelected = false;
  bool bFoldersAndClipsSelected = false;
  bool bIsProjectWindowFocused = false;
  bool bIsSequenceWindowFocused = false;
  bool bEnableCutCopyClip = false;
  bool bEnablePasteClip = false;
  bool bEnablePasteSequenceInsert = false;
  bool bEnablePasteSequenceOverwrite = false;
  bool bEnablePasteSequenceOverlay = false;
  bool bNotFolder = false;
  bool bNotSameHandleAsSequence = false;
  bool bEnableAddToSequence = false;
  bool bEnableClipRemoveEffects = false;
  bool bEnableSequenceRemoveEffects = false;
  bool bEnableVideoEffectButtons = false;
  bool bEnableSoundEffectButtons = false;
  bool bEnableAudioUnlink = false;
  bool bEnableAudioRestore = false;
  bool bEnableSaveAudioFile = false;
  int ctSaveAudioFile = 0;
  bool bEnablePreview = false;
  bool bEnableDeleteBin = false;
  bool bEnableChangeClipSpeed = false;
  bool bEmptySequenceSelected = false;
  bool bIsSelectedClipLocked = false;
  bool bIsMainSelectionLocked = false;
  bool bIsSequenceEmpty = false;
};

// What the bins, the previews, the sequence window, the editing handlers and the clipboard
// report at the moment of an update. The main window gathers it; tests fabricate it.
struct QMSelectionViewState {
  // The clip bins.
  bool binsFocused = false;
  bool sequenceFocused = false;
  QMHandleList binSelection;  // clips and bins, in the bins' order
  bool binListView = true;    // else the thumbnail view
  bool newFolderEnabled = false;
  int binSortColumn = 0;
  bool binSortDescending = false;
  int binDateColumn = -1, binNotesColumn = -1;

  // The editing handlers.
  uint32_t mainSelectedClip = 0;
  uint8_t mainSelectedClipEffectsFlag = 0;
  // The copied clips fit at the timeline position in insert (0), overlay (1), overwrite (2).
  bool canInsertClips[3] = {false, false, false};

  // The clipboards.
  bool clipboardOwnFormat = false;  // "OrvaneQumaraClipboardFormat"
  bool clipboardPasteable = false;  // sound, an image, text or file paths
  int programClipboardBinItems = 0;
  bool programClipboardFromSequence = false;

  // The clip preview: its clip (a project clip or a track clip), 0 for none.
  uint32_t previewClip = 0;
  int previewPosition = 0;
  bool previewAtEnd = false;
  bool clipPlaying = false;
  bool saveAsNewClipEnabled = false;
  bool previewCanZoomIn = false;
  bool previewZoomedIn = false;

  // The sequence preview and the sequence window.
  bool sequencePlaying = false;
  bool sequenceAtStart = true;
  bool sequenceAtEnd = false;
  int sequenceViewMode = 0;  // 3 the storyboard
  bool sequenceMarkedRegion = false;
  bool timelineCanZoomIn = false;
  bool timelineZoomedIn = false;
  int timelineViewEnd = 0;

  // The dockable panels.
  bool binsDocked = true, clipPreviewDocked = true, sequencePreviewDocked = true;

  bool IsStoryboard() const { return sequenceViewMode == 3; }
};

inline constexpr char kQMRemoveEffectsAndFadesText[] = "Remove Effect(s) and Fade Point(s)";
inline constexpr char kQMRemoveEffectsAndTransitionText[] = "Remove Effect(s) and Transition";

// Rebuilds the profile from scratch. The text item 1407 is to read, or null when the main
// selection is no track clip and the item keeps its text.
const char* QMUpdateSelectionProfile(QMProject& project, const QMSelectionViewState& views,
                                     QMCurrentSelectionProfile& profile);
