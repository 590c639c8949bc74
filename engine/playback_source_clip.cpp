/*
 * Turns a project's clip into video and sound sources. The constructor takes a shared copy of the
 * project, finds the clip and its sound clip, decides once what is available and then strips sound
 * effects and queues cache work where the flags ask for it. OpenSource builds a chain of sources
 * around the clip's picture, with OpenWhole at the bottom and OverCache above the processed
 * frames, while OpenSoundSource works from the sound clip and the media clip behind it. Copies
 * share the project but resolve the clips anew, as clip pointers may lead into clones one object
 * owns.
 */
#include "engine/playback_source_clip.h"

#include <vector>

#include "engine/cache_manager.h"
#include "engine/cache_video_source.h"
#include "engine/engine_source_services.h"
#include "engine/overlapped_video_source.h"
#include "project/clip.h"
#include "project/clip_file.h"
#include "project/clip_open_source_flags.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/sequence_open_source_flags.h"
#include "project/track_clip.h"

namespace {

bool IsSequence(const QMClip* clip) { return clip && clip->GetType() == kQMClipSequence; }

// The clip's picture identity over its region, as the preview cache names its entries.
void GetRegionState(const QMClip& clip, const QMProject& project, QMClipState& state) {
  clip.GetState(state, project, clip.GetInReversed(false), clip.GetOutReversed(false), true, nullptr);
}

}  // namespace

QMPlaybackSourceClip::QMPlaybackSourceClip(const QMClip& clip, const QMProject& project,
                                           QMEngineSourceServices& engine, const QMPlaybackSourceClipFlags* flags)
  : project_(engine.GetProjectCopies().CopyOf(project)),
    engine_(engine),
    flags_(flags ? *flags : QMPlaybackSourceClipFlags()) {
  // The own clone must exist before ResolveClips, which prefers it to the project's clip of the
  // same handle.
  if (flags_.cloneClip) ownedClip_.reset(clip.Clone());
  ResolveClips(clip.handle);
  // Nothing to play leaves both availability flags false, and the open methods then give empty
  // sources. A track clip whose media clip is gone still keeps clip_, so its handle is reported.
  if (!clip_ || !projectClip_) return;
  // Asked once, of the media clip rather than the track clip: a sound that finishes decoding later
  // needs a new source to be heard.
  if (soundClip_ && soundProjectClip_) {
    if (IsSequence(soundProjectClip_))
      soundAvailable_ = !project_->IsAnySoundTrackClipProcessing(static_cast<const QMSequence&>(*soundProjectClip_));
    else
      soundAvailable_ = soundProjectClip_->GetProcessingState() == 0;
  }
  // Comes after the availability is known, because StripSoundEffects does nothing for a sound that
  // is not available.
  StripSoundEffects();
  switch (projectClip_->GetType()) {
    case kQMClipBlank:
    case kQMClipImage:
    case kQMClipVideo:
    case kQMClipText:
    case kQMClipSequence: videoAvailable_ = true; break;
    default: break;
  }
  if (flags_.generateCache) QueueUncachedRegions();
}

// The copy shares the project: a copy of a large project for each clone cost far more than
// the source itself.
QMPlaybackSourceClip::QMPlaybackSourceClip(const QMPlaybackSourceClip& other)
  : QMPlaybackSource(other),
    project_(other.project_),
    isTrackClip_(other.isTrackClip_),
    engine_(other.engine_),
    videoAvailable_(other.videoAvailable_),
    soundAvailable_(other.soundAvailable_),
    flags_(other.flags_) {
  // Cloned from the other's own clip, which need not be the one its handle finds in the project.
  if (flags_.cloneClip && other.clip_) ownedClip_.reset(other.clip_->Clone());
  ResolveClips(other.clip_ ? other.clip_->handle : 0);
  StripSoundEffects();
}

QMPlaybackSourceClip::~QMPlaybackSourceClip() = default;

