/*
 * Fills a pop-up with one list of transitions, video effects or sound effects, lays out its
 * buttons, animates the hovered picture and reports the user's choice. The list type given to the
 * constructor sets the flags that later methods branch on. InitDialog builds the controls and
 * sizes the window by the item count, then LayoutControls places them. Choices arrive through
 * Command, EvKeyDown or dinEnter, which take what they need from the controls, ask the pop-up to
 * close and then call the notifyee. Hovering keeps at most one item in hovered_, and EndPreview
 * must run while the list still exists.
 */
#include "ui/effects_popup_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "llib/gen/rectangle.h"
#include "llib/gen/text_parsers.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/image_selection_list.h"
#include "llib/gui/screen.h"
#include "llib/unix/resources_folder.h"
#include "platform/ui/window.h"
#include "ui/image_resource_cache.h"

namespace {

constexpr uint32_t kReturnKey = 0x24000000, kEscapeKey = 0x35000000;
// The order matters: the index here is the index into previewPaths_ that GetPreviewPicturePath
// takes. The constructor's loop and the array in the class both count three.
constexpr const char* kPreviewPictures[] = {"template_a.png", "template_b.png", "none.png"};
constexpr const char* kPreviewFolder = "effects_transitions";
// Until the lists are made.
constexpr int kInitialWidth = 85, kInitialHeight = 20;
constexpr int kButtonHeight = 20;

// The user's own copy in the shared data folder first, then the one the program ships.
void FindPreviewPicture(const char* name, LFilePathBuffer& out) {
  LFilePathBuffer folder;
  if (LFile::GetSharedDataFolderAppSubFolder(kPreviewFolder, folder) && LFile::_MakeFilePath(out, folder, name) &&
      LFile::TestFileExists(out))
    return;
  // The user's copy counts only if the file exists. This second path is built without that test,
  // and out becomes empty only when no path can be formed. It also overwrites whatever the first
  // attempt left in out.
  LFilePathBuffer resources;
  if (!LGuiGetResourcesFolder(resources) || !LFile::_MakeFilePath(folder, resources, kPreviewFolder) ||
      !LFile::_MakeFilePath(out, folder, name))
    out[0] = 0;
}

}  // namespace

// The clamp comes first because the flags are computed from listType_, which the class declares
// ahead of them. A list type of 7 becomes 4 (transitions) and -1 becomes 0 (main video), so
// exactly one of sound_, video_ and transitions_ is true.
QMEffectsPopupWindow::QMEffectsPopupWindow(QMEffectsPopupWindowNotifyee* notifyee, int listType, uint32_t clipHandle)
    : LPopupWindow(kInitialWidth, kInitialHeight),
      notifyee_(notifyee),
      listType_(std::clamp(listType, 0, 4)),
      fromEffectsDialog_(listType_ == kDialogVideo || listType_ == kDialogSound),
      sound_(listType_ == kMainSound || listType_ == kDialogSound),
      video_(listType_ == kMainVideo || listType_ == kDialogVideo),
      transitions_(listType_ == kTransitions),
      clipHandle_(clipHandle) {
  for (int i = 0; i < 3; ++i)
    FindPreviewPicture(kPreviewPictures[i], previewPaths_[i]);
}

QMEffectsPopupWindow::~QMEffectsPopupWindow() {
  // The lists go with the window: nothing may reach this browser afterwards.
  if (IsWindowValid())
    Close(kLCommandCancel);
  LVHoverDestroy();
}

void QMEffectsPopupWindow::SetTransitionDuration(int ms) {
  // The field works in seconds and the owner in milliseconds: 1500 is kept as 1500 twice and as
  // 1.5 for the field.
  duration_ = oldDuration_ = ms;
  enteredDuration_ = ms / 1000.0;
}

void QMEffectsPopupWindow::SetSelectedTransition(int type) {
  // The type is remembered even when the list has no such item. Command compares a click with it,
  // so picking the transition already in use does nothing.
  selectedTransition_ = type;
  const int item = ISLFindItemData(kTransitionList, uint32_t(type));
  if (item >= 0) {
    ISLSetCurSel(kTransitionList, item);
    ISLEnsureVisible(kTransitionList, item);
  }
}

