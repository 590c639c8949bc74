/*
 * Builds the strip of controls under a preview pane, keeps its displays in step with the open clip
 * and passes user actions up to the pane. SetParent comes first, because InitDialog reads the key
 * map and pane kind it stores. OpenClip then loads handle, type, times, colour or text, and
 * CloseClip clears them. Clicks, keys and timers arrive in Command and EvTimer, which forward them
 * or open a menu or pop-up. EnableControls recomputes the enabled state from the pane, ruler and
 * clip after each command, and does nothing until made_ is set or while opening_ is set.
 */
#include "ui/clip_control_panel.h"

#include <algorithm>

#include "llib/gui/gui_color.h"
#include "llib/sys/product_preferences.h"
#include "platform/ui/input_state.h"
#include "project/clip.h"
#include "project/clip_blank.h"
#include "project/clip_text.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track_clip.h"
#include "ui/video_time_line_control.h"

namespace {

constexpr uint32_t kCmd = LKey::kCommand, kShift = LKey::kShift;
// Moves a key code into the top byte, so 0x73 becomes 0x73000000 and can be or-ed with kCmd and
// kShift in the maps below.
constexpr uint32_t Code(uint32_t code) { return code << 24; }
constexpr uint32_t kHome = Code(0x73), kEnd = Code(0x77), kLeft = Code(0x7B), kRight = Code(0x7C), kF5 = Code(0x60),
                   kF6 = Code(0x61);

const char* const kPlayTip = "Play";
const char* const kPauseTip = "Pause";

}  // namespace

// The numbers are the command ids of the class enum, so 2020 is kPlay. Each key here needs a
// modifier, whereas the sequence map also binds plain keys such as space and L. The bound must
// match the extern declaration in the header.
const LKeyToCommandMap arControlPanelKeyMapClipPreview[12] = {
    {LKey(kShift | ' '), 2020},        {LKey(kCmd | '['), 2021},          {LKey(kCmd | ']'), 2022},
    {LKey(kCmd | kHome), 2025},        {LKey(kCmd | kEnd), 2026},         {LKey(kCmd | kShift | ','), 2062},
    {LKey(kCmd | kShift | '.'), 2063}, {LKey(kCmd | '+'), 2028},          {LKey(kCmd | '-'), 2029},
    {LKey(kCmd | '0'), 2030},          {LKey(kCmd | kShift | 'P'), 2033}, {LKey(kCmd | kShift | kF5), 2051},
};

const LKeyToCommandMap arControlPanelKeyMapSequencePreview[11] = {
    {LKey(' '), 2020},           {LKey(kCmd | kLeft), 2021}, {LKey(kCmd | kRight), 2022}, {LKey(kShift | kLeft), 2113},
    {LKey(kShift | kRight), 2112}, {LKey(kHome), 2025},      {LKey(kEnd), 2026},          {LKey('+'), 2028},
    {LKey('-'), 2029},           {LKey('L'), 2052},          {LKey(kCmd | kShift | kF6), 2051},
};

// Starting texts, keyed by control id. Some are replaced later through SetTip, according to the
// pane's kind, the clip's type or whether playback runs.
const ToolListItem arClipControlPanelToolTips[] = {
    {2020, kPlayTip},
    {2021, "Previous frame"},
    {2022, "Next frame"},
    {2025, "Go to start"},
    {2026, "Go to end"},
    {2113, "Go to previous clip edge"},
    {2112, "Go to next clip edge"},
    {2028, "Zoom in"},
    {2029, "Zoom out"},
    {2030, "Show Entire Region"},
    {2031, "Show region between Start Time and End Time"},
    {2032, "Click to show a drop down with all hidden controls"},
    {2033, "Place Clip on Sequence..."},
    {2035, "Split clip into two clips at the cursor position"},
    {2051, "Save current sequence frame as a new image clip"},
    {2052, "Split all tracks at the cursor position"},
    {2062, "Set Start Time to timeline position"},
    {2063, "Set End Time to timeline position"},
    {2056, "Click to edit timeline position"},
    {2057, "Click to edit Start Time"},
    {2061, "Click to edit End Time"},
    {2060, "Duration of clip"},
    {2069, "Click to edit clip duration"},
    {2078, "Click to show the Text Attributes dialog"},
    {2070, "Click to set solid color"},
    {2072, "Click to set gradient color"},
    {2080, "Edit clip text string"},
};
// The header declares the table without a bound, so code that sees only that declaration needs
// this count. It follows the table when rows are added.
const int kClipControlPanelToolTipCount = int(std::size(arClipControlPanelToolTips));

