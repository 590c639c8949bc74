/*
 * Copies, serialises and searches a track's list of subtitles. The copy constructor and CopyFrom
 * share AppendClones, which keeps list order. The queries walk the whole list because its order
 * says nothing about time.
 */
#include "project/subtitle_track.h"

#include "llib/gen/formatter.h"
#include "llib/gen/hash_table.h"

namespace {

// Adding after the last copy keeps the source's order. The first copy goes in with an unset
// iterator, which means the head, so the list should be empty beforehand.
void AppendClones(LList<QMSubtitleClip>& to, const LList<QMSubtitleClip>& from) {
  LListIterator<QMSubtitleClip> last;
  for (const QMSubtitleClip& clip : from) {
    auto* copy = static_cast<QMSubtitleClip*>(clip.Clone());
    to.AddAfter(copy, last);
    last.Set(copy);
  }
}

}  // namespace

QMSubtitleTrack::QMSubtitleTrack() : QMHandle(QMHandle::New()) {}

QMSubtitleTrack::QMSubtitleTrack(const QMSubtitleTrack& other)
    : QMSerializable(other), QMHandle(other), name_(other.name_) {
  AppendClones(clips, other.clips);
}

void QMSubtitleTrack::CopyFrom(const QMSubtitleTrack& other) {
  // Without this test a self-copy would clear the very clips it is about to clone.
  if (&other == this) return;
  clips.Clear();
  name_ = other.name_;
  AppendClones(clips, other.clips);
}

void QMSubtitleTrack::Marshal(LStringLongTemplate<char>& record) const {
  record = "";
  tsprintfappend(record, "h=%i&name=%U", int(handle), GetName());
}

int QMSubtitleTrack::Unmarshal(const char* record) {
  LHashTable fields;
  fields.LoadHTTPString(record);
  handle = uint32_t(fields.GetInt("h", int(handle)));
  fields.GetString("name", "", name_);
  return 0;
}

void QMSubtitleTrack::GetState(QMClipState& state, const QMProject& project, int from, int to,
                               bool enabledOnly) const {
  state.text = "";
  tsprintfappend(state.text, "clips=%d", int(clips.GetCount()));
  int i = 0;
  QMClipState clipState;
  for (const QMSubtitleClip& clip : clips) {
    // Touching is not overlapping: for 1000 to 2000, a clip ending at 1000 is left out.
    if (clip.startOffset < to && clip.GetOffsetEnd() > from) {
      clip.GetState(clipState, project, 0, clip.GetDuration(false), enabledOnly, nullptr);
      clipState.SerialiseSelf();
      // The clip's state is already encoded text and %U encodes it again, so a space arrives as
      // %2520.
      tsprintfappend(state.text, "&clip%d=%U", i, clipState.text.GetString());
    }
    // Clips left out advance the number too, so it is the clip's place in the list.
    ++i;
  }
}

bool QMSubtitleTrack::IsRegionEmpty(int from, int to) const {
  for (const QMSubtitleClip& clip : clips) {
    int64_t start = clip.startOffset;
    int64_t end = clip.GetOffsetEnd();
    // The clip starts inside the region, ends inside it or spans it. A clip of no length at from
    // counts as occupying.
    if ((start >= from && start < to) || (end > from && end <= to) || (start < from && end > to)) return false;
  }
  return true;
}

QMSubtitleClip* QMSubtitleTrack::GetClip(uint32_t clip) {
  for (QMSubtitleClip& each : clips) {
    if (each.handle == clip) return &each;
  }
  return nullptr;
}

void QMSubtitleTrack::DeleteClip(uint32_t clip) {
  for (LListIterator<QMSubtitleClip> at(clips); at.IsValid(); at.Next()) {
    if (at->handle == clip) {
      // The iterator's clip is gone after this, so the loop must not go on.
      clips.Delete(at);
      return;
    }
  }
}
