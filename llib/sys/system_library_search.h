// Where the dynamic loader would find a system library by its soname ("libssl.so.3"): the
// folders of LD_LIBRARY_PATH, then the system's library folders of this architecture.
// Only looks: nothing is loaded.
#pragma once

#include "llib/unix/file.h"

bool LFindSystemLibrary(const char* soname, LFilePathBuffer& out);
