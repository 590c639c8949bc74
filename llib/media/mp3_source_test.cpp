#include "llib/media/mp3_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "llib/gen/cpu_features.h"
#include "llib/media/gen_source_open.h"
#include "llib/media/mp3_shared_data.h"
#include "llib/media/sound_readers.h"
#include "llib/media/wave_file.h"
#include "llib/media/wave_test_support.h"
#include "llib/unix/process_interface_void.h"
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
  static std::string Path(const std::string& name) { return dir_->file(name + ".mp3"); }
  static void Tool(const std::vector<std::string>& argv) {
    qmtest::ToolResult r = qmtest::RunTool(argv);
    ASSERT_EQ(r.exitCode, 0) << argv[0] << ": " << r.err;
  }
  // lame's encoding of a signal.
  static std::string Lame(const std::string& name, const std::string& signal, const std::vector<std::string>& args) {
    std::string path = Path(name);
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
    if (t == 4 || t == 14) continue;
    EXPECT_GT(tables.pairs[t], 0) << "Huffman table " << t << " was never met";
  }
  EXPECT_GT(tables.quadruples[0], 0) << "count1 table A was never met";
  EXPECT_GT(tables.quadruples[1], 0) << "count1 table B was never met";
  for (int type = 0; type < 4; ++type) EXPECT_GT(blocks.types[type], 0) << "block type " << type;
}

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

// Reads from the position until the source's end, which an estimated length may move.
std::vector<int> ReadToEnd(LMP3Source& source) {
  std::vector<int> out;
  std::vector<int> chunk(4096 * size_t(source.GetChannels()));
  while (source.GetPositionSample() < source.GetEndSample()) {
    const int frames = int(std::min<int64_t>(4096, source.GetEndSample() - source.GetPositionSample()));
    source.Read(chunk.data(), frames);
    out.insert(out.end(), chunk.begin(), chunk.begin() + frames * source.GetChannels());
  }
  return out;
}

TEST_F(MP3Source, RepositioningGivesWhatReadingFromTheStartGives) {
  const std::string files[] = {Lame("seek_cbr", "bursts", {"-b", "160"}), Lame("seek_vbr", "chord", {"-V2"}),
                               Lame("seek_vbr_untagged", "chirp", {"-V2", "-t"})};
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    LMP3Source linearSource(path.c_str(), false, true);
    ASSERT_EQ(linearSource.GetErrorCode(), 0);
    const std::vector<int> linear = ReadToEnd(linearSource);
    const int64_t end = linearSource.GetEndSample();
    ASSERT_EQ(int64_t(linear.size()), end * 2);
    LMP3Source source(path.c_str(), false, true);
    std::mt19937 random(5);
    std::vector<int64_t> targets = {end - 1, 0, 1, 1151, 1152, 23 * 1152 + 7, end - 1152, end - 2000};
    for (int i = 0; i < 40; ++i) targets.push_back(int64_t(random() % uint64_t(end)));
    for (int64_t p : targets) {
      source.Seek(p);
      ASSERT_EQ(source.GetPositionSample(), p);
      const int n = int(std::min<int64_t>(1500, end - p));
      std::vector<int> got(size_t(n) * 2);
      source.Read(got.data(), n);
      ASSERT_TRUE(std::equal(got.begin(), got.end(), linear.begin() + p * 2)) << "at " << p;
      EXPECT_EQ(source.GetPositionSample(), p + n);
    }
    // Beyond the end: silence, and the position moves on.
    source.Seek(end - 100);
    std::vector<int> tail(300 * 2, 1);
    source.Read(tail.data(), 300);
    EXPECT_TRUE(std::equal(tail.begin(), tail.begin() + 200, linear.end() - 200));
    EXPECT_TRUE(std::all_of(tail.begin() + 200, tail.end(), [](int v) { return v == 0; }));
    EXPECT_EQ(source.GetPositionSample(), end + 200);
    source.Seek(end + 5000);
    source.Read(tail.data(), 300);
    EXPECT_TRUE(std::all_of(tail.begin(), tail.end(), [](int v) { return v == 0; }));
    EXPECT_EQ(source.GetPositionSample(), end + 5300);
    // Before the start: silence up to position 0, even before the first frame's samples.
    for (int64_t before : {int64_t(-300), int64_t(-5000)}) {
      source.Seek(before);
      std::vector<int> head(size_t(-before + 500) * 2, 1);
      source.Read(head.data(), int(-before + 500));
      EXPECT_TRUE(std::all_of(head.begin(), head.begin() - before * 2, [](int v) { return v == 0; })) << before;
      EXPECT_TRUE(std::equal(head.begin() - before * 2, head.end(), linear.begin())) << before;
    }
  }
}

