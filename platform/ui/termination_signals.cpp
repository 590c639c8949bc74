/*
 * Carries SIGINT and SIGTERM through a non-blocking pipe to a callback on the main loop.
 * WriteSignal puts one byte in at gWriteEnd, and the notifier's slot drains the other end.
 */
#include "platform/ui/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace platform::ui {

namespace {

int gWriteEnd = -1;

// Runs inside the signal, so it calls only write, which is allowed there, and restores errno for
// the code it interrupted. A full pipe drops the byte instead of blocking.
void WriteSignal(int signal) {
  int saved = errno;
  unsigned char code = static_cast<unsigned char>(signal);
  if (gWriteEnd >= 0)
    (void)!write(gWriteEnd, &code, 1);
  errno = saved;
}

}  // namespace

struct TerminationSignals::Impl {
  int fds[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier;
  std::function<void(int)> onSignal;
};

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal) : impl_(std::make_unique<Impl>()) {
  impl_->onSignal = std::move(onSignal);
  if (pipe2(impl_->fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    impl_->fds[0] = impl_->fds[1] = -1;
    return;
  }
  gWriteEnd = impl_->fds[1];
  impl_->notifier = std::make_unique<QSocketNotifier>(impl_->fds[0], QSocketNotifier::Read);
  Impl* impl = impl_.get();
  QObject::connect(impl_->notifier.get(), &QSocketNotifier::activated, [impl] {
    unsigned char code = 0;
    // Takes all waiting bytes; the empty pipe ends the loop because reads do not block.
    while (read(impl->fds[0], &code, 1) == 1) {
      if (impl->onSignal)
        impl->onSignal(code);
    }
  });
  struct sigaction action = {};
  action.sa_handler = WriteSignal;
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
  if (!IsInstalled())
    return;
  // The handlers go before the pipe closes, so no signal writes to a closed descriptor.
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  gWriteEnd = -1;
  impl_->notifier.reset();
  close(impl_->fds[0]);
  close(impl_->fds[1]);
}

bool TerminationSignals::IsInstalled() const { return impl_->fds[0] >= 0; }

}  // namespace platform::ui