QMClipControlPanel::QMClipControlPanel(QMProject& project) : project_(project) {}

// Defined here because the header only forward-declares QMClipBlank and QMClipText, and the
// unique_ptr members need the complete types to delete them.
QMClipControlPanel::~QMClipControlPanel() = default;

// Must run before InitDialog, which hands keyMap_ to the tool tips and picks texts by the pane's
// kind. The pane is kept as a plain pointer and not owned, so it has to outlive its use here.
void QMClipControlPanel::SetParent(QMClipControlPanelPane& pane) {
  pane_ = &pane;
  LWindow::SetParent(&pane.GetPaneWindow());
  switch (pane.GetPreviewInstance()) {
    case 1:
      keyMap_ = arControlPanelKeyMapClipPreview, keyCount_ = int(std::size(arControlPanelKeyMapClipPreview));
      break;
    case 2:
      keyMap_ = arControlPanelKeyMapSequencePreview, keyCount_ = int(std::size(arControlPanelKeyMapSequencePreview));
      break;
    // Other kinds of pane get no shortcuts: a null map goes with a count of zero.
    default:
      keyMap_ = nullptr, keyCount_ = 0;
  }
}

// Any id not listed, kCursorTime included, yields the cursor display, so a wrong id gives no error
// but acts on the cursor.
LVideoPositionControl& QMClipControlPanel::GetTimeDisplay(int id) {
  switch (id) {
    case kStartTime:
      return start_;
    case kEndTime:
      return end_;
    case kDurationTime:
      return duration_;
    case kInOutLength:
      return inOut_;
    default:
      return cursor_;
  }
}

