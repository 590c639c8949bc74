/*
 * Keeps one lane of markers in step with a polygon whose points each own separate x and y key
 * lists. A press finds a marker and turns it into an index in the first point's x keys; a drag
 * then moves the key of that index in every coordinate. Adding and deleting also go through all
 * points, so the lists stay parallel. Edits from the lane, the buttons and the preview widget are
 * reported through EvEffectItemChanged while they go on and EvEffectItemFinishedChanging when they
 * end. Code that deletes keys must also drop the key pointers held between events.
 */
#include "ui/effect_item_window_mask.h"

#include <cmath>
#include <cstdlib>

#include "llib/gui/gui_color.h"
#include "llib/gui/paint_surface.h"
#include "llib/gui/popup_menu.h"
#include "ui/video_time_line_control.h"

namespace {

using Key = LAnimationKey<double>;

// Positions no further apart than this, the spacing of doubles just above 1, count as the same key
// when deleting.
constexpr double kSameKey = 0x1p-52;

// Null when k is negative or past the last key, so callers can pass an index taken from another
// coordinate.
Key* KeyAt(LEffectMask::Coordinate& c, int k) {
  int i = 0;
  for (Key& key : c.GetKeys()) {
    if (i++ == k) return &key;
  }
  return nullptr;
}

}  // namespace

