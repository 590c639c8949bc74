/*
 * Decodes IMA ADPCM from WAVE files and Dialogic ADPCM from headerless files, and holds the
 * results against outside decoders and against one linear read of the same data. The fixtures come
 * from ffmpeg and sox, or from ImaBlocks and ImaWave, which set block headers, claimed lengths and
 * truncation exactly. The IMA sources give 16-bit values times 16, so references are brought to
 * that scale. Reading moves a source's position, so a test seeks or opens anew before it reads the
 * same frames again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "llib/media/ima_adpcm.h"
#include "llib/media/raw_file.h"
#include "llib/media/wave_file.h"
#include "llib/media/wave_test_support.h"

namespace {

using namespace wavetest;

// A block is a 4-byte header holding one sample, then two samples a byte: 256 bytes give 1 + 2 *
// 252 = 505. The data size is passed apart from the data so that the header can claim more bytes
// than follow. The fact chunk says 0 samples, so a reader that relied on it would fail the length
// checks.
std::string ImaWave(uint16_t blockAlign, const std::string& data, uint32_t dataSize) {
  uint16_t samplesPerBlock = uint16_t(2 * blockAlign - 7);
  std::string format = Format(0x11, 1, 8000, blockAlign, 4) + LE16(2) + LE16(samplesPerBlock);
  return Riff(Chunk("fmt ", format) + Chunk("fact", LE32(0)) + ChunkHeader("data", dataSize) +
              data);
}

// Blocks of pseudo-random codes whose headers carry known predictors and step indexes.
std::string ImaBlocks(int blocks, int blockAlign) {
  std::string data = qmtest::RandomBytes(size_t(blocks) * blockAlign, 7);
  for (int k = 0; k < blocks; ++k) {
    // Predictor with its low byte first, step index, zero byte: block 3 starts at 0 with index 30.
    // Step indexes end at 88, so this serves up to 9 blocks.
    std::string header = LE16(uint16_t(int16_t(1000 * k - 3000))) + char(10 * k) + '\0';
    data.replace(size_t(k) * blockAlign, 4, header);
  }
  return data;
}

// Goes through the piece sizes in turn, from the source's present position, until there are enough
// values. The last piece may overshoot and is cut off: {3, 3, 1, 600, 7} collects 2449 values for
// 2020 mono frames. The list must not be empty.
std::vector<int> ReadInPieces(const LSoundSource& source, int64_t frames, std::vector<int> pieces) {
  std::vector<int> out;
  for (size_t i = 0; int64_t(out.size()) < frames * source.GetChannels(); ++i) {
    std::vector<int> part = Read(source, pieces[i % pieces.size()]);
    out.insert(out.end(), part.begin(), part.end());
  }
  out.resize(size_t(frames) * source.GetChannels());
  return out;
}

// Pearson's coefficient over the shorter length, which a gain or a constant offset leaves
// unchanged. Empty input gives a NaN, which fails the callers' EXPECT_GT.
double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  double ma = 0, mb = 0;
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) ma += a[i], mb += b[i];
  ma /= n, mb /= n;
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  return ab / std::sqrt(aa * bb);
}

// The standard IMA decoder as Python's audioop implements it, block by block: the
// header's predictor, then the codes (audioop takes the high nibble first, WAVE the low).
const char* kAudioopIma = R"(
import struct, sys, warnings
warnings.simplefilter('ignore')
import audioop
b = open(sys.stdin.read().strip(), 'rb').read()
i = 12
while True:
    cid, size = b[i:i+4], struct.unpack('<I', b[i+4:i+8])[0]
    if cid == b'fmt ': align = struct.unpack('<H', b[i+20:i+22])[0]
    if cid == b'data':
        data = b[i+8:i+8+size]
        break
    i += 8 + size + (size & 1)
out = []
for at in range(0, len(data), align):
    block = data[at:at+align]
    if len(block) < 4: break
    predictor = struct.unpack('<h', block[:2])[0]
    codes = bytes(((x & 15) << 4) | (x >> 4) for x in block[4:])
    pcm, _ = audioop.adpcm2lin(codes, 2, (predictor, min(block[2], 88)))
    out += [predictor] + list(struct.unpack('<%dh' % (len(pcm) // 2), pcm))
print(' '.join(map(str, out)))
)";

// ffmpeg's IMA decoder computes each difference by multiplication, not the standard's
// sums of shifted steps, so the two drift apart within a block; Python's audioop is the
// standard's own.
TEST(IMAADPCM, DecodesAnFFmpegFileAsTheStandardDecoderDoes) {
  qmtest::TempDir dir;
  std::string path = dir.file("ima.wav");
  ASSERT_TRUE(RunTool({"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                       "aevalsrc=0.9*sin(440*2*PI*t)*cos(7*2*PI*t):s=11025:d=0.5", "-c:a",
                       "adpcm_ima_wav", path}));
  ASSERT_TRUE(qmtest::RequireTool("python3"));
  std::vector<std::string> lines = qmtest::PythonLines(kAudioopIma, path);
  ASSERT_EQ(lines.size(), 1u);
  std::vector<int> reference;
  std::istringstream numbers(lines[0]);
  for (int v; numbers >> v;) reference.push_back(v * 16);

  LSoundSource source = LWaveFile::OpenSource(path.c_str());
  ASSERT_EQ(source.GetErrorCode(), 0);
  EXPECT_EQ(source.GetSampleRate(), 11025);
  ASSERT_EQ(source.GetEndSample(), int64_t(reference.size()));
  EXPECT_EQ(ReadInPieces(source, source.GetEndSample(), {1000}), reference);

  std::vector<double> ours, theirs;
  for (int v : reference) ours.push_back(v);
  // The 32-bit output holds the 16-bit sample in its upper half, so the shift leaves it times 16,
  // like the reference: 1000 is 65536000 before and 16000 after.
  for (int32_t v : Values<int32_t>(FFmpegDecode(path, "s32le"))) theirs.push_back(v >> 12);
  EXPECT_GT(Correlation(ours, theirs), 0.999);
}

// 1024 bytes are 4 blocks of 505 samples, 2020; 10 bytes more add 1 + 2 * 6 = 13. An alignment of
// 40000 is held to 32768, so a block has 2 * 32768 - 7 = 65529 samples and 65536 bytes make two.
// ImaWave's own samples-per-block field wraps at 16 bits in the last two cases, so the expected
// numbers cannot come from it.
TEST(IMAADPCM, LengthsFollowTheBlockAlign) {
  struct Case {
    uint16_t blockAlign;
    uint32_t dataSize;
    int samplesPerBlock;
    int64_t end;
  } cases[] = {
      {256, 1024, 505, 2020},
      {256, 1034, 505, 2033},  // a last block of 10 bytes holds 13 samples
      {256, 1027, 505, 2020},  // 3 bytes are no block
      {2, 8, 1, 2},            // held to 4 bytes: the header's sample alone
      {40000, 65536, 65529, 2 * 65529},
  };
  qmtest::TempDir dir;
  std::string path = dir.file("ima.wav");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blockAlign);
    // Just 16 bytes of data are written, so the length has to come from the size that the header
    // claims.
    ASSERT_TRUE(qmtest::WriteFile(path, ImaWave(c.blockAlign, std::string(16, '\0'), c.dataSize)));
    LSoundSource source = LWaveFile::OpenSource(path.c_str());
    auto* ima = dynamic_cast<LIMASoundSource*>(source.Get());
    ASSERT_NE(ima, nullptr);
    EXPECT_EQ(ima->GetSamplesPerBlock(), c.samplesPerBlock);
    EXPECT_EQ(source.GetEndSample(), c.end);
    EXPECT_EQ(source.GetChannels(), 1);
  }
}

TEST(IMAADPCM, ReadsAndSeeksLikeOneLinearRead) {
  qmtest::TempDir dir;
  std::string path = dir.file("ima.wav");
  std::string data = ImaBlocks(4, 256);
  ASSERT_TRUE(qmtest::WriteFile(path, ImaWave(256, data, uint32_t(data.size()))));
  LSoundSource source = LWaveFile::OpenSource(path.c_str());
  ASSERT_EQ(source.GetEndSample(), 2020);
  std::vector<int> linear = Read(source, 2020);
  // The first sample of a block is its header's predictor, so these values show that decoding
  // starts afresh every 505 samples.
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(linear[size_t(505 * k)], (1000 * k - 3000) * 16) << "block " << k;

  source.SeekSample(0);
  EXPECT_EQ(ReadInPieces(source, 2020, {3, 3, 1, 600, 7}), linear);
  // Frame 600 is frame 95 of the second block, and its value depends on the codes before it in
  // that block.
  source.SeekSample(600);
  std::vector<int> expected(linear.begin() + 600, linear.begin() + 610);
  EXPECT_EQ(Read(source, 10), expected);
  source.SeekSample(-2);
  expected.assign({0, 0, linear[0], linear[1]});
  EXPECT_EQ(Read(source, 4), expected);
  source.SeekSample(2018);
  expected.assign({linear[2018], linear[2019], 0, 0});
  EXPECT_EQ(Read(source, 4), expected);
}

// A data chunk longer than the file: what the file lacks is silence, never stale codes.
TEST(IMAADPCM, SamplesBeyondTheFileAreSilent) {
  qmtest::TempDir dir;
  std::string whole = dir.file("whole.wav"), cut = dir.file("cut.wav");
  std::string data = ImaBlocks(4, 256);
  ASSERT_TRUE(qmtest::WriteFile(whole, ImaWave(256, data, uint32_t(data.size()))));
  ASSERT_TRUE(
      qmtest::WriteFile(cut, ImaWave(256, data.substr(0, 256 + 100), uint32_t(data.size()))));
  LSoundSource full = LWaveFile::OpenSource(whole.c_str());
  LSoundSource part = LWaveFile::OpenSource(cut.c_str());
  ASSERT_EQ(part.GetEndSample(), 2020);
  std::vector<int> a = Read(full, 2020), b = Read(part, 2020);
  // The first block whole, then 100 bytes of the second: its header's sample and two for each of
  // 96 code bytes, 698 in all. The other 1322 must be zero.
  size_t present = 505 + 1 + 2 * 96;
  EXPECT_TRUE(std::equal(b.begin(), b.begin() + present, a.begin()));
  EXPECT_EQ(std::count(b.begin() + present, b.end(), 0), ptrdiff_t(b.size() - present));
}

TEST(DialogicADPCM, MatchesSoxsDecodeOfASoxFile) {
  qmtest::TempDir dir;
  std::string path = dir.file("tone.vox");
  ASSERT_TRUE(RunTool({"sox", "-n", "-r", "8000", "-c", "1", path, "synth", "0.5", "sine", "300",
                       "sine", "1200", "remix", "1,2", "vol", "0.4"}));
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  qmtest::ToolResult r =
      qmtest::RunTool({"sox", "-t", "vox", "-r", "8000", path, "-t", "s16", "-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<double> theirs;
  for (int16_t v : Values<int16_t>(r.out)) theirs.push_back(v);

  LSoundSource source = LRawFile::OpenSourceADPCM(path.c_str(), 8000, 2);
  ASSERT_EQ(source.GetErrorCode(), 0);
  EXPECT_EQ(source.GetChannels(), 1);
  EXPECT_EQ(source.GetSampleRate(), 8000);
  ASSERT_EQ(source.GetEndSample(), int64_t(2 * qmtest::ReadFile(path).size()));
  std::vector<double> ours;
  for (int v : Read(source, int(source.GetEndSample()))) ours.push_back(v);
  // Our decoder's value leaks by a 64th at each code where sox's does not.
  EXPECT_GT(Correlation(ours, theirs), 0.99);
}

TEST(DialogicADPCM, RisingCodesLevelOffAndReadsOfAnySizeAgree) {
  qmtest::TempDir dir;
  std::string zeros = dir.file("zeros.vox");
  ASSERT_TRUE(qmtest::WriteFile(zeros, std::string(1000, '\0')));
  LSoundSource source = LRawFile::OpenSourceADPCM(zeros.c_str(), 8000, 1);
  ASSERT_EQ(source.GetEndSample(), 2000);
  std::vector<int> values = Read(source, 2010);
  // The first zero code gives 256. As the value also loses a 64th of itself at each code, it
  // climbs until loss and gain are equal: 16384 / 64 = 256.
  EXPECT_EQ(values[0], 256);
  EXPECT_TRUE(std::is_sorted(values.begin(), values.begin() + 2000));
  EXPECT_EQ(values[1999], 16384);
  EXPECT_EQ(std::count(values.begin() + 2000, values.end(), 0), 10);

  std::string noise = dir.file("noise.vox");
  ASSERT_TRUE(qmtest::WriteFile(noise, qmtest::RandomBytes(25000, 3)));
  // Opens the file anew on each call, so every decode starts at the first code. Odd piece sizes
  // make later reads begin at the second code of a byte.
  auto decode = [&](std::vector<int> pieces) {
    return ReadInPieces(LRawFile::OpenSourceADPCM(noise.c_str(), 8000, 1), 50000, pieces);
  };
  std::vector<int> once = decode({50000});  // far beyond one 8 KB piece of input
  EXPECT_EQ(decode({3, 3}), once);
  EXPECT_EQ(decode({1, 16384, 7}), once);
  EXPECT_EQ(LRawFile::OpenSourceADPCM(dir.file("missing.vox").c_str(), 8000, 1).GetErrorCode(),
            kLSoundErrorUnreadable);
}

}  // namespace
