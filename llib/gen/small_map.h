// LMap: a small map held as a list of key and value nodes and searched
// linearly, for the short tables kept by number, pointer or name. Keys are
// unique; new keys go to the top, so iteration runs from newest to oldest.
#pragma once

#include <cstddef>
#include <utility>

#include "llib/gen/owning_list.h"

// Whether a stored key equals a probe of possibly another type: the probe is
// converted to the key's type first (so a NaN key never matches). Key types
// with their own rule (text keys) overload this.
template <class K, class P>
bool LMapKeyEqual(const K& stored, const P& probe) {
  return stored == static_cast<K>(probe);
}

template <class K, class V>
class LMap {
public:
  class Node : public LListable {
  public:
    template <class VV>
    Node(K&& k, VV&& v) : key(std::move(k)), value(std::forward<VV>(v)) {}
    K key;
    V value;
  };
  using iterator = LListIterator<Node>;
  using const_iterator = LListConstIterator<Node>;

  // An existing key gets the value assigned; a new key gets a node at the
  // top. The key is looked for in its stored form, so a key that storing
  // changes (a text cut to its limit) still names one node.
  template <class KK, class VV>
  void SetValue(const KK& key, VV&& value) {
    K stored(key);
    if (Node* node = const_cast<Node*>(Find(stored))) {
      node->value = std::forward<VV>(value);
      return;
    }
    nodes.AddTop(new Node(std::move(stored), std::forward<VV>(value)));
  }

  // For a key the map does not hold yet (the caller knows): a node at the top, without the
  // search that SetValue makes.
  template <class KK, class VV>
  void AddNew(const KK& key, VV&& value) {
    nodes.AddTop(new Node(K(key), std::forward<VV>(value)));
  }

  // The stored value, or the caller's default itself when the key is absent.
  template <class KK>
  const V& GetValue(const KK& key, const V& fallback) const {
    const Node* node = Find(key);
    return node ? node->value : fallback;
  }
  template <class KK>
  V& GetValue(const KK& key, V& fallback) {
    Node* node = const_cast<Node*>(Find(key));
    return node ? node->value : fallback;
  }

  template <class KK>
  bool DoesExist(const KK& key) const {
    return Find(key) != nullptr;
  }

  template <class KK>
  void Delete(const KK& key) {
    for (LListIterator<Node> at(nodes); at.IsValid(); at.Next()) {
      if (LMapKeyEqual(at->key, key)) {
        nodes.Delete(at);
        return;
      }
    }
  }

  void Clear() { nodes.Clear(); }
  bool IsEmpty() const { return nodes.IsEmpty(); }
  size_t GetCount() const { return nodes.GetCount(); }

  iterator begin() { return nodes.begin(); }
  iterator end() { return nodes.end(); }
  const_iterator begin() const { return nodes.begin(); }
  const_iterator end() const { return nodes.end(); }

private:
  template <class KK>
  const Node* Find(const KK& key) const {
    for (const Node& node : nodes) {
      if (LMapKeyEqual(node.key, key)) return &node;
    }
    return nullptr;
  }

  LList<Node> nodes;
};

// A map value that is a list. Making or assigning one from a list takes the
// list's items over and leaves that list empty; nothing is copied.
template <class T>
class LMapListValue : public LList<T> {
public:
  LMapListValue() = default;
  LMapListValue(LList<T>& other) { this->Assign(other); }
  LMapListValue(LList<T>&& other) { this->Assign(other); }
  LMapListValue& operator=(LList<T>& other) {
    this->Assign(other);
    return *this;
  }
  LMapListValue& operator=(LList<T>&& other) {
    this->Assign(other);
    return *this;
  }
};
