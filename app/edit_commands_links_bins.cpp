// The links between a timeline video clip and its sound (restored, cut), finding a
// timeline clip's source in the bins, moving clips and bins between bins, and renaming a
// sequence from its tab.
#include "app/edit_commands.h"
#include "llib/gen/small_map.h"
#include "project/bin_move.h"
#include "project/clip_sound.h"
#include "project/group.h"
#include "project/track_clip.h"
#include "ui/move_to_bin_menu.h"

// Handles commands on the ties between clips, their partners and their bins. The edits first
// prepare an undo step, then look objects up by handle, change both sides of a link or the folder,
// and tell the host what to refresh. Restoring a sound uses the source's linked sound or makes a
// new sound clip from the same file, then places it beside the video. The bin moves go from a menu
// number to a bin and share one routine that asks, moves and warns.
void QMEditCommands::EvTrackClipRestoreLinkedAudio(uint32_t trackClip) {
  // Comes before the lookups because it may replace the sequence. The quiet returns below
  // therefore leave a step behind.
  PrepareUndo("Restore Linked Audio");
  QMProject& project = Project();
  QMSequence& sequence = Sequence();
  const QMTrackClip* placed = sequence.GetTrackClip(trackClip);
  if (!placed) return;
  const QMClip* source = project.GetProjectClip(placed->shownClip);
  if (!source) return;
  const uint32_t track = QMAudioTrackForRestoredSound(sequence, sequence.GetTrackForClip(trackClip));
  // Checked before a sound clip is made, so a missing audio track leaves the project's clips as
  // they were.
  if (track == 0) return;
  const QMClip* sound = nullptr;
  if (source->GetLinkedClip() != 0) {
    sound = project.GetProjectClip(source->GetLinkedClip());
    // A link whose target is gone ends here; a new sound is made only for a source without a link.
    if (!sound) return;
  } else {
    // The cast below relies on this test, and only a file has a path the new sound can share.
    if (!source->IsClipFile()) return;
    auto* made = new QMClipSound;
    made->SetFilePath(static_cast<const QMClipFile*>(source)->GetFilePath());
    made->SetSourceDuration(source->GetMaxDuration(false));
    made->SetSourceIn(source->GetIn(false));
    made->SetSourceOut(source->GetOut(false));
    made->SetName(source->GetName());
    made->GetEffectChain().speed = source->GetEffectChain().speed;
    uint32_t bin = project.GetDefaultBin(kQMClipSound);
    if (bin == 0) bin = project.CreateDefaultBin(kQMClipSound);
    made->SetFolder(bin);
    project.AddClip(made);
    project.GetCurrentData()->currentBin = bin;
    sound = made;
  }
  auto* restored = new QMTrackClip(*sound, placed->offset);
  // The trim and speed come from the placed video, not from the sound's source, so both cover the
  // same stretch.
  restored->SetSourceIn(placed->GetIn(false));
  restored->SetSourceOut(placed->GetOut(false));
  restored->GetEffectChain().speed = placed->GetEffectChain().speed;
  restored->LinkClip(placed);
  const uint32_t handle = restored->handle;
  if (QMGroup* group = sequence.GetGroupForTrackClip(trackClip)) group->AddClip(handle);
  sequence.GetTrack(track)->AddClipOrdered(restored);
  // The other half of the link. The clip is fetched again because placed is a pointer to const.
  sequence.GetTrackClip(trackClip)->LinkClip(restored);
  QMHandleList alone;
  alone.AddHandle(handle);
  // Only the new sound is listed, so it keeps its place and what lies under it on the track gives
  // way.
  project.ResolveTrackClipConflicts(alone, &sequence);
  sequence.selection.Clear();
  sequence.SelectClipAndGroup(project, handle);
  Views().ReloadViewData();
  host_.AutoSave();
  EvTrackClipSelection(handle);
}

void QMEditCommands::EvSelectedTrackClipUnlink() {
  PrepareUndo("Unlink Clip(s)");
  QMSequence& sequence = Sequence();
  QMTrackClip* clip = sequence.GetTrackClip(sequence.GetMainSelection());
  if (!clip) return;
  QMTrackClip* partner = sequence.GetTrackClip(clip->GetLinkedClip());
  if (!partner) return;
  clip->SetLinkedClip(0);
  partner->SetLinkedClip(0);
  // Only the partner is deselected; the main clip stays selected for whatever comes next.
  sequence.DeselectClip(partner->handle);
  host_.AutoSave();
  const uint32_t previewed = host_.GetClipPreviewClip();
  if (previewed != 0 && (previewed == clip->handle || previewed == partner->handle)) host_.ReloadPreview(false);
  Navigation().UiUpdateSequence();
}

void QMEditCommands::EvGoToOriginalClip() {
  const QMTrackClip* clip = Sequence().GetTrackClip(Sequence().GetMainSelection());
  if (!clip) return;
  const QMClip* source = Project().GetProjectClip(clip->shownClip);
  if (!source) return;
  if (source->GetType() == kQMClipSound) {
    // A sound whose video can't be found is shown in the bins itself.
    if (const QMClip* video = Project().GetProjectClip(source->GetLinkedClip())) source = video;
  }
  host_.SelectInBins(source->handle);
  host_.FocusBins();
}

void QMEditCommands::CmMoveToFolder(int command) {
  if (command < int(kQMMoveToBinFirstId) || command > int(kQMMoveToBinEndId)) return;
  QMHandleList items;
  host_.GetBinsSelection(items);
  if (items.IsEmpty()) return;
  LMap<unsigned, unsigned> map;
  // Rebuilt from the current selection to turn the number back into a bin. A number without an
  // entry gives 0 and does nothing.
  QMGetMoveToBinMap(map, Project(), items);
  const unsigned bin = map.GetValue(unsigned(command), 0u);
  if (bin != 0 && Project().GetFolder(bin)) MoveToFolder(bin, nullptr);
}

// moved may be null and is only ever set to true, so the caller has to start it at false.
void QMEditCommands::MoveToFolder(uint32_t bin, bool* moved) {
  QMHandleList items;
  host_.GetBinsSelection(items);
  if (items.IsEmpty() || !Project().GetFolder(bin)) return;
  // Asked before the undo step is prepared, so declining leaves none.
  if (QMBinMoveTakesFolderContents(Project(), items, bin) &&
      !host_.AskYesNo("Folders can not have sub-folders. Do you want to move the clips inside of the folder that you "
                      "are dragging into the other folder instead?",
                      "Move Clips", "Move", "Don't Move"))
    return;
  PrepareUndo("Move Clip(s)");
  const QMBinMoveResult result = QMMoveItemsToBin(Project(), items, bin);
  if (moved && result.moved) *moved = true;
  // The move has already happened for the items that could go. If both kinds of failure occur,
  // only the one about types is told.
  if (result.typeFailure) {
    host_.ShowWarning("One or more of the clips that you tried to move couldn't be moved because the destination bin "
                      "is not of the right type to hold this clip.",
                      "Couldn't Move Items");
  } else if (result.nameFailure) {
    host_.ShowWarning("One or more of the folders that you tried to move couldn't be moved because there is a folder "
                      "with the same name in the destination bin.",
                      "Couldn't Move Folder");
  }
  host_.BinsChangeApply();
}

void QMEditCommands::EvRightClickRenameSequence() {
  if (const uint32_t sequence = host_.GetRightClickedSequence()) host_.RenameInBins(sequence);
}
