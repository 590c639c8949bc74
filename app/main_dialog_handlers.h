// QMMainDialogHandlers: the editing handlers that the main window's commands, messages and
// frame call. The editing commands implement them; until then a handler that is not built
// tells its host the call it was given ("CmPaste(2)"), which the window shows to the user,
// and changes nothing (no undo step). The few the frame needs do their little here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "project/handle_list.h"
#include "project/project.h"

struct LTab;

// How a call looks when it is reported: the name, then the arguments in brackets.
namespace qmcall {
// Being a plain function for bool, this wins over the template below, which would print true as 1.
inline void Append(std::string& out, bool value) { out += value ? "true" : "false"; }
// String literals decay to const char* when Text takes them by value, so they land here and come
// out in quotes. Adding a null pointer to a std::string is undefined, so null is written as an
// empty pair of quotes.
inline void Append(std::string& out, const char* value) {
  out += '"';
  out += value != nullptr ? value : "";
  out += '"';
}
// Gives up to six significant digits without trailing zeros: 0.75 prints as 0.75, where
// std::to_string would give 0.750000. A float argument does not come here: the template matches it
// exactly and is preferred to the conversion to double.
inline void Append(std::string& out, double value) {
  // The longest %g result is far shorter than this, for example -1.23457e-308 with 13 characters.
  char text[32];
  snprintf(text, sizeof text, "%g", value);
  out += text;
}
// Tells only whether a pointer was given, not its address. Callers must cast to const void* first:
// a pointer to another type would match the template exactly, and std::to_string accepts no
// pointer.
inline void Append(std::string& out, const void* value) { out += value != nullptr ? "data" : "null"; }
// Takes the integer types and float. Signedness is kept, so -1 in an int prints as -1 and a
// uint32_t of 4294967295 prints in full. A float gets six decimals, 1.5 becoming 1.500000.
template <class T>
inline void Append(std::string& out, T value) {
  out += std::to_string(value);
}
// Builds the report from left to right: Text("CmDelete", true) gives CmDelete(true), and a call
// with no arguments gives just the name and empty brackets. Append overloads for built-in types
// must stand above this template, because lookup for such arguments does not see ones declared
// later. The name must not be null.
template <class... A>
std::string Text(const char* name, A... args) {
  std::string out(name);
  out += '(';
  // Cleared by the first argument, so the separator goes between arguments and not before the
  // first: 7, 0, 500 becomes (7, 0, 500). The comma fold guarantees the order, and with no
  // arguments it does nothing.
  bool first = true;
  ((out += first ? "" : ", ", first = false, Append(out, args)), ...);
  out += ')';
  return out;
}
}  // namespace qmcall

// The receiving end of Missing. Whoever implements it is registered through SetHost and gets the
// finished text, not the separate arguments.
class QMMainDialogHandlersHost {
public:
  virtual ~QMMainDialogHandlersHost() = default;
  // The string is a temporary made for this call, so an implementation that needs it afterwards
  // has to copy it.
  virtual void HandlerNotAvailable(const std::string& call) = 0;
};

// Callers work through this base, and a derived class replaces handlers one at a time by
// overriding them. A handler that is not overridden either reports through Missing, or does
// nothing, or gives a neutral answer such as 0 or false. The name in each report is a literal, so
// renaming a method means changing its string as well.
class QMMainDialogHandlers {
public:
  virtual ~QMMainDialogHandlers() = default;
  // Stores the pointer without taking ownership. The host must outlive this object or be replaced
  // first, and null turns the reports off.
  void SetHost(QMMainDialogHandlersHost* host) { host_ = host; }

  // An empty body rather than Missing, so callers can use it as an ordinary step without a report
  // reaching the user.
  virtual void ClearSequenceMarkedRegion() {}
  // The sequence's new main selection, handled as a timeline clip selection.
  virtual void EvTrackClipSelection() {}
  // Silent in the base as well: empty tracks stay where they are until an override removes them.
  virtual void RemoveEmptyTracks() {}
  // Places the clips (newest first in the list) on the track of the current sequence from
  // the time on. This base lays them end to end in the order they were added.
  virtual void EvDropClipsToTrack(QMProject& project, uint32_t track, int time, const QMHandleList& clips);
  // The timeline's main selection, else the single selected bin clip, else 0.
  virtual uint32_t GetMainSelectedClip() { return 0; }

