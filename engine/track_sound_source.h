// The sound of one audio track: its sound and sequence clips at their places on the
// timeline, one at a time in track order (a clip that starts before the previous one
// ends is heard only from there on), silence in the gaps, the track's left and right
// volume, and one level event for the track's meter after every read. It plays a
// private copy of the project taken when it is made, so later edits are not heard.
//
// Threads: one thread reads and seeks (under the player's lock during preview), and one
// other thread may ask for levels (4097): the reader only writes events, the asker only
// takes them, and a seek leaves it to the next ask to drop what is left.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "llib/gen/owning_list.h"
#include "llib/gen/owning_ptr.h"
#include "llib/media/db_multi_channel.h"
#include "llib/media/sound_source.h"
#include "llib/unix/ring_buffer.h"
#include "project/project.h"

class QMClipSourceServices;
class QMTrack;
class QMTrackClip;

// One sound clip of the track and its source while the position is within it.
class QMTrackClipSourceItem : public LListable {
public:
  QMTrackClipSourceItem() = default;
  explicit QMTrackClipSourceItem(const QMTrackClip& placed);
  ~QMTrackClipSourceItem();

  LPtr<QMTrackClip> clip;
  LSoundSource source;
  bool open = false;
};

// A meter reading: the two peaks in whole dB of one read and the track's position in
// ms at its end. Plain bytes, as the ring copies them.
struct QMTrackDBEvent {
  signed char levels[2] = {kLdBSilence, kLdBSilence};
  int32_t time = 0;
};

// The data of message 4097: the track's levels at the asked time are filled in.
struct QMTrackLevelQuery {
  uint32_t track = 0;
  int32_t time = 0;
  LDBMultiChannel<LdB<signed char>> levels;
};

class QMTrackSoundSourceBase : public LSoundSourceBase {
public:
  // At the engine's rate and channels; error 2 when the track has no sound clip.
  QMTrackSoundSourceBase(const QMTrack& track, const QMProject& project, QMClipSourceServices& services,
                         bool scrubbing);
  ~QMTrackSoundSourceBase() override;

  void Read(int* buffer, int frames) override;
  void Seek(int64_t frame) override;
  int64_t GetPositionSample() override { return position_; }
  int64_t GetEndSample() override { return length_; }
  // 4097 levels and 4098 volume {track, left, right Q24} of this track, 8 sound missing;
  // anything else to the clip at the position.
  bool ControlMessage(int id, void* data) override;

  // A clip's sound was not ready when a read reached it, and the rest of that read was
  // silence: an export must not call its result complete.
  bool IsSoundMissing() const { return soundMissing_; }

private:
  struct Place {
    int64_t start, end;
  };
  Place PlaceOf(const QMTrackClipSourceItem& item) const;
  bool IsReady(const QMTrackClipSourceItem& item) const;
  void OpenItem(QMTrackClipSourceItem& item);
  static void CloseItem(QMTrackClipSourceItem& item);
  bool TakeLevels(QMTrackLevelQuery& query);

  std::shared_ptr<const QMProject> project_;
  QMClipSourceServices& services_;
  uint32_t track_;
  bool scrubbing_;
  int64_t position_ = 0;
  int64_t length_ = 0;
  int32_t leftGain_ = kLGainUnity;
  int32_t rightGain_ = kLGainUnity;
  LList<QMTrackClipSourceItem> items_;
  LRingBuffer<QMTrackDBEvent> events_{1024};
  int32_t lastEventTime_ = -40;
  // The write index at the last seek, for the asker to drop up to; -1 when nothing is to go.
  std::atomic<int64_t> dropTo_{-1};
  bool soundMissing_ = false;
};

class QMTrackSoundSource {
public:
  QMTrackSoundSource() = delete;
  static LSoundSource OpenSource(const QMTrack& track, const QMProject& project, QMClipSourceServices& services,
                                 bool scrubbing);
};
