// The main window keeps its previews, bins and sequence window in step: which preview is in
// front, the previews' status texts, the notes about sound still processing, the sequence
// window's mode, the wheel routing and the full-screen preview.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/main_dialog.h"
#include "llib/gui/application.h"
#include "llib/gui/mouse_handler.h"
#include "llib/sys/user_setting_values.h"
#include "project/project.h"
#include "project/sequence.h"
#include "ui/clip_preview.h"
#include "ui/clip_preview_cached.h"
#include "ui/full_screen_preview.h"

namespace {

// Keeps the clip preview, the sequence preview, the bins and the sequence window consistent with
// one another. Events from one of them come in through the Ev methods, which reach the others
// through small helpers that tolerate a pane that does not exist. Handlers look clips up in the
// project by handle and check for null, since a handle may no longer lead to a clip. Selecting a
// clip in the bins clears the sequence selection, refreshes the texts, and then opens the clip or
// closes the pane. Preview type 1 is the clip preview and type 2 the sequence preview throughout.
constexpr char kClipProcessingNote[] =
    "The sound linked to the clip you are playing is still processing. You will not hear sound until processing "
    "finishes.";
constexpr char kSequenceProcessingNote[] =
    "One or more sound clips on your sequence is still processing. You will not hear these clips until processing "
    "finishes.";

// A null clip and a clip of another type both give false, so a caller that cares about null has to
// test for it separately.
bool IsEmptySequence(const QMClip* clip) {
  return clip != nullptr && clip->GetType() == kQMClipSequence && static_cast<const QMSequence*>(clip)->IsEmpty();
}

}  // namespace

// ---- What the views do, one seam each ----

QMClipPreview* MainDialog::GetClipPreviewPane() {
  // HasInstances has to be asked before the holder is dereferenced. The result is also null when
  // the holder has some other kind of pane, so callers need only one null test.
  return clipPreview_.HasInstances() ? dynamic_cast<QMClipPreview*>(&*clipPreview_) : nullptr;
}

bool MainDialog::IsPreviewTextPopupOpen() {
  QMClipPreview* pane = GetClipPreviewPane();
  return pane != nullptr && pane->GetControlPanel().IsTextPopupWindowOpen();
}

QMClipPreview* MainDialog::GetSequencePreviewPane() {
  return sequencePreview_.HasInstances() ? dynamic_cast<QMClipPreview*>(&*sequencePreview_) : nullptr;
}

void MainDialog::SetSequenceWindowMode(int mode) {
  sequenceViewMode_ = mode;
  // The mode is stored above even when there is no sequence window yet; only the forwarding
  // depends on the window.
  if (sequenceViews_ != nullptr)
    sequenceViews_->SetSequenceWindowMode(mode);
}

void MainDialog::SequenceWindowRepaint() {
  if (sequenceViews_ != nullptr)
    sequenceViews_->Redraw();
}

// Scrolling, moving the cursor and rebuilding all end in the same full redraw.
void MainDialog::SequenceWindowUpdateScroll() { SequenceWindowRepaint(); }
void MainDialog::SequenceWindowRedrawCursor() { SequenceWindowRepaint(); }
void MainDialog::SequenceWindowRebuild() { SequenceWindowRepaint(); }
void MainDialog::SequenceWindowSetViewRegion(int start, int end) {
  // The last argument picks which region is written, the storyboard's or the timeline's, from the
  // current mode. Code that switches modes must therefore set the mode before it calls this.
  if (QMSequence* sequence = data_.GetProject()->GetSequence())
    sequence->SetViewRegion(start, end, GetSequenceWindowMode() == 3);
}

void MainDialog::SequenceWindowClearSelection() {
  if (sequenceViews_ != nullptr)
    sequenceViews_->ClearSelection();
}

// The handle is not used: the whole window is redrawn, whichever clip's picture has changed.
void MainDialog::SequenceWindowRenewThumbs(uint32_t) { SequenceWindowRepaint(); }

// The pane reads the sequence's cursor and region again: its time display follows what
// plays, and a cursor moved elsewhere is shown there (seeked unless it plays).
void MainDialog::SequencePreviewUpdateTimelineControls() {
  if (QMClipPreview* preview = GetSequencePreviewPane())
    preview->UpdateTimelineControls(false);
}

