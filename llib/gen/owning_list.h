// The system's list: an intrusive singly linked list that owns its items.
// Every item derives from LListable and carries its own link; the list keeps
// its first and its last item, so that adding at the bottom takes constant
// time, and deletes what it holds on Clear and on destruction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

#include "llib/gen/arrays.h"

// The base of every list item: one link, no virtual operations.
class LListable {
public:
  LListable() = default;
  // A copy is a new item, in no list yet; assigning an item's content
  // never relinks it.
  LListable(const LListable&) : next(nullptr) {}
  LListable& operator=(const LListable&) { return *this; }

  LListable* next = nullptr;
};

template <class T>
class LList;

namespace llist_detail {

template <class T>
inline T* ItemOf(LListable* link) {
  return static_cast<T*>(link);
}
template <class T>
inline const T* ItemOf(const LListable* link) {
  return static_cast<const T*>(link);
}

}  // namespace llist_detail

// Stands on one item of a list; null (past the last item) at the end. Over
// const T it walks a list that is not changed (LListConstIterator).
template <class Q>
class LListWalker {
  using T = std::remove_const_t<Q>;
  using List = std::conditional_t<std::is_const_v<Q>, const LList<T>, LList<T>>;

public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = T;
  using difference_type = std::ptrdiff_t;
  using pointer = Q*;
  using reference = Q&;

  LListWalker() = default;
  explicit LListWalker(List& list) : current(list.GetFirst()) {}
  explicit LListWalker(Q* item) : current(item) {}
  template <class Other>
    requires(std::is_const_v<Q> && std::is_same_v<Other, T>)
  LListWalker(const LListWalker<Other>& other) : current(other.Get()) {}

  bool IsValid() const { return current != nullptr; }
  Q* Get() const { return current; }
  void Next() { current = llist_detail::ItemOf<T>(current->next); }
  void Set(Q* item) { current = item; }

  Q& operator*() const { return *current; }
  Q* operator->() const { return current; }
  LListWalker& operator++() {
    Next();
    return *this;
  }
  LListWalker operator++(int) {
    LListWalker before = *this;
    Next();
    return before;
  }
  bool operator==(const LListWalker& other) const { return current == other.current; }

private:
  Q* current = nullptr;
};

template <class T>
using LListIterator = LListWalker<T>;
template <class T>
using LListConstIterator = LListWalker<const T>;

template <class T>
class LList {
public:
  using iterator = LListIterator<T>;
  using const_iterator = LListConstIterator<T>;

  LList() = default;
  ~LList() { Clear(); }
  LList(const LList&) = delete;
  LList& operator=(const LList&) = delete;
  LList(LList&& other) noexcept
      : head(std::exchange(other.head, nullptr)), tail(std::exchange(other.tail, nullptr)) {}
  LList& operator=(LList&& other) noexcept {
    Assign(other);
    return *this;
  }

  T* GetFirst() { return llist_detail::ItemOf<T>(head); }
  const T* GetFirst() const { return llist_detail::ItemOf<T>(head); }
  bool IsEmpty() const { return head == nullptr; }

  // The head moves on before each item is deleted, so no destructor sees
  // itself in the list.
  void Clear() {
    tail = nullptr;
    while (head) {
      LListable* item = head;
      head = item->next;
      delete llist_detail::ItemOf<T>(item);
    }
  }

  void AddTop(T* item) {
    LListable* link = item;
    link->next = head;
    head = link;
    if (!tail) tail = link;
  }

  void AddBottom(T* item) {
    LListable* link = item;
    link->next = nullptr;
    *LastLink() = link;
    tail = link;
  }

  // Past the end: the item goes first.
  void AddAfter(T* item, const LListIterator<T>& at) {
    LListable* link = item;
    LListable* after = at.Get();
    if (!after) {
      AddTop(item);
      return;
    }
    link->next = after->next;
    after->next = link;
    if (after == tail) tail = link;
  }

  // Past the end or on the first item: the item goes first. An iterator on
  // an item of another list appends it at the bottom.
  void AddBefore(T* item, const LListIterator<T>& at) {
    LListable* link = item;
    LListable* before = at.Get();
    if (!before || before == head) {
      AddTop(item);
      return;
    }
    LListable** place = &head;
    while (*place && *place != before) place = &(*place)->next;
    link->next = *place;
    *place = link;
    if (!link->next) tail = link;
  }

  // Ascending by T's operator<; an item goes after every item it is not
  // less than, so equal items keep the order they were added in.
  void AddOrdered(T* item) {
    LListable** place = &head;
    while (*place && !(*item < *llist_detail::ItemOf<T>(*place))) place = &(*place)->next;
    LListable* link = item;
    link->next = *place;
    *place = link;
    if (!link->next) tail = link;
  }

  // Moves the iterator on, then unlinks its former item and hands it to the
  // caller (its own link is left as it was). Null past the end or when the
  // item is not in this list.
  T* Detach(LListIterator<T>& at) {
    T* item = at.Get();
    if (!item) return nullptr;
    at.Next();
    LListable* link = item;
    LListable* before = nullptr;
    for (LListable** place = &head; *place; before = *place, place = &(*place)->next) {
      if (*place == link) {
        *place = link->next;
        if (tail == link) tail = before;
        return item;
      }
    }
    return nullptr;
  }

