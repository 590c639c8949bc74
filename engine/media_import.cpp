/*
 * Turns one path, a folder, a list of paths or a drop into project clips, with QMImportMediaFile
 * as the step for a single path. The list, folder and drop jobs nest: a drop or a folder becomes a
 * list, and the list runs one job for each path and merges its result. The outcome steers the
 * flow: a failed step passes the file to the next kind, while a stop ends every level above it.
 * Within a batch, a shared memo keeps what was learnt of video and sound files, so a path named
 * again gets new clips without another examination or sound job.
 */
#include "engine/media_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/image_queue.h"
#include "engine/sound_queue.h"
#include "engine/video_file_index.h"
#include "engine/video_file_manager.h"
#include "engine/video_index_import.h"
#include "llib/gen/process_interface_nested.h"
#include "llib/graphics/gif_image_count.h"
#include "llib/graphics/image.h"
#include "llib/graphics/image_file_jobs.h"
#include "llib/gui/alert.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/ffmpeg_source_manager.h"
#include "llib/media/gen_source_open.h"
#include "llib/media/source_to_sink.h"
#include "llib/media/video_file.h"
#include "llib/media/wave_file.h"
#include "llib/sys/components.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/product_usage_counters.h"
#include "llib/sys/settings_store.h"
#include "llib/unix/file.h"
#include "llib/unix/folder_files.h"
#include "llib/unix/thread_run_on_main_thread.h"
#include "project/add_files_log.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/desktop_no_ops.h"
#include "project/loadable_files.h"
#include "project/project.h"

