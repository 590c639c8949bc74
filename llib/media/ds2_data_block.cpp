/*
 * Turns a DS2 file into raw 16-bit samples, block by block. Convert alternates Read, which checks
 * or skips header blocks and loads data blocks, with Write, which feeds the loaded bytes to the
 * frame decoder and appends its samples. The block counter decides how both treat a block, so each
 * Write must follow its own Read.
 */
#include "llib/media/ds2_data_block.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "llib/media/ds2_tables.h"
#include "llib/unix/open_file.h"

namespace {

// An odd last byte would stay in place; the sizes used here, 6 and 506, are even.
void SwapPairs(unsigned char* bytes, size_t n) {
  for (size_t i = 0; i + 1 < n; i += 2) std::swap(bytes[i], bytes[i + 1]);
}

}  // namespace

bool LDS2DataBlockHeader::Read(LReadFileRef& in) {
  if (in._Read(bytes, sizeof bytes) != sizeof bytes) return false;
  SwapPairs(bytes, sizeof bytes);
  // The file's bytes 2 and 4.
  frames = bytes[3];
  type = bytes[5];
  return true;
}

bool LDS2DataBlock::Read(LReadFileRef& in) {
  if (blocks_ == 0) {
    unsigned char head[4];
    if (in._Read(head, 4) != 4) return false;
    // The first byte is read as signed, so values from 0x80 up give a negative count and no
    // further header blocks.
    headerBlocks_ = int(int8_t(head[0]));
    if (std::memcmp(head + 1, "ds2", 3) != 0) return false;
    in.Seek64(kBlockBytes);
  } else if (blocks_ < headerBlocks_) {
    if (!in.Seek64(in.Tell64() + kBlockBytes)) return false;
  } else {
    if (!header_.Read(in) || in._Read(data_, kDataBytes) != size_t(kDataBytes)) return false;
    SwapPairs(data_, kDataBytes);
  }
  ++blocks_;
  return true;
}

bool LDS2DataBlock::Append(LWriteFileRef& out) {
  int n = step_.GetOutputCount();
  if (!n) return true;
  unsigned char bytes[LDS2DataStep::kMaxFrameSamples * 2];
  for (int i = 0; i < n; ++i) {
    // Low byte first, whatever the byte order of the machine.
    bytes[2 * i] = uint8_t(step_.GetOutput()[i]);
    bytes[2 * i + 1] = uint8_t(uint16_t(step_.GetOutput()[i]) >> 8);
  }
  return out._Write(bytes, size_t(n) * 2) == size_t(n) * 2;
}

bool LDS2DataBlock::Write(LWriteFileRef& out) {
  // Read has already counted the current block: with 2 header blocks, the counts 1 and 2 are
  // skipped and 3 is the first data block.
  if (blocks_ == 1 || blocks_ <= headerBlocks_) return true;
  if (!step_.SetType(header_.type)) return false;
  if (!LDS2GetCodebook(header_.type)) {
    undecodable_ = true;
    return false;
  }
  const int length = step_.GetFrameBytes();
  int n = 0;
  if (int pending = step_.GetPendingBytes()) {
    if (!step_.Read(data_, length - pending) || !Append(out)) return false;
    n = length - pending;
  }
  // With 56-byte frames, 9 fill 504 of the 506 bytes. If the header counts 10, the last 2 bytes
  // are kept and the next block supplies 54; if it counts 9, they are ignored. A frame completed
  // from the previous block is not counted in decoded.
  for (int decoded = 0; n < kDataBytes && decoded < header_.frames; n += length) {
    if (kDataBytes - n < length) {
      step_.Read(data_ + n, kDataBytes - n);
      break;
    }
    if (!step_.Read(data_ + n, length) || !Append(out)) return false;
    ++decoded;
  }
  return true;
}

int64_t LDS2DataBlock::Convert(LProcessInterface& progress, const char* inputPath, const char* outputPath,
                               int* lastType) {
  LSharedReadFile in(inputPath);
  LWriteFile out(outputPath);
  if (!in.IsOpen() || !out.IsOpen()) return 0;
  uint64_t size = in.GetFileSizeBytes64();
  // Empty files and files of 4 GiB or more are refused; this also keeps the progress division away
  // from zero.
  if (size == 0 || size >> 32) return 0;
  LDS2DataBlock block;
  int64_t written = 0;
  while (!progress.IsToStop()) {
    if (!block.Read(in)) break;
    progress.SetProgress(double(in.Tell64()) / double(size));
    if (!block.Write(out)) break;
    ++written;
    if (lastType && block.GetBlocks() > block.GetHeaderBlocks()) *lastType = block.GetType();
  }
  if (block.IsUndecodableMode()) {
    const char* text = block.GetType() == 0 ? "This DS2 file uses the standard mode, which cannot be decoded."
                                            : "This DS2 file uses the 16 kHz mode, which cannot be decoded.";
    progress.SetStatus(text, 0);
    progress.SetError(text);
  }
  // Header blocks were counted as written too: 10 written with 2 headers gives 8, and a failure
  // among the headers gives 0.
  return std::max<int64_t>(written - block.GetHeaderBlocks(), 0);
}