  // ---- Edit ----
  virtual void CmUndo() { Missing("CmUndo"); }
  // The base has no undo history to step through, so the call ends as the report CmRedo().
  virtual void CmRedo() { Missing("CmRedo"); }
  virtual void CmCutCopy(bool cut) { Missing("CmCutCopy", cut); }
  // Add-clips mode: 0 insert, 1 overlay, 2 overwrite.
  virtual void CmPaste(int mode) { Missing("CmPaste", mode); }
  // The flag is negative: false asks for the ripple, true leaves it out.
  // EvDeleteSelectedTrackClips has the same sense.
  virtual void CmDelete(bool withoutRipple) { Missing("CmDelete", withoutRipple); }
  virtual void CmSelectAllInProject() { Missing("CmSelectAllInProject"); }
  virtual void CmSelectAllInSequence() { Missing("CmSelectAllInSequence"); }
  virtual void CmCutCopyInProject(bool cut) { Missing("CmCutCopyInProject", cut); }
  virtual void CmPasteInProject() { Missing("CmPasteInProject"); }
  virtual void CmCutCopyInSequence(bool cut) { Missing("CmCutCopyInSequence", cut); }
  virtual void CmPasteInSequence(int mode) { Missing("CmPasteInSequence", mode); }
  // Queries answer without telling anyone: nothing can be pasted yet.
  virtual bool QyCanPasteInSequence(int /*mode*/) { return false; }
  // An override of CmPasteInProject does not change this answer; the query has to be overridden
  // along with it, or it goes on returning false.
  virtual bool CanPasteInFolder(uint32_t /*folder*/) { return false; }
  // The caption is shown in quotes, as in PrepareUndo("Move"), and a null caption as an empty
  // pair. Nothing is recorded here, so a later CmUndo has no step from this call.
  virtual void PrepareUndo(const char* caption) { Missing("PrepareUndo", caption); }