namespace {

constexpr const char* kFileDoesNotExist = "File does not exist.";
constexpr const char* kFailedToLoadFile = "Failed to load file.";
constexpr const char* kNotARegularFile = "Not a regular file (a named pipe, a device or a socket): it was not read.";
constexpr const char* kLinkLeadsNowhere =
    "The file is a link that leads nowhere (to a file that is gone, or round a loop of links).";

// Gives null when the job belongs to an importer that is no QMEngine; the callers then fail before
// they touch the project.
QMEngine* EngineOf(QMProcessAddMediaFile& data) { return dynamic_cast<QMEngine*>(&data.engine); }

// The extension is passed with its dot, and case does not matter: "A.GIF" matches ".gif". A path
// without an extension matches nothing.
bool HasExtension(const char* path, const char* extension) {
  LFilePathBuffer found;
  return LFile::_GetFileExtensionFromPath(found, path) && strcasecmp(found, extension) == 0;
}

// Import runs on a worker: the scrambled-disc alert goes to the main thread.
class AlertOnMainThread : public LThreadRunOnMainThreadData {
public:
  // The texts are copied because MainThreadFunction reads them on another thread, where the
  // caller's pointers need not hold any more. A null becomes an empty text, since a std::string
  // must not be built from null.
  AlertOnMainThread(const char* text, const char* title, const char* button)
      : text_(text ? text : ""), title_(title ? title : ""), button_(button ? button : "") {}
  void MainThreadFunction() override {
    LAlertWithButtonText::DisplayOkError(nullptr, text_.c_str(), title_.c_str(), button_.c_str());
  }

private:
  std::string text_, title_, button_;
};

// The same loadable-file question is asked twice for a video: quietly by QMIsBlacklistedFileType,
// then with alerts by the video step. The flag keeps the user from being told twice.
class ImportVideoServices : public QMLoadableVideoServices {
public:
  explicit ImportVideoServices(bool alerts) : alerts_(alerts) {}
  void DisplayOkError(const char* text, const char* title, const char* button) override {
    if (!alerts_) return;
    // One dispatcher serves all alerts, made at the first one. The data object is allocated for it
    // and not touched here again.
    static LThreadRunOnMainThread dispatcher;
    dispatcher.RunOnMainThread(new AlertOnMainThread(text, title, button));
  }

private:
  bool alerts_;
};

// Without FFmpeg nothing imports; the reason is told once a run, not once a file.
bool HasDecodingLibraries(LProcessInterface& process) {
  LFilePathBuffer path;
  if (LComponentGetPathDownload(process, "avstack19", path)) return true;
  static std::atomic<bool> told{false};
  // exchange sets the flag and returns its former value in one step, so of several workers
  // arriving together just one sees false and writes the entry.
  if (!told.exchange(true)) {
    const std::string& why = LFFMPEGManager::Get()->GetUnavailableMessage();
    QMAddFilesLog::AddLogEntry("", why.empty() ? "Media files cannot be opened: the FFmpeg libraries are missing."
                                                : why.c_str());
  }
  return false;
}

// Zero means that no handle was asked for. HandleOr(7) gives 7, HandleOr(0) a new handle.
uint32_t HandleOr(uint32_t wanted) { return wanted != 0 ? wanted : QMHandle::New(); }

// The out point equals the duration, so the new clip covers its whole file. The bin is corrected
// for the clip type in a local copy: data.bin stays as requested, and the sound and video clips of
// one file each start from it.
void FillFileClip(QMProcessAddMediaFile& data, QMClipFile& clip, const char* name, int length, int type) {
  clip.SetFilePath(data.path.GetString());
  clip.SetName(name);
  clip.SetDuration(length);
  clip.SetOut(length);
  uint32_t bin = data.bin;
  data.project.CorrectFolderToAddTo(bin, type);
  clip.SetFolder(bin);
}

// unique must hold 260 bytes. A clip named by its record keeps the plain file name even if another
// clip has it; otherwise the project picks a name. The name comes from data.path, so a step that
// replaces the path does so before calling this.
void UniqueName(QMProcessAddMediaFile& data, char* unique) {
  LFilePathBuffer name;
  LFile::_GetFileFromPath(name, data.path.GetString());
  if (data.namedByRecord) {
    std::snprintf(unique, 260, "%s", static_cast<const char*>(name));
    return;
  }
  data.project.GetUniqueClipName(name, unique, data.bin);
}

// The last call wins. A video with sound reports its sound clip first and its video clip second,
// so lastType ends as video, and that is the type the usage counter gets.
void Added(QMProcessAddMediaFile& data, const QMClip& clip) {
  data.lastAdded = clip.handle;
  data.lastType = clip.GetType();
}

// The engine holds its queues through a base pointer. Null comes back when there is no sound queue
// or it is of another type, and QueueSoundJob then leaves the clip out of the loading state.
QMSoundQueue* SoundQueue(QMEngine& engine) {
  auto* queue = dynamic_cast<QMEngineQueueOf<QMSoundQueue>*>(engine.queues.sound.get());
  return queue ? &queue->queue : nullptr;
}

QMImageQueue* ImageQueue(QMEngine& engine) {
  auto* queue = dynamic_cast<QMEngineQueueOf<QMImageQueue>*>(engine.queues.image.get());
  return queue ? &queue->queue : nullptr;
}

// The clip loads until its job is done; a file whose caches exist has them held instead.
void QueueSoundJob(QMEngine& engine, QMClip& clip, const char* path, int32_t paddedLength, bool decoderFirst,
                   bool skipWhenCached) {
  // The item belongs to this function until AddItem takes it, so both early returns delete it.
  auto* item = new QMQueueItemSound(&engine, path, &engine.GetCacheManager(), paddedLength);
  item->decoderFirst = decoderFirst;
  if (skipWhenCached) {
    // The fingerprint is appended to a copy, because the item itself must go to the queue
    // unchanged if the caches turn out to be missing.
    QMQueueItemSound probe(*item);
    QMCacheManager::AppendFingerprint(probe.clipState.text, path);
    char dataPath[260], peaksPath[260];
    if (probe.GetExistingCacheFilesPaths(dataPath, peaksPath)) {
      // Both cache files are locked, since the clip will use them without a job of its own. The
      // clip's processing state stays as it was, and the caller records that state for further
      // clips of the file.
      LFileLocker& locker = QMVideoFileManager::CacheFileLocker();
      locker.LockFile(dataPath, false);
      locker.LockFile(peaksPath, false);
      delete item;
      return;
    }
  }
  QMSoundQueue* queue = SoundQueue(engine);
  if (queue == nullptr) {
    delete item;
    return;
  }
  // The state is set before the item is queued. The other way round, a job that ended quickly
  // could mark the clip ready first, and the late 1 would leave it loading for good.
  clip.SetProcessingState(1);
  queue->AddItem(item, true);
}

// The decoded sound as 16-bit PCM WAVE in the Music folder under a name no file has,
// written beside it first, so a failed or stopped conversion leaves nothing behind.
LProcessResult ConvertToMusicWave(LProcessInterface& process, const LSoundSource& source, const char* path,
                                  LFilePathBuffer& out) {
  LFilePathBuffer music, name;
  if (!LFile::GetUserMusicFolder(music)) return kLProcessFailed;
  if (!LFile::IsFolder(music) && !LFile::CreateFolderTree(music)) return kLProcessFailed;
  LFile::_GetFileNameFromPath(name, path);
  LFilePathBuffer temp;
  // The leading dot hides the unfinished file, and mkstemp replaces the six X in place: the name
  // "tune" may give ".tune.a8Kd2Z". Being in the Music folder itself, it can later be renamed
  // there without a copy.
  std::string pattern = std::string(".") + name + ".XXXXXX";
  if (!LFile::_MakeFilePath(temp, music, pattern.c_str())) return kLProcessFailed;
  int fd = ::mkstemp(temp);
  if (fd < 0) return kLProcessFailed;
  ::close(fd);
  LProcessResult result;
  {
    // The sink opens the temporary file by its path; the descriptor from mkstemp served just to
    // create the file and reserve its name.
    LSoundSink sink = LWaveFile::OpenSinkPCM(temp, source.GetSampleRate(), source.GetChannels(), 16);
    if (sink.IsFailed()) {
      result = kLProcessFailed;
    } else {
      LPRSourceToSink job("Converting", source, sink, false);
      LProcessInterfaceSubProcess sub(process, 0, 1);
      result = Process(sub, job);
      // A finished copy is not enough: if the sink cannot complete the file, the conversion counts
      // as failed and the temporary file is removed below.
      if (result == kLProcessCompleted && !sink.Finish()) result = kLProcessFailed;
    }
    // The sink is closed before the rename, so the file appears under its final name only when
    // writing is over.
    sink.Close();
  }
  if (result == kLProcessCompleted) {
    // Failure is assumed until a rename succeeds. Leaving the loop by a break, or after eight lost
    // races, therefore needs no result of its own.
    result = kLProcessFailed;
    // Another program may take the name between the look and the rename: look again.
    for (int attempt = 0; attempt < 8; ++attempt) {
      // The path is built from the bare name again in each round, because CreateUniqueFilePath
      // changes out in place.
      if (!LFile::_MakeFilePath(out, music, name, ".wav") || !CreateUniqueFilePath(out)) break;
      // RENAME_NOREPLACE makes the kernel refuse with EEXIST when the name is taken, where a plain
      // rename would overwrite the other file. Any other error would come back on a retry too, so
      // it ends the loop.
      if (::renameat2(AT_FDCWD, temp, AT_FDCWD, out, RENAME_NOREPLACE) == 0) {
        result = kLProcessCompleted;
        break;
      }
      if (errno != EEXIST) break;
    }
  }
  if (result != kLProcessCompleted) ::unlink(temp);
  return result;
}

}  // namespace

