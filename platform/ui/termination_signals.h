// SIGINT and SIGTERM as calls on the main thread: the handler only writes the signal's
// number into a pipe, whose reading end the main loop watches, so the program closes in
// order from its loop instead of inside the signal. One object at a time; made on the main
// thread after the application object. The handlers go back to the default when it goes.
#pragma once

#include <functional>
#include <memory>

namespace platform::ui {

class TerminationSignals {
public:
  explicit TerminationSignals(std::function<void(int signal)> onSignal);
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // False when the pipe could not be made: the signals keep their default action.
  bool IsInstalled() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
