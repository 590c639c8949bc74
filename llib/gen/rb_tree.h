// LRBTree: the library's ordered map, a red-black tree from keys to values
// it owns. Equal keys are kept, the older first in key order; nodes are
// relinked, never copied, so keys and values stay put while others come and go.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <iterator>
#include <utility>

// Orders a node's key against a searched key: negative, 0 or positive as the
// node's key sorts before, equal to or after it. Keys of the library bring
// CompareOrdered; plain numbers and pointers compare as std::less orders them.
template <class K, class P>
inline int LRBTreeCompare(const K& node, const P& searched) {
  if constexpr (requires {
                  { node.CompareOrdered(searched) } -> std::convertible_to<int>;
                }) {
    return node.CompareOrdered(searched);
  } else {
    std::less<> less;
    return less(searched, node) - less(node, searched);
  }
}

template <class K, class V>
struct LRBTreeNodeItem {
  static constexpr uint8_t kBlack = 0;
  static constexpr uint8_t kRed = 1;

  template <class P>
  LRBTreeNodeItem(const P& k, V* v) : value(v), key(k) {}

  LRBTreeNodeItem* left = nullptr;
  LRBTreeNodeItem* right = nullptr;
  LRBTreeNodeItem* parent = nullptr;
  V* value;
  uint8_t colour = kRed;
  K key;
};

template <class K, class V>
class LRBTree;

// Walks a tree in key order; null past the last node.
template <class K, class V>
class LRBTreeIterator {
public:
  using Node = LRBTreeNodeItem<K, V>;
  using iterator_category = std::forward_iterator_tag;
  using value_type = Node;
  using difference_type = std::ptrdiff_t;
  using pointer = const Node*;
  using reference = const Node&;

  LRBTreeIterator() = default;
  explicit LRBTreeIterator(const LRBTree<K, V>& tree) : current(Leftmost(tree.root)) {}

  bool IsValid() const { return current != nullptr; }
  const K& GetKey() const { return current->key; }
  V* GetValue() const { return current->value; }

  void Next() {
    if (current->right) {
      current = Leftmost(current->right);
      return;
    }
    Node* up = current->parent;
    while (up && current == up->right) {
      current = up;
      up = up->parent;
    }
    current = up;
  }

  const Node& operator*() const { return *current; }
  const Node* operator->() const { return current; }
  LRBTreeIterator& operator++() {
    Next();
    return *this;
  }
  LRBTreeIterator operator++(int) {
    LRBTreeIterator before = *this;
    Next();
    return before;
  }
  bool operator==(const LRBTreeIterator& other) const { return current == other.current; }

private:
  friend class LRBTree<K, V>;
  static Node* Leftmost(Node* node) {
    if (node) {
      while (node->left) node = node->left;
    }
    return node;
  }

  Node* current = nullptr;
};

template <class K, class V>
class LRBTree {
public:
  using Node = LRBTreeNodeItem<K, V>;
  using iterator = LRBTreeIterator<K, V>;
  using const_iterator = LRBTreeIterator<K, V>;

  LRBTree() = default;
  ~LRBTree() { DeleteNodeTree(root); }
  LRBTree(const LRBTree&) = delete;
  LRBTree& operator=(const LRBTree&) = delete;
  LRBTree(LRBTree&& other) noexcept : root(std::exchange(other.root, nullptr)) {}
  LRBTree& operator=(LRBTree&& other) noexcept {
    if (&other != this) {
      Clear();
      root = std::exchange(other.root, nullptr);
    }
    return *this;
  }

  // The tree owns the value from here on. A key equal to existing ones goes
  // after them. The node's key is made straight from what is given (a plain
  // text for a text key), with no key copied in between.
  template <class P>
  void Add(const P& key, V* value) {
    Node* node = new Node(key, value);
    if (!root) {
      root = node;
    } else {
      Node* at = root;
      for (;;) {
        Node*& child = LRBTreeCompare(at->key, node->key) > 0 ? at->left : at->right;
        if (!child) {
          child = node;
          break;
        }
        at = child;
      }
      node->parent = at;
    }
    Rebalance(node);
  }

  // The first node met on the way down whose key is equal; null when none.
  template <class P>
  V* Find(const P& key) const {
    Node* node = FindNode(key);
    return node ? node->value : nullptr;
  }

  // Removes the node at the iterator, deleting its value; the iterator moves
  // to the next node.
  void Delete(iterator& at) {
    Node* node = at.current;
    if (!node) return;
    at.Next();
    DeleteNode(node);
  }

  template <class P>
  void Delete(const P& key) {
    if (Node* node = FindNode(key)) DeleteNode(node);
  }

  // Removes the node and hands its value to the caller.
  template <class P>
  [[nodiscard]] V* Detach(const P& key) {
    Node* node = FindNode(key);
    return node ? DetachNode(node) : nullptr;
  }

  [[nodiscard]] V* Detach(iterator& at) {
    Node* node = at.current;
    if (!node) return nullptr;
    at.Next();
    return DetachNode(node);
  }

  void Clear() { DeleteNodeTree(std::exchange(root, nullptr)); }
  bool IsEmpty() const { return root == nullptr; }

  iterator begin() const { return iterator(*this); }
  iterator end() const { return iterator(); }

protected:
  static bool IsRed(const Node* node) { return node && node->colour == Node::kRed; }
  static bool IsBlack(const Node* node) { return !IsRed(node); }

