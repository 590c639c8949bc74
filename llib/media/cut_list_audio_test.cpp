/*
 * These tests record ramps and sines into a tank in a temporary folder, then check the files on
 * disk, the sound read back through cut lists, and the reference counts that keep the files alive.
 * Most of them go through Record, which gives a list of one segment whose number can be put into
 * other lists. Peaks are checked against a separate computation in Python, so that an error in the
 * sink is not simply repeated by the test.
 */
#include "llib/media/cut_list_audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "llib/media/sound_test_support.h"
#include "testsupport/test_support.h"

namespace {

// The peaks of an ".aud" file of the given channel count as Python computes them.
const char* kPythonPeaks = R"(
import sys, struct
path, c = sys.stdin.read().split()
c = int(c)
data = open(path, 'rb').read()
s = struct.unpack('<%di' % (len(data) // 4), data)
n = len(s) // c
out = bytearray()
for start in range(0, n, 256):
    block = s[start * c:min(n, start + 256) * c]
    for ch in range(c):
        values = block[ch::c]
        out += bytes([min(255, max(0, max(values)) >> 11), min(255, max(0, -min(values)) >> 11)])
print(out.hex())
)";

class CutListAudio : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(tank.SetWorkingFolder(dir.path().c_str())); }

  // A new number holding the frames, as a list of one segment.
  LCutListAudio Record(const std::vector<int>& samples, unsigned char channels, int piece = 333) {
    LCutListAudio list;
    {
      // The inner scope matters: the list receives its segment when the sink is destroyed, so
      // returning it earlier would return an empty list.
      LSoundSink sink = list.OpenSink(32000, channels, "");
      EXPECT_FALSE(sink.IsFailed());
      int frames = int(samples.size()) / channels;
      for (int at = 0; at < frames; at += piece)
        sink.Write(samples.data() + size_t(at) * channels, std::min(piece, frames - at));
      EXPECT_TRUE(sink.Finish());
    }
    return list;
  }

  std::string File(LAudioCutRef number, const char* extension) {
    LFilePathBuffer path;
    tank.GetFilePath(number, path, extension);
    return path;
  }

  // Counts samples, not frames, so neighbouring channels hold different values and every position
  // can be told from its value.
  static std::vector<int> Ramp(int frames, unsigned char channels, int from) {
    std::vector<int> samples(size_t(frames) * channels);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = from + int(i);
    return samples;
  }

  // Declared before the tank, so the folder is destroyed after it.
  qmtest::TempDir dir;
  LAudioCutTank tank;
};

TEST_F(CutListAudio, ARecordingKeepsItsSamplesAndPeaksInItsNumbersFiles) {
  std::vector<int> samples = soundtest::Sine(1000, 2, 400000, 0.013);
  // The second channel becomes an inverted third of itself, so swapped channels or swapped
  // positive and negative peaks would show.
  for (size_t i = 1; i < samples.size(); i += 2) samples[i] = -samples[i] / 3;
  LCutListAudio list = Record(samples, 2);
  ASSERT_EQ(list.segments.GetCount(), 1u);
  const LCutListSegment& segment = *list.segments.GetFirst();
  EXPECT_EQ(segment.number, 0);
  EXPECT_EQ(segment.length, 1000);
  EXPECT_EQ(list.GetEndSample(), 1000);
  EXPECT_EQ(list.sampleRate, 32000);
  EXPECT_EQ(list.channels, 2);
  EXPECT_EQ(tank.GetRefCount(0), 1) << "the list holds the only reference";

  std::string aud = qmtest::ReadFile(File(0, ".aud"));
  // 1000 frames of 2 channels at 4 bytes a sample.
  ASSERT_EQ(aud.size(), 8000u);
  EXPECT_EQ(memcmp(aud.data(), samples.data(), aud.size()), 0);
  std::string grf = qmtest::ReadFile(File(0, ".grf"));
  // 1000 frames make blocks of 256, 256, 256 and 232; four blocks of 2 channels with 2 bytes each
  // are 16.
  EXPECT_EQ(grf.size(), 16u) << "three whole blocks and a partial one";
  ASSERT_TRUE(qmtest::RequireTool("python3"));
  std::vector<std::string> python = qmtest::PythonLines(kPythonPeaks, File(0, ".aud") + " 2");
  ASSERT_EQ(python.size(), 1u);
  EXPECT_EQ(qmtest::Hex(grf), python[0]);

  LSoundSource source = list.OpenSource();
  ASSERT_EQ(source.GetErrorCode(), 0);
  EXPECT_EQ(source.GetSampleRate(), 32000);
  EXPECT_EQ(soundtest::ReadAll(source, 1000, 77), samples);
}