bool MainDialog::IsWindowActiveDocked() { return IsWindowValid() && GetWindowRef()->IsActive(); }

void MainDialog::ArmRedrawTimer() { ArmTimer(kSimpleRedrawTimer, 25); }

// Gives the pane's position and size, or -1 in all four fields when the pane is absent or hidden.
// Callers test the width for being negative before they use the rectangle. Note that
// kSequenceTimeline stands for the sequence preview here, not for the sequence window.
MainDialog::QMViewRect MainDialog::GetPaneRect(QMWheelTarget pane) {
  QMViewRect rect;
  LWindow* window = nullptr;
  switch (pane) {
    case QMWheelTarget::kClipPreview: window = GetClipPreviewPane(); break;
    case QMWheelTarget::kSequenceTimeline: window = GetSequencePreviewPane(); break;
    case QMWheelTarget::kSequenceWindow: window = sequenceViews_.get(); break;
  }
  if (window != nullptr && window->IsWindowValid() && window->IsWindowVisible()) {
    window->GetWindowPosition(rect.left, rect.top);
    window->GetWindowSize(rect.width, rect.height);
  } else
    rect.left = rect.top = -1, rect.width = rect.height = -1;
  return rect;
}

void MainDialog::DeliverWheel(QMWheelTarget pane, int x, int y, int delta, bool horizontal) {
  LMouseHandler* target = nullptr;
  if (pane == QMWheelTarget::kClipPreview) {
    // The pane's own ruler zooms, wherever over the pane the wheel turned.
    if (QMClipPreview* preview = GetClipPreviewPane())
      target = &preview->GetRuler();
  } else {
    // The sequence preview and the sequence window both end up here, so turning the wheel over the
    // sequence preview works on the sequence window's views.
    target = dynamic_cast<LMouseHandler*>(sequenceViews_.get());
  }
  if (target == nullptr)
    return;
  if (horizontal)
    target->EvMouseHWheel(x, y, delta);
  else
    target->EvMouseWheel(x, y, delta);
}

void MainDialog::InstallWheelRouting() {
  namespace ui = platform::ui;
  // A handler id other than zero means that routing is already in place, so a second call does not
  // install a second handler that would deliver each turn twice. The handler keeps a raw pointer
  // to this dialog and has to be removed before the dialog is destroyed.
  if (wheelHandler_ != 0 || !IsWindowValid())
    return;
  wheelHandler_ = GetWindowRef()->InstallHandler(
      {{ui::kEventClassMouse, ui::kEventMouseWheelMoved}}, [this](ui::Event& event) {
        if (!LApplication::IsModalWindowAvailable(GetWindowRef()))
          return ui::EventStatus::kNotHandled;
        // Preset to zero, so a parameter the event does not carry reads as the vertical axis, no
        // movement or no modifier keys.
        intptr_t axis = 0, delta = 0, modifiers = 0;
        ui::Point where{};
        event.GetParameter(ui::kEventParamMouseWheelAxis, ui::kTypeUInt32, &axis);
        event.GetParameter(ui::kEventParamMouseWheelDelta, ui::kTypeLong, &delta);
        event.GetParameter(ui::kEventParamKeyModifiers, ui::kTypeUInt32, &modifiers);
        // Axis 0 is vertical and 1 horizontal; other axes, and events without a location, are
        // passed on unhandled.
        if (axis > 1 || !event.GetPoint(ui::kEventParamMouseLocation, &where))
          return ui::EventStatus::kNotHandled;
        BubbleTipHide();
        // One step counts 120, or 1200 with Option held, so a delta of 2 becomes 240 or 2400.
        const int amount = int(delta) * ((modifiers & ui::kOptionKey) != 0 ? 1200 : 120);
        // With Shift held, movement on the horizontal axis is treated as vertical. Only true
        // horizontal movement has its sign reversed below.
        const bool horizontal = axis == 1 && (modifiers & ui::kShiftKey) == 0;
        const int taken =
            horizontal ? EvMouseHWheelMsg(where.x, where.y, -amount) : EvMouseWheelMsg(where.x, where.y, amount);
        return taken != 0 ? ui::EventStatus::kHandled : ui::EventStatus::kNotHandled;
      });
}

