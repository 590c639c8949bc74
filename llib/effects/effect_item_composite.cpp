/*
 * Turns the operations on a record into walks over the parameters that its VisitParameters names.
 * Queries and key edits go through ForEachKeyframed, which filters by role and passes over the
 * rest once one parameter has settled the answer; clearing and re-timing use the same walk but
 * reach every parameter with the role. Saving and loading have visitors of their own that ignore
 * roles, so each named parameter takes part in the text. No result is kept between calls: each
 * call asks the parameters as they stand.
 */
#include "llib/effects/effect_item_composite.h"

#include "llib/effects/effect_field_table.h"
#include "llib/effects/effect_text_writer.h"

namespace {

// Runs an action on each keyframed parameter of a role; the action answers
// true to stop the walk.
template <class Action>
class KeyframedWalk final : public LEffectParameterVisitor {
public:
  KeyframedWalk(uint32_t role, Action& action) : role_(role), action_(action) {}
  void Keyframed(const char*, uint32_t roles, LEffectItem& parameter) override {
    // VisitParameters has no way to end early and goes on calling after a stop, so the flag turns
    // those later calls into nothing.
    if (!stopped && (roles & role_)) stopped = action_(parameter);
  }
  void Integer(const char*, int&, int) override {}
  void Flag(const char*, bool&) override {}

  bool stopped = false;

private:
  uint32_t role_;
  Action& action_;
};

class TextWriter final : public LEffectParameterVisitor {
public:
  explicit TextWriter(LStringLongTemplate<char>& text) : out_(text) {}
  // The parameter's text has '=' and '&' of its own, so it is encoded to remain one field:
  // value=10.000000&keys=0 under the name level becomes level=value%3D10.000000%26keys%3D0.
  void Keyframed(const char* name, uint32_t, LEffectItem& parameter) override {
    parameter.SaveToString(value_);
    Name(name).Encoded(value_.GetString());
  }
  void Integer(const char* name, int& value, int) override { Name(name).Int(value); }
  void Flag(const char* name, bool& value) override { Name(name).Int(value ? 1 : 0); }

private:
  LEffectTextWriter& Name(const char* name) {
    out_.Field(name, first_);
    first_ = false;
    return out_;
  }

  LEffectTextWriter out_;
  LStringLongTemplate<char> value_;
  bool first_ = true;
};

class TextReader final : public LEffectParameterVisitor {
public:
  explicit TextReader(const char* text) : fields_(text) {}
  void Keyframed(const char* name, uint32_t, LEffectItem& parameter) override {
    // A parameter that refuses its field marks the whole text as damaged, but the walk goes on and
    // later parameters are still read.
    if (!parameter.LoadFromString(fields_.GetText(name))) fields_.SetDamaged();
  }
  void Integer(const char* name, int& value, int fallback) override { value = fields_.GetInt(name, fallback); }
  void Flag(const char* name, bool& value) override { value = fields_.GetFlag(name, false); }
  bool IsDamaged() const { return fields_.IsDamaged(); }

private:
  LEffectFieldTable fields_;
};

}  // namespace

// The body of this template is here, so its callers have to be in this file too. The action is
// taken by value; results come back through the locals it captures by reference.
template <class Action>
void LEffectItemComposite::ForEachKeyframed(uint32_t role, Action action) const {
  KeyframedWalk<Action> walk(role, action);
  // The walk hands out the parameters; the const operations only read them.
  const_cast<LEffectItemComposite*>(this)->VisitParameters(walk);
}

// Counts keyframed parameters of any role or type, so a switch uses up a number: with level,
// restraint and a switch, 2 gives restraint and 3 gives null, because the cast fails. Plain
// integers and flags are not counted.
LEffectItemT<double>* LEffectItemComposite::GetKeyframedNumber(int n) {
  class Finder final : public LEffectParameterVisitor {
  public:
    explicit Finder(int n) : left_(n) {}
    void Keyframed(const char*, uint32_t, LEffectItem& parameter) override {
      if (--left_ == 0) found = dynamic_cast<LEffectItemT<double>*>(&parameter);
    }
    void Integer(const char*, int&, int) override {}
    void Flag(const char*, bool&) override {}
    LEffectItemT<double>* found = nullptr;

  private:
    int left_;
  };
  Finder finder(n);
  if (n >= 1) VisitParameters(finder);
  return finder.found;
}

bool LEffectItemComposite::IsEnabled() const {
  bool enabled = false;
  // Tells "no parameter decides" (enabled) from "all deciding ones are off" (disabled). The walk
  // stops at the first enabled one, so only zero or non-zero has a meaning here.
  int deciding = 0;
  ForEachKeyframed(kEffectParameterEnabled, [&](LEffectItem& parameter) {
    ++deciding;
    enabled = parameter.IsEnabled();
    return enabled;
  });
  return deciding == 0 || enabled;
}

bool LEffectItemComposite::IsAnimated() const {
  bool animated = false;
  ForEachKeyframed(kEffectParameterAnimated, [&](LEffectItem& parameter) {
    animated = parameter.IsAnimated();
    return animated;
  });
  return animated;
}

void LEffectItemComposite::ClearAnimation() {
  ForEachKeyframed(kEffectParameterClear, [](LEffectItem& parameter) {
    parameter.ClearAnimation();
    return false;
  });
}

bool LEffectItemComposite::DeleteAnimationKey(const LAnimationKeyBase& key) {
  bool deleted = false;
  ForEachKeyframed(kEffectParameterKeys, [&](LEffectItem& parameter) {
    deleted = parameter.DeleteAnimationKey(key);
    // Stopping at the owner also keeps the key, which may no longer exist after the deletion, from
    // being handed to later parameters.
    return deleted;
  });
  return deleted;
}

bool LEffectItemComposite::MoveAnimationKey(const LAnimationKeyBase& key, double position) {
  bool moved = false;
  ForEachKeyframed(kEffectParameterKeys, [&](LEffectItem& parameter) {
    moved = parameter.MoveAnimationKey(key, position);
    return moved;
  });
  return moved;
}

void LEffectItemComposite::SaveToString(LStringLongTemplate<char>& text) const {
  TextWriter writer(text);
  const_cast<LEffectItemComposite*>(this)->VisitParameters(writer);
}

bool LEffectItemComposite::LoadFromString(const char* text) {
  TextReader reader(text);
  VisitParameters(reader);
  // Asked after the walk, because damage inside a parameter's text is only recorded while the walk
  // runs.
  return !reader.IsDamaged();
}

void LEffectItemComposite::SplitAnimationAtPosition(double position, bool keepBefore) {
  ForEachKeyframed(kEffectParameterRetime, [&](LEffectItem& parameter) {
    parameter.SplitAnimationAtPosition(position, keepBefore);
    // False keeps the walk going, so all parameters with the role are split at the same position;
    // those without it keep their keys unchanged.
    return false;
  });
}

void LEffectItemComposite::OffsetAnimationPositions(double offset) {
  ForEachKeyframed(kEffectParameterRetime, [&](LEffectItem& parameter) {
    parameter.OffsetAnimationPositions(offset);
    return false;
  });
}

void LEffectItemComposite::MultiplyAnimationPositions(double factor) {
  ForEachKeyframed(kEffectParameterRetime, [&](LEffectItem& parameter) {
    parameter.MultiplyAnimationPositions(factor);
    return false;
  });
}
