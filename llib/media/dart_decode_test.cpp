/*
 * The conversion is tested alone, by reading its header with Python and by stopping it midway, and
 * then as part of opening a sound file, where its samples are compared with FFmpeg's. The opening
 * tests also count files in the temporary folder before and after, to show that no intermediate
 * file stays behind.
 */
#include "llib/media/dart_decode.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <string>

#include "llib/media/gen_source_open.h"
#include "llib/media/sound_file_openers.h"
#include "llib/media/sound_pump_test_support.h"
#include "llib/media/sound_readers.h"
#include "llib/media/wave_test_support.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace {

using soundtest::RecordingProgress;

// Counts every name with the suffix, whoever made it, so only a difference between two calls means
// anything. Gives -1 when there is no temporary folder and 0 when it cannot be listed.
int CacheFiles(const char* suffix) {
  LFilePathBuffer folder;
  if (!LFile::GetTempFolder(folder)) return -1;
  int n = 0;
  std::string s = suffix;
  DIR* dir = opendir(folder);
  while (dirent* e = dir ? readdir(dir) : nullptr) {
    std::string name = e->d_name;
    n += name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
  }
  if (dir) closedir(dir);
  return n;
}

class DartFile : public ::testing::Test {
protected:
  void SetUp() override { LInstallSoundReaders(); }
  // The readers are installed for the whole program, so they are taken out again after each test.
  void TearDown() override { wavetest::RemoveSoundReaders(); }
  qmtest::TempDir dir;
  RecordingProgress progress;
};

// Header fields read by Python's struct, not by us.
TEST_F(DartFile, WritesTheTrueSpeechWaveHeader) {
  // An input of 100000 bytes has 98976 after its header; the RIFF size adds 70 and the whole file
  // 78. An input of 1024 bytes leaves the header alone.
  for (auto [input, size, riff, data] : {std::tuple{1024, 78, 70, 0}, std::tuple{100000, 99054, 99046, 98976}}) {
    std::string in = dir.file("in.dart"), out = dir.file("out.wav");
    ASSERT_TRUE(qmtest::WriteFile(in, std::string(size_t(input), 'd')));
    ASSERT_EQ(Process(progress, LPCDartDecode{in.c_str(), out.c_str()}), kLProcessCompleted);
    // The format chunk ends at byte 20 + 50 = 70, where the data chunk is read. Its 34 is the
    // header's 0x22.
    qmtest::ToolResult r = qmtest::RunTool(
        {"python3", "-c",
         "import struct,sys;b=open(sys.argv[1],'rb').read();"
         "print(len(b),*struct.unpack_from('<4sI4s4sIHHIIHHHHH',b),struct.unpack_from('<4sI',b,70))",
         out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, std::to_string(size) + " b'RIFF' " + std::to_string(riff) +
                         " b'WAVE' b'fmt ' 50 34 1 8000 1067 32 1 32 1 240 (b'data', " + std::to_string(data) +
                         ")\n");
  }
  std::string out = dir.file("none.wav");
  EXPECT_EQ(Process(progress, LPCDartDecode{dir.file("missing.dart").c_str(), out.c_str()}), kLProcessFailed);
  EXPECT_FALSE(LFile::TestFileExists(out.c_str()));
  // Stops at the first question, which comes after the header is written, so the output exists by
  // then and has to be removed.
  progress.stopAfterAsks = 0;
  std::string in = dir.file("long.dart");
  ASSERT_TRUE(qmtest::WriteFile(in, std::string(200000, 'd')));
  EXPECT_EQ(Process(progress, LPCDartDecode{in.c_str(), out.c_str()}), kLProcessStopped);
  EXPECT_FALSE(LFile::TestFileExists(out.c_str()));
}

TEST_F(DartFile, OpensThroughTheLibraryDecoderAndDeletesItsWave) {
  // Python-made blocks: no TrueSpeech encoder exists to make real ones.
  std::string in = dir.file("memo.dart");
  // The seed makes the bytes the same on every run: a 1024-byte header and 50 blocks of 32 bytes.
  qmtest::ToolResult made = qmtest::RunTool(
      {"python3", "-c",
       "import random,sys;random.seed(7);"
       "open(sys.argv[1],'wb').write(bytes(1024)+bytes(random.randrange(256) for _ in range(32*50)))",
       in});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  std::string wave = dir.file("memo.wav");
  ASSERT_EQ(Process(progress, LPCDartDecode{in.c_str(), wave.c_str()}), kLProcessCompleted);
  std::vector<int32_t> expected = wavetest::Values<int32_t>(wavetest::FFmpegDecode(wave, "s32le"));
  // Each block decodes to 240 samples.
  ASSERT_EQ(expected.size(), 50u * 240);

  int before = CacheFiles(".wav");
  {
    // The scope closes the source before the files are counted again, as its WAVE file is needed
    // while it is open.
    LSoundSource source;
    LProcessInterfaceVoid quiet;
    ASSERT_EQ(LGenSourceOpenProcess(quiet, source, in.c_str(), ""), kLProcessCompleted);
    EXPECT_EQ(source.GetSampleRate(), 8000);
    ASSERT_EQ(source.GetChannels(), 1);
    std::vector<int> got = wavetest::Read(source, int(expected.size()));
    int mismatched = 0;
    // FFmpeg gives 32-bit samples and the library 20-bit ones, hence the shift by 12. Mismatches
    // are counted so that a wrong decode reports one number, not thousands of lines.
    for (size_t i = 0; i < expected.size(); ++i) mismatched += got[i] != (expected[i] >> 12);
    EXPECT_EQ(mismatched, 0);
  }
  EXPECT_EQ(CacheFiles(".wav"), before);
}

TEST_F(DartFile, RCAVoiceFileWithoutItsDecoderFails) {
  std::string in = dir.file("rca.voc");
  ASSERT_TRUE(qmtest::WriteFile(in, "RCAHDR_VOC_File" + std::string(200, '\x11')));
  // Both suffixes are counted, so a failed opening may leave neither a copy of the input nor a
  // decoded file.
  int voc = CacheFiles(".voc"), wav = CacheFiles(".wav");
  LSoundSource source;
  LProcessInterfaceVoid quiet;
  EXPECT_EQ(LGenSourceOpenProcess(quiet, source, in.c_str(), ""), kLProcessFailed);
  EXPECT_EQ(CacheFiles(".voc"), voc);
  EXPECT_EQ(CacheFiles(".wav"), wav);
}

}  // namespace
