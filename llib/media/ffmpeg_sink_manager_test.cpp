// The library writer's rules (time bases, pixel aspect, tags, the first frame, sound
// frames), its two MP3 paths, stream copy and its failures, checked with ffprobe.
#include "llib/media/ffmpeg_sink_manager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "llib/media/encoder_test_support.h"
#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/ffmpeg_sink_test_support.h"
#include "llib/sys/components.h"
#include "llib/unix/file.h"

namespace {

using sinktest::Settings;

using sinktest::Format;
using sinktest::WritePictures;

// The AVI case with Type 1 has no library writer either, but it fails one step later than DPG and
// HLS do here: the manager can be built, and InitFile is what refuses.
TEST(LibraryWriter, KindsWithoutAWriterFailAtOnce) {
  qmtest::TempDir dir;
  for (auto [type, name] : {std::pair{kLOutputTypeDPG, "out.dpg"}, {kLOutputTypeHLS, "out.m3u8"}}) {
    sinktest::Sinks s =
        sinktest::OpenSinks(Settings(type), dir.file(name), Format(320, 240, 25), 44100, 2);
    EXPECT_TRUE(s.video.Error()) << name;
    EXPECT_TRUE(s.sound.IsFailed()) << name;
    // A sink that never opened also has to refuse Finish, so a caller that looks only at the last
    // result still learns that there is no file.
    EXPECT_FALSE(s.video.Finish()) << name;
  }
  LVideoOutputSettings avi = Settings(kLOutputTypeAVI);
  avi.AVI.Type = 1;
  LFFMPEGSinkManager manager(avi);
  EXPECT_FALSE(manager.InitFile(dir.file("out.avi").c_str()));
  // A path is never cut to fit.
  LFFMPEGSinkManager mkv(Settings(kLOutputTypeMKV));
  // A name of 5000 letters is beyond what file systems take. Shortened, it would quietly become
  // some other file, so the whole call has to fail.
  EXPECT_FALSE(mkv.InitFile((dir.path() + "/" + std::string(5000, 'a') + ".mkv").c_str()));
  // The -A switch lists names that start with a dot too, so a leftover temporary file would also
  // show up here.
  EXPECT_TRUE(qmtest::RunTool({"ls", "-A", dir.path()}).out.empty());
}

// Five pictures go in from 1000 ms on, 40 ms apart, and six come out. WriteFrame writes the very
// first one a second time at position 0, so that the video starts where the file does.
TEST(LibraryWriter, TheFirstFrameAtALaterPositionIsAlsoWrittenAtZero) {
  qmtest::TempDir dir;
  std::string path = dir.file("late.mkv");
  sinktest::Sinks s =
      sinktest::OpenSinks(Settings(kLOutputTypeMKV), path, Format(160, 120, 25), 0, 0, false);
  ASSERT_FALSE(s.video.Error());
  ASSERT_TRUE(WritePictures(s.video, 5, 1000, 40));
  ASSERT_TRUE(s.video.Finish());
  // Assigning empty sinks lets go of the writer before ffprobe opens the path.
  s = sinktest::Sinks();
  EXPECT_EQ(mediatest::ProbeFrameTimes(path), (std::vector<int>{0, 1000, 1040, 1080, 1120, 1160}));
}

// The codec's time base, the pixel aspect and the tag as the container stores them.
TEST(LibraryWriter, RatesAspectAndTagsReachTheStream) {
  struct Case {
    const char* name;
    int type;
    // May be null, in which case the kind's settings are used as Settings returns them.
    void (*adjust)(LVideoOutputSettings&);
    LVideoFormat format;
    const char* frameRate;
    const char* sar;
    const char* tag;
  };
  auto mpeg2 = [](LVideoOutputSettings&) {};
  auto mpeg4 = [](LVideoOutputSettings& s) { s.MP4.VideoCodec = kLCodecMPEG4; };
  auto h263 = [](LVideoOutputSettings& s) {
    s.ThreeGP.VideoCodec = kLCodecH263;
    s.ThreeGP.Width = 352;
    s.ThreeGP.Height = 288;
  };
  // The pixel aspect follows from the frame size: 720x576 shown at 4:3 gives (4 * 576) / (3 * 720)
  // = 2304 / 2160 = 16:15. The rates show the rounding: 23.976 becomes 24000/1001 and 24.0001
  // becomes 24/1, while 12.5 stays exact as 25/2 in Matroska. MPEG-2 takes only rates from a fixed
  // list, so 26 is stored as 30000/1001.
  const Case cases[] = {
      {"pal.mpg", kLOutputTypeMPG, mpeg2, Format(720, 576, 25, {4, 3}), "25/1", "16:15", ""},
      {"film.mpg", kLOutputTypeMPG, mpeg2, Format(720, 480, 23.976), "24000/1001", "", ""},
      {"odd.mpg", kLOutputTypeMPG, mpeg2, Format(720, 576, 26), "30000/1001", "", ""},
      {"near24.mp4", kLOutputTypeMP4, mpeg4, Format(320, 240, 24.0001), "24/1", "", ""},
      {"ntsc.mp4", kLOutputTypeMP4, mpeg4, Format(320, 240, 30000.0 / 1001), "30000/1001", "", ""},
      // Presets keep rates as floats: 29.97 read back is 29.9700298..., still NTSC. Plain
      // H.263 pictures have the standard's 12:11 pixels.
      {"phone.3gp", kLOutputType3GP, h263, Format(352, 288, double(29.97f)), "30000/1001", "12:11", ""},
      {"film.mkv", kLOutputTypeMKV, nullptr, Format(320, 240, double(23.976f)), "24000/1001", "", ""},
      {"odd.mkv", kLOutputTypeMKV, nullptr, Format(320, 240, 12.5), "25/2", "", ""},
      {"h264.avi", kLOutputTypeAVI, nullptr, Format(320, 240, 25), "25/1", "", "H264"},
      {"h264.mkv", kLOutputTypeMKV, nullptr, Format(320, 240, 25), "25/1", "", "[0][0][0][0]"},
  };
  qmtest::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LVideoOutputSettings settings = Settings(c.type);
    if (c.adjust) c.adjust(settings);
    std::string path = dir.file(c.name);
    sinktest::Sinks s = sinktest::OpenSinks(settings, path, c.format, 0, 0, false);
    ASSERT_FALSE(s.video.Error());
    ASSERT_TRUE(WritePictures(s.video, 6, 0, 1000 / c.format.frameRate));
    ASSERT_TRUE(s.video.Finish());
    s = sinktest::Sinks();
    sinktest::Probe probe = sinktest::ProbeFile(path);
    EXPECT_EQ(probe("v0", "r_frame_rate"), c.frameRate);
    std::string sar = probe("v0", "sample_aspect_ratio");
    // ffprobe prints 1:1 for square pixels and 0:1 for an aspect that is not set. Both mean the
    // same to a player, so both match the empty string in the table.
    EXPECT_EQ(sar == "1:1" || sar == "0:1" ? "" : sar, c.sar);
    // An empty tag in the table means that the tag is not checked. The value [0][0][0][0] is
    // ffprobe's way to print no tag, which is right for Matroska because it names codecs by its
    // own identifiers.
    if (c.tag[0]) { EXPECT_EQ(probe("v0", "codec_tag_string"), c.tag); }
    EXPECT_EQ(probe.errors, "");
  }
}

