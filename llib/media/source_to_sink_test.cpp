/*
 * Runs LPRSourceToSink jobs through Process and checks what reaches the sink. Some tests copy from
 * a VectorSource to a VectorSink, whose recorded calls and samples can be inspected directly;
 * others write a 16-bit WAVE file and have ffmpeg, sox or Python read it back. A RecordingProgress
 * collects status, progress and errors, and can request a stop after a given number of asks. The
 * raw sink pointers are views into objects handed to LSoundSink, so they are read only while the
 * job or a wrapper is still in scope.
 */
#include "llib/media/source_to_sink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "llib/media/buffer_levels.h"
#include "llib/media/sine_analysis_test_support.h"
#include "llib/media/sound_pump_test_support.h"
#include "llib/media/sound_test_support.h"
#include "llib/media/wave_file.h"
#include "llib/media/wave_test_support.h"

namespace {

using soundtest::RecordingProgress;
using soundtest::VectorSink;
using soundtest::VectorSource;

// Each of the first three cases breaks one precondition, and the last breaks none. A refusal must
// leave both ends untouched, so the reads and writes are counted as well as the result.
TEST(SourceToSink, RefusesFailedEndsAndStopsBeforeReading) {
  struct Case {
    bool failedSource, failedSink, stop;
    LProcessResult result;
  } cases[] = {{true, false, false, kLProcessFailed},
               {false, true, false, kLProcessFailed},
               {false, false, true, kLProcessStopped},
               {false, false, false, kLProcessCompleted}};
  for (const Case& c : cases) {
    auto* raw = new VectorSource(44100, 2, kLSoundMaxSample16, std::vector<int>(2 * 1000, 5));
    // Holds the source for the whole pass of the loop, even when the job is given the failed one,
    // so that raw->reads can still be examined below.
    LSoundSource good(raw);
    LSoundSource source = c.failedSource ? LSoundSource(kLSoundErrorUnreadable) : good;
    auto* sinkRaw = new VectorSink(44100, 2);
    LSoundSink goodSink(sinkRaw);
    LSoundSink sink = c.failedSink ? LSoundSink() : goodSink;
    RecordingProgress progress;
    // With 0 the very first ask is answered with a stop, which comes before the job checks its two
    // ends.
    if (c.stop) progress.stopAfterAsks = 0;
    LPRSourceToSink job("Saving", source, sink, false);
    EXPECT_EQ(Process(progress, job), c.result);
    // The two status texts are expected in all four cases: they are set before the job finds out
    // whether it can run.
    EXPECT_EQ(progress.status0, std::vector<std::string>({"Saving"}));
    EXPECT_EQ(progress.status1, std::vector<std::string>({"Please wait..."}));
    // A refused end is reported by the result alone; no error message goes to the progress
    // interface.
    EXPECT_TRUE(progress.errors.empty());
    if (c.result == kLProcessCompleted) {
      EXPECT_EQ(sinkRaw->samples, std::vector<int>(2 * 1000, 5));
    } else {
      EXPECT_EQ(raw->reads.load(), 0);
      EXPECT_TRUE(sinkRaw->writes.empty());
    }
  }
}

// Edge fades are switched on here, so a length of zero must also get through the fade arithmetic.
// Progress holds a single 0, the one set at the start, because no pass follows to add another.
TEST(SourceToSink, NothingToCopyCompletesAtOnce) {
  auto* sink = new VectorSink(44100, 2);
  LPRSourceToSink job("Empty", LSoundSource(new VectorSource(44100, 2, kLSoundMaxSample16, {})),
                      LSoundSink(sink), true);
  RecordingProgress progress;
  EXPECT_EQ(Process(progress, job), kLProcessCompleted);
  EXPECT_TRUE(sink->writes.empty());
  EXPECT_EQ(progress.progress, std::vector<double>({0}));
}

TEST(SourceToSink, ConvertsToTheSinksRateAndChannels) {
  std::vector<int> stereo(2 * 44100);
  for (int f = 0; f < 44100; ++f) {
    // The channels differ in size and sign, so taking just one of them, or adding without halving,
    // misses the expected value: (200000 - 100000) / 2 = 50000.
    stereo[size_t(2 * f)] = 200000;
    stereo[size_t(2 * f + 1)] = -100000;
  }
  auto* sink = new VectorSink(22050, 1);
  LPRSourceToSink job("Convert",
                      LSoundSource(new VectorSource(44100, 2, kLSoundMaxSample16, stereo)),
                      LSoundSink(sink), false);
  RecordingProgress progress;
  EXPECT_EQ(Process(progress, job), kLProcessCompleted);
  // One second goes in, 44100 frames, and one second must come out, 22050 frames at half the rate.
  // This is an ASSERT because samples[10000] is read below.
  ASSERT_EQ(sink->GetFramesWritten(), 22050);
  for (int n : sink->writes) EXPECT_LE(n, 8192);
  // Frame 10000 lies near the middle of the output, far from both ends, where a resampling filter
  // would also take in the silence around the sound. The margin of 600 is 1.2 percent of the
  // level.
  EXPECT_NEAR(sink->samples[10000], 50000, 600);  // (L + R) / 2
}

TEST(SourceToSink, LimitsPeaksToFullScale) {
  // The amplitude 0x100000 is twice full scale, 0x80000, and the source is declared with
  // kLSoundMaxSampleMix, so the job can tell that peaks may go over.
  std::vector<int> loud = soundtest::Sine(48000, 2, 0x100000, 440.0 / 48000);
  auto* sink = new VectorSink(48000, 2);
  LPRSourceToSink job("Loud", LSoundSource(new VectorSource(48000, 2, kLSoundMaxSampleMix, loud)),
                      LSoundSink(sink), false);
  RecordingProgress progress;
  EXPECT_EQ(Process(progress, job), kLProcessCompleted);
  ASSERT_EQ(sink->samples.size(), loud.size());
  int peak = GetBufferPeak(sink->samples.data(), 48000, 2);
  EXPECT_LE(peak, kLSoundFullScale);
  // The lower bound guards against a limiter that turns the sound down too far: 0x400 is 1024 out
  // of 524288, about 0.2 percent.
  EXPECT_GT(peak, kLSoundFullScale - 0x400);
}

// Edge fades: a tenth of a second, at most a tenth of the length, from and into silence.
TEST(SourceToSink, EdgeFadesLastATenthOfASecondOrOfTheLength) {
  // The expected fade is the smaller of 4800 frames (0.1 s at 48000 Hz) and frames / 10 in whole
  // numbers: 480000 gives min(4800, 48000) = 4800, 5000 gives min(4800, 500) = 500, and 9 gives 0,
  // no fade.
  struct Case {
    int frames, fade;
  } cases[] = {{480000, 4800}, {5000, 500}, {9, 0}};
  for (const Case& c : cases) {
    auto* sink = new VectorSink(48000, 1);
    LPRSourceToSink job("Fades",
                        LSoundSource(new VectorSource(48000, 1, kLSoundMaxSample16,
                                                      std::vector<int>(size_t(c.frames), 10000))),
                        LSoundSink(sink), true);
    RecordingProgress progress;
    EXPECT_EQ(Process(progress, job), kLProcessCompleted);
    const std::vector<int>& out = sink->samples;
    ASSERT_EQ(out.size(), size_t(c.frames));
    SCOPED_TRACE(c.frames);
    // The two ramps are not mirror images. The fade in starts at exactly 0, while the fade out
    // starts at full gain and ends one step above silence: with 500 frames its last gain is 1 -
    // 499/500. The comparison is exact, so the expected values use float arithmetic and truncation
    // to int; doubles or rounding could differ by one.
    for (int k = 0; k < c.fade; ++k) {
      ASSERT_EQ(out[size_t(k)], int(10000.0f * (float(k) / float(c.fade)))) << k;
      ASSERT_EQ(out[size_t(c.frames - c.fade + k)],
                int(10000.0f * (1.0f - float(k) / float(c.fade))))
          << k;
    }
    // The samples just inside the fades must be unchanged. For the 9 frame sound these are the
    // first and the last sample, so nothing at all may be faded.
    if (c.frames > 2 * c.fade) {
      EXPECT_EQ(out[size_t(c.fade)], 10000);
      EXPECT_EQ(out[size_t(c.frames - c.fade - 1)], 10000);
    }
  }
}

// A 44.1 kHz stereo file made by ffmpeg, copied into a 22,050 Hz mono WAVE file: ffprobe
// sees the format and length, numpy the tone.
TEST(SourceToSink, WritesAMonoWaveAt22050FromAStereoFileAt44100) {
  qmtest::TempDir dir;
  std::string in = dir.file("in.wav"), out = dir.file("out.wav");
  ASSERT_TRUE(wavetest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i",
                                 "sine=frequency=1000:sample_rate=44100:duration=2", "-ac", "2",
                                 "-c:a", "pcm_s16le", in}));
  LSoundSource source = LWaveFile::OpenSource(in.c_str());
  ASSERT_FALSE(source.Error());
  ASSERT_EQ(source.GetChannels(), 2);
  {
    // The job and the sink it was given live only in this block, so both are gone before other
    // programs open the file.
    LPRSourceToSink job("Saving", source, LWaveFile::OpenSinkPCM(out.c_str(), 22050, 1, 16), false);
    RecordingProgress progress;
    EXPECT_EQ(Process(progress, job), kLProcessCompleted);
  }
  auto probe = wavetest::Probe(out);
  EXPECT_EQ(probe["codec_name"], "pcm_s16le");
  EXPECT_EQ(probe["sample_rate"], "22050");
  EXPECT_EQ(probe["channels"], "1");
  // Counted in sample frames for a WAVE file: 2 s at 22050 Hz are 44100. That this equals the
  // input's sample rate is a coincidence.
  EXPECT_EQ(probe["duration_ts"], "44100");
  std::vector<int> decoded = wavetest::Values<int>(wavetest::FFmpegDecode(out, "s32le"));
  ASSERT_EQ(decoded.size(), 44100u);
  soundtest::SineAnalysis analysis = soundtest::AnalyseSine(decoded, 22050);
  ASSERT_TRUE(analysis.valid);
  EXPECT_NEAR(analysis.frequency, 1000.0, 0.05);
  // Noise and distortion together must stay 55 dB below the tone, which a conversion that dropped
  // every other frame at a block edge, or left gaps between blocks, would not manage.
  EXPECT_LT(analysis.thdnDb, -55);
}

