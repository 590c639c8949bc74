// The reference job: two 1080p30 clips made by ffmpeg (testsrc2 and mandelbrot, each
// with a tone) joined by a 2 s dissolve, a title over the first 3 s, 540 frames exported
// to MP4 (libx264 preset medium at rate factor 20, AAC) through the export queue, beside
// ffmpeg -filter_complex (xfade + drawtext) and melt doing the same job with the same
// encoder settings and thread count, in the same run. Goals: frames per second at least
// 1.3x ffmpeg's and 1.5x melt's with no more processor time than theirs, peak memory
// under 1.5 GB. Counters: fps, cpu_seconds, cores (processor seconds over wall seconds)
// and peak_rss_mb of each, psnr_vs_ffmpeg of our file against ffmpeg's; minor_faults of
// our export alone. The sound is cut in the middle of the dissolve on our side and
// ffmpeg's; melt's mixer cross-fades it (it has no cut inside a mix).
// Ours runs twice in the same run: in one range (one_range_*) and in the ranges the export
// chooses on the machine at that moment (ranges; QM_BENCH_RANGES forces a number), whose
// figures are the plain ones; vs_one_range is the speed-up, psnr_ref_vs_one_range and
// size_vs_one_range_pct what the ranges cost (goals: within 0.2 dB and 3 %); load_start
// and load_end the load average around the run. peak_rss_mb is the process's peak over
// both; run_peak_rss_mb and one_range_peak_rss_mb each export's own (the kernel's
// high-water mark reset before it). ReferenceExport60s is the same job over
// eight clips (66 s).
// psnr_ref and ffmpeg_psnr_ref: our file's and ffmpeg's PSNR against the reference render
// over frames 90 to 539, psnr_ref_gap the difference (goal: at most 0.5 dB).
// encoder_alone_*: ffmpeg encoding our file's own pictures again with the same x264
// settings and threads and nothing else to do (no filters, no sound), the encoder's
// ceiling on this machine at that moment; vs_encoder_alone is our speed over it. No
// export with these encoder settings can go much faster than that ceiling, so the goals
// can only be met when the peers' own work in front of the encoder holds them below it.
// encoder_starved_s: how long our encoder's thread waited for a picture during the export
// (the decoding, compositing and conversion in front of it fell behind);
// feeder_blocked_s: how long the conversion waited for room in the encoder's queue.
//
// LongExportResidentMemory exports the same clips alternated, with a dissolve at every
// join, for QM_BENCH_LONG_SECONDS of video (default 150), sampling resident memory and
// the process's threads every half second: rss_1min_mb and threads_1min at the first
// minute of the run, rss_max_after_mb and threads_max_after the largest after it,
// growth_pct between the two memory figures, rss_peak_mb and threads_peak over the whole
// run (goals: growth within 10 %, peak under 1.5 GB). QM_BENCH_LONG_TIMELINE names a file
// that gets every sample as "seconds resident_mb threads".
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Ahead of Qt, whose "slots" keyword would rename the ring buffer's parameter.
#include "llib/media/thread_video_source.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "bench/ffmpeg_command_line.h"
#include "bench/queued_export_finished.h"
#include "engine/engine.h"
#include "engine/engine_source_services.h"
#include "engine/file_opening_source_services.h"
#include "engine/process_queue.h"
#include "export/export_in_ranges.h"
#include "export/export_queue.h"
#include "export/export_range_count.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/media/video_encoder_quicktime.h"
#include "llib/media/video_file.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "platform/main_queue/main_queue.h"
#include "project/clip_sound.h"
#include "project/clip_text.h"
#include "project/clip_video.h"
#include "project/sequence.h"
#include "project/sequence_open_source_flags.h"

