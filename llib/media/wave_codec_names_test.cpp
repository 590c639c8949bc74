/*
 * Checks the codec name table directly, then the lookup from a file through small files written to
 * a temporary directory. Both the name function and LWaveFormatEx::Load are also given input that
 * has no usable format block.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "llib/media/wave_codec_names.h"
#include "llib/media/wave_test_support.h"

namespace {

using namespace wavetest;

TEST(WaveCodecNames, TheTableRunsInTagOrderWithTheNamesTheProgramShows) {
  // With <= as the comparison, equal neighbours count as out of order, so a repeated tag fails as
  // well as a misplaced one.
  EXPECT_TRUE(std::is_sorted(
      std::begin(WaveCodecs), std::end(WaveCodecs),
      [](const LWaveCodecName& a, const LWaveCodecName& b) { return a.tag <= b.tag; }));
  for (const LWaveCodecName& row : WaveCodecs) EXPECT_GT(std::strlen(row.name), 2u) << row.tag;
  struct Row {
    uint16_t tag;
    const char* name;
  } rows[] = {
      {0x0000, "Microsoft Unknown Wave Format"},
      {0x0001, "Microsoft PCM Format"},
      {0x0002, "Microsoft ADPCM Format"},
      {0x0003, "IEEE Float"},
      {0x0006, "Microsoft ALAW (CCITT A-Law)"},
      {0x0007, "Microsoft MULAW (CCITT u-Law)"},
      {0x0011, "Intel DVI ADPCM (IMA ADPCM)"},
      {0x0022, "DSP Group True Speech"},
      {0x0031, "Microsoft GSM 6.10"},
      {0x0045, "ITU-T G.726 ADPCM"},
      {0x0055, "MPEG-1 Layer 3 (MP3)"},
      {0x00FF, "AAC"},
      {0x0160, "Windows Media Audio V1 / DivX audio (WMA)"},
      {0x0161, "Windows Media Audio V2 V7 V8 V9 / DivX audio (WMA) / Alex AC3 Audio"},
      {0xFFFE, "Extensible wave format"},
      {0xFFFF, "In Development / Unregistered"},
  };
  EXPECT_EQ(WaveCodecs[0].tag, 0);
  EXPECT_EQ(WaveCodecs[uNumWaveCodecs - 1].tag, 0xFFFF);
  for (const Row& row : rows) {
    auto found = std::find_if(std::begin(WaveCodecs), std::end(WaveCodecs),
                              [&](const LWaveCodecName& r) { return r.tag == row.tag; });
    // Has to stop the test here, since the next line dereferences found.
    ASSERT_NE(found, std::end(WaveCodecs)) << row.tag;
    EXPECT_STREQ(found->name, row.name);
  }
}

TEST(WaveCodecNames, NamesTheFormatTagOfAFile) {
  const char* kUnknown = "Microsoft Unknown Wave Format";
  const std::string data = Chunk("data", "abcd");
  // The zero-channel and zero-rate cases use tag 0x22, which the table does have, so getting the
  // unknown name shows that the block was refused and not that the tag was missing. The TrueSpeech
  // case has no data chunk and a chunk ahead of the RIFF header, and is still named.
  struct Case {
    const char* name;
    std::string bytes;
    const char* expected;
  } cases[] = {
      {"PCM", Riff(Chunk("fmt ", FormatPCM16(1, 8000)) + data), "Microsoft PCM Format"},
      {"TrueSpeech after a leading block",
       Chunk("junk", "1234567") + Riff(Chunk("fmt ", Format(0x22, 1, 8000, 32, 1))),
       "DSP Group True Speech"},
      {"extensible, whatever its sub-format",
       Riff(Chunk("fmt ", FormatExtensible(3, 2, 8000, 32)) + data), "Extensible wave format"},
      {"a tag the table lacks", Riff(Chunk("fmt ", Format(0x1234, 1, 8000, 2, 16)) + data),
       kUnknown},
      {"no channels", Riff(Chunk("fmt ", Format(0x22, 0, 8000, 32, 1)) + data), kUnknown},
      {"a rate of 0", Riff(Chunk("fmt ", Format(0x22, 1, 0, 32, 1)) + data), kUnknown},
      {"not a WAVE file", "ID3\x03 and more bytes of something else", kUnknown},
  };
  qmtest::TempDir dir;
  std::string path = dir.file("codec.wav");
  char name[260];
  // Each case overwrites the same file and name buffer.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(qmtest::WriteFile(path, c.bytes));
    LGetWaveFileCodecName(name, path.c_str());
    EXPECT_STREQ(name, c.expected);
  }
  LGetWaveFileCodecName(name, dir.file("missing.wav").c_str());
  EXPECT_STREQ(name, kUnknown);

  LWaveFormatEx format;
  ASSERT_TRUE(
      qmtest::WriteFile(path, Riff(Chunk("fmt ", FormatExtensible(1, 6, 48000, 24)) + data)));
  ASSERT_TRUE(format.Load(path.c_str()));
  // The sub-format passed is 1, yet the tag stays that of the extensible block; 22 is the size of
  // the extension after the basic fields.
  EXPECT_EQ(format.Get()->formatTag, 0xFFFE);
  EXPECT_EQ(format.Get()->channels, 6);
  EXPECT_EQ(format.Get()->extraSize, 22);
  // Reuses the object that holds the six-channel block: a failed Load must drop it, so that Get
  // returns null and not the previous file's format.
  ASSERT_TRUE(qmtest::WriteFile(path, "nothing"));
  EXPECT_FALSE(format.Load(path.c_str()));
  EXPECT_EQ(format.Get(), nullptr);
}

}  // namespace
