/*
 * Builds sets of track clips, from project clips or from a sequence's selection, and puts them
 * into a sequence at a time. An insertion first checks that each clip may go in, then settles the
 * first picture and sound track, makes room where the mode asks for it, and adds clones of the
 * set's clips. Links and transitions follow in a second pass, once every clone has its handle.
 * Conflict resolving, selection and the dropping of dead handles come last, because they need the
 * clips in place. The set itself is only read, so it can be pasted again.
 */
#include "project/sequence_insert.h"

#include <algorithm>
#include <map>
#include <vector>

#include "llib/effects/transition_catalogue.h"
#include "project/folder.h"
#include "project/sequence_split.h"

namespace {

// One hook serves the whole program. It is made on first use and stays empty until
// SetTrackClipDeleteHook fills it.
QMTrackClipDeleteHook& Hook() {
  static QMTrackClipDeleteHook hook;
  return hook;
}

int TrackTypeOf(const QMSequenceCopyInsertItem& item) { return item.sound ? kQMTrackAudio : kQMTrackVideo; }

// The track an item lands on without making one; 0 when there is none.
uint32_t ExistingTarget(QMSequence& sequence, const QMSequenceCopyInsertItem& item, int video, int audio) {
  // The set counts tracks from its own first one: with audio at 1, an item with trackIndex 2 lands
  // on audio track 3. A negative first means that no track is known for the kind.
  int first = item.sound ? audio : video;
  if (first < 0) return 0;
  return sequence.GetTrackAtIndex(unsigned(first + item.trackIndex), TrackTypeOf(item), false);
}

}  // namespace

void SetTrackClipDeleteHook(QMTrackClipDeleteHook hook) { Hook() = std::move(hook); }

// Does nothing while no hook is set. Cutting calls it before the clip is removed, so the clip is
// still in its sequence when the hook runs.
void CallTrackClipDeleteHook(uint32_t trackClip) {
  if (Hook()) Hook()(trackClip);
}

