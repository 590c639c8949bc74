/*
 * Checks DS2 decoding on small files built in memory. HeaderBlocks and DataBlock lay out the
 * 512-byte blocks, Decode in the fixture writes the file, runs Process on it and reads back the
 * raw 16-bit output, and Direct gives the expected samples by feeding the same frames straight to
 * an LDS2DataStep. The codebooks are global state: SetUp installs made-up ones and TearDown clears
 * them, so a test that needs others replaces them in its body. The last tests open a file as a
 * sound source and count the cache files before and after.
 */
#include "llib/media/ds2_decode.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "llib/media/ds2_data_block.h"
#include "llib/media/ds2_tables.h"
#include "llib/media/sound_pump_test_support.h"
#include "llib/media/wave_test_support.h"
#include "testsupport/test_support.h"

namespace {

using soundtest::RecordingProgress;

// Test codebooks: rows rising linearly between the known ends of their first rows
// (others between -0.5 and 0.5). They give layout and arithmetic, not speech.
std::vector<double> Codebook(int rows, int spacing, const int* bits, const std::vector<std::pair<double, double>>& ends) {
  // Entries beyond the 1 << bits[r] in use stay 0. A row of 3 bits with the default ends would get
  // 8 entries from -0.5 to 0.5 in steps of 1/7. A row needs at least 1 bit, since used - 1 is the
  // divisor.
  std::vector<double> book(size_t(rows * spacing), 0.0);
  for (int r = 0; r < rows; ++r) {
    auto [lo, hi] = r < int(ends.size()) ? ends[size_t(r)] : std::pair{-0.5, 0.5};
    int used = 1 << bits[r];
    for (int i = 0; i < used; ++i) book[size_t(r * spacing + i)] = lo + (hi - lo) * i / (used - 1);
  }
  return book;
}
// SetUp hands out bare pointers into these vectors, so they have to outlive the tests.
const std::vector<double> kStandard =
    Codebook(14, kLDS2StandardRow, DS2HeaderPacking1, {{-0.996490, 0.858146}, {-0.839325, 0.951620}});
const std::vector<double> kType6 =
    Codebook(16, kLDS2Type6Row, DS2HeaderPacking2, {{-0.998625, 0.910326}, {-0.865978, 0.970177}});

std::string Swapped(std::string block) {
  for (size_t i = 0; i + 1 < block.size(); i += 2) std::swap(block[i], block[i + 1]);
  return block;
}

// h is both the first byte and the number of blocks before the data: 1 + 3 + 508 bytes make block
// 0, then h - 1 filler blocks follow. With h = 3 the data starts at byte 1536.
std::string HeaderBlocks(int h, const char* magic = "ds2") {
  std::string out = char(h) + std::string(magic) + std::string(508, '\0');
  out += std::string(size_t(std::max(h - 1, 0)) * 512, 'x');
  return out;
}

// A data block as stored: bytes 2 and 4 of the file carry the frame count and type.
std::string DataBlock(int type, int frames, const std::string& data) {
  // 506 data bytes and the 6 in front make 512. Padding comes before the swap, so that a last odd
  // byte of data still has a partner to change places with.
  std::string padded = data;
  padded.resize(506, '\0');
  std::string block = std::string(6, '\0') + Swapped(padded);
  block[2] = char(frames);
  block[4] = char(type);
  return block;
}

std::vector<std::string> Frames(int count, int bytes, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::string> frames;
  for (int i = 0; i < count; ++i) {
    std::string f;
    for (int b = 0; b < bytes; ++b) f += char(random() & 0xFF);
    frames.push_back(f);
  }
  return frames;
}

// What a decoder fed the frames one by one gives.
std::vector<int16_t> Direct(int type, const std::vector<std::string>& frames) {
  // One step serves the whole list, so any state it keeps runs on from frame to frame, as it must
  // within a file.
  LDS2DataStep step;
  step.SetType(type);
  std::vector<int16_t> out;
  for (const std::string& f : frames) {
    EXPECT_TRUE(step.Read(reinterpret_cast<const unsigned char*>(f.data()), int(f.size())));
    out.insert(out.end(), step.GetOutput(), step.GetOutput() + step.GetOutputCount());
  }
  return out;
}

// Looks only at the temp folder's own entries, not into subfolders. A name with both endings
// counts once, as the || yields a single 0 or 1. The result is useful only as a difference, since
// other files may lie there.
int CacheFiles() {
  LFilePathBuffer folder;
  if (!LFile::GetTempFolder(folder)) return -1;
  int n = 0;
  DIR* dir = opendir(folder);
  while (dirent* e = dir ? readdir(dir) : nullptr) {
    std::string name = e->d_name;
    n += name.find(".ds2") != std::string::npos || name.find(".raw") != std::string::npos;
  }
  if (dir) closedir(dir);
  return n;
}

class DS2Decode : public ::testing::Test {
protected:
  void SetUp() override { LDS2SetCodebooksForTesting(kStandard.data(), kType6.data()); }
  void TearDown() override { LDS2SetCodebooksForTesting(nullptr, nullptr); }

