// Opening one hour of dictation to its first 8,192 frames: a DS2 standard-mode file
// (decoded whole on opening, with stand-in codebooks since none is shipped; goal at least
// 50x real time) and a two-channel DCT file of 8 kHz 16-bit channels (its channels are
// written to temporary files on opening; goal within 2x of `cp` of the same bytes, timed
// in the same run).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "llib/media/dct_sound_source.h"
#include "llib/media/ds2_decode.h"
#include "llib/media/ds2_tables.h"
#include "llib/unix/command_line_process.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"

namespace {

// Times how long two made-up dictation files take to open and give their first frames, with a
// plain copy as the yardstick. The files are written from fixed random seeds into one scratch
// folder before the timed loops start, and stay there until the program ends. Both opening
// benchmarks share one timing loop that takes the opening call as a parameter. All the times are
// set by hand, so only the stretch between the clock readings counts.
constexpr int kSeconds = 3600;

// The hour's files, removed when the program ends.
struct Scratch {
  Scratch() {
    LFilePathBuffer f;
    if (LFile::GetTempSubFolder(f)) folder = f;
  }
  ~Scratch() {
    // The names must cover every file written here: the folder is removed by the next call only if
    // it is empty. Removing a file that was not made just fails, as when a filter ran some of the
    // benchmarks.
    for (const char* name : {"/hour.ds2", "/hour.dct", "/copy.dct"}) std::remove((folder + name).c_str());
    std::remove(folder.c_str());
  }
  std::string folder;
};
// A global, so the folder is there before the first benchmark and outlives the last.
Scratch scratch;

const std::string& Folder() { return scratch.folder; }

// Appends the low bytes of v, lowest first: 16000 (0x3E80) in 4 bytes becomes 80 3E 00 00. Higher
// bytes that do not fit the width are dropped.
void Put(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char(v >> (8 * i));
}

// 12 frames of 288 samples per block: an hour at 12 kHz.
std::string DS2Hour() {
  std::string path = Folder() + "/hour.ds2";
  FILE* f = fopen(path.c_str(), "wb");
  // The literal is split because "\x01d" would read the d as a third hex digit. The 4 bytes and
  // 508 zeros make a header of 512, the size of one block.
  std::string head = std::string("\x01" "ds2") + std::string(508, '\0');
  fwrite(head.data(), 1, head.size(), f);
  std::mt19937 random(1);
  // 43,200,000 samples at 3,456 a block give exactly 12,500 blocks.
  int blocks = kSeconds * 12000 / (12 * 288);
  std::string block(512, '\0');
  for (int b = 0; b < blocks; ++b) {
    // The first 6 bytes are the block's header and stay out of the noise; byte 2 holds the frame
    // count.
    for (size_t i = 6; i < block.size(); ++i) block[i] = char(random());
    block[2] = 12;
    block[4] = 0;
    fwrite(block.data(), 1, block.size(), f);
  }
  fclose(f);
  return path;
}

std::string DCTHour() {
  std::string path = Folder() + "/hour.dct";
  uint32_t data = kSeconds * 8000 * 2;
  std::string wave = "RIFF";
  // The RIFF size counts what follows it: 36 more header bytes and 57,600,000 of samples. The
  // finished header is 44 bytes long.
  Put(wave, 36 + data, 4);
  wave += "WAVEfmt ";
  Put(wave, 16, 4);
  // Value and width in bytes: PCM, one channel, 8000 Hz, 16000 bytes a second, 2 bytes a sample,
  // 16 bits. The widths add up to the 16 announced above.
  for (auto [v, n] : {std::pair{1u, 2}, {1u, 2}, {8000u, 4}, {16000u, 4}, {2u, 2}, {16u, 2}}) Put(wave, v, n);
  wave += "data";
  Put(wave, data, 4);
  std::string samples(1 << 20, '\0');
  std::mt19937 random(2);
  for (char& c : samples) c = char(random() & 0x3F);
  std::string body;
  Put(body, 0, 4);
  for (int i = 0; i < 11; ++i) body += '\0';
  body += char(50);
  Put(body, 0, 4);
  body += char(2);
  // 18 is the size of head once filled below (2 + 4 + 3 x 4), so a field added there must be added
  // here. With a body of 21 bytes the total is 115,200,135, which fits the 4-byte field.
  uint64_t total = 18 + body.size() + 2 * (4 + wave.size() + data);
  std::string head;
  Put(head, 1, 2);
  Put(head, uint32_t(total), 4);
  for (int i = 0; i < 3; ++i) Put(head, 0, 4);
  FILE* f = fopen(path.c_str(), "wb");
  fwrite(head.data(), 1, head.size(), f);
  fwrite(body.data(), 1, body.size(), f);
  for (int c = 0; c < 2; ++c) {
    std::string length;
    Put(length, uint32_t(wave.size() + data), 4);
    fwrite(length.data(), 1, 4, f);
    fwrite(wave.data(), 1, wave.size(), f);
    // The 1 MiB of noise is written over and over: 54 whole pieces, then 976,896 bytes.
    for (uint32_t left = data; left > 0;) {
      uint32_t n = std::min<uint32_t>(left, uint32_t(samples.size()));
      fwrite(samples.data(), 1, n, f);
      left -= n;
    }
  }
  fclose(f);
  return path;
}

// Every row holds the same even steps from -0.45 to just under 0.45; a spacing of 4 would give
// -0.45, -0.225, 0 and 0.225.
std::vector<double> Book(int rows, int spacing) {
  std::vector<double> book(size_t(rows * spacing));
  for (size_t i = 0; i < book.size(); ++i) book[i] = 0.9 * (double(i % size_t(spacing)) / spacing - 0.5);
  return book;
}

template <class Open>
void OpenToFirstFrames(benchmark::State& state, Open open) {
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    LSoundSource source = open();
    std::vector<int> buffer(size_t(8192) * source.GetChannels());
    source.Get()->Read(buffer.data(), 8192);
    // The clock is read while the source is still alive, so closing it is not counted.
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (source.Error()) state.SkipWithError("the file did not open");
  }
}

void BM_DS2StandardHour(benchmark::State& state) {
  // Static, because the decoder is handed a bare pointer to these values and the library may call
  // this function more than once.
  static const std::vector<double> book = Book(14, kLDS2StandardRow);
  LDS2SetCodebooksForTesting(book.data(), nullptr);
  static const std::string path = DS2Hour();
  LProcessInterfaceVoid progress;
  OpenToFirstFrames(state, [&] { return LDS2OpenSource(progress, path.c_str()); });
  // The rate divides by the time set by hand: three openings of 6 s each give 10,800 / 18 = 600
  // times real time.
  state.counters["x_real_time"] = benchmark::Counter(kSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DCTTwoChannelHour(benchmark::State& state) {
  static const std::string path = DCTHour();
  LProcessInterfaceVoid progress;
  OpenToFirstFrames(state, [&] { return LDCTSoundSource::Open(progress, path.c_str()); });
}

void BM_CpSameBytes(benchmark::State& state) {
  // Writes the file again with the same bytes, so this benchmark also works when it is run alone.
  static const std::string path = DCTHour();
  std::string copy = Folder() + "/copy.dct";
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const char* argv[] = {"cp", path.c_str(), copy.c_str(), nullptr};
    bool ok = RunCommandLineProcess(argv);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!ok) state.SkipWithError("cp failed");
    // Removed after the clock has stopped, so each pass copies to a new file.
    std::remove(copy.c_str());
  }
}

BENCHMARK(BM_DS2StandardHour)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DCTTwoChannelHour)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CpSameBytes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
