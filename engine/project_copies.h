// QMProjectCopies: the read-only copies of a project that sources and jobs read while the
// main thread goes on editing it. A copy handed out is never changed again, so whoever is
// given one of them shares it instead of copying it once more. While the main thread holds
// a project still (a Hold), every ask for a copy of it shares the one copy, made at the
// first ask; the hold's end hands that copy on (to the engine's jobs), made then when
// nobody asked.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QMProject;

class QMProjectCopies {
public:
  using Handed = std::function<void(std::shared_ptr<const QMProject>)>;

  QMProjectCopies() = default;
  QMProjectCopies(const QMProjectCopies&) = delete;
  QMProjectCopies& operator=(const QMProjectCopies&) = delete;

  // Any thread: project itself when it is a copy handed out here, the held copy while
  // project is held, else a new copy.
  std::shared_ptr<const QMProject> CopyOf(const QMProject& project);
  // Any thread: project when it is a copy handed out here and still read; else null.
  std::shared_ptr<const QMProject> Find(const QMProject& project);

  class Hold {
  public:
    // Main thread. From the first ask until the hold ends the project must not change;
    // a hold inside another shares the outer one's copy. handed gets the copy at the end.
    Hold(QMProjectCopies& copies, const QMProject& project, Handed handed);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

  private:
    QMProjectCopies& copies_;
    const QMProject& project_;
    Handed handed_;
    bool sharing_ = false;
  };

private:
  std::mutex lock_;
  const QMProject* held_ = nullptr;                    // under lock_
  std::shared_ptr<const QMProject> shared_;            // under lock_: the held project's copy
  std::vector<std::weak_ptr<const QMProject>> made_;   // under lock_
};