int QMEffectsPopupWindow::GetTransitionDuration() const {
  if (maximumDuration_ == 0)
    return duration_;
  // Whole microseconds first, so that 1.234 s is 1234 ms and not 1233.
  const double ms = std::trunc(std::round(enteredDuration_ * 1e6) / 1e3);
  // With 1.2345678 s entered, the line above gives 1234568 microseconds and then 1234 ms; a
  // maximum of 1000 ms would cut that to 1000.
  return int(std::min(ms, double(maximumDuration_)));
}

int QMEffectsPopupWindow::GetMainListId() const {
  return transitions_ ? int(kTransitionList) : sound_ ? int(kSoundList) : int(kVideoList);
}

void QMEffectsPopupWindow::ReplaceISLImage(int list, int item, int pictureNumber) {
  const LImageBuffer& pixels = QMImageResourceCacheListLoadResource(pictureNumber);
  LGuiImage picture;
  if (pixels.IsValid() && picture.SetFromImageBuffer(pixels, false))
    ISLReplaceImage(list, item, picture);
}

// ---- Opening and layout ----

void QMEffectsPopupWindow::InitDialog() {
  LPopupWindow::InitDialog();
  // Stays false until the field is completely set up, because LayoutControls and EvKeyDown use the
  // duration controls on the strength of this flag.
  durationFieldMade_ = false;
  hovered_ = -1;
  if (transitions_) {
    FillTransitions();
    AddButton(kTransitionProperties, "Transition Properties...");
    if (maximumDuration_ != 0) {
      AddStatic(kDurationLabel, "Duration:");
      AddInputUpDown(kDurationArrows, 0, 0, 96);
      durationInput_.decimals = 3;
      durationInput_.minimum = 0.001;
      durationInput_.maximum = maximumDuration_ / 1000.0;
      durationInput_.step = 0.1;
      durationInput_.listener = this;
      durationInput_.Init(*this, kDurationArrows);
      enteredDuration_ = duration_ / 1000.0;
      durationInput_.SetValue(*this, enteredDuration_);
      AddTool(durationTip_, kDurationField, "Transition duration");
      durationInput_.HandleChange(*this, kDurationEdited);
      durationFieldMade_ = true;
    }
    SetFocus(kTransitionList);
  } else {
    // Speed is a clip's: the effects dialog's browser has no clip buttons.
    if (!fromEffectsDialog_)
      AddButton(kSpeedChange, "Speed Change...");
    if (video_) {
      FillVideoEffects();
      if (!fromEffectsDialog_)
        AddButton(kVideoEffectProperties, "Effect Properties...");
      SetFocus(kVideoList);
    }
    if (sound_) {
      FillSoundEffects();
      if (!fromEffectsDialog_) {
        AddButton(kFadeIn, "Fade In...");
        AddButton(kFadeOut, "Fade Out...");
        AddButton(kNoFade, "Remove All Fades");
        AddButton(kVolume, "Volume");
        AddButton(kSoundEffectProperties, "Effect Properties...");
      }
      SetFocus(kSoundList);
    }
  }
  // Has to follow the filling of the list, since the height depends on how many items really got
  // into it.
  int width = 0, height = 0;
  ComputePopupSize(listType_, ISLGetCount(GetMainListId()), width, height);
  SetPopupSize(width, height);
}

void QMEffectsPopupWindow::ComputePopupSize(int listType, int items, int& width, int& height) {
  const bool sound = listType == kMainSound || listType == kDialogSound;
  const bool fromDialog = listType == kDialogVideo || listType == kDialogSound;
  const int perRow = sound ? 6 : 9;
  const int rowWidth = perRow * kCellWidth;
  // Rounds up to whole rows: 20 video effects in rows of 9 give (20 + 8) / 9 = 3 rows, 216 pixels.
  // The main window's video browser adds 2 * 30 + 10 for its buttons, 286 in all, at a width of 9
  // * 74 + 2 = 668. A negative count is taken as an empty list.
  height = (std::max(items, 0) + perRow - 1) / perRow * kCellHeight;
  if (!fromDialog)
    height += ((listType == kTransitions || sound) ? 4 : 2) * 30 + 10;
  const int largest = sound ? 340 : 595;
  width = rowWidth + 2;
  // 100 items in the effects dialog's video browser need 12 rows, 864 pixels: the height is cut to
  // 595 and the width grows from 668 to 684.
  if (height > largest) {
    height = largest;
    width = rowWidth + 18;  // room for the scroll bar
  }
}

