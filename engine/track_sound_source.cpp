/*
 * Plays one track's clips as a single stream, working on copies so that the caller's project can
 * change meanwhile. Creation keeps a read-only project and one item per sound or sequence clip,
 * then seeks to 0, which opens a clip lying there. Seek and Read share position_ and open or close
 * items around it. Read fills gaps with zeros, applies the track's gains and puts the peaks into a
 * ring, which TakeLevels empties for the asking thread.
 */
#include "engine/track_sound_source.h"

#include <algorithm>
#include <cstring>

#include "engine/engine_source_services.h"
#include "llib/media/buffer_levels.h"
#include "llib/media/gain_arithmetic.h"
#include "llib/sys/product_preferences.h"
#include "project/track.h"
#include "project/track_clip.h"

namespace {

constexpr int kPieceFrames = 8192;

// One of the engine's read-only copies is shared; any other project is copied.
std::shared_ptr<const QMProject> ReadOnlyCopy(const QMProject& project, QMClipSourceServices& services) {
  if (auto* engine = dynamic_cast<QMEngineSourceServices*>(&services)) return engine->GetProjectCopies().CopyOf(project);
  auto copy = std::make_shared<QMProject>();
  copy->CopyFrom(project);
  return copy;
}

}  // namespace

QMTrackClipSourceItem::QMTrackClipSourceItem(const QMTrackClip& placed) : clip(new QMTrackClip(placed)) {}

QMTrackClipSourceItem::~QMTrackClipSourceItem() = default;

// The services are kept by reference and used again whenever a clip opens, so they must outlive
// the source.
QMTrackSoundSourceBase::QMTrackSoundSourceBase(const QMTrack& track, const QMProject& project,
                                               QMClipSourceServices& services, bool scrubbing)
    : LSoundSourceBase(QMGetSampleRate(), QMGetChannels(), kLSoundMaxSampleMix),
      project_(ReadOnlyCopy(project, services)),
      services_(services),
      track_(track.handle),
      scrubbing_(scrubbing),
      leftGain_(track.GetVolumeLeft().GetLin()),
      rightGain_(track.GetVolumeRight().GetLin()) {
  length_ = LSoundTime(track.GetDuration(true)).GetSamples(GetSampleRate());
  for (const QMTrackClip& placed : track.clips) {
    const QMClip* shown = project_->GetProjectClip(placed.shownClip);
    // Clips are looked up in the copy, the same project that later opens them. A track holding
    // only video ends up with no items and so with the error below.
    if (!shown || (shown->GetType() != kQMClipSound && shown->GetType() != kQMClipSequence)) continue;
    items_.AddBottom(new QMTrackClipSourceItem(placed));
  }
  if (items_.IsEmpty()) {
    SetErrorCode(kLSoundErrorInputFailed);
  } else {
    Seek(0);
  }
}

QMTrackSoundSourceBase::~QMTrackSoundSourceBase() = default;

// Milliseconds on the timeline become frames: at 48000 Hz a clip from 2000 to 3000 ms gives 96000
// to 144000. Read treats the end as exclusive.
QMTrackSoundSourceBase::Place QMTrackSoundSourceBase::PlaceOf(const QMTrackClipSourceItem& item) const {
  const int rate = GetSampleRate();
  return {LSoundTime(item.clip->offset).GetSamples(rate), LSoundTime(item.clip->GetOffsetEnd(true)).GetSamples(rate)};
}

bool QMTrackSoundSourceBase::IsReady(const QMTrackClipSourceItem& item) const {
  const QMClip* shown = project_->GetProjectClip(item.clip->shownClip);
  return shown && shown->GetProcessingState() == 0;
}

void QMTrackSoundSourceBase::OpenItem(QMTrackClipSourceItem& item) {
  item.source = item.clip->OpenSoundSource(*project_, services_, scrubbing_);
  item.open = true;
}

// Doing nothing for a closed item lets Read call this for every clip it passes, on every read.
void QMTrackSoundSourceBase::CloseItem(QMTrackClipSourceItem& item) {
  if (!item.open) return;
  item.source.Close();
  item.open = false;
}

// An open clip that still covers the frame is kept and only repositioned. A clip that is not ready
// is passed over here without marking sound as missing; that happens only when a read reaches it.
void QMTrackSoundSourceBase::Seek(int64_t frame) {
  for (QMTrackClipSourceItem& item : items_) {
    const Place place = PlaceOf(item);
    if (place.start <= frame && frame <= place.end) {
      if (!IsReady(item)) continue;
      if (!item.open) OpenItem(item);
      item.source.SeekSample(frame - place.start);
    } else {
      CloseItem(item);
    }
  }
  position_ = frame;
  // The ring's read index belongs to the asking thread, so the seek only publishes how far to
  // drop. Events written after this point survive.
  dropTo_.store(events_.GetWriteIndex(), std::memory_order_release);
  lastEventTime_ = -40;
}