  // Each call gets a new file name, so calls within one test do not overwrite each other. rate is
  // stored even when failure is expected, but samples are read only after an expected success, and
  // their file is then deleted here.
  std::vector<int16_t> Decode(const std::string& bytes, LProcessResult expected = kLProcessCompleted) {
    std::string path = dir.file("memo" + std::to_string(++files) + ".ds2");
    EXPECT_TRUE(qmtest::WriteFile(path, bytes));
    LDS2DecodeData job{path.c_str()};
    EXPECT_EQ(Process(progress, job), expected);
    rate = job.sampleRate;
    if (expected != kLProcessCompleted) return {};
    std::string samples = qmtest::ReadFile(job.outputPath);
    std::vector<int16_t> out(samples.size() / 2);
    if (!out.empty()) std::memcpy(out.data(), samples.data(), out.size() * 2);
    unlink(job.outputPath);
    return out;
  }
  qmtest::TempDir dir;
  RecordingProgress progress;
  int files = 0;
  int rate = 0;
};

TEST_F(DS2Decode, FramesRunOnAcrossBlocks) {
  // Standard mode, 13 frames begin in the first block: 14 bytes of the last stay for the
  // next block's first 27.
  std::vector<std::string> f = Frames(15, 41, 1);
  // 12 x 41 = 492 bytes, and 14 more fill the 506 exactly, so no padding falls between the two
  // parts of f[12].
  std::string first, second;
  for (int i = 0; i < 12; ++i) first += f[size_t(i)];
  first += f[12].substr(0, 14);
  second = f[12].substr(14) + f[13] + f[14];
  EXPECT_EQ(Decode(HeaderBlocks(3) + DataBlock(0, 13, first) + DataBlock(0, 2, second)), Direct(0, f));
  EXPECT_EQ(rate, 12000);

  // With a count of 12 those 14 bytes are dropped and the next block starts afresh.
  std::vector<std::string> twelve(f.begin(), f.begin() + 12);
  // Only the bytes of the cut frame are lost. The expected samples come from a single Direct call,
  // so the decoder's state has to run on into the next block.
  std::string fresh = f[13] + f[14];
  std::vector<std::string> expected = twelve;
  expected.push_back(f[13]);
  expected.push_back(f[14]);
  EXPECT_EQ(Decode(HeaderBlocks(1) + DataBlock(0, 12, first) + DataBlock(0, 2, fresh)), Direct(0, expected));

  // Type 6, count 10: nine whole frames and 2 bytes; the next data holds the other 54.
  std::vector<std::string> g = Frames(11, 56, 2);
  // 9 x 56 = 504 leaves room for 2 bytes. A frame counts in the block where it begins, so g[9]
  // belongs to the first block's 10 and the second block counts only g[10].
  std::string a, b;
  for (int i = 0; i < 9; ++i) a += g[size_t(i)];
  a += g[9].substr(0, 2);
  b = g[9].substr(2) + g[10];
  EXPECT_EQ(Decode(HeaderBlocks(2) + DataBlock(6, 10, a) + DataBlock(6, 1, b)), Direct(6, g));
  EXPECT_EQ(rate, 16000);

  // A last block of type 0 decides the rate.
  std::vector<std::string> one = Frames(1, 41, 3);
  // With a count of 9 the 2 spare bytes of a are ignored. A type 6 frame gives 256 samples and a
  // standard one 288, so 2304 + 288 = 2592.
  EXPECT_EQ(Decode(HeaderBlocks(1) + DataBlock(6, 9, a) + DataBlock(0, 1, one[0])).size(), 9u * 256 + 288);
  EXPECT_EQ(rate, 12000);
}

TEST_F(DS2Decode, RefusesOtherFilesAndEndsAtABadBlock) {
  std::string data = Frames(1, 41, 4)[0];
  Decode(HeaderBlocks(1, "dss") + DataBlock(0, 1, data), kLProcessFailed);
  Decode(HeaderBlocks(1), kLProcessFailed);
  // Block 0 with 3 and "ds2": the first data block is at byte 1536, so a data block at
  // 512 is taken for a header.
  Decode(HeaderBlocks(3).substr(0, 512) + DataBlock(0, 1, data), kLProcessFailed);
  // Type 7 ends the decoding without failing it: the frame before is kept and the good block after
  // is not reached, hence 288 samples and not 576.
  EXPECT_EQ(Decode(HeaderBlocks(3) + DataBlock(0, 1, data) + DataBlock(7, 1, data) + DataBlock(0, 1, data)).size(),
            288u);
  // The missing byte is only padding and the 41 frame bytes are all there, yet an incomplete block
  // gives no samples.
  std::string cut = HeaderBlocks(1) + DataBlock(0, 1, data) + DataBlock(0, 1, data);
  cut.resize(cut.size() - 1);
  EXPECT_EQ(Decode(cut).size(), 288u);
}

TEST_F(DS2Decode, PulsesAndTheirSynthesis) {
  int positions[11];
  // Code 0 gives the lowest places. 0xFFFFFFFF is above the C(72, 7) = 1473109920 possible sets
  // and must still give places inside the 72 samples of a subframe, here the highest seven.
  LDS2DataStep::StandardPositions(0, positions);
  EXPECT_EQ(std::vector<int>(positions, positions + 7), (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));
  LDS2DataStep::StandardPositions(0xFFFFFFFFu, positions);
  EXPECT_EQ(std::vector<int>(positions, positions + 7), (std::vector<int>{71, 70, 69, 68, 67, 66, 65}));
  LDS2DataStep::Type6Positions(0, positions);
  EXPECT_EQ(std::vector<int>(positions, positions + 11), (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  // The limits are symmetric, so -40000 gives -32767 and not -32768. Halves round upwards:
  // floor(-2.5 + 0.5) is -2.
  EXPECT_EQ(LDS2DataStep::ToSample(40000.4), 32767);
  EXPECT_EQ(LDS2DataStep::ToSample(-40000), -32767);
  EXPECT_EQ(LDS2DataStep::ToSample(-2.5), -2);

  // All coefficients 0: the lattice passes the excitation on and only de-emphasis acts.
  // The first subframe: pulses at 6..0 of 5000 x 31182/32768, every other field 0.
  std::vector<double> zeros(14 * kLDS2StandardRow, 0.0);
  LDS2SetCodebooksForTesting(zeros.data(), nullptr);
  std::string frame(41, '\0');
  // Bits 52..56 gain, 57..87 position, 88..93 scale 63, 94..114 seven codes 7.
  auto set = [&](int bit) { frame[size_t(bit / 8)] = char(frame[size_t(bit / 8)] | (0x80 >> (bit % 8))); };
  // Sets the 6 scale bits and the 7 x 3 code bits to 1. Bits count from the top of each byte, so
  // bit 88 is the 0x80 of byte 11.
  for (int bit = 88; bit < 115; ++bit) set(bit);
  LDS2DataStep step;
  ASSERT_TRUE(step.SetType(0));
  ASSERT_TRUE(step.Read(reinterpret_cast<const unsigned char*>(frame.data()), 41));
  ASSERT_EQ(step.GetOutputCount(), 288);
  // pulse is about 4758.0. Each output adds a tenth of the one before, so sample 0 is 4758.0 and
  // sample 1 is 475.8 + 4758.0 = 5233.8, rounded to 5234. From sample 7 on there is no pulse and y
  // shrinks tenfold per step.
  double pulse = 5000.0 * 31182 / 32768, y = 0;
  for (int j = 0; j < 72; ++j) {
    y = 0.1 * y + (j < 7 ? pulse : 0.0);
    EXPECT_EQ(step.GetOutput()[j], int16_t(std::floor(y + 0.5))) << j;
  }
  EXPECT_EQ(step.GetOutput()[1], 5234);
}

TEST_F(DS2Decode, WithoutCodebooksEachModeSaysItCannotBeDecoded) {
  LDS2SetCodebooksForTesting(nullptr, nullptr);
  int before = CacheFiles();
  struct Case {
    int type;
    int bytes;
    const char* text;
  };
  for (const Case& c : {Case{0, 41, "This DS2 file uses the standard mode, which cannot be decoded."},
                        Case{6, 56, "This DS2 file uses the 16 kHz mode, which cannot be decoded."}}) {
    // Cleared for each case, so that back() cannot be the message of the mode before.
    progress.status0.clear();
    std::string path = dir.file("mode" + std::to_string(c.type) + ".ds2");
    ASSERT_TRUE(qmtest::WriteFile(path, HeaderBlocks(1) + DataBlock(c.type, 1, Frames(1, c.bytes, 5)[0])));
    LSoundSource source = LDS2OpenSource(progress, path.c_str());
    EXPECT_EQ(source.GetErrorCode(), kLSoundErrorInputFailed);
    ASSERT_FALSE(progress.status0.empty());
    EXPECT_EQ(progress.status0.back(), c.text);
  }
  EXPECT_EQ(CacheFiles(), before);
}

TEST_F(DS2Decode, OpenedSourceDeletesItsSamples) {
  int before = CacheFiles();
  std::string path = dir.file("open.ds2");
  std::string data;
  for (const std::string& f : Frames(12, 41, 6)) data += f;
  ASSERT_TRUE(qmtest::WriteFile(path, HeaderBlocks(1) + DataBlock(0, 12, data)));
  {
    // The inner scope ends the source's life before the last count, which shows that its one cache
    // file goes with it.
    LSoundSource source = LDS2OpenSource(progress, path.c_str());
    ASSERT_FALSE(source.Error());
    EXPECT_EQ(source.GetSampleRate(), 12000);
    EXPECT_EQ(source.GetEndSample(), 12 * 288);
    EXPECT_EQ(CacheFiles(), before + 1);
  }
  EXPECT_EQ(CacheFiles(), before);
}

}  // namespace