// Python's wave module reads the written file: the peaks of a source declared at 0x200000
// that reaches 0x100000 are brought to full scale, 0x80000 (32767 and -32768 in the file).
TEST(SourceToSink, LoudSourcesAreWrittenWithinFullScale) {
  if (!qmtest::RequireTool("python3")) return;
  qmtest::TempDir dir;
  std::string out = dir.file("loud.wav");
  std::vector<int> loud = soundtest::Sine(48000, 2, 0x100000, 440.0 / 48000);
  {
    LPRSourceToSink job("Loud", LSoundSource(new VectorSource(48000, 2, kLSoundMaxSampleMix, loud)),
                        LWaveFile::OpenSinkPCM(out.c_str(), 48000, 2, 16), false);
    RecordingProgress progress;
    EXPECT_EQ(Process(progress, job), kLProcessCompleted);
  }
  // The script gets the path on standard input and prints one line. It negates the minimum, so a
  // sample of -32768 arrives as 32768 and both peaks can be compared as positive numbers.
  std::vector<std::string> lines = qmtest::PythonLines(R"(
import sys, wave, array
w = wave.open(sys.stdin.readline().strip(), 'rb')
samples = array.array('h', w.readframes(w.getnframes()))
print(w.getnframes(), max(samples), -min(samples))
)",
                                                       out + "\n");
  ASSERT_EQ(lines.size(), 1u);
  int frames = 0, high = 0, low = 0;
  ASSERT_EQ(sscanf(lines[0].c_str(), "%d %d %d", &frames, &high, &low), 3);
  EXPECT_EQ(frames, 48000);
  EXPECT_LE(high, 32767);
  EXPECT_GE(high, 32700);
  EXPECT_LE(low, 32768);
  EXPECT_GE(low, 32700);
}

