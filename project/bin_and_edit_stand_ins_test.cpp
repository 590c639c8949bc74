// Stand-ins, for this folder's tests, of the project operations that the document's own
// steps call and that come with the bins and the edit operations: the default bins, a new
// sequence and the recomputing of sequence durations. They make test bins and sequences
// (project_test_support.h) and go when the real operations are built.
#include "llib/gen/formatter.h"
#include "project/project.h"
#include "project/project_test_support.h"

uint32_t QMProject::CreateDefaultBin(int clipType) {
  const char* name = nullptr;
  int binType = clipType;
  switch (clipType) {
    case kQMClipBlank: case kQMClipText: case kQMClipImage: name = "Images"; binType = kQMClipImage; break;
    case kQMClipVideo: name = "Video Files"; break;
    case kQMClipSound: name = "Audio Files"; break;
    case kQMClipSequence: name = "Sequences"; break;
    default: return 0;
  }
  auto* bin = new qmtest::TestFolder(name, binType);
  GetCurrentData()->bins.AddTop(bin);
  return bin->handle;
}

uint32_t QMProject::GetDefaultBin(int clipType) const {
  if (clipType == kQMClipBlank || clipType == kQMClipText) clipType = kQMClipImage;
  for (const QMFolder& bin : GetCurrentData()->bins) {
    if (static_cast<const qmtest::TestFolder&>(bin).type == clipType) return bin.handle;
  }
  return 0;
}

QMSequence* QMProject::AddSequence() {
  auto* sequence = new qmtest::TestSequence;
  uint32_t bin = GetDefaultBin(kQMClipSequence);
  sequence->SetFolder(bin ? bin : CreateDefaultBin(kQMClipSequence));
  char name[260];
  tplsnprintf(name, sizeof name, "Sequence %i", int(GetSequenceCount()) + 1);
  sequence->SetName(name);
  GetCurrentData()->clips.AddBottom(sequence);
  SetSelectedSequence(sequence->handle);
  return sequence;
}

void QMProject::UpdateAllSequenceDurations() {
  for (QMClip& clip : GetCurrentData()->clips) {
    if (clip.GetType() == kQMClipSequence) ++static_cast<qmtest::TestSequence&>(clip).durationUpdates;
  }
}
