// LRBTree against std::multimap (insert, find, erase) and LList against
// std::vector (append, iterate), from 10^3 to 10^6 items. The fair standard
// counterparts own their items through pointers as ours do; the plain
// by-value containers are measured beside them for reference.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "llib/gen/owning_list.h"
#include "llib/gen/rb_tree.h"
#include "llib/gen/string_long_key.h"

namespace {

// The value stored under a key in the map benchmarks. Its number is read back after a successful
// lookup, so a find has to follow the pointer to the payload and not merely reach the node.
struct Payload {
  int64_t a = 0;
};

// A handle-like key with the library's key contract.
struct HandleKey {
  HandleKey(unsigned v) : handle(v) {}
  // Compares instead of subtracting, because an unsigned difference wraps: 1 - 3 would come out as
  // 4294967294 and order 1 after 3.
  int CompareOrdered(const HandleKey& other) const {
    return handle == other.handle ? 0 : handle < other.handle ? -1 : 1;
  }
  unsigned handle;
};

// The fixed seed gives every container the same key sequence in every run. Keys fall in 0 to 4n -
// 1, so for n = 1000 they run from 0 to 3999 and some repeat; the maps must cope with duplicates.
// n must not be 0, since it is part of the divisor.
std::vector<unsigned> RandomKeys(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<unsigned> keys(n);
  for (unsigned& k : keys) k = static_cast<unsigned>(random() % (n * 4));
  return keys;
}

// Keys like those of the windows' thumbnail caches.
std::vector<std::string> RandomTexts(size_t n, unsigned seed) {
  std::vector<std::string> texts;
  // All texts share their first seven characters, so a comparison is decided in the digits. A
  // four-digit key makes a text of 32 characters.
  for (unsigned k : RandomKeys(n, seed)) texts.push_back("handle=" + std::to_string(k) + "&width=320&height=180");
  return texts;
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {1000, 10000, 100000, 1000000}) b->Arg(n);
}

// Ordered maps -------------------------------------------------------------

struct TreeMap {
  static std::vector<unsigned> Keys(size_t n, unsigned seed) { return RandomKeys(n, seed); }
  LRBTree<HandleKey, Payload> tree;
  void Add(unsigned k) { tree.Add(HandleKey(k), new Payload{k}); }
  const Payload* Find(unsigned k) const { return tree.Find(HandleKey(k)); }
  void EraseOne(unsigned k) { tree.Delete(HandleKey(k)); }
};

struct TextTreeMap {
  static std::vector<std::string> Keys(size_t n, unsigned seed) { return RandomTexts(n, seed); }
  LRBTree<LStringLongKey, Payload> tree;
  // The cast is required: braces reject the narrowing from size_t to int64_t.
  void Add(const std::string& k) { tree.Add(k.c_str(), new Payload{int64_t(k.size())}); }
  const Payload* Find(const std::string& k) const { return tree.Find(k.c_str()); }
  void EraseOne(const std::string& k) { tree.Delete(k.c_str()); }
};

// One adapter for four combinations of key and value, with the same Keys, Add, Find and EraseOne
// as the tree adapters, so that the benchmark templates take either kind.
template <class Key, class Value>
struct MultimapOf {
  static std::vector<Key> Keys(size_t n, unsigned seed) {
    // Must be decided at compile time: the two branches return different vector types, and only
    // the one matching Key may be compiled.
    if constexpr (std::is_same_v<Key, std::string>) {
      return RandomTexts(n, seed);
    } else {
      return RandomKeys(n, seed);
    }
  }
  // The two overloads let Find return a plain pointer whether the payload is held through a
  // unique_ptr or lies in the node itself.
  static Payload* Address(std::unique_ptr<Payload>& p) { return p.get(); }
  static Payload* Address(Payload& p) { return &p; }

  std::multimap<Key, Value> map;
  void Add(const Key& k) {
    if constexpr (std::is_same_v<Value, Payload>) {
      map.emplace(k, Payload{1});
    } else {
      map.emplace(k, std::make_unique<Payload>(Payload{1}));
    }
  }
  const Payload* Find(const Key& k) {
    auto it = map.find(k);
    return it == map.end() ? nullptr : Address(it->second);
  }
  void EraseOne(const Key& k) {
    auto it = map.find(k);
    // Erases by iterator, since erasing by key would remove all duplicates at once and leave later
    // erases of that key nothing to do.
    if (it != map.end()) map.erase(it);
  }
};

using OwningMultimap = MultimapOf<unsigned, std::unique_ptr<Payload>>;
using PlainMultimap = MultimapOf<unsigned, Payload>;
using TextOwningMultimap = MultimapOf<std::string, std::unique_ptr<Payload>>;

template <class Map>
void BM_Insert(benchmark::State& state) {
  auto keys = Map::Keys(state.range(0), 1);
  for (auto _ : state) {
    // Held on the heap so that the filled map can be destroyed while the clock is paused; only
    // construction and the inserts are timed.
    auto map = std::make_unique<Map>();
    for (const auto& k : keys) map->Add(k);
    benchmark::DoNotOptimize(map.get());
    state.PauseTiming();
    map.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * keys.size());
}

