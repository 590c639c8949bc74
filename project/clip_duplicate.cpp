/*
 * Clones a project clip, and its linked partner if it has one, into new clips with fresh handles
 * that the caller's pointers own. SaveClipAsNewClip first finds the source and the partner, then
 * clones through Fresh, gives both the same region and links them to each other. Fresh hands a
 * cloned sequence to MakeSequenceIndependent, which renames what is inside it and redirects the
 * inner references. The lookups come before any cloning, so a failed one leaves both results as
 * they were.
 */
#include "project/clip_duplicate.h"

#include <map>

#include "project/sequence.h"

void MakeSequenceIndependent(QMSequence& sequence) {
  sequence.SetChanged(true);
  sequence.GetEffectChain().speed = 1.0;
  sequence.selection.Clear();
  // Maps old clip handles to new ones. The first pass covers all tracks before the second reads
  // the map, since a link may point to a clip in a later track.
  std::map<uint32_t, uint32_t> renamed;
  // The project file finds a subtitle's sequence by this handle.
  sequence.subtitleTrack.handle = QMHandle::New();
  for (QMTrack& track : sequence.tracks) {
    track.handle = QMHandle::New();
    for (QMTrackClip& clip : track.clips) {
      uint32_t fresh = QMHandle::New();
      renamed[clip.handle] = fresh;
      clip.handle = fresh;
    }
  }
  for (QMTrack& track : sequence.tracks) {
    for (QMTrackClip& clip : track.clips) {
      auto linked = renamed.find(clip.GetLinkedClip());
      // If 7 became 31 and its partner 12 became 32, clip 31 now links to 32 and clip 32 to 31. A
      // handle not in the map becomes 0.
      clip.SetLinkedClip(linked == renamed.end() ? 0 : linked->second);
    }
    for (QMTransitionBase& transition : track.transitions) {
      transition.handle = QMHandle::New();
      auto a = renamed.find(transition.hclipa);
      auto b = renamed.find(transition.hclipb);
      transition.hclipa = a == renamed.end() ? 0 : a->second;
      transition.hclipb = b == renamed.end() ? 0 : b->second;
      // The clip refers back to its transition and must follow the new handle. The search by the
      // new hclipa works because the first pass has already renamed the clips.
      if (QMTrackClip* first = track.GetClip(transition.hclipa)) first->transition = transition.handle;
    }
  }
  for (QMGroup& group : sequence.groups) {
    for (QMHandle& member : group.members) {
      auto fresh = renamed.find(member.handle);
      member.handle = fresh == renamed.end() ? 0 : fresh->second;
    }
  }
  sequence.currentTrack = 0;
}

namespace {

QMClip* Fresh(const QMProject& project, const QMClip& source, uint32_t bin) {
  QMClip* clone = source.Clone();
  clone->handle = QMHandle::New();
  // Corrected for each clone's own type, so a clip and its partner may end up in different
  // folders.
  uint32_t target = bin;
  project.CorrectFolderToAddTo(target, clone->GetType());
  clone->SetFolder(target);
  if (clone->GetType() == kQMClipSequence) MakeSequenceIndependent(*static_cast<QMSequence*>(clone));
  return clone;
}

}  // namespace

void SaveClipAsNewClip(const QMProject& project, const QMClip* clip, LPtr<QMClip>& newClip, LPtr<QMClip>& newLinked,
                       int in, int out, uint32_t bin, const QMSequence* sequence,
                       const QMSequenceCopyInsertObject* set) {
  if (!clip) return;
  const QMClip* source = clip;
  const QMClip* partner = nullptr;
  // A track clip brings its own in and out points; the in and out arguments are not used on this
  // path.
  if (clip->GetType() == kQMClipTrackClip) {
    const auto* placed = static_cast<const QMTrackClip*>(clip);
    source = project.GetProjectClip(placed->shownClip);
    if (!source) return;
    if (placed->GetLinkedClip() != 0) {
      const QMTrackClip* linked = sequence ? sequence->GetTrackClip(placed->GetLinkedClip()) : nullptr;
      if (!linked && set) {
        for (const QMSequenceCopyInsertItem& item : set->items) {
          if (item.trackClip && item.trackClip->handle == placed->GetLinkedClip()) linked = item.trackClip.Get();
        }
      }
      if (!linked) return;
      partner = project.GetProjectClip(linked->shownClip);
      if (!partner) return;
    }
    LPtr<QMClip> made(Fresh(project, *source, bin));
    made->SetSourceIn(placed->GetIn(false));
    made->SetSourceOut(placed->GetOut(false));
    if (partner) {
      LPtr<QMClip> other(Fresh(project, *partner, bin));
      other->SetSourceIn(made->GetIn(false));
      other->SetSourceOut(made->GetOut(false));
      made->LinkClip(other.Get());
      other->LinkClip(made.Get());
      newLinked = other.Detach();
    }
    newClip = made.Detach();
    return;
  }
  if (clip->GetLinkedClip() != 0) {
    partner = project.GetProjectClip(clip->GetLinkedClip());
    if (!partner) return;
  }
  LPtr<QMClip> made(Fresh(project, *source, bin));
  made->SetIn(in);
  made->SetOut(out);
  if (partner) {
    LPtr<QMClip> other(Fresh(project, *partner, bin));
    other->SetIn(in);
    other->SetOut(out);
    made->LinkClip(other.Get());
    other->LinkClip(made.Get());
    newLinked = other.Detach();
  }
  newClip = made.Detach();
}
