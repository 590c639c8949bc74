/*
 * Runs the panel in which one effect is edited: its preset list and buttons, the lanes where keys
 * are added and dragged, the lanes' painters and the checks on typed numbers. An edit to the
 * effect passes through EvEffectItemChanged, which compares the effect with the chosen preset,
 * moves the list to "Custom" when they differ and tells the parent; a separate finished message
 * marks the end of a step. The mouse handlers and painters share raw pointers to the highlighted,
 * dragged and right-clicked keys, which ForgetKeys must drop whenever the effect's keys are
 * replaced. Pixels and key times are converted through the ruler, so lanes and ruler stay aligned.
 */
#include "ui/effect_item_window_base.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_value_mapping.h"
#include "llib/gen/string_listable.h"
#include "llib/gen/text_functions.h"
#include "llib/gen/text_parsers.h"
#include "llib/gui/alert.h"
#include "llib/gui/decimal_input_control.h"
#include "llib/gui/gui_brush.h"
#include "llib/gui/paint_antialias_scope.h"
#include "llib/gui/paint_surface.h"
#include "llib/gui/popup_menu.h"
#include "llib/gui/window_codes.h"
#include "ui/text_entry_dialogs.h"
#include "ui/video_time_line_control.h"

namespace {

// The list entry for parameters that match no preset. The comparison in IsCustom is exact, so
// saving under this name is refused while "custom" in lower case is not caught by it.
constexpr char kCustom[] = "Custom";
// The pixels over which a value moves within a lane. With the margin of 6 the maximum lies at y 6
// and the minimum at y 54.
constexpr int kLaneSpan = 48;
constexpr int kLaneMargin = 6;

const LGuiColorRef kLineColour(0x7F, 0x7F, 0xFF);
const LGuiColorRef kHighlightColour(0xFF, 0xD2, 0x00);
const LGuiColorRef kSelectedColour(0xFF, 0x00, 0x00);
// Width 0: the device's thinnest line, which a long curve strokes without an outline.
const LGuiSolidPen kLinePen(kLineColour, 0);

bool IsCustom(const std::string& text) { return text == kCustom; }

// The keys' squares, framed in black and filled in their state's colour, gathered and
// drawn with one fill per colour: a lane of a thousand keys would otherwise spend its time
// setting up two thousand fills.
class KeySquares {
public:
  // The values index both fills_ and the colour array in Draw, so a new or moved state needs the
  // same change in both.
  enum State { kPlain, kSelected, kHighlighted };
  void Add(int x, int y, State state) {
    // The 7-pixel frame and 5-pixel fill share a centre, which leaves a border one pixel wide: at
    // x 10 the frame covers 7 to 13 and the fill 8 to 12.
    frames_.insert(frames_.end(), {x - 3, y - 3, 7, 7});
    fills_[state].insert(fills_[state].end(), {x - 2, y - 2, 5, 5});
  }
  void Draw(LPaintContext& ctx) const {
    // Frames go first because the fills would otherwise be covered. Among overlapping keys,
    // highlighted fills end up above selected ones and those above plain ones.
    LPaintSurface::FillRects(ctx, LGuiColorRef(0, 0, 0), frames_.data(), frames_.size() / 4);
    const LGuiColorRef colours[] = {kLineColour, kSelectedColour, kHighlightColour};
    for (int i = 0; i < 3; ++i) LPaintSurface::FillRects(ctx, colours[i], fills_[i].data(), fills_[i].size() / 4);
  }

private:
  // Flat runs of x, y, width and height, four numbers per rectangle, hence the division by 4 in
  // Draw.
  std::vector<int> frames_;
  std::vector<int> fills_[3];
};

}  // namespace

// A negative parameter count is taken as 0 in both places; converted to size_t unclamped, it would
// ask for an enormous vector. The parameter slots start as null until SetParameter fills them.
QMEffectItemWindowBase::QMEffectItemWindowBase(LWindow& parent, int titleBarId, const LVideoTimeLineControl& ruler,
                                               int parameterCount, LEffectItem& item)
    : LEmbeddedWindowTitled(titleBarId, "", false, false, false, true),
      parent_(parent),
      ruler_(ruler),
      item_(item),
      parameterCount_(std::max(0, parameterCount)),
      parameters_(size_t(std::max(0, parameterCount)), nullptr) {
  deleteButton = false;
  moveButtons = false;
  const char* name = LEffectGetName(item.GetType());
  // A std::string can't be built from a null pointer, so a type without a name gets an empty one.
  name_ = name != nullptr ? name : "";
  char label[260] = {};
  LGetEffectLabelTextWithUnits(item.GetType(), label);
  label_ = label[0] != 0 ? label : name_;
  SetTitle(name_.c_str());
}

QMEffectItemWindowBase::~QMEffectItemWindowBase() { selectedKeys_.clear(); }

// Stores the pointer without taking ownership; an index outside the slots is ignored.
void QMEffectItemWindowBase::SetParameter(int index, LEffectItem* item) {
  if (index >= 0 && index < parameterCount_) parameters_[size_t(index)] = item;
}

