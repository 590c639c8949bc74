/*
 * Edits a crop rectangle from three sides: typed rows, a widget over the preview and keys dragged
 * in lanes. With a forced ratio a typed corner goes from Command to the widget, whose answer comes
 * back through EvWidgetChanged into the rows; lane drags refit the keys directly in FitKeySet. The
 * four corners and the restraint are keyed as one set, so the key methods handle all five
 * together. widgetSync_ stops the rows from driving the widget while its own values are being
 * written.
 */
#include "ui/effect_item_window_crop_zoom.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "llib/gui/control_flags.h"
#include "ui/video_time_line_control.h"

namespace {

constexpr double kRatios[] = {0, 4.0 / 3.0, 16.0 / 9.0};

}  // namespace

QMEffectItemWindowCropZoom::QMEffectItemWindowCropZoom(LWindow& dialog, int id, LEffectCrop& item,
                                                       const LVideoTimeLineControl& timeline, bool zoom)
    : QMEffectItemWindowRows(dialog, id, timeline, 4, item),
      crop_(item),
      zoom_(zoom ? dynamic_cast<LEffectZoom*>(&item) : nullptr),
      x1_(*this, item.x1, kX1, "X1 (%):", 2, 0.5),
      y1_(*this, item.y1, kY1, "Y1 (%):", 2, 0.5),
      x2_(*this, item.x2, kX2, "X2 (%):", 2, 0.5),
      y2_(*this, item.y2, kY2, "Y2 (%):", 2, 0.5),
      widget_(*this) {
  SetRows({&x1_, &y1_, &x2_, &y2_});
  extraHeight = zoom_ != nullptr ? 60 : 32;
}

int QMEffectItemWindowCropZoom::RestraintMode(double restraint) {
  // The restraint is a keyed double, so a value between two modes is possible: 1.5 matches neither
  // test and counts as no forced ratio, while 1.00005 still counts as 4:3.
  if (std::fabs(restraint - 1) <= 0.0001) return 1;
  if (std::fabs(restraint - 2) <= 0.0001) return 2;
  return 0;
}

void QMEffectItemWindowCropZoom::InitPanel() {
  QMEffectItemWindowRows::InitPanel();
  AddStatic(kAspectLabel, "Force aspect ratio:");
  LButtonFlags toggle;
  toggle.toggles = 1;
  AddButton(kNone, "None", toggle);
  AddButton(k4By3, "4:3", toggle);
  AddButton(k16By9, "16:9", toggle);
  if (zoom_ != nullptr) {
    AddCheckBox(kKeepAspect, "Maintain aspect ratio on output");
    SetCheck(kKeepAspect, zoom_->maintainAspect);
  }
  positionShown_ = true;
  UiPositionChange();
  TimerSet(kTimerLayout, kLayoutDelay);
}

void QMEffectItemWindowCropZoom::EvTimer(int id) {
  if (id != kTimerLayout) return QMEffectItemWindowRows::EvTimer(id);
  RelayoutWindow();
}

void QMEffectItemWindowCropZoom::LayoutPanelControls(int x, int y, int width, int height) {
  if (collapsed) return;
  QMEffectItemWindowBase::LayoutPanelControls(x, y, width, height);
  if (width < 1 || height - y < 1) return;
  int r = LayoutValueRows(y, width, LabelWidth({kAspectLabel})) + 4;
  const int labelWidth = MeasureStaticTextWidthPixels(kAspectLabel) + 4;
  MoveControlPixels(kAspectLabel, 0, r + 3, labelWidth, 20);
  MoveControlPixels(kNone, labelWidth + 6, r, 70, 24);
  MoveControlPixels(k16By9, width - 74, r, 70, 24);
  // Centred between the right edge of "None" and the left edge of "16:9". With a label width of
  // 124 and a panel width of 400 those are 200 and 326, so the button starts at 263 - 35 = 228.
  MoveControlPixels(k4By3, (labelWidth + 76 + width - 74) / 2 - 35, r, 70, 24);
  r += 28;
  if (zoom_ != nullptr) MoveControlPixels(kKeepAspect, 4, r, width - 8, 22);
}

void QMEffectItemWindowCropZoom::SyncWidget(double percent) {
  widget_.SetSelection(QMPointRect(crop_.x1.GetValue(percent) / 100, crop_.y1.GetValue(percent) / 100,
                                   crop_.x2.GetValue(percent) / 100, crop_.y2.GetValue(percent) / 100));
  widget_.Update();
}

