/*
 * Shows the settings dialogs of the video transitions, which edit the caller's variables through
 * references and write to them only on OK. Each Open function builds a dialog on the stack and
 * runs it with a size and a layout function. The layout creates the controls, InitDialog fills
 * them from the references, and CmOk writes them back. Each InitDialog starts with the base
 * class's Init, which sets up the duration field, and each CmOk ends in the base's, which stores
 * the duration.
 */
#include "ui/transition_dialogs.h"

#include <algorithm>
#include <cmath>

namespace {

// The numbers repeat because each dialog uses its own subset; they need to be unique only within
// one dialog. A number input takes two ids, the arrows and the field at arrows + 1, so 107 and 110
// must stay free beside 106 and 109.
enum : int {
  kDurationLabel = 103,
  kList = 104,
  kListLabel = 105,
  kCountArrows = 106,
  kCountLabel = 108,
  kZoomBox = 106,
  kDistanceSlider = 104,
  kDistanceLabel = 105,
  kDirectionList = 106,
  kSmoothBox = 108,
  kStaggerBox = 104,
  kFoldBox = 105,
  kColumnsArrows = 106,
  kColumnsLabel = 108,
  kRowsArrows = 109,
  kRowsLabel = 111,
  kOrderList = 112,
  kOrderLabel = 113,
};

// Rows run from 18 to 522, which leaves a margin of 18 on both sides.
constexpr int kWidth = 540;
constexpr int kButtonHeight = 20;
constexpr int kButtonWidth = 100;
// The upper limits of the counts. Each serves both as the range of the arrows and as the bound for
// the value first shown, so the two cannot differ.
constexpr int kBlindsMaximum = 20;
constexpr int kTilesMaximum = 100;

// The orders of the tile flips as the list shows them, with their codes.
struct OrderItem {
  const char* text;
  uint32_t code;
};
// The rows are not in the order of their codes: "Right" is row 1 but has code 2. The code
// therefore travels as the row's item data, and rows may be reordered while codes may not.
constexpr OrderItem kOrders[] = {{"None", 0},     {"Right", 2},      {"Left", 1},    {"Up", 3},        {"Down", 4},
                                 {"Up Right", 6}, {"Down Right", 8}, {"Up Left", 5}, {"Down Left", 7}};

// The zoom sliders: A's end X and Y, B's start X and Y.
constexpr int kZoomSliders[] = {105, 107, 110, 112};

// A count as the arrows show it.
int Clamped(uint32_t value, int maximum) { return int(std::clamp<uint32_t>(value, 1, uint32_t(maximum))); }

// The count typed or stepped to, held to the arrows' range.
uint32_t ArrowsValue(LWindow& window, int id) {
  // The range comes back from the control, so UDInit must have run on this id. For tiles, a typed
  // 250 becomes 100 and a 0 becomes 1. The inner max keeps the upper bound from falling below the
  // lower one, which std::clamp does not allow.
  int minimum = 0, maximum = 0;
  window.UDGetRange(id, minimum, maximum);
  return uint32_t(std::clamp(window.GetInt(id + 1), minimum, std::max(minimum, maximum)));
}

// A settings fraction as a slider position, and back.
int SliderPosition(double value) {
  // NaN and infinity have no position, so they show as 0.
  if (!std::isfinite(value)) return 0;
  // Clamps before the conversion, so a huge value cannot overflow the int. The fraction is cut:
  // 0.755 gives 75, and 1.5 gives 100.
  return int(std::trunc(std::clamp(value * 100.0, -100.0, 100.0)));
}

// The duration row every transition dialog starts with.
void AddDurationRow(LDialog& dialog, int x, int y) {
  dialog.AddStatic(kDurationLabel, "Duration (sec):", x + 18, y + 16, 243, 18);
  dialog.AddInputUpDown(LVideoTransitionPropertiesDialogBase::kDurationArrows, x + 270, y + 14, 252);
}

// Help, Cancel and OK at the row's top y of a dialog width pixels wide.
void PlaceButtons(LDialog& dialog, int x, int y, int width) {
  // Cancel and OK are measured from the right edge. At a width of 540 they land at 308 and 422,
  // the same places AddButtonRow gives them, and OK ends at 522.
  dialog.MoveControlPixels(kLCommandHelp, x + 18, y, 20, 20);
  dialog.MoveControlPixels(kLCommandCancel, x + width - 232, y, kButtonWidth, kButtonHeight);
  dialog.MoveControlPixels(kLCommandOk, x + width - 118, y, kButtonWidth, kButtonHeight);
}

// The line above the buttons, and the buttons when asked for.
void AddButtonRow(LDialog& dialog, int x, int y, int lineY, int buttonsY, bool standardButtons) {
  // A negative lineY means no line. The line does not depend on standardButtons, so it is drawn
  // even when the buttons are left out.
  if (lineY >= 0) dialog.AddHLine(-1, x + 18, y + lineY, 504);
  if (!standardButtons) return;
  dialog.AddHelpButton(x + 18, y + buttonsY);
  dialog.AddCancelButton(x + 308, y + buttonsY, kButtonWidth);
  dialog.AddOkButton(x + 422, y + buttonsY, kButtonWidth);
}

}  // namespace