void QMEffectsPopupWindow::ForceOnFirstMonitor() {
  WindowRef window = GetWindowRef();
  LRectangle monitor;
  if (window == nullptr || !LScreen::GetMonitorProperties(0ul, monitor))
    return;
  const platform::ui::Rect frame = window->GetStructureBounds();
  const LRectangle outer(frame.x, frame.y, frame.x + frame.width, frame.y + frame.height);
  const LRectangle inside = outer.ForceInside(monitor);
  if (inside.left == outer.left && inside.top == outer.top)
    return;
  // The fit is judged on the outer frame, but the window is moved by its content, so the content
  // gets the same shift. A frame that has to go 80 pixels left takes the content 80 pixels left,
  // its size unchanged.
  const platform::ui::Rect content = window->GetContentBounds();
  window->SetContentBounds(
      {content.x + inside.left - outer.left, content.y + inside.top - outer.top, content.width, content.height});
}

void QMEffectsPopupWindow::LayoutControls(int w, int h) {
  ForceOnFirstMonitor();
  if (transitions_) {
    ISLMovePixels(kTransitionList, -1, -1, w, h - 40);
    const int y = h - 31;
    const bool duration = maximumDuration_ != 0 && durationFieldMade_;
    if (duration) {
      ShowControl(kDurationArrows, true);
      ShowControl(kDurationLabel, true);
      MoveControlPixels(kDurationArrows, w - 106, y, 96, kButtonHeight + 2);
      // The arrows end 10 pixels from the right edge and start at w - 106; the label is as wide as
      // its text and ends 10 pixels before them.
      const int t = MeasureTextWidth(kDurationLabel);
      MoveControlPixels(kDurationLabel, w - t - 116, h - 26, t, 18);
    }
    const int width = MeasureButtonWidthPixels("Current Transition Properties...");
    MoveControlPixels(kTransitionProperties, duration ? 10 : w / 2 - width / 2, y, width, kButtonHeight);
    // Without a clip there are no properties to show, so a handle of 0 leaves the button disabled.
    EnableControl(kTransitionProperties, clipHandle_ != 0);
    return;
  }
  if (fromEffectsDialog_) {
    ISLMovePixels(video_ ? kVideoList : kSoundList, -1, -1, w, h);
    return;
  }
  if (video_)
    LayoutVideoEffectControls(-1, -1, w, h);
  else
    LayoutSoundEffectControls(-1, -1, w, h);
}

void QMEffectsPopupWindow::LayoutVideoEffectControls(int x, int y, int w, int h) {
  ISLMovePixels(kVideoList, x, y, w, h - 40);
  // Two equal buttons with 10 pixels at both edges and between them: at a width of 668 each is 319
  // wide, at 10 and at 339. The given x and y move just the list.
  const int half = (w - 30) / 2;
  MoveControlPixels(kVideoEffectProperties, 10, h - 31, half, kButtonHeight);
  MoveControlPixels(kSpeedChange, half + 20, h - 31, half, kButtonHeight);
}