// The sound arrives in runs of 100 samples, far fewer than a codec frame holds, so the writer has
// to gather them across calls. Of the 10000 samples, 8 * 1152 = 9216 fill whole frames. The other
// 784 go into a ninth frame, which needs 368 more samples to be complete.
TEST(LibraryWriter, SoundInShortRunsWaitsForWholeFramesAndTheLastIsPadded) {
  qmtest::TempDir dir;
  std::string path = dir.file("runs.mpg");
  sinktest::Sinks s =
      sinktest::OpenSinks(Settings(kLOutputTypeMPG), path, Format(352, 288, 25), 48000, 2);
  ASSERT_FALSE(s.video.Error());
  ASSERT_FALSE(s.sound.IsFailed());
  ASSERT_TRUE(WritePictures(s.video, 5, 0, 40));
  std::vector<int> tone = encodertest::Tones(48000, {{1000, 0.5}, {1000, 0.5}}, 10000);
  // The samples of the two channels are interleaved, so position `at` starts at value 2 * at,
  // while the length passed to Write counts samples per channel.
  for (int at = 0; at < 10000; at += 100) s.sound.Write(tone.data() + 2 * at, 100);
  EXPECT_FALSE(s.sound.IsFailed());
  ASSERT_TRUE(s.sound.Finish());
  s = sinktest::Sinks();
  // MPEG-1 layer II frames hold 1152 samples: 8 whole ones and the ninth padded.
  qmtest::ToolResult packets = qmtest::RunTool(
      {"ffprobe", "-v", "error", "-select_streams", "a:0", "-count_packets", "-show_entries",
       "stream=nb_read_packets", "-of", "default=nw=1:nk=1", path});
  EXPECT_EQ(packets.out, "9\n");
  // The count is in single values: 2 channels * 9 frames * 1152 samples = 20736, the padding
  // included.
  EXPECT_EQ(mediatest::DecodeSound(path).size(), size_t(2 * 9 * 1152));
}

