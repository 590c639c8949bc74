// Moving a large block between memory and an open file as a long operation: pieces of
// 10240 bytes, a stop request honoured before each and the progress reported after each.
#pragma once

#include <cstddef>

#include "llib/gen/process_interface.h"
#include "llib/unix/file_ref.h"

// 0 when all n bytes were moved, 1 when stopped, 2 on a short read or write.
LProcessResult LProcessFileRead(LProcessInterface& process, LReadFileRef& file, void* buffer, size_t n);
LProcessResult LProcessFileWrite(LProcessInterface& process, LWriteFileRef& file, const void* data, size_t n);
