// Private to platform/paint: what a file's header claims, judged before a library that
// takes memory at the header's word reads it. Files of other kinds pass.
#pragma once

#include <cstdint>

#include "platform/paint/image_file.h"

namespace platform::paint {

// A PNG's chunks, up to its end chunk, all lie within the file: the PNG library takes
// memory for the length a chunk claims before it reads it, up to 2 GiB for a few bytes.
bool PngChunksFitTheFile(ImageByteSource& source);

// A TIFF's first picture is read in strips or tiles of at most limit bytes: the TIFF
// library takes memory for one of them at once, whatever its samples per pixel and bits
// per sample claim (65535 samples of 8 bits in a 300-byte file).
bool TiffPartsFitTheLimit(ImageByteSource& source, uint64_t limit);

}  // namespace platform::paint