// A tone in floats 0.5 dB over full scale, copied into a 16-bit WAVE file, is limited to
// full scale: it peaks at 32767 and matches sox's own normalising of it to 0 dBFS within
// two 16-bit steps (both round); the limiter's gain took it 4 steps under full scale.
TEST(SourceToSink, ALoudToneInFloatsIsLimitedToFullScaleAsSoxNormalisesIt) {
  qmtest::TempDir dir;
  const std::string in = dir.file("in.wav"), ours = dir.file("ours.wav"), theirs = dir.file("theirs.wav");
  // The input is in floats because they can hold samples above 1.0; an integer file would have
  // clipped the extra 0.5 dB before the job saw it. The option -D turns off sox's dither, whose
  // noise would blur a comparison by single steps.
  ASSERT_TRUE(wavetest::RunTool({"sox", "-D", "-n", "-r", "48000", "-b", "32", "-e", "floating-point", "-c", "2", in,
                                 "synth", "2", "sine", "1000", "gain", "0.5"}));
  ASSERT_TRUE(wavetest::RunTool({"sox", "-D", in, "-b", "16", theirs, "gain", "-n"}));
  {
    LPRSourceToSink job("Saving", LWaveFile::OpenSource(in.c_str()), LWaveFile::OpenSinkPCM(ours.c_str(), 48000, 2, 16),
                        false);
    RecordingProgress progress;
    EXPECT_EQ(Process(progress, job), kLProcessCompleted);
  }
  const std::vector<int> a = wavetest::Values<int>(wavetest::FFmpegDecode(ours, "s32le")),
                         b = wavetest::Values<int>(wavetest::FFmpegDecode(theirs, "s32le"));
  ASSERT_EQ(a.size(), b.size());
  int peak = 0, apart = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    // The 16-bit samples are decoded into the upper half of 32-bit ones, so the shift brings back
    // the file's own values. A negative crest at -32768 counts as 32768, which is why the peak is
    // tested with "at least 32767".
    peak = std::max(peak, std::abs(a[i] >> 16));
    apart = std::max(apart, std::abs((a[i] >> 16) - (b[i] >> 16)));
  }
  EXPECT_GE(peak, 32767);
  EXPECT_LE(apart, 2);
}

