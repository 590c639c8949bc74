/*
 * Moves clips and bins into a target bin, and picks the audio track for a restored sound.
 * QMMoveItemsToBin sorts the items into clips and bins, moves the clips first and then the bins. A
 * refused item is skipped and the others go on, so one result can report both a move and a
 * failure.
 */
#include "project/bin_move.h"

#include <strings.h>

#include <algorithm>
#include <vector>

#include "project/folder.h"
#include "project/project_data.h"
#include "project/sequence.h"
#include "project/track.h"

namespace {

// The kind a bin holds for a clip: blank and text clips go with images.
int BinKind(const QMClip& clip) {
  const int type = clip.GetType();
  return type == kQMClipBlank || type == kQMClipText ? kQMClipImage : type;
}

// A target of type 0 takes every kind; otherwise a text clip, for example, fits only a bin for
// images.
bool Fits(const QMProject& project, const QMClip& clip, uint32_t target) {
  const int type = project.GetClipTypeForBin(target);
  return type == 0 || type == BinKind(clip);
}

// A video's sound is kept with the sounds, whichever bin shows its video.
bool IsVideoSound(const QMProject& project, const QMClip& clip) {
  const QMClip* linked = project.GetProjectClip(clip.GetLinkedClip());
  return clip.GetType() == kQMClipSound && linked && linked->GetType() == kQMClipVideo;
}

bool HoldsBins(const QMProject& project, uint32_t bin) {
  for (const QMFolder& each : project.GetCurrentData()->bins) {
    if (each.parent == bin) return true;
  }
  return false;
}

bool HasBinNamed(const QMProject& project, uint32_t parent, const char* name) {
  for (const QMFolder& each : project.GetCurrentData()->bins) {
    // Case is ignored, so "Music" and "music" clash.
    if (each.parent == parent && strcasecmp(each.GetName(), name) == 0) return true;
  }
  return false;
}

void MoveClip(QMProject& project, QMClip& clip, uint32_t target) {
  char name[260];
  project.GetUniqueClipName(clip.GetName(), name, target);
  clip.SetName(name);
  clip.SetFolder(target);
  // A sound moves alone. Any other clip sends its linked sound to the default sound bin, not to
  // the target; without such a bin the sound stays where it is.
  if (clip.GetType() == kQMClipSound) return;
  QMClip* linked = project.GetProjectClip(clip.GetLinkedClip());
  const uint32_t sounds = project.GetDefaultBin(kQMClipSound);
  if (linked && linked->GetType() == kQMClipSound && sounds != 0) linked->SetFolder(sounds);
}

}  // namespace

uint32_t QMAudioTrackForRestoredSound(QMSequence& sequence, uint32_t videoTrack) {
  const QMTrack* track = sequence.GetTrack(videoTrack);
  if (!track || track->type != kQMTrackVideo) return 0;
  const int index = sequence.GetTrackIndex(videoTrack, kQMTrackVideo);
  const int audio = sequence.GetTrackCount(kQMTrackAudio);
  if (audio == 0) return 0;
  // The audio track at the video track's index, or the last one when there are fewer: index 3 with
  // two audio tracks gives index 1.
  return sequence.GetTrackAtIndex(unsigned(std::min(index, audio - 1)), kQMTrackAudio, false);
}

// True when the target is a sub-bin and the items include another bin, the case in which the move
// empties that bin and deletes it.
bool QMBinMoveTakesFolderContents(const QMProject& project, const QMHandleList& items, uint32_t target) {
  const QMFolder* bin = project.GetFolder(target);
  if (!bin || bin->parent == 0) return false;
  for (const QMHandle& item : items) {
    if (item.handle != target && project.GetFolder(item.handle) != nullptr) return true;
  }
  return false;
}

QMBinMoveResult QMMoveItemsToBin(QMProject& project, const QMHandleList& items, uint32_t target) {
  QMBinMoveResult result;
  const QMFolder* into = project.GetFolder(target);
  if (!into) return result;
  const bool intoSubBin = into->parent != 0;
  std::vector<uint32_t> clips, bins;
  for (const QMHandle& item : items) {
    if (project.GetFolder(item.handle)) {
      bins.push_back(item.handle);
    } else if (const QMClip* clip = project.GetProjectClip(item.handle)) {
      // A clip whose own bin is also among the items is left to that bin, so it moves or stays
      // with it.
      if (clip->GetFolder() != target && !items.DoesExist(clip->GetFolder())) clips.push_back(item.handle);
    }
  }
  for (uint32_t handle : clips) {
    QMClip& clip = *project.GetProjectClip(handle);
    if (!Fits(project, clip, target)) {
      result.typeFailure = true;
      continue;
    }
    MoveClip(project, clip, target);
    result.moved = true;
  }
  for (uint32_t handle : bins) {
    QMFolder* bin = project.GetFolder(handle);
    // These cases are passed over without a failure flag. They include the target itself, its
    // parent, and a bin that holds other bins.
    if (!bin || handle == target || bin->parent == target || into->parent == handle || HoldsBins(project, handle))
      continue;
    QMHandleList inside;
    project.GetFolderClips(handle, inside);
    bool fits = true;
    for (const QMHandle& each : inside) {
      const QMClip* clip = project.GetProjectClip(each.handle);
      // Sounds of videos do not count, as they are not moved to the target. The whole bin is
      // checked before anything moves, so a refusal leaves it as it was.
      if (clip && !IsVideoSound(project, *clip) && !Fits(project, *clip, target)) fits = false;
    }
    if (!fits) {
      result.typeFailure = true;
      continue;
    }
    if (HasBinNamed(project, target, bin->GetName())) {
      result.nameFailure = true;
      continue;
    }
    // A sub-bin takes the clips and the emptied bin is deleted; a top-level bin takes the bin
    // itself, whose clips keep their folder.
    if (intoSubBin) {
      for (const QMHandle& each : inside) {
        QMClip* clip = project.GetProjectClip(each.handle);
        if (clip && !IsVideoSound(project, *clip)) MoveClip(project, *clip, target);
      }
      project.DeleteFolder(handle);
    } else {
      bin->parent = target;
      bin->open = true;
    }
    result.moved = true;
  }
  return result;
}
