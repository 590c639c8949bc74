/*
 * Checks the reading of headerless sound files: each test writes a temporary file, opens it
 * through LRawFile::OpenSource with an LRawSettings that says how to take the bytes, and compares
 * what Read returns. Results are engine samples, so a 16-bit value comes back times 16. Positions
 * and lengths count frames, while Read gives the channels interleaved, two values a frame in
 * stereo. The last test covers the settings record and its stored section.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "llib/media/raw_file.h"
#include "llib/media/raw_file_source.h"
#include "llib/media/wave_test_support.h"
#include "llib/sys/user_setting_values.h"

namespace {

using namespace wavetest;

// Each codec of the raw settings decodes a sox-made file as ffmpeg decodes it.
TEST(RawFile, DecodesEveryCodecAsFFmpegDoes) {
  // soxEncoding makes the file and ffmpegFormat tells ffmpeg how to take the same bytes, so both
  // must describe the coding the codec number selects.
  struct Case {
    int codec;
    std::vector<std::string> soxEncoding;
    const char* ffmpegFormat;
    float floatScale;  // 0 for the integer codings; the product is taken in float
  } cases[] = {
      {1, {"-e", "u-law", "-b", "8"}, "mulaw", 0},
      {2, {"-e", "a-law", "-b", "8"}, "alaw", 0},
      {3, {"-e", "signed", "-b", "16", "-L"}, "s16le", 0},
      {4, {"-e", "unsigned", "-b", "8"}, "u8", 0},
      {5, {"-e", "signed", "-b", "8"}, "s8", 0},
      {6, {"-e", "signed", "-b", "16", "-B"}, "s16be", 0},
      {7, {"-e", "floating-point", "-b", "32", "-L"}, "f32le", 524288},
      {8, {"-e", "floating-point", "-b", "32", "-B"}, "f32be", 524272},
  };
  qmtest::TempDir dir;
  std::string path = dir.file("sound.raw");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codec);
    std::vector<std::string> make = {"sox", "-n", "-t", "raw", "-r", "8000", "-c", "2"};
    make.insert(make.end(), c.soxEncoding.begin(), c.soxEncoding.end());
    for (const std::string& a :
         {path, std::string("synth"), std::string("0.3"), std::string("sine"), std::string("440"),
          std::string("sine"), std::string("700")})
      make.push_back(a);
    ASSERT_TRUE(RunTool(make));
    std::vector<std::string> input = {"-f", c.ffmpegFormat, "-ar", "8000", "-ac", "2"};
    std::vector<int> expected;
    // Float codings are scaled here and cut toward zero by int(), as the stored sample types do
    // it.
    if (c.floatScale) {
      for (float f : Values<float>(FFmpegDecode(path, "f32le", input)))
        expected.push_back(int(f * float(c.floatScale)));
    } else {
      // The shift leaves the engine's 20 bits of ffmpeg's 32: a 16-bit 1 arrives as 65536 and
      // becomes 16.
      for (int32_t v : Values<int32_t>(FFmpegDecode(path, "s32le", input)))
        expected.push_back(v >> 12);
    }
    LRawSettings settings;
    settings.sampleRate = 8000;
    settings.channels = 2;
    settings.codec = c.codec;
    LSoundSource source = LRawFile::OpenSource(path.c_str(), settings);
    ASSERT_EQ(source.GetErrorCode(), 0);
    // The end counts frames and expected holds both channels, hence the factor 2.
    ASSERT_EQ(source.GetEndSample() * 2, int64_t(expected.size()));
    EXPECT_EQ(Read(source, int(source.GetEndSample())), expected);
  }
}

TEST(RawFile, ReadsSilenceOutsideTheDataAndFollowsAFileOfUnknownSize) {
  qmtest::TempDir dir;
  std::string path = dir.file("a.raw");
  std::vector<int> values;
  for (int i = 0; i < 200; ++i) values.push_back(i % 2 ? -i : i);
  // 200 values fill 400 bytes, 100 stereo frames; the odd 401st byte must not count as a frame.
  ASSERT_TRUE(qmtest::WriteFile(path, Samples16(values) + "z"));  // and half a sample
  LRawSettings settings;
  settings.channels = 2;
  LSoundSource source = LRawFile::OpenSource(path.c_str(), settings);
  EXPECT_EQ(source.GetSampleRate(), 44100);
  ASSERT_EQ(source.GetEndSample(), 100);
  std::vector<int> expected = Engine16(values);
  // 150 frames are asked of 100, so the last 100 values are zeros, and the position still moves on
  // to 150.
  expected.resize(300, 0);
  EXPECT_EQ(Read(source, 150), expected);
  EXPECT_EQ(source.GetPositionSample(), 150);

  // Four frames before the start give eight zeros, then the first six frames follow.
  source.SeekSample(-4);
  expected.assign(8, 0);
  for (int i = 0; i < 12; ++i) expected.push_back(values[size_t(i)] * 16);
  EXPECT_EQ(Read(source, 10), expected);
  source.SeekSample(-5);
  EXPECT_EQ(source.GetPositionSample(), -5);

  // A size of 0xFFFFFFFF: the length follows the file as it grows.
  LSharedReadFile file(path.c_str());
  // The source takes the open file over, which leaves the handle here closed.
  LRawFileDataSoundSource<LSF16> growing(file, 8000, 2, 0xFFFFFFFF);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(growing.GetEndSample(), 100);
  int fd = open(path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "abcdefg", 7), 7);
  close(fd);
  // 401 bytes and 7 more are 408, which at 4 bytes a frame makes 102 frames.
  EXPECT_EQ(growing.GetEndSample(), 102);
}

TEST(RawFile, OpensByCodecAndRefusesWhatItCannotRead) {
  qmtest::TempDir dir;
  std::string path = dir.file("a.vox");
  ASSERT_TRUE(qmtest::WriteFile(path, std::string(500, '\x11')));
  // Two samples lie in each byte, so 500 bytes give 1000 samples, and the source stays mono
  // although the record asks for 2 channels.
  LRawSettings vox(kLVoxAudioSection, 8000, 1, 0);
  vox.channels = 2;
  vox.sampleRate = 6000;
  LSoundSource source = LRawFile::OpenSource(path.c_str(), vox);
  EXPECT_EQ(source.GetChannels(), 1);
  EXPECT_EQ(source.GetSampleRate(), 6000);
  EXPECT_EQ(source.GetEndSample(), 1000);

  LRawSettings settings;
  // An unknown codec number has an error of its own, apart from the one for a missing file or a
  // directory.
  settings.codec = 9;
  EXPECT_EQ(LRawFile::OpenSource(path.c_str(), settings).GetErrorCode(), kLSoundErrorNoSource);
  settings.codec = 3;
  EXPECT_EQ(LRawFile::OpenSource(dir.file("missing.raw").c_str(), settings).GetErrorCode(),
            kLSoundErrorUnreadable);
  EXPECT_EQ(LRawFile::OpenSource(dir.path().c_str(), settings).GetErrorCode(),
            kLSoundErrorUnreadable);
}

// 4 GiB and more: the 32-bit data size cannot hold it, so the length follows the file.
TEST(RawFile, AFileOfFourGigabytesHasTheLengthOfTheFile) {
  qmtest::TempDir dir;
  std::string path = dir.file("big.raw");
  int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  const int64_t size = (int64_t(1) << 32) + 8;
  // The stretch made by ftruncate reads as zeros, so only the last two samples, 16 and -16, are
  // written. Cut to 32 bits the size would be 8.
  ASSERT_EQ(ftruncate(fd, size - 4), 0);
  ASSERT_EQ(pwrite(fd, "\x10\x00\xF0\xFF", 4, size - 4), 4);
  close(fd);
  LRawSettings settings;
  LSoundSource source = LRawFile::OpenSource(path.c_str(), settings);
  ASSERT_EQ(source.GetEndSample(), size / 2);
  source.SeekSample(size / 2 - 3);
  EXPECT_EQ(Read(source, 3), (std::vector<int>{0, 16 * 16, -16 * 16}));
}

TEST(RawSettings, ReadsTheSectionWithItsDefaultsAndNeverHoldsNoChannels) {
  // Needs a section without stored keys, so it comes before the save below.
  LRawSettings empty("RawSettingsTest", 44100, 0, 3);
  EXPECT_EQ(empty.sampleRate, 44100);
  EXPECT_EQ(empty.channels, 1);
  EXPECT_EQ(empty.codec, 3);

  LRawSettings stored;
  stored.sampleRate = 22050;
  stored.channels = 0;
  stored.codec = 7;
  stored.SaveAsDefaultSettings("RawSettingsTest");
  // Reads the stored key itself, to show that 0 channels became 1 on saving and not only on
  // loading.
  EXPECT_EQ(LUserSettingGet<int>("RawSettingsTest", "Channels", -1), 1);
  LRawSettings back("RawSettingsTest", 8000, 2, 0);
  EXPECT_EQ(back.sampleRate, 22050);
  EXPECT_EQ(back.channels, 1);
  EXPECT_EQ(back.codec, 7);
}

}  // namespace
