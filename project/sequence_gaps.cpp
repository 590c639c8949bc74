#include "project/sequence_gaps.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "project/sequence_clip_index.h"

void GetNewGaps(const LList<QMSequenceGapDescriptor>& before, const LList<QMSequenceGapDescriptor>& after,
                LList<QMSequenceGapDescriptor>& out) {
  out.Clear();
  // Work on plain ranges: a split adds a piece that the later old gaps must still see.
  struct Range {
    int32_t start, end;
  };
  std::vector<Range> result;
  for (const QMSequenceGapDescriptor& gap : after) {
    std::vector<Range> pieces{{gap.start, gap.end}};
    for (const QMSequenceGapDescriptor& old : before) {
      const int32_t a = old.start, c = old.end;
      std::vector<Range> next;
      for (Range n : pieces) {
        const int32_t b = n.start, d = n.end;
        if (a == b && c == d) continue;  // the same gap as before
        if (a < b) {
          if (b < c) n.start = std::min(c, d);
        } else if (d < c) {
          if (a < d) n.end = a;
        } else if (a < d) {
          if (a == b) {
            n.start = c;
          } else if (c == d) {
            n.end = a;
          } else {
            next.push_back({b, a});
            n.start = c;
          }
        }
        next.push_back(n);
      }
      pieces.swap(next);
    }
    for (const Range& piece : pieces) {
      if (piece.start < piece.end) result.push_back(piece);
    }
  }
  for (const Range& range : result) out.AddBottom(new QMSequenceGapDescriptor(range.start, range.end));
}

namespace {

struct OffsetGroup {
  int32_t offset = 0;
  std::vector<uint32_t> clips;
  std::vector<QMTrackClip*> pointers;  // read only while the handle has not moved
  bool marked = false;
};

// The groups that hold each handle, in group order.
using Holders = std::unordered_map<uint32_t, std::vector<size_t>>;

// Marks every group but g, not marked yet, that holds the handle.
void MarkHolders(std::vector<OffsetGroup>& kept, const Holders& holders, size_t g, uint32_t handle) {
  auto found = holders.find(handle);
  if (found == holders.end()) return;
  for (size_t other : found->second) {
    if (other != g) kept[other].marked = true;
  }
}

}  // namespace

void CloseGaps(QMSequence& sequence, const LList<QMSequenceGapDescriptor>& gaps) {
  if (gaps.IsEmpty()) return;
  std::vector<const QMSequenceGapDescriptor*> list;
  for (const QMSequenceGapDescriptor& gap : gaps) list.push_back(&gap);

  std::vector<OffsetGroup> groups(list.size() + 1);
  for (size_t i = 0; i < list.size(); ++i) groups[i + 1].offset = list[i]->end - list[i]->start;
  for (QMTrack& track : sequence.tracks) {
    for (QMTrackClip& clip : track.clips) {
      // The gaps are in time order: the last one starting at or before the clip.
      auto after = std::upper_bound(list.begin(), list.end(), clip.offset,
                                    [](int32_t offset, const QMSequenceGapDescriptor* gap) { return offset < gap->start; });
      const size_t at = size_t(after - list.begin());
      groups[at].clips.push_back(clip.handle);
      groups[at].pointers.push_back(&clip);
    }
  }
  std::vector<OffsetGroup> kept;
  for (OffsetGroup& group : groups) {
    if (!group.clips.empty()) kept.push_back(std::move(group));
  }

  // A clip whose partner or fellow group member lies behind another gap pins that gap. The
  // groups holding a handle are looked up, not searched for: a partner per clip searched
  // through every other group cost the square of the clips.
  Holders holders;
  for (size_t g = 0; g < kept.size(); ++g) {
    for (uint32_t handle : kept[g].clips) {
      std::vector<size_t>& in = holders[handle];
      if (in.empty() || in.back() != g) in.push_back(g);
    }
  }
  for (size_t g = 0; g < kept.size(); ++g) {
    if (kept[g].marked) continue;
    for (size_t i = 0; i < kept[g].clips.size(); ++i) {
      const uint32_t handle = kept[g].clips[i];
      const QMTrackClip* clip = kept[g].pointers[i];
      const QMGroup* group = sequence.GetGroupForTrackClip(handle);
      uint32_t linked = clip ? clip->GetLinkedClip() : 0;
      if (linked == 0 && !group) continue;
      if (linked != 0) MarkHolders(kept, holders, g, linked);
      if (group) {
        for (const QMHandle& member : group->members) {
          if (member.handle != handle) MarkHolders(kept, holders, g, member.handle);
        }
      }
    }
  }

  std::unordered_set<uint32_t> moved;
  QMSequenceClipIndex index(sequence);
  std::vector<uint32_t> carried;
  int64_t total = 0;
  for (const OffsetGroup& group : kept) {
    if (!group.marked) total += group.offset;
    if (total == 0) continue;
    const int delta = int(-total);
    for (size_t i = 0; i < group.clips.size(); ++i) {
      const uint32_t handle = group.clips[i];
      // A clip a group carried along (or dropped at 0) is in moved before it could go.
      if (moved.count(handle)) continue;
      QMTrackClip* clip = group.pointers[i];
      clip->offset += delta;
      if (index.IsUsable()) index.Moved(*clip);
      moved.insert(handle);
      const QMGroup* fellows = sequence.GetGroupForTrackClip(handle);
      const uint32_t linked = clip->GetLinkedClip();
      if (!fellows && (linked == 0 || moved.count(linked))) continue;
      // Only what already moved is passed on as done.
      std::unordered_set<uint32_t> done;
      if (fellows) {
        for (const QMHandle& member : fellows->members) {
          if (moved.count(member.handle)) done.insert(member.handle);
        }
      }
      carried.clear();
      sequence.OffsetGroupedClips(*clip, delta, done, carried, index);
      moved.insert(carried.begin(), carried.end());
    }
  }
  for (QMTrack& track : sequence.tracks) track.SortClips();
  sequence.UpdateDuration(true);
}