bool QMIsBlacklistedFileType(const char* path) {
  LFilePathBuffer extension;
  LFile::_GetFileExtensionFromPath(extension, path);
  static const char* const kNever[] = {".vox", ".exe", ".com", ".bat", ".raw"};
  // Four characters are compared, without regard to case: ".RAW" and ".raw2" both match ".raw",
  // but ".ra" does not, as its end differs from the "w".
  for (const char* never : kNever) {
    if (strncasecmp(extension, never, 4) == 0) return true;
  }
  ImportVideoServices quiet(false);
  return !QMIsLoadableVideoFile(path, quiet) && !LImage::IsLoadableImageName(path) && !QMIsLoadableSoundFile(path);
}

// The checks run from general to particular: libraries, folder, existence, regular file. After
// them each kind is tried in turn, and only kLProcessFailed leads on to the next; a stop or a
// success ends the search.
LProcessResult QMImportMediaFile(LProcessInterface& process, QMProcessAddMediaFile& data) {
  if (!HasDecodingLibraries(process)) return kLProcessFailed;
  if (LFile::IsFolder(data.path.GetString())) return ProcessFolder(process, data);
  if (!LFile::TestFileExists(data.path.GetString())) {
    // lstat looks at the link itself and not at its target. It therefore succeeds for a dangling
    // link, which lets the log tell that case from a path where nothing exists.
    struct stat link = {};
    const bool isLink = lstat(data.path.GetString(), &link) == 0 && S_ISLNK(link.st_mode);
    QMAddFilesLog::AddLogEntry(data.path.GetString(), isLink ? kLinkLeadsNowhere : kFileDoesNotExist);
    return kLProcessFailed;
  }
  // Opening one would wait for as long as nobody writes to it, with the import's window frozen.
  if (!LFile::IsFile(data.path.GetString())) {
    QMAddFilesLog::AddLogEntry(data.path.GetString(), kNotARegularFile);
    return kLProcessFailed;
  }
  LFilePathBuffer name, extension;
  LFile::_GetFileFromPath(name, data.path.GetString());
  // The extension is read before the steps run, because they may point data.path at another file:
  // a ".mid" becomes a ".wav", yet it is counted as ".mid".
  LFile::_GetFileExtensionFromPath(extension, data.path.GetString());
  process.SetStatus(name, 0);
  LProcessResult result = kLProcessFailed;
  if (!QMIsBlacklistedFileType(data.path.GetString())) {
    QMProcessAddVideoFile video(data);
    result = Process(process, video);
    if (result == kLProcessFailed) {
      QMProcessAddSoundFile sound(data);
      result = Process(process, sound);
    }
    // A GIF with a single image arrives here: the video step turns it down, and the still-image
    // step takes it.
    if (result == kLProcessFailed) {
      QMProcessAddImageFile image(data);
      result = Process(process, image);
    }
  }
  if (result == kLProcessFailed) {
    QMAddFilesLog::AddLogEntry(data.path.GetString(), kFailedToLoadFile);
    QMAppUsageImportFileTypeFail(extension);
  } else if (result == kLProcessCompleted) {
    QMAppUsageImportFileType(extension);
    QMAppUsageImportClipType(data.lastType);
  }
  process.SetStatus("", 0);
  return result;
}

