// The speed of a chain applied to sound: which stage plays it, lengths and direction, the
// pitch flag, scrubbing, and speeds that play unchanged.
#include "llib/effects/apply_sound_speed_change.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "llib/media/sound_phase_voc.h"
#include "llib/media/sound_pitch_speed.h"
#include "llib/media/sound_reverse.h"
#include "llib/media/sound_speed.h"
#include "llib/media/sound_test_support.h"
#include "llib/media/time_change_sound_source.h"

namespace {

using soundtest::VectorSource;

// Frame f holds f + 1 on both channels, so a sample names the frame it came from and 0 can only be
// silence.
LSoundSource Ramp(int frames) {
  std::vector<int> data(size_t(frames) * 2);
  for (int f = 0; f < frames; ++f) data[size_t(2 * f)] = data[size_t(2 * f + 1)] = f + 1;
  return LSoundSource(new VectorSource(44100, 2, kLSoundMaxSample16, data));
}

// With pitch true the pitch follows the speed; with false it is kept.
LEffectChain Chain(double speed, bool pitch) {
  LEffectChain chain;
  chain.speed = speed;
  chain.audioPitchChange = pitch;
  return chain;
}

TEST(ApplySoundSpeedChange, EachSpeedGoesToItsStage) {
  const struct {
    double speed;
    bool pitch;
    // 88200 frames divided by the size of the speed: 9 gives 9800, and 0.5 gives 176400.
    int64_t end;
    // The class expected outermost. At -2 with the pitch following, the reversal is inside, so the
    // pitch stage is still the one seen.
    bool vocoder, granular, pitchSpeed;
  } cases[] = {{2, false, 44100, true, false, false},  {0.5, false, 176400, true, false, false},
               {-2, false, 44100, true, false, false}, {9, false, 9800, false, true, false},
               {-10, false, 8820, false, true, false}, {2, true, 44100, false, false, true},
               {-2, true, 44100, false, false, true}};
  for (const auto& c : cases) {
    LSoundSource source = Ramp(88200);
    LSoundSource handle = source;
    LSoundSource out = LApplySoundSpeedChange(handle, Chain(c.speed, c.pitch));
    // The call has put the wrapped sound into the handle as well; source still refers to the bare
    // ramp.
    EXPECT_EQ(out, handle) << c.speed;
    EXPECT_NEAR(double(out.GetEndSample()), double(c.end), 1) << c.speed;
    EXPECT_EQ(out.GetSampleRate(), 44100);
    EXPECT_EQ(dynamic_cast<LSRCPhaseVoc*>(out.Get()) != nullptr, c.vocoder) << c.speed;
    EXPECT_EQ(dynamic_cast<LSRCSpeed*>(out.Get()) != nullptr, c.granular) << c.speed;
    EXPECT_EQ(dynamic_cast<LSRCPitchSpeed*>(out.Get()) != nullptr, c.pitchSpeed) << c.speed;
  }
}

// Reversed with the pitch following: the last frames come first.
TEST(ApplySoundSpeedChange, ReversedPitchSpeedStartsAtTheEnd) {
  LSoundSource source = Ramp(88200);
  LSoundSource out = LApplySoundSpeedChange(source, Chain(-2, true));
  std::vector<int> first = soundtest::ReadAll(out, 2000, 500);
  // At double speed, 1000 frames of output have used up 2000 of input, so the sample comes from
  // near 88200 - 2000 = 86200, with 200 frames of slack for the stage. The index is doubled
  // because the samples are interleaved stereo.
  EXPECT_GT(first[2 * 1000], 88200 - 2 * 1000 - 200);
  EXPECT_GT(first[2 * 500], first[2 * 1500]);
}

TEST(ApplySoundSpeedChange, SpeedsThatPlayUnchanged) {
  for (double x : {1.0, 0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity()}) {
    LSoundSource source = Ramp(100);
    LSoundSource handle = source;
    // Equality with source means no stage was added, so the same handle can serve the next call.
    EXPECT_EQ(LApplySoundSpeedChange(handle, Chain(x, false)), source) << x;
    EXPECT_EQ(LApplySoundSpeedChangeForScrubbing(handle, Chain(x, true)), source) << x;
  }
}

TEST(ApplySoundSpeedChange, ScrubbingMapsPositionsOnly) {
  LSoundSource source = Ramp(10000);
  LSoundSource slow = LApplySoundSpeedChangeForScrubbing(source, Chain(0.5, false));
  EXPECT_NE(dynamic_cast<LTimeChangeSoundSourceBase*>(slow.Get()), nullptr);
  EXPECT_EQ(slow.GetEndSample(), 20000);
  std::vector<int> out = soundtest::ReadAll(slow, 1000, 1000);
  // Frame 999 still holds 1000; sound stretched to half speed would have reached only about 500.
  EXPECT_EQ(out[2 * 999], 1000);  // the input's own pace
  EXPECT_EQ(slow.GetPositionSample(), 1000);

  LSoundSource back = Ramp(10000);
  LSoundSource reversed = LApplySoundSpeedChangeForScrubbing(back, Chain(-0.5, false));
  // The reversal is the outer stage here, with the mapped positions inside it.
  EXPECT_NE(dynamic_cast<LSRCReverse*>(reversed.Get()), nullptr);
  EXPECT_EQ(reversed.GetEndSample(), 20000);
  // A piece of 1,000 frames before the end maps to the input from 9,500 on, its own
  // pace, played backwards: past the input's end first, then its last frames.
  std::vector<int> last = soundtest::ReadAll(reversed, 1000, 1000);
  // The piece covers mapped frames 19000 to 19999 and starts at input frame 9500, so output frame
  // i is input frame 10499 - i. Frame 0 falls on 10499, past the end; frame 500 on 9999, which
  // holds 10000; frame 999 on 9500, which holds 9501.
  EXPECT_EQ(last[0], 0);
  EXPECT_EQ(last[2 * 500], 10000);
  EXPECT_EQ(last[2 * 999], 9501);

  LSoundSource empty(new VectorSource(44100, 2, kLSoundMaxSample16, {}));
  LSoundSource scrub = LApplySoundSpeedChangeForScrubbing(empty, Chain(0.5, false));
  scrub.SeekSample(500);
  // With no input the end is 0, and the seek to 500 stops there.
  EXPECT_EQ(scrub.GetPositionSample(), 0);
}

TEST(ApplySoundSpeedChange, FailedSoundKeepsFailing) {
  for (bool pitch : {false, true})
    for (double x : {2.0, -2.0, 12.0}) {
      LSoundSource failed(kLSoundErrorUnreadable);
      EXPECT_TRUE(LApplySoundSpeedChange(failed, Chain(x, pitch)).Error()) << x;
      // A fresh handle, since the call above has replaced the sound in the first one.
      LSoundSource again(kLSoundErrorUnreadable);
      EXPECT_TRUE(LApplySoundSpeedChangeForScrubbing(again, Chain(x, pitch)).Error()) << x;
    }
}

}  // namespace
