// Every output kind the library writer serves, written from a generated pattern and tone
// and checked with ffprobe and ffmpeg's own decode.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/ffmpeg_sink_test_support.h"

namespace {

using sinktest::Settings;

// Drives one parameterised test over a table of output kinds. A row holds the settings type with
// an optional tweak to it, the extension and the rate of the generated source, and then what
// ffprobe must report of the written file. The test makes the source, pumps it through the
// writer's sinks, lets the sinks go and only then probes the result, so a new kind needs just a
// new row.
struct Kind {
  const char* name;
  int type;
  // May be empty, as a nullptr row makes it; the test then writes with the settings just as
  // Settings(type) gives them.
  std::function<void(LVideoOutputSettings&)> adjust;
  const char* extension;
  const char* sourceRate;  // the rate the kind is written at
  const char* video;       // ffprobe's codec names
  const char* audio;
  int width, height;
  const char* sar;  // "" when the file gives none or 1:1
  // Compared as text with ffprobe's r_frame_rate, so it keeps the fraction form: "25/1", not "25".
  const char* frameRate;
  // Checked twice: on the sound sink before any sample goes in, and in the finished file.
  int sampleRate, channels;
};

// The names must stay distinct after every character that is no letter or digit becomes an
// underscore, because gtest refuses two tests of one name in a suite.
const Kind kKinds[] = {
    {"AVI MPEG-4", kLOutputTypeAVI, [](auto& s) { s.AVI.FFMPEG.Type = 0; }, ".avi", "25", "mpeg4",
     "mp3", 320, 240, "", "25/1", 44100, 2},
    {"AVI HuffYUV", kLOutputTypeAVI, [](auto& s) { s.AVI.FFMPEG.Type = 1; }, ".avi", "25",
     "huffyuv", "mp3", 320, 240, "", "25/1", 44100, 2},
    {"AVI H.264", kLOutputTypeAVI, [](auto& s) { s.AVI.FFMPEG.Type = 2; }, ".avi", "25", "h264",
     "mp3", 320, 240, "", "25/1", 44100, 2},
    {"WMV", kLOutputTypeWindowsMedia, nullptr, ".wmv", "25", "wmv2", "wmav2", 320, 240, "", "25/1",
     48000, 2},
    {"MPG MPEG-1", kLOutputTypeMPG, [](auto& s) { s.MPG.VideoCodec = kLCodecMPEG1Video; }, ".mpg",
     "25", "mpeg1video", "mp2", 320, 240, "", "25/1", 48000, 2},
    {"MPG MPEG-2", kLOutputTypeMPG, nullptr, ".mpg", "25", "mpeg2video", "mp2", 320, 240, "",
     "25/1", 48000, 2},
    // H.263 baseline stores no pixel aspect; decoders take its 12:11.
    {"3GP", kLOutputType3GP, nullptr, ".3gp", "25", "h263", "aac", 176, 144, "12:11", "25/1", 44100,
     2},
    {"MP4 MPEG-4", kLOutputTypeMP4, [](auto& s) { s.MP4.VideoCodec = kLCodecMPEG4; }, ".mp4", "25",
     "mpeg4", "aac", 320, 240, "", "25/1", 44100, 2},
    {"MP4 PSP", kLOutputTypeMP4,
     [](auto& s) {
       s.MP4.VideoCodec = kLCodecMPEG4;
       s.MP4.PSPMuxer = true;
     },
     ".mp4", "30000/1001", "mpeg4", "aac", 320, 240, "", "30000/1001", 24000, 2},
    {"MP4 iPod", kLOutputTypeMP4, [](auto& s) { s.MP4.iPodMuxer = true; }, ".mp4", "25", "h264",
     "aac", 320, 240, "", "25/1", 44100, 2},
    {"MOV", kLOutputTypeMOV, nullptr, ".mov", "25", "mpeg4", "aac", 320, 240, "", "25/1", 44100, 2},
    {"FLV H.264", kLOutputTypeFLV, nullptr, ".flv", "25", "h264", "aac", 320, 240, "", "25/1",
     48000, 2},
    {"FLV Sorenson", kLOutputTypeFLV, [](auto& s) { s.FLV.VideoCodec = kLCodecFLV1; }, ".flv", "25",
     "flv1", "mp3", 320, 240, "", "25/1", 22050, 1},
    {"SWF", kLOutputTypeSWF, nullptr, ".swf", "25", "flv1", "mp3", 320, 240, "", "25/1", 44100, 2},
    {"RM", kLOutputTypeRM, nullptr, ".rm", "25", "rv20", "ra_144", 320, 240, "", "25/1", 8000, 1},
    {"DV PAL", kLOutputTypeDV, [](auto& s) { s.DV.PAL = true; }, ".dv", "25", "dvvideo",
     "pcm_s16le", 720, 576, "16:15", "25/1", 48000, 2},
    {"DV NTSC", kLOutputTypeDV, nullptr, ".dv", "30000/1001", "dvvideo", "pcm_s16le", 720, 480,
     "8:9", "30000/1001", 48000, 2},
    {"MKV", kLOutputTypeMKV, nullptr, ".mkv", "25", "h264", "aac", 320, 240, "", "25/1", 44100, 2},
    {"OGG", kLOutputTypeOGG, nullptr, ".ogg", "25", "theora", "vorbis", 320, 240, "", "25/1", 44100,
     2},
    {"WEBM", kLOutputTypeWEBM, nullptr, ".webm", "25", "vp8", "vorbis", 320, 240, "", "25/1", 44100,
     2},
};

// gtest finds this by the argument's namespace and prints the row's name in a failure instead of
// the raw bytes of the struct, so it must stay in the namespace of Kind.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

class LibraryWriterKinds : public ::testing::TestWithParam<Kind> {};

TEST_P(LibraryWriterKinds, WritesAFileThatFFprobeAndFFmpegRead) {
  const Kind& kind = GetParam();
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  qmtest::TempDir dir;
  std::string source = sinktest::MakeSource(dir, "320x240", kind.sourceRate);
  std::string path = dir.file(std::string("out") + kind.extension);
  LVideoOutputSettings settings = Settings(kind.type);
  if (kind.adjust) kind.adjust(settings);
  mediatest::OpenedFile file(source);
  ASSERT_TRUE(file.initialised);
  // The sinks are offered the source's own format, rate and channel count; the expectations below
  // tell what the kind makes of them.
  LVideoFormat format = file.video.GetFormat();
  sinktest::Sinks sinks = sinktest::OpenSinks(settings, path, format, file.sound.GetSampleRate(),
                                              file.sound.GetChannels());
  // Fatal, unlike the value checks: without working sinks there is nothing to pump and no file to
  // probe.
  ASSERT_FALSE(sinks.video.Error());
  ASSERT_FALSE(sinks.sound.IsFailed());
  EXPECT_EQ(sinks.sound.GetSampleRate(), kind.sampleRate);
  EXPECT_EQ(sinks.sound.GetChannels(), kind.channels);
  ASSERT_TRUE(sinktest::Pump(source, sinks));
  // Drops the handles before the file is read. The manager finishes an unfinished file at its last
  // release, so probing earlier could meet a file without its trailer.
  sinks = sinktest::Sinks();

  sinktest::Probe probe = sinktest::ProbeFile(path);
  EXPECT_EQ(probe("v0", "codec_name"), kind.video);
  EXPECT_EQ(probe("a0", "codec_name"), kind.audio);
  EXPECT_EQ(probe("v0", "width"), std::to_string(kind.width));
  EXPECT_EQ(probe("v0", "height"), std::to_string(kind.height));
  std::string sar = probe("v0", "sample_aspect_ratio");
  // ffprobe gives 0:1 for an unknown aspect and 1:1 for square pixels; the table does not tell the
  // two apart.
  if (sar == "1:1" || sar == "0:1") sar = "";
  EXPECT_EQ(sar, kind.sar);
  EXPECT_EQ(probe("v0", "r_frame_rate"), kind.frameRate);
  EXPECT_EQ(probe("a0", "sample_rate"), std::to_string(kind.sampleRate));
  EXPECT_EQ(probe("a0", "channels"), std::to_string(kind.channels));
  // The two streams and no other: a plain MPEG file carries no DVD navigation stream.
  EXPECT_EQ(probe("x0", "codec_name"), "");
  // A length that a stream's header gives is the stream's (RealMedia's sound header too).
  for (const char* stream : {"v0", "a0"}) {
    // Not every container gives a stream its own length, so an empty or N/A answer is passed over.
    // The source lasts two seconds.
    const std::string& duration = probe(stream, "duration");
    if (!duration.empty() && duration != "N/A") {
      EXPECT_NEAR(std::atof(duration.c_str()), 2.0, 0.1) << stream;
    }
  }
  // The script steps over the 8 leading bytes and the frame rectangle, whose first five bits give
  // the width of its four fields. With 15-bit fields that is 5 + 60 bits, rounded up to 9 bytes,
  // so the rate is read at byte 17. The rate is 8.8 fixed point, hence the division by 256.
  if (kind.type == kLOutputTypeSWF) {
    // SWF's one record of its length: the frame count and rate of its header.
    const std::vector<std::string> header = qmtest::PythonLines(
        "import struct, sys\n"
        "d = open(sys.stdin.read().strip(), 'rb').read(64)\n"
        "at = 8 + (5 + 4 * (d[8] >> 3) + 7) // 8\n"
        "rate, count = struct.unpack('<HH', d[at:at + 4])\n"
        "print(rate / 256, count)\n",
        path);
    // Two seconds at 25 frames a second make 50 frames.
    EXPECT_EQ(header, std::vector<std::string>{"25.0 50"});
  }
  double frame = 1.0 / std::atof(kind.sourceRate);
  // atof stops at the slash and would read 30000 frames a second, so this rate is worked out by
  // hand: about 0.033 s a frame against 0.04 s at 25.
  if (std::string(kind.sourceRate) == "30000/1001") frame = 1001.0 / 30000;
  // Both streams end together; where they begin, the sound encoder's priming may go
  // before the picture.
  EXPECT_NEAR(probe.End("v0") - probe.Start("v0"), 2.0, frame);
  EXPECT_NEAR(probe.SoundEnd(), probe.End("v0"), frame);
  // Matching numbers are not enough: an error reported while probing fails the row too.
  EXPECT_EQ(probe.errors, "");
}

INSTANTIATE_TEST_SUITE_P(All, LibraryWriterKinds, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           std::string name = info.param.name;
                           // gtest allows only letters, digits and underscores here, so "AVI
                           // H.264" becomes "AVI_H_264". The cast matters because isalnum is
                           // undefined for a negative char.
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
