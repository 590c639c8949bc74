/*
 * Renders a sequence by building a chain of sources once, in the constructor, and then reading and
 * seeking through it. The layers go into the compositor, the speed change wraps the compositor and
 * the region wraps the speed change, so that order decides which timeline each stage counts in.
 * Reads and seeks both run inside an opening scope for the sequence's handle, since the tracks
 * open their clips lazily. The position carries the end: a read that starts at or past the length
 * sets end_, and only a seek clears it.
 */
#include "engine/sequence_video_source.h"

#include "engine/combined_video_source.h"
#include "engine/engine_source_services.h"
#include "engine/sequence_opening_scope.h"
#include "engine/subtitles_video_source.h"
#include "engine/track_video_source.h"
#include "llib/media/blank_frame_alpha_source.h"
#include "llib/media/region_video_source.h"
#include "llib/media/thread_video_source.h"
#include "llib/media/video_speed_change.h"

namespace {

// SetFrame can leave the frame invalid, and then there is no picture to clear; ReadFrame returns
// IsValid() after this call to report that.
void Transparent(LVideoFrame& frame, const LImageFormat& format, int position) {
  frame.SetFrame(format, position);
  frame.flags = 0;
  if (frame.IsValid()) frame.image.Clear(LPixelColour(0, 0, 0, 0));
}

}  // namespace

// A sequence of duration 0 stops here with error 1, before inner_ and length are set. The track
// pointers collected below point into the member copy sequence_, not into the caller's sequence.
QMSequenceVideoSource::QMSequenceVideoSource(const QMSequence& sequence, const QMProject& project,
                                             const LVideoFormat& output, QMEngineSourceServices& services,
                                             const QMSequenceOpenSourceFlags& flags)
    : sequence_(sequence), output_(output) {
  const int full = sequence_.GetMaxDuration(false);
  if (full == 0) {
    SetError(1);
    return;
  }
  const bool solo = sequence_.HasSoloVideoTrack();
  std::vector<const QMTrack*> selected;
  for (const QMTrack& track : sequence_.tracks)
    if (track.type == kQMTrackVideo && track.output && track.GetDuration(false) > 0 && (!solo || track.solo))
      selected.push_back(&track);
  // The subtitle layer goes on top, cut to the sequence's timeline.
  LVideoSource subtitles;
  if (flags.subtitles && sequence_.subtitlesShown && !sequence_.subtitleTrack.clips.IsEmpty()) {
    subtitles = QMRegionVideoSource::OpenSource(
        LVideoSource(new QMSubtitlesVideoSource(sequence_, project, output, services, flags.subtitleAreaWidth,
                                                flags.subtitleAreaHeight)),
        0, sequence_.GetMaxDuration(true));
  }
  LVideoSource inner;
  if (!selected.empty() || !subtitles.Error()) {
    auto* combined = new QMCombinedVideoSourceBase(output);
    // The compositor handle takes over the new object; the raw pointer stays only for adding
    // layers to it.
    LVideoSource compositor(combined);
    QMTrackVideoSourceOpenFlags trackFlags;
    trackFlags.useClipCache = trackFlags.useTransitionCache = flags.useCache;
    trackFlags.startCaching = flags.startCaching;
    trackFlags.stereoFormat = flags.stereoMode;
    trackFlags.keepAnaglyph = flags.keepStereoFormat;
    trackFlags.readAhead = flags.readAhead;
    for (const QMTrack* track : selected) {
      LVideoSource layer(new QMTrackVideoSource(*track, project, output, services, trackFlags));
      if (flags.readAhead) layer = LThreadVideoSource::OpenSource(layer, 5);
      // A layer that fails to open is left out and not counted in tracks_, while the others still
      // compose. The check comes after the thread wrapper, so it covers a failure of either.
      if (layer.Error()) continue;
      combined->AddSource(layer);
      ++tracks_;
    }
    if (!subtitles.Error()) combined->AddSource(subtitles);
    inner = compositor;
  } else {
    // With no layer at all, as in a sequence of audio only, transparent frames fill the time. They
    // run for the unsped duration because the speed change below applies to them too.
    inner = LOpenTransparentSource(output, full, false);
  }
  const double speed = sequence_.GetEffectChain().speed;
  if (speed != 1) inner = LVideoSpeedChange::OpenSource(inner, speed, output);
  if (flags.region) {
    inner = QMRegionVideoSource::OpenSource(inner, sequence_.GetIn(true), sequence_.GetOut(true));
    length = sequence_.GetDuration(true);
  } else {
    length = sequence_.GetMaxDuration(true);
  }
  inner_ = inner;
  format = output;
}

bool QMSequenceVideoSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  // Tracks open their clips as they read; this sequence is not one of them.
  const QMSequenceOpeningScope scope(sequence_.handle);
  if (position >= length) end_ = true;
  if (IsEnd()) return false;
  if (inner_.IsEnd()) {
    position = sequence_.GetMaxDuration(false);
    Transparent(frame, output_.imageFormat, position);
    return frame.IsValid();
  }
  if (inner_.ReadFrame(process, frame, timeout)) {
    position = frame.position;
    return true;
  }
  // One past the inner length puts the position beyond the end: with a length of 2000 this frame
  // is at 2001, and the next read finds 2001 >= 2000 and ends.
  position = inner_.GetLength() + 1;
  Transparent(frame, output_.imageFormat, position);
  return frame.IsValid();
}

bool QMSequenceVideoSource::ControlMessage(int id, void* data) {
  // The sequence's speed change blends and picks 32-bit pictures: 4:2:0 ones stay out.
  if (id == kLVideoMsgPassPlanar420 && sequence_.GetEffectChain().speed != 1) return false;
  return inner_.ControlMessage(id, data);
}

bool QMSequenceVideoSource::Seek(int target) {
  const QMSequenceOpeningScope scope(sequence_.handle);
  end_ = false;
  const bool done = inner_.Seek(target);
  // The position comes from the inner source, which may land elsewhere than target. Without this
  // update a source played to its end would end again on the next read.
  position = inner_.GetPosition();
  return done;
}
