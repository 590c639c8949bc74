// LAnimation: a keyframed value of an effect parameter. Without keys it is
// its constant; with keys, kept in order of position (fractions of the clip,
// 0 first frame, 1 last), it is interpolated between them (numbers) or steps
// at each key (on/off values) and held flat before the first and after the last.
#pragma once

#include <cstdint>
#include <type_traits>

#include "llib/gen/owning_list.h"
#include "llib/gen/string_long.h"

// Two positions closer than this are the same position.
inline constexpr double kAnimationPositionEpsilon = 2.220446049250313e-16;

inline bool LAnimationSamePosition(double a, double b) {
  double d = a - b;
  return d >= -kAnimationPositionEpsilon && d <= kAnimationPositionEpsilon;
}

// One key: a node of its value's list and a position. Keys are found by
// address or by position.
class LAnimationKeyBase : public LListable {
public:
  explicit LAnimationKeyBase(double at) : position(at) {}
  double position;
};

template <class T>
class LAnimationKey : public LAnimationKeyBase {
public:
  LAnimationKey(double at, T v) : LAnimationKeyBase(at), value(v) {}
  T value;
};

template <class T>
class LAnimation {
  static_assert(std::is_same_v<T, double> || std::is_same_v<T, bool>, "numbers and on/off values only");

public:
  using Key = LAnimationKey<T>;

  explicit LAnimation(T value = T()) : constant(value) {}
  LAnimation(const LAnimation& other);
  LAnimation& operator=(const LAnimation& other);
  ~LAnimation() = default;

  T GetValue(double position) const;
  static T Linear(const Key& a, const Key& b, double position);

  // After every key at an equal or earlier position; returns the new key.
  Key* AddKey(double position, T value);
  // Replaces the first key at that position, if any.
  Key* AddKeyUnique(double position, T value);
  // Removing the last key makes its value the constant, so nothing jumps.
  bool DeleteKey(const LAnimationKeyBase& key);
  void DeleteKeyAtPosition(double position);
  bool MoveKey(const LAnimationKeyBase& key, double position);
  // The constant becomes the value at the position; the keys go.
  void ClearAnimation(double position);
  Key* GetKeyAtPosition(double position);
  const Key* GetKeyAtPosition(double position) const;

  // "value=%U&keys=%d" then "&position%d=%s&value%d=%U" per key.
  void SaveToString(LStringLongTemplate<char>& text) const;
  // An empty text changes nothing; otherwise the keys are replaced by the
  // text's, in its order. False when part of the text was damaged (numbers
  // that are none, a key count it cannot hold); what could be read is kept.
  bool LoadFromString(const char* text);

  // Deletes every key for which drop(key) is true, keeping the others' order.
  template <class Drop>
  void DeleteKeysWhere(Drop drop) {
    LList<Key> kept;
    LListIterator<Key> last;
    for (LListIterator<Key> at(keys); at.IsValid();) {
      Key* key = keys.Detach(at);  // always the first: no search
      if (drop(static_cast<const Key&>(*key))) {
        delete key;
      } else {
        if (last.IsValid()) {
          kept.AddAfter(key, last);
        } else {
          kept.AddTop(key);
        }
        last.Set(key);
      }
    }
    keys.Assign(kept);
  }

  bool IsAnimated() const { return !keys.IsEmpty(); }
  T GetConstant() const { return constant; }
  void SetConstant(T value) { constant = value; }
  const LList<Key>& GetKeys() const { return keys; }
  LList<Key>& GetKeys() { return keys; }

protected:
  // Links a key in before the first key whose position is greater.
  void InsertKey(Key* key);
  // Unlinks that very key; null when it is not in this list.
  Key* UnlinkKey(const LAnimationKeyBase& key);

  T constant;
  LList<Key> keys;
};

extern template class LAnimation<double>;
extern template class LAnimation<bool>;