void QMEffectsPopupWindow::LayoutSoundEffectControls(int x, int y, int w, int h) {
  ISLMovePixels(kSoundList, x, y, w, h - 70);
  const int row = h - 61;
  const int e = MeasureButtonWidthPixels(kNoFade);
  // The two fade buttons share what the third one leaves. With w = 446 and e = 100, f is 150: the
  // buttons start at 9, 164 and 319, and the last is 120 wide and ends at 439.
  const int f = (w - e - 45) / 2;
  MoveControlPixels(kFadeIn, 9, row, f, kButtonHeight);
  MoveControlPixels(kFadeOut, f + 14, row, f, kButtonHeight);
  MoveControlPixels(kNoFade, 2 * f + 19, row, e + 20, kButtonHeight);
  const int g = MeasureButtonWidthPixels("Effect Properties...");
  const int v = MeasureButtonWidthPixels("Volume");
  MoveControlPixels(kSoundEffectProperties, 10, row + 30, g, kButtonHeight);
  MoveControlPixels(kVolume, g + 20, row + 30, v, kButtonHeight);
  // Takes the rest of the row, up to 10 pixels from the right edge. With g = 130 and v = 60 in a
  // width of 446 it starts at 220 and is 216 wide.
  MoveControlPixels(kSpeedChange, g + v + 30, row + 30, w - g - v - 40, kButtonHeight);
}

void QMEffectsPopupWindow::DestroyDialog() {
  // Comes first because it reads the item's type from the list and puts its picture back. The
  // hover handling and the animator are then taken down before the base class destroys the dialog.
  EndPreview();
  LVHoverDestroy();
  // For a sound browser HoverListId names the video list, which InitDialog does not fill there, so
  // the result has to be tested.
  if (LImageSelectionList* list = ISLGetThisProperty(HoverListId()))
    list->InvalidateHoverHandler();
  ListViewIconAnimatorDestroy(*this);
  LPopupWindow::DestroyDialog();
}

// ---- What the user does ----

void QMEffectsPopupWindow::Command(int id, int) {
  switch (id) {
    case kApplySelected: {
      if (transitions_) {
        const int item = ISLGetCurSel(kTransitionList);
        if (item < 0)
          return;
        const int type = int(ISLGetItemData(kTransitionList, item));
        if (type == selectedTransition_)
          return;
        // Stored before the owner is told, because the owner reads it back through
        // GetSelectedTransition.
        selectedTransition_ = type;
        PopupClose(true);
        if (notifyee_ != nullptr)
          notifyee_->EvEffectsPopupWindowApplyTransition(*this);
        return;
      }
      const int list = video_ ? kVideoList : kSoundList;
      const int item = ISLGetCurSel(list);
      if (item < 0)
        return;
      // Read before closing, which takes the list with the window. Unlike a transition, an effect
      // is reported even if it was the last one picked.
      const int type = int(ISLGetItemData(list, item));
      PopupClose(true);
      if (notifyee_ != nullptr)
        notifyee_->EvEffectsPopupWindowApplyEffect(type);
      return;
    }
    case kTransitionProperties:
      PopupClose(true);
      if (notifyee_ != nullptr)
        notifyee_->EvEffectsPopupWindowTransitionProperties(*this);
      return;
    case kSpeedChange:
    case kVideoEffectProperties:
    case kFadeIn:
    case kFadeOut:
    case kNoFade:
    case kVolume:
    case kSoundEffectProperties: {
      // The browser may go with what the owner opens: nothing of it is read afterwards.
      QMEffectsPopupWindowNotifyee* notifyee = notifyee_;
      const uint32_t clip = clipHandle_;
      PopupClose(true);
      if (notifyee == nullptr)
        return;
      switch (id) {
        case kSpeedChange: notifyee->EvEffectsPopupWindowSpeedChange(clip); break;
        case kVideoEffectProperties: notifyee->EvEffectsPopupWindowCurrentVideoEffects(clip); break;
        case kFadeIn: notifyee->EvEffectsPopupWindowFadeIn(clip); break;
        case kFadeOut: notifyee->EvEffectsPopupWindowFadeOut(clip); break;
        case kNoFade: notifyee->EvEffectsPopupWindowNoFade(clip); break;
        case kVolume: notifyee->EvEffectsPopupWindowVolume(clip); break;
        default: notifyee->EvEffectsPopupWindowCurrentSoundEffects(clip); break;
      }
      return;
    }
    case kListClicked:
      PostCommand(kApplySelected);
      return;
    case kDurationEdited:
      enteredDuration_ = durationInput_.GetValue(*this);
      ValidateUDInput();
      return;
    default: return;
  }
}

