/*
 * Lays a list of clips end to end on one track of the current sequence, moving the insertion time
 * on past each clip that was placed.
 */
#include "app/main_dialog_handlers.h"

#include <vector>

#include "project/sequence.h"

void QMMainDialogHandlers::EvDropClipsToTrack(QMProject& project, uint32_t track, int time,
                                              const QMHandleList& clips) {
  QMSequence* sequence = project.GetSequence();
  if (sequence == nullptr || sequence->GetTrack(track) == nullptr)
    return;
  std::vector<uint32_t> order;
  // Inserting at the front turns the newest-first list round: 3, 2, 1 becomes 1, 2, 3.
  for (const QMHandle& node : clips) order.insert(order.begin(), node.handle);
  int at = time < 0 ? 0 : time;
  for (uint32_t handle : order) {
    const QMClip* clip = project.GetProjectClip(handle);
    // A video's own sound goes with the video, not on its own.
    if (clip == nullptr || (clip->GetType() == kQMClipSound && clips.DoesExist(clip->GetLinkedClip())) ||
        sequence->AddClipToTrack(*clip, track, at) == 0)
      continue;
    // Reached only for a placed clip, so a skipped one leaves no gap.
    at += clip->GetDuration(true);
  }
  sequence->UpdateDuration(false);
}
