/*
 * Builds one window for both dialogs and keeps each clip's list and diagram showing the same
 * position. A list choice arrives in Command, which moves the diagram; a drag arrives in
 * EvInterWinMessage, which selects the list entry. Both directions use ConvertToTransitionPreset
 * to decide whether the Custom entry exists. InitDialog has to bind the diagrams before it places
 * their rectangles, and it syncs the lists last. Bounce derives from Slide, reuses its layout and
 * puts a slider over the hidden ease list.
 */
#include "ui/transition_slide_dialogs.h"

#include <algorithm>

#include "llib/gui/window_codes.h"

namespace {

// The ids of the two clips lie 8 apart, so the layout derives both sets from the group's id, as in
// 102 + 7 = 109 and 110 + 7 = 117. Changing one id here means changing that offset too.
enum : int {
  kPreviousGroup = 102,
  kAStartLabel = 104,
  kAStartList = 105,
  kAEndLabel = 107,
  kAEndList = 108,
  kADiagram = 109,
  kNextGroup = 110,
  kBStartLabel = 112,
  kBStartList = 113,
  kBEndLabel = 115,
  kBEndList = 116,
  kBDiagram = 117,
  kDurationLabel = 121,
  kEaseList = 123,
  kEaseLabel = 124,
};

enum : int {
  kEaseChanged = 3000,
  kAEndChanged = 3001,
  kBStartChanged = 3002,
};

// One past the last preset index. It is both the item data and, as Custom is appended last, the
// list index, which is why a preset number can go straight to PDLSetCurSel.
constexpr int kCustom = 5;
constexpr int kWidth = 765;
constexpr int kHeight = 394;

struct Preset {
  const char* text;
  int x, y;
};
// The place in this table is the list index and the item data alike; OnlyCenter and InitDialog
// also use these numbers as literals, so a new order has to be carried there.
constexpr Preset kPresets[] = {{"Top", 50, 0}, {"Bottom", 50, 100}, {"Left", 0, 50}, {"Right", 100, 50},
                               {"Center", 50, 50}};

const char* const kTipA =
    "Move this rectangle to where you would like the first clip of the transition to be at the end of the "
    "transition.";
const char* const kTipB =
    "Move this rectangle to where you would like the second clip of the transition to be at the beginning of the "
    "transition.";

void SetTip(LWindow& window, int id, const char* text) {
  if (ControlRef control = window.FindControlHandle(id)) control->SetHelpTag(text);
}

void FillPresets(LWindow& window, int id) {
  for (int i = 0; i < 5; ++i) window.PDLAddString(id, kPresets[i].text, i);
  window.PDLAddString(id, "Custom", kCustom);
}

// The one item sits at index 0 but carries data 4, the number of Center in the presets.
void OnlyCenter(LWindow& window, int id) {
  window.PDLAddString(id, "Center", 4);
  window.PDLSetCurSel(id, 0);
  window.EnableControl(id, false);
}

}  // namespace

// The match is exact, so (49, 50) is custom. Snapped drags do match: 111 of 222 pixels is exactly
// 50 percent.
int ConvertToTransitionPreset(const LVideoTransitionSlideControl& diagram) {
  for (int i = 0; i < 5; ++i)
    if (diagram.x == kPresets[i].x && diagram.y == kPresets[i].y) return i;
  return kCustom;
}

void LVideoTransitionPropertiesDialogSlideLayout(LDialog& dialog, int x, int y, bool standardButtons) {
  struct Side {
    int group;
    const char* title;
    int left;
  };
  const Side sides[] = {{kPreviousGroup, "Previous Clip", 18}, {kNextGroup, "Next Clip", 384}};
  for (const Side& s : sides) {
    int g = s.group;
    dialog.AddGroup(g, s.title, x + s.left, y + 14, 360, 262);
    dialog.AddStatic(g + 2, "Start position:", x + s.left + 12, y + 40, 108, 18);
    dialog.AddPullDownList(g + 3, x + s.left + 126, y + 40, 220, 0);
    dialog.AddStatic(g + 5, "End position:", x + s.left + 12, y + 70, 108, 18);
    dialog.AddPullDownList(g + 6, x + s.left + 126, y + 70, 220, 0);
    dialog.AddPaintControl(g + 7, x + s.left + 12, y + 100, 334, 160);
  }
  dialog.AddStatic(kDurationLabel, "Duration (sec):", x + 18, y + 288, 356, 18);
  dialog.AddInputUpDown(LVideoTransitionPropertiesDialogSlide::kDurationArrows, x + 383, y + 286, 364);
  dialog.AddPullDownList(kEaseList, x + 383, y + 318, 364, 0);
  dialog.AddStatic(kEaseLabel, "Ease In / Out:", x + 18, y + 320, 364, 18);
  dialog.AddHLine(-1, x + 18, y + 348, 729);
  if (standardButtons) {
    dialog.AddHelpButton(x + 18, y + 358);
    dialog.AddCancelButton(x + 533, y + 358, 100);
    dialog.AddOkButton(x + 647, y + 358, 100);
  }
}

