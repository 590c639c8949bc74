/*
 * Finds the FFmpeg libraries, opens them and fills one table of function addresses the first time
 * Get meets no binder. The constructor goes through the folders until LoadFromFolder succeeds,
 * then turns to LoadFromSystem; both end in Load, which leaves either the required handles open or
 * none. loInstance covers the making and the search places, so SetLibraryFolders has to run before
 * the first Get. The thread count functions stand apart from the loading and need no binder.
 */
#include "llib/media/ffmpeg_manager.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>

#include "llib/sys/components.h"
#include "llib/unix/file.h"
#include "llib/unix/free_heap_size.h"

std::atomic<LFFMPEGManager*> LFFMPEGManager::pFFMPEG{nullptr};
LLockObject LFFMPEGManager::loInstance;
std::atomic<int> LFFMPEGManager::iThreadsCount{0};

const char* const LFFMPEGManager::kCreditsText =
    "This application may use the FFmpeg component.\r\n"
    "FFmpeg project under the LGPLv2.1\r\n"
    "https://ffmpeg.org";

namespace {

constexpr const char* kComponentName = "avstack19";

// Indexed by LFFLibrary, so the order must follow the enum. Load opens them in this order too,
// which puts libavutil in the process before the libraries that depend on it.
const char* const kSonames[kLFFLibraryCount] = {
    "libavutil.so.57", "libswscale.so.6", "libavcodec.so.59", "libavformat.so.59", "libswresample.so.4",
};
const char* const kPackages = "libavcodec59, libavformat59, libavutil57 and libswscale6";

// Places set before the binder is made; guarded by the binder's lock.
struct Places {
  bool set = false;
  std::vector<std::string> folders;
  bool searchSystem = true;
};
Places& PlacesToSearch() {
  static Places places;
  return places;
}

std::string LastLoadError() {
  const char* error = dlerror();
  return error ? error : "unknown error";
}

}  // namespace

void* LDLLLoadSymbol(void* library, const char* name) {
  if (!library || !name) return nullptr;
  void* address = dlsym(library, name);
  // dlsym also searches the libraries this one depends on; a name that only they
  // define is not this library's.
  link_map* map = nullptr;
  // l_ld points at the library's own dynamic section, so dladdr on it gives the base address of
  // this image, to compare with the base of the image that defines the symbol.
  Dl_info found = {}, own = {};
  if (!address || dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !map || !dladdr(address, &found) ||
      !dladdr(map->l_ld, &own) || found.dli_fbase != own.dli_fbase)
    return nullptr;
  return address;
}

bool LFFMPEGManager::SetLibraryFolders(const std::vector<std::string>& folders, bool searchSystem) {
  LLockObjectScope guard(loInstance);
  if (pFFMPEG.load(std::memory_order_acquire)) return false;
  Places& places = PlacesToSearch();
  places.set = true;
  places.folders = folders;
  places.searchSystem = searchSystem;
  return true;
}

std::vector<std::string> LFFMPEGManager::DefaultLibraryFolders() {
  std::vector<std::string> folders;
  LFilePathBuffer components, folder;
  if (LComponentGetFolder(components) && LFile::_MakeFilePath(folder, components, kComponentName))
    folders.push_back(folder);
  if (LComponentGetBundlesComponentsFolder(components) && LFile::_MakeFilePath(folder, components, kComponentName))
    folders.push_back(folder);
  return folders;
}

std::atomic<int> LFFMPEGManager::iVideoDecodersOpen{0};

int LFFMPEGManager::DecoderThreadCount(int threads, int openBefore) {
  if (threads <= 1) return threads;
  // With 16 threads the first decoder gets 16 / 2 = 8, one opened beside another 16 / 4 = 4. With
  // 4 threads and three open, 4 / 8 gives 0, which would mean the library's choice, so the result
  // is held at 1 or more.
  return std::max(1, threads / (2 * (std::max(openBefore, 0) + 1)));
}

namespace {
thread_local int tDecoderCap = 0;
}

