/*
 * Opens and reloads clips in two preview panes by building a playback source for the base class,
 * and empties and refills a pane around the life of a scope object. Both panes look the clip up by
 * handle and choose flags for its source. Opening hands the source on; reloading puts it in at the
 * current ruler position and resumes playback if it was running.
 */
#include "ui/clip_preview_cached.h"

#include "engine/playback_source_clip.h"
#include "project/clip.h"
#include "project/project.h"

// Kind 4 asks for the whole-clip cache and generates nothing; the other kinds generate cache.
// Overlapped is set just for kind 1, and not for stills.
QMPlaybackSourceClipFlags QMClipPreviewCached::Flags(const QMClip& shown) const {
  QMPlaybackSourceClipFlags flags;
  flags.useCache = true;
  flags.wholeClipCache = kind_ == 4;
  flags.overlapped = kind_ == 1 && !shown.IsClipStill();
  flags.generateCache = kind_ != 4;
  return flags;
}

void QMClipPreviewCached::OpenClip(uint32_t handle, bool force) {
  const QMClip* clip = project_.GetClip(handle);
  if (clip == nullptr) return;
  if (clip->GetProcessingState() == 1) {
    SetPreviewStatus("Clip is still processing.");
    return;
  }
  if (clip->GetProcessingState() == 2) return;
  const QMClip* shown = ShownClip(*clip);
  if (shown == nullptr || shown->GetProcessingState() != 0) return;
  QMPlaybackSourceClipFlags flags = Flags(*shown);
  QMPlaybackSourceClip source(*clip, project_, services_, &flags);
  OpenClip(*clip, source, force);
}

void QMClipPreviewCached::ReloadSource(bool) {
  const QMClip* clip = project_.GetClip(GetActiveClip());
  if (clip == nullptr) return;
  const QMClip* shown = ShownClip(*clip);
  if (shown == nullptr) return;
  BeginReload();
  QMPlaybackSourceClipFlags flags = Flags(*shown);
  QMPlaybackSourceClip source(*clip, project_, services_, &flags);
  // Read before the new source goes in, because both are needed afterwards to resume at the same
  // place.
  const bool playing = IsPlayback();
  const int position = GetRuler().GetPosition();
  if (active_.type == kQMClipSound) {
    if (playing) CmStopPreview();
    SetSoundSource(source);
    if (playing) StartSoundPlayback(position);
  } else {
    SetSourceAt(source, position);
    if (playing) StartVideoPlayback(position);
  }
  SetPosition(position);
  GetRuler().SetEnd(RulerLengthOf(*clip));
  if (kind_ != 4) {
    GetRuler().tpIn = clip->GetIn(true);
    GetRuler().tpOut = clip->GetOut(true);
  }
}

void QMClipPreviewSequenceCached::OpenClip(uint32_t handle, bool force) {
  const QMClip* clip = project_.GetClip(handle);
  if (clip == nullptr || clip->GetType() != kQMClipSequence) return;
  QMPlaybackSourceClipFlags flags;
  flags.overlapped = true;
  QMPlaybackSourceClip source(*clip, project_, services_, &flags);
  OpenClip(*clip, source, force);
}

void QMClipPreviewSequenceCached::ReloadSource(bool) {
  const QMClip* clip = project_.GetClip(GetActiveClip());
  if (clip == nullptr || clip->GetType() != kQMClipSequence) return;
  const bool playing = IsPlayback();
  const int position = GetRuler().GetPosition();
  BeginReload();
  QMPlaybackSourceClipFlags flags;
  flags.overlapped = true;
  QMPlaybackSourceClip source(*clip, project_, services_, &flags);
  SetSourceAt(source, position);
  if (playing) StartVideoPlayback(position);
  SetPosition(position);
  // The ruler ends at the last position, not at the length: a duration of 10000 gives 9999.
  GetRuler().SetEnd(clip->GetMaxDuration(true) - 1);
  SetPreviewStatus(nullptr);
}

// Handle and status are saved before the body replaces both. The pane is held by reference and
// must outlive this object.
QMClipPreviewCloseScope::QMClipPreviewCloseScope(QMClipPreview& pane, const char* message)
    : pane_(pane), clip_(pane.GetActiveClip()), status_(pane.GetPreviewStatus().substr(0, 259)) {
  pane_.SetPreviewStatus(message);
  pane_.CloseClip(false);
}

// The old status goes back first, so it stays if OpenClip finds no clip for the handle and returns
// early. Handle 0 means the pane was empty.
QMClipPreviewCloseScope::~QMClipPreviewCloseScope() {
  pane_.SetPreviewStatus(status_.c_str());
  if (clip_ != 0)
    pane_.OpenClip(clip_, true);
  else
    pane_.SetPreviewStatus(nullptr);
  pane_.Update();
}
