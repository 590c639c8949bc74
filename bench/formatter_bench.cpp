// Formatting a typical project record line (numbers and a URL-encoded text)
// with the library's formatter, against the platform's snprintf with %s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "llib/gen/formatter.h"
#include "llib/gen/string_long.h"
#include "llib/gen/text_encoders.h"

namespace {

const char kName[] = "Holiday 2023/Beach day \xC3\xA9t\xC3\xA9 (take 2).mov";

void RecordWithEncodedName(benchmark::State& state) {
  LStringLongTemplate<char> line;
  for (auto _ : state) {
    line.sprintf("type=%d&duration=%d&offset=%d&name=%U", 2, 183400, 5200, kName);
    benchmark::DoNotOptimize(line.GetString());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * line.GetLength());
}
BENCHMARK(RecordWithEncodedName);

void RecordWithPlainName(benchmark::State& state) {
  LStringLongTemplate<char> line;
  for (auto _ : state) {
    line.sprintf("type=%d&duration=%d&offset=%d&name=%s", 2, 183400, 5200, kName);
    benchmark::DoNotOptimize(line.GetString());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * line.GetLength());
}
BENCHMARK(RecordWithPlainName);

void PlatformSnprintf(benchmark::State& state) {
  char line[260];
  int n = 0;
  for (auto _ : state) {
    n = std::snprintf(line, sizeof line, "type=%d&duration=%d&offset=%d&name=%s", 2, 183400, 5200,
                      kName);
    benchmark::DoNotOptimize(line);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(PlatformSnprintf);

// Building a long text of many records by appending, as the project file is.
void AppendRecords(benchmark::State& state) {
  for (auto _ : state) {
    LStringLongTemplate<char> text;
    for (int i = 0; i < state.range(0); ++i) {
      text.tsprintfappend("hclip=%d&in=%d&out=%d&name=%U\n", i, i * 40, i * 40 + 2000, kName);
    }
    benchmark::DoNotOptimize(text.GetString());
    state.SetBytesProcessed(state.bytes_processed() + text.GetLength());
  }
}
BENCHMARK(AppendRecords)->Arg(1000)->Arg(20000);

}  // namespace