  // ---- Clips ----
  virtual void CmAddText() { Missing("CmAddText"); }
  virtual void CmClipProperties() { Missing("CmClipProperties"); }
  virtual void EvClipProperties(uint32_t clip) { Missing("EvClipProperties", clip); }
  // All three values are integers, so the compiler does not catch swapped ones. They are reported
  // in declaration order: clip 7 from 0 to 500 reads EvClipPreviewSaveNewClip(7, 0, 500).
  virtual void EvClipPreviewSaveNewClip(uint32_t clip, int in, int out) {
    Missing("EvClipPreviewSaveNewClip", clip, in, out);
  }
  virtual void EvClipPreviewSplit() { Missing("EvClipPreviewSplit"); }
  virtual void EvClipRemoveEffectsAndTransitions(uint32_t clip) { Missing("EvClipRemoveEffectsAndTransitions", clip); }
  // Mode 0 at the start, 1 at the cursor, 2 at the end, 3 at the cursor on a new track;
  // no list: the clips selected in the bins.
  virtual void AddSelectedClipsToSequence(int mode, int track, int time, const QMHandleList* clips) {
    // The cast selects the pointer overload of Append, so the report says data or null in place of
    // the list. AddSelectedClipsToSequence(2, 0, 0, null) is the case where the bins' selection is
    // meant.
    Missing("AddSelectedClipsToSequence", mode, track, time, static_cast<const void*>(clips));
  }
  virtual void EvAddSelectedClipsToSequence(int value) { Missing("EvAddSelectedClipsToSequence", value); }
  virtual void EvTrackClipRestoreLinkedAudio(uint32_t trackClip) { Missing("EvTrackClipRestoreLinkedAudio", trackClip); }
  virtual void EvClipChangeFile(uint32_t clip) { Missing("EvClipChangeFile", clip); }
  virtual void CmMoveToFolder(int command) { Missing("CmMoveToFolder", command); }
  // Both arguments are pointer-sized integers and are printed as plain numbers; the base does not
  // interpret them.
  virtual void MoveToFolder(intptr_t items, intptr_t folder) { Missing("MoveToFolder", items, folder); }
  virtual void EvJumpToClipInSequence(int command, uint32_t clip) { Missing("EvJumpToClipInSequence", command, clip); }
  virtual void EvRemoveItems() { Missing("EvRemoveItems"); }
  virtual void CmReverseClip(uint32_t clip) { Missing("CmReverseClip", clip); }
  virtual void EvClipSpeedChange(uint32_t clip) { Missing("EvClipSpeedChange", clip); }
  // This and the next method are separate virtuals. A derived class that overrides just one hides
  // the other for calls made through the derived type, unless it brings both in with a using
  // declaration. Calls through this base reach either.
  virtual void EvClipVolume(uint32_t clip, bool fromTimeline) { Missing("EvClipVolume", clip, fromTimeline); }
  virtual void EvClipVolume(uint32_t clip) { Missing("EvClipVolume", clip); }
  virtual void EvRotateClips(int angle, const QMHandleList& clips) {
    // No Append overload takes a list, so its size stands in for it: three clips turned by 90 read
    // EvRotateClips(90, 3), and an empty list reads 0.
    Missing("EvRotateClips", angle, static_cast<int>(clips.GetCount()));
  }
  // The clip comes first here, while the list version above starts with the angle. Both are
  // integers that convert to each other, so a swapped call still compiles.
  virtual void EvRotateClip(uint32_t clip, int angle) { Missing("EvRotateClip", clip, angle); }
  // The two numbers print as digits and the flag as a word, for example
  // EvForceAspectRatioProjectWindow(16, 9, true).
  virtual void EvForceAspectRatioProjectWindow(int x, int y, bool crop) {
    Missing("EvForceAspectRatioProjectWindow", x, y, crop);
  }
  virtual void EvForceAspectRatioClipPreview(int x, int y, bool crop) {
    Missing("EvForceAspectRatioClipPreview", x, y, crop);
  }
  // Both flags may be set at once, and both print as words, so (true, false) is a horizontal flip
  // alone.
  virtual void EvFlipClipsProjectWindow(bool horizontal, bool vertical) {
    Missing("EvFlipClipsProjectWindow", horizontal, vertical);
  }
  virtual void EvFlipClipClipPreview(bool horizontal, bool vertical) {
    Missing("EvFlipClipClipPreview", horizontal, vertical);
  }
  virtual void EvChangeClipThumbPosition(uint32_t clip, int position) {
    Missing("EvChangeClipThumbPosition", clip, position);
  }
  virtual void EvClipChangeDuration(uint32_t clip, int duration) { Missing("EvClipChangeDuration", clip, duration); }
  virtual void EvTextClipUpdated(uint32_t clip) { Missing("EvTextClipUpdated", clip); }
  // The values are the RTF text and a QMRichTextSourceSettings, read during the call.
  virtual void EvTextClipAttributesChanging(intptr_t richText, intptr_t settings) {
    // Prints the two values as numbers and does not read what they refer to, so the base works
    // with any values.
    Missing("EvTextClipAttributesChanging", richText, settings);
  }
  // The value is a text clip holding the state from before the edit, read during the call.
  virtual void EvTextClipAttributesFinishedChanging(intptr_t before) {
    Missing("EvTextClipAttributesFinishedChanging", before);
  }
  virtual void EvTextClipOffsetStartedChanging() { Missing("EvTextClipOffsetStartedChanging"); }
  // The offsets are floats and so pass through the std::to_string template: 1.5 and 2 read
  // EvTextClipOffsetChanging(1.500000, 2.000000).
  virtual void EvTextClipOffsetChanging(float x, float y) { Missing("EvTextClipOffsetChanging", x, y); }
  virtual void EvTextClipOffsetFinishedChanging(float x, float y) { Missing("EvTextClipOffsetFinishedChanging", x, y); }
  // The channels are 16 bits wide, running from 0 to 65535, and are reported unscaled: full red on
  // clip 4 reads EvClipSolidColorChanged(4, 65535, 0, 0).
  virtual void EvClipSolidColorChanged(uint32_t clip, uint16_t red, uint16_t green, uint16_t blue) {
    Missing("EvClipSolidColorChanged", clip, red, green, blue);
  }
  // The value is a blank clip holding the gradient, read during the call.
  virtual void EvClipGradientColorChanged(intptr_t settings) { Missing("EvClipGradientColorChanged", settings); }
  virtual void EvClipColorModeChanged(uint32_t clip, bool greyscale) {
    Missing("EvClipColorModeChanged", clip, greyscale);
  }