void QMEffectItemWindowBase::AddPresetButtonTip(int id, const char* tip) { AddTool(tip_, id, tip); }

// The controls must exist before PostInitPanel runs, since that fills the preset list and reads
// its selection.
void QMEffectItemWindowBase::InitPanel() {
  TimerInit(*this);
  AddPullDownList(kPresetList);
  AddButton(kSavePreset, "Save");
  AddButton(kRenamePreset, "Rename");
  AddButton(kDeletePreset, "Delete");
  AddButton(kResetPreset, "Reset");
  AddPresetButtonTip(kSavePreset, "Save the current parameters as a preset");
  AddPresetButtonTip(kRenamePreset, "Rename the selected preset");
  AddPresetButtonTip(kDeletePreset, "Delete the selected preset");
  AddPresetButtonTip(kResetPreset, "Reset the current parameters or preset to default");
  PostInitPanel();
}

// While initialising_ is set, CmPresetChanged returns at once. Showing the effect's preset name
// therefore neither loads that preset over the effect's present values nor reports a change to the
// parent.
void QMEffectItemWindowBase::PostInitPanel() {
  initialising_ = true;
  UpdatePresetsPDL();
  PDLSetCurSel(kPresetList, item_.GetPresetName());
  committedPresetIndex_ = PDLGetCurSel(kPresetList);
  CmPresetChanged();
  HandleControlEvent(kLNotifyPullDownChosen, kPresetList, kCmPresetChanged);
  EnableControls();
  initialising_ = false;
}

void QMEffectItemWindowBase::LayoutPanelControls(int x, int y, int width, int height) {
  (void)x, (void)y;
  const int t = kTitleHeight;
  MoveControlPixels(kPresetList, 10, height + t - 61, width - 20, 21);
  // The 50 is two outer margins and three gaps of 10. A width of 330 gives four buttons of 70; a
  // width of 320 gives 67.5, rounded to 68.
  const int w = int(std::trunc((width - 50) * 0.25 + 0.5));
  const int row = height + t - 30;
  const int ids[] = {kSavePreset, kRenamePreset, kDeletePreset, kResetPreset};
  for (int i = 0; i < 4; ++i) MoveControlPixels(ids[i], 10 + i * (w + 10), row, w, 20);
}

void QMEffectItemWindowBase::DestroyPanel() { TimerDestroy(*this); }

// Null stands for both an index out of range and an empty slot, so a point below the last lane
// simply finds no parameter.
LEffectItem* QMEffectItemWindowBase::GetEffectItemAtIndex(int index) const {
  return index >= 0 && index < parameterCount_ ? parameters_[size_t(index)] : nullptr;
}

// Ends the drag but leaves highlighted_ alone, so the key under the pointer keeps its colour.
void QMEffectItemWindowBase::EvKeyFrameMouseUp(int x, int y) {
  (void)x, (void)y;
  dragged_ = nullptr;
  draggedParameter_ = nullptr;
  rightClicked_ = nullptr;
}

// The default for a panel without a selected key: it answers false and leaves the output arguments
// untouched.
bool QMEffectItemWindowBase::GetSelectedKeyInfo(double&, bool&, int&, double&) const { return false; }

void QMEffectItemWindowBase::EvWidgetFinishedChanging(QMWidgetBase&) { SendToParent(kQMEffectMessageFinished); }

void QMEffectItemWindowBase::SendToParent(int message) { parent_.SendInterWinMessage(message, 0, 0); }

// These point into the effect's own key lists and would dangle once a preset load replaces the
// keys. selectedKeys_ is looked up by position instead of by pointer, so it isn't touched here.
void QMEffectItemWindowBase::ForgetKeys() {
  highlighted_ = nullptr;
  dragged_ = nullptr;
  draggedParameter_ = nullptr;
  rightClicked_ = nullptr;
}

// Both captions carry the same command, so whoever handles it must work out whether one key or all
// of them are meant.
void QMEffectItemWindowBase::ShowDeleteKeyframesMenu(int command, bool overKey, bool hasKeys) {
  LPopupMenu menu;
  menu.AppendMenuItem(command, overKey ? "Delete This Keyframe" : "Delete All Keyframes", hasKeys);
  DisplayPopupMenu(menu);
}

void QMEffectItemWindowBase::PaintRowSeparators(LPaintContext& ctx, int rows, int height) {
  int width = 0, unused = 0;
  GetClientSize(width, unused);
  const LGuiColorRef grey(0x80, 0x80, 0x80);
  // Each line sits 2 pixels above the end of its lane, counted from the title's height. With no
  // rows only the line along the bottom edge is drawn.
  for (int i = 1; i <= rows; ++i) LPaintSurface::FillRect(ctx, grey, 0, kTitleHeight - 2 + kLaneHeight * i, width, 1);
  LPaintSurface::FillRect(ctx, grey, 0, height - 1, width, 1);
}

// ---- presets ----

std::string QMEffectItemWindowBase::GetPresetText() {
  // An empty result means there is no selection to act on. EvEffectItemChanged gives up on it
  // before it tells the parent anything.
  if (PDLGetCount(kPresetList) <= 0 || PDLGetCurSel(kPresetList) < 0) return "";
  char text[260] = {};
  PDLGetText(kPresetList, text);
  return text;
}