void MainDialog::RemoveWheelRouting() {
  platform::ui::EventTarget::RemoveHandler(wheelHandler_);
  // Back to zero, so that InstallWheelRouting can install a handler again.
  wheelHandler_ = 0;
}

// The note goes to the status bar, which has no button, so the button label passed as the second
// argument is dropped.
void MainDialog::ShowInfoBarNote(const char* text, const char*) { StatusBarSetText(text, 0); }
void MainDialog::HideInfoBarNote() { StatusBarSetTextDefault(0); }

void MainDialog::RunFullScreenPreview(uint32_t clip, int position, int start, int end) {
  QMOpenFullScreenPreviewDlg(*this, clip, *data_.GetProject(), GetExportEngine(), position, start, end);
}

void MainDialog::GetSequenceMarkedRegion(int& start, int& end) {
  // The marked region comes with the sequence window.
  start = end = 0;
}

void MainDialog::ShowViewMessage(const char* message, const char* title) { DisplayNotice(message, title); }

// ---- The sequence window ----

void MainDialog::UpdateSequenceTimelineControls(bool scroll, bool redraw) {
  // Outside the storyboard a requested redraw wins over scrolling. It also leaves bit 1 pending,
  // which the next UpdateViews turns into another redraw. In mode 3 the redraw request is ignored
  // and only the scroll flag decides. The sequence preview is updated in every case.
  if (GetSequenceWindowMode() != 3 && redraw) {
    uPendingViewUpdates |= 1;
    SequenceWindowRepaint();
  } else if (scroll) {
    SequenceWindowUpdateScroll();
  } else {
    SequenceWindowRedrawCursor();
  }
  SequencePreviewUpdateTimelineControls();
}

void MainDialog::ScheduleSequenceSimpleRedraw() {
  if (IsWindowActiveDocked())
    ArmRedrawTimer();
  else
    SequenceWindowRepaint();
}

// Chooses the visible part of the timeline after leaving the storyboard, keeping the old width and
// centring it on the cursor. With a region of 0 to 1000 and a timeline end of 5000, a cursor at
// 3000 gives 2500 to 3500. A cursor at 4800 would reach past the end and gives 4000 to 5000, while
// one at 200 gives 0 to 1000.
void MainDialog::TimelineRegionAfterSwitch(int start, int end, int timelineEnd, int position, int& newStart,
                                           int& newEnd) {
  const int width = end - start;
  // A region this narrow is not worth keeping, so the whole timeline is shown instead.
  if (width <= 99) {
    newStart = 0, newEnd = timelineEnd;
    return;
  }
  const int half = width / 2;
  if (timelineEnd < position + half)
    newStart = timelineEnd - width, newEnd = timelineEnd;
  else if (position - half < 0)
    newStart = 0, newEnd = width;
  else
    newStart = position - half, newEnd = position + half;
}

void MainDialog::EvSequenceModeStoryboard() {
  if (GetSequenceWindowMode() == 3)
    return;
  // The mode changes first because the calls below read it to decide what to draw.
  SetSequenceWindowMode(3);
  EnableControls();
  SequencePreviewUpdateTimelineControls();
  SequenceWindowRebuild();
  UpdateSequenceTimelineControls(true, false);
  UpdateToolbarAndMenu(false);
  EnableControls();
}

void MainDialog::EvSequenceModeTimeline() {
  if (GetSequenceWindowMode() != 3)
    return;
  SetSequenceWindowMode(0);
  EnableControls();
  QMSequence* sequence = data_.GetProject()->GetSequence();
  if (sequence != nullptr) {
    // If the first video track is locked, the selection made in the storyboard is dropped.
    const QMTrack* video = sequence->GetTrack(sequence->GetTrackAtIndex(0, kQMTrackVideo, false));
    if (video != nullptr && video->locked)
      sequence->selection.Clear();
    int start = 0, end = 0;
    sequence->GetViewRegion(start, end, false);
    // At least 1, so that an empty sequence still gives the new region a length.
    const int timelineEnd = std::max(1, sequence->GetMaxDuration(true));
    int newStart = 0, newEnd = 0;
    TimelineRegionAfterSwitch(start, end, timelineEnd, sequence->GetTimelinePosition(), newStart,
                              newEnd);
    // This works only because the mode was set to 0 above; while it is 3 the storyboard's region
    // would be written instead.
    SequenceWindowSetViewRegion(newStart, newEnd);
  }
  SequencePreviewUpdateTimelineControls();
  SequenceWindowRebuild();
  UpdateSequenceTimelineControls(true, false);
  UpdateToolbarAndMenu(false);
  EnableControls();
}

