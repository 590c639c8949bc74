#include "llib/media/voc_file.h"

#include <gtest/gtest.h>

#include "llib/media/sound_test_support.h"
#include "llib/media/wave_test_support.h"

namespace {

using namespace wavetest;

std::string Header() { return std::string("Creative Voice File\x1A\x1A\0\x0A\x01\x29\x11", 26); }
std::string LE24(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16)}; }
std::string Block(int type, const std::string& body) { return std::string(1, char(type)) + LE24(uint32_t(body.size())) + body; }
std::string Sound(int divisor, int codec, const std::string& data) {
  return Block(1, std::string{char(divisor), char(codec)} + data);
}
std::string NewSound(uint32_t rate, int bits, int channels, int format, const std::string& data) {
  return Block(9, LE32(rate) + char(bits) + char(channels) + LE16(uint16_t(format)) + LE32(0) + data);
}
std::string Silence(int count, int divisor) { return Block(3, LE16(uint16_t(count - 1)) + char(divisor)); }
std::string Extended(int timeConstant, int codec, int mode) {
  return Block(8, LE16(uint16_t(timeConstant)) + char(codec) + char(mode));
}

class VocFile : public ::testing::Test {
protected:
  LSoundSource Open(const std::string& bytes) {
    std::string path = dir.file("t.voc");
    EXPECT_TRUE(qmtest::WriteFile(path, bytes));
    return LVocFile::OpenSource(path.c_str());
  }
  std::vector<int> FFmpeg(const std::string& bytes) {
    std::string path = dir.file("f.voc");
    EXPECT_TRUE(qmtest::WriteFile(path, bytes));
    std::vector<int> out;
    for (int32_t v : Values<int32_t>(FFmpegDecode(path, "s32le", {"-f", "voc"}))) out.push_back(v >> 12);
    return out;
  }
  qmtest::TempDir dir;
};

TEST_F(VocFile, DecodesLikeFFmpeg) {
  struct Case {
    std::vector<std::string> sox;  // options of a sox fixture, or none
    std::string bytes;             // else the file
  };
  std::string codes = qmtest::RandomBytes(3000, 4);
  for (const Case& c : {Case{{"-r", "22050", "-c", "1", "-e", "unsigned", "-b", "8"}, ""},
                        Case{{"-r", "11025", "-c", "1", "-e", "signed", "-b", "16"}, ""},
                        Case{{"-r", "22050", "-c", "2", "-e", "unsigned", "-b", "8"}, ""},
                        Case{{"-r", "44100", "-c", "2", "-e", "signed", "-b", "16"}, ""},
                        Case{{}, Header() + NewSound(8000, 8, 1, 6, codes)},
                        Case{{}, Header() + NewSound(8000, 8, 2, 7, codes)}}) {
    std::string bytes = c.bytes;
    if (bytes.empty()) {
      std::vector<std::string> argv = {"sox", "-n"};
      argv.insert(argv.end(), c.sox.begin(), c.sox.end());
      argv.push_back(dir.file("s.voc"));
      for (const char* a : {"synth", "0.3", "sine", "300-2000", "sine", "700"}) argv.push_back(a);
      ASSERT_TRUE(RunTool(argv));
      bytes = qmtest::ReadFile(dir.file("s.voc"));
    }
    LSoundSource s = Open(bytes);
    ASSERT_FALSE(s.Error()) << int(s.GetErrorCode());
    std::vector<int> theirs = FFmpeg(bytes);
    EXPECT_EQ(s.GetEndSample() * s.GetChannels(), int64_t(theirs.size()));
    EXPECT_EQ(Read(s, int(s.GetEndSample())), theirs) << (c.sox.empty() ? "g711" : c.sox[1]);
  }
}

