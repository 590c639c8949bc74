/*
 * Media files are generated into a temporary directory, and the source's output is compared with a
 * separate FFmpeg decode of the same file or, where rate and layout change midway, with the
 * expected loudness and length. The remaining tests cover inputs without sound and a source that
 * outlives the thread that opened it. Expected samples are brought to the engine's 20-bit scale
 * before they are compared.
 */
#include "llib/media/qt_decode_sound_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "llib/media/media_test_support.h"
#include "llib/media/wave_test_support.h"
#include "testsupport/test_support.h"

namespace {

std::vector<int> Decoded16(const std::string& path) {
  std::vector<int> values;
  for (int16_t v : wavetest::Values<int16_t>(wavetest::FFmpegDecode(path, "s16le"))) values.push_back(int(v) * 16);
  return values;
}

TEST(LibraryDecodedSound, TheFirstSoundStreamWithItsRateChannelsAndLength) {
  qmtest::TempDir dir;
  std::string path = dir.file("two.mkv");
  // The file carries two sound streams, 22050 Hz stereo and then 8000 Hz mono, so the rate and
  // channel checks show which one was chosen.
  ASSERT_TRUE(mediatest::MakeMedia(
      path, mediatest::Join({mediatest::Tone(22050, 1.0), mediatest::Tone(8000, 0.5, 1000),
                             {"-filter_complex", "[0:a]aformat=channel_layouts=stereo[s]", "-map", "[s]", "-map",
                              "1:a", "-c:a", "flac"}})));
  LQTDecodeSoundSourceBase source(path.c_str());
  ASSERT_FALSE(source.Error());
  EXPECT_EQ(source.GetSampleRate(), 22050);
  EXPECT_EQ(source.GetChannels(), 2);
  // A millisecond is about 22 frames at this rate, so the tolerance of 30 leaves room for a
  // duration rounded to milliseconds.
  EXPECT_NEAR(double(source.GetEndSample()), 22050.0, 30.0);
  std::vector<int> expected = Decoded16(path);
  ASSERT_EQ(expected.size(), size_t(22050 * 2));
  // There is room for 2000 frames more than the stream holds. The nonzero prefill proves that the
  // zeros found there were written by Read.
  std::vector<int> got(expected.size() + 2000 * 2, 0x5555);
  source.Read(got.data(), int(got.size() / 2));
  EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + long(expected.size())), expected);
  EXPECT_EQ(std::vector<int>(got.begin() + long(expected.size()), got.end()), std::vector<int>(4000, 0))
      << "silence past the end";
  EXPECT_EQ(source.GetPositionSample(), 22050 + 2000);
}

// A seek gives the sound from the target on, as a read from the start reaches it.
TEST(LibraryDecodedSound, ASeekLandsOnTheTarget) {
  qmtest::TempDir dir;
  struct Row {
    const char* name;
    std::vector<std::string> codec;
    int tolerance;  // lossy decoders warm up again from the packets before the target
  };
  const std::vector<Row> rows = {
      {"seek.flac", {"-c:a", "flac"}, 0},
      {"seek.m4a", {"-c:a", "aac"}, 64},
      {"seek.mp3", {"-c:a", "libmp3lame"}, 64},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string path = dir.file(row.name);
    ASSERT_TRUE(mediatest::MakeMedia(path, mediatest::Join({mediatest::Tone(44100, 2.0, 523), row.codec})));
    std::vector<int> linear = Decoded16(path);
    // Target 0 takes the path that reopens the file, while the other two are meant for the
    // container's seek. Neither 30000 nor 61111 is a multiple of 1024 or 1152, so with packets of
    // those sizes the target falls inside a block and part of it must be skipped.
    for (int64_t target : {int64_t(0), int64_t(30000), int64_t(61111)}) {
      SCOPED_TRACE(target);
      LQTDecodeSoundSourceBase source(path.c_str());
      ASSERT_FALSE(source.Error());
      // Reading first moves the decoder on and may leave a partly used block, which the seek has
      // to discard.
      std::vector<int> warm(4096);
      source.Read(warm.data(), 4096);
      source.Seek(target);
      EXPECT_EQ(source.GetPositionSample(), target);
      std::vector<int> got(4096);
      source.Read(got.data(), 4096);
      // The tolerance is given in 16-bit steps and scaled like the samples, so 64 allows a
      // difference of 1024; FLAC must match exactly.
      for (size_t i = 0; i < got.size(); ++i)
        ASSERT_NEAR(got[i], linear[size_t(target) + i], row.tolerance * 16) << "frame " << target + int64_t(i);
    }
  }
}

