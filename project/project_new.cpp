// A new project's content: the default bins and the first sequence.
#include "project/project.h"

QMProject::QMProject(bool withDefaults) : QMProject() {
  if (withDefaults) InitFirstData();
}

QMSequence* QMProject::InitFirstData() {
  StartWithEmptySnapshot();
  for (int type : {kQMClipSequence, kQMClipVideo, kQMClipSound, kQMClipImage}) CreateDefaultBin(type);
  current_->currentBin = GetDefaultBin(kQMClipVideo);
  QMSequence* sequence = AddSequence();
  dirty_ = false;
  return sequence;
}
