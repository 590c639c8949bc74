/*
 * Checks the peak files and the waveform columns drawn from them or from the sound itself. The
 * SoundPeaks tests write samples through the sink and compare the file's bytes with a separate
 * Python calculation or with values worked out by hand. The WaveProfile tests fill the columns
 * with a marker byte first, so that a column set to 0 can be told from one that was never touched.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "llib/media/sound_peaks_sink.h"
#include "llib/media/sound_test_support.h"
#include "llib/media/wave_file.h"
#include "llib/media/wave_profile.h"
#include "llib/media/wave_test_support.h"
#include "llib/unix/process_interface_void.h"

namespace {

using namespace wavetest;

// The peaks of a WAVE file's 16-bit samples as Python computes them, as hexadecimal.
const char* kPythonPeaks = R"(
import sys, wave, struct
w = wave.open(sys.stdin.read().strip(), 'rb')
c, n = w.getnchannels(), w.getnframes()
s = struct.unpack('<%dh' % (n * c), w.readframes(n))
out = bytearray()
for start in range(0, n, 256):
    block = s[start * c:min(n, start + 256) * c]
    for ch in range(c):
        values = [v * 16 for v in block[ch::c]]
        out += bytes([min(255, max(0, max(values)) >> 11), min(255, max(0, -min(values)) >> 11)])
print(out.hex())
)";

// Writes the samples in calls of at most `piece` frames and returns the file's bytes. The inner
// block ends the sink before the file is read, because its destructor writes the record of a last,
// partial block.
std::string PeakFile(const std::string& path, int channels, const std::vector<int>& samples,
                     int piece) {
  {
    QMSoundPeaksSink sink(44100, uint8_t(channels), path.c_str());
    EXPECT_FALSE(sink.IsFailed());
    int frames = int(samples.size()) / channels;
    for (int at = 0; at < frames; at += piece)
      sink.Write(samples.data() + size_t(at) * channels, std::min(piece, frames - at));
  }
  return qmtest::ReadFile(path);
}

TEST(SoundPeaks, APeakFileOfASweepEqualsPythonsPeaks) {
  qmtest::TempDir dir;
  std::string sweep = dir.file("sweep.wav");
  ASSERT_TRUE(RunTool({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", sweep, "synth", "2",
                       "sine", "20-8000", "sine", "8000-20", "vol", "0.9"}));
  LSoundSource source = LWaveFile::OpenSource(sweep.c_str());
  ASSERT_EQ(source.GetErrorCode(), 0);
  std::vector<int> samples = Read(source, int(source.GetEndSample()));
  ASSERT_TRUE(qmtest::RequireTool("python3"));
  std::vector<std::string> python = qmtest::PythonLines(kPythonPeaks, sweep);
  ASSERT_EQ(python.size(), 1u);
  // 300 frames straddle the blocks, 256 match them and 8192 hold 32 at once; the way the sound is
  // cut into calls must not show in the file.
  for (int piece : {300, 256, 8192}) {
    std::string peaks = PeakFile(dir.file("sweep.grf"), 2, samples, piece);
    // Two seconds are 88200 frames: 344 full blocks and one of 136 frames, so 345 records of 4
    // bytes.
    EXPECT_EQ(peaks.size(), size_t((88200 + 255) / 256 * 4));
    EXPECT_EQ(qmtest::Hex(peaks), python[0]) << "written in pieces of " << piece;
  }
}

TEST(SoundPeaks, RecordsHoldTheBlocksPeakBytes) {
  qmtest::TempDir dir;
  std::string path = dir.file("a.grf");
  std::vector<int> mono(1000, 0);
  mono[10] = 524287;  // 255
  mono[20] = -2047;   // 0
  mono[300] = 2048;   // 1
  mono[700] = -4096;  // 2
  mono[999] = -0x200000;
  // 1000 frames make four records, the last from 232 frames. A peak below 2048 becomes 0, and the
  // last sample, 2097152 >> 11 = 1024, is held at 255.
  EXPECT_EQ(qmtest::Hex(PeakFile(path, 1, mono, 1000)), "ff000100000200ff");
  // A block of only positive samples has a negative peak of 0.
  std::vector<int> positive(512, 100000);
  // 100000 >> 11 is 48, or 0x30.
  EXPECT_EQ(qmtest::Hex(PeakFile(path, 1, positive, 100)), "30003000");
  std::vector<int> stereo;
  for (int f = 0; f < 512; ++f) stereo.insert(stereo.end(), {0, f % 2 ? -524288 : 524287});
  // Each record has the positive and negative byte of the left channel and then those of the
  // right: a silent left and a full-scale right give 0000ffff.
  EXPECT_EQ(qmtest::Hex(PeakFile(path, 2, stereo, 512)), "0000ffff0000ffff");

  // The sink does not create the missing directory, so the file cannot be opened.
  QMSoundPeaksSink nowhere(44100, 1, dir.file("missing/a.grf").c_str());
  EXPECT_TRUE(nowhere.IsFailed());
}

LSoundSource Vector(int channels, std::vector<int> samples) {
  return LSoundSource(new soundtest::VectorSource(44100, uint8_t(channels), kLSoundMaxSampleMix,
                                                  std::move(samples)));
}

struct Profile {
  std::vector<unsigned char> positive, negative;
  // The fill 0x77 differs from every value the tests expect to be written, so it marks the columns
  // a call leaves alone.
  explicit Profile(int columns, unsigned char fill = 0x77)
      : positive(size_t(columns), fill), negative(size_t(columns), fill) {}
};

TEST(WaveProfile, ColumnsTakeTheirShareOfTheSound) {
  std::vector<int> samples(1000, 0);
  samples[100] = 4096 * 10;
  samples[400] = -4096 * 20;
  samples[998] = 4096 * 30;
  samples[999] = 4096 * 40;  // the last frame, which 3 columns of 333.33 frames do not reach
  LSoundSource source = Vector(1, samples);
  Profile p(3);
  EXPECT_EQ(
      LWaveControl::GenerateWaveProfile(source, p.positive.data(), p.negative.data(), 3, 0, 1000),
      0);
  // Three columns of 333.33 frames end at 999.99, so 999 whole frames are read.
  EXPECT_EQ(source.GetPositionSample(), 999);
  // Columns hold peak bytes, samples shifted right by 11: 40960 gives 20 and 122880 gives 60.
  EXPECT_EQ(p.positive, (std::vector<unsigned char>{20, 0, 60}));
  EXPECT_EQ(p.negative, (std::vector<unsigned char>{0, 40, 0}));

  // No columns, and an empty or reversed range.
  Profile none(3);
  EXPECT_EQ(LWaveControl::GenerateWaveProfile(source, none.positive.data(), none.negative.data(), 0,
                                              0, 1000),
            0);
  // With no columns the arrays stay as they were, whereas an empty or reversed range sets its
  // columns to 0.
  EXPECT_EQ(none.positive, std::vector<unsigned char>(3, 0x77));
  for (int64_t end : {500, 400}) {
    Profile empty(3);
    EXPECT_EQ(LWaveControl::GenerateWaveProfile(source, empty.positive.data(),
                                                empty.negative.data(), 3, 500, end),
              0);
    EXPECT_EQ(empty.positive, std::vector<unsigned char>(3, 0));
    EXPECT_EQ(empty.negative, std::vector<unsigned char>(3, 0));
  }
}

class StopAfterFirstAsk : public LProcessInterfaceVoid {
public:
  // Answers false once and true from then on, and counts the questions.
  bool IsToStop() override { return asked++ > 0; }
  int asked = 0;
};

TEST(WaveProfile, AStopRequestLeavesTheColumnsNotReached) {
  LSoundSource source = Vector(2, std::vector<int>(2 * 10000, 4096));
  Profile p(100);
  StopAfterFirstAsk process;
  EXPECT_EQ(LWaveControl::GenerateWaveProfile(process, source, p.positive.data(), p.negative.data(),
                                              100, 0, 10000),
            1);
  // The second question comes after 64 columns. Those hold 4096 >> 11 = 2, and the other 36 keep
  // the marker.
  EXPECT_EQ(process.asked, 2);
  EXPECT_EQ(std::count(p.positive.begin(), p.positive.begin() + 64, 2), 64);
  EXPECT_EQ(std::count(p.positive.begin() + 64, p.positive.end(), 0x77), 36);
}

// A peak file of mono records k: positive k + 1, negative k + 101.
std::string Records(int count) {
  std::string bytes;
  // From k = 27 on, k + 101 is above 127 and turns negative where char is signed; the byte in the
  // file is still k + 101.
  for (int k = 0; k < count; ++k) bytes += {char(k + 1), char(k + 101)};
  return bytes;
}

TEST(WaveProfile, ColumnsFromAPeakFileTakeWholeBlocks) {
  qmtest::TempDir dir;
  std::string path = dir.file("a.grf");
  ASSERT_TRUE(qmtest::WriteFile(path, Records(40)));
  // The source holds no samples: the peaks come from the file, and the source gives the channel
  // count.
  LSoundSource mono = Vector(1, {});
  struct Case {
    const char* name;
    int columns;
    int64_t start, end;
    // A record goes whole to one column. At 100 frames a column, record 0 falls to column 0 and
    // record 1, which starts at frame 256, to column 2 (200 to 300), so columns 1 and 3 stay 0. At
    // 512 frames a column takes the higher of two records.
    std::vector<unsigned char> positive, negative;
  } cases[] = {
      {"256 frames a column: one record each", 4, 0, 1024, {1, 2, 3, 4}, {101, 102, 103, 104}},
      {"100 frames a column: a whole record, then none", 4, 0, 400, {1, 0, 2, 0}, {101, 0, 102, 0}},
      {"512 frames a column", 2, 0, 1024, {2, 4}, {102, 104}},
      {"from a later block", 2, 2560, 3072, {11, 12}, {111, 112}},
      {"past the end of the file", 3, 9984, 10752, {40, 0, 0}, {140, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Profile p(c.columns);
    // The last argument is the byte offset of the first record, two bytes a block in mono: frame
    // 2560 is block 10, so byte 20. Record 10 then gives 11 and 111.
    LWaveControl::GenerateWaveProfileGrf(mono, p.positive.data(), p.negative.data(), c.columns,
                                         c.start, c.end, path.c_str(), c.start / 256 * 2);
    EXPECT_EQ(p.positive, c.positive);
    EXPECT_EQ(p.negative, c.negative);
  }
  // A missing file, an empty range and a reversed one all clear the columns.
  for (auto [end, file] :
       {std::pair<int64_t, std::string>{1024, dir.file("missing.grf")}, {0, path}, {-5, path}}) {
    Profile p(4);
    LWaveControl::GenerateWaveProfileGrf(mono, p.positive.data(), p.negative.data(), 4, 0, end,
                                         file.c_str(), 0);
    EXPECT_EQ(p.positive, std::vector<unsigned char>(4, 0)) << file << " to " << end;
  }
  Profile none(4);
  LWaveControl::GenerateWaveProfileGrf(mono, none.positive.data(), none.negative.data(), 0, 0, 1024,
                                       path.c_str(), 0);
  EXPECT_EQ(none.positive, std::vector<unsigned char>(4, 0x77));
}

// 13 hours at 48 kHz: a frame count past 31 bits. The file is sparse but for its last record.
TEST(WaveProfile, RangesBeyondTwelveHoursKeepTheirLength) {
  qmtest::TempDir dir;
  std::string path = dir.file("long.grf");
  // 2246400000 frames, above the 2147483647 a signed 32-bit count can hold, and 8775000 records.
  const int64_t frames = int64_t(13) * 3600 * 48000;
  const int64_t records = frames / 256;
  int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // Writes the last stereo record alone; the hole before it reads as zeros. A frame count cut to
  // 32 bits would miss this record.
  ASSERT_EQ(pwrite(fd, "\x09\x08\x07\x06", 4, (records - 1) * 4), 4);
  close(fd);
  LSoundSource stereo = Vector(2, {});
  Profile p(1920);
  LWaveControl::GenerateWaveProfileGrf(stereo, p.positive.data(), p.negative.data(), 1920, 0,
                                       frames, path.c_str(), 0);
  // A column joins the channels by their highest byte: 9 from 9 and 7, and 8 from 8 and 6.
  EXPECT_EQ(p.positive[1919], 9);
  EXPECT_EQ(p.negative[1919], 8);
  EXPECT_EQ(std::count(p.positive.begin(), p.positive.end(), 0), 1919);
}

}  // namespace