namespace {

constexpr int kClipMs = 10000, kJoinMs = 9000, kHalfDissolveMs = 1000, kTitleMs = 3000;
constexpr const char* kFont = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
constexpr const char* kTitle = "Summer trip";
// The encoder settings all three use: what our MP4 writer's x264 runs with (preset
// medium's own fields, an average rate and no rate cap, as the stream's x264 header
// shows), spelt as x264's options, 4:2:0 pictures, and the bit rates set below.
constexpr int kAudioKbps = 192;
// A constant quality (rate factor 20, as near as our quality scale comes to it): the rate
// control that comes out the same whether the export is encoded whole or in ranges.
constexpr double kRateFactor = 20;
std::string RateFactor() {
  char text[32];
  snprintf(text, sizeof text, "%.2f",
           LVideoEncoderQuickTime::QualityToCRF(LVideoEncoderQuickTime::CRFToQuality(kRateFactor)));
  return text;
}
constexpr const char* kX264Params = "bframes=3:b-pyramid=normal:ref=3:keyint=250:min-keyint=25:scenecut=40";

int Threads() {
  const long processors = QMConfiguredProcessorCount();
  return processors > 0 ? int(processors) : 1;
}

struct Clips {
  Clips() {
    LFilePathBuffer dir;
    if (!LFile::GetTempSubFolder(dir)) return;
    folder = dir;
    a = folder + "/testsrc2.mp4";
    b = folder + "/mandelbrot.mp4";
    const std::vector<std::string> codecs = {"-t", "10", "-ac", "2", "-c:v", "libx264", "-preset", "ultrafast",
                                             "-crf", "16", "-c:a", "aac", "-b:a", "256k"};
    auto make = [&](const std::string& picture, int tone, const std::string& file) {
      std::vector<std::string> args = {"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i", picture,
                                       "-f", "lavfi", "-i",
                                       "sine=frequency=" + std::to_string(tone) + ":sample_rate=48000:duration=10"};
      args.insert(args.end(), codecs.begin(), codecs.end());
      args.push_back(file);
      return benchtools::RunWithErrorFile(args, folder + "/make.log") == 0;
    };
    ok = make("testsrc2=size=1920x1080:rate=30", 440, a) && make("mandelbrot=size=1920x1080:rate=30", 660, b);
  }
  // QM_BENCH_KEEP_FILES keeps the clips and the three outputs to look at.
  ~Clips() {
    if (getenv("QM_BENCH_KEEP_FILES")) fprintf(stderr, "files kept in %s\n", folder.c_str());
    else if (!folder.empty()) LFile::DeleteFolderTree(folder.c_str());
  }
  std::string folder, a, b;
  bool ok = false;
};

const Clips& TheClips() {
  static Clips clips;
  return clips;
}


template <class Kind>
Kind& AddClip(QMProject& project, const std::string& path, int length) {
  auto* clip = new Kind;
  clip->SetName(path.c_str());
  clip->SetDuration(length);
  clip->SetOut(length);
  if constexpr (!std::is_same_v<Kind, QMClipText>) clip->SetFilePath(path.c_str());
  project.AddClip(clip);
  return *clip;
}

QMTrackClip& Place(QMSequence& sequence, const QMClip& clip, uint32_t track, int offset, int in, int out) {
  QMTrackClip& placed = *sequence.GetTrackClip(sequence.AddClipToTrack(clip, track, offset));
  placed.SetIn(in);
  placed.SetOut(out);
  sequence.UpdateDuration(true);
  return placed;
}

// The clips alternated, count of them, each joined to the next by a 2 s dissolve centred
// on the join, their sound cut at the join; the title on the track above over the first
// 3 s. With two clips: A 0..8 s, the dissolve 8..10 s, B 10..18 s (540 frames at 30).
void FillSequence(QMProject& project, int count) {
  const Clips& clips = TheClips();
  QMSequence& sequence = *project.GetSequence();
  const uint32_t video = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  const uint32_t titles = sequence.GetTrackAtIndex(1, kQMTrackVideo, true);
  const uint32_t sound = sequence.GetTrackAtIndex(0, kQMTrackAudio, false);
  QMClipVideo* pictures[2] = {&AddClip<QMClipVideo>(project, clips.a, kClipMs),
                              &AddClip<QMClipVideo>(project, clips.b, kClipMs)};
  QMClipSound* tones[2] = {&AddClip<QMClipSound>(project, clips.a, kClipMs),
                           &AddClip<QMClipSound>(project, clips.b, kClipMs)};
  int at = 0;
  for (int i = 0; i < count; ++i) {
    const int in = i == 0 ? 0 : kHalfDissolveMs;
    const int out = i == count - 1 ? kClipMs : kClipMs - kHalfDissolveMs;
    const uint32_t placed = Place(sequence, *pictures[i % 2], video, at, in, out).handle;
    Place(sequence, *tones[i % 2], sound, at, in, out);
    if (i < count - 1) {
      LPtr<QMTransitionBase> dissolve = QMTransitionCreate(2);
      dissolve->durationa = kHalfDissolveMs;
      dissolve->durationb = kHalfDissolveMs;
      sequence.GetTrack(video)->SetTransition(placed, dissolve);
    }
    at += out - in;
  }
  QMClipText& title = AddClip<QMClipText>(project, "", kTitleMs);
  title.formattedText.SetFont(0, "Liberation Sans");
  title.formattedText.InsertFormat(0, kLTextFormatSize, 20);
  title.SetText(kTitle);
  Place(sequence, title, titles, 0, 0, kTitleMs);
  // As every edit of the program ends: each dissolve learns the clip after it.
  sequence.FixBrokenTransitions(nullptr);
}

// A QGuiApplication, since titles are drawn with the desktop's fonts, and the main queue
// the export reports through.
void EnsureApplication() {
  static QGuiApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "reference_export_bench";
    static char* argv[] = {name, nullptr};
    auto* created = new QGuiApplication(argc, argv);
    platform::main_queue::OpenMainQueue();
    return created;
  }();
  (void)app;
}

