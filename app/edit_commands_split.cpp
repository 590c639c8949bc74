// Splitting clips in two at the timeline cursor (all tracks, the tracks of a kind, the
// selected clips' tracks), the previewed clip at the preview's cursor (a bin clip into two
// bin clips), and joining two pieces again.
#include "app/edit_commands.h"
#include "project/sequence_split.h"

// Shared ending of the whole-track splits; the selected-clips and preview splits refresh on their
// own. The main selection is opened again in the clip preview because the split may have shortened
// that clip, and a main selection of 0 leaves the preview alone.
void QMEditCommands::AfterSplit() {
  QMSequence& sequence = Sequence();
  if (const uint32_t main = sequence.GetMainSelection()) host_.OpenInClipPreview(main, false);
  Views().RedrawSimple();
  host_.ReloadPreview(true);
  host_.UpdateToolbarAndMenu();
}

void QMEditCommands::EvSplitAllTracks() {
  if (host_.IsSequencePreviewPlaying() || Sequence().IsEmpty()) return;
  PrepareUndo("Split All Tracks");
  // The sequence is fetched only after PrepareUndo, since the current data may be another object
  // once the step exists.
  QMSequence& sequence = Sequence();
  QMHandleList tracks;
  GetAllTracks(sequence, tracks);
  SplitTracks(Project(), sequence, tracks, true, sequence.GetTimelinePosition());
  AfterSplit();
  host_.PendingViewUpdates() |= 0x01;
  host_.UpdateViews();
}

// Index 0 takes every track of the type; any other index counts from 1, so 1 means the track at
// index 0. An index past the last track leaves the list empty and nothing is cut.
void QMEditCommands::SplitTracksOfKind(int type, uint32_t index, const char* caption) {
  if (host_.IsSequencePreviewPlaying() || Sequence().IsEmpty()) return;
  PrepareUndo(caption);
  QMSequence& sequence = Sequence();
  QMHandleList tracks;
  if (index == 0) {
    for (const QMTrack& track : sequence.tracks) {
      if (track.type == type) tracks.AddBottom(new QMHandle(track.handle));
    }
  } else if (const uint32_t track = sequence.GetTrackAtIndex(index - 1, type, false)) {
    tracks.AddBottom(new QMHandle(track));
  }
  SplitTracks(Project(), sequence, tracks, false, sequence.GetTimelinePosition());
  AfterSplit();
}

void QMEditCommands::EvSplitVideoTrack(uint32_t index) { SplitTracksOfKind(kQMTrackVideo, index, "Split Video Track(s)"); }

void QMEditCommands::EvSplitAudioTrack(uint32_t index) { SplitTracksOfKind(kQMTrackAudio, index, "Split Audio Track(s)"); }

void QMEditCommands::EvSplitClipsSelected() {
  if (host_.IsSequencePreviewPlaying()) return;
  QMSequence& before = Sequence();
  const int position = before.GetTimelinePosition();
  QMHandleList tracks;
  for (const QMHandle& handle : before.selection) {
    const QMTrackClip* clip = before.GetTrackClip(handle.handle);
    // Both ends are excluded, as a cut there would leave an empty piece: a clip at 0-2000 passes
    // at 1000 but not at 0 or 2000. Handles that no longer name a clip are skipped.
    if (!clip || !(clip->offset < position && position < clip->GetOffsetEnd(true))) continue;
    const uint32_t track = before.GetTrackForClip(clip->handle);
    if (!tracks.DoesExist(track)) tracks.AddBottom(new QMHandle(track));
  }
  // Tracks are gathered before PrepareUndo so that a cursor on no selected clip leaves no undo
  // step. Only handles and the copied position are carried past it, not the earlier reference.
  if (tracks.IsEmpty()) return;
  PrepareUndo("Split Track(s)");
  SplitTracks(Project(), Sequence(), tracks, true, position);
  host_.AutoSave();
  Views().Redraw();
}

void QMEditCommands::EvClipPreviewSplit() {
  const uint32_t previewed = host_.GetClipPreviewClip();
  const int p = host_.GetClipPreviewPosition();
  if (const QMTrackClip* clip = Sequence().GetTrackClip(previewed)) {
    // The preview's cursor counts from the start of the source, so the in point is taken off and
    // the timeline offset added: offset 1000, in 500 and cursor 900 give 1400. The sum is 64-bit,
    // so it cannot overflow before the range test.
    const int64_t t = int64_t(clip->offset) + p - clip->GetIn(true);
    if (!(clip->offset < t && t < clip->GetOffsetEnd(true))) return;
    const uint32_t track = Sequence().GetTrackForClip(clip->handle);
    if (!Sequence().GetTrack(track)) return;
    PrepareUndo("Split Clip");
    uint32_t partnerTrack = 0;
    SplitTrack(Project(), Sequence(), track, partnerTrack, int(t), true);
    Sequence().FixBrokenTransitions(nullptr);
  } else if (const QMClip* bin = Project().GetProjectClip(previewed)) {
    // A bin clip has no timeline offset, so the cursor is compared directly with its in and out
    // points, both excluded.
    if (!(bin->GetIn(true) < p && p < bin->GetOut(true))) return;
    PrepareUndo("Split Clip");
    SplitProjectClip(Project(), previewed, p);
    host_.BinsChangeApply();
  } else {
    return;
  }
  host_.AutoSave();
  Views().Redraw();
  host_.ReloadPreview(false);
  host_.UpdateGUI();
}

void QMEditCommands::EvUnSplitClips() {
  PrepareUndo("Un-split Clips");
  // The caller stores the two handles before the call. They are copied and cleared at once, so a
  // later call cannot join the same pair again, even when this join fails.
  const uint32_t first = hUnsplitFirst, second = hUnsplitSecond;
  hUnsplitFirst = hUnsplitSecond = 0;
  QMSequence& sequence = Sequence();
  if (!UnsplitTrackClips(sequence, Project(), first, second)) return;
  // The old selection may still name the second piece, which is gone after the join; the first
  // piece keeps its handle and becomes the selection.
  sequence.selection.Clear();
  sequence.SelectClipAndGroup(Project(), first);
  host_.PendingViewUpdates() |= 0x02;
  host_.UpdateViews();
}
