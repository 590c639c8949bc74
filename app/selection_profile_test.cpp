/*
 * Runs a table of fabricated selections through QMUpdateSelectionProfile and checks the resulting
 * profile and menu text. Each case has one function that arranges the project and the view state
 * and another that checks the outcome. The single test at the end builds a fresh project and view
 * state for each entry, so a case may lock tracks or cut links without touching the next one. Most
 * cases set up values that would allow a command except for one condition, so that condition alone
 * decides.
 */
#include "app/selection_profile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/selection_test_project.h"

namespace {

using qmtest::SelectionTestProject;
using Arrange = std::function<void(SelectionTestProject&, QMSelectionViewState&)>;
using Check = std::function<void(const SelectionTestProject&, const QMCurrentSelectionProfile&, const char* text)>;

// One row of the table: setup runs before the update, check after it with the same project.
struct Case {
  // Shown in failure messages through SCOPED_TRACE, since all rows share one test.
  const char* name;
  Arrange setup;
  Check check;
};

// Makes a null text comparable, because building a std::string from a null pointer is undefined.
std::string Text(const char* text) { return text != nullptr ? text : "(unchanged)"; }

// Keeps the given order, which matters because the profile examines only the first bin item in
// detail.
void SelectBins(QMSelectionViewState& v, std::initializer_list<uint32_t> handles) {
  for (uint32_t handle : handles) v.binSelection.AddHandle(handle);
}

const Case kCases[] = {
    {"a sequence as main selection never takes a speed change",
     [](SelectionTestProject& f, QMSelectionViewState& v) {
       // Selected in the sequence as well as in the bins, so bIsClipSelected is true and only the
       // main clip's type can refuse the speed change.
       f.sequence->SelectClip(f.onVideo->handle);
       SelectBins(v, {f.nested->handle});
       v.mainSelectedClip = f.nested->handle;
     },
     [](const SelectionTestProject&, const QMCurrentSelectionProfile& p, const char*) {
       EXPECT_TRUE(p.bIsClipSelected);
       EXPECT_EQ(p.ctClipType, kQMClipSequence);
       EXPECT_FALSE(p.bEnableChangeClipSpeed);
     }},
    {"a video as main selection takes a speed change",
     [](SelectionTestProject& f, QMSelectionViewState& v) {
       SelectBins(v, {f.video->handle});
       v.mainSelectedClip = f.video->handle;
     },
     [](const SelectionTestProject&, const QMCurrentSelectionProfile& p, const char* text) {
       EXPECT_TRUE(p.bEnableChangeClipSpeed);
       // The project links this video to its sound, which allows unlinking and makes the audio to
       // save that of a video.
       EXPECT_TRUE(p.bEnableAudioUnlink);
       EXPECT_TRUE(p.bEnableSaveAudioFile);
       EXPECT_EQ(p.ctSaveAudioFile, kQMClipVideo);
       EXPECT_TRUE(p.bEnableAddToSequence);
       // Nothing is selected in the sequence, so the update returns null for the text.
       EXPECT_EQ(Text(text), "(unchanged)");
     }},
    {"the clip the preview plays is not added to the sequence",
     [](SelectionTestProject& f, QMSelectionViewState& v) {
       SelectBins(v, {f.video->handle});
       v.mainSelectedClip = f.video->handle;
       v.previewClip = f.video->handle;
       // The refusal needs both: a clip playing, and that clip being the main selected one.
       v.clipPlaying = true;
     },
     [](const SelectionTestProject&, const QMCurrentSelectionProfile& p, const char*) {
       EXPECT_FALSE(p.bEnableAddToSequence);
     }},
    {"own clipboard with the bins focused: no sequence paste",
     [](SelectionTestProject&, QMSelectionViewState& v) {
       v.clipboardOwnFormat = true;
       v.binsFocused = true;
       // All three modes would fit, so only the focus on the bins keeps the sequence pastes off.
       v.canInsertClips[0] = v.canInsertClips[1] = v.canInsertClips[2] = true;
       v.programClipboardBinItems = 2;
       // With two items on the clipboard, this flag alone blocks the bin paste.
       v.programClipboardFromSequence = true;
     },
     [](const SelectionTestProject&, const QMCurrentSelectionProfile& p, const char*) {
       EXPECT_FALSE(p.bEnablePasteSequenceInsert);
       EXPECT_FALSE(p.bEnablePasteSequenceOverwrite);
       EXPECT_FALSE(p.bEnablePasteSequenceOverlay);
       EXPECT_FALSE(p.bEnablePasteClip);  // the last copy was made in the sequence
     }},
    {"own clipboard from the bins pastes into the bins",
     [](SelectionTestProject&, QMSelectionViewState& v) {
       v.clipboardOwnFormat = true;
       v.binsFocused = true;
       v.programClipboardBinItems = 1;
     },
     [](const SelectionTestProject&, const QMCurrentSelectionProfile& p, const char*) {
       EXPECT_TRUE(p.bEnablePasteClip);
     }},
    {"own clipboard in the timeline: every paste mode that fits",
     [](SelectionTestProject&, QMSelectionViewState& v) {
       v.clipboardOwnFormat = true;
       // Neither window is given the focus here; bins without focus are enough to reach the
       // sequence pastes.
       v.canInsertClips[0] = v.canInsertClips[1] = v.canInsertClips[2] = true;
     },
     [](const SelectionTestProject&, const QMCurrentSelectionProfile& p, const char*) {
       EXPECT_TRUE(p.bEnablePasteSequenceInsert);
       EXPECT_TRUE(p.bEnablePasteSequenceOverwrite);
       EXPECT_TRUE(p.bEnablePasteSequenceOverlay);
       // Own data outside the bins never sets the bin paste.
       EXPECT_FALSE(p.bEnablePasteClip);
     }},
    {"in the storyboard only insert paste",
     [](SelectionTestProject&, QMSelectionViewState& v) {
       v.clipboardOwnFormat = true;
       // Mode 3 is the storyboard, which rules out overwrite and overlay although both would fit.
       v.sequenceViewMode = 3;
       v.canInsertClips[0] = v.canInsertClips[1] = v.canInsertClips[2] = true;
     },
     [](const SelectionTestProject&, const QMCurrentSelectionProfile& p, const char*) {
       EXPECT_TRUE(p.bEnablePasteSequenceInsert);
       EXPECT_FALSE(p.bEnablePasteSequenceOverwrite);
       EXPECT_FALSE(p.bEnablePasteSequenceOverlay);
     }},
    {"another program's text pastes into the bins only",
     [](SelectionTestProject&, QMSelectionViewState& v) {
       v.clipboardPasteable = true;
       // Has no effect, because clipboardOwnFormat stays false and the paste rules end before
       // reading it.
       v.canInsertClips[0] = true;
     },
     [](const SelectionTestProject&, const QMCurrentSelectionProfile& p, const char*) {
       EXPECT_TRUE(p.bEnablePasteClip);
       EXPECT_FALSE(p.bEnablePasteSequenceInsert);
     }},
    {"a video with its linked sound counts as one selection",
     [](SelectionTestProject& f, QMSelectionViewState& v) {
       f.sequence->SelectClip(f.onAudio->handle);
       // Selected last on purpose: the expectations rely on the last selected clip being the
       // sequence's main selection. The next case swaps the two calls.
       f.sequence->SelectClip(f.onVideo->handle);
       v.mainSelectedClip = f.onVideo->handle;
     },
     [](const SelectionTestProject&, const QMCurrentSelectionProfile& p, const char* text) {
       EXPECT_EQ(p.iSequenceSelectedClips, 2);
       // Two clips are selected, but the main one is linked, so they pass as a single selection.
       EXPECT_TRUE(p.bEnableSaveAudioFile);
       EXPECT_EQ(p.ctSaveAudioFile, kQMClipVideo);
       EXPECT_TRUE(p.bEnableTransitions);
       // Audio can be restored only to a video that has lost its link, and this one still has it.
       EXPECT_FALSE(p.bEnableAudioRestore);
       EXPECT_TRUE(p.bSequenceClipsSelectedOnNonLockedTracks);
       EXPECT_EQ(Text(text), kQMRemoveEffectsAndTransitionText);
     }},
    {"the linked sound as main selection: its own texts and no transitions",
     [](SelectionTestProject& f, QMSelectionViewState& v) {
       f.sequence->SelectClip(f.onVideo->handle);
       // Now the sound comes last and becomes the main selection, which changes the text and rules
       // out transitions.
       f.sequence->SelectClip(f.onAudio->handle);
       v.mainSelectedClip = f.onAudio->handle;
     },
     [](const SelectionTestProject&, const QMCurrentSelectionProfile& p, const char* text) {
       EXPECT_TRUE(p.bEnableSaveAudioFile);
       EXPECT_EQ(p.ctSaveAudioFile, kQMClipSound);
       EXPECT_FALSE(p.bEnableTransitions);
       EXPECT_EQ(Text(text), kQMRemoveEffectsAndFadesText);
     }},
    {"two unlinked clips are no single selection",
     [](SelectionTestProject& f, QMSelectionViewState&) {
       // Cuts the link on the track clip only; the project's video keeps its own link to the
       // sound.
       f.onVideo->SetLinkedClip(0);
       f.sequence->SelectClip(f.onAudio->handle);
       f.sequence->SelectClip(f.onVideo->handle);
       // Set on the project clip, since the profile asks the clip that is shown and not the track
       // clip.
       f.video->SetHadLinkedAudio(true);
     },
     [](const SelectionTestProject&, const QMCurrentSelectionProfile& p, const char*) {
       // A count of 2 without a link on the main clip is not single.
       EXPECT_FALSE(p.bEnableSaveAudioFile);
       EXPECT_TRUE(p.bEnableAudioRestore);
     }},
    {"an empty sequence in the bins takes no effects",
     [](SelectionTestProject& f, QMSelectionViewState& v) {
       SelectBins(v, {f.empty->handle});
       v.mainSelectedClip = f.empty->handle;
       // Both effect bits are set, so the zero duration of the sequence is what turns the buttons
       // off.
       v.mainSelectedClipEffectsFlag = 0x11;
     },
     [](const SelectionTestProject&, const QMCurrentSelectionProfile& p, const char*) {
       EXPECT_TRUE(p.bEmptySequenceSelected);
       EXPECT_FALSE(p.bEnableVideoEffectButtons);
       EXPECT_FALSE(p.bEnableSoundEffectButtons);
     }},
    {"a video in the bins takes the effects its flag names",
     [](SelectionTestProject& f, QMSelectionViewState& v) {
       SelectBins(v, {f.video->handle});
       v.mainSelectedClip = f.video->handle;
       // Only the video bit is set, so the sound buttons must stay off.
       v.mainSelectedClipEffectsFlag = 0x01;
     },
     [](const SelectionTestProject&, const QMCurrentSelectionProfile& p, const char*) {
       EXPECT_TRUE(p.bEnableVideoEffectButtons);
       EXPECT_FALSE(p.bEnableSoundEffectButtons);
     }},
    {"a main selection on a locked track takes no effects",
     [](SelectionTestProject& f, QMSelectionViewState& v) {
       // The lock has to refuse effects and transitions even though the flags below allow both
       // effect groups.
       f.sequence->GetTrack(f.videoTrack)->locked = true;
       f.sequence->SelectClip(f.onVideo->handle);
       v.mainSelectedClip = f.onVideo->handle;
       v.mainSelectedClipEffectsFlag = 0x11;
     },
     [](const SelectionTestProject&, const QMCurrentSelectionProfile& p, const char*) {
       EXPECT_TRUE(p.bIsMainSelectionLocked);
       EXPECT_FALSE(p.bEnableVideoEffectButtons);
       EXPECT_FALSE(p.bEnableTransitions);
       EXPECT_FALSE(p.bSequenceClipsSelectedOnNonLockedTracks);
     }},
    {"a still image in the clip preview never splits",
     [](SelectionTestProject& f, QMSelectionViewState& v) {
       v.previewClip = f.image->handle;
       // Well inside the image's range of 0 to 10000, so the type alone refuses the split.
       v.previewPosition = 5000;
     },
     [](const SelectionTestProject&, const QMCurrentSelectionProfile& p, const char*) {
       EXPECT_FALSE(p.bEnableSplitClip);
     }},
    {"a video in the clip preview splits strictly inside",
     [](SelectionTestProject& f, QMSelectionViewState& v) {
       v.previewClip = f.video->handle;
       // Lies strictly between the in point 0 and the out point 10000.
       v.previewPosition = 5000;
     },
     [](const SelectionTestProject&, const QMCurrentSelectionProfile& p, const char*) {
       EXPECT_TRUE(p.bEnableSplitClip);
     }},
    {"a video in the clip preview at its in point does not split",
     [](SelectionTestProject& f, QMSelectionViewState& v) {
       v.previewClip = f.video->handle;
       // Equal to the in point; a split here would leave nothing before it.
       v.previewPosition = 0;
     },
     [](const SelectionTestProject&, const QMCurrentSelectionProfile& p, const char*) {
       EXPECT_FALSE(p.bEnableSplitClip);
     }},
    {"a track clip on a locked track does not split",
     [](SelectionTestProject& f, QMSelectionViewState& v) {
       f.sequence->GetTrack(f.videoTrack)->locked = true;
       // A track clip this time: its type comes from the video it shows, and then its track's lock
       // is consulted.
       v.previewClip = f.onVideo->handle;
       v.previewPosition = 5000;
     },
     [](const SelectionTestProject&, const QMCurrentSelectionProfile& p, const char*) {
       EXPECT_FALSE(p.bEnableSplitClip);
     }},
    {"clips, bins and track clips that are gone count as absent",
     [](SelectionTestProject& f, QMSelectionViewState& v) {
       // Handles meant to match nothing in the project, used in turn for the bins, the main
       // selection, the preview and the sequence.
       SelectBins(v, {987654321u, 987654322u});
       v.mainSelectedClip = 987654321u;
       v.mainSelectedClipEffectsFlag = 0x11;
       v.previewClip = 987654323u;
       v.previewPosition = 10;
       f.sequence->SelectClip(987654324u);
     },
     [](const SelectionTestProject&, const QMCurrentSelectionProfile& p, const char* text) {
       // Handles that resolve to neither a folder nor a clip are not counted, so cut and copy stay
       // off too.
       EXPECT_EQ(p.iSelectedInProjectWindow, 0);
       EXPECT_EQ(p.hClipHandle, 0u);
       // The flags 0x11 are discarded together with the missing main clip.
       EXPECT_FALSE(p.bEnableVideoEffectButtons);
       EXPECT_FALSE(p.bEnableCutCopyClip);
       EXPECT_FALSE(p.bSequenceClipsSelectedOnNonLockedTracks);
       EXPECT_FALSE(p.bEnableSplitClip);
       EXPECT_FALSE(p.bEnableAddToSequence);
       EXPECT_EQ(Text(text), "(unchanged)");
     }},
    {"bins and clips selected together",
     [](SelectionTestProject& f, QMSelectionViewState& v) {
       // The current bin resolves as a folder, so the three handles count as one folder and two
       // clips.
       SelectBins(v, {f.project.GetCurrentData()->currentBin, f.video->handle, f.sound->handle});
     },
     [](const SelectionTestProject&, const QMCurrentSelectionProfile& p, const char*) {
       EXPECT_EQ(p.iSelectedInProjectWindow, 3);
       EXPECT_EQ(p.iSelectedFoldersProjectWindow, 1);
       EXPECT_EQ(p.iSelectedClipsProjectWindow, 2);
       EXPECT_TRUE(p.bFoldersAndClipsSelected);
       EXPECT_TRUE(p.bEnableCutCopyClip);
       // False in spite of two selected clips: the bins count only when exactly one item is
       // selected.
       EXPECT_FALSE(p.bIsClipSelected);
     }},
    {"a selected audio track mutes and moves as audio tracks do",
     [](SelectionTestProject& f, QMSelectionViewState&) {
       f.sequence->currentTrack = f.audioTrack;
       // The lock is merely reported; hiding, muting and selecting do not depend on it.
       f.sequence->GetTrack(f.audioTrack)->locked = true;
     },
     [](const SelectionTestProject& f, const QMCurrentSelectionProfile& p, const char*) {
       EXPECT_EQ(p.ttTrackType, kQMTrackAudio);
       EXPECT_TRUE(p.bEnableTrackSelected);
       EXPECT_TRUE(p.bEnableTrackMute);
       EXPECT_FALSE(p.bEnableTrackHide);
       EXPECT_TRUE(p.bIsTrackLocked);
       // The expected values come from the sequence itself; what is tested is the flag, false for
       // up and true for down, the reverse of a video track.
       EXPECT_EQ(p.bEnableTrackMoveUp, f.sequence->IsTrackAbleToMove(f.audioTrack, false));
       EXPECT_EQ(p.bEnableTrackMoveDown, f.sequence->IsTrackAbleToMove(f.audioTrack, true));
     }},
    {"the sequence's own sizes",
     [](SelectionTestProject&, QMSelectionViewState&) {},
     [](const SelectionTestProject&, const QMCurrentSelectionProfile& p, const char*) {
       // The fixture places the video and its sound, one on each track.
       EXPECT_EQ(p.iSequenceTotalTrackClips, 2);
       EXPECT_TRUE(p.bEnableShowEntireRegion);
       EXPECT_TRUE(p.bEnablePreview);
       EXPECT_FALSE(p.bIsSequenceEmpty);
       // No current track is chosen in this case, so the track fields keep their defaults.
       EXPECT_FALSE(p.bEnableTrackSelected);
     }},
};

TEST(SelectionProfile, FabricatedSelections) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Built anew for each row, because setup functions change tracks, links and selections.
    SelectionTestProject f;
    QMSelectionViewState views;
    c.setup(f, views);
    QMCurrentSelectionProfile profile;
    // Set to true beforehand, so a field the update failed to reset would show up in cases that
    // expect false.
    profile.bEnablePasteClip = profile.bEnableSplitClip = true;  // nothing of an earlier update stays
    const char* text = QMUpdateSelectionProfile(f.project, views, profile);
    c.check(f, profile, text);
  }
}

}  // namespace
