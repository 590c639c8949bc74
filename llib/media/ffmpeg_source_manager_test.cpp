#include "llib/media/ffmpeg_source_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "llib/media/ffmpeg_image_store.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/ffmpeg_shims.h"
#include "llib/media/ffmpeg_source_manager_video_base.h"
#include "llib/media/media_test_support.h"

using mediatest::Join;
using mediatest::MakeMedia;
using mediatest::OpenedFile;
using mediatest::Pattern;
using mediatest::Tone;

// FFmpeg is not built for ThreadSanitizer: the decoder threads' hand-over of buffers
// through atomics is invisible to it, so what those libraries allocate and free is
// left out. Races in our own code are still reported.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libavutil.so.57\n"
         "called_from_lib:libavcodec.so.59\n"
         "called_from_lib:libavformat.so.59\n"
         "called_from_lib:libswscale.so.6\n"
         "called_from_lib:libswresample.so.4\n";
}

namespace {

// H.264 with B-frames and a short key-frame interval, 25 fps, and a PCM tone, in a
// QuickTime file: the demuxer seeks every stream, so samples after a seek are exact.
std::string MakeMovie(const qmtest::TempDir& dir, double seconds = 3) {
  std::string path = dir.file("movie.mov");
  EXPECT_TRUE(MakeMedia(path, Join({Pattern("160x120", "25", seconds), Tone(44100, seconds),
                                    {"-c:v", "libx264", "-preset", "ultrafast", "-bf", "2", "-g", "25",
                                     "-x264-params", "scenecut=0", "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le", "-ac",
                                     "2"}})));
  return path;
}

TEST(FFmpegSourceManager, FramePositionsAreTheFilesTimestamps) {
  qmtest::TempDir dir;
  std::string path = MakeMovie(dir);
  std::vector<int> expected = mediatest::ProbeFrameTimes(path);
  ASSERT_EQ(expected.size(), 75u);
  OpenedFile file(path);
  ASSERT_TRUE(file.opened && file.initialised);
  const LVideoFormat& format = file.video.GetFormat();
  EXPECT_EQ(format.imageFormat.pf, LPF_YUV420P);
  EXPECT_EQ(format.imageFormat.width, 160);
  EXPECT_EQ(format.imageFormat.height, 120);
  EXPECT_EQ(format.imageFormat.planesByReference, 1);
  EXPECT_DOUBLE_EQ(format.frameRate, 25.0);
  EXPECT_EQ(file.video.GetLength(), 3000);
  EXPECT_EQ(file.ReadPositions(), expected);
  EXPECT_TRUE(file.video.IsEnd());
}

int ProcessThreads() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
  return -1;
}

// Within an export (more than one job thread) the decoders open at once share half of the
// job's threads: of eight, the first decoder gets four and a second beside it two; the
// count of open decoders follows their release.
TEST(FFmpegSourceManager, DecodersOpenAtOnceShareTheJobsThreads) {
  qmtest::TempDir dir;
  std::string path = MakeMovie(dir, 1);
  struct JobThreads {
    int saved = LFFMPEGManager::iThreadsCount.exchange(8);
    ~JobThreads() { LFFMPEGManager::iThreadsCount = saved; }
  } job;
  const int openBefore = LFFMPEGManager::iVideoDecodersOpen.load();
  // A sanitizer's helper thread starts with the process's first thread: not counted here.
  std::thread([] {}).join();
  // Other tests of the process may leave a thread that ends while this one counts: a
  // count upset that way is taken again, a wrong share is wrong every time.
  std::vector<int> gained;
  for (int attempt = 0; attempt < 3 && gained != std::vector<int>{4, 2}; ++attempt) {
    gained.clear();
    int threads = ProcessThreads();
    OpenedFile first(path, true, false);
    ASSERT_TRUE(first.opened && !first.video.Error());
    gained.push_back(ProcessThreads() - threads);
    threads = ProcessThreads();
    OpenedFile second(path, true, false);
    ASSERT_TRUE(second.opened && !second.video.Error());
    gained.push_back(ProcessThreads() - threads);
    EXPECT_EQ(LFFMPEGManager::iVideoDecodersOpen.load(), openBefore + 2);
  }
  EXPECT_EQ(LFFMPEGManager::iVideoDecodersOpen.load(), openBefore);
  EXPECT_EQ(gained, (std::vector<int>{4, 2}));
  EXPECT_EQ(LFFMPEGManager::DecoderThreadCount(0, 3), 0) << "the library's own choice outside a job";
  EXPECT_EQ(LFFMPEGManager::DecoderThreadCount(15, 0), 7);
  EXPECT_EQ(LFFMPEGManager::DecoderThreadCount(15, 1), 3);
  EXPECT_EQ(LFFMPEGManager::DecoderThreadCount(15, 9), 1);
}

