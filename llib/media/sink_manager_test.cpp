// Which writer the own sink manager takes for which settings, and what its sinks do when
// it has none or starts late.
#include "llib/media/sink_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "llib/graphics/pixel_format_convert.h"
#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/ffmpeg_sink_test_support.h"

namespace {

using Manager = LSinkManager<LOutputStreamFileNotify>;

TEST(SinkManager, ChoosesItsMultiplexerByTheSettings) {
  const struct {
    const char* name;
    int type;
    std::function<void(LVideoOutputSettings&)> adjust;
    Manager::Kind kind;
  } kCases[] = {
      {"AVI H.264", kLOutputTypeAVI, [](auto& s) { s.AVI.FFMPEG.Type = 2; }, Manager::kKindAVI},
      {"AVI MPEG-4", kLOutputTypeAVI, [](auto& s) { s.AVI.FFMPEG.Type = 0; }, Manager::kKindNone},
      {"MP4 H.264", kLOutputTypeMP4, nullptr, Manager::kKindLibrary},
      {"MP4 MPEG-4", kLOutputTypeMP4, [](auto& s) { s.MP4.VideoCodec = kLCodecMPEG4; }, Manager::kKindNone},
      {"MOV H.264", kLOutputTypeMOV, [](auto& s) { s.MOV.VideoCodec = kLCodecH264; }, Manager::kKindLibrary},
      {"FLV H.264", kLOutputTypeFLV, nullptr, Manager::kKindLibrary},
      {"MKV H.264", kLOutputTypeMKV, nullptr, Manager::kKindLibrary},
      // Sound our AAC encoder cannot make goes to the library writer whole.
      {"MKV Vorbis", kLOutputTypeMKV, [](auto& s) { s.MKV.AudioCodec = kLCodecVorbis; }, Manager::kKindNone},
      {"VOB", kLOutputTypeVOB, nullptr, Manager::kKindProgram},
      {"M2TS BDAV", kLOutputTypeM2TS, nullptr, Manager::kKindTransport},
      {"M2TS MPEG-2", kLOutputTypeM2TS,
       [](auto& s) {
         s.M2TS.BDAV = false;
         s.M2TS.VideoCodec = kLCodecMPEG2Video;
         s.M2TS.AudioCodec = kLCodecAC3;
       },
       Manager::kKindTransport},
      // H.264 kinds the library multiplexer has no format for.
      {"M2TS BDAV with AC-3", kLOutputTypeM2TS, [](auto& s) { s.M2TS.AudioCodec = kLCodecAC3; },
       Manager::kKindNone},
      {"HLS", kLOutputTypeHLS, nullptr, Manager::kKindNone},
      {"3GP", kLOutputType3GP, nullptr, Manager::kKindNone},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    LVideoOutputSettings settings = sinktest::Settings(c.type);
    if (c.adjust) c.adjust(settings);
    EXPECT_EQ(Manager::ChooseKind(settings), c.kind);
    EXPECT_EQ(Manager::IsSupported(settings), c.kind != Manager::kKindNone);
  }
}

TEST(SinkManager, WithoutAMultiplexerEverySinkIsAnErrorAndNoFileStays) {
  qmtest::TempDir dir;
  const std::string path = dir.file("out.wmv");
  {
    LSinkManagerFile::Handle manager(
        new LSinkManagerFile(sinktest::Settings(kLOutputTypeWindowsMedia), path.c_str(), false));
    EXPECT_TRUE(manager->GetVideoSink(manager, sinktest::Format(320, 240, 25)).Error());
    EXPECT_TRUE(manager->GetSoundSink(manager, 48000, 2).IsFailed());
    EXPECT_FALSE(manager->Init());
  }
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST(SinkManager, AFileStartsAtZeroWhereTheKindAsksIt) {
  qmtest::TempDir dir;
  // {type, first picture at 0 ms}: MP4 repeats a late first picture at 0, a DVD title
  // keeps its start.
  const std::pair<int, int> kCases[] = {{kLOutputTypeMP4, 0}, {kLOutputTypeVOB, 2000}};
  for (const auto& [type, first] : kCases) {
    SCOPED_TRACE(type);
    const std::string path = dir.file("late" + std::to_string(type));
    LVideoOutputSettings settings = sinktest::Settings(type);
    settings.VOB.PAL = true;
    LSinkManagerFile::Handle manager(new LSinkManagerFile(settings, path.c_str(), false));
    LVideoSink video = manager->GetVideoSink(manager, sinktest::Format(720, 576, 25, LAspectRatio(4, 3)));
    ASSERT_FALSE(video.Error());
    ASSERT_TRUE(manager->Init());
    manager = LSinkManagerFile::Handle();
    ASSERT_TRUE(sinktest::WritePictures(video, 10, 2000, 40));
    ASSERT_TRUE(video.Finish());
    video.Close();
    const std::vector<int> times = mediatest::ProbeFrameTimes(path);
    ASSERT_FALSE(times.empty());
    // Program streams count from their first picture; the tail follows the last one.
    if (first == 0) {
      EXPECT_EQ(times.front(), 0);
      EXPECT_EQ(times.back(), 2360);
    } else {
      EXPECT_EQ(times.size(), 10u + 25u);
    }
  }
}

// A DVD title is kept only when its finish succeeded: one that failed, or was released
// without it (a cancelled export), leaves no file, as every other kind's failed finish does.
TEST(SinkManager, ADVDTitleThatIsNotFinishedWholeLeavesNoFile) {
  qmtest::TempDir dir;
  enum Ending { kFinished, kReleased, kFailed };
  for (Ending ending : {kFinished, kReleased, kFailed}) {
    SCOPED_TRACE(ending);
#ifdef __SANITIZE_THREAD__
    // The failed title is written in a child process, whose encoder threads ThreadSanitizer
    // cannot follow after a fork of a threaded test program; the other builds run it.
    if (ending == kFailed) continue;
#endif
    const std::string path = dir.file("title" + std::to_string(ending) + ".vob");
    LVideoOutputSettings settings = sinktest::Settings(kLOutputTypeVOB);
    settings.VOB.PAL = true;
    auto write = [&] {
      LSinkManagerFile::Handle manager(new LSinkManagerFile(settings, path.c_str(), false));
      LVideoSink video =
          manager->GetVideoSink(manager, sinktest::Format(720, 576, 25, LAspectRatio(4, 3)));
      if (video.Error() || !manager->Init()) return 1;
      manager = LSinkManagerFile::Handle();
      const bool written = sinktest::WritePictures(video, 10, 0, 40);
      const bool finished = ending != kReleased && written && video.Finish();
      video.Close();
      return finished ? 0 : 2;
    };
    const int result = ending == kFailed ? qmtest::RunUnderFileSizeLimit(8192, write) : write();
    EXPECT_EQ(result, ending == kFinished ? 0 : 2);
    EXPECT_EQ(access(path.c_str(), F_OK) == 0, ending == kFinished);
  }
}

// The Blu-ray options' quality scale sets the stream's rate factor: each step up the scale
// spends more bytes on the same pictures, which stay a Blu-ray H.264 stream.
TEST(SinkManager, TheBluRayQualityScaleDecidesTheStreamsSize) {
  qmtest::TempDir dir;
  std::vector<off_t> sizes;
  for (double crf : {31.0, 23.0, 15.0}) {
    SCOPED_TRACE(crf);
    const std::string path = dir.file("quality" + std::to_string(int(crf)) + ".m2ts");
    LVideoOutputSettings settings = sinktest::Settings(kLOutputTypeM2TS);
    settings.EditOutput.Framerate = 25;
    settings.M2TS.CRF = crf;
    LSinkManagerFile::Handle manager(new LSinkManagerFile(settings, path.c_str(), false));
    LVideoSink video = manager->GetVideoSink(manager, sinktest::Format(320, 240, 25));
    ASSERT_FALSE(video.Error());
    ASSERT_TRUE(manager->Init());
    manager = LSinkManagerFile::Handle();
    // Grain that no prediction takes away: what the bytes buy shows in the size.
    uint32_t seed = 1;
    LVideoFrame frame;
    for (int i = 0; i < 25; ++i) {
      sinktest::Picture(frame, video.GetFormat(), i, i * 40);
      for (int y = 0; y < 240; ++y) {
        uint8_t* row = frame.image.GetPictureRow(y);
        for (int x = 0; x < 320; ++x) {
          seed = seed * 1664525u + 1013904223u;
          row[x] = uint8_t(row[x] / 2 + (seed >> 25));
        }
      }
      ASSERT_TRUE(video.WriteFrame(frame));
    }
    ASSERT_TRUE(video.Finish());
    video.Close();
    sinktest::Probe probe = sinktest::ProbeFile(path);
    EXPECT_EQ(probe("v0", "codec_name"), "h264");
    EXPECT_EQ(probe.errors, "");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    sizes.push_back(info.st_size);
  }
  EXPECT_LT(sizes[0], sizes[1]);
  EXPECT_LT(sizes[1], sizes[2]);
}

// ffmpeg's average of a filter's figure over the file: the PSNR of a against b, or a
// picture's mean luma (signalstats YAVG); -1 when it gave none.
double Average(const std::vector<std::string>& inputs, const std::string& graph,
               const std::string& key) {
  std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "info"};
  for (const std::string& input : inputs) argv.insert(argv.end(), {"-i", input});
  argv.insert(argv.end(), {"-lavfi", graph, "-f", "null", "-"});
  const qmtest::ToolResult r = qmtest::RunTool(argv);
  const std::string& text = key == "YAVG" ? r.out : r.err;
  if (r.exitCode != 0) return -1;
  if (key != "YAVG") {
    const size_t at = text.rfind(key);
    return at == std::string::npos ? -1 : std::atof(text.c_str() + at + key.size());
  }
  double sum = 0;
  int count = 0;
  for (size_t at = text.find("YAVG="); at != std::string::npos; at = text.find("YAVG=", at + 1)) {
    sum += std::atof(text.c_str() + at + 5);
    ++count;
  }
  return count ? sum / count : -1;
}

// An H.264 writer of 32-bit pictures takes the decoder's 4:2:0 pictures as they are: the
// file it makes of them shows what the same pictures converted to 32 bits make, with the
// same levels (no shift of the video range) and the same colours; writers that code
// another way take none.
TEST(SinkManager, PlanarPicturesCodeAsTheir32BitPicturesDo) {
  qmtest::TempDir dir;
  const LVideoFormat bgra(LImageFormat(LPF_B8G8R8A8, 320, 240), 25.0);
  const LVideoFormat planar = sinktest::Format(320, 240, 25);
  std::string paths[2];
  for (int route = 0; route < 2; ++route) {
    paths[route] = dir.file(route == 0 ? "planar.mp4" : "bgra.mp4");
    LSinkManagerFile::Handle manager(
        new LSinkManagerFile(sinktest::Settings(kLOutputTypeMP4), paths[route].c_str(), false));
    LVideoSink video = manager->GetVideoSink(manager, bgra);
    ASSERT_FALSE(video.Error());
    EXPECT_TRUE(video.Get()->TakesPlanar420());
    ASSERT_TRUE(manager->Init());
    manager = LSinkManagerFile::Handle();
    LVideoFrame yuv, frame;
    for (int i = 0; i < 25; ++i) {
      sinktest::Picture(yuv, planar, i, i * 40);
      if (route == 0) {
        ASSERT_TRUE(video.WriteFrame(yuv));
      } else {
        frame.SetFrame(bgra.imageFormat, yuv.position);
        LConvertPixelFormat(frame.image, yuv.image);
        ASSERT_TRUE(video.WriteFrame(frame));
      }
    }
    ASSERT_TRUE(video.Finish());
  }
  EXPECT_GE(Average({paths[0], paths[1]}, "[0:v][1:v]psnr", "average:"), 40.0);
  const double planarLuma = Average({paths[0]}, "signalstats,metadata=print:file=-", "YAVG");
  const double bgraLuma = Average({paths[1]}, "signalstats,metadata=print:file=-", "YAVG");
  ASSERT_GT(planarLuma, 0);
  EXPECT_NEAR(planarLuma, bgraLuma, 1.0);
  EXPECT_EQ(mediatest::ProbeStream(paths[0], "v:0", "pix_fmt"), "yuv420p");

  LSinkManagerFile::Handle dvd(new LSinkManagerFile(sinktest::Settings(kLOutputTypeVOB),
                                                    dir.file("title.vob").c_str(), false));
  LVideoSink title = dvd->GetVideoSink(dvd, sinktest::Format(720, 576, 25, LAspectRatio(4, 3)));
  EXPECT_FALSE(title.Get()->TakesPlanar420());
}

}  // namespace
