/*
 * Ranks the render states found on the current sequence's picture tracks and uses those ranks to
 * choose among waiting jobs. The constructor walks the sequence once and fills two tables, one for
 * clips and one for transitions. Pick then looks up the state stored in each job and never goes
 * back to the project, so an edited project needs a new order.
 */
#include "engine/preview_queue_order.h"

#include <climits>

#include "engine/preview_queue.h"
#include "project/project.h"
#include "project/project_data.h"
#include "project/sequence.h"
#include "project/track.h"
#include "project/track_clip.h"

namespace {

// Null without project data, or when the selected handle names no clip or one of another type. The
// type check is what makes the cast below valid.
const QMSequence* CurrentSequence(const QMProject& project) {
  const QMProjectData* data = project.GetCurrentData();
  if (data == nullptr) return nullptr;
  const QMClip* clip = project.GetClip(data->selectedSequence);
  if (clip == nullptr || clip->GetType() != kQMClipSequence) return nullptr;
  return static_cast<const QMSequence*>(clip);
}

// The largest size_t, so every real rank compares below it.
constexpr size_t kNone = static_cast<size_t>(-1);

}  // namespace

void QMPreviewQueueOrder::Ranks::Add(const QMClipState& state) {
  // The size is read before the state is appended, so the rank is the index the state gets in the
  // next line.
  byText[state.text.GetString()].push_back(states.size());
  states.push_back(state);
}

size_t QMPreviewQueueOrder::Ranks::Of(const QMClipState& state) const {
  auto found = byText.find(state.text.GetString());
  if (found == byText.end()) return kNone;
  // The text only narrows the search; equality of the whole state decides. Ranks are stored
  // rising, so a state added as 0 and 3 yields 0.
  for (size_t rank : found->second) {
    if (states[rank] == state) return rank;
  }
  return kNone;
}

QMPreviewQueueOrder::QMPreviewQueueOrder(const QMProject& project) {
  const QMSequence* sequence = CurrentSequence(project);
  if (sequence == nullptr) return;

  // One cursor per picture track, merged by timeline offset; on a tie the earlier track.
  struct Cursor {
    std::vector<const QMTrackClip*> clips;
    std::vector<const QMTransitionBase*> transitions;
    size_t at = 0;
  };
  // Only the heads of the tracks are compared, so the merge relies on each track listing its clips
  // by rising offset. Heads at 0 and 5000 with 9000 behind the first come out as 0, 5000, 9000.
  std::vector<Cursor> cursors;
  for (const QMTrack& track : sequence->tracks) {
    if (track.type == kQMTrackAudio) continue;
    Cursor cursor;
    for (const QMTrackClip& placed : track.clips) cursor.clips.push_back(&placed);
    for (const QMTransitionBase& transition : track.transitions) cursor.transitions.push_back(&transition);
    cursors.push_back(std::move(cursor));
  }
  for (;;) {
    Cursor* pick = nullptr;
    for (Cursor& cursor : cursors) {
      if (cursor.at < cursor.clips.size() &&
          (pick == nullptr || cursor.clips[cursor.at]->offset < pick->clips[pick->at]->offset))
        pick = &cursor;
    }
    if (pick == nullptr) break;
    const QMTrackClip& clip = *pick->clips[pick->at];
    QMClipState state;
    clip.GetState(state, project, clip.GetIn(false), clip.GetOut(false), true, nullptr);
    clips_.Add(state);
    ++pick->at;
  }

  // A transition starts where its first clip ends, less the part before the cut; one
  // whose first clip is gone comes last.
  auto startOf = [sequence](const QMTransitionBase& transition) {
    // With a first clip ending at 3000 and a durationa of 300 the transition starts at 2700.
    const QMTrackClip* first = sequence->GetTrackClip(transition.hclipa);
    return first != nullptr ? first->GetOffsetEnd(true) - transition.durationa : INT_MAX;
  };
  for (Cursor& cursor : cursors) cursor.at = 0;
  for (;;) {
    Cursor* pick = nullptr;
    int pickStart = INT_MAX;
    for (Cursor& cursor : cursors) {
      if (cursor.at >= cursor.transitions.size()) continue;
      const int at = startOf(*cursor.transitions[cursor.at]);
      // The null test matters for a start of INT_MAX, which is not below the initial pickStart:
      // without it such a transition would never be picked.
      if (pick == nullptr || at < pickStart) {
        pick = &cursor;
        pickStart = at;
      }
    }
    if (pick == nullptr) break;
    QMClipState state;
    project.GetTransitionState(*pick->transitions[pick->at], state);
    transitions_.Add(state);
    ++pick->at;
  }
}

QMQueueItemPreview* QMPreviewQueueOrder::First(LList<QMQueueItemPreview>& items, bool transitions,
                                               const Ranks& ranks) {
  QMQueueItemPreview* best = nullptr;
  size_t bestRank = kNone;
  for (QMQueueItemPreview& item : items) {
    if (item.isTransition != transitions) continue;
    const size_t rank = ranks.Of(item.clipState);
    // A job whose state has no rank gives kNone, which is not below kNone, so it is never chosen.
    if (rank < bestRank) {
      best = &item;
      bestRank = rank;
    }
  }
  return best;
}

QMQueueItemPreview* QMPreviewQueueOrder::Pick(LList<QMQueueItemPreview>& items) const {
  if (QMQueueItemPreview* clip = First(items, false, clips_)) return clip;
  return First(items, true, transitions_);
}
