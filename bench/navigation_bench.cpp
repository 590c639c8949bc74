// Moving about a large sequence through the editing commands: 20 tracks (10 video, 10
// audio) of 200 clips each, 4 s long with 1 s between. A border step from the middle
// (every track searched for the clips around the position) and a followed position from
// the preview that moves the region each time; goal: each under 1 ms. The window's side
// does nothing here: its cost is the repaint's.
#include <benchmark/benchmark.h>

#include <string>

#include "app/edit_commands.h"
#include "bench/quiet_edit_host.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/sequence.h"

namespace {

constexpr int kTracksOfEachKind = 10;
constexpr int kClipsPerTrack = 200;
constexpr int kClipLength = 4000;
constexpr int kStep = 5000;

class Host : public QMQuietEditHost<> {
public:
  Host() {
    QMSequence& sequence = *project.GetSequence();
    sequence.tracks.Clear();
    for (int i = 0; i < kTracksOfEachKind; ++i) {
      sequence.AddTrack(kQMTrackVideo);
      sequence.AddTrack(kQMTrackAudio);
    }
    auto* shown = new QMClipVideo;
    shown->SetName("clip.mov");
    shown->SetDuration(60000);
    shown->SetOut(60000);
    project.AddClip(shown);
    int row = 0;
    for (QMTrack& track : sequence.tracks) {
      // Each track a little later than the one before, so the borders differ.
      for (int i = 0; i < kClipsPerTrack; ++i) {
        const uint32_t placed = sequence.AddClipToTrack(*shown, track.handle, i * kStep + row * 37);
        sequence.GetTrackClip(placed)->SetOut(kClipLength);
      }
      ++row;
    }
    sequence.UpdateDuration(true);
    sequence.SetViewRegion(0, 20000, false);
  }
};

void BorderStep(benchmark::State& state) {
  Host host;
  QMEditCommands commands(host);
  QMSequence& sequence = *host.project.GetSequence();
  const int middle = kClipsPerTrack / 2 * kStep + 2000;
  int steps = 0;
  for (auto _ : state) {
    sequence.SetTimelinePosition(middle + (steps++ % 8) * 100);
    commands.CmIterateTimeToClipBorder(1);
    benchmark::DoNotOptimize(sequence.GetTimelinePosition());
  }
  state.counters["track_clips"] = double(sequence.GetTotalTrackClips());
}
BENCHMARK(BorderStep)->Unit(benchmark::kMicrosecond);

void FollowedPosition(benchmark::State& state) {
  Host host;
  QMEditCommands commands(host);
  QMSequence& sequence = *host.project.GetSequence();
  const int length = sequence.GetMaxDuration(true);
  int position = 0;
  for (auto _ : state) {
    // A jump of a region and a half each time: the region always has to follow.
    position = (position + 30000) % length;
    commands.EvSequenceTimelinePositionChanged(intptr_t(position));
    benchmark::DoNotOptimize(sequence.GetTimelinePosition());
  }
}
BENCHMARK(FollowedPosition)->Unit(benchmark::kMicrosecond);

}  // namespace
