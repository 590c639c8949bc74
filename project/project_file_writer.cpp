// The project file's text: every section in its fixed order, each header counting the
// records that follow it, then the checksum line.
#include <cstring>

#include "llib/effects/transition_record.h"
#include "llib/gen/formatter.h"
#include "llib/gen/sha2.h"
#include "llib/gen/text_encoders.h"
#include "llib/gen/text_writers.h"
#include "llib/unix/file.h"
#include "project/clip_file.h"
#include "project/project.h"
#include "project/project_checksum.h"
#include "project/project_clip_list.h"
#include "project/sequence.h"

namespace {

constexpr int kProjectFileVersion = 10;

// Appends lines to a text the caller owns and must keep alive. Nothing is held back between calls,
// so GetStateString can mix these methods with its own tsprintfappend on the same text and the
// order stays right.
class Sections {
public:
  explicit Sections(LStringLongTemplate<char>& text) : out_(text) {}

  void Header(const char* format, int count) { tsprintfappend(out_, format, count); }
  // The record, what the file adds to it and the line end.
  void Line(const LStringLongTemplate<char>& record, const char* tail = "", int value = 0) {
    // The tail is a format that takes one int and must come before the line feed, to stay on the
    // record's line. An empty tail adds nothing.
    Append(record);
    if (*tail) tsprintfappend(out_, tail, value);
    Append("\n", 1);
  }
  // A record that ends with its own line feed (clips, subtitle clips).
  void OwnLine(const LStringLongTemplate<char>& record) {
    Append(record);
    // The line feed is added only where the record lacks one. An empty record still gives an empty
    // line, so the number of lines matches the header's count.
    if (record.IsEmpty() || record.GetString()[record.GetLength() - 1] != '\n') Append("\n", 1);
  }

private:
  // Growing the text by steps, as a file of thousands of lines needs.
  void Append(const char* text, uint32_t n) {
    LStringLongTemplateAppender<char> writer(out_);
    writer.AddCharacters(text, n);
    writer.Terminate();
  }
  void Append(const LStringLongTemplate<char>& text) { Append(text.GetString(), text.GetLength()); }

  LStringLongTemplate<char>& out_;
};

// A sound clip and the video clip of its file, each naming the other: written as a pair.
const QMClip* LinkedVideoOf(const QMProjectClipList& clips, const QMClip& sound) {
  // Null unless the link holds from both sides: sound 5 naming video 6 is a pair only if 6 names
  // 5. A missing partner, or one of another type, gives null too.
  if (sound.GetType() != kQMClipSound || sound.GetLinkedClip() == 0) return nullptr;
  const QMClip* video = clips.Find(sound.GetLinkedClip());
  if (!video || video->GetType() != kQMClipVideo || video->GetLinkedClip() != sound.handle) return nullptr;
  return video;
}

// Asks the same question from the video's side by way of LinkedVideoOf, so the two cannot
// disagree. If they did, a video could be written twice or not at all.
bool IsWrittenAfterItsSound(const QMProjectClipList& clips, const QMClip& video) {
  if (video.GetType() != kQMClipVideo || video.GetLinkedClip() == 0) return false;
  const QMClip* sound = clips.Find(video.GetLinkedClip());
  return sound && LinkedVideoOf(clips, *sound) == &video;
}

// Replaces the value of the first field name (with its '&') in the record.
void ReplaceField(LStringLongTemplate<char>& record, const char* field, const char* encodedValue) {
  const char* text = record.GetString();
  const char* at = std::strstr(text, field);
  if (!at) return;
  size_t start = size_t(at - text) + std::strlen(field);
  // The value ends at the next '&', the line feed or the end of the text. With "&hlinked=" and
  // "0", "a=1&hlinked=25&b=2" has start 12 and end 14 and becomes "a=1&hlinked=0&b=2". A record
  // without the field is left as it was.
  size_t end = start + std::strcspn(text + start, "&\n");
  // Built apart because text points into record, which may change only after the last read from
  // it.
  LStringLongTemplate<char> patched;
  patched.AssignSubString(text, 0, start);
  patched.Append(encodedValue);
  patched.Append(text + end);
  record.Assign(patched);
}

void MarshalClip(const QMProjectClipList& project, const QMClip& clip, bool relativePaths,
                 LStringLongTemplate<char>& record) {
  clip.Marshal(record);
  if (relativePaths && clip.IsClipFile()) {
    LFilePathBuffer name;
    // Only the file name is kept: "/media/trip/a.mp4" becomes "a.mp4". It is encoded again because
    // a '&' or '=' in a name would break up the record. If no name can be taken, the full path
    // stays.
    if (LFile::_GetFileFromPath(name, static_cast<const QMClipFile&>(clip).GetFilePath())) {
      LStringLongTemplate<char> encoded;
      LURIEncode(encoded, name);
      ReplaceField(record, "&path=", encoded.GetString());
    }
  }
  // A link to a partner the file does not carry beside it would pair the clip with
  // whatever line follows on reading: the record goes without it.
  int type = clip.GetType();
  if ((type == kQMClipSound || type == kQMClipVideo) && clip.GetLinkedClip() != 0 &&
      !(type == kQMClipSound ? LinkedVideoOf(project, clip) != nullptr : IsWrittenAfterItsSound(project, clip))) {
    ReplaceField(record, "&hlinked=", "0");
  }
}

// Visits the sequences in clip list order. The counting pass and the sections below all go through
// it.
template <class Visit>
void ForEachSequence(const QMProjectData& data, Visit visit) {
  for (const QMClip& clip : data.clips) {
    if (clip.GetType() == kQMClipSequence) visit(static_cast<const QMSequence&>(clip));
  }
}

}  // namespace