// ---- The preview tabs and texts ----

void MainDialog::SelectClipPreview(bool force) {
  // Unless forced, a playing sequence preview is not pushed aside. If the clip tab is already
  // selected nothing happens, even when forced, which spares a needless relayout.
  QMClipPreview* sequence = GetSequencePreviewPane();
  if ((!force && sequence != nullptr && sequence->IsPlayback()) ||
      (previewTabs_.pSelectedTab != nullptr && previewTabs_.pSelectedTab->dataTag == kClipPreviewTag))
    return;
  previewTabs_.SelectTabWithDataTag(kClipPreviewTag);
  ShowPreviewTabLook(kClipPreviewTag);
  if (IsWindowValid())
    RelayoutControls(*this);
}

void MainDialog::SelectSequencePreview(bool force) {
  // The mirror image of SelectClipPreview: here it is a playing clip preview that holds the switch
  // back unless forced.
  QMClipPreview* clip = GetClipPreviewPane();
  if ((!force && clip != nullptr && clip->IsPlayback()) ||
      (previewTabs_.pSelectedTab != nullptr && previewTabs_.pSelectedTab->dataTag == kSequencePreviewTag))
    return;
  previewTabs_.SelectTabWithDataTag(kSequencePreviewTag);
  ShowPreviewTabLook(kSequencePreviewTag);
  if (IsWindowValid())
    RelayoutControls(*this);
}

void MainDialog::EvPreviewStatusChanged(int previewType) {
  QMClipPreview* preview = previewType == 1   ? GetClipPreviewPane()
                           : previewType == 2 ? GetSequencePreviewPane()
                                              : nullptr;
  if (preview == nullptr || preview->GetPreviewStatus().empty())
    return;
  const std::string status = preview->GetPreviewStatus();
  // The tab title belongs to whichever preview is in front, so a status change in the other one
  // must not overwrite it.
  if (previewTabs_.pSelectedTab != nullptr && previewTabs_.pSelectedTab->dataTag == uint32_t(previewType)) {
    previewTabs_.SetTitle(status.c_str());
    previewTabs_.Update();
  }
  PreviewHolder& holder = previewType == 1 ? clipPreview_ : sequencePreview_;
  // An undocked preview has a window of its own, and its caption carries the status as well, for
  // example "Clip Preview: No clip selected." A status too long for the buffer is cut off by
  // snprintf.
  if (!holder.IsDocked() && holder.GetDockDialog().IsWindowValid()) {
    char caption[600];
    snprintf(caption, sizeof caption, "%s: %s", previewType == 1 ? "Clip Preview" : "Sequence Preview",
             status.c_str());
    holder.GetDockDialog().SetCaption(caption);
  }
}

void MainDialog::UpdateClipPreviewText() {
  UpdateToolbarAndMenu(false);
  QMClipPreview* preview = GetClipPreviewPane();
  if (preview == nullptr || !bins_.HasInstances())
    return;
  QMProject& project = *data_.GetProject();
  // The number of clips selected in the bins decides the text. Two or more close the pane, and a
  // single clip is left alone unless it is an empty sequence. With none selected, the current item
  // and the sequence's own selection are looked at.
  const int selected = GetBinsSelectedCount();
  // A closed pane shows its mark with the text under it.
  auto closeWith = [&](const char* text) {
    preview->CloseClip();
    preview->SetPreviewStatus(text);
    preview->GetLogoControl().SetText(text);
    preview->GetLogoControl().Update();
  };
  if (selected >= 2) {
    closeWith("Multiple clips selected.");
  } else if (selected == 1) {
    if (IsEmptySequence(project.GetClip(GetBinsCurrentItem())))
      closeWith("Can't preview empty sequence.");
  } else {
    const QMClip* current = project.GetClip(GetBinsCurrentItem());
    const QMSequence* sequence = project.GetSequence();
    if (current != nullptr && current->GetProcessingState() == 1)
      closeWith("Clip is being processed...");
    else if (sequence == nullptr || sequence->GetSelectedClipsSize() == 0)
      closeWith("No clip selected.");
    else
      preview->ClearStatusText();
  }
}