const char* QMEffectItemWindowBase::HelpPage() const {
  return LIsEffectSoundEffect(item_.GetType()) ? "effects_audioeffects" : "effects_videoeffects";
}

// Clearing the list loses the selection, so callers must select an entry again afterwards.
void QMEffectItemWindowBase::UpdatePresetsPDL() {
  PDLClear(kPresetList);
  std::vector<std::string> names;
  LEffectItem::GetPresets(item_.GetType(), names);
  std::vector<std::string> builtIn, user;
  for (const std::string& name : names)
    (LEffectItem::IsPresetBuiltIn(item_.GetType(), name.c_str()) ? builtIn : user).push_back(name);
  // Each group is added in reverse: built-in A and B with user presets X and Y give B, A, a
  // separator, Y, X and then "Custom".
  for (auto it = builtIn.rbegin(); it != builtIn.rend(); ++it) PDLAddString(kPresetList, it->c_str());
  PDLAddSeparator(kPresetList);
  for (auto it = user.rbegin(); it != user.rend(); ++it) PDLAddString(kPresetList, it->c_str());
  PDLAddString(kPresetList, kCustom);
}

void QMEffectItemWindowBase::EnableControls() {
  EnableControl(kPresetList, PDLGetCount(kPresetList) > 0);
  if (PDLGetCount(kPresetList) <= 0) return;
  const std::string text = GetPresetText();
  // A built-in preset disables all four buttons, "Custom" allows Save and Reset, and a user's
  // preset allows all four.
  const bool built = LEffectItem::IsPresetBuiltIn(item_.GetType(), text.c_str());
  const bool custom = IsCustom(text);
  EnableControl(kRenamePreset, !built && !custom);
  EnableControl(kDeletePreset, !built && !custom);
  EnableControl(kSavePreset, !built);
  EnableControl(kResetPreset, !built);
}

void QMEffectItemWindowBase::Command(int id, int code) {
  (void)code;
  switch (id) {
    case kCmPresetChanged:
      CmPresetChanged();
      break;
    case kSavePreset:
      CmSavePreset();
      break;
    case kRenamePreset:
      CmRenamePreset();
      break;
    case kDeletePreset:
      CmDeletePreset();
      break;
    case kResetPreset:
      CmDefaultPreset();
      break;
    case kCmCommit:
      SendToParent(kQMEffectMessageFinished);
      break;
    default:
      break;
  }
}

void QMEffectItemWindowBase::CmPresetChanged() {
  if (initialising_) return;
  const std::string text = GetPresetText();
  // "Custom" has nothing to load, so choosing it keeps the present values. After a successful load
  // the old key pointers are no longer valid and are dropped.
  if (!text.empty() && !IsCustom(text) && item_.LoadPreset(text.c_str())) ForgetKeys();
  EvEffectItemChanged(true);
  // Read after EvEffectItemChanged, because that call can itself move the list to "Custom".
  const int selection = PDLGetCurSel(kPresetList);
  // Choosing the committed entry again reports a change but no finished step.
  if (committedPresetIndex_ != -1 && committedPresetIndex_ != selection) {
    SendToParent(kQMEffectMessageFinished);
    committedPresetIndex_ = selection;
  }
  EnableControls();
}

// Brings list, stored preset name, buttons and parent into line after an edit. Call it after the
// effect has been changed, since it judges the effect's present state.
void QMEffectItemWindowBase::EvEffectItemChanged(bool refreshPosition) {
  const std::string text = GetPresetText();
  if (text.empty()) return;
  if (!IsCustom(text)) {
    LStringLongTemplate<char> preset, current;
    // Preset and effect are compared in their saved text form, so a difference in any saved
    // parameter counts. A preset that no longer exists counts as different too.
    const bool exists = LEffectItem::LoadPreset(item_.GetType(), text.c_str(), preset);
    item_.SaveToString(current);
    if (!exists || std::strcmp(preset.GetString(), current.GetString()) != 0) PDLSetCurSel(kPresetList, kCustom);
  }
  // The text is fetched again because the list may just have moved to "Custom"; the earlier copy
  // would store the wrong name.
  item_.SetPresetName(GetPresetText().c_str());
  // Key drags reach the panel from the keyframe strip, not through its own commands.
  EnableControls();
  SendToParent(kQMEffectMessageChanged);
  if (refreshPosition) UiPositionChange();
}

void QMEffectItemWindowBase::EvEffectItemFinishedChanging() { SendToParent(kQMEffectMessageFinished); }

// The message carries the title bar's id and the box, so the parent can tell which panel and which
// box were typed in; SendToParent passes zeros instead.
void QMEffectItemWindowBase::EvEffectItemTyped(int box) {
  parent_.PostInterWinMessage(kQMEffectMessageTyped, GetTitleBarId(), box);
}

