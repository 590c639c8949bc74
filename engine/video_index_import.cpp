/*
 * Finds or makes the seek index of a video file and keeps it in the render cache.
 * ProcessBuildVideoIndex looks the file up by its fingerprint and, when no saved index loads,
 * builds one and asks IsVideoFileReEncodeNeeded whether it will do. If not, the conversion
 * overload of Process writes a copy through gConverter, and the copy is indexed instead. The
 * caller's path and the cache's list change only after the index is saved. The converter and the
 * decoder thread count are global state.
 */
#include "engine/video_index_import.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "engine/process_file_lockers.h"
#include "engine/video_file_index_build.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/video_conversion_loop.h"
#include "llib/media/video_convert.h"
#include "llib/media/video_file.h"
#include "llib/sys/product_preferences.h"

namespace {

// Both limits are exclusive: an index of exactly 500 ms, or of exactly 15000 ms with one key
// frame, is accepted.
constexpr int kShortestMs = 500;
constexpr int kLongestWithOneKeyMs = 15000;

// The export's own chain: the sources fitted to the settings' sinks, then the loop.
LProcessResult ConvertThroughChain(LProcessInterface& process, ConvertVideoFileForIndexData& data,
                                   const LVideoSource& video, const LSoundSource& sound) {
  LVSPSourceToSink2 job;
  job.videoSource = video;
  job.soundSource = sound;
  if (!LVideoConvert::MatchSources(process, job.videoSource, job.soundSource, data.outputPath, job.videoSink,
                                   job.soundSink, *data.settings, nullptr, nullptr, false))
    return kLProcessFailed;
  return Process(process, job, "Converting video...");
}

// Never null, as the setter turns nullptr back into the chain, so Process calls it without a
// check.
LVideoIndexConverter gConverter = ConvertThroughChain;

// The decoders take every processor while the copy is made.
struct DecoderThreadsForConversion {
  DecoderThreadsForConversion() {
    // sysconf gives -1 when it cannot tell, which ends up as one thread.
    long processors = sysconf(_SC_NPROCESSORS_CONF);
    LFFMPEGManager::iThreadsCount = processors > 0 ? int(processors) : 1;
  }
  // Sets 1 whatever the count was before, on every way out of the conversion.
  ~DecoderThreadsForConversion() { LFFMPEGManager::iThreadsCount = 1; }
};

}  // namespace

void QMGetVideoFileIndexCacheID(QMCacheID& id, const char* path) {
  QMClipState state;
  QMCacheManager::AppendFingerprint(state.text, path);
  QMCacheManager::GetCacheID(state, kQMCacheTypeVideoFileIndex, id);
}

void SetVideoIndexConverter(LVideoIndexConverter converter) {
  gConverter = converter ? converter : ConvertThroughChain;
}

bool CreateUniqueFilePath(LFilePathBuffer& path) {
  LFilePathBuffer folder, name, extension, candidate, numbered;
  if (!LFile::_GetFolderFromPath(folder, path) || !LFile::_GetFileNameFromPath(name, path) ||
      !LFile::_GetFileExtensionFromPath(extension, path))
    return false;
  // The search works on a copy, so path is untouched when a later step fails.
  std::strcpy(candidate, path);
  for (int n = 1; LFile::TestFileExists(candidate); ++n) {
    // The number goes onto the original name each time, so "clip 1" is followed by "clip 2", not
    // "clip 1 2". snprintf returns the length it needed, so a result of the buffer's size or more
    // means the name was cut.
    int written = std::snprintf(numbered, sizeof numbered, "%s %d", name, n);
    if (written < 0 || size_t(written) >= sizeof numbered || !LFile::_MakeFilePath(candidate, folder, numbered, extension))
      return false;
  }
  std::strcpy(path, candidate);
  return true;
}

bool IsVideoFileReEncodeNeeded(const char* path, LProcessResult build, const LVideoFileIndex& index) {
  if (build != kLProcessCompleted) return true;
  LFilePathBuffer extension;
  // Once its index is built, a GIF is accepted whatever its length or key frames.
  if (LFile::_GetFileExtensionFromPath(extension, path) && !strcasecmp(extension, ".gif")) return false;
  int keyFrames = 0;
  for (int i = 0; i < index.count && keyFrames < 2; ++i) keyFrames += index.entries[size_t(i)].keyFrame == 1;
  // Only the long case looks at key frames: with a single one, 12 s passes and 16 s does not,
  // while 0.3 s is refused with any number of them.
  return index.duration < kShortestMs || (keyFrames < 2 && index.duration > kLongestWithOneKeyMs);
}

