/*
 * Checks the AIFF and AU readers on files made by sox and ffmpeg, whose samples must match
 * ffmpeg's own decoding, and on files put together byte by byte where a test needs an exact layout
 * or a damaged header. For the latter, Aiff wraps the chunks that AiffChunk builds from BE16 and
 * BE32 fields. Expected samples are in the scale of the sources, from DecodeSound or Engine16.
 */
#include "llib/media/aif_file.h"

#include <gtest/gtest.h>

#include "llib/media/au_file.h"
#include "llib/media/media_test_support.h"
#include "llib/media/wave_test_support.h"
#include "testsupport/test_support.h"

namespace {

using wavetest::LE32;

std::string BE16(uint32_t v) { return {char(v >> 8), char(v)}; }
std::string BE32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// 44100 Hz as an 80-bit extended float.
const std::string kRate44100("\x40\x0E\xAC\x44\0\0\0\0\0\0", 10);

// The size field leaves out the pad byte: the body "odd" is written with size 3 and the chunk
// takes 12 bytes.
std::string AiffChunk(const char* id, const std::string& body) {
  std::string chunk = std::string(id, 4) + BE32(uint32_t(body.size())) + body;
  if (body.size() & 1) chunk += '\0';
  return chunk;
}

// The form's size counts the four letters of the form type besides the chunks.
std::string Aiff(const std::string& chunks) { return "FORM" + BE32(uint32_t(chunks.size() + 4)) + "AIFF" + chunks; }

// Every sample of the whole file as the source reads it.
std::vector<int> ReadAll(const LSoundSource& source) {
  return wavetest::Read(source, int(source.GetEndSample()));
}

// A sox row's argv runs as it stands but for the path. Of an ffmpeg row only the codec option and
// its value are used; the test adds the input and the container format.
struct FixtureRow {
  const char* name;
  std::vector<std::string> tool;  // the argv that makes the file; its last argument is the path
  bool au;
};

// Files of sox and ffmpeg read as ffmpeg decodes them, sample for sample.
TEST(AifAndAuFiles, ReadWhatFFmpegDecodesFromSoxAndFFmpegFiles) {
  qmtest::TempDir dir;
  std::string tone = dir.file("tone.wav");
  ASSERT_TRUE(mediatest::MakeMedia(tone, mediatest::Join({mediatest::Tone(11025, 0.3), {"-ac", "2"}})));
  const std::vector<FixtureRow> rows = {
      {"plain.aiff", {"sox", tone, "-b", "16", "plain.aiff"}, false},
      {"eight.aiff", {"sox", tone, "-b", "8", "eight.aiff"}, false},
      {"s24.aiff", {"ffmpeg", "-c:a", "pcm_s24be", "s24.aiff"}, false},
      {"none.aifc", {"sox", tone, "-b", "16", "-t", "aifc", "none.aifc"}, false},
      {"sowt.aifc", {"ffmpeg", "-c:a", "pcm_s16le", "sowt.aifc"}, false},
      {"fl32.aifc", {"ffmpeg", "-c:a", "pcm_f32be", "fl32.aifc"}, false},
      {"alaw.aifc", {"ffmpeg", "-c:a", "pcm_alaw", "alaw.aifc"}, false},
      {"ulaw.aifc", {"ffmpeg", "-c:a", "pcm_mulaw", "ulaw.aifc"}, false},
      {"ulaw.au", {"sox", tone, "-e", "mu-law", "ulaw.au"}, true},
      {"alaw.au", {"sox", tone, "-e", "a-law", "alaw.au"}, true},
      {"s8.au", {"sox", tone, "-b", "8", "-e", "signed-integer", "s8.au"}, true},
      {"s16.au", {"ffmpeg", "-c:a", "pcm_s16be", "s16.au"}, true},
  };
  for (const FixtureRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::string path = dir.file(row.name);
    std::vector<std::string> argv = row.tool;
    argv.back() = path;
    if (argv[0] == "ffmpeg") {
      ASSERT_TRUE(mediatest::MakeMedia(path, {"-i", tone, argv[1], argv[2], "-f", row.au ? "au" : "aiff"}));
    } else {
      ASSERT_TRUE(wavetest::RunTool(argv));
    }
    LSoundSource source = row.au ? LAuFile::OpenSource(path.c_str()) : LAifFile::OpenSource(path.c_str());
    ASSERT_FALSE(source.Error()) << int(source.GetErrorCode());
    EXPECT_EQ(source.GetSampleRate(), 11025);
    EXPECT_EQ(source.GetChannels(), 2);
    std::vector<int> expected = mediatest::DecodeSound(path);
    std::vector<int> got = ReadAll(source);
    // The loop below indexes both lists by the size of one, so a difference in length must stop
    // the test here.
    ASSERT_EQ(got.size(), expected.size());
    // Float samples: ffmpeg rounds through 32 bits, our reader scales to 20 bits directly.
    int tolerance = std::string(row.name).starts_with("fl32") ? 4 : 0;
    for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], expected[i], tolerance) << "sample " << i;
  }
}