// Adds in 64 bits and clamps to the int range: 2147483000 + 1000 gives 2147483647 and not a
// negative time.
int AddTimes(int64_t a, int64_t b) {
  int64_t sum = a + b;
  return int(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Drops every handle that no longer names a clip on a track from the selection, the groups and the
// partner links. Call it after clips are removed; otherwise those lists go on naming clips that
// are gone.
void ForgetDeletedTrackClips(QMSequence& sequence) {
  // The clips there are, gathered once (a look-up of each handle walked every track) into
  // a sorted array: a node for each of a long sequence's clips cost more than the rest.
  std::vector<uint32_t> placed;
  for (const QMTrack& track : sequence.tracks) {
    for (const QMTrackClip& clip : track.clips) placed.push_back(clip.handle);
  }
  std::sort(placed.begin(), placed.end());
  auto exists = [&placed](uint32_t handle) {
    // Handle 0 means no clip, so it never counts as there, and an entry of 0 is dropped with the
    // dead ones.
    return handle != 0 && std::binary_search(placed.begin(), placed.end(), handle);
  };
  // Next is called only for an entry that stays. After Delete the loop tests the same iterator
  // again and relies on it having moved on.
  for (LListIterator<QMHandle> at(sequence.selection); at.IsValid();) {
    if (exists(at->handle)) {
      at.Next();
    } else {
      sequence.selection.Delete(at);
    }
  }
  for (LListIterator<QMGroup> group(sequence.groups); group.IsValid();) {
    for (LListIterator<QMHandle> at(group->members); at.IsValid();) {
      if (exists(at->handle)) {
        at.Next();
      } else {
        group->members.Delete(at);
      }
    }
    // A group of one is no group.
    if (group->members.GetCount() < 2) {
      // The count is taken after the dead members went: a group of three that lost two clips goes
      // here, one that lost a single clip stays.
      sequence.groups.Delete(group);
    } else {
      group.Next();
    }
  }
  for (QMTrack& track : sequence.tracks) {
    for (QMTrackClip& clip : track.clips) {
      if (clip.GetLinkedClip() != 0 && !exists(clip.GetLinkedClip())) clip.SetLinkedClip(0);
    }
  }
}

// Decides for one clip whether the sequence may hold it. No clip, the sequence itself and a clip
// in processing state 2 are refused.
bool CanClipBeAddedToSequence(const QMProject& project, uint32_t sequence, const QMClip* clip) {
  if (!clip || clip->handle == sequence || clip->GetProcessingState() == 2) return false;
  // A track clip is judged by the clip it shows, so a copied clip whose source has left the
  // project is refused.
  if (clip->GetType() == kQMClipTrackClip) {
    const QMClip* shown = project.GetProjectClip(static_cast<const QMTrackClip*>(clip)->shownClip);
    return shown && CanClipBeAddedToSequence(project, sequence, shown);
  }
  if (clip->GetType() != kQMClipSequence) return true;
  // A sequence that already contains this one is refused, since adding it would make this one show
  // itself.
  return !project.IsSequenceNestedInSequence(sequence, clip->handle);
}

// One clip that may not be added refuses the whole folder. A folder without clips passes, as there
// is nothing to refuse.
bool CanFolderBeAddedToSequence(const QMProject& project, uint32_t sequence, const QMFolder* bin) {
  if (!bin) return false;
  QMHandleList clips;
  project.GetFolderClips(bin->handle, clips);
  for (const QMHandle& handle : clips) {
    if (!CanClipBeAddedToSequence(project, sequence, project.GetProjectClip(handle.handle))) return false;
  }
  return true;
}

// Works out the indices of the first picture and first sound track for a set; the items'
// trackIndex counts on from there. An index equal to the track count stands for a track still to
// be made. On success in a mode other than overlay, one index can still be -1 when the set was not
// copied.
bool GetTracksToPasteTo(const QMProject& project, QMSequence& sequence, const QMSequenceCopyInsertObject& set,
                        int time, QMSequenceAddClipsMode mode, uint32_t contextMenuTrack, int& video, int& audio) {
  video = audio = -1;
  const int videoCount = sequence.GetTrackCount(kQMTrackVideo);
  const int audioCount = sequence.GetTrackCount(kQMTrackAudio);
  if (mode == kQMAddOverlay) {
    // Overlay takes the last track of the kind if it is unlocked, not the only one, and empty for
    // the set's stretch; otherwise the index past it. With three tracks that gives 2 or 3. A kind
    // without any track fails the call.
    auto lastFree = [&](int type, int count, int length, int& out) {
      uint32_t handle = sequence.GetTrackAtIndex(unsigned(count > 0 ? count - 1 : 0), type, false);
      const QMTrack* last = sequence.GetTrack(handle);
      if (!last) return false;
      bool free = !last->locked && count >= 2 && last->IsRegionEmpty(time, AddTimes(time, length), 0);
      out = free ? count - 1 : count;
      return true;
    };
    return lastFree(kQMTrackVideo, videoCount, set.GetVideoDurationOnFirstTrack(), video) &&
           lastFree(kQMTrackAudio, audioCount, set.GetSoundDurationOnFirstTrack(), audio);
  }
  // A set that was not copied names its tracks by handle. One of the two being found is enough;
  // InsertClipsIntoSequence makes the other when an item needs it.
  if (!set.copied) {
    video = sequence.GetTrackIndex(set.firstVideoTrack, kQMTrackVideo);
    audio = sequence.GetTrackIndex(set.firstAudioTrack, kQMTrackAudio);
    return video != -1 || audio != -1;
  }
  // A paste starts from the selected track and its counterpart of the other kind.
  const QMTrack* selected = sequence.GetTrack(sequence.currentTrack);
  // The counterpart gets the same index, capped at one past its last track: with picture track 3
  // selected and two sound tracks, a becomes 2, a new third one.
  int v = -1, a = -1;
  if (selected) {
    int index = sequence.GetTrackIndex(selected->handle, selected->type);
    if (selected->type == kQMTrackVideo) {
      v = index;
      a = std::min(index, audioCount);
    } else {
      a = index;
      v = std::min(index, videoCount);
    }
  }
  // This calls back into the check that calls this function. It ends there because both indices
  // are passed filled in, and the check comes back only for a -1. Testing selected first keeps the
  // initial -1 values from getting through.
  auto passes = [&](int vi, int ai) {
    return CanInsertClipsIntoSequence(project, sequence, set, time, mode, vi, ai, contextMenuTrack);
  };
  // With a context menu track the paste starts at the selected track or fails; the tracks the set
  // came from are not tried.
  if (contextMenuTrack != 0) {
    if (!selected || !passes(v, a)) return false;
  } else if (!selected || !passes(v, a)) {
    if (set.firstVideoTrack == 0 && set.firstAudioTrack == 0) return false;
    v = sequence.GetTrackIndex(set.firstVideoTrack, kQMTrackVideo);
    a = sequence.GetTrackIndex(set.firstAudioTrack, kQMTrackAudio);
    // A track that is gone, or a kind the set does not have, becomes the index past the last
    // track, which also keeps -1 out of passes.
    if (v < 0) v = videoCount;
    if (a < 0) a = audioCount;
    if (!passes(v, a)) return false;
  }
  video = v;
  audio = a;
  return true;
}

// Tells whether the whole set can go in, before anything is changed. Pass -1 for video or audio to
// have the tracks worked out; they are held by value, so the caller does not get them back. An
// empty set is refused, and so is a set with one unfit clip.
bool CanInsertClipsIntoSequence(const QMProject& project, QMSequence& sequence, const QMSequenceCopyInsertObject& set,
                                int time, QMSequenceAddClipsMode mode, int video, int audio,
                                uint32_t contextMenuTrack) {
  if (set.items.IsEmpty()) return false;
  for (const QMSequenceCopyInsertItem& item : set.items) {
    if (!CanClipBeAddedToSequence(project, sequence.handle, item.trackClip.Get())) return false;
  }
  // Overlay uses a free track or a new one, so locks and occupied stretches elsewhere do not
  // matter to it.
  if (mode == kQMAddOverlay) return true;
  // With a track locked, an insert passes only where nothing has to make way.
  // InsertClipsIntoSequence then finds no conflict either and leaves out the split.
  if (mode == kQMAddInsert && sequence.IsAnyTrackLocked()) {
    return !WillInsertConflict(project, sequence, set, time, kQMAddInsert, video, audio, contextMenuTrack);
  }
  if ((video == -1 || audio == -1) &&
      !GetTracksToPasteTo(project, sequence, set, time, mode, contextMenuTrack, video, audio)) {
    return false;
  }
  for (const QMSequenceCopyInsertItem& item : set.items) {
    if (sequence.IsTrackLocked(ExistingTarget(sequence, item, video, audio))) return false;
  }
  return true;
}

// True when an item would land on a locked track or on occupied time, and also when no target
// tracks can be found. In an insert this is what decides whether the tracks are split.
bool WillInsertConflict(const QMProject& project, QMSequence& sequence, const QMSequenceCopyInsertObject& set,
                        int time, QMSequenceAddClipsMode mode, int video, int audio, uint32_t contextMenuTrack) {
  if (mode == kQMAddOverlay) return false;
  if ((video == -1 || audio == -1) &&
      !GetTracksToPasteTo(project, sequence, set, time, mode, contextMenuTrack, video, audio)) {
    return true;
  }
  for (const QMSequenceCopyInsertItem& item : set.items) {
    const QMTrack* track = sequence.GetTrack(ExistingTarget(sequence, item, video, audio));
    // A track that does not exist yet has nothing on it to conflict with.
    if (!track || !item.trackClip) continue;
    if (track->locked) return true;
    // Each item is tested over its own stretch, not the whole set's: at time 1000, an item with
    // offset 500 and duration 2000 needs 1500 to 3500 empty.
    int start = AddTimes(time, item.offset);
    if (!track->IsRegionEmpty(start, AddTimes(start, item.trackClip->GetDuration(true)), 0)) return true;
  }
  return false;
}

namespace {

// The placed clips selected with their groups, the earliest picture clip (a sound with a
// partner never) the main selection; then the sequence put back in order.
void SelectPlacedClips(QMProject& project, QMSequence& sequence, const QMHandleList& added) {
  sequence.selection.Clear();
  const QMTrackClip* main = nullptr;
  for (const QMHandle& handle : added) {
    const QMTrackClip* clip = sequence.GetTrackClip(handle.handle);
    if (!clip) continue;
    sequence.SelectClipAndGroup(project, handle.handle);
    const QMClip* shown = project.GetProjectClip(clip->shownClip);
    bool soundWithPartner = shown && shown->GetType() == kQMClipSound && clip->GetLinkedClip() != 0;
    if (!soundWithPartner && (!main || clip->offset < main->offset)) main = clip;
  }
  if (main) {
    // Taken out and selected again so that it is chosen after all the group selections of the loop
    // above.
    sequence.DeselectClip(main->handle);
    sequence.SelectClip(main->handle);
  }
  sequence.UpdateDuration(true);
  project.ResolveAllTrackClipConflicts(&sequence);
  // Comes after the conflict pass, so that handles of clips lost there are dropped too. The
  // duration is then taken again from what is left.
  ForgetDeletedTrackClips(sequence);
  sequence.UpdateDuration(true);
}

}  // namespace

// Puts clones of the set's clips into the sequence. A false return comes before any change. With
// retainHandles the clones keep the handles of the set's clips and newHandles is left untouched;
// otherwise each clone gets a fresh handle, reported there.
bool InsertClipsIntoSequence(QMProject& project, QMSequence& sequence, const QMSequenceCopyInsertObject& set,
                             int time, QMSequenceAddClipsMode mode, bool retainHandles, QMHandleList* newHandles,
                             uint32_t contextMenuTrack) {
  int video = -1, audio = -1;
  if (!CanInsertClipsIntoSequence(project, sequence, set, time, mode, -1, -1, contextMenuTrack) ||
      !GetTracksToPasteTo(project, sequence, set, time, mode, contextMenuTrack, video, audio)) {
    return false;
  }
  if (mode == kQMAddInsert &&
      WillInsertConflict(project, sequence, set, time, kQMAddInsert, video, audio, contextMenuTrack)) {
    QMHandleList tracks;
    // All tracks are split, not only the targets, so that clips on the other tracks stay in step
    // with those that make way.
    GetAllTracks(sequence, tracks);
    SplitTracks(project, sequence, tracks, true, time, set.length);
  }

  std::map<uint32_t, uint32_t> renamed;  // the set's handle -> the placed clip's
  // Links wait for a second pass, because a clip's partner may come later in the set and has no
  // new handle until then.
  std::vector<std::pair<QMTrackClip*, const QMSequenceCopyInsertItem*>> placed;
  for (const QMSequenceCopyInsertItem& item : set.items) {
    if (!item.trackClip) continue;
    const int type = TrackTypeOf(item);
    // A reference, so that a track made for one item of the kind is the first track for the items
    // after it.
    int& first = item.sound ? audio : video;
    uint32_t track = 0;
    if (first == -1) {
      if (item.trackIndex != 0) continue;
      track = sequence.AddTrack(type);
      first = sequence.GetTrackIndex(track, type);
    } else {
      track = sequence.GetTrackAtIndex(unsigned(first + item.trackIndex), type, true);
    }
    // The track takes over the clone when AddClipToTrack succeeds; on failure it is still ours and
    // is deleted.
    auto* clone = new QMTrackClip(*item.trackClip);
    clone->offset = AddTimes(time, item.offset);
    // The copied value names a transition on the source track. The second pass gives the clone its
    // own.
    clone->transition = 0;
    if (!retainHandles) clone->handle = QMHandle::New();
    // Noted even if adding fails below. A partner may then be linked to a handle on no track,
    // which ForgetDeletedTrackClips clears at the end.
    renamed[item.trackClip->handle] = clone->handle;
    if (!sequence.AddClipToTrack(clone, track)) {
      delete clone;
      continue;
    }
    placed.emplace_back(clone, &item);
  }
  QMHandleList added;
  for (auto& [clone, item] : placed) {
    uint32_t linked = item->trackClip->GetLinkedClip();
    // A partner in the set is replaced by its clone. One outside the set is kept only when handles
    // are retained and it is still in the sequence, as when half of a pair moves; otherwise the
    // link is cut.
    auto partner = renamed.find(linked);
    if (partner != renamed.end()) {
      clone->SetLinkedClip(partner->second);
    } else if (!retainHandles || !sequence.GetTrackClip(linked)) {
      clone->SetLinkedClip(0);
    }
    if (item->transition) {
      LPtr<QMTransitionBase> transition = QMTransitionCopy(*item->transition);
      if (transition) {
        // Each paste needs a handle of its own here, or two pastes of one set would share a
        // transition handle.
        transition->handle = QMHandle::New();
        sequence.GetTrack(sequence.GetTrackForClip(clone->handle))->SetTransition(clone->handle, transition);
      }
    }
    added.AddBottom(new QMHandle(clone->handle));
    if (newHandles && !retainHandles) newHandles->AddBottom(new QMHandle(clone->handle));
  }
  project.ResolveTrackClipConflicts(added, &sequence);
  project.SortTransitions();
  sequence.FixBrokenTransitions(nullptr);

  SelectPlacedClips(project, sequence, added);
  return true;
}

// The storyboard lays pictures end to end, so the room needed is the sum of their durations,
// whatever their offsets: pictures of 2000 and 3000 need 5000. Sounds do not count.
int GetStoryboardPasteLength(const QMSequenceCopyInsertObject& set) {
  int64_t pictures = 0;
  for (const QMSequenceCopyInsertItem& item : set.items)
    if (item.trackClip && !item.sound) pictures += item.trackClip->GetDuration(true);
  return AddTimes(pictures, 0);
}

// Both first tracks must exist already, since the storyboard paste makes none.
bool CanPasteClipsInStoryboard(const QMProject& project, QMSequence& sequence, const QMSequenceCopyInsertObject& set) {
  if (set.items.IsEmpty() || sequence.GetTrackAtIndex(0, kQMTrackVideo, false) == 0 ||
      sequence.GetTrackAtIndex(0, kQMTrackAudio, false) == 0) {
    return false;
  }
  for (const QMSequenceCopyInsertItem& item : set.items) {
    if (!CanClipBeAddedToSequence(project, sequence.handle, item.trackClip.Get())) return false;
  }
  return true;
}

// Lays the set's clips one after another on the first picture and sound track, in the order of the
// items and without regard to their offsets. Clones get fresh handles, and the set's transitions
// are not carried over.
bool PasteClipsInStoryboard(QMProject& project, QMSequence& sequence, const QMSequenceCopyInsertObject& set, int time,
                            bool atEnd, QMHandleList* newHandles) {
  if (!CanPasteClipsInStoryboard(project, sequence, set)) return false;
  const uint32_t videoTrack = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  const uint32_t audioTrack = sequence.GetTrackAtIndex(0, kQMTrackAudio, false);
  if (!atEnd) {
    QMHandleList tracks;
    GetAllTracks(sequence, tracks);
    SplitTracks(project, sequence, tracks, true, time, GetStoryboardPasteLength(set));
  }
  std::map<uint32_t, uint32_t> renamed;  // the set's handle -> the placed clip's
  std::vector<std::pair<QMTrackClip*, uint32_t>> placed;  // with the set's partner
  // Pictures and sounds advance separately from the same start: at time 1000, pictures of 2000 and
  // 3000 start at 1000 and 3000, while the first sound also starts at 1000.
  int videoAt = time, soundAt = time;
  for (const QMSequenceCopyInsertItem& item : set.items) {
    if (!item.trackClip) continue;
    int& at = item.sound ? soundAt : videoAt;
    auto* clone = new QMTrackClip(*item.trackClip);
    clone->offset = at;
    clone->transition = 0;
    clone->handle = QMHandle::New();
    if (!sequence.AddClipToTrack(clone, item.sound ? audioTrack : videoTrack)) {
      delete clone;
      continue;
    }
    // Moved on only after the clip was added, so a clip that failed leaves no hole.
    at = AddTimes(at, clone->GetDuration(true));
    renamed[item.trackClip->handle] = clone->handle;
    placed.emplace_back(clone, item.trackClip->GetLinkedClip());
  }
  QMHandleList added;
  for (auto& [clone, linked] : placed) {
    auto partner = renamed.find(linked);
    clone->SetLinkedClip(partner != renamed.end() ? partner->second : 0);
    added.AddBottom(new QMHandle(clone->handle));
    if (newHandles) newHandles->AddBottom(new QMHandle(clone->handle));
  }
  project.ResolveTrackClipConflicts(added, &sequence);
  sequence.FixBrokenTransitions(nullptr);
  SelectPlacedClips(project, sequence, added);
  return !added.IsEmpty();
}

// Fills the set from the selection and, with cut, removes those clips. The old content of the set
// goes first, so an empty selection leaves an empty set.
void CopyClipsFromSequence(QMProject& project, QMSequence& sequence, QMSequenceCopyInsertObject& set, bool cut) {
  set.items.Clear();
  set.videoLength = set.soundLength = set.length = 0;
  set.firstVideoTrack = set.firstAudioTrack = 0;
  // Makes GetTracksToPasteTo start from the selected track, not from the tracks noted here.
  set.copied = true;
  struct Selected {
    QMTrackClip* clip;
    const QMTrack* track;
    int index;
  };
  std::vector<Selected> selected;
  int minVideo = INT32_MAX, minAudio = INT32_MAX;
  int64_t earliest = INT64_MAX;
  for (const QMHandle& handle : sequence.selection) {
    QMTrackClip* clip = sequence.GetTrackClip(handle.handle);
    const QMTrack* track = clip ? sequence.GetTrack(sequence.GetTrackForClip(clip->handle)) : nullptr;
    if (!track) continue;
    // A clip selected twice is copied once.
    bool known = false;
    for (const Selected& each : selected) known = known || each.clip == clip;
    if (known) continue;
    int index = sequence.GetTrackIndex(track->handle, track->type);
    selected.push_back({clip, track, index});
    int& smallest = track->type == kQMTrackAudio ? minAudio : minVideo;
    smallest = std::min(smallest, index);
    earliest = std::min<int64_t>(earliest, clip->offset);
  }
  if (selected.empty()) return;
  if (minVideo != INT32_MAX) set.firstVideoTrack = sequence.GetTrackAtIndex(unsigned(minVideo), kQMTrackVideo, false);
  if (minAudio != INT32_MAX) set.firstAudioTrack = sequence.GetTrackAtIndex(unsigned(minAudio), kQMTrackAudio, false);
  int64_t videoEnd = 0, soundEnd = 0;
  for (const Selected& each : selected) {
    auto* item = new QMSequenceCopyInsertItem;
    item->sound = each.track->type == kQMTrackAudio;
    item->offset = int(each.clip->offset - earliest);
    // Relative to the first copied track of the kind, with skipped tracks kept: clips on picture
    // tracks 1 and 3 get 0 and 2.
    item->trackIndex = each.index - (item->sound ? minAudio : minVideo);
    item->trackClip = new QMTrackClip(*each.clip);
    if (each.clip->transition != 0) {
      if (const QMTransitionBase* transition = each.track->GetTransition(each.clip->transition)) {
        item->transition = QMTransitionCopy(*transition).Detach();
        if (item->transition) item->transition->handle = QMHandle::New();
      }
    }
    int64_t end = int64_t(item->offset) + each.clip->GetDuration(true);
    (item->sound ? soundEnd : videoEnd) = std::max(item->sound ? soundEnd : videoEnd, end);
    // Adding at the top leaves the items in reverse order of the selection.
    set.items.AddTop(item);
  }
  set.videoLength = int(std::min<int64_t>(videoEnd, INT32_MAX));
  set.soundLength = int(std::min<int64_t>(soundEnd, INT32_MAX));
  set.length = std::max(set.videoLength, set.soundLength);
  if (!cut) return;
  std::vector<uint32_t> handles;
  // The handles are read out first, because removing a clip can leave the pointers in selected
  // dangling.
  for (const Selected& each : selected) handles.push_back(each.clip->handle);
  for (uint32_t handle : handles) {
    CallTrackClipDeleteHook(handle);
    sequence.RemoveTrackClip(handle);
  }
  ForgetDeletedTrackClips(sequence);
  sequence.FixBrokenTransitions(nullptr);
  sequence.UpdateDuration(true);
  (void)project;
}

// Builds a set from project clips, laid end to end from offset 0 on one picture and one sound
// track. firstVideoTrack and firstAudioTrack are left for the caller to fill, and with copied
// false they decide where the clips land.
bool MakeSetFromClips(const QMProject& project, const QMHandleList& clips, QMSequenceCopyInsertObject& set) {
  set.items.Clear();
  set.copied = false;
  int64_t videoCursor = 0, soundCursor = 0;
  bool anyVideo = false, anySound = false;
  auto append = [&](const QMClip& clip, int64_t at, bool sound) {
    auto* item = new QMSequenceCopyInsertItem;
    item->trackClip = new QMTrackClip(clip, 0);
    item->offset = int(std::min<int64_t>(at, INT32_MAX));
    item->sound = sound;
    set.items.AddBottom(item);
    return item->trackClip.Get();
  };
  for (const QMHandle& handle : clips) {
    const QMClip* clip = project.GetProjectClip(handle.handle);
    if (!clip || clip->GetType() == kQMClipTrackClip) continue;
    const QMClip* linked = clip->GetLinkedClip() ? project.GetProjectClip(clip->GetLinkedClip()) : nullptr;
    // Skipped even when its video is not in the list; a linked sound enters only through the
    // video.
    if (clip->GetType() == kQMClipSound && clip->GetLinkedClip() != 0) continue;  // comes with its video
    if (clip->GetLinkedClip() != 0 && !linked) continue;
    const int64_t length = clip->GetDuration(true);
    if (clip->GetType() == kQMClipSound) {
      append(*clip, soundCursor, true);
      soundCursor += length;
      anySound = true;
    } else if (linked) {
      // A pair starts at the later cursor so that both halves begin together: with cursors at 3000
      // and 5000 both start at 5000, and a picture of 2000 with a sound of 2500 moves them to 7000
      // and 7500.
      int64_t at = std::max(videoCursor, soundCursor);
      QMTrackClip* picture = append(*clip, at, false);
      QMTrackClip* sound = append(*linked, at, true);
      picture->LinkClip(sound);
      sound->LinkClip(picture);
      videoCursor = at + length;
      soundCursor = at + linked->GetDuration(true);
      anyVideo = anySound = true;
    } else {
      append(*clip, videoCursor, false);
      videoCursor += length;
      anyVideo = true;
    }
  }
  // Each kind that occurs gets the later end of the two as its length, so both cover the whole
  // set.
  const int64_t later = std::max(videoCursor, soundCursor);
  set.videoLength = anyVideo ? int(std::min<int64_t>(later, INT32_MAX)) : 0;
  set.soundLength = anySound ? int(std::min<int64_t>(later, INT32_MAX)) : 0;
  set.length = int(std::min<int64_t>(std::max(soundCursor, videoCursor), INT32_MAX));
  return !set.items.IsEmpty();
}