// Both diagrams send the same message id; the pointer in the message tells them apart. The last
// argument makes clipA_ the first clip, which selects its list and its arrow's direction.
LVideoTransitionPropertiesDialogSlide::LVideoTransitionPropertiesDialogSlide(
    LWindow* parent, LVideoTransitionSlideProperties& properties, int& duration, int maximum)
    : LVideoTransitionPropertiesDialogBase(parent, duration, maximum, kDurationArrows),
      properties_(properties),
      clipA_(*this, kMessageId, kTipA, true),
      clipB_(*this, kMessageId, kTipB, false) {}

void LVideoTransitionPropertiesDialogSlide::InitDialog() {
  Init("Slide Properties");
  SetTip(*this, kAStartList, "The position at which the previous clip will be at the start of the transition.");
  OnlyCenter(*this, kAStartList);

  SetTip(*this, kAEndList, "The position at which the previous clip will be at the end of the transition.");
  FillPresets(*this, kAEndList);
  // A placeholder until the calls at the end of InitDialog select the entry for the stored
  // position.
  PDLSetCurSel(kAEndList, 3);
  HandleControlEvent(kLNotifyPullDownChosen, kAEndList, kAEndChanged);
  clipA_.Init(kADiagram);
  clipA_.x = properties_.clipAEndX;
  clipA_.y = properties_.clipAEndY;
  clipA_.SetFramePosition();

  SetTip(*this, kBStartList, "The position at which the next clip will be at the start of the transition.");
  FillPresets(*this, kBStartList);
  PDLSetCurSel(kBStartList, 4);
  HandleControlEvent(kLNotifyPullDownChosen, kBStartList, kBStartChanged);

  SetTip(*this, kBEndList, "The position at which the next clip will be at the end of the transition.");
  OnlyCenter(*this, kBEndList);
  clipB_.Init(kBDiagram);
  clipB_.x = properties_.clipBStartX;
  clipB_.y = properties_.clipBStartY;
  clipB_.SetFramePosition();

  SetTip(*this, kEaseList, "The motion ease mode affects the rate at which the transition occurs over time.");
  for (const char* text : {"None", "Ease in", "Ease out", "Both"}) PDLAddString(kEaseList, text, PDLGetCount(kEaseList));
  // A stored mode outside 0 to 3 shows the nearest end of the list, but the Slide dialog leaves
  // the number in the record until a choice is made.
  PDLSetCurSel(kEaseList, std::clamp(properties_.easeMode, 0, 3));
  HandleControlEvent(kLNotifyPullDownChosen, kEaseList, kEaseChanged);

  HandleInterWinMessage(*this, kMessageId);
  InitKeyHandler(*this);
  // Brings each list in line with its diagram and drops Custom where the stored position is a
  // preset.
  EvTransitionSlideControlFrameMoved(clipA_);
  EvTransitionSlideControlFrameMoved(clipB_);
}

void LVideoTransitionPropertiesDialogSlide::ShowCustomPDLItem(int listId, bool show) {
  // The lookup goes by item data; a negative index means the entry is missing, so repeated calls
  // neither add a second Custom nor delete another item.
  int index = PDLFindItemData(listId, kCustom);
  if (show && index < 0)
    PDLAddString(listId, "Custom", kCustom);
  else if (!show && index >= 0)
    PDLDeleteItem(listId, index);
}

void LVideoTransitionPropertiesDialogSlide::EvTransitionSlideControlFrameMoved(LVideoTransitionSlideControl& diagram) {
  int list = diagram.IsFirstClip() ? kAEndList : kBStartList;
  int preset = ConvertToTransitionPreset(diagram);
  // Custom has to be in the list before it can be selected.
  ShowCustomPDLItem(list, preset == kCustom);
  PDLSetCurSel(list, preset);
}