TEST(FFmpegSourceManager, PicturesEqualTheLibrarysOwnDecode) {
  qmtest::TempDir dir;
  std::string path = MakeMovie(dir, 2);
  OpenedFile file(path, true, false);
  ASSERT_TRUE(file.initialised);
  LVideoFrame frame;
  for (int n = 0; n < 30; ++n) {
    ASSERT_TRUE(file.video.ReadFrame(file.process, frame, kLWaitForever));
    if (n != 0 && n != 7 && n != 29) continue;
    ASSERT_EQ(frame.image.GetStore()->GetStoreID(), kLImageStoreLibraryFrame);
    EXPECT_TRUE(mediatest::I420Bytes(frame.image) == mediatest::DecodeFrame(path, n, "yuv420p")) << "frame " << n;
  }
}

// Frames kept past later reads hold their own pictures: the decoder's reuse of its
// memory never reaches them.
TEST(FFmpegSourceManager, KeptFramesStayValid) {
  qmtest::TempDir dir;
  std::string path = MakeMovie(dir, 2);
  OpenedFile file(path, true, false);
  ASSERT_TRUE(file.initialised);
  std::vector<LVideoFrame> kept(12);
  for (LVideoFrame& frame : kept) ASSERT_TRUE(file.video.ReadFrame(file.process, frame, kLWaitForever));
  LVideoFrame later;
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(file.video.ReadFrame(file.process, later, kLWaitForever));
  file.video.Close();
  file.sound.Close();
  for (int n : {0, 5, 11})
    EXPECT_TRUE(mediatest::I420Bytes(kept[size_t(n)].image) == mediatest::DecodeFrame(path, n, "yuv420p")) << n;
}

TEST(FFmpegSourceManager, SeekLandsOnTheFrameAtOrBeforeTheTarget) {
  qmtest::TempDir dir;
  std::string path = MakeMovie(dir);
  OpenedFile file(path, true, false);
  ASSERT_TRUE(file.initialised);
  LVideoFrame frame;
  struct Case {
    int target;
    int first;
    int second;
  } cases[] = {{1010, 1000, 1040}, {1000, 1000, 1040}, {2039, 2000, 2040}, {0, 0, 40}, {-500, 0, 40}};
  for (const Case& c : cases) {
    ASSERT_TRUE(file.video.Seek(c.target)) << c.target;
    ASSERT_TRUE(file.video.ReadFrame(file.process, frame, kLWaitForever));
    EXPECT_EQ(frame.position, c.first) << c.target;
    EXPECT_TRUE(mediatest::I420Bytes(frame.image) == mediatest::DecodeFrame(path, c.first / 40, "yuv420p"))
        << c.target;
    ASSERT_TRUE(file.video.ReadFrame(file.process, frame, kLWaitForever));
    EXPECT_EQ(frame.position, c.second) << c.target;
    EXPECT_TRUE(mediatest::I420Bytes(frame.image) == mediatest::DecodeFrame(path, c.second / 40, "yuv420p"))
        << c.target;
  }
}