// The parameter is true when the library's own MP3 encoder is hidden, which leaves the bridge as
// the only way to write MP3.
class LibraryWriterMP3 : public ::testing::TestWithParam<bool> {
protected:
  // Both overrides belong to the whole process. They are undone here rather than at the end of the
  // test because a failed ASSERT returns early, and later tests would then run with the encoder
  // hidden or with the wrong folder.
  void TearDown() override {
    LFFMPEGSinkManager::SetLibraryMP3EncoderHiddenForTesting(false);
    LComponentSetBundlesComponentsFolderForTesting(nullptr);
  }
};

// The library's MP3 encoder when it has one, else the LAME bridge; with neither, MP3
// output fails rather than write a file without sound.
TEST_P(LibraryWriterMP3, WritesMP3ThroughEitherEncoder) {
  const bool bridge = GetParam();
  LFFMPEGSinkManager::SetLibraryMP3EncoderHiddenForTesting(bridge);
  qmtest::TempDir dir, noComponents;
  // An empty folder makes the bridge impossible to find. In the first part, then, sound can work
  // only through the library's encoder, and it must fail exactly when that one is hidden.
  LComponentSetBundlesComponentsFolderForTesting(noComponents.path().c_str());
  LVideoOutputSettings settings = Settings(kLOutputTypeAVI);
  settings.AVI.FFMPEG.Type = 0;
  {
    // The sinks live in a scope of their own, so this writer is gone before the components folder
    // is changed.
    sinktest::Sinks s =
        sinktest::OpenSinks(settings, dir.file("none.avi"), Format(320, 240, 25), 44100, 2);
    EXPECT_EQ(s.sound.IsFailed(), bridge);
  }
  LComponentSetBundlesComponentsFolderForTesting(QM_LAMEBRIDGE_FOLDER);
  std::string source = sinktest::MakeSource(dir, "320x240", "25");
  std::string path = dir.file("mp3.avi");
  sinktest::Sinks s = sinktest::OpenSinks(settings, path, Format(320, 240, 25), 44100, 2);
  ASSERT_FALSE(s.sound.IsFailed());
  ASSERT_TRUE(sinktest::Pump(source, s));
  s = sinktest::Sinks();
  sinktest::Probe probe = sinktest::ProbeFile(path);
  EXPECT_EQ(probe("a0", "codec_name"), "mp3");
  EXPECT_EQ(probe("a0", "sample_rate"), "44100");
  // The tolerance of 0.04 s is the length of one picture at 25 frames per second.
  EXPECT_NEAR(probe.SoundEnd(), probe.End("v0"), 0.04);
  EXPECT_EQ(probe.errors, "");
}

INSTANTIATE_TEST_SUITE_P(LibraryAndBridge, LibraryWriterMP3, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "LameBridge" : "Library");
                         });

// Returns one MD5 per video packet in file order, so comparing two lists checks the content, the
// number and the order of the packets at once. Empty lines are skipped, and a last line without a
// line break still counts: "ab\ncd" gives "ab" and "cd".
std::vector<std::string> PacketHashes(const std::string& path) {
  qmtest::ToolResult r = qmtest::RunTool(
      {"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_packets", "-show_data_hash",
       "MD5", "-show_entries", "packet=data_hash", "-of", "csv=p=0", path});
  std::vector<std::string> hashes;
  for (size_t at = 0, end; at < r.out.size(); at = end + 1) {
    end = r.out.find('\n', at);
    if (end == std::string::npos) end = r.out.size();
    if (end > at) hashes.push_back(r.out.substr(at, end - at));
  }
  return hashes;
}

