/*
 * Builds voice files bit by bit and checks the samples that come out of LMOHSource. Bits packs the
 * codes and appends the check byte, Segment and File put the headers around them, and the fixture
 * writes the result to a temporary folder. One hand-checked 8-bit run serves most tests as the
 * known segment. The last test counts the decoder's temporary files before, during and after use.
 */
#include "llib/media/moh_source.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <string>
#include <thread>
#include <vector>

#include "llib/unix/file.h"
#include "llib/media/wave_test_support.h"
#include "testsupport/test_support.h"

namespace {

using wavetest::LE32;

// Codes of one segment, written most significant bit first.
class Bits {
public:
  void Put(uint32_t value, int n) {
    for (int i = n - 1; i >= 0; --i) {
      byte_ = uint8_t(byte_ << 1 | ((value >> i) & 1));
      if (++count_ == 8) Flush();
    }
  }
  void Group(int width, const std::vector<int>& codes) {
    Put(uint32_t(width), 4);
    for (int c : codes) Put(uint32_t(c), width);
  }
  // The data bytes and the check byte (wrong when asked).
  std::string Finish(bool wrongCheck = false) {
    if (count_) {
      // The last bits move to the top of their byte, since the decoder reads from the most
      // significant bit; the padding below is zeros.
      byte_ = uint8_t(byte_ << (8 - count_));
      Flush();
    }
    uint8_t sum = 125;
    for (char c : bytes_) sum = uint8_t(sum + uint8_t(c));
    return bytes_ + char(wrongCheck ? sum + 1 : sum);
  }

private:
  void Flush() {
    bytes_ += char(byte_);
    byte_ = 0;
    count_ = 0;
  }
  std::string bytes_;
  uint8_t byte_ = 0;
  int count_ = 0;
};

// A 12-byte header with the count at byte 4; the h bytes are filler that the source ignores. A
// negative count selects the 12-bit resolution.
std::string Segment(int32_t count, const std::string& data) {
  return std::string(4, 'h') + LE32(uint32_t(count)) + std::string(4, 'h') + data;
}

// Makes the 22-byte header, whose bytes 4 to 7 give the length of the skipped block, then that
// block and the segments.
std::string File(const std::vector<std::string>& segments, const std::string& skipped = "skip") {
  std::string out = std::string(4, 'M') + LE32(uint32_t(skipped.size())) + std::string(14, 'm') + skipped;
  for (const std::string& s : segments) out += s;
  return out;
}

std::vector<int> Samples16(const LSoundSource& source) {
  std::vector<int> out;
  // The source delivers 16 times the stored 16-bit value, so the division gives the decoder's own
  // output.
  for (int v : wavetest::Read(source, int(source.GetEndSample()))) out.push_back(v / 16);
  return out;
}

// The 8-bit run: rising coefficients, a negative prediction and a residual that wraps.
std::string EightBitRun() {
  Bits bits;
  // Residuals are 100, 100, 100, 0, 100, 0, 0, 0. After the third, c1 is 22 and c2 is 11, so the
  // fourth is predicted as (22 * 100 - 11 * 100 + 128) >> 8 = 4 and comes out as 4 * 128 = 512.
  // The fifth prediction is -884 >> 8 = -4, which gives 96.
  bits.Group(8, {228, 228, 228, 128, 228, 128, 128, 128});
  // The ninth code needs its own group: 456 - 256 = 200, which wraps to -56 in 8 bits, or -7168
  // after scaling.
  bits.Group(9, {456});
  return Segment(9, bits.Finish());
}
const std::vector<int> kEightBitSamples = {12800, 12800, 12800, 512, 12288, 1024, 128, 0, -7168};

// Counts the .aud files in the temporary folder, whoever made them; -1 means the folder could not
// be read.
int AudFiles() {
  LFilePathBuffer folder;
  if (!LFile::GetTempFolder(folder)) return -1;
  int n = 0;
  DIR* dir = opendir(folder);
  if (!dir) return -1;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    n += name.size() > 4 && name.compare(name.size() - 4, 4, ".aud") == 0;
  }
  closedir(dir);
  return n;
}

class MOHSource : public ::testing::Test {
protected:
  std::string Write(const std::string& bytes) {
    std::string path = dir.file("voice" + std::to_string(++files) + ".moh");
    EXPECT_TRUE(qmtest::WriteFile(path, bytes));
    return path;
  }
  qmtest::TempDir dir;
  int files = 0;
};

