// Fades and clip volume on the editing commands' large project (1,000 bin clips, 1,000
// track clips): a fade in on a timeline clip with its undo step (every clip and bin
// cloned) and the undo after it, against a goal of 10 ms; the volume pop-up's live
// messages, each telling both previews, against 1 ms a message.
#include <benchmark/benchmark.h>

#include <iterator>

#include "app/edit_commands.h"
#include "bench/large_edit_project.h"

namespace {

class Host : public QMLargeEditProjectHost {
public:
  void UpdateTrackClipSourceVolume(bool, const QMTrackClip&) override { ++previewUpdates; }
  // The 50th clip of the first audio track.
  uint32_t SoundTrackClip() {
    const QMTrack& track = *std::next(project.GetSequence()->tracks.begin());
    auto clip = track.clips.begin();
    std::advance(clip, 50);
    return clip->handle;
  }
  long previewUpdates = 0;
};

void BM_FadeInOnATimelineClipAndItsUndo(benchmark::State& state) {
  Host host;
  QMEditCommands commands(host);
  const uint32_t clip = host.SoundTrackClip();
  for (auto _ : state) {
    commands.EvFadeIn(clip, 1000, true);
    commands.CmUndo();
  }
  state.counters["points"] = double(host.project.GetClip(clip)->GetFadeList().GetCount());
}
BENCHMARK(BM_FadeInOnATimelineClipAndItsUndo)->Unit(benchmark::kMillisecond);

// An iteration is a hundred messages of the slider's way down.
void BM_HundredLiveVolumeMessages(benchmark::State& state) {
  Host host;
  QMEditCommands commands(host);
  const uint32_t clip = host.SoundTrackClip();
  for (auto _ : state) {
    for (int percent = 100; percent > 0; --percent) commands.EvTrackClipVolumeChanged(clip, percent / 100.0);
  }
  state.counters["per_message"] =
      benchmark::Counter(100, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["preview_updates_per_message"] =
      double(host.previewUpdates) / (100.0 * double(state.iterations()));
}
BENCHMARK(BM_HundredLiveVolumeMessages)->Unit(benchmark::kMicrosecond);

}  // namespace
