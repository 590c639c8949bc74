// The insertion engine: a set of clips (a QMSequenceCopyInsertObject) placed into a
// sequence at a time in one of three modes, the checks that refuse a set before anything
// changes, the choice of the tracks it goes to, and the copy of a sequence's selection
// into such a set (with the cut that the move, the delete and the clipboard share).
// Given what the window holds: the sequence's current track and the track whose context
// menu is open.
#pragma once

#include <cstdint>
#include <functional>

#include "project/handle_list.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/sequence_copy_insert.h"

class QMFolder;

enum QMSequenceAddClipsMode : int32_t {
  kQMAddInsert = 0,   // room is made: everything from the time on moves later
  kQMAddOverlay = 1,  // on the last track when free there, else on a new track
  kQMAddOverwrite = 2,
};

// Called with a track clip's handle just before an edit deletes it (the engine drops its
// queued work); none by default.
using QMTrackClipDeleteHook = std::function<void(uint32_t trackClip)>;
void SetTrackClipDeleteHook(QMTrackClipDeleteHook hook);
void CallTrackClipDeleteHook(uint32_t trackClip);

// After an edit: the selection and the groups name only clips the sequence holds, and a
// link to a clip that is gone is dropped.
void ForgetDeletedTrackClips(QMSequence& sequence);

// Never the sequence itself, a clip whose media file is missing, a track clip without
// its clip, or a sequence that holds the target (also through nested sequences).
bool CanClipBeAddedToSequence(const QMProject& project, uint32_t sequence, const QMClip* clip);
// Every clip of the bin passes (an empty bin too).
bool CanFolderBeAddedToSequence(const QMProject& project, uint32_t sequence, const QMFolder* bin);

// The first video and audio track indexes the set goes to (a track count: a new track);
// false when no placement is found.
bool GetTracksToPasteTo(const QMProject& project, QMSequence& sequence, const QMSequenceCopyInsertObject& set,
                        int time, QMSequenceAddClipsMode mode, uint32_t contextMenuTrack, int& video, int& audio);
// -1 for an index not chosen yet.
bool CanInsertClipsIntoSequence(const QMProject& project, QMSequence& sequence, const QMSequenceCopyInsertObject& set,
                                int time, QMSequenceAddClipsMode mode, int video, int audio,
                                uint32_t contextMenuTrack);
// Some item would land on a locked track or on another clip.
bool WillInsertConflict(const QMProject& project, QMSequence& sequence, const QMSequenceCopyInsertObject& set,
                        int time, QMSequenceAddClipsMode mode, int video, int audio, uint32_t contextMenuTrack);
// Places copies of the set's clips (new handles, appended to newHandles when given,
// unless retainHandles) and selects them, the earliest picture clip first; the caller
// opens the undo step. False when refused.
bool InsertClipsIntoSequence(QMProject& project, QMSequence& sequence, const QMSequenceCopyInsertObject& set,
                             int time, QMSequenceAddClipsMode mode, bool retainHandles, QMHandleList* newHandles,
                             uint32_t contextMenuTrack);

// Every item may go into the sequence, which has a video and an audio track.
bool CanPasteClipsInStoryboard(const QMProject& project, QMSequence& sequence, const QMSequenceCopyInsertObject& set);
// The storyboard's paste at the time: the set's picture clips end to end on the first
// video track and its sound clips on the first audio track, in the set's order (offsets,
// rows and transitions left aside), linked pairs linked again. Unless atEnd every track is
// first cut at the time and pushed later by the pictures' length. The new clips (appended
// to newHandles) are selected with their groups. False, changing nothing, when an item may
// not go into the sequence or either first track is missing.
bool PasteClipsInStoryboard(QMProject& project, QMSequence& sequence, const QMSequenceCopyInsertObject& set, int time,
                            bool atEnd, QMHandleList* newHandles);
// The picture clips' lengths added up: what a storyboard paste pushes the rest by.
int GetStoryboardPasteLength(const QMSequenceCopyInsertObject& set);

// The sequence's selection as a set (copied, offsets from the earliest clip, track places
// from the first copied track of each kind); with cut those clips leave the sequence.
void CopyClipsFromSequence(QMProject& project, QMSequence& sequence, QMSequenceCopyInsertObject& set, bool cut);

// A set of new track clips of bin clips laid end to end from 0, a video with its linked
// sound side by side; a sound that comes with its video is skipped. False when empty.
bool MakeSetFromClips(const QMProject& project, const QMHandleList& clips, QMSequenceCopyInsertObject& set);

// a + b held to the range of int.
int AddTimes(int64_t a, int64_t b);
