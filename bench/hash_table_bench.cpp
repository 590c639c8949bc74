// Reading project file records: one line of URL-encoded name=value pairs
// into a field table and the typed look-ups the readers then make.
#include <benchmark/benchmark.h>

#include "llib/gen/hash_table.h"
#include "llib/gen/string_long.h"

namespace {

// A track-clip record of the size the project file writes.
LStringLongTemplate<char> Record() {
  LStringLongTemplate<char> line;
  line.sprintf("h=%d&type=%d&hclip=%d&offset=%d&in=%d&out=%d&speed=%s&volume=%s&mute=%d&locked=%d"
               "&name=%U&path=%U&effects=%U&color=%d&note=%U",
               1042, 7, 311, 183400, 0, 52000, "1.000000", "-3.500000", 0, 1,
               "Holiday 2023/Beach day \xC3\xA9t\xC3\xA9 (take 2).mov", "/home/user/Videos/Holiday 2023/beach.mov",
               "t=12&p=brightness:0.2;contrast:1.1", 0xFF8000, "");
  return line;
}

void LoadRecord(benchmark::State& state) {
  LStringLongTemplate<char> line = Record();
  for (auto _ : state) {
    LHashTable table;
    table.LoadHTTPString(line);
    benchmark::DoNotOptimize(table.IsEmpty());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(int64_t(state.iterations()) * line.GetLength());
}
BENCHMARK(LoadRecord);

void ReadFields(benchmark::State& state) {
  LHashTable table;
  table.LoadHTTPString(Record());
  char name[260];
  for (auto _ : state) {
    int sum = table.GetInt("h", 0) + table.GetInt("offset", 0) + table.GetInt("out", 0) + table.GetInt("missing", 0);
    table.GetString("name", "", name);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(table.GetBool("locked", false));
  }
  state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(ReadFields);

}  // namespace
