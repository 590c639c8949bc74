// LZW coding as GIF uses it: variable-width codes of up to 12 bits behind a clear code
// and an end-of-information code, the dictionary cleared in place once it is full.
#pragma once

#include <cstddef>
#include <cstdint>

#include "llib/gen/arrays.h"
#include "llib/gen/process_interface.h"

// The strings coded so far as a tree: each entry extends its parent string by one byte
// and links to its first child and its next sibling (0 = none), so finding a string's
// extension walks one short list and needs no hashing.
class LLZWEncodingDictionary {
public:
  static constexpr int kMaximumCodeWidth = 12;
  static constexpr unsigned kEntryCount = 1u << kMaximumCodeWidth;

  explicit LLZWEncodingDictionary(unsigned firstFreeCode) : firstFree(firstFreeCode) { Reset(); }

  void Reset();
  // The code of string current extended by byte; when there is none it is added as the
  // next free code and false comes back.
  bool Update(unsigned current, unsigned char byte, unsigned& code);
  unsigned GetNextFreeCode() const { return nextFree; }

private:
  struct Entry {
    uint16_t byte, firstChild, nextSibling;
  };
  unsigned firstFree;
  unsigned nextFree = 0;
  Entry entries[kEntryCount];
};

// Packs codes into bytes, least significant bit first (GIF) or most significant first.
class LLZWOutputStream {
public:
  explicit LLZWOutputStream(bool leastSignificantFirst) : lsbFirst(leastSignificantFirst) {}

  // False once the buffer could not grow; every later code is dropped.
  bool Put(unsigned code, int width);
  // The coded bytes with the last one padded by zero bits; null after a failure.
  const unsigned char* GetOutputData(size_t& count);

private:
  bool Grow();

  bool lsbFirst;
  bool failed = false;
  int pendingBits = 0;
  size_t byteCount = 0;
  uint32_t accumulator = 0;
  LSizedArray<unsigned char> buffer;
};

class LLZWCodec {
public:
  // GIF's codes for a minimum code size m: clear 2^m, end 2^m + 1, first width m + 1.
  explicit LLZWCodec(int minimumCodeSize)
      : initialWidth(minimumCodeSize + 1), endCode((1u << minimumCodeSize) + 1), clearCode(1u << minimumCodeSize) {}

  // 0 with the coded bytes in output; 1 stopped; 2 for empty input or when memory for the
  // coded bytes ran out, so that nothing is ever written short.
  LProcessResult Encode(LProcessInterface& process, LSizedArray<unsigned char>& output, const unsigned char* input,
                        size_t count, bool leastSignificantFirst) const;

  int initialWidth;
  unsigned endCode;
  unsigned clearCode;
  // Added to the next free code before the width and clear tests: 0 for GIF.
  unsigned adjustment = 0;
};