// Our export of count clips to target through the queue, as the main window adds it, in
// ranges ranges (0: as the export itself chooses).
bool ExportThroughQueue(int count, const std::string& target, int ranges = 0) {
  EnsureApplication();
  benchtools::QueuedExportFinished finished;
  LFilePathBuffer cache;
  LFile::GetTempSubFolder(cache);
  bool ok = false;
  {
    QMEngine engine(finished, {}, cache, (std::string(cache) + "/index").c_str());
    QMExportQueue queue;
    queue.SetQueuedNotifyDataHandler(&finished);
    QMProject project(true);
    FillSequence(project, count);
    // The clips open their files directly: no render cache between the sources and the writer.
    QMFileOpeningSourceServices services;
    QMSequenceOpenSourceFlags flags;
    flags.startCaching = false;
    flags.useCache = false;
    flags.region = false;
    // As the main window opens an export: a read-ahead thread per track and one in
    // front of the writer, so that decoding, compositing and encoding overlap.
    flags.readAhead = true;
    const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, 1920, 1080), 30.0);
    QMSequence& sequence = *project.GetSequence();
    auto open = [&services, &sequence, &project, format, flags](LVideoSource& video, LSoundSource& sound) {
      video = LThreadVideoSource::OpenSource(services.OpenSequenceVideoSource(sequence, project, format, flags), 5);
      sound = services.OpenSequenceSoundSource(sequence, project, false);
      return !video.Error();
    };
    LVideoSource video;
    LSoundSource sound;
    open(video, sound);

    LVideoOutputSettings output;
    output.SetType(kLOutputTypeMP4);
    // H.264 in MP4 takes its quality from the compression-session block.
    output.MP4.QTV.UseAverageBitrate = false;
    output.MP4.QTV.Quality = int(LVideoEncoderQuickTime::CRFToQuality(kRateFactor));
    output.MP4.AudioBitrate = kAudioKbps;
    LVideoExportSettings settings;
    settings.Type = kLExportComputerFile;
    snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s", target.c_str());
    {
      LVideoExportProcessData data(video, sound, settings, output);
      data.reopenSources = open;
      data.forcedRanges = ranges;
      video.Close();
      sound.Close();
      QMAddExportToQueue(queue, engine, project, data);
      data.videoSource.Close();
      data.soundSource.Close();
    }
    while (!finished.done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    queue.StopQueue();
    ok = finished.result == kLProcessCompleted;
  }
  LFile::DeleteFolderTree(cache);
  return ok;
}

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