void QMProject::SaveToString(LStringLongTemplate<char>& text, bool relativePaths, bool autosave) const {
  uint32_t last;
  {
    // Taken and given back under the lock, so the handle is not used up and no other
    // thread draws one in between.
    LLockObject& lock = QMHandle::GetLock();
    lock.Lock();
    // New() - 1 is the last handle given out: if that is 41, New() draws 42, last becomes 41, and
    // SetLast(41) lets the next caller have 42.
    last = QMHandle::New() - 1;
    QMHandle::SetLast(last);
    lock.Unlock();
  }
  // The text may already hold something; the digest covers only what is appended from here.
  uint32_t start = text.GetLength();
  tsprintfappend(text, "version=%i\nhindex=%i\n", kProjectFileVersion, int(last));
  GetStateString(text, relativePaths, autosave);
  // 64 hex digits and the terminator.
  char digest[65];
  // Taken before the checksum line is added, so it covers everything from "version=" to the line
  // feed before "checksum=".
  QMProjectChecksum(text.GetString() + start, text.GetLength() - start, digest);
  tsprintfappend(text, "checksum=%s\n", digest);
}

// The part that SaveToString and GetState share. It leaves out the version, the last handle and
// the checksum, so drawing a handle does not by itself change the digest of GetState.
void QMProject::GetStateString(LStringLongTemplate<char>& text, bool relativePaths, bool autosave) const {
  (void)autosave;  // file records come from no slot here: access to files is never stored
  const QMProjectData* data = GetCurrentData();
  Sections out(text);
  // This system keeps no access records of files, for the project file or its backup.
  out.Header("securitybookmarks=%i\n", 0);
  if (!data) return;
  LStringLongTemplate<char> record(1024u);
  const QMProjectClipList& clips = data->clips;

  out.Header("folders=%i\n", int(data->bins.GetCount()));
  for (const QMFolder& bin : data->bins) {
    bin.Marshal(record);
    if (bin.parent == 0) {
      out.Line(record, "&selected=%i", bin.handle == data->currentBin ? 1 : 0);
    } else {
      out.Line(record);
    }
  }

  // This loop must skip and pair clips just as the writing loop below does, or the header's count
  // is wrong. A sequence, a linked sound and video, and an image give 1 + 2 + 1 = 4: the video is
  // counted with its sound and skipped on its own turn.
  int clipLines = 0;
  for (const QMClip& clip : data->clips) {
    if (IsWrittenAfterItsSound(clips, clip)) continue;
    ++clipLines;
    if (LinkedVideoOf(clips, clip)) ++clipLines;
  }
  tsprintfappend(text, "clips=%i&relativepaths=%i\n", clipLines, relativePaths ? 1 : 0);
  ForEachSequence(*data, [&](const QMSequence& sequence) {
    sequence.Marshal(record);
    out.Line(record, "&selected=%i", sequence.handle == data->selectedSequence ? 1 : 0);
  });
  for (const QMClip& clip : data->clips) {
    if (clip.GetType() == kQMClipSequence || IsWrittenAfterItsSound(clips, clip)) continue;
    MarshalClip(clips, clip, relativePaths, record);
    out.OwnLine(record);
    // The video follows its sound directly, wherever it stands in the clip list.
    if (const QMClip* video = LinkedVideoOf(clips, clip)) {
      MarshalClip(clips, *video, relativePaths, record);
      out.OwnLine(record);
    }
  }

  // Headers come before their records, so these counts are gathered in a pass of their own.
  int tracks = 0, trackClips = 0, allTrackClips = 0, subtitleClips = 0, transitions = 0, groups = 0, bookmarks = 0;
  int sequences = 0;
  ForEachSequence(*data, [&](const QMSequence& sequence) {
    ++sequences;
    for (const QMTrack& track : sequence.tracks) {
      ++tracks;
      transitions += int(track.transitions.GetCount());
      for (const QMTrackClip& clip : track.clips) {
        ++allTrackClips;
        // Track clips whose shown clip is not in the project are left out of "trackclips", and the
        // writing loop repeats this test. The effect chains are written without it, hence the
        // second counter.
        if (clips.Find(clip.shownClip)) ++trackClips;
      }
    }
    subtitleClips += int(sequence.subtitleTrack.clips.GetCount());
    groups += int(sequence.groups.GetCount());
    bookmarks += int(sequence.bookmarks.GetCount());
  });

  out.Header("tracks=%i\n", tracks);
  ForEachSequence(*data, [&](const QMSequence& sequence) {
    for (const QMTrack& track : sequence.tracks) {
      track.Marshal(record);
      out.Line(record, "&hsequence=%i", int(sequence.handle));
    }
  });
  out.Header("trackclips=%i\n", trackClips);
  ForEachSequence(*data, [&](const QMSequence& sequence) {
    for (const QMTrack& track : sequence.tracks) {
      for (const QMTrackClip& clip : track.clips) {
        if (!clips.Find(clip.shownClip)) continue;
        clip.Marshal(record);
        out.Line(record, "&htrack=%i", int(track.handle));
      }
    }
  });
  // Each sequence has one subtitle track, so the number of sequences is the count.
  out.Header("subtitletracks=%i\n", sequences);
  ForEachSequence(*data, [&](const QMSequence& sequence) {
    sequence.subtitleTrack.Marshal(record);
    out.Line(record, "&hsequence=%i", int(sequence.handle));
  });
  out.Header("subtitleclips=%i\n", subtitleClips);
  ForEachSequence(*data, [&](const QMSequence& sequence) {
    for (const QMSubtitleClip& clip : sequence.subtitleTrack.clips) {
      // These fields go in front because the record brings its own line feed; a tail would land on
      // the next line.
      tsprintfappend(text, "hsubtitletrack=%i&offset=%i&", int(sequence.subtitleTrack.handle), int(clip.startOffset));
      clip.Marshal(record);
      out.OwnLine(record);
    }
  });
  out.Header("transitions=%i\n", transitions);
  ForEachSequence(*data, [&](const QMSequence& sequence) {
    for (const QMTrack& track : sequence.tracks) {
      for (const QMTransitionBase& transition : track.transitions) {
        QMTransitionWriteRecord(record, transition, track.handle);
        out.Line(record);
      }
    }
  });
  // With 3 track clips and 5 project clips this is 8, even if one track clip was left out above.
  // The two loops below write them in that order, and sequences are among the project clips.
  out.Header("effectchains=%i\n", allTrackClips + int(data->clips.GetCount()));
  ForEachSequence(*data, [&](const QMSequence& sequence) {
    for (const QMTrack& track : sequence.tracks) {
      for (const QMTrackClip& clip : track.clips) {
        clip.GetEffectChain().SaveToString(record, false, true);
        out.Line(record, "&hclip=%i", int(clip.handle));
      }
    }
  });
  for (const QMClip& clip : data->clips) {
    clip.GetEffectChain().SaveToString(record, false, true);
    out.Line(record, "&hclip=%i", int(clip.handle));
  }
  out.Header("groups=%i\n", groups);
  ForEachSequence(*data, [&](const QMSequence& sequence) {
    for (const QMGroup& group : sequence.groups) {
      group.Marshal(record);
      out.Line(record);
      // A group takes two lines, the record and then its sequence, but counts as one in the
      // header.
      tsprintfappend(text, "&hsequence=%i\n", int(sequence.handle));
    }
  });
  out.Header("bookmarks=%i\n", bookmarks);
  ForEachSequence(*data, [&](const QMSequence& sequence) {
    for (const LTimeLineBookmark& bookmark : sequence.bookmarks) {
      bookmark.Marshal(record);
      out.Line(record, "&hsequence=%i", int(sequence.handle));
    }
  });
}

// A digest of the current state, with full paths, for telling whether two states would be written
// alike. The caller's buffer must have room for the digest; a null buffer does nothing.
void QMProject::GetState(char* buffer) const {
  if (!buffer) return;
  LStringLongTemplate<char> state(10000u);
  GetStateString(state, false, false);
  LSha256 hash;
  LSHACreateDigest(hash, state.GetString(), state.GetLength(), buffer);
}