TEST(FFmpegSourceManager, SeeksInsideAKeyFrameIntervalDecodeOn) {
  qmtest::TempDir dir;
  std::string path = MakeMovie(dir);
  OpenedFile file(path, true, false);
  ASSERT_TRUE(file.initialised);
  LFFMPEGSourceManager& manager = file.manager();
  LVideoFrame frame;
  ASSERT_TRUE(file.video.Seek(1040));
  ASSERT_TRUE(file.video.ReadFrame(file.process, frame, kLWaitForever));
  int seeks = manager.GetLibrarySeekCount();
  // Forward in the same interval (key frames every second): no library seek.
  ASSERT_TRUE(file.video.Seek(1520));
  ASSERT_TRUE(file.video.ReadFrame(file.process, frame, kLWaitForever));
  EXPECT_EQ(frame.position, 1520);
  EXPECT_EQ(manager.GetLibrarySeekCount(), seeks);
  // The frame after the one shown is ready at once; seeking to it changes nothing.
  ASSERT_TRUE(file.video.Seek(1570));
  ASSERT_TRUE(file.video.ReadFrame(file.process, frame, kLWaitForever));
  EXPECT_EQ(frame.position, 1560);
  ASSERT_TRUE(file.video.Seek(1600));
  ASSERT_TRUE(file.video.ReadFrame(file.process, frame, kLWaitForever));
  EXPECT_EQ(frame.position, 1600);
  EXPECT_EQ(manager.GetLibrarySeekCount(), seeks);
  // Backward, and into the next interval: the library seeks.
  ASSERT_TRUE(file.video.Seek(1200));
  EXPECT_EQ(manager.GetLibrarySeekCount(), seeks + 1);
  ASSERT_TRUE(file.video.ReadFrame(file.process, frame, kLWaitForever));
  EXPECT_EQ(frame.position, 1200);
  ASSERT_TRUE(file.video.Seek(2480));
  EXPECT_EQ(manager.GetLibrarySeekCount(), seeks + 2);
  ASSERT_TRUE(file.video.ReadFrame(file.process, frame, kLWaitForever));
  EXPECT_EQ(frame.position, 2480);
  EXPECT_TRUE(mediatest::I420Bytes(frame.image) == mediatest::DecodeFrame(path, 62, "yuv420p"));
}

TEST(FFmpegSourceManager, SeekPastTheLastFrameDeliversTheLastFrame) {
  qmtest::TempDir dir;
  std::string path = MakeMovie(dir, 2);
  OpenedFile file(path, true, false);
  ASSERT_TRUE(file.initialised);
  LVideoFrame frame;
  ASSERT_TRUE(file.video.Seek(5000));
  ASSERT_TRUE(file.video.ReadFrame(file.process, frame, kLWaitForever));
  EXPECT_EQ(frame.position, 1960);
  EXPECT_FALSE(file.video.ReadFrame(file.process, frame, kLWaitForever));
  EXPECT_TRUE(file.video.IsEnd());
}

TEST(FFmpegSourceManager, SoundEqualsTheLibrarysDecodeAlsoAfterASeek) {
  qmtest::TempDir dir;
  std::string path = MakeMovie(dir);
  std::vector<int> reference = mediatest::DecodeSound(path);
  ASSERT_EQ(reference.size(), 3u * 44100 * 2);
  OpenedFile file(path);
  ASSERT_TRUE(file.initialised);
  EXPECT_EQ(file.sound.GetSampleRate(), 44100);
  EXPECT_EQ(file.sound.GetChannels(), 2);
  EXPECT_TRUE(file.sound.IsStreaming());
  std::vector<int> all = file.ReadSound(10 * 44100);
  EXPECT_TRUE(all == reference) << all.size() << " samples";
  EXPECT_FALSE(file.sound.IsStreaming());

  for (int target : {2000, 520, 1240}) {
    ASSERT_TRUE(file.video.Seek(target));
    file.sound.SeekSample(0);
    EXPECT_EQ(file.manager().GetSoundPosition(), int64_t(target) * 44100 / 1000);
    std::vector<int> after = file.ReadSound(20000);
    ASSERT_EQ(after.size(), 40000u) << target;
    size_t from = size_t(int64_t(target) * 44100 / 1000) * 2;
    EXPECT_TRUE(std::equal(after.begin(), after.end(), reference.begin() + ptrdiff_t(from))) << target;
  }
}

