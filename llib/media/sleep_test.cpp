/*
 * Sleeps 150 ms while a second thread sends SIGUSR1 to the sleeper about every 5 ms, and checks
 * that the full time passed; timing starts once the first signal has been sent.
 */
#include "llib/media/sleep.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

void Interrupted(int) {}

TEST(SleepFor, SignalsDoNotCutTheSleepShort) {
  struct sigaction action = {}, old = {};
  action.sa_handler = Interrupted;  // no SA_RESTART: the sleep sees EINTR
  ASSERT_EQ(sigaction(SIGUSR1, &action, &old), 0);
  const pthread_t sleeper = pthread_self();
  std::atomic<bool> done{false};
  std::atomic<int> sent{0};
  std::thread interrupter([&] {
    while (!done.load()) {
      pthread_kill(sleeper, SIGUSR1);
      sent.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  while (sent.load() == 0) std::this_thread::yield();
  const auto start = std::chrono::steady_clock::now();
  Sleep(150);
  const auto slept = std::chrono::steady_clock::now() - start;
  done.store(true);
  // Joined before the old action returns: a late SIGUSR1 under the default action would end the
  // process.
  interrupter.join();
  sigaction(SIGUSR1, &old, nullptr);
  EXPECT_GE(slept, std::chrono::milliseconds(150));
}

}  // namespace