template <class Map>
void BM_Find(benchmark::State& state) {
  auto keys = Map::Keys(state.range(0), 1);
  // A second seed over the same range mixes hits and misses: with n keys drawn from 4n values,
  // about 22 percent of the probes are present.
  auto probes = Map::Keys(state.range(0), 2);
  Map map;
  for (const auto& k : keys) map.Add(k);
  for (auto _ : state) {
    int64_t found = 0;
    for (const auto& k : probes) {
      if (const Payload* p = map.Find(k)) found += p->a;
    }
    // Using the sum keeps the compiler from dropping the lookups. Its value differs between
    // containers, as they store different payload numbers.
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * probes.size());
}

// One element of the key per erase, as the tree's Delete does.
template <class Map>
void BM_Erase(benchmark::State& state) {
  auto keys = Map::Keys(state.range(0), 1);
  // A shuffled copy holds each key as often as it was inserted, so the erases match the inserts
  // one for one, in an order unrelated to insertion.
  auto order = keys;
  std::shuffle(order.begin(), order.end(), std::mt19937(3));
  for (auto _ : state) {
    // Each iteration needs a full map again, and the refill is kept out of the measured time.
    state.PauseTiming();
    auto map = std::make_unique<Map>();
    for (const auto& k : keys) map->Add(k);
    state.ResumeTiming();
    for (const auto& k : order) map->EraseOne(k);
    benchmark::DoNotOptimize(map.get());
  }
  state.SetItemsProcessed(state.iterations() * keys.size());
}

// Sequences ----------------------------------------------------------------

struct Item : LListable {
  explicit Item(int64_t v) : value(v) {}
  int64_t value;
};

// LList, which the project adds its clips, sequences, bins, tracks and snapshots to,
// and LListCached, which also counts its items.
template <class List>
struct OwningListOf {
  List list;
  // The list takes over the new item; nothing here deletes it.
  void Append(int64_t v) { list.AddBottom(new Item(v)); }
  int64_t Sum() const {
    int64_t sum = 0;
    for (const Item& item : list) sum += item.value;
    return sum;
  }
};
using PlainOwningList = OwningListOf<LList<Item>>;
using OwningList = OwningListOf<LListCached<Item>>;

// Holds the same Item type as the lists, one allocation per element, so the difference measured
// lies in the container and not in the element.
struct VectorOfOwned {
  std::vector<std::unique_ptr<Item>> v;
  // No capacity is reserved, so the vector's regrowth counts towards the append time.
  void Append(int64_t value) { v.push_back(std::make_unique<Item>(value)); }
  int64_t Sum() const {
    int64_t sum = 0;
    for (const auto& item : v) sum += item->value;
    return sum;
  }
};

// The reference without ownership: the numbers lie side by side, with no allocation per item and
// no pointer to follow.
struct PlainVector {
  std::vector<int64_t> v;
  void Append(int64_t value) { v.push_back(value); }
  int64_t Sum() const {
    int64_t sum = 0;
    for (int64_t value : v) sum += value;
    return sum;
  }
};

template <class Sequence>
void BM_Append(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    auto sequence = std::make_unique<Sequence>();
    for (int64_t i = 0; i < n; ++i) sequence->Append(i);
    benchmark::DoNotOptimize(sequence.get());
    state.PauseTiming();
    sequence.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

template <class Sequence>
void BM_Iterate(benchmark::State& state) {
  const int64_t n = state.range(0);
  Sequence sequence;
  // Filled once before the clock starts. The sum is n(n - 1) / 2, which for 1000000 items is
  // 499999500000, too large for 32 bits.
  for (int64_t i = 0; i < n; ++i) sequence.Append(i);
  for (auto _ : state) benchmark::DoNotOptimize(sequence.Sum());
  state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_Insert<TreeMap>)->Apply(Sizes);
BENCHMARK(BM_Insert<OwningMultimap>)->Apply(Sizes);
BENCHMARK(BM_Insert<PlainMultimap>)->Apply(Sizes);
BENCHMARK(BM_Insert<TextTreeMap>)->Apply(Sizes);
BENCHMARK(BM_Insert<TextOwningMultimap>)->Apply(Sizes);
BENCHMARK(BM_Find<TreeMap>)->Apply(Sizes);
BENCHMARK(BM_Find<OwningMultimap>)->Apply(Sizes);
BENCHMARK(BM_Find<PlainMultimap>)->Apply(Sizes);
BENCHMARK(BM_Find<TextTreeMap>)->Apply(Sizes);
BENCHMARK(BM_Find<TextOwningMultimap>)->Apply(Sizes);
BENCHMARK(BM_Erase<TreeMap>)->Apply(Sizes);
BENCHMARK(BM_Erase<OwningMultimap>)->Apply(Sizes);
BENCHMARK(BM_Erase<PlainMultimap>)->Apply(Sizes);
BENCHMARK(BM_Erase<TextTreeMap>)->Apply(Sizes);
BENCHMARK(BM_Erase<TextOwningMultimap>)->Apply(Sizes);
BENCHMARK(BM_Append<PlainOwningList>)->Apply(Sizes);
BENCHMARK(BM_Append<OwningList>)->Apply(Sizes);
BENCHMARK(BM_Append<VectorOfOwned>)->Apply(Sizes);
BENCHMARK(BM_Append<PlainVector>)->Apply(Sizes);
BENCHMARK(BM_Iterate<OwningList>)->Apply(Sizes);
BENCHMARK(BM_Iterate<VectorOfOwned>)->Apply(Sizes);
BENCHMARK(BM_Iterate<PlainVector>)->Apply(Sizes);
