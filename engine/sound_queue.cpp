/*
 * Turns the sound of a queued file into two cache files, one of sound data and one of peaks, at
 * the project's rate and channel count. Process first looks for both files and is done if they can
 * be read. Otherwise it opens the sound, measures it and opens it again when normalizing, then
 * pumps it into a sink that writes both files. They enter the cache manager only once the sink has
 * finished, and a failure or a stop deletes them. Progress goes to the parent process as
 * notifications that name the clips using the file.
 */
#include "engine/sound_queue.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/cache_sound.h"
#include "engine/process_file_lockers.h"
#include "engine/queue_item_notify_custom_data.h"
#include "llib/media/convert_rate.h"
#include "llib/media/gen_source_open.h"
#include "llib/media/sound_normalize.h"
#include "llib/media/sound_source_to_sink_auto.h"
#include "llib/media/surround_sound_mix.h"
#include "llib/media/video_file.h"
#include "llib/sys/product_preferences.h"
#include "project/project.h"

namespace {

constexpr int kBlockFrames = 8192;

// The target must hold 260 bytes. strncpy adds no terminator to a path of 259 characters or more,
// so the last byte is set by hand; a longer path is cut and a null one becomes empty.
void CopyPath(char* to, const char* from) {
  std::strncpy(to, from != nullptr ? from : "", 259);
  to[259] = '\0';
}

// Opening the file shows that it is really there, which a cache entry alone does not.
bool IsReadable(const char* path) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  ::close(fd);
  return true;
}

// An entry whose file has gone or cannot be opened counts as missing, so the sound is made again.
// path is written only on success.
bool FindReadable(const QMQueueItemSound& item, int type, char* path) {
  QMCacheID id;
  QMCacheManager::GetCacheID(item.clipState, type, id);
  QMCacheFile file;
  if (item.cacheManager == nullptr || !item.cacheManager->GetCacheFile(id, file) ||
      !IsReadable(file.dataFilePath.GetString()))
    return false;
  CopyPath(path, file.dataFilePath.GetString());
  return true;
}

// Decoders first when asked, then the generic opener. 0 with a working source.
LProcessResult OpenSound(LProcessInterface& process, const QMQueueItemSound& item, LSoundSource& source,
                         uint64_t& channelLayout) {
  // Only the first of these two attempts yields a channel layout. After the second, or the generic
  // opener, channelLayout keeps the caller's value, and Process takes 0 to mean that no conversion
  // is done here.
  if (item.decoderFirst) {
    uint64_t layout = 0;
    source = LVideoFile::OpenFFMPEGSoundSource(process, item.filePath, layout);
    if (!source.Error()) {
      channelLayout = layout;
      return kLProcessCompleted;
    }
    source = LVideoFile::OpenSoundSource(process, item.filePath);
    if (!source.Error())
      return kLProcessCompleted;
  }
  LProcessResult result = LGenSourceOpenProcess(process, source, item.filePath, "");
  if (result != kLProcessCompleted)
    return result;
  // A source in error taken for a finished one would leave the clip silent for good.
  if (source.Error()) {
    process.SetErrorF("The sound of \"%s\" cannot be read (error %d).", item.filePath, int(source.GetErrorCode()));
    return kLProcessFailed;
  }
  return kLProcessCompleted;
}

// Reads the whole source through the level meter; 1 on a stop.
LProcessResult Measure(QMProcessQueueInterface& process, LSoundSource& source, int& gain) {
  LNormalizeSettings settings;
  settings.mode = 0;
  settings.target0 = 200;
  settings.target1 = 30;
  // gain is the result of the metering, so it counts only after the loop below has read the source
  // to its end.
  LSoundSource meter = LSoundNormalize::FirstPass::OpenSource(source, settings, gain);
  std::vector<int> buffer(size_t(kBlockFrames) * std::max<int>(1, meter.GetChannels()));
  for (;;) {
    // While a source is streaming its end may still move, so reaching it ends the loop only once
    // streaming is over.
    if (!meter.IsStreaming() && meter.IsEnd())
      break;
    if (process.IsToStop())
      return kLProcessStopped;
    // Reads what is left, at most one block: 20000 frames go as 8192, 8192 and 3616. When a stream
    // has nothing ready, the short wait below returns to the check for a stop.
    int64_t frames = std::clamp<int64_t>(meter.GetEndSample() - meter.GetPositionSample(), 0, kBlockFrames);
    if (frames == 0 && meter.IsStreaming()) {
      meter.WaitForStreamingData(10);
      continue;
    }
    meter.Read(LArrayRef<int>(buffer.data()), int(frames));
  }
  return kLProcessCompleted;
}

