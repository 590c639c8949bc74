#include "llib/media/mp3_encode_sink_dll.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "llib/media/encoder_test_support.h"
#include "llib/media/media_test_support.h"
#include "llib/media/sound_encoder_mp3.h"
#include "llib/media/sound_encoder_thread_mp3.h"
#include "llib/sys/components.h"
#include "llib/sys/user_setting_values.h"
#include "testsupport/test_support.h"

namespace {

using encodertest::ChannelTone;

LMp3EncodeSettings Constant(int kbps) {
  LMp3EncodeSettings settings;
  settings.constantBitrate = true;
  settings.constantBitrateKbps = kbps;
  return settings;
}

TEST(Mp3CorrectSampleRate, GivesARateMP3Allows) {
  LMp3EncodeSettings variable;
  variable.constantBitrate = false;
  variable.variableBitrateMinKbps = 8;
  variable.variableBitrateMaxKbps = 128;
  struct Case {
    LMp3EncodeSettings settings;
    int rate, expected;
  } cases[] = {
      {Constant(128), 44100, 44100}, {Constant(128), 12000, 22050}, {Constant(64), 12000, 11025},
      {Constant(128), 96000, 48000}, {Constant(192), 22050, 44100}, {variable, 32000, 22050},
      {Constant(128), 46000, 44100}, {Constant(64), 7000, 8000},    {Constant(24), 44100, 22050},
      {Constant(128), 32000, 32000}, {Constant(96), 16000, 16000}};
  for (const Case& c : cases)
    EXPECT_EQ(LMp3CorrectSampleRate(c.settings, c.rate), c.expected)
        << c.rate << " at " << c.settings.constantBitrateKbps;
}

TEST(Mp3EncodeSettings, ReadsTheMP3EncoderSection) {
  LMp3EncodeSettings defaults;
  EXPECT_TRUE(defaults.constantBitrate);
  EXPECT_EQ(defaults.constantBitrateKbps, 160);
  EXPECT_EQ(defaults.variableBitrateQuality, 4);
  LUserSettingSet<int>("MP3Encoder", "CBRBitRate", 96);
  LUserSettingSet<int>("MP3Encoder", "VBRMinBitRate", 8);
  LUserSettingSet<bool>("MP3Encoder", "ConstantBitRate", false);
  LMp3EncodeSettings stored;
  EXPECT_EQ(stored.constantBitrateKbps, 96);
  EXPECT_FALSE(stored.constantBitrate);
  EXPECT_EQ(stored.variableBitrateMinKbps, 32) << "raised with a maximum above 160";
  LUserSettingSet<int>("MP3Encoder", "CBRBitRate", 160);
  LUserSettingSet<int>("MP3Encoder", "VBRMinBitRate", 32);
  LUserSettingSet<bool>("MP3Encoder", "ConstantBitRate", true);
}

TEST(Mp3EncodeSettings, AnMP3FileGivesItsOwnProperties) {
  ASSERT_TRUE(qmtest::RequireTool("sox") && qmtest::RequireTool("lame"));
  qmtest::TempDir dir;
  const std::string wave = dir.file("tone.wav");
  ASSERT_EQ(qmtest::RunTool({"sox", "-R", "-n", "-r", "44100", "-b", "16", "-c", "2", wave, "synth", "1", "sine",
                             "300-3000", "gain", "-6"}).exitCode, 0);
  auto lame = [&](const std::string& name, std::vector<std::string> args) {
    std::string path = dir.file(name);
    args.insert(args.begin(), {"lame", "--quiet"});
    args.push_back(wave);
    args.push_back(path);
    EXPECT_EQ(qmtest::RunTool(args).exitCode, 0);
    return path;
  };
  LMp3EncodeSettings constant(lame("cbr.MP3", {"-b", "192", "-p", "-m", "m"}).c_str());
  EXPECT_TRUE(constant.constantBitrate);
  EXPECT_EQ(constant.constantBitrateKbps, 192);
  EXPECT_TRUE(constant.errorProtection);
  EXPECT_EQ(constant.channelMode, 3);
  LMp3EncodeSettings variable(lame("vbr.mp3", {"-V2", "-b", "64", "-m", "j"}).c_str());
  EXPECT_FALSE(variable.constantBitrate);
  EXPECT_FALSE(variable.errorProtection);
  EXPECT_EQ(variable.channelMode, 1);
  EXPECT_EQ(variable.variableBitrateMinKbps, 64);  // the LAME tag's least rate
  EXPECT_EQ(variable.constantBitrateKbps, 160);
  // Another extension, or a file that is no MP3, keeps the stored settings.
  LMp3EncodeSettings wav(wave.c_str());
  EXPECT_EQ(wav.channelMode, 0);
  const std::string junk = dir.file("junk.mp3");
  ASSERT_TRUE(qmtest::WriteFile(junk, std::string(5000, 'x')));
  LMp3EncodeSettings none(junk.c_str());
  EXPECT_TRUE(none.constantBitrate);
  EXPECT_EQ(none.constantBitrateKbps, 160);
}

// The component folder the program ships is the build's; each test may point it
// elsewhere.
class LameBridge : public ::testing::Test {
protected:
  void SetUp() override { LComponentSetBundlesComponentsFolderForTesting(QM_LAMEBRIDGE_FOLDER); }
  void TearDown() override { LComponentSetBundlesComponentsFolderForTesting(nullptr); }
  qmtest::TempDir dir;
};

TEST_F(LameBridge, ConstantBitrateSetsTheCompressionRatio) {
  LLameDLLMP3Encoder encoder;
  ASSERT_TRUE(encoder.IsAvailable());
  ASSERT_TRUE(encoder.Init());
  encoder.SetConstantBitrate(128);
  EXPECT_NEAR(encoder.GetCompressionRatio(), 11.025, 1e-4);
  EXPECT_EQ(encoder.GetConstantBitrate(), 128);
  encoder.SetConstantBitrate(192);
  encoder.SetUseVariableBitrate(false);
  EXPECT_EQ(encoder.GetConstantBitrate(), 192) << "turning variable rate off keeps the rate";
  EXPECT_FALSE(encoder.GetUseVariableBitrate());
}

TEST_F(LameBridge, MonoIsEncodedAsMode3AtTwiceTheRate) {
  std::string path = dir.file("mono.mp3");
  {
    LMp3EncodeSinkDLL sink(path.c_str(), Constant(64), 44100, 1);
    ASSERT_FALSE(sink.IsFailed());
    EXPECT_EQ(sink.GetEncoder().GetChannelMode(), 3);
    EXPECT_EQ(sink.GetEncoder().GetConstantBitrate(), 128);
    std::vector<int> samples = encodertest::Tones(44100, {{1000, 0.5}}, 44100);
    for (size_t at = 0; at < samples.size(); at += 4410) sink.Write(samples.data() + at, 4410);
    sink.Close();
  }
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  EXPECT_EQ(mediatest::ProbeStream(path, "a:0", "channels"), "1");
  EXPECT_EQ(mediatest::ProbeStream(path, "a:0", "bit_rate"), "128000");
  EXPECT_EQ(mediatest::ProbeStream(path, "a:0", "sample_rate"), "44100");
  encodertest::ExpectTone(encodertest::MeasureTones(path, {}, 1, 44100).at(0), {1000, 0.5});
}

TEST_F(LameBridge, StereoPacketsOfTheEncoderDecodeWithTheirTones) {
  bool failed = true;
  LSoundEncoderMP3 encoder(48000, 2, 192, Constant(192), failed);
  ASSERT_FALSE(failed);
  std::vector<ChannelTone> tones = {{1000, 0.5}, {1000, 0.25}};
  auto packets = encodertest::EncodeAll(encoder, encodertest::Tones(48000, tones, 96000), 2, 1152);
  ASSERT_FALSE(packets.empty());
  int64_t bytes = 0;
  for (const auto& p : packets) {
    EXPECT_EQ(p.pts, bytes * 48000 / (192 * 125)) << "estimated from the bytes before it";
    bytes += int64_t(p.bytes.size());
  }
  std::string path = dir.file("stereo.mp3");
  ASSERT_TRUE(qmtest::WriteFile(path, encodertest::Concatenate(packets)));
  auto measured = encodertest::MeasureTones(path, {"-f", "mp3"}, 2, 48000);
  ASSERT_EQ(measured.size(), 2u);
  for (int c = 0; c < 2; ++c) encodertest::ExpectTone(measured[size_t(c)], tones[size_t(c)]);
}

// LAME would begin with a frame kept for a tag that nothing fills in, a frame of silence that
// puts the sound one frame late; the sound starts within LAME's own delay, as ffmpeg's
// encoding of it does.
TEST_F(LameBridge, TheSoundStartsInTheFirstFrame) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  struct Row {
    int rate;
    int channels;
  };
  for (const Row& row : {Row{48000, 2}, Row{44100, 1}}) {
    SCOPED_TRACE(row.rate);
    bool failed = true;
    LSoundEncoderMP3 encoder(row.rate, row.channels, 128, Constant(128), failed);
    ASSERT_FALSE(failed);
    std::vector<ChannelTone> tones(size_t(row.channels), ChannelTone{1000, 0.5});
    auto packets = encodertest::EncodeAll(encoder, encodertest::Tones(row.rate, tones, row.rate), row.channels, 1152);
    std::string path = dir.file("start.mp3");
    ASSERT_TRUE(qmtest::WriteFile(path, encodertest::Concatenate(packets)));
    qmtest::ToolResult decoded = qmtest::RunTool({"ffmpeg", "-v", "error", "-f", "mp3", "-i", path, "-ac", "1", "-f", "s16le", "-"});
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
    size_t first = 0;
    const auto* samples = reinterpret_cast<const int16_t*>(decoded.out.data());
    while (first < decoded.out.size() / 2 && std::abs(samples[first]) < 1000) ++first;
    EXPECT_LT(first, 1152u) << "a frame of silence before the sound";
    EXPECT_GT(first, 500u) << "LAME's own delay";
  }
}

