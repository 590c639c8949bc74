// Saving a user's file without ever leaving it half written: the new content goes to a
// temporary file in the target's folder, and only a Commit after every write succeeded
// renames it over the target. Until then, and after any failure, the old file stays as
// it was. Project files, XML settings, record files and exports all save through this;
// what a killed save left beside the target goes at the next save (platform/sys's
// AtomicSave, which the settings store uses too).
#pragma once

#include <sys/types.h>

#include <cstddef>

#include "llib/unix/file.h"
#include "llib/unix/file_ref.h"
#include "platform/sys/atomic_save.h"

class LAtomicFileWriter : public LWriteFileRef {
public:
  // mode: the permissions of a new file (under the user's umask); an existing target
  // keeps its own, except that a private mode (no group or other bits) makes it private.
  static constexpr mode_t kModeDocument = 0644;
  static constexpr mode_t kModePrivate = 0600;

  LAtomicFileWriter() = default;
  explicit LAtomicFileWriter(const char* path, mode_t mode = kModeDocument) { Open(path, mode); }
  ~LAtomicFileWriter() { Abandon(); }
  LAtomicFileWriter(LAtomicFileWriter&&) = delete;
  LAtomicFileWriter& operator=(LAtomicFileWriter&&) = delete;

  // Starts a save of path (a link is followed to the file it names). Like LWriteFile it
  // refuses a target that another open holds locked (after waiting up to lockWaitMs), and
  // it holds the target's lock until the save ends. False, with nothing changed, when the
  // folder cannot take the temporary file or the target is no regular file.
  bool Open(const char* path, mode_t mode = kModeDocument, unsigned lockWaitMs = 0);

  // Writes that also note a short count, so that Commit refuses what came out incomplete.
  size_t _Write(const void* data, size_t n);
  size_t Write(const void* data, size_t n) { return _Write(data, n); }
  size_t _WriteAt(int64_t position, const void* data, size_t n);
  // For writes made some other way (through a base-class view) that came up short.
  void NoteWriteFailed() { failed_ = true; }
  bool HasFailed() const { return failed_; }
  // Why the first of its own writes since Open that came up short did (an errno value), 0
  // while none did; it outlasts Commit and Abandon.
  int GetWriteError() const { return writeError_; }

  // Makes the content durable and puts it in the target's place. False (the target
  // untouched, the temporary file removed) when a write failed or any step fails.
  bool Commit();
  // Drops the temporary file; the target stays as it was.
  void Abandon();

  const char* GetTargetPath() const { return target_; }

  // Removes what killed saves of path left beside it (its own temporary names only, never
  // one a running save holds); opening a document calls it, so that they go even when the
  // document is never saved again.
  static void RemoveKilledSaves(const char* path);

private:
  void NoteShortWrite();

  platform::sys::AtomicSave save_;
  LFilePathBuffer target_ = {};
  int targetLock_ = -1;
  bool failed_ = false;
  int writeError_ = 0;
};

// The whole file in one call: true when the n bytes are the file's content now.
bool LSaveFileAtomically(const char* path, const void* data, size_t n,
                         mode_t mode = LAtomicFileWriter::kModeDocument);
