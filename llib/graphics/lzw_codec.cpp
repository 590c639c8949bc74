#include "llib/graphics/lzw_codec.h"

#include <cstring>

#include "llib/gen/owning_ptr.h"
#include "llib/graphics/colour_quantise.h"

void LLZWEncodingDictionary::Reset() {
  nextFree = firstFree;
  std::memset(entries, 0, sizeof entries);
}

bool LLZWEncodingDictionary::Update(unsigned current, unsigned char byte, unsigned& code) {
  Entry& parent = entries[current];
  unsigned child = parent.firstChild;
  unsigned last = 0;
  while (child != 0) {
    if (entries[child].byte == byte) {
      code = child;
      return true;
    }
    last = child;
    child = entries[child].nextSibling;
  }
  code = nextFree++;
  entries[code] = {byte, 0, 0};
  if (last != 0)
    entries[last].nextSibling = uint16_t(code);
  else
    parent.firstChild = uint16_t(code);
  return false;
}

bool LLZWOutputStream::Grow() {
  // Half again, in whole steps of 8192 bytes: the whole frame is coded before any of it
  // is written, and steps of a fixed size would copy a large frame's codes hundreds of times.
  constexpr size_t kStep = 8192;
  const size_t capacity = buffer.GetCapacity();
  const size_t wanted = (capacity + capacity / 2 + kStep) / kStep * kStep;
  LSizedArray<unsigned char> fresh;
  if (wanted <= LQuantiseAllocationLimit::Get()) fresh.SetArrayCapacityLarge(wanted);
  if (fresh.GetData() == nullptr) return false;
  if (byteCount) std::memcpy(fresh.GetData(), buffer.GetData(), byteCount);
  buffer.Assign(fresh);
  return true;
}

bool LLZWOutputStream::Put(unsigned code, int width) {
  if (failed) return false;
  // A code of 12 bits with 7 pending gives at most 3 bytes.
  if (byteCount + 4 > buffer.GetCapacity() && !Grow()) {
    failed = true;
    return false;
  }
  unsigned char* out = buffer.GetData();
  if (lsbFirst) {
    accumulator |= uint32_t(code) << pendingBits;
    pendingBits += width;
    while (pendingBits >= 8) {
      out[byteCount++] = uint8_t(accumulator);
      accumulator >>= 8;
      pendingBits -= 8;
    }
  } else {
    accumulator = (accumulator << width) | code;
    pendingBits += width;
    while (pendingBits >= 8) {
      pendingBits -= 8;
      out[byteCount++] = uint8_t(accumulator >> pendingBits);
    }
    accumulator &= (1u << pendingBits) - 1;
  }
  return true;
}

const unsigned char* LLZWOutputStream::GetOutputData(size_t& count) {
  count = 0;
  if (failed) return nullptr;
  if (pendingBits > 0) {
    if (byteCount + 1 > buffer.GetCapacity() && !Grow()) {
      failed = true;
      return nullptr;
    }
    buffer[byteCount++] = uint8_t(lsbFirst ? accumulator : accumulator << (8 - pendingBits));
    accumulator = 0;
    pendingBits = 0;
  }
  count = byteCount;
  return buffer.GetData();
}

LProcessResult LLZWCodec::Encode(LProcessInterface& process, LSizedArray<unsigned char>& output,
                                 const unsigned char* input, size_t count, bool leastSignificantFirst) const {
  if (input == nullptr || count == 0) return kLProcessFailed;
  constexpr unsigned kFull = LLZWEncodingDictionary::kEntryCount - 1;
  constexpr int kMaximumWidth = LLZWEncodingDictionary::kMaximumCodeWidth;
  // 24 KiB of entries: on the heap, not on a worker thread's stack.
  LPtr<LLZWEncodingDictionary> dictionary(new LLZWEncodingDictionary(endCode + 1));
  LLZWOutputStream stream(leastSignificantFirst);
  int width = initialWidth;
  bool written = stream.Put(clearCode, width);
  unsigned current = input[0];
  for (size_t i = 1; i < count && written; ++i) {
    // A stop is seen within 4096 bytes; asking at every byte would cost more than coding it.
    if ((i & 4095) == 0 && process.IsToStop()) return kLProcessStopped;
    unsigned code;
    if (dictionary->Update(current, input[i], code)) {
      current = code;
      continue;
    }
    written = stream.Put(current, width);
    const unsigned next = dictionary->GetNextFreeCode() + adjustment;
    if (next == kFull) {
      written = written && stream.Put(clearCode, width);
      dictionary->Reset();
      width = initialWidth;
    } else if (next > (1u << width) && width < kMaximumWidth) {
      ++width;
    }
    current = input[i];
  }
  written = written && stream.Put(current, width);
  // The decoder adds an entry for the last code too: the end code may need one bit more.
  if (dictionary->GetNextFreeCode() + adjustment >= (1u << width) && width < kMaximumWidth) ++width;
  written = written && stream.Put(endCode, width);
  size_t coded = 0;
  const unsigned char* bytes = written ? stream.GetOutputData(coded) : nullptr;
  if (bytes == nullptr) return kLProcessFailed;
  output.SetArrayCapacityLarge(coded);
  if (output.GetData() == nullptr) return kLProcessFailed;
  std::memcpy(output.GetData(), bytes, coded);
  output.SetSize(coded);
  return kLProcessCompleted;
}
