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

TestMainLoop::TestMainLoop() : app_(std::make_unique<Application>()) {
  platform::main_queue::OpenMainQueue();
}

TestMainLoop::~TestMainLoop() { platform::main_queue::CloseMainQueue(); }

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
