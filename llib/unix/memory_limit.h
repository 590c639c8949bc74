// The process's data-size limit, the figure by which the library decides whether a
// large job (loading a whole XML file, encoding with several threads, keeping a cache)
// may have the memory it needs.
#pragma once

#include <cstdint>

// The soft limit of the data segment (RLIMIT_DATA) in bytes; 0xFFFFFFFF when there is
// none, when it is 4 GiB or more, or when it cannot be read.
uint32_t LMemoryGetFreeHeapSize();
