// QMPlaybackSourceClip: a clip or sequence of a project as a preview plays it. It reads a
// read-only copy of the project taken when it is built (the services' project copies: one
// copy shared by everything that reads the project as it stands, and by this source's own
// copies), so later edits of the live project do not reach it, and opens the clip's picture
// through the engine's source services: the clip cut to its in..out with its effects, from
// the preview cache where rendered, at its speed. Only the constructor queues preview-cache
// work; copies never do.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/playback_source.h"

class QMClip;
class QMEngineSourceServices;
class QMProject;

struct QMPlaybackSourceClipFlags {
  bool useCache = true;            // frames from the preview cache where rendered
  bool wholeClipCache = false;     // the clip's whole-clip cache even without useCache
  bool applySpeed = true;          // the clip's speed change after everything else
  bool reserved = true;            // carried and copied only
  bool scrubSound = false;         // sound opened for scrubbing
  bool overlapped = false;         // the whole media with the clip's region processed
  bool generateCache = true;       // queue the uncached preview-cache regions when built
  bool stripSoundEffects = false;  // the sound without its effect chain
  bool cloneClip = false;          // a copy of the given clip, not the project's of its handle
  int32_t stereoOutputFormat = 0;
  bool keepClipStereo = true;      // clips stored in stereo formats 6 or 7 keep them
  bool effectOption = false;       // background rendering of the effect stage
};

class QMPlaybackSourceClip : public QMPlaybackSource {
public:
  // Null flags: the defaults.
  QMPlaybackSourceClip(const QMClip& clip, const QMProject& project, QMEngineSourceServices& engine,
                       const QMPlaybackSourceClipFlags* flags);
  QMPlaybackSourceClip(const QMPlaybackSourceClip& other);
  QMPlaybackSourceClip& operator=(const QMPlaybackSourceClip&) = delete;
  ~QMPlaybackSourceClip() override;

  // Without video (no clip, a track clip whose clip is gone, a sound) an error source.
  LVideoSource OpenSource(const LVideoFormat& format) const override;
  // Without sound, or while it is still being decoded, an empty source.
  LSoundSource OpenSoundSource() const override;
  std::unique_ptr<QMPlaybackSource> Clone() const override;
  uint32_t GetSourceHandle() const override;

  bool IsVideoAvailable() const { return videoAvailable_; }
  bool IsSoundAvailable() const { return soundAvailable_; }
  const QMProject& GetProject() const { return *project_; }
  const std::shared_ptr<const QMProject>& GetSharedProject() const { return project_; }
  const QMClip* GetClip() const { return clip_; }
  const QMPlaybackSourceClipFlags& GetFlags() const { return flags_; }
  const QMClip* GetSoundClip() const { return soundClip_; }

private:
  void ResolveClips(uint32_t handle);
  void StripSoundEffects();
  void QueueUncachedRegions();
  LVideoSource OpenWhole(const LVideoFormat& format) const;
  LVideoSource OverCache(const LVideoSource& processed) const;

  std::shared_ptr<const QMProject> project_;
  std::unique_ptr<QMClip> ownedClip_;
  // The sound clip without its effects (stripSoundEffects), when it is not ownedClip_.
  std::unique_ptr<QMClip> ownedSound_;
  const QMClip* clip_ = nullptr;
  const QMClip* projectClip_ = nullptr;
  const QMClip* soundClip_ = nullptr;
  const QMClip* soundProjectClip_ = nullptr;
  bool isTrackClip_ = false;
  QMEngineSourceServices& engine_;
  bool videoAvailable_ = false;
  bool soundAvailable_ = false;
  QMPlaybackSourceClipFlags flags_;
};
