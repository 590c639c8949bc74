// The desktop session's requests as calls on the main thread: the session manager asks the
// program to keep the user's work safe (at log-out, and at checkpoints while the session goes
// on, so nothing may end there), and at the end of a log-out asks it to quit. Left to the
// toolkit, that quit would close every window itself, around the program's own order; here
// it reaches the program instead, which closes in order. Any quit request to the
// application object takes the same road. One object at a time; made on the main thread
// after the application object.
#pragma once

#include <functional>
#include <memory>

namespace platform::ui {

class SessionEnd {
public:
  SessionEnd(std::function<void()> onSaveWork, std::function<void()> onQuit);
  ~SessionEnd();
  SessionEnd(const SessionEnd&) = delete;
  SessionEnd& operator=(const SessionEnd&) = delete;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
