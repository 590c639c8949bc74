// Surveys of a sequence for the local usage counters: its sizes, and the effect,
// transition and clip types it uses (nested sequences included).
#pragma once

#include "llib/gen/qm_vector.h"
#include "project/project.h"
#include "project/sequence.h"

// For every track clip in track and clip order: its clip's type, its transition's type and
// each effect's type; a nested sequence follows its track clip, depth first. Clips that are
// gone are skipped, and a sequence is never entered again inside itself.
void QMGetObjectTypes(const QMProject& project, const QMSequence& sequence, QMVector<int>& effects,
                      QMVector<int>& transitions, QMVector<int>& clipTypes);

// One element of each list picked by its own random number modulo the list's length, 0 for an empty one.
void QMPickObjectTypes(const QMVector<int>& effects, const QMVector<int>& transitions,
                       const QMVector<int>& clipTypes, const unsigned random[3], int& effect, int& transition,
                       int& clipType);

struct QMSequenceSizes {
  int videoTracks = 0;
  int soundTracks = 0;
  int trackClips = 0;
  int transitions = 0;
  int duration = 0;
};
QMSequenceSizes QMGetSequenceSizes(const QMSequence& sequence);
// The sizes as running maxima of the usage counters.
void QMReportSequenceSizes(const QMSequenceSizes& sizes);
