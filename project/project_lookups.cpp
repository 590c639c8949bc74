// Finding objects of the current snapshot by handle: project clips through the index of
// the snapshot's clip list, and what lies inside the sequences through the sequences' own
// look-ups.
#include <cstring>
#include <type_traits>

#include "project/clip_file.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track_clip.h"
#include "project/track.h"

namespace {

// Every project clip that is a sequence, in project order.
template <class Clips, class Visit>
auto ForEachSequence(Clips& clips, Visit visit) -> decltype(visit(nullptr)) {
  using Sequence = std::conditional_t<std::is_const_v<std::remove_reference_t<decltype(*clips.GetFirst())>>,
                                      const QMSequence, QMSequence>;
  // The static_cast relies on GetSequences handing out sequences and nothing else. Sequence takes
  // over the constness of what GetFirst gives, so a visitor of a const list is passed const
  // sequences.
  for (QMClip* clip : clips.GetSequences()) {
    // The first result that converts to true ends the walk. A visitor that must see the whole
    // project therefore returns false from each call, as the searches by state do.
    if (auto found = visit(static_cast<Sequence*>(clip))) return found;
  }
  return {};
}

}  // namespace

const QMClip* QMProject::GetProjectClip(uint32_t handle) const {
  return current_ ? current_->clips.Find(handle) : nullptr;
}

QMClip* QMProject::GetProjectClip(uint32_t handle) {
  return const_cast<QMClip*>(static_cast<const QMProject*>(this)->GetProjectClip(handle));
}

// Answers for project clips and track clips alike, where GetProjectClip knows the first kind and
// GetTrackClip the second. Zero stands for no clip and is turned away before any search.
const QMClip* QMProject::GetClip(uint32_t handle) const {
  if (!current_ || handle == 0) return nullptr;
  // Handles are unique across project and track clips, so the index answers first, then
  // the tracks, and only then a walk of the project clips for one the index does not know
  // yet: each look-up of a track clip walked every project clip before.
  if (const QMClip* clip = current_->clips.FindKnown(handle)) return clip;
  if (const QMClip* placed = ForEachSequence(
          current_->clips, [&](const QMSequence* s) -> const QMClip* { return s->GetTrackClip(handle); }))
    return placed;
  return current_->clips.Find(handle);
}

QMClip* QMProject::GetClip(uint32_t handle) {
  return const_cast<QMClip*>(static_cast<const QMProject*>(this)->GetClip(handle));
}

// The handle of a project clip gives null here, even when that clip is shown on a track, as a
// placed clip has a handle of its own. The pointer belongs to the current snapshot: after
// PrepareUndo the same handle leads to a clone, so keep the handle across edits.
QMTrackClip* QMProject::GetTrackClip(uint32_t handle) {
  if (!current_ || handle == 0) return nullptr;
  return ForEachSequence(current_->clips, [&](QMSequence* s) { return s->GetTrackClip(handle); });
}

QMTrack* QMProject::GetTrack(uint32_t handle) {
  if (!current_ || handle == 0) return nullptr;
  return ForEachSequence(current_->clips, [&](QMSequence* s) { return s->GetTrack(handle); });
}

const QMTransitionBase* QMProject::GetTransition(uint32_t handle) const {
  if (!current_ || handle == 0) return nullptr;
  return ForEachSequence(current_->clips, [&](const QMSequence* s) { return s->GetTransition(handle); });
}

QMTransitionBase* QMProject::GetTransition(uint32_t handle) {
  return const_cast<QMTransitionBase*>(static_cast<const QMProject*>(this)->GetTransition(handle));
}

uint32_t QMProject::GetSequenceCount() const {
  return current_ ? uint32_t(current_->clips.GetSequences().size()) : 0;
}

void QMProject::GetSequenceHandles(QMHandleList& list) const {
  if (!current_) return;
  LListIterator<QMHandle> last;
  // Walks to the tail, since the new handles go behind what the list already holds. With an empty
  // list, last stays unset.
  for (LListIterator<QMHandle> at(list); at.IsValid(); at.Next()) last = at;
  for (const QMClip* clip : current_->clips.GetSequences()) {
    auto* node = new QMHandle(clip->handle);
    list.AddAfter(node, last);
    // Moving last on keeps the project order: a list holding 99 and sequences 5 and 8 become 99,
    // 5, 8. With last left at 99 the result would be 99, 8, 5.
    last.Set(node);
  }
}

bool QMProject::IsEmpty() const {
  if (!current_) return true;
  for (const QMClip& clip : current_->clips) {
    // Sequences do not count as content, so a project of sequences alone is empty, whatever lies
    // on their tracks.
    if (clip.GetType() != kQMClipSequence) return false;
  }
  return true;
}

