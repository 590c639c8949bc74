/*
 * Drives LRBTree through its public calls and checks the order and identity of its values, the
 * number of Counted objects alive, and the red-black rules. The rules are read by CheckedTree, a
 * subclass that reaches the protected links, while Contents walks an iterator and lists key and id
 * of each node. Small tests pin down single behaviours, such as equal keys or the removal of a
 * node with two children. The last test runs random operations on a tree and a std::multimap side
 * by side and compares them after each step.
 */
#include "llib/gen/rb_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "llib/gen/container_test_support.h"

using containertest::Counted;

namespace {

// A key with the library's key contract.
struct Key {
  Key(int v) : k(v) {}
  // This member makes LRBTreeCompare take its first branch; the int keys in NullValuesAndPlainKeys
  // take the std::less one.
  int CompareOrdered(const Key& other) const { return k < other.k ? -1 : k > other.k ? 1 : 0; }
  int k;
};

using Tree = LRBTree<Key, Counted>;

// Reads the tree's shape to check the red-black rules.
class CheckedTree : public Tree {
public:
  using Node = Tree::Node;
  const Node* Root() const { return root; }

  // Black height of a subtree, or -1 (with a message) when a rule is broken.
  static int Check(const Node* node, const Node* parent, std::string& error) {
    // An empty place counts as black.
    if (!node) return 1;
    // A broken rule is noted in error and the walk goes on, so the text names the last one found.
    if (node->parent != parent) error = "wrong parent link at key " + std::to_string(node->key.k);
    if (node->colour == Node::kRed && (IsRed(node->left) || IsRed(node->right)))
      error = "red node with a red child at key " + std::to_string(node->key.k);
    // Equal keys are allowed on both sides: Add sends them right, but a rotation can leave the
    // older one as a left child.
    if (node->left && node->left->key.k > node->key.k) error = "left key greater";
    if (node->right && node->right->key.k < node->key.k) error = "right key less";
    int left = Check(node->left, node, error);
    int right = Check(node->right, node, error);
    if (left != right) error = "black heights differ at key " + std::to_string(node->key.k);
    return left + (node->colour == Node::kBlack ? 1 : 0);
  }

  std::string Rules() const {
    std::string error;
    if (root && root->colour != Node::kBlack) error = "red root";
    // The null parent also checks root->parent, on which the iterator relies to stop.
    Check(root, nullptr, error);
    return error;
  }

