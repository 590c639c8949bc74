// A fixed-seed run of editing commands as the main window makes them from the model's
// operations: adds of bin clips at the start, the cursor, the end, on a new track or
// dropped on a row; pastes in the three modes; cut and copy; moves with rows, with and
// without ripple; refusals; undo and redo. After every step the sequence is whole,
// its groups and selection name live clips, a refusal records nothing, and undo and redo
// bring back exactly the state they left.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "project/clip_blank.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"
#include "project/sequence_gaps.h"
#include "project/sequence_insert.h"
#include "project/sequence_move.h"

namespace {

using qmtest::AddMedia;
using qmtest::Describe;
using qmtest::ExpectWhole;

class CommandRun {
public:
  explicit CommandRun(unsigned seed) : random_(seed) {
    QMSequence& sequence = *project.GetSequence();
    sequenceHandle = sequence.handle;
    for (int i = 0; i < 3; ++i) {
      QMClipVideo& video = AddMedia<QMClipVideo>(project, 3000 + 1500 * i, "video");
      QMClipSound& sound = AddMedia<QMClipSound>(project, 3000 + 1500 * i, "sound");
      video.LinkClip(&sound);
      sound.LinkClip(&video);
      bin.push_back(video.handle);
    }
    bin.push_back(AddMedia<QMClipSound>(project, 5000, "music").handle);
    bin.push_back(AddMedia<QMClipImage>(project, 2000, "photo").handle);
    bin.push_back(AddMedia<QMClipBlank>(project, 1000, "black").handle);
    // A sequence that shows the edited one: adding it would nest the edited one in itself.
    QMSequence& outer = *project.AddSequence();
    outer.GetTrackAtIndex(0, kQMTrackVideo, true);
    outer.AddClipToTrack(sequence, outer.GetTrackAtIndex(0, kQMTrackVideo, false), 0);
    container = outer.handle;
    project.SetSelectedSequence(sequenceHandle);
    project.UpdateAllSequenceDurations();
  }

  QMSequence& Sequence() { return *project.GetSequence(sequenceHandle); }
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

  std::vector<uint32_t> Clips() {
    std::vector<uint32_t> all;
    for (const QMTrack& track : Sequence().tracks) {
      for (const QMTrackClip& clip : track.clips) all.push_back(clip.handle);
    }
    return all;
  }

  // The clips an add takes from the bins; now and then the edited sequence or its container.
  QMHandleList Chosen() {
    QMHandleList list;
    int count = 1 + Pick(3);
    for (int i = 0; i < count; ++i) list.AddBottom(new QMHandle(bin[size_t(Pick(int(bin.size())))]));
    if (Pick(8) == 0) list.AddBottom(new QMHandle(Pick(2) ? container : sequenceHandle));
    return list;
  }

  // True when a step was recorded; refused sets false.
  bool Add(bool& refused) {
    QMHandleList chosen = Chosen();
    for (const QMHandle& handle : chosen) {
      if (!CanClipBeAddedToSequence(project, sequenceHandle, project.GetProjectClip(handle.handle))) {
        refused = true;
        return false;
      }
    }
    QMSequence& sequence = Sequence();
    const int position = Pick(5);
    const int length = sequence.GetMaxDuration(false);
    int time = position == 0 ? 0 : position == 2 ? length : Pick(length / 100 + 2) * 100;
    QMSequenceCopyInsertObject set;
    if (!MakeSetFromClips(project, chosen, set)) return false;
    const bool ripple = !alt && !sequence.IsAnyTrackLocked();
    QMSequenceAddClipsMode mode = position == 3 ? kQMAddOverlay : ripple ? kQMAddInsert : kQMAddOverwrite;
    int row = position == 4 ? Pick(3) : 0;
    set.firstVideoTrack = sequence.GetTrackAtIndex(unsigned(row), kQMTrackVideo, false);
    set.firstAudioTrack = sequence.GetTrackAtIndex(unsigned(row), kQMTrackAudio, false);
    if (set.firstVideoTrack == 0 && set.firstAudioTrack == 0) set.firstVideoTrack = sequence.AddTrack(kQMTrackVideo);
    if (!CanInsertClipsIntoSequence(project, sequence, set, time, mode, -1, -1, 0)) mode = kQMAddOverwrite;
    if (!CanInsertClipsIntoSequence(project, sequence, set, time, mode, -1, -1, 0)) mode = kQMAddOverlay;
    project.PrepareUndo("Drop Clips to Track");
    QMHandleList added;
    // Looked up again: the sequence before the step now belongs to the undo state.
    InsertClipsIntoSequence(project, Sequence(), set, time, mode, false, &added, 0);
    return true;
  }

  bool Paste(bool& refused) {
    if (clipboard.items.IsEmpty()) return false;
    QMSequence& sequence = Sequence();
    const auto mode = QMSequenceAddClipsMode(Pick(3));
    int time = Pick(sequence.GetMaxDuration(false) / 100 + 2) * 100;
    uint32_t menuTrack = Pick(4) == 0 ? sequence.currentTrack : 0;
    if (!CanInsertClipsIntoSequence(project, sequence, clipboard, time, mode, -1, -1, menuTrack)) {
      refused = true;
      return false;
    }
    project.PrepareUndo("Paste");
    QMHandleList added;
    EXPECT_TRUE(InsertClipsIntoSequence(project, Sequence(), clipboard, time, mode, false, &added, menuTrack));
    return true;
  }

