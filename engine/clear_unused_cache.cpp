/*
 * Clears the render cache in three passes: it gathers the names of files the project's clips can
 * use, scans the folder for files that are neither kept nor locked, and deletes those. The index
 * is then saved and reloaded. ClearUnusedCache wraps a run and measures the bytes freed, and
 * QMClearCacheThread calls it from a timed loop once the usage reaches the user's limit. A run
 * works on copies of the project and of the entry list, so neither changes under it.
 */
#include "engine/clear_unused_cache.h"

#include <sched.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/process_queue_data_repository.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_file.h"
#include "project/project_data.h"
#include "project/sequence.h"
#include "project/track.h"
#include "project/track_clip.h"

bool GetCacheFilesWithStateString(const char* text, const QMCacheFileList& files, QMCacheFileList& out) {
  out.Clear();
  LStringLongTemplate<char> checkerboard(text);
  checkerboard.Append("&checkerboard=1");
  LStringLongTemplate<char> fingerprint;
  // The text may be no path at all. An empty fingerprint is left out of the comparison below, or
  // it would match entries whose state text is empty.
  QMCacheManager::AppendFingerprint(fingerprint, text);
  bool found = false;
  for (const QMCacheFile& entry : files) {
    const char* state = entry.id.clipState.text.GetString();
    if (strcmp(state, text) == 0 || strcmp(state, checkerboard.GetString()) == 0 ||
        (!fingerprint.IsEmpty() && strcmp(state, fingerprint.GetString()) == 0)) {
      out.AddBottom(new QMCacheFile(entry));
      found = true;
    }
  }
  return found;
}

namespace {

// The folder scan compares bare names, so the entries' full paths are cut down to match.
const char* LastComponent(const char* path) {
  const char* slash = strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

class KeptNames {
public:
  explicit KeptNames(const QMCacheFileList& files) : files_(files) {}
  void Keep(const char* text) {
    QMCacheFileList matches;
    if (!GetCacheFilesWithStateString(text, files_, matches))
      return;
    for (const QMCacheFile& entry : matches) {
      names_.insert(LastComponent(entry.indexFilePath.GetString()));
      names_.insert(LastComponent(entry.dataFilePath.GetString()));
    }
  }
  void KeepState(const QMClip& clip, const QMProject& project) {
    QMClipState state;
    clip.GetState(state, project, clip.GetIn(false), clip.GetOut(false), true, nullptr);
    Keep(state.text.GetString());
  }
  // An entry with one of its paths unset puts an empty name in the set, which must not count as a
  // kept file.
  bool IsKept(const char* name) const { return *name != '\0' && names_.count(name) != 0; }

private:
  // Held by reference: the list has to outlive this object.
  const QMCacheFileList& files_;
  std::set<std::string> names_;
};

}  // namespace

LProcessResult Process(LProcessInterface& process, QMClearCacheProcessData& data) {
  QMCacheManager* manager = data.manager;
  if (manager == nullptr || manager->GetCacheFileDiskUsage() == 0)
    return kLProcessFailed;
  process.SetStatus("Clearing Cache Files", 0);
  QMCacheFileList files;
  manager->CopyAllCacheFiles(files);

  process.SetStatus("Counting cache files...", 1);
  KeptNames kept(files);
  const QMProject& project = data.project;
  if (const QMProjectData* current = project.GetCurrentData()) {
    for (const QMClip& clip : current->clips) {
      if (process.IsToStop())
        return kLProcessStopped;
      sched_yield();
      // A clip on a track has its own in and out points and so its own state; keeping only the
      // sequence's state would lose the files of its parts.
      if (clip.GetType() == kQMClipSequence) {
        for (const QMTrack& track : static_cast<const QMSequence&>(clip).tracks) {
          for (const QMTrackClip& trackClip : track.clips) {
            if (process.IsToStop())
              return kLProcessStopped;
            sched_yield();
            kept.KeepState(trackClip, project);
          }
        }
      }
      kept.KeepState(clip, project);
      // Entries keyed by the media file rather than by a clip state are found through the
      // fingerprint of this path.
      if (clip.IsClipFile())
        kept.Keep(static_cast<const QMClipFile&>(clip).GetFilePath());
    }
  }

  process.SetStatus("Analyzing cache files...", 1);
  // Collected before anything is deleted, so the total is known for the progress and the folder
  // does not change during the scan. A stop up to this point has deleted nothing.
  std::vector<std::string> candidates;
  unsigned scanned = 0;
  LFile::FolderIteratorAllFiles folder;
  for (bool more = folder.Open(manager->GetCacheFolder()); more; more = folder.Next()) {
    if (process.IsToStop())
      return kLProcessStopped;
    // A yield a file gives the processor away 10,000 times on a busy machine; one in 256
    // keeps the thread as polite.
    if (++scanned % 256 == 0)
      sched_yield();
    const char* name = folder.GetName();
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0 || kept.IsKept(name) || folder.IsFolder())
      continue;
    LFilePathBuffer path;
    if (!folder.GetPath(path))
      continue;
    // Opens without creating or truncating: a file in use, here or in another process,
    // is never changed and stays.
    if (!LFile::TestFileShareWriteBlocked(path))
      candidates.emplace_back(path);
  }