// Creates the controls once, hidden. The order matters: controls exist before their images and
// handlers are attached, tips are added before they are changed, and made_ is set only when
// everything is in place.
void QMClipControlPanel::InitDialog() {
  TimerInit(*this);
  CoolButtonContainerInit(*this);
  PaintBackgroundInit(*this);
  struct Icon {
    int id, icon;
  };
  for (Icon b : {Icon{kPlay, 542}, Icon{kGoStart, 395}, Icon{kGoEnd, 396}, Icon{kPreviousEdge, 544},
                 Icon{kNextEdge, 545}, Icon{kZoomIn, 376}, Icon{kZoomOut, 375}, Icon{kShowAll, 377},
                 Icon{kShowInOut, 378}, Icon{kChevron, 394}, Icon{kTextAttributes, 391}, Icon{kPreviousFrame, 397},
                 Icon{kNextFrame, 398}}) {
    AddCoolButtonIconOnly(b.id);
    SetButtonImageIcon(b.id, b.icon);
    CoolButtonContainerAdd(b.id);
    // The two frame buttons are left out because they need separate press and release commands,
    // set up just below.
    if (b.id != kPreviousFrame && b.id != kNextFrame) CoolButtonInit(b.id);
  }
  // Press and release reach Command as different ids, which lets it tell a short click from a held
  // button.
  CoolButtonInitUpDown(kPreviousFrame, kPreviousFrameUp, kPreviousFrame);
  CoolButtonInitUpDown(kNextFrame, kNextFrameUp, kNextFrame);
  struct Split {
    int id, arrow, icon;
    const char* word;
  };
  // The main part of each button sends id and its arrow sends the matching menu command.
  for (Split b : {Split{kPlace, kPlaceMenu, 388, "Place"}, Split{kSnapshot, kSnapshotMenu, 458, "Snapshot"},
                  Split{kSplit, kSplitMenu, 393, "Split"}}) {
    AddCoolButtonIconTextDropDownVertical(b.id, b.word);
    SetButtonImageIcon(b.id, b.icon);
    CoolButtonContainerAdd(b.id);
    CoolButtonInitDropDown(b.id, b.arrow);
  }
  // Looks like kSplit but acts differently: Command forwards this id to the parent as it is, while
  // kSplit becomes message 4021.
  AddCoolButtonIconTextVertical(kClipSplit, "Split");
  SetButtonImageIcon(kClipSplit, 393);
  CoolButtonContainerAdd(kClipSplit);
  CoolButtonInit(kClipSplit);
  for (auto [id, word, icon] : {std::tuple{kSetStart, "Start", 382}, std::tuple{kSetEnd, "End", 383}}) {
    AddCoolButtonIconText(id, word);
    SetButtonImageIcon(id, icon);
    CoolButtonContainerAdd(id);
    CoolButtonInit(id);
  }
  // These four pass the panel as notifyee, so a click on a time can come back to
  // pcnControlClicked.
  for (int id : {kCursorTime, kStartTime, kEndTime, kDurationTime}) {
    AddPaintControl(id);
    GetTimeDisplay(id).Init(*this, id, this);
  }
  // The length is worked out from start and end, so it has no notifyee and takes no input.
  AddPaintControl(kInOutLength);
  inOut_.Init(*this, kInOutLength, nullptr);
  AddStatic(kDash, "-");
  for (auto [id, swatch] : {std::pair{kSolidPicker, &solid_}, std::pair{kGradientPicker, &gradient_}}) {
    AddPaintControl(id);
    swatch->Init(*this, id);
  }
  AddRadioButton(kSolidRadio, "Color:");
  AddRadioButton(kGradientRadio, "Gradient:");
  AddStaticFrame(kTextFrame);
  LEditFlags text;
  text.readOnly = 1;
  text.verticalScrollBar = 1;
  AddRichEdit(kTextBox, text);
  // The box only shows the title: a click on it opens the text entry pop-up.
  HandleControlClick(kTextBox, kTextOpen);
  AddDBDisplay(kLevelMeter);
  meter_.Init(*this, kLevelMeter);
  // The meter starts with one channel at -127, the same level ClearDBDisplay writes. The channel
  // count is set before the channel is indexed.
  LDBDisplayBase::Levels one;
  one.SetChannelCount(1);
  one[0] = LDBDisplayBase::Level(-127);
  meter_.SetLevel(one);
  // One hidden edit field serves the time displays in turn, and inlineEdited_ tells which one it
  // stands for.
  AddEdit(kInlineEdit);
  InlineEditInit(kInlineEdit);
  HandleInlineEditAccept(kInlineEdit, kInlineAccept);
  HandleInlineEditCancel(kInlineEdit, kInlineCancel);
  ShowControl(kInlineEdit, false);
  // Has to come before the SetTip calls below, which update entries already held in tips_.
  AddTools(tips_, arClipControlPanelToolTips, kClipControlPanelToolTipCount, keyMap_, keyCount_);
  // In this kind of pane start and end are the times at which something is shown and hidden, so
  // the wording changes.
  if (pane_ != nullptr && pane_->GetPreviewInstance() == 3) {
    SetTip(kStartTime, "Click to edit show position");
    SetTip(kEndTime, "Click to edit hide position");
    SetTip(kSetStart, "Set show position to timeline position");
    SetTip(kSetEnd, "Set hide position to timeline position");
  }
  // The table's text speaks of a sequence frame, which fits only the sequence pane.
  if (pane_ == nullptr || pane_->GetPreviewInstance() != 2)
    SetTip(kSnapshot, "Save current clip frame as a new image clip");
  for (int id : {4026, 4027}) HandleInterWinMessage(*this, id);
  // Opens the gate in EnableControls. Set any earlier, it would let that method work on controls
  // not yet created; set after the call below, it would turn that call into a no-op.
  made_ = true;
  HideAllControls();
  EnableControls();
}