  // ---- Effects, transitions and fades ----
  virtual void CmTransitionSet(int type, int value) { Missing("CmTransitionSet", type, value); }
  virtual void CmTransitionProperties() { Missing("CmTransitionProperties"); }
  virtual void TransitionSelectionMenu(bool underToolbar) { Missing("TransitionSelectionMenu", underToolbar); }
  virtual void AddVideoEffectAndOpenDialog(int type) { Missing("AddVideoEffectAndOpenDialog", type); }
  virtual void AddAudioEffectAndOpenDialog(int number) { Missing("AddAudioEffectAndOpenDialog", number); }
  // The flag comes before the clip. Since bool and integers convert to each other, a call with the
  // two swapped compiles, and any clip handle other than 0 would then arrive as true.
  virtual void CmEffectsDialog(bool video, uint32_t clip) { Missing("CmEffectsDialog", video, clip); }
  virtual void CmEffectPopupWindow(int button, bool video) { Missing("CmEffectPopupWindow", button, video); }
  virtual void EvClipFadeIn() { Missing("EvClipFadeIn"); }
  // Names its clip, while the overload without arguments leaves an override to find the clip
  // itself. The reports tell them apart: EvClipFadeIn(5) against EvClipFadeIn().
  virtual void EvClipFadeIn(uint32_t clip) { Missing("EvClipFadeIn", clip); }
  virtual void EvClipFadeOut() { Missing("EvClipFadeOut"); }
  virtual void EvClipFadeOut(uint32_t clip) { Missing("EvClipFadeOut", clip); }
  virtual void EvTrackClipRemoveFadePoints() { Missing("EvTrackClipRemoveFadePoints"); }
  virtual void EvClearFadePoints(uint32_t clip, bool undo) { Missing("EvClearFadePoints", clip, undo); }
  // The fade points arrive as a pointer-sized integer and are reported as a number; the base
  // neither reads nor keeps them.
  virtual void EvUpdateSoundClip(uint32_t clip, intptr_t fadePoints, bool undo) {
    Missing("EvUpdateSoundClip", clip, fadePoints, undo);
  }
  virtual void EvDeleteFadePoint(uint32_t clip, int point, bool undo) { Missing("EvDeleteFadePoint", clip, point, undo); }
  virtual void EvTrackClipTransition(uint32_t trackClip) { Missing("EvTrackClipTransition", trackClip); }
  virtual void EvTrackClipTransitionDuration(uint32_t trackClip) { Missing("EvTrackClipTransitionDuration", trackClip); }
  // Receives the new duration as an argument, unlike EvTrackClipTransitionDuration, which gets
  // only the track clip.
  virtual void EvTransitionDurationChanged(uint32_t trackClip, int duration) {
    Missing("EvTransitionDurationChanged", trackClip, duration);
  }
  virtual void EvTrackClipFadeIn(uint32_t trackClip) { Missing("EvTrackClipFadeIn", trackClip); }
  virtual void EvTrackClipFadeInDurationChanged(uint32_t trackClip, int duration) {
    Missing("EvTrackClipFadeInDurationChanged", trackClip, duration);
  }
  virtual void EvVolumeSliderPopupWindowClosed() { Missing("EvVolumeSliderPopupWindowClosed"); }
  virtual void EvTransitionPopupWindowClosed() { Missing("EvTransitionPopupWindowClosed"); }
  // What the effects pop-up reports.
  virtual void EvEffectsPopupWindowApplyTransition(intptr_t popup) { Missing("EvEffectsPopupWindowApplyTransition", popup); }
  virtual void EvEffectsPopupWindowTransitionProperties(intptr_t popup) {
    Missing("EvEffectsPopupWindowTransitionProperties", popup);
  }
  // Carries only the effect's number and no clip, so an override has to find the target clip some
  // other way.
  virtual void EvEffectsPopupWindowApplyEffect(int number) { Missing("EvEffectsPopupWindowApplyEffect", number); }
  virtual void EvEffectsPopupWindowCurrentVideoEffects(uint32_t clip) {
    Missing("EvEffectsPopupWindowCurrentVideoEffects", clip);
  }
  virtual void EvEffectsPopupWindowCurrentSoundEffects(uint32_t clip) {
    Missing("EvEffectsPopupWindowCurrentSoundEffects", clip);
  }
  virtual void EvEffectsPopupWindowSpeedChange(uint32_t clip) { Missing("EvEffectsPopupWindowSpeedChange", clip); }
  virtual void EvEffectsPopupWindowFadeIn(uint32_t clip) { Missing("EvEffectsPopupWindowFadeIn", clip); }
  virtual void EvEffectsPopupWindowFadeOut(uint32_t clip) { Missing("EvEffectsPopupWindowFadeOut", clip); }
  virtual void EvEffectsPopupWindowNoFade(uint32_t clip) { Missing("EvEffectsPopupWindowNoFade", clip); }
  virtual void EvEffectsPopupWindowVolume(uint32_t clip) { Missing("EvEffectsPopupWindowVolume", clip); }

