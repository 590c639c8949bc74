// Throughput of file reading from the page cache: the buffered reading file with large
// and small reads, the typed streams over it and over memory, and chunk files of 100,000
// small chunks (the size of a large render-cache index) written and read, with the system
// calls the writing makes (goal: under 1,000). The scratch folder goes with the program.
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

// One scratch folder per run. The object that removes it is made before the path it
// holds is handed out, so it is destroyed after every user at exit.
class ScratchFolder {
public:
  ScratchFolder() {
    path_ = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/qmbench.XXXXXX";
    if (!mkdtemp(path_.data())) abort();
  }
  ~ScratchFolder() { LFile::DeleteFolderTree(path_.c_str()); }
  const std::string& path() const { return path_; }

private:
  std::string path_;
};

const std::string& Folder() {
  static ScratchFolder folder;
  return folder.path();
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
  const std::string& path = BigFile();  // made and cached before the timing starts
  for (auto _ : state) {
    LReadFileBuffered file(path.c_str());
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
  const std::string& path = BigFile();
  for (auto _ : state) {
    LReadFileBuffered file(path.c_str());
    size_t total = 0, got;
    while ((got = file.Read(buffer, piece)) > 0) total += got;
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(BM_BufferedFileSmallReads)->Arg(16)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_TypedFileStreamUInt32(benchmark::State& state) {
  const std::string& path = BigFile();
  for (auto _ : state) {
    LInputStreamFile in(path.c_str());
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

// The file stream, counting the calls that are system calls.
class CountingFileStream : public LOutputStreamFile {
public:
  using LOutputStreamFile::LOutputStreamFile;
  size_t WriteBase(const void* bytes, size_t count) {
    ++calls;
    return LOutputStreamFile::WriteBase(bytes, count);
  }
  size_t WriteAt(int64_t position, const void* bytes, size_t count) {
    ++calls;
    return LOutputStreamFile::WriteAt(position, bytes, count);
  }
  int64_t Tell64() const {
    ++calls;
    return LOutputStreamFile::Tell64();
  }
  bool Seek64(int64_t position) {
    ++calls;
    return LOutputStreamFile::Seek64(position);
  }
  mutable int64_t calls = 2;  // the open and the close
};

int64_t WriteIndex(const std::string& path) {
  CountingFileStream out(path.c_str());
  LSDFWriter<CountingFileStream> writer;
  writer.Open(out, LSDFFileType("cmdt"), 4);
  for (int i = 0; i < kChunks / 4; ++i) {
    writer.StartContainer(1);
    writer.WriteString(2, "0123456789abcdef0123456789abcdef");
    writer.WriteInt64(3, i);
    writer.WriteInt(4, i);
    writer.EndContainer(1);
  }
  writer.Close();
  return out.calls;
}

void BM_ChunkFileWrite(benchmark::State& state) {
  std::string path = Folder() + "/write.cmdt";
  int64_t calls = 0;
  for (auto _ : state) calls = WriteIndex(path);
  state.SetItemsProcessed(int64_t(state.iterations()) * kChunks);
  state.counters["system_calls"] = double(calls);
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