LProcessResult ProcessFolder(LProcessInterface& process, QMProcessAddMediaFile& data) {
  QMEngine* engine = EngineOf(data);
  const char* folder = data.path.GetString();
  if (engine == nullptr || !LFile::IsFolder(folder)) return kLProcessFailed;
  // Its files and its sub-folders' at once, links kept inside it: a link to /, say, would
  // otherwise have the import walk the whole system.
  std::vector<std::string> files;
  LListFolderFiles(folder, size_t(-1) - 1, &files);
  if (process.IsToStop()) return kLProcessStopped;
  LList<LStringListable> paths;
  // The job below keeps a reference to this list, so paths has to live until Process returns.
  for (const std::string& path : files) paths.AddBottom(new LStringListable(path.c_str()));
  QMProcessAddMediaFiles list(data.project, *engine, paths, data.bin);
  LProcessResult result = Process(process, list);
  // The results are merged before the outcome is looked at, so clips added ahead of a stop are
  // still reported to the caller.
  data << list;
  return result == kLProcessStopped ? kLProcessStopped : kLProcessCompleted;
}

LProcessResult Process(LProcessInterface& process, QMProcessAddMediaFiles& data) {
  // Each file counts its kind among the usage settings: the file is written once a list.
  LSettingsWriteBatch settings;
  size_t count = data.paths.GetCount();
  // Each path gets an equal share of the progress: with 4 paths the step is 0.25, and the third
  // runs from 0.5 to 0.75. For an empty list the 1.0 just avoids a division by zero.
  const double step = count != 0 ? 1.0 / double(count) : 1.0;
  process.SetStatus("Adding Files...", 0);
  double done = 0;
  for (const LStringListable& path : data.paths) {
    if (process.IsToStop()) return kLProcessStopped;
    process.SetProgress(done);
    // An empty entry is passed over, but its share is still added to done, so the progress ends at
    // 1.
    if (path.GetString()[0] != 0) {
      QMProcessAddMediaFile one(data.project, data.engine, path.GetString(), 0, 0, data.bin);
      LProcessInterfaceSubProcess sub(process, done, step);
      LProcessResult result = Process(sub, one);
      // Merging comes before the stop test, so that what a stopped file had already added is kept.
      // A failed file changes nothing here: the loop goes on to the next path.
      data << one;
      if (result == kLProcessStopped) return kLProcessStopped;
    }
    done += step;
  }
  return kLProcessCompleted;
}