// Our process's processor time (all threads, s) and minor page faults so far.
std::pair<double, long> OwnCpuAndFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_minflt};
}

struct PeerRun {
  double seconds = -1;
  double peakMb = 0;
  double cpuSeconds = 0;  // user and system, all its threads
};

// A peer program under GNU time: its wall time, processor time and peak resident memory.
PeerRun RunPeer(std::vector<std::string> args, const std::string& log) {
  args.insert(args.begin(), {"/usr/bin/time", "-v"});
  const auto start = std::chrono::steady_clock::now();
  const int status = benchtools::RunWithErrorFile(args, log);
  PeerRun run;
  if (status != 0) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::ifstream in(log);
  std::string line;
  auto field = [&line](const std::string& key, double& value) {
    const size_t at = line.find(key);
    if (at != std::string::npos) value = std::atof(line.c_str() + at + key.size());
    return at != std::string::npos;
  };
  double peakKb = 0, user = 0, system = 0;
  while (std::getline(in, line))
    field("Maximum resident set size (kbytes):", peakKb) || field("User time (seconds):", user) ||
        field("System time (seconds):", system);
  run.peakMb = peakKb / 1024;
  run.cpuSeconds = user + system;
  return run;
}

std::string DrawText() {
  return std::string("drawtext=fontfile=") + kFont + ":text='" + kTitle +
         "':fontsize=54:fontcolor=white:borderw=3:bordercolor=black:x=(w-text_w)/2:y=(h-text_h)/2";
}

// The inputs of count clips alternated, each whole, for ffmpeg's graph.
std::vector<std::string> AlternatedInputs(int count) {
  const Clips& clips = TheClips();
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.insert(args.end(), {"-i", i % 2 == 0 ? clips.a : clips.b});
  return args;
}

// The dissolves of count inputs (from input first on), one every 8 s, into [label].
std::string DissolveChain(int count, int first, const std::string& label) {
  std::string graph, last = "[" + std::to_string(first) + ":v]";
  for (int i = 1; i < count; ++i) {
    const std::string out = i == count - 1 ? "[" + label + "]" : "[x" + std::to_string(i) + "]";
    graph += last + "[" + std::to_string(first + i) + ":v]xfade=transition=fade:duration=2:offset=" +
             std::to_string(8 * i) + out + ";";
    last = out;
  }
  return graph;
}

int FramesOf(int count) { return (8 * count + 2) * 30; }

PeerRun RunFfmpeg(int count, const std::string& target, const std::string& log) {
  std::string graph = DissolveChain(count, 0, "d") + "[d]" + DrawText() + ":enable='lt(t,3)',format=yuv420p[v];";
  std::string sounds;
  for (int i = 0; i < count; ++i) {
    const std::string trim = i == 0 ? "atrim=0:9" : i == count - 1 ? "atrim=1:10" : "atrim=1:9";
    graph += "[" + std::to_string(i) + ":a]" + trim + ",asetpts=PTS-STARTPTS[a" + std::to_string(i) + "];";
    sounds += "[a" + std::to_string(i) + "]";
  }
  graph += sounds + "concat=n=" + std::to_string(count) + ":v=0:a=1[a]";
  std::vector<std::string> args = {"ffmpeg", "-nostdin", "-y", "-v", "error"};
  const std::vector<std::string> inputs = AlternatedInputs(count);
  args.insert(args.end(), inputs.begin(), inputs.end());
  args.insert(args.end(), {"-filter_complex", graph, "-map", "[v]", "-map", "[a]", "-frames:v",
                           std::to_string(FramesOf(count)), "-c:v", "libx264", "-preset", "medium", "-crf",
                           RateFactor(), "-x264-params", kX264Params, "-threads",
                           std::to_string(Threads()), "-c:a", "aac", "-b:a", std::to_string(kAudioKbps) + "k",
                           target});
  return RunPeer(args, log);
}

