/*
 * Keeps a per-thread stack of open sequence numbers; a scope whose number is already there pushes
 * nothing and so pops nothing.
 */
#include "engine/sequence_opening_scope.h"

#include <algorithm>
#include <vector>

namespace {
thread_local std::vector<uint32_t> tOpening;
}  // namespace

QMSequenceOpeningScope::QMSequenceOpeningScope(uint32_t sequence)
    : sequence_(sequence), nested_(std::find(tOpening.begin(), tOpening.end(), sequence) != tOpening.end()) {
  if (!nested_) tOpening.push_back(sequence_);
}

QMSequenceOpeningScope::~QMSequenceOpeningScope() {
  if (!nested_) tOpening.pop_back();
}