// The library writer's MP3 thread runs on the writer's thread, from 16-bit frames.
TEST_F(LameBridge, TheMp3ThreadDeliversOnTheWritersThread) {
  struct Collect : LSoundEncoderThreadOutput {
    bool WriteSoundPacket(LMediaPacket& packet) override {
      bytes.append(reinterpret_cast<const char*>(packet.payload.GetData()),
                   size_t(packet.payloadSize));
      return true;
    }
    std::string bytes;
  } collect;
  bool failed = true;
  LSoundEncoderThreadFFMPEGMP3 thread(collect, 44100, 2, 128, Constant(128), failed);
  ASSERT_FALSE(failed);
  EXPECT_EQ(thread.GetInputSamplesNumber(), 1152);
  std::vector<int16_t> frame(1152 * 2);
  for (size_t i = 0; i < frame.size(); ++i)
    frame[i] = int16_t(10000 * std::sin(2 * M_PI * 1000 * double(i / 2) / 44100));
  for (int i = 0; i < 40; ++i) thread.WriteSound(frame.data(), frame.size() * 2);
  thread.EndOfStream();
  EXPECT_TRUE(thread.IsFinished());
  std::string path = dir.file("thread.mp3");
  ASSERT_TRUE(qmtest::WriteFile(path, collect.bytes));
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  EXPECT_EQ(mediatest::ProbeStream(path, "a:0", "channels"), "2");
}

