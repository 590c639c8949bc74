// The bins' right-click menus are built again every time they open: "Move to Bin" over every
// bin of the project, and "Jump to Clip in Sequence" over every place a clip is used.
// Measured on a project at the limit of 750 bins (50 top-level bins of 14 sub-bins each)
// with one and with 100 selected clips, and on a clip used 1,000 times on 4 sequences
// (goal: each under 5 ms). The peers: the move test asked bin by bin through its public
// form, and the jump list built as its description reads, each place and its sequence
// looked up by handle.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "project/clip_video.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/text_values.h"
#include "ui/jump_to_sequence_menu.h"
#include "ui/move_to_bin_menu.h"

namespace {

struct BinsProject {
  QMProject project{true};
  QMHandleList one, hundred;

  BinsProject() {
    while (project.GetCurrentData()->bins.GetCount() < QMFolder::kMaxPerSnapshot) {
      uint32_t bin = project.AddFolder("Shoot", 0);
      for (int i = 0; i < 14 && !project.IsFoldersLimitReached(); ++i)
        project.AddFolder("Day", bin);
    }
    uint32_t videos = project.GetDefaultBin(kQMClipVideo);
    for (int i = 0; i < 2000; ++i) {
      auto* clip = new QMClipVideo;
      clip->SetFolder(videos);
      project.AddClip(clip);
      if (i < 100) hundred.AddHandle(clip->handle);
      if (i == 0) one.AddHandle(clip->handle);
    }
  }
};

BinsProject& Bins() {
  static BinsProject& bins = *new BinsProject;
  return bins;
}

void BM_MoveToBinMap(benchmark::State& state) {
  BinsProject& bins = Bins();
  const QMHandleList& items = state.range(0) == 1 ? bins.one : bins.hundred;
  LMap<unsigned, unsigned> map;
  for (auto _ : state) {
    QMGetMoveToBinMap(map, bins.project, items);
    benchmark::DoNotOptimize(map.GetCount());
  }
}
BENCHMARK(BM_MoveToBinMap)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_MoveToBinMenu(benchmark::State& state) {
  BinsProject& bins = Bins();
  const QMHandleList& items = state.range(0) == 1 ? bins.one : bins.hundred;
  for (auto _ : state) {
    LPopupMenu menu;
    benchmark::DoNotOptimize(QMGetMoveToBinPopup(menu, bins.project, items));
  }
}
BENCHMARK(BM_MoveToBinMenu)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

// The peer of the menu's tests: the public move test asked once for every bin, each call
// looking up the bins and the selection again.
void BM_MoveTestEachBinAlone(benchmark::State& state) {
  BinsProject& bins = Bins();
  const QMHandleList& items = state.range(0) == 1 ? bins.one : bins.hundred;
  for (auto _ : state) {
    int movable = 0;
    for (const QMFolder& bin : bins.project.GetCurrentData()->bins)
      movable += QMCanHandleListBeMovedToFolderWithHandle(bin.handle, bins.project, items);
    benchmark::DoNotOptimize(movable);
  }
}
BENCHMARK(BM_MoveTestEachBinAlone)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

struct UsedClip {
  QMProject project{true};
  QMClipVideo* clip = new QMClipVideo;

  UsedClip() {
    project.AddClip(clip);
    std::vector<QMSequence*> sequences = {project.GetSequence()};
    while (sequences.size() < 4) sequences.push_back(project.AddSequence());
    auto* other = new QMClipVideo;
    project.AddClip(other);
    for (int i = 0; i < 1000; ++i) {
      QMSequence& sequence = *sequences[i % 4];
      uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
      sequence.AddClipToTrack(*clip, track, i * 4000);
      sequence.AddClipToTrack(*other, track, i * 4000 + 2000);  // neighbours of other clips
    }
  }
};

UsedClip& Used() {
  static UsedClip& used = *new UsedClip;
  return used;
}

void BM_JumpList(benchmark::State& state) {
  UsedClip& used = Used();
  LList<QMJumpToSequencePopupItemData> list;
  for (auto _ : state) {
    QMGetJumpToSequencePopupItemList(list, used.project, used.clip->handle);
    benchmark::DoNotOptimize(list.GetFirst());
  }
}
BENCHMARK(BM_JumpList)->Unit(benchmark::kMillisecond);

void BM_JumpMenu(benchmark::State& state) {
  UsedClip& used = Used();
  for (auto _ : state) {
    LPopupMenu menu;
    benchmark::DoNotOptimize(QMGetJumpToSequencePopup(menu, used.project, used.clip->handle));
  }
}
BENCHMARK(BM_JumpMenu)->Unit(benchmark::kMillisecond);

// The peer: the handle list first, then each place and its sequence found by handle.
void BM_JumpListByLookups(benchmark::State& state) {
  UsedClip& used = Used();
  for (auto _ : state) {
    QMHandleList handles;
    QMGetJumpToSequenceHandleList(handles, used.project, used.clip->handle);
    LList<QMJumpToSequencePopupItemData> list;
    unsigned id = kQMJumpToSequenceFirstId;
    for (const QMHandle& handle : handles) {
      const QMClip* placed = used.project.GetClip(handle.handle);
      const QMSequence* sequence = placed ? used.project.GetSequenceForTrackClip(*placed) : nullptr;
      if (sequence == nullptr) continue;
      char time[260];
      std::string text = std::string(sequence->GetName()) + " " +
                         QMPositionToText(static_cast<const QMTrackClip*>(placed)->offset, time);
      auto* item = new QMJumpToSequencePopupItemData;
      item->id = id++;
      item->trackClip = handle.handle;
      text.copy(item->text, 259);
      list.AddTop(item);
    }
    list.Sort(QMGetJumpToSequencePopupItemListSort);
    benchmark::DoNotOptimize(list.GetFirst());
  }
}
BENCHMARK(BM_JumpListByLookups)->Unit(benchmark::kMillisecond);

}  // namespace
