// The chunk-file reader on arbitrary bytes, through memory and through a buffered file:
// every container entered, every body read by its type. A file read without damage is
// then written back with all its chunks kept, and that copy must read without damage too.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "llib/gen/chunk_file_reader.h"
#include "llib/gen/chunk_file_writer.h"
#include "llib/gen/input_stream.h"
#include "llib/gen/output_stream.h"
#include "llib/unix/file_stream.h"
#include "testsupport/chunk_file_walker.h"

namespace {

// The file type from the input itself, so that mutations get past the header test.
uint32_t TypeOf(const uint8_t* data, size_t size) {
  return size >= 10 ? uint32_t(data[6]) | uint32_t(data[7]) << 8 | uint32_t(data[8]) << 16 | uint32_t(data[9]) << 24
                    : 15;
}

void RewriteAndCheck(const uint8_t* data, size_t size, uint32_t type) {
  LInputStreamBuffer in(data, size);
  LSDFReader<LInputStreamBuffer> reader;
  if (!reader.Open(in, type)) return;
  LList<LSDFUnknownChunk> kept;
  LListIterator<LSDFUnknownChunk> tail;
  for (LSDFReaderChunkIterator<LInputStreamBuffer> it(reader); it.IsValid(); it.Next()) {
    auto* chunk = new LSDFUnknownChunk;
    it.GetChunk().ReadUnknownChunk(*chunk);
    kept.AddAfter(chunk, tail);
    tail.Set(chunk);
  }
  if (!reader.IsOk()) __builtin_trap();
  LSizedArray<unsigned char> copy;
  LOutputStreamByteArray out(copy);
  LSDFWriter<LOutputStreamByteArray> writer;
  if (!writer.Open(out, type, reader.GetFileVersion(), &kept) || !writer.Close()) __builtin_trap();
  LInputStreamBuffer again(copy.GetData(), copy.GetSize());
  std::string seen = qmtest::DescribeChunkFile(again, type);
  if (seen == "not opened" || seen.find("damaged") != std::string::npos) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t type = TypeOf(data, size);
  LInputStreamBuffer memory(data, size);
  std::string fromMemory = qmtest::DescribeChunkFile(memory, type);
  if (fromMemory != "not opened" && fromMemory.find("damaged") == std::string::npos) RewriteAndCheck(data, size, type);

  if (size <= 65536) {
    int fd = memfd_create("chunk-file", MFD_CLOEXEC);
    if (fd >= 0) {
      if (write(fd, data, size) == static_cast<ssize_t>(size)) {
        char path[64];
        snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
        LInputStreamFile file(path);
        // Both sources give one reading of the same bytes.
        if (qmtest::DescribeChunkFile(file, type) != fromMemory) __builtin_trap();
      }
      close(fd);
    }
  }
  return 0;
}