  // ---- Tracks ----
  virtual void EvToggleTrackOutput(uint32_t track) { Missing("EvToggleTrackOutput", track); }
  virtual void EvToggleTrackLocked(uint32_t track) { Missing("EvToggleTrackLocked", track); }
  virtual void EvToggleTrackCollapsed(uint32_t track) { Missing("EvToggleTrackCollapsed", track); }
  virtual void EvToggleTrackMute(uint32_t track) { Missing("EvToggleTrackMute", track); }
  virtual void EvToggleTrackSolo(uint32_t track) { Missing("EvToggleTrackSolo", track); }
  virtual void EvTrackMuteToggle(uint32_t track) { Missing("EvTrackMuteToggle", track); }
  virtual void EvTrackRename(uint32_t track) { Missing("EvTrackRename", track); }
  // The distance is an argument, so one call can stand for several steps: EvTrackMoveUp(3, 2) is
  // track 3 moved by two places.
  virtual void EvTrackMoveUp(uint32_t track, int places) { Missing("EvTrackMoveUp", track, places); }
  virtual void EvTrackMoveDown(uint32_t track, int places) { Missing("EvTrackMoveDown", track, places); }
  // -1: every empty track.
  virtual void EvDeleteTrack(int64_t track) { Missing("EvDeleteTrack", track); }
  virtual void EvTrackSelect(uint32_t track) { Missing("EvTrackSelect", track); }
  virtual void EvChangeTrackVolume(uint32_t track, int percent) { Missing("EvChangeTrackVolume", track, percent); }
  virtual void EvChangeTrackPan(uint32_t track, int percent) { Missing("EvChangeTrackPan", track, percent); }
  // Takes the same arguments as EvChangeTrackVolume but is a separate virtual, so overriding one
  // leaves the other reporting.
  virtual void EvChangeTrackVolumeFinished(uint32_t track, int percent) {
    Missing("EvChangeTrackVolumeFinished", track, percent);
  }
  virtual void EvChangeTrackPanFinished(uint32_t track, int percent) {
    Missing("EvChangeTrackPanFinished", track, percent);
  }
  // Takes a fraction as a double, where the track volume handlers take a whole percentage. Three
  // quarters is 0.75 here and 75 there, and an integer passed by mistake converts without an
  // error.
  virtual void EvTrackClipVolumeChanged(uint32_t trackClip, double fraction) {
    Missing("EvTrackClipVolumeChanged", trackClip, fraction);
  }
  virtual void EvTrackClipMuted(uint32_t trackClip, bool muted) { Missing("EvTrackClipMuted", trackClip, muted); }
  virtual void EvTrackClipDuration(uint32_t trackClip) { Missing("EvTrackClipDuration", trackClip); }
  // Differs from the overload without arguments near the top of the class, which does nothing
  // silently: this one reports, for example EvTrackClipSelection(12).
  virtual void EvTrackClipSelection(uint32_t trackClip) { Missing("EvTrackClipSelection", trackClip); }

