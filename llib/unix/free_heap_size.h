// How much memory the process may still take for its data, from the data-size
// limit: encoders and decoders decide by it whether they may run many threads.
#pragma once

#include <cstdint>

// The data-size limit in bytes; all ones when unlimited or unknown.
uint64_t LMemoryGetFreeHeapSize();