// Two MP3s joined end to end: the second, in another channel count and rate, is
// converted to the first's instead of being dropped or played at the wrong speed.
TEST(FFmpegSourceManager, SoundThatChangesItsLayoutKeepsTheOpenedOne) {
  qmtest::TempDir dir;
  std::string first = dir.file("stereo.mp3"), second = dir.file("mono.mp3"), path = dir.file("joined.mp3");
  ASSERT_TRUE(MakeMedia(first, Join({Tone(44100, 0.6, 440), {"-ac", "2", "-c:a", "libmp3lame", "-b:a", "48k"}})));
  ASSERT_TRUE(MakeMedia(second, Join({Tone(22050, 0.3, 880), {"-ac", "1", "-c:a", "libmp3lame", "-b:a", "32k"}})));
  ASSERT_TRUE(qmtest::WriteFile(path, qmtest::ReadFile(first) + qmtest::ReadFile(second)));
  OpenedFile file(path, false, true);
  ASSERT_TRUE(file.initialised);
  const int rate = file.sound.GetSampleRate(), channels = file.sound.GetChannels();
  ASSERT_GT(rate, 0);
  std::vector<int> all = file.ReadSound(int64_t(rate) * 3);
  EXPECT_EQ(file.sound.GetSampleRate(), rate);
  EXPECT_EQ(file.sound.GetChannels(), channels);
  int64_t frames = int64_t(all.size()) / channels, last = 0;
  std::vector<int64_t> loud(size_t(channels), 0);  // frames of the second part that sound
  for (int64_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      if (std::abs(all[size_t(f * channels + c)]) > 1024) {
        last = f;
        if (f > rate * 65 / 100 && f < rate * 85 / 100) ++loud[size_t(c)];
      }
  SCOPED_TRACE(std::to_string(frames) + " frames at " + std::to_string(rate) + " Hz, " + std::to_string(channels) +
               " channels");
  EXPECT_NEAR(double(last) / rate, 0.9, 0.1);  // each part has its encoder's delay
  for (int c = 0; c < channels; ++c) EXPECT_GT(loud[size_t(c)], rate / 10) << "channel " << c;
}

// Both consumers on their own threads, as the preview and the audio engine pull.
TEST(FFmpegSourceManager, VideoAndSoundPullTogether) {
  qmtest::TempDir dir;
  std::string path = MakeMovie(dir);
  std::vector<int> reference = mediatest::DecodeSound(path);
  std::vector<int> expectedTimes = mediatest::ProbeFrameTimes(path);
  OpenedFile file(path);
  ASSERT_TRUE(file.initialised);
  std::vector<int> positions;
  std::thread video([&] { positions = file.ReadPositions(); });
  std::vector<int> sound;
  int channels = file.sound.GetChannels();
  std::vector<int> block(1024 * 2);
  while (file.sound.IsStreaming() || file.sound.GetEndSample() > file.sound.GetPositionSample()) {
    int64_t ready = file.sound.GetEndSample() - file.sound.GetPositionSample();
    if (ready <= 0) {
      file.sound.WaitForStreamingData(1);
      continue;
    }
    int n = int(std::min<int64_t>(ready, 1024));
    file.sound.Get()->Read(block.data(), n);
    sound.insert(sound.end(), block.begin(), block.begin() + n * channels);
  }
  video.join();
  EXPECT_EQ(positions, expectedTimes);
  EXPECT_TRUE(sound == reference) << sound.size();
}

}  // namespace

namespace {

// The sound layer's steps, reached from a test.
class SoundSteps : public LFFMPEGSourceManager {
public:
  using LFFMPEGSourceManager::PutSoundDataIntoBucket;
  using LFFMPEGSourceManager::RingBytesFree;
  using LFFMPEGSourceManager::SetAudioTimePosition;

