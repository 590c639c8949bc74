/*
 * Implements an owned, zero-terminated text with its length and capacity kept beside it. The
 * capacity counts the terminator, so a string with a buffer needs length_ < capacity_; a string
 * without a buffer has both at zero. Copies go through SetCopy, transfers through Assign, and the
 * in-place edits through EditInPlace, which recounts the length afterwards. The narrow string is
 * instantiated as a whole and the wide one member by member at the end.
 */
#include "llib/gen/string_long.h"

#include <cstring>
#include <new>

#include "llib/gen/text_functions.h"

void LStringLongTemplateTooLong() { throw std::bad_alloc(); }

namespace {

// Counts that would not fit the 32-bit length and capacity fields.
uint32_t CheckedCount(size_t n) {
  // UINT32_MAX itself is refused so that length + 1, the room with the terminator, still fits in
  // 32 bits.
  if (n >= UINT32_MAX) LStringLongTemplateTooLong();
  return static_cast<uint32_t>(n);
}

// Room for an append that needs n characters. Short texts get exactly that; a text built
// by appending at least doubles, so n appends copy O(n) characters, not O(n squared).
constexpr uint32_t kExactGrowthLimit = 256;
// The request n includes the terminator. From a capacity of 300, a need of 301 gives 600 and a
// need of 1000 gives 1000; a need of 201 gives just 201. Doubling is done in 64 bits and held to
// UINT32_MAX, so a large capacity cannot wrap to a small one.
uint32_t GrownCapacity(uint32_t capacity, uint32_t n) {
  if (n <= kExactGrowthLimit) return n;
  const uint64_t doubled = uint64_t(capacity) * 2;
  return doubled > n ? uint32_t(doubled < UINT32_MAX ? doubled : UINT32_MAX) : n;
}

}  // namespace

// SetCopy frees the old buffer, so the constructors that call it need buffer_ to be null
// beforehand.
template <typename T>
LStringLongTemplate<T>::LStringLongTemplate(const T* text) {
  SetCopy(text, tstrlen(text));
}

// Here n is a capacity, not a length: the string starts empty with room for n - 1 characters. Zero
// is raised to 1 so that the terminator has a place.
template <typename T>
LStringLongTemplate<T>::LStringLongTemplate(uint32_t n) {
  if (n < 1) n = 1;
  buffer_ = new T[n];
  buffer_[0] = 0;
  capacity_ = n;
}

// Copies the text only, not the spare room: the copy's capacity is its length + 1.
template <typename T>
LStringLongTemplate<T>::LStringLongTemplate(const LStringLongTemplate& other) {
  if (other.buffer_) SetCopy(other.buffer_, other.length_);
}

template <typename T>
LStringLongTemplate<T>& LStringLongTemplate<T>::operator=(const T* text) {
  SetCopy(text, tstrlen(text));
  return *this;
}

template <typename T>
LStringLongTemplate<T>& LStringLongTemplate<T>::operator=(const LStringLongTemplate& other) {
  if (this == &other) return *this;
  if (other.buffer_) {
    SetCopy(other.buffer_, other.length_);
  } else {
    // A source without a buffer leaves this string without one too, rather than with an empty
    // text.
    Reset();
  }
  return *this;
}

template <typename T>
void LStringLongTemplate<T>::Reset() noexcept {
  delete[] buffer_;
  buffer_ = nullptr;
  length_ = 0;
  capacity_ = 0;
}

// Copies before freeing, so text may point into the old buffer.
template <typename T>
void LStringLongTemplate<T>::SetCopy(const T* text, size_t n) {
  uint32_t length = CheckedCount(n);
  // The length check and the allocation are the steps that can throw, and both come before any
  // member changes, so a failure leaves the old text whole.
  T* copy = new T[length + 1];
  if (n) std::memcpy(copy, text, n * sizeof(T));
  copy[n] = 0;
  delete[] buffer_;
  buffer_ = copy;
  length_ = length;
  capacity_ = length + 1;
}

// Takes the other string's buffer over without copying and leaves that string with no buffer.
template <typename T>
void LStringLongTemplate<T>::Assign(LStringLongTemplate& other) noexcept {
  // Without this test a self-assignment would free the buffer and then lose it.
  if (this == &other) return;
  delete[] buffer_;
  buffer_ = other.buffer_;
  length_ = other.length_;
  capacity_ = other.capacity_;
  other.buffer_ = nullptr;
  other.length_ = 0;
  other.capacity_ = 0;
}