TEST_F(VocFile, HeadersAndBlockStructure) {
  std::string pcm(100, char(0x90));
  std::string named = Header();
  named.replace(6, 9, "_VOC_File");
  EXPECT_EQ(Open(named + Sound(0x9C, 0, pcm)).GetErrorCode(), kLSoundErrorUnsupported);
  EXPECT_EQ(Open(Header().substr(0, 20)).GetErrorCode(), kLSoundErrorBadFormat);
  EXPECT_EQ(Open("Creative Voice Fil!" + Header().substr(19) + Sound(0x9C, 0, pcm)).GetErrorCode(), kLSoundErrorBadFormat);
  EXPECT_EQ(Open(Header() + Block(5, "text")).GetErrorCode(), kLSoundErrorBadFormat);
  EXPECT_EQ(Open(Header() + NewSound(8000, 8, 0, 0, pcm)).GetErrorCode(), kLSoundErrorBadFormat);
  EXPECT_EQ(Open(Header() + NewSound(0, 8, 1, 0, pcm)).GetErrorCode(), kLSoundErrorBadFormat);
  EXPECT_EQ(LVocFile::OpenSource(dir.file("none.voc").c_str()).GetErrorCode(), kLSoundErrorUnreadable);

  // 51 sound blocks with a text block among them: 50 count.
  std::string many = Header();
  for (int b = 0; b < 51; ++b) many += Sound(0x9C, 0, std::string(10, char(128 + b))) + (b == 3 ? Block(5, "hi\0") : "");
  LSoundSource fifty = Open(many);
  ASSERT_FALSE(fifty.Error());
  EXPECT_EQ(fifty.GetEndSample(), 500);
  EXPECT_EQ(fifty.GetSampleRate(), 10000);
  std::vector<int> all = Read(fifty, 500);
  EXPECT_EQ(all[35], 3 * 4096);
  EXPECT_EQ(all[45], 4 * 4096);

  // Type 8 decides channels, rate and codec before the type-1 block.
  LSoundSource stereo = Open(Header() + Extended(61536, 4, 1) + Sound(0x10, 0, Samples16({100, -100, 200, -200})));
  ASSERT_FALSE(stereo.Error());
  EXPECT_EQ(stereo.GetChannels(), 2);
  EXPECT_EQ(stereo.GetSampleRate(), 32000);
  EXPECT_EQ(stereo.GetEndSample(), 2);
  EXPECT_EQ(Read(stereo, 4), (std::vector<int>{1600, -1600, 3200, -3200, 0, 0, 0, 0}));

  // Silence of 999 frames, then a block repeated twice more; the repeat end's empty body
  // does not end the file: the block after it plays once.
  const std::string repeat = Header() + Silence(999, 0x9C) + Block(6, LE16(2)) + Sound(0x9C, 0, "\x81\x82") +
                             Block(7, "") + Sound(0x9C, 0, "\x90");
  LSoundSource repeated = Open(repeat);
  ASSERT_FALSE(repeated.Error());
  EXPECT_EQ(repeated.GetEndSample(), 999 + 6 + 1);
  std::vector<int> r = Read(repeated, 1010);
  EXPECT_EQ(std::vector<int>(r.begin(), r.begin() + 999), std::vector<int>(999, 0));
  EXPECT_EQ(std::vector<int>(r.begin() + 999, r.end()),
            (std::vector<int>{4096, 8192, 4096, 8192, 4096, 8192, 65536, 0, 0, 0, 0}));
  repeated.SeekSample(1002);
  EXPECT_EQ(Read(repeated, 2), (std::vector<int>{8192, 4096}));
}

// A sox file's sound in a repeat, then more of it after the repeat's end: sox, which plays
// a repeat once, decodes the same sound after the end block as we do after our two passes
// (we stopped at the end block; ffmpeg takes its length of 0 for the rest of the file).
TEST_F(VocFile, SoundAfterARepeatsEndPlaysAsSoxDecodesIt) {
  ASSERT_TRUE(RunTool({"sox", "-n", "-r", "8000", "-c", "1", "-e", "unsigned", "-b", "8", dir.file("s.voc"), "synth",
                       "0.2", "sine", "300-2000"}));
  const std::string sox = qmtest::ReadFile(dir.file("s.voc"));
  // sox's one sound block: its type-1 body, split in two.
  const size_t first = 26;
  ASSERT_EQ(sox[first], 1);
  const uint32_t length = uint32_t(uint8_t(sox[first + 1])) | uint32_t(uint8_t(sox[first + 2])) << 8 |
                          uint32_t(uint8_t(sox[first + 3])) << 16;
  const std::string body = sox.substr(first + 4, length);
  const std::string data = body.substr(2), a = data.substr(0, 600), b = data.substr(600);
  const std::string bytes = Header() + Block(6, LE16(1)) + Sound(uint8_t(body[0]), 0, a) + Block(7, "") +
                            Sound(uint8_t(body[0]), 0, b) + std::string(1, '\0');
  LSoundSource ours = Open(bytes);
  ASSERT_FALSE(ours.Error());
  const std::string path = dir.file("r.voc");
  ASSERT_TRUE(qmtest::WriteFile(path, bytes));
  const qmtest::ToolResult decoded = qmtest::RunTool({"sox", path, "-t", "s32", "-"});
  ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
  std::vector<int> theirs;
  for (int32_t v : Values<int32_t>(decoded.out)) theirs.push_back(v >> 12);
  ASSERT_EQ(theirs.size(), data.size());
  EXPECT_EQ(ours.GetEndSample(), int64_t(a.size() * 2 + b.size()));
  const std::vector<int> got = Read(ours, int(ours.GetEndSample()));
  ASSERT_EQ(got.size(), a.size() * 2 + b.size());
  EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + 600), std::vector<int>(theirs.begin(), theirs.begin() + 600));
  EXPECT_EQ(std::vector<int>(got.begin() + 600, got.begin() + 1200), std::vector<int>(theirs.begin(), theirs.begin() + 600));
  EXPECT_EQ(std::vector<int>(got.begin() + 1200, got.end()), std::vector<int>(theirs.begin() + 600, theirs.end()));
}

