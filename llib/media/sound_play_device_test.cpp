/*
 * Checks the device list on a made-up report first, then the stored choice with SDL's dummy
 * driver, and last a driver name SDL does not know. A list built without a report asks the sound
 * system, so the tests that do this set the driver variable before their first query. The variable
 * outlasts the test that sets it, and so do stored settings.
 */
#include "llib/media/sound_play_device.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "llib/sys/settings_store.h"

namespace {

using platform::audio::PlaybackDevice;
using platform::audio::PlaybackDevices;

std::string NameAt(const LSoundPlayDeviceList& list, int index) {
  char name[260];
  list.GetListDeviceName(index, name);
  return name;
}

TEST(SoundPlayDeviceList, PositionsCountNamedDevicesAfterTheDefaultEntry) {
  // As a system might answer: an unnamed device between two named ones, the default third.
  PlaybackDevices system;
  // Ids 11, 13 and 14 get positions 1, 2 and 3; id 12 has no name and is passed over.
  system.devices = {
      {11, "Built-in Speakers", 2}, {12, "", 2}, {13, "USB Headset", 2}, {14, "HDMI Output", 8}};
  system.defaultId = 14;
  LSoundPlayDeviceList list(system);
  EXPECT_EQ(list.GetListDeviceCount(), 5) << "every listed device counts, named or not";

  // Position 0 answers 14 because the default is a named device here. Position 4 is still below
  // the count of 5 but past the last named device, and -1 is turned away before the walk.
  struct {
    int index;
    const char* name;
    uint32_t id;
  } const positions[] = {
      {0, "Default Playback Device", 14},
      {1, "Built-in Speakers", 11},
      {2, "USB Headset", 13},
      {3, "HDMI Output", 14},
      {4, "", kLSoundPlayNoDeviceId},
      {-1, "", kLSoundPlayNoDeviceId},
  };
  for (const auto& p : positions) {
    EXPECT_EQ(NameAt(list, p.index), p.name) << p.index;
    EXPECT_EQ(list.GetListDeviceIDAtIndex(p.index), p.id) << p.index;
  }
  EXPECT_EQ(list.GetDeviceIndexById(13), 2);
  EXPECT_EQ(list.GetDeviceIndexById(12), 0) << "an unnamed device has no position";
  EXPECT_EQ(list.GetDeviceIndexById(99), 0);

  // The lower-case default entry misses the exact comparison and then matches no device, so its 0
  // comes from the end of the walk. The empty text gives 0 too, since the walk skips the unnamed
  // device instead of matching it.
  struct {
    const char* name;
    int index;
  } const names[] = {{"Default Playback Device", 0},
                     {"usb HEADSET", 2},
                     {"HDMI Output", 3},
                     {"", 0},
                     {"Unplugged Speakers", 0},
                     {"default playback device", 0}};
  for (const auto& n : names) EXPECT_EQ(list.GetListDeviceIndex(n.name), n.index) << n.name;

  EXPECT_EQ(LSoundPlayDevice(list).listIndex, 3) << "the default by its position, not 0";
  system.defaultId = 12;  // unnamed, so not in the list
  EXPECT_EQ(LSoundPlayDevice(LSoundPlayDeviceList(system)).listIndex, 0);
  EXPECT_EQ(LSoundPlayDeviceList(system).GetListDeviceIDAtIndex(0), kLSoundPlaySystemDefaultId);

  PlaybackDevices none;
  none.error = "no sound here";
  LSoundPlayDeviceList empty(none);
  // The default entry is counted even without devices, so a chooser has at least one line to show.
  EXPECT_EQ(empty.GetListDeviceCount(), 1);
  EXPECT_STREQ(empty.GetSystemError(), "no sound here");
  EXPECT_EQ(LSoundPlayDevice(empty).listIndex, 0);
}

TEST(SoundPlayDevice, TheDummyDriversDeviceAndTheStoredChoice) {
  // The last argument makes setenv replace a driver already set in the environment. The dummy
  // driver lists one output, which with the default entry makes 2.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(LSoundPlayDevice::GetListDeviceCount(), 2);
  char name[260];
  LSoundPlayDevice::GetListDeviceName(0, name);
  EXPECT_STREQ(name, "Default Playback Device");
  LSoundPlayDevice::GetListDeviceName(1, name);
  EXPECT_STREQ(name, "System audio output device");
  EXPECT_EQ(LSoundPlayDevice::GetListDeviceIndex("SYSTEM AUDIO OUTPUT DEVICE"), 1);
  // The two calls build separate lists, so this also needs the driver to report the same id both
  // times.
  EXPECT_EQ(LSoundPlayDevice::GetDeviceIndexById(LSoundPlayDevice::GetListDeviceIDAtIndex(1)), 1);
  EXPECT_EQ(LSoundPlayDevice().listIndex, 0) << "the dummy driver names no default";
  EXPECT_EQ(LSoundPlayDevice().leftChannel, 0);
  EXPECT_EQ(LSoundPlayDevice().rightChannel, 0);

  // The first text is swapped for the current default's name before the lookup; the fourth finds
  // its device because letter case is ignored.
  struct {
    const char* stored;
    int index;
  } const stored[] = {{"[Default Sound Out]", 0},
                      {"", 0},
                      {"Default Playback Device", 0},
                      {"system audio output DEVICE", 1},
                      {"A Headset Long Gone", 0}};
  for (const auto& s : stored) {
    ASSERT_TRUE(LUserSettingSetString("Player", "SoundOutDevice", s.stored));
    LSoundPlayDevice device = LSettingGetSoundPlayDevice("Player", "SoundOutDevice");
    EXPECT_EQ(device.listIndex, s.index) << s.stored;
    EXPECT_EQ(device.leftChannel, 0);
    EXPECT_EQ(device.rightChannel, 0);
  }
  EXPECT_EQ(LSettingGetSoundPlayDevice("Player", "NeverStored").listIndex, 0);

  char text[260];
  // The loop above left "A Headset Long Gone" under this key, so the default's name read back
  // below must come from this call.
  ASSERT_TRUE(LSettingSetSoundPlayDevice("Player", "SoundOutDevice", LSoundPlayDevice(0, 3, 4)));
  LUserSettingGetString("Player", "SoundOutDevice", "", text);
  EXPECT_STREQ(text, "Default Playback Device") << "the channels are not stored";
  ASSERT_TRUE(QMSetSoundPlayDevice(LSoundPlayDevice(1, 0, 1)));
  LUserSettingGetString("Settings", "PlayDevice", "", text);
  EXPECT_STREQ(text, "System audio output device");
  // Only the index is compared: the right channel was 1 when saved and comes back as 0, so the
  // whole objects would differ.
  EXPECT_EQ(QMGetSoundPlayDevice().listIndex, 1);
  EXPECT_EQ(LSettingGetSoundPlayDevice("Player", "SoundOutDevice").listIndex, 0)
      << "the simple player keeps its own key";
}

TEST(SoundPlayDevice, WithoutASoundSystemOnlyTheDefaultEntryIsListed) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_EQ(LSoundPlayDevice::GetListDeviceCount(), 1);
  EXPECT_EQ(LSoundPlayDevice().listIndex, 0);
  EXPECT_NE(std::string(LSoundPlayDeviceList().GetSystemError()), "");
  // The name is written directly because QMSetSoundPlayDevice takes it from the list, which has no
  // devices now. It is the name the dummy driver gave, so it falls back to 0 only because the
  // device is no longer listed.
  ASSERT_TRUE(LUserSettingSetString("Settings", "PlayDevice", "System audio output device"));
  EXPECT_EQ(QMGetSoundPlayDevice().listIndex, 0);
}

}  // namespace
