// Saving a file without ever leaving it half written: the new content goes to a hidden
// temporary file beside the target, and only a Commit after every write renames it over
// the target. Every save of the program goes through here (the settings store, project
// files, XML settings, record files, copies, images).
//
// A save holds its temporary file locked (BSD flock) for as long as it runs. A save that
// was killed half-way leaves its temporary behind, no longer locked; the next save of the
// same target removes such temporaries before it starts, and never one that another save,
// in this process or another, still holds.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace platform::sys {

// Makes folder and every missing folder above it, each new one with mode (under the
// user's umask). True when folder is a folder now.
bool MakeFolders(const std::string& folder, mode_t mode);

// Writes the n bytes whole, resuming after interruptions and short writes; false on an
// error.
bool WriteAll(int fd, const void* data, size_t n);

// The file that a save of path replaces: a link in the last place is followed, also one
// that names a file not made yet, so that a linked file stays linked. Empty when path is
// a link that cannot be read.
std::string SaveTargetOf(const std::string& path);

class AtomicSave {
public:
  AtomicSave() = default;
  ~AtomicSave() { Abandon(); }
  AtomicSave(const AtomicSave&) = delete;
  AtomicSave& operator=(const AtomicSave&) = delete;

  // Starts a save of target (a path as SaveTargetOf gives it): removes what killed saves
  // of target left, then makes this save's temporary file with exactly mode (the umask
  // does not apply; where the file system refuses the mode the file stays 0600). False
  // when the folder cannot take it.
  bool Begin(const std::string& target, mode_t mode);
  // The temporary file's descriptor; -1 when no save is under way.
  int GetDescriptor() const { return fd_; }
  // Makes the content durable and puts it in the target's place. False (the target
  // untouched, the temporary file removed) when any step fails. On success *keep, when
  // given, receives the descriptor of the file now at the target's place (no longer
  // locked); otherwise it is closed.
  bool Commit(int* keep = nullptr);
  // Drops the temporary file; the target stays as it was.
  void Abandon();

private:
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
};

// Removes the temporary files of saves of target that ended without a Commit or an
// Abandon; those of saves still running stay. Begin does this first.
void RemoveStaleSaveTemporaries(const std::string& target);

}  // namespace platform::sys