// Positions are relative to x and y, so the rows can be placed anywhere in a dialog. The height
// given to Run is the y of the buttons plus 36, here 56 + 36 = 92. A new row therefore moves the
// line, the buttons and that height together.
void LVideoTransitionPropertiesDialogBaseLayout(LDialog& dialog, int x, int y, bool standardButtons) {
  AddDurationRow(dialog, x, y);
  AddButtonRow(dialog, x, y, 46, 56, standardButtons);
}

void LVideoTransitionPropertiesDialogBlindsLayout(LDialog& dialog, int x, int y, bool standardButtons) {
  AddDurationRow(dialog, x, y);
  dialog.AddPullDownList(kList, x + 270, y + 46, 252, 0);
  dialog.AddStatic(kListLabel, "Direction of Blinds:", x + 18, y + 48, 251, 18);
  dialog.AddStatic(kCountLabel, "Number of Blinds:", x + 18, y + 78, 243, 18);
  dialog.AddInputUpDown(kCountArrows, x + 270, y + 76, 252);
  AddButtonRow(dialog, x, y, 108, 118, standardButtons);
}

void LVideoTransitionPropertiesDialogDoorsLayout(LDialog& dialog, int x, int y, bool standardButtons) {
  AddDurationRow(dialog, x, y);
  dialog.AddPullDownList(kList, x + 270, y + 46, 252, 0);
  dialog.AddStatic(kListLabel, "Doors:", x + 18, y + 48, 251, 18);
  dialog.AddCheckBox(kZoomBox, "Zoom", x + 18, y + 76, 504, 20);
  AddButtonRow(dialog, x, y, 102, 112, standardButtons);
}

void LVideoTransitionPropertiesDialogCubeSpinLayout(LDialog& dialog, int x, int y, bool standardButtons) {
  AddDurationRow(dialog, x, y);
  dialog.AddStatic(kDistanceLabel, "Distance:", x + 18, y + 46, 252, 18);
  // The range 0 to 100 is set again in InitDialog, and both CubeSpin conversions rely on it, so
  // change them together.
  dialog.AddHTrackBar(kDistanceSlider, LTrackBarFlags{}, x + 270, y + 44, 252, 0, 100);
  dialog.AddPullDownList(kDirectionList, x + 18, y + 80, 504, 0);
  dialog.AddCheckBox(kSmoothBox, "Smooth", x + 18, y + 127, 504, 20);
  AddButtonRow(dialog, x, y, 153, 163, standardButtons);
}