LProcessResult Process(LProcessInterface& process, QMProcessDropMediaFiles& data) {
  std::vector<std::string> dropped;
  // The iterator signals its end by an empty path. Each path is copied with its terminating zero
  // into a buffer, because the shortcut is resolved in place.
  for (LDroppedFilesIterator it(data.drop); it.GetFilePath()[0] != 0; it.Next()) {
    LFilePathBuffer path;
    std::memcpy(path, it.GetFilePath(), std::strlen(it.GetFilePath()) + 1);
    QMResolveShortcutFilePath(path);
    dropped.emplace_back(path);
  }
  // The order is by bytes and does not depend on the order in the drop: "B.mp4" comes before
  // "a.mp4", and "clip10.mp4" before "clip2.mp4".
  std::sort(dropped.begin(), dropped.end());
  LList<LStringListable> paths;
  for (const std::string& path : dropped) paths.AddBottom(new LStringListable(path.c_str()));
  if (process.IsToStop()) return kLProcessStopped;
  QMProcessAddMediaFiles list(data.project, data.engine, paths, data.bin);
  if (Process(process, list) == kLProcessStopped) return kLProcessStopped;
  data << list;
  return kLProcessCompleted;
}

LProcessResult Process(LProcessInterface& process, QMProcessDropMediaFilesToTrack& data) {
  LProcessResult result = Process(process, data.files);
  if (result != kLProcessCompleted) return result;
  for (const QMHandle& added : data.files.added) {
    for (;;) {
      // The clip is looked up by its handle in every round, since it may leave the project during
      // the wait. A missing clip ends the wait like one that is no longer in state 1.
      const QMClip* clip = data.files.project.GetClip(added.handle);
      if (clip == nullptr || clip->GetProcessingState() != 1) break;
      if (process.IsToStop()) return kLProcessStopped;
      process.ProcessWait(50);
    }
  }
  return kLProcessCompleted;
}

namespace {

// What the video step learns of a file: enough to make its clips again.
struct VideoFacts {
  std::string indexedPath;  // empty: no index
  // A video clip is made only when this is above 0.
  int indexDuration = 0;
  bool hasSound = false;
  // The length in the file's sound stream, or the index duration if that is below 1.
  int soundLength = 0;
  int sampleRate = 0;
  int channels = 0;
  int width = 0;  // 0: the picture did not open
  int height = 0;
};

// The file as it was when its facts were learnt: another file, or this one changed, is
// examined again.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modified = 0;
  // All four fields must agree. A file replaced by a rename normally shows another inode, and one
  // rewritten in place another size or time.
  bool operator==(const FileIdentity&) const = default;
};

// stat follows links, so the identity is that of the target. The time is one count of nanoseconds:
// 2 s and 5 ns give 2000000005; the cast makes the product 64-bit. When this fails, the file is
// examined without the memo.
bool IdentityOf(const char* path, FileIdentity& out) {
  struct stat st = {};
  if (::stat(path, &st) != 0) return false;
  out = {st.st_dev, st.st_ino, st.st_size, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
  return true;
}

// What the sound step learns of a file that has sound only.
struct SoundFacts {
  int64_t length = 0;
  int sampleRate = 0;
  int channels = 0;
  std::string path;  // the clip's file: the wave a CD track or MIDI file became, else the file
};

// The facts of the video and sound files a batch has examined, by the path each import was
// asked for.
class ImportMemo : public QMMediaImportMemo {
public:
  struct Entry {
    FileIdentity identity;
    VideoFacts facts;
  };
  std::unordered_map<std::string, Entry> videos;
  struct SoundEntry {
    FileIdentity identity;
    SoundFacts facts;
  };
  std::unordered_map<std::string, SoundEntry> sounds;
  // The processing state the first sound clip of each file took: its sound job, queued once
  // for all of them (its end readies every clip of the file), or its caches found and held.
  using SoundStates = std::unordered_map<std::string, int>;
  // The key is the path the clip finally uses (the indexed file or the converted wave), unlike the
  // two maps above. It is looked up after data.path has been replaced.
  SoundStates soundStates;
};

// data.memo points to a slot that the batch owns; the first file that needs it fills the slot.
// Null means there is no memo, and the steps then examine the file and queue its sound job each
// time.
ImportMemo* MemoOf(QMProcessAddMediaFile& data) {
  if (data.memo == nullptr) return nullptr;
  if (*data.memo == nullptr) *data.memo = std::make_unique<ImportMemo>();
  return dynamic_cast<ImportMemo*>(data.memo->get());
}

LProcessResult ProbeVideoFile(LProcessInterface& process, QMEngine& engine, const char* asked, VideoFacts& facts) {
  LVideoFileIndex index;
  LFilePathBuffer indexed;
  if (!LFile::_MakeFilePath(indexed, "", asked)) return kLProcessFailed;
  LProcessResult built;
  {
    LProcessInterfaceSubProcess sub(process, 0, 1);
    built = ProcessBuildVideoIndex(sub, index, engine.GetCacheManager(), indexed);
  }
  // Only a stop ends the probe here. A failed index lets it go on, because the sound of the file
  // may still make a clip.
  if (built == kLProcessStopped) return kLProcessStopped;
  const bool hasIndex = built == kLProcessCompleted;
  const char* path = hasIndex ? static_cast<const char*>(indexed) : asked;

  LVideoSource video;
  LSoundSource sound;
  LVideoFile::OpenFFMPEGSource(process, path, video, sound);
  LFFMPEGManagerHandle handle(new LFFMPEGSourceManager());
  auto& manager = *static_cast<LFFMPEGSourceManager*>(handle.Get());
  // The sound counts only if both openings agree: the manager finds a sound stream, and the source
  // opened above is free of errors.
  const bool hasSound = manager.Open(path) && manager.GetNumberOfSoundStreams() > 0 && sound.Get() != nullptr &&
                        !sound.Error();
  if (process.IsToStop()) return kLProcessStopped;
  int soundLength = hasSound ? manager.GetSoundDuration(-1) : 0;
  if (soundLength < 1) soundLength = index.duration;
  if (!hasIndex && !hasSound) return kLProcessFailed;
  facts.indexedPath = hasIndex ? path : "";
  facts.indexDuration = index.duration;
  facts.hasSound = hasSound;
  facts.soundLength = soundLength;
  facts.sampleRate = hasSound ? sound.GetSampleRate() : 0;
  facts.channels = hasSound ? sound.GetChannels() : 0;
  // A picture that did not open is no failure: the width and height stay 0, and the video clip is
  // then made from the index without a frame size.
  const bool picture = video.Get() != nullptr && !video.Error();
  facts.width = picture ? int(video.GetFormat().imageFormat.width) : 0;
  facts.height = picture ? int(video.GetFormat().imageFormat.height) : 0;
  return kLProcessCompleted;
}

}  // namespace