// Without the component, or with one that lacks one of its functions, MP3 output
// reports failure and writes nothing: an existing file stays as it was.
TEST_F(LameBridge, AMissingOrIncompleteBridgeFailsAndWritesNothing) {
  qmtest::TempDir empty;
  for (const char* folder : {empty.path().c_str(), QM_LAMEBRIDGE_INCOMPLETE_FOLDER}) {
    SCOPED_TRACE(folder);
    LComponentSetBundlesComponentsFolderForTesting(folder);
    LLameDLLMP3Encoder encoder;
    EXPECT_FALSE(encoder.IsAvailable());
    EXPECT_FALSE(encoder.Init());

    std::string path = dir.file("kept.mp3");
    ASSERT_TRUE(qmtest::WriteFile(path, "earlier export"));
    {
      LMp3EncodeSinkDLL sink(path.c_str(), Constant(128), 44100, 2);
      EXPECT_TRUE(sink.IsFailed());
      std::vector<int> samples(2 * 1152, 1000);
      sink.Write(samples.data(), 1152);
      EXPECT_EQ(sink.GetOutputCount(), 0);
      EXPECT_EQ(sink.GetFramesWritten(), 0);
      sink.Close();
    }
    EXPECT_EQ(qmtest::ReadFile(path), "earlier export");

    bool failed = false;
    LSoundEncoderMP3 mp3(44100, 2, 128, Constant(128), failed);
    EXPECT_TRUE(failed);
    int samples[2] = {};
    EXPECT_FALSE(mp3.Encode(samples, 1));
    LMediaPacket packet;
    EXPECT_FALSE(mp3.Flush());
    EXPECT_FALSE(mp3.GetNextPacket(packet));
  }
}

TEST_F(LameBridge, AFileIsWrittenWholeAtClose) {
  std::string path = dir.file("whole.mp3");
  LMp3EncodeSinkDLL sink(path.c_str(), Constant(128), 44100, 2);
  ASSERT_FALSE(sink.IsFailed());
  std::vector<int> samples = encodertest::Tones(44100, {{1000, 0.5}, {1000, 0.5}}, 44100);
  sink.Write(samples.data(), 44100);
  EXPECT_FALSE(LFile::TestFileExists(path.c_str())) << "nothing in the target's place before Close";
  sink.Close();
  sink.Close();
  EXPECT_GT(qmtest::ReadFile(path).size(), 10000u);
}

}  // namespace