void LVideoTransitionPropertiesDialogTileFlipLayout(LDialog& dialog, int x, int y, bool standardButtons) {
  AddDurationRow(dialog, x, y);
  dialog.AddCheckBox(kStaggerBox, "Stagger flips", x + 18, y + 46, 504, 20);
  dialog.AddCheckBox(kFoldBox, "Fold Tiles", x + 18, y + 72, 504, 20);
  dialog.AddStatic(kColumnsLabel, "Number of tiles (horizontal):", x + 18, y + 100, 243, 18);
  dialog.AddInputUpDown(kColumnsArrows, x + 270, y + 98, 252);
  dialog.AddStatic(kRowsLabel, "Number of tiles (vertical):", x + 18, y + 132, 243, 18);
  dialog.AddInputUpDown(kRowsArrows, x + 270, y + 130, 252);
  dialog.AddPullDownList(kOrderList, x + 270, y + 162, 252, 0);
  dialog.AddStatic(kOrderLabel, "Direction:", x + 18, y + 164, 251, 18);
  AddButtonRow(dialog, x, y, 192, 202, standardButtons);
}

void LVideoTransitionPropertiesDialogZoomLayout(LDialog& dialog, int x, int y, bool standardButtons) {
  AddDurationRow(dialog, x, y);
  struct Group {
    int box, top;
    const char* title;
  };
  // The ids of a group follow from its box: box + 1 and box + 3 are the sliders, box + 2 and box +
  // 4 their labels. Boxes 104 and 109 thus give sliders 105, 107, 110 and 112, which must match
  // kZoomSliders.
  const Group groups[] = {{104, 46, "Clip A End Position"}, {109, 154, "Clip B Start Position"}};
  for (const Group& g : groups) {
    dialog.AddGroup(g.box, g.title, x + 18, y + g.top, 504, 98);
    dialog.AddStatic(g.box + 2, "X (%):", x + 30, y + g.top + 26, 240, 18);
    dialog.AddHTrackBar(g.box + 1, LTrackBarFlags{}, x + 270, y + g.top + 24, 238, -100, 100);
    dialog.AddStatic(g.box + 4, "Y (%):", x + 30, y + g.top + 60, 240, 18);
    dialog.AddHTrackBar(g.box + 3, LTrackBarFlags{}, x + 270, y + g.top + 58, 238, -100, 100);
  }
  // The -1 leaves out the line above the buttons.
  AddButtonRow(dialog, x, y, -1, 262, standardButtons);
}

// ---- The duration dialog ----

LVideoTransitionPropertiesDialogBase::LVideoTransitionPropertiesDialogBase(LWindow* parent, int& duration,
                                                                           int maximum, int durationControlId)
    : durationControlId_(durationControlId), duration_(duration), maximum_(maximum), parent_(parent) {}

// Must run at the start of each InitDialog, after the layout has created the duration row and the
// OK button it looks up.
void LVideoTransitionPropertiesDialogBase::Init(const char* caption) {
  SetCaption(caption);
  // The dialog's own row, not the generic one that its opening put at the bottom.
  int okX = 0, okY = 0, width = 0, height = 0;
  GetControlPixels(kLCommandOk, okX, okY, width, height);
  // Reuses the two variables: the size of the OK button is replaced by that of the client area. Of
  // the button only its y is kept, and of the client area only the width.
  GetClientSize(width, height);
  PlaceButtons(*this, 0, okY, width);
  // Three decimals, when no other number is set, show whole milliseconds, the unit in which the
  // duration is stored.
  durationInput_.decimals = uint8_t(decimals_ > 0 ? decimals_ : 3);
  durationInput_.minimum = 0.1;
  // The field works in seconds and the caller in milliseconds: a maximum of 2500 becomes 2.5.
  durationInput_.maximum = maximum_ / 1000.0;
  durationInput_.Init(*this, durationControlId_);
  durationInput_.listener = this;
  // Below 0.1 s the field shows its minimum; OK stores the maximum then.
  double seconds = duration_ / 1000.0;
  // With a maximum below 100 ms, the field's maximum lies under its minimum of 0.1. The inner max
  // then lifts the upper bound to 0.1, since std::clamp needs its bounds in order.
  durationInput_.SetValue(*this, std::clamp(seconds, durationInput_.minimum,
                                            std::max(durationInput_.minimum, durationInput_.maximum)));
}

void LVideoTransitionPropertiesDialogBase::InitDialog() { Init("Transition Duration"); }