bool QMEffectsPopupWindow::EvKeyDown(LKey key) {
  // The whole value: a key with a modifier is another key.
  const uint32_t value = uint32_t(key);
  if (value == kEscapeKey) {
    PopupClose(false);
    return true;
  }
  if (value != kReturnKey)
    return false;
  // The window's keys come before the field's own: Return there is the field's.
  if (durationFieldMade_ && GetFocus() != nullptr && GetFocus() == FindControlHandle(kDurationField)) {
    // Applies the duration even though the transition is unchanged; Return elsewhere reports a
    // transition just when its type differs.
    dinEnter();
    return true;
  }
  if (!transitions_) {
    Command(kApplySelected, 0);
    return true;
  }
  // With nothing selected the key is left unhandled and the browser stays open.
  const int item = ISLGetCurSel(kTransitionList);
  if (item < 0)
    return false;
  const int previous = selectedTransition_;
  selectedTransition_ = int(ISLGetItemData(kTransitionList, item));
  // The field has to be read while the window is still there; GetTransitionDuration later works
  // from this stored value.
  if (durationFieldMade_)
    enteredDuration_ = durationInput_.GetValue(*this);
  PopupClose(true);
  if (selectedTransition_ != previous && notifyee_ != nullptr)
    notifyee_->EvEffectsPopupWindowApplyTransition(*this);
  return true;
}

void QMEffectsPopupWindow::dinEnter() {
  // Once the pop-up has closed, a further Return must not report the same duration again.
  if (!IsPopupOpen())
    return;
  enteredDuration_ = durationInput_.GetValue(*this);
  PopupClose(true);
  if (notifyee_ != nullptr)
    notifyee_->EvEffectsPopupWindowApplyTransition(*this);
}

bool QMEffectsPopupWindow::ValidateUDInput() {
  char text[260] = "";
  GetText(kDurationField, text, sizeof text);
  const double largest = maximumDuration_ / 1000.0;
  double value = 0;
  // Both ends are allowed. With a maximum of 1500 ms, "1.5" passes, while "2" or text that is no
  // number brings up the tip, which names 0.00 and 1.50.
  if (LParseIsSignedFloat(text) && LDecimalInputControl::ParseNumber(text, value) && value >= 0 && value <= largest)
    return true;
  char message[260];
  std::snprintf(message, sizeof message, "Please input a valid number between %.2f and %.2f", 0.0, largest);
  int x = 0, y = 0, width = 0, height = 0;
  GetControlAbsoluteScreenPositionPixels(kDurationField, x, y);
  GetControlSize(kDurationField, width, height);
  BubbleTipShow(durationTip_, kDurationField, message, x + width / 2, y + height, 2, "Invalid Number");
  return false;
}

// ---- The preview under the mouse ----

void QMEffectsPopupWindow::EndPreview() {
  if (hovered_ < 0)
    return;
  const int item = hovered_;
  // Cleared before anything else, so a nested call finds no preview to end. The animation stops
  // before the still picture returns, otherwise a later frame could replace it.
  hovered_ = -1;
  ListViewIconAnimateStop();
  const int list = HoverListId();
  const int type = int(ISLGetItemData(list, item));
  ReplaceISLImage(list, item, transitions_ ? GetTransitionPictureNumber(type) : GetEffectPictureNumber(type));
}

void QMEffectsPopupWindow::EvLVMouseHoverListView() { EvLVMouseHoverExit(); }

void QMEffectsPopupWindow::EvLVMouseHoverExit() { EndPreview(); }

void QMEffectsPopupWindow::EvLVMouseHoverRow(int position, int, LPoint&) {
  // Staying on the same row lets the running preview go on instead of restarting it. Sound effects
  // have no preview.
  if (position == hovered_ || position < 0 || sound_)
    return;
  EndPreview();
  const int list = HoverListId();
  if (position >= ISLGetCount(list))
    return;
  // Set even if no preview can be made: moving within that row then does not try again, and
  // EndPreview simply puts back the usual picture.
  hovered_ = position;
  const int type = int(ISLGetItemData(list, position));
  LVideoSource preview = transitions_ ? CreateTransitionPreviewSource(type) : CreateEffectPreviewSource(type);
  if (!preview.Error())
    ListViewIconAnimateStart(position, preview);
}