// The inline edit and pop-ups close first, while their controls still exist. Clearing made_ then
// keeps a late EnableControls from touching controls being torn down.
void QMClipControlPanel::DestroyDialog() {
  CmInlineEditClose();
  InlineEditDestroy(kInlineEdit);
  CloseTextPopup();
  CloseGradientPopup();
  made_ = false;
  TimerDestroy(*this);
  PaintBackgroundDestroy(*this);
  // The list type is spelled out because the pointers have different types and could not be
  // deduced as one.
  for (LPaintControl* c : std::initializer_list<LPaintControl*>{&cursor_, &start_, &end_, &duration_, &inOut_,
                                                               &meter_, &solid_, &gradient_})
    c->DestroyPaintControl();
}

void QMClipControlPanel::SetTip(int id, const char* text) { UpdateTool(tips_, id, text, nullptr, keyMap_, keyCount_); }

void QMClipControlPanel::SetFrameStepTips() {
  // type_ is that of the clip shown, so a sound clip placed on a track also steps by samples.
  const bool sound = type_ == kQMClipSound;
  SetTip(kPreviousFrame, sound ? "Previous sample" : "Previous frame");
  SetTip(kNextFrame, sound ? "Next sample" : "Next frame");
}

// ---- the clip ----

void QMClipControlPanel::OpenClip(const QMClip& clip, bool force) {
  // With force the same clip is loaded again. Its handle is unchanged then, so a time being typed
  // is kept.
  if (clip.handle == handle_ && !force) return;
  // A time typed for the clip before does not go to this one.
  if (clip.handle != handle_) CmInlineEditClose();
  // Two records are in play from here: clip gives the handle and the times, shown gives the type,
  // colour and text. They differ only for a track clip.
  const QMClip* shown = &clip;
  if (clip.GetType() == kQMClipTrackClip) {
    shown = project_.GetClip(static_cast<const QMTrackClip&>(clip).shownClip);
    // Nothing to show for a placement whose clip is gone.
    if (shown == nullptr) {
      CloseClip();
      return;
    }
  }
  // Holds EnableControls back while the members are half changed, since filling controls may
  // trigger it. It must be cleared again before the call at the end.
  opening_ = true;
  handle_ = clip.handle;
  type_ = shown->GetType();
  trackClip_ = clip.GetType() == kQMClipTrackClip;
  if (type_ == kQMClipBlank) {
    const auto& blank = static_cast<const QMClipBlank&>(*shown);
    SetCheck(kGradientRadio, blank.gradient);
    SetCheck(kSolidRadio, !blank.gradient);
    solid_.SetSolid(blank.colour);
    gradient_.SetGradient(blank);
  }
  if (type_ == kQMClipText) GetTextFromClip(*shown);
  // Takes clip rather than shown, so a placement displays its own in, out and duration and not
  // those of the clip it places.
  SetClipPositions(clip);
  opening_ = false;
  // A clip may be opened before InitDialog. Tips and layout are then skipped, but the handle and
  // type are already stored.
  if (made_) SetFrameStepTips();
  ResetControls();
  if (made_) RelayoutWindow();
  EnableControls();
}

// Pop-ups and the inline edit close even when no clip is open. The rest is skipped then, so
// calling this twice does no harm.
void QMClipControlPanel::CloseClip() {
  CmInlineEditClose();
  CloseTextPopup();
  CloseGradientPopup();
  if (handle_ == 0) return;
  handle_ = 0, type_ = 0, trackClip_ = false;
  HideAllControls();
  for (int id : {kCursorTime, kStartTime, kEndTime, kDurationTime, kInOutLength}) GetTimeDisplay(id).SetPosition(0);
}

