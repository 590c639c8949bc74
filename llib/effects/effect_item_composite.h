// LEffectItemComposite: the base of effect records with several parameters.
// A record names its parameters once, in text order, each with the operations
// it takes part in; every item operation is then answered from that list:
// enabled when any parameter that decides it is enabled, animated when any
// such parameter has keys, clear, key edits (first owner wins) and re-timing
// on the parameters that take them, and a text of name=value pairs.
#pragma once

#include <cstdint>

#include "llib/effects/effect_item.h"
#include "llib/effects/effect_item_t.h"

// The operations of an item a parameter takes part in.
enum LEffectParameterRole : uint32_t {
  kEffectParameterEnabled = 1u << 0,   // IsEnabled
  kEffectParameterAnimated = 1u << 1,  // IsAnimated
  kEffectParameterClear = 1u << 2,     // ClearAnimation (at position 0)
  kEffectParameterKeys = 1u << 3,      // DeleteAnimationKey, MoveAnimationKey
  kEffectParameterRetime = 1u << 4,    // split, offset, multiply
  kEffectParameterAll = 0x1Fu,
  kEffectParameterNone = 0,
  // Keys edited on the parameter itself, never through the record.
  kEffectParameterAllButKeys = kEffectParameterAll & ~kEffectParameterKeys,
  // The record is enabled whatever this parameter holds.
  kEffectParameterAllButEnabled = kEffectParameterAll & ~kEffectParameterEnabled,
};

// What a record tells about each of its parameters, in the order of its text.
class LEffectParameterVisitor {
public:
  // A keyframed parameter (an LEffectItemT of type 0, or any item): written
  // "name=%U" with its own text; a missing or empty field leaves it as it was.
  virtual void Keyframed(const char* name, uint32_t roles, LEffectItem& parameter) = 0;
  // A plain integer: written "name=%i"; a missing or empty field gives the default.
  virtual void Integer(const char* name, int& value, int fallback) = 0;
  // A plain flag: written "name=%i"; true when its text begins with '1',
  // false when the field is missing.
  virtual void Flag(const char* name, bool& value) = 0;

protected:
  ~LEffectParameterVisitor() = default;
};

class LEffectItemComposite : public LEffectItem {
public:
  // No parameter deciding it: always enabled, as the base item is.
  bool IsEnabled() const override;
  // No parameter deciding it: never animated.
  bool IsAnimated() const override;
  void ClearAnimation() override;
  bool DeleteAnimationKey(const LAnimationKeyBase& key) override;
  bool MoveAnimationKey(const LAnimationKeyBase& key, double position) override;
  void SaveToString(LStringLongTemplate<char>& text) const override;
  bool LoadFromString(const char* text) override;
  void SplitAnimationAtPosition(double position, bool keepBefore) override;
  void OffsetAnimationPositions(double offset) override;
  void MultiplyAnimationPositions(double factor) override;

  // The n-th keyframed parameter (1 the first, in text order) when it is a number; null
  // otherwise.
  LEffectItemT<double>* GetKeyframedNumber(int n);

protected:
  explicit LEffectItemComposite(int type) : LEffectItem(type) {}
  LEffectItemComposite(const LEffectItemComposite&) = default;

  // Tells every parameter, in text order. Const operations only read them.
  virtual void VisitParameters(LEffectParameterVisitor& visitor) = 0;

private:
  template <class Action>
  void ForEachKeyframed(uint32_t role, Action action) const;
};
