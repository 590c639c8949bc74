// The chunk-file format of the system's own data files: a 12-byte file header (the magic
// "lsdf", format version 1, a file type and a file version chosen by the format's user),
// then one root container chunk, then the trailer "lsdf". A chunk is a 12-byte header
// (16-bit identifier, 16-bit type, 64-bit body size, all little-endian) and its body;
// container bodies hold further chunks. Readers skip what they do not know by its size.
#pragma once

#include <cstdint>

#include "llib/gen/arrays.h"
#include "llib/gen/owning_list.h"

constexpr unsigned char kLSDFMagic[4] = {'l', 's', 'd', 'f'};
constexpr uint16_t kLSDFFormatVersion = 1;
constexpr uint32_t kLSDFFileHeaderSize = 12;
constexpr uint32_t kLSDFChunkHeaderSize = 12;
// Chunks nested deeper than this (the root's children are at depth 1) make a file
// damaged, and the writer refuses to make them: no format of ours comes near, and a
// reader that walks a tree recursively must not be driven off its stack.
constexpr uint32_t kLSDFMaxDepth = 64;

enum LSDFChunkType : uint16_t {
  kLSDFContainer = 0,
  kLSDFBool = 1,     // one byte, 0 or 1
  kLSDFInt = 2,      // signed 32-bit
  kLSDFInt64 = 3,    // signed 64-bit
  kLSDFFloat = 4,    // IEEE single, its bits as an unsigned 32-bit number
  kLSDFString = 6,   // UTF-8 and one terminating zero, counted in the size
  kLSDFBlob = 7,     // raw bytes
};

// A file type written as a four-character constant: 'cmdt' is the number 1668113524,
// stored (little-endian) as the bytes t, d, m, c.
constexpr uint32_t LSDFFileType(const char (&code)[5]) {
  return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 | uint32_t(uint8_t(code[2])) << 8 |
         uint32_t(uint8_t(code[3]));
}

// A chunk that a reader kept without understanding it, to be written back at its place:
// order is its index among its siblings when it was read. Lists of them are in
// increasing order.
struct LSDFUnknownChunk : LListable {
  uint16_t id = 0;
  uint16_t type = 0;
  uint64_t size = 0;
  LSizedArray<unsigned char> body;
  int32_t order = -1;

  LSDFUnknownChunk() = default;
  // Kept chunks go with copies of what holds them (LListCopy).
  LSDFUnknownChunk(const LSDFUnknownChunk& other)
      : LListable(other), id(other.id), type(other.type), size(other.size), order(other.order) {
    body.SetArrayCapacity(other.body.GetSize());
    body.SetSize(other.body.GetSize());
    for (size_t i = 0; i < body.GetSize(); ++i) body[i] = other.body[i];
  }
  LSDFUnknownChunk& operator=(const LSDFUnknownChunk&) = delete;
  LSDFUnknownChunk(LSDFUnknownChunk&&) = default;
  LSDFUnknownChunk& operator=(LSDFUnknownChunk&&) = default;

  bool operator<(const LSDFUnknownChunk& other) const { return order < other.order; }
};

// One open chunk of a writer, or the chunk a reader has just read the header of.
struct LSDFChunkInfo : LListable {
  uint16_t id = 0;
  uint16_t type = 0;
  uint64_t bodyStart = 0;  // offset in the file
  uint64_t bodySize = 0;
  int32_t index = -1;      // among its siblings; -1 before the first
  uint32_t depth = 0;      // containers around it; the root's children are at 1
  const LSDFUnknownChunk* pending = nullptr;  // the writer's next kept chunk to put back

  uint64_t GetBodyEnd() const { return bodyStart + bodySize; }
};