// Seconds become whole milliseconds with the rest cut off: 1.2345 is stored as 1234. The limit is
// applied while the value is still a double, so a large entry cannot overflow the int. A negative
// maximum counts as 0. Subclasses store their own values first and then return this result.
bool LVideoTransitionPropertiesDialogBase::CmOk() {
  double ms = std::trunc(durationInput_.GetValue(*this) * 1000.0);
  duration_ = ms <= 0 ? 0 : int(std::min(ms, double(std::max(0, maximum_))));
  return true;
}

void LVideoTransitionPropertiesDialogBase::CmHelp() { DisplayHelpPage("transitions"); }

// Return in the field confirms as the OK button does.
void LVideoTransitionPropertiesDialogBase::dinEnter() { SendCommand(kLCommandOk); }

bool LVideoTransitionPropertiesDialogBase::Run(const OpenGenData& data) {
  // Without a parent the cast selects the overload that takes a native window handle, since there
  // is no LWindow to pass by reference.
  if (parent_ != nullptr) return Open(*parent_, data);
  return Open(static_cast<WindowRef>(nullptr), data);
}

// The duration changes only if CmOk runs; after a cancel the caller still has its old value. The
// dialog holds a reference to it, so the variable must outlive this call.
bool LVideoTransitionPropertiesDialogBaseOpen(LWindow* parent, int& duration, int maximum) {
  LVideoTransitionPropertiesDialogBase dialog(parent, duration, maximum);
  return dialog.Run({kWidth, 92, "", false, LVideoTransitionPropertiesDialogBaseLayout});
}

// ---- Blinds ----

LVideoTransitionPropertiesDialogBlinds::LVideoTransitionPropertiesDialogBlinds(LWindow* parent, bool& horizontal,
                                                                               uint32_t& count, int& duration,
                                                                               int maximum)
    : LVideoTransitionPropertiesDialogBase(parent, duration, maximum), horizontal_(horizontal), count_(count) {}

void LVideoTransitionPropertiesDialogBlinds::InitDialog() {
  Init("Blinds Properties");
  PDLAddString(kList, "Vertical");
  PDLAddString(kList, "Horizontal");
  // The selection is a row number, so the two rows above must stay in this order: CmOk reads row 1
  // as horizontal.
  PDLSetCurSel(kList, horizontal_ ? 1 : 0);
  UDInit(kCountArrows, 1, kBlindsMaximum, 1);
  // Out of range counts show at the nearest limit: 0 as 1 and 50 as 20. OK then stores what is
  // shown, even if the user changed nothing.
  UDSetInt(kCountArrows, Clamped(count_, kBlindsMaximum));
}

bool LVideoTransitionPropertiesDialogBlinds::CmOk() {
  // Any other result, no selection included, counts as vertical.
  horizontal_ = PDLGetCurSel(kList) == 1;
  count_ = ArrowsValue(*this, kCountArrows);
  return LVideoTransitionPropertiesDialogBase::CmOk();
}

bool LVideoTransitionPropertiesDialogBlindsOpen(LWindow* parent, bool& horizontal, uint32_t& count, int& duration,
                                                int maximum) {
  LVideoTransitionPropertiesDialogBlinds dialog(parent, horizontal, count, duration, maximum);
  return dialog.Run({kWidth, 154, "Blinds Transition", false, LVideoTransitionPropertiesDialogBlindsLayout});
}

// ---- Doors ----

LVideoTransitionPropertiesDialogDoors::LVideoTransitionPropertiesDialogDoors(LWindow* parent, bool& sideDoors,
                                                                             bool& zoom, bool& closing,
                                                                             int& duration, int maximum)
    : LVideoTransitionPropertiesDialogBase(parent, duration, maximum),
      sideDoors_(sideDoors),
      zoom_(zoom),
      closing_(closing) {}

// Nothing here shows sideDoors_, for which the layout has no control.
void LVideoTransitionPropertiesDialogDoors::InitDialog() {
  Init("Doors Properties");
  PDLAddString(kList, "Open");
  PDLAddString(kList, "Close");
  PDLSetCurSel(kList, closing_ ? 1 : 0);
  SetCheck(kZoomBox, zoom_);
}

