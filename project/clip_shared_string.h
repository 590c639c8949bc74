// QMClipSharedString: a clip's text field (name, note, media path) that copies share: it
// never changes once made, and setting it makes a new one. The undo steps, the previews'
// and the engine's copies of a project clone every clip, and the text then costs a count,
// not an allocation; thousands of bin entries of one file hold its path once. Copies may
// live on other threads: the count is atomic and a shared text is never written.
// QMClipNameString keeps a text shorter than 24 bytes in the clip itself, as most names
// are: their copy reads what the clone reads anyway, not a count elsewhere in memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

template <size_t kInline>
class QMClipSharedStringOf {
public:
  QMClipSharedStringOf() = default;
  // Null and "" hold nothing.
  explicit QMClipSharedStringOf(const char* text) { Set(text); }

  // The text; never null ("" when there is none).
  const char* GetString() const {
    if (shared_) return shared_.get();
    if constexpr (kInline > 0) return inline_.data();
    return "";
  }
  // Safe when text points into this string's own text.
  void Set(const char* text) {
    const size_t length = text ? strlen(text) : 0;
    if constexpr (kInline > 0) {
      if (length < kInline) {
        memmove(inline_.data(), length ? text : "", length + 1);
        shared_.reset();
        return;
      }
    }
    if (length == 0) {
      shared_.reset();
      return;
    }
    // One allocation for the count and the text.
    std::shared_ptr<char[]> made = std::make_shared_for_overwrite<char[]>(length + 1);
    memcpy(made.get(), text, length + 1);
    shared_ = std::move(made);
  }

private:
  struct None {};
  std::shared_ptr<const char[]> shared_;
  [[no_unique_address]] std::conditional_t<kInline == 0, None, std::array<char, kInline>> inline_{};
};

using QMClipSharedString = QMClipSharedStringOf<0>;
using QMClipNameString = QMClipSharedStringOf<24>;