// ---- Playing ----

void MainDialog::EvClipPreviewPlayPause(int previewType, bool playing) {
  UpdateToolbarAndMenu(false);
  if (bins_.HasInstances())
    bins_->EnableControls();
  guiCache_.ResetDB();
  // Stopping ends here, so a sound note already on display stays until the next start of playback
  // decides again.
  if (!playing)
    return;
  QMProject& project = *data_.GetProject();
  bool processing = false;
  if (previewType == 2) {
    if (const QMSequence* sequence = project.GetSequence()) {
      for (const QMTrack& track : sequence->tracks) {
        // Only audio tracks matter for the note, and one clip whose source is still processing is
        // enough. A clip whose source is gone from the project is skipped.
        if (track.type != kQMTrackAudio)
          continue;
        for (const QMTrackClip& clip : track.clips) {
          const QMClip* shown = project.GetProjectClip(clip.shownClip);
          processing |= shown != nullptr && shown->GetProcessingState() != 0;
        }
      }
    }
  } else if (previewType == 1) {
    if (QMClipPreview* preview = GetClipPreviewPane()) {
      const QMClip* clip = project.GetProjectClip(preview->GetActiveClip());
      // The sound may come from a linked clip, so the note appears if either the clip or its
      // linked clip is still processing.
      const QMClip* linked = clip != nullptr ? project.GetProjectClip(clip->GetLinkedClip()) : nullptr;
      processing = (clip != nullptr && clip->GetProcessingState() != 0) ||
                   (linked != nullptr && linked->GetProcessingState() != 0);
    }
  }
  if (previewType == 1 || previewType == 2) {
    if (processing) {
      ShowInfoBarNote(previewType == 2 ? kSequenceProcessingNote : kClipProcessingNote, "Okay");
      // Remembers that the status bar holds this note, so the branch below clears the bar only
      // when the text there was put up here.
      processingNoteShown_ = true;
    } else if (processingNoteShown_) {
      HideInfoBarNote();
      processingNoteShown_ = false;
    }
  }
  if (GetSequenceWindowMode() != 3 && sequenceViews_ != nullptr)
    sequenceViews_->HideCursorTool();
}

void MainDialog::EvClipPreviewShowPrevNextChanged(int previewType) {
  char key[40];
  // Each preview has its own setting, such as PreviewShowPrevNext1 for the clip preview. The
  // buffer has room for any int.
  snprintf(key, sizeof key, "PreviewShowPrevNext%i", previewType);
  LUserSettingSet<bool>("Settings", key, !LUserSettingGet<bool>("Settings", key, false));
  for (QMClipPreview* preview : {GetClipPreviewPane(), GetSequencePreviewPane()}) {
    // A playing preview is left out of the immediate update.
    if (preview != nullptr && !preview->IsPlayback())
      preview->Update();
  }
}

void MainDialog::CmToggleAudioScrubbing() {
  LUserSettingSet<bool>("Settings", "AudioScrubbing", !LUserSettingGet<bool>("Settings", "AudioScrubbing", false));
  EnableControls();
}

// ---- Clips shown and reloaded ----

void MainDialog::EvClipListItemChanged(unsigned clipHandle) {
  // Both panes are checked independently, because the changed clip can be a sequence that is open
  // in both. An empty sequence is not reopened in the sequence preview.
  if (QMClipPreview* preview = GetClipPreviewPane(); preview != nullptr && preview->GetActiveClip() == clipHandle)
    preview->OpenClip(clipHandle, true);
  const QMSequence* sequence = data_.GetProject()->GetSequence();
  if (sequence != nullptr && !sequence->IsEmpty() && sequence->handle == clipHandle) {
    if (QMClipPreview* preview = GetSequencePreviewPane())
      preview->OpenClip(clipHandle, true);
  }
}

