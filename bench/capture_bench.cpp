// 30 s of the capture component's test pattern at 1280 x 720 and 30 fps recorded into MP4
// with the capture file settings, against ffmpeg reading the same lavfi pattern for 30 s and
// encoding it with libx264 as our file says it was encoded (the CRF of x264's option string
// in the file; no B-frames, 3 references, sub-pixel quality 7, trellis 1, hex search, chroma
// offset -2, key frames every 250) and our codec thread count, in the same run. Pictures
// only on both sides.
// Goals: dropped_frames 0 (pictures the recording should hold for its length and does not);
// cpu_over_ffmpeg (user + system time, the capture process's against ffmpeg's own
// -benchmark report) within 1.2.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "bench/bench_user_folders.h"
#include "bench/ffmpeg_command_line.h"
#include "llib/capture/video_capture_thread.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "platform/main_queue/test_main_loop.h"

namespace {

constexpr int kSeconds = 30;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class Quiet : public LQueuedNotifyDataHandler {
public:
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

// One ffprobe answer (the first line), or "".
std::string Probe(const std::string& folder, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"ffprobe", "-v", "error", "-o", folder + "/probe.txt"};
  all.insert(all.end(), args.begin(), args.end());
  benchtools::RunWithErrorFile(all, folder + "/probe.log");
  std::ifstream in(folder + "/probe.txt");
  std::string line;
  std::getline(in, line);
  return line;
}

// ffmpeg's own user + system seconds from its -benchmark report; -1 when it failed.
double FFmpegCpuSeconds(const std::vector<std::string>& arguments, const std::string& errorFile) {
  std::vector<std::string> args = {"ffmpeg", "-nostdin", "-benchmark"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  if (benchtools::RunWithErrorFile(args, errorFile) != 0) return -1;
  std::ifstream in(errorFile);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const size_t user = all.find("utime="), system = all.find("stime=");
  if (user == std::string::npos || system == std::string::npos) return -1;
  return std::atof(all.c_str() + user + 6) + std::atof(all.c_str() + system + 6);
}

void BM_CaptureTestPatternAgainstFFmpeg(benchmark::State& state) {
  if (!BenchUseTemporaryUserFolders("/tmp/qm-capture-bench.XXXXXX")) {
    state.SkipWithError("no user folders");
    return;
  }
  LFilePathBuffer made;
  if (!LFile::GetTempSubFolder(made)) {
    state.SkipWithError("no folder");
    return;
  }
  const std::string folder = made;
  TestMainLoop loop;
  LUserSettingSet<bool>("Capture", "TestDevices", true);
  LCaptureShim shim;
  LProcessInterfaceVoid process;
  QTCSLoadLibraryFormatsProcessTag tag{shim, {}};
  if (Process(process, tag) != kLProcessCompleted) {
    state.SkipWithError("the capture component did not load");
    return;
  }
  const int at = LCaptureFindDevice(tag.devices.video, "Test Pattern");
  if (at < 0 || std::string(tag.devices.video[size_t(at)].GetName()) != "Test Pattern") {
    state.SkipWithError("no test pattern");
    return;
  }
  double ours = 0, theirs = 0, dropped = 0;
  for (auto _ : state) {
    const std::string path = folder + "/capture.mp4";
    Quiet quiet;
    LVideoCaptureThread thread(quiet, shim, tag.devices.video[size_t(at)], QTCSFormat{1280, 720, 30, 1, 0, 0},
                               nullptr, QTCSFormat{}, LCaptureThreadBase::kSoundOff);
    thread.SetOutput(path, LVideoOutputSettings(kLOutputTypeMP4, "ImportFootage"));
    const double before = CpuSeconds();
    thread.Start();
    while (thread.IsActive() && thread.GetRecordedMs() < kSeconds * 1000)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    thread.StopThreadSoon();
    thread.WaitToStop();
    const double cpu = CpuSeconds() - before;
    ours += cpu;
    const int frames = std::atoi(
        Probe(folder, {"-count_frames", "-select_streams", "v:0", "-show_entries", "stream=nb_read_frames", "-of",
                       "default=nw=1:nk=1", path})
            .c_str());
    const double expected = std::lround(thread.GetRecordedMs() * 30.0 / 1000.0);
    dropped += std::max(0.0, expected - frames);
    // x264 writes its options into the stream: "... rc=crf mbtree=1 crf=23.0 ...".
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t crfAt = bytes.find(" crf=");
    const std::string crf = crfAt == std::string::npos ? "23" : bytes.substr(crfAt + 5, bytes.find(' ', crfAt + 5) - crfAt - 5);
    const double peer = FFmpegCpuSeconds(
        {"-y", "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30", "-t", std::to_string(kSeconds),
         "-c:v", "libx264", "-crf", crf, "-chromaoffset", "-2", "-bf", "0", "-refs", "3", "-subq", "7", "-trellis", "1", "-me_method",
         "hex", "-g", "250", "-pix_fmt", "yuv420p", "-threads", std::to_string(LFFMPEGManager::GetCodecThreadCount()),
         folder + "/peer.mp4"},
        folder + "/peer.log");
    if (peer < 0) {
      state.SkipWithError("ffmpeg failed");
      return;
    }
    theirs += peer;
    std::fprintf(stderr, "capture: %d frames for %d ms, %.2f s CPU; ffmpeg %.2f s CPU at CRF %s\n", frames,
                 thread.GetRecordedMs(), cpu, peer, crf.c_str());
  }
  const double n = double(state.iterations());
  if (n > 0 && theirs > 0) {
    state.counters["capture_cpu_s"] = ours / n;
    state.counters["ffmpeg_cpu_s"] = theirs / n;
    state.counters["cpu_over_ffmpeg"] = ours / theirs;
    state.counters["dropped_frames"] = dropped / n;
  }
}
BENCHMARK(BM_CaptureTestPatternAgainstFFmpeg)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