// The source has B-frames, so its packets are stored in another order than they are shown. The
// hashes show that the bytes and their order survive; the frame times at the end show that the
// timestamps do too.
TEST(LibraryWriter, StreamCopyKeepsEveryPacketAsItWas) {
  qmtest::TempDir dir;
  std::string source = dir.file("camera.mp4"), path = dir.file("copy.mkv");
  ASSERT_TRUE(
      mediatest::MakeMedia(source, mediatest::Join({mediatest::Pattern("320x240", "25", 2),
                                                    {"-c:v", "libx264", "-bf", "2", "-g", "12"}})));
  LFFMPEGManagerHandle handle(new LFFMPEGSourceManager());
  // A plain reference into the object that the handle owns, so the handle has to outlive each use
  // of it.
  auto& reader = *static_cast<LFFMPEGSourceManager*>(handle.Get());
  ASSERT_TRUE(reader.Open(source.c_str()));
  LVideoSource video = reader.GetVideoSource(handle);
  LFFMPEGStreamCopyHeader header;
  AVCodecParserContext* parser = nullptr;
  // Fills in the header, from which GetVideoSink copies the codec parameters, time base and rates.
  // It therefore has to run before the sink is made.
  ASSERT_TRUE(reader.InitVideoTranscode(header, &parser));

  LFFMPEGSinkManager::Handle manager(new LFFMPEGSinkManager(Settings(kLOutputTypeMKV)));
  ASSERT_TRUE(manager->InitFile(path.c_str()));
  LVideoSink sink = manager->GetVideoSink(manager, header, video.GetFormat(), nullptr);
  ASSERT_FALSE(sink.Error());
  EXPECT_DOUBLE_EQ(sink.GetFormat().frameRate, 25.0);
  // The order matters: the sink adds its stream to the file first, then comes Init, and only then
  // packets, since WriteVideoPacket refuses them until the header is written.
  ASSERT_TRUE(manager->Init());
  LTranscodePacket packet;
  int count = 0;
  while (reader.ReadVideoPacket(packet)) {
    ASSERT_TRUE(manager->WriteVideoPacket(packet, parser));
    ++count;
  }
  // Two seconds at 25 frames per second.
  EXPECT_EQ(count, 50);
  ASSERT_TRUE(sink.Finish());
  sink.Close();
  // The sink and this handle both refer to the manager, so both are let go before the file is
  // read.
  manager = LFFMPEGSinkManager::Handle();
  std::vector<std::string> copied = PacketHashes(path);
  EXPECT_EQ(copied.size(), 50u);
  EXPECT_EQ(copied, PacketHashes(source));
  EXPECT_EQ(mediatest::ProbeStream(path, "v:0", "codec_name"), "h264");
  EXPECT_EQ(mediatest::ProbeFrameTimes(path), mediatest::ProbeFrameTimes(source));
}

// RealMedia holds no packet of 64 KiB or more: a larger picture fails the writer with the
// error that says so, and the file is not put in place.
TEST(LibraryWriter, APacketLargerThanTheFormatHoldsFailsWithItsOwnError) {
  qmtest::TempDir dir;
  std::string source = dir.file("large.avi"), path = dir.file("copy.rm");
  // A full HD test picture at quantizer 1 makes the first packet, a key frame, large enough for
  // the test.
  ASSERT_TRUE(mediatest::MakeMedia(
      source, {"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25:duration=0.2", "-c:v", "rv20", "-q:v", "1"}));
  LFFMPEGManagerHandle handle(new LFFMPEGSourceManager());
  auto& reader = *static_cast<LFFMPEGSourceManager*>(handle.Get());
  ASSERT_TRUE(reader.Open(source.c_str()));
  LVideoSource video = reader.GetVideoSource(handle);
  LFFMPEGStreamCopyHeader header;
  AVCodecParserContext* parser = nullptr;
  ASSERT_TRUE(reader.InitVideoTranscode(header, &parser));
  LFFMPEGSinkManager::Handle manager(new LFFMPEGSinkManager(Settings(kLOutputTypeRM)));
  ASSERT_TRUE(manager->InitFile(path.c_str()));
  LVideoSink sink = manager->GetVideoSink(manager, header, video.GetFormat(), nullptr);
  ASSERT_FALSE(sink.Error());
  ASSERT_TRUE(manager->Init());
  // The code is 0 up to this point, so the one checked below can only come from the oversized
  // packet.
  EXPECT_EQ(sink.GetErrorCode(), 0);
  LTranscodePacket packet;
  ASSERT_TRUE(reader.ReadVideoPacket(packet));
  // Guards the test itself: with a smaller packet, the failure expected next would prove nothing
  // about the limit.
  ASSERT_GT(packet.GetPacket()->size, 65536);
  EXPECT_FALSE(manager->WriteVideoPacket(packet, parser));
  EXPECT_TRUE(sink.Error());
  EXPECT_EQ(sink.GetErrorCode(), kLVideoErrorFormatLimit);
  EXPECT_FALSE(sink.Finish());
  sink.Close();
  manager = LFFMPEGSinkManager::Handle();
  EXPECT_FALSE(LFile::IsFile(path.c_str()));
}