bool LVideoTransitionPropertiesDialogDoors::CmOk() {
  // The dialog offers side doors only, so confirming gives them; a cancel keeps the caller's.
  sideDoors_ = true;
  zoom_ = GetCheck(kZoomBox);
  // Row 1 is "Close", as added in InitDialog; no selection counts as opening.
  closing_ = PDLGetCurSel(kList) == 1;
  return LVideoTransitionPropertiesDialogBase::CmOk();
}

bool LVideoTransitionPropertiesDialogDoorsOpen(LWindow* parent, bool& sideDoors, bool& zoom, bool& closing,
                                               int& duration, int maximum) {
  LVideoTransitionPropertiesDialogDoors dialog(parent, sideDoors, zoom, closing, duration, maximum);
  return dialog.Run({kWidth, 148, "", false, LVideoTransitionPropertiesDialogDoorsLayout});
}

// ---- Cube Spin ----

LVideoTransitionPropertiesDialogCubeSpin::LVideoTransitionPropertiesDialogCubeSpin(LWindow* parent, float& distance,
                                                                                   int& direction, bool& sineCurve,
                                                                                   int& duration, int maximum)
    : LVideoTransitionPropertiesDialogBase(parent, duration, maximum),
      distance_(distance),
      direction_(direction),
      sineCurve_(sineCurve) {}

void LVideoTransitionPropertiesDialogCubeSpin::InitDialog() {
  Init("Cube Spin Properties");
  TBInit(kDistanceSlider, 0, 100);
  // The slider shows five times the distance, so its 100 steps cover distances from 0 to 20. A
  // distance of 4 stands at 20, one of 30 at the end, and one that is not finite at 0.
  float position = std::isfinite(distance_) ? std::clamp(5.0f * distance_, 0.0f, 100.0f) : 0.0f;
  TBSetPosition(kDistanceSlider, int(std::trunc(position)));
  for (const char* text : {"Right", "Left", "Up", "Down"}) PDLAddString(kDirectionList, text);
  // Directions count from 1 and rows from 0, so direction 3 selects "Up". Values outside 1 to 4
  // show as the nearest end of the list.
  PDLSetCurSel(kDirectionList, std::clamp(direction_ - 1, 0, 3));
  SetCheck(kSmoothBox, sineCurve_);
}

bool LVideoTransitionPropertiesDialogCubeSpin::CmOk() {
  // One slider step is a distance of 0.2, so position 33 gives 6.6. A distance between two steps
  // is stored as the lower one on OK, even if the slider was not moved.
  distance_ = float(TBGetPosition(kDistanceSlider)) / 5.0f;
  int selection = PDLGetCurSel(kDirectionList);
  // No selection is stored as 1, "Right".
  direction_ = selection < 0 ? 1 : selection + 1;
  sineCurve_ = GetCheck(kSmoothBox);
  return LVideoTransitionPropertiesDialogBase::CmOk();
}

bool LVideoTransitionPropertiesDialogCubeSpinOpen(LWindow* parent, float& distance, int& direction, bool& sineCurve,
                                                  int& duration, int maximum) {
  LVideoTransitionPropertiesDialogCubeSpin dialog(parent, distance, direction, sineCurve, duration, maximum);
  return dialog.Run({kWidth, 199, "", false, LVideoTransitionPropertiesDialogCubeSpinLayout});
}

// ---- Tile Flip ----

LVideoTransitionPropertiesDialogTileFlip::LVideoTransitionPropertiesDialogTileFlip(LWindow* parent,
                                                                                   uint32_t& columns, uint32_t& rows,
                                                                                   uint32_t& order, bool& jitter,
                                                                                   bool& perspective, int& duration,
                                                                                   int maximum)
    : LVideoTransitionPropertiesDialogBase(parent, duration, maximum),
      columns_(columns),
      rows_(rows),
      order_(order),
      jitter_(jitter),
      perspective_(perspective) {}

