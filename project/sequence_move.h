// Moving the selected clips of a sequence by a time offset and a number of track rows as
// one edit: with ripple the clips are inserted at the target and the gaps they leave are
// closed (gaps inside the moved block stay); without it they overwrite what is there.
// The caller has opened the undo step.
#pragma once

#include "project/project.h"
#include "project/sequence.h"

// The row shifts that keep every selected clip on or below the first track of its kind.
void GetMoveRowShifts(const QMSequence& sequence, int rows, int& videoShift, int& audioShift);

// False, the sequence as it was, when the clips cannot be put at the target.
bool MoveSelectedClips(QMProject& project, QMSequence& sequence, int offset, int rows, bool ripple);
