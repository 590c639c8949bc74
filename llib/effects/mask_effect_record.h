// LEffectMask: a polygon of keyframed corners (fractions of the frame, 0 to
// 1) with a keyframed feathering width. The effect pipeline restricts every
// later enabled effect of the chain to the polygon, up to the next mask.
#pragma once

#include <cstdint>

#include "llib/effects/effect_item.h"
#include "llib/effects/effect_item_t.h"
#include "llib/gen/owning_list.h"

class LEffectMask : public LEffectItem {
public:
  // One coordinate of a corner; a neutral of -1 lies outside 0..1.
  class Coordinate : public LEffectItemT<double> {
  public:
    explicit Coordinate(double value) : LEffectItemT<double>(0, -1, 0, 0, 1) { SetConstant(value); }
  };

  // The whole frame: (0, 0), (1, 0), (1, 1), (0, 1).
  LEffectMask();
  LEffectMask(const LEffectMask& other);

  // Appends a corner.
  void AddPoint(double x, double y);
  // Corners are pairs of the n-th X and the n-th Y item; an unpaired item of
  // the longer list makes none.
  uint32_t GetPointCount() const;

  // Fewer than four corners, an X item with keys, or a corner off the
  // frame's edges. Keys of Y items and the feathering do not count.
  bool IsEnabled() const override;
  bool IsAnimated() const override;
  void ClearAnimation() override;
  // "pointX%d=%U" per X item (joined by '&'), "&pointY%d=%U" per Y item,
  // then "&feathering=%U".
  void SaveToString(LStringLongTemplate<char>& text) const override;
  // The corners are replaced by those the text has, up to its first missing
  // "pointX%d"; a missing Y is 0; a missing feathering stays as it was.
  bool LoadFromString(const char* text) override;
  void SplitAnimationAtPosition(double position, bool keepBefore) override;
  void OffsetAnimationPositions(double offset) override;
  void MultiplyAnimationPositions(double factor) override;

  LListCached<Coordinate> pointsX;
  LListCached<Coordinate> pointsY;
  LEffectItemT<double> feathering{0, 0, 0, 0, 1};

private:
  // Every coordinate item, then the feathering.
  template <class Action>
  void ForEachParameter(Action action);
};