// A peak byte is the magnitude shifted right by 11 and capped at 255: 2047 gives 0, 2048 gives 1,
// and 524288 would give 256 but is capped. The two small samples recorded beside each case shift
// to 0 and leave the bytes alone.
TEST_F(CutListAudio, PeakBytesOfSingleSamples) {
  struct Case {
    int sample;
    unsigned char positive, negative;
  } cases[] = {{524287, 255, 0}, {2047, 0, 0}, {2048, 1, 0}, {-2048, 0, 1}, {-524288, 0, 255}, {0, 0, 0}};
  for (const Case& c : cases) {
    LCutListAudio list = Record({c.sample, 5, 7}, 1);
    std::string grf = qmtest::ReadFile(File(list.segments.GetFirst()->number, ".grf"));
    ASSERT_EQ(grf.size(), 2u);
    EXPECT_EQ(uint8_t(grf[0]), c.positive) << c.sample;
    EXPECT_EQ(uint8_t(grf[1]), c.negative) << c.sample;
  }
}

TEST_F(CutListAudio, ASinkSoughtBackWritesOverWhatWasThere) {
  LCutListAudio list;
  std::vector<int> first = Ramp(600, 1, 300000), second = Ramp(300, 1, 1000);
  {
    LSoundSink sink = list.OpenSink(44100, 1, "");
    sink.Write(first.data(), 600);
    sink.SeekSample(256);
    sink.Write(second.data(), 300);
  }
  // 256 + 300: the count follows the seek, so the 44 old frames after the new ones are outside the
  // list.
  EXPECT_EQ(list.GetEndSample(), 556);
  std::string grf = qmtest::ReadFile(File(0, ".grf"));
  ASSERT_EQ(grf.size(), 6u);
  // The block's largest sample is 300000 + 255, and 300255 >> 11 is 146. The second block now
  // peaks at 1255, below 2048, hence its 0.
  EXPECT_EQ(uint8_t(grf[0]), 146) << "the first block as first written";
  EXPECT_EQ(uint8_t(grf[2]), 0) << "the second block holds only the new, small samples";
  std::vector<int> read = soundtest::ReadAll(list.OpenSource(), 556, 100);
  EXPECT_EQ(read[255], first[255]);
  EXPECT_EQ(read[256], second[0]);
  EXPECT_EQ(read[555], second[299]);
}

TEST_F(CutListAudio, SegmentsReadOneAfterAnotherWithTheirGains) {
  LCutListAudio a = Record(Ramp(300, 1, 10000), 1), b = Record(Ramp(100, 1, -50000), 1);
  LAudioCutRef na = a.segments.GetFirst()->number, nb = b.segments.GetFirst()->number;
  LCutListAudio list;
  list.sampleRate = 32000;
  // Frames 50 to 149 of the first recording at half gain, so the first sample is 10050 / 2 = 5025.
  list.segments.AddBottom(new LCutListSegment(na, 100, kLCutListUnityGain / 2, 50));
  list.segments.AddBottom(new LCutListSegment(nb, 100));
  list.segments.AddBottom(new LCutListSegment(kLAudioCutNoFile, 20));
  // The last 10 of the recording's 300 frames; the number is used a second time, at another start
  // and gain.
  list.segments.AddBottom(new LCutListSegment(na, 10, kLCutListUnityGain, 290));
  EXPECT_EQ(list.GetEndSample(), 230);
  std::vector<int> expected;
  for (int i = 0; i < 100; ++i) expected.push_back((10000 + 50 + i) / 2);
  for (int i = 0; i < 100; ++i) expected.push_back(-50000 + i);
  expected.insert(expected.end(), 20, 0);
  for (int i = 0; i < 10; ++i) expected.push_back(10000 + 290 + i);
  expected.insert(expected.end(), 40, 0);  // past the end

  LSoundSource source = list.OpenSource();
  std::vector<int> head(150);
  // Ends halfway through the second segment, so one Read has to cross a boundary.
  source.Read(head.data(), 150);
  EXPECT_EQ(head, std::vector<int>(expected.begin(), expected.begin() + 150));
  EXPECT_EQ(source.GetPositionSample(), 150);
  EXPECT_EQ(soundtest::ReadAll(list.OpenSource(), 270, 7), expected);

  struct Seek {
    int64_t frame;
    // One source takes all the seeks in turn, so each starts where the one before stopped. They
    // cover a boundary, a return to the start, a read from 199 across the silent segment into the
    // last, the end at 230, a start before frame 0, a place far past the end, and a return from
    // there.
    int read;
  } seeks[] = {{100, 5}, {0, 3}, {199, 30}, {225, 20}, {-5, 10}, {1000, 4}, {120, 200}};
  for (const Seek& s : seeks) {
    source.SeekSample(s.frame);
    EXPECT_EQ(source.GetPositionSample(), s.frame);
    std::vector<int> got(size_t(s.read));
    source.Read(got.data(), s.read);
    for (int i = 0; i < s.read; ++i) {
      int64_t at = s.frame + i;
      int want = at >= 0 && at < int64_t(expected.size()) ? expected[size_t(at)] : 0;
      ASSERT_EQ(got[size_t(i)], want) << "seek to " << s.frame << ", frame " << at;
    }
    EXPECT_EQ(source.GetPositionSample(), s.frame + s.read);
  }
}

