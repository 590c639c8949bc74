// Gain and pan envelopes over a steady input, and the chain's sound effects as stages.
#include "llib/effects/sound_envelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <vector>

#include "llib/effects/apply_sound_effects.h"
#include "llib/effects/sound_effect_records.h"
#include "llib/media/sound_test_support.h"

namespace {

constexpr int kRate = 1000;  // a frame is a millisecond
constexpr int kA = 1 << 18;

LSoundSource Steady(unsigned char channels, int frames) {
  return LSoundSource(new soundtest::VectorSource(kRate, channels, kLSoundMaxSampleMix,
                                                  std::vector<int>(size_t(frames) * channels, kA)));
}

template <class Point>
LList<Point> Points(std::initializer_list<std::pair<int, double>> list) {
  LList<Point> points;
  for (auto [ms, v] : list) points.AddBottom(new Point(v, LSoundTime(ms)));
  return points;
}

std::vector<int> ReadAt(const LSoundSource& source, int64_t frame, int frames) {
  source.SeekSample(frame);
  std::vector<int> out(size_t(frames) * source.GetChannels());
  source.Get()->Read(out.data(), frames);
  return out;
}

TEST(SoundEnvelope, GainFallsBetweenPointsOnlyInDBToSilence) {
  LSoundSource input = Steady(2, 4000);
  // Linearly in gain from 0 dB to -24 dB, then in dB from -24 dB to -100 dB and silence.
  auto points = Points<LEnvelopePointVol>({{1000, 0}, {2000, -0.5}, {3000, -1}});
  LSoundSource fall(new LSRCGainEnvelope(input, points));
  std::vector<int> all = ReadAt(fall, 0, 4000);
  const double low = std::pow(10, -24 / 20.0);
  for (int f : {0, 999, 1000, 1250, 1500, 1999, 2000, 2500, 2999, 3000, 3999}) {
    double want = f < 1000 || f >= 3000 ? kA
                  : f < 2000           ? kA * (1 - (1 - low) * (f - 1000) / 1000.0)
                                       : kA * std::pow(10, (-24 - 76 * (f - 2000) / 1000.0) / 20);
    EXPECT_NEAR(all[size_t(f) * 2], want, std::max(kA * 1e-3 * want / kA, 2.0)) << f;
    EXPECT_EQ(all[size_t(f) * 2], all[size_t(f) * 2 + 1]);
  }
  // A read that starts within a segment, or lies outside the points, gives the same.
  for (auto [from, n] : {std::pair{1500, 10}, {1999, 3}, {0, 500}, {2500, 100}, {2998, 5}, {3500, 100}}) {
    std::vector<int> piece = ReadAt(fall, from, n);
    EXPECT_EQ(piece, std::vector<int>(all.begin() + from * 2, all.begin() + (from + n) * 2)) << from;
  }
}

TEST(SoundEnvelope, PanMovesOneSideAndLeavesOtherLayouts) {
  LSoundSource input = Steady(2, 2000);
  auto points = Points<LEnvelopePointPan>({{0, 0}, {1000, 1}});  // towards full left
  LSoundSource pan(new LSRCPanEnvelope(input, points));
  std::vector<int> half = ReadAt(pan, 500, 1);
  EXPECT_EQ(half[0], kA);
  EXPECT_NEAR(half[1], kA / 2, kA * 1e-3);
  EXPECT_EQ(ReadAt(pan, 1500, 1), (std::vector<int>{kA, kA}));  // after the last point

  for (unsigned char channels : {1, 3}) {
    LSoundSource other = Steady(channels, 2000);
    auto again = Points<LEnvelopePointPan>({{0, 0}, {1000, 1}});
    LSoundSource unchanged(new LSRCPanEnvelope(other, again));
    EXPECT_EQ(ReadAt(unchanged, 400, 200), std::vector<int>(200u * channels, kA)) << int(channels);
  }
}

TEST(SoundEffects, AmplifyAndPanFollowTheirKeysAndOtherTypesPassOver) {
  LEffectChain chain;
  auto amplify = LPtr<LEffectItem>(new LSoundEffectAmplify);
  static_cast<LSoundEffectAmplify&>(*amplify).amplify.AddKey(0, 0);
  static_cast<LSoundEffectAmplify&>(*amplify).amplify.AddKey(1, 100);
  chain.AddEffectItem(std::move(amplify));
  chain.AddEffectItem(LPtr<LEffectItem>(new LSoundEffectEcho));  // no stage yet
  auto pan = LPtr<LEffectItem>(new LSoundEffectPan);
  static_cast<LSoundEffectPan&>(*pan).SetConstant(-50);
  chain.AddEffectItem(std::move(pan));

  LSoundSource input = Steady(2, 13000);
  LSoundSource out = LApplySoundEffects(input, chain, 2000, 12000);
  ASSERT_FALSE(out.Error());
  EXPECT_EQ(ReadAt(out, 2000, 1)[0], 0);
  // From 0 % (silence) in dB: halfway at -50 dB, the right side 24 dB under it.
  std::vector<int> middle = ReadAt(out, 7000, 1);
  EXPECT_NEAR(middle[0], kA * 0.00316, kA * 1e-5);
  EXPECT_NEAR(middle[1], kA * 0.00316 * 0.0631, 2);
  std::vector<int> end = ReadAt(out, 11998, 1);
  EXPECT_NEAR(end[0], kA * std::pow(10, -0.02 / 20), kA * 1e-4);
}

}  // namespace

namespace {

// A registered stage opens for its type, in chain order after the envelopes before it.
TEST(SoundEffects, RegisteredStagesOpenByType) {
  LRegisterSoundEffectStage(1005, [](const LSoundSource& input, const LEffectItem& item) {
    EXPECT_EQ(item.GetType(), 1005);
    return LSoundSource(new soundtest::VolumeStage(input));
  });
  LRegisterSoundEffectStage(1001, [](const LSoundSource&, const LEffectItem&) { return LSoundSource(); });
  LEffectChain chain;
  chain.AddEffectItem(LPtr<LEffectItem>(new LSoundEffectAmplify));
  chain.AddEffectItem(LPtr<LEffectItem>(new LSoundEffectEcho));
  LSoundSource input = Steady(2, 100);
  LSoundSource out = LApplySoundEffects(input, chain, 0, 100);
  LRegisterSoundEffectStage(1005, nullptr);
  int32_t half = kLGainUnity / 2;
  EXPECT_TRUE(out.ControlMessage(kLSoundMsgClipVolume, &half));  // the echo's stand-in is on top
  EXPECT_EQ(ReadAt(out, 0, 1), (std::vector<int>{kA / 2, kA / 2}));
}

}  // namespace
