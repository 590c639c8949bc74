// The decoding manager over the kinds of file it meets: several sound streams,
// rotated, interlaced, raw and 4:2:2 video, variable frame rates, Flash files,
// late sound, and packet copying; each checked against ffprobe and ffmpeg.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "llib/media/ffmpeg_image_store.h"
#include "llib/media/ffmpeg_shims.h"
#include "llib/media/media_test_support.h"

using mediatest::Join;
using mediatest::MakeMedia;
using mediatest::OpenedFile;
using mediatest::Pattern;
using mediatest::Tone;

namespace {

// Largest distance between two bytes at the same position. Different sizes give 256, more than two
// bytes can differ by, so that any tolerance used here fails. The casts through uint8_t are needed
// because char may be signed.
int MaxDifference(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return 256;
  int most = 0;
  for (size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(int(uint8_t(a[i])) - int(uint8_t(b[i]))));
  return most;
}

TEST(FFmpegStreams, SoundStreamsAreChosenByOrdinalUsabilityAndDisposition) {
  qmtest::TempDir dir;
  std::string path = dir.file("two.mkv");
  // The file gets the video as stream 0, a FLAC tone at 22,050 Hz as stream 1 and a PCM tone at
  // 48,000 Hz as stream 2. Only the last is marked default, so choosing by position and choosing
  // by disposition give different answers.
  ASSERT_TRUE(MakeMedia(path, Join({Pattern("64x48", "25", 2), Tone(22050, 2, 300), Tone(48000, 2, 600),
                                    {"-map", "0:v", "-map", "1:a", "-map", "2:a", "-c:v", "mpeg4", "-c:a:0", "flac",
                                     "-c:a:1", "pcm_s16le", "-ac:a:1", "2", "-disposition:a:0", "0",
                                     "-disposition:a:1", "default"}})));
  // Whether the FLAC stream states a bit rate is left to ffprobe; the expectation further down
  // follows from its answer.
  bool firstHasBitRate = mediatest::ProbeStream(path, "a:0", "bit_rate") != "N/A";
  // 48,000 samples x 2 channels x 16 bits. The stream that must count as usable does state a rate.
  ASSERT_EQ(mediatest::ProbeStream(path, "a:1", "bit_rate"), "1536000");
  LFFMPEGManagerHandle handle(new LFFMPEGSourceManager());
  auto& manager = *static_cast<LFFMPEGSourceManager*>(handle.Get());
  ASSERT_TRUE(manager.Open(path.c_str()));
  EXPECT_EQ(manager.GetNumberOfSoundStreams(), 2);
  // The argument counts sound streams from zero, while the result is an index among all streams of
  // the file, hence 1 for the first. An ordinal past the end falls back to the first sound stream,
  // -1 asks for the default one, and true passes over streams without a bit rate.
  EXPECT_EQ(manager.GetSoundStreamIndex(0, false), 1);
  EXPECT_EQ(manager.GetSoundStreamIndex(1, false), 2);
  EXPECT_EQ(manager.GetSoundStreamIndex(7, false), 1);
  EXPECT_EQ(manager.GetSoundStreamIndex(0, true), firstHasBitRate ? 1 : 2);
  EXPECT_EQ(manager.GetSoundStreamIndex(-1, false), 2);
  EXPECT_NEAR(manager.GetSoundDuration(1), 2000, 25);
  LStringShortTemplate<char> component;
  // Filled beforehand so that the check below proves the text was replaced, not merely left empty.
  component.sprintf("old");
  EXPECT_TRUE(manager.GetSoundStreamComponent(1, component, false));
  EXPECT_STREQ(component.GetString(), "");

  OpenedFile file(path, true, true, 1);
  ASSERT_TRUE(file.initialised);
  EXPECT_EQ(file.sound.GetSampleRate(), 48000);
  EXPECT_EQ(file.sound.GetChannels(), 2);
  // Both codecs are lossless, so the samples must be identical. Three seconds are requested of a
  // two-second tone, which checks the end of the stream too.
  EXPECT_TRUE(file.ReadSound(3 * 48000) == mediatest::DecodeSound(path, 1));
  OpenedFile first(path, true, true, 0);
  EXPECT_EQ(first.sound.GetSampleRate(), 22050);
  EXPECT_TRUE(first.ReadSound(3 * 22050) == mediatest::DecodeSound(path, 0));
}

// The angle is the clockwise turn that ffmpeg itself applies when it shows the
// file upright (its autorotation), found by comparing pictures.
TEST(FFmpegStreams, RotationComesFromTheDisplayMatrix) {
  qmtest::TempDir dir;
  std::string plain = dir.file("plain.mp4");
  ASSERT_TRUE(MakeMedia(plain, Join({Pattern("64x48", "25", 0.4), {"-c:v", "mpeg4"}})));
  OpenedFile unrotated(plain, true, false);
  EXPECT_EQ(unrotated.manager().GetVideoRotationAngle(), 0);
  // First frame as grey bytes from ffmpeg, with the given input and filter arguments.
  auto picture = [](const std::string&, std::vector<std::string> how) {
    std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error"};
    argv.insert(argv.end(), how.begin(), how.end());
    for (const char* a : {"-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "gray", "-"}) argv.push_back(a);
    return qmtest::RunTool(argv).out;
  };
  for (const char* tag : {"90", "180", "270"}) {
    std::string path = dir.file(std::string("rotated") + tag + ".mp4");
    // Copies the stream and changes only the rotation tag, so the coded pictures are the same in
    // each file.
    ASSERT_TRUE(MakeMedia(path, {"-i", plain, "-c", "copy", "-metadata:s:v:0", std::string("rotate=") + tag}));
    std::string shown = picture(path, {"-i", path});
    // What ffmpeg shows with its autorotation on. The turns below are applied to the unrotated
    // picture, and the one that reproduces this is the expected angle, so the test need not assume
    // which way the tag counts.
    int clockwise = -1;
    if (shown == picture(path, {"-noautorotate", "-i", path, "-vf", "transpose=clock"})) clockwise = 90;
    if (shown == picture(path, {"-noautorotate", "-i", path, "-vf", "hflip,vflip"})) clockwise = 180;
    if (shown == picture(path, {"-noautorotate", "-i", path, "-vf", "transpose=cclock"})) clockwise = 270;
    // No turn matched, so there would be nothing to compare the manager's angle with.
    ASSERT_NE(clockwise, -1) << tag;
    OpenedFile file(path, true, false);
    ASSERT_TRUE(file.initialised);
    EXPECT_EQ(file.manager().GetVideoRotationAngle(), clockwise) << tag;
  }
}

TEST(FFmpegVideo, InterlacedMaterialIsDeinterlacedFromTheFirstFrame) {
  qmtest::TempDir dir;
  std::string interlaced = dir.file("interlaced.mpg"), progressive = dir.file("progressive.mpg");
  ASSERT_TRUE(MakeMedia(interlaced, Join({Pattern("160x120", "25", 1),
                                          {"-c:v", "mpeg2video", "-flags", "+ildct+ilme", "-top", "1", "-q:v", "3"}})));
  ASSERT_TRUE(MakeMedia(progressive, Join({Pattern("160x120", "25", 1), {"-c:v", "mpeg2video", "-q:v", "3"}})));
  // Makes sure that the encoder really marked the material as interlaced, top field first;
  // otherwise the blend would not be put to the test.
  ASSERT_EQ(mediatest::ProbeStream(interlaced, "v:0", "field_order"), "tt");
  for (const std::string& path : {interlaced, progressive}) {
    OpenedFile file(path, true, false);
    ASSERT_TRUE(file.initialised);
    LVideoFrame frame;
    for (int n = 0; n < 5; ++n) {
      ASSERT_TRUE(file.video.ReadFrame(file.process, frame, kLWaitForever));
      std::string raw = mediatest::DecodeFrame(path, n, "yuv420p");
      // Luma plus two quarter-size chroma planes: 19,200 + 2 x 4,800 = 28,800 bytes.
      ASSERT_EQ(raw.size(), 160u * 120 * 3 / 2);
      if (path == progressive) {
        // Progressive pictures have to pass through unchanged, byte for byte.
        EXPECT_TRUE(mediatest::I420Bytes(frame.image) == raw) << n;
        continue;
      }
      // Even rows as decoded, odd rows the (-1, 4, 2, 4, -1) / 8 blend, in every plane.
      std::string expected = raw;
      // Offset of the current plane; the three planes follow one another in raw without padding.
      size_t planeStart = 0;
      for (auto [w, h] : {std::pair{160, 120}, {80, 60}, {80, 60}}) {
        // Rows beyond the plane repeat its edge row: for y = 119 of 120, rows 120 and 121 both
        // read row 119. It reads raw and not expected, since the rows two above and two below are
        // odd as well and get rewritten by this loop.
        auto at = [&](int x, int y) { return int(uint8_t(raw[planeStart + size_t(std::clamp(y, 0, h - 1) * w + x)])); };
        for (int y = 1; y < h; y += 2)
          for (int x = 0; x < w; ++x) {
            int sum = -at(x, y - 2) + 4 * at(x, y - 1) + 2 * at(x, y) + 4 * at(x, y + 1) - at(x, y + 2);
            // The weights add up to 8, so a flat area keeps its value: for 100 the sum is 800, and
            // 804 >> 3 is 100. The clamp is needed because the negative outer weights can push the
            // sum below 0 or above the range of a byte.
            expected[planeStart + size_t(y * w + x)] = char(std::clamp((sum + 4) >> 3, 0, 255));
          }
        planeStart += size_t(w * h);
      }
      EXPECT_TRUE(mediatest::I420Bytes(frame.image) == expected) << n;
      EXPECT_NE(frame.image.GetStore()->GetStoreID(), 0);
    }
  }
}

TEST(FFmpegVideo, RawBottomUpVideoArrivesUprightAsPacked) {
  qmtest::TempDir dir;
  std::string path = dir.file("raw.avi");
  // AVI keeps raw BGR pictures with the bottom row first. The image is expected to stay in that
  // order and say so, rather than be flipped or converted.
  ASSERT_TRUE(MakeMedia(path, Join({Pattern("64x48", "25", 0.4), {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}})));
  OpenedFile file(path, true, false);
  ASSERT_TRUE(file.initialised);
  EXPECT_EQ(file.video.GetFormat().imageFormat.pf, LPF_B8G8R8);
  LVideoFrame frame;
  // 0.4 seconds at 25 frames per second are ten frames, so the whole file is compared.
  for (int n = 0; n < 10; ++n) {
    ASSERT_TRUE(file.video.ReadFrame(file.process, frame, kLWaitForever));
    EXPECT_EQ(frame.image.GetPixelFormat(), LPF_B8G8R8);
    EXPECT_TRUE(frame.image.IsBottomUp());
    EXPECT_TRUE(mediatest::PackedBytes(frame.image, 3) == mediatest::DecodeFrame(path, n, "bgr24")) << n;
  }
}

// Each pixel keeps the chroma it was given: 4:2:2 pairs share theirs, 4:4:4 pixels have
// their own (the scaler's fast path would halve it).
TEST(FFmpegVideo, FormatsTheImagesLackArriveAsBGRA) {
  qmtest::TempDir dir;
  // A pixel format to encode, and the scaler flags with which ffmpeg makes the BGRA reference for
  // it.
  struct Case {
    const char* format;
    const char* scaler;
  };
  for (const Case& c : {Case{"yuv422p", "fast_bilinear"}, Case{"yuv444p", "fast_bilinear+full_chroma_int"}}) {
    SCOPED_TRACE(c.format);
    std::string path = dir.file(std::string(c.format) + ".mkv");
    ASSERT_TRUE(MakeMedia(path, Join({Pattern("96x64", "25", 0.4),
                                      {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", c.format}})));
    OpenedFile file(path, true, false);
    ASSERT_TRUE(file.initialised);
    // Checked before any frame is read: the source has to announce the converted format up front.
    EXPECT_EQ(file.video.GetFormat().imageFormat.pf, LPF_B8G8R8A8);
    LVideoFrame frame;
    for (int n = 0; n < 3; ++n) {
      ASSERT_TRUE(file.video.ReadFrame(file.process, frame, kLWaitForever));
      // The same BT.601 matrix; libyuv's rounding and the scaler's differ by a few levels.
      std::string reference = mediatest::DecodeFrame(path, n, "bgra", {"-sws_flags", c.scaler});
      EXPECT_LE(MaxDifference(mediatest::PackedBytes(frame.image, 4), reference), 3) << n;
    }
  }
}

TEST(FFmpegVideo, VariableFrameRatesKeepTheirTimes) {
  qmtest::TempDir dir;
  std::string path = dir.file("vfr.mkv");
  // Times in milliseconds: 40 per frame and an extra 20 after every fifth. Frame 4 is at 160,
  // frame 5 at 220 and frame 9 at 380. Passthrough stops ffmpeg from evening out the rate again.
  ASSERT_TRUE(MakeMedia(path, Join({Pattern("64x48", "25", 2),
                                    {"-vf", "settb=1/1000,setpts='N*40+trunc(N/5)*20'", "-fps_mode", "passthrough",
                                     "-c:v", "mpeg4"}})));
  std::vector<int> expected = mediatest::ProbeFrameTimes(path);
  ASSERT_EQ(expected.size(), 50u);
  // The distance is 380 - 160 = 220 and not 200. Had the file come out with a constant rate, the
  // comparison below would prove nothing about variable times.
  ASSERT_NE(expected[9] - expected[4], 5 * 40);
  OpenedFile file(path, true, false);
  ASSERT_TRUE(file.initialised);
  EXPECT_EQ(file.ReadPositions(), expected);
}

TEST(FFmpegVideo, DurationsAreTheStreams) {
  qmtest::TempDir dir;
  struct Case {
    const char* name;
    std::vector<std::string> codec;
  } cases[] = {{"d.mp4", {"-c:v", "libx264", "-preset", "ultrafast"}}, {"d.avi", {"-c:v", "mpeg4"}},
               {"d.ts", {"-c:v", "mpeg2video"}}};
  for (const Case& c : cases) {
    std::string path = dir.file(c.name);
    ASSERT_TRUE(MakeMedia(path, Join({Pattern("64x48", "25", 1.6), c.codec})));
    OpenedFile file(path, true, false);
    ASSERT_TRUE(file.initialised) << c.name;
    // 1.6 seconds are 40 frames of 40 ms. The tolerance of 45 allows for a container that is off
    // by one frame.
    EXPECT_NEAR(file.video.GetLength(), 1600, 45) << c.name;
    std::vector<int> positions = file.ReadPositions();
    EXPECT_EQ(positions, mediatest::ProbeFrameTimes(path)) << c.name;
    ASSERT_FALSE(positions.empty());
    // Positions count from zero, whatever start time the container gives its first frame.
    EXPECT_EQ(positions.front(), 0) << c.name;
  }
}

TEST(FFmpegVideo, FlashFilesGetTheirDurationFromTheirHeader) {
  qmtest::TempDir dir;
  std::string path = dir.file("movie.swf");
  // Ten seconds of video, long enough that a default or a guess from the first frames would hardly
  // give the same duration.
  ASSERT_TRUE(MakeMedia(path, Join({Pattern("64x48", "25", 10), {"-c:v", "flv1", "-f", "swf"}})));
  std::string head = qmtest::ReadFile(path);
  ASSERT_GT(head.size(), 20u);
  LFFMPEGManagerHandle handle(new LFFMPEGSourceManager());
  auto& manager = *static_cast<LFFMPEGSourceManager*>(handle.Get());
  ASSERT_TRUE(manager.Open(path.c_str()));
  AVFormatContext* context = manager.GetFormatContext();
  // The format context counts in microseconds and GetEnd in milliseconds, so ten seconds appear as
  // 10,000,000 here and as 10,000 below.
  EXPECT_EQ(context->duration, 10000000);
  int stream = LFFMPEGSourceManager::GetMainVideoStream(context);
  ASSERT_GE(stream, 0);
  EXPECT_EQ(LFFMPEGSourceManager::GetEnd(context, stream), 10000);
  EXPECT_EQ(lff::avformat_index_get_entries_count(context->streams[stream]), 1);
}

TEST(FFmpegVideo, UnsupportedFilesAreRefusedBeforeTheLibrarySeesThem) {
  qmtest::TempDir dir;
  std::string tscc = dir.file("screen.avi"), plain = dir.file("plain.avi");
  ASSERT_TRUE(MakeMedia(plain, Join({Pattern("64x48", "25", 0.2), {"-c:v", "mpeg4"}})));
  // The screen codec's handler, written over the video stream header's.
  std::string bytes = qmtest::ReadFile(plain);
  // In an AVI stream header the type "vids" is directly followed by the four-character handler.
  // Only those last four bytes are replaced, so the file keeps its length and its chunk sizes stay
  // right.
  size_t at = bytes.find("vidsFMP4");
  ASSERT_NE(at, std::string::npos);
  ASSERT_TRUE(qmtest::WriteFile(tscc, bytes.replace(at + 4, 4, "tscc")));
  // For .ram the content decides: a file starting with a RealMedia signature is accepted, while a
  // text playlist and a file too short for the signature are refused.
  ASSERT_TRUE(qmtest::WriteFile(dir.file("real.ram"), ".ra\xfd"));
  ASSERT_TRUE(qmtest::WriteFile(dir.file("upper.ram"), ".RMF"));
  ASSERT_TRUE(qmtest::WriteFile(dir.file("text.ram"), "http://example/"));
  ASSERT_TRUE(qmtest::WriteFile(dir.file("short.ram"), ".r"));
  ASSERT_TRUE(qmtest::WriteFile(dir.file("picture.TIF"), "II*\0"));
  struct Case {
    std::string path;
    // The last three paths below are not created, so the answer for them has to come from the
    // name. The upper-case TIF checks that the extension is compared without regard to case.
    bool supported;
  } cases[] = {{tscc, false},
               {plain, true},
               {dir.file("real.ram"), true},
               {dir.file("upper.ram"), true},
               {dir.file("text.ram"), false},
               {dir.file("short.ram"), false},
               {dir.file("picture.TIF"), false},
               {dir.file("image.jp2"), false},
               {dir.file("clip.ktv"), false},
               {dir.file("other.mkv"), true}};
  for (const Case& c : cases) EXPECT_EQ(LFFMPEGSourceManager::IsFileSupported(c.path.c_str()), c.supported) << c.path;
  LFFMPEGSourceManager manager;
  // Open has to apply the same refusal itself, so a caller that did not ask IsFileSupported first
  // is covered.
  EXPECT_FALSE(manager.Open(tscc.c_str()));
}

TEST(FFmpegSound, CompressedSoundMatchesWithinOneStep) {
  qmtest::TempDir dir;
  std::string path = dir.file("aac.mp4");
  ASSERT_TRUE(MakeMedia(path, Join({Pattern("64x48", "25", 2), Tone(44100, 2), {"-c:v", "mpeg4", "-c:a", "aac"}})));
  std::vector<int> reference = mediatest::DecodeSound(path);
  OpenedFile file(path);
  ASSERT_TRUE(file.initialised);
  // Asks for as many samples as the reference has, so a shorter result shows that the stream ended
  // by itself.
  std::vector<int> ours = file.ReadSound(int64_t(reference.size()));
  // The stream's length as ffprobe gives it: ffmpeg's decode keeps the last frame's
  // padding, which its packet's duration leaves out.
  ASSERT_EQ(ours.size(), size_t(std::stoll(mediatest::ProbeStream(path, "a:0", "duration_ts"))));
  // Confirms that the padding is there, and keeps the loop below within the reference.
  ASSERT_LT(ours.size(), reference.size());
  int most = 0;
  for (size_t i = 0; i < ours.size(); ++i) most = std::max(most, std::abs(ours[i] - reference[i]));
  // Floats are cut toward zero here, rounded by ffmpeg's conversion.
  EXPECT_LE(most, 1);
}

TEST(FFmpegSound, EightBitAndThirtyTwoBitSamples) {
  qmtest::TempDir dir;
  struct Case {
    const char* name;
    const char* codec;
  } cases[] = {{"u8.wav", "pcm_u8"}, {"s8.aiff", "pcm_s8"}, {"s32.wav", "pcm_s32le"}, {"f64.wav", "pcm_f64le"}};
  for (const Case& c : cases) {
    std::string path = dir.file(c.name);
    ASSERT_TRUE(MakeMedia(path, Join({Tone(8000, 0.5), {"-c:a", c.codec}})));
    // Sound only, as these files have no video stream.
    OpenedFile file(path, false, true);
    ASSERT_TRUE(file.initialised) << c.name;
    std::vector<int> reference = mediatest::DecodeSound(path);
    std::vector<int> ours = file.ReadSound(8000);
    ASSERT_EQ(ours.size(), reference.size()) << c.name;
    int most = 0;
    for (size_t i = 0; i < ours.size(); ++i) most = std::max(most, std::abs(ours[i] - reference[i]));
    // Integer samples have to come through exactly; only the 64-bit float source is given room for
    // rounding.
    EXPECT_LE(most, std::string(c.codec) == "pcm_f64le" ? 16 : 0) << c.name;
  }
}

// Sound that starts after the picture is preceded by silence of the gap's length.
TEST(FFmpegSound, LateSoundIsPrecededByItsGap) {
  qmtest::TempDir dir;
  std::string path = dir.file("late.mkv");
  // The offset applies to the input that follows it, so it has to stand between the pattern and
  // the tone to delay the sound alone.
  ASSERT_TRUE(MakeMedia(path, Join({Pattern("64x48", "25", 2), {"-itsoffset", "0.5"}, Tone(8000, 1),
                                    {"-c:v", "mpeg4", "-c:a", "pcm_s16le"}})));
  // Serves as the tone without its gap: the comparison below looks for it from sample 4,000
  // onwards.
  std::vector<int> tone = mediatest::DecodeSound(path);
  OpenedFile file(path);
  ASSERT_TRUE(file.initialised);
  std::vector<int> ours = file.ReadSound(16000);
  ASSERT_GE(ours.size(), size_t(4000));
  // Half a second at 8,000 Hz is 4,000 samples.
  EXPECT_TRUE(std::all_of(ours.begin(), ours.begin() + 4000, [](int s) { return s == 0; }));
  // std::equal gets no end for the second range, so the length has to be established first.
  ASSERT_GE(ours.size(), 4000 + tone.size());
  EXPECT_TRUE(std::equal(tone.begin(), tone.end(), ours.begin() + 4000));
}

TEST(FFmpegPackets, RawVideoPacketsAreCopiedWithTheirStreamHeader) {
  qmtest::TempDir dir;
  std::string path = dir.file("copy.mp4");
  ASSERT_TRUE(MakeMedia(path, Join({Pattern("64x48", "25", 1), {"-c:v", "libx264", "-preset", "ultrafast"}})));
  LFFMPEGManagerHandle handle(new LFFMPEGSourceManager());
  auto& manager = *static_cast<LFFMPEGSourceManager*>(handle.Get());
  ASSERT_TRUE(manager.Open(path.c_str()));
  LVideoSource video = manager.GetVideoSource(handle);
  ASSERT_FALSE(video.Error());
  LFFMPEGStreamCopyHeader header;
  AVCodecParserContext* parser = nullptr;
  // Called with the video source already open, so both views of the stream are in use on one
  // manager.
  ASSERT_TRUE(manager.InitVideoTranscode(header, &parser));
  ASSERT_TRUE(header.IsValid());
  EXPECT_EQ(header.parameters->codec_id, AV_CODEC_ID_H264);
  EXPECT_EQ(header.parameters->width, 64);
  // H.264 in MP4 keeps its parameter sets in the stream header and not in the packets. A copy made
  // without this data could not be decoded.
  EXPECT_GT(header.parameters->extradata_size, 0);
  // Packet times are counted in this unit, so it must be passed on exactly as the file has it.
  EXPECT_EQ(std::to_string(header.timeBase.num) + "/" + std::to_string(header.timeBase.den),
            mediatest::ProbeStream(path, "v:0", "time_base"));
  EXPECT_EQ(video.GetFormat().imageFormat.width, 64);
  LTranscodePacket packet;
  int count = 0;
  while (manager.ReadVideoPacket(packet)) {
    ASSERT_NE(packet.GetPacket(), nullptr);
    EXPECT_GT(packet.GetPacket()->size, 0);
    // The first packet must be a key frame, or the copy could not be decoded from its start. For
    // later packets the expected value is their own flag, so either kind is accepted.
    EXPECT_EQ(packet.GetPacket()->flags & AV_PKT_FLAG_KEY, count == 0 ? AV_PKT_FLAG_KEY : packet.GetPacket()->flags & 1);
    ++count;
  }
  // One packet per frame, so equal counts mean that none was dropped or delivered twice, the last
  // one included.
  EXPECT_EQ(std::to_string(count), mediatest::ProbeStream(path, "v:0", "nb_frames"));
}

}  // namespace
