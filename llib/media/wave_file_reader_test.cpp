/*
 * Checks the readers behind LWaveFile in two ways. Files made by ffmpeg or sox are decoded by
 * ffmpeg, brought to the engine's scale by Expected and compared value by value with our own
 * reads; the other tests build RIFF bytes by hand, so that single header fields can be set wrong.
 * In the engine's scale a 16-bit value is multiplied by 16, so 100 reads as 1600. Each test works
 * in its own temporary directory, but the table of format openers is shared by the whole process,
 * and the test that changes it must put it back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "llib/media/raw_file_source.h"
#include "llib/media/wave_file.h"
#include "llib/media/wave_format_openers.h"
#include "llib/media/wave_pcm_source.h"
#include "llib/media/wave_test_support.h"

namespace {

using namespace wavetest;

// The comparison is exact, so the arithmetic has to match the conversion used for each stored
// type. Dropping 12 bits brings 32-bit samples to the engine's scale: a 16-bit 100 is 6553600 in
// 32 bits, and shifted by 12 it is 1600.
enum class Expect {
  kShift,         // ffmpeg's 32-bit samples >> 12
  kShiftRounded,  // the same, rounded to nearest
  kFloat32,       // ffmpeg's float values x 2^19, truncated
  kFloat64,       // ffmpeg's double values x 524272, truncated
};

struct ToolFixture {
  const char* name;
  std::vector<std::string> make;  // "OUT" stands for the file
  Expect expect;
};

// The bar separates the two channels. They differ in pitch, level and phase, so swapped channels
// would show, and both stay below full scale. At 8000 Hz, 0.4 seconds make 3200 frames.
const char* kTone = "aevalsrc=0.8*sin(440*2*PI*t)|0.5*sin(300*2*PI*t+1):s=8000:d=0.4";

// Codec options follow the input, where ffmpeg applies them to the output file. The -y matters
// because the fixtures are written one after another to the same path, and without it ffmpeg would
// refuse to overwrite.
std::vector<std::string> FFmpeg(const char* source, std::vector<std::string> codec) {
  std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-y", "-v",  "error",
                                   "-f",     "lavfi",    "-i", source};
  argv.insert(argv.end(), codec.begin(), codec.end());
  argv.push_back("OUT");
  return argv;
}

// Asks ffmpeg for the sample format nearest to the stored one, so that its own conversion does not
// blur the comparison. The result is interleaved, one value for each channel of a frame.
std::vector<int> Expected(const std::string& path, Expect expect) {
  std::vector<int> out;
  if (expect == Expect::kFloat32) {
    for (float f : Values<float>(FFmpegDecode(path, "f32le"))) out.push_back(int(f * 524288.0f));
  } else if (expect == Expect::kFloat64) {
    // The factor is 32767 x 16, so a double of 1.0 becomes 524272, while the 32-bit float path
    // above takes 1.0 to 524288.
    for (double d : Values<double>(FFmpegDecode(path, "f64le"))) out.push_back(int(d * 524272.0));
  } else {
    // Adding 2048, half of 4096, before the shift rounds to nearest: 6144 becomes 8192 >> 12 = 2,
    // where the plain shift gives 1. The sum is made in 64 bits because a sample near INT32_MAX
    // would overflow.
    for (int32_t v : Values<int32_t>(FFmpegDecode(path, "s32le")))
      out.push_back(expect == Expect::kShiftRounded ? int((int64_t(v) + 2048) >> 12) : v >> 12);
  }
  return out;
}

// Our decode of every fixture equals ffmpeg's, read in pieces of several sizes.
TEST(WaveFileReader, DecodesToolFixturesAsFFmpegDoes) {
  const std::vector<ToolFixture> fixtures = {
      {"PCM 8-bit", FFmpeg(kTone, {"-c:a", "pcm_u8"}), Expect::kShift},
      {"PCM 16-bit stereo", FFmpeg(kTone, {"-c:a", "pcm_s16le"}), Expect::kShift},
      {"PCM 24-bit, extensible", FFmpeg(kTone, {"-c:a", "pcm_s24le"}), Expect::kShift},
      {"PCM 24-bit, plain",
       {"sox", "-n", "-t", "wavpcm", "-r", "8000", "-b", "24", "OUT", "synth", "0.4", "sine",
        "440"},
       Expect::kShift},
      {"PCM 32-bit, extensible", FFmpeg(kTone, {"-c:a", "pcm_s32le"}), Expect::kShiftRounded},
      {"float 32-bit",
       {"sox", "-n", "-r", "8000", "-e", "floating-point", "-b", "32", "OUT", "synth", "0.4",
        "sine", "440"},
       Expect::kFloat32},
      {"float 32-bit, extensible", FFmpeg(kTone, {"-c:a", "pcm_f32le"}), Expect::kFloat32},
      {"float 64-bit",
       {"sox", "-n", "-r", "8000", "-c", "2", "-e", "floating-point", "-b", "64", "OUT", "synth",
        "0.4", "sine", "440", "sine", "500"},
       Expect::kFloat64},
      {"A-law", FFmpeg(kTone, {"-c:a", "pcm_alaw"}), Expect::kShift},
      {"mu-law", FFmpeg(kTone, {"-c:a", "pcm_mulaw"}), Expect::kShift},
  };
  qmtest::TempDir dir;
  for (const ToolFixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.name);
    std::string path = dir.file("fixture.wav");
    // The fixture is const, so the path is put into a copy of its command.
    std::vector<std::string> make = fixture.make;
    for (std::string& a : make)
      if (a == "OUT") a = path;
    ASSERT_TRUE(RunTool(make));
    std::vector<int> expected = Expected(path, fixture.expect);
    // With nothing expected, the loops below would run no reads and the test would pass without
    // checking anything.
    ASSERT_FALSE(expected.empty());

    LSoundSource source = LWaveFile::OpenSource(path.c_str());
    ASSERT_EQ(source.GetErrorCode(), kLSoundErrorNone);
    int channels = source.GetChannels();
    int64_t frames = int64_t(expected.size()) / channels;
    ASSERT_EQ(source.GetEndSample(), frames);
    EXPECT_FALSE(source.IsStreaming());
    // For 3200 frames the first size takes four requests, the last of them running 800 frames past
    // the end, and the second asks for everything at once.
    for (int piece : {1000, 20000}) {
      // Both sizes read through the same source, which the previous round left past its end.
      source.SeekSample(0);
      std::vector<int> ours;
      for (int64_t done = 0; done < frames; done += piece) {
        std::vector<int> part = Read(source, piece);
        ours.insert(ours.end(), part.begin(), part.end());
      }
      // Cuts off the silence that the last request delivered after the data.
      ours.resize(expected.size());
      EXPECT_EQ(ours, expected) << "read in pieces of " << piece;
    }
  }
}

// An error of 0 means that the file must open; for other codes the end and the samples are not
// looked at.
struct Layout {
  const char* name;
  std::string bytes;
  unsigned char error;
  int64_t end;               // when it opens
  std::vector<int> samples;  // the first ones, 16-bit values
};

// Eight values are four stereo frames, or 16 bytes. Objects of one file are initialised in the
// order they stand, so these must come before kData, which is built from them.
const std::vector<int> kSamples = {100, -100, 200, -200, 300, -300, 400, -400};
const std::string kFmt = Chunk("fmt ", FormatPCM16(2, 8000));
const std::string kData = Chunk("data", Samples16(kSamples));

// The layouts of the RIFF structure that must open, and the damaged ones with their codes.
TEST(WaveFileReader, OpensTheRiffLayoutsAndRefusesDamagedOnes) {
  // The end follows the size in the header, at 4 bytes a frame: 16 bytes give 4 frames, a stated
  // 40 gives 10 although only 16 bytes are there, and a stated 0 gives none although samples
  // follow. Among the refusals, code 3 is for structure and impossible values, 5 for codings
  // without a reader and 7 for those that need a decoder.
  const std::vector<Layout> layouts = {
      {"plain", Riff(kFmt + kData), 0, 4, kSamples},
      {"a leading block of 100 bytes", Chunk("junk", std::string(100, 'x')) + Riff(kFmt + kData), 0,
       4, kSamples},
      {"LIST before fmt, fact before data, an odd chunk with its pad byte",
       Riff(Chunk("LIST", std::string(26, 'i')) + kFmt + Chunk("odd ", "abc") +
            Chunk("fact", LE32(4)) + kData),
       0, 4, kSamples},
      {"a data chunk before fmt is passed over", Riff(Chunk("data", "zz") + kFmt + kData), 0, 4,
       kSamples},
      {"fmt of 18 bytes", Riff(Chunk("fmt ", FormatPCM16(2, 8000) + LE16(0)) + kData), 0, 4,
       kSamples},
      {"two data chunks read as one",
       Riff(kFmt + Chunk("data", Samples16({100, -100, 200, -200})) +
            Chunk("data", Samples16({300, -300, 400, -400}))),
       0, 4, kSamples},
      {"a data size of 0", Riff(kFmt + ChunkHeader("data", 0) + Samples16(kSamples)), 0, 0, {}},
      {"a data size beyond the file", Riff(kFmt + ChunkHeader("data", 40) + Samples16(kSamples)), 0,
       10, kSamples},
      {"the highest rate", Riff(Chunk("fmt ", FormatPCM16(2, 196000)) + kData), 0, 4, kSamples},
      {"an empty file", "", 3, 0, {}},
      {"no RIFF header", "RIFX" + LE32(36) + "WAVE" + kFmt + kData, 3, 0, {}},
      {"a leading block too short to pass", Chunk("junk", "ab") + Riff(kFmt + kData), 3, 0, {}},
      {"fmt of 15 bytes",
       Riff(Chunk("fmt ", FormatPCM16(2, 8000).substr(0, 15)) + kData),
       3,
       0,
       {}},
      {"fmt of 8193 bytes",
       Riff(Chunk("fmt ", FormatPCM16(2, 8000) + std::string(8177, '\0')) + kData),
       3,
       0,
       {}},
      {"fmt cut short", Riff(ChunkHeader("fmt ", 16) + "abc"), 3, 0, {}},
      {"no data chunk", Riff(kFmt + Chunk("LIST", "abcd")), 3, 0, {}},
      {"0 channels", Riff(Chunk("fmt ", Format(1, 0, 8000, 2, 16)) + kData), 3, 0, {}},
      {"256 channels", Riff(Chunk("fmt ", Format(1, 256, 8000, 512, 16)) + kData), 3, 0, {}},
      {"a rate of 0", Riff(Chunk("fmt ", FormatPCM16(2, 0)) + kData), 3, 0, {}},
      {"a rate above 196000", Riff(Chunk("fmt ", FormatPCM16(2, 196001)) + kData), 3, 0, {}},
      {"float of 24 bits", Riff(Chunk("fmt ", Format(3, 2, 8000, 6, 24)) + kData), 3, 0, {}},
      {"an unknown tag", Riff(Chunk("fmt ", Format(0x1234, 2, 8000, 4, 16)) + kData), 5, 0, {}},
      {"PCM wider than 32 bits", Riff(Chunk("fmt ", Format(1, 2, 8000, 16, 64)) + kData), 5, 0, {}},
      {"an extensible block of an unknown sub-format",
       Riff(Chunk("fmt ", FormatExtensible(1, 2, 8000, 16, false)) + kData),
       5,
       0,
       {}},
      {"an extensible block too short for its GUID",
       Riff(Chunk("fmt ", FormatExtensible(1, 2, 8000, 16).substr(0, 30)) + kData),
       5,
       0,
       {}},
      {"extensible PCM", Riff(Chunk("fmt ", FormatExtensible(1, 2, 8000, 16)) + kData), 0, 4,
       kSamples},
      {"TrueSpeech", Riff(Chunk("fmt ", Format(0x22, 1, 8000, 32, 1)) + kData), 7, 0, {}},
      {"G.726", Riff(Chunk("fmt ", Format(0x45, 1, 8000, 1, 4)) + kData), 7, 0, {}},
      {"GSM 6.10 before its reader is registered",
       Riff(Chunk("fmt ", Format(0x31, 1, 8000, 65, 0)) + kData),
       7,
       0,
       {}},
      {"MP3 before its reader is registered",
       Riff(Chunk("fmt ", Format(0x55, 1, 8000, 1, 0)) + kData),
       7,
       0,
       {}},
      {"stereo IMA ADPCM", Riff(Chunk("fmt ", Format(0x11, 2, 8000, 512, 4)) + kData), 7, 0, {}},
  };
  qmtest::TempDir dir;
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    std::string path = dir.file("layout.wav");
    ASSERT_TRUE(qmtest::WriteFile(path, layout.bytes));
    LSoundSource source = LWaveFile::OpenSource(path.c_str());
    ASSERT_EQ(source.GetErrorCode(), layout.error);
    if (layout.error) continue;
    EXPECT_EQ(source.GetEndSample(), layout.end);
    EXPECT_FALSE(source.IsStreaming());
    std::vector<int> expected = Engine16(layout.samples);
    // Four stereo frames are eight values. Padding with zeros makes the layout with a data size of
    // 0 expect pure silence.
    expected.resize(8, 0);
    EXPECT_EQ(Read(source, 4), expected);
  }
}

// Looks at the dynamic type of the source, because the data are all zero bytes and their values
// would not tell the readers apart.
TEST(WaveFileReader, ChoosesTheReaderOfTheStoredType) {
  qmtest::TempDir dir;
  std::string path = dir.file("a.wav");
  // The 48 data bytes are a whole number of frames for the sizes used here, from 1 byte up to the
  // 6 of 24-bit stereo and the 8 of a double.
  auto opens = [&](const std::string& format) {
    // The lambda returns a value, and the ASSERT macros work only in functions that return void.
    EXPECT_TRUE(qmtest::WriteFile(
        path, Riff(Chunk("fmt ", format) + Chunk("data", std::string(48, '\0')))));
    return LWaveFile::OpenSource(path.c_str());
  };
  // The unnamed source lives until the end of the full expression, so the pointer from Get is
  // still valid while it is cast and compared.
  EXPECT_NE(dynamic_cast<LSRCPCMFile<LSFLE24>*>(opens(FormatExtensible(1, 2, 8000, 24)).Get()),
            nullptr);
  // This and the next two lines take depths between the sizes: 4, 12 and 25 bits go to the 8-, 16-
  // and 32-bit readers.
  EXPECT_NE(dynamic_cast<LSRCPCMFile<LSFU8>*>(opens(Format(1, 1, 8000, 1, 4)).Get()), nullptr);
  EXPECT_NE(dynamic_cast<LSRCPCMFile<LSF16>*>(opens(Format(1, 1, 8000, 2, 12)).Get()), nullptr);
  EXPECT_NE(dynamic_cast<LSRCPCMFile<LSF32>*>(opens(Format(1, 1, 8000, 4, 25)).Get()), nullptr);
  EXPECT_NE(dynamic_cast<LSRCPCMFile<LSFF64>*>(opens(FormatExtensible(3, 1, 8000, 64)).Get()),
            nullptr);
  EXPECT_NE(
      dynamic_cast<LRawFileDataSoundSource<LSFALAW>*>(opens(FormatExtensible(6, 1, 8000, 8)).Get()),
      nullptr);
  LSoundSource floats = opens(Format(3, 1, 8000, 4, 32));
  EXPECT_NE(dynamic_cast<LSRCPCMFile<LSFF32>*>(floats.Get()), nullptr);
  EXPECT_EQ(floats.GetMaxSample(), 1048744);
  // The highest 16-bit value in the engine's scale: 32767 x 16.
  EXPECT_EQ(opens(FormatPCM16(1, 8000)).GetMaxSample(), 524272);
}

TEST(WaveFileReader, DeliversSilenceOutsideTheDataAndAdvancesByTheWholeRequest) {
  qmtest::TempDir dir;
  std::string path = dir.file("a.wav");
  std::vector<int> values;
  // Even places, the first channel, rise and odd places, the second, fall. The remainder keeps the
  // values within 16 bits although the index runs to 39999.
  for (int i = 0; i < 2 * 20000; ++i) values.push_back(i % 2 ? -(i % 30000) : i % 30000);
  ASSERT_TRUE(qmtest::WriteFile(path, Wave16(2, 8000, values)));
  LSoundSource source = LWaveFile::OpenSource(path.c_str());
  ASSERT_EQ(source.GetEndSample(), 20000);
  std::vector<int> engine = Engine16(values);

  // A start three frames early gives 3 silent frames, 6 values, and then the first 7 real ones, 14
  // values. The position counts the silence too: -3 + 10 = 7.
  source.SeekSample(-3);
  std::vector<int> expected(6, 0);
  expected.insert(expected.end(), engine.begin(), engine.begin() + 14);
  EXPECT_EQ(Read(source, 10), expected);
  EXPECT_EQ(source.GetPositionSample(), 7);

  // One request far above the 8192-frame pieces.
  source.SeekSample(0);
  EXPECT_EQ(Read(source, 20000), engine);

  // Two real frames remain, so 8 of the 10 are silence, and the position still moves by 10 to
  // 20008.
  source.SeekSample(19998);
  expected.assign(engine.end() - 4, engine.end());
  expected.resize(20, 0);
  EXPECT_EQ(Read(source, 10), expected);
  EXPECT_EQ(source.GetPositionSample(), 20008);

  // A seek past the end is kept as asked and not pulled back to frame 20000.
  source.SeekSample(25000);
  EXPECT_EQ(source.GetPositionSample(), 25000);
  EXPECT_EQ(Read(source, 5), std::vector<int>(10, 0));
  EXPECT_EQ(source.GetPositionSample(), 25005);
}

// A header still holding the writer's placeholder: the end follows the file.
TEST(WaveFileReader, APlaceholderSizeMakesTheEndFollowTheFile) {
  qmtest::TempDir dir;
  std::string path = dir.file("growing.wav");
  std::string header = Riff(Chunk("fmt ", FormatPCM16(2, 44100) + LE16(0))).substr(0, 38);
  // Bytes 4 to 7 hold the RIFF size. This value and the data size below are the ones that a sink
  // of ours leaves in the header while it is open.
  header.replace(4, 4, LE32(0xFFFFFFFF));
  std::string bytes =
      header + ChunkHeader("data", 0xFFFFFFD9) + Samples16({1, 2, 3, 4, 5, 6}) + "xy";
  ASSERT_EQ(header.size() + 8, 46u);
  ASSERT_TRUE(qmtest::WriteFile(path, bytes));
  LSoundSource source = LWaveFile::OpenSource(path.c_str());
  ASSERT_EQ(source.GetErrorCode(), 0);
  EXPECT_TRUE(source.IsStreaming());
  // After the 46 header bytes come 12 bytes of samples and 2 stray ones: 14 / 4 gives 3 frames, so
  // the half-written frame is not counted.
  EXPECT_EQ(source.GetEndSample(), int64_t(bytes.size() - 46) / 4);
  // The fourth frame lies past the end and reads as silence; the stray bytes must not show up in
  // it.
  EXPECT_EQ(Read(source, 4), (std::vector<int>{16, 32, 48, 64, 80, 96, 0, 0}));
}

TEST(WaveFileReader, OpensOnlyPlainFiles) {
  qmtest::TempDir dir;
  EXPECT_EQ(LWaveFile::OpenSource(dir.file("missing.wav").c_str()).GetErrorCode(),
            kLSoundErrorUnreadable);
  // POSIX lets a directory be opened for reading, so a successful open alone would not rule it
  // out.
  EXPECT_EQ(LWaveFile::OpenSource(dir.path().c_str()).GetErrorCode(), kLSoundErrorUnreadable);
  // Opening a pipe with no writer would wait for one.
  std::string pipe = dir.file("pipe.wav");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(LWaveFile::OpenSource(pipe.c_str()).GetErrorCode(), kLSoundErrorUnreadable);
}

TEST(WaveFileReader, TheDeletingSourceRemovesItsFileWhenLetGo) {
  qmtest::TempDir dir;
  // One file that opens and one that does not, since the deletion must not depend on success.
  for (const std::string& bytes : {Wave16(1, 8000, {1, 2, 3}), std::string("not a wave file")}) {
    std::string path = dir.file("Temp1.wav");
    ASSERT_TRUE(qmtest::WriteFile(path, bytes));
    LSoundSource source = LWaveFile::OpenSourceDeletingFileWhenClosed(path.c_str());
    // The text is 15 bytes long and the real file has more than 44 bytes of header, so the length
    // tells the two apart.
    EXPECT_EQ(source.GetErrorCode(), bytes.size() > 20 ? 0 : 3);
    LSoundSource copy = source;
    // Both handles share one source, so closing the first must leave the file in place.
    source.Close();
    EXPECT_TRUE(qmtest::ReadFile(path).size() > 0) << "a handle still holds it";
    copy.Close();
    struct stat st;
    EXPECT_NE(stat(path.c_str(), &st), 0);
  }
  // Checks that the wrapper passes on the inner source's rate, channels, length and samples. Four
  // values in stereo are 2 frames.
  std::string path = dir.file("Temp2.wav");
  ASSERT_TRUE(qmtest::WriteFile(path, Wave16(2, 22050, {5, 6, 7, 8})));
  LSoundSource source = LWaveFile::OpenSourceDeletingFileWhenClosed(path.c_str());
  EXPECT_EQ(source.GetSampleRate(), 22050);
  EXPECT_EQ(source.GetChannels(), 2);
  EXPECT_EQ(source.GetEndSample(), 2);
  EXPECT_EQ(Read(source, 2), (std::vector<int>{80, 96, 112, 128}));
}

// The GSM and MP3 readers come in through the table of openers.
TEST(WaveFileReader, HandsRegisteredTagsToTheirOpeners) {
  // The opener is a lambda without captures, so it can report to the test only through statics.
  static LWaveDataInfo seen;
  static int64_t filePosition;
  LWaveSetFormatOpener(0x31, [](const LWaveDataInfo& data) {
    seen = data;
    // The position is taken inside the call because the file object belongs to OpenSource and is
    // gone once that returns. The path may be read later, as its string lives in this test.
    filePosition = data.file->Tell64();
    // OpenSource does not produce this code by itself, so seeing it proves that the opener's
    // result came through unchanged.
    return LSoundSource(kLSoundErrorEncrypted);
  });
  qmtest::TempDir dir;
  std::string path = dir.file("gsm.wav");
  ASSERT_TRUE(qmtest::WriteFile(
      path, Riff(Chunk("fmt ", Format(0x31, 1, 8000, 65, 0) + LE16(2) + LE16(320)) +
                 Chunk("fact", LE32(320)) + Chunk("data", std::string(65, 'g')))));
  EXPECT_EQ(LWaveFile::OpenSource(path.c_str()).GetErrorCode(), kLSoundErrorEncrypted);
  EXPECT_EQ(seen.dataSize, 65u);
  EXPECT_EQ(seen.sampleRate, 8000);
  EXPECT_EQ(seen.blockAlign, 65);
  EXPECT_EQ(std::string(seen.path), path);
  // RIFF header 12, fmt header 8 and body 20, the whole fact chunk 12, data header 8: the opener
  // finds the file at the first data byte, offset 60.
  EXPECT_EQ(filePosition, 12 + 8 + 20 + 12 + 8);
  // Other tests expect GSM to have no opener, so the entry is cleared, and the next line shows
  // that code 7 is back.
  LWaveSetFormatOpener(0x31, nullptr);
  EXPECT_EQ(LWaveFile::OpenSource(path.c_str()).GetErrorCode(), kLSoundErrorNeedsDecoder);
}

}  // namespace
