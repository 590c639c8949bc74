// Phase unwrapping across entries: every step of more than pi between neighbours is
// taken back by a whole turn, as numpy's unwrap does.
#pragma once

#include "llib/gen/arrays.h"

void UnwrapPhase(LArray<double>& phases, LArray<double>& unwrapped, int count);
