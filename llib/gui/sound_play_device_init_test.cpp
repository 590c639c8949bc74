/*
 * Checks the filled list with SDL's dummy audio driver, which gives one device, and with a driver
 * name that does not exist.
 */
#include "llib/gui/sound_play_device_init.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "llib/gui/test_control_window.h"

namespace {

class SoundPlayDeviceInitTest : public qmtest::ControlTest {
protected:
  std::string Text(int index) {
    char text[260];
    window_.PDLGetText(4000, index, text);
    return text;
  }
};

TEST_F(SoundPlayDeviceInitTest, ListsTheDefaultEntryAndTheDevicesAndSelectsTheChoice) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  window_.AddPullDownList(4000, 10, 10, 200, 0);
  // An entry from before the call, which must be gone afterwards: the count of 2 leaves no room
  // for it.
  window_.PDLAddString(4000, "left over");
  LSoundPlayDeviceInit(window_, 4000, LSoundPlayDevice(1, 0, 1));
  ASSERT_EQ(window_.PDLGetCount(4000), 2);
  EXPECT_EQ(Text(0), "Default Playback Device");
  EXPECT_EQ(Text(1), "System audio output device");
  EXPECT_EQ(window_.PDLGetCurSel(4000), 1);

  LSoundPlayDeviceInit(window_, 4000, LSoundPlayDevice());
  EXPECT_EQ(window_.PDLGetCount(4000), 2) << "filled afresh";
  EXPECT_EQ(window_.PDLGetCurSel(4000), 0);

  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // List index 1 has no item now, so the selection must fall back to the default entry.
  LSoundPlayDeviceInit(window_, 4000, LSoundPlayDevice(1, 0, 1));
  ASSERT_EQ(window_.PDLGetCount(4000), 1) << "without a sound system only the default entry";
  EXPECT_EQ(window_.PDLGetCurSel(4000), 0);
}

}  // namespace
