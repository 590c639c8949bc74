/*
 * Evaluates, edits and stores keyframed values. Insertion and removal go through InsertKey and
 * UnlinkKey, so adding, moving and deleting share one ordering rule and one identity test.
 * GetValue relies on the keys being in order of position, while loading keeps whatever order the
 * text has. The constant answers only when the list is empty, and the deleting methods update it
 * so that the value carries on.
 */
#include "llib/effects/animation.h"

#include "llib/effects/effect_field_table.h"
#include "llib/effects/effect_text_writer.h"
#include "llib/gen/number_text.h"

namespace {

// The text of one value: six decimals with '.', or "1"/"0".
struct ValueText {
  explicit ValueText(double value) { ftotl(text, value); }
  explicit ValueText(bool value) {
    text[0] = value ? '1' : '0';
    text[1] = 0;
  }
  char text[260];
};

// "name" (index below 0) or "name%d"; an on/off value is true only for a
// text that reads as the integer 1.
template <class T>
T ReadValue(LEffectFieldTable& fields, const char* name, int index) {
  // Index -1 reads the unnumbered field, which holds the constant. A stored 2 reads as false.
  if constexpr (std::is_same_v<T, bool>) {
    return (index < 0 ? fields.GetInt(name, 0) : fields.GetInt(name, index, 0)) == 1;
  } else {
    return index < 0 ? fields.GetNumber(name) : fields.GetNumber(name, index);
  }
}

}  // namespace

template <class T>
LAnimation<T>::LAnimation(const LAnimation& other) : constant(other.constant) {
  LListAppendCopy(keys, other.keys);
}

template <class T>
LAnimation<T>& LAnimation<T>::operator=(const LAnimation& other) {
  if (&other != this) {
    constant = other.constant;
    LListCopy(keys, other.keys);
  }
  return *this;
}

template <class T>
T LAnimation<T>::Linear(const Key& a, const Key& b, double position) {
  double d = b.position - a.position;
  // Also keeps the division below away from a zero or vanishing distance.
  bool samePosition = d >= -kAnimationPositionEpsilon && d <= kAnimationPositionEpsilon;
  if constexpr (std::is_same_v<T, bool>) {
    // A step: the earlier key holds until the next key's position.
    return samePosition || position < b.position ? a.value : b.value;
  } else {
    if (samePosition) return a.value;
    // Each value is weighted by the distance to the other key. From 10 at 0.2 to 30 at 0.6,
    // position 0.3 gives (0.1 * 30 + 0.3 * 10) / 0.4 = 15.
    return ((position - a.position) * b.value + (b.position - position) * a.value) / d;
  }
}

template <class T>
T LAnimation<T>::GetValue(double position) const {
  const Key* previous = nullptr;
  const Key* last = nullptr;
  for (const Key& key : keys) {
    if (key.position <= position) previous = &key;
    // On an exact hit both arguments are this same key, and Linear returns its value. With two
    // keys at 0.5 the first answers at 0.5 itself and the second just after it, which makes a
    // jump. Without a previous key the position lies before the first one.
    if (key.position >= position) return previous ? Linear(*previous, key, position) : key.value;
    last = &key;
  }
  return last ? last->value : constant;
}

template <class T>
void LAnimation<T>::InsertKey(Key* key) {
  // Written out rather than AddOrdered: keys loaded from a text need not be in
  // order, and the rule is "before the first greater one" whatever the order.
  LListIterator<Key> at(keys);
  LListIterator<Key> before;
  // Equal positions are passed over, so a new key lands behind its equals. With keys at 0.2, 0.8,
  // 0.4 a key for 0.5 stops at 0.8 and goes in after 0.2.
  for (; at.IsValid() && at->position <= key->position; at.Next()) before = at;
  if (before.IsValid()) {
    keys.AddAfter(key, before);
  } else {
    keys.AddTop(key);
  }
}

