// Render states: for every clip kind, track and sequence, the text of every setting that
// changes what it looks or sounds like over a range. Equal states render equally, so the
// caches are keyed by them.
#include <algorithm>
#include <vector>

#include "llib/gen/formatter.h"
#include "llib/gen/rounding.h"
#include "project/clip_blank.h"
#include "project/clip_file.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_text.h"
#include "project/colour_int.h"
#include "project/file_fingerprint.h"
#include "project/project.h"
#include "project/project_clip_index.h"
#include "project/sequence.h"
#include "project/track.h"
#include "project/track_clip.h"

// Either bound at -1 replaces both, so (-1, 2000) on a 60000 ms clip means 0..60000. The overrides
// that call this one first rely on it to clear the state, so whatever they add must come
// afterwards.
void QMClip::GetState(QMClipState& state, const QMProject&, int start, int end, bool enabledOnly,
                      const QMTrackClip* placement) const {
  state.Clear();
  if (start == -1 || end == -1) {
    start = 0;
    end = GetMaxDuration(false);
  }
  // A placement brings its own chain, which replaces the clip's, while type and duration still
  // come from the clip itself.
  const LEffectChain& chain = placement ? placement->GetEffectChain() : GetEffectChain();
  LStringLongTemplate<char> effects;
  // The chain is written to its own buffer because %U then URL-encodes it as one value; its
  // separators would otherwise read as fields of this state.
  chain.SaveToString(effects, enabledOnly, false);
  tsprintfappend(state.text, "type=%d&duration=%d&effect=%U", GetType(), GetMaxDuration(false), effects.GetString());
  state.in = start;
  state.out = end;
  // Speed stays out of the text here: it takes part in comparing states, and SerialiseSelf writes
  // it when the state is turned into one string.
  state.speedChange = chain.speed;
  // Only a keyframed chain looks different from one moment to the next. Without keys, 1000..2000
  // and the whole clip give the same text and can share entries.
  if (chain.IsAnimated()) tsprintfappend(state.text, "&in=%d&out=%d", start, end);
}

void QMClipFile::GetState(QMClipState& state, const QMProject& project, int start, int end, bool enabledOnly,
                          const QMTrackClip* placement) const {
  QMClip::GetState(state, project, start, end, enabledOnly, placement);
  QMAppendFileFingerprint(state.text, GetFilePath());
}

void QMClipImage::GetState(QMClipState& state, const QMProject& project, int start, int end, bool enabledOnly,
                           const QMTrackClip* placement) const {
  QMClipFile::GetState(state, project, start, end, enabledOnly, placement);
  MarshalPictureFields(state.text);
}

// The decoded file whatever the effects, range or speed: those are applied after the cache.
void QMClipSound::GetState(QMClipState& state, const QMProject&, int, int, bool, const QMTrackClip*) const {
  // The base state is not called, so the text has no type, duration or effect and starts directly
  // with "&filename=".
  state.Clear();
  QMAppendFileFingerprint(state.text, GetFilePath());
}

void QMClipBlank::GetState(QMClipState& state, const QMProject& project, int start, int end, bool enabledOnly,
                           const QMTrackClip* placement) const {
  QMClip::GetState(state, project, start, end, enabledOnly, placement);
  // "g" twice, as the cache keys of earlier renders have it: the green, then the gradient flag.
  tsprintfappend(state.text, "&r=%i&g=%i&b=%i&g=%d", colour.GetRed(), colour.GetGreen(), colour.GetBlue(),
                 int(gradient));
  if (!stops_.IsEmpty()) {
    tsprintfappend(state.text, "&ns=%d", int(stops_.GetCount()));
    int i = 0;
    for (const QMClipBlankGradientStopColor& stop : stops_) {
      // Red is the high byte of the colour number: (1, 2, 3) gives 1*65536 + 2*256 + 3 = 66051. A
      // position of 0.25 is written as 25.
      tsprintfappend(state.text, "&sc%d=%d&sp%d=%d", i, QMColor2Int(stop.colour), i,
                     LTruncateToInt(stop.position * 100.0));
      ++i;
    }
  }
  tsprintfappend(state.text, "&gsx=%d&gsy=%d&gex=%d&gey=%d", LTruncateToInt(gradientFrom.x * 100.0),
                 LTruncateToInt(gradientFrom.y * 100.0), LTruncateToInt(gradientTo.x * 100.0),
                 LTruncateToInt(gradientTo.y * 100.0));
}

void QMClipText::GetState(QMClipState& state, const QMProject& project, int start, int end, bool enabledOnly,
                          const QMTrackClip* placement) const {
  QMClip::GetState(state, project, start, end, enabledOnly, placement);
  const QMRichTextSourceSettings& s = settings;
  tsprintfappend(state.text,
                 "&backgroundcolor=%i&usebackground=%i&usefullbackground=%i&bordercolor=%i&useborder=%i"
                 "&outlinescale=%i&valign=%i&halign=%i&hmargin=%i&vmargin=%i&offsetx=%f&offsety=%f"
                 "&scrollingmode=%i",
                 QMColor2Int(s.backgroundColor), int(s.backgroundMode != 0),
                 int(s.backgroundMode == QMRichTextSourceSettings::kBackgroundFullFrame), QMColor2Int(s.borderColor),
                 int(s.useBorder), LTruncateToInt(100.0 * s.outlineScale), s.alignV, s.alignH, s.marginH, s.marginV,
                 double(s.offsetX), double(s.offsetY), s.scrollingMode);
  if (s.scrollingMode != 0) {
    // A scrolling title depends on how long it runs.
    const QMClip& ranged = placement ? static_cast<const QMClip&>(*placement) : *this;
    // The range is that of the placement or clip, not the start and end asked for: a 5000 ms title
    // placed for 3000 ms gives out=3000.
    tsprintfappend(state.text, "&in=%d&out=%d", ranged.GetIn(false), ranged.GetOut(false));
  }
  SaveFormat(state.text);
}

