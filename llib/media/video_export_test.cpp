// Exports end to end, as the export job runs them: a generated pattern and tone opened
// by our decoder, fitted to the output by MatchSources and pumped by the conversion loop
// into the writer the facade chooses; the files are checked with ffprobe, ffmpeg's own
// decode, a walk over the MP4 atoms and mkvinfo.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "llib/media/amr_nb_dll_interface.h"
#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/ffmpeg_sink_test_support.h"
#include "llib/media/video_conversion_loop.h"
#include "llib/media/video_convert.h"
#include "llib/sys/components.h"

namespace {

class Recorder : public LProcessInterfaceVoid {
public:
  void SetError(const char* text) override { error = text; }
  std::string error;
};

struct Exported {
  bool matched = false;
  LProcessResult result = kLProcessFailed;
  std::string error;
};

Exported Export(const std::string& source, const std::string& path, const LVideoOutputSettings& settings,
                bool withSound = true) {
  // Our AVI writer's MP3 comes through the LAME bridge built with the tests.
  LComponentSetBundlesComponentsFolderForTesting(QM_LAMEBRIDGE_FOLDER);
  Exported e;
  mediatest::OpenedFile file(source);
  EXPECT_TRUE(file.initialised);
  Recorder process;
  LVSPSourceToSink2 job;
  job.videoSource = file.video;
  if (withSound) job.soundSource = file.sound;
  file.video.Close();
  file.sound.Close();
  e.matched = LVideoConvert::MatchSources(process, job.videoSource, job.soundSource, path.c_str(), job.videoSink,
                                          job.soundSink, settings, nullptr, nullptr, true);
  e.error = process.error;
  if (e.matched) e.result = Process(process, job);
  return e;
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

struct Kind {
  const char* name;
  int type;
  std::function<void(LVideoOutputSettings&)> adjust;
  const char* extension;
  const char* video;
  const char* audio;
  int width, height;
  int sampleRate;
  // How much longer the sound may run: MP3 in AVI carries LAME's delay and padding,
  // which AVI has no way to cut.
  double soundSlack = 0;
};

const Kind kKinds[] = {
    {"AVI H.264", kLOutputTypeAVI, [](auto& s) { s.AVI.FFMPEG.Type = 2; }, ".avi", "h264", "mp3", 320, 240, 44100,
     2257.0 / 44100},
    {"MP4 H.264", kLOutputTypeMP4, nullptr, ".mp4", "h264", "aac", 320, 240, 44100},
    {"MOV H.264", kLOutputTypeMOV, [](auto& s) { s.MOV.VideoCodec = kLCodecH264; }, ".mov", "h264", "aac", 320, 240,
     44100},
    {"FLV H.264", kLOutputTypeFLV, nullptr, ".flv", "h264", "aac", 320, 240, 44100},
    {"MKV H.264", kLOutputTypeMKV, nullptr, ".mkv", "h264", "aac", 320, 240, 44100},
    {"M2TS BDAV", kLOutputTypeM2TS, [](auto& s) { s.EditOutput.Framerate = 25; }, ".m2ts", "h264", "pcm_bluray",
     1920, 1080, 48000},
    // The library writer's kinds, reached through the facade's fallback.
    {"MP4 MPEG-4", kLOutputTypeMP4, [](auto& s) { s.MP4.VideoCodec = kLCodecMPEG4; }, ".mp4", "mpeg4", "aac", 320,
     240, 44100},
    {"OGG", kLOutputTypeOGG, nullptr, ".ogg", "theora", "vorbis", 320, 240, 44100},
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

class ExportKinds : public ::testing::TestWithParam<Kind> {};

TEST_P(ExportKinds, WritesAFileWithBothStreamsTogether) {
  const Kind& kind = GetParam();
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  qmtest::TempDir dir;
  const std::string source = sinktest::MakeSource(dir, "320x240", "25");
  const std::string path = dir.file(std::string("out") + kind.extension);
  LVideoOutputSettings settings = sinktest::Settings(kind.type);
  if (kind.adjust) kind.adjust(settings);
  Exported e = Export(source, path, settings);
  ASSERT_TRUE(e.matched) << e.error;
  ASSERT_EQ(e.result, kLProcessCompleted);

  sinktest::Probe probe = sinktest::ProbeFile(path);
  EXPECT_EQ(probe("v0", "codec_name"), kind.video);
  EXPECT_EQ(probe("a0", "codec_name"), kind.audio);
  EXPECT_EQ(probe("v0", "width"), std::to_string(kind.width));
  EXPECT_EQ(probe("v0", "height"), std::to_string(kind.height));
  EXPECT_EQ(probe("v0", "r_frame_rate"), "25/1");
  EXPECT_EQ(probe("a0", "sample_rate"), std::to_string(kind.sampleRate));
  EXPECT_NEAR(probe.End("v0") - probe.Start("v0"), 2.0, 0.04);
  EXPECT_NEAR(probe.SoundEnd(), probe.End("v0") + kind.soundSlack / 2, 0.04 + kind.soundSlack / 2);
  EXPECT_EQ(probe.errors, "");
}

INSTANTIATE_TEST_SUITE_P(All, ExportKinds, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// A custom bit rate reaches x264 as its average and VBV maximum: ffprobe's bit rate of a
// 10 s export is within 10 % of the average. Without "Custom bit rate" the H.264 settings'
// own average stays.
TEST(Export, ACustomBitRateReachesTheH264Encoder) {
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  qmtest::TempDir dir;
  const std::string source = sinktest::MakeSource(dir, "640x360", "25", 10);
  struct Case {
    const char* name;
    int type;
    bool custom;
    int average, maximum;
  };
  const Case cases[] = {
      {"MP4 at 1500", kLOutputTypeMP4, true, 1500, 2500},
      {"MP4 at 600", kLOutputTypeMP4, true, 600, 800},
      {"MOV at 1000", kLOutputTypeMOV, true, 1000, 1500},
      {"MP4 not custom", kLOutputTypeMP4, false, 600, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LVideoOutputSettings settings = sinktest::Settings(c.type);
    settings.MOV.VideoCodec = kLCodecH264;
    for (auto* block : {&settings.MP4.CustomBitrate, &settings.MOV.CustomBitrate})
      *block = c.custom;
    settings.MP4.AverageBitrate = settings.MOV.AverageBitrate = c.average;
    settings.MP4.MaximumBitrate = settings.MOV.MaximumBitrate = c.maximum;
    settings.MP4.QTV.UseAverageBitrate = settings.MOV.QTV.UseAverageBitrate = true;
    settings.MP4.QTV.AverageBitrate = settings.MOV.QTV.AverageBitrate = 5000;
    const std::string path =
        dir.file(std::string("rate") + (c.type == kLOutputTypeMOV ? ".mov" : ".mp4"));
    Exported e = Export(source, path, settings, false);
    ASSERT_TRUE(e.matched) << e.error;
    ASSERT_EQ(e.result, kLProcessCompleted);
    const double kbps = std::atof(mediatest::ProbeStream(path, "v:0", "bit_rate").c_str()) / 1000;
    if (c.custom)
      EXPECT_NEAR(kbps, c.average, c.average / 10.0);
    else
      EXPECT_GT(kbps, 2.0 * c.average) << "the 5000 kbit/s of the H.264 settings";
  }
}

TEST(Export, MP4PutsItsIndexBeforeTheMediaAndMatroskaReadsBack) {
  qmtest::TempDir dir;
  const std::string source = sinktest::MakeSource(dir, "320x240", "25");
  const std::string mp4 = dir.file("out.mp4"), mkv = dir.file("out.mkv");
  ASSERT_EQ(Export(source, mp4, sinktest::Settings(kLOutputTypeMP4)).result, kLProcessCompleted);
  ASSERT_EQ(Export(source, mkv, sinktest::Settings(kLOutputTypeMKV)).result, kLProcessCompleted);
  const std::string walk = R"(
import struct, sys
data = open(sys.stdin.read().strip(), 'rb').read()
at = 0
while at + 8 <= len(data):
    size, kind = struct.unpack('>I4s', data[at:at + 8])
    if size == 1: size = struct.unpack('>Q', data[at + 8:at + 16])[0]
    print(kind.decode('latin-1'))
    if size < 8: break
    at += size
)";
  std::vector<std::string> atoms = qmtest::PythonLines(walk, mp4);
  auto moov = std::find(atoms.begin(), atoms.end(), "moov"), mdat = std::find(atoms.begin(), atoms.end(), "mdat");
  ASSERT_NE(moov, atoms.end());
  ASSERT_NE(mdat, atoms.end());
  EXPECT_LT(moov, mdat);

  ASSERT_TRUE(qmtest::RequireTool("mkvinfo"));
  qmtest::ToolResult info = qmtest::RunTool({"mkvinfo", mkv});
  EXPECT_EQ(info.exitCode, 0) << info.out << info.err;
  EXPECT_NE(info.out.find("V_MPEG4/ISO/AVC"), std::string::npos);
  EXPECT_NE(info.out.find("A_AAC"), std::string::npos);
}

TEST(Export, ADVDTitleEndsWithASecondOfBlack) {
  qmtest::TempDir dir;
  const std::string source = sinktest::MakeSource(dir, "320x240", "25");
  const std::string path = dir.file("out.vob");
  LVideoOutputSettings settings = sinktest::Settings(kLOutputTypeVOB);
  settings.VOB.PAL = true;
  Exported e = Export(source, path, settings);
  ASSERT_TRUE(e.matched) << e.error;
  ASSERT_EQ(e.result, kLProcessCompleted);
  sinktest::Probe probe = sinktest::ProbeFile(path);
  EXPECT_EQ(probe("v0", "codec_name"), "mpeg2video");
  EXPECT_EQ(probe("a0", "codec_name"), "ac3");
  EXPECT_EQ(probe("v0", "width"), "720");
  EXPECT_EQ(probe("v0", "height"), "576");
  EXPECT_EQ(probe.errors, "");
  // 50 pictures of the pattern, then 25 black ones.
  const std::vector<int> times = mediatest::ProbeFrameTimes(path);
  EXPECT_EQ(times.size(), 75u);
  const std::string last = mediatest::DecodeFrame(path, 74, "gray");
  const std::string before = mediatest::DecodeFrame(path, 49, "gray");
  ASSERT_EQ(last.size(), 720u * 576u);
  // Black: luma 16, which ffmpeg's grey shows as 0.
  EXPECT_EQ(std::count_if(last.begin(), last.end(), [](char c) { return uint8_t(c) > 3; }), 0);
  EXPECT_GT(std::count_if(before.begin(), before.end(), [](char c) { return uint8_t(c) > 100; }), 10000);
  // Within a picture and the AC-3 frame the encoder leaves unfilled at the end.
  EXPECT_NEAR(probe.SoundEnd() - probe.Start("v0"), 2.0, 0.04 + 1536.0 / 48000);
}

TEST(Export, AnMPEGRateTheFormatCannotHoldBecomesTheNextItHoldsAndTheWidthAMultipleOf16) {
  qmtest::TempDir dir;
  const std::string source = sinktest::MakeSource(dir, "320x240", "25");
  struct Case {
    double asked;
    const char* written;
    size_t frames;  // in the two seconds
  };
  for (const Case& c : {Case{15, "24000/1001", 48}, Case{26, "30000/1001", 60}}) {
    SCOPED_TRACE(c.asked);
    const std::string path = dir.file("out.mpg");
    LVideoOutputSettings settings = sinktest::Settings(kLOutputTypeMPG);
    auto& e = settings.EditOutput;
    e.Resize = true;
    e.ResizeType = 0;
    e.Width = 854;
    e.Height = 480;
    e.ChangeFramerate = true;
    e.Framerate = c.asked;
    Exported exported = Export(source, path, settings);
    ASSERT_TRUE(exported.matched) << exported.error;
    ASSERT_EQ(exported.result, kLProcessCompleted);
    sinktest::Probe probe = sinktest::ProbeFile(path);
    EXPECT_EQ(probe("v0", "r_frame_rate"), c.written);
    EXPECT_EQ(probe("v0", "width"), "848");
    EXPECT_EQ(probe("v0", "height"), "480");
    EXPECT_EQ(mediatest::ProbeFrameTimes(path).size(), c.frames);
    EXPECT_EQ(probe.errors, "");
  }
}

TEST(Export, AFullHDRealMediaFileKeepsEveryPictureWithinTheFormatsPacketLimit) {
  qmtest::TempDir dir;
  const std::string source = sinktest::MakeSource(dir, "1920x1080", "30", 1);
  const std::string path = dir.file("out.rm");
  Exported exported = Export(source, path, sinktest::Settings(kLOutputTypeRM));
  ASSERT_TRUE(exported.matched) << exported.error;
  ASSERT_EQ(exported.result, kLProcessCompleted);
  const qmtest::ToolResult sizes = qmtest::RunTool(
      {"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "packet=size", "-of", "csv=p=0", path});
  int largest = 0, count = 0;
  for (size_t at = 0; at < sizes.out.size(); at = sizes.out.find('\n', at) + 1) {
    largest = std::max(largest, std::atoi(sizes.out.c_str() + at));
    ++count;
    if (sizes.out.find('\n', at) == std::string::npos) break;
  }
  EXPECT_GE(count, 30);
  EXPECT_LT(largest, 65536);
  sinktest::Probe probe = sinktest::ProbeFile(path);
  EXPECT_EQ(probe("v0", "width"), "1920");
  EXPECT_EQ(probe.errors, "");
}

// Silence and black until 1 s, then a tone and a white picture: in each written file, as
// ffmpeg decodes and places it, the sound starts within 10 ms of the picture.
TEST(Export, TheSoundStartsWithThePicture) {
  for (const char* tool : {"ffprobe", "ffmpeg"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  qmtest::TempDir dir;
  const std::string source = dir.file("onset.nut");
  ASSERT_TRUE(mediatest::MakeMedia(
      source, {"-f", "lavfi", "-i", "color=black:size=320x240:rate=25:duration=3,drawbox=c=white:t=fill:enable='gte(t,1)'",
               "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=3,volume=0:enable='lt(t,1)'",
               "-ac", "2", "-c:v", "rawvideo", "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le", "-shortest"}));
  const struct {
    const char* name;
    int type;
    const char* extension;
    void (*adjust)(LVideoOutputSettings&);
  } kinds[] = {
      {"WMV", kLOutputTypeWindowsMedia, ".wmv", nullptr},
      {"ASF", kLOutputTypeWindowsMedia, ".asf", nullptr},
      {"AVI", kLOutputTypeAVI, ".avi", nullptr},
      {"AVI MPEG-4", kLOutputTypeAVI, ".avi", [](LVideoOutputSettings& s) { s.AVI.FFMPEG.Type = 0; }},
      {"SWF", kLOutputTypeSWF, ".swf", nullptr},
      {"MP4", kLOutputTypeMP4, ".mp4", nullptr},
      {"MKV", kLOutputTypeMKV, ".mkv", nullptr},
      {"FLV", kLOutputTypeFLV, ".flv", nullptr},
      {"MPEG", kLOutputTypeMPG, ".mpg", nullptr},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::string path = dir.file(std::string("out") + kind.extension);
    LVideoOutputSettings settings = sinktest::Settings(kind.type);
    if (kind.adjust) kind.adjust(settings);
    Exported e = Export(source, path, settings);
    ASSERT_TRUE(e.matched) << e.error;
    ASSERT_EQ(e.result, kLProcessCompleted);
    const std::vector<int> times = mediatest::ProbeFrameTimes(path);
    const qmtest::ToolResult grey = qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:v:0",
                                                     "-vf", "scale=1:1,format=gray", "-vsync", "passthrough", "-f",
                                                     "rawvideo", "-"});
    ASSERT_EQ(grey.out.size(), times.size());
    double picture = -1;
    for (size_t k = 0; k < times.size() && picture < 0; ++k)
      if (static_cast<unsigned char>(grey.out[k]) > 128) picture = times[k] / 1000.0;
    // Both from the file's start, as the picture's times are, and each sample where its
    // frame's time puts it, as a player places it: counted from the stream's start, a
    // decoder that sounds its first frames from before their time (WMA) seemed early.
    const qmtest::ToolResult pcm =
        qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:a:0", "-af",
                         "aresample=async=1:first_pts=0", "-ac", "1", "-ar", "48000", "-f", "s16le", "-"});
    const double start = 0;
    double sound = -1;
    for (size_t i = 0; i + 1 < pcm.out.size() && sound < 0; i += 2) {
      const int16_t v = int16_t(uint8_t(pcm.out[i]) | uint8_t(pcm.out[i + 1]) << 8);
      if (std::abs(v) > 1500) sound = start + double(i / 2) / 48000;
    }
    ASSERT_GE(picture, 0);
    ASSERT_GE(sound, 0);
    EXPECT_NEAR(sound, picture, 0.010) << "sound at " << sound << " s, picture at " << picture << " s";
  }
}

TEST(Export, APSPFileWithoutSoundCarriesSilence) {
  qmtest::TempDir dir;
  const std::string source = sinktest::MakeSource(dir, "320x240", "25");
  const std::string path = dir.file("out.mp4");
  LVideoOutputSettings settings = sinktest::Settings(kLOutputTypeMP4);
  settings.MP4.PSPMuxer = true;
  Exported e = Export(source, path, settings, false);
  ASSERT_TRUE(e.matched) << e.error;
  ASSERT_EQ(e.result, kLProcessCompleted);
  sinktest::Probe probe = sinktest::ProbeFile(path);
  EXPECT_EQ(probe("a0", "sample_rate"), "24000");
  EXPECT_EQ(probe("a0", "channels"), "2");
  EXPECT_NEAR(std::atof(probe("a0", "decoded").c_str()), 8192.0 / 24000, 1024.0 / 24000);
  EXPECT_EQ(probe.errors, "");
}

LVideoOutputSettings MobilePhone() {
  LVideoOutputSettings settings = sinktest::Settings(kLOutputType3GP);
  auto& gp = settings.ThreeGP;
  gp.VideoCodec = kLCodecH263;
  gp.SoundCodec = kLCodecAMR_NB;
  gp.Width = 352;
  gp.Height = 288;
  gp.CustomBitrate = false;
  gp.AverageBitrate = 512;
  gp.MaximumBitrate = 768;
  gp.AudioBitrate = 10200;  // bit/s for AMR-NB
  return settings;
}

// The strongest frequency of a tone between from and to Hz (1 Hz steps), and how much of
// the sound's power a sine of that frequency holds, in dB above the rest.
struct ToneFit {
  double frequency = 0;
  double snr = 0;
};
ToneFit FitTone(const std::vector<double>& x, double rate, int from, int to) {
  ToneFit fit;
  double best = -1, bestC = 0, bestS = 0;
  for (int f = from; f <= to; ++f) {
    double c = 0, s = 0;
    for (size_t i = 0; i < x.size(); ++i) {
      const double w = 2 * M_PI * f * double(i) / rate;
      c += x[i] * std::cos(w);
      s += x[i] * std::sin(w);
    }
    if (c * c + s * s > best) best = c * c + s * s, fit.frequency = f, bestC = c, bestS = s;
  }
  double signal = 0, noise = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double w = 2 * M_PI * fit.frequency * double(i) / rate;
    const double sine = 2.0 / double(x.size()) * (bestC * std::cos(w) + bestS * std::sin(w));
    signal += sine * sine;
    noise += (x[i] - sine) * (x[i] - sine);
  }
  fit.snr = 10 * std::log10(signal / std::max(noise, 1e-9));
  return fit;
}

// The "Mobile Phone" preset's file: H.263 at 352 x 288 with AMR-NB at 10.2 kbit/s, which
// ffmpeg's own decoder plays back as the source's tone for the source's length.
TEST(Export, AMobilePhoneFileCarriesAMRNarrowBandSound) {
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  ASSERT_TRUE(LVideoOutputSettingsCanWrite(MobilePhone(), nullptr));
  qmtest::TempDir dir;
  const std::string source = sinktest::MakeSource(dir, "176x144", "25", 3);
  const std::string path = dir.file("out.3gp");
  Exported e = Export(source, path, MobilePhone());
  ASSERT_TRUE(e.matched) << e.error;
  ASSERT_EQ(e.result, kLProcessCompleted);
  sinktest::Probe probe = sinktest::ProbeFile(path);
  EXPECT_EQ(probe("v0", "codec_name"), "h263");
  EXPECT_EQ(probe("v0", "width"), "352");
  EXPECT_EQ(probe("v0", "height"), "288");
  EXPECT_EQ(probe("a0", "codec_name"), "amr_nb");
  EXPECT_EQ(probe("a0", "sample_rate"), "8000");
  EXPECT_EQ(probe("a0", "channels"), "1");
  // The export's sound stops with the source's last picture: within one of the 3 s, as in
  // the other kinds; the decoded sound as long as its packets say.
  EXPECT_NEAR(probe.Start("a0"), 0.0, 1e-6);
  EXPECT_NEAR(probe.SoundEnd(), probe.End("v0"), 0.04 + 1e-6);
  EXPECT_NEAR(probe.End("v0"), 3.0, 1e-6);
  EXPECT_NEAR(std::atof(probe("a0", "decoded").c_str()), probe.SoundEnd(), 1e-3);
  EXPECT_EQ(probe.errors, "");

  qmtest::ToolResult sound = qmtest::RunTool(
      {"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:a:0", "-f", "s16le", "-"});
  ASSERT_EQ(sound.exitCode, 0) << sound.err;
  // A second from half a second in, past the codec's settling.
  std::vector<double> x;
  for (size_t i = 4000; i < 12000 && 2 * i + 1 < sound.out.size(); ++i) {
    int16_t v;
    std::memcpy(&v, sound.out.data() + 2 * i, 2);
    x.push_back(v);
  }
  ASSERT_EQ(x.size(), 8000u);
  const ToneFit fit = FitTone(x, 8000, 300, 600);
  EXPECT_NEAR(fit.frequency, 440, 2);
  EXPECT_GT(fit.snr, 12) << "dB";
}

// Without the opencore-amr library the preset is refused before anything is written.
TEST(Export, AMRNarrowBandWithoutItsLibraryFailsAndLeavesNoFile) {
  LAMRNBDLLInterface::SetHiddenForTesting(true);
  qmtest::TempDir dir;
  const std::string source = sinktest::MakeSource(dir, "176x144", "25");
  const std::string path = dir.file("out.3gp");
  Exported e = Export(source, path, MobilePhone());
  LAMRNBDLLInterface::SetHiddenForTesting(false);
  EXPECT_FALSE(e.matched);
  EXPECT_EQ(e.error, "The audio codec of this preset is not available.");
  EXPECT_FALSE(Exists(path));
}

TEST(Export, AFullDiskFailsTheExport) {
  qmtest::TempDir dir;
  const std::string source = sinktest::MakeSource(dir, "320x240", "25");
  // {kind, limit}: the own AVI writer, the library multiplexer, the library writer.
  const std::pair<int, const char*> kCases[] = {
      {kLOutputTypeAVI, ".avi"}, {kLOutputTypeMP4, ".mp4"}, {kLOutputTypeOGG, ".ogg"}};
  for (const auto& [type, extension] : kCases) {
    SCOPED_TRACE(extension);
#ifdef __SANITIZE_THREAD__
    // The child process's H.264 encoder starts its thread after a fork of a threaded test
    // program, which ThreadSanitizer cannot follow; the other builds run these.
    if (type != kLOutputTypeOGG) continue;
#endif
    const std::string path = dir.file(std::string("full") + extension);
    LVideoOutputSettings settings = sinktest::Settings(type);
    settings.AVI.FFMPEG.Type = 2;
    const int result = qmtest::RunUnderFileSizeLimit(30000, [&] {
      Exported e = Export(source, path, settings);
      return e.matched ? e.result : 3;
    });
    EXPECT_EQ(result, kLProcessFailed);
  }
}

}  // namespace
