// The gap arithmetic that moves, cuts and deletes share: which stretches of a sequence an
// edit newly left empty, and closing a list of them so that everything later slides
// earlier while linked partners and grouped clips stay aligned.
#pragma once

#include "llib/gen/owning_list.h"
#include "project/sequence.h"

// The parts of the after-gaps that were not gaps before, in the after list's order.
void GetNewGaps(const LList<QMSequenceGapDescriptor>& before, const LList<QMSequenceGapDescriptor>& after,
                LList<QMSequenceGapDescriptor>& out);

// Closes the gaps, given in time order. A gap whose following clips are linked to, or
// grouped with, clips before it stays open, so those pairs keep their alignment.
void CloseGaps(QMSequence& sequence, const LList<QMSequenceGapDescriptor>& gaps);
