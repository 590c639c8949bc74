// QMVideoFileManager: where a media file becomes a video source of the rendering graph.
// A video file opens through its index from the render cache as a delayed source (nothing
// is decoded until needed); a still image as an image source. Opened decoders are shared
// through the source cache (video_source_cache.h).
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/media/video_source.h"
#include "project/file_locker.h"
#include "project/video_file_open_params.h"

class QMCacheManager;

enum QMVideoFileManagerSourceType { kQMVideoFileManagerImage = 1, kQMVideoFileManagerVideo = 2 };

class QMVideoFileManager {
public:
  // The project's media files and the render-cache files in use.
  static LFileLocker& FileLocker();
  static LFileLocker& CacheFileLocker();

  // An empty handle for an unknown type or a source in error.
  static LVideoSource OpenSource(QMCacheManager& cache, const QMVideoFileManagerOpenSourceParams& params,
                                 int type);
  static LVideoSource OpenVideoSource(QMCacheManager& cache, const QMVideoFileManagerOpenSourceParams& params);
  static LVideoSource Open3DVideoSource(QMCacheManager& cache, const QMVideoFileManagerOpenSourceParams& params);
  static LVideoSource OpenImageSource(QMCacheManager& cache, const QMVideoFileManagerOpenSourceParams& params);
  static LVideoSource Open3DImageSource(QMCacheManager& cache, const QMVideoFileManagerOpenSourceParams& params);

  // The format the file shows after rotation, stretch and crop, its aspect its size's.
  static bool GetNativeSourceFormat(LProcessInterface& process, LVideoFormat& out, const LVideoSource& source,
                                    const QMVideoFileManagerOpenSourceParams& params);
  static bool GetNativeVideoFormat(LProcessInterface& process, LVideoFormat& out,
                                   const QMVideoFileManagerOpenSourceParams& params);
  static bool GetNativeImageFormat(LProcessInterface& process, LVideoFormat& out,
                                   const QMVideoFileManagerOpenSourceParams& params);

  static void ReleaseSource(const char* path);
  // Only on the main thread while no playback runs.
  static void ReleaseAllSources();
  static void DisableSourceCache();
  static void EnableSourceCache();
};

// An export holds one, so that it neither reuses nor keeps the decoders of the playback;
// while any is held the previews keep less too (ExportsRunning). Exports at once each hold
// one: the cache comes back when the last ends.
class QMVideoFileManagerDisableSourceCacheScoped {
public:
  QMVideoFileManagerDisableSourceCacheScoped();
  ~QMVideoFileManagerDisableSourceCacheScoped();
  static int ExportsRunning();
  QMVideoFileManagerDisableSourceCacheScoped(const QMVideoFileManagerDisableSourceCacheScoped&) = delete;
  QMVideoFileManagerDisableSourceCacheScoped& operator=(const QMVideoFileManagerDisableSourceCacheScoped&) = delete;
};
