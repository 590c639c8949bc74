// Lists of nodes that point at objects: LRefList's nodes (LListableRef)
// refer to objects owned elsewhere, so one object can sit in several lists;
// an LListablePtr node owns its object and deletes it with the node.
#pragma once

#include "llib/gen/owning_list.h"
#include "llib/gen/owning_ptr.h"

template <class T>
class LListableRef : public LListable {
public:
  explicit LListableRef(T* referred) : object(referred) {}

  T* Get() const { return object; }
  T* operator->() const { return object; }
  T& operator*() const { return *object; }

  T* object;
};

// Owns its nodes, never the objects they refer to.
template <class T>
class LRefList : public LList<LListableRef<T>> {
public:
  using Node = LListableRef<T>;
  using LList<Node>::AddTop;
  using LList<Node>::AddBottom;

  void AddTop(T* object) { AddTop(new Node(object)); }
  void AddBottom(T* object) { AddBottom(new Node(object)); }
};

template <class T>
class LListablePtr : public LListable {
public:
  explicit LListablePtr(T* owned) : object(owned) {}

  T* Get() const { return object.Get(); }
  T* operator->() const { return object.Get(); }
  T& operator*() const { return *object; }
  [[nodiscard]] T* Detach() { return object.Detach(); }

  LPtr<T> object;
};