// Keeps three outcomes apart: an intact header with a coding the reader lacks, a damaged or
// foreign header, and a file that cannot be opened. For a coding it lacks, the AIFF reader asks
// for an outside decoder, while the AU reader reports it as unsupported.
TEST(AifAndAuFiles, CodingsAndHeadersTheyRefuse) {
  qmtest::TempDir dir;
  std::string tone = dir.file("tone.wav");
  ASSERT_TRUE(mediatest::MakeMedia(tone, mediatest::Tone(8000, 0.1)));
  std::string ima4 = dir.file("ima4.aifc"), float32 = dir.file("float.au"), riff = dir.file("riff.aiff");
  ASSERT_TRUE(mediatest::MakeMedia(ima4, {"-i", tone, "-c:a", "adpcm_ima_qt", "-f", "aiff"}));
  ASSERT_TRUE(wavetest::RunTool({"sox", tone, "-e", "floating-point", "-b", "32", float32}));
  // A WAVE file under an AIFF name: the content decides, not the extension.
  ASSERT_TRUE(qmtest::WriteFile(riff, qmtest::ReadFile(tone)));
  std::string shortAu = dir.file("short.au"), wrongAu = dir.file("wrong.au");
  ASSERT_TRUE(qmtest::WriteFile(shortAu, ".snd" + BE32(24)));
  ASSERT_TRUE(qmtest::WriteFile(wrongAu, "RIFF" + std::string(20, '\0')));
  std::string noSsnd = dir.file("nossnd.aiff");
  ASSERT_TRUE(qmtest::WriteFile(noSsnd, Aiff(AiffChunk("COMM", BE16(1) + BE32(0) + BE16(16) + kRate44100))));
  std::string shortComm = dir.file("shortcomm.aiff");
  // The body has 6 of the 18 bytes that a COMM chunk needs.
  ASSERT_TRUE(qmtest::WriteFile(shortComm, Aiff(AiffChunk("COMM", BE16(1) + BE32(0)))));

  EXPECT_EQ(LAifFile::OpenSource(ima4.c_str()).GetErrorCode(), kLSoundErrorNeedsDecoder);
  EXPECT_EQ(LAifFile::OpenSource(riff.c_str()).GetErrorCode(), kLSoundErrorBadFormat);
  EXPECT_EQ(LAifFile::OpenSource(noSsnd.c_str()).GetErrorCode(), kLSoundErrorBadFormat);
  EXPECT_EQ(LAifFile::OpenSource(shortComm.c_str()).GetErrorCode(), kLSoundErrorBadFormat);
  EXPECT_EQ(LAifFile::OpenSource(dir.file("missing.aiff").c_str()).GetErrorCode(), kLSoundErrorUnreadable);
  EXPECT_EQ(LAuFile::OpenSource(float32.c_str()).GetErrorCode(), kLSoundErrorUnsupported);
  EXPECT_EQ(LAuFile::OpenSource(shortAu.c_str()).GetErrorCode(), kLSoundErrorBadFormat);
  EXPECT_EQ(LAuFile::OpenSource(wrongAu.c_str()).GetErrorCode(), kLSoundErrorBadFormat);
  EXPECT_EQ(LAuFile::OpenSource(dir.file("missing.au").c_str()).GetErrorCode(), kLSoundErrorUnreadable);
}