TEST_F(MOHSource, DecodesBothResolutions) {
  Bits twelve;
  twelve.Group(4, {12, 12, 8, 4, 8, 8, 8, 8});
  // 124 empty groups stand for 8 samples each, which with the first group makes 1000.
  for (int g = 1; g < 125; ++g) twelve.Group(0, {});
  LSoundSource source = LMOHSource::OpenSource(Write(File({Segment(-1000, twelve.Finish())})).c_str());
  ASSERT_FALSE(source.Error());
  EXPECT_EQ(source.GetSampleRate(), 11025);
  EXPECT_EQ(source.GetChannels(), 1);
  std::vector<int> samples = Samples16(source);
  ASSERT_EQ(samples.size(), 1000u);
  // Residuals 4, 4, 0, -4 at 12 bits, then silence: width 0 means residual 0.
  std::vector<int> expected(1000, 0);
  expected[0] = expected[1] = 64;
  expected[3] = -64;
  EXPECT_EQ(samples, expected);

  EXPECT_EQ(Samples16(LMOHSource::OpenSource(Write(File({EightBitRun()})).c_str())), kEightBitSamples);
}

TEST_F(MOHSource, PlaysSegmentsBackToBackUpToABadCheckByte) {
  Bits zeros;
  // Five samples need only the 4-bit width 0, so the data is a single zero byte.
  zeros.Group(0, {});
  std::string silent = Segment(5, zeros.Finish());
  std::vector<int> expected = kEightBitSamples;
  expected.insert(expected.end(), 5, 0);
  expected.insert(expected.end(), kEightBitSamples.begin(), kEightBitSamples.end());
  EXPECT_EQ(Samples16(LMOHSource::OpenSource(Write(File({EightBitRun(), silent, EightBitRun()})).c_str())),
            expected);

  Bits bad;
  bad.Group(0, {});
  std::string wrong = Segment(5, bad.Finish(true));
  // The segment with the wrong check byte still plays its 5 samples; the one after it is dropped.
  expected.resize(kEightBitSamples.size() + 5);
  EXPECT_EQ(Samples16(LMOHSource::OpenSource(Write(File({EightBitRun(), wrong, EightBitRun()})).c_str())),
            expected);

  // Cut inside the first segment: what was decoded plays.
  std::string cut = File({EightBitRun()});
  // Of 11 data bytes and the check byte, 9 remain: 68 bits for the first group and 4 for the next
  // width, but no ninth code.
  cut.resize(cut.size() - 3);
  EXPECT_EQ(Samples16(LMOHSource::OpenSource(Write(cut).c_str())).size(), 8u);
}

TEST_F(MOHSource, IncompleteHeaderGivesEmptySource) {
  // One byte short of the header, then a skipped block that ends at 26 in a file of 25 bytes, then
  // an empty file.
  for (const std::string& bytes : {std::string(21, 'x'), File({}, "skip").substr(0, 25), std::string()}) {
    LSoundSource source = LMOHSource::OpenSource(Write(bytes).c_str());
    EXPECT_FALSE(source.Error());
    EXPECT_EQ(source.GetEndSample(), 0);
  }
  EXPECT_EQ(LMOHSource::OpenSource(dir.file("missing.moh").c_str()).GetEndSample(), 0);
}

TEST_F(MOHSource, OpeningsOnTwoThreadsKeepTheirOwnFilesUntilReleased) {
  int before = AudFiles();
  std::string path = Write(File({EightBitRun(), EightBitRun(), EightBitRun()}));
  std::vector<int> results[2];
  std::thread threads[2];
  for (int t = 0; t < 2; ++t)
    threads[t] = std::thread([&, t] {
      // Each source is a temporary that dies at the end of the statement, so files are created and
      // unlinked while the other thread does the same.
      for (int i = 0; i < 20; ++i) results[t] = Samples16(LMOHSource::OpenSource(path.c_str()));
    });
  for (std::thread& t : threads) t.join();
  for (const std::vector<int>& r : results) EXPECT_EQ(r.size(), 3 * kEightBitSamples.size());
  {
    LSoundSource open = LMOHSource::OpenSource(path.c_str());
    // One file for each of the three segments exists while the source is held.
    EXPECT_GE(AudFiles(), before + 3);
  }
  EXPECT_EQ(AudFiles(), before);
}

}  // namespace
