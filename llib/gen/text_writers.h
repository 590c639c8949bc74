// The targets of the formatter and the text encoders: replace a string's text
// (LStringLongTemplateWriter), add to its end (LStringLongTemplateAppender), or
// fill a fixed buffer up to a maximum and drop the rest silently
// (LFixedLengthStringWriterTemplate). Writers add no terminator until Terminate.
#pragma once

#include <cstdint>
#include <cstring>

#include "llib/gen/string_long.h"

// True when p lies in the count characters from start (any two pointers compare).
template <typename T>
bool LTextWriterInside(const T* p, const T* start, uint64_t count) {
  auto at = reinterpret_cast<uintptr_t>(p), from = reinterpret_cast<uintptr_t>(start);
  return at >= from && (at - from) / sizeof(T) < count;
}

// Writes at the string's current length, growing it fourfold when it is full.
//
// Texts handed to a writer may lie in the target's own buffer (a string
// formatted with its own text): the buffer the target had when the writer was
// made stays allocated until the writer is gone, and OriginalBufferEnd tells
// callers where such a text must stop being read. The writer never changes
// the text before the length it started at.
template <typename T>
class LStringLongTemplateWriter {
public:
  explicit LStringLongTemplateWriter(LStringLongTemplate<T>& target)
    : target_(target),
      original_(target.buffer_),
      originalLength_(target.length_),
      originalCapacity_(target.capacity_) {
    // Writing needs a buffer; a string without one starts like sprintf's.
    if (!target_.buffer_) GrowTo(260);
  }
  ~LStringLongTemplateWriter() {
    if (original_ != target_.buffer_) delete[] original_;
  }
  LStringLongTemplateWriter(const LStringLongTemplateWriter&) = delete;
  LStringLongTemplateWriter& operator=(const LStringLongTemplateWriter&) = delete;

  void AddCharacter(T c) {
    target_.buffer_[target_.length_++] = c;
    if (target_.length_ == target_.capacity_) {
      Grow(uint64_t(target_.capacity_) * 4, uint64_t(target_.length_) + 1);
    }
  }

  void AddCharacters(const T* text, uint32_t n) {
    if (n == 0) return;
    std::memmove(WriteArea(n), text, n * sizeof(T));
    target_.length_ += n;
  }

  // Room for up to n characters at the end of the text, for the caller to fill and then
  // count with Wrote; nothing is added until then.
  T* WriteArea(uint32_t n) {
    uint64_t needed = uint64_t(target_.length_) + n;
    if (needed >= target_.capacity_) {
      uint64_t capacity = uint64_t(target_.capacity_) * 4;
      while (capacity <= needed) capacity *= 2;
      Grow(capacity, needed + 1);
    }
    return target_.buffer_ + target_.length_;
  }
  void Wrote(uint32_t n) { target_.length_ += n; }

  uint32_t GetLength() const { return target_.length_; }
  void Terminate() { target_.buffer_[target_.length_] = 0; }

  // Where a text at p must stop being read when it lies in the target's
  // original buffer (the end of the text that was there, or of the buffer);
  // null for any other text.
  const T* OriginalBufferEnd(const T* p) const {
    if (!original_ || !LTextWriterInside(p, original_, originalCapacity_)) return nullptr;
    if (LTextWriterInside(p, original_, originalLength_)) return original_ + originalLength_;
    return original_ + originalCapacity_;
  }

protected:
  void Reserve(uint32_t capacity) {
    if (target_.capacity_ < capacity) GrowTo(capacity);
  }

private:
  // Capacity is a 32-bit count: cap the fourfold step, fail only when even
  // the largest string cannot hold the text.
  void Grow(uint64_t capacity, uint64_t needed) {
    if (needed > UINT32_MAX) LStringLongTemplateTooLong();
    if (capacity > UINT32_MAX) capacity = UINT32_MAX;
    GrowTo(static_cast<uint32_t>(capacity));
  }

  void GrowTo(uint32_t capacity) {
    T* grown = new T[capacity];
    if (target_.length_) std::memcpy(grown, target_.buffer_, target_.length_ * sizeof(T));
    grown[target_.length_] = 0;
    if (target_.buffer_ != original_) delete[] target_.buffer_;
    target_.buffer_ = grown;
    target_.capacity_ = capacity;
  }

  LStringLongTemplate<T>& target_;
  T* original_;
  uint32_t originalLength_;
  uint32_t originalCapacity_;
};

// A writer at the end of the string's text, which it keeps; the target gets
// a capacity of at least 260 first.
template <typename T>
class LStringLongTemplateAppender : public LStringLongTemplateWriter<T> {
public:
  explicit LStringLongTemplateAppender(LStringLongTemplate<T>& target)
    : LStringLongTemplateWriter<T>(target) {
    this->Reserve(260);
  }
};

// Stores a character only while fewer than maximum are stored; the buffer
// must hold maximum + 1 characters for the terminator.
template <typename T>
class LFixedLengthStringWriterTemplate {
public:
  LFixedLengthStringWriterTemplate(T* buffer, uint32_t maximum) : buffer_(buffer), maximum_(maximum) {}

  void AddCharacter(T c) {
    if (length_ < maximum_) buffer_[length_++] = c;
  }

  void AddCharacters(const T* text, uint32_t n) {
    uint32_t room = maximum_ - length_;
    if (n > room) n = room;
    std::memmove(buffer_ + length_, text, n * sizeof(T));
    length_ += n;
  }

  uint32_t GetLength() const { return length_; }
  void Terminate() { buffer_[length_] = 0; }

  const T* OriginalBufferEnd(const T* p) const {
    if (!LTextWriterInside(p, buffer_, uint64_t(maximum_) + 1)) return nullptr;
    return buffer_ + maximum_ + 1;
  }

private:
  T* buffer_;
  uint32_t length_ = 0;
  uint32_t maximum_;
};
