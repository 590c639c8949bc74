// QMEngineSourceServices: the engine's one answer to what a clip asks when it becomes a
// source (QMClipSourceServices): the source stages, the shared media opener, the render
// and sound caches, and the sequence and sound graphs. Each group of operations lives in
// a file of its own (engine_source_services_<group>.cpp); an operation whose part of the
// engine is not there yet answers a source in error (or an empty sound source), so the
// clips that ask for it fail quietly.
#pragma once

#include "project/clip_source_services.h"

#include <cstdint>
#include <vector>

#include "engine/project_copies.h"

class QMCacheManager;

// A span of a clip or transition that the preview cache lacks (ms of its own time).
struct QMPreviewCacheRequest {
  uint32_t handle = 0;
  int start = 0;
  int end = 0;
};

// Where the preview-cache requests go: the engine's preview queue.
class QMPreviewCacheJobs {
public:
  virtual void StartGeneratingCache(const std::vector<QMPreviewCacheRequest>& requests, const QMProject& project) = 0;

protected:
  ~QMPreviewCacheJobs() = default;
};

class QMEngineSourceServices : public QMClipSourceServices {
public:
  QMEngineSourceServices();

  // The render cache that cached clips and clip sounds play from;
  // without one, none is.
  void SetCacheManager(QMCacheManager* manager) { cacheManager_ = manager; }
  QMCacheManager* GetCacheManager() const { return cacheManager_; }
  // What a track source or preview found missing from the preview cache goes to the
  // jobs; without any it is dropped.
  void SetPreviewCacheJobs(QMPreviewCacheJobs* jobs) { previewJobs_ = jobs; }
  virtual void StartGeneratingCache(const std::vector<QMPreviewCacheRequest>& requests, const QMProject& project);
  // The read-only copies of the project that the sources built here read.
  QMProjectCopies& GetProjectCopies() { return copies_; }

  // The shared media opener.
  LVideoSource OpenImageSource(const QMVideoFileManagerOpenSourceParams& params) override;
  LVideoSource OpenVideoSource(const QMVideoFileManagerOpenSourceParams& params) override;
  LVideoSource Open3DImageSource(const QMVideoFileManagerOpenSourceParams& params) override;
  LVideoSource Open3DVideoSource(const QMVideoFileManagerOpenSourceParams& params) override;
  bool IsConvert2DToPseudo3D() override;

  // The render and sound caches.
  LVideoSource OpenFullyCachedVideo(const QMClip& clip, const QMProject& project) override;
  LSoundSource OpenClipSound(uint32_t clip, const char* path, int in, int out,
                             const LEffectChain& chain) override;

  // Source stages (engine_source_services_stages.cpp).
  LVideoSource ConvertVideoFormat(const LVideoSource& source, const LVideoFormat& format,
                                  bool keepAspect) override;
  LVideoSource OpenRegion(const LVideoSource& source, int start, int end) override;
  LVideoSource OpenTransparent(const LVideoFormat& format, int length, bool still) override;
  LVideoSource OpenBlankFrameAlpha(const LVideoFormat& format, const LGuiColorAlpha& colour,
                                   int length, bool still) override;
  LVideoSource OpenFixedFramerate(const LVideoSource& source, double frameRate) override;
  LVideoSource OpenEffects(const LVideoSource& source, const QMClip& clip,
                           const LVideoFormat& format, bool background) override;
  LVideoSource OpenSpeedChange(const LVideoSource& source, double speed,
                               const LVideoFormat& format) override;
  LVideoSource OpenGradient(const LVideoFormat& format, const LGuiColorRef* colours,
                            const float* positions, unsigned long count,
                            const LPointTemplate<float>& from, const LPointTemplate<float>& to,
                            int length, bool still) override;
  LVideoSource OpenRichText(const LVideoSource& background, const LFormattedText& text,
                            const QMRichTextSourceSettings& settings) override;
  LVideoSource OpenTextOverlay(const LVideoSource& background, const LTextTitleEffectSettings& settings,
                               int pixelSize, int horizontalMargin, int verticalMargin) override;

  // Sequences and tracks.
  LVideoSource OpenSequenceVideoSource(const QMSequence& sequence, const QMProject& project,
                                       const LVideoFormat& format,
                                       const QMSequenceOpenSourceFlags& flags) override;
  LSoundSource OpenSequenceSoundSource(const QMSequence& sequence, const QMProject& project,
                                       bool scrubbing) override;
  LSoundSource OpenTrackSoundSource(const QMTrack& track, const QMProject& project,
                                    bool scrubbing) override;

  // Sound stages.
  LSoundSource ApplySoundSpeedChange(const LSoundSource& source,
                                     const LEffectChain& chain) override;
  LSoundSource ApplySoundSpeedChangeForScrubbing(const LSoundSource& source,
                                                 const LEffectChain& chain) override;
  LSoundSource OpenSoundRegion(const LSoundSource& source, int start, int end) override;

private:
  QMCacheManager* cacheManager_ = nullptr;
  QMPreviewCacheJobs* previewJobs_ = nullptr;
  QMProjectCopies copies_;
};