// From "abcdef", offset 4 and count 10 give "ef". The count is compared with what remains after
// the offset, because offset + count could overflow. An offset at or past the end, or a count of
// zero, frees the buffer.
template <typename T>
void LStringLongTemplate<T>::AssignSubString(const T* text, size_t offset, size_t count) {
  size_t length = tstrlen(text);
  if (offset < length && count > 0) {
    SetCopy(text + offset, count < length - offset ? count : length - offset);
  } else {
    Reset();
  }
}

template <typename T>
void LStringLongTemplate<T>::Append(const T* text) {
  size_t added = tstrlen(text);
  // Added as size_t and checked before the buffer is touched, so an oversized append throws with
  // the text unchanged.
  uint32_t length = CheckedCount(size_t(length_) + added);
  // Equality means growth as well: 9 characters need a capacity of 10. A string without a buffer
  // gets one here even when nothing is added.
  if (!buffer_ || length >= capacity_) {
    // Fill the new buffer before freeing the old one: text may lie inside it.
    const uint32_t capacity = GrownCapacity(capacity_, length + 1);
    T* grown = new T[capacity];
    if (length_) std::memcpy(grown, buffer_, length_ * sizeof(T));
    if (added) std::memcpy(grown + length_, text, added * sizeof(T));
    delete[] buffer_;
    buffer_ = grown;
    capacity_ = capacity;
  } else if (added) {
    // When a string is appended to itself, the first character copied overwrites its old
    // terminator. That is why the added length is measured beforehand and the new terminator is
    // written separately below.
    std::memmove(buffer_ + length_, text, added * sizeof(T));
  }
  buffer_[length] = 0;
  length_ = length;
}

template <typename T>
void LStringLongTemplate<T>::Append(const LStringLongTemplate& other) {
  if (other.length_ == 0) return;
  Append(other.buffer_);
}

// Ensures room for n characters, terminator included; it never shrinks. The size is taken exactly,
// without the doubling that Append uses.
template <typename T>
void LStringLongTemplate<T>::GrowToSize(uint32_t n) {
  if (capacity_ >= n) return;
  T* grown = new T[n];
  if (length_) std::memcpy(grown, buffer_, length_ * sizeof(T));
  grown[length_] = 0;
  delete[] buffer_;
  buffer_ = grown;
  capacity_ = n;
}

// Brings the length back in line after the buffer was written to directly. The text must have a
// terminator within the buffer; the capacity is not touched.
template <typename T>
uint32_t LStringLongTemplate<T>::UpdateLength() {
  length_ = buffer_ ? static_cast<uint32_t>(tstrlen(buffer_)) : 0;
  return length_;
}

template <typename T>
int LStringLongTemplate<T>::CompareTo(const T* text) const {
  return tstrcmp(GetString(), text);
}

template <typename T>
int LStringLongTemplate<T>::CompareTo(const LStringLongTemplate& other) const {
  return tstrcmp(GetString(), other.GetString());
}

// Unequal lengths settle the answer without reading the texts, so this relies on length_ being up
// to date on both sides.
template <typename T>
bool LStringLongTemplate<T>::Equals(const LStringLongTemplate& other) const {
  return length_ == other.length_ && CompareTo(other) == 0;
}

// The edit gets the bare buffer and no capacity, so it may shorten or rewrite the text but must
// not lengthen it. Any terminator it moves is picked up by the recount. Missing and empty texts
// are skipped.
template <typename T>
template <typename Edit>
void LStringLongTemplate<T>::EditInPlace(Edit edit) {
  if (!buffer_ || length_ == 0) return;
  edit(buffer_);
  UpdateLength();
}

template <typename T>
void LStringLongTemplate<T>::RemoveChar(T c) requires std::same_as<T, char> {
  EditInPlace([c](T* text) { LStringRemoveChar(text, c); });
}

template <typename T>
void LStringLongTemplate<T>::ReplaceChar(T c, T d) requires std::same_as<T, char> {
  // A zero would cut the text behind the length's back.
  if (!buffer_ || c == 0 || d == 0) return;
  for (T* p = buffer_; *p; ++p) {
    if (*p == c) *p = d;
  }
}

