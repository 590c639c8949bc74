/*
 * Places a project clip on the timeline, saves and restores that placement as a key=value record,
 * and opens its picture and sound. The shown clip is referred to by handle, so both open methods
 * look it up in the project first and return a default-constructed source when it is gone. A
 * picture then passes through the engine in a fixed order: source, fixed frame rate if needed,
 * region, effects, speed. Sound depends on the kind of clip shown, and a video hands the request
 * to its linked track clip.
 */
#include "project/track_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "llib/gen/formatter.h"
#include "llib/gen/hash_table.h"
#include "llib/gen/owning_ptr.h"
#include "project/clip_file.h"
#include "project/clip_open_source_flags.h"
#include "project/clip_source_services.h"
#include "project/project.h"
#include "project/sequence.h"

QMTrackClip::QMTrackClip(const QMClip& shown, int at) : QMClip(kQMClipTrackClip), shownClip(shown.handle), offset(at) {
  CopyFrom(shown);
}

int QMTrackClip::GetOffsetEnd(bool timeline) const {
  // An empty region falls back to the full length: at offset 4000 with in and out both 500 on
  // media of 100000 ms, the end is 104000. The sum is made in 64 bits and clamped, so a far offset
  // cannot wrap around.
  int64_t length = GetDuration(false) == 0 ? GetMaxDuration(timeline) : GetDuration(timeline);
  return int(std::clamp<int64_t>(int64_t(offset) + length, INT32_MIN, INT32_MAX));
}

// The name is written whole: cut into 260 bytes of encoded text it would lose its end.
void QMTrackClip::Marshal(LStringLongTemplate<char>& record) const {
  record = "";
  // Handles are written as signed numbers and cast back to unsigned in Unmarshal, so one above
  // INT32_MAX appears negative in the record.
  tsprintfappend(record, "h=%i&horiginalclip=%i&name=%U&offset=%i&in=%i&out=%i&hlinked=%i&fadeinduration=%d&thumbpos=%i",
                 int(handle), int(shownClip), GetName(), offset, GetIn(false), GetOut(false), int(GetLinkedClip()),
                 fadeInDuration, GetThumbPosition());
}

namespace {

// Thousandths of a dB of older records, as whole dB.
LdB<float> OldVolume(const LHashTable& fields, const char* key) {
  // Halves round away from zero: -6500 becomes -7 dB.
  double db = std::round(fields.GetInt(key, 0) / 1000.0);
  return LdB<float>(float(std::clamp(db, -127.0, 127.0)));
}

}  // namespace

int QMTrackClip::Unmarshal(const char* record) {
  LHashTable fields;
  fields.LoadHTTPString(record);
  ReadHandleNameNote(fields);
  shownClip = uint32_t(fields.GetInt("horiginalclip", int(shownClip)));
  offset = fields.GetInt("offset", offset);
  SetIn(fields.GetInt("in", GetIn(false)));
  SetOut(fields.GetInt("out", GetOut(false)));
  SetLinkedClip(uint32_t(fields.GetInt("hlinked", int(GetLinkedClip()))));
  // Unlike the fields above, a missing key gives 0 here, not the value the clip had.
  fadeInDuration = fields.GetInt("fadeinduration", 0);
  if (fields.TestFieldExists("voll")) {
    GetEffectChain().SetVolume(OldVolume(fields, "voll"), OldVolume(fields, "volr"));
    SetChanged(true);
  }
  ReadThumbPosition(fields);
  return 0;
}

