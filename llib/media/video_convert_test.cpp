// The conversion chain's choices: the disc frame geometry, the frame-rate stages, and
// MatchSinks' refusal of DVD titles; and the sound brought to the sink's speakers.
#include "llib/media/video_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "llib/media/ffmpeg_sink_test_support.h"
#include "llib/media/fixed_framerate_source.h"
#include "llib/media/sound_test_support.h"
#include "llib/media/video_limit_fps.h"
#include "llib/media/video_stage_test_support.h"
#include "llib/sys/components.h"

namespace {

// A white picture of the size at the aspect, 25 frames.
LVideoSource White(int width, int height, LAspectRatio aspect = LAspectRatio(), double rate = 25) {
  LImageBuffer image;
  image.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, width, height));
  memset(image.GetData(), 255, image.GetFormat().CalculateBufferSize());
  auto* source = new stagetest::ScriptedSource(image, rate, stagetest::AtRate(rate, 25));
  LVideoSource handle(source);
  const_cast<LVideoFormat&>(handle.GetFormat()).aspectRatio = aspect;
  return handle;
}

// The luma of a row (or a column) of a planar 4:2:0 frame, in its middle.
int Luma(const LVideoFrame& frame, int x, int y) { return frame.image.GetPictureRow(y)[x]; }

struct Geometry {
  const char* name;
  int type;
  bool pal, wide;
  int sourceWidth, sourceHeight;
  LAspectRatio sourceAspect;
  int width, height;
  LAspectRatio aspect;
  // A column that must be black (bars), -1 for none; and one that must show the picture.
  int barColumn, pictureColumn;
};

const Geometry kGeometries[] = {
    // 16:9 into 1024 x 576: no bars.
    {"PAL wide DVD", kLOutputTypeVOB, true, true, 1280, 720, LAspectRatio(), 720, 576, LAspectRatio(16, 9), -1, 2},
    // 4:3 inside 853 x 480: bars left and right.
    {"NTSC wide DVD", kLOutputTypeVOB, false, true, 640, 480, LAspectRatio(), 720, 480, LAspectRatio(16, 9), 10,
     360},
    {"M2TS", kLOutputTypeM2TS, false, false, 1440, 1080, LAspectRatio(), 1440, 1080, LAspectRatio(), -1, 2},
};

class DiscGeometry : public ::testing::TestWithParam<Geometry> {};

TEST_P(DiscGeometry, FramesComeAtTheDiscsSizeAndAspect) {
  const Geometry& g = GetParam();
  qmtest::TempDir dir;
  LVideoOutputSettings settings = sinktest::Settings(g.type);
  settings.VOB.PAL = g.pal;
  settings.VOB.WideScreen = g.wide;
  settings.M2TS.WideScreen = g.wide;
  settings.EditOutput.Framerate = 25;
  LVideoSource source = White(g.sourceWidth, g.sourceHeight, g.sourceAspect, g.pal || g.type != kLOutputTypeVOB ? 25 : 30000.0 / 1001);
  LVideoSink video;
  LSoundSink sound;
  LProcessInterfaceVoid process;
  ASSERT_TRUE(LVideoConvert::MatchSources(process, source, 0, 0, dir.file("out").c_str(), video, sound, settings,
                                          nullptr, nullptr, false));
  const LVideoFormat& format = source.GetFormat();
  EXPECT_EQ(format.imageFormat.width, g.width);
  EXPECT_EQ(format.imageFormat.height, g.height);
  EXPECT_EQ(format.aspectRatio, g.aspect);
  EXPECT_EQ(format.imageFormat, video.GetFormat().imageFormat);
  LVideoFrame frame;
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  if (g.barColumn >= 0) {
    EXPECT_LT(Luma(frame, g.barColumn, g.height / 2), 20);
  }
  EXPECT_GT(Luma(frame, g.pictureColumn, g.height / 2), 200);
  EXPECT_GT(Luma(frame, g.width / 2, 1), 200);  // never bars above or below
}

