// QMSerializable: the interface of every project object that has a record
// (one line of URL-query text) in the project file.
#pragma once

#include "llib/gen/string_long.h"

class QMSerializable {
public:
  // Replaces the text with the object's record.
  virtual void Marshal(LStringLongTemplate<char>& text) const = 0;
  // Reads the object's fields from a record; 0.
  virtual int Unmarshal(const char* text) = 0;
  virtual ~QMSerializable() = default;
};