void MainDialog::RefreshClipAndSequencePreviews(unsigned clipHandle) {
  // The sequence preview is reloaded whatever the handle, as the clip may be used somewhere inside
  // the sequence; the clip preview is reloaded only if it shows this very clip.
  if (QMClipPreview* sequence = GetSequencePreviewPane())
    sequence->ReloadSource(false);
  if (QMClipPreview* clip = GetClipPreviewPane(); clip != nullptr && clip->GetActiveClip() == clipHandle)
    clip->ReloadSource(false);
}

// Collects everything whose picture depends on the clip, then refreshes each once. If clip 7 is
// placed in sequence 3 as track clips 21 and 22, the list becomes 7, 21, 3, 22. Sounds and empty
// sequences have no picture to renew and return early, as does a track clip whose source is a
// sound or missing.
void MainDialog::ReloadThumbsForClip(unsigned clipHandle) {
  QMProject& project = *data_.GetProject();
  const QMClip* clip = project.GetClip(clipHandle);
  if (clip == nullptr || clip->GetType() == kQMClipSound || IsEmptySequence(clip))
    return;
  if (clip->GetType() == kQMClipTrackClip) {
    const QMClip* shown = project.GetProjectClip(static_cast<const QMTrackClip*>(clip)->shownClip);
    if (shown == nullptr || shown->GetType() == kQMClipSound)
      return;
  }
  std::vector<uint32_t> handles{clipHandle};
  // Keeps handles unique; without it a sequence would be added once for every placement of the
  // clip.
  auto add = [&](uint32_t handle) {
    if (std::find(handles.begin(), handles.end(), handle) == handles.end())
      handles.push_back(handle);
  };
  QMHandleList sequences;
  project.GetSequenceHandles(sequences);
  for (const QMHandle& node : sequences) {
    const auto* sequence = static_cast<const QMSequence*>(project.GetProjectClip(node.handle));
    if (sequence == nullptr)
      continue;
    QMHandleList derived;
    sequence->GetDerivedClips(clipHandle, derived);
    for (const QMHandle& placed : derived) {
      add(placed.handle);
      add(sequence->handle);
    }
  }
  for (uint32_t handle : handles) {
    const QMClip* one = project.GetClip(handle);
    // Track clips are drawn by the sequence window, all others by the bins.
    if (one != nullptr && one->GetType() == kQMClipTrackClip)
      SequenceWindowRenewThumbs(handle);
    else
      BinsReloadThumb(handle);
  }
}

// ---- Selection in the bins and the sequence ----

void MainDialog::EvProjectClipSelected(unsigned clipHandle) {
  CheckProjectFilesExist();
  QMClipPreview* preview = GetClipPreviewPane();
  // Selecting the clip that is already shown changes nothing, so the sequence selection survives.
  // Handle 0 always goes on, because it means that nothing is selected and the pane has to be
  // brought up to date.
  if (preview != nullptr && preview->GetActiveClip() == clipHandle && clipHandle != 0)
    return;
  SequenceWindowClearSelection();
  uPendingViewUpdates |= 1;
  UpdateViews();
  // Runs before the clip is opened below, because it may close the pane and set a message there.
  UpdateClipPreviewText();
  QMProject& project = *data_.GetProject();
  const QMClip* clip = project.GetClip(clipHandle);
  auto* bins = bins_.HasInstances() ? dynamic_cast<QMProjectWindow*>(&*bins_) : nullptr;
  // Without a bins window there is no count to ask for, and the selection is taken as single.
  const bool single = bins == nullptr || bins->GetSelectedCount() == 1;
  if (clip == nullptr || !single || IsEmptySequence(clip)) {
    if (preview != nullptr)
      preview->CloseClip();
    if (IsSinglePreview())
      SelectSequencePreview(false);
    return;
  }
  uint32_t shown = clipHandle;
  // On toolbar tab 14 a video is previewed through its linked clip, if that clip still exists in
  // the project.
  if (GetToolbarTab() == 14 && clip->GetType() == kQMClipVideo && project.GetClip(clip->GetLinkedClip()) != nullptr)
    shown = clip->GetLinkedClip();
  OpenInClipPreview(shown);
  if (IsSinglePreview())
    SelectClipPreview(false);
}

