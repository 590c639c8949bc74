// LEffectItemT: an effect item that is itself one keyframed value, a number
// (LEffectItemT<double>, with its neutral value and the editors' range) or an
// on/off switch (LEffectItemT<bool>). One-parameter effects are such items;
// records with several parameters hold one per parameter (of type 0).
#pragma once

#include <cmath>
#include <type_traits>

#include "llib/effects/animation.h"
#include "llib/effects/effect_item.h"
#include "llib/effects/effect_item_retiming.h"

// A number counts as changing its input when it lies this far from neutral.
inline constexpr double kEffectNeutralTolerance = 0.01;

template <class T>
class LEffectItemT : public LEffectItem, public LAnimation<T> {
  static_assert(std::is_same_v<T, double> || std::is_same_v<T, bool>, "numbers and on/off values only");

public:
  // A number: the value that leaves the input unchanged, the constant it
  // starts with, and the range the editors offer (never enforced here).
  LEffectItemT(int type, double neutral, double initial, double minimum, double maximum)
    requires std::is_same_v<T, double>
    : LEffectItem(type), LAnimation<T>(initial), range_{neutral, initial, minimum, maximum} {}
  LEffectItemT(int type, bool initial)
    requires std::is_same_v<T, bool>
    : LEffectItem(type), LAnimation<T>(initial) {}
  LEffectItemT(const LEffectItemT&) = default;

  double GetNeutral() const requires std::is_same_v<T, double> { return range_.neutral; }
  double GetInitial() const requires std::is_same_v<T, double> { return range_.initial; }
  double GetMinimum() const requires std::is_same_v<T, double> { return range_.minimum; }
  double GetMaximum() const requires std::is_same_v<T, double> { return range_.maximum; }

  // A number: some value (the constant, or any key's) at least 0.01 from
  // neutral. A switch: the constant, or any key that is on.
  bool IsEnabled() const override {
    if (this->keys.IsEmpty()) return Changes(this->constant);
    for (const auto& key : this->keys) {
      if (Changes(key.value)) return true;
    }
    return false;
  }
  bool IsAnimated() const override { return LAnimation<T>::IsAnimated(); }
  using LAnimation<T>::ClearAnimation;
  void ClearAnimation() override { LAnimation<T>::ClearAnimation(0); }
  bool DeleteAnimationKey(const LAnimationKeyBase& key) override { return this->DeleteKey(key); }
  bool MoveAnimationKey(const LAnimationKeyBase& key, double position) override {
    return this->MoveKey(key, position);
  }
  void SaveToString(LStringLongTemplate<char>& text) const override { LAnimation<T>::SaveToString(text); }
  bool LoadFromString(const char* text) override { return LAnimation<T>::LoadFromString(text); }
  void SplitAnimationAtPosition(double position, bool keepBefore) override {
    LEffectItemSplitAnimationAtPosition<T>(*this, position, keepBefore);
  }
  void OffsetAnimationPositions(double offset) override { LEffectItemOffsetAnimationPositions<T>(*this, offset); }
  void MultiplyAnimationPositions(double factor) override {
    LEffectItemMultiplyAnimationPositions<T>(*this, factor);
  }

private:
  struct NumberRange {
    double neutral, initial, minimum, maximum;
  };
  struct NoRange {};

  bool Changes(T value) const {
    if constexpr (std::is_same_v<T, bool>) {
      return value;
    } else {
      return std::fabs(value - range_.neutral) >= kEffectNeutralTolerance;
    }
  }

  [[no_unique_address]] std::conditional_t<std::is_same_v<T, double>, NumberRange, NoRange> range_;
};