void QMTrackClip::GetState(QMClipState& state, const QMProject& project, int start, int end, bool enabledOnly,
                           const QMTrackClip*) const {
  state.Clear();
  if (start == -1 || end == -1) {
    // Resolved here from the placement's own length; passed on as -1, the shown clip would put in
    // its full length instead.
    start = 0;
    end = GetMaxDuration(false);
  }
  const QMClip* shown = project.GetProjectClip(shownClip);
  // With its project clip gone, the placement's state stays as Clear left it.
  if (!shown) return;
  shown->GetState(state, project, start, end, enabledOnly, this);
  // A sound's state leaves out the chain, so backwards play has to be marked here. The size of the
  // speed does not enter: -1 and -1.5 give the same text.
  if (shown->GetType() == kQMClipSound && enabledOnly && GetEffectChain().speed < 0) tsprintfappend(state.text, "&reverse");
}

void QMTrack::GetState(QMClipState& state, const QMProject& project, int start, int end, bool enabledOnly) const {
  QMFileFingerprintScope files;
  // Only the text is reset; in, out and speed keep what the caller's state held. The range must be
  // a real one, as -1 is not resolved here.
  state.text = "";
  tsprintfappend(state.text, "type=%d&locked=%d&clips=%d&solo=%d&mute=%d", type, int(locked), int(clips.GetCount()),
                 int(solo), int(!output));
  QMClipState clipState;
  LStringLongTemplate<char> record;
  // Every clip names its transition: looked up by handle, not by a walk each time.
  const QMClipsByHandle<const QMTransitionBase> transitionsByHandle(transitions);
  int i = 0;
  for (const QMTrackClip& clip : clips) {
    // Both ends are half-open: a clip at 4000 is outside 0..4000. The sum is made in 64 bits so
    // that a late offset plus a long duration cannot overflow.
    if (clip.offset < end && start < int64_t(clip.offset) + clip.GetDuration(false)) {
      clip.GetState(clipState, project, start, end, enabledOnly, nullptr);
      // A clip's own state does not say where it lies, so equal clips can share it; the track has
      // to tell their positions apart.
      tsprintfappend(clipState.text, "&offset=%i", clip.offset);
      if (const QMTransitionBase* transition = transitionsByHandle.Get(clip.transition)) {
        transition->Marshal(record);
        tsprintfappend(clipState.text, "&transition=%s", record.GetString());
      }
      // Only the text is embedded in the track's, so in, out and speed must be folded into it
      // first.
      clipState.SerialiseSelf();
      tsprintfappend(state.text, "&clip%d=%U", i, clipState.text.GetString());
    }
    // Skipped clips are counted too, so a clip keeps its number whichever range is asked.
    ++i;
  }
}

namespace {

// The sequences whose states are being made on this thread, innermost last.
thread_local std::vector<uint32_t> gSequencesInState;

}  // namespace

// A sequence nested in itself (a damaged file) enters its own state only once: the inner
// appearance is its base state alone, where it would otherwise recurse without end.
void QMSequence::GetState(QMClipState& state, const QMProject& project, int start, int end, bool enabledOnly,
                          const QMTrackClip* placement) const {
  QMFileFingerprintScope files;
  // Made before the nesting check, so that a repeated sequence still contributes its type,
  // duration and effects.
  QMClip::GetState(state, project, start, end, enabledOnly, placement);
  // This return must stay ahead of the push, or the pop at the end would no longer match it.
  if (std::find(gSequencesInState.begin(), gSequencesInState.end(), handle) != gSequencesInState.end()) return;
  gSequencesInState.push_back(handle);
  if (start == -1 || end == -1) {
    start = GetIn(false);
    end = GetMaxDuration(false);
  }
  tsprintfappend(state.text, "&tracks=%d", int(tracks.GetCount()));
  QMClipState trackState;
  int i = 0;
  for (const QMTrack& track : tracks) {
    if (!track.IsRegionEmpty(start, end, 0)) {
      track.GetState(trackState, project, start, end, enabledOnly);
      trackState.SerialiseSelf();
      tsprintfappend(state.text, "&track%d=%U", i, trackState.text.GetString());
    }
    // Tracks with nothing in the range keep their number: with only the second one filled, the
    // text holds track1 and no track0.
    ++i;
  }
  // Hidden subtitles add nothing, so editing them leaves the state as it is.
  if (subtitlesShown) {
    QMClipState subtitles;
    subtitleTrack.GetState(subtitles, project, start, end, enabledOnly);
    subtitles.SerialiseSelf();
    tsprintfappend(state.text, "&subtitletrack=%U", subtitles.text.GetString());
  }
  gSequencesInState.pop_back();
}
