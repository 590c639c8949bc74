// Three 1280 x 720 10 s H.264 parts with AAC joined end to end and read through to the
// end (pictures and sound), in frames per second, beside ffmpeg's concat filter over the
// same files in the same run, both on one thread.
// Goal: within 1.2x of ffmpeg.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/ffmpeg_command_line.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/video_cat.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"

namespace {

using Clock = std::chrono::steady_clock;
// Makes three test clips once, then in each iteration reads their join to the end and runs ffmpeg
// on the same clips straight after. JoinedSeconds opens one picture and one sound source over the
// clips and ReadThrough drains both, while FFmpegSeconds supplies the time to compare with. The
// frame count must equal this constant, 3 clips of 10 s at 25 frames/s or 750, so a join that
// drops pictures fails instead of looking fast.
constexpr int kFrames = 3 * 250;

struct Parts {
  std::string folder;
  std::vector<std::string> paths;
};

// The clips are made on the first call only, and a failure is kept too: the result then has no
// paths, which the benchmark detects by their number.
const Parts& GetParts() {
  static Parts parts = [] {
    Parts made;
    LFilePathBuffer folder;
    if (!LFile::GetTempSubFolder(folder)) return made;
    made.folder = folder;
    // The tones differ by clip, 440, 550 and 660 Hz.
    for (int i = 0; i < 3; ++i) {
      std::string path = made.folder + "/part" + std::to_string(i) + ".mp4";
      if (benchtools::RunWithErrorFile({"ffmpeg", "-y", "-v", "error", "-f", "lavfi", "-i",
                                        "testsrc2=size=1280x720:rate=25:duration=10", "-f", "lavfi", "-i",
                                        "sine=f=" + std::to_string(440 + 110 * i) + ":r=48000:duration=10", "-ac",
                                        "2", "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p",
                                        "-c:a", "aac", "-b:a", "192k", path},
                                       made.folder + "/make.log") != 0)
        return Parts();
      made.paths.push_back(path);
    }
    return made;
  }();
  return parts;
}

// Pictures until one is refused, then the sound up to the end of the last picture.
int ReadThrough(LVideoSource& video, LSoundSource& sound) {
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  std::vector<int> buffer(size_t(2) * 4800);
  int frames = 0, last = 0;
  for (;;) {
    if (video.ReadFrame(process, frame, kLWaitForever)) {
      ++frames;
      last = frame.position;
      continue;
    }
    // Samples still to read up to 40 ms past the last picture's start, one frame at 25 frames/s.
    // With the last picture at 29960 that is 30000 * 48000 / 1000 = 1,440,000, less what was read.
    // The 64-bit cast matters for longer joins: the product passes the int range after about 44 s.
    int64_t wanted = int64_t(last + 40) * sound.GetSampleRate() / 1000 - sound.GetPositionSample();
    // Reached on the second pass, when the sound is read and the picture is refused again. IsEnd
    // tells a real end from a failed read, which gives -1.
    if (wanted <= 0) return video.IsEnd() ? frames : -1;
    while (wanted > 0) {
      // The cap of 4800 samples fits the buffer, which holds that many for two channels. A count
      // of 0 means the sound ended before the picture, and without the return below the loop would
      // never finish.
      int64_t n = std::min<int64_t>({sound.GetEndSample() - sound.GetPositionSample(), wanted, 4800});
      if (n <= 0) return -1;
      sound.Read(LArrayRef<int>(buffer.data()), int(n));
      wanted -= n;
    }
  }
}

double JoinedSeconds(const Parts& parts, int& frames) {
  LVideoCat cat;
  for (const std::string& p : parts.paths) cat.AddVideoFile(p.c_str());
  // The clips are added before the clock starts; opening the sources is part of the measured time.
  const auto start = Clock::now();
  LProcessInterfaceVoid process;
  LVideoSource video;
  LSoundSource sound;
  cat.OpenSources(process, video, sound, 48000, 2, nullptr);
  frames = ReadThrough(video, sound);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double FFmpegSeconds(const Parts& parts) {
  std::vector<std::string> args;
  for (const std::string& p : parts.paths) {
    // ffmpeg applies an option to the file that follows it, so the thread limit is repeated for
    // each input and given once more for the output.
    args.insert(args.end(), {"-threads", "1", "-i", p});
  }
  args.insert(args.end(), {"-filter_threads", "1", "-filter_complex", "[0:v][0:a][1:v][1:a][2:v][2:a]concat=n=3:v=1:a=1",
                           "-threads", "1", "-f", "null", "-"});
  return benchtools::FFmpegBenchmarkSeconds(args, parts.folder + "/concat.log");
}

void BM_JoinThreeH264PartsBesideFFmpegConcat(benchmark::State& state) {
  const Parts& parts = GetParts();
  if (parts.paths.size() != 3) return state.SkipWithError("no parts");
  // A process-wide setting, stored before any source is opened; it stays at 1 afterwards.
  LFFMPEGManager::iThreadsCount.store(1);
  double ours = 0, peer = 0;
  int iterations = 0;
  for (auto _ : state) {
    int frames = 0;
    double seconds = JoinedSeconds(parts, frames);
    if (frames != kFrames) return state.SkipWithError("the joined video lost frames");
    double ffmpeg = FFmpegSeconds(parts);
    if (ffmpeg <= 0) return state.SkipWithError("ffmpeg failed");
    state.SetIterationTime(seconds);
    ours += seconds;
    peer += ffmpeg;
    ++iterations;
  }
  state.counters["fps"] = kFrames * iterations / ours;
  state.counters["ffmpeg_fps"] = kFrames * iterations / peer;
  // Above 1 the join is slower than ffmpeg; 1.2 is the limit of the goal.
  state.counters["time_ratio"] = ours / peer;
}

}  // namespace

// Manual time is needed because the ffmpeg run sits inside the same loop; only the seconds given
// to SetIterationTime are reported.
BENCHMARK(BM_JoinThreeH264PartsBesideFFmpegConcat)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