  void Delete(LListIterator<T>& at) { delete Detach(at); }

  // Deletes this list's items and takes over the other's chain; nothing is
  // copied and the other ends empty.
  void Assign(LList& other) {
    if (&other == this) return;
    Clear();
    head = std::exchange(other.head, nullptr);
    tail = std::exchange(other.tail, nullptr);
  }

  // Unstable ascending sort by operator<; false (and nothing changed) for
  // fewer than two items, true otherwise.
  bool Sort() {
    return SortWith<false>([](const T& a, const T& b) { return a < b; });
  }

  // Neighbour-exchange order by less: equal items keep their order; true
  // when anything moved.
  template <class Less>
  bool Sort(Less less) {
    return SortWith<true>(less);
  }

  size_t GetCount() const {
    size_t n = 0;
    for (const LListable* p = head; p; p = p->next) ++n;
    return n;
  }

  iterator begin() { return iterator(GetFirst()); }
  iterator end() { return iterator(); }
  const_iterator begin() const { return const_iterator(GetFirst()); }
  const_iterator end() const { return const_iterator(); }

private:
  // The link after the last item. Items linked in behind the list's back (after the
  // last one, through an iterator of another list) are walked over.
  LListable** LastLink() {
    if (!head) return &head;
    while (tail->next) tail = tail->next;
    return &tail->next;
  }

  // Moves the other's chain behind this list's items.
  void AppendChain(LList& other) {
    if (!other.head) return;
    *LastLink() = std::exchange(other.head, nullptr);
    tail = std::exchange(other.tail, nullptr);
  }

  // The exchange sort's result is exactly a stable sort, reached here in
  // n log n through a pointer array instead of by restarting the walk after
  // every exchange. Only the unstable form needs T's operator<.
  template <bool stable, class Less>
  bool SortWith(Less less) {
    size_t n = GetCount();
    if (n < 2) return false;
    if constexpr (stable) {
      bool ordered = true;
      for (LListable* a = head; a->next; a = a->next) {
        if (less(*llist_detail::ItemOf<T>(a->next), *llist_detail::ItemOf<T>(a))) {
          ordered = false;
          break;
        }
      }
      if (ordered) return false;
    }
    LArray<T*> items(n);
    size_t i = 0;
    for (LListable* p = head; p; p = p->next) items[i++] = llist_detail::ItemOf<T>(p);
    if constexpr (stable) {
      LArraySortBy(items.GetData(), n, [&less](T* a, T* b) { return less(*a, *b); });
    } else {
      LArraySort<T*>(items, n, LListArrayComparePtr<T>);
    }
    for (i = 0; i + 1 < n; ++i) static_cast<LListable*>(items[i])->next = items[i + 1];
    static_cast<LListable*>(items[n - 1])->next = nullptr;
    head = items[0];
    tail = items[n - 1];
    return true;
  }

  template <class U>
  friend void LListAppendCopy(LList<U>& destination, const LList<U>& source);

  LListable* head = nullptr;
  LListable* tail = nullptr;
};

// A list filled by appending, in constant time, that knows its last item and
// its count. It is read or cleared as a whole.
template <class T>
class LListCached {
public:
  using const_iterator = LListConstIterator<T>;
  using iterator = LListIterator<T>;

  LListCached() = default;
  LListCached(const LListCached&) = delete;
  LListCached& operator=(const LListCached&) = delete;

  void AddBottom(T* item) {
    list.AddBottom(item);
    last.Set(item);
    ++count;
  }

  void Clear() {
    list.Clear();
    last = LListIterator<T>();
    count = 0;
  }

  const LList<T>& GetList() const { return list; }
  T* GetFirst() { return list.GetFirst(); }
  const T* GetFirst() const { return list.GetFirst(); }
  T* GetLast() const { return last.Get(); }
  uint32_t GetCount() const { return count; }
  bool IsEmpty() const { return list.IsEmpty(); }

  // The items may be changed through these, the chain may not.
  iterator begin() { return list.begin(); }
  iterator end() { return list.end(); }
  const_iterator begin() const { return list.begin(); }
  const_iterator end() const { return list.end(); }

private:
  LList<T> list;
  LListIterator<T> last;
  uint32_t count = 0;
};

// Appends a copy (T's copy constructor) of every source item, in order,
// after the destination's own items.
template <class T>
void LListAppendCopy(LList<T>& destination, const LList<T>& source) {
  if (&destination == &source) {
    // Walking a list while appending to it would never end.
    LList<T> copies;
    LListAppendCopy(copies, source);
    destination.AppendChain(copies);
    return;
  }
  for (const T& item : source) destination.AddBottom(new T(item));
}

// Makes the destination a copy of the source; its former items are deleted.
template <class T>
void LListCopy(LList<T>& destination, const LList<T>& source) {
  if (&destination == &source) return;
  destination.Clear();
  LListAppendCopy(destination, source);
}