void QMEffectItemWindowBase::CmSavePreset() {
  const int type = item_.GetType();
  std::vector<std::string> names;
  LEffectItem::GetPresets(type, names);
  LList<LStringListable> choices;
  for (const std::string& name : names) choices.AddBottom(new LStringListable(name.c_str()));
  char name[260] = {};
  if (!QMTextEditWithOptions(name, "Save Preset", this, choices, "Save", "Enter Preset Name", HelpPage())) return;
  // Trimming comes before the checks so that a name of spaces counts as blank and " Custom " is
  // recognised as the reserved name.
  LStringTrim(name);
  if (name[0] == 0) {
    LAlert::DisplayOkError(GetWindowRef(), "Preset names can't be blank.", "Preset Name Blank");
    return;
  }
  // These names are refused outright, whereas an existing user preset may be overwritten after the
  // question below.
  if (IsCustom(name) || LEffectItem::IsPresetBuiltIn(type, name)) {
    LAlert::DisplayOkError(GetWindowRef(), "A preset with that name already exists. Please choose another one.",
                           "Preset Already Exists");
    return;
  }
  if (LEffectItem::DoesPresetExist(type, name) &&
      !LAlertWithButtonText::DisplayYesNo(GetWindowRef(),
                                          "A preset with that name already exists. Do you want to overwrite it?",
                                          "Preset Already Exists", "Overwrite", "Cancel"))
    return;
  // Saving leaves the effect's values as they are, so the name is set directly and no change is
  // reported. The list is rebuilt before the selection because the new name must be in it.
  item_.SavePreset(name);
  UpdatePresetsPDL();
  PDLSetCurSel(kPresetList, name);
  item_.SetPresetName(name);
  EnableControls();
}

void QMEffectItemWindowBase::CmRenamePreset() {
  const int type = item_.GetType();
  const std::string old = GetPresetText();
  if (old.empty() || IsCustom(old) || LEffectItem::IsPresetBuiltIn(type, old.c_str())) return;
  char name[260] = {};
  // The old name is the starting text of the dialog, cut to 259 characters if it is longer.
  std::snprintf(name, sizeof name, "%s", old.c_str());
  if (!QMTextEdit(name, "Rename Preset", this, "Rename", "Enter a New Preset Name", HelpPage())) return;
  LStringTrim(name);
  if (name[0] == 0) {
    LAlert::DisplayOkError(GetWindowRef(), "Preset names can't be blank.", "Preset Name Blank");
    return;
  }
  // Unlike saving, renaming never offers to overwrite. Confirming the old name unchanged also ends
  // here, as that preset still exists.
  if (IsCustom(name) || LEffectItem::DoesPresetExist(type, name)) {
    LAlert::DisplayOkError(GetWindowRef(), "A preset with that name already exists. Please choose another one.",
                           "Preset Already Exists");
    return;
  }
  LEffectItem::RenamePreset(type, old.c_str(), name);
  UpdatePresetsPDL();
  PDLSetCurSel(kPresetList, name);
  item_.SetPresetName(name);
  EnableControls();
}

void QMEffectItemWindowBase::CmDeletePreset() {
  const int type = item_.GetType();
  const std::string name = GetPresetText();
  if (name.empty() || IsCustom(name) || LEffectItem::IsPresetBuiltIn(type, name.c_str())) return;
  if (!LAlertWithButtonText::DisplayYesNo(GetWindowRef(), "Are you sure you want to delete this preset?",
                                          "Delete Preset", "Delete", "Don't Delete"))
    return;
  LEffectItem::DeletePreset(type, name.c_str());
  UpdatePresetsPDL();
  // The effect keeps the deleted preset's values and becomes "Custom"; EvEffectItemChanged then
  // stores that name and reports it.
  PDLSetCurSel(kPresetList, kCustom);
  EvEffectItemChanged(true);
  EnableControls();
}

void QMEffectItemWindowBase::CmDefaultPreset() {
  const std::string name = GetPresetText();
  if (name.empty()) return;
  if (!LAlertWithButtonText::DisplayYesNo(GetWindowRef(),
                                          "Are you sure you want to reset the effect parameters to their defaults?",
                                          "Reset Effect", "Reset", "Don't Reset"))
    return;
  const int type = item_.GetType();
  // From "Custom" the list moves to the default preset, so the effect is no longer custom after
  // the reset.
  if (IsCustom(name)) {
    PDLSetCurSel(kPresetList, kEffectDefaultPresetName);
    item_.LoadPreset(kEffectDefaultPresetName);
  } else if (!LEffectItem::IsPresetBuiltIn(type, name.c_str())) {
    // Resetting a user's preset overwrites its saved values with the defaults, not just the
    // effect's own, and the preset keeps its name.
    LEffectItem::CopyPreset(type, kEffectDefaultPresetName, name.c_str());
    item_.LoadPreset(name.c_str());
  }
  // The loads above may have replaced the keys, so the pointers go before EvEffectItemChanged
  // refreshes the panel.
  ForgetKeys();
  EvEffectItemChanged(true);
  SendToParent(kQMEffectMessageFinished);
  EnableControls();
}

// ---- position ----