  const unsigned count = static_cast<unsigned>(candidates.size());
  unsigned i = 0;
  for (const auto& path : candidates) {
    ++i;
    if (process.IsToStop())
      return kLProcessStopped;
    if (i % 256 == 0)
      sched_yield();
    // The share finished before this file: with three files 0, 1/3 and 2/3, never 1.
    process.SetProgress(static_cast<double>(i - 1) / count);
    process.SetStatusF(0, "Deleting file %d of %d...", static_cast<int>(i), static_cast<int>(count));
    unlink(path.c_str());
  }

  // The reload reads the index file: entries made since its last save would be lost with
  // their files still on disk, so the file is brought up to date first.
  manager->SaveToFile();
  LProcessInterfaceVoid quiet;
  // A stopped run returns before this and leaves the index as it was.
  manager->LoadFromFile(quiet);
  return kLProcessCompleted;
}

// A negative limit counts as reached, since the cast would turn it into a huge number. A limit of
// 3000 is reached at exactly 3,145,728,000 bytes.
bool QMCacheUsageReachesLimit(uint64_t usageBytes, int limitMiB) {
  if (limitMiB < 0)
    return true;
  return usageBytes >= static_cast<uint64_t>(limitMiB) * 1048576u;
}

QMClearCacheThread::QMClearCacheThread(QMCacheManager& manager, QMProcessQueueDataRepository& repository)
    : usage([&manager] { return manager.GetCacheFileDiskUsage(); }), manager_(manager), repository_(repository) {}

// Stops the thread while wake_ and the usage function, which it uses, still exist.
QMClearCacheThread::~QMClearCacheThread() { StopThreadNow(); }

void QMClearCacheThread::StopThreadNow() {
  wake_.Set();
  LThread::StopThreadNow();
}

void QMClearCacheThread::StartTicking(int priority) {
  if (IsRunning())
    return;
  // A signal left set by an earlier stop would end the new thread at its first wait.
  wake_.Reset();
  Start(priority);
}

QMClearCacheThread::Tick QMClearCacheThread::RunTick() {
  // Both settings are read anew at each tick, so a change takes effect without a restart.
  if (!LUserSettingGet<bool>("Settings", "LimitCache", false))
    return Tick::kEnded;
  int limit = LUserSettingGet<int>("Settings", "LimitCacheSize", 3000);
  if (!QMCacheUsageReachesLimit(usage(), limit))
    return Tick::kBelowLimit;
  QMProject project;
  repository_.GetProject(project);
  manager_.ClearUnusedCache(project);
  return Tick::kCleared;
}

void QMClearCacheThread::ThreadFunction() {
  for (;;) {
    // The wait comes first, so a new thread makes its first check after a minute. Any result but a
    // timeout ends the thread.
    if (ProcessWaitSignal(wake_, 60000) != kLWaitTimeout || IsToStop())
      return;
    if (RunTick() == Tick::kEnded)
      return;
  }
}

uint64_t QMCacheManager::ClearUnusedCache(const QMProject& project, LProcessInterface& process) {
  uint64_t before = GetCacheFileDiskUsage();
  if (before == 0)
    return 0;
  QMClearCacheProcessData data(this, project);
  // A stopped run is still measured, because the files it had deleted are gone.
  if (Process(process, data) == kLProcessFailed)
    return 0;
  uint64_t after = GetCacheFileDiskUsage();
  // Files written during the run can leave the folder larger than before; the unsigned difference
  // would wrap, so 0 is returned.
  return after < before ? before - after : 0;
}

uint64_t QMCacheManager::ClearUnusedCache(const QMProject& project) {
  LProcessInterfaceVoid quiet;
  return ClearUnusedCache(project, quiet);
}

void QMCacheManager::StartClearThread(QMProcessQueueDataRepository& repository) {
  // The thread object is made once and keeps the repository of that first call; later calls only
  // start its ticks again.
  if (!clearThread_)
    clearThread_.reset(new QMClearCacheThread(*this, repository));
  clearThread_->StartTicking(4);
}

// Here, where the thread's type is complete; the thread goes before the tree it reads.
QMCacheManager::~QMCacheManager() { clearThread_.reset(); }