LVideoSource QMTrackClip::OpenSource(const QMProject& project, const LVideoFormat& format,
                                     QMClipSourceServices& engine, const QMClipOpenSourceFlags* flags) const {
  const QMClip* shown = project.GetProjectClip(shownClip);
  if (!shown) return LVideoSource();
  LPtr<QMClip> copy(shown->Clone());
  // A still has no length of its own to run out of, so the clone is stretched to this placement's
  // out point before it is opened. The clone keeps the project clip at its own length.
  if (copy->IsClipStill()) copy->SetOut(GetOut(false));
  LVideoSource source;
  if (copy->GetType() == kQMClipSequence) {
    QMSequenceOpenSourceFlags nested;
    nested.subtitles = true;
    nested.useCache = flags ? flags->nestedUseCache : true;
    nested.startCaching = true;
    nested.region = false;
    nested.stereoMode = flags ? flags->stereoMode : 0;
    nested.keepStereoFormat = true;
    nested.readAhead = flags ? flags->backgroundRendering : false;
    source = static_cast<const QMSequence&>(*copy).OpenSequenceSource(project, format, engine, &nested);
  } else {
    source = copy->OpenSource(project, format, engine, flags);
  }
  const LEffectChain& chain = GetEffectChain();
  // This depends on the chain alone, not on the flags: a changed speed asks for the fixed rate
  // even when the speed stage below is left out.
  if ((chain.IsEnabled() && chain.IsAnimated()) || chain.speed != 1) {
    source = engine.OpenFixedFramerate(source, format.frameRate);
  }
  source = engine.OpenRegion(source, GetInReversed(false), GetOutReversed(false));
  source = engine.OpenEffects(source, *this, format, flags ? flags->backgroundRendering : false);
  // Without flags, or with clipSpeed off, the picture stays in source time. With reverse off only
  // the size of the speed is passed on, so -2 opens as 2.
  if (flags && flags->clipSpeed && chain.speed != 1) {
    source = engine.OpenSpeedChange(source, flags->reverse ? chain.speed : std::fabs(chain.speed), format);
  }
  return source;
}

LSoundSource QMTrackClip::OpenSoundSource(const QMProject& project, QMClipSourceServices& engine,
                                          bool scrubbing) const {
  const QMClip* shown = project.GetProjectClip(shownClip);
  if (!shown || !project.GetTrackForTrackClip(*this)) return LSoundSource();
  const LEffectChain& chain = GetEffectChain();
  switch (shown->GetType()) {
    case kQMClipSound: {
      const auto& file = static_cast<const QMClipFile&>(*shown);
      LSoundSource sound =
          engine.OpenClipSound(handle, file.GetFilePath(), GetInReversed(false), GetOutReversed(false), chain);
      if (chain.speed == 1) return sound;
      return scrubbing ? engine.ApplySoundSpeedChangeForScrubbing(sound, chain)
                       : engine.ApplySoundSpeedChange(sound, chain);
    }
    case kQMClipSequence: {
      // The chain is replaced on a copy, so the nested mix runs with this placement's chain while
      // the project's sequence keeps its own.
      QMSequence nested(static_cast<const QMSequence&>(*shown));
      nested.SetEffectChain(chain);
      LSoundSource sound = nested.OpenSequenceSoundSource(project, engine, scrubbing);
      // The mix already runs at the placement's speed, so the cut is in timeline time: 1000..5000
      // at speed 1.5 becomes 667..3333.
      return engine.OpenSoundRegion(sound, GetIn(true), GetOut(true));
    }
    case kQMClipVideo: {
      // A video's sound is its partner's; a partner that shows a video too (a damaged
      // file) would lead back here without end.
      const QMClip* partner = GetLinkedClip() ? project.GetClip(GetLinkedClip()) : nullptr;
      if (!partner || partner->GetType() != kQMClipTrackClip) return LSoundSource();
      const auto& linked = static_cast<const QMTrackClip&>(*partner);
      const QMClip* linkedShown = project.GetProjectClip(linked.shownClip);
      if (!linkedShown || linkedShown->GetType() == kQMClipVideo) return LSoundSource();
      // The partner's own region, chain and track count from here on, not those of this clip.
      return linked.OpenSoundSource(project, engine, scrubbing);
    }
    default:
      return LSoundSource();
  }
}
