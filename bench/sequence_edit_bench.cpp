// Edits of a large sequence: 20 tracks (10 video, 10 audio) of 200 clips each, the video
// clips joined by transitions and linked to their sound. Measured: the overwrite rule of
// one placed clip (its track's 200 clips walked, one split with its linked partner, the
// tracks sorted, transitions repaired), the same as a whole edit with its undo step (a
// copy of the project), and the render state of the whole sequence (goal: an edit under
// 5 ms).
#include <benchmark/benchmark.h>

#include <vector>

#include "llib/effects/effect_catalogue.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/gen/formatter.h"
#include "project/clip_blank.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/sequence.h"

namespace {

constexpr int kTracksOfEachKind = 10;
constexpr int kClipsPerTrack = 200;
constexpr int kClipLength = 4000;

struct BigSequence {
  BigSequence() {
    sequence = project.GetSequence();
    handle = sequence->handle;
    for (int i = 1; i < kTracksOfEachKind; ++i) {
      sequence->AddTrack(kQMTrackVideo);
      sequence->AddTrack(kQMTrackAudio);
    }
    char path[128];
    for (int m = 0; m < 50; ++m) {
      tplsnprintf(path, sizeof path, "/home/user/Videos/Holiday/clip_%03d.mov", m);
      auto* video = new QMClipVideo;
      auto* sound = new QMClipSound;
      for (QMClipFile* clip : {static_cast<QMClipFile*>(video), static_cast<QMClipFile*>(sound)}) {
        clip->SetFilePath(path);
        clip->SetDuration(60000);
        clip->SetOut(60000);
        project.AddClip(clip);
      }
      video->LinkClip(sound);
      sound->LinkClip(video);
      videos.push_back(video);
    }
    still = new QMClipBlank;
    still->SetDuration(1000);
    still->SetOut(1000);
    project.AddClip(still);

    for (int t = 0; t < kTracksOfEachKind; ++t) {
      uint32_t videoTrack = sequence->GetTrackAtIndex(unsigned(t), kQMTrackVideo, false);
      uint32_t audioTrack = sequence->GetTrackAtIndex(unsigned(t), kQMTrackAudio, false);
      QMTrack& track = *sequence->GetTrack(videoTrack);
      for (int c = 0; c < kClipsPerTrack; ++c) {
        QMClipVideo& shown = *videos[size_t((t * kClipsPerTrack + c) % videos.size())];
        auto* picture = new QMTrackClip(shown, c * kClipLength);
        auto* heard = new QMTrackClip(*project.GetProjectClip(shown.GetLinkedClip()), c * kClipLength);
        for (QMTrackClip* clip : {picture, heard}) {
          clip->SetIn(1000);
          clip->SetOut(1000 + kClipLength);
        }
        picture->LinkClip(heard);
        heard->LinkClip(picture);
        if (c % 4 == 0) picture->GetEffectChain().AddEffectItem(LEffectCreate(28));
        track.AddClipOrdered(picture);
        sequence->GetTrack(audioTrack)->AddClipOrdered(heard);
      }
      for (QMTrackClip& clip : track.clips) {
        if (!clip.next) break;
        LPtr<QMTransitionBase> fade = QMTransitionCreate(1);
        track.SetTransition(clip.handle, fade);
      }
    }
    sequence->UpdateDuration(true);
    sequence->FixBrokenTransitions(nullptr);
    project.SortTransitions();
  }

  // The still placed over the middle of one clip of a middle video track, and the rule.
  void Overwrite(QMSequence& on, int edit) {
    uint32_t track = on.GetTrackAtIndex(kTracksOfEachKind / 2, kQMTrackVideo, false);
    int at = (kClipsPerTrack / 2 + edit % 50) * kClipLength + 1000;
    uint32_t placed = on.AddClipToTrack(*still, track, at);
    QMHandleList winner;
    winner.AddHandle(placed);
    project.ResolveTrackClipConflicts(winner, &on);
    on.FixBrokenTransitions(nullptr);
  }

  QMProject project{true};
  QMSequence* sequence = nullptr;
  uint32_t handle = 0;
  std::vector<QMClipVideo*> videos;
  QMClipBlank* still = nullptr;
};

void OverwriteRule(benchmark::State& state) {
  BigSequence big;
  int edit = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QMSequence copy(*big.sequence);
    state.ResumeTiming();
    big.Overwrite(copy, edit++);
    benchmark::DoNotOptimize(copy.GetTotalTrackClips());
  }
  state.counters["track_clips"] = double(big.sequence->GetTotalTrackClips());
}
BENCHMARK(OverwriteRule)->Unit(benchmark::kMillisecond);

// The edit as the editing commands make it: its undo step, then the overwrite.
void EditWithUndoStep(benchmark::State& state) {
  BigSequence big;
  int edit = 0;
  for (auto _ : state) {
    big.project.PrepareUndo("Overwrite");
    big.Overwrite(*big.project.GetSequence(big.handle), edit++);
    state.PauseTiming();
    big.project.Undo(1);
    state.ResumeTiming();
  }
  state.counters["snapshots"] = double(big.project.GetUndoRedoCount());
}
BENCHMARK(EditWithUndoStep)->Unit(benchmark::kMillisecond);

void SequenceState(benchmark::State& state) {
  BigSequence big;
  QMClipState clipState;
  for (auto _ : state) {
    big.sequence->GetState(clipState, big.project, -1, -1, true, nullptr);
    benchmark::DoNotOptimize(clipState.text.GetString());
  }
  state.counters["state_KiB"] = double(clipState.text.GetLength()) / 1024;
}
BENCHMARK(SequenceState)->Unit(benchmark::kMillisecond);

// Keyed by the state's text, as the caches key their entries.
void SequenceStateCompare(benchmark::State& state) {
  BigSequence big;
  QMClipState a, b;
  big.sequence->GetState(a, big.project, -1, -1, true, nullptr);
  big.sequence->GetState(b, big.project, -1, -1, true, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(a == b);
}
BENCHMARK(SequenceStateCompare)->Unit(benchmark::kMicrosecond);

}  // namespace