// The caller must have checked that the clip is a text clip, as the cast does not. The settings
// are kept even before the window exists; only filling the box waits for it.
void QMClipControlPanel::GetTextFromClip(const QMClip& clip) {
  const auto& text = static_cast<const QMClipText&>(clip);
  textSettings_ = text.settings;
  if (!made_) return;
  LStringLongTemplate<char> rtf;
  // Rich text is preferred, and the formatted plain text is the fallback when the clip yields
  // none.
  if (text.GetRichText(rtf))
    RichEditSetRTF(kTextBox, rtf);
  else
    SetText(kTextBox, text.formattedText.GetText());
  RichEditSetBackgroundColor(kTextBox, text.settings.backgroundColor);
  // The alignment applies to the selection, so the whole text is selected first and deselected
  // afterwards.
  SetTextSelectionAll(kTextBox);
  RichEditSetAlignmentX(kTextBox, text.settings.alignH);
  RichEditDeselect(kTextBox);
}

// Follows a track clip to the clip it places, so callers get the text clip itself in both cases.
const QMClip* QMClipControlPanel::GetActiveTextClip() const {
  if (handle_ == 0) return nullptr;
  const QMClip* clip = OpenClipRecord();
  if (clip != nullptr && clip->GetType() == kQMClipTrackClip)
    clip = project_.GetClip(static_cast<const QMTrackClip*>(clip)->shownClip);
  return clip != nullptr && clip->GetType() == kQMClipText ? clip : nullptr;
}

// The handle may name a project clip or a track clip, so both are tried in that order. Looking it
// up each time instead of keeping a pointer means a removed clip gives null.
const QMClip* QMClipControlPanel::OpenClipRecord() const {
  if (handle_ == 0) return nullptr;
  if (const QMClip* clip = project_.GetClip(handle_)) return clip;
  QMSequence* sequence = project_.GetSequenceForTrackClip(handle_);
  return sequence != nullptr ? sequence->GetTrackClip(handle_) : nullptr;
}

// Puts the cursor on the in point. The duration is the clip's own figure, while the length is end
// minus start: 2000 and 5000 give 3000.
void QMClipControlPanel::SetClipPositions(const QMClip& clip) {
  cursor_.SetPosition(clip.GetIn(true));
  start_.SetPosition(clip.GetIn(true));
  end_.SetPosition(clip.GetOut(true));
  duration_.SetPosition(clip.GetDuration(true));
  UpdateDurationStaticText();
}

// Changes only the display and the length derived from it. The clip, the cursor and duration_ stay
// as they are.
void QMClipControlPanel::SetInPosition(int ms) {
  start_.SetPosition(ms);
  UpdateDurationStaticText();
}

void QMClipControlPanel::SetOutPosition(int ms) {
  end_.SetPosition(ms);
  UpdateDurationStaticText();
}

void QMClipControlPanel::UpdateDurationStaticText() { inOut_.SetPosition(end_.GetPosition() - start_.GetPosition()); }

void QMClipControlPanel::UpdateTimelineFormat() {
  for (int id : {kCursorTime, kStartTime, kEndTime, kDurationTime, kInOutLength}) GetTimeDisplay(id).Update();
}

// Governs the start and end displays, their two set buttons and kShowInOut, but not the duration
// display. The setting stays in force when another clip is opened.
void QMClipControlPanel::EnableChangingInOut(bool allowed) {
  inOutAllowed_ = allowed;
  EnableControls();
}

void QMClipControlPanel::ShowTextAttributesButtonBubbleTip() {
  BubbleTipRun(kTextAttributes, "Click on this button to edit the font and text clip attributes.", 0, "Tip");
}

// Unlike the single channel set up in InitDialog, this takes the channel count from QMGetChannels.
void QMClipControlPanel::ClearDBDisplay() {
  LDBDisplayBase::Levels levels;
  const int channels = QMGetChannels();
  levels.SetChannelCount(uint8_t(channels));
  for (int c = 0; c < channels; ++c) levels[c] = LDBDisplayBase::Level(-127);
  meter_.SetLevel(levels);
}

