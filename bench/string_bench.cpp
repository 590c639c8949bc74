// The library's strings beside the standard ones in one run: a text built by appending
// 20-byte pieces (10,000 and 50,000 of them; goal: linear, at most twice std::string's
// time), the comparison of two equal long texts (the byte-wise order of keys and render
// states) beside memcmp and std::string, and the URL encoding (%U) of a megabyte of text
// that is itself encoded, as render states nest them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "llib/gen/formatter.h"
#include "llib/gen/string_long.h"
#include "llib/gen/text_functions.h"

namespace {

constexpr char kPiece[] = "0123456789abcdefghij";  // 20 bytes

void BM_AppendOurs(benchmark::State& state) {
  for (auto _ : state) {
    LStringLongTemplate<char> text;
    for (int64_t i = 0; i < state.range(0); ++i) text.Append(kPiece);
    benchmark::DoNotOptimize(text.GetString());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendOurs)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_AppendStd(benchmark::State& state) {
  for (auto _ : state) {
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i) text.append(kPiece);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendStd)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// Two equal texts of n bytes in different buffers, as two states built the same way.
struct Equal {
  explicit Equal(size_t n) : a(n, 'x'), b(n, 'x'), ours(a.c_str()), theirs(b.c_str()) {}
  std::string a, b;
  LStringLongTemplate<char> ours, theirs;
};

void BM_CompareOurs(benchmark::State& state) {
  Equal texts(size_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(texts.ours.CompareTo(texts.theirs));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CompareOurs)->Arg(4096)->Arg(1 << 20);

void BM_CompareMemcmp(benchmark::State& state) {
  Equal texts(size_t(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(std::memcmp(texts.a.data(), texts.b.data(), texts.a.size()));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CompareMemcmp)->Arg(4096)->Arg(1 << 20);

void BM_CompareStd(benchmark::State& state) {
  Equal texts(size_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(texts.a.compare(texts.b));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CompareStd)->Arg(4096)->Arg(1 << 20);

// Escapes, kept bytes and escapes of escapes, mixed as in a sequence's state.
void BM_URIEncode(benchmark::State& state) {
  std::string text;
  uint32_t random = 1;
  for (int i = 0; i < 1 << 20; ++i) {
    random = random * 1103515245 + 12345;
    text.push_back("clip_003.mov%2526filesize%253D&offset=1200"[(random >> 16) % 42]);
  }
  for (auto _ : state) {
    LStringLongTemplate<char> out;
    tsprintfappend(out, "&track0=%U", text.c_str());
    benchmark::DoNotOptimize(out.GetString());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_URIEncode)->Unit(benchmark::kMicrosecond);

}  // namespace
