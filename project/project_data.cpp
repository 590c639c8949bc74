#include "project/project_data.h"

#include "project/text_values.h"

namespace {

// Appends a clone of every item in constant time per item.
template <class T>
void AppendClones(LList<T>& destination, const LList<T>& source) {
  LListIterator<T> last;
  for (LListIterator<T> at(destination); at.IsValid(); at.Next()) last = at;
  for (const T& item : source) {
    T* clone = item.Clone();
    destination.AddAfter(clone, last);
    last.Set(clone);
  }
}

}  // namespace

QMProjectData::QMProjectData() : name("Untitled") {}

QMProjectData::QMProjectData(const QMProjectData& other)
    : LListable(), name(other.name), selectedSequence(other.selectedSequence), currentBin(other.currentBin) {}

void QMProjectData::AppendClonesOf(const QMProjectData& other) {
  AppendClones(clips, other.clips);
  AppendClones(bins, other.bins);
}

void QMProjectData::DeleteAllClips() {
  clips.Clear();
  selectedSequence = 0;
}

void QMProjectData::SetActionName(const char* caption) {
  QMSetName(actionName_, caption);
}