void LFFMPEGManager::SetThreadDecoderCap(int threads) { tDecoderCap = std::max(threads, 0); }
int LFFMPEGManager::GetThreadDecoderCap() { return tDecoderCap; }
int LFFMPEGManager::CappedDecoderThreads(int threads) {
  // Zero has to be capped as well, since it leaves the number to the library: under a cap of 2, 0
  // and 8 become 2 and 1 stays 1.
  return tDecoderCap > 0 && (threads <= 0 || threads > tDecoderCap) ? tDecoderCap : threads;
}

int LFFMPEGManager::GetCodecThreadCount() {
  constexpr uint64_t kHeapForThreads = 734003200;
  return LMemoryGetFreeHeapSize() >= kHeapForThreads ? iThreadsCount.load() : 1;
}

const char* LFFMPEGManager::GetLibraryName(LFFLibrary library) {
  return library >= 0 && library < kLFFLibraryCount ? kSonames[library] : "";
}

LFFMPEGManager* LFFMPEGManager::CreateInstanceLocked() {
  LLockObjectScope guard(loInstance);
  // Looked at again under the lock, because another thread may have made the binder after Get
  // found none.
  LFFMPEGManager* made = pFFMPEG.load(std::memory_order_acquire);
  if (!made) {
    made = new LFFMPEGManager();
    pFFMPEG.store(made, std::memory_order_release);
  }
  return made;
}

LFFMPEGManager::LFFMPEGManager() {
  Places& places = PlacesToSearch();
  // The set flag tells an empty list given on purpose from no list at all. The places are read
  // without a lock here because CreateInstanceLocked already holds it.
  std::vector<std::string> folders = places.set ? places.folders : DefaultLibraryFolders();
  bool loaded = false;
  for (const std::string& folder : folders)
    if ((loaded = LoadFromFolder(folder))) break;
  if (!loaded && places.searchSystem) loaded = LoadFromSystem();
  if (!loaded) {
    // Still empty when no dlopen was tried, for instance when each folder lacked a required
    // library and the system search is off.
    if (message_.empty()) message_ = "no folder to look in";
    message_ = "Media files cannot be opened: the FFmpeg libraries could not be loaded (" + message_ +
               "). Install the packages " + kPackages + ".";
    Unload();
    return;
  }
#define LFF_BIND(library, name) LDLLLoadFunction(libraries_[library], #name, &functions_.name);
  LFF_BOUND_FUNCTIONS(LFF_BIND)
#undef LFF_BIND
  available_ = true;
  // Damaged input is reported through our own results; the libraries' notes would
  // only fill the terminal.
  if (functions_.av_log_set_level) functions_.av_log_set_level(AV_LOG_ERROR);
}

bool LFFMPEGManager::LoadFromFolder(const std::string& folder) {
  if (!LComponentIsSafeToLoad(folder.c_str())) return false;
  std::string paths[kLFFLibraryCount];
  for (int i = 0; i < kLFFLibraryCount; ++i) {
    LFilePathBuffer path;
    if (!LFile::_MakeFilePath(path, folder.c_str(), kSonames[i])) return false;
    bool present = LFile::IsFile(path) && LComponentIsSafeToLoad(path);
    // A missing libswresample leaves its path empty, and Load then skips it.
    if (!present && i != kLFFResample) return false;
    if (present) paths[i] = path;
  }
  return Load(paths);
}

bool LFFMPEGManager::LoadFromSystem() {
  std::string names[kLFFLibraryCount];
  for (int i = 0; i < kLFFLibraryCount; ++i) names[i] = kSonames[i];
  return Load(names);
}

bool LFFMPEGManager::Load(const std::string (&paths)[kLFFLibraryCount]) {
  for (int i = 0; i < kLFFLibraryCount; ++i) {
    if (paths[i].empty()) continue;
    // RTLD_NOW makes a library with unresolved functions fail here, where the next place can still
    // be tried, and not at a later call. RTLD_LOCAL keeps the names out of the global scope, so
    // they are looked up through these handles.
    libraries_[i] = dlopen(paths[i].c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!libraries_[i] && i != kLFFResample) {
      // Copied before Unload, whose dlclose calls may replace the error text.
      message_ = LastLoadError();
      Unload();
      return false;
    }
  }
  return true;
}

void LFFMPEGManager::Unload() {
  for (void*& library : libraries_) {
    if (library) dlclose(library);
    library = nullptr;
  }
}
