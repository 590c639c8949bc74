#include "llib/media/mp3_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "llib/gen/cpu_features.h"
#include "llib/media/mp3_shared_data.h"
#include "testsupport/test_support.h"

namespace {

// Signals made once for the binary by sox (repeatable: no dither), 1.5 s of 44.1 kHz
// stereo each, for lame to encode: a chirp up on the left and down on the right, bursts
// of white noise (sharp attacks, so short blocks), a plucked chord with other voices on
// each side, and the same noise on both sides (nothing in the side channel).
class MP3Source : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<qmtest::TempDir>();
    ASSERT_TRUE(qmtest::RequireTool("sox") && qmtest::RequireTool("lame") && qmtest::RequireTool("mpg123"));
    const std::vector<std::string> stereo = {"sox", "-R", "-n", "-r", "44100", "-b", "16", "-c", "2"};
    Sox(stereo, "chirp", {"synth", "1.5", "sine", "40/16000", "sine", "16000/40", "gain", "-4"});
    Sox(stereo, "bursts", {"synth", "1.5", "whitenoise", "synth", "square", "amod", "5", "gain", "-6"});
    Sox({"sox", "-R", "-c", "3", "-r", "44100", "-n", "-b", "16", "-c", "2"}, "chord",
        {"synth", "1.5", "pluck", "C3", "pluck", "E4", "pluck", "G4", "remix", "1,2", "2,3", "gain", "-3"});
    Sox({"sox", "-R", "-n", "-r", "44100", "-b", "16"}, "centre",
        {"synth", "1.5", "pinknoise", "tremolo", "2", "60", "gain", "-6", "remix", "1", "1"});
  }
  static void TearDownTestSuite() { dir_.reset(); }

  static void Sox(std::vector<std::string> argv, const std::string& name, const std::vector<std::string>& effects) {
    argv.push_back(In(name));
    argv.insert(argv.end(), effects.begin(), effects.end());
    Tool(argv);
  }
  static std::string In(const std::string& name) { return dir_->file(name + ".wav"); }
  static void Tool(const std::vector<std::string>& argv) {
    qmtest::ToolResult r = qmtest::RunTool(argv);
    ASSERT_EQ(r.exitCode, 0) << argv[0] << ": " << r.err;
  }
  // lame's encoding of a signal.
  static std::string Lame(const std::string& name, const std::string& signal, const std::vector<std::string>& args) {
    std::string path = dir_->file(name + ".mp3");
    std::vector<std::string> argv = {"lame", "--quiet"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(In(signal));
    argv.push_back(path);
    Tool(argv);
    return path;
  }

  static std::unique_ptr<qmtest::TempDir> dir_;
};
std::unique_ptr<qmtest::TempDir> MP3Source::dir_;

// mpg123's decode in floats of full scale 1.
std::vector<float> Mpg123(const std::string& path, bool gapless) {
  qmtest::ToolResult r =
      qmtest::RunTool({"mpg123", "-q", gapless ? "--gapless" : "--no-gapless", "-e", "f32", "-s", path});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<float> out(r.out.size() / 4);
  std::memcpy(out.data(), r.out.data(), out.size() * 4);
  return out;
}

std::vector<int> ReadAll(LMP3Source& source) {
  std::vector<int> out(size_t(source.GetEndSample()) * source.GetChannels());
  source.Read(out.data(), int(source.GetEndSample()));
  return out;
}

// Ours (20-bit) against mpg123's decode of every frame, whose sample `shift` is our
// position 0: the largest difference in 16-bit steps and the SNR in dB. Beyond mpg123's
// last sample ours must be silence.
struct Match {
  double worst = 0, snr = 0;
  bool Good() const { return worst <= 1.0 || snr >= 90.0; }
};
Match Compare(const std::vector<int>& ours, const std::vector<float>& whole, size_t shift) {
  Match m;
  double signal = 0, noise = 0;
  for (size_t i = 0; i < ours.size(); ++i) {
    const double reference = shift + i < whole.size() ? whole[shift + i] : 0.0;
    const double d = ours[i] / double(kLSoundFullScale) - reference;
    signal += reference * reference;
    noise += d * d;
    m.worst = std::max(m.worst, std::fabs(d) * 32768);
  }
  m.snr = noise > 0 ? 10 * std::log10(signal / noise) : 999;
  return m;
}

