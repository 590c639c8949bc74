/*
 * Pins down, table by table, what the output settings become on their way to the library writer.
 * Choices() builds fresh settings of one kind, lets a row adjust them and returns the resulting
 * choices; the written-frame test builds its settings itself, because it goes through
 * LFFMPEGGetWrittenFrame. Most expected numbers rest on the default settings, so a changed default
 * or bit rate table shows up here as well as a changed rule. The sound adjustments are tested on
 * plain parameter values, apart from any settings.
 */
#include "llib/media/ffmpeg_sink_codec_choices.h"

#include <gtest/gtest.h>

#include "llib/media/ffmpeg_codec_numbers.h"

namespace {

// The type is set before adjust runs, so a row can override what belongs to its kind. The
// adjusters capture nothing, which is what lets a generic lambda convert to this plain function
// pointer.
LFFMPEGSinkCodecChoices Choices(int type, void (*adjust)(LVideoOutputSettings&) = nullptr) {
  LVideoOutputSettings settings;
  settings.SetType(type);
  if (adjust) adjust(settings);
  return LFFMPEGGetSinkCodecChoices(settings);
}

// Rows without an adjuster check a kind's defaults, the others one switch that changes codec,
// container or rates. A 0 for rate or channels expects the value to be left to the caller, and a 0
// bit rate expects that the kind sets none.
TEST(LibraryWriterChoices, EachKindGetsItsCodecsRatesAndBitRates) {
  struct Row {
    // Filled by calling Choices() while the table is being built, so the code under test has
    // already run for all rows before the loop starts.
    LFFMPEGSinkCodecChoices c;
    int video, audio;
    unsigned average, maximum;
    int audioBitrate, rate, channels;
    // Null where the file name is to decide the container.
    const char* container;
  };
  const Row rows[] = {
      // MPEG-4 in AVI takes its rates from the table for 768 x 576.
      {Choices(kLOutputTypeAVI, [](auto& s) { s.AVI.FFMPEG.Type = 0; }), kLCodecMPEG4, kLCodecMP3,
       8192, 12288, 128, 44100, 2, nullptr},
      {Choices(kLOutputTypeAVI), kLCodecH264, kLCodecMP3, 8192, 16384, 128, 44100, 2, nullptr},
      {Choices(kLOutputTypeWindowsMedia), kLCodecWMV2, kLCodecWMAV2, 4096, 8192, 128, 48000, 2,
       nullptr},
      {Choices(kLOutputTypeMPG), kLCodecMPEG2Video, kLCodecMP2, 4000, 9000, 128, 48000, 2, "vob"},
      {Choices(kLOutputTypeMPG, [](auto& s) { s.MPG.VideoCodec = 1; }), kLCodecMPEG1Video,
       kLCodecMP2, 4000, 9000, 128, 48000, 2, "mpeg"},
      // 3GP with H.263 is forced to 176 x 144: the table's first row.
      {Choices(kLOutputType3GP), kLCodecH263, kLCodecAAC, 1536, 3072, 10200, 0, 0, nullptr},
      {Choices(kLOutputTypeMP4,
               [](auto& s) {
                 // The codec has to be changed as well: with the default H.264 the PSP flag would
                 // be dropped, and neither "psp" nor 24000 Hz would come out.
                 s.MP4.VideoCodec = kLCodecMPEG4;
                 s.MP4.PSPMuxer = true;
               }),
       kLCodecMPEG4, kLCodecAAC, 1536, 3072, 128, 24000, 0, "psp"},
      {Choices(kLOutputTypeMP4, [](auto& s) { s.MP4.iPodMuxer = true; }), kLCodecH264, kLCodecAAC,
       1536, 3072, 128, 0, 0, "ipod"},
      {Choices(kLOutputTypeFLV), kLCodecH264, kLCodecAAC, 8192, 12288, 128, 48000, 2, nullptr},
      {Choices(kLOutputTypeFLV, [](auto& s) { s.FLV.VideoCodec = kLCodecFLV1; }), kLCodecFLV1,
       kLCodecMP3, 8192, 12288, 128, 22050, 1, nullptr},
      // The DVD's sound is never below 96 kbit/s.
      {Choices(kLOutputTypeVOB, [](auto& s) { s.VOB.AudioBitrate = 64; }), kLCodecMPEG2Video,
       kLCodecAC3, 4000, 9000, 96, 48000, 2, "dvd"},
      {Choices(kLOutputTypeRM), kLCodecRV20, kLCodecRA_144, 8192, 12288, 8, 8000, 1, nullptr},
      {Choices(kLOutputTypeDV), kLCodecDVVideo, kLCodecPCM_S16LE, 0, 0, 0, 48000, 2, nullptr},
      {Choices(kLOutputTypeWEBM), kLCodecVP8, kLCodecVorbis, 512, 0, 0, 0, 0, nullptr},
  };
  for (const Row& r : rows) {
    // The trace shows the type number only, so two rows of one kind look alike in a failure; the
    // compared values tell them apart.
    SCOPED_TRACE(r.c.type);
    EXPECT_TRUE(r.c.usable);
    EXPECT_EQ(r.c.videoCodec, r.video);
    EXPECT_EQ(r.c.audioCodec, r.audio);
    EXPECT_EQ(r.c.averageBitrate, r.average);
    EXPECT_EQ(r.c.maximumBitrate, r.maximum);
    EXPECT_EQ(r.c.audioBitrate, r.audioBitrate);
    EXPECT_EQ(r.c.sampleRate, r.rate);
    EXPECT_EQ(r.c.channels, r.channels);
    const char* container = LFFMPEGGetSinkContainerName(r.c);
    // Null is turned into an empty string on both sides, so that two nulls match and a missing
    // name can be streamed into the message.
    EXPECT_STREQ(container ? container : "", r.container ? r.container : "");
  }
  LFFMPEGSinkCodecChoices vob = Choices(kLOutputTypeVOB, [](auto& s) {
    // Title set 0 must come out as 1. The default of the struct is 1 too, so it is the copy from
    // the settings that is checked here.
    s.VOB.VOBNumber = 0;
    s.VOB.PAL = true;
  });
  EXPECT_TRUE(vob.vobMode);
  EXPECT_TRUE(vob.pal);
  EXPECT_EQ(vob.vobTitleSet, 1);
}

// Covers each rounding rule with a size that it changes or leaves alone. For MPEG-2, 854 x 480 at
// 15 becomes 848 x 480 at 24000/1001: the width drops to a multiple of 16 and the rate rises to
// the lowest standard one. MPEG-1 keeps 854, since only its rate is fitted.
TEST(LibraryWriterChoices, TheWrittenFrameIsWhatTheEncodersAndFormatsTake) {
  struct Case {
    const char* name;
    int type;
    // Null keeps the kind's default settings.
    void (*adjust)(LVideoOutputSettings&);
    int width, height;
    double fps;
    int writtenWidth, writtenHeight;
    double writtenFps;
  };
  // Written as the same fractions as in the code under test, because EXPECT_DOUBLE_EQ allows
  // almost no difference: a plain 29.97 would not match 30000/1001.
  constexpr double kFilm = 24000.0 / 1001, kNTSC = 30000.0 / 1001;
  const Case cases[] = {
      {"MPEG-2 at 15", kLOutputTypeMPG, nullptr, 854, 480, 15, 848, 480, kFilm},
      {"MPEG-2 at 30", kLOutputTypeMPG, nullptr, 1920, 1080, 30, 1920, 1080, 30},
      {"MPEG-2 at 29.97", kLOutputTypeMPG, nullptr, 720, 481, 29.97, 720, 482, kNTSC},
      {"MPEG-1 at 26", kLOutputTypeMPG, [](auto& s) { s.MPG.VideoCodec = kLCodecMPEG1Video; }, 854, 480, 26, 854,
       480, kNTSC},
      {"RealMedia", kLOutputTypeRM, nullptr, 854, 478, 30, 852, 476, 30},
      {"MP4 H.264", kLOutputTypeMP4, nullptr, 853, 479, 12.5, 854, 480, 12.5},
      {"MKV", kLOutputTypeMKV, nullptr, 854, 480, 15, 854, 480, 15},
      {"3GP H.263", kLOutputType3GP, nullptr, 1920, 1080, 30, 176, 144, 30},
      {"PSP", kLOutputTypeMP4,
       [](auto& s) {
         // Without this the codec would be H.264, and the asked 1920 x 1080 at 30 would stay as it
         // is.
         s.MP4.VideoCodec = kLCodecMPEG4;
         s.MP4.PSPMuxer = true;
       },
       1920, 1080, 30, 320, 240, kNTSC},
      // H.264 for the iPod goes to our own writer, at the size asked.
      {"iPad", kLOutputTypeMP4, [](auto& s) { s.MP4.iPodMuxer = true; }, 1024, 768, 30, 1024, 768, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LVideoOutputSettings settings;
    settings.SetType(c.type);
    if (c.adjust) c.adjust(settings);
    // Copies, because the call overwrites its arguments and the table is const.
    int width = c.width, height = c.height;
    double fps = c.fps;
    LFFMPEGGetWrittenFrame(settings, width, height, fps);
    EXPECT_EQ(width, c.writtenWidth);
    EXPECT_EQ(height, c.writtenHeight);
    EXPECT_DOUBLE_EQ(fps, c.writtenFps);
  }
  // Above the highest MPEG rate, the highest.
  EXPECT_DOUBLE_EQ(LFFMPEGFitSinkFrameRate(kLCodecMPEG2Video, 100), 60);
}

// An AVI of another type is not usable at all, whereas DPG, GIF and HLS are recognised only by
// their codec numbers of 0. For these three the usable flag is not checked, as it stays true for a
// type within the range.
TEST(LibraryWriterChoices, AVIForTheOwnMultiplexerAndKindsWithoutCodecs) {
  EXPECT_FALSE(Choices(kLOutputTypeAVI, [](auto& s) { s.AVI.Type = 1; }).usable);
  for (int type : {kLOutputTypeDPG, kLOutputTypeGIF, kLOutputTypeHLS}) {
    LFFMPEGSinkCodecChoices c = Choices(type);
    EXPECT_EQ(c.videoCodec, 0);
    EXPECT_EQ(c.audioCodec, 0);
  }
  // The type for "none" lies outside the accepted range.
  EXPECT_FALSE(Choices(kLOutputTypeNone).usable);
}

// The "swf" rows take both sides of the 22050 Hz limit in mono and stereo. 32000 Hz mono at 24000
// bit/s goes to 44100 Hz and so needs 64000. The "avi" row shows that other containers get the
// channel limit alone: six channels become two, while 16000 Hz stays. For AAC and MP2, one row
// goes over the limit and one must pass unchanged.
TEST(LibraryWriterChoices, SoundParametersFollowCodecAndContainer) {
  struct Case {
    int codec;
    const char* container;
    LFFMPEGAudioParameters in, out;
  };
  const Case cases[] = {
      {kLCodecMP3, "swf", {96000, 44100, 2}, {112000, 44100, 2}},
      {kLCodecMP3, "swf", {24000, 16000, 1}, {32000, 22050, 1}},
      {kLCodecMP3, "swf", {24000, 32000, 1}, {64000, 44100, 1}},
      {kLCodecMP3, "swf", {40000, 22050, 2}, {48000, 22050, 2}},
      {kLCodecMP3, "avi", {96000, 16000, 6}, {96000, 16000, 2}},
      {kLCodecAAC, "mp4", {512000, 48000, 2}, {432000, 48000, 2}},
      {kLCodecAAC, "mp4", {128000, 48000, 2}, {128000, 48000, 2}},
      {kLCodecMP2, "mpeg", {256000, 48000, 1}, {192000, 48000, 1}},
      {kLCodecMP2, "mpeg", {256000, 48000, 2}, {256000, 48000, 2}},
      {kLCodecVorbis, "ogg", {0, 44100, 6}, {0, 44100, 2}},
      {kLCodecAMR_NB, "3gp", {10200000, 44100, 2}, {10200, 8000, 1}},
  };
  for (const Case& c : cases) {
    // Works on a copy, so that the messages below can still print the values that went in.
    LFFMPEGAudioParameters p = c.in;
    LFFMPEGAdjustAudioParameters(c.codec, c.container, p);
    EXPECT_EQ(p.bitrate, c.out.bitrate) << c.codec << " " << c.in.bitrate;
    EXPECT_EQ(p.sampleRate, c.out.sampleRate) << c.codec << " " << c.in.sampleRate;
    EXPECT_EQ(p.channels, c.out.channels) << c.codec;
  }
}

}  // namespace