void QMEffectItemWindowCropZoom::ShowRestraint(int mode) {
  SetButtonCheck(kNone, mode == 0);
  SetButtonCheck(k4By3, mode == 1);
  SetButtonCheck(k16By9, mode == 2);
  if (mode == 0)
    widget_.Unlock();
  else
    widget_.Lock(kRatios[mode]);
}

void QMEffectItemWindowCropZoom::EvPositionChange(double percent) {
  QMEffectItemWindowRows::EvPositionChange(percent);
  SyncWidget(percent);
  // The restraint is read at the selected X1 key, as GetKeyPosition does outside a lane drag, so
  // the lit button shows the mode at the place ChooseRestraint would write to.
  const double at = x1_.selected != nullptr ? x1_.selected->position : percent;
  ShowRestraint(RestraintMode(crop_.restraint.GetValue(at)));
  if (zoom_ != nullptr) SetCheck(kKeepAspect, zoom_->maintainAspect);
}

void QMEffectItemWindowCropZoom::EvWidgetChanged(QMWidgetBase& widget) {
  if (&widget != &widget_) return;
  // Restored to its former value at the end, not set to true, so a nested report cannot switch the
  // syncing back on for an outer one.
  const bool outer = std::exchange(widgetSync_, false);
  const QMPointRect& s = widget_.GetSelection();
  std::vector<std::pair<QMEffectValueRow*, double>> values{
      {&x1_, s.x1 * 100}, {&y1_, s.y1 * 100}, {&x2_, s.x2 * 100}, {&y2_, s.y2 * 100}};
  // The box being typed keeps its text while the widget left its value as typed.
  const double at = GetPositionPercent();
  // The limit is half a unit of the second decimal: a typed 33.33 that the widget reports as
  // 33.333 is left alone, but a corner the widget had to move further is rewritten. Outside typing
  // typed_ is null, which matches no row, so it is not dereferenced then.
  std::erase_if(values, [&](const auto& v) {
    return v.first == typed_ && std::fabs(v.second - typed_->item.GetValue(at)) < 0.005;
  });
  TakeTogether(values);
  widgetSync_ = outer;
}

double QMEffectItemWindowCropZoom::GetKeyPosition() const {
  if (dragged_ != nullptr) return dragged_->position;
  return x1_.selected != nullptr ? x1_.selected->position : GetPositionPercent();
}

void QMEffectItemWindowCropZoom::AddKeySet() {
  SendToParent(kQMEffectMessageShowKeyframes);
  for (QMEffectValueRow* r : rows_) EnableControl(r->ids.add, false);
  const double at = GetKeyPosition();
  for (LEffectItemT<double>* p : {&crop_.y1, &crop_.y2, &crop_.x1, &crop_.x2, &crop_.restraint})
    p->AddKeyUnique(at, p->GetValue(at));
  UpdateSelectedKeys();
  EvEffectItemChanged(true);
  EvEffectItemFinishedChanging();
}

void QMEffectItemWindowCropZoom::ChooseRestraint(int mode) {
  const double at = GetKeyPosition();
  if (crop_.IsAnimated()) {
    // The restraint changes from here on: the corners keep their values up to this point.
    for (LEffectItemT<double>* p : {&crop_.y1, &crop_.y2, &crop_.x1, &crop_.x2, &crop_.restraint})
      p->AddKeyUnique(at, p->GetValue(at));
    crop_.restraint.AddKeyUnique(at, mode);
  } else {
    crop_.restraint.SetConstant(mode);
  }
  // The widget is locked to the new ratio before UpdateSelection refits the rectangle. On a 4:3
  // picture, 16:9 turns a height of 60 % into a width of 80 %, so X2 goes from 50 to 90 with X1 at
  // 10; "None" unlocks and leaves the corners alone.
  ShowRestraint(mode);
  widget_.UpdateSelection();
  UpdateSelectedKeys();
  EvEffectItemChanged(true);
  // A keyed restraint adds a key set: an undo step of its own.
  EvEffectItemFinishedChanging();
}

