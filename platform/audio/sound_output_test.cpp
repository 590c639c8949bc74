/*
 * Drives the device listing and the output through SDL's own dummy and disk drivers, so no sound
 * hardware is needed. The driver is chosen by an environment variable before the sound system
 * starts. The disk driver writes what would be played into a file, whose samples are then compared
 * with what CountingRender handed out.
 */
#include "platform/audio/sound_output.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/sound_devices.h"
#include "testsupport/test_support.h"

namespace {

using platform::audio::SoundOutput;

TEST(SoundDevices, TheDummyDriverListsOneDeviceAndAMissingDriverNone) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::audio::PlaybackDevices list = platform::audio::ListPlaybackDevices();
  ASSERT_EQ(list.devices.size(), 1u);
  EXPECT_EQ(list.devices[0].name, "System audio output device");
  EXPECT_EQ(list.devices[0].id,
            platform::audio::PlaybackDeviceIdForName("System audio output device"));
  EXPECT_NE(list.devices[0].id, 0u);
  EXPECT_EQ(list.defaultId, 0u) << "the dummy driver names no default";
  EXPECT_TRUE(list.error.empty());

  // Nothing holds the sound system, so the next listing starts it again with this driver.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  list = platform::audio::ListPlaybackDevices();
  EXPECT_TRUE(list.devices.empty());
  EXPECT_NE(list.error.find("no-such-driver"), std::string::npos) << list.error;

  SoundOutput output([](void*, int32_t*, int) { return 0; }, nullptr);
  EXPECT_FALSE(output.Open(SoundOutput::kDefaultDevice, 48000, 2));
  EXPECT_NE(output.GetError().find("The sound system could not start"), std::string::npos)
      << output.GetError();
  EXPECT_FALSE(output.IsOpen());
  EXPECT_FALSE(output.IsLost());

  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The system starts again here, so the failure comes from the id, which is not that of the one
  // listed device.
  EXPECT_FALSE(output.Open(12345, 48000, 2));
  EXPECT_EQ(output.GetError(), "The sound output device is not connected.");
  EXPECT_FALSE(output.Open(SoundOutput::kDefaultDevice, 48000, 0));
  EXPECT_FALSE(output.IsOpen());
}

// Hands out frames whose first channel counts up and whose second is 7; the first request
// is answered short.
struct CountingRender {
  // The counter moves on only by the frames handed out: the first call gives 1 to 100, so the
  // second starts at 101. The lock covers what the waiting test reads; the counter is used by the
  // render calls alone.
  static int Render(void* self, int32_t* buffer, int frames) {
    auto* me = static_cast<CountingRender*>(self);
    int give = me->calls == 0 ? 100 : frames;
    for (int f = 0; f < give; ++f) {
      buffer[2 * f] = me->next++;
      buffer[2 * f + 1] = 7;
    }
    std::lock_guard<std::mutex> hold(me->lock);
    ++me->calls;
    me->asked.push_back(frames);
    me->changed.notify_all();
    return give;
  }
  std::mutex lock;
  std::condition_variable changed;
  int calls = 0;
  int32_t next = 1;
  std::vector<int> asked;
};

TEST(SoundOutput, PlacesChannelsByTheMapAndPlaysTheRestOfAShortRenderAsSilence) {
  qmtest::TempDir dir;
  std::string capture = dir.file("out.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
  CountingRender render;
  {
    SoundOutput output(CountingRender::Render, &render);
    ASSERT_TRUE(output.Open(SoundOutput::kDefaultDevice, 48000, 2)) << output.GetError();
    EXPECT_EQ(output.GetDeviceChannels(), 2);
    EXPECT_EQ(output.GetMaxFramesPerRender(), 512);
    ASSERT_EQ(output.GetChannelMapSize(), 2);
    EXPECT_EQ(output.GetChannelMapEntry(0), 0);
    EXPECT_EQ(output.GetChannelMapEntry(1), 1);
    const int swapped[] = {1, -1};  // the first channel on the right, the second nowhere
    output.SetChannelMap(swapped, 2);
    output.Start();
    EXPECT_TRUE(output.IsRunning());
    {
      std::unique_lock<std::mutex> hold(render.lock);
      // By the third call the first two requests have been answered, and those are the ones
      // compared below.
      render.changed.wait(hold, [&] { return render.calls >= 3; });
    }
    output.Stop();
    EXPECT_FALSE(output.IsLost());
  }  // closing writes the capture out
  // The output is gone by now and no render call can still run, so this is read without the lock.
  EXPECT_EQ(render.asked[0], 512);
  std::string bytes = qmtest::ReadFile(capture);
  std::vector<int32_t> samples(bytes.size() / 4);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
  size_t first = 0;
  while (first < samples.size() && samples[first] == 0) ++first;
  ASSERT_LT(first, samples.size());
  // Samples alternate left and right, so an odd index is on the right, where the map sent the
  // first channel.
  ASSERT_EQ(first % 2, 1u) << "the first channel plays on the right";
  size_t frame = first / 2;
  ASSERT_GE(samples.size() / 2, frame + 512 + 512);
  // Two requests of 512 frames: 1 to 100, then 412 silent frames, then 101 (f = 512) up to 612 (f
  // = 1023). The left side stays silent, since the 7s of the second channel are mapped to -1.
  for (size_t f = 0; f < 512 + 512; ++f) {
    int32_t left = samples[2 * (frame + f)], right = samples[2 * (frame + f) + 1];
    EXPECT_EQ(left, 0) << f;
    if (f < 100) {
      EXPECT_EQ(right, int32_t(1 + f)) << f;
    } else if (f < 512) {
      EXPECT_EQ(right, 0) << "the rest of the short render is silent, frame " << f;
    } else {
      EXPECT_EQ(right, int32_t(101 + f - 512)) << f;
    }
  }
}

}  // namespace
