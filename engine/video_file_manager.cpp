/*
 * Turns a file path with its opening parameters into a video source. The four open calls meet in
 * OpenSource, which builds a short-lived request object for the type, takes one source from it and
 * drops it. A video request loads the index from the render cache while it is constructed, before
 * the source is asked for; an image request just passes its parameters on. The native format calls
 * run a source through the aspect, rotation and stretch stages to read the format that comes out.
 * The rest forwards to the process-wide decoder cache, which a counted scope object turns off
 * while exports run.
 */
#include "engine/video_file_manager.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "engine/cache_manager.h"
#include "engine/delayed_opening_video_source.h"
#include "engine/image_video_source_base.h"
#include "engine/process_file_lockers.h"
#include "engine/video_file_stages.h"
#include "engine/video_source_cache.h"
#include "llib/effects/clip_state.h"
#include "llib/media/image_video_source.h"
#include "llib/media/video_file.h"
#include "llib/media/video_fix_aspect.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"

namespace {

// One request: lives only while it makes its source.
class QMVideoFileManagerSource {
public:
  explicit QMVideoFileManagerSource(const QMVideoFileManagerOpenSourceParams& params) : params_(params) {}
  // Virtual because OpenSource destroys the request through a pointer to this base.
  virtual ~QMVideoFileManagerSource() = default;
  virtual LVideoSource GetVideoSource() = 0;

protected:
  // A copy, so the request does not depend on the caller's struct.
  QMVideoFileManagerOpenSourceParams params_;
};

class QMVideoFileManagerVideoSource : public QMVideoFileManagerSource {
public:
  // Failure here is not reported: without useIndex, a cached file or a successful load,
  // GetVideoSource still makes a source, with whatever index_ then holds.
  QMVideoFileManagerVideoSource(QMCacheManager& cache, const QMVideoFileManagerOpenSourceParams& params)
      : QMVideoFileManagerSource(params) {
    if (!params.useIndex) return;
    QMClipState state;
    // The id comes from the path's fingerprint and the cache type. Whoever saves the index has to
    // build the id in the same way, or the lookup misses.
    QMCacheManager::AppendFingerprint(state.text, params.filePath.GetString());
    QMCacheID id;
    QMCacheManager::GetCacheID(state, kQMCacheTypeVideoFileIndex, id);
    QMCacheFile file;
    // Without a saved index the source fails on first use.
    if (!cache.GetCacheFile(id, file)) return;
    LProcessInterfaceVoid quiet;
    // The cache file is locked after a successful load, so one that cannot be read is not held.
    // The lock stays when this request is destroyed.
    if (index_.LoadFromFile(quiet, file.dataFilePath.GetString()) == kLProcessCompleted)
      QMVideoFileManager::CacheFileLocker().LockFile(file.dataFilePath.GetString(), false);
  }
  // The request is gone when OpenSource returns, so the source must not keep references to index_
  // or params_.
  LVideoSource GetVideoSource() override { return LVideoSource(new QMDelayedOpeningVideoSource(index_, params_)); }

private:
  LVideoFileIndex index_;
};

class QMVideoFileManagerImageSource : public QMVideoFileManagerSource {
public:
  QMVideoFileManagerImageSource(QMCacheManager& cache, const QMVideoFileManagerOpenSourceParams& params)
      : QMVideoFileManagerSource(params), cache_(cache) {}
  LVideoSource GetVideoSource() override {
    const QMVideoFileManagerOpenSourceParams& p = params_;
    return LVideoSource(new QMImageVideoSourceBase(&cache_, p.filePath.GetString(), p.format, p.duration,
                                                   stereoformat_t(p.stereoFormat), stereoformat_t(p.stereoMode),
                                                   p.stereoStretch, p.rotation, p.stretch, p.crop,
                                                   p.flipHorizontal, p.flipVertical));
  }

private:
  QMCacheManager& cache_;
};

}  // namespace

LFileLocker& QMVideoFileManager::FileLocker() { return QMProcessFileLockers::FileLocker(); }
LFileLocker& QMVideoFileManager::CacheFileLocker() { return QMProcessFileLockers::CacheFileLocker(); }

LVideoSource QMVideoFileManager::OpenSource(QMCacheManager& cache, const QMVideoFileManagerOpenSourceParams& params,
                                            int type) {
  // Owns the request until the function returns, so it is still alive while its source is made and
  // checked.
  std::unique_ptr<QMVideoFileManagerSource> request;
  if (type == kQMVideoFileManagerImage)
    request = std::make_unique<QMVideoFileManagerImageSource>(cache, params);
  else if (type == kQMVideoFileManagerVideo)
    request = std::make_unique<QMVideoFileManagerVideoSource>(cache, params);
  else
    return LVideoSource();
  LVideoSource source = request->GetVideoSource();
  // Callers get one form of failure, the empty handle. A video without a usable index is not
  // caught here, as its source opens the file later.
  return source.Error() ? LVideoSource() : source;
}

