/*
 * Keeps a use count for each file number and ties the numbered files in the working folder to it.
 * CreateNewRefAndIncRef finds a number whose count is 0, IncRef and DecRef move the count, and the
 * release that brings it to 0 deletes the files under the same lock. DeleteCachedFiles works from
 * the other end: it walks the folder, turns names back into numbers and removes those that nobody
 * counts.
 */
#include "llib/media/audio_cut_tank.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

LAudioCutTank* gLAudioCutTank = nullptr;

namespace {

constexpr uint16_t kCountLimit = 65534;

// Files of ours are plain files; a link or anything else in the folder is the user's.
void DeleteRegularFile(const char* path) {
  struct stat info;
  if (lstat(path, &info) == 0 && S_ISREG(info.st_mode)) unlink(path);
}

}  // namespace

LAudioCutTank::LAudioCutTank() {
  if (!gLAudioCutTank) gLAudioCutTank = this;
}

LAudioCutTank::~LAudioCutTank() {
  // Done while the counts still stand, so files that are still referenced survive the clean-up.
  if (primaryInstance_) DeleteCachedFiles();
  if (gLAudioCutTank == this) gLAudioCutTank = nullptr;
}

bool LAudioCutTank::SetWorkingFolder(const char* folder) {
  // The longest name a number gets must still fit beside the folder.
  LFilePathBuffer longest;
  // An empty folder is accepted without this test; it leaves the tank without a place for files.
  if (folder[0] != '\0' && !LFile::MakeFilePath(longest, folder, "65535.aud")) return false;
  LLockObjectScope scope(lock_);
  if (strcmp(folder_, folder) != 0) snprintf(folder_, sizeof folder_, "%s", folder);
  return true;
}

void LAudioCutTank::GetWorkingFolder(LFilePathBuffer& out) {
  LLockObjectScope scope(lock_);
  memcpy(out, folder_, sizeof folder_);
}

LAudioCutRef LAudioCutTank::CreateNewRefAndIncRef() {
  LLockObjectScope scope(lock_);
  // The search may start at lowestFree_ because no number below it is free. With all in use and
  // 500 released, it starts and ends at 500.
  for (unsigned number = lowestFree_; number <= kLAudioCutLastRef; ++number) {
    if (counts_[number] == 0) {
      counts_[number] = 1;
      lowestFree_ = number + 1;
      return LAudioCutRef(number);
    }
  }
  // Nothing is free, so later calls skip the search until DecRef lowers the mark.
  lowestFree_ = kLAudioCutLastRef + 1;
  return kLAudioCutNoFile;
}

void LAudioCutTank::IncRef(LAudioCutRef number) {
  if (number > kLAudioCutLastRef) return;
  LLockObjectScope scope(lock_);
  // Stopping at the limit keeps the 16-bit count from wrapping to 0, which would mark a number in
  // use as free.
  if (counts_[number] < kCountLimit) ++counts_[number];
}

void LAudioCutTank::DecRef(LAudioCutRef number) {
  if (number > kLAudioCutLastRef) return;
  LLockObjectScope scope(lock_);
  if (folder_[0] == '\0') return;
  if (counts_[number] > 1) {
    --counts_[number];
    return;
  }
  // Reached from 1 or from 0, so a count never goes below 0 and wraps to 65535.
  counts_[number] = 0;
  lowestFree_ = std::min<unsigned>(lowestFree_, number);
  // Deleted while the number is still locked: once free, it may be handed out again and
  // a new writer's files must not go with the old ones.
  DeleteNumberFile(folder_, number, ".aud");
  DeleteNumberFile(folder_, number, ".grf");
}

int LAudioCutTank::GetRefCount(LAudioCutRef number) {
  LLockObjectScope scope(lock_);
  return counts_[number];
}

// Does not take the lock itself: DecRef calls it with the lock held and passes the folder in.
void LAudioCutTank::DeleteNumberFile(const char* folder, LAudioCutRef number, const char* extension) {
  char name[16];
  snprintf(name, sizeof name, "%d%s", int(number), extension);
  LFilePathBuffer path;
  if (LFile::MakeFilePath(path, folder, name)) DeleteRegularFile(path);
}

bool LAudioCutTank::GetFilePath(LAudioCutRef number, LFilePathBuffer& out, const char* extension) {
  out[0] = '\0';
  if (number == kLAudioCutNoFile) return false;
  LFilePathBuffer folder;
  GetWorkingFolder(folder);
  if (folder[0] == '\0') return false;
  char name[64];
  // snprintf returns the length it needed, so 64 or more means the name was cut short.
  if (snprintf(name, sizeof name, "%d%s", int(number), extension) >= int(sizeof name)) return false;
  return LFile::MakeFilePath(out, folder, name);
}

int LAudioCutTank::GetAudioNoFromPath(const char* path) {
  const char* name = strrchr(path, '/');
  name = name ? name + 1 : path;
  size_t digits = strspn(name, "0123456789");
  // At most five digits keeps atoi from overflowing. "0" passes but "007" does not, as GetFilePath
  // would never write it.
  if (digits == 0 || digits > 5 || (digits > 1 && name[0] == '0')) return -1;
  const char* extension = name + digits;
  if (strcasecmp(extension, ".aud") != 0 && strcasecmp(extension, ".grf") != 0 &&
      strcasecmp(extension, ".fft") != 0)
    return -1;
  int number = atoi(name);
  return number <= 65535 ? number : -1;
}

void LAudioCutTank::DeleteCachedFiles(const char* pattern) {
  LLockObjectScope scope(lock_);
  if (folder_[0] == '\0') return;
  LFile::FolderIterator files;
  if (!files.Open(folder_, pattern)) return;
  do {
    const char* name = files.GetName();
    int number = GetAudioNoFromPath(name);
    const char* extension = strrchr(name, '.');
    // The order matters: a number of 0 or more proves that the name has an extension, so the
    // pointer is not null, and that the index into counts_ is in range.
    if (number < 0 || strcasecmp(extension, ".fft") == 0 || counts_[number] != 0) continue;
    LFilePathBuffer path;
    if (files.GetPath(path)) DeleteRegularFile(path);
  } while (files.Next());
}

void LAudioCutTank::DeleteCachedFiles() {
  DeleteCachedFiles("*.aud");
  DeleteCachedFiles("*.grf");
}