INSTANTIATE_TEST_SUITE_P(All, DiscGeometry, ::testing::ValuesIn(kGeometries),
                         [](const ::testing::TestParamInfo<Geometry>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(VideoConvert, MatchSinksRefusesADVDTitleAndClosesItsSinks) {
  qmtest::TempDir dir;
  LVideoSink video;
  LSoundSink sound;
  LProcessInterfaceVoid process;
  LVideoOutputSettings settings = sinktest::Settings(kLOutputTypeVOB);
  EXPECT_FALSE(LVideoConvert::MatchSinks(process, stagetest::Format(LPF_YUV420P, 720, 480, 30000.0 / 1001), 48000, 2,
                                         dir.file("out.vob").c_str(), video, sound, settings, false));
  EXPECT_TRUE(video.Error());
  EXPECT_TRUE(sound.IsFailed());
}

// The animated GIF kind opens its sink, looping for ever only when the settings loop 0 times.
TEST(VideoConvert, AnimatedGIFOutputIsWrittenWithTheSettingsLoop) {
  for (int loopTimes : {0, 1}) {
    SCOPED_TRACE(loopTimes);
    qmtest::TempDir dir;
    const std::string path = dir.file("out.gif");
    LVideoOutputSettings settings = sinktest::Settings(kLOutputTypeGIF);
    settings.GIF.LoopTimes = loopTimes;
    const char* reason = "x";
    EXPECT_TRUE(LVideoOutputSettingsCanWrite(settings, &reason));
    EXPECT_STREQ(reason, "");
    LVideoFormat format = stagetest::Format(LPF_B8G8R8A8, 32, 24, 25);
    LVideoSink video;
    LSoundSink sound;
    LProcessInterfaceVoid process;
    ASSERT_TRUE(LVideoConvert::ConvertBase(process, format, 0, 0, path.c_str(), video, sound, settings, nullptr,
                                           nullptr));
    // With the sequence's sound too, which the GIF leaves out.
    LVideoSource source = White(32, 24);
    LSoundSource tone(new soundtest::VectorSource(48000, 2, 32767, std::vector<int>(96000, 0)));
    LVideoSink matched;
    LSoundSink noSound;
    ASSERT_TRUE(LVideoConvert::MatchSources(process, source, tone, dir.file("sound.gif").c_str(), matched, noSound,
                                            settings, nullptr, nullptr, true));
    EXPECT_TRUE(noSound.IsFailed()) << "no sound sink";
    EXPECT_TRUE(matched.Finish());
    matched.Close();

    LVideoFrame frame;
    frame.SetFrame(LImageFormat(LPF_B8G8R8A8, 32, 24), 0);
    memset(frame.image.GetData(), 90, frame.image.GetFormat().CalculateBufferSize());
    EXPECT_TRUE(video.WriteFrame(frame));
    frame.position = 40;
    EXPECT_TRUE(video.WriteFrame(frame));
    EXPECT_TRUE(video.Finish());
    video.Close();
    const std::string bytes = qmtest::ReadFile(path);
    EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
    EXPECT_EQ(bytes.find("NETSCAPE2.0") != std::string::npos, loopTimes == 0);
  }
}

// 12 s at 30 fps made into GIFs at the sequence's rate and at half of it: each frame shows
// the source frame due at its time, and the delays (whole hundredths) add up so that every
// frame starts within a hundredth of its time and the whole lasts 12 s.
TEST(VideoConvert, AnimatedGIFsKeepTheSequencesTimingAtTheirRate) {
  const struct {
    bool change;
    double rate;
    int frames;
  } kCases[] = {{false, 30, 360}, {true, 15, 180}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.rate);
    qmtest::TempDir dir;
    const std::string path = dir.file("out.gif");
    LVideoOutputSettings settings = sinktest::Settings(kLOutputTypeGIF);
    settings.EditOutput.ChangeFramerate = c.change;
    settings.EditOutput.Framerate = c.rate;
    // Frame i is grey i (mod 256), at its time rounded to the ms as a sequence gives it.
    std::vector<int> times;
    for (int i = 0; i < 360; ++i) times.push_back(int(std::lround(i * 1000.0 / 30)));
    LVideoSource source(new stagetest::ScriptedSource(stagetest::Format(LPF_B8G8R8, 32, 24, 30), times));
    LVideoSink video;
    LSoundSink sound;
    LProcessInterfaceVoid process;
    ASSERT_TRUE(LVideoConvert::MatchSources(process, source, 0, 0, path.c_str(), video, sound, settings, nullptr,
                                            nullptr, true));
    LVideoFrame frame;
    while (source.ReadFrame(process, frame, kLWaitForever)) ASSERT_TRUE(video.WriteFrame(frame));
    ASSERT_TRUE(video.Finish());
    video.Close();

    const qmtest::ToolResult packets = qmtest::RunTool(
        {"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "packet=pts,duration", "-of", "csv=p=0", path});
    ASSERT_EQ(packets.exitCode, 0) << packets.err;
    std::vector<std::pair<long, long>> stamps;
    std::istringstream lines(packets.out);
    long pts, duration;
    char comma;
    while (lines >> pts >> comma >> duration) stamps.push_back({pts, duration});
    ASSERT_EQ(int(stamps.size()), c.frames);
    for (int k = 0; k < c.frames; ++k) {
      EXPECT_LE(std::abs(stamps[k].first - std::lround(k * 100 / c.rate)), 1) << "frame " << k;
      EXPECT_NEAR(stamps[k].second, 100 / c.rate, 1) << "frame " << k;
    }
    EXPECT_NEAR(stamps.back().first + stamps.back().second, 1200, 1);

    const qmtest::ToolResult grey = qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-vf",
                                                     "scale=1:1,format=gray", "-vsync", "passthrough", "-f",
                                                     "rawvideo", "-"});
    ASSERT_EQ(int(grey.out.size()), c.frames);
    const int step = int(30 / c.rate);
    for (int k = 0; k < c.frames; ++k)
      EXPECT_NEAR(static_cast<unsigned char>(grey.out[k]), (k * step) % 256, 1) << "frame " << k;
  }
}

// The frame-rate limiters in a source's chain of stages.
struct StageInput : LVideoProcessSourceBase {
  static int CountLimiters(const LVideoSource& source) {
    return Count<LVideoLimitFpsSource>(source);
  }
  template <typename Stage>
  static int Count(const LVideoSource& source) {
    int count = 0;
    for (LVideoSourceBase* s = source.Get(); auto* stage = dynamic_cast<LVideoProcessSourceBase*>(s);
         s = (stage->*&StageInput::input).Get())
      count += dynamic_cast<Stage*>(stage) != nullptr;
    return count;
  }
};

// A rate of the user's is one fixed-rate stage (every frame picked evenly, none dropped);
// without one, H.264 in MP4 is limited to its rate once, Matroska not.
TEST(VideoConvert, TheWritersLimitOrTheUsersFixedRateIsOneStage) {
  qmtest::TempDir dir;
  const struct {
    int type;
    bool change;
    int limiters, fixed;
  } kCases[] = {{kLOutputTypeMP4, false, 1, 0}, {kLOutputTypeMP4, true, 0, 1}, {kLOutputTypeMKV, false, 0, 0},
                {kLOutputTypeMKV, true, 0, 1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.type * 10 + c.change);
    LVideoOutputSettings settings = sinktest::Settings(c.type);
    settings.EditOutput.ChangeFramerate = c.change;
    settings.EditOutput.Framerate = 20;
    LVideoSource source = White(320, 240);
    LVideoSink video;
    LSoundSink sound;
    LProcessInterfaceVoid process;
    ASSERT_TRUE(LVideoConvert::MatchSources(process, source, 0, 0, dir.file("out").c_str(), video, sound,
                                            settings, nullptr, nullptr, false));
    EXPECT_EQ(StageInput::CountLimiters(source), c.limiters);
    EXPECT_EQ(StageInput::Count<LFixedFramerateSource>(source), c.fixed);
    EXPECT_EQ(source.GetFormat().frameRate, c.change ? 20 : 25);
  }
}

TEST(VideoConvert, SixChannelsAreMixedDownToTheStereoSinkAndLimited) {
  qmtest::TempDir dir;
  // 5.1 at full 20-bit scale on every channel: the mix must not exceed the limit.
  const std::vector<int> loud = soundtest::Sine(48000, 6, 524287, 440.0 / 48000);
  LSoundSource sound(new soundtest::VectorSource(48000, 6, 524287, loud));
  LVideoSource video = White(320, 240);
  LVideoSink videoSink;
  LSoundSink soundSink;
  LProcessInterfaceVoid process;
  LVideoOutputSettings settings = sinktest::Settings(kLOutputTypeAVI);
  settings.AVI.FFMPEG.Type = 2;
  LComponentSetBundlesComponentsFolderForTesting(QM_LAMEBRIDGE_FOLDER);
  ASSERT_TRUE(LVideoConvert::MatchSources(process, video, sound, dir.file("out.avi").c_str(), videoSink, soundSink,
                                          settings, nullptr, nullptr, false));
  ASSERT_EQ(sound.GetChannels(), 2);
  ASSERT_EQ(sound.GetSampleRate(), soundSink.GetSampleRate());
  const std::vector<int> mixed = soundtest::ReadAll(sound, 40000, 4096);
  int peak = 0;
  for (int s : mixed) peak = std::max(peak, std::abs(s));
  EXPECT_LE(peak, 0x7FFF0);
  EXPECT_GT(peak, 0x40000);
  // sox reads the same samples at 32 bits: just below full scale, never clipped.
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  std::string raw(mixed.size() * 4, '\0');
  for (size_t i = 0; i < mixed.size(); ++i) {
    const uint32_t v = uint32_t(mixed[i]) << 12;
    memcpy(&raw[i * 4], &v, 4);
  }
  qmtest::ToolResult stat =
      qmtest::RunTool({"sox", "-t", "raw", "-r", "48000", "-e", "signed", "-b", "32", "-c", "2", "-", "-n", "stat"}, raw);
  ASSERT_EQ(stat.exitCode, 0) << stat.err;
  const size_t at = stat.err.find("Maximum amplitude:");
  ASSERT_NE(at, std::string::npos) << stat.err;
  const double maximum = std::atof(stat.err.c_str() + at + 18);
  EXPECT_LE(maximum, 0x7FFF0 / 524288.0 + 1e-6);
  EXPECT_GT(maximum, 0.5);
}

}  // namespace
