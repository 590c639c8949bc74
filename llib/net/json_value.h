// JSON values (RFC 8259) as the web services answer them: a tree of values read from UTF-8
// text. Reading is not recursive, so no nesting can exhaust the stack; more than
// kLJSONMaximumDepth levels, invalid UTF-8, a lone surrogate escape or anything after the
// value is refused.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "llib/gen/process_interface.h"

constexpr size_t kLJSONMaximumDepth = 256;
// GetString's buffer: 259 bytes of text and the terminator.
constexpr size_t kLJSONStringSize = 260;

class LJSONValue {
public:
  enum Type { kNull, kBool, kNumber, kString, kArray, kObject };

  // Replaces the value with the one the text holds; 0, or 2 with the place of the fault
  // told to process (the value is then null).
  LProcessResult Read(LProcessInterface& process, const char* text);

  Type GetType() const { return type_; }
  // A member's name; "" for what is no member of an object.
  const char* GetName() const { return name_.c_str(); }
  // A string's text (escapes resolved) or a number's digits as written; "" otherwise.
  const char* GetText() const { return text_.c_str(); }
  bool IsTrue() const { return type_ == kBool && truth_; }
  double GetNumber() const;

  // An object's first member of that name; null when none.
  const LJSONValue* GetChild(const char* name) const;
  // The items of an array or the members of an object, in their order.
  size_t GetCount() const { return items_.size(); }
  const LJSONValue* GetItem(size_t i) const { return i < items_.size() ? &items_[i] : nullptr; }

  // The text of a member that is a string or number, cut at 259 bytes on a character
  // boundary; empty (and false) when it is missing or of another type.
  bool GetString(const char* name, char* out) const;
  // A member that is true or false; fallback otherwise.
  bool GetBool(const char* name, bool fallback) const;

private:
  friend class LJSONReader;

  Type type_ = kNull;
  bool truth_ = false;
  std::string name_;
  std::string text_;
  std::vector<LJSONValue> items_;
};

// The root of a document, empty (null) until read.
class LJSONDocument : public LJSONValue {};
