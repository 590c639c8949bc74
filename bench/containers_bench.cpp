// LRBTree against std::multimap (insert, find, erase) and LList against
// std::vector (append, iterate), from 10^3 to 10^6 items. The fair standard
// counterparts own their items through pointers as ours do; the plain
// by-value containers are measured beside them for reference.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <algorithm>
#include <random>
#include <type_traits>
#include <vector>

#include "llib/gen/owning_list.h"
#include "llib/gen/rb_tree.h"

namespace {

struct Payload {
  int64_t a = 0;
  int64_t b = 0;
};

// A handle-like key with the library's key contract.
struct HandleKey {
  HandleKey(unsigned v) : handle(v) {}
  int CompareOrdered(const HandleKey& other) const {
    return handle == other.handle ? 0 : handle < other.handle ? -1 : 1;
  }
  unsigned handle;
};

std::vector<unsigned> RandomKeys(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<unsigned> keys(n);
  for (unsigned& k : keys) k = static_cast<unsigned>(random() % (n * 4));
  return keys;
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {1000, 10000, 100000, 1000000}) b->Arg(n);
}

using Tree = LRBTree<HandleKey, Payload>;
using OwningMultimap = std::multimap<unsigned, std::unique_ptr<Payload>>;
using PlainMultimap = std::multimap<unsigned, Payload>;

// Insert -------------------------------------------------------------------

void BM_RBTreeInsert(benchmark::State& state) {
  auto keys = RandomKeys(state.range(0), 1);
  for (auto _ : state) {
    Tree tree;
    for (unsigned k : keys) tree.Add(HandleKey(k), new Payload{k, 0});
    benchmark::DoNotOptimize(tree.IsEmpty());
    state.PauseTiming();
    tree.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * keys.size());
}

template <class Map>
void BM_MultimapInsert(benchmark::State& state) {
  auto keys = RandomKeys(state.range(0), 1);
  for (auto _ : state) {
    Map map;
    for (unsigned k : keys) {
      if constexpr (std::is_same_v<Map, OwningMultimap>) {
        map.emplace(k, std::make_unique<Payload>(Payload{k, 0}));
      } else {
        map.emplace(k, Payload{k, 0});
      }
    }
    benchmark::DoNotOptimize(map.empty());
    state.PauseTiming();
    map.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * keys.size());
}

// Find ---------------------------------------------------------------------