  static int Height(const Node* node) {
    return node ? 1 + std::max(Height(node->left), Height(node->right)) : 0;
  }
  int Height() const { return Height(root); }
};

// Ids tell equal keys apart. Every value must be non-null, since its id is read.
std::vector<std::pair<int, int>> Contents(const Tree& tree) {
  std::vector<std::pair<int, int>> out;
  for (LRBTreeIterator<Key, Counted> it(tree); it.IsValid(); it.Next())
    out.emplace_back(it.GetKey().k, it.GetValue()->id);
  return out;
}

class RBTreeTest : public containertest::LiveCountTest<Counted> {};

TEST_F(RBTreeTest, EmptyTree) {
  CheckedTree tree;
  EXPECT_EQ(tree.Find(Key(1)), nullptr);
  tree.Delete(Key(1));
  EXPECT_EQ(tree.Detach(Key(1)), nullptr);
  LRBTreeIterator<Key, Counted> it(tree);
  EXPECT_FALSE(it.IsValid());
  // A non-const iterator variable picks the iterator overload; a const or temporary one would go
  // to the key template.
  tree.Delete(it);
  EXPECT_EQ(tree.Detach(it), nullptr);
  EXPECT_TRUE(tree.IsEmpty());
  EXPECT_EQ(tree.begin(), tree.end());
}

TEST_F(RBTreeTest, AscendingAddsStayBalancedAndIterateInOrder) {
  CheckedTree tree;
  const int n = 4096;
  for (int i = 0; i < n; ++i) tree.Add(Key(i), new Counted(i));
  EXPECT_EQ(tree.Rules(), "");
  // For 4096 nodes the bound is just over 24 levels; without rebalancing, ascending keys would
  // make a chain of 4096.
  EXPECT_LE(tree.Height(), 2 * std::log2(n + 1));
  int expected = 0;
  for (const auto& node : tree) EXPECT_EQ(node.key.k, expected++);
  EXPECT_EQ(expected, n);
  EXPECT_EQ(tree.Find(Key(1234))->value, 1234);
  EXPECT_EQ(Counted::live, liveBefore + n);
}

TEST_F(RBTreeTest, EqualKeysKeepTheOlderFirst) {
  Tree tree;
  std::vector<int> ids;
  for (int i = 0; i < 20; ++i) {
    Counted* value = new Counted(i);
    tree.Add(Key(i % 2 ? 5 : 3), value);
    ids.push_back(value->id);
  }
  std::vector<std::pair<int, int>> expected;
  for (int i = 0; i < 20; i += 2) expected.emplace_back(3, ids[i]);
  for (int i = 1; i < 20; i += 2) expected.emplace_back(5, ids[i]);
  EXPECT_EQ(Contents(tree), expected);
}

TEST_F(RBTreeTest, RemovingTheOnlyNodeEmptiesTheTree) {
  CheckedTree tree;
  tree.Add(Key(1), new Counted);
  // Removing the lone black root calls DeleteFixup with x and xp both null. ReplaceChild has
  // already set root to null, so x == root ends the loop before xp is read.
  tree.Delete(Key(1));
  EXPECT_EQ(tree.Root(), nullptr);
  tree.Add(Key(1), new Counted);
  LRBTreeIterator<Key, Counted> it(tree);
  tree.Delete(it);
  EXPECT_FALSE(it.IsValid());
  EXPECT_EQ(tree.Root(), nullptr);
}

TEST_F(RBTreeTest, SuccessorMovesIntoPlaceAndItsIteratorStaysValid) {
  CheckedTree tree;
  // This order fills the tree level by level without a rotation, so 4 stays at the root.
  for (int k : {4, 2, 6, 1, 3, 5, 7}) tree.Add(Key(k), new Counted(k));
  ASSERT_EQ(tree.Root()->key.k, 4);
  ASSERT_TRUE(tree.Root()->left && tree.Root()->right);

  LRBTreeIterator<Key, Counted> it(tree);
  while (it.GetKey().k != 4) it.Next();
  Counted* successor = tree.Find(Key(5));
  // The iterator moves on to 5 before 4 is removed, and then the node of 5 is relinked into the
  // root's place. Copying 5 into the old node and freeing its own would leave the iterator on
  // freed memory.
  tree.Delete(it);
  ASSERT_TRUE(it.IsValid());
  EXPECT_EQ(it.GetKey().k, 5);
  EXPECT_EQ(it.GetValue(), successor) << "the successor node itself, not a copy";
  EXPECT_EQ(tree.Root()->key.k, 5);
  EXPECT_EQ(tree.Root()->value, successor);
  EXPECT_EQ(tree.Rules(), "");
  // This step follows the right link that 5 took over from 4.
  it.Next();
  EXPECT_EQ(it.GetKey().k, 6);
  std::vector<int> keys;
  for (const auto& node : tree) keys.push_back(node.key.k);
  EXPECT_EQ(keys, (std::vector<int>{1, 2, 3, 5, 6, 7}));
}

TEST_F(RBTreeTest, DetachHandsTheValueBack) {
  Counted* kept = nullptr;
  Counted* keptByIterator = nullptr;
  {
    Tree tree;
    for (int k = 0; k < 10; ++k) tree.Add(Key(k), new Counted(k));
    kept = tree.Detach(Key(3));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->value, 3);
    EXPECT_EQ(tree.Find(Key(3)), nullptr);
    LRBTreeIterator<Key, Counted> it(tree);
    keptByIterator = tree.Detach(it);
    EXPECT_EQ(keptByIterator->value, 0);
    EXPECT_EQ(it.GetKey().k, 1);
    // Detaching frees the node but not the value, so all ten are still alive.
    EXPECT_EQ(Counted::live, liveBefore + 10);
  }
  // The tree deleted its other eight values, not the detached ones.
  EXPECT_EQ(Counted::live, liveBefore + 2);
  delete kept;
  delete keptByIterator;
}