// Root mean square of the frames [from, to) of one channel.
double Rms(const std::vector<int>& values, int channels, int channel, int64_t from, int64_t to) {
  double sum = 0;
  for (int64_t f = from; f < to; ++f) sum += double(values[size_t(f * channels + channel)]) * values[size_t(f * channels + channel)];
  return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// Files joined end to end (cat a.mp3 b.mp3, as podcasts and cut recordings are) change
// their channel count and rate in the middle: the source keeps what it opened with and
// the second part sounds, converted, for its own length.
TEST(LibraryDecodedSound, AStreamThatChangesItsLayoutKeepsTheOpenedOne) {
  qmtest::TempDir dir;
  struct Part {
    int rate, channels;
    const char* codec;
  };
  struct Row {
    const char* name;
    Part first, second;
  };
  const std::vector<Row> rows = {
      {"stereo-mono.mp3", {44100, 2, "libmp3lame"}, {22050, 1, "libmp3lame"}},
      {"mono-stereo.mp3", {22050, 1, "libmp3lame"}, {48000, 2, "libmp3lame"}},
      {"stereo-mono.aac", {44100, 2, "aac"}, {16000, 1, "aac"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string joined;
    int part = 0;
    for (const Part& p : {row.first, row.second}) {
      std::string format = std::string(p.codec) == "aac" ? "adts" : "mp3";
      // The counter goes up here, before the tone is made: the files are numbered 0 and 1, but the
      // tones are 440 and 880 Hz.
      std::string path = dir.file(std::to_string(part++) + "." + format);
      ASSERT_TRUE(mediatest::MakeMedia(
          path, mediatest::Join({mediatest::Tone(p.rate, 0.5, 440 * part),
                                 {"-ac", std::to_string(p.channels), "-c:a", p.codec, "-b:a", "48k", "-f", format}})));
      // MP3 and ADTS streams consist of frames with their own headers, so plain concatenation of
      // the bytes still gives a decodable file.
      joined += qmtest::ReadFile(path);
    }
    std::string path = dir.file(row.name);
    ASSERT_TRUE(qmtest::WriteFile(path, joined));

    LQTDecodeSoundSourceBase source(path.c_str());
    ASSERT_FALSE(source.Error());
    const int rate = source.GetSampleRate(), channels = source.GetChannels();
    ASSERT_GT(rate, 0);
    ASSERT_GE(channels, 1);
    // Two seconds are requested for about one second of sound, so the end of the sound falls
    // inside the buffer.
    std::vector<int> got(size_t(rate) * 2 * channels, 0);
    source.Read(got.data(), rate * 2);
    EXPECT_EQ(source.GetSampleRate(), rate);
    EXPECT_EQ(source.GetChannels(), channels);
    // Where the sound ends: both halves sound, for about a second in all.
    int64_t last = 0;
    for (int64_t f = 0; f < int64_t(rate) * 2; ++f)
      for (int c = 0; c < channels; ++c)
        if (std::abs(got[size_t(f * channels + c)]) > 16 * 64) last = f;
    // Without conversion the end would come too early: half a second of 22050 Hz mono is 11025
    // values, which as 44100 Hz stereo last only 0.125 seconds, putting the end near 0.625.
    EXPECT_NEAR(double(last) / rate, 1.0, 0.15);
    for (int c = 0; c < channels; ++c) {
      // The windows, 0.1 to 0.4 and 0.6 to 0.9 seconds, keep clear of the join and of both ends,
      // where coder delay and padding could lower the level. Checking each channel shows that a
      // mono part fills both sides of a stereo source.
      EXPECT_GT(Rms(got, channels, c, rate / 10, rate * 4 / 10), 16.0 * 1000) << "first half, channel " << c;
      EXPECT_GT(Rms(got, channels, c, rate * 6 / 10, rate * 9 / 10), 16.0 * 1000) << "second half, channel " << c;
    }
  }
}

TEST(LibraryDecodedSound, WhatIsNoMediaFailsWithCodeTwo) {
  qmtest::TempDir dir;
  std::string text = dir.file("notes.txt"), video = dir.file("silent.mkv");
  ASSERT_TRUE(qmtest::WriteFile(text, "no sound here\n"));
  ASSERT_TRUE(mediatest::MakeMedia(video, mediatest::Join({mediatest::Pattern("32x32", "10", 0.3), {"-c:v", "ffv1"}})));
  // The three paths fail at different points: a text file, a video without any sound stream, and a
  // file that does not exist.
  for (const std::string& path : {text, video, dir.file("missing.wav")}) {
    LSoundSource source = LQTDecode::OpenSource(path.c_str());
    EXPECT_EQ(source.GetErrorCode(), kLSoundErrorInputFailed) << path;
    // The prefill of 7 shows that a failed source still writes silence over the whole buffer.
    std::vector<int> read(100, 7);
    source.Read(read.data(), 100);
    EXPECT_EQ(read, std::vector<int>(100, 0));
  }
}

TEST(LibraryDecodedSound, TheOpeningThreadHandsOverItsSource) {
  qmtest::TempDir dir;
  std::string path = dir.file("tone.flac");
  // Twenty seconds are meant to outlast whatever was buffered during opening, so the later reads
  // have to go back to the file.
  ASSERT_TRUE(mediatest::MakeMedia(path, mediatest::Join({mediatest::Tone(8000, 20), {"-c:a", "flac"}})));
  LSoundSource source;
  {
    auto thread = std::make_unique<LQTDecode::OpenSourceThread>(path.c_str());
    EXPECT_EQ(thread->source.GetErrorCode(), kLSoundErrorNoSource);
    ASSERT_TRUE(thread->Start(20));
    ASSERT_EQ(thread->openedEvent.WaitEvent(10000), 1);
    EXPECT_FALSE(thread->source.Error());
    EXPECT_EQ(thread->source.GetSampleRate(), 8000);
    // This copy keeps the source in use after the thread object is destroyed at the end of the
    // block.
    source = thread->source;
  }
  // The opener is gone: reading on past the libraries' first buffer must not reach it.
  std::vector<int> block(4096, 0);
  int64_t read = 0;
  // The tone has 160000 frames, which takes 40 reads of 4096. The limit of 240000 makes a source
  // that never reports its end fail the test instead of looping forever.
  while (!source.IsEnd() && read < 8000 * 30) {
    source.Read(block.data(), 4096);
    read += 4096;
  }
  EXPECT_TRUE(source.IsEnd());
}

}  // namespace