// Counts the matches first, then builds the result in a buffer of the exact size. Replacing "-" by
// "--" in "a-b-c" gives 5 - 2 x 1 + 2 x 2 = 7 characters and a buffer of 8. Matches are taken from
// left to right without overlap, and inserted text is not searched again. The old buffer lives
// until the closing Assign, so pattern and replacement may point into it.
template <typename T>
void LStringLongTemplate<T>::ReplaceText(const T* pattern, const T* replacement)
  requires std::same_as<T, char>
{
  size_t patternLength = tstrlen(pattern);
  if (!buffer_ || patternLength == 0) return;
  const T* first = std::strstr(buffer_, pattern);
  if (!first) return;
  size_t replacementLength = tstrlen(replacement);

  // One pass gives what repeated find-and-rebuild from the search position gives.
  size_t matches = 0;
  for (const T* p = first; p; p = std::strstr(p + patternLength, pattern)) ++matches;
  size_t length = size_t(length_) - matches * patternLength + matches * replacementLength;
  LStringLongTemplate result(CheckedCount(length + 1));
  T* out = result.buffer_;
  const T* in = buffer_;
  for (const T* p = first; p; p = std::strstr(in, pattern)) {
    // Copies the stretch between the previous match and this one; it may be empty.
    std::memcpy(out, in, size_t(p - in));
    out += p - in;
    // An empty replacement simply drops the match.
    if (replacementLength) std::memcpy(out, replacement, replacementLength);
    out += replacementLength;
    in = p + patternLength;
  }
  size_t rest = tstrlen(in);
  std::memcpy(out, in, rest + 1);
  result.length_ = static_cast<uint32_t>(length);
  Assign(result);
}

template <typename T>
void LStringLongTemplate<T>::CondenseWhiteSpace() requires std::same_as<T, char> {
  EditInPlace([](T* text) { LStringCondenseWhiteSpace(text); });
}

template <typename T>
void LStringLongTemplate<T>::RemoveLeadingSpaces() requires std::same_as<T, char> {
  EditInPlace([](T* text) { LStringRemoveLeadingSpaces(text); });
}

template <typename T>
void LStringLongTemplate<T>::RemoveTrailingSpaces() requires std::same_as<T, char> {
  EditInPlace([](T* text) { LStringRemoveTrailingSpaces(text); });
}

template <typename T>
void LStringLongTemplate<T>::Trim() requires std::same_as<T, char> {
  EditInPlace([](T* text) { LStringTrim(text); });
}

template <typename T>
void LStringLongTemplate<T>::RemoveLeadingWhiteSpace() requires std::same_as<T, char> {
  EditInPlace([](T* text) { LStringRemoveLeadingWhiteSpace(text); });
}

template <typename T>
void LStringLongTemplate<T>::RemoveTrailingWhiteSpace() requires std::same_as<T, char> {
  EditInPlace([](T* text) { LStringRemoveTrailingWhiteSpace(text); });
}

template <typename T>
void LStringLongTemplate<T>::TrimWhiteSpace() requires std::same_as<T, char> {
  EditInPlace([](T* text) { LStringTrimWhiteSpace(text); });
}

template class LStringLongTemplate<char>;

// The wide string serves the character-set conversions only; instantiating its
// members one by one keeps the UTF-8 edits out (clang 14 would instantiate them).
using LWideString = LStringLongTemplate<wchar_t>;
// The member bodies are in this .cpp, so a wide member defined here and used from another source
// file needs its own line in this list, or the program will not link.
template LWideString::LStringLongTemplate(const wchar_t*);
template LWideString::LStringLongTemplate(uint32_t);
template LWideString::LStringLongTemplate(const LWideString&);
template LWideString& LWideString::operator=(const wchar_t*);
template LWideString& LWideString::operator=(const LWideString&);
template void LWideString::Assign(LWideString&) noexcept;
template void LWideString::AssignSubString(const wchar_t*, size_t, size_t);
template void LWideString::Append(const wchar_t*);
template void LWideString::Append(const LWideString&);
template void LWideString::GrowToSize(uint32_t);
template uint32_t LWideString::UpdateLength();
template int LWideString::CompareTo(const wchar_t*) const;
template int LWideString::CompareTo(const LWideString&) const;
template bool LWideString::Equals(const LWideString&) const;
