#include "platform/ui/single_instance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/test_gui_application.h"
#include "testsupport/test_support.h"

namespace {

int ConnectTo(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  strcpy(address.sun_path, path.c_str());
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

class SingleInstance : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ui::test::EnsureGuiApplication();
    socket_ = dir_.file("qumara.socket");
  }
  qmtest::TempDir dir_;
  std::string socket_;
};

// Senders that say nothing, or drip a byte at a time, neither hold the main loop up nor
// keep a whole block from arriving at once; the dripping one is dropped at its deadline.
TEST_F(SingleInstance, SilentAndDrippingSendersNeverHoldTheMainLoop) {
  std::vector<std::vector<uint8_t>> blocks;
  platform::ui::SingleInstanceListener listener(socket_, 64,
                                                [&](const std::vector<uint8_t>& block) { blocks.push_back(block); });
  ASSERT_TRUE(listener.IsListening());
  std::vector<int> silent;
  for (int i = 0; i < 5; ++i) silent.push_back(ConnectTo(socket_));
  std::atomic<bool> stop{false};
  std::thread dripping([&] {
    int fd = ConnectTo(socket_);
    for (int i = 0; i < 40 && !stop; ++i) {
      if (send(fd, "x", 1, MSG_NOSIGNAL) != 1) break;
      usleep(100 * 1000);
    }
    close(fd);
  });
  // The longest time between two turns of the main loop while all that goes on.
  QElapsedTimer clock, sinceTick;
  clock.start();
  sinceTick.start();
  qint64 longest = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    longest = std::max(longest, sinceTick.restart());
  });
  tick.start(10);
  bool sent = false;
  platform::ui::test::RunMainLoopUntil(
      [&] {
        if (!sent && clock.elapsed() > 300) {
          sent = platform::ui::SendToRunningInstance(socket_, {'o', 'k'});
        }
        return clock.elapsed() > 3000;
      },
      10000);
  stop = true;
  dripping.join();
  for (int fd : silent) close(fd);
  // What the closed senders left is looked at too.
  QElapsedTimer after;
  after.start();
  platform::ui::test::RunMainLoopUntil([&] { return after.elapsed() > 200; }, 5000);
  EXPECT_LT(longest, 1000) << "the main loop was held";
  // Only the whole block: the dripping sender was cut off at its deadline, before it ended.
  ASSERT_TRUE(sent);
  EXPECT_EQ(blocks, (std::vector<std::vector<uint8_t>>{{'o', 'k'}}));
}

}  // namespace
