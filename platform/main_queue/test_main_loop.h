// For tests of every folder (so it lives in the library): an application object and its
// running main queue for the test's duration (the process's application object when there
// is one already), and a main loop run until a condition holds.
#pragma once

#include <functional>
#include <memory>

class TestMainLoop {
public:
  TestMainLoop();
  ~TestMainLoop();
  // Runs the main loop until done() is true; false when it still is not after 30 s.
  bool RunUntil(const std::function<bool()>& done);
  // Dispatches what is already queued, without waiting.
  void RunPending();

private:
  struct Application;
  std::unique_ptr<Application> app_;
};
