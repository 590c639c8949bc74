// A fixed-seed run of the editing commands as the window sends them: adds at the five
// places, pastes in the three modes, cut and copy, drags with rows, Shift and Alt, edge
// resizes, splits and joins, plain, ripple and region deletes, gap closes, track commands,
// groups, removals, refusals, undo and redo. After every command the sequence is whole, a refusal records
// nothing, and undo and redo bring back exactly the state they left.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "app/edit_commands.h"
#include "app/edit_commands_test_support.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"

namespace {

using qmtest::AddMedia;
using qmtest::Describe;
using qmtest::ExpectWhole;

// Walks a random path through the undo history and keeps its own copy of it. The entry states[i]
// holds the project described as text at history index i, and current is the index the project
// should be at. An undo or redo must land on the stored text, a recorded command adds an entry,
// and a refused one leaves index and text alone.
TEST(EditCommandsRandom, EveryCommandLeavesTheSequenceWholeAndUndoExact) {
  qmtest::FakeHost host;
  QMEditCommands commands(host);
  QMProject& project = host.project;
  std::vector<uint32_t> bin;
  // The three pairs last 2000, 3500 and 5000 ms. Picture and sound are linked both ways, and just
  // the picture's handle goes into the bin list, so the sound can come along only through the
  // link.
  for (int i = 0; i < 3; ++i) {
    QMClipVideo& video = AddMedia<QMClipVideo>(project, 2000 + 1500 * i, "video.mov");
    QMClipSound& sound = AddMedia<QMClipSound>(project, 2000 + 1500 * i, "video.mov");
    video.LinkClip(&sound);
    sound.LinkClip(&video);
    bin.push_back(video.handle);
  }
  bin.push_back(AddMedia<QMClipSound>(project, 4000, "music.wav").handle);
  bin.push_back(AddMedia<QMClipImage>(project, 1500, "photo.png").handle);
  const uint32_t sequenceHandle = project.GetSelectedSequence();
  project.UpdateAllSequenceDurations();

  // The seed repeats the run with one standard library; another may map the same numbers to
  // different picks, since the distribution's algorithm isn't fixed by the standard. The helper
  // gives 0 to n - 1, and n must be at least 1, because 0 would ask for the invalid range 0 to -1.
  std::mt19937 random(78);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  std::vector<std::string> states{Describe(project)};
  // A copy of its own, because selecting a clip rewrites states[current], which can be entry 0.
  const std::string start = states.front();
  size_t current = 0;
  int steps = 0, refusals = 0, undos = 0, redos = 0;
  for (int step = 0; step < 400; ++step) {
    // Looked up again at every step: a recorded command or an undo can leave an earlier reference
    // pointing at a sequence that now belongs to another history state.
    QMSequence& sequence = *project.GetSequence(sequenceHandle);
    // Shift and Alt are each down in a quarter of the steps, independently, so both are down in
    // about one of sixteen.
    host.keys = (pick(4) == 0 ? QMEditCommands::kShift : 0u) | (pick(4) == 0 ? QMEditCommands::kOption : 0u);
    host.warnings.clear();
    const int kind = pick(22);
    const std::string before = Describe(project);
    const uint32_t index = project.GetCurrentIndex();
    if (kind == 9) {
      // With nothing to undo the step is skipped whole, including the checks at the end of the
      // loop.
      if (!project.CanUndo(1)) continue;
      commands.CmUndo();
      // The later entries stay in states, so that a redo can be compared with them.
      --current;
      ++undos;
      ASSERT_EQ(Describe(project), states[current]) << "undo at step " << step;
    } else if (kind == 10) {
      if (!project.CanRedo(1)) continue;
      commands.CmRedo();
      ++current;
      ++redos;
      ASSERT_EQ(Describe(project), states[current]) << "redo at step " << step;
    } else if (steps >= 90 && kind != 6 && kind != 8) {
      // After 90 recorded steps just undo, redo, copy and selecting go on. None of these adds a
      // step, and a command adds at most one to the count, so it can't pass 90.
      continue;
    } else {
      switch (kind) {
        case 0:
        case 1: {
          host.binsSelection.clear();
          // One or two clips, drawn separately, so the same clip can be added twice in one go.
          for (int i = 0, n = 1 + pick(2); i < n; ++i) host.binsSelection.push_back(bin[size_t(pick(int(bin.size())))]);
          if (pick(8) == 0) host.binsSelection.push_back(sequenceHandle);  // refused
          // Lands on a multiple of 100 that may lie just past the end: a length of 4000 gives
          // pick(42), so 0 to 4100.
          sequence.SetTimelinePosition(pick(sequence.GetMaxDuration(true) / 100 + 2) * 100);
          const int position = pick(5);
          if (position == 4) {
            // Only place 4 takes a track index and a time; the other four pass -1 for both.
            commands.AddSelectedClipsToSequence(4, pick(3), pick(100) * 100, nullptr);
          } else {
            commands.AddSelectedClipsToSequence(position, -1, -1, nullptr);
          }
          break;
        }
        case 2:
        case 3:
          sequence.SetTimelinePosition(pick(sequence.GetMaxDuration(true) / 100 + 2) * 100);
          sequence.currentTrack = sequence.GetTrackAtIndex(unsigned(pick(2)), pick(2) ? kQMTrackVideo : kQMTrackAudio,
                                                           false);
          commands.CmPasteInTimelineSequence(QMSequenceAddClipsMode(pick(3)));
          break;
        case 4: commands.CmCutCopyInSequence(true); break;
        case 5:
        case 7: {
          // The drag runs up to 300 either way in steps of 15, and a distance of 0 is possible
          // too.
          const int from = 100 + pick(50), to = from + (pick(41) - 20) * 15;
          const int rows = pick(3) - 1;
          // The end call repeats the rows and position of the last progress call, as when the
          // button is let go without a further move.
          commands.EvMoveClipsBegin(from);
          commands.EvMoveClipsProgress(rows, to);
          commands.EvMoveClipsEnd(rows, to);
          break;
        }
        case 6: commands.CmCutCopyInSequence(false); break;
        // deleting, tracks and groups
        case 11: commands.CmDelete(pick(2) == 0); break;
        case 12: {
          const int length = sequence.GetMaxDuration(true);
          // Half of the time the length is cut to just over a half, so the marks can fall beyond
          // it. Marks that are equal, when pick(30) gives 0, make an empty region.
          host.views.length = pick(2) ? length : length / 2 + 1;
          host.views.markStart = pick(length / 100 + 1) * 100;
          host.views.markEnd = host.views.markStart + pick(30) * 100;
          commands.CmDelete(false);
          // The marks and the length are put back so that later commands don't meet this region.
          host.views.markStart = host.views.markEnd = 0;
          host.views.length = 20000;
          break;
        }
        case 13: {
          const int time = pick(sequence.GetMaxDuration(true) / 100 + 2) * 100;
          if (pick(2)) {
            commands.EvCloseSequenceGap(time);
          } else {
            commands.EvCloseTrackGap(sequence.GetTrackAtIndex(unsigned(pick(3)), pick(2) ? kQMTrackVideo : kQMTrackAudio,
                                                              false),
                                     time);
          }
          break;
        }
        case 14:
        case 15: {
          // Handles are gathered rather than pointers, and afresh each time, as track commands
          // change the list.
          std::vector<uint32_t> tracks;
          for (const QMTrack& track : sequence.tracks) tracks.push_back(track.handle);
          const uint32_t track = tracks[size_t(pick(int(tracks.size())))];
          // The values 9 and 10 both reach the default, so a slider drag comes up twice as often
          // as any other track command.
          switch (pick(11)) {
            case 0: commands.EvToggleTrackOutput(track); break;
            case 1: commands.EvTrackMuteToggle(track); break;
            case 2: commands.EvToggleTrackSolo(track); break;
            case 3: commands.EvToggleTrackLocked(track); break;
            case 4: commands.EvToggleTrackCollapsed(track); break;
            case 5: commands.EvTrackMoveUp(track, 1 + pick(2)); break;
            case 6: commands.EvTrackMoveDown(track, 1 + pick(2)); break;
            // The cast keeps the -1 signed. Without it both branches would be uint32_t and -1
            // would turn into 4294967295.
            case 7: commands.EvDeleteTrack(pick(2) ? -1 : int64_t(track)); break;
            case 8: commands.EvTrackRename(track); break;
            default: {
              // One slider dragged and let go, with the value it started from.
              const QMTrack* dragged = sequence.GetTrack(track);
              if (pick(2)) {
                // Read before the first change, which overwrites the volume. A volume of 0.8 is 80
                // on the slider, and rounding keeps a product just under a whole number from
                // losing a unit.
                const int start = int(std::lround(dragged->volume * 100));
                commands.EvChangeTrackVolume(track, pick(200));
                commands.EvChangeTrackVolumeFinished(track, start);
              } else {
                const int start = int(std::lround(dragged->pan * 100));
                commands.EvChangeTrackPan(track, pick(101) - 50);
                commands.EvChangeTrackPanFinished(track, start);
              }
              break;
            }
          }
          break;
        }
        case 16:
          if (pick(3) == 0) {
            commands.EvRemoveFromGroup();
          } else if (pick(2)) {
            commands.EvGroupSelectedTrackClips();
          } else {
            commands.EvUnGroupSelectedTrackClips(true);
          }
          break;
        case 17:
          if (pick(5) == 0) {
            // Removing a bin clip: it and what shows it go for good.
            const size_t which = size_t(pick(int(bin.size())));
            host.binsSelection = {bin[which]};
            commands.EvRemoveItems();
            // The handle leaves the list only when the clip is really gone; after a refusal it
            // stays in use.
            if (!project.GetProjectClip(bin[which])) bin.erase(bin.begin() + long(which));
            // Keeps the list from running empty, as the add commands draw from it with
            // pick(bin.size()).
            if (bin.empty()) bin.push_back(AddMedia<QMClipImage>(project, 1000, "spare.png").handle);
          } else {
            commands.DeleteSequence(sequenceHandle);  // the last one: refused
          }
          break;
        case 18: commands.EvDeleteSelectedTrackClips(pick(2) == 0); break;
        // resizing and splitting
        case 19: {
          const bool startEdge = pick(2) == 0;
          const int from = 100 + pick(50), to = from + (pick(41) - 20) * 10;
          commands.EvResizeClipsBeginSequence(startEdge, from);
          commands.EvResizeClipsProgressSequence(startEdge, to);
          commands.EvResizeClipsEndSequence(startEdge, to);
          break;
        }
        case 20:
          // The extra 0 to 2 ms put some splits off the grid of 100 that the other positions keep
          // to.
          sequence.SetTimelinePosition(pick(sequence.GetMaxDuration(true) / 100 + 2) * 100 + pick(3));
          switch (pick(4)) {
            case 0: commands.EvSplitAllTracks(); break;
            case 1: commands.EvSplitVideoTrack(uint32_t(pick(3))); break;
            case 2: commands.EvSplitAudioTrack(uint32_t(pick(3))); break;
            default: commands.EvSplitClipsSelected(); break;
          }
          break;
        case 21: {
          // Two pieces that meet, as the context menu offers them; now and then any two.
          std::vector<std::pair<uint32_t, uint32_t>> pairs, any;
          for (const QMTrack& track : sequence.tracks) {
            const QMTrackClip* previous = nullptr;
            for (const QMTrackClip& clip : track.clips) {
              if (previous) {
                any.emplace_back(previous->handle, clip.handle);
                // This compares source positions, not places on the track: pieces with in and out
                // of 0 to 1500 and 1500 to 4000 qualify even after one was moved away.
                if (previous->shownClip == clip.shownClip && previous->GetOut(true) == clip.GetIn(true)) {
                  pairs.emplace_back(previous->handle, clip.handle);
                }
              }
              previous = &clip;
            }
          }
          // Any neighbours are used when no pieces match, and otherwise once in four times, to try
          // joins that may be refused.
          const auto& from = pairs.empty() || pick(4) == 0 ? any : pairs;
          if (from.empty()) break;
          const auto [first, second] = from[size_t(pick(int(from.size())))];
          commands.hUnsplitFirst = first;
          commands.hUnsplitSecond = pick(8) == 0 ? 0 : second;
          commands.EvUnSplitClips();
          break;
        }
        default: {
          // A selection of a clip and its group: no step.
          std::vector<uint32_t> clips;
          for (const QMTrack& track : sequence.tracks) {
            for (const QMTrackClip& clip : track.clips) clips.push_back(clip.handle);
          }
          sequence.selection.Clear();
          if (!clips.empty()) sequence.SelectClipAndGroup(project, clips[size_t(pick(int(clips.size())))]);
          // The selection is part of the described text but is changed here without a history
          // step. The current entry is therefore replaced, or a later undo back to it would seem
          // to differ.
          states[current] = Describe(project);
          break;
        }
      }
      // A warning is what marks a refusal, which is why the list is cleared before each command.
      if (!host.warnings.empty()) {
        ++refusals;
        ASSERT_EQ(project.GetCurrentIndex(), index) << "refusal at step " << step;
        ASSERT_EQ(Describe(project), before) << "refusal at step " << step;
      }
      // The history counts its starting state, so its size normally equals that of states.
      // Comparing both index and size also catches a step that leaves the index where it was.
      const bool recorded = project.GetCurrentIndex() != index || project.GetUndoRedoCount() != states.size();
      if (recorded) {
        ++steps;
        // A new step drops what could have been redone: at index 2 of five states, three are kept,
        // the new one is added and current becomes 3.
        states.resize(current + 1);
        states.push_back(Describe(project));
        current = states.size() - 1;
      } else if (kind != 8) {
        // A command that recorded nothing changed nothing (a copy leaves the clipboard only).
        ASSERT_EQ(Describe(project), before) << "kind " << kind << " at step " << step;
      }
    }
    ASSERT_EQ(project.GetCurrentIndex(), current) << "step " << step;
    // A fatal failure inside the helper only returns from the helper; the macro also stops this
    // loop, so the first broken step is the one reported.
    ASSERT_NO_FATAL_FAILURE(ExpectWhole(project, *project.GetSequence(sequenceHandle), step));
  }
  EXPECT_LE(steps, 90);
  // The lower bounds guard against a run that passes because nearly all of its steps were skipped.
  EXPECT_GT(steps, 30);
  EXPECT_GT(refusals, 0);
  EXPECT_GT(undos, 15);
  EXPECT_GT(redos, 5);
  // Goes back over the whole remaining history in a single call, where the loop undid one step at
  // a time.
  ASSERT_TRUE(project.Undo(project.GetCurrentIndex()));
  EXPECT_EQ(Describe(project), start);
}

}  // namespace
