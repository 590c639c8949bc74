// The names of the files of a VOB series: the authoring's name mask ("VOB_VOBMask", such
// as "VTS_%02d_%d.VOB") formatted with the title-set number and the file part. The mask
// comes from the settings, so it is read as a pattern, never handed to printf: only
// integer conversions (d, i, u, x, X with flags, width and precision) and "%%" are
// taken, each conversion takes the next number, and the result must be a plain name.
#pragma once

#include <initializer_list>

#include "llib/unix/file.h"

// False (out empty) for a conversion of another kind, more conversions than numbers, a
// width or precision above 32, or a result that is empty, "." or "..", holds a path
// separator or does not fit.
bool LFormatVOBFileName(LFilePathBuffer& out, const char* mask, std::initializer_list<int> numbers);
