// The storyboard's mouse, selection, drops and messages. Everything but a reorder and a
// gap resize goes to the parent as a message; those two edit the sequence between the
// undo step (90) and 32.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "llib/gui/gui_cursor.h"
#include "llib/gui/key.h"
#include "llib/gui/key_handler.h"
#include "llib/gui/popup_menu.h"
#include "llib/media/sound_time.h"
#include "project/clip_type_string.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/text_values.h"
#include "project/track.h"
#include "project/track_clip.h"
#include "ui/new_position_dialog.h"
#include "ui/sequence_window.h"
#include "ui/storyboard_edits.h"
#include "ui/storyboard_window.h"
#include "ui/video_time_line_control.h"

namespace {

using L = QMStoryboardLayout;

// The cap is in milliseconds: 5 hours × 3600 seconds × 1000 = 18000000, so it must change together
// with the hours named in the message below.
constexpr int kMaxGap = 18000000;
constexpr const char* kMaxGapMessage =
    "The maximum gap duration you can enter is 5 hours. Please enter a number lower than this value, or cancel.";

// Left and top edges count as inside, right and bottom do not, so two rectangles sharing an edge
// never both claim a point.
bool Inside(const LRectangle& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

const char* ButtonTip(QMStoryboardWindow::Button button) {
  switch (button) {
    case QMStoryboardWindow::kVideoEffects: return "Add or edit video effects";
    case QMStoryboardWindow::kTransitions: return "Set video transition";
    case QMStoryboardWindow::kTransitionDuration: return "Transition duration";
    case QMStoryboardWindow::kDuration: return "Clip duration";
    case QMStoryboardWindow::kSoundEffects: return "Add or edit sound effects";
    case QMStoryboardWindow::kVolume: return "Audio volume";
    default: return "";
  }
}

}  // namespace

bool QMStoryboardWindow::Modifier(uint32_t key) const { return LKeyHandler::IsKeyPressed(LKey(key)); }

// Tests the button rectangles in a fixed order and returns the first hit, so where two overlap the
// earlier test wins. The target is the handle a button acts on: the clip's own, except for the two
// sound buttons, which act on the linked clip.
QMStoryboardWindow::Button QMStoryboardWindow::ButtonAt(const QMStoryboardLayout& layout, const QMTrackClip& clip,
                                                        int x, int y, uint32_t& target) const {
  const LRectangle r = layout.GetClipPosition(&clip);
  target = clip.handle;
  if (r.GetWidth() <= 0)
    return kNoButton;
  // Both transition buttons belong to the seam with the next clip, so the last clip of the track
  // has neither.
  const QMTrack* track = layout.Blocks().GetTrack();
  const bool hasNext = track != nullptr && track->GetNextClip(clip.handle) != nullptr;
  if (Inside(layout.GetVideoEffectsButton(r), x, y))
    return kVideoEffects;
  if (hasNext && Inside(layout.GetTransitionsButton(r), x, y))
    return kTransitions;
  // The place of the duration button depends on whether the clip already has a transition.
  if (hasNext && Inside(layout.GetTransitionsDurationButton(r, clip.transition != 0), x, y))
    return kTransitionDuration;
  if (Inside(layout.GetDurationButton(r), x, y))
    return kDuration;
  const QMSequence* sequence = Sequence();
  if (const QMTrackClip* linked = sequence != nullptr && clip.GetLinkedClip() != 0 ? sequence->GetTrackClip(clip.GetLinkedClip()) : nullptr) {
    // The target is switched before the two tests, so it has to be set back to the clip below when
    // neither button is hit.
    target = linked->handle;
    if (Inside(layout.GetSoundEffectsButton(r), x, y))
      return kSoundEffects;
    if (Inside(layout.GetVolumeButton(r), x, y))
      return kVolume;
  }
  target = clip.handle;
  return kNoButton;
}

void QMStoryboardWindow::HoverClear() {
  hoverClip_ = 0;
  hoverButton_ = kNoButton;
  gapHover_ = -1;
}

std::string QMStoryboardWindow::ClipTipText(const QMTrackClip& clip) const {
  char a[64], b[64], c[64], d[64];
  std::string text = clip.GetName();
  text += "\nType: ";
  text += LQMGetClipTypeStringFromClip(Project.GetClip(clip.shownClip));
  text += "\nDuration: ";
  text += QMPositionToText(clip.GetDuration(false), a);
  text += "\nStart: ";
  text += QMPositionToText(clip.GetIn(false), b);
  text += "\nEnd: ";
  text += QMPositionToText(clip.GetOut(false), c);
  text += "\nOffset: ";
  text += QMPositionToText(clip.offset, d);
  text += "\n";
  // A clip without a note ends its tip after the offset line.
  if (clip.GetNote()[0] != '\0') {
    text += "Note: ";
    text += clip.GetNote();
  }
  return text;
}

// Works out what lies under the point in three cases: a clip's block, a gap's block, or no block.
// It sets the hover fields and tipText_, then repaints what changed. Where nothing has a tip, such
// as a gap away from its label, tipText_ keeps its old value, so a caller that shows tips must
// clear it first.
void QMStoryboardWindow::UpdateHover(int x, int y) {
  // The old values are kept because HoverClear wipes them and the end of the method compares them
  // to decide what to repaint.
  const uint32_t oldClip = hoverClip_;
  const int oldGap = gapHover_;
  HoverClear();
  const QMSequence* sequence = Sequence();
  const QMStoryboardLayout layout = Layout();
  const QMTrack* track = layout.Blocks().GetTrack();
  if (sequence == nullptr || track == nullptr || layout.B() == 0)
    return;
  const uint32_t under = layout.GetClipAtPoint(x, y);
  if (const QMTrackClip* clip = under != 0 ? track->GetClip(under) : nullptr) {
    uint32_t target = 0;
    Button button = ButtonAt(layout, *clip, x, y, target);
    if (button == kNoButton) {
      // The transitions button of the clip before reaches into this block.
      if (const QMTrackClip* previous = track->GetPreviousClip(*clip)) {
        const Button reach = ButtonAt(layout, *previous, x, y, target);
        // Only the two transition buttons are accepted from the previous clip; any other hit
        // leaves the point as part of this clip's block, with the clip's own tip.
        if (reach == kTransitions || reach == kTransitionDuration)
          button = reach;
      }
    }
    if (button != kNoButton) {
      hoverClip_ = target, hoverButton_ = button;
      tipText_ = ButtonTip(button);
      if (button == kDuration)
        LGuiCursor::SetResource(10);
    } else {
      tipText_ = ClipTipText(*clip);
    }
  } else {
    const int index = layout.GetBlockAtX(x);
    const auto& blocks = layout.Blocks().Blocks();
    // With no block at x, k becomes the index one past the last block, so the block before it is
    // the last one. With an empty track k is 0 and there is no block before.
    const int k = index >= 0 ? index : int(blocks.size());
    const int gx = layout.BlockLeft(k);
    const QMTrackClip* before = k > 0 && k - 1 < int(blocks.size()) ? blocks[size_t(k - 1)].clip : nullptr;
    uint32_t target = 0;
    const Button reach = before != nullptr ? ButtonAt(layout, *before, x, y, target) : kNoButton;
    if (reach == kTransitions || reach == kTransitionDuration) {
      hoverClip_ = target, hoverButton_ = reach;
      tipText_ = reach == kTransitions ? "Set video transition" : "Change Transition Duration";
    } else if (index >= 0 && blocks[size_t(index)].clip == nullptr) {
      const LRectangle label = layout.GetDurationButton(layout.GetClipRectAt(gx));
      if (Inside(label, x, y)) {
        gapHover_ = gx;
        LGuiCursor::SetResource(10);
        tipText_ = "Change gap duration";
      }
    }
  }
  if (oldClip != hoverClip_) {
    UpdateClip(oldClip);
    UpdateClip(hoverClip_);
  }
  // A gap has no clip handle to pass to UpdateClip, so a change of the hovered gap redraws the
  // whole row.
  if (oldGap != gapHover_)
    Redraw();
}

// The branches run in order of priority: a scrub takes every move, a cancelled drag ignores them,
// the header strip clears the hover, a pressed clip becomes a drag, and only then are hover and
// tip updated.
void QMStoryboardWindow::EvMouseMove(int x, int y) {
  // UpdateHover writes a text only where there is one, so this clear is what lets UpdateTip hide
  // the tip elsewhere.
  tipText_.clear();
  if (scrubbing_) {
    SendPosition(x);
    return;
  }
  // Set by CancelDrag and cleared by the next press, double click or right click.
  if (ignoreMoves_)
    return;
  if (x <= L::kHeaderWidth - 1) {
    HideTip();
    HoverClear();
    // A pressed clip held over the header reports 0, the same value SendDragX gives for an x
    // there.
    if (dragCandidate_ != 0 && pressX_ >= 0)
      SendParentInterWinMessage(1101, 0, 0);
    return;
  }
  // Any movement away from the press point, even one pixel, turns the press into a drag. The timer
  // then keeps reporting the drag x, also while the mouse rests.
  if (dragCandidate_ != 0 && pressX_ >= 0 && (x != pressX_ || y != pressY_)) {
    clipDrag_ = true;
    dragX_ = x;
    SetDropIndicator(true, x);
    Redraw();
    TimerSet(kDragTimer, 25);
    return;
  }
  UpdateHover(x, y);
  UpdateTip(x, y);
}

void QMStoryboardWindow::UpdateTip(int x, int y) {
  if (tipText_.empty()) {
    HideTip();
    return;
  }
  // While no tip is up, each move stores the newest text and place and sets the 250 ms timer.
  // While one is up, the same text is left where it is, and a different text replaces it at once
  // without a delay.
  if (!tipShown_ || tipText_ == shownTip_) {
    tipX_ = x, tipY_ = y;
    pendingTip_ = tipText_;
    if (!tipShown_)
      TimerSet(kTipTimer, 250);
    return;
  }
  tipX_ = x, tipY_ = y;
  pendingTip_ = tipText_;
  ShowTip();
}

void QMStoryboardWindow::ShowTip() {
  // Reached from the timer and straight from UpdateTip, so a timer still pending is stopped in
  // both cases.
  TimerReset(kTipTimer);
  if (pendingTip_.empty())
    return;
  shownTip_ = pendingTip_;
  tipShown_ = true;
  TipShow(shownTip_.c_str(), tipX_, tipY_ + 20, "");
}

void QMStoryboardWindow::HideTip() {
  TimerReset(kTipTimer);
  const bool was = tipShown_;
  tipShown_ = false;
  shownTip_.clear();
  // With the pending text empty, a ShowTip that still runs afterwards shows nothing.
  pendingTip_.clear();
  if (was)
    LTrackableToolTip::TipHide();
}

// Leaving the row cancels a pressed button, so a later release does not run its action. A clip
// drag or a scrub is not touched here.
void QMStoryboardWindow::EvMouseOut() {
  if (pressedButton_ != kNoButton) {
    pressedButton_ = kNoButton;
    pressedClip_ = 0;
    pressX_ = pressY_ = -1;
    Redraw();
  }
  HideTip();
}

// Moves the ruler to the time under x, tells the parent, then updates the cursor. Taking off
// kHeaderWidth - 1 makes the last header pixel 0 and the first block pixel 1. Without a ruler from
// SetTimeline it does nothing.
void QMStoryboardWindow::SendPosition(int x) {
  if (pTimeline == nullptr)
    return;
  pTimeline->SetPosition(Layout().GetPositionFromPixel(x - (L::kHeaderWidth - 1)), true);
  SendParentInterWinMessage(76, 0, 0);
  UpdateTimelineCursor();
}

void QMStoryboardWindow::EvLButtonDown(int x, int y) {
  ignoreMoves_ = false;
  // Sent before the header test, so a press on the header reaches the parent too.
  SendParentInterWinMessage(9000, intptr_t(this), 0);
  if (x < L::kHeaderWidth)
    return;
  // Brings the hover up to date for the press point, since the branches below choose by
  // hoverButton_ and gapHover_.
  EvMouseMove(x, y);
  pressedButton_ = kNoButton, pressedClip_ = 0;
  // These buttons act on release, and only if the mouse is still over them. The duration label and
  // the gap label act on the press itself.
  if (hoverButton_ != kNoButton && hoverButton_ != kDuration) {
    pressedButton_ = hoverButton_;
    pressedClip_ = hoverClip_;
    pressX_ = x, pressY_ = y;
    Redraw();
    return;
  }
  const QMStoryboardLayout layout = Layout();
  if (hoverButton_ == kDuration) {
    const uint32_t clip = hoverClip_;
    EvSelectClip(clip);
    const QMSequence* sequence = Sequence();
    // The clip is looked up by handle after EvSelectClip has sent its message to the parent, so
    // the pointer passed on is a current one.
    if (const QMTrackClip* trackClip = sequence != nullptr ? sequence->GetTrackClip(clip) : nullptr)
      SendParentInterWinMessage(33, intptr_t(trackClip), 0);
  } else if (gapHover_ >= 0) {
    int start = 0, end = 0;
    if (!layout.GetGapAtPoint(x, y, start, end))
      return;
    ChangeGapDuration(start, end);
  } else {
    const uint32_t clip = layout.GetClipAtPoint(x, y);
    EvSelectClip(clip);
    if (clip != 0) {
      // A press on a clip only makes it a candidate; EvMouseMove starts the drag. Capture keeps
      // moves and the release coming when the mouse leaves the row.
      dragCandidate_ = clip;
      pressX_ = x, pressY_ = y;
      row_.SetCapture();
    } else {
      scrubbing_ = true;
      row_.SetCapture();
      SendPosition(x);
    }
  }
  Redraw();
}

// Ends one of four things: a button press, a clip drag, a scrub or a plain click. The drag and
// press fields are cleared only at the end, because the branches still read them.
void QMStoryboardWindow::EvLButtonUp(int x, int y) {
  const bool wasScrubbing = scrubbing_;
  scrubbing_ = false;
  row_.ReleaseCapture();
  const Button pressed = pressedButton_;
  const uint32_t pressedClip = pressedClip_;
  if (!clipDrag_ && !wasScrubbing && x >= L::kHeaderWidth && !ignoreMoves_)
    UpdateHover(x, y);
  if (pressed != kNoButton) {
    TimerReset(kDragTimer);
    // The button fires only if the release is over the same button of the same clip, so sliding
    // off before letting go calls it off.
    const bool due = hoverButton_ == pressed && hoverClip_ == pressedClip;
    // The press is cleared before DoButtonAction sends its message, so a mouse event handled
    // during that message finds no button pressed.
    pressedButton_ = kNoButton, pressedClip_ = 0;
    HoverClear();
    Redraw();
    if (due)
      DoButtonAction(pressed, pressedClip);
  } else if (clipDrag_) {
    // The undo step has to be opened before EvMoveClips changes the sequence; EvMoveClips closes
    // it with 32.
    SendParentInterWinMessage(90, intptr_t("Move Clips"), 0);
    EvMoveClips();
  } else if (!wasScrubbing && hoverButton_ == kNoButton && !Modifier(LKey::kShift) && !Modifier(LKey::kCommand) &&
             x >= L::kHeaderWidth) {
    if (QMSequence* sequence = Sequence()) {
      // A click without Shift or Command reduces the selection to the clip under the point and its
      // group, or to nothing if no clip is there. A release over a button leaves the selection
      // alone.
      sequence->selection.Clear();
      const uint32_t clip = Layout().GetClipAtPoint(x, y);
      if (clip != 0)
        sequence->SelectClipAndGroup(Project, clip);
      Redraw();
    }
  }
  TimerReset(kDragTimer);
  dragCandidate_ = 0;
  clipDrag_ = false;
  // Must come after EvMoveClips, whose GetDropIndex returns 0 once the indicator is off.
  SetDropIndicator(false, -1);
  pressX_ = pressY_ = -1;
  pressedButton_ = kNoButton, pressedClip_ = 0;
  HoverClear();
}

void QMStoryboardWindow::DoButtonAction(Button button, uint32_t clip) {
  const QMSequence* sequence = Sequence();
  // Gone since the press: no action.
  const QMTrackClip* trackClip = sequence != nullptr ? sequence->GetTrackClip(clip) : nullptr;
  if (trackClip == nullptr)
    return;
  int id = 0;
  switch (button) {
    case kTransitions: id = 3; break;
    case kTransitionDuration: id = 41; break;
    case kVideoEffects:
    // Both effects buttons send the same id; the clip sent differs, as the sound button's target
    // is the linked clip.
    case kSoundEffects: id = 2; break;
    case kVolume: id = 4; break;
    default: return;
  }
  SendParentInterWinMessage(id, intptr_t(trackClip), 0);
}

void QMStoryboardWindow::EvSelectClip(uint32_t clip) {
  QMSequence* sequence = Sequence();
  if (sequence == nullptr)
    return;
  // With handle 0 the selection stays as it is, but the parent is still told the main selection.
  if (clip != 0)
    QMStoryboardSelectClip(Project, *sequence, clip, Modifier(LKey::kShift), Modifier(LKey::kCommand));
  SendParentInterWinMessage(20, intptr_t(sequence->GetMainSelection()), 0);
}

void QMStoryboardWindow::ClearSelection() {
  if (QMSequence* sequence = Sequence())
    sequence->selection.Clear();
  Redraw();
}

// Moves by one clip in the direction of the sign of step; its size is not used. With no main
// selection it starts at the first block going forward and at the last going back. For blocks
// clip, gap, clip with the first selected, a step of 1 gives target 1, a gap, and so moves on to
// 2.
void QMStoryboardWindow::MoveSelection(int step) {
  QMSequence* sequence = Sequence();
  const QMStoryboardLayout layout = Layout();
  if (sequence == nullptr || !layout.HasTrack())
    return;
  const auto& blocks = layout.Blocks().Blocks();
  const int count = int(blocks.size());
  int target = step > 0 ? 0 : count - 1;
  if (const uint32_t main = sequence->GetMainSelection()) {
    for (int i = 0; i < count; ++i) {
      if (blocks[size_t(i)].clip != nullptr && blocks[size_t(i)].clip->handle == main)
        target = i + (step > 0 ? 1 : -1);
    }
  }
  // Going back from the first block, or in an empty track, changes nothing.
  if (target < 0)
    return;
  if (target < count && blocks[size_t(target)].clip == nullptr)
    target += step > 0 ? 1 : -1;
  if (target < 0)
    return;
  // Going forward past the last block keeps the selection and scrolls toward the end of the track
  // instead.
  if (target >= count) {
    SetScrollOffset(layout.GetTrackWidth(true));
    Redraw();
    return;
  }
  if (const QMTrackClip* clip = blocks[size_t(target)].clip) {
    // The handle is copied out before the selection is changed, and is used for both calls below.
    const uint32_t handle = clip->handle;
    sequence->selection.Clear();
    sequence->SelectClipAndGroup(Project, handle);
    ScrollToShowClip(handle);
  }
  Redraw();
}

void QMStoryboardWindow::EvDoubleClick(int x, int y) {
  ignoreMoves_ = false;
  if (x < L::kHeaderWidth)
    return;
  UpdateHover(x, y);
  if (hoverButton_ != kNoButton)
    return;
  // The parent gets the handle itself here and in 22, whereas 33 and the button messages carry a
  // QMTrackClip pointer.
  if (const uint32_t clip = Layout().GetClipAtPoint(x, y))
    SendParentInterWinMessage(54, intptr_t(clip), 0);
}

void QMStoryboardWindow::EvRButtonUp(int x, int y) {
  TimerReset(kDragTimer);
  if (x < L::kHeaderWidth)
    return;
  ignoreMoves_ = false;
  UpdateHover(x, y);
  if (hoverButton_ != kNoButton)
    return;
  const QMStoryboardLayout layout = Layout();
  if (const uint32_t clip = layout.GetClipAtPoint(x, y)) {
    EvSelectClip(clip);
    SendParentInterWinMessage(22, intptr_t(clip), 0);
    return;
  }
  int start = 0, end = 0;
  if (!layout.GetGapAtPoint(x, y, start, end))
    return;
  // Kept for the Close Gap command, which arrives later with only an id.
  gapStart_ = start;
  if (initialised_) {
    LPopupMenu menu;
    menu.AppendMenuItem(kCloseGapCommand, "Close Gap");
    DisplayPopupMenu(menu);
  }
}

void QMStoryboardWindow::ScrollBy(int dx) {
  SetScrollOffset(scroll_ + dx);
  Redraw();
  SendParentInterWinMessage(1100, 0, 0);
}

// Moves 100 pixels for each whole notch of 120, against the sign of the delta: 240 gives -(2) ×
// 100, so the offset drops by 200.
void QMStoryboardWindow::EvMouseWheel(int, int, int delta) { ScrollBy(-(delta / 120) * 100); }

// One block a notch, and the views follow at once as after the vertical wheel.
void QMStoryboardWindow::EvMouseHWheel(int, int, int delta) { ScrollBy(delta * Layout().B() / 120); }

// Limits x to the window, then counts it from the end of the header and never below 0. In a window
// 800 wide, an x of 900 is sent as 800 - kHeaderWidth.
void QMStoryboardWindow::SendDragX(int x) {
  SendParentInterWinMessage(1101, std::max(std::clamp(x, 0, Layout().Width()) - L::kHeaderWidth, 0), 0);
}

void QMStoryboardWindow::EvTimer(int id) {
  if (id == kTipTimer) {
    ShowTip();
    return;
  }
  // A tick that arrives after the drag ended or was cancelled is dropped and does not set the
  // timer again.
  if (id != kDragTimer || !clipDrag_)
    return;
  SendDragX(dragX_);
  Redraw();
  if (row_.IsCaptured() || pressX_ >= 0)
    TimerSet(kDragTimer, 25);
}

// Drops the drag or scrub without editing the sequence. Moves are then ignored until the next
// press, so a button still held down does not bring hover or tips back.
void QMStoryboardWindow::CancelDrag() {
  TimerReset(kDragTimer);
  clipDrag_ = false;
  dragCandidate_ = 0;
  pressX_ = pressY_ = -1;
  scrubbing_ = false;
  ignoreMoves_ = true;
  SetDropIndicator(false, -1);
  row_.ReleaseCapture();
  Redraw();
}

// Counts the blocks whose centre is strictly left of the drag x. With lefts at 0, 100 and 200 and
// B() of 100, the centres are 50, 150 and 250: an x of 160 gives 2, and exactly 150 gives 1. It
// needs the indicator set, and returns 0 otherwise.
int QMStoryboardWindow::GetDropIndex() const {
  const QMStoryboardLayout layout = Layout();
  if (!bDragging || layout.B() == 0)
    return 0;
  const int count = layout.Blocks().GetTotalBlocks();
  int index = 0;
  while (index < count && layout.BlockLeft(index) + layout.B() / 2 < iGhostClipX) ++index;
  return index;
}

void QMStoryboardWindow::EvMoveClips() {
  QMSequence* sequence = Sequence();
  if (sequence == nullptr)
    return;
  const int index = GetDropIndex();
  // The sequence may have dropped the pressed clip since: then nothing of it moves.
  if (QMStoryboardMoveClips(Project, *sequence, index))
    UiUpdateScroll();
  // Sent even when nothing moved, because the caller has already opened the undo step.
  SendParentInterWinMessage(32, 0, 0);
}

bool QMStoryboardWindow::AskGapDuration(int current, int& length) {
  char text[260];
  QMPositionToText(current, text);
  LNewPositionDlg dialog("Gap Duration", text, 0, 0);
  dialog.SetTimeMinMax(0, kMaxGap, kMaxGapMessage);
  if (!dialog.Open(*this))
    return false;
  // The length is written only when the dialog is accepted; on cancel the caller's value stays.
  length = int(dialog.GetTimeInt());
  return true;
}

bool QMStoryboardWindow::ChangeGapDuration(int start, int end) {
  QMSequence* sequence = Sequence();
  int length = 0;
  // The dialog comes before message 90, so cancelling it opens no undo step.
  if (sequence == nullptr || !AskGapDuration(end - start, length))
    return false;
  // AskGapDuration can be overridden, so the range is enforced here as well as in the dialog.
  length = std::clamp(length, 0, kMaxGap);
  SendParentInterWinMessage(90, intptr_t("Resize Track Gap"), 0);
  const bool changed = QMStoryboardResizeGap(*sequence, start, end, length);
  if (changed)
    Project.SetDirty(true);
  UiUpdateScroll();
  SendParentInterWinMessage(32, 0, 0);
  return changed;
}

void QMStoryboardWindow::OnDragOver(int x, int) {
  SetDropIndicator(true, x);
  Redraw();
  SendDragX(x);
}

void QMStoryboardWindow::OnDragLeave() {
  SetDropIndicator(false, -1);
  Redraw();
}

void QMStoryboardWindow::DropFilesAt(int x, const LDroppedFileData* files) {
  // Files land at the time under the drop point, while OnDropItems uses the start of a block
  // index.
  const QMTrackDropData record{0, 0, Layout().GetPositionFromPixel(x - (L::kHeaderWidth - 1))};
  SetDropIndicator(false, -1);
  Redraw();
  // Valid only during the send: the receiver copies what it keeps.
  SendParentInterWinMessage(16, intptr_t(&record), intptr_t(files));
}

void QMStoryboardWindow::OnDropItems(int x) {
  // GetDropIndex reads the indicator, so it is set to the drop x just for this count and cleared
  // before the parent is told.
  SetDropIndicator(true, x);
  const int index = GetDropIndex();
  SetDropIndicator(false, -1);
  Redraw();
  const QMTrackDropData record{0, 0, Layout().Blocks().GetPositionForBlockIndex(index)};
  SendParentInterWinMessage(15, intptr_t(&record), 0);
}

// Subtracts the root control's origin to get window pixels; without a valid root the point is
// returned unchanged.
LPoint QMStoryboardWindow::FromRealWindow(int x, int y) {
  LPoint point(x, y);
  if (ControlRef root = GetRootControl(); platform::ui::View::IsValid(root)) {
    const platform::ui::Point origin = root->GetOriginInContent();
    point.x -= origin.x;
    point.y -= origin.y;
  }
  return point;
}

void QMStoryboardWindow::EvDragging(LDroppedFileData& data) {
  const LPoint p = FromRealWindow(data.x, data.y);
  OnDragOver(p.x, p.y);
}

void QMStoryboardWindow::EvDragging(LDroppedListViewElement element) {
  // An element without drag data has no position, so it is ignored here and in the drop handlers
  // below.
  if (element.drag != nullptr) {
    const LPoint p = FromRealWindow(element.drag->x, element.drag->y);
    OnDragOver(p.x, p.y);
  }
}

void QMStoryboardWindow::EvDragging(LDroppedImageSelectionListElement element) {
  if (element.drag != nullptr) {
    const LPoint p = FromRealWindow(element.drag->x, element.drag->y);
    OnDragOver(p.x, p.y);
  }
}

void QMStoryboardWindow::EvDropFiles(LDroppedFileData& data) {
  DropFilesAt(FromRealWindow(data.x, data.y).x, &data);
}

void QMStoryboardWindow::EvDropListViewElement(LDroppedListViewElement& element) {
  if (element.drag != nullptr)
    OnDropItems(FromRealWindow(element.drag->x, element.drag->y).x);
}

void QMStoryboardWindow::EvDropImageSelectionListElement(LDroppedImageSelectionListElement element) {
  if (element.drag != nullptr)
    OnDropItems(FromRealWindow(element.drag->x, element.drag->y).x);
}