  // ---- The sequence and its timeline ----
  virtual void CmAddNewSequence() { Missing("CmAddNewSequence"); }
  virtual void CmSequenceDeleteSequence() { Missing("CmSequenceDeleteSequence"); }
  // Is told which sequence to delete, while CmSequenceDeleteSequence has no argument and leaves
  // the choice to its override.
  virtual void DeleteSequence(uint32_t sequence) { Missing("DeleteSequence", sequence); }
  virtual void EvRightClickRenameSequence() { Missing("EvRightClickRenameSequence"); }
  virtual void EvSequenceTabBarTabCloseRequested(uint32_t sequence) {
    Missing("EvSequenceTabBarTabCloseRequested", sequence);
  }
  virtual void EvSplitClipsSelected() { Missing("EvSplitClipsSelected"); }
  virtual void EvSplitAllTracks() { Missing("EvSplitAllTracks"); }
  virtual void EvSplitVideoTrack(uint32_t track) { Missing("EvSplitVideoTrack", track); }
  virtual void EvSplitAudioTrack(uint32_t track) { Missing("EvSplitAudioTrack", track); }
  // Has no arguments, so an override that joins the pair given to SetUnsplitPair must have kept it
  // itself; the base stores nothing.
  virtual void EvUnSplitClips() { Missing("EvUnSplitClips"); }
  // The two pieces the track clip's menu offers to join, handed over before it shows.
  virtual void SetUnsplitPair(uint32_t /*first*/, uint32_t /*second*/) {}
  virtual void EvGroupSelectedTrackClips() { Missing("EvGroupSelectedTrackClips"); }
  virtual void EvUnGroupSelectedTrackClips(bool undo) { Missing("EvUnGroupSelectedTrackClips", undo); }
  virtual void EvRemoveFromGroup() { Missing("EvRemoveFromGroup"); }
  virtual void EvGoToOriginalClip() { Missing("EvGoToOriginalClip"); }
  virtual void EvDeleteSelectedTrackClips(bool withoutRipple) { Missing("EvDeleteSelectedTrackClips", withoutRipple); }
  virtual void EvSelectedTrackClipEffect(bool linked) { Missing("EvSelectedTrackClipEffect", linked); }
  virtual void EvSelectedTrackClipUnlink() { Missing("EvSelectedTrackClipUnlink"); }
  virtual void EvSelectedTrackClipMuteUnmute() { Missing("EvSelectedTrackClipMuteUnmute"); }
  virtual void CmSequencePlayerGotoPosition() { Missing("CmSequencePlayerGotoPosition"); }
  virtual void CmSequencePlayerZoomIn() { Missing("CmSequencePlayerZoomIn"); }
  virtual void CmSequencePlayerZoomOut() { Missing("CmSequencePlayerZoomOut"); }
  virtual void CmSequencePlayerZoomEntire() { Missing("CmSequencePlayerZoomEntire"); }
  virtual void CmSequenceZoomToSelection() { Missing("CmSequenceZoomToSelection"); }
  // The direction is a number here but a flag in CmNavigateToClipBoundary. Passing -1 to that one
  // would convert to true and mean forwards.
  virtual void CmIterateTimeToClipBorder(int direction) { Missing("CmIterateTimeToClipBorder", direction); }
  virtual void CmNavigateToClipBoundary(bool forwards) { Missing("CmNavigateToClipBoundary", forwards); }
  virtual void CmSequenceBookmarkSet(int position) { Missing("CmSequenceBookmarkSet", position); }
  virtual void CmSequenceBookmarkPrev() { Missing("CmSequenceBookmarkPrev"); }
  virtual void CmSequenceBookmarkNext() { Missing("CmSequenceBookmarkNext"); }
  virtual void CmSequenceBookmarkAdd() { Missing("CmSequenceBookmarkAdd"); }
  virtual void CmSequenceBookmarkEdit() { Missing("CmSequenceBookmarkEdit"); }
  virtual void CmSequenceBookmarkRemove() { Missing("CmSequenceBookmarkRemove"); }
  virtual void EvBookmarksGoto(int command) { Missing("EvBookmarksGoto", command); }
  virtual void EvSequenceBookmarksChanged() { Missing("EvSequenceBookmarksChanged"); }
  virtual void EvMoveClipsBegin(int x) { Missing("EvMoveClipsBegin", x); }
  // The order here is a, b, while EvMoveClipsEnd takes b, a. Both have the same type, so the
  // compiler cannot catch a mix-up: with a = 10 and b = 20 the reports read
  // EvMoveClipsProgress(10, 20) and EvMoveClipsEnd(20, 10).
  virtual void EvMoveClipsProgress(intptr_t a, intptr_t b) { Missing("EvMoveClipsProgress", a, b); }
  virtual void EvMoveClipsEnd(intptr_t b, intptr_t a) { Missing("EvMoveClipsEnd", b, a); }
  virtual void EvMoveClipsCancel() { Missing("EvMoveClipsCancel"); }
  // The flag tells the clip's start edge from its end edge and is passed again on each progress
  // and end call, so an override need not remember it.
  virtual void EvResizeClipsBeginSequence(bool start, intptr_t x) { Missing("EvResizeClipsBeginSequence", start, x); }
  virtual void EvResizeClipsProgressSequence(bool start, intptr_t x) {
    Missing("EvResizeClipsProgressSequence", start, x);
  }
  virtual void EvResizeClipsEndSequence(bool start, intptr_t x) { Missing("EvResizeClipsEndSequence", start, x); }
  // Two flags side by side, neither of them an edge as in the sequence version: swapping them
  // compiles and changes the meaning.
  virtual void EvResizeClipsBegin(bool resetClamp, bool clipPreview) {
    Missing("EvResizeClipsBegin", resetClamp, clipPreview);
  }
  // The second value is a time, while the sequence versions of the resize calls take an x. Both
  // are intptr_t, so an override must not treat them alike.
  virtual void EvResizeClipsProgressClipPreview(bool start, intptr_t time) {
    Missing("EvResizeClipsProgressClipPreview", start, time);
  }
  virtual void EvResizeClipsEndClipPreview(bool start, intptr_t time) {
    Missing("EvResizeClipsEndClipPreview", start, time);
  }
  virtual void EvResizeSequenceBegin() { Missing("EvResizeSequenceBegin"); }
  virtual void EvResizeSequenceProgress(bool start, intptr_t time) { Missing("EvResizeSequenceProgress", start, time); }
  // Gets no time, unlike the progress call, so an override that needs the final one has to keep it
  // from EvResizeSequenceProgress.
  virtual void EvResizeSequenceEnd(bool start) { Missing("EvResizeSequenceEnd", start); }
  // Shares its name with the base's working overload but only reports. The argument list decides
  // which runs: with a project and a list by reference the clips are laid on the track, with a
  // list pointer and no project nothing is placed.
  virtual void EvDropClipsToTrack(uint32_t track, int time, const QMHandleList* clips) {
    Missing("EvDropClipsToTrack", track, time, static_cast<const void*>(clips));
  }
  virtual void EvDragClipsOverTrack(intptr_t trackWindow, intptr_t drag) {
    Missing("EvDragClipsOverTrack", trackWindow, drag);
  }
  virtual void EvDragClipsOverTrackEnd() { Missing("EvDragClipsOverTrackEnd"); }
  virtual void EvDragClipsScrollViewRegion(intptr_t x) { Missing("EvDragClipsScrollViewRegion", x); }
  virtual void EvCloseTrackGap(uint32_t track, intptr_t time) { Missing("EvCloseTrackGap", track, time); }
  virtual void EvCloseSequenceGap(intptr_t time) { Missing("EvCloseSequenceGap", time); }
  virtual void EvSeqencePan(intptr_t start, intptr_t end) { Missing("EvSeqencePan", start, end); }
  virtual void EvSequenceRegionSelectionChanged() { Missing("EvSequenceRegionSelectionChanged"); }
  virtual void EvSequenceTimelinePositionChanged() { Missing("EvSequenceTimelinePositionChanged"); }
  // Has the new time as an argument; the overload above has none, so its override must get the
  // position elsewhere. The two are overridden independently.
  virtual void EvSequenceTimelinePositionChanged(intptr_t time) { Missing("EvSequenceTimelinePositionChanged", time); }
  virtual void EvSequenceTimelineViewRegionChanged() { Missing("EvSequenceTimelineViewRegionChanged"); }
  // Both ends of the region are passed, so EvSequenceTimelineViewRegionChanged(0, 5000) can be
  // told from the overload that reports empty brackets.
  virtual void EvSequenceTimelineViewRegionChanged(intptr_t start, intptr_t end) {
    Missing("EvSequenceTimelineViewRegionChanged", start, end);
  }
  virtual void EvClipPreviewTimelineViewRegionChanged(intptr_t pane) {
    Missing("EvClipPreviewTimelineViewRegionChanged", pane);
  }

protected:
  // Protected, so a derived class can report its own unfinished handlers in the same form.
  // Arguments are taken by value, and each type needs a matching Append, or the call fails to
  // compile.
  template <class... A>
  void Missing(const char* name, A... args) {
    // Without a host the call is dropped before any text is built.
    if (host_ != nullptr)
      host_->HandlerNotAvailable(qmcall::Text(name, args...));
  }

private:
  // Not owned and never deleted here. It is null until SetHost is called, so handlers may run
  // before that and simply report nothing.
  QMMainDialogHandlersHost* host_ = nullptr;
};
