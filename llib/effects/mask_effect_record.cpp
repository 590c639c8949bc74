/*
 * Keeps a polygon as two parallel lists, one of X and one of Y items, and turns it into text and
 * back. AddPoint and LoadFromString append to both lists together, so that the n-th items of the
 * two make a corner. The calls that clear or re-time keys go through ForEachParameter, which hands
 * the coordinates and then the feathering to one action.
 */
#include "llib/effects/mask_effect_record.h"

#include <algorithm>

#include "llib/effects/effect_field_table.h"
#include "llib/effects/effect_text_writer.h"

namespace {

// Appends to what the target holds, so the target must be empty, as it is in the copy constructor.
void CopyCoordinates(LListCached<LEffectMask::Coordinate>& to, const LListCached<LEffectMask::Coordinate>& from) {
  for (const LEffectMask::Coordinate& item : from) to.AddBottom(new LEffectMask::Coordinate(item));
}

bool OnFrameEdge(double value) { return value == 0 || value == 1; }

}  // namespace

LEffectMask::LEffectMask() : LEffectItem(48) {
  AddPoint(0, 0);
  AddPoint(1, 0);
  AddPoint(1, 1);
  AddPoint(0, 1);
}

LEffectMask::LEffectMask(const LEffectMask& other) : LEffectItem(other), feathering(other.feathering) {
  CopyCoordinates(pointsX, other.pointsX);
  CopyCoordinates(pointsY, other.pointsY);
}

void LEffectMask::AddPoint(double x, double y) {
  pointsX.AddBottom(new Coordinate(x));
  pointsY.AddBottom(new Coordinate(y));
}

uint32_t LEffectMask::GetPointCount() const { return std::min(pointsX.GetCount(), pointsY.GetCount()); }

template <class Action>
void LEffectMask::ForEachParameter(Action action) {
  for (Coordinate& x : pointsX) action(x);
  for (Coordinate& y : pointsY) action(y);
  action(feathering);
}

bool LEffectMask::IsEnabled() const {
  // Three corners on the frame's edges still cut part of it off, so the edge test below is left to
  // four or more.
  if (GetPointCount() < 4) return true;
  for (const Coordinate& x : pointsX) {
    if (x.IsAnimated() || !OnFrameEdge(x.GetConstant())) return true;
  }
  for (const Coordinate& y : pointsY) {
    if (!OnFrameEdge(y.GetConstant())) return true;
  }
  return false;
}

bool LEffectMask::IsAnimated() const {
  for (const Coordinate& x : pointsX) {
    if (x.IsAnimated()) return true;
  }
  for (const Coordinate& y : pointsY) {
    if (y.IsAnimated()) return true;
  }
  return false;
}

void LEffectMask::ClearAnimation() {
  ForEachParameter([](LEffectItemT<double>& value) { value.ClearAnimation(); });
}

void LEffectMask::SplitAnimationAtPosition(double position, bool keepBefore) {
  ForEachParameter([&](LEffectItemT<double>& value) { value.SplitAnimationAtPosition(position, keepBefore); });
}

void LEffectMask::OffsetAnimationPositions(double offset) {
  ForEachParameter([&](LEffectItemT<double>& value) { value.OffsetAnimationPositions(offset); });
}

void LEffectMask::MultiplyAnimationPositions(double factor) {
  ForEachParameter([&](LEffectItemT<double>& value) { value.MultiplyAnimationPositions(factor); });
}

void LEffectMask::SaveToString(LStringLongTemplate<char>& text) const {
  LEffectTextWriter out(text);
  LStringLongTemplate<char> value;
  int i = 0;
  for (const Coordinate& x : pointsX) {
    // Field puts an '&' in front, which the first field must not have.
    if (i == 0) {
      out.Text("pointX0=");
    } else {
      out.Field("pointX", i);
    }
    x.SaveToString(value);
    // Encoding turns the item's own '=' and '&' into %3D and %26, so they do not split the outer
    // fields.
    out.Encoded(value.GetString());
    ++i;
  }
  i = 0;
  for (const Coordinate& y : pointsY) {
    y.SaveToString(value);
    out.Field("pointY", i++).Encoded(value.GetString());
  }
  feathering.SaveToString(value);
  out.Field("feathering").Encoded(value.GetString());
}

bool LEffectMask::LoadFromString(const char* text) {
  LEffectFieldTable fields(text);
  pointsX.Clear();
  pointsY.Clear();
  // Each corner takes a field, so the walk ends within the text.
  for (int i = 0;; ++i) {
    const char* x = fields.Find("pointX", i);
    if (!x || !*x) break;
    auto* itemX = new Coordinate(0);
    auto* itemY = new Coordinate(0);
    // Both items join the lists before they are read, so a damaged corner stays and the lists keep
    // one length.
    pointsX.AddBottom(itemX);
    pointsY.AddBottom(itemY);
    // Both reads run before the check; joined by || they would leave Y at 0 after a bad X.
    bool readX = itemX->LoadFromString(x);
    bool readY = itemY->LoadFromString(fields.GetText("pointY", i));
    if (!readX || !readY) fields.SetDamaged();
  }
  if (!feathering.LoadFromString(fields.GetText("feathering"))) fields.SetDamaged();
  return !fields.IsDamaged();
}