TEST_F(RBTreeTest, NullValuesAndPlainKeys) {
  LRBTree<int, Counted> tree;
  tree.Add(2, nullptr);
  tree.Add(1, new Counted(1));
  // This null is the stored value; Find returns the same for a missing key.
  EXPECT_EQ(tree.Find(2), nullptr);
  EXPECT_EQ(tree.Find(1)->value, 1);
  tree.Delete(2);
  tree.Clear();
  EXPECT_TRUE(tree.IsEmpty());
}

// Random adds, deletes and detaches, checked against std::multimap (which
// also keeps equal keys in the order they came), with the red-black rules
// verified after every step.
TEST_F(RBTreeTest, RandomisedAgainstMultimap) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 4; ++round) {
    // Made anew in each round: the old tree has to free its values, or the live counts of the next
    // round would be off.
    CheckedTree tree;
    std::multimap<int, int> model;  // key -> id of the value
    // Eight keys give long runs of equal ones; 1000 make them rarer.
    const int keyRange = round == 0 ? 8 : round == 1 ? 64 : 1000;
    const int steps = 6000;
    // Removes by id, because Find returns the first equal node on the way down, which need not be
    // the oldest.
    auto removeId = [&](int key, int id) {
      auto [first, last] = model.equal_range(key);
      for (auto it = first; it != last; ++it) {
        if (it->second == id) {
          model.erase(it);
          return true;
        }
      }
      return false;
    };
    auto positionOf = [&](size_t index) {
      LRBTreeIterator<Key, Counted> it(tree);
      for (size_t i = 0; i < index; ++i) it.Next();
      return it;
    };
    for (int step = 0; step < steps; ++step) {
      int key = static_cast<int>(random() % keyRange);
      // Grow for the first half of each round, then shrink.
      unsigned op = random() % 10;
      bool growing = step < steps / 2;
      // While growing, 0 to 4 add and 5 deletes by key; while shrinking, 0 to 2 add and 3 to 5
      // delete. In both halves 6 detaches by key, 7 and 8 delete at an iterator, and 9 detaches at
      // one. An empty model forces an add, since the draw of an index divides by its size.
      if (op < (growing ? 5u : 3u) || model.empty()) {
        Counted* value = new Counted(key);
        tree.Add(Key(key), value);
        model.emplace(key, value->id);
      } else if (op < 6) {
        Counted* found = tree.Find(Key(key));
        if (found) {
          // Read before Delete, which frees the value. Find and Delete share FindNode, so they
          // reach the same node.
          int id = found->id;
          tree.Delete(Key(key));
          ASSERT_TRUE(removeId(key, id)) << "deleted a node the model does not have";
        } else {
          ASSERT_EQ(model.count(key), 0u) << "Find missed key " << key;
          // Deleting a missing key must change nothing, which the comparison below confirms.
          tree.Delete(Key(key));
        }
      } else if (op < 7) {
        Counted* value = tree.Detach(Key(key));
        if (value) {
          ASSERT_EQ(value->value, key);
          ASSERT_TRUE(removeId(key, value->id));
          delete value;
        } else {
          ASSERT_EQ(model.count(key), 0u);
        }
      } else {
        size_t index = random() % model.size();
        LRBTreeIterator<Key, Counted> it = positionOf(index);
        auto expectedNext = std::next(model.begin(), static_cast<long>(index) + 1);
        int id = it.GetValue()->id;
        if (op < 9) {
          tree.Delete(it);
        } else {
          Counted* value = tree.Detach(it);
          ASSERT_EQ(value->id, id);
          delete value;
        }
        if (expectedNext == model.end()) {
          ASSERT_FALSE(it.IsValid());
        } else {
          ASSERT_TRUE(it.IsValid());
          ASSERT_EQ(it.GetValue()->id, expectedNext->second) << "iterator not on the successor";
        }
        // The model has kept the removed entry until now, so expectedNext was valid above and the
        // key can still be looked up by index.
        ASSERT_TRUE(removeId(std::next(model.begin(), static_cast<long>(index))->first, id));
      }
      ASSERT_EQ(tree.Rules(), "") << "after step " << step;
      std::vector<std::pair<int, int>> expected(model.begin(), model.end());
      ASSERT_EQ(Contents(tree), expected) << "after step " << step;
      // Catches a value leaked as well as one deleted too early.
      ASSERT_EQ(Counted::live, liveBefore + static_cast<int>(model.size()));
    }
  }
}

}  // namespace