PeerRun RunMelt(int count, const std::string& target, const std::string& log) {
  const Clips& clips = TheClips();
  const std::string t = std::to_string(Threads());
  std::vector<std::string> args = {"melt", "-silent", "-profile", "atsc_1080p_30"};
  for (int i = 0; i < count; ++i) {
    args.insert(args.end(), {i % 2 == 0 ? clips.a : clips.b, "in=0", "out=299"});
    if (i > 0) args.insert(args.end(), {"-mix", "60", "-mixer", "luma", "-mixer", "mix:-1"});
  }
  args.insert(args.end(),
              {"-filter", "avfilter.drawtext", std::string("av.fontfile=") + kFont, std::string("av.text=") + kTitle,
               "av.fontsize=54", "av.fontcolor=white", "av.borderw=3", "av.bordercolor=black", "av.x=(w-text_w)/2",
               "av.y=(h-text_h)/2", "in=0", "out=89", "-consumer", "avformat:" + target, "vcodec=libx264",
               "preset=medium", "crf=" + RateFactor(), "pix_fmt=yuv420p",
               std::string("x264-params=") + kX264Params, "acodec=aac", "ab=" + std::to_string(kAudioKbps) + "k",
               "threads=" + t, "real_time=-1", "terminate_on_pause=1"});
  return RunPeer(args, log);
}

// The same encoder with nothing in front of it but ffmpeg's decoder of our own file.
PeerRun RunEncoderAlone(const std::string& ours, const std::string& target, const std::string& log) {
  return RunPeer({"ffmpeg", "-nostdin", "-y", "-v", "error", "-i", ours, "-an", "-c:v", "libx264", "-preset",
                  "medium", "-crf", RateFactor(), "-x264-params", kX264Params, "-threads",
                  std::to_string(Threads()), target},
                 log);
}

// The average PSNR that ffmpeg's psnr filter reports at the end of the run; -1 when it
// gave none.
double AveragePsnr(const std::vector<std::string>& inputs, const std::string& graph, const std::string& log) {
  std::vector<std::string> args = {"ffmpeg", "-nostdin"};
  for (const std::string& input : inputs) args.insert(args.end(), {"-i", input});
  args.insert(args.end(), {"-filter_complex", graph, "-f", "null", "-"});
  if (benchtools::RunWithErrorFile(args, log) != 0) return -1;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  const size_t at = text.str().rfind("average:");
  return at == std::string::npos ? -1 : std::atof(text.str().c_str() + at + 8);
}

// a's pictures against b's.
double Psnr(const std::string& a, const std::string& b, const std::string& log) {
  return AveragePsnr({a, b}, "[0:v][1:v]psnr", log);
}

// The file's frames 90 to 539 (after the title) against the reference render: ffmpeg's
// own graph of the job, not encoded. Its second clip is 4:4:4, so the graph takes the
// first up to 4:4:4 for the dissolve and the result back down to 4:2:0 with its scaler's
// bicubic filter, as a render in full colour does.
double PsnrAgainstReference(int count, const std::string& file, const std::string& log) {
  std::vector<std::string> inputs = {file};
  for (int i = 0; i < count; ++i) inputs.push_back(i % 2 == 0 ? TheClips().a : TheClips().b);
  return AveragePsnr(inputs,
                     DissolveChain(count, 1, "d") +
                         "[d]format=yuv420p,trim=start_frame=90,setpts=PTS-STARTPTS[ref];[0:v]format=yuv420p,"
                         "trim=start_frame=90,setpts=PTS-STARTPTS[out];[out][ref]psnr",
                     log);
}