// The panel and its widget both work on the caller's record itself, so item must outlive the
// panel.
QMEffectItemWindowMask::QMEffectItemWindowMask(LWindow& dialog, int id, LEffectMask& item,
                                               const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowBase(dialog, id, timeline, 1, item), mask_(item), widget_(*this, *this, item) {
  SetParameter(0, &item);
  extraHeight = -kCommonControlsHeight;
}

void QMEffectItemWindowMask::InitPanel() {
  QMEffectItemWindowBase::InitPanel();
  ShowControlRange(kPresetList, kResetPreset, false);
  // The hidden preset controls would still take up room; the negative extra height takes it back,
  // now with the measured height instead of the constant.
  extraHeight = -GetHeightForCommonControls();
  PaintBackgroundInit(*this);
  SetBackgroundSolidColor(LGuiColor::GetSysControlBackgroundColor());
  AddStatic(kLabel, "Feathering:");
  AddHTrackBar(kTrackBar);
  TBInit(kTrackBar, 0, 100);
  TBSetPosition(kTrackBar, int(std::lround(mask_.feathering.GetConstant() * 100)));
  HandleHTBChange(kTrackBar, kCmFeathering);
  HandleHTBEnd(kTrackBar, kCmFeatheringEnd);
  AddButton(kAddKey, "");
  SetImageIcon(kAddKey, 477);
  AddTool(tip_, kAddKey, "Add a keyframe at the current timeline position");
  // Comes last because it can disable the add button, which must exist by then.
  UiPositionChange();
}

void QMEffectItemWindowMask::LayoutPanelControls(int, int y, int width, int height) {
  if (collapsed || width < 1 || height < 1) return;
  const int label = MeasureStaticTextWidthPixels(kLabel) + 4;
  MoveControlPixels(kLabel, 4, y + (kLaneHeight - 18) / 2, label, 18);
  // The bar ends at width - 38, two pixels before the button; in a narrow panel it keeps at least
  // one pixel of width.
  MoveControlPixels(kTrackBar, label + 8, y + (kLaneHeight - 30) / 2, std::max(1, width - 46 - label - 8), 30);
  MoveControlPixels(kAddKey, width - 36, y + (kLaneHeight - 30) / 2, 32, 30);
}

void QMEffectItemWindowMask::DestroyPanel() {
  PaintBackgroundDestroy(*this);
  QMEffectItemWindowBase::DestroyPanel();
}

void QMEffectItemWindowMask::PaintBackground(LPaintContext& ctx) {
  int width = 0, height = 0;
  GetClientSize(width, height);
  LPaintSurface::FillRect(ctx, LGuiColorRef(0x80, 0x80, 0x80), 0, height - 1, width, 1);
}

void QMEffectItemWindowMask::DrawParameter(int index, LPaintContext& ctx, int top, int width) {
  if (index != 0 || mask_.pointsX.IsEmpty()) return;
  DrawAnimatedVoidParameter(*mask_.pointsX.GetFirst(), ctx, top, width, kLaneHeight);
}

// Searches all points, not just the first one whose keys are drawn, so it may return a key that
// has no marker of its own.
LAnimationKey<double>* QMEffectItemWindowMask::GetMaskKeyAtPoint(int x, int y) {
  if (std::abs(y - (kTitleHeight + kLaneMiddle)) > 3) return nullptr;
  for (LEffectMask::Coordinate& c : mask_.pointsX) {
    for (Key& key : c.GetKeys()) {
      if (std::abs(KeyPixel(key.position) - x) <= 3) return &key;
    }
  }
  return nullptr;
}

// Compares addresses, not positions. A key of another point gives -1, and a drag of it then
// changes nothing.
int QMEffectItemWindowMask::FirstLaneIndex(const LAnimationKeyBase* key) const {
  if (key == nullptr || mask_.pointsX.IsEmpty()) return -1;
  int i = 0;
  for (const Key& k : mask_.pointsX.GetFirst()->GetKeys()) {
    if (&k == key) return i;
    ++i;
  }
  return -1;
}

template <class Each>
void QMEffectItemWindowMask::ForKeysOfIndex(int k, Each each) {
  for (LListCached<LEffectMask::Coordinate>* list : {&mask_.pointsX, &mask_.pointsY}) {
    for (LEffectMask::Coordinate& c : *list) {
      // A coordinate with fewer keys has none of that index: it is left alone.
      if (Key* key = KeyAt(c, k)) each(c, *key);
    }
  }
}

void QMEffectItemWindowMask::EvKeyFrameMouseDown(int x, int y) {
  rightClicked_ = nullptr;
  dragged_ = GetMaskKeyAtPoint(x, y);
  draggedIndex_ = FirstLaneIndex(dragged_);
  if (dragged_ == nullptr) return;
  // The bounds are the neighbours' positions at the press and hold for the whole drag. With keys
  // at 0.2 and 0.6, dragging the second gives 0.2 to 1.
  lower_ = 0, upper_ = 1;
  const Key* previous = nullptr;
  bool after = false;
  if (!mask_.pointsX.IsEmpty()) {
    for (const Key& k : mask_.pointsX.GetFirst()->GetKeys()) {
      if (after) {
        upper_ = k.position;
        break;
      }
      if (&k == dragged_) {
        after = true;
        if (previous != nullptr) lower_ = previous->position;
      }
      previous = &k;
    }
  }
}

void QMEffectItemWindowMask::EvKeyFrameMouseMove(int x, int y) {
  if (dragged_ == nullptr) {
    highlighted_ = GetMaskKeyAtPoint(x, y);
    return;
  }
  const int k = draggedIndex_;
  const int length = ruler_.GetEnd();
  if (k < 0 || length <= 0) return;
  // Keeps the key at least one position away from its neighbours. With length 10000 and bounds 0.2
  // to 1, lo is 2001 and hi is 9999; the first key has no neighbour before it and may reach 0.
  const int lo = int(double(length) * lower_) + (k == 0 ? 0 : 1);
  const int hi = int(double(length) * upper_) - 1;
  // Neighbours too close leave no room: the keys stay, never passing each other.
  if (lo > hi) return;
  // std::clamp needs lo <= hi, which the return above guarantees.
  const int at = std::clamp(ruler_.GetPositionFromPixel(x), lo, hi);
  const double position = double(at) / double(length);
  ForKeysOfIndex(k, [&](LEffectMask::Coordinate& c, Key& key) { c.MoveKey(key, position); });
  highlighted_ = dragged_;
  EvEffectItemChanged(true);
}

void QMEffectItemWindowMask::EvKeyFrameMouseUp(int x, int y) {
  QMEffectItemWindowBase::EvKeyFrameMouseUp(x, y);
  draggedIndex_ = -1;
}

void QMEffectItemWindowMask::EvKeyFrameRMouseDown(int x, int y) {
  // Kept until the menu's command arrives, as Command gets only an id and has no other way to know
  // the key.
  laneMenuKey_ = GetMaskKeyAtPoint(x, y);
  if (laneMenuKey_ != nullptr)
    ShowLaneMenu(kCmDeleteKey, "Delete Keyframe");
  else
    ShowLaneMenu(kCmDeleteAllKeys, "Delete All Keyframes");
}

void QMEffectItemWindowMask::ShowLaneMenu(int command, const char* text) {
  LPopupMenu menu;
  menu.AppendMenuItem(command, text);
  DisplayPopupMenu(menu);
}

// Looks for a key under the cursor by pixel, so one up to 3 pixels away counts. The widget gets
// that key's exact position, and its edits then change this key instead of adding one beside it;
// -1 means no key.
void QMEffectItemWindowMask::UpdateSelectedKeys() {
  const bool had = !selectedKeys_.empty();
  selectedKeys_.clear();
  const Key* key = GetMaskKeyAtPoint(ruler_.GetPixelFromPosition(ruler_.GetPosition()), kTitleHeight + kLaneMiddle);
  if (key != nullptr) {
    SendToParent(kQMEffectMessageSelectedKeys);
    selectedKeys_.insert(key->position);
    widget_.SetKeyPosition(key->position);
    EnableControl(kAddKey, false);
  } else {
    if (had) SendToParent(kQMEffectMessageSelectedKeys);
    widget_.SetKeyPosition(-1);
    EnableControl(kAddKey, true);
  }
}

void QMEffectItemWindowMask::EvWidgetChanged(QMWidgetBase& widget) {
  if (&widget == &widget_) EvEffectItemChanged(true);
}

void QMEffectItemWindowMask::EvWidgetFinishedChanging(QMWidgetBase& widget) {
  if (&widget == &widget_) EvEffectItemFinishedChanging();
}

// Clearing the lists removes the keys, so every held pointer and index is dropped before the
// widget is refreshed and the change reported. Feathering keeps its value.
void QMEffectItemWindowMask::ResetMask() {
  mask_.pointsX.Clear();
  mask_.pointsY.Clear();
  mask_.AddPoint(0, 0);
  mask_.AddPoint(1, 0);
  mask_.AddPoint(1, 1);
  mask_.AddPoint(0, 1);
  ForgetKeys();
  laneMenuKey_ = nullptr;
  draggedIndex_ = -1;
  widget_.UpdatePointArray();
  widget_.Update();
  EvEffectItemChanged(true);
  EvEffectItemFinishedChanging();
}

void QMEffectItemWindowMask::Command(int id, int code) {
  // On a timeline of length zero no command runs, not even those of the base class.
  if (ruler_.GetEnd() == 0) return;
  QMEffectItemWindowBase::Command(id, code);
  switch (id) {
    case kAddKey: {
      if (!selectedKeys_.empty()) return;
      const double at = GetPositionPercent();
      for (LListCached<LEffectMask::Coordinate>* list : {&mask_.pointsX, &mask_.pointsY}) {
        for (LEffectMask::Coordinate& c : *list) {
          // The new key takes the value the coordinate already has there, so the polygon keeps its
          // shape. Coordinates with a key at this position are skipped, which avoids duplicates.
          if (c.GetKeyAtPosition(at) == nullptr) c.AddKey(at, c.GetValue(at));
        }
      }
      SendToParent(kQMEffectMessageShowKeyframes);
      EvEffectItemChanged(true);
      EvEffectItemFinishedChanging();
      return;
    }
    case kCmResetMask:
    case kCmDeleteAllKeys:
      return ResetMask();
    case kCmDeleteKey: {
      if (laneMenuKey_ == nullptr) return;
      // Copied now, because the loop below may delete the very key laneMenuKey_ points to.
      const double at = laneMenuKey_->position;
      auto y = mask_.pointsY.begin();
      // Finds the index by position in each point's x keys and deletes the same index from its y
      // keys. With keys at 0.2 and 0.6, a menu opened on 0.6 gives k = 1; without a match k equals
      // the key count, KeyAt returns null and the point is left alone.
      for (LEffectMask::Coordinate& x : mask_.pointsX) {
        int k = 0;
        for (Key& key : x.GetKeys()) {
          if (std::fabs(key.position - at) <= kSameKey) break;
          ++k;
        }
        if (Key* hit = KeyAt(x, k)) {
          x.DeleteKey(*hit);
          if (y != mask_.pointsY.end()) {
            if (Key* paired = KeyAt(*y, k)) y->DeleteKey(*paired);
          }
        }
        // Advances even when nothing was deleted, so x and y stay on the same point; the checks
        // against end cover a shorter y list.
        if (y != mask_.pointsY.end()) ++y;
      }
      ForgetKeys();
      laneMenuKey_ = nullptr;
      UiPositionChange();
      EvEffectItemFinishedChanging();
      return;
    }
    case kCmFeathering:
    case kCmFeatheringEnd:
      // Written as a constant, so feathering gets no keys: bar position 40 becomes 0.4. Both
      // commands store it and differ only in what they report.
      mask_.feathering.SetConstant(TBGetPosition(kTrackBar) / 100.0);
      if (id == kCmFeathering)
        EvEffectItemChanged(true);
      else
        EvEffectItemFinishedChanging();
      return;
    default: return;
  }
}