TEST_F(CutListAudio, ASeekToASegmentsEndStaysInItUntilTheNextRead) {
  LCutListAudio a = Record(Ramp(100, 1, 1), 1), b = Record(Ramp(100, 1, 5000), 1);
  LCutListAudio list;
  list.segments.AddBottom(new LCutListSegment(*a.segments.GetFirst()));
  list.segments.AddBottom(new LCutListSegment(*b.segments.GetFirst()));
  LSoundSource source = list.OpenSource();
  // Frame 100 is both the end of the first segment and the start of the second. The position must
  // read 100 either way, and the next sample must be the second recording's first, 5000.
  source.SeekSample(100);
  EXPECT_EQ(source.GetPositionSample(), 100);
  int one = 0;
  source.Read(&one, 1);
  EXPECT_EQ(one, 5000);
}

TEST_F(CutListAudio, TheLastReleaseDeletesTheFilesAndACopyKeepsThem) {
  auto list = std::make_unique<LCutListAudio>(Record(Ramp(300, 1, 0), 1));
  LAudioCutRef number = list->segments.GetFirst()->number;
  std::string aud = File(number, ".aud"), grf = File(number, ".grf");
  LCutListAudio copy(*list);
  LCutListAudio assigned;
  assigned = copy;
  LSoundSource reading = list->OpenSource();
  // The list, its two copies and the copy inside the open source hold one reference each.
  EXPECT_EQ(tank.GetRefCount(number), 4);
  list.reset();
  copy = LCutListAudio();
  // Assigning a list to itself must not release its segments. With the original and the first copy
  // gone, this list and the source make the 2 below.
  assigned = assigned;
  EXPECT_EQ(tank.GetRefCount(number), 2);
  // Leaves one reference, which is enough to keep both files.
  reading.Close();
  EXPECT_TRUE(access(aud.c_str(), F_OK) == 0 && access(grf.c_str(), F_OK) == 0);
  assigned = LCutListAudio();
  EXPECT_EQ(tank.GetRefCount(number), 0);
  EXPECT_NE(access(aud.c_str(), F_OK), 0);
  EXPECT_NE(access(grf.c_str(), F_OK), 0);
}

TEST_F(CutListAudio, AnEmptyListIsNoSourceAndAMissingFileReadsSilence) {
  EXPECT_EQ(LCutListAudio().OpenSource().GetErrorCode(), kLSoundErrorNoSource);
  LCutListAudio list;
  // No recording has this number, yet the list has a source: its length comes from the segment,
  // and the 80 frames read are 50 inside it and 30 past its end.
  list.segments.AddBottom(new LCutListSegment(4242, 50));
  LSoundSource source = list.OpenSource();
  EXPECT_EQ(source.GetErrorCode(), 0);
  EXPECT_EQ(source.GetEndSample(), 50);
  EXPECT_EQ(soundtest::ReadAll(source, 80, 30), std::vector<int>(80, 0));
}

TEST_F(CutListAudio, ARecordingThatCannotBeWrittenWholeFails) {
  std::vector<int> samples = Ramp(20000, 2, 0);
  // The 20000 stereo frames need 160000 bytes, far above the limit, so a later write has to fail
  // although the sink opens. The result tells the cases apart: 3 if it failed on opening, 4 if it
  // never failed.
  int result = qmtest::RunUnderFileSizeLimit(40000, [&] {
    LCutListAudio list;
    LSoundSink sink = list.OpenSink(44100, 2, "");
    if (sink.IsFailed()) return 3;
    for (int at = 0; at < 20000; at += 1000) sink.Write(samples.data() + at * 2, 1000);
    return sink.IsFailed() ? 0 : 4;
  });
  EXPECT_EQ(result, 0);
  // A folder that cannot hold the files fails the sink at once.
  ASSERT_TRUE(tank.SetWorkingFolder(dir.file("missing").c_str()));
  LCutListAudio list;
  EXPECT_TRUE(list.OpenSink(44100, 1, "").IsFailed());
}

}  // namespace