LProcessResult Process(LProcessInterface& process, QMProcessAddVideoFile& job) {
  QMProcessAddMediaFile& data = job.media;
  QMEngine* engine = EngineOf(data);
  ImportVideoServices alerts(true);
  if (engine == nullptr || !QMIsLoadableVideoFile(data.path.GetString(), alerts)) return kLProcessFailed;
  // A batch that names a file again has its facts already: its clips are made from them.
  ImportMemo* memo = MemoOf(data);
  FileIdentity identity;
  // The identity is taken before the file is examined. If the file changes meanwhile, the stored
  // identity is the older one, and the next import of this path examines it again.
  const bool identified = memo != nullptr && IdentityOf(data.path.GetString(), identity);
  const ImportMemo::Entry* known = nullptr;
  if (identified) {
    auto found = memo->videos.find(data.path.GetString());
    if (found != memo->videos.end() && found->second.identity == identity) known = &found->second;
  }
  VideoFacts learnt;
  if (known == nullptr) {
    // Only animated GIFs are video; a damaged walk leaves the file to the still-image step.
    if (HasExtension(data.path.GetString(), ".gif") && LCountGifImages(data.path.GetString(), 2) < 2)
      return kLProcessFailed;
    if (!LVideoFile::IsFFMPEGVideoStreamAvailable(data.path.GetString())) return kLProcessFailed;
    const LProcessResult probed = ProbeVideoFile(process, *engine, data.path.GetString(), learnt);
    if (probed != kLProcessCompleted) return probed;
    // data.path is still the path asked for, the same key as in the lookup above; it is replaced
    // only further down. The assignment also overwrites an entry whose identity no longer matched.
    if (identified) memo->videos[data.path.GetString()] = {identity, learnt};
  }
  const VideoFacts& facts = known != nullptr ? known->facts : learnt;
  const bool hasIndex = !facts.indexedPath.empty();
  if (hasIndex) data.path = facts.indexedPath.c_str();
  const char* path = data.path.GetString();
  const bool hasSound = facts.hasSound;
  const int soundLength = facts.soundLength;
  char name[260];
  UniqueName(data, name);

  auto* info = new QMAddedMediaFileInfo;
  std::snprintf(info->path, sizeof info->path, "%s", path);
  QMClipSound* soundClip = nullptr;
  if (hasSound) {
    soundClip = new QMClipSound;
    // The first clip made takes data.handle. With handles 7 and 9 asked for, a video with sound
    // gives sound 7 and video 9; a silent one gives video 7.
    soundClip->handle = HandleOr(data.handle);
    FillFileClip(data, *soundClip, name, soundLength, kQMClipSound);
    soundClip->sampleRate = facts.sampleRate;
    soundClip->channels = facts.channels;
    data.project.AddClip(soundClip);
    Added(data, *soundClip);
    info->clipHandle = soundClip->handle;
    if (process.IsToStop()) {
      // info has not reached data.addedFiles yet, so it is deleted here, whereas the sound clip is
      // already in the project and stays there.
      delete info;
      return kLProcessStopped;
    }
  }
  QMClipVideo* videoClip = nullptr;
  if (hasIndex && facts.indexDuration > 0) {
    videoClip = new QMClipVideo;
    videoClip->handle = HandleOr(soundClip ? data.linkedHandle : data.handle);
    FillFileClip(data, *videoClip, name, facts.indexDuration, kQMClipVideo);
    videoClip->SetHadLinkedAudio(hasSound);
    if (facts.width != 0) {
      videoClip->frameWidth = facts.width;
      videoClip->frameHeight = facts.height;
    }
    if (soundClip != nullptr) {
      // The linked pair must be equally long, so the sound clip takes the index duration: with
      // sound of 10050 and an index of 10000, both clips get 10000. The sound job below still
      // receives 10050.
      soundClip->SetDuration(facts.indexDuration);
      soundClip->SetOut(facts.indexDuration);
    }
    data.project.AddClip(videoClip);
    Added(data, *videoClip);
    info->linkedClipHandle = soundClip ? soundClip->handle : 0;
    info->clipHandle = videoClip->handle;
    data.added.AddHandle(videoClip->handle);
  }
  if (process.IsToStop() || (soundClip == nullptr && videoClip == nullptr)) {
    delete info;
    return process.IsToStop() ? kLProcessStopped : kLProcessFailed;
  }
  // The link is set on both sides, so each clip can find its partner. Of such a pair only the
  // video clip goes into data.added.
  if (soundClip != nullptr && videoClip != nullptr) {
    soundClip->LinkClip(videoClip);
    videoClip->LinkClip(soundClip);
  }
  // A sound clip alone (the index failed) is what a drop places, so it is listed too.
  if (videoClip == nullptr) data.added.AddHandle(soundClip->handle);
  ++data.count;
  if (soundClip != nullptr) {
    // The empty iterator merely fills the other branch of the expression; memo is tested first
    // below, so it is never compared.
    auto queued = memo != nullptr ? memo->soundStates.find(path) : ImportMemo::SoundStates::iterator();
    if (memo != nullptr && queued != memo->soundStates.end()) {
      soundClip->SetProcessingState(queued->second);
    } else {
      QueueSoundJob(*engine, *soundClip, path, hasIndex ? soundLength : -1, true, true);
      // The state is read after QueueSoundJob has settled it: 1 for a queued job, otherwise the
      // clip's unchanged state. Later clips of this path copy it and queue nothing.
      if (memo != nullptr) memo->soundStates[path] = soundClip->GetProcessingState();
    }
  }
  // From here the list holds info, which is why the earlier exits had to delete it themselves.
  data.addedFiles.AddBottom(info);
  return kLProcessCompleted;
}