// ---- commands ----

void QMClipControlPanel::Command(int command, int notification) {
  (void)notification;
  const bool sequence = pane_ != nullptr && pane_->GetPreviewInstance() == 2;
  switch (command) {
    case kPreviousFrame:
    case kNextFrame:
      // A press starts scrubbing and a 500 ms wait. Released after 200 ms, it gives one step from
      // the release branch. Held for 700 ms, it steps from EvTimer at about 500 ms and then every
      // 25 ms, and the release adds none.
      SendParentCommand(command == kPreviousFrame ? kScrubBack : kScrubForward);
      repeated_ = false;
      TimerSet(command == kPreviousFrame ? kTimerPrevious : kTimerNext, kFirstRepeatMs);
      break;
    case kPreviousFrameUp:
    case kNextFrameUp: {
      const bool back = command == kPreviousFrameUp;
      // The timer stops first so that no further repeat follows. The parent then gets the single
      // step, if none was repeated, and last the release command that ends the scrub.
      TimerReset(back ? kTimerPrevious : kTimerNext);
      if (!repeated_) SendParentCommand(back ? kPreviousFrame : kNextFrame);
      SendParentCommand(command);
      break;
    }
    // Forwarded unchanged. 2129 to 2132 are the kPlace... choices, such as kPlaceOverlay.
    case kPlay: case kGoStart: case kGoEnd: case kZoomIn: case kZoomOut: case kShowAll: case kShowInOut:
    case kPlace: case kClipSplit: case kSetStart: case kSetEnd: case 2129: case 2130: case 2131: case 2132:
      SendParentCommand(command);
      break;
    case kChevron:
      CmShowChevronMenu();
      break;
    case kPlaceMenu:
      CmShowAddToSequenceContextMenu();
      break;
    case kSplitMenu:
      CmShowSplitContextMenu();
      break;
    case kSnapshotMenu:
      CmShotSnapshotContextMenu();
      break;
    case kTextOpen:
      CmOpenTextPopup();
      break;
    case kTextPopupClosed:
      CmTextPopupClosed();
      break;
    case kInlineAccept:
      CmInlineEditAccept();
      break;
    case kInlineCancel:
      CmInlineEditClose();
      break;
    case kSolidRadio:
    case kGradientRadio:
      EvColorRadioButtonChanged(command == kSolidRadio);
      break;
    // A click on a painted picker is dropped here when EnableControls has disabled it.
    case kSolidPicker:
      if (IsControlEnabled(kSolidPicker)) EvColorPickerClicked(solid_);
      break;
    case kGradientPicker:
      if (IsControlEnabled(kGradientPicker)) EvColorPickerClicked(gradient_);
      break;
    case kGradientPopupClosed:
      CmGradientPopupClosed();
      break;
    // The box is refilled from the clip before the parent is told. The parent hears of it even
    // when no text clip is open.
    case kTextChanged:
      if (const QMClip* text = GetActiveTextClip()) GetTextFromClip(*text);
      SendParentCommand(command);
      break;
    case kSnapshot:
      // The sequence pane and the other panes take snapshots through different messages.
      SendParentInterWinMessage(sequence ? 4020 : 4089, 0, 0);
      break;
    case kSplit:
      SendParentInterWinMessage(4021, 0, 0);
      break;
    case kSplitSelected:
      SendParentInterWinMessage(4024, 0, 0);
      break;
    case kTextAttributes:
      SendParentInterWinMessage(4070, 0, 0);
      break;
    case kNextEdge:
      SendParentInterWinMessage(4087, 0, 0);
      break;
    case kPreviousEdge:
      SendParentInterWinMessage(4086, 0, 0);
      break;
    case kCursorTime: case kStartTime: case kEndTime: case kDurationTime:
      pcnControlClicked(command);
      break;
    default:
      if (command >= kSnapshotFirst && command <= kSnapshotCustom) CmSnapshotSize(command);
      // The id carries the track number: 2203 sends 4022 with 3, and 2255 sends 4023 with 5. Each
      // range holds 50 ids, so video ends at 2249 and audio at 2299.
      if (command >= kSplitVideoTracks && command < kSplitAudioTracks)
        SendParentInterWinMessage(4022, command - kSplitVideoTracks, 0);
      if (command >= kSplitAudioTracks && command < 2300)
        SendParentInterWinMessage(4023, command - kSplitAudioTracks, 0);
      break;
  }
  // Each case breaks rather than returns, so the enabled state is refreshed whatever the command
  // was.
  EnableControls();
}