void LVideoTransitionPropertiesDialogTileFlip::InitDialog() {
  Init("Tile Flip Properties");
  SetCheck(kStaggerBox, jitter_);
  SetCheck(kFoldBox, perspective_);
  // The range set here is what ArrowsValue reads back in CmOk.
  UDInit(kColumnsArrows, 1, kTilesMaximum, 1);
  UDSetInt(kColumnsArrows, Clamped(columns_, kTilesMaximum));
  UDInit(kRowsArrows, 1, kTilesMaximum, 1);
  UDSetInt(kRowsArrows, Clamped(rows_, kTilesMaximum));
  // Stores the code with each row, so that both the lookup below and CmOk work with codes and
  // never with row numbers.
  for (const OrderItem& item : kOrders) PDLAddString(kOrderList, item.text, intptr_t(item.code));
  // An unknown order shows as "None".
  PDLSetCurSel(kOrderList, std::max(0, PDLFindItemData(kOrderList, intptr_t(order_))));
}

bool LVideoTransitionPropertiesDialogTileFlip::CmOk() {
  columns_ = ArrowsValue(*this, kColumnsArrows);
  rows_ = ArrowsValue(*this, kRowsArrows);
  int selection = PDLGetCurSel(kOrderList);
  // Reads the code and not the row: "Up Right" is row 5 but is stored as 6. No selection is stored
  // as 0, the code of "None".
  order_ = selection < 0 ? 0 : uint32_t(PDLGetItemData(kOrderList, selection));
  jitter_ = GetCheck(kStaggerBox);
  perspective_ = GetCheck(kFoldBox);
  return LVideoTransitionPropertiesDialogBase::CmOk();
}

bool LVideoTransitionPropertiesDialogTileFlipOpen(LWindow* parent, uint32_t& columns, uint32_t& rows,
                                                  uint32_t& order, bool& jitter, bool& perspective, int& duration,
                                                  int maximum) {
  LVideoTransitionPropertiesDialogTileFlip dialog(parent, columns, rows, order, jitter, perspective, duration,
                                                  maximum);
  return dialog.Run({kWidth, 238, "Tile Flip Transition", false, LVideoTransitionPropertiesDialogTileFlipLayout});
}

// ---- Zoom ----

LVideoTransitionPropertiesDialogZoom::LVideoTransitionPropertiesDialogZoom(LWindow* parent,
                                                                           LVideoTransitionZoomProperties& properties,
                                                                           int& duration, int maximum)
    : LVideoTransitionPropertiesDialogBase(parent, duration, maximum), properties_(properties) {}

void LVideoTransitionPropertiesDialogZoom::InitDialog() {
  Init("Zoom Properties");
  // The values stand in the order of kZoomSliders. CmOk lists its targets in the same order, and a
  // change to one of the three lists has to be made in all of them, or X and Y or the two clips
  // would be swapped.
  const double values[] = {properties_.clipAEndX, properties_.clipAEndY, properties_.clipBStartX,
                           properties_.clipBStartY};
  for (int i = 0; i < 4; ++i) {
    TBInit(kZoomSliders[i], -100, 100);
    // A value beyond -1 to 1 stops at the end of the slider, so 1.5 shows as 100 and OK stores
    // 1.0.
    TBSetPosition(kZoomSliders[i], SliderPosition(values[i]));
  }
}

bool LVideoTransitionPropertiesDialogZoom::CmOk() {
  // Pointers into the caller's properties, so the loop below writes straight to them.
  double* values[] = {&properties_.clipAEndX, &properties_.clipAEndY, &properties_.clipBStartX,
                      &properties_.clipBStartY};
  // The inverse of SliderPosition: position -75 gives -0.75. Dividing by 100.0 and not by 100
  // keeps the fraction.
  for (int i = 0; i < 4; ++i) *values[i] = TBGetPosition(kZoomSliders[i]) / 100.0;
  return LVideoTransitionPropertiesDialogBase::CmOk();
}

bool LVideoTransitionPropertiesDialogZoomOpen(LWindow* parent, LVideoTransitionZoomProperties& properties,
                                              int& duration, int maximum) {
  LVideoTransitionPropertiesDialogZoom dialog(parent, properties, duration, maximum);
  // The buttons stand at 262, and 262 + 36 gives the height of 298.
  return dialog.Run({kWidth, 298, "", false, LVideoTransitionPropertiesDialogZoomLayout});
}
