#include <gtest/gtest.h>

#include <vector>

#include "llib/gui/window.h"
#include "platform/ui/test_gui_application.h"

namespace {

using platform::ui::PowerMessage;

class CommandLog : public LWindow {
public:
  void Command(int command, int) override { commands.push_back(command); }
  std::vector<int> commands;
};

class PowerTest : public testing::Test {
protected:
  void SetUp() override { platform::ui::test::EnsureGuiApplication(); }
  void TearDown() override {
    while (LWindow::nPowerOffDeny > 0 || LWindow::nSuspendStandByDeny > 0)
      LWindow::SetPowerDownAllow();
  }
  static bool SleepAllowed() { return LWindow::PowerEventHandler(nullptr, PowerMessage::kCanSystemSleep); }
  static bool PowerOffAllowed() { return LWindow::PowerEventHandler(nullptr, PowerMessage::kCanSystemPowerOff); }
};

TEST_F(PowerTest, EachDenyNeedsItsOwnAllow) {
  CommandLog window;
  EXPECT_TRUE(SleepAllowed());
  window.SetPowerDownDeny();
  window.SetPowerDownDeny();
  LWindow::SetPowerDownAllow();
  EXPECT_FALSE(SleepAllowed());
  EXPECT_FALSE(PowerOffAllowed());
  LWindow::SetPowerDownAllow();
  EXPECT_TRUE(SleepAllowed());
  EXPECT_TRUE(PowerOffAllowed());
}

TEST_F(PowerTest, AnAllowWithoutADenyChangesNothing) {
  CommandLog window;
  LWindow::SetPowerDownAllow();
  EXPECT_EQ(LWindow::nPowerOffDeny, 0);
  EXPECT_EQ(LWindow::nSuspendStandByDeny, 0);
  window.SetPowerDownDeny();
  EXPECT_FALSE(SleepAllowed());
}

TEST_F(PowerTest, WakingUpRunsTheResumeCommandOnTheContextWindow) {
  CommandLog window;
  window.HandlePowerResume(2550);
  EXPECT_TRUE(LWindow::PowerEventHandler(&window, PowerMessage::kSystemHasPoweredOn));
  EXPECT_TRUE(LWindow::PowerEventHandler(&window, PowerMessage::kSystemWillSleep));
  EXPECT_EQ(window.commands, std::vector<int>{2550});
  window.HandlePowerResume(0);
}

}  // namespace
