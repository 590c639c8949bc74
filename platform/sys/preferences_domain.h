// A preferences domain: the flat set of text settings of one application for the current
// user, kept in one file of its own ("<folder>/<domain>", mode 0600). Reads come from a
// copy in memory; changes go to that copy at once and reach the file at the next
// synchronisation, which takes the domain's lock file, reads back what other processes
// wrote since, puts this process's own changes on top and replaces the file atomically
// (temporary file in the same folder, fsync, rename). Any thread may call any function.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/preferences_file.h"

namespace platform::sys {

class PreferencesDomain {
public:
  // Nothing is read or created until the first use.
  PreferencesDomain(std::string folder, std::string domain);
  ~PreferencesDomain();
  PreferencesDomain(const PreferencesDomain&) = delete;
  PreferencesDomain& operator=(const PreferencesDomain&) = delete;

  // $XDG_CONFIG_HOME/orvanelabs, or ~/.config/orvanelabs when that is unset or relative.
  static std::string DefaultFolder();
  // The process-wide domain of that name in the default folder as the environment names it
  // now (tests give each test a home of its own), made on first use and kept for the whole run.
  static PreferencesDomain& Shared(const std::string& domain);

  bool Get(std::string_view key, std::string* value);
  bool Contains(std::string_view key);
  void Set(std::string_view key, std::string_view value);
  // False when there was no such key.
  bool Remove(std::string_view key);

  // Every key, in the store's key order (llib-wide: case-insensitive, see
  // PreferenceKeyOrder).
  std::vector<std::string> CopyKeyList();
  // The keys that begin with prefix, ASCII case ignored, in key order.
  std::vector<std::string> CopyKeysWithPrefix(std::string_view prefix);
  // Calls visit for each such key and its value, under the domain's lock (visit must not
  // call back into the domain); stops when visit returns false.
  void VisitKeysWithPrefix(std::string_view prefix,
                           const std::function<bool(const std::string& key, const std::string& value)>& visit);

  // Writes this process's changes, merged with the file's present content, and takes in
  // what others wrote. True when the file now holds every change (also when there was
  // none). On failure the changes stay pending and the next synchronisation tries again;
  // the file keeps its previous content whole. A file of a later format is never
  // overwritten; a damaged one (lines that cannot be read, or far larger than any
  // settings file, which is not read at all) is set aside as "<file>.damaged" first, and
  // one that another user owns, never read, as "<file>.foreign". The folder is kept 0700.
  bool Synchronize();
  // Why the last synchronisation failed, naming the file or folder; empty after one that
  // did not.
  std::string GetFailure();

  const std::string& GetFilePath() const { return path_; }

  // For tests of interrupted writes: called with the temporary file's descriptor after
  // half of the new content was written (hook runs in the writing thread).
  static void SetHalfWrittenHookForTesting(void (*hook)(int fd));

private:
  struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
  };
  // The last change of each key since the file was written.
  struct Change {
    std::string value;
    bool remove;
  };

  static FileIdentity IdentityOf(const struct stat& st);
  void LoadIfNeededLocked();
  // Re-reads the file when another process replaced it; false when it could not be read
  // or is of an unknown format (the copy in memory is then left as it was).
  bool RefreshLocked(bool force);
  // Keeps fd (-1: no file) as the file now loaded.
  void HoldLocked(int fd);
  void ApplyPendingLocked(PreferenceMap& values) const;
  bool WriteFileLocked(const std::string& text);
  bool LockFileLocked();
  void UnlockFileLocked();
  bool SetDamagedFileAsideLocked();
  FileIdentity StatFile() const;

  const std::string folder_;
  const std::string name_;
  const std::string path_;
  std::mutex mutex_;
  PreferenceMap values_;
  // The file's text as last read or written, without the pending changes.
  PreferencesText text_;
  std::map<std::string, Change, std::less<>> pending_;
  FileIdentity loaded_;
  bool everLoaded_ = false;
  // A file that could not be taken in is never written over.
  bool writeRefused_ = false;
  // The damaged file's text, kept aside before the first rewrite.
  std::string damagedText_;
  // The file is too large to be read; it is set aside whole before the first rewrite.
  bool oversized_ = false;
  // The file belongs to another user: unread, and set aside whole as "<file>.foreign".
  bool foreign_ = false;
  int64_t nextCheckNs_ = 0;
  std::string failure_;
  int lockFd_ = -1;
  pid_t lockPid_ = 0;
  int heldFd_ = -1;
};

}  // namespace platform::sys