int FrameCount(const std::string& file, const std::string& log) {
  const std::string out = log + ".out";
  std::vector<std::string> args = {"sh", "-c",
                                   "exec ffprobe -v error -count_packets -select_streams v:0 -show_entries "
                                   "stream=nb_read_packets -of default=nw=1:nk=1 \"$0\" > \"$1\"",
                                   file, out};
  if (benchtools::RunWithErrorFile(args, log) != 0) return -1;
  std::ifstream in(out);
  int frames = -1;
  in >> frames;
  return frames;
}

double LoadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

long FileBytes(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? long(info.st_size) : -1;
}

// The ranges the export chooses on this machine now, or QM_BENCH_RANGES.
int RuleRanges(int count) {
  if (const char* asked = getenv("QM_BENCH_RANGES"); asked && atoi(asked) > 0) return atoi(asked);
  LVideoOutputSettings output;
  output.SetType(kLOutputTypeMP4);
  output.MP4.QTV.UseAverageBitrate = false;
  QMExportRangeInput input = QMExportRangeInputFor(output);
  input.frameRate = 30;
  input.seconds = FramesOf(count) / 30.0;
  input.processors = Threads();
  input.busy = QMBusyProcessors();
  return QMChooseExportRanges(input);
}

struct OurRun {
  double seconds = 0, cpu = 0, starved = 0, blocked = 0, peakMb = 0;
  long faults = 0;
};

// The process's peak resident memory from here on: the kernel's high-water mark reset.
void ResetPeakRss() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

double PeakRssSinceResetMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
  return 0;
}

bool RunOurs(int count, const std::string& target, int ranges, OurRun& run) {
  const auto start = std::chrono::steady_clock::now();
  const auto [cpuBefore, faultsBefore] = OwnCpuAndFaults();
  const LVideoEncoderQuickTime::FeedTimes feedBefore = LVideoEncoderQuickTime::GetFeedTimes();
  ResetPeakRss();
  if (!ExportThroughQueue(count, target, ranges)) return false;
  run.peakMb = PeakRssSinceResetMb();
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto [cpuAfter, faultsAfter] = OwnCpuAndFaults();
  const LVideoEncoderQuickTime::FeedTimes feedAfter = LVideoEncoderQuickTime::GetFeedTimes();
  run.cpu = cpuAfter - cpuBefore;
  run.faults = faultsAfter - faultsBefore;
  run.starved = feedAfter.starvedSeconds - feedBefore.starvedSeconds;
  run.blocked = feedAfter.blockedSeconds - feedBefore.blockedSeconds;
  return true;
}