LProcessResult Process(LProcessInterface& process, ConvertVideoFileForIndexData& data) {
  // Declared ahead of the sources, so the count is set before the decoder opens and goes back to 1
  // only after both sources are destroyed.
  DecoderThreadsForConversion threads;
  LVideoSource video;
  LSoundSource sound;
  LVideoFile::OpenSource(process, data.sourcePath, video, sound, nullptr);
  // Only the video has to open; the sound source is handed on unchecked.
  if (video.Error() || !data.settings) return kLProcessFailed;
  LFilePathBuffer name;
  if (!LFile::_GetFileNameFromPath(name, data.sourcePath) ||
      !LFile::_MakeFilePath(data.outputPath, data.outputFolder, name, data.settings->GetExtension()) ||
      !CreateUniqueFilePath(data.outputPath))
    return kLProcessFailed;
  return gConverter(process, data, video, sound);
}

LProcessResult ProcessBuildVideoIndex(LProcessInterface& process, LVideoFileIndex& index, QMCacheManager& cache,
                                      LFilePathBuffer& path) {
  process.SetStatus("Indexing video...", 0);
  QMCacheID id;
  QMGetVideoFileIndexCacheID(id, path);
  QMCacheFile file;
  const bool cached = cache.GetCacheFile(id, file);
  if (cached && LFile::TestFileExists(file.dataFilePath.GetString()) &&
      index.LoadFromFile(process, file.dataFilePath.GetString()) == kLProcessCompleted) {
    QMProcessFileLockers::CacheFileLocker().LockFile(file.dataFilePath.GetString(), false);
    process.SetStatus("", 0);
    return kLProcessCompleted;
  }
  // A stop can also be why the load failed. Without this check, the code below would delete an
  // index file that may be perfectly good.
  if (process.IsToStop()) return kLProcessStopped;
  if (cached) {
    QMCacheManager::DeleteCacheFile(file);
    cache.RemoveCacheFile(file);
  }
  if (!cache.CreateCacheFile(id, file) || file.dataFilePath.IsEmpty()) return kLProcessFailed;
  // The new cache file goes again unless the index ends up saved in it.
  auto fail = [&file](LProcessResult result) {
    QMCacheManager::DeleteCacheFile(file);
    return result;
  };

  BuildVideoFileIndexData build{path, &index};
  LProcessResult built = Process(process, build);
  // Only a stop ends the step here. A failed build goes on, because the re-encoded copy may still
  // be indexable.
  if (built == kLProcessStopped) return fail(built);

  ConvertVideoFileForIndexData convert;
  const bool reEncode = IsVideoFileReEncodeNeeded(path, built, index);
  if (reEncode) {
    LVideoOutputSettings settings(0, "Conversions");
    LFilePathBuffer folder;
    if (!QMGetMacAppStoreOutputFolder(folder, "ImportFootage", "SaveToFolder", "Video", true)) return fail(kLProcessFailed);
    LFile::CreateFolderTree(folder);
    convert.sourcePath = path;
    convert.outputFolder = folder;
    convert.settings = &settings;
    LProcessResult converted = Process(process, convert);
    if (converted != kLProcessCompleted) return fail(converted);
    // The index object is filled again, this time from the copy, so that its entries describe the
    // file that path will name.
    BuildVideoFileIndexData rebuild{convert.outputPath, &index};
    LProcessResult rebuilt = Process(process, rebuild);
    if (rebuilt != kLProcessCompleted) return fail(rebuilt);
  }
  if (index.SaveToFile(process, file.dataFilePath.GetString()) != kLProcessCompleted) return fail(kLProcessFailed);
  if (reEncode) {
    // From here the step can no longer fail, so the caller gets the new path only together with a
    // saved index. The entry is filed under the copy's ID, since the index describes the copy and
    // not the source.
    std::strcpy(path, convert.outputPath);
    QMGetVideoFileIndexCacheID(file.id, path);
  }
  cache.AddCacheFile(file);
  cache.SaveToFile();
  QMProcessFileLockers::CacheFileLocker().LockFile(file.dataFilePath.GetString(), false);
  process.SetStatus("", 0);
  return kLProcessCompleted;
}
