// Titles: a new text clip from the text tool's last choices, and the edits the clip
// preview's text tool makes to the previewed title: live while the user types, drags or
// changes attributes, and one undo step holding the state from before when each ends.
#include <memory>

#include "app/edit_commands.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/product_usage_counters.h"
#include "project/clip_speed.h"
#include "project/sequence.h"
#include "project/text_clip_defaults.h"

// The step is prepared here because CreateTextClip prepares none itself; a direct call to
// CreateTextClip adds the clip without an undo step of its own.
void QMEditCommands::CmAddText() {
  PrepareUndo("Add Text Clip");
  CreateTextClip("");
}

void QMEditCommands::CreateTextClip(const char* text) {
  QMAppUsageImportClipType(kQMClipText);
  const bool single = QMIsSingleClipPreview();
  if (single) host_.SelectClipPreview(false);
  std::unique_ptr<QMClipText> clip = QMNewTextClipFromSettings();
  uint32_t bin = host_.GetBinsCurrentFolder();
  Project().CorrectFolderToAddTo(bin, kQMClipText);
  clip->SetFolder(bin);
  char name[260];
  Project().GetUniqueClipName("Text Clip", name, bin);
  clip->SetName(name);
  clip->SetText(text ? text : "");
  const int length = QMGetTextClipDuration();
  clip->SetDuration(length);
  clip->SetOut(length);
  // Read while the unique_ptr still owns the clip: release() on the next line leaves it null, and
  // everything below works by handle.
  const uint32_t handle = clip->handle;
  Project().AddClip(clip.release());

  const bool playing = host_.IsSequencePreviewPlaying();
  if (!(single && playing)) host_.FocusTextAreaOnNextOpen();
  const bool place = !Sequence().IsEmpty();
  if (place) host_.SetBinsReportSelection(false);
  host_.AfterAddClipActions(handle);
  if (place) host_.SetBinsReportSelection(true);
  if (place) {
    host_.CloseClipPreview();
    QMHandleList one;
    one.AddHandle(handle);
    host_.FocusTextAreaOnNextOpen();
    AddSelectedClipsToSequence(3, -1, -1, &one);
  }
  if (single && !playing) host_.SelectClipPreview(false);
}

// A track clip stands for itself alone, a project clip for the track clips made from it. With none
// made, neither the sequence preview nor the timeline is touched.
void QMEditCommands::EvTextClipUpdated(uint32_t handle) {
  const QMClip* clip = Project().GetClip(handle);
  if (!clip) return;
  QMHandleList derived;
  if (clip->GetType() == kQMClipTrackClip) {
    derived.AddHandle(handle);
  } else {
    Project().GetDerivedClips(handle, derived);
    if (derived.IsEmpty()) return;
  }
  host_.ReloadPreview(true);
  host_.UpdateSequenceClips(derived);
}

// Follows a previewed track clip to the project clip it shows, so edits land on the title itself.
// trackClip is filled in even when the result is null, as for a track clip of a video, so callers
// test the result before they edit.
QMClipText* QMEditCommands::ActiveTextClip(QMTrackClip** trackClip) {
  QMClip* clip = Project().GetClip(host_.GetClipPreviewClip());
  if (trackClip) *trackClip = nullptr;
  if (clip && clip->GetType() == kQMClipTrackClip) {
    if (trackClip) *trackClip = static_cast<QMTrackClip*>(clip);
    clip = Project().GetProjectClip(static_cast<QMTrackClip*>(clip)->shownClip);
  }
  return clip && clip->GetType() == kQMClipText ? static_cast<QMClipText*>(clip) : nullptr;
}

// After a title's look changed: the track clip shown, or every one made from the title.
namespace {

void DerivedOrOne(QMSequence& sequence, const QMTrackClip* trackClip, uint32_t text, QMHandleList& clips) {
  if (trackClip)
    clips.AddHandle(trackClip->handle);
  else
    sequence.GetDerivedClips(text, clips);
}

}  // namespace

// Writes straight into the project's clip and prepares no undo step, so a run of calls while the
// user types adds none; EvTextClipAttributesFinishedChanging makes the one step. A null richText
// keeps the text and changes only the settings.
void QMEditCommands::EvTextClipAttributesChanging(const char* richText, const QMRichTextSourceSettings& settings) {
  QMTrackClip* trackClip = nullptr;
  QMClipText* clip = ActiveTextClip(&trackClip);
  if (!clip) return;
  if (richText) clip->SetRichText(richText);
  clip->settings = settings;
  clip->SetChanged(true);
  if (trackClip) trackClip->SetChanged(true);
  host_.ReloadThumbsForClip(clip->handle);
  host_.ReloadPreview(false);
  QMHandleList clips;
  DerivedOrOne(Sequence(), trackClip, clip->handle, clips);
  if (!clips.IsEmpty()) host_.ReloadPreview(true);
  host_.UpdateSequenceClips(clips);
  if (trackClip) Views().ReloadViewData();
  host_.AutoSave();
  host_.SetDirty(true);
}

