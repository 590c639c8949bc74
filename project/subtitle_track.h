// QMSubtitleTrack: the subtitles of one sequence, made, copied and deleted with it. Its
// clips are in no time order (readers and the editor put new ones first) and may overlap.
// Its record holds only its handle and name; the clips have records of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "llib/effects/clip_state.h"
#include "llib/effects/object_handle.h"
#include "llib/effects/serializable.h"
#include "llib/gen/owning_list.h"
#include "llib/unix/file_ref.h"
#include "project/subtitle_clip.h"

class QMProject;

// A subtitle file's lines are read up to this many bytes; the rest of a longer one is left out.
inline constexpr size_t kQMSubtitleLongestLine = 4096;
// What the user is told of the lines a read cut; empty for none.
std::string QMSubtitleCutLinesNote(int cutLines);

class QMSubtitleTrack : public QMSerializable, public QMHandle {
public:
  // A fresh handle, no name, no clips.
  QMSubtitleTrack();
  // The same handle and name, copies of every clip in order.
  QMSubtitleTrack(const QMSubtitleTrack& other);
  QMSubtitleTrack& operator=(const QMSubtitleTrack&) = delete;

  // The other's name and copies of its clips; the handle stays.
  void CopyFrom(const QMSubtitleTrack& other);

  // "h=%i&name=%s", the name URL-encoded.
  void Marshal(LStringLongTemplate<char>& record) const override;
  // "h" and "name", the handle defaulting to the current one, the name to empty. 0.
  int Unmarshal(const char* record) override;
  // "clips=%d" with every clip counted, then "&clip%d=%U" for each clip shown within
  // from..to: its own state over 0..its duration, serialised.
  void GetState(QMClipState& state, const QMProject& project, int from, int to, bool enabledOnly) const;
  // No subtitle is shown anywhere in [from, to).
  bool IsRegionEmpty(int from, int to) const;

  // Subtitle files. The readers take the whole file as bytes (UTF-8 passes through, a
  // leading byte-order mark is skipped) and put each subtitle read at the head of the
  // clips, so the last one read comes first. They change the track only when the whole
  // read succeeds: false, with the track as it was, when the file cannot be read or gives
  // no subtitle. count is the subtitles added; skipped those dropped for times that do
  // not read or end before they start; cutLines the lines longer than
  // kQMSubtitleLongestLine bytes, each cut to that length (at a character's start). The
  // time and the memory of a read follow the file's length.
  bool LoadFromSRTFile(LReadFileRef& file, int& count, int* skipped = nullptr, int* cutLines = nullptr);
  bool LoadFromSRTText(const char* text, int& count, int* skipped = nullptr, int* cutLines = nullptr);
  // SSA and ASS scripts. frameHeight: the preview's, to which the script's sizes scale.
  // A line beginning with '!' makes the read fail.
  bool LoadFromSSAFile(LReadFileRef& file, int frameHeight, int& count, int* skipped = nullptr,
                       int* cutLines = nullptr);
  bool LoadFromSSAText(const char* text, int frameHeight, int& count, int* skipped = nullptr,
                       int* cutLines = nullptr);
  // The writers replace the file only when all of it was written: false, with the old
  // file as it was, otherwise. SRT cues go in time order, SSA events in list order.
  bool SaveToSRTFile(const char* path) const;
  bool SaveToSSAFile(const char* path, int playResX, int playResY, const char* title, const char* author) const;

  QMSubtitleClip* GetClip(uint32_t handle);
  void DeleteClip(uint32_t handle);

  const char* GetName() const { return name_.GetString(); }
  void SetName(const char* name) { name_ = name ? name : ""; }

  LList<QMSubtitleClip> clips;

private:
  LStringLongTemplate<char> name_;
};

// "H:MM:SS,mmm" in milliseconds, the milliseconds as written ("00:00:01,5" is 1005); a full
// stop may stand for the comma. 0, and valid false, for a time with anything else in it or
// an hour over 99, a minute or second over 59.
int QMParseSRTTimestamp(const char* text, bool* valid = nullptr);
// "%02d:%02d:%02d,%03d"; a negative time writes as 0. buffer: at least 32 bytes.
void QMMakeSRTTimestamp(int64_t ms, char* buffer, size_t size);
