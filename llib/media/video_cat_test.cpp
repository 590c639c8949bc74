// Files joined end to end: the joined timeline against ffprobe's frame times, the joined
// format, resampled and mixed sound against sox, parts that fail or lack sound, shared
// sources, two reader threads, and an MPEG-2 file written from the joined pair.
#include "llib/media/video_cat.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "llib/media/ffmpeg_sink_test_support.h"
#include "llib/media/media_test_support.h"
#include "llib/media/video_conversion_loop.h"
#include "llib/media/video_convert.h"
#include "llib/media/video_stage_test_support.h"
#include "llib/media/wave_file.h"
#include "llib/unix/process_interface_void.h"

namespace {

// Makes short parts with MakePart, adds them to an LVideoCat, opens the joined pair into a Joined
// and drains it with ReadThrough. Video and sound depend on each other: the joined video can
// refuse a frame until the sound of the part before it has been read, so a reader must take both
// in step. CatPoints records the times the join reports while this goes on, and the tests compare
// them with frame times, sample positions and reference counts. Some tests hand in sources already
// opened or made up, and the last one feeds the pair to the conversion loop.
struct CatPoints : public LVideoCatNotify {
  void vcatntfCatPoint(int position) override {
    points.push_back(position);
    // A target may look at the joined sources from within its call.
    if (ask) ends.push_back(ask->GetEndSample());
  }
  std::vector<int> points;
  const LSoundSource* ask = nullptr;
  std::vector<int64_t> ends;
};

// A pattern of seconds with a tone of soundSeconds (none at 0) at soundRate and channels.
std::string MakePart(const qmtest::TempDir& dir, const std::string& name, const std::string& size,
                     const std::string& rate, double seconds, int soundRate = 48000, int channels = 2,
                     double soundSeconds = -1) {
  // The negative default means sound as long as the pictures, while an explicit 0 keeps the tone
  // and its codec options out, so the file gets no sound stream at all.
  if (soundSeconds < 0) soundSeconds = seconds;
  const std::string path = dir.file(name + ".nut");
  std::vector<std::vector<std::string>> parts = {mediatest::Pattern(size, rate, seconds)};
  if (soundSeconds > 0) parts.push_back(mediatest::Tone(soundRate, soundSeconds));
  parts.push_back({"-c:v", "rawvideo", "-pix_fmt", "yuv420p"});
  if (soundSeconds > 0) parts.push_back({"-ac", std::to_string(channels), "-c:a", "pcm_s16le"});
  EXPECT_TRUE(mediatest::MakeMedia(path, mediatest::Join(parts)));
  return path;
}

// Members are destroyed in reverse order, so notify has to stay first: both sources hold its
// address through Open and must be gone before it is.
struct Joined {
  CatPoints notify;  // outlives the sources that tell it
  LVideoSource video;
  LSoundSource sound;
  std::vector<int> times;      // joined frame times
  std::vector<int> soundRead;  // every sample read, interleaved
};

// Reads on one thread: frames until one is refused, then the sound up to the end of the
// last frame read (each part's sound read exactly to its pictures' length).
void ReadThrough(Joined& j, bool keepSound = false) {
  // Works in turns: a frame if one is given, otherwise a catch-up of the sound. A refused frame is
  // not taken for the end, because the next part's pictures may be held back until this part's
  // sound is read.
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  const int rate = j.sound.GetSampleRate();
  const int channels = j.sound.GetChannels();
  std::vector<int> buffer;
  // The bound turns a join that never ends into a test failure instead of a hang; a turn takes one
  // frame or one catch-up of sound.
  for (int guard = 0; guard < 100000; ++guard) {
    if (j.video.ReadFrame(process, frame, kLWaitForever)) {
      j.times.push_back(frame.position);
      continue;
    }
    // A list with nothing to play ends before its first frame; without this return the check below
    // would fail and times.back() would have no element.
    if (j.times.empty() && j.video.IsEnd()) return;
    ASSERT_FALSE(j.times.empty());
    const int frameLength = int(std::lround(1000.0 / j.video.GetFormat().frameRate));
    // Samples still due up to the end of the last picture. At 25 frames a second and 48000 Hz, a
    // last frame at 9960 gives (9960 + 40) * 48000 / 1000 = 480000, less what was already read.
    // The product is 64-bit because at 48000 Hz it passes the int range after about 44 seconds.
    int64_t n = int64_t(j.times.back() + frameLength) * rate / 1000 - j.sound.GetPositionSample();
    // With no sound due, the refused frame can only mean the end; anything else would be a video
    // waiting for samples it already got.
    if (n <= 0) {
      ASSERT_TRUE(j.video.IsEnd()) << "the video waits for sound that was read";
      return;
    }
    // In pieces of what the end allows, as a sound reader takes it.
    while (n > 0) {
      // The end is asked for again before each piece, and a piece never reaches past it. An end
      // that stops short of the pictures fails here, not as an endless loop.
      int64_t available = std::min(j.sound.GetEndSample() - j.sound.GetPositionSample(), n);
      ASSERT_GT(available, 0) << "the end does not cover the pictures";
      // Read counts sample frames, the buffer single samples, hence the factor of channels.
      buffer.assign(size_t(available) * channels, 0);
      j.sound.Read(LArrayRef<int>(buffer.data()), int(available));
      if (keepSound) j.soundRead.insert(j.soundRead.end(), buffer.begin(), buffer.end());
      n -= available;
    }
  }
  FAIL() << "never ended";
}

void Open(Joined& j, const LVideoCat& cat, int rate = 48000, int channels = 2) {
  LProcessInterfaceVoid process;
  cat.OpenSources(process, j.video, j.sound, rate, (unsigned char)channels, &j.notify);
}

// ffprobe prints the bare duration in seconds, which is rounded to whole milliseconds; output that
// is no number gives 0.
int ProbeLength(const std::string& path) {
  qmtest::ToolResult r = qmtest::RunTool(
      {"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "default=nw=1:nk=1", path});
  return int(std::lround(std::atof(r.out.c_str()) * 1000));
}

std::vector<int> Shifted(const std::vector<int>& times, int by) {
  std::vector<int> out;
  for (int t : times) out.push_back(t + by);
  return out;
}

TEST(VideoCat, ThreePartsPlayInTurnAndTheTargetHearsWhereEachBegins) {
  qmtest::TempDir dir;
  std::vector<std::string> parts = {MakePart(dir, "a", "160x120", "25", 10, 48000, 1),
                                    MakePart(dir, "b", "160x120", "25", 10, 48000, 2),
                                    MakePart(dir, "c", "160x120", "25", 10, 44100, 2)};
  LVideoCat cat;
  for (const std::string& p : parts) ASSERT_TRUE(cat.AddVideoFile(p.c_str()));
  Joined j;
  Open(j, cat);
  // Lengths are whole milliseconds, so the tolerance leaves one millisecond of rounding for each
  // of the three parts.
  EXPECT_NEAR(j.video.GetLength(), ProbeLength(parts[0]) + ProbeLength(parts[1]) + ProbeLength(parts[2]), 3);
  EXPECT_EQ(j.sound.GetSampleRate(), 48000);
  EXPECT_EQ(j.sound.GetChannels(), 2);
  // Set only after Open, which has already told point 0. That is why ends holds 3 entries below
  // while points holds 4.
  j.notify.ask = &j.sound;
  ReadThrough(j);
  // The last point, 30000, begins no part: it marks the end of the whole timeline.
  EXPECT_EQ(j.notify.points, (std::vector<int>{0, 10000, 20000, 30000}));
  EXPECT_EQ(j.notify.ends.size(), 3u);
  std::vector<int> expected;
  for (size_t i = 0; i < parts.size(); ++i) {
    // The parts' own times start again at 0, so part i is moved by i * 10000 ms; frame 250, the
    // first of the second part, is due at 10000.
    std::vector<int> t = Shifted(mediatest::ProbeFrameTimes(parts[i]), 10000 * int(i));
    expected.insert(expected.end(), t.begin(), t.end());
  }
  EXPECT_EQ(j.times, expected);
  ASSERT_EQ(j.times.size(), 750u);
  for (size_t i = 0; i < j.times.size(); ++i) ASSERT_EQ(j.times[i], int(i) * 40);
  EXPECT_TRUE(j.video.IsEnd());
  LVideoFrame frame;
  LProcessInterfaceVoid process;
  EXPECT_FALSE(j.video.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(j.notify.points.size(), 4u) << "reading past the end tells no further point";
  // The joined pair plays forward only: the video refuses to seek, and the sound stays at 30
  // seconds, 1440000 samples, after a seek to 0.
  EXPECT_FALSE(j.video.Seek(0));
  j.sound.SeekSample(0);
  EXPECT_EQ(j.sound.GetPositionSample(), 480000 * 3);
}

TEST(VideoCat, TheTallerOrElseWiderPartGivesTheWholeJoinedFormat) {
  qmtest::TempDir dir;
  // The format is settled part by part: a later part takes over when it is taller or wider than
  // the one chosen so far. So 720x576 and 1280x480 each win when they come second, and 640x480
  // after 720x576 changes nothing. The frame rate comes with the chosen part and is not the
  // highest one, as the last row's 25 shows.
  struct Case {
    const char* first;
    const char* firstRate;
    const char* second;
    const char* secondRate;
    int width, height;
    double rate;
  } cases[] = {{"640x480", "25", "720x576", "30", 720, 576, 30},
               {"720x576", "25", "1280x480", "30", 1280, 480, 30},
               {"1280x480", "25", "720x576", "30", 720, 576, 30},
               {"720x576", "25", "640x480", "30", 720, 576, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    LVideoCat cat;
    ASSERT_TRUE(cat.AddVideoFile(MakePart(dir, "x", c.first, c.firstRate, 0.2).c_str()));
    ASSERT_TRUE(cat.AddVideoFile(MakePart(dir, "y", c.second, c.secondRate, 0.2).c_str()));
    Joined j;
    Open(j, cat);
    EXPECT_EQ(j.video.GetFormat().imageFormat.width, c.width);
    EXPECT_EQ(j.video.GetFormat().imageFormat.height, c.height);
    EXPECT_DOUBLE_EQ(j.video.GetFormat().frameRate, c.rate);
    LVideoFrame frame;
    LProcessInterfaceVoid process;
    // This frame belongs to the first part, so in the first three rows it has the joined size only
    // if it was converted.
    ASSERT_TRUE(j.video.ReadFrame(process, frame, kLWaitForever));
    EXPECT_EQ(frame.image.GetFormat().width, c.width);
    EXPECT_EQ(frame.image.GetFormat().height, c.height);
  }
}

TEST(VideoCat, MonoAt44100IsResampledAndMixedToTheJoinedStereo) {
  qmtest::TempDir dir;
  if (!qmtest::RequirePythonModule("numpy", "python3-numpy")) return;
  const std::string part = MakePart(dir, "mono", "160x120", "25", 2, 44100, 1);
  LVideoCat cat;
  ASSERT_TRUE(cat.AddVideoFile(part.c_str()));
  Joined j;
  Open(j, cat);
  ReadThrough(j, true);
  const std::string wave = dir.file("joined.wav");
  {
    // The sink lives in its own block so that the file is finished and released before soxi and
    // the script open it.
    LSoundSink sink = LWaveFile::OpenSinkPCM(wave.c_str(), 48000, 2, 16);
    // soundRead is interleaved stereo and Write counts sample frames, so the size is halved.
    sink.Write(j.soundRead.data(), int(j.soundRead.size() / 2));
    ASSERT_TRUE(sink.Finish());
  }
  EXPECT_EQ(qmtest::RunTool({"soxi", "-r", wave}).out, "48000\n");
  EXPECT_EQ(qmtest::RunTool({"soxi", "-c", wave}).out, "2\n");
  const std::string partWave = dir.file("part.wav");
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", part, "-vn", partWave}).exitCode, 0);
  const std::string reference = dir.file("reference.wav");
  ASSERT_EQ(qmtest::RunTool({"sox", partWave, "-r", "48000", "-c", "2", reference}).exitCode, 0);
  // Cuts both files to the shorter one and prints one correlation per channel. Correlation
  // compares the shape of the waves and not their level, and falls when one is shifted in time
  // against the other.
  const std::string script = R"(
import sys, wave, numpy as np
def read(p):
    w = wave.open(p)
    return np.frombuffer(w.readframes(w.getnframes()), dtype='<i2').reshape(-1, w.getnchannels()).astype(float)
a, b = read(sys.argv[1]), read(sys.argv[2])
n = min(len(a), len(b))
for c in range(2):
    print('%.5f' % np.corrcoef(a[:n, c], b[:n, c])[0, 1])
)";
  qmtest::ToolResult r = qmtest::RunTool({qmtest::PythonProgram(), "-c", script, wave, reference});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> lines = qmtest::PythonLines("import sys\nfor l in sys.stdin: print(l.strip())", r.out);
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) EXPECT_GT(std::atof(line.c_str()), 0.99) << line;
}

TEST(VideoCat, PartsWithShortOrNoSoundLastTheirPicturesAndAMissingFileIsSkipped) {
  qmtest::TempDir dir;
  const std::string full = MakePart(dir, "full", "160x120", "25", 2);
  const std::string shortSound = MakePart(dir, "short", "160x120", "25", 4, 48000, 2, 2);
  const std::string silent = MakePart(dir, "silent", "160x120", "25", 2, 48000, 2, 0);
  ASSERT_EQ(mediatest::ProbeStream(silent, "a:0", "codec_name"), "");
  LVideoCat cat;
  ASSERT_TRUE(cat.AddVideoFile(shortSound.c_str()));
  // Adding a file that does not exist succeeds; the part drops out only when the sources are
  // opened.
  ASSERT_TRUE(cat.AddVideoFile(dir.file("missing.nut").c_str()));
  ASSERT_TRUE(cat.AddVideoFile(silent.c_str()));
  ASSERT_TRUE(cat.AddVideoFile(full.c_str()));
  Joined j;
  Open(j, cat);
  EXPECT_NEAR(j.video.GetLength(), ProbeLength(shortSound) + ProbeLength(silent) + ProbeLength(full), 3);
  ReadThrough(j);
  // The missing part tells no point of its own.
  EXPECT_EQ(j.notify.points, (std::vector<int>{0, 4000, 6000, 8000}));
  // 4 + 2 + 2 seconds at 25 frames a second make 200 frames, with no gap where the missing file
  // stood.
  ASSERT_EQ(j.times.size(), 200u);
  for (size_t i = 0; i < j.times.size(); ++i) ASSERT_EQ(j.times[i], int(i) * 40);
  // The files hold only 4 seconds of sound, 2 in the first and 2 in the last; the other 4 up to
  // here are filled in by the join.
  EXPECT_EQ(j.sound.GetPositionSample(), 8 * 48000);
}

TEST(VideoCat, BadListsPlayNothingAndLongPathsAreRefused) {
  // 4205 characters, beyond the 4096 of PATH_MAX on Linux.
  std::string longPath = "/tmp/" + std::string(4200, 'a');
  LVideoCat cat;
  EXPECT_FALSE(cat.AddVideoFile(longPath.c_str()));
  EXPECT_EQ(cat.GetItems().GetFirst(), nullptr);
  Joined empty;
  Open(empty, cat);
  EXPECT_TRUE(empty.video.IsEnd());
  EXPECT_TRUE(empty.sound.IsEnd());
  ReadThrough(empty);
  EXPECT_TRUE(empty.times.empty());

  ASSERT_TRUE(cat.AddVideoFile("/nonexistent/one.mp4"));
  ASSERT_TRUE(cat.AddVideoFile("/nonexistent/two.mp4"));
  Joined failed;
  Open(failed, cat);
  EXPECT_EQ(failed.video.GetLength(), 0);
  EXPECT_TRUE(failed.video.IsEnd());
  EXPECT_EQ(failed.sound.GetEndSample(), 0);
  // Filled with 77 so that zeros afterwards prove Read wrote all 200 values, 100 frames of two
  // channels, though the end is at sample 0.
  std::vector<int> buffer(200, 77);
  failed.sound.Read(LArrayRef<int>(buffer.data()), 100);
  EXPECT_EQ(buffer, std::vector<int>(200, 0)) << "silence in both channels";
  ReadThrough(failed);
  EXPECT_EQ(failed.notify.points, (std::vector<int>{0}));
}

TEST(VideoCat, OpenedPairsAreSharedNotCopied) {
  qmtest::TempDir dir;
  mediatest::OpenedFile a(MakePart(dir, "a", "160x120", "25", 1));
  mediatest::OpenedFile b(MakePart(dir, "b", "160x120", "25", 1));
  ASSERT_TRUE(a.initialised && b.initialised);
  // Taken before the list exists, so the checks below count only the handles that the list and the
  // joined pair add and give back.
  const uint32_t videoCount = a.video->GetRefCount(), soundCount = b.sound->GetRefCount();
  {
    LVideoCat cat;
    cat.AddVideoSource(a.video, a.sound);
    cat.AddVideoSource(b.video, b.sound);
    EXPECT_EQ(a.video->GetRefCount(), videoCount + 1);
    EXPECT_EQ(b.sound->GetRefCount(), soundCount + 1);
    Joined j;
    Open(j, cat);
    ReadThrough(j);
    EXPECT_EQ(j.notify.points, (std::vector<int>{0, 1000, 2000}));
    EXPECT_EQ(j.times.size(), 50u);
  }
  EXPECT_EQ(a.video->GetRefCount(), videoCount);
  EXPECT_EQ(b.sound->GetRefCount(), soundCount);
}

// Silence of any length, for parts longer than a test can decode.
class LongSilence : public LSoundSourceBase {
public:
  LongSilence(int rate, int64_t frames) : LSoundSourceBase(rate, 1, kLSoundMaxSample16), end(frames) {}
  // With one channel, frames and samples are the same number, so the fill needs no channel factor.
  void Read(int* buffer, int frames) override {
    std::fill(buffer, buffer + frames, 0);
    position += frames;
  }
  int64_t GetPositionSample() override { return position; }
  int64_t GetEndSample() override { return end; }

private:
  int64_t end, position = 0;
};

TEST(VideoCat, APartOfThirteenHoursKeepsItsWholeSoundLength) {
  constexpr int kThirteenHours = 13 * 3600 * 1000;
  // 46800000 ms * 48 = 2246400000 samples, just past the largest 32-bit int, 2147483647; twelve
  // hours would still fit and prove nothing.
  const int64_t frames = int64_t(kThirteenHours) * 48;
  // Two frames, at 0 and at thirteen hours, span the whole length without anything to decode
  // between them.
  LVideoSource video(new stagetest::ScriptedSource(stagetest::Format(LPF_YUV420P, 16, 16), {0, kThirteenHours}));
  LSoundSource sound(new LongSilence(48000, frames));
  LVideoCat cat;
  cat.AddVideoSource(video, sound);
  Joined j;
  Open(j, cat, 48000, 1);
  EXPECT_EQ(j.sound.GetEndSample(), frames);
  LVideoFrame frame;
  LProcessInterfaceVoid process;
  ASSERT_TRUE(j.video.ReadFrame(process, frame, kLWaitForever));
  ASSERT_TRUE(j.video.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(frame.position, kThirteenHours);
  // The last picture's end lies past the sound: the end grows to cover it.
  EXPECT_EQ(j.sound.GetEndSample(), frames + 40 * 48);
}

// Video and sound read on two threads, as a pump thread and a sound reader do.
TEST(VideoCat, VideoAndSoundReadOnTwoThreads) {
  qmtest::TempDir dir;
  LVideoCat cat;
  ASSERT_TRUE(cat.AddVideoFile(MakePart(dir, "a", "160x120", "25", 2, 44100, 1).c_str()));
  ASSERT_TRUE(cat.AddVideoFile(MakePart(dir, "b", "160x120", "25", 2).c_str()));
  Joined j;
  Open(j, cat);
  std::atomic<bool> videoDone{false};
  std::thread soundReader([&] {
    std::vector<int> buffer(2 * 2048);
    LSoundSource sound = j.sound;
    while (!videoDone.load()) {
      // Capped at 2048 frames, which is what the stereo buffer holds.
      int64_t n = std::min<int64_t>(sound.GetEndSample() - sound.GetPositionSample(), 2048);
      if (n > 0)
        sound.Read(LArrayRef<int>(buffer.data()), int(n));
      else
        std::this_thread::yield();
    }
  });
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  std::vector<int> times;
  // Loops on IsEnd and not on a refused read, since a frame is also refused while the other thread
  // still has sound of the current part to read.
  while (!j.video.IsEnd()) {
    if (j.video.ReadFrame(process, frame, kLWaitForever))
      times.push_back(frame.position);
    else
      std::this_thread::yield();
  }
  // Must be set before the join, as the reader leaves its loop only on this flag. The points are
  // looked at after the join, because reading sound can add to them from that thread.
  videoDone = true;
  soundReader.join();
  EXPECT_EQ(times.size(), 100u);
  for (size_t i = 1; i < times.size(); ++i) ASSERT_GT(times[i], times[i - 1]);
  // Whether the reader moved past the last part before it saw the end depends on timing.
  ASSERT_GE(j.notify.points.size(), 2u);
  ASSERT_LE(j.notify.points.size(), 3u);
  EXPECT_EQ(j.notify.points[0], 0);
  EXPECT_GE(j.notify.points[1], 2000) << "the first part lasts at least as long as its pictures";
  // Frames 0 to 49 are the first part's, so frame 50 opens the second and must carry the time that
  // was told for it.
  EXPECT_EQ(times[50], j.notify.points[1]);
}

TEST(VideoCat, TheJoinedPairWritesAnMPEG2FileAsLongAsItsParts) {
  qmtest::TempDir dir;
  LVideoCat cat;
  ASSERT_TRUE(cat.AddVideoFile(MakePart(dir, "a", "320x240", "25", 2, 44100, 1).c_str()));
  ASSERT_TRUE(cat.AddVideoFile(MakePart(dir, "b", "320x240", "25", 2, 48000, 2, 1).c_str()));
  ASSERT_TRUE(cat.AddVideoFile(MakePart(dir, "c", "320x240", "25", 2).c_str()));
  LVSPSourceToSink2 job;
  Joined j;
  Open(j, cat);
  job.videoSource = j.video;
  job.soundSource = j.sound;
  // The job keeps its own handles to both sources; closing these leaves it the one that reads
  // them, and Process closes its handles when it is done.
  j.video.Close();
  j.sound.Close();
  const std::string path = dir.file("out.mpg");
  LProcessInterfaceVoid process;
  LVideoOutputSettings settings = sinktest::Settings(kLOutputTypeMPG);
  ASSERT_TRUE(LVideoConvert::MatchSources(process, job.videoSource, job.soundSource, path.c_str(), job.videoSink,
                                          job.soundSink, settings, nullptr, nullptr, true));
  // Completed is returned only after both sinks were finished, so the file can be probed right
  // away.
  ASSERT_EQ(Process(process, job), kLProcessCompleted);
  // The loop sets this when a frame's time is not after the last one written, so it stays clear
  // only if the times keep rising across both joins.
  EXPECT_FALSE(job.framesSkipped);
  sinktest::Probe probe = sinktest::ProbeFile(path);
  EXPECT_EQ(probe("v0", "codec_name"), "mpeg2video");
  qmtest::ToolResult duration = qmtest::RunTool(
      {"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "default=nw=1:nk=1", path});
  // Three parts of 2 seconds, within one frame of 40 ms, although the second part has sound for
  // only half its pictures.
  EXPECT_NEAR(std::atof(duration.out.c_str()), 6.0, 0.04);
  EXPECT_EQ(probe.errors, "");
}

}  // namespace