int MainDialog::GetBinsSelectedCount() {
  auto* bins = bins_.HasInstances() ? dynamic_cast<QMProjectWindow*>(&*bins_) : nullptr;
  return bins != nullptr ? bins->GetSelectedCount() : 0;
}

uint32_t MainDialog::GetBinsCurrentItem() {
  auto* bins = bins_.HasInstances() ? dynamic_cast<QMProjectWindow*>(&*bins_) : nullptr;
  return bins != nullptr ? bins->GetSelectedItem() : 0;
}

void MainDialog::OpenInClipPreview(uint32_t clip) {
  if (QMClipPreview* preview = GetClipPreviewPane()) {
    // Playback of the previous clip is stopped before the new one is opened.
    preview->StopPlaying();
    preview->OpenClip(clip, false);
  }
}

void MainDialog::EvProjectClipSelectionAll() {
  CheckProjectFilesExist();
  if (QMClipPreview* preview = GetClipPreviewPane())
    preview->CloseClip();
  UpdateClipPreviewText();
}

void MainDialog::EvProjectClipSelectionCleared() {
  CheckProjectFilesExist();
  const QMSequence* sequence = data_.GetProject()->GetSequence();
  // Clips still selected in the sequence keep the clip preview as it is; clearing the bins
  // selection closes it only when neither side has a selection.
  if (sequence != nullptr && sequence->GetSelectedClipsSize() != 0)
    return;
  if (QMClipPreview* preview = GetClipPreviewPane())
    preview->CloseClip();
  UpdateClipPreviewText();
}

void MainDialog::EvTrackClipDoubleClick(unsigned) {
  // Playback is stopped first and the switch is forced, so a double click always brings the clip
  // preview to the front.
  if (QMClipPreview* sequence = GetSequencePreviewPane(); sequence != nullptr && sequence->IsPlayback())
    sequence->StopPlaying();
  SelectClipPreview(true);
}

void MainDialog::EvProjectClipDoubleClick(unsigned clipHandle) {
  if (QMClipPreview* sequence = GetSequencePreviewPane(); sequence != nullptr && sequence->IsPlayback())
    sequence->StopPlaying();
  SelectClipPreview(true);
  QMProject& project = *data_.GetProject();
  const QMClip* clip = project.GetClip(clipHandle);
  if (clip == nullptr)
    return;
  // On tab 14 a video with an existing linked clip opens the effects of that linked clip.
  // Otherwise any clip but a sound opens its own effects, and a sound opens nothing.
  if (clip->GetType() == kQMClipVideo && GetToolbarTab() == 14 && project.GetClip(clip->GetLinkedClip()) != nullptr)
    OpenEffectsDialog(clip->GetLinkedClip(), false);
  else if (clip->GetType() != kQMClipSound)
    OpenEffectsDialog(clipHandle, true);
}

void MainDialog::EvClipPreviewClipClosed(unsigned clipHandle) {
  const QMClip* clip = data_.GetProject()->GetClip(clipHandle);
  // Once a track clip is closed, a single preview area goes back to the sequence it came from.
  if (clip != nullptr && clip->GetType() == kQMClipTrackClip && IsSinglePreview())
    SelectSequencePreview(false);
}

void MainDialog::EvSequenceOpened(unsigned sequenceHandle) {
  QMProject& project = *data_.GetProject();
  // Opening the sequence that is already selected is ignored, so its preview and tabs are not
  // refreshed for nothing.
  if (project.GetSelectedSequence() == sequenceHandle)
    return;
  project.SetSelectedSequence(sequenceHandle);
  EvProjectClipSelected(sequenceHandle);
  if (sequenceViews_ != nullptr)
    EvUpdateSequenceTabs();
}

void MainDialog::EvProjectSequenceOpened(const QMSequence&) {
  if (sequenceViews_ != nullptr)
    EvUpdateSequenceTabs();
}

// ---- The wheel ----

