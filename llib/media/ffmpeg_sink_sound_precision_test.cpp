// The library writer hands its AAC and MP3 encoders (both take floats) the engine's 20-bit
// samples whole: a tone at -100 dBFS, which 16 bits round to silence, comes back from
// ffmpeg's decode of the file at its level.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "llib/media/ffmpeg_sink_test_support.h"
#include "llib/sys/components.h"

namespace {

// The RMS level in dBFS of ffmpeg's float decode of the file's two channels, their first
// and last quarter second left out (the encoders' priming and padding).
double DecodedLevel(const std::string& path, int rate) {
  const qmtest::ToolResult r =
      qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:a:0", "-f", "f32le", "-"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const size_t count = r.out.size() / 4, skip = size_t(rate / 2);
  double sum = 0;
  size_t n = 0;
  for (size_t i = skip; i + skip < count; ++i, ++n) {
    float v;
    std::memcpy(&v, r.out.data() + 4 * i, 4);
    sum += double(v) * v;
  }
  return n == 0 || sum == 0 ? -200 : 10 * std::log10(sum / double(n));
}

TEST(LibraryWriterSound, AQuietToneReachesTheAACAndMP3EncodersWhole) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  struct Case {
    const char* name;
    int type;
    const char* extension;
    bool ownMp3;  // our LAME component rather than the library's encoder
  } cases[] = {{"AAC in MP4", kLOutputTypeMP4, ".mp4", false}, {"MP3 in AVI", kLOutputTypeAVI, ".avi", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LFFMPEGSinkManager::SetLibraryMP3EncoderHiddenForTesting(c.ownMp3);
    LComponentSetBundlesComponentsFolderForTesting(c.ownMp3 ? QM_LAMEBRIDGE_FOLDER : nullptr);
    qmtest::TempDir dir;
    const std::string path = dir.file(std::string("out") + c.extension);
    LVideoOutputSettings settings = sinktest::Settings(c.type);
    if (c.type == kLOutputTypeAVI) settings.AVI.FFMPEG.Type = 0;
    sinktest::Sinks sinks = sinktest::OpenSinks(settings, path, sinktest::Format(320, 240, 25), 44100, 2);
    ASSERT_FALSE(sinks.video.Error());
    ASSERT_FALSE(sinks.sound.IsFailed());
    const int rate = sinks.sound.GetSampleRate();
    ASSERT_TRUE(sinktest::WritePictures(sinks.video, 75, 0, 40));
    // 1 kHz at 2^19 x 10^-5: at most 6 steps of 20 bits, none of 16.
    std::vector<int> tone(size_t(3 * rate) * 2);
    for (size_t i = 0; i < tone.size(); ++i)
      tone[i] = int(std::lround(524288e-5 * std::sin(2 * M_PI * 1000 * double(i / 2) / rate)));
    sinks.sound.Write(tone.data(), 3 * rate);
    EXPECT_TRUE(sinks.video.Finish());
    EXPECT_TRUE(sinks.sound.Finish());
    sinks = sinktest::Sinks();
    LFFMPEGSinkManager::SetLibraryMP3EncoderHiddenForTesting(false);
    LComponentSetBundlesComponentsFolderForTesting(nullptr);
    // A sine's RMS lies 3 dB under its peak.
    EXPECT_NEAR(DecodedLevel(path, rate), -103.0, 1.5);
  }
}

}  // namespace
