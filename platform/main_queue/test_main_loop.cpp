#include "platform/main_queue/test_main_loop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "platform/main_queue/main_queue.h"

struct TestMainLoop::Application {
  int argc = 1;
  char name[8] = "qmtest";
  char* argv[2] = {name, nullptr};
  QCoreApplication app{argc, argv};
};

// A process holds one application object at a time: where a window test of the same
// process made one already (it keeps it to the end), the loop borrows it and its open queue.
TestMainLoop::TestMainLoop() {
  if (QCoreApplication::instance() == nullptr)
    app_ = std::make_unique<Application>();
  platform::main_queue::OpenMainQueue();
}

// What the test left queued never runs in the next test of the process.
TestMainLoop::~TestMainLoop() {
  if (app_ != nullptr)
    platform::main_queue::CloseMainQueue();
  else
    platform::main_queue::FlushMainQueueIf([](const platform::main_queue::MainThreadJob&) { return true; });
}

bool TestMainLoop::RunUntil(const std::function<bool()>& done) {
  bool timedOut = false;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [&] { timedOut = true; });
  limit.start(30000);
  while (!done() && !timedOut) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return done();
}

void TestMainLoop::RunPending() { QCoreApplication::processEvents(); }