  template <class P>
  Node* FindNode(const P& key) const {
    Node* node = root;
    while (node) {
      int c = LRBTreeCompare(node->key, key);
      if (c == 0) return node;
      node = c < 0 ? node->right : node->left;
    }
    return nullptr;
  }

  V* DetachNode(Node* node) {
    V* value = std::exchange(node->value, nullptr);
    DeleteNode(node);
    return value;
  }

  // Points the link that leads to `from` (in its parent, or the root) at `to`.
  void ReplaceChild(Node* parent, Node* from, Node* to) {
    if (!parent) {
      root = to;
    } else if (parent->left == from) {
      parent->left = to;
    } else {
      parent->right = to;
    }
  }

  void RotateLeft(Node* x) {
    Node* y = x ? x->right : nullptr;
    if (!y) return;
    x->right = y->left;
    if (y->left) y->left->parent = x;
    y->parent = x->parent;
    ReplaceChild(x->parent, x, y);
    y->left = x;
    x->parent = y;
  }

  void RotateRight(Node* x) {
    Node* y = x ? x->left : nullptr;
    if (!y) return;
    x->left = y->right;
    if (y->right) y->right->parent = x;
    y->parent = x->parent;
    ReplaceChild(x->parent, x, y);
    y->right = x;
    x->parent = y;
  }

  void Rebalance(Node* x) {
    while (x != root && IsRed(x->parent)) {
      Node* p = x->parent;
      Node* g = p->parent;
      if (p == g->left) {
        Node* u = g->right;
        if (IsRed(u)) {
          p->colour = u->colour = Node::kBlack;
          g->colour = Node::kRed;
          x = g;
        } else {
          if (x == p->right) {
            x = p;
            RotateLeft(x);
            p = x->parent;
          }
          p->colour = Node::kBlack;
          p->parent->colour = Node::kRed;
          RotateRight(p->parent);
        }
      } else {
        Node* u = g->left;
        if (IsRed(u)) {
          p->colour = u->colour = Node::kBlack;
          g->colour = Node::kRed;
          x = g;
        } else {
          if (x == p->left) {
            x = p;
            RotateRight(x);
            p = x->parent;
          }
          p->colour = Node::kBlack;
          p->parent->colour = Node::kRed;
          RotateLeft(p->parent);
        }
      }
    }
    root->colour = Node::kBlack;
    root->parent = nullptr;
  }

  // A node with two children is replaced by its successor node itself (not
  // by a copy of its key and value), so iterators on the successor stay valid.
  void DeleteNode(Node* z) {
    Node* y = (z->left && z->right) ? LRBTreeIterator<K, V>::Leftmost(z->right) : z;
    Node* x = y->left ? y->left : y->right;
    Node* xp = y->parent;
    if (x) x->parent = y->parent;
    ReplaceChild(y->parent, y, x);
    if (y->colour == Node::kBlack) DeleteFixup(x, xp);
    if (y != z) {
      y->parent = z->parent;
      ReplaceChild(z->parent, z, y);
      y->left = z->left;
      if (y->left) y->left->parent = y;
      y->right = z->right;
      if (y->right) y->right->parent = y;
      y->colour = z->colour;
    }
    if (root) root->parent = nullptr;
    FreeNode(z);
  }

  // x may be an empty place (counted black) below xp; its sibling then exists.
  void DeleteFixup(Node* x, Node* xp) {
    while (x != root && IsBlack(x)) {
      if (x == xp->left) {
        Node* w = xp->right;
        if (IsRed(w)) {
          w->colour = Node::kBlack;
          xp->colour = Node::kRed;
          RotateLeft(xp);
          w = xp->right;
        }
        if (IsBlack(w->left) && IsBlack(w->right)) {
          w->colour = Node::kRed;
          x = xp;
          xp = x->parent;
        } else {
          if (IsBlack(w->right)) {
            w->left->colour = Node::kBlack;
            w->colour = Node::kRed;
            RotateRight(w);
            w = xp->right;
          }
          w->colour = xp->colour;
          xp->colour = Node::kBlack;
          w->right->colour = Node::kBlack;
          RotateLeft(xp);
          x = root;
        }
      } else {
        Node* w = xp->left;
        if (IsRed(w)) {
          w->colour = Node::kBlack;
          xp->colour = Node::kRed;
          RotateRight(xp);
          w = xp->left;
        }
        if (IsBlack(w->left) && IsBlack(w->right)) {
          w->colour = Node::kRed;
          x = xp;
          xp = x->parent;
        } else {
          if (IsBlack(w->left)) {
            w->right->colour = Node::kBlack;
            w->colour = Node::kRed;
            RotateLeft(w);
            w = xp->left;
          }
          w->colour = xp->colour;
          xp->colour = Node::kBlack;
          w->left->colour = Node::kBlack;
          RotateRight(xp);
          x = root;
        }
      }
    }
    if (x) x->colour = Node::kBlack;
  }

  static void FreeNode(Node* node) {
    delete node->value;
    delete node;
  }

  // Children before their parent; the depth is the tree's height.
  static void DeleteNodeTree(Node* node) {
    if (!node) return;
    DeleteNodeTree(node->left);
    DeleteNodeTree(node->right);
    FreeNode(node);
  }

  friend class LRBTreeIterator<K, V>;
  Node* root = nullptr;
};