namespace {

LProcessResult ProbeSoundFile(LProcessInterface& process, const char* asked, SoundFacts& facts) {
  LSoundSource source;
  {
    LProcessInterfaceSubProcess sub(process, 0, 1);
    LProcessResult opened = LGenSourceOpenProcess(sub, source, asked, "");
    // Every outcome other than a stop becomes a plain failure, so that the file can still be tried
    // as an image.
    if (opened != kLProcessCompleted) return opened == kLProcessStopped ? kLProcessStopped : kLProcessFailed;
  }
  facts.length = source.GetEnd().GetTime();
  // The clip stores its length as an int. This range check is what makes the narrowing cast in the
  // sound step keep its value; empty sound is turned down too.
  if (facts.length < 1 || facts.length > INT32_MAX) return kLProcessFailed;
  facts.sampleRate = source.GetSampleRate();
  facts.channels = source.GetChannels();
  facts.path = asked;
  if (HasExtension(asked, ".cda") || HasExtension(asked, ".mid")) {
    LFilePathBuffer wave;
    LProcessResult converted = ConvertToMusicWave(process, source, asked, wave);
    if (converted != kLProcessCompleted) return converted;
    facts.path = static_cast<const char*>(wave);
  }
  return kLProcessCompleted;
}

}  // namespace

