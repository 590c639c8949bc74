// New project clips made from a clip (or a track clip) over a region: clones with new
// handles, not yet in the project, with the linked partner cloned alongside. A cloned
// sequence is made independent: new handles for its tracks, clips and transitions.
#pragma once

#include <cstdint>

#include "llib/gen/owning_ptr.h"
#include "project/clip.h"
#include "project/project.h"
#include "project/sequence_copy_insert.h"

// The clone over in..out (timeline ms) into newClip, its partner's into newLinked, both
// in the given bin corrected for their types. A track clip stands for its project clip;
// its partner is looked for in the sequence, then in the set. Nothing on a missing clip
// or partner.
void SaveClipAsNewClip(const QMProject& project, const QMClip* clip, LPtr<QMClip>& newClip, LPtr<QMClip>& newLinked,
                       int in, int out, uint32_t bin, const QMSequence* sequence,
                       const QMSequenceCopyInsertObject* set);

// New handles for the tracks, track clips (linked pairs kept) and transitions of a clone.
void MakeSequenceIndependent(QMSequence& sequence);
