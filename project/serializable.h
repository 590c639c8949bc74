// QMSerializable: an object of the project that has a record in the project file (clips,
// bins, tracks, track clips, groups, transitions). Marshal replaces a string with the
// object's record, one line of URL query text; Unmarshal reads such a line, takes each
// field it knows (every field has a default), ignores the rest and returns 0.
#pragma once

#include "llib/gen/string_long.h"

class QMSerializable {
public:
  virtual ~QMSerializable() = default;
  virtual void Marshal(LStringLongTemplate<char>& record) const = 0;
  virtual int Unmarshal(const char* record) = 0;
};