// Both arguments are addresses. Zero settings ends the call, as there is nothing to refer to,
// while zero richText goes on as null and keeps the text.
void QMEditCommands::EvTextClipAttributesChanging(intptr_t richText, intptr_t settings) {
  if (settings == 0) return;
  EvTextClipAttributesChanging(reinterpret_cast<const char*>(richText),
                               *reinterpret_cast<const QMRichTextSourceSettings*>(settings));
}

void QMEditCommands::EvTextClipAttributesFinishedChanging(const QMClipText& before) {
  QMTrackClip* trackClip = nullptr;
  QMClipText* clip = ActiveTextClip(&trackClip);
  if (!clip) return;
  const uint32_t handle = clip->handle;
  const uint32_t trackHandle = trackClip ? trackClip->handle : 0;
  std::unique_ptr<QMClip> edited(clip->Clone());
  // The clip already holds the edited look, so the old one is put back just for PrepareUndo to
  // record. With outlineScale 0.05 before and 0.3 now, the step keeps 0.05 and the clip ends at
  // 0.3 again.
  clip->CopyFrom(before);
  PrepareUndo("Edit Text Clip");
  // Found again by handle, as pointers taken before PrepareUndo aren't relied on after it;
  // trackHandle is kept for the same reason.
  if (QMClip* again = Project().GetProjectClip(handle)) again->CopyFrom(*edited);
  host_.AutoSave();
  QMHandleList clips;
  if (trackHandle)
    clips.AddHandle(trackHandle);
  else
    Sequence().GetDerivedClips(handle, clips);
  if (!clips.IsEmpty()) host_.ReloadPreview(true);
  host_.UpdateSequenceClips(clips);
}

void QMEditCommands::EvTextClipAttributesFinishedChanging(intptr_t before) {
  if (before != 0) EvTextClipAttributesFinishedChanging(*reinterpret_cast<const QMClipText*>(before));
}

void QMEditCommands::EvTextClipOffsetStartedChanging() {
  if (!host_.IsSequencePreviewVisible()) return;
  const uint32_t active = host_.GetClipPreviewClip();
  const QMTrackClip* trackClip = Sequence().GetTrackClip(active);
  if (!trackClip) return;
  host_.StartTemporarySeeks();
  // The clip preview's position plus the track clip's offset gives the sequence time: 500 with an
  // offset of 2000 seeks to 2500. The sum is made in 64 bits before it is clamped.
  host_.TemporarySeek(true, QMClampedTime(int64_t(host_.GetClipPreviewPosition()) + trackClip->offset));
}

void QMEditCommands::EvTextClipOffsetChanging(float x, float y) {
  QMClipText* clip = ActiveTextClip(nullptr);
  if (!clip) return;
  clip->settings.offsetX = x;
  clip->settings.offsetY = y;
  clip->SetChanged(true);
  host_.ReloadPreview(false);
  QMHandleList derived;
  Project().GetDerivedClips(clip->handle, derived);
  if (!derived.IsEmpty()) host_.ReloadPreview(true);
}

// x and y are where the text stood before the drag; where it is now is read from the clip. Called
// with 0.1 and 0.2 after a drag to 0.4 and 0.5, it has the first pair recorded for undo, then
// restores the second.
void QMEditCommands::EvTextClipOffsetFinishedChanging(float x, float y) {
  QMTrackClip* trackClip = nullptr;
  QMClipText* clip = ActiveTextClip(&trackClip);
  // Comes ahead of the null check, so the seeks end even if the track clip leads to no title.
  if (trackClip && host_.IsSequencePreviewVisible()) host_.EndTemporarySeeks();
  if (!clip) return;
  const uint32_t handle = clip->handle;
  const float nowX = clip->settings.offsetX, nowY = clip->settings.offsetY;
  clip->settings.offsetX = x;
  clip->settings.offsetY = y;
  clip->SetChanged(true);
  PrepareUndo("Move Text");
  QMClip* again = Project().GetProjectClip(handle);
  if (!again || again->GetType() != kQMClipText) return;
  auto& text = static_cast<QMClipText&>(*again);
  text.settings.offsetX = nowX;
  text.settings.offsetY = nowY;
  text.SetChanged(true);
  host_.ReloadPreview(false);
}