// Block types of every granule of a file, from its side information.
struct BlockUse {
  int types[4] = {};
};
void CountBlocks(const std::string& path, BlockUse& use) {
  LMP3Stream stream;
  ASSERT_EQ(stream.Open(path.c_str(), false, true), 0);
  LMP3SharedData data;
  stream.MoveToFrame(0);
  while (stream.DecodeHeader()) {
    data.header = stream.GetCurrentHeader();
    LMP3DecodeSideInformation(data, stream.GetFile());
    for (int gr = 0; gr < (data.header.version == 0 ? 2 : 1); ++gr)
      for (int ch = 0; ch < (data.header.IsSingleChannel() ? 1 : 2); ++ch) {
        ++use.types[data.sideInfo.granules[gr][ch].block_type & 3];
      }
    stream.GetFile().SetPosition(stream.GetNextFrameOffset());
  }
}

struct Encoding {
  const char* name;
  const char* signal;
  std::vector<std::string> args;
  int sampleRate, channels;
};

// MPEG-1, 2 and 2.5 at each of their rates; constant bit rates from 8 to 320 kbit/s,
// variable and average ones; stereo, joint, forced mid/side, dual channel and mono; CRCs.
const std::vector<Encoding>& Matrix() {
  static const std::vector<Encoding> matrix = {
      {"cbr320_44_stereo", "chirp", {"-b", "320", "-m", "s"}, 44100, 2},
      {"cbr320_44_bursts", "bursts", {"-b", "320", "-m", "j"}, 44100, 2},
      {"cbr128_44_joint", "chord", {"-b", "128", "-m", "j"}, 44100, 2},
      {"cbr256_48_forced_ms", "bursts", {"-b", "256", "-m", "f", "--resample", "48"}, 48000, 2},
      {"cbr32_32_mono", "chord", {"-b", "32", "-m", "m", "--resample", "32"}, 32000, 1},
      {"cbr192_32_dual_crc", "chirp", {"-b", "192", "-m", "d", "-p", "--resample", "32"}, 32000, 2},
      {"v0_44", "bursts", {"-V0"}, 44100, 2},
      {"v5_48", "chord", {"-V5", "--resample", "48"}, 48000, 2},
      {"v9_22_mono", "chirp", {"-V9", "-m", "m"}, 22050, 1},
      {"abr160_44", "chirp", {"--abr", "160"}, 44100, 2},
      {"cbr160_24", "chirp", {"-b", "160", "--resample", "24"}, 24000, 2},
      {"cbr8_16_mono", "chord", {"-b", "8", "-m", "m", "--resample", "16"}, 16000, 1},
      {"cbr64_22_joint_crc", "bursts", {"-b", "64", "-m", "j", "-p", "--resample", "22.05"}, 22050, 2},
      {"v2_22", "chord", {"-V2", "--resample", "22.05"}, 22050, 2},
      {"cbr144_16_dual", "bursts", {"-b", "144", "-m", "d", "--resample", "16"}, 16000, 2},
      {"cbr8_8_mono", "chirp", {"-b", "8", "-m", "m", "--resample", "8"}, 8000, 1},
      {"cbr64_8_stereo", "bursts", {"-b", "64", "-m", "s", "--resample", "8"}, 8000, 2},
      {"v4_11", "chord", {"-V4", "--resample", "11.025"}, 11025, 2},
      {"cbr160_12_crc", "chirp", {"-b", "160", "-p", "--resample", "12"}, 12000, 2},
      {"abr48_12", "bursts", {"--abr", "48", "--resample", "12"}, 12000, 2},
  };
  return matrix;
}

TEST_F(MP3Source, EveryEncodingDecodesAsMpg123DecodesItWithTheGaplessLength) {
  LMP3HuffmanTableUse tables;
  BlockUse blocks;
  const bool sse = gbOptCPUSupportSSE, sse2 = gbOptCPUSupportSSE2;
  for (const Encoding& e : Matrix()) {
    SCOPED_TRACE(e.name);
    std::string path = Lame(e.name, e.signal, e.args);
    CountBlocks(path, blocks);
    // Without a LAME tag mpg123 trims nothing, not even the decoder's delay.
    LMP3Stream stream;
    ASSERT_EQ(stream.Open(path.c_str(), false, true), 0);
    const size_t shift = size_t(stream.ToDecodedSample(0)) * e.channels;
    const int64_t gaplessLength = int64_t(Mpg123(path, true).size()) / e.channels;
    std::vector<float> whole = Mpg123(path, false);
    // The vector paths and the scalar ones.
    for (int pass = 0; pass < 2; ++pass) {
      gbOptCPUSupportSSE = pass == 0 && sse;
      gbOptCPUSupportSSE2 = pass == 0 && sse2;
      LMP3Source source(path.c_str(), false, true);
      ASSERT_EQ(source.GetErrorCode(), 0);
      EXPECT_EQ(source.GetSampleRate(), e.sampleRate);
      EXPECT_EQ(source.GetChannels(), e.channels);
      EXPECT_EQ(source.GetEndSample(), gaplessLength);
      if (pass == 0) {
        // Counted from the start: the frames decoded at open are decoded again.
        source.CountTables(&tables);
        source.Seek(source.GetEndSample());
        source.Seek(0);
      }
      Match m = Compare(ReadAll(source), whole, shift);
      EXPECT_TRUE(m.Good()) << "worst " << m.worst << " LSB, SNR " << m.snr << " dB, pass " << pass;
    }
  }
  gbOptCPUSupportSSE = sse;
  gbOptCPUSupportSSE2 = sse2;
  // Every table was read (4 and 14 have no codes), and every kind of block but mixed
  // ones, which lame never writes.
  for (int t = 0; t < 32; ++t) {
    if (t != 4 && t != 14) EXPECT_GT(tables.pairs[t], 0) << "Huffman table " << t << " was never met";
  }
  EXPECT_GT(tables.quadruples[0], 0) << "count1 table A was never met";
  EXPECT_GT(tables.quadruples[1], 0) << "count1 table B was never met";
  for (int type = 0; type < 4; ++type) EXPECT_GT(blocks.types[type], 0) << "block type " << type;
}

}  // namespace

