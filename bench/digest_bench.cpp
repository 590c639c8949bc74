// Digest and cipher throughput on 16 KiB blocks, the block size that
// "openssl speed -bytes 16384 md5 sha256" reports, so the two compare directly.
// SHA-256 is measured on the processor's SHA instructions (when present) and on
// the portable rounds.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "llib/gen/base64.h"
#include "llib/gen/blowfish.h"
#include "llib/gen/md5.h"
#include "llib/gen/sha2.h"

namespace {

// Measures how many bytes a second the digests, the cipher and the Base64 coder get through. Each
// throughput benchmark draws its input from one generator with a fixed seed, so every run works on
// the same bytes, and making them stays outside the timed loop. Results are passed to
// DoNotOptimize so that the compiler cannot drop the work.
std::vector<unsigned char> Block(size_t n) {
  std::mt19937 random(1);
  std::vector<unsigned char> data(n);
  for (auto& b : data) b = static_cast<unsigned char>(random());
  return data;
}

void BM_MD5(benchmark::State& state) {
  auto data = Block(size_t(state.range(0)));
  // Room for 32 hex digits and the closing zero.
  char out[33];
  for (auto _ : state) {
    LMD5::GetMD5(data.data(), data.size(), out);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_MD5)->Arg(16384)->Arg(1 << 20);

void BM_SHA256(benchmark::State& state) {
  auto data = Block(size_t(state.range(0)));
  char out[65];
  LSha256 hash;
  for (auto _ : state) {
    LSHACreateDigest(hash, data.data(), data.size(), out);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SHA256)->Arg(16384)->Arg(1 << 20);

void BM_SHA256Portable(benchmark::State& state) {
  auto data = Block(16384);
  uint32_t words[8] = {};
  for (auto _ : state) {
    // Runs the bare rounds over 256 whole blocks of 64 bytes, with no padding or final step. The
    // words start at zero and carry over from pass to pass, so they are not a real digest, but the
    // work is the same for any values.
    LSha256::PortableBlocks(words, data.data(), data.size() / 64);
    benchmark::DoNotOptimize(words);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 16384);
}
BENCHMARK(BM_SHA256Portable);

void BM_BlowFishEncode(benchmark::State& state) {
  auto data = Block(16384);
  LBlowFish fish;
  fish.SetKey("quietlanternbox47");
  for (auto _ : state) {
    // Each pass encodes what the pass before left in the buffer. 16384 is a multiple of Blowfish's
    // 8-byte block.
    fish.Encode(data.data(), data.size());
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 16384);
}
BENCHMARK(BM_BlowFishEncode);

// Timed apart from encoding because Blowfish runs its own cipher hundreds of times to fill its
// tables from a key.
void BM_BlowFishSetKey(benchmark::State& state) {
  for (auto _ : state) {
    LBlowFish fish;
    fish.SetKey("quietlanternbox47");
    benchmark::DoNotOptimize(&fish);
  }
}
BENCHMARK(BM_BlowFishSetKey);

void BM_Base64(benchmark::State& state) {
  auto data = Block(16384);
  LStringLongTemplate<char> text;
  LVector<unsigned char> bytes;
  for (auto _ : state) {
    LBase64Encode(data.data(), data.size(), text, 0);
    LBase64Decode(text.GetString(), bytes);
    benchmark::DoNotOptimize(bytes.GetData());
  }
  // Counts the 16384 bytes once although they are both encoded and decoded, so this is the speed
  // of the round trip: 2 GB/s each way would show as 1 GB/s.
  state.SetBytesProcessed(int64_t(state.iterations()) * 16384);
}
BENCHMARK(BM_Base64);

}  // namespace