// Our export of count clips in one range and in the ranges the export chooses (fps,
// cpu_seconds, ... of the latter; one_range_* of the former; vs_one_range the speed-up),
// then ffmpeg and melt doing the same job, all in the same run. load_start and load_end:
// the machine's load average over a minute before and after.
void RunReferenceExport(benchmark::State& state, int count) {
  const Clips& clips = TheClips();
  if (!clips.ok) {
    state.SkipWithError("ffmpeg could not make the clips");
    return;
  }
  const int frameCount = FramesOf(count);
  const std::string tag = std::to_string(count);
  const std::string ours = clips.folder + "/ours" + tag + ".mp4", one = clips.folder + "/one" + tag + ".mp4",
                    theirs = clips.folder + "/ffmpeg" + tag + ".mp4", melts = clips.folder + "/melt" + tag + ".mp4";
  OurRun run, oneRun;
  int ranges = 1;
  const double loadStart = LoadAverage();
  for (auto _ : state) {
    if (!RunOurs(count, one, 1, oneRun)) {
      state.SkipWithError("our export in one range failed");
      return;
    }
    ranges = RuleRanges(count);
    if (!RunOurs(count, ours, ranges, run)) {
      state.SkipWithError("our export failed");
      return;
    }
  }
  const double peak = PeakRssMb();
  // QM_BENCH_OURS_ONLY leaves the peers out, for profiling our side alone.
  const bool peers = !getenv("QM_BENCH_OURS_ONLY");
  const PeerRun ffmpeg = peers ? RunFfmpeg(count, theirs, clips.folder + "/ffmpeg.log") : PeerRun();
  const PeerRun melt = peers ? RunMelt(count, melts, clips.folder + "/melt.log") : PeerRun();
  const PeerRun alone =
      peers ? RunEncoderAlone(one, clips.folder + "/alone.mp4", clips.folder + "/alone.log") : PeerRun();
  state.counters["load_start"] = loadStart;
  state.counters["load_end"] = LoadAverage();
  state.counters["video_seconds"] = frameCount / 30.0;
  state.counters["ranges"] = ranges;
  state.counters["frames"] = FrameCount(ours, clips.folder + "/probe.log");
  state.counters["fps"] = frameCount / run.seconds;
  state.counters["peak_rss_mb"] = peak;
  state.counters["run_peak_rss_mb"] = run.peakMb;
  state.counters["one_range_peak_rss_mb"] = oneRun.peakMb;
  // What our export costs whatever else runs on the machine.
  state.counters["cpu_seconds"] = run.cpu;
  state.counters["cores"] = run.cpu / run.seconds;
  state.counters["minor_faults"] = double(run.faults);
  state.counters["encoder_starved_s"] = run.starved;
  state.counters["feeder_blocked_s"] = run.blocked;
  state.counters["one_range_frames"] = FrameCount(one, clips.folder + "/probe.log");
  state.counters["one_range_fps"] = frameCount / oneRun.seconds;
  state.counters["one_range_cpu_seconds"] = oneRun.cpu;
  state.counters["one_range_cores"] = oneRun.cpu / oneRun.seconds;
  state.counters["vs_one_range"] = oneRun.seconds / run.seconds;
  const long bytes = FileBytes(ours), oneBytes = FileBytes(one);
  if (bytes > 0 && oneBytes > 0) state.counters["size_vs_one_range_pct"] = 100.0 * double(bytes - oneBytes) / oneBytes;
  const double mine = PsnrAgainstReference(count, ours, clips.folder + "/reference.log");
  const double oneRange = PsnrAgainstReference(count, one, clips.folder + "/reference.log");
  state.counters["psnr_ref"] = mine;
  state.counters["one_range_psnr_ref"] = oneRange;
  state.counters["psnr_ref_vs_one_range"] = mine - oneRange;
  if (ffmpeg.seconds > 0) {
    state.counters["ffmpeg_fps"] = frameCount / ffmpeg.seconds;
    state.counters["ffmpeg_cpu_seconds"] = ffmpeg.cpuSeconds;
    state.counters["ffmpeg_cores"] = ffmpeg.cpuSeconds / ffmpeg.seconds;
    state.counters["ffmpeg_peak_rss_mb"] = ffmpeg.peakMb;
    state.counters["vs_ffmpeg"] = ffmpeg.seconds / run.seconds;
    state.counters["one_range_vs_ffmpeg"] = ffmpeg.seconds / oneRun.seconds;
    state.counters["psnr_vs_ffmpeg"] = Psnr(ours, theirs, clips.folder + "/psnr.log");
    const double ffmpegs = PsnrAgainstReference(count, theirs, clips.folder + "/reference.log");
    state.counters["ffmpeg_psnr_ref"] = ffmpegs;
    state.counters["psnr_ref_gap"] = ffmpegs - mine;
  }
  if (melt.seconds > 0) {
    state.counters["melt_fps"] = frameCount / melt.seconds;
    state.counters["melt_cpu_seconds"] = melt.cpuSeconds;
    state.counters["melt_cores"] = melt.cpuSeconds / melt.seconds;
    state.counters["melt_peak_rss_mb"] = melt.peakMb;
    state.counters["vs_melt"] = melt.seconds / run.seconds;
    state.counters["one_range_vs_melt"] = melt.seconds / oneRun.seconds;
    state.counters["melt_frames"] = FrameCount(melts, clips.folder + "/probe.log");
  }
  if (alone.seconds > 0) {
    state.counters["encoder_alone_fps"] = frameCount / alone.seconds;
    state.counters["encoder_alone_cpu_seconds"] = alone.cpuSeconds;
    state.counters["encoder_alone_cores"] = alone.cpuSeconds / alone.seconds;
    state.counters["vs_encoder_alone"] = alone.seconds / run.seconds;
  }
  state.counters["threads"] = Threads();
}