// Everything is looked up in the own copy, so that nothing points into another project.
void QMPlaybackSourceClip::ResolveClips(uint32_t handle) {
  clip_ = ownedClip_ ? ownedClip_.get() : project_->GetClip(handle);
  if (!clip_) return;
  projectClip_ = clip_;
  if (clip_->GetType() == kQMClipTrackClip) {
    isTrackClip_ = true;
    // The track clip keeps the in..out, effects and handle used later; projectClip_ is the media
    // clip it shows and decides the kind.
    projectClip_ = project_->GetProjectClip(static_cast<const QMTrackClip&>(*clip_).shownClip);
    if (!projectClip_) return;
  }
  switch (projectClip_->GetType()) {
    case kQMClipVideo:
      if (clip_->GetLinkedClip() == 0) break;
      soundClip_ = project_->GetClip(clip_->GetLinkedClip());
      if (!soundClip_) break;
      soundProjectClip_ = soundClip_->GetType() == kQMClipTrackClip
                            ? project_->GetProjectClip(static_cast<const QMTrackClip&>(*soundClip_).shownClip)
                            : soundClip_;
      // A link to another video (a damaged record) has no sound to give.
      if (soundProjectClip_ && soundProjectClip_->GetType() == kQMClipVideo) soundClip_ = soundProjectClip_ = nullptr;
      break;
    case kQMClipSound:
    case kQMClipSequence:
      soundClip_ = clip_;
      soundProjectClip_ = projectClip_;
      break;
    default: break;
  }
}

// The shared project stays as it is: the sound clip without its effects is a clone of the
// source's own, which the clip itself is too where it is the sound clip.
void QMPlaybackSourceClip::StripSoundEffects() {
  if (!flags_.stripSoundEffects || !soundAvailable_ || !soundClip_) return;
  QMClip* stripped = ownedClip_.get();
  // A cloned clip that is also the sound clip is changed in place; otherwise a clone is made, and
  // clip_ follows it where both were the same. After such cloning soundProjectClip_ still points
  // at the unstripped clip, which sends a sequence down the cloning path of OpenSoundSource.
  if (soundClip_ != stripped) {
    ownedSound_.reset(soundClip_->Clone());
    stripped = ownedSound_.get();
    if (clip_ == soundClip_) clip_ = stripped;
  }
  stripped->SetEffectChain(LEffectChain());
  soundClip_ = stripped;
}

void QMPlaybackSourceClip::QueueUncachedRegions() {
  QMCacheManager* manager = engine_.GetCacheManager();
  if (!manager || IsSequence(clip_) || IsSequence(projectClip_)) return;
  QMClipState state;
  GetRegionState(*clip_, *project_, state);
  QMCacheID id;
  QMCacheManager::GetCacheID(state, kQMCacheTypeVideo, id);
  QMCacheFileList missing;
  manager->GetUncachedRegions(id, missing, true);
  const int in = clip_->GetInReversed(false), out = clip_->GetOutReversed(false);
  // Only gaps inside the clip's in..out are asked for: with 0..4000 and 1000..2000 cached, the
  // requests are 0..1000 and 2000..4000.
  QMCacheManager::RemoveCacheFilesOutsideOfRegion(missing, in, out);
  std::vector<QMPreviewCacheRequest> requests;
  for (const QMCacheFile& span : missing) requests.push_back({clip_->handle, span.GetStart(), span.GetEnd()});
  if (!requests.empty()) engine_.StartGeneratingCache(requests, *project_);
}

// The preview cache over the processed picture where the clip can be cached; a cache
// that cannot be opened leaves the processed picture.
LVideoSource QMPlaybackSourceClip::OverCache(const LVideoSource& processed) const {
  QMCacheManager* manager = engine_.GetCacheManager();
  if (!flags_.useCache || !manager || IsSequence(projectClip_)) return processed;
  QMClipState state;
  GetRegionState(*clip_, *project_, state);
  LVideoSource cached = QMCacheVideoSource::OpenSource(state, *manager, processed);
  return cached.Error() ? processed : cached;
}

LVideoSource QMPlaybackSourceClip::OpenWhole(const LVideoFormat& format) const {
  if (IsSequence(clip_)) {
    QMSequenceOpenSourceFlags options;
    options.useCache = flags_.useCache;
    options.startCaching = flags_.generateCache;
    // The whole sequence is opened, because OpenSource makes the cut to in..out itself and an
    // overlapped source needs the frames outside it too.
    options.region = false;
    options.stereoMode = flags_.stereoOutputFormat;
    options.keepStereoFormat = flags_.keepClipStereo;
    options.readAhead = false;
    return static_cast<const QMSequence&>(*clip_).OpenSequenceSource(*project_, format, engine_, &options);
  }
  QMClipOpenSourceFlags options;
  // wholeClipCache alone is enough here, while OverCache still heeds useCache only.
  options.useCache = flags_.useCache || flags_.wholeClipCache;
  options.nestedUseCache = true;
  options.stereoMode = flags_.stereoOutputFormat;
  options.keepStereoFormat = flags_.keepClipStereo;
  return clip_->OpenSource(*project_, format, engine_, &options);
}