void QMTrackSoundSourceBase::Read(int* buffer, int frames) {
  const int channels = GetChannels();
  LListIterator<QMTrackClipSourceItem> cursor(items_);
  int* out = buffer;
  for (int remaining = frames; remaining > 0;) {
    int left = std::min(remaining, kPieceFrames);
    remaining -= left;
    while (left > 0) {
      // The cursor starts at the first clip on every read, so ended clips are skipped again each
      // time. Afterwards the end lies beyond position_, which keeps take above zero and the loop
      // moving.
      while (cursor.IsValid() && PlaceOf(*cursor).end <= position_) {
        CloseItem(*cursor);
        cursor.Next();
      }
      // After the last clip, a place starting at the end of the piece turns all of it into
      // silence.
      const Place place = cursor.IsValid() ? PlaceOf(*cursor) : Place{position_ + left, position_ + left};
      const int silence = place.start > position_ ? int(std::min<int64_t>(left, place.start - position_)) : 0;
      // With a clip from 96000 to 144000 and 5000 frames wanted at 95000, silence is 1000 and take
      // 5000, so the clip gives 4000. At 140000 take is 4000, and the next round handles the other
      // 1000.
      const int take = place.end < position_ + left ? int(place.end - position_) : left;
      std::memset(out, 0, sizeof(int) * size_t(silence) * channels);
      if (cursor.IsValid() && silence < take) {
        QMTrackClipSourceItem& item = *cursor;
        if (!item.open) {
          if (!IsReady(item)) {
            // Heard as silence until the next seek; an export learns of it.
            std::memset(out, 0, sizeof(int) * size_t(buffer + size_t(frames) * channels - out));
            position_ += silence;
            soundMissing_ = true;
            return;
          }
          OpenItem(item);
          // A clip opened late skips what the previous one covered: starting at 48000 and reached
          // at 96000, it begins at its own frame 48000.
          if (position_ > place.start) item.source.SeekSample(position_ - place.start);
        }
        int* at = out + size_t(silence) * channels;
        const int n = take - silence;
        item.source.Get()->Read(at, n);
        if (channels >= 2) {
          for (int i = 0; i < n; ++i, at += channels) {
            at[0] = LQ24Product(at[0], leftGain_);
            at[1] = LQ24Product(at[1], rightGain_);
          }
        } else {
          for (int i = 0; i < n; ++i) at[i] = LQ24Product(at[i], leftGain_);
        }
      }
      position_ += take;
      out += size_t(take) * channels;
      left -= take;
    }
  }
  LSoundTime now;
  now.SetSamples(position_, GetSampleRate());
  const int32_t t = int32_t(now.GetTime());
  // A full ring loses the new event, so the reader never waits for the meter. The peaks are taken
  // after the gains and therefore follow the track's volume.
  if (events_.GetItemsWriteAvailable() > 0 && lastEventTime_ < t + 40) {
    QMTrackDBEvent event;
    event.levels[0] = GetBufferPeakDBChan(0, buffer, frames, channels).GetDB();
    event.levels[1] = GetBufferPeakDBChan(channels > 1 ? 1 : 0, buffer, frames, channels).GetDB();
    event.time = t;
    events_.Write(&event, 1);
    lastEventTime_ = t;
  }
}

bool QMTrackSoundSourceBase::TakeLevels(QMTrackLevelQuery& query) {
  // Exchanging with -1 applies each drop once; 0 cannot mean "none" because it is a valid index.
  const int64_t drop = dropTo_.exchange(-1, std::memory_order_acq_rel);
  if (drop >= 0) events_.SetReadIndex(uint32_t(drop));
  bool taken = false;
  QMTrackDBEvent event;
  // Takes events up to the first one at or after the asked time and keeps the last taken. With
  // events at 3100, 3200 and 3300 ms, asking for 3150 uses up two and reports 3200.
  while (events_.GetItemsReadAvailable() > 0) {
    events_.Read(&event, 1);
    taken = true;
    if (event.time >= query.time) break;
  }
  query.levels = LDBMultiChannel<LdB<signed char>>();
  // One silent channel tells the asker that there was no event, while two channels are a real
  // reading, even a silent one.
  query.levels.SetChannelCount(taken ? 2 : 1);
  query.levels[0] = LdB<signed char>(taken ? event.levels[0] : kLdBSilence);
  if (taken) query.levels[1] = LdB<signed char>(event.levels[1]);
  return true;
}

bool QMTrackSoundSourceBase::ControlMessage(int id, void* data) {
  if (!data) return false;
  if (id == kLSoundMsgTrackLevel) {
    // It comes without the reader's lock, so it never goes on to the clips the reader
    // opens and closes.
    auto& query = *static_cast<QMTrackLevelQuery*>(data);
    return query.track == track_ && TakeLevels(query);
  } else if (id == kLSoundMsgTrackVolume) {
    const auto* values = static_cast<const int32_t*>(data);
    if (uint32_t(values[0]) == track_) {
      leftGain_ = values[1];
      rightGain_ = values[2];
      return true;
    }
  } else if (id == kLSoundMsgGetSoundMissing) {
    *static_cast<unsigned char*>(data) |= soundMissing_ ? 1 : 0;
    return true;
  }
  for (QMTrackClipSourceItem& item : items_) {
    // The message goes to the first clip that has not ended, and its answer is final; later clips
    // are not tried.
    if (PlaceOf(item).end <= position_) continue;
    return !item.source.Error() && item.source.ControlMessage(id, data);
  }
  return false;
}

LSoundSource QMTrackSoundSource::OpenSource(const QMTrack& track, const QMProject& project,
                                            QMClipSourceServices& services, bool scrubbing) {
  return LSoundSource(new QMTrackSoundSourceBase(track, project, services, scrubbing));
}
