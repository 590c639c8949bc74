// The project's sequences as the editing commands add them: a new sequence, from the
// Sequence menu or the sequence tabs' new-sequence tab, as one undo step.
#include "app/edit_commands.h"
#include "llib/sys/product_usage_counters.h"
#include "project/sequence.h"

void QMEditCommands::CmAddNewSequence() {
  QMAppUsageImportClipType(kQMClipSequence);
  PrepareUndo("Create Sequence");
  QMProject& project = Project();
  QMSequence* sequence = project.AddSequence();
  if (!sequence) return;
  project.SetSelectedSequence(sequence->handle);
  for (int type : {kQMTrackVideo, kQMTrackAudio}) {
    if (QMTrack* track = sequence->GetTrack(sequence->GetTrackAtIndex(0, type, false)))
      track->collapsed[track->GetCurrentTab()] = false;
  }
  host_.AutoSave();
  host_.BinsChangeApply();
  host_.RebuildSequenceTabs();
  host_.UpdateGUI();
}
