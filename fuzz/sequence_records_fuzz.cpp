// Sequence records as project files hold them, damaged at random: the lines of the input
// become a sequence, tracks, track clips, a group, bookmarks and a transition, read from
// their records; the sequence is then measured, repaired, resolved and asked for its
// render state. Nothing may crash, hang, overflow or leak, and every record written is one
// line that reads back to itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "llib/effects/transition_catalogue.h"
#include "llib/gen/hash_table.h"
#include "project/clip_blank.h"
#include "project/clip_video.h"
#include "project/folder.h"
#include "project/project.h"
#include "project/sequence.h"

namespace {

// Written, read into a fresh object, written again: the same line. A group reads its
// members back in reverse order, so it takes two readings to come back.
template <class Object, class Make>
void RoundTrip(const Object& object, Make make, int readings = 1) {
  LStringLongTemplate<char> first, again;
  object.Marshal(first);
  if (std::strchr(first.GetString(), '\n')) std::abort();
  again = first;
  for (int i = 0; i < readings; ++i) {
    auto read = make();
    read->Unmarshal(again.GetString());
    read->Marshal(again);
  }
  if (std::strcmp(first.GetString(), again.GetString()) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  std::stringstream input(std::string(reinterpret_cast<const char*>(data), size));
  for (std::string line; lines.size() < 24 && std::getline(input, line);) lines.push_back(line);
  lines.resize(24);

  QMProject project(true);
  auto* video = new QMClipVideo;
  video->Unmarshal(lines[0].c_str());
  video->SetDuration(60000);
  project.AddClip(video);
  auto* still = new QMClipBlank;
  still->Unmarshal(lines[1].c_str());
  project.AddClip(still);

  QMSequence& sequence = *project.GetSequence();
  sequence.Unmarshal(lines[2].c_str());
  RoundTrip(sequence, [] { return std::make_unique<QMSequence>(); });
  for (int t = 0; t < 3; ++t) {
    LHashTable fields;
    fields.LoadHTTPString(lines[size_t(3 + t)].c_str());
    QMTrack* track = sequence.GetTrack(sequence.AddTrack(fields.GetInt("type", 1)));
    if (!track) continue;
    track->Unmarshal(lines[size_t(3 + t)].c_str());
    RoundTrip(*track, [] { return std::make_unique<QMTrack>(1); });
  }
  for (size_t i = 6; i < 18; ++i) {
    const QMClip& shown = i % 3 == 0 ? static_cast<const QMClip&>(*still) : *video;
    auto* clip = new QMTrackClip(shown, 0);
    clip->Unmarshal(lines[i].c_str());
    RoundTrip(*clip, [&] { return std::make_unique<QMTrackClip>(shown, 0); });
    if (shown.IsClipStill()) clip->SetSourceDuration(clip->GetOut(false));
    project.ClampClipPositions(*clip);
    uint32_t track = sequence.GetTrackAtIndex(i % 4, 0, false);
    if (!sequence.AddClipToTrack(clip, track)) delete clip;
  }
  auto* group = new QMGroup;
  group->Unmarshal(lines[18].c_str());
  RoundTrip(*group, [] { return std::make_unique<QMGroup>(); }, 2);
  sequence.groups.AddBottom(group);
  LTimeLineBookmark bookmark;
  bookmark.Unmarshal(lines[19].c_str());
  sequence.AddBookmark(bookmark.GetName(), bookmark.position, bookmark.colour);
  QMFolder bin;
  bin.Unmarshal(lines[20].c_str());
  RoundTrip(bin, [] { return std::make_unique<QMFolder>(); });
  sequence.subtitleTrack.Unmarshal(lines[21].c_str());
  QMHandleList handles;
  QMUnmarshalHandlesList(lines[22].c_str(), handles);

  for (QMTrack& track : sequence.tracks) {
    if (track.IsEmpty()) continue;
    LPtr<QMTransitionBase> transition = QMTransitionCreate(1);
    transition->Unmarshal(lines[23].c_str());
    track.SetTransition(track.clips.GetFirst()->handle, transition);
  }

  sequence.UpdateDuration(true);
  sequence.FixBrokenTransitions(nullptr);
  project.SortTransitions();
  LList<QMSequenceGapDescriptor> gaps;
  sequence.GetGaps(gaps);
  LSizedArray<int> points;
  sequence.GetSnapPoints(points, handles);
  (void)sequence.GetThumbPosition();
  QMClipState state;
  sequence.GetState(state, project, -1, -1, true, nullptr);
  for (const QMHandle& member : group->members) {
    if (const QMTrackClip* clip = sequence.GetTrackClip(member.handle)) {
      sequence.SelectClipAndGroup(project, clip->handle);
      sequence.OffsetGroupedClips(*clip, -1000);
      break;
    }
  }
  for (QMTrack& track : sequence.tracks) sequence.CloseGap(track, 0, 500);
  project.ResolveAllTrackClipConflicts(&sequence);
  project.UpdateAllSequenceDurations();
  project.PrepareUndo("Fuzz");
  project.Undo(1);
  return 0;
}