// A float tone at 0 dBFS, copied into a 16-bit WAVE file, is what sox's conversion makes
// of it, sample for sample (sox clips the top half step). Its peaks at 1.0 set off a
// limiter held to 16-bit positive full scale, 0x7FFF0: every sample near them came a step
// low (132,000 of its 192,000).
TEST(SourceToSink, AToneAtFullScaleIsCopiedAsSoxConvertsIt) {
  qmtest::TempDir dir;
  const std::string in = dir.file("in.wav"), ours = dir.file("ours.wav"), theirs = dir.file("theirs.wav");
  ASSERT_TRUE(wavetest::RunTool({"sox", "-D", "-n", "-r", "48000", "-b", "32", "-e", "floating-point", "-c", "2", in,
                                 "synth", "2", "sine", "1000"}));
  ASSERT_TRUE(wavetest::RunTool({"sox", "-D", in, "-b", "16", theirs}));
  {
    LPRSourceToSink job("Saving", LWaveFile::OpenSource(in.c_str()), LWaveFile::OpenSinkPCM(ours.c_str(), 48000, 2, 16),
                        false);
    RecordingProgress progress;
    EXPECT_EQ(Process(progress, job), kLProcessCompleted);
  }
  // Decoded straight to 16 bits, the width of both files, so equality here means equal samples in
  // the files.
  const std::vector<int16_t> a = wavetest::Values<int16_t>(wavetest::FFmpegDecode(ours, "s16le")),
                             b = wavetest::Values<int16_t>(wavetest::FFmpegDecode(theirs, "s16le"));
  ASSERT_EQ(a.size(), b.size());
  int differing = 0, apart = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    // The count decides the test; the largest distance is kept only to make a failure message more
    // telling.
    differing += a[i] != b[i];
    apart = std::max(apart, std::abs(a[i] - b[i]));
  }
  EXPECT_EQ(differing, 0) << "at most " << apart << " steps apart";
}