  bool CutCopy(bool cut) {
    if (Sequence().selection.IsEmpty()) return false;
    if (cut) project.PrepareUndo("Cut");
    QMSequence& sequence = Sequence();
    const bool ripple = !sequence.IsAnyTrackLocked();
    LList<QMSequenceGapDescriptor> before, after, fresh;
    if (cut && ripple) sequence.GetGaps(before);
    CopyClipsFromSequence(project, sequence, clipboard, cut);
    if (cut && ripple) {
      sequence.GetGaps(after);
      GetNewGaps(before, after, fresh);
      CloseGaps(sequence, fresh);
    }
    return cut;
  }

  void Select() {
    std::vector<uint32_t> clips = Clips();
    QMSequence& sequence = Sequence();
    sequence.selection.Clear();
    if (clips.empty()) return;
    int count = 1 + Pick(3);
    for (int i = 0; i < count; ++i) sequence.SelectClipAndGroup(project, clips[size_t(Pick(int(clips.size())))]);
  }

  bool Move(bool& refused) {
    QMSequence& sequence = Sequence();
    if (sequence.selection.IsEmpty()) return false;
    int offset = (Pick(41) - 20) * 150;
    int rows = Pick(3) - 1;
    if (offset == 0 && rows == 0) return false;  // ended where it began: nothing
    if (sequence.IsSelectedClipLocked()) {
      refused = true;
      return false;
    }
    const bool ripple = !alt && !sequence.IsAnyTrackLocked();
    project.PrepareUndo("Move Clips");
    MoveSelectedClips(project, Sequence(), offset, rows, ripple);
    return true;
  }

  bool ToggleLock() {
    project.PrepareUndo("Lock Track");
    QMSequence& sequence = Sequence();
    int type = Pick(2) ? kQMTrackVideo : kQMTrackAudio;
    QMTrack* track = sequence.GetTrack(sequence.GetTrackAtIndex(unsigned(Pick(sequence.GetTrackCount(type))), type, false));
    if (track) track->locked = !track->locked;
    return true;
  }

  QMProject project{true};
  uint32_t sequenceHandle = 0;
  uint32_t container = 0;
  std::vector<uint32_t> bin;
  QMSequenceCopyInsertObject clipboard;
  bool alt = false;

private:
  std::mt19937 random_;
};

TEST(SequenceCommandRandom, EveryCommandLeavesTheModelWholeAndUndoGoesBackExactly) {
  CommandRun run(78031);
  std::vector<std::string> states{Describe(run.project)};
  const std::string start = states.front();
  size_t current = 0;
  int steps = 0, refusals = 0, undos = 0, redos = 0, kinds[8] = {};
  for (int step = 0; step < 400; ++step) {
    run.alt = run.Pick(4) == 0;
    int kind = run.Pick(12);
    const std::string before = Describe(run.project);
    const uint32_t index = run.project.GetCurrentIndex();
    bool recorded = false, refused = false;
    if (kind >= 8 && kind < 10) {
      if (!run.project.Undo(1)) continue;
      ++undos;
      --current;
      ASSERT_EQ(Describe(run.project), states[current]) << "undo at step " << step;
    } else if (kind >= 10) {
      if (!run.project.Redo(1)) continue;
      ++redos;
      ++current;
      ASSERT_EQ(Describe(run.project), states[current]) << "redo at step " << step;
    } else if (steps >= 90 && kind != 5 && kind != 6) {
      continue;  // undo can still go back to the start within its 95 steps
    } else {
      switch (kind) {
        case 0: case 1: recorded = run.Add(refused); break;
        case 2: recorded = run.Paste(refused); break;
        case 3: recorded = run.CutCopy(true); break;
        case 4: recorded = run.ToggleLock(); break;
        case 5: run.CutCopy(false); break;
        case 6: run.Select(); break;
        default: recorded = run.Move(refused); break;
      }
      ++kinds[kind];
      // As every edit ends: the length reaches the sequences that show this one.
      if (recorded) run.project.UpdateSequenceDuration(run.sequenceHandle);
      if (refused) {
        ++refusals;
        ASSERT_EQ(run.project.GetCurrentIndex(), index) << "refusal at step " << step;
        ASSERT_EQ(Describe(run.project), before) << "refusal at step " << step;
      }
      if (recorded) {
        ++steps;
        states.resize(current + 1);
        states.push_back(Describe(run.project));
        current = states.size() - 1;
      } else if (kind == 6) {
        // A selection is no step: the snapshot's own state changes in place.
        states[current] = Describe(run.project);
      }
    }
    ASSERT_EQ(run.project.GetCurrentIndex(), current) << "step " << step;
    ASSERT_NO_FATAL_FAILURE(ExpectWhole(run.project, run.Sequence(), step));
  }
  EXPECT_LE(steps, 90);
  EXPECT_GT(steps, 40);
  EXPECT_GT(refusals, 0);
  EXPECT_GT(undos, 20);
  EXPECT_GT(redos, 10);
  for (int kind = 0; kind < 8; ++kind) EXPECT_GT(kinds[kind], 0) << "kind " << kind;
  EXPECT_GT(run.Clips().size(), 3u);
  ASSERT_TRUE(run.project.Undo(run.project.GetCurrentIndex()));
  EXPECT_EQ(Describe(run.project), start);
}

}  // namespace
