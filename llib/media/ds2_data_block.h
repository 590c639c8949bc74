// DS2 files: 512-byte blocks, the first H of them headers (block 0 carries H and "ds2"),
// the rest data blocks of a 6-byte header and 506 bytes of frames, stored pairwise
// swapped. Frames run on from one data block into the next.
#pragma once

#include <cstdint>

#include "llib/gen/process_interface.h"
#include "llib/media/ds2_data_step.h"
#include "llib/unix/file_ref.h"

struct LDS2DataBlockHeader {
  // The six bytes as used (swapped back).
  bool Read(LReadFileRef& in);

  unsigned char bytes[6] = {};
  int type = 255;
  int frames = 0;
};

class LDS2DataBlock {
public:
  static constexpr int kBlockBytes = 512;
  static constexpr int kHeaderBytes = 6;
  static constexpr int kDataBytes = 506;

  // The data blocks decoded into the headerless 16-bit output.
  static int64_t Convert(LProcessInterface& progress, const char* inputPath, const char* outputPath,
                         int* lastType = nullptr);

  // False when the file does not start as a DS2 file or a data block is cut short.
  bool Read(LReadFileRef& in);
  // False when the block's type is neither 0 nor 6, or its mode cannot be decoded.
  bool Write(LWriteFileRef& out);

  int64_t GetBlocks() const { return blocks_; }
  int GetHeaderBlocks() const { return headerBlocks_; }
  int GetType() const { return header_.type; }
  // The block's type is known but has no codebook.
  bool IsUndecodableMode() const { return undecodable_; }

private:
  bool Append(LWriteFileRef& out);

  int64_t blocks_ = 0;
  int headerBlocks_ = 0;
  LDS2DataBlockHeader header_;
  LDS2DataStep step_;
  unsigned char data_[kDataBytes] = {};
  bool undecodable_ = false;
};