// The chunk walk passes an odd-sized chunk's pad byte; the AU data offset is honoured.
TEST(AifAndAuFiles, HandMadeLayouts) {
  qmtest::TempDir dir;
  std::vector<int> values = {100, -100, 2000, -2000, 32767, -32768, 7, -7};
  std::string bigEndian;
  // The casts keep the two's complement bits: -100 becomes FF 9C.
  for (int v : values) bigEndian += BE16(uint16_t(int16_t(v)));

  std::string aiff = dir.file("anno.aiff");
  // The SSND body is an offset and a block size, both 0, then 16 bytes of samples: 4 frames of 2
  // channels. If the pad byte of ANNO were not passed, the next header would be read one byte
  // early and COMM would be missed.
  ASSERT_TRUE(qmtest::WriteFile(
      aiff, Aiff(AiffChunk("ANNO", "odd") + AiffChunk("COMM", BE16(2) + BE32(4) + BE16(16) + kRate44100) +
                 AiffChunk("SSND", BE32(0) + BE32(0) + bigEndian))));
  LSoundSource a = LAifFile::OpenSource(aiff.c_str());
  ASSERT_FALSE(a.Error());
  EXPECT_EQ(a.GetSampleRate(), 44100);
  EXPECT_EQ(a.GetEndSample(), 4);
  EXPECT_EQ(wavetest::Read(a, 4), wavetest::Engine16(values));

  std::string au = dir.file("offset.au");
  // The data offset of 32 covers the 24-byte header and the 8 letters of the annotation. A length
  // of 0xFFFFFFFF means unknown in AU, so the end follows from the file: 16 bytes are 8 mono
  // samples.
  ASSERT_TRUE(qmtest::WriteFile(au, ".snd" + BE32(32) + BE32(0xFFFFFFFF) + BE32(3) + BE32(8000) + BE32(1) +
                                        "annotate" + bigEndian));
  LSoundSource b = LAuFile::OpenSource(au.c_str());
  ASSERT_FALSE(b.Error());
  EXPECT_EQ(b.GetEndSample(), 8);
  EXPECT_EQ(wavetest::Read(b, 8), wavetest::Engine16(values));
}

TEST(AifAndAuFiles, ExtendedFloatRates) {
  struct Row {
    std::string bytes;
    uint32_t rate;
  };
  // The shift is 30 less the exponent's low byte: 0x0B gives 19, and 0xFA000000 >> 19 is 8000.
  // 0x1E gives 0 and keeps all 32 bits, while 0x3F gives -33 and so rate 0. With 0x00 the shift of
  // 30 leaves 2, and the next bit rounds it to 3. The strings are built with their length because
  // they hold zero bytes.
  const std::vector<Row> rows = {
      {kRate44100, 44100},
      {std::string("\x40\x0B\xFA\0\0\0\0\0\0\0", 10), 8000},
      {std::string("\x40\x0F\xBB\x80\0\0\0\0\0\0", 10), 96000},
      {std::string("\x40\x0E\xAC\x44\x7F\xFF\0\0\0\0", 10), 44100},  // rounds on the last bit shifted out
      {std::string("\x40\x0E\xAC\x44\xFF\xFF\0\0\0\0", 10), 44101},
      {std::string("\x40\x1E\xFF\xFF\xFF\xFF\0\0\0\0", 10), 0xFFFFFFFFu},
      {std::string("\x40\x3F\xAC\x44\0\0\0\0\0\0", 10), 0},  // crafted exponents shift out of range
      {std::string("\x40\xFF\xAC\x44\0\0\0\0\0\0", 10), 0},
      {std::string("\x3F\x00\xAC\x44\0\0\0\0\0\0", 10), 3},  // only the exponent's low byte counts
  };
  for (const Row& row : rows)
    EXPECT_EQ(LConvert80to32(reinterpret_cast<const uint8_t*>(row.bytes.data())), row.rate) << qmtest::Hex(row.bytes);
}

TEST(AifAndAuFiles, ACraftedRateExponentIsADamagedHeader) {
  qmtest::TempDir dir;
  std::string path = dir.file("crafted.aiff");
  // The exponent byte 0x7F gives a shift of 30 - 127 = -97, so the rate is 0 and OpenSource
  // refuses the file, though both chunks are there.
  std::string rate("\x40\x7F\xAC\x44\0\0\0\0\0\0", 10);
  ASSERT_TRUE(qmtest::WriteFile(
      path, Aiff(AiffChunk("COMM", BE16(1) + BE32(1) + BE16(16) + rate) + AiffChunk("SSND", BE32(0) + BE32(0) + "ab"))));
  EXPECT_EQ(LAifFile::OpenSource(path.c_str()).GetErrorCode(), kLSoundErrorBadFormat);
}

}  // namespace