// Fits a decoded sound to the project: more channels are mixed down before the rate
// changes (less to resample), fewer are mixed up after it.
LSoundSource FitToProject(LSoundSource source, uint64_t channelLayout) {
  // At most one of the two mixes runs. For a stereo project, six channels are mixed before the
  // rate change and the second test then finds two; a mono sound skips the first mix and is mixed
  // after it. Equal counts are not mixed, even if the layouts differ.
  const int channels = QMGetChannels();
  LSpeakerLayout from = LSpeakerLayoutFromFFmpeg(channelLayout);
  LSpeakerLayout to = LSpeakerLayoutDefault(channels);
  LPRSurroundSoundMix mix(from, to);
  if (source.GetChannels() > channels)
    source = mix.OpenSource(source);
  LSPConvertRate rate(QMGetSampleRate(), false);
  source = rate.OpenSource(source);
  if (source.GetChannels() != channels)
    source = mix.OpenSource(source);
  return source;
}

void DeleteFiles(const QMCacheFile& data, const QMCacheFile& peaks) {
  QMCacheManager::DeleteCacheFile(data);
  QMCacheManager::DeleteCacheFile(peaks);
}

}  // namespace

QMQueueItemSound::QMQueueItemSound(QMEngine* owner, const char* path, QMCacheManager* manager, int32_t padded)
    : cacheManager(manager), engine(owner), paddedLength(padded) {
  CopyPath(filePath, path);
}

// The base part starts afresh: nothing of the other item's QMQueueItemBase is taken over.
QMQueueItemSound::QMQueueItemSound(const QMQueueItemSound& other)
    : QMQueueItemBase(),
      clipState(other.clipState),
      cacheManager(other.cacheManager),
      decoderFirst(other.decoderFirst),
      engine(other.engine),
      paddedLength(other.paddedLength) {
  CopyPath(filePath, other.filePath);
}

// Padding, decoder choice and cache manager do not count: two items for the same clip state and
// path are equal even if those differ.
bool QMQueueItemSound::operator==(const QMQueueItemSound& other) const {
  return clipState == other.clipState && std::strcmp(filePath, other.filePath) == 0;
}

// Both buffers need 260 bytes. dataPath may already be filled when the peaks turn out to be
// missing, so the paths mean something only when this returns true.
bool QMQueueItemSound::GetExistingCacheFilesPaths(char* dataPath, char* peaksPath) const {
  return FindReadable(*this, kQMCacheTypeSoundData, dataPath) && FindReadable(*this, kQMCacheTypeSoundPeaks, peaksPath);
}

bool QMQueueItemSound::DoesCacheFilesExist() const {
  char data[260], peaks[260];
  return GetExistingCacheFilesPaths(data, peaks);
}

void QMSoundQueueSubProcessInterface::SetProgress(double progress) {
  if (progress - lastProgress_ < 0.01)
    return;
  lastProgress_ = progress;
  auto* data = new QMQueueItemNotifyCustomDataSoundProgress();
  data->percent = int8_t(std::clamp(int(progress * 100), 0, 100));
  if (const std::shared_ptr<const QMProject> project = repository_.GetSnapshot())
    project->GetProjectClipsWithFilePath(data->clips, item_.filePath);
  parent_.NotifyWithData(data);
}

