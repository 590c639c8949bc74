// The step of the media import that makes sure a video file has its index in the render
// cache: the saved one when it loads, else a new build, and for a file that cannot be
// seeked through its index (none could be built, it is very short, or it is long with
// a single key frame) a re-encoded copy, which then takes the file's place.
#pragma once

#include "engine/cache_manager.h"
#include "engine/video_file_index.h"
#include "llib/gen/process_interface.h"
#include "llib/media/sound_source.h"
#include "llib/media/video_output_settings.h"
#include "llib/media/video_source.h"
#include "llib/unix/file.h"

struct ConvertVideoFileForIndexData {
  const char* sourcePath = nullptr;
  const char* outputFolder = nullptr;
  LVideoOutputSettings* settings = nullptr;
  LFilePathBuffer outputPath = {};
};

// Writes the opened sources into data.outputPath with data.settings: the export's
// conversion chain unless a test sets another (nullptr puts the chain back).
using LVideoIndexConverter = LProcessResult (*)(LProcessInterface& process, ConvertVideoFileForIndexData& data,
                                                const LVideoSource& video, const LSoundSource& sound);
void SetVideoIndexConverter(LVideoIndexConverter converter);

// Re-encodes data.sourcePath into data.outputFolder under a name of its own.
LProcessResult Process(LProcessInterface& process, ConvertVideoFileForIndexData& data);

// The render cache's name for the index of the file as it is now (its fingerprint).
void QMGetVideoFileIndexCacheID(QMCacheID& id, const char* path);

// The index of path, loaded or made; path may become the re-encoded file's. 1 when
// stopped, 2 when no index could be had (the import then adds the file without video).
LProcessResult ProcessBuildVideoIndex(LProcessInterface& process, LVideoFileIndex& index, QMCacheManager& cache,
                                      LFilePathBuffer& path);

// Whether an index of this build result needs the file re-encoded first.
bool IsVideoFileReEncodeNeeded(const char* path, LProcessResult build, const LVideoFileIndex& index);

// "clip.mp4", else "clip 1.mp4", "clip 2.mp4"...: the first name no file has. False, the
// path as it was, when the name would no longer fit.
bool CreateUniqueFilePath(LFilePathBuffer& path);