const QMSequence* QMProject::GetSequenceForTrackClip(const QMClip& clip) const {
  if (clip.GetType() != kQMClipTrackClip) return nullptr;
  // The walk sits in the handle overload, which is not const; the cast reaches it and changes
  // nothing. The non-const clip overload comes through here too, so the type test holds for both.
  return const_cast<QMProject*>(this)->GetSequenceForTrackClip(clip.handle);
}

QMSequence* QMProject::GetSequenceForTrackClip(const QMClip& clip) {
  return const_cast<QMSequence*>(static_cast<const QMProject*>(this)->GetSequenceForTrackClip(clip));
}

QMSequence* QMProject::GetSequenceForTrackClip(uint32_t handle) {
  if (!current_ || handle == 0) return nullptr;
  return ForEachSequence(current_->clips, [&](QMSequence* s) { return s->GetTrackClip(handle) ? s : nullptr; });
}

const QMTrack* QMProject::GetTrackForTrackClip(const QMClip& clip) const {
  const QMSequence* sequence = GetSequenceForTrackClip(clip);
  return sequence ? sequence->GetTrack(sequence->GetTrackForClip(clip.handle)) : nullptr;
}

QMTrack* QMProject::GetTrackForTrackClip(const QMClip& clip) {
  return const_cast<QMTrack*>(static_cast<const QMProject*>(this)->GetTrackForTrackClip(clip));
}

const QMSequence* QMProject::GetSequenceForTrack(uint32_t track) const {
  if (!current_ || track == 0) return nullptr;
  return ForEachSequence(static_cast<const QMProjectClipList&>(current_->clips),
                         [&](const QMSequence* s) { return s->GetTrack(track) ? s : nullptr; });
}

QMSequence* QMProject::GetSequenceForTrack(uint32_t track) {
  return const_cast<QMSequence*>(static_cast<const QMProject*>(this)->GetSequenceForTrack(track));
}

bool QMProject::IsClipLocked(uint32_t handle) const {
  const QMSequence* sequence = const_cast<QMProject*>(this)->GetSequenceForTrackClip(handle);
  // A clip that no sequence holds counts as unlocked, and so does a project clip, since the lock
  // belongs to the track and not to the clip.
  return sequence && sequence->IsTrackLocked(sequence->GetTrackForClip(handle));
}

bool QMProject::IsClipOnAnySequence(const QMClip& clip, bool alsoLinked) const {
  if (!current_) return false;
  // Zero switches the partner test off, whether the caller did not ask or the clip has no partner.
  uint32_t linked = alsoLinked ? clip.GetLinkedClip() : 0;
  return ForEachSequence(current_->clips, [&](const QMSequence* s) {
    QMHandleList shown;
    s->GetDerivedClips(clip.handle, shown);
    return !shown.IsEmpty() || (linked != 0 && s->GetTrackClip(linked));
  });
}

