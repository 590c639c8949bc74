// QMSubtitleTrack: the subtitles of one sequence, made, copied and deleted with it. Its
// clips are in no time order (readers and the editor put new ones first) and may overlap.
// Its record holds only its handle and name; the clips have records of their own.
#pragma once

#include <cstdint>

#include "llib/effects/clip_state.h"
#include "llib/effects/object_handle.h"
#include "llib/effects/serializable.h"
#include "llib/gen/owning_list.h"
#include "project/subtitle_clip.h"

class QMProject;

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

  QMSubtitleClip* GetClip(uint32_t handle);
  void DeleteClip(uint32_t handle);

  const char* GetName() const { return name_.GetString(); }
  void SetName(const char* name) { name_ = name ? name : ""; }

  LList<QMSubtitleClip> clips;

private:
  LStringLongTemplate<char> name_;
};