// Writes count bits of value at bit `at` of bytes, most significant first.
void SetBits(std::string& bytes, size_t at, int count, uint32_t value) {
  for (int i = 0; i < count; ++i) {
    const size_t bit = at + size_t(i);
    const unsigned char mask = (unsigned char)(0x80 >> (bit % 8));
    unsigned char& b = reinterpret_cast<unsigned char&>(bytes[bit / 8]);
    b = (value >> (count - 1 - i)) & 1 ? (unsigned char)(b | mask) : (unsigned char)(b & ~mask);
  }
}

// Does `part` appear in `whole` at a whole number of frames from `at` (up to 3 either way)?
bool FoundNear(const std::vector<int>& whole, const std::vector<int>& part, int64_t at) {
  for (int64_t shift = -3; shift <= 3; ++shift) {
    const int64_t from = (at + shift * 1152) * 2;
    if (from >= 0 && from + int64_t(part.size()) <= int64_t(whole.size()) &&
        std::equal(part.begin(), part.end(), whole.begin() + from))
      return true;
  }
  return false;
}

TEST_F(MP3Source, DamagedStreamsDecodeWhatIsLeft) {
  // MPEG-1 stereo without CRC: the side information is the 32 bytes after each header.
  const std::string path = Lame("damage", "bursts", {"-b", "128", "-m", "s"});
  const std::string clean = qmtest::ReadFile(path);
  const std::vector<int64_t> frames = FrameOffsets(path);
  ASSERT_GT(frames.size(), 50u);
  LMP3Source cleanSource(path.c_str(), false, true);
  const std::vector<int> reference = ReadAll(cleanSource);
  const size_t f = size_t(frames[20]);  // the damaged frame's header
  const size_t side = (f + 4) * 8;      // its side information, in bits
  struct Case {
    const char* name;
    std::string bytes;
    bool aligned;  // later frames keep their places
  };
  std::vector<Case> cases;
  auto edit = [&](const char* name, bool aligned, auto change) {
    std::string bytes = clean;
    change(bytes);
    cases.push_back({name, bytes, aligned});
  };
  edit("no header", false, [&](std::string& b) { b.replace(f, 4, 4, '\0'); });
  edit("another sample rate", false, [&](std::string& b) { SetBits(b, f * 8 + 20, 2, 1); });
  edit("reservoir too far back", true, [&](std::string& b) { SetBits(b, side, 9, 511); });
  edit("big_values over 288", true, [&](std::string& b) {
    for (size_t g = 0; g < 4; ++g) SetBits(b, side + 20 + 12 + g * 59, 9, 511);
  });
  edit("part2_3 beyond the reservoir", true, [&](std::string& b) {
    for (size_t g = 0; g < 4; ++g) SetBits(b, side + 20 + g * 59, 12, 4095);
  });
  edit("noise for main data", true, [&](std::string& b) {
    std::mt19937 random(3);
    for (size_t i = f + 36; i < size_t(frames[21]); ++i) b[i] = char(random());
  });
  edit("cut in a frame", true, [&](std::string& b) { b.resize(size_t(frames[45]) + 100); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string damaged = dir_->file("damaged.mp3");
    ASSERT_TRUE(qmtest::WriteFile(damaged, c.bytes));
    LMP3Source source(damaged.c_str(), false, true);
    ASSERT_EQ(source.GetErrorCode(), 0);
    const std::vector<int> got = ReadAll(source);
    // Frames 30 to 40 decode as before (frame k holds decoded samples from 1152k, our
    // position 0 being decoded sample 1105).
    const int64_t from = 30 * 1152 - 1105, length = 10 * 1152;
    ASSERT_GE(int64_t(got.size()), (from + length) * 2);
    const std::vector<int> part(got.begin() + from * 2, got.begin() + (from + length) * 2);
    if (c.aligned)
      EXPECT_TRUE(std::equal(part.begin(), part.end(), reference.begin() + from * 2));
    else
      EXPECT_TRUE(FoundNear(reference, part, from));
  }
}

TEST_F(MP3Source, SamplesGoBeyondFullScaleUnclippedUpToFourTimesIt) {
  // A full-scale square wave overshoots; a granule whose global gain is raised to 255
  // would leave the int range but is held at the source's declared largest magnitude.
  std::string square = dir_->file("square.wav");
  Tool({"sox", "-R", "-n", "-r", "44100", "-b", "16", "-c", "2", square, "synth", "1", "square", "220", "gain", "-n"});
  const std::string path = Lame("square", "square", {"-b", "128", "-m", "s"});
  LMP3Source source(path.c_str(), false, true);
  ASSERT_EQ(source.GetMaxSample(), 0x200000);
  std::vector<int> samples = ReadAll(source);
  int peak = 0;
  for (int v : samples) peak = std::max(peak, std::abs(v));
  EXPECT_GT(peak, kLSoundFullScale);
  EXPECT_LT(peak, kLSoundFullScale * 2);

  std::string bytes = qmtest::ReadFile(path);
  for (int64_t at : FrameOffsets(path)) SetBits(bytes, (size_t(at) + 4) * 8 + 20 + 12 + 9, 8, 255);
  std::string loud = dir_->file("loud.mp3");
  ASSERT_TRUE(qmtest::WriteFile(loud, bytes));
  LMP3Source crafted(loud.c_str(), false, true);
  samples = ReadAll(crafted);
  peak = 0;
  for (int v : samples) peak = std::max(peak, std::abs(v));
  EXPECT_EQ(peak, 0x200000);
}

class Recording : public LProcessInterfaceVoid {};

// The readers installed for a test, taken out again however it ends.
struct InstalledReaders {
  InstalledReaders() { LInstallSoundReaders(); }
  ~InstalledReaders() { wavetest::RemoveSoundReaders(); }
};

TEST_F(MP3Source, OpensThroughTheOpenerOfSoundFilesAndFromWaveFiles) {
  InstalledReaders readers;
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  auto open = [](const std::string& path, LSoundSource& source) {
    Recording progress;
    LGenSourceOpenInterfaceProcess wrapper(progress, false);
    return ProcessGenSourceOpenSource(source, path.c_str(), wrapper, true, "");
  };
  auto ours = [](const LSoundSource& source) { return dynamic_cast<LMP3Source*>(source.Get()) != nullptr; };
  // The same frames in a WAVE file (tag 0x55) and, without a tag frame, in an MP3 file.
  const std::string wave = dir_->file("mp3.wav"), bare = dir_->file("bare.mp3");
  Tool({"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", In("chord"), "-c:a", "libmp3lame", "-b:a", "128k", "-f",
        "wav", wave});
  Tool({"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", wave, "-c:a", "copy", "-write_xing", "0", "-id3v2_version",
        "0", "-f", "mp3", bare});
  EXPECT_EQ(wavetest::Probe(wave)["codec_tag"], "0x0055");
  const std::string named = dir_->file("named.wav");
  ASSERT_TRUE(qmtest::WriteFile(named, qmtest::ReadFile(Lame("named", "chord", {"-V5"}))));

  LSoundSource mp3, inWave, asWave, direct;
  ASSERT_EQ(open(bare, mp3), kLProcessCompleted);
  EXPECT_TRUE(ours(mp3));
  const std::vector<int> expected = wavetest::Read(mp3, int(mp3.GetEndSample()));
  inWave = LWaveFile::OpenSource(wave.c_str());
  ASSERT_TRUE(ours(inWave));
  EXPECT_EQ(inWave.GetEndSample(), mp3.GetEndSample());
  EXPECT_EQ(wavetest::Read(inWave, int(mp3.GetEndSample())), expected);
  ASSERT_EQ(open(wave, asWave), kLProcessCompleted);
  EXPECT_TRUE(ours(asWave));
  ASSERT_EQ(open(named, direct), kLProcessCompleted);
  EXPECT_TRUE(ours(direct));
  LMP3Source lame(Path("named").c_str(), false, true);
  EXPECT_EQ(direct.GetEndSample(), lame.GetEndSample());

  // What ours refuses reaches the library decoders: Layer II named ".mp3", and a WAVE
  // file whose tag says MP3 about data that are none.
  const std::string layer2 = dir_->file("layer2.mp3");
  Tool({"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", In("chord"), "-c:a", "mp2", "-f", "mp2", layer2});
  LSoundSource refused;
  ASSERT_EQ(open(layer2, refused), kLProcessCompleted);
  EXPECT_FALSE(ours(refused));
  EXPECT_GT(refused.GetEndSample(), 60000);
  std::string notMp3 = qmtest::ReadFile(wave);
  const size_t data = notMp3.find("data") + 8;
  std::fill(notMp3.begin() + data, notMp3.end(), '\x11');
  const std::string fake = dir_->file("fake.wav");
  ASSERT_TRUE(qmtest::WriteFile(fake, notMp3));
  EXPECT_EQ(LWaveFile::OpenSource(fake.c_str()).GetErrorCode(), kLSoundErrorNeedsDecoder);
  EXPECT_EQ(LMP3File::OpenSource(dir_->file("missing.mp3").c_str(), false).GetErrorCode(), kLSoundErrorUnreadable);
  EXPECT_EQ(LMP3File::OpenSource(layer2.c_str(), false).GetErrorCode(), kLSoundErrorBadFormat);
}

TEST_F(MP3Source, ThreadsDecodingAtOnceShareTablesBuiltOnce) {
  // Run alone, the first use of the process-wide tables is here, from four threads.
  const std::string path = Lame("threads", "bursts", {"-b", "96"});
  std::vector<std::vector<int>> decoded(4);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < decoded.size(); ++i)
    threads.emplace_back([&, i] {
      LMP3Source source(path.c_str(), false, true);
      decoded[i] = ReadAll(source);
    });
  for (std::thread& t : threads) t.join();
  ASSERT_FALSE(decoded[0].empty());
  for (const std::vector<int>& d : decoded) EXPECT_EQ(d, decoded[0]);
}

}  // namespace
