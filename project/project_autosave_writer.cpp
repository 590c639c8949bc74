/*
 * A one-slot queue between the threads that call Write and the worker. Write replaces the waiting
 * copy, Run takes it and formats and saves it with the lock released, and Flush waits until the
 * slot is empty and no write is under way.
 */
#include "project/project_autosave_writer.h"

#include "llib/unix/atomic_file_writer.h"
#include "project/project.h"

// worker_ is declared last, so the lock, conditions and flags exist before Run can touch them.
QMProjectAutoSaveWriter::QMProjectAutoSaveWriter() : worker_([this] { Run(); }) {}

QMProjectAutoSaveWriter::~QMProjectAutoSaveWriter() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    ending_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

bool QMProjectAutoSaveWriter::Write(std::shared_ptr<const QMProject> copy, const std::string& path) {
  if (copy == nullptr || path.empty())
    return false;
  std::shared_ptr<const QMProject> dropped;
  {
    std::lock_guard<std::mutex> hold(lock_);
    dropped = std::move(pending_);
    pending_ = std::move(copy);
    pendingPath_ = path;
  }
  wake_.notify_one();
  // An older copy that was never written is freed here, outside the lock.
  return true;
}

bool QMProjectAutoSaveWriter::Flush() {
  std::unique_lock<std::mutex> hold(lock_);
  idle_.wait(hold, [this] { return pending_ == nullptr && !busy_; });
  return lastWriteOk_;
}

void QMProjectAutoSaveWriter::Run() {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    wake_.wait(hold, [this] { return pending_ != nullptr || ending_; });
    // Tested before ending_ matters: a copy still waiting at destruction is written first.
    if (pending_ == nullptr)
      return;  // ending, nothing left to write
    std::shared_ptr<const QMProject> copy = std::move(pending_);
    const std::string path = pendingPath_;
    // Set before unlocking, or Flush would see an empty slot during the write.
    busy_ = true;
    hold.unlock();
    LStringLongTemplate<char> text(128000u);
    copy->SaveToString(text, false, true);
    const bool written = LSaveFileAtomically(path.c_str(), text.GetString(), text.GetLength());
    copy.reset();
    hold.lock();
    busy_ = false;
    lastWriteOk_ = written;
    if (pending_ == nullptr)
      idle_.notify_all();
  }
}