bool MainDialog::EvMouseWheelBoth(int x, int y, int delta, bool horizontal) {
  // While a popup or the effects dialog is open, the panes beneath do not react to the wheel.
  if (IsEffectsPopupOpen() || IsPreviewTextPopupOpen() || IsEffectsDialogOpen())
    return false;
  const QMViewRect clip = GetPaneRect(QMWheelTarget::kClipPreview);
  if (clip.width >= 0 && clip.Holds(x, y)) {
    DeliverWheel(QMWheelTarget::kClipPreview, x - clip.left, y - clip.top, delta, horizontal);
    return true;
  }
  const QMViewRect sequence = GetPaneRect(QMWheelTarget::kSequenceTimeline);
  const QMViewRect window = GetPaneRect(QMWheelTarget::kSequenceWindow);
  // Coordinates are made relative to the pane that was hit. For the sequence window the track
  // headers are taken off as well: with its left edge at 100, x = 500 becomes 192, and x = 200
  // would be negative and becomes 0.
  if (sequence.width >= 0 && sequence.Holds(x, y)) {
    DeliverWheel(QMWheelTarget::kSequenceTimeline, x - sequence.left, y - sequence.top, delta, horizontal);
  } else if (window.width >= 0 && window.Holds(x, y)) {
    // The track headers lie left of the tracks.
    DeliverWheel(QMWheelTarget::kSequenceWindow, std::max(0, x - window.left - 208), y - window.top, delta,
                 horizontal);
  } else {
    return false;
  }
  // Reached only after the wheel turned over the sequence preview or the sequence window; the clip
  // preview returned earlier.
  if (QMClipPreview* preview = GetSequencePreviewPane())
    preview->EnableControls();
  return true;
}

// ---- Full screen ----

void MainDialog::CmOpenFullscreenPreview(bool fromClipPreview) {
  QMProject& project = *data_.GetProject();
  uint32_t clip = 0;
  int position = 0, start = 0, end = 0;
  if (fromClipPreview) {
    QMClipPreview* preview = GetClipPreviewPane();
    clip = preview != nullptr ? preview->GetActiveClip() : 0;
    position = preview != nullptr ? preview->GetLastShownPosition() : 0;
    // If the handle leads to no clip, start and end both stay 0.
    if (const QMClip* shown = project.GetClip(clip))
      start = shown->GetIn(true), end = shown->GetOut(true);
  } else {
    const QMSequence* sequence = project.GetSequence();
    if (sequence == nullptr || sequence->GetMaxDuration(true) == 0) {
      ShowViewMessage("You can not preview an empty sequence.", "Sequence Is Empty");
      return;
    }
    QMClipPreview* preview = GetSequencePreviewPane();
    // Prefers what the sequence preview has open and falls back to the project's current sequence
    // when the pane is missing or empty.
    clip = preview != nullptr && preview->GetActiveClip() != 0 ? preview->GetActiveClip() : sequence->handle;
    position = sequence->GetTimelinePosition();
    int markStart = 0, markEnd = 0;
    GetSequenceMarkedRegion(markStart, markEnd);
    // Equal marks mean that no region is marked, so the whole sequence is played.
    if (markStart != markEnd)
      start = markStart, end = markEnd;
    else
      start = 0, end = sequence->GetMaxDuration(true);
  }
  {
    QMClipPreview* clipPane = GetClipPreviewPane();
    QMClipPreview* sequencePane = GetSequencePreviewPane();
    // Both scopes last until the closing brace, so they cover the whole full-screen run and end
    // only after the queues have been started again. The clip, position and range were read above,
    // before the scopes take hold of the panes.
    std::unique_ptr<QMClipPreviewCloseScope> closeClip, closeSequence;
    if (clipPane != nullptr)
      closeClip = std::make_unique<QMClipPreviewCloseScope>(*clipPane, "Previewing Sequence");
    if (sequencePane != nullptr)
      closeSequence = std::make_unique<QMClipPreviewCloseScope>(*sequencePane, "Previewing Sequence");
    Engine().StopAllQueues();
    RunFullScreenPreview(clip, position, start, end);
    Engine().StartAllQueues();
  }
}
