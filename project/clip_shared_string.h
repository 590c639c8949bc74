// QMClipSharedString: a clip's text field (name, note, media path) that copies share: it
// never changes once made, and setting it makes a new one. The undo steps, the previews'
// and the engine's copies of a project clone every clip, and the text then costs a count,
// not an allocation; thousands of bin entries of one file hold its path once. Copies may
// live on other threads: the count is atomic and the text is never written.
#pragma once

#include <memory>

class QMClipSharedString {
public:
  QMClipSharedString() = default;
  // Null and "" hold nothing.
  explicit QMClipSharedString(const char* text) { Set(text); }

  // The text; never null ("" when there is none).
  const char* GetString() const { return text_ ? text_.get() : ""; }
  // Safe when text points into this string's own text.
  void Set(const char* text);

private:
  std::shared_ptr<const char[]> text_;
};