namespace {

// Every frame's header offset.
std::vector<int64_t> FrameOffsets(const std::string& path) {
  std::vector<int64_t> offsets;
  LMP3Stream stream;
  EXPECT_EQ(stream.Open(path.c_str(), false, false), 0);
  stream.MoveToFrame(0);
  while (stream.DecodeHeader()) {
    offsets.push_back(stream.GetFrameOffset());
    stream.GetFile().SetPosition(stream.GetNextFrameOffset());
  }
  return offsets;
}

// FFmpeg's decode in floats of full scale 1 (LAME's delay and padding trimmed).
std::vector<float> FFmpeg(const std::string& path) {
  qmtest::ToolResult r = qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "f32le", "-"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<float> out(r.out.size() / 4);
  std::memcpy(out.data(), r.out.data(), out.size() * 4);
  return out;
}

TEST_F(MP3Source, IntensityStereoDecodesAsTheOtherDecodersDecodeIt) {
  // No encoder here writes intensity stereo, so frames of lame's are marked as such:
  // left-right frames whose right channel is silent above 3 kHz as intensity only, and
  // mid/side frames of a signal without a side channel as intensity with mid/side. Above
  // the right channel's last sound its scalefactors are the intensity positions, in long
  // and short blocks. mpg123 treats intensity with mid/side its own way; FFmpeg decodes
  // both as we do.
  std::string left = dir_->file("left.wav"), right = dir_->file("right.wav");
  Tool({"sox", "-R", "-n", "-r", "44100", "-b", "16", left, "synth", "1.5", "pinknoise", "gain", "-6", "fade", "0",
        "1.5", "0.3"});
  Tool({"sox", "-R", "-n", "-r", "44100", "-b", "16", right, "synth", "1.5", "brownnoise", "sinc", "-3000", "gain",
        "-3", "fade", "0", "1.5", "0.3"});
  Tool({"sox", "-R", "-M", left, right, In("lowright")});
  struct Case {
    const char* name;
    std::string path;
    char modeExtension;
    bool mpg123;
  };
  const Case cases[] = {{"intensity", Lame("left_right", "lowright", {"-b", "160", "-m", "s"}), 1, true},
                        {"intensity_ms", Lame("centre_ms", "centre", {"-b", "128", "-m", "f"}), 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = qmtest::ReadFile(c.path);
    for (int64_t at : FrameOffsets(c.path)) {
      char& mode = bytes[size_t(at) + 3];
      mode = char((mode & 0x0F) | 0x40 | c.modeExtension << 4);  // joint stereo
    }
    std::string path = dir_->file(std::string(c.name) + ".mp3");
    ASSERT_TRUE(qmtest::WriteFile(path, bytes));
    LMP3Source source(path.c_str(), false, true);
    ASSERT_EQ(source.GetErrorCode(), 0);
    ASSERT_EQ(source.GetChannels(), 2);
    std::vector<int> ours = ReadAll(source);
    std::vector<float> reference = c.mpg123 ? Mpg123(path, true) : FFmpeg(path);
    EXPECT_EQ(ours.size(), reference.size());
    Match m = Compare(ours, reference, 0);
    EXPECT_TRUE(m.Good()) << "worst " << m.worst << " LSB, SNR " << m.snr << " dB";
    // The marks matter: the plain file decodes otherwise.
    LMP3Source plain(c.path.c_str(), false, true);
    EXPECT_FALSE(Compare(ReadAll(plain), reference, 0).Good());
  }
}

}  // namespace