void QMEffectItemWindowCropZoom::Command(int id, int code) {
  if (ruler_.GetEnd() == 0) return;
  QMEffectItemWindowBase::Command(id, code);
  // The three button ids are consecutive and in the order of the modes, so 4037 minus 4036 gives
  // 1, the mode for 4:3.
  if (id == kNone || id == k4By3 || id == k16By9) return ChooseRestraint(id - kNone);
  if (id == kKeepAspect && zoom_ != nullptr) {
    zoom_->maintainAspect = GetCheck(kKeepAspect);
    EvEffectItemChanged(true);
    return;
  }
  for (QMEffectValueRow* r : rows_) {
    if (id == r->ids.deleteCommand) return DeleteKeys(*r);
    // A corner keyed alone would bend the rectangle between keys: the set goes together.
    if (id == r->ids.add) return AddKeySet();
  }
  QMEffectValueRow* row = RowCommand(id);
  if (row == nullptr || !widgetSync_) return;
  if (id != row->ids.inputCommand && id != row->ids.trackBarCommand) return;
  const double at = GetPositionPercent();
  if (RestraintMode(crop_.restraint.GetValue(at)) == 0 || !widget_.IsLocked()) return SyncWidget(at);
  // A forced ratio: the typed corner moves its edge and the others follow, through the
  // widget's report.
  const double v = row->item.GetValue(at) / 100;
  // Set only for the text box, whose text should not change under the typist; a track bar move
  // lets its own box be rewritten too. With 4:3 on a 4:3 picture, typing 40 for Y1 with Y2 at 80
  // makes height and width both 40.
  typed_ = id == row->ids.inputCommand ? row : nullptr;
  if (row == &x1_)
    widget_.MoveLeftRestrained(v);
  else if (row == &y1_)
    widget_.MoveTopRestrained(v);
  else if (row == &x2_)
    widget_.MoveRightRestrained(v);
  else
    widget_.MoveBottomRestrained(v);
  typed_ = nullptr;
  widget_.Update();
}

void QMEffectItemWindowCropZoom::EvKeyFrameMouseDown(int x, int y) {
  LAnimationKey<double>* hit = nullptr;
  // Looked up before the base call, which may add a key under the mouse: afterwards a new key
  // could not be told from one that was already there.
  GetKeyAtPoint(x, y, &hit);
  QMEffectItemWindowRows::EvKeyFrameMouseDown(x, y);
  if (hit != nullptr || dragged_ == nullptr) return;
  // A key added on one lane makes a whole key set, so the rectangle and its ratio stay one
  // shape at that time.
  const double at = dragged_->position;
  for (LEffectItemT<double>* p : {&crop_.x1, &crop_.y1, &crop_.x2, &crop_.y2, &crop_.restraint}) {
    if (p != draggedParameter_ && p->GetKeyAtPosition(at) == nullptr) p->AddKey(at, p->GetValue(at));
  }
  EvEffectItemChanged(true);
}

void QMEffectItemWindowCropZoom::EvKeyFrameMouseMove(int x, int y) {
  if (dragged_ == nullptr || draggedParameter_ == nullptr) return QMEffectItemWindowRows::EvKeyFrameMouseMove(x, y);
  const double before = dragged_->position;
  QMEffectItemWindowRows::EvKeyFrameMouseMove(x, y);
  const double after = dragged_->position;
  // Cleared when a corner has no key at either the old time or the new one. The set is then
  // incomplete, and neither the restraint's key nor the ratio is touched.
  bool whole = true;
  for (LEffectItemT<double>* p : {&crop_.x1, &crop_.y1, &crop_.x2, &crop_.y2}) {
    if (p == draggedParameter_) continue;
    if (LAnimationKey<double>* k = p->GetKeyAtPosition(before))
      p->MoveKey(*k, after);
    else if (p->GetKeyAtPosition(after) == nullptr)
      whole = false;
  }
  if (!whole) return;
  if (LAnimationKey<double>* k = crop_.restraint.GetKeyAtPosition(before)) crop_.restraint.MoveKey(*k, after);
  if (RestraintMode(crop_.restraint.GetValue(after)) != 0) FitKeySet(draggedParameter_, after);
  EvEffectItemChanged(true);
}