void ReferenceExport(benchmark::State& state) { RunReferenceExport(state, 2); }
// Eight clips, 66 s: where the encoder's share of the export is largest.
void ReferenceExport60s(benchmark::State& state) { RunReferenceExport(state, 8); }

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int ThreadCount() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
  return 0;
}

struct Sample {
  double seconds;
  long residentKb;
  int threads;
};

void LongExportResidentMemory(benchmark::State& state) {
  const Clips& clips = TheClips();
  if (!clips.ok) {
    state.SkipWithError("ffmpeg could not make the clips");
    return;
  }
  const char* asked = getenv("QM_BENCH_LONG_SECONDS");
  const int seconds = asked && atoi(asked) > 0 ? atoi(asked) : 150;
  // Two end clips of 9 s, middle ones of 8 s.
  const int count = std::max(2, 2 + (seconds - 18 + 7) / 8);
  std::vector<Sample> samples;
  for (auto _ : state) {
    std::atomic<bool> running{true};
    const auto start = std::chrono::steady_clock::now();
    std::thread sampler([&] {
      while (running.load()) {
        samples.push_back({std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                           ResidentKb(), ThreadCount()});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
      }
    });
    const bool ok = ExportThroughQueue(count, clips.folder + "/long.mp4");
    running = false;
    sampler.join();
    if (!ok) {
      state.SkipWithError("our export failed");
      return;
    }
  }
  long atMinute = 0, maxAfter = 0, peak = 0;
  int threadsAtMinute = 0, threadsAfter = 0, threadsPeak = 0;
  for (const Sample& sample : samples) {
    if (sample.seconds <= 60) {
      atMinute = sample.residentKb;
      threadsAtMinute = sample.threads;
    } else {
      maxAfter = std::max(maxAfter, sample.residentKb);
      threadsAfter = std::max(threadsAfter, sample.threads);
    }
    peak = std::max(peak, sample.residentKb);
    threadsPeak = std::max(threadsPeak, sample.threads);
  }
  if (const char* timeline = getenv("QM_BENCH_LONG_TIMELINE")) {
    std::ofstream out(timeline);
    for (const Sample& sample : samples)
      out << sample.seconds << ' ' << double(sample.residentKb) / 1024 << ' ' << sample.threads << '\n';
  }
  state.counters["video_seconds"] = 18 + 8 * (count - 2);
  state.counters["run_seconds"] = samples.empty() ? 0 : samples.back().seconds;
  state.counters["rss_1min_mb"] = double(atMinute) / 1024;
  state.counters["rss_max_after_mb"] = double(maxAfter) / 1024;
  state.counters["rss_peak_mb"] = double(peak) / 1024;
  state.counters["threads_1min"] = threadsAtMinute;
  state.counters["threads_max_after"] = threadsAfter;
  state.counters["threads_peak"] = threadsPeak;
  if (atMinute > 0 && maxAfter > 0) state.counters["growth_pct"] = 100.0 * double(maxAfter - atMinute) / double(atMinute);
}

}  // namespace

BENCHMARK(ReferenceExport)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(ReferenceExport60s)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(LongExportResidentMemory)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
