// Throughput of file reading from the page cache: the buffered reading file with large
// and small reads, the typed streams over it and over memory, and chunk files of 100,000
// small chunks (the size of a large render-cache index) written and read.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "llib/gen/chunk_file_reader.h"
#include "llib/gen/chunk_file_writer.h"
#include "llib/gen/input_stream.h"
#include "llib/unix/file.h"
#include "llib/unix/file_stream.h"

namespace {

constexpr size_t kFileSize = 256 << 20;

// One scratch folder per run, removed at exit.
const std::string& Folder() {
  static std::string folder = [] {
    std::string base = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/qmbench.XXXXXX";
    if (!mkdtemp(base.data())) abort();
    atexit([] { LFile::DeleteFolderTree(Folder().c_str()); });
    return base;
  }();
  return folder;
}

// A large file, written once and read once so that it sits in the page cache.
const std::string& BigFile() {
  static std::string path = [] {
    std::string p = Folder() + "/big.bin";
    LWriteFile file(p.c_str());
    std::vector<unsigned char> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<unsigned char>(i * 31);
    for (size_t done = 0; done < kFileSize; done += block.size()) file._Write(block.data(), block.size());
    LReadFileBuffered warm(p.c_str());
    while (warm.Read(block.data(), block.size()) == block.size()) {
    }
    return p;
  }();
  return path;
}

void BM_BufferedFileLargeReads(benchmark::State& state) {
  const size_t piece = static_cast<size_t>(state.range(0));
  std::vector<unsigned char> buffer(piece);
  for (auto _ : state) {
    LReadFileBuffered file(BigFile().c_str());
    size_t total = 0, got;
    while ((got = file.Read(buffer.data(), piece)) > 0) total += got;
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(BM_BufferedFileLargeReads)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_BufferedFileSmallReads(benchmark::State& state) {
  const size_t piece = static_cast<size_t>(state.range(0));
  unsigned char buffer[256];
  for (auto _ : state) {
    LReadFileBuffered file(BigFile().c_str());
    size_t total = 0, got;
    while ((got = file.Read(buffer, piece)) > 0) total += got;
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(BM_BufferedFileSmallReads)->Arg(16)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_TypedFileStreamUInt32(benchmark::State& state) {
  for (auto _ : state) {
    LInputStreamFile in(BigFile().c_str());
    uint32_t value, sum = 0;
    while (in.ReadUInt32LE(value)) sum += value;
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(BM_TypedFileStreamUInt32)->Unit(benchmark::kMillisecond);

void BM_TypedMemoryStreamUInt32(benchmark::State& state) {
  std::vector<unsigned char> block(64 << 20, 3);
  for (auto _ : state) {
    LInputStreamBuffer in(block.data(), block.size());
    uint32_t value, sum = 0;
    while (in.ReadUInt32LE(value)) sum += value;
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
}
BENCHMARK(BM_TypedMemoryStreamUInt32)->Unit(benchmark::kMillisecond);

constexpr int kChunks = 100000;

void WriteIndex(const std::string& path) {
  LOutputStreamFile out(path.c_str());
  LSDFWriter<LOutputStreamFile> writer;
  writer.Open(out, LSDFFileType("cmdt"), 4);
  for (int i = 0; i < kChunks / 4; ++i) {
    writer.StartContainer(1);
    writer.WriteString(2, "0123456789abcdef0123456789abcdef");
    writer.WriteInt64(3, i);
    writer.WriteInt(4, i);
    writer.EndContainer(1);
  }
  writer.Close();
}

void BM_ChunkFileWrite(benchmark::State& state) {
  std::string path = Folder() + "/write.cmdt";
  for (auto _ : state) WriteIndex(path);
  state.SetItemsProcessed(int64_t(state.iterations()) * kChunks);
}
BENCHMARK(BM_ChunkFileWrite)->Unit(benchmark::kMillisecond);

void BM_ChunkFileRead(benchmark::State& state) {
  std::string path = Folder() + "/read.cmdt";
  WriteIndex(path);
  for (auto _ : state) {
    LInputStreamFile in(path.c_str());
    LSDFReader<LInputStreamFile> reader;
    reader.Open(in, LSDFFileType("cmdt"));
    int64_t sum = 0;
    LStringLongTemplate<char> text;
    for (LSDFReaderChunkIterator<LInputStreamFile> entry(reader); entry.IsValid(); entry.Next()) {
      for (LSDFReaderChunkIterator<LInputStreamFile> field(reader, entry.GetChunk()); field.IsValid(); field.Next()) {
        int64_t value;
        if (field.GetID() == 2) field.GetChunk().ReadString(text);
        if (field.GetID() == 3 && field.GetChunk().ReadInt64(value)) sum += value;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kChunks);
}
BENCHMARK(BM_ChunkFileRead)->Unit(benchmark::kMillisecond);

}  // namespace
