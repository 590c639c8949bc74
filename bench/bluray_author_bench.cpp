// Blu-ray movie folders (llib/disc/movie_author.h, llib/disc/bd_navigation.h).
// 1. The navigation of a two-hour title once its stream is encoded: the clip information
//    read, the playlist with 24 chapter marks, the index and the movie objects written with
//    their BACKUP copies, each through a work file. The clip information comes from our
//    transport-stream writer fed a made-up two-hour stream (180,000 frames at 25 fps, a key
//    frame every 12). Goal: under 1 s a run (the benchmark's time).
// 2. The whole stage 0 of a 10-minute sequence (1920 x 1080 pattern and tone) beside
//    ffmpeg -c:v libx264 -f mpegts (192-byte packets, as ours) with the same size, rate,
//    quality and sound coding (24-bit Blu-ray PCM at 96 kHz, as ours), in the same run.
//    Goal: ours within 1.2 times ffmpeg's ("vs_ffmpeg", at most 1.2).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/author_movie_file.h"
#include "bench/ffmpeg_command_line.h"
#include "llib/disc/bd_navigation.h"
#include "llib/disc/movie_author.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/multiplexer_ts.h"
#include "llib/media/video_output_settings.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "llib/unix/resources_folder.h"

namespace {

constexpr int kFrames = 25 * 7200;

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A BDMV folder whose STREAM holds the writer's clip and clip information of the made-up
// two-hour title.
struct Title {
  std::string folder, bdmv, clip;
  std::vector<uint8_t> clipBytes;
  bool ok = false;
  Title() {
    LFilePathBuffer temp;
    if (!LFile::GetTempSubFolder(temp)) return;
    folder = temp;
    bdmv = folder + "/BDMV";
    for (const char* sub : {"STREAM", "CLIPINF", "PLAYLIST", "BACKUP/CLIPINF", "BACKUP/PLAYLIST"})
      LFile::CreateFolderTree((bdmv + "/" + sub).c_str());
    const std::string stream = bdmv + "/" + kLBDStreamFile;
    clip = bdmv + "/" + kLBDStreamClipFile;
    LVideoOutputSettings settings;
    settings.SetType(kLOutputTypeM2TS);
    settings.M2TS.BDAV = true;
    settings.M2TS.WideScreen = true;
    settings.EditOutput.Framerate = 25;
    snprintf(settings.M2TS.Path, sizeof settings.M2TS.Path, "%s", stream.c_str());
    {
      LOutputStreamFileNotify out(stream.c_str());
      LMultiplexerTS ts(out, settings);
      if (!ts.Init()) return;
      const unsigned char picture[16] = {0, 0, 0, 1, 0x65, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
      for (int i = 0; i < kFrames; ++i) {
        LMediaPacket p;
        p.SetPayload(picture, sizeof picture);
        p.pts = p.dts = i;
        p.timeBaseNum = 1;
        p.timeBaseDen = 25;
        p.flags = i % 12 == 0 ? kLMediaPacketKeyFrame : 0;
        if (!ts.WritePacket(p, 1)) return;
      }
      if (!ts.Finish()) return;
    }
    unlink(stream.c_str());  // only its clip information is read
    ok = LBDReadWholeFile(clip, clipBytes);
  }
  ~Title() {
    if (!folder.empty()) LFile::DeleteFolderTree(folder.c_str());
  }
};

bool SourceTemplates(LBDNavigationTemplates& templates) {
  LFilePathBuffer resources;
  if (!LGuiGetResourcesFolder(resources)) return false;
  const std::string install = std::string(resources) + "/install/";
  return LBDReadWholeFile(install + kLBDIndexName, templates.index) &&
         LBDReadWholeFile(install + kLBDMovieObjectName, templates.objects);
}

void BM_NavigationOfATwoHourTitle(benchmark::State& state) {
  Title title;
  if (!title.ok) return state.SkipWithError("the clip could not be made");
  LBDNavigationTemplates templates;
  if (!SourceTemplates(templates)) return state.SkipWithError("no templates");
  LCountedPtr<ChapterPoints> chapters(new ChapterPoints());
  for (int i = 0; i < 24; ++i) chapters->AddChapter(int64_t(i) * 300000);
  LProcessInterfaceVoid process;
  for (auto _ : state) {
    // The step moves the clip information away: it is put back beside the stream.
    if (!LFile::SaveFile(title.clip.c_str(), title.clipBytes.data(), title.clipBytes.size()))
      return state.SkipWithError("the clip information could not be put back");
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    if (LBDWriteNavigation(process, title.bdmv, chapters.Get(), templates, error) !=
        kLProcessCompleted)
      return state.SkipWithError(error.c_str());
    state.SetIterationTime(Since(start));
  }
  state.counters["clip_kb"] = double(title.clipBytes.size()) / 1024;
}
BENCHMARK(BM_NavigationOfATwoHourTitle)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_WholeStage0BesideFfmpeg(benchmark::State& state) {
  LFilePathBuffer temp;
  if (!LFile::GetTempSubFolder(temp)) return state.SkipWithError("no folder");
  const std::string folder = temp;
  const std::string source = folder + "/source.mkv", errors = folder + "/errors.txt";
  if (benchtools::RunWithErrorFile(
          {"ffmpeg", "-nostdin", "-y", "-f", "lavfi", "-i",
           "testsrc2=size=1920x1080:rate=25:duration=600", "-f", "lavfi", "-i",
           "sine=frequency=440:sample_rate=48000:duration=600", "-ac", "2", "-c:v", "mpeg4",
           "-q:v", "5", "-c:a", "pcm_s16le", "-shortest", source},
          errors) != 0) {
    LFile::DeleteFolderTree(folder.c_str());
    return state.SkipWithError("the source could not be made");
  }
  LVideoOutputSettings settings(kLOutputTypeM2TS, "BenchBluray");
  settings.EditOutput.Framerate = 25;
  settings.M2TS.WideScreen = true;
  settings.Save();
  // The templates as the installer puts them in the shared data folder; those put there
  // only for this run go again at its end.
  LFilePathBuffer resources;
  if (!LGuiGetResourcesFolder(resources)) return state.SkipWithError("no resources");
  std::vector<std::string> installed;
  for (const char* name : {kLBDIndexName, kLBDMovieObjectName}) {
    const std::string to = LBDTemplatePath(name);
    if (LFile::IsFile(to.c_str())) continue;
    if (LFile::CopyFile((std::string(resources) + "/install/" + name).c_str(), to.c_str()))
      installed.push_back(to);
  }
  struct Uninstall {
    std::vector<std::string>& paths;
    ~Uninstall() {
      for (const std::string& p : paths) unlink(p.c_str());
    }
  } uninstall{installed};
  const long processors = sysconf(_SC_NPROCESSORS_ONLN);
  LFFMPEGManager::iThreadsCount.store(processors > 0 ? int(processors) : 1);
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    const std::string disc = folder + "/ours", ts = folder + "/theirs.ts";
    LFile::DeleteFolderTree(disc.c_str());
    auto start = std::chrono::steady_clock::now();
    if (const char* failed = benchtools::AuthorMovieFile(source, kLMovieTypeBluray, disc, "BenchBluray"))
      return state.SkipWithError(failed);
    const double mine = Since(start);
    state.SetIterationTime(mine);
    ours += mine;
    start = std::chrono::steady_clock::now();
    if (benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-y", "-i", source, "-c:v", "libx264",
                                      "-crf", "23", "-s", "1920x1080", "-r", "25", "-c:a",
                                      "pcm_bluray", "-ar", "96000", "-sample_fmt", "s32", "-f",
                                      "mpegts", "-mpegts_m2ts_mode", "1", ts},
                                     errors) != 0)
      return state.SkipWithError("ffmpeg failed");
    theirs += Since(start);
    unlink(ts.c_str());
  }
  LFile::DeleteFolderTree(folder.c_str());
  const double n = double(state.iterations());
  state.counters["ours_s"] = ours / n;
  state.counters["ffmpeg_s"] = theirs / n;
  state.counters["vs_ffmpeg"] = ours / theirs;
}
BENCHMARK(BM_WholeStage0BesideFfmpeg)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
