// QMProjectAutoSaveWriter: writes the autosave file off the main thread. After edits the
// main thread hands over a private copy of the project, which nobody changes any more and
// others may read too (a deep copy costs a small part of formatting and writing the file);
// one worker formats the newest copy and saves it atomically (temporary file beside the
// target, fsync, rename), so the file on disk is always a whole project, the one before an
// edit or the one after it. A copy not yet written when a newer one arrives is dropped: the
// newer holds all of its changes.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class QMProject;

class QMProjectAutoSaveWriter {
public:
  QMProjectAutoSaveWriter();
  // Writes what is still pending, then ends the worker.
  ~QMProjectAutoSaveWriter();
  QMProjectAutoSaveWriter(const QMProjectAutoSaveWriter&) = delete;
  QMProjectAutoSaveWriter& operator=(const QMProjectAutoSaveWriter&) = delete;

  // Main thread. Takes the copy, to be written to path; false for an empty path or copy.
  bool Write(std::shared_ptr<const QMProject> copy, const std::string& path);
  // Waits until every copy handed over is written or dropped for a newer one; false when
  // the last write failed. Before anything else reads, deletes or writes the file.
  bool Flush();

private:
  void Run();

  std::mutex lock_;
  std::condition_variable wake_, idle_;
  std::shared_ptr<const QMProject> pending_;  // under lock_
  std::string pendingPath_;                   // under lock_
  bool busy_ = false;                         // under lock_: a copy is being written
  bool lastWriteOk_ = true;                   // under lock_
  bool ending_ = false;                       // under lock_
  std::thread worker_;
};
