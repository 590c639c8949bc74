// Counts read from a project record ("numstops", "fonts", "formats"...) say how many
// numbered fields follow. A record cannot describe more entries than it has fields, so a
// damaged count is held to that number instead of making the reader build millions of
// empty entries.
#pragma once

#include "llib/gen/hash_table.h"

inline int QMClampRecordCount(const LHashTable& fields, int count) {
  if (count <= 0) return 0;
  int present = 0;
  for (LHashTable::ConstIterator at(fields); at.IsValid() && present < count; at.Next()) ++present;
  return present;
}