void QMEffectItemWindowCropZoom::FitKeySet(const LEffectItem* lane, double position) {
  LAnimationKey<double>* x1 = crop_.x1.GetKeyAtPosition(position);
  LAnimationKey<double>* y1 = crop_.y1.GetKeyAtPosition(position);
  LAnimationKey<double>* x2 = crop_.x2.GetKeyAtPosition(position);
  LAnimationKey<double>* y2 = crop_.y2.GetKeyAtPosition(position);
  if (x1 == nullptr || y1 == nullptr || x2 == nullptr || y2 == nullptr) return;
  // Converts the ratio to percentages of the picture: 16:9 on a 4:3 picture gives 4/3, so a height
  // of 60 goes with a width of 80. A drag in a Y lane sets the width from the height, one in an X
  // lane the height from the width.
  const double r = widget_.GetForcedRatio() / widget_.GetPictureRatio();
  const double h = std::fabs(y1->value - y2->value), w = std::fabs(x1->value - x2->value);
  if (lane == &crop_.y1) {
    if (x1->value < x2->value)
      x2->value = x1->value + r * h;
    else
      x1->value = x2->value + r * h;
  } else if (lane == &crop_.y2) {
    if (x1->value < x2->value)
      x2->value = x1->value + r * h;
    else
      x1->value = x2->value - r * h;
  } else if (lane == &crop_.x1) {
    LAnimationKey<double>& lesser = y1->value < y2->value ? *y1 : *y2;
    const LAnimationKey<double>& greater = &lesser == y1 ? *y2 : *y1;
    lesser.value = greater.value - w / r;
  } else if (lane == &crop_.x2) {
    if (y1->value < y2->value)
      y1->value = y2->value - w / r;
    else
      y2->value = y1->value + w / r;
  }
  ForceKeySetIntoRect(*x1, *y1, *x2, *y2);
}

void QMEffectItemWindowCropZoom::ForceKeySetIntoRect(LAnimationKey<double>& x1, LAnimationKey<double>& y1,
                                                     LAnimationKey<double>& x2, LAnimationKey<double>& y2) {
  // The keys are sorted into a rectangle, moved, then handed back by put. X keys of 120 and 40
  // span 40..120 and become 20..100, so the first, the greater, ends at 100 and the second at 20.
  QMPointRect r(std::min(x1.value, x2.value), std::min(y1.value, y2.value), std::max(x1.value, x2.value),
                std::max(y1.value, y2.value));
  r.ForceIntoRect(QMPointRect(0, 0, 100, 100));
  auto put = [](LAnimationKey<double>& a, LAnimationKey<double>& b, double lo, double hi) {
    const bool aLesser = a.value <= b.value;
    a.value = aLesser ? lo : hi;
    b.value = aLesser ? hi : lo;
  };
  put(x1, x2, r.x1, r.x2);
  put(y1, y2, r.y1, r.y2);
}

void QMEffectItemWindowCropZoom::UpdateSelectedKeys() {
  if (dragged_ == nullptr) return QMEffectItemWindowRows::UpdateSelectedKeys();
  // While a key is dragged the corners' keys at its time are the selected ones.
  selectedKeys_.clear();
  for (QMEffectValueRow* row : rows_) {
    row->selected = row->item.GetKeyAtPosition(dragged_->position);
    EnableControl(row->ids.add, false);
  }
}

void QMEffectItemWindowCropZoom::DeleteKeys(QMEffectValueRow& lane) {
  // The corners and the restraint are keyed as one set: a lane's menu acts on all five.
  const auto* key = static_cast<const LAnimationKey<double>*>(rightClicked_);
  // The clicked key is searched for by address and not read until it is found in this lane, so a
  // null or a key of another lane leads to the branch that clears everything.
  bool onLane = false;
  for (const LAnimationKey<double>& k : lane.item.GetKeys()) onLane = onLane || &k == key;
  // Copied out, since the loop deletes the very key it was read from.
  const double at = onLane ? key->position : 0;
  for (LEffectItemT<double>* p : {&crop_.x1, &crop_.y1, &crop_.x2, &crop_.y2, &crop_.restraint}) {
    if (onLane)
      p->DeleteKeyAtPosition(at);
    else
      p->ClearAnimation(0);
  }
  // The kept key pointers may now point at deleted keys, so they are dropped before the change is
  // reported.
  ForgetKeys();
  for (QMEffectValueRow* r : rows_) r->selected = nullptr;
  EvEffectItemChanged(true);
  EvEffectItemFinishedChanging();
}