// An allocator for job.allocateBuffer that grants one stereo block, 8192 * 2 = 16384 samples, and
// refuses more. The job's first request, for ten blocks, gets null, and it has to fall back to the
// small buffer.
int* RefuseTenBlocks(size_t samples) {
  return samples > 8192 * 2 ? nullptr : new (std::nothrow) int[samples];
}

// Progress after each pass shows what was complete before it.
TEST(SourceToSink, RunsOneBlockAPassWhenTheLargeBufferIsRefused) {
  // Three full blocks and a rest of 100 frames, 24676 in all: one pass with the ten block buffer,
  // four passes with the small one.
  const int frames = 8192 * 3 + 100;
  for (bool refuse : {false, true}) {
    auto* sink = new VectorSink(44100, 2);
    LPRSourceToSink job("Blocks",
                        LSoundSource(new VectorSource(44100, 2, kLSoundMaxSample16,
                                                      std::vector<int>(size_t(frames) * 2, 3))),
                        LSoundSink(sink), false);
    if (refuse) job.allocateBuffer = RefuseTenBlocks;
    RecordingProgress progress;
    EXPECT_EQ(Process(progress, job), kLProcessCompleted);
    EXPECT_EQ(sink->GetFramesWritten(), frames);
    // The same in both runs: the buffer's size changes how much is read in a pass, not the size of
    // the writes.
    EXPECT_EQ(sink->writes, std::vector<int>({8192, 8192, 8192, 100}));
    EXPECT_FALSE(progress.indeterminate);
    double step = (refuse ? 8192.0 : 81920.0) / frames;
    // The first 0 is set at the start, the second after the first pass. With the small buffer
    // three more passes add 8192 / 24676, about 0.33, then 0.66 and 0.996; the value never reaches
    // 1.
    std::vector<double> expected = {0, 0};
    if (refuse) expected.insert(expected.end(), {step, 2 * step, 3 * step});
    ASSERT_EQ(progress.progress.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
      EXPECT_DOUBLE_EQ(progress.progress[i], expected[i]);
  }
}

TEST(SourceToSink, EndsOnAFailedWriteOrAStopAfterTheCurrentBlock) {
  const int frames = 8192 * 4;
  auto makeJob = [&](VectorSink* sink) {
    return LPRSourceToSink("Stops",
                           LSoundSource(new VectorSource(44100, 1, kLSoundMaxSample16,
                                                         std::vector<int>(size_t(frames), 3))),
                           LSoundSink(sink), false);
  };
  auto* full = new VectorSink(44100, 1);
  // The first block of 8192 frames fits below 10000; the second would bring the total to 16384 and
  // fails. Both calls are recorded in writes, but only the first adds to the frames written.
  full->failAfter = 10000;
  LPRSourceToSink failing = makeJob(full);
  RecordingProgress progress;
  EXPECT_EQ(Process(progress, failing), kLProcessFailed);
  EXPECT_EQ(full->GetFramesWritten(), 8192);  // what was written stays
  EXPECT_EQ(full->writes.size(), 2u);

  // The asks: before the checks, before the pass, after each of the four reads, then
  // after the first write.
  auto* sink = new VectorSink(44100, 1);
  LPRSourceToSink stopping = makeJob(sink);
  RecordingProgress stop;
  // Six asks let the job go on and the seventh stops it. All four blocks have been read by then,
  // in a single pass, but three of them are never written.
  stop.stopAfterAsks = 6;
  EXPECT_EQ(Process(stop, stopping), kLProcessStopped);
  EXPECT_EQ(sink->writes, std::vector<int>({8192}));
}

}  // namespace