LVideoSource QMVideoFileManager::OpenVideoSource(QMCacheManager& cache,
                                                 const QMVideoFileManagerOpenSourceParams& params) {
  return OpenSource(cache, params, kQMVideoFileManagerVideo);
}
// Takes the same way as OpenVideoSource; whatever concerns stereo travels in params.
LVideoSource QMVideoFileManager::Open3DVideoSource(QMCacheManager& cache,
                                                   const QMVideoFileManagerOpenSourceParams& params) {
  return OpenSource(cache, params, kQMVideoFileManagerVideo);
}
LVideoSource QMVideoFileManager::OpenImageSource(QMCacheManager& cache,
                                                 const QMVideoFileManagerOpenSourceParams& params) {
  return OpenSource(cache, params, kQMVideoFileManagerImage);
}
LVideoSource QMVideoFileManager::Open3DImageSource(QMCacheManager& cache,
                                                   const QMVideoFileManagerOpenSourceParams& params) {
  return OpenSource(cache, params, kQMVideoFileManagerImage);
}

// Writes out after the last stage has succeeded, so a failure leaves the caller's format as it
// was. The order matters: rotation comes before stretch and crop, which therefore work on the
// turned picture.
bool QMVideoFileManager::GetNativeSourceFormat(LProcessInterface&, LVideoFormat& out, const LVideoSource& source,
                                               const QMVideoFileManagerOpenSourceParams& params) {
  if (source.Error()) return false;
  LVideoSource stage = LQMFixAspect::OpenSource(source, source.GetFormat().aspectRatio, true);
  if (stage.Error()) return false;
  stage = QMRotateSource(stage, params.rotation);
  if (stage.Error()) return false;
  stage = QMFixAspect(stage, params.stretch, params.crop);
  if (stage.Error()) return false;
  out = stage.GetFormat();
  // The aspect ratio is taken anew from the final size, so a result of 360 by 640 gives 9:16
  // whatever the source declared.
  out.aspectRatio = LAspectRatio(out.imageFormat.width, out.imageFormat.height);
  out.aspectRatio.Simplify();
  return true;
}

// Opens the file directly, without index or source cache. A file that does not open needs no check
// here, because GetNativeSourceFormat tests the source first.
bool QMVideoFileManager::GetNativeVideoFormat(LProcessInterface& process, LVideoFormat& out,
                                              const QMVideoFileManagerOpenSourceParams& params) {
  LVideoSource file = LVideoFile::OpenSource(process, params.filePath.GetString());
  return GetNativeSourceFormat(process, out, file, params);
}

bool QMVideoFileManager::GetNativeImageFormat(LProcessInterface& process, LVideoFormat& out,
                                              const QMVideoFileManagerOpenSourceParams& params) {
  LVideoSource image(new LImageVideoSourceBase(params.filePath.GetString(), 30.0, 2147483647));
  return GetNativeSourceFormat(process, out, image, params);
}

void QMVideoFileManager::ReleaseSource(const char* path) { QMVideoFileManagerLowLevel::Get().ReleaseSource(path); }
void QMVideoFileManager::ReleaseAllSources() { QMVideoFileManagerLowLevel::Destroy(); }
void QMVideoFileManager::DisableSourceCache() { QMVideoFileManagerLowLevel::Get().SetEnabled(false); }
void QMVideoFileManager::EnableSourceCache() { QMVideoFileManagerLowLevel::Get().SetEnabled(true); }

namespace {
// Under the lock, so that one export's end cannot enable the cache after another's start.
std::mutex gExportsLock;
// Changed under the lock, yet atomic because ExportsRunning reads it without.
std::atomic<int> gExports{0};
}  // namespace

QMVideoFileManagerDisableSourceCacheScoped::QMVideoFileManagerDisableSourceCacheScoped() {
  std::lock_guard<std::mutex> hold(gExportsLock);
  // fetch_add returns the count before the change, so 0 marks the first export. With two at once
  // the count goes 0, 1, 2 and the cache is turned off one time.
  if (gExports.fetch_add(1) == 0) QMVideoFileManager::DisableSourceCache();
}

QMVideoFileManagerDisableSourceCacheScoped::~QMVideoFileManagerDisableSourceCacheScoped() {
  std::lock_guard<std::mutex> hold(gExportsLock);
  // The value before the change again: 2 leaves the cache off, 1 means that the last export ends.
  if (gExports.fetch_sub(1) == 1) QMVideoFileManager::EnableSourceCache();
}

// A snapshot: an export may start or end before the caller acts on it.
int QMVideoFileManagerDisableSourceCacheScoped::ExportsRunning() { return gExports.load(); }