  // count samples of counting values, as a decoded 16-bit block.
  void FillScratch(int count, int first) {
    scratchBytes.resize(size_t(count) * 2);
    scratchFormat = AV_SAMPLE_FMT_S16;
    for (int i = 0; i < count; ++i) {
      int16_t v = int16_t((first + i) % 30000);
      std::memcpy(&scratchBytes[size_t(i) * 2], &v, 2);
    }
  }
  int64_t Silence() const { return silenceToGive; }
  int64_t ToDrop() const { return samplesToDrop; }
  // As after a seek, with no sound time seen yet.
  void Unalign() {
    soundAligned = false;
    expectedSoundTime = AV_NOPTS_VALUE;
    soundTimeOffset = 0;
  }
};

struct SoundStepsFile {
  explicit SoundStepsFile(const std::string& path) : handle(new SoundSteps()) {
    steps().Open(path.c_str());
    sound = steps().GetSoundSource(handle, -1, false);
  }
  SoundSteps& steps() { return *static_cast<SoundSteps*>(handle.Get()); }
  LFFMPEGManagerHandle handle;
  LSoundSource sound;
};

// A block that does not fit the ring waits for room: nothing is lost.
TEST(FFmpegSoundRing, ABlockLargerThanTheRoomWaits) {
  qmtest::TempDir dir;
  std::string path = dir.file("tone.wav");
  ASSERT_TRUE(MakeMedia(path, Join({Tone(8000, 0.2), {"-c:a", "pcm_s16le"}})));
  SoundStepsFile file(path);
  ASSERT_FALSE(file.sound.Error());
  SoundSteps& steps = file.steps();
  int ring = int(LFFMPEGSourceManager::kRingBytes / 4);
  int sent = 0;
  for (int block : {ring - 1000, 5000, 3000}) {
    steps.FillScratch(block, sent);
    ASSERT_TRUE(steps.PutSoundDataIntoBucket(block));
    sent += block;
  }
  EXPECT_EQ(steps.RingBytesFree(), 0u);
  std::vector<int> got(size_t(sent) + 100);
  steps.Read(got.data(), int(got.size()));
  for (int i = 0; i < sent; ++i) ASSERT_EQ(got[size_t(i)], (i % 30000) * 16) << i;
  EXPECT_EQ(got.back(), 0);
}

// A gap before the first sound after a seek is filled by at most a minute of
// silence, never by more than the gap.
TEST(FFmpegSoundRing, GapsAreFilledWithAtMostAMinute) {
  qmtest::TempDir dir;
  std::string path = dir.file("tone.wav");
  ASSERT_TRUE(MakeMedia(path, Join({Tone(8000, 0.2), {"-c:a", "pcm_s16le"}})));
  SoundStepsFile file(path);
  SoundSteps& steps = file.steps();
  AVStream* st = steps.GetFormatContext()->streams[0];
  ASSERT_EQ(st->time_base.den, 8000);
  struct Case {
    int64_t seconds;
    int64_t silence;
  } cases[] = {{2, 2 * 8000}, {59, 59 * 8000}, {90, 60 * 8000}, {3600, 60 * 8000}};
  for (const Case& c : cases) {
    steps.Unalign();
    AVPacket* packet = lff::av_packet_alloc();
    packet->pts = packet->dts = c.seconds * 8000;
    steps.SetAudioTimePosition(*packet);
    lff::av_packet_free(&packet);
    EXPECT_EQ(steps.Silence(), c.silence) << c.seconds;
    EXPECT_EQ(steps.ToDrop(), 0) << c.seconds;
  }
}

}  // namespace

// A stream's sample aspect turns into the picture's display aspect; a damaged
// file's huge terms keep their ratio instead of overflowing.
TEST(FFmpegVideoAspect, SampleAspectGivesTheDisplayAspect) {
  struct Case {
    int width, height, sarNum, sarDen;
    int32_t num, den;
  } cases[] = {
      {720, 576, 16, 15, 4, 3},       {720, 576, 64, 45, 16, 9},   {1920, 1080, 1, 1, 0, 0},
      {640, 480, 0, 1, 0, 0},         {640, 480, -3, 2, 0, 0},     {0, 480, 4, 3, 0, 0},
      {65535, 3, INT32_MAX, 1, 0, 0},  {65535, 65535, INT32_MAX, INT32_MAX - 1, -1, -1},
  };
  for (const Case& c : cases) {
    AVFormatContext* context = lff::av_alloc_format_context();
    AVStream* st = lff::av_new_stream(context, 0);
    st->sample_aspect_ratio = AVRational{c.sarNum, c.sarDen};
    LAspectRatio got = LFFMPEGSourceManagerVideoBase::GetAspectRatio(context, 0, c.width, c.height);
    lff::avformat_free_context(context);
    if (c.num < 0) {  // the terms are too large to keep: the ratio is
      ASSERT_GT(got.den, 0);
      EXPECT_NEAR(double(got.num) / got.den, 1.0, 1e-6);
      continue;
    }
    EXPECT_EQ(got.num, c.num) << c.width << "x" << c.height << " " << c.sarNum << ":" << c.sarDen;
    EXPECT_EQ(got.den, c.den) << c.width << "x" << c.height << " " << c.sarNum << ":" << c.sarDen;
  }
}