void QMClipControlPanel::EvTimer(int id) {
  if (id == kTimerText) {
    // Stopped before sending, so one pause in typing gives one notice.
    TimerReset(kTimerText);
    SendParentCommand(kTextChanged);
    return;
  }
  if (id != kTimerPrevious && id != kTimerNext) return;
  // Tells the release branch in Command that steps were already sent.
  repeated_ = true;
  SendParentCommand(id == kTimerPrevious ? kPreviousFrame : kNextFrame);
  // Goes from the first wait to the 25 ms pace only while bit 0 of the mouse buttons is still set.
  if (platform::ui::GetCurrentMouseButtons() & 1) TimerSet(id, kRepeatMs);
}

void QMClipControlPanel::EvInterWinMessage(int id, intptr_t value1, intptr_t value2) {
  if (id == 4026 || id == 4027) SendParentInterWinMessage(id, value1, value2);
}

// Passes the address of a local, so the parent must write its answer before the send returns. If
// nobody answers, the result is false.
bool QMClipControlPanel::Query(int id) {
  bool answer = false;
  SendParentInterWinMessage(id, reinterpret_cast<intptr_t>(&answer), 0);
  return answer;
}

// ---- enabling ----

void QMClipControlPanel::EnableControls() {
  if (opening_ || !made_) return;
  const int kind = pane_ != nullptr ? pane_->GetPreviewInstance() : 0;
  const bool sequencePane = kind == 2;
  // Includes the pane check, so the terms below that start with hasClip may use pane_ without
  // testing it again.
  const bool hasClip = handle_ != 0 && pane_ != nullptr;
  // A sound clip counts as ready without waiting for the pane's playback sources.
  const bool ready = hasClip && (type_ == kQMClipSound || pane_->ArePlaybackSourcesOpen());
  const bool reloading = hasClip && pane_->IsReloadingSource();
  const bool playing = hasClip && pane_->IsPlayback();
  const bool idle = hasClip && !playing;
  LVideoTimeLineControl* ruler = pane_ != nullptr ? &pane_->GetRuler() : nullptr;
  const int cursor = ruler != nullptr ? ruler->GetPosition() : 0;
  const bool atStart = cursor == 0;
  const bool atEnd = ruler != nullptr && cursor == ruler->GetEnd();
  const QMClip* open = hasClip ? OpenClipRecord() : nullptr;
  // The edges count as outside, because a split there would leave an empty piece. With in 1000 and
  // out 5000, only 1001 to 4999 are inside.
  const bool outside = open != nullptr && (cursor >= open->GetOut(true) || open->GetIn(true) >= cursor);
  const bool locked = hasClip && project_.IsClipLocked(handle_);
  // On the sequence pane a yes to 4045 blocks zooming altogether.
  const bool mayZoom = ready && !(sequencePane && Query(4045));
  bool zoomIn = false, zoomOut = false;
  int viewStart = 0, viewEnd = 0;
  if (ruler != nullptr) ruler->GetViewRegion(viewStart, viewEnd);
  // The sequence pane answers for the main timeline. Elsewhere the ruler decides: with an end of
  // 10000, a span of 4000 can zoom out and a span of 10000 cannot.
  if (sequencePane) {
    zoomIn = Query(4084);
    zoomOut = Query(4085);
  } else if (ruler != nullptr) {
    zoomIn = ruler->IsZoomInEnabled();
    zoomOut = ruler->GetEnd() >= 1 && ruler->GetSpan() < ruler->GetEnd();
  }
  // An end one past the view's end still counts as equal, so 5000 matches a view ending at 5000 or
  // 4999.
  const bool regionDiffers =
      start_.GetPosition() != viewStart || (end_.GetPosition() != viewEnd && end_.GetPosition() != viewEnd + 1);
  // Despite its name this follows AreAllTracksLocked, so one locked track alone does not block
  // kSplit.
  const bool anyLocked =
      project_.GetSequence() != nullptr && project_.GetSequence()->AreAllTracksLocked();

  // Depends on ready but not on idle, because the same button pauses a running playback.
  EnableControl(kPlay, hasClip && ready);
  SetButtonImageIcon(kPlay, playing ? 543 : 542);
  SetTip(kPlay, playing ? kPauseTip : kPlayTip);
  EnableControl(kPreviousFrame, idle && ready && !atStart);
  EnableControl(kNextFrame, idle && ready && !atEnd);
  EnableControl(kGoStart, idle && ready && !atStart);
  EnableControl(kPreviousEdge, sequencePane && idle && ready && !atStart);
  EnableControl(kGoEnd, idle && ready && !atEnd);
  EnableControl(kNextEdge, idle && ready && !atEnd);
  EnableControl(kZoomIn, zoomIn && mayZoom);
  EnableControl(kZoomOut, zoomOut && mayZoom);
  EnableControl(kShowAll, zoomOut && mayZoom);
  EnableControl(kShowInOut, regionDiffers && mayZoom && inOutAllowed_);
  EnableControl(kCursorTime, idle && ready);
  EnableControl(kStartTime, idle && inOutAllowed_ && ready && !locked);
  EnableControl(kEndTime, idle && inOutAllowed_ && ready && !locked);
  EnableControl(kDurationTime, idle && ready && !locked);
  EnableControl(kInOutLength, true);
  // The pane is asked last: idle is false without a pane, so the call is not reached then.
  EnableControl(kSetStart, idle && inOutAllowed_ && ready && !locked && pane_->CanMoveInPointToCursor());
  EnableControl(kSetEnd, idle && inOutAllowed_ && ready && !locked && pane_->CanMoveOutPointToCursor());
  EnableControl(kSplit, idle && ready && !anyLocked);
  EnableControl(kClipSplit, idle && ready && !locked && !outside);
  // A track clip already sits on a sequence, so it is not offered for placing.
  EnableControl(kPlace, idle && ready && !trackClip_);
  EnableControl(kSnapshot, idle && ready);
  // Reloading also counts, so the box stays usable while the source is reopened. It is disabled
  // while its own pop-up edits the text.
  EnableControl(kTextBox,
                idle && (ready || reloading) && type_ == kQMClipText && !locked && !IsTextPopupWindowOpen());
  EnableControl(kSolidRadio, idle && ready && !locked);
  EnableControl(kGradientRadio, idle && ready && !locked);
  // Each picker follows its radio button, so only the kind of colour in use can be edited.
  EnableControl(kSolidPicker, idle && ready && !locked && GetCheck(kSolidRadio));
  EnableControl(kGradientPicker, idle && ready && !locked && GetCheck(kGradientRadio));
  UpdateTimelineFormat();
}

// Draws one-pixel lines on the left, right and bottom edges over the background. The top edge gets
// none.
void QMClipControlPanel::PaintBackground(LPaintContext& ctx) {
  int w = 0, h = 0;
  GetClientSize(w, h);
  FillRect(ctx, LGuiColor::GetSysControlBackgroundColor(), 0, 0, w, h);
  const LGuiColorRef line = LGuiColor::FromChannels(0xAD00, 0xAD00, 0xAD00);
  FillRect(ctx, line, 0, 0, 1, h);
  FillRect(ctx, line, w - 1, 0, 1, h);
  FillRect(ctx, line, 0, h - 1, w, 1);
}