LProcessResult Process(LProcessInterface& process, QMProcessAddSoundFile& job) {
  QMProcessAddMediaFile& data = job.media;
  QMEngine* engine = EngineOf(data);
  if (engine == nullptr || !QMIsLoadableSoundFile(data.path.GetString())) return kLProcessFailed;
  // As for videos: a batch that names a file again makes its clips from what it learnt.
  ImportMemo* memo = MemoOf(data);
  FileIdentity identity;
  const bool identified = memo != nullptr && IdentityOf(data.path.GetString(), identity);
  const ImportMemo::SoundEntry* known = nullptr;
  if (identified) {
    auto found = memo->sounds.find(data.path.GetString());
    if (found != memo->sounds.end() && found->second.identity == identity) known = &found->second;
  }
  SoundFacts learnt;
  if (known == nullptr) {
    const LProcessResult probed = ProbeSoundFile(process, data.path.GetString(), learnt);
    if (probed != kLProcessCompleted) return probed;
    // For a converted file the facts hold the path of the wave, so naming the same file again in a
    // batch reuses that wave and does not write a second one.
    if (identified) memo->sounds[data.path.GetString()] = {identity, learnt};
  }
  const SoundFacts& facts = known != nullptr ? known->facts : learnt;
  data.path = facts.path.c_str();
  char name[260];
  UniqueName(data, name);
  auto* clip = new QMClipSound;
  clip->handle = HandleOr(data.handle);
  FillFileClip(data, *clip, name, int(facts.length), kQMClipSound);
  clip->sampleRate = facts.sampleRate;
  clip->channels = facts.channels;
  data.project.AddClip(clip);
  const char* path = data.path.GetString();
  auto queued = memo != nullptr ? memo->soundStates.find(path) : ImportMemo::SoundStates::iterator();
  if (memo != nullptr && queued != memo->soundStates.end()) {
    clip->SetProcessingState(queued->second);
  } else {
    // Unlike the video step, this one does not look for existing caches: whenever there is a sound
    // queue, the job is queued and the clip starts in state 1.
    QueueSoundJob(*engine, *clip, path, -1, false, false);
    if (memo != nullptr) memo->soundStates[path] = clip->GetProcessingState();
  }
  Added(data, *clip);
  data.added.AddHandle(clip->handle);
  ++data.count;
  return kLProcessCompleted;
}

LProcessResult Process(LProcessInterface& process, QMProcessAddImageFile& job) {
  QMProcessAddMediaFile& data = job.media;
  QMEngine* engine = EngineOf(data);
  if (engine == nullptr || !LImage::IsLoadableImageName(data.path.GetString())) return kLProcessFailed;
  LImageBuffer image;
  LImageCodecVetoer vetoer;
  // The picture is loaded here in full, which proves that the file can be read and gives the frame
  // size. The queued job later works from the path, not from this buffer.
  LProcessImageLoadFile load(data.path.GetString(), 10000, &vetoer, image);
  LProcessResult loaded = Process(process, load);
  if (loaded != kLProcessCompleted) return loaded;
  char name[260];
  UniqueName(data, name);
  auto* clip = new QMClipImage;
  clip->handle = HandleOr(data.handle);
  // A still has no length of its own, so the duration comes from QMGetStillFrameDuration.
  FillFileClip(data, *clip, name, QMGetStillFrameDuration(), kQMClipImage);
  clip->frameWidth = image.GetWidth();
  clip->frameHeight = image.GetHeight();
  data.project.AddClip(clip);
  // Without an image queue the clip is not put into the loading state, as no job would ever take
  // it out again.
  if (QMImageQueue* queue = ImageQueue(*engine)) {
    clip->SetProcessingState(1);
    queue->AddItem(new QMQueueItemImage(data.path.GetString(), engine->GetCacheManager()), false);
  }
  Added(data, *clip);
  data.added.AddHandle(clip->handle);
  ++data.count;
  auto* info = new QMAddedMediaFileInfo;
  std::snprintf(info->path, sizeof info->path, "%s", data.path.GetString());
  info->clipHandle = clip->handle;
  data.addedFiles.AddBottom(info);
  return kLProcessCompleted;
}