void BM_RBTreeFind(benchmark::State& state) {
  auto keys = RandomKeys(state.range(0), 1);
  auto probes = RandomKeys(state.range(0), 2);
  Tree tree;
  for (unsigned k : keys) tree.Add(HandleKey(k), new Payload{k, 0});
  for (auto _ : state) {
    int64_t found = 0;
    for (unsigned k : probes) {
      if (Payload* p = tree.Find(HandleKey(k))) found += p->a;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * probes.size());
}

template <class Map>
void BM_MultimapFind(benchmark::State& state) {
  auto keys = RandomKeys(state.range(0), 1);
  auto probes = RandomKeys(state.range(0), 2);
  Map map;
  for (unsigned k : keys) {
    if constexpr (std::is_same_v<Map, OwningMultimap>) {
      map.emplace(k, std::make_unique<Payload>(Payload{k, 0}));
    } else {
      map.emplace(k, Payload{k, 0});
    }
  }
  for (auto _ : state) {
    int64_t found = 0;
    for (unsigned k : probes) {
      auto it = map.find(k);
      if (it != map.end()) {
        if constexpr (std::is_same_v<Map, OwningMultimap>) {
          found += it->second->a;
        } else {
          found += it->second.a;
        }
      }
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * probes.size());
}

// Erase --------------------------------------------------------------------

void BM_RBTreeErase(benchmark::State& state) {
  auto keys = RandomKeys(state.range(0), 1);
  auto order = keys;
  std::shuffle(order.begin(), order.end(), std::mt19937(3));
  for (auto _ : state) {
    state.PauseTiming();
    Tree tree;
    for (unsigned k : keys) tree.Add(HandleKey(k), new Payload{k, 0});
    state.ResumeTiming();
    for (unsigned k : order) tree.Delete(HandleKey(k));
    benchmark::DoNotOptimize(tree.IsEmpty());
  }
  state.SetItemsProcessed(state.iterations() * keys.size());
}

template <class Map>
void BM_MultimapErase(benchmark::State& state) {
  auto keys = RandomKeys(state.range(0), 1);
  auto order = keys;
  std::shuffle(order.begin(), order.end(), std::mt19937(3));
  for (auto _ : state) {
    state.PauseTiming();
    Map map;
    for (unsigned k : keys) {
      if constexpr (std::is_same_v<Map, OwningMultimap>) {
        map.emplace(k, std::make_unique<Payload>(Payload{k, 0}));
      } else {
        map.emplace(k, Payload{k, 0});
      }
    }
    state.ResumeTiming();
    // One element of the key per erase, as the tree's Delete does.
    for (unsigned k : order) {
      auto it = map.find(k);
      if (it != map.end()) map.erase(it);
    }
    benchmark::DoNotOptimize(map.empty());
  }
  state.SetItemsProcessed(state.iterations() * keys.size());
}

// List append and iterate --------------------------------------------------

struct Item : LListable {
  explicit Item(int64_t v) : value(v) {}
  int64_t value;
};

struct PlainItem {
  int64_t value;
};

void BM_ListAppend(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    LListCached<Item> list;
    for (int64_t i = 0; i < n; ++i) list.AddBottom(new Item(i));
    benchmark::DoNotOptimize(list.GetCount());
    state.PauseTiming();
    list.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_VectorOfOwnedAppend(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    std::vector<std::unique_ptr<Item>> v;
    for (int64_t i = 0; i < n; ++i) v.push_back(std::make_unique<Item>(i));
    benchmark::DoNotOptimize(v.size());
    state.PauseTiming();
    v.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_VectorPlainAppend(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    std::vector<PlainItem> v;
    for (int64_t i = 0; i < n; ++i) v.push_back(PlainItem{i});
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_ListIterate(benchmark::State& state) {
  const int64_t n = state.range(0);
  LListCached<Item> list;
  for (int64_t i = 0; i < n; ++i) list.AddBottom(new Item(i));
  for (auto _ : state) {
    int64_t sum = 0;
    for (const Item& item : list) sum += item.value;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_VectorOfOwnedIterate(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::vector<std::unique_ptr<Item>> v;
  for (int64_t i = 0; i < n; ++i) v.push_back(std::make_unique<Item>(i));
  for (auto _ : state) {
    int64_t sum = 0;
    for (const auto& item : v) sum += item->value;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_VectorPlainIterate(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::vector<PlainItem> v;
  for (int64_t i = 0; i < n; ++i) v.push_back(PlainItem{i});
  for (auto _ : state) {
    int64_t sum = 0;
    for (const PlainItem& item : v) sum += item.value;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_RBTreeInsert)->Apply(Sizes);
BENCHMARK(BM_MultimapInsert<OwningMultimap>)->Apply(Sizes);
BENCHMARK(BM_MultimapInsert<PlainMultimap>)->Apply(Sizes);
BENCHMARK(BM_RBTreeFind)->Apply(Sizes);
BENCHMARK(BM_MultimapFind<OwningMultimap>)->Apply(Sizes);
BENCHMARK(BM_MultimapFind<PlainMultimap>)->Apply(Sizes);
BENCHMARK(BM_RBTreeErase)->Apply(Sizes);
BENCHMARK(BM_MultimapErase<OwningMultimap>)->Apply(Sizes);
BENCHMARK(BM_MultimapErase<PlainMultimap>)->Apply(Sizes);
BENCHMARK(BM_ListAppend)->Apply(Sizes);
BENCHMARK(BM_VectorOfOwnedAppend)->Apply(Sizes);
BENCHMARK(BM_VectorPlainAppend)->Apply(Sizes);
BENCHMARK(BM_ListIterate)->Apply(Sizes);
BENCHMARK(BM_VectorOfOwnedIterate)->Apply(Sizes);
BENCHMARK(BM_VectorPlainIterate)->Apply(Sizes);
