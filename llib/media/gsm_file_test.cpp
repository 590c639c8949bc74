/*
 * Checks GSM reading and writing against outside tools, against the codec classes called directly,
 * and against lengths worked out by hand. Audio made with sox goes through toast, ffmpeg and this
 * code, and signal-to-noise ratios are compared, since separate lossy coders need not agree sample
 * by sample. The later tests use random blocks, a sine or a constant and compare exact samples,
 * bytes, lengths or error results.
 */
#include "llib/media/gsm_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "llib/media/sound_file_openers.h"
#include "llib/media/sound_readers.h"
#include "llib/media/wave_file.h"
#include "llib/media/wave_test_support.h"

namespace {

using namespace wavetest;

class GSMFile : public ::testing::Test {
protected:
  void SetUp() override { LInstallSoundReaders(); }
  void TearDown() override { wavetest::RemoveSoundReaders(); }
  qmtest::TempDir dir;
};

// dataSize goes into the data chunk's header as given and may differ from data.size(), so a test
// can claim fewer bytes than there are, or the rest of the file.
std::string GSMWave(const std::string& data, uint32_t dataSize) {
  std::string format = Format(49, 1, 8000, 65, 0) + LE16(2) + LE16(320);
  return Riff(Chunk("fmt ", format) + ChunkHeader("data", dataSize) + data);
}

std::vector<double> S16(const std::string& bytes) {
  std::vector<double> out;
  for (int16_t v : Values<int16_t>(bytes)) out.push_back(v);
  return out;
}

// Engine samples are 16-bit values times 16, so the division brings them to the scale of S16:
// 16000 becomes 1000.0.
std::vector<double> ReadAll(const LSoundSource& source) {
  std::vector<double> out;
  for (int v : Read(source, int(source.GetEndSample()))) out.push_back(v / 16.0);
  return out;
}

// Signal-to-noise ratio in dB over the length both have. Block padding may make the lengths
// differ, but too short a decode fails the test. The floor of 1 on the noise keeps identical
// inputs from dividing by zero.
double SNR(const std::vector<double>& reference, const std::vector<double>& decoded) {
  double signal = 0, noise = 0;
  size_t n = std::min(reference.size(), decoded.size());
  EXPECT_GT(n, reference.size() * 9 / 10);
  for (size_t i = 0; i < n; ++i) {
    signal += reference[i] * reference[i];
    noise += (reference[i] - decoded[i]) * (reference[i] - decoded[i]);
  }
  return 10 * std::log10(signal / std::max(noise, 1.0));
}

// A rising tone and a pulsing noise, as sox makes them.
const std::vector<std::vector<std::string>> kFixtures = {
    {"synth", "3", "sine", "200-1800", "gain", "-4"},
    {"synth", "3", "pinknoise", "tremolo", "5", "90", "gain", "-6"}};

TEST_F(GSMFile, DecodesLikeUntoastAndFFmpeg) {
  for (const auto& effect : kFixtures) {
    std::string source = dir.file("s.wav");
    std::vector<std::string> argv = {"sox", "-n", "-r", "8000", "-b", "16", "-c", "1", source};
    argv.insert(argv.end(), effect.begin(), effect.end());
    ASSERT_TRUE(RunTool(argv));
    ASSERT_TRUE(RunTool({"sox", source, "-t", "raw", "-e", "signed", "-b", "16", dir.file("s.raw")}));
    std::vector<double> reference = S16(qmtest::ReadFile(dir.file("s.raw")));

    qmtest::ToolResult toast = qmtest::RunTool({"toast", "-l", "-c", dir.file("s.raw")});
    ASSERT_EQ(toast.exitCode, 0) << toast.err;
    ASSERT_TRUE(qmtest::WriteFile(dir.file("t.gsm"), toast.out));
    qmtest::ToolResult untoast = qmtest::RunTool({"toast", "-d", "-l", "-c", dir.file("t.gsm")});
    ASSERT_EQ(untoast.exitCode, 0) << untoast.err;
    LSoundSource raw = LGSMFile::OpenSource(dir.file("t.gsm").c_str());
    ASSERT_FALSE(raw.Error());
    EXPECT_EQ(raw.GetSampleRate(), 8000);
    EXPECT_EQ(raw.GetMaxSample(), kLGSMMaxSample);
    // The floor of 3 dB shows that the outside decode lines up with the reference; without it, two
    // equally useless results would pass the next comparison.
    double theirs = SNR(reference, S16(untoast.out));
    double ours = SNR(reference, ReadAll(raw));
    EXPECT_GT(theirs, 3.0);
    EXPECT_NEAR(ours, theirs, 1.0) << effect[2];

    ASSERT_TRUE(RunTool({"ffmpeg", "-nostdin", "-y", "-v", "error", "-i", source, "-c:a", "gsm_ms", dir.file("f.wav")}));
    LSoundSource wave = LWaveFile::OpenSource(dir.file("f.wav").c_str());
    ASSERT_FALSE(wave.Error()) << int(wave.GetErrorCode());
    double ffmpeg = SNR(reference, S16(FFmpegDecode(dir.file("f.wav"), "s16le")));
    EXPECT_NEAR(SNR(reference, ReadAll(wave)), ffmpeg, 1.0) << effect[2];

    // Our encoding, decoded by both tools, against ffmpeg's own.
    LSoundSource input = LWaveFile::OpenSource(source.c_str());
    std::vector<int> samples = Read(input, int(input.GetEndSample()));
    {
      LWaveFileFormat format;
      format.formatTag = 49;
      format.channels = 1;
      format.sampleRate = 8000;
      LSoundSink sink = LWaveFile::OpenSink(dir.file("o.wav").c_str(), format);
      sink.Write(samples.data(), int(samples.size()));
      EXPECT_TRUE(sink.Finish());
    }
    // One-sided: this encoder may beat ffmpeg's but not fall 1 dB or more behind.
    EXPECT_GT(SNR(reference, S16(FFmpegDecode(dir.file("o.wav"), "s16le"))), ffmpeg - 1.0);
    qmtest::ToolResult sox = qmtest::RunTool({"sox", dir.file("o.wav"), "-t", "raw", "-e", "signed", "-b", "16", "-"});
    ASSERT_EQ(sox.exitCode, 0) << sox.err;
    EXPECT_GT(SNR(reference, S16(sox.out)), ffmpeg - 1.0);
  }
}

TEST_F(GSMFile, EndsCountWholeBlocks) {
  struct Case {
    std::string name;
    std::string bytes;
    int64_t end;
  };
  std::string blocks = qmtest::RandomBytes(650, 1);
  // 650 bytes are ten 65-byte blocks, 3200 samples. In b.wav the three bytes after the last block
  // add nothing; in c.wav the header's 100 bytes win over the 650 present and hold one block. In
  // raw frames of 33 bytes, 100 bytes make three (480 samples) and 32 make none.
  for (const Case& c : {Case{"a.wav", GSMWave(blocks, 650), 3200},
                        Case{"b.wav", GSMWave(blocks + "xyz", 0xFFFFFFFF), 3200},
                        Case{"c.wav", GSMWave(blocks, 100), 320},
                        Case{"d.gsm", blocks.substr(0, 100), 480},
                        Case{"e.gsm", blocks.substr(0, 32), 0}}) {
    ASSERT_TRUE(qmtest::WriteFile(dir.file(c.name), c.bytes));
    LSoundSource s = c.name.back() == 'm' ? LGSMFile::OpenSource(dir.file(c.name).c_str())
                                          : LWaveFile::OpenSource(dir.file(c.name).c_str());
    ASSERT_FALSE(s.Error()) << c.name;
    EXPECT_EQ(s.GetEndSample(), c.end) << c.name;
    EXPECT_EQ(s.GetChannels(), 1);
  }
  LSoundSource missing = LGSMFile::OpenSource(dir.file("none.gsm").c_str());
  EXPECT_EQ(missing.GetErrorCode(), kLSoundErrorUnreadable);
  EXPECT_EQ(Read(missing, 50), std::vector<int>(50, 0));
}

TEST_F(GSMFile, ReadsAroundTheStartAndSeeksIntoABlock) {
  std::string blocks = qmtest::RandomBytes(65 * 6, 2);
  ASSERT_TRUE(qmtest::WriteFile(dir.file("a.wav"), GSMWave(blocks, 65 * 6)));
  LSoundSource s = LWaveFile::OpenSource(dir.file("a.wav").c_str());
  std::vector<int> whole = Read(s, 1920);

  // Read in odd pieces: the same stream.
  s.SeekSample(0);
  std::vector<int> pieces;
  // The pieces add up to 1920, all six blocks. The second ends exactly on the block edge at 320,
  // and the fourth, from 327 to 967, crosses the edges at 640 and 960.
  for (int n : {1, 319, 7, 640, 500, 453}) {
    std::vector<int> part = Read(s, n);
    pieces.insert(pieces.end(), part.begin(), part.end());
  }
  EXPECT_EQ(pieces, whole);

  s.SeekSample(-40);
  std::vector<int> early = Read(s, 100);
  EXPECT_EQ(std::vector<int>(early.begin(), early.begin() + 40), std::vector<int>(40, 0));
  EXPECT_EQ(std::vector<int>(early.begin() + 40, early.end()), std::vector<int>(whole.begin(), whole.begin() + 60));
  EXPECT_EQ(s.GetPositionSample(), 60);

  // Sample 321 is at index 1 of the second block, whose bytes start at 65. A fresh decoder given
  // only that block must agree, as a seek drops the history.
  s.SeekSample(321);
  std::vector<int> after = Read(s, 10);
  LGSMDecoder fresh;
  int second[kLGSMWaveSamples];
  fresh.DecodeFrameWave(reinterpret_cast<const unsigned char*>(blocks.data() + 65), second);
  EXPECT_EQ(after, std::vector<int>(second + 1, second + 11));

  s.SeekSample(1910);
  std::vector<int> tail = Read(s, 20);
  EXPECT_EQ(std::vector<int>(tail.begin() + 10, tail.end()), std::vector<int>(10, 0));
}

TEST_F(GSMFile, WritesBlocksAndTheFinalHeader) {
  std::vector<int> samples(500);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = int(200000 * std::sin(0.05 * double(i)));
  std::string path = dir.file("w.wav");
  {
    LSoundSink sink = LGSMWaveOpenSink(path.c_str(), 8000);
    sink.Write(samples.data(), 123);
    sink.Write(samples.data() + 123, 377);
    // Counts the samples handed in, not the 640 of the padded blocks. The sink is then destroyed
    // without Finish, so the destructor has to complete the file.
    EXPECT_EQ(sink.GetFramesWritten(), 500);
  }
  std::vector<std::string> fields = qmtest::PythonLines(
      "import struct,sys\nb=open(sys.stdin.read().strip(),'rb').read()\n"
      "print(len(b), struct.unpack('<I',b[4:8])[0], struct.unpack('<H',b[20:22])[0], "
      "struct.unpack('<4sI',b[40:48])[0].decode(), struct.unpack('<I',b[44:48])[0])\n",
      path);
  ASSERT_EQ(fields.size(), 1u);
  // Two blocks of 65 bytes after a 48-byte header make 178; the RIFF size leaves out the first 8
  // bytes.
  EXPECT_EQ(fields[0], "178 170 49 data 130");

  // 500 samples fill one block and 180 of the next, so zeros make up the rest. One encoder codes
  // both blocks, because its state runs on between them.
  std::vector<int> padded = samples;
  padded.resize(640, 0);
  LGSMEncoder encoder;
  unsigned char expected[130];
  encoder.EncodeWave(padded.data(), expected);
  encoder.EncodeWave(padded.data() + 320, expected + 65);
  EXPECT_EQ(qmtest::ReadFile(path).substr(48), std::string(reinterpret_cast<char*>(expected), 130));
  EXPECT_EQ(Probe(path)["codec_name"], "gsm_ms");
}

TEST_F(GSMFile, AWriteBeyondTheFileSizeLimitFailsTheSink) {
  std::string path = dir.file("big.wav");
  // 40 bytes cut off even the 48-byte header; 1000 let it through but cut the data, as 6400
  // samples are 20 blocks, 1348 bytes with the header.
  for (unsigned long long limit : {40ull, 1000ull}) {
    int failed = qmtest::RunUnderFileSizeLimit(limit, [&] {
      std::vector<int> samples(6400, 1000);
      LSoundSink sink = LGSMWaveOpenSink(path.c_str(), 8000);
      sink.Write(samples.data(), int(samples.size()));
      return sink.Finish() ? 0 : 1;
    });
    EXPECT_EQ(failed, 1) << limit;
  }
  int fine = qmtest::RunUnderFileSizeLimit(100000, [&] {
    std::vector<int> samples(6400, 1000);
    LSoundSink sink = LGSMWaveOpenSink(path.c_str(), 8000);
    sink.Write(samples.data(), int(samples.size()));
    return sink.Finish() ? 0 : 1;
  });
  EXPECT_EQ(fine, 0);
}

}  // namespace
