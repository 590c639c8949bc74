// QMCollisionDescriptor: where a clip being resized runs into a neighbour and by how much,
// collected while the resize pushes neighbours aside. The resize fills both values.
#pragma once

#include <cstdint>

#include "llib/gen/owning_list.h"

struct QMCollisionDescriptor : LListable {
  int32_t position;  // ms
  int32_t overlap;   // ms
};