LProcessResult Process(QMProcessQueueInterface& process, QMQueueItemSound& item,
                       const QMProcessQueueDataRepository& repository) {
  // The fingerprint has to be added before the first lookup, because the cache IDs are made from
  // clipState; the lookup and the files created below must use the same state.
  QMCacheManager::AppendFingerprint(item.clipState.text, item.filePath);
  LFileLocker& locker = QMProcessFileLockers::CacheFileLocker();
  {
    char dataPath[260], peaksPath[260];
    if (item.GetExistingCacheFilesPaths(dataPath, peaksPath)) {
      // A cache hit takes the same two locks as a fresh run does at its end.
      locker.LockFile(dataPath, false);
      locker.LockFile(peaksPath, false);
      return kLProcessCompleted;
    }
  }
  if (item.cacheManager == nullptr)
    return kLProcessFailed;

  const bool normalize = QMIsNormalizeAudio();
  int gain = 100;
  uint64_t channelLayout = 0;
  LSoundSource source;
  LProcessResult result = OpenSound(process, item, source, channelLayout);
  if (result != kLProcessCompleted)
    return result;
  if (normalize) {
    result = Measure(process, source, gain);
    // Metering has read the source to its end, so it is opened again for the real pass. The layout
    // goes back to 0 first, since OpenSound sets it on one path only.
    source.Close();
    if (result != kLProcessCompleted)
      return result;
    channelLayout = 0;
    result = OpenSound(process, item, source, channelLayout);
    if (result != kLProcessCompleted)
      return result;
    source = LSoundNormalize::SecondPass::OpenSource(source, gain);
  }

  QMCacheID dataId, peaksId;
  QMCacheManager::GetCacheID(item.clipState, kQMCacheTypeSoundData, dataId);
  QMCacheManager::GetCacheID(item.clipState, kQMCacheTypeSoundPeaks, peaksId);
  QMCacheFile data, peaks;
  if (!item.cacheManager->CreateCacheFile(dataId, data))
    return kLProcessFailed;
  if (!item.cacheManager->CreateCacheFile(peaksId, peaks)) {
    // The data file already exists at this point and would be left behind without its peaks.
    QMCacheManager::DeleteCacheFile(data);
    return kLProcessFailed;
  }

  QMSoundQueueSubProcessInterface progress(process, item, repository);
  if (channelLayout != 0)
    source = FitToProject(source, channelLayout);
  const int rate = QMGetSampleRate();
  const unsigned char channels = QMGetChannels();
  LSoundSink sink = QMCacheSound::OpenSink(rate, channels, data.dataFilePath.GetString(), peaks.dataFilePath.GetString());
  if (sink.Get()->IsFailed()) {
    DeleteFiles(data, peaks);
    return kLProcessFailed;
  }
  {
    LSoundSourceToSinkAuto pump;
    pump.title = item.filePath;
    pump.source = source;
    pump.sink = sink;
    // This calls the overload for the pump, with progress standing in for the process so that its
    // steps reach SetProgress above.
    result = Process(progress, pump);
  }
  if (result == kLProcessCompleted && item.paddedLength != -1) {
    // A paddedLength of -1 asks for no padding. A sound that falls 10000 frames short gets silence
    // in blocks of 8192 and 1808; one that is already long enough gives zero or less, and is not
    // cut.
    int64_t missing = LSoundTime(item.paddedLength).GetSamples(rate) - sink.GetFramesWritten();
    std::vector<int> silence(size_t(kBlockFrames) * channels, 0);
    while (missing > 0) {
      int frames = int(std::min<int64_t>(missing, kBlockFrames));
      sink.Write(silence.data(), frames);
      missing -= frames;
    }
  }
  // Finish comes after the padding and can still fail, which must count as a failure before the
  // files are registered.
  if (result == kLProcessCompleted && !sink.Finish())
    result = kLProcessFailed;
  sink.Close();
  source.Close();
  if (result != kLProcessCompleted) {
    DeleteFiles(data, peaks);
    return result;
  }
  // Registered only now, so that the cache does not list files that are half written.
  item.cacheManager->AddCacheFile(peaks);
  item.cacheManager->AddCacheFile(data);
  item.cacheManager->SaveToFile();
  progress.SetProgress(1);
  locker.LockFile(peaks.dataFilePath.GetString(), false);
  locker.LockFile(data.dataFilePath.GetString(), false);
  return kLProcessCompleted;
}