LVideoSource QMPlaybackSourceClip::OpenSource(const LVideoFormat& format) const {
  if (!videoAvailable_) return LVideoSource();
  const int in = clip_->GetInReversed(false), out = clip_->GetOutReversed(false);
  const LEffectChain& chain = clip_->GetEffectChain();
  LVideoSource result;
  if (isTrackClip_) {
    // A track clip's own source goes straight under the cache; the cut, frame rate and effect
    // steps below are for clips opened directly.
    result = OverCache(OpenWhole(format));
    if (flags_.overlapped)
      result = QMOverlappedVideoSource::OpenSource(projectClip_->OpenSource(*project_, format, engine_, nullptr),
                                                   result, in, out);
  } else {
    // The order matters: effects run on the cut frames and the cache lies above them, since its
    // entries hold processed pictures, and the overlapped source takes the finished result as its
    // inner.
    result = engine_.OpenRegion(OpenWhole(format), in, out);
    if ((chain.IsEnabled() && chain.IsAnimated()) || chain.speed != 1)
      result = engine_.OpenFixedFramerate(result, format.frameRate);
    result = OverCache(engine_.OpenEffects(result, *clip_, format, flags_.effectOption));
    if (flags_.overlapped) result = QMOverlappedVideoSource::OpenSource(OpenWhole(format), result, in, out);
  }
  // Last, because the cache and in..out are in the clip's unchanged time: at speed 2 a region of
  // 4000 ms is cached and placed as 4000 ms and only then plays in 2000.
  if (flags_.applySpeed && chain.speed != 1) result = engine_.OpenSpeedChange(result, chain.speed, format);
  return result;
}

LSoundSource QMPlaybackSourceClip::OpenSoundSource() const {
  if (!soundAvailable_) return LSoundSource();
  // A sequence's sound reads its tracks, its length and its speed: the sequence itself serves
  // when the sound clip is the sequence, a clone (of a whole sequence) only to take on another
  // clip's effects.
  if (soundClip_ == soundProjectClip_ && IsSequence(soundClip_)) {
    const auto& sequence = static_cast<const QMSequence&>(*soundClip_);
    LSoundSource sound = engine_.OpenSequenceSoundSource(sequence, *project_, flags_.scrubSound);
    const int in = soundClip_->GetInReversed(false), out = soundClip_->GetOutReversed(false);
    if (!flags_.overlapped && (in >= 1 || out < sequence.GetMaxDuration(false)))
      sound = engine_.OpenSoundRegion(sound, in, out);
    return sound;
  }
  // The media clip is widened to its full length and given the sound clip's effects, so a track
  // clip's volume or speed acts on the media's sound; in..out still come from the sound clip.
  std::unique_ptr<QMClip> whole(soundProjectClip_->Clone());
  whole->SetSourceIn(0);
  whole->SetSourceOut(whole->GetMaxDuration(false));
  whole->SetEffectChain(soundClip_->GetEffectChain());
  const LEffectChain& chain = whole->GetEffectChain();
  const int in = soundClip_->GetInReversed(false), out = soundClip_->GetOutReversed(false);
  if (IsSequence(whole.get())) {
    LSoundSource sound = engine_.OpenSequenceSoundSource(static_cast<const QMSequence&>(*whole), *project_,
                                                         flags_.scrubSound);
    if (!flags_.overlapped && (in >= 1 || out < whole->GetMaxDuration(false)))
      sound = engine_.OpenSoundRegion(sound, in, out);
    return sound;
  }
  if (!whole->IsClipFile()) return LSoundSource();
  const char* path = static_cast<const QMClipFile&>(*whole).GetFilePath();
  LSoundSource sound = flags_.overlapped
                         ? engine_.OpenClipSound(soundClip_->handle, path, 0, whole->GetMaxDuration(false), chain)
                         : engine_.OpenClipSound(soundClip_->handle, path, in, out, chain);
  // The range above is in media time, so the speed change can only follow it.
  if (chain.speed == 1) return sound;
  return flags_.scrubSound ? engine_.ApplySoundSpeedChangeForScrubbing(sound, chain)
                           : engine_.ApplySoundSpeedChange(sound, chain);
}

std::unique_ptr<QMPlaybackSource> QMPlaybackSourceClip::Clone() const {
  return std::make_unique<QMPlaybackSourceClip>(*this);
}

uint32_t QMPlaybackSourceClip::GetSourceHandle() const { return clip_ ? clip_->handle : 0; }