template <class T>
typename LAnimation<T>::Key* LAnimation<T>::UnlinkKey(const LAnimationKeyBase& key) {
  for (LListIterator<Key> at(keys); at.IsValid(); at.Next()) {
    // Compares addresses, not positions, so the right one of several keys at one position is
    // taken. The caller then owns the detached key and must delete or reinsert it.
    if (static_cast<const LAnimationKeyBase*>(at.Get()) == &key) return keys.Detach(at);
  }
  return nullptr;
}

template <class T>
typename LAnimation<T>::Key* LAnimation<T>::AddKey(double position, T value) {
  Key* key = new Key(position, value);
  InsertKey(key);
  return key;
}

template <class T>
typename LAnimation<T>::Key* LAnimation<T>::AddKeyUnique(double position, T value) {
  // Only the first of several keys there goes. If it was the sole key, DeleteKey also turns its
  // old value into the constant.
  DeleteKeyAtPosition(position);
  return AddKey(position, value);
}

template <class T>
bool LAnimation<T>::DeleteKey(const LAnimationKeyBase& key) {
  Key* removed = UnlinkKey(key);
  if (!removed) return false;
  // Must come before the delete, which also ends the life of the caller's key reference.
  if (keys.IsEmpty()) constant = removed->value;
  delete removed;
  return true;
}

template <class T>
void LAnimation<T>::DeleteKeyAtPosition(double position) {
  if (Key* key = GetKeyAtPosition(position)) DeleteKey(*key);
}

template <class T>
bool LAnimation<T>::MoveKey(const LAnimationKeyBase& key, double position) {
  Key* moved = UnlinkKey(key);
  if (!moved) return false;
  moved->position = position;
  // The same node goes back in, so pointers to the key stay valid, and the constant is untouched
  // even when it is the only key.
  InsertKey(moved);
  return true;
}

template <class T>
void LAnimation<T>::ClearAnimation(double position) {
  // Sampled while the keys still exist; after Clear it would just return the old constant.
  constant = GetValue(position);
  keys.Clear();
}

template <class T>
typename LAnimation<T>::Key* LAnimation<T>::GetKeyAtPosition(double position) {
  for (Key& key : keys) {
    if (LAnimationSamePosition(key.position, position)) return &key;
  }
  return nullptr;
}

template <class T>
const typename LAnimation<T>::Key* LAnimation<T>::GetKeyAtPosition(double position) const {
  return const_cast<LAnimation*>(this)->GetKeyAtPosition(position);
}

template <class T>
void LAnimation<T>::SaveToString(LStringLongTemplate<char>& text) const {
  LEffectTextWriter out(text);
  out.Field("value", true).Encoded(ValueText(constant).text).Field("keys").Int(int64_t(keys.GetCount()));
  int i = 0;
  for (const Key& key : keys) {
    out.Field("position", i).Text(ValueText(key.position).text).Field("value", i).Encoded(ValueText(key.value).text);
    ++i;
  }
}

template <class T>
bool LAnimation<T>::LoadFromString(const char* text) {
  if (!text || !*text) return true;
  // From here the old keys are gone, even if the text proves damaged.
  keys.Clear();
  LEffectFieldTable fields(text);
  constant = ReadValue<T>(fields, "value", -1);
  int count = fields.GetCount("keys");
  // From the last key down, each in front: the text's order in linear time.
  for (int i = count - 1; i >= 0; --i) {
    double position = fields.GetNumber("position", i);
    T value = ReadValue<T>(fields, "value", i);
    // Bypasses InsertKey, so positions are not sorted. For three keys, 2, 1 and 0 are put in front
    // in turn, giving 0, 1, 2.
    keys.AddTop(new Key(position, value));
  }
  return !fields.IsDamaged();
}

// The member bodies above are visible only in this source, so both permitted types are
// instantiated here for the header's extern declarations.
template class LAnimation<double>;
template class LAnimation<bool>;