double QMEffectItemWindowBase::GetPositionPercent() const {
  // Despite the name, the result is a fraction: position 250 on a ruler of length 1000 gives 0.25.
  // An empty ruler gives 0 instead of a division by zero.
  const int length = ruler_.GetEnd();
  return length > 0 ? double(ruler_.GetPosition()) / double(length) : 0.0;
}

void QMEffectItemWindowBase::UiPositionChange() {
  // Stays false while the widget, the panel and the selected keys are being brought to the new
  // position, so code called from here can tell that the refresh is unfinished.
  positionShown_ = false;
  if (QMWidgetBase* widget = GetWidget()) {
    widget->SetPosition(GetPositionPercent());
    widget->Update();
  }
  EvPositionChange(GetPositionPercent());
  UpdateSelectedKeys();
  positionShown_ = true;
}

int QMEffectItemWindowBase::KeyTime(double position) const {
  // Positions are fractions of the ruler's length, cut down to whole time units: 0.3335 of 1000 is
  // 333. The clamp comes before the cast because converting a double outside int's range is
  // undefined.
  const double t = std::trunc(double(ruler_.GetEnd()) * position);
  return int(std::clamp(t, -2147483648.0, 2147483647.0));
}

// Painting and hit testing both come through here, so a key is found at the pixel where it is
// drawn.
int QMEffectItemWindowBase::KeyPixel(double position) const { return ruler_.GetPixelFromPosition(KeyTime(position)); }

template <class T>
LAnimationKey<T>* QMEffectItemWindowBase::NearestKeyAtCursor(LAnimation<T>& anim) const {
  // Candidates are keys within 3 pixels of the cursor, and the closest in time wins. With the
  // cursor at pixel 100, keys at 97 to 103 compete; on a tie the earlier key stays.
  const int cursor = ruler_.GetPosition();
  const int x = ruler_.GetPixelFromPosition(cursor);
  LAnimationKey<T>* best = nullptr;
  long long bestDistance = 0;
  for (LAnimationKey<T>& key : anim.GetKeys()) {
    const int kx = KeyPixel(key.position);
    if (kx > x + 3) break;
    if (kx < x - 3) continue;
    // Time decides because several keys can share one pixel on a long ruler. The subtraction is
    // done in long long so that it can't overflow int.
    const long long distance = std::llabs((long long)KeyTime(key.position) - cursor);
    if (best == nullptr || distance < bestDistance) {
      best = &key;
      bestDistance = distance;
    }
  }
  return best;
}

// The template bodies live in this source file, so each value type used elsewhere must be
// instantiated here.
template LAnimationKey<double>* QMEffectItemWindowBase::NearestKeyAtCursor(LAnimation<double>&) const;
template LAnimationKey<bool>* QMEffectItemWindowBase::NearestKeyAtCursor(LAnimation<bool>&) const;

// ---- lanes ----

int QMEffectItemWindowBase::GetParameterY(const LEffectItem* item) const {
  // An unknown item yields 0, the same as the first lane, so callers can't use the result to test
  // for membership.
  for (int i = 0; i < parameterCount_; ++i) {
    if (GetEffectItemAtIndex(i) == item) return kLaneHeight * i;
  }
  return 0;
}

// Expects y without the title's height. Integer division rounds towards zero, so a y slightly
// above the lanes also lands in the first one.
LEffectItem* QMEffectItemWindowBase::GetEffectItemFromY(int y) const { return GetEffectItemAtIndex(y / kLaneHeight); }

// Larger values lie higher. After the adjustment of the three numbers, 5 in a range of 0 to 10
// with span 48 gives 48 - 24 + 6 = 30. A range of zero width is shown halfway instead of dividing
// by zero.
int QMEffectItemWindowBase::GetEffectYFromValue(double value, double min, double max, int span) {
  QMGetPositiveEffectValues(value, min, max);
  if (max - min == 0) return span / 2 + kLaneMargin;
  const double y = std::trunc(double(span) * (value - min) / (max - min));
  return span - int(std::clamp(y, -1e9, 1e9)) + kLaneMargin;
}