namespace {

// Depth first through the sequences that outer shows; a sequence already entered is not
// entered again, so sequences nested in each other (a damaged file) end the walk.
bool IsNestedIn(const QMProject& project, uint32_t inner, const QMSequence& outer, QMHandleList& entered) {
  // Entered before its clips are looked at, so a chain leading back to outer finds it in the list.
  // With A showing B and B showing A, a search for C enters A, then B, skips A and ends with
  // false.
  entered.AddHandle(outer.handle);
  QMHandleList shown;
  outer.GetClipsShownOnPictureTracks(shown);
  for (const QMHandle& node : shown) {
    uint32_t handle = node.handle;
    // Compared before the test for entered sequences, so a sequence that reaches itself through
    // another is reported as nested in itself.
    if (handle == inner) return true;
    const QMClip* clip = project.GetProjectClip(handle);
    if (clip && clip->GetType() == kQMClipSequence && !entered.DoesExist(handle) &&
        IsNestedIn(project, inner, static_cast<const QMSequence&>(*clip), entered)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool QMProject::IsSequenceNestedInSequence(uint32_t inner, uint32_t outer) const {
  const QMClip* clip = GetProjectClip(outer);
  // What is asked about as outer must be a sequence of the current snapshot. The inner handle is
  // merely compared, so it may name any project clip, and an unknown one gives false.
  if (!clip || clip->GetType() != kQMClipSequence) return false;
  QMHandleList entered;
  return IsNestedIn(*this, inner, static_cast<const QMSequence&>(*clip), entered);
}

bool QMProject::IsAnySoundTrackClipProcessing(const QMSequence& sequence) const {
  return sequence.IsAnySoundTrackClipProcessing();
}

uint32_t QMProject::GetClipWithName(const char* name, uint32_t bin) const {
  if (!current_ || !name) return 0;
  for (const QMClip& clip : current_->clips) {
    // The first match in project order wins, and case counts. Bin 0 means any bin: with "a.mov" in
    // bins 5 and 6, bin 6 gives the second clip and bin 0 the first.
    if ((bin == 0 || clip.GetFolder() == bin) && std::strcmp(clip.GetName(), name) == 0) return clip.handle;
  }
  return 0;
}

void QMProject::GetProjectClipsWithFilePath(QMHandleList& list, const char* path) const {
  if (!current_ || !path) return;
  for (const QMClip& clip : current_->clips) {
    // IsClipFile goes first because it is what permits the cast. Paths match character for
    // character, so another spelling of the same file is not found.
    if (clip.IsClipFile() && std::strcmp(static_cast<const QMClipFile&>(clip).GetFilePath(), path) == 0) {
      list.AddHandle(clip.handle);
    }
  }
}

void QMProject::GetDerivedClips(uint32_t clip, QMHandleList& list) const {
  if (!current_) return;
  for (const QMClip* each : current_->clips.GetSequences())
    static_cast<const QMSequence*>(each)->GetDerivedClips(clip, list);
}

QMSequence* QMProject::GetSequence(uint32_t handle) {
  QMClip* clip = GetProjectClip(handle);
  // An unknown handle gives what spare_ holds, where the other look-ups here return null.
  return clip ? static_cast<QMSequence*>(clip) : spare_.Get();
}

void QMProject::GetProjectClipsWithStateString(QMHandleList& list, const char* text) const {
  if (!current_ || !text) return;
  QMClipState state;
  for (const QMClip& clip : current_->clips) {
    clip.GetState(state, *this, clip.GetIn(false), clip.GetOut(false), true, nullptr);
    if (std::strcmp(state.text.GetString(), text) == 0) list.AddHandle(clip.handle);
  }
}

void QMProject::GetVideoTrackClipsWithStateString(QMHandleList& list, const char* text) const {
  if (!current_ || !text) return;
  QMClipState state;
  ForEachSequence(current_->clips, [&](const QMSequence* sequence) {
    for (const QMTrack& track : sequence->tracks) {
      if (track.type != kQMTrackVideo) continue;
      for (const QMTrackClip& clip : track.clips) {
        clip.GetState(state, *this, clip.GetIn(false), clip.GetOut(false), true, nullptr);
        if (std::strcmp(state.text.GetString(), text) == 0) list.AddHandle(clip.handle);
      }
    }
    return false;
  });
}

namespace {

// What a transition's state needs of its two clips, from the project.
class ProjectClipStates : public QMTransitionClipStates {
public:
  explicit ProjectClipStates(const QMProject& project) : project_(project) {}
  bool GetClipRange(uint32_t handle, int& in, int& out, int& maxDuration) const override {
    // GetClip and not GetProjectClip, because a transition joins clips that lie on tracks. Without
    // a clip the three outputs stay as they were, and false tells the caller so.
    const QMClip* clip = project_.GetClip(handle);
    if (!clip) return false;
    in = clip->GetIn(false);
    out = clip->GetOut(false);
    maxDuration = clip->GetMaxDuration(false);
    return true;
  }
  void GetClipState(uint32_t handle, QMClipState& state, int start, int end) const override {
    // Emptied first, so a handle that leads nowhere leaves an empty state and not that of the clip
    // asked about before.
    state.Clear();
    if (const QMClip* clip = project_.GetClip(handle)) clip->GetState(state, project_, start, end, true, nullptr);
  }

private:
  const QMProject& project_;
};

}  // namespace

void QMProject::GetTransitionState(const QMTransitionBase& transition, QMClipState& state) const {
  transition.GetState(state, ProjectClipStates(*this));
}

void QMProject::GetTransitionsWithState(QMHandleList& list, const QMClipState& wanted) const {
  if (!current_) return;
  ProjectClipStates clips(*this);
  QMClipState state;
  ForEachSequence(current_->clips, [&](const QMSequence* sequence) {
    for (const QMTrack& track : sequence->tracks) {
      for (const QMTransitionBase& transition : track.transitions) {
        transition.GetState(state, clips);
        // Compares the whole state, where the clip searches above compare its text alone.
        if (state == wanted) list.AddHandle(transition.handle);
      }
    }
    return false;
  });
}
