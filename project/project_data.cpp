/*
 * Copying a snapshot takes two steps: the copy constructor carries over the name and the two
 * selection handles, and AppendClonesOf then brings the clips and bins those handles name. Until
 * the second step they name nothing in the copy.
 */
#include "project/project_data.h"

#include "project/text_values.h"

namespace {

// Appends a clone of every item, in constant time per item.
template <class List>
void AppendClones(List& destination, const List& source) {
  for (const auto& item : source) destination.AddBottom(item.Clone());
}

}  // namespace

QMProjectData::QMProjectData() : name("Untitled") {}

QMProjectData::QMProjectData(const QMProjectData& other)
    : LListable(), name(other.name), selectedSequence(other.selectedSequence), currentBin(other.currentBin) {}

void QMProjectData::AppendClonesOf(const QMProjectData& other) {
  clips.AppendClonesOf(other.clips);
  AppendClones(bins, other.bins);
}

void QMProjectData::DeleteAllClips() {
  clips.Clear();
  // The handle would otherwise still name a sequence that Clear has just deleted.
  selectedSequence = 0;
}

void QMProjectData::SetActionName(const char* caption) {
  QMSetName(actionName_, caption);
}