// The way back from pixel to value: y 30 with span 48 and range 0 to 10 gives 24 / 48 * 10 = 5.
// Points in the margins clamp to the ends, and the clamp sorts its bounds so that a reversed range
// works too.
double QMEffectItemWindowBase::GetEffectValueFromY(int y, double min, double max, int span) {
  if (span == 0 || max == min) return min;
  const double value = min + double(span - y + kLaneMargin) / double(span) * (max - min);
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

// A click counts as on the curve within a tenth of the range: with 0 to 200 and a current value of
// 50, values from 30 to 70 are accepted.
bool QMEffectItemWindowBase::IsInRangeToAddKey(double value, double current, double min, double max) {
  return std::fabs(value - current) <= 0.1 * std::fabs(max - min);
}

namespace {

// The lane's animation and range of a parameter, for numbers (T double) and switches.
template <class T>
struct LaneOf {
  // Null when the parameter is missing or holds another value type, so users must test it before
  // using the lane. Switches keep the range 0 to 1.
  LEffectItemT<T>* item = nullptr;
  double min = 0, max = 1;
  explicit LaneOf(LEffectItem* parameter) : item(dynamic_cast<LEffectItemT<T>*>(parameter)) {
    if constexpr (std::is_same_v<T, double>) {
      if (item != nullptr) {
        min = item->GetMinimum();
        max = item->GetMaximum();
      }
    }
  }
  static double Number(T value) { return double(value); }
};

}  // namespace

template <class T>
void QMEffectItemWindowBase::GetKeyAtPoint(int x, int y, LAnimationKey<T>** key) const {
  *key = nullptr;
  if (!item_.IsAnimated()) return;
  if (y > kTitleHeight) y -= kTitleHeight;
  LEffectItem* parameter = GetEffectItemFromY(y);
  LaneOf<T> lane(parameter);
  if (lane.item == nullptr) return;
  const int r = y - GetParameterY(parameter);
  for (LAnimationKey<T>& k : lane.item->GetKeys()) {
    const int kx = KeyPixel(k.position);
    // Keys are in time order, so their pixels never decrease: the rest lie further right.
    if (kx - 3 > x) return;
    // With the test above this accepts the 7 pixels of the drawn square: a key at pixel 50 is hit
    // from 47 to 53. Where squares overlap, the earliest key wins.
    if (x >= kx + 4) continue;
    // A value outside the range is still caught at the lane's margin.
    const int ky = std::clamp(GetEffectYFromValue(LaneOf<T>::Number(k.value), lane.min, lane.max, kLaneSpan),
                              kLaneMargin, kLaneHeight - kLaneMargin);
    // Inside a lane the height must match the square as well. An offset of 0 or -1 skips that
    // test, so the key is found by x alone.
    if (r > 0 ? (ky - 3 <= r && r < ky + 4) : (-1 <= r && r < GetTotalHeight())) {
      *key = &k;
      return;
    }
  }
}

template <class T>
void QMEffectItemWindowBase::EvKeyFrameMouseDownT(int x, int y) {
  rightClicked_ = nullptr;
  LAnimationKey<T>* hit = nullptr;
  GetKeyAtPoint<T>(x, y, &hit);
  // Assigned even on a miss, which drops whatever key an earlier press had left here.
  dragged_ = hit;
  LEffectItem* parameter = GetEffectItemFromY(y - kTitleHeight);
  if (parameter == nullptr) return;
  draggedParameter_ = parameter;
  // Pressing an existing key only picks it up; nothing is reported until the pointer moves.
  if (hit != nullptr) return;
  LaneOf<T> lane(parameter);
  const int length = ruler_.GetEnd();
  if (lane.item == nullptr || length <= 0) return;
  const double t = double(ruler_.GetPositionFromPixel(x)) / double(length);
  const double v = GetEffectValueFromY(y - kTitleHeight - GetParameterY(parameter), lane.min, lane.max, kLaneSpan);
  const T current = lane.item->GetValue(t);
  if constexpr (std::is_same_v<T, double>) {
    // A new key is made only near the curve and takes the pointer's value, so a click elsewhere in
    // the lane doesn't bend it.
    if (!IsInRangeToAddKey(v, current, lane.min, lane.max)) return;
    // The new key becomes the dragged one, so the same press can go on to move it.
    dragged_ = lane.item->AddKey(t, v);
  } else {
    // A switch gets a key only where the pointer agrees with its present state. Any height above
    // the lower margin line counts as on: with span 48, y 53 gives 1/48 and y 54 gives 0.
    if (current != (v > 0)) return;
    dragged_ = lane.item->AddKey(t, v > 0);
  }
  EvEffectItemChanged(true);
}

template <class T>
void QMEffectItemWindowBase::EvKeyFrameMouseMoveT(int x, int y) {
  LAnimationKey<T>* under = nullptr;
  GetKeyAtPoint<T>(x, y, &under);
  highlighted_ = under;
  // Without a drag, moving the pointer changes only the highlight.
  if (dragged_ == nullptr || draggedParameter_ == nullptr) return;
  LaneOf<T> lane(draggedParameter_);
  const int length = ruler_.GetEnd();
  if (lane.item == nullptr) return;
  const int p = ruler_.GetPositionFromPixel(std::clamp(x, 0, std::max(0, ruler_.surfaceWidth)));
  const int top = GetParameterY(draggedParameter_);
  // Clamped to the lane where the drag began, so a pointer that wanders into another lane still
  // edits the first parameter, held at its nearest limit.
  const int laneY = std::clamp(y - kTitleHeight - top, 0, kLaneHeight);
  // dragged_ doesn't record its value type, so the move must be called with the same T as the
  // press that set it.
  auto* key = static_cast<LAnimationKey<T>*>(dragged_);
  // The neighbours bound the move, so keys never pass each other.
  const LAnimationKey<T>* previous = nullptr;
  const LAnimationKey<T>* next = nullptr;
  for (LAnimationKey<T>& k : lane.item->GetKeys()) {
    if (&k == key) {
      next = static_cast<const LAnimationKey<T>*>(llist_detail::ItemOf<LAnimationKey<T>>(k.next));
      break;
    }
    previous = &k;
  }
  if (length > 0) {
    // Neighbours at 100 and 200 allow 101 to 199; a key without a neighbour on one side may go
    // right to that end of the ruler.
    const int lower = previous != nullptr ? KeyTime(previous->position) + 1 : 0;
    const int upper = next != nullptr ? KeyTime(next->position) - 1 : length;
    // Neighbours 2 ms apart or closer leave no room: the key stays where it is.
    if (lower <= upper) key->position = double(std::clamp(p, lower, upper)) / double(length);
  }
  // The dragged key stays lit even when the pointer has left it or lies over another key.
  highlighted_ = key;
  // The value follows the pointer even when the neighbours leave the key no room to move in time.
  const double v = GetEffectValueFromY(laneY, lane.min, lane.max, kLaneSpan);
  if constexpr (std::is_same_v<T, double>)
    key->value = v;
  else
    key->value = v > 0;
  EvEffectItemChanged(true);
}

template void QMEffectItemWindowBase::GetKeyAtPoint(int, int, LAnimationKey<double>**) const;
template void QMEffectItemWindowBase::GetKeyAtPoint(int, int, LAnimationKey<bool>**) const;
template void QMEffectItemWindowBase::EvKeyFrameMouseDownT<double>(int, int);
template void QMEffectItemWindowBase::EvKeyFrameMouseDownT<bool>(int, int);
template void QMEffectItemWindowBase::EvKeyFrameMouseMoveT<double>(int, int);
template void QMEffectItemWindowBase::EvKeyFrameMouseMoveT<bool>(int, int);

// ---- lane painters ----

int QMEffectItemWindowBase::StateOf(bool highlighted, double position) const {
  // Highlighting outranks selection. Selection goes by position, so keys at a selected position
  // are marked in each lane that has one there.
  return highlighted ? KeySquares::kHighlighted
                     : selectedKeys_.count(position) != 0 ? KeySquares::kSelected : KeySquares::kPlain;
}

void QMEffectItemWindowBase::DrawAnimatedDoubleParameter(const LAnimation<double>& anim, double min, double max,
                                                         LPaintContext& ctx, int top, int width, int height) const {
  LPaintAntialiasScope aliased(ctx, false);
  LPaintSurface::SetPen(ctx, kLinePen);
  const int inner = height - 2 * kLaneMargin;
  auto yOf = [&](double value) {
    if (max - min == 0) return top + height / 2;
    const double scaled = std::trunc((value - min) / (max - min) * inner);
    // With height 60 the inner span is 48, so the range runs from 6 to 54 below top, in step with
    // the mouse code. The clamp keeps extreme values within what int can hold.
    return top + height - int(std::clamp(scaled, -1e6, 1e6)) - kLaneMargin;
  };
  const LList<LAnimationKey<double>>& keys = anim.GetKeys();
  if (keys.IsEmpty()) {
    const int y = yOf(anim.GetValue(0));
    LPaintSurface::DrawLine(ctx, 0, y, width, y);
    return;
  }
  std::vector<LPoint> points;
  struct Square {
    int x, y;
    const LAnimationKey<double>* key;
  };
  std::vector<Square> squares;
  bool first = true;
  for (const LAnimationKey<double>& key : keys) {
    const int kx = KeyPixel(key.position), ky = yOf(key.value);
    // Before the first key the line runs level from the left edge at that key's value.
    if (first) points.push_back({0, ky});
    first = false;
    points.push_back({kx, ky});
    // Keys past the right edge end the drawing.
    if (kx > width) break;
    // A key beyond the right edge has already given the line its end point, so the last visible
    // stretch has the right slope, but it gets no square.
    squares.push_back({kx, ky, &key});
  }
  // After the last key the value holds, so the line runs level to the edge.
  if (points.back().x <= width) points.push_back({width, points.back().y});
  LPaintSurface::DrawLines(ctx, points.data(), points.size());
  const double highlightedAt = highlightByTime && highlighted_ != nullptr ? highlighted_->position : -1;
  KeySquares marks;
  for (const Square& s : squares) {
    // With highlightByTime set, keys at the highlighted key's time light up as well, even if that
    // key belongs to another lane.
    const bool lit = s.key == highlighted_ ||
                     (highlightByTime && highlighted_ != nullptr && LAnimationSamePosition(s.key->position, highlightedAt));
    marks.Add(s.x, s.y, KeySquares::State(StateOf(lit, s.key->position)));
  }
  marks.Draw(ctx);
}

void QMEffectItemWindowBase::DrawAnimatedBoolParameter(const LAnimation<bool>& anim, LPaintContext& ctx, int top,
                                                       int width, int height) const {
  LPaintAntialiasScope aliased(ctx, false);
  LPaintSurface::SetPen(ctx, kLinePen);
  auto yOf = [&](bool on) { return on ? top + kLaneMargin : top + height - kLaneMargin; };
  const LList<LAnimationKey<bool>>& keys = anim.GetKeys();
  if (keys.IsEmpty()) {
    const int y = yOf(anim.GetValue(0));
    LPaintSurface::DrawLine(ctx, 0, y, width, y);
    return;
  }
  std::vector<LPoint> points;
  std::vector<const LAnimationKey<bool>*> shown;
  // The level before the first key is that key's own value, so the line makes no step there.
  int level = yOf(keys.GetFirst()->value);
  points.push_back({0, level});
  for (const LAnimationKey<bool>& key : keys) {
    const int kx = KeyPixel(key.position);
    // Two points per key draw a step, across at the old level and then up or down. With top 0 and
    // height 60, off at pixel 20 and on at 40 gives a line at y 54 up to 40, then a jump to 6.
    points.push_back({kx, level});
    level = yOf(key.value);
    points.push_back({kx, level});
    if (kx > width) break;
    shown.push_back(&key);
  }
  if (points.back().x <= width) points.push_back({width, level});
  LPaintSurface::DrawLines(ctx, points.data(), points.size());
  KeySquares marks;
  for (const LAnimationKey<bool>* key : shown)
    marks.Add(KeyPixel(key->position), yOf(key->value), KeySquares::State(StateOf(key == highlighted_, key->position)));
  marks.Draw(ctx);
}

// Shows only when the keys occur: their values are ignored and the squares sit on one line across
// the middle.
void QMEffectItemWindowBase::DrawAnimatedVoidParameter(const LAnimation<double>& anim, LPaintContext& ctx, int top,
                                                       int width, int height) const {
  LPaintAntialiasScope aliased(ctx, false);
  LPaintSurface::SetPen(ctx, kLinePen);
  const int y = top + height / 2;
  LPaintSurface::DrawLine(ctx, 0, y, width, y);
  KeySquares marks;
  for (const LAnimationKey<double>& key : anim.GetKeys()) {
    const int kx = KeyPixel(key.position);
    if (kx > width) break;
    marks.Add(kx, y, KeySquares::State(StateOf(&key == highlighted_, key.position)));
  }
  marks.Draw(ctx);
}

void QMEffectItemWindowBase::DrawNonAnimatableParameter(LPaintContext& ctx, int top, int width, int height) {
  LGuiFont font(15);
  ctx.SetFont(font);
  ctx.SetTextColor(LGuiColorRef(0x50, 0x50, 0x50));
  LPaintSurface::_DrawText(ctx, "This effect parameter can't be animated.", 0, top, width, height, kLAlignCenterX,
                           kLAlignCenterY, kLTextNoWrap, kLTextNoTrimming, true);
  // The font is a local object, so the context must let go of it before this function returns.
  ctx.RestoreDefaultFont(font);
}

// ---- number boxes ----

void QMEffectItemWindowBase::UpdateUDInput(int udId) {
  // Writes the number back as the control understood it, replacing what was typed. The edit box's
  // id is by convention one above that of its up-down control.
  char text[32];
  std::snprintf(text, sizeof text, "%d", UDGetInt(udId));
  SetText(udId + 1, text);
}

void QMEffectItemWindowBase::UpdateUDInput(int udId, LDecimalInputControl& input) {
  // Setting the value just read rewrites the text in the control's own format.
  input.SetValue(*this, input.GetValue(*this));
  (void)udId;
}

namespace {

// Places the tip at the middle of the box's lower edge, in screen coordinates.
void ShowRangeTip(LWindow& window, LToolTip& tip, int editId, const char* text) {
  int x = 0, y = 0;
  window.GetControlAbsoluteScreenPositionPixels(editId, x, y);
  int width = 0, height = 0;
  window.GetControlSize(editId, width, height);
  window.BubbleTipShow(tip, editId, text, x + width / 2, y + height, 0, "Invalid Number");
}

}  // namespace

bool QMEffectItemWindowBase::ValidateUDInput(int udId) {
  char text[261] = {};
  GetText(udId + 1, text, sizeof text);
  int minimum = 0, maximum = 0;
  UDGetRange(udId, minimum, maximum);
  if (LParseIsSignedNumber(text)) {
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // Both limits are allowed. Empty text fails because no digit was consumed, and a number too
    // long for long long is capped by strtoll and so falls outside the int range.
    if (end != text && value >= minimum && value <= maximum) return true;
  }
  char tip[260];
  std::snprintf(tip, sizeof tip, "Please input a valid number between %i and %i.", minimum, maximum);
  ShowRangeTip(*this, tip_, udId + 1, tip);
  return false;
}

bool QMEffectItemWindowBase::ValidateUDInput(int udId, const LDecimalInputControl& input) {
  char text[261] = {};
  GetText(udId + 1, text, sizeof text);
  double value = 0;
  // The limits come from the input control, not from the up-down control. They are compared
  // unrounded, while the tip shows two decimals: a minimum of 0.001 reads as 0.00.
  if (LParseIsSignedFloat(text) && LDecimalInputControl::ParseNumber(text, value) && value >= input.minimum &&
      value <= input.maximum)
    return true;
  char tip[260];
  std::snprintf(tip, sizeof tip, "Please input a valid number between %.2f and %.2f", input.minimum, input.maximum);
  ShowRangeTip(*this, tip_, udId + 1, tip);
  return false;
}