void LVideoTransitionPropertiesDialogSlide::EvInterWinMessage(int id, intptr_t value1, intptr_t value2) {
  (void)value2;
  if (id != kMessageId) return;
  auto* diagram = reinterpret_cast<LVideoTransitionSlideControl*>(value1);
  // The value is compared with the dialog's own two diagrams before it is used as a pointer.
  if (diagram == &clipA_ || diagram == &clipB_) EvTransitionSlideControlFrameMoved(*diagram);
}

void LVideoTransitionPropertiesDialogSlide::Command(int command, int notification) {
  (void)notification;
  if (command == kEaseChanged) {
    properties_.easeMode = std::max(0, PDLGetCurSel(kEaseList));
    return;
  }
  if (command != kAEndChanged && command != kBStartChanged) return;
  LVideoTransitionSlideControl& diagram = command == kAEndChanged ? clipA_ : clipB_;
  int list = command == kAEndChanged ? kAEndList : kBStartList;
  int selection = PDLGetCurSel(list);
  if (selection >= 0 && selection < 5) {
    diagram.x = kPresets[selection].x;
    diagram.y = kPresets[selection].y;
    diagram.SetFramePosition();
  } else {
    // Custom names no position, so the diagram stays and the list goes back to what the diagram
    // shows: at (50, 0) that is Top.
    EvTransitionSlideControlFrameMoved(diagram);
  }
  diagram.Update();
  ShowCustomPDLItem(list, ConvertToTransitionPreset(diagram) == kCustom);
}

bool LVideoTransitionPropertiesDialogSlide::CmOk() {
  properties_.clipAEndX = clipA_.x;
  properties_.clipAEndY = clipA_.y;
  properties_.clipBStartX = clipB_.x;
  properties_.clipBStartY = clipB_.y;
  properties_.flag = false;
  return LVideoTransitionPropertiesDialogBase::CmOk();
}

void LVideoTransitionPropertiesDialogSlide::CmHelp() { DisplayHelpPage("transitions"); }

bool LVideoTransitionPropertiesDialogSlideOpen(LWindow* parent, LVideoTransitionSlideProperties& properties,
                                               int& duration, int maximum, int decimals) {
  LVideoTransitionPropertiesDialogSlide dialog(parent, properties, duration, maximum);
  dialog.SetDecimalFormat(decimals);
  return dialog.Run({kWidth, kHeight, "Slide Transition", false, LVideoTransitionPropertiesDialogSlideLayout});
}

// ---- Bounce ----

LVideoTransitionPropertiesDialogBounce::LVideoTransitionPropertiesDialogBounce(
    LWindow* parent, LVideoTransitionSlideProperties& properties, int& bounces, int& duration, int maximum)
    : LVideoTransitionPropertiesDialogSlide(parent, properties, duration, maximum), bounces_(bounces) {}

// Slide's setup runs first because the slider takes its place from the ease list, and the caption
// and label set here replace those of Slide.
void LVideoTransitionPropertiesDialogBounce::InitDialog() {
  LVideoTransitionPropertiesDialogSlide::InitDialog();
  SetCaption("Bounce Properties");
  int x = 0, y = 0, w = 0, h = 0;
  GetControlPixels(kEaseList, x, y, w, h);
  ShowControl(kEaseList, false);
  EnableControl(kEaseList, false);
  SetText(kEaseLabel, "Number of Bounces:");
  // Takes effect at once, so a cancelled Bounce dialog also leaves the ease mode at 0.
  properties_.easeMode = 0;
  AddHTrackBar(kBouncesSlider, LTrackBarFlags{}, x, y, w, 1, 5);
  // A count of 9 shows as 5, and OK then stores 5 unless the slider is moved.
  TBSetPosition(kBouncesSlider, std::clamp(bounces_, 1, 5));
  EnableControl(kBouncesSlider, true);
  ShowControl(kBouncesSlider, true);
  MoveControlPixels(kBouncesSlider, x, y, w, h);
}

bool LVideoTransitionPropertiesDialogBounce::CmOk() {
  bounces_ = TBGetPosition(kBouncesSlider);
  return LVideoTransitionPropertiesDialogSlide::CmOk();
}

bool LVideoTransitionPropertiesDialogBounceOpen(LWindow* parent, LVideoTransitionSlideProperties& properties,
                                                int& bounces, int& duration, int maximum, int decimals) {
  LVideoTransitionPropertiesDialogBounce dialog(parent, properties, bounces, duration, maximum);
  dialog.SetDecimalFormat(decimals);
  return dialog.Run({kWidth, kHeight, "Slide Transition", false, LVideoTransitionPropertiesDialogSlideLayout});
}
