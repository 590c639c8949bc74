// The effect chain's sound stages once installed: each item type opens its stage with the
// chain's fixed settings, and a clip with a compressor and an echo, saved to a WAVE file,
// is what the two stages make of the dry clip in turn.
#include "llib/effects/install_sound_effect_stages.h"

#include <gtest/gtest.h>

#include <vector>

#include "llib/effects/apply_sound_effects.h"
#include "llib/effects/clip_sound_source.h"
#include "llib/effects/sound_effect_records.h"
#include "llib/media/high_pass_iir2.h"
#include "llib/media/sound_chorus.h"
#include "llib/media/sound_compressor.h"
#include "llib/media/sound_distortion.h"
#include "llib/media/sound_echo.h"
#include "llib/media/sound_flanger.h"
#include "llib/media/sound_pump_test_support.h"
#include "llib/media/sound_reverb.h"
#include "llib/media/sound_test_support.h"
#include "llib/media/source_to_sink.h"
#include "llib/media/wave_file.h"
#include "llib/media/wave_test_support.h"

namespace {

// Installs the stages for one test and takes them away after it, as the process is shared.
class InstalledStages : public testing::Test {
protected:
  InstalledStages() { LInstallSoundEffectStages(); }
  ~InstalledStages() override {
    // A null opener takes a type's registration away. The range has to cover every number that
    // LInstallSoundEffectStages registers, or a stage would stay behind for later tests.
    for (int type = 1002; type <= 1008; ++type) LRegisterSoundEffectStage(type, nullptr);
  }
};

// A linear congruential generator with a fixed seed, so every run gets the same samples, from
// -100000 to 99999. The low eight bits are shifted out because they repeat after short periods.
std::vector<int> Noise(int frames, unsigned char channels) {
  std::vector<int> v(size_t(frames) * channels);
  uint32_t x = 12345;
  for (int& s : v) {
    x = x * 1103515245 + 12345;
    s = int((x >> 8) % 200000) - 100000;
  }
  return v;
}

// Input must be interleaved stereo, as the source is opened with two channels and the frame count
// is half the sample count.
std::vector<int> ThroughChain(LPtr<LEffectItem> item, const std::vector<int>& in) {
  LEffectChain chain;
  chain.AddEffectItem(std::move(item));
  LSoundSource source(new soundtest::VectorSource(44100, 2, kLSoundMaxSample16, in));
  LSoundSource out = LApplySoundEffects(source, chain, 0, 1000);
  return soundtest::ReadAll(out, int64_t(in.size() / 2), 4096);
}

// Uses the same source format and read size as ThroughChain, so the two results can be compared
// sample for sample.
std::vector<int> ThroughStage(LSoundProcess&& process, const std::vector<int>& in) {
  LSoundSource source(new soundtest::VectorSource(44100, 2, kLSoundMaxSample16, in));
  return soundtest::ReadAll(process.OpenSource(source), int64_t(in.size() / 2), 4096);
}

// The expected side spells out the converted settings by hand, and the outputs must match exactly.
// A wrong argument order, scale or rounding in an opener shows up as a difference in the samples.
TEST_F(InstalledStages, EachTypeOpensItsStageWithTheChainsSettings) {
  const std::vector<int> in = Noise(44100, 2);
  {
    // The raw pointer is only for setting parameters; after it is handed to the LPtr the chain
    // takes the item over, and it is not touched again.
    auto* item = new LSoundEffectCompressor;
    item->threshold.SetConstant(-30.7);  // whole numbers are truncated
    // Truncated to index 2, which stands for the ratio 0.5 on the expected side.
    item->ratio.SetConstant(2.9);
    item->limit.SetConstant(-3.2);
    EXPECT_EQ(ThroughChain(LPtr<LEffectItem>(item), in),
              ThroughStage(LSPDRCSimple(-30, 0.5, LSoundTime(45), LSoundTime(500), -3), in));
  }
  {
    auto* item = new LSoundEffectDistortion;
    // A percentage: 45 becomes 0.45 for the stage.
    item->degree.SetConstant(45);
    item->level.SetConstant(-12.5);
    EXPECT_EQ(ThroughChain(LPtr<LEffectItem>(item), in), ThroughStage(LSPDistortion(0.45, -12, 100), in));
  }
  {
    auto* item = new LSoundEffectEcho;
    item->gain.SetConstant(33.9);
    item->time.SetConstant(250.5);
    EXPECT_EQ(ThroughChain(LPtr<LEffectItem>(item), in), ThroughStage(LSPEcho(33, LSoundTime(250)), in));
  }
  {
    auto* item = new LSoundEffectHighPass;
    item->frequency.SetConstant(440.9);
    std::vector<int> got = ThroughChain(LPtr<LEffectItem>(item), in);
    EXPECT_EQ(got, ThroughStage(LSPHighPassIIR2(440), in));
    // Guards against both sides passing the sound through untouched, which would also make them
    // equal.
    EXPECT_NE(got, in);
  }
  {
    auto* item = new LSoundEffectChorus;
    item->delay.SetConstant(40.7);
    // Truncation comes before the division, so 500.9 gives 500 and then exactly 0.5, not 0.5009.
    item->modulation.SetConstant(500.9);  // thousandths of a hertz
    item->depth.SetConstant(5);
    item->gain.SetConstant(80);
    EXPECT_EQ(ThroughChain(LPtr<LEffectItem>(item), in),
              ThroughStage(LSPChorus(40, 0.5, 5, 80), in));
  }
  {
    auto* item = new LSoundEffectFlanger;
    item->delay.SetConstant(5);
    item->modulation.SetConstant(5000);
    item->depth.SetConstant(70.2);
    item->gain.SetConstant(99.9);
    std::vector<int> got = ThroughChain(LPtr<LEffectItem>(item), in);
    EXPECT_EQ(got, ThroughStage(LSPFlanger(5, 5.0, 70, 99), in));
    EXPECT_NE(got, in);
  }
  {
    auto* item = new LSoundEffectReverb;
    item->decay.SetConstant(1000.5);
    item->diffusion.SetConstant(50);
    // Truncation goes towards zero, so -3.5 becomes -3 and not -4.
    item->wetgain.SetConstant(-3.5);
    item->drygain.SetConstant(300);  // clamped to 127 dB before it is narrowed
    EXPECT_EQ(ThroughChain(LPtr<LEffectItem>(item), in),
              ThroughStage(LSPReverb3(1000, 50, -3, 127), in));
  }
  // The chorus gives back a mono clip's rate and channel.
  {
    LEffectChain chain;
    chain.AddEffectItem(LPtr<LEffectItem>(new LSoundEffectChorus));
    // 2000 mono frames must come back as 2000 samples. If the output were left in stereo, or at
    // another rate, the checks on the channels, rate or size below would fail.
    LSoundSource mono(new soundtest::VectorSource(22050, 1, kLSoundMaxSample16, Noise(2000, 1)));
    LSoundSource out = LApplySoundEffects(mono, chain, 0, 1000);
    EXPECT_EQ(out.GetChannels(), 1);
    EXPECT_EQ(out.GetSampleRate(), 22050);
    EXPECT_EQ(soundtest::ReadAll(out, 2000, 512).size(), 2000u);
  }
  // Values no editor offers, from a damaged project file, open working stages.
  for (double wild : {1e300, -1e300, std::nan("")}) {
    // Whole turns the three values into INT32_MAX, INT32_MIN and 0. The distortion's degree does
    // not pass through Whole, so that stage gets the raw value divided by 100.
    auto* echo = new LSoundEffectEcho;
    echo->gain.SetConstant(wild);
    echo->time.SetConstant(wild);
    auto* highPass = new LSoundEffectHighPass;
    highPass->frequency.SetConstant(wild);
    auto* compressor = new LSoundEffectCompressor;
    compressor->threshold.SetConstant(wild);
    compressor->ratio.SetConstant(wild);
    compressor->limit.SetConstant(wild);
    auto* distortion = new LSoundEffectDistortion;
    distortion->degree.SetConstant(wild);
    distortion->level.SetConstant(wild);
    auto* chorus = new LSoundEffectChorus;
    auto* flanger = new LSoundEffectFlanger;
    for (LSoundEffectParameter* p :
         {&chorus->delay, &chorus->modulation, &chorus->depth, &chorus->gain, &flanger->delay,
          &flanger->modulation, &flanger->depth, &flanger->gain})
      p->SetConstant(wild);
    auto* reverb = new LSoundEffectReverb;
    for (LSoundEffectParameter* p :
         {&reverb->decay, &reverb->diffusion, &reverb->wetgain, &reverb->drygain})
      p->SetConstant(wild);
    // All seven stages share one chain, so whatever one makes of its extreme settings is also the
    // input of the next.
    LEffectChain chain;
    chain.AddEffectItem(LPtr<LEffectItem>(chorus));
    chain.AddEffectItem(LPtr<LEffectItem>(flanger));
    chain.AddEffectItem(LPtr<LEffectItem>(reverb));
    chain.AddEffectItem(LPtr<LEffectItem>(echo));
    chain.AddEffectItem(LPtr<LEffectItem>(highPass));
    chain.AddEffectItem(LPtr<LEffectItem>(compressor));
    chain.AddEffectItem(LPtr<LEffectItem>(distortion));
    LSoundSource source(new soundtest::VectorSource(44100, 2, kLSoundMaxSample16, in));
    LSoundSource out = LApplySoundEffects(source, chain, 0, 1000);
    // No sample values are compared here: the chain must open without an error and give the full
    // length, 44100 stereo frames.
    EXPECT_FALSE(out.Error());
    std::vector<int> got = soundtest::ReadAll(out, 44100, 8192);
    EXPECT_EQ(got.size(), in.size());
  }
}

// Random settings far outside the editors' ranges, random rates, channel counts, read sizes
// and seeks: under the sanitizers nothing overflows or reads out of bounds, and the reads
// fill what they were asked for.
TEST_F(InstalledStages, RandomSettingsReadsAndSeeksStayInRange) {
  uint32_t x = 2024;
  // Both bounds are included, so next(0, 6) can give 0 to 6. All values come from one seeded
  // sequence: a failing round can be repeated, but adding or removing a call changes every value
  // after it.
  auto next = [&](int low, int high) {
    x = x * 1664525 + 1013904223;
    return low + int((x >> 8) % uint32_t(high - low + 1));
  };
  // The extremes stretch the delay lines both ways. At 1 Hz a 500 ms echo is half a sample long,
  // while at 192000 Hz the longest echo drawn here, 9000 ms, spans 1,728,000 frames.
  const int rates[] = {1, 49, 8000, 44100, 48000, 192000};
  for (int round = 0; round < 120; ++round) {
    LEffectChain chain;
    // One to four stages, and the same type may come up more than once. The count is drawn once,
    // before the first item.
    for (int n = next(1, 4); n > 0; --n) {
      switch (next(0, 6)) {
        case 0: {
          auto* c = new LSoundEffectCompressor;
          c->threshold.SetConstant(next(-300, 300));
          // This is an index, so the range includes negative ones.
          c->ratio.SetConstant(next(-3, 9));
          c->limit.SetConstant(next(-300, 300));
          chain.AddEffectItem(LPtr<LEffectItem>(c));
          break;
        }
        case 1: {
          auto* d = new LSoundEffectDistortion;
          d->degree.SetConstant(next(-500, 500));
          d->level.SetConstant(next(-300, 300));
          chain.AddEffectItem(LPtr<LEffectItem>(d));
          break;
        }
        case 2: {
          auto* e = new LSoundEffectEcho;
          e->gain.SetConstant(next(-200, 200000));
          e->time.SetConstant(next(-100, 9000));
          chain.AddEffectItem(LPtr<LEffectItem>(e));
          break;
        }
        case 3: {
          auto* c = new LSoundEffectChorus;
          c->delay.SetConstant(next(-50, 300));
          c->modulation.SetConstant(next(-1000, 90000));
          c->depth.SetConstant(next(-50, 300));
          c->gain.SetConstant(next(-50, 300));
          chain.AddEffectItem(LPtr<LEffectItem>(c));
          break;
        }
        case 4: {
          auto* f = new LSoundEffectFlanger;
          f->delay.SetConstant(next(-50, 300));
          f->modulation.SetConstant(next(-1000, 90000));
          f->depth.SetConstant(next(-50, 300));
          f->gain.SetConstant(next(-50, 300));
          chain.AddEffectItem(LPtr<LEffectItem>(f));
          break;
        }
        case 5: {
          auto* r = new LSoundEffectReverb;
          r->decay.SetConstant(next(-100, 9000));
          r->diffusion.SetConstant(next(-50, 300));
          r->wetgain.SetConstant(next(-300, 300));
          r->drygain.SetConstant(next(-300, 300));
          chain.AddEffectItem(LPtr<LEffectItem>(r));
          break;
        }
        default: {
          auto* h = new LSoundEffectHighPass;
          // Reaches from below zero to far above 96000 Hz, which is half of the highest rate in
          // the list.
          h->frequency.SetConstant(next(-100, 400000));
          chain.AddEffectItem(LPtr<LEffectItem>(h));
          break;
        }
      }
    }
    const int rate = rates[next(0, 5)];
    const unsigned char channels = static_cast<unsigned char>(next(1, 6));
    // The input may have no frames at all, which the stages must also survive.
    std::vector<int> in(size_t(next(0, 30000)) * channels);
    // The whole signed 20-bit range, -2^19 to 2^19 - 1.
    for (int& s : in) s = next(-524288, 524287);
    LSoundSource source(new soundtest::VectorSource(rate, channels, kLSoundMaxSample16, in));
    LSoundSource out = LApplySoundEffects(source, chain, 0, 1000);
    std::vector<int> buffer;
    for (int read = 0; read < 6; ++read) {
      // About one read in three follows a seek, which may go before the start or past the longest
      // input of 30000 frames.
      if (next(0, 2) == 0) out.SeekSample(next(-100, 40000));
      const int frames = next(0, 9000);
      // One extra element behind the requested frames holds a guard value. A read that writes too
      // much overwrites it, and so would a stage that opened with more channels than the input,
      // since the buffer is sized by the input's count.
      buffer.assign(size_t(frames) * channels + 1, 0x5A5A5A5A);
      out.Get()->Read(buffer.data(), frames);
      // Printing the round tells which set of settings to replay.
      ASSERT_EQ(buffer.back(), 0x5A5A5A5A) << round;
    }
  }
}

// 20,000 random parameter sets, mostly within a little of the editors' ranges, for the
// reverb, chorus and flanger over short inputs of random rates, channel counts and reads.
TEST_F(InstalledStages, RandomReverbChorusAndFlangerSettingsStayInRange) {
  uint32_t x = 77;
  auto next = [&](int low, int high) {
    x = x * 1664525 + 1013904223;
    return low + int((x >> 8) % uint32_t(high - low + 1));
  };
  const int rates[] = {1, 8000, 22050, 44100, 48000, 96000};
  for (int round = 0; round < 20000; ++round) {
    LPtr<LEffectItem> item;
    // The types take turns, so each gets about 6,667 of the 20,000 rounds.
    switch (round % 3) {
      case 0: {
        auto* c = new LSoundEffectChorus;
        for (LSoundEffectParameter* p : {&c->delay, &c->depth, &c->gain})
          p->SetConstant(next(-20, 200));
        // Has a range of its own because it is in thousandths of a hertz: 12000 is 12 Hz.
        c->modulation.SetConstant(next(-100, 12000));
        item.reset(c);
        break;
      }
      case 1: {
        auto* f = new LSoundEffectFlanger;
        for (LSoundEffectParameter* p : {&f->delay, &f->depth, &f->gain})
          p->SetConstant(next(-20, 200));
        f->modulation.SetConstant(next(-100, 12000));
        item.reset(f);
        break;
      }
      default: {
        auto* r = new LSoundEffectReverb;
        r->decay.SetConstant(next(-10, 5000));
        r->diffusion.SetConstant(next(-10, 300));
        r->wetgain.SetConstant(next(-200, 200));
        r->drygain.SetConstant(next(-200, 200));
        item.reset(r);
        break;
      }
    }
    LEffectChain chain;
    chain.AddEffectItem(std::move(item));
    const unsigned char channels = static_cast<unsigned char>(next(1, 6));
    // At most 400 frames, about 9 ms at 44100 Hz, so the input often ends while a delay line is
    // still filling.
    std::vector<int> in(size_t(next(0, 400)) * channels);
    // Nearly four times the 20-bit range of the test above, so the stages also meet samples well
    // beyond full scale.
    for (int& s : in) s = next(-2000000, 2000000);
    LSoundSource source(
        new soundtest::VectorSource(rates[next(0, 5)], channels, kLSoundMaxSample16, in));
    LSoundSource out = LApplySoundEffects(source, chain, 0, 1000);
    std::vector<int> buffer;
    for (int read = 0; read < 3; ++read) {
      if (next(0, 3) == 0) out.SeekSample(next(-10, 20000));
      // -1 asks for a negative number of frames. The buffer size is held at zero frames then,
      // since -1 converted to size_t would be enormous, and the guard is the only element: the
      // read must write nothing.
      const int frames = next(-1, 300);
      buffer.assign(size_t(std::max(frames, 0)) * channels + 1, 0x5A5A5A5A);
      out.Get()->Read(buffer.data(), frames);
      ASSERT_EQ(buffer.back(), 0x5A5A5A5A) << round;
    }
  }
}

// A clip of sox's clicks over a quiet tone with a compressor item and then an echo item,
// saved through the copy pump, beside the same two stages run by hand on the dry clip's
// WAVE file: equal sample for sample, and unlike the dry clip.
TEST_F(InstalledStages, AClipWithACompressorAndAnEchoSavesWhatTheStagesMake) {
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  qmtest::TempDir dir;
  const std::string source = dir.file("source.wav"), dry = dir.file("dry.wav"), wet = dir.file("wet.wav"),
                    expected = dir.file("expected.wav");
  // A 10 ms click and 490 ms of silence, played once and repeated five times, make 3 seconds. The
  // -D turns dithering off, so the silence is exactly zero, as the check of the dry clip below
  // needs.
  ASSERT_TRUE(wavetest::RunTool({"sox", "-D", "-n", "-r", "44100", "-b", "16", "-c", "2", source, "synth", "0.01",
                                 "sine", "1000", "vol", "0.9", "pad", "0", "0.49", "repeat", "5"}));
  auto save = [](LSoundSource from, const std::string& to) {
    LPRSourceToSink job("Saving", from, LWaveFile::OpenSinkPCM(to.c_str(), 44100, 2, 16), false);
    soundtest::RecordingProgress progress;
    EXPECT_EQ(Process(progress, job), kLProcessCompleted);
  };
  LEffectChain chain;
  auto* compressor = new LSoundEffectCompressor;
  compressor->threshold.SetConstant(-20);
  compressor->ratio.SetConstant(2);
  compressor->limit.SetConstant(0);
  // Items work in the order they are added. The compressor's gain depends on the level it sees, so
  // the stages run by hand have to follow the same order.
  chain.AddEffectItem(LPtr<LEffectItem>(compressor));
  auto* echo = new LSoundEffectEcho;
  echo->gain.SetConstant(50);
  echo->time.SetConstant(400);
  chain.AddEffectItem(LPtr<LEffectItem>(echo));
  save(LSoundSource(new LClipSoundSourceBase(44100, 2, source.c_str(), 0, 3000, chain)), wet);
  // The dry file goes through the same clip source and sink with an empty chain, so it differs
  // from the wet one by the effects alone.
  save(LSoundSource(new LClipSoundSourceBase(44100, 2, source.c_str(), 0, 3000, LEffectChain())), dry);

  LSoundSource byHand = LWaveFile::OpenSource(dry.c_str());
  ASSERT_FALSE(byHand.Error());
  // Index 2 of the item above is written out as the ratio 0.5, and 45 and 500 are the times the
  // chain always uses.
  LSoundSource compressed = LSPDRCSimple(-20, 0.5, LSoundTime(45), LSoundTime(500), 0).OpenSource(byHand);
  save(LSPEcho(50, LSoundTime(400)).OpenSource(compressed), expected);

  auto probe = wavetest::Probe(wet);
  EXPECT_EQ(probe["codec_name"], "pcm_s16le");
  EXPECT_EQ(probe["channels"], "2");
  // 3000 ms at 44100 Hz is 132300 frames; the decoded vectors hold twice as many values, one for
  // each channel.
  EXPECT_EQ(probe["duration_ts"], "132300");
  std::vector<int16_t> w = wavetest::Values<int16_t>(wavetest::FFmpegDecode(wet, "s16le"));
  std::vector<int16_t> d = wavetest::Values<int16_t>(wavetest::FFmpegDecode(dry, "s16le"));
  std::vector<int16_t> e = wavetest::Values<int16_t>(wavetest::FFmpegDecode(expected, "s16le"));
  ASSERT_EQ(w.size(), 2u * 132300);
  EXPECT_EQ(w, e);
  EXPECT_NE(w, d);
  // The compressor brings the clicks down (about 10 dB above -20 dB is 5 dB less) and
  // the echo brings back half of one 400 ms later, where the dry clip is silent.
  const size_t click = 2 * 220, later = 2 * 17640 + click;
  // Both indices point at the left channel of interleaved stereo. Frame 220 is about 5 ms in, the
  // middle of the first click, and 17640 frames are the echo's 400 ms. The later point is at about
  // 405 ms, before the second click at 500 ms.
  EXPECT_LT(std::abs(w[click]), std::abs(d[click]) * 0.8);
  EXPECT_EQ(d[later], 0);
  // A gain of 50 is a half; the tolerance of 2 covers rounding in the stages and in the 16-bit
  // file.
  EXPECT_NEAR(w[later], w[click] / 2, 2);
}

// A loud clip through all seven stage types in one chain, fitted to a WAVE sink as the copy
// pump does it: the chain declares it may pass full scale, the limiter in front keeps every
// sample within it, and the file has the clip's length.
TEST_F(InstalledStages, AllSevenStagesInOneChainPlayToAWave) {
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  qmtest::TempDir dir;
  const std::string source = dir.file("source.wav"), wet = dir.file("wet.wav");
  ASSERT_TRUE(wavetest::RunTool({"sox", "-D", "-r", "44100", "-c", "2", "-n", "-b", "16", source,
                                 "synth", "2", "pinknoise", "vol", "0.9"}));
  LEffectChain chain;
  // The chorus, echo and flanger keep the settings their records start with.
  auto* chorus = new LSoundEffectChorus;
  chain.AddEffectItem(LPtr<LEffectItem>(chorus));
  auto* compressor = new LSoundEffectCompressor;
  compressor->threshold.SetConstant(-20);
  compressor->ratio.SetConstant(1);
  compressor->limit.SetConstant(0);
  chain.AddEffectItem(LPtr<LEffectItem>(compressor));
  auto* distortion = new LSoundEffectDistortion;
  distortion->degree.SetConstant(30);
  distortion->level.SetConstant(-6);
  chain.AddEffectItem(LPtr<LEffectItem>(distortion));
  chain.AddEffectItem(LPtr<LEffectItem>(new LSoundEffectEcho));
  chain.AddEffectItem(LPtr<LEffectItem>(new LSoundEffectFlanger));
  auto* highPass = new LSoundEffectHighPass;
  highPass->frequency.SetConstant(100);
  chain.AddEffectItem(LPtr<LEffectItem>(highPass));
  auto* reverb = new LSoundEffectReverb;
  // 6 dB about doubles the dry signal, which helps to push the chain's output beyond full scale.
  reverb->drygain.SetConstant(6);
  chain.AddEffectItem(LPtr<LEffectItem>(reverb));
  ASSERT_EQ(chain.GetSize(false), 7);

  // Opens a new source over the same clip and chain each time, because the fitted read, the
  // unlimited read and the save each have to start from the beginning.
  auto open = [&] {
    return LSoundSource(new LClipSoundSourceBase(44100, 2, source.c_str(), 0, 2000, chain));
  };
  LSoundSource clip = open();
  ASSERT_FALSE(clip.Error());
  EXPECT_GT(clip.GetMaxSample(), kLSoundMaxSample16);
  // The sink only tells LFitSourceToSink what to fit to; the samples are read from the fitted
  // source.
  auto* sink = new soundtest::VectorSink(44100, 2);
  LSoundSink kept(sink);
  LSoundSource fitted = LFitSourceToSink(clip, kept);
  // 2000 ms at 44100 Hz is 88200 frames.
  std::vector<int> got = soundtest::ReadAll(fitted, 88200, 8192);
  int loudest = 0;
  for (int v : got) loudest = std::max(loudest, std::abs(v));
  EXPECT_LE(loudest, kLSoundFullScale);
  // A limiter that simply turned the sound far down would pass the check above, but not this one.
  EXPECT_GT(loudest, kLSoundFullScale / 2);
  // The same chain read without the fitting step, to show that the samples really go past full
  // scale without it.
  std::vector<int> unlimited = soundtest::ReadAll(open(), 88200, 8192);
  int beyond = 0;
  for (int v : unlimited) beyond += std::abs(v) > kLSoundFullScale;
  EXPECT_GT(beyond, 0);  // the limiter had work to do

  {
    LPRSourceToSink job("Saving", open(), LWaveFile::OpenSinkPCM(wet.c_str(), 44100, 2, 16), false);
    soundtest::RecordingProgress progress;
    ASSERT_EQ(Process(progress, job), kLProcessCompleted);
  }
  auto probe = wavetest::Probe(wet);
  EXPECT_EQ(probe["channels"], "2");
  EXPECT_EQ(probe["duration_ts"], "88200");
  std::vector<int16_t> saved = wavetest::Values<int16_t>(wavetest::FFmpegDecode(wet, "s16le"));
  // The sizes must agree before the loop indexes both vectors.
  ASSERT_EQ(saved.size(), got.size());
  // Samples in memory are 16 times finer than 16-bit ones: 524272 is saved as 32767. One 16-bit
  // step is allowed for rounding.
  for (size_t i = 0; i < saved.size(); ++i) ASSERT_NEAR(saved[i], got[i] / 16.0, 1) << i;
}

}  // namespace