// The two sinks share one file, so Finish succeeds on the second as well, although the first has
// already ended the file. The picture at 200 ms comes after the three written at 0, 40 and 80 ms,
// so it is refused for being late to the finished file and not for its position.
TEST(LibraryWriter, FinishRunsOnceAndNothingIsWrittenAfterIt) {
  qmtest::TempDir dir;
  sinktest::Sinks s = sinktest::OpenSinks(Settings(kLOutputTypeMOV), dir.file("once.mov"),
                                          Format(160, 120, 25), 48000, 2);
  ASSERT_TRUE(WritePictures(s.video, 3, 0, 40));
  EXPECT_TRUE(s.video.Finish());
  EXPECT_TRUE(s.sound.Finish());
  EXPECT_FALSE(WritePictures(s.video, 1, 200, 40));
  EXPECT_TRUE(LFile::IsFile(dir.file("once.mov").c_str()));
}

// Exit codes of the child: 0 every write and Finish succeeded, 1 a frame write failed,
// 2 only Finish failed, and then on both sinks.
int ExportUnderFileSizeLimit(const std::string& path, rlim_t limit) {
  pid_t child = fork();
  if (child == 0) {
    // By default this signal ends the process when a file grows past the limit. Ignored, it lets
    // the write fail with an error instead, much as on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    rlimit l{limit, limit};
    setrlimit(RLIMIT_FSIZE, &l);
    LVideoOutputSettings settings = Settings(kLOutputTypeMP4);
    settings.MP4.VideoCodec = kLCodecMPEG4;
    int code;
    {
      // A sound stream that stays empty keeps the file's layout the same in every run.
      sinktest::Sinks s = sinktest::OpenSinks(settings, path, Format(320, 240, 25), 48000, 2);
      if (s.video.Error() || s.sound.IsFailed()) _exit(3);
      bool written = WritePictures(s.video, 50, 0, 40);
      bool finished = s.video.Finish();
      code = !written ? 1 : !finished ? 2 : 0;
      // An error met by the video has to show on the sound sink too: its Finish must fail and
      // IsFailed must be true.
      if (code != 0 && (s.sound.Finish() || !s.sound.IsFailed())) code = 4;
    }
    // Leaves without the exit handlers and buffered output inherited from the test process, which
    // would otherwise run or appear twice. The scope above has already destroyed the sinks.
    _exit(code);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(LibraryWriter, AFullDiskIsAnErrorAndTheOldFileStays) {
  qmtest::TempDir dir;
  std::string path = dir.file("full.mp4");
  ASSERT_TRUE(qmtest::WriteFile(path, "the old export"));
  // 64 KiB is too little for the 50 pictures, so the limit is hit while frames are still being
  // written.
  EXPECT_EQ(ExportUnderFileSizeLimit(path, 65536), 1);
  EXPECT_EQ(qmtest::ReadFile(path), "the old export");

  // With room for everything but the index that faststart writes last, only the
  // finish fails.
  std::string whole = dir.file("whole.mp4");
  // The run without a limit measures the complete file. The same pictures and settings give the
  // same size again, so the next limit is 64 bytes short of what the export needs.
  ASSERT_EQ(ExportUnderFileSizeLimit(whole, RLIM_INFINITY), 0);
  const uint64_t size = LFile::GetFileSizeBytes64(whole.c_str());
  EXPECT_EQ(ExportUnderFileSizeLimit(path, size - 64), 2);
  EXPECT_EQ(qmtest::ReadFile(path), "the old export");
  // Nothing was left beside it.
  EXPECT_EQ(qmtest::RunTool({"ls", "-A", dir.path()}).out, "full.mp4\nwhole.mp4\n");
}

}  // namespace