TEST_F(VocFile, EightBitADPCMDecodesLikeFFmpegsSoundBlasterDecoders) {
  // Reference byte 0x80, where the sound card and FFmpeg start alike, then random codes.
  std::string codes = "\x80" + qmtest::RandomBytes(4000, 11);
  for (int codec : {1, 2, 3}) {
    std::string bytes = Header() + Sound(0x9C, codec, codes);
    LSoundSource s = Open(bytes);
    ASSERT_FALSE(s.Error()) << codec;
    std::vector<int> theirs = FFmpeg(bytes);  // 16-bit at half the 8-bit scale, in 20 bits >> 12
    ASSERT_EQ(s.GetEndSample(), int64_t(theirs.size())) << codec;
    // Pieces that end inside a byte's codes decode as one read does.
    std::vector<int> ours = soundtest::ReadAll(s, s.GetEndSample(), 7);
    int worst = 0;
    for (size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::abs((ours[i] >> 12) - (theirs[i] >> 11)));
    EXPECT_LE(worst, 1) << "codec " << codec << " differs by more than one 8-bit step";
  }
}

TEST_F(VocFile, ADPCMCodes) {
  // Codec 1: the reference byte 0x90 is the first frame and the start, then codes +1
  // (shift 0), +5 (shift 0, grows), -0 (drops), +1 (shift 0).
  LSoundSource four = Open(Header() + Sound(0x9C, 1, "\x90\x15\x81"));
  ASSERT_FALSE(four.Error());
  EXPECT_EQ(four.GetEndSample(), 5);
  std::vector<int> v = Read(four, 5);
  for (int i : {0, 1, 2, 3, 4}) EXPECT_EQ(v[size_t(i)], (std::vector<int>{144, 145, 150, 150, 151}[size_t(i)] << 12) - 0x80000) << i;
  // Codec 2: +3 grows (shift 1), +1 keeps, +1 (one-bit code) grows; codec 3: +1 << 2 grows.
  struct Case {
    int codec;
    std::string bytes;
    std::vector<int> values;
  } cases[] = {{2, std::string("\x80\x65\x00", 3), {128, 131, 133, 135, 135, 135, 135}},
               {3, "\x80\x40", {128, 132, 132, 132, 132}},
               {3, "\x05\xCC", {5, 1, 1, 0, 0}}};
  for (const Case& c : cases) {
    LSoundSource s = Open(Header() + Sound(0x9C, c.codec, c.bytes));
    std::vector<int> got;
    for (int x : Read(s, int(c.values.size()))) got.push_back((x + 0x80000) >> 12);
    EXPECT_EQ(got, c.values) << c.codec;
  }
  // Codec 0x2000: a reference word, then codes of magnitude 7 from step 0 (first delta 0).
  LSoundSource wide = Open(Header() + NewSound(8000, 16, 1, 0x2000, LE16(1000) + LE16(0x7777)));
  ASSERT_FALSE(wide.Error());
  std::vector<int> w = Read(wide, 4);
  EXPECT_EQ(w[0], (1000 * 254 / 256) * 16);
  // Hostile data stays defined and in range (the 16-bit coding clamps at -32769).
  std::string junk = qmtest::RandomBytes(4000, 8);
  for (int codec : {1, 2, 3, 0x2000, 99}) {
    LSoundSource s = Open(Header() + NewSound(8000, 8, 2, codec, junk));
    ASSERT_FALSE(s.Error()) << codec;
    for (int x : Read(s, int(s.GetEndSample()) + 10)) ASSERT_LE(std::abs(x), 32769 * 16) << codec;
    // Read first in the middle, and up to the end of a file cut short.
    LSoundSource cut = Open(Header() + NewSound(8000, 8, 2, codec, junk).substr(0, 3001));
    cut.SeekSample(1001);
    for (int x : Read(cut, 2000)) ASSERT_LE(std::abs(x), 32769 * 16) << codec;
  }
}

}  // namespace
