// Movie-disc authoring (llib/disc/movie_author.h).
// 1. The navigation of a two-hour PAL title once it is encoded: the VOB files read for
//    their units' times, every NAV pack completed in place and the IFO and BUP files
//    written, on a made-up VOB set of 12,000 units (one each 0.6 s) of 20 packs (491 MB;
//    a real two-hour set is about ten times larger, so "scan_mb_s" also gives the rate per
//    MB read). Goal: under 3 s ("navigation_s").
// 2. A whole DVD of a 10-minute sequence (720 x 576 pattern and tone): our stage 0 beside
//    ffmpeg -target pal-dvd followed by dvdauthor (title, then table of contents) in the
//    same run. Goal: ours within 1.2 times the peers' ("vs_peers", ours over theirs, at
//    most 1.2).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "bench/author_movie_file.h"
#include "bench/ffmpeg_command_line.h"
#include "llib/disc/dvd_ifo_writer.h"
#include "llib/disc/dvd_nav_pack_completion.h"
#include "llib/disc/dvd_vobu_scan.h"
#include "llib/disc/movie_author.h"
#include "llib/media/byte_field_writer.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/video_output_settings.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr int kUnits = 12000;
constexpr int kPacksPerUnit = 20;
constexpr int kPack = 2048;

void PackHeader(uint8_t* p) {
  const uint8_t header[14] = {0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 0x01, 0x89, 0xC3, 0xF8};
  std::memcpy(p, header, sizeof header);
}

void NavPack(uint8_t* p) {
  std::memset(p, 0, kPack);
  PackHeader(p);
  const uint8_t system[6] = {0, 0, 1, 0xBB, 0, 18};
  std::memcpy(p + 14, system, 6);
  const uint8_t pci[7] = {0, 0, 1, 0xBF, 0x03, 0xD4, 0x00},
                dsi[7] = {0, 0, 1, 0xBF, 0x03, 0xFA, 0x01};
  std::memcpy(p + 38, pci, 7);
  std::memcpy(p + 1024, dsi, 7);
}

void PESPack(uint8_t* p, int id, int64_t pts, bool sound) {
  std::memset(p, 0xFF, kPack);
  PackHeader(p);
  LByteFieldWriter w(p + 14, kPack - 14);
  w.BE32(0x00000100u | uint32_t(id));
  w.BE16(kPack - 20);
  w.U8(0x81);
  w.U8(pts >= 0 ? 0x80 : 0);
  w.U8(pts >= 0 ? 5 : 0);
  if (pts >= 0) w.PESTimeStamp(2, pts);
  if (sound) w.U8(0x80);
}

// The made-up title: its VOB file and the writer's records of it.
struct Title {
  std::string folder, vob;
  std::vector<NAVPackData> records;
  bool ok = false;
  Title() {
    LFilePathBuffer temp;
    if (!LFile::GetTempSubFolder(temp)) return;
    folder = temp;
    vob = folder + "/VTS_01_1.VOB";
    const int fd = open(vob.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::vector<uint8_t> unit(size_t(kPacksPerUnit) * kPack);
    ok = true;
    for (int u = 0; u < kUnits && ok; ++u) {
      NavPack(unit.data());
      const int64_t start = 45000 + int64_t(u) * 54000;
      for (int k = 1; k < kPacksPerUnit; ++k) {
        const bool sound = k == 3;
        const int64_t pts = k == 1 ? start + 7200 : k % 4 == 1 ? start + 3600 * (k / 4) : -1;
        PESPack(unit.data() + size_t(k) * kPack, sound ? 0xBD : 0xE0, sound ? start : pts, sound);
      }
      NAVPackData r;
      r.startTime = r.endTime = -1;
      r.packNumber = int64_t(u) * kPacksPerUnit;
      r.referenceEnd[0] = 4;
      records.push_back(r);
      ok = write(fd, unit.data(), unit.size()) == ssize_t(unit.size());
    }
    ok = close(fd) == 0 && ok;
  }
  ~Title() {
    if (!folder.empty()) LFile::DeleteFolderTree(folder.c_str());
  }
};

void BM_NavigationOfATwoHourTitle(benchmark::State& state) {
  Title title;
  if (!title.ok) return state.SkipWithError("the VOB set could not be made");
  LProcessInterfaceVoid process;
  double scan = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    LDVDTitleLayout layout;
    std::string error;
    if (LDVDScanVobus(process, {title.vob}, title.records.data(), title.records.size(), 3600,
                      layout.vobus, error) != kLProcessCompleted)
      return state.SkipWithError(error.c_str());
    scan += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<int64_t> chapters;
    for (int i = 0; i < 24; ++i) chapters.push_back(int64_t(i) * 300000);
    layout.SetChapters(chapters);
    if (LDVDCompleteNavPacks(process, {title.vob}, layout, error) != kLProcessCompleted ||
        !LDVDWriteNavigation(title.folder.c_str(), layout, error))
      return state.SkipWithError(error.c_str());
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  const double n = double(state.iterations());
  state.counters["scan_s"] = scan / n;
  state.counters["scan_mb_s"] = double(kUnits) * kPacksPerUnit * kPack / 1e6 / (scan / n);
}
BENCHMARK(BM_NavigationOfATwoHourTitle)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_WholeDvdBesideFfmpegAndDvdauthor(benchmark::State& state) {
  LFilePathBuffer temp;
  if (!LFile::GetTempSubFolder(temp)) return state.SkipWithError("no folder");
  const std::string folder = temp;
  const std::string source = folder + "/source.mkv", errors = folder + "/errors.txt";
  if (!benchtools::MakeMovieSource(source, 600, 3, errors)) {
    LFile::DeleteFolderTree(folder.c_str());
    return state.SkipWithError("the source could not be made");
  }
  LVideoOutputSettings settings(kLOutputTypeVOB, "BenchDVD");
  settings.VOB.PAL = true;
  settings.Save();
  // As an export runs: the coders take every processor.
  const long processors = sysconf(_SC_NPROCESSORS_ONLN);
  LFFMPEGManager::iThreadsCount.store(processors > 0 ? int(processors) : 1);
  double ours = 0, peers = 0;
  for (auto _ : state) {
    const std::string disc = folder + "/ours", theirs = folder + "/theirs",
                      mpg = folder + "/theirs.mpg";
    LFile::DeleteFolderTree(disc.c_str());
    LFile::DeleteFolderTree(theirs.c_str());
    auto start = std::chrono::steady_clock::now();
    if (const char* failed = benchtools::AuthorMovieFile(source, kLMovieTypeDVD, disc, "BenchDVD"))
      return state.SkipWithError(failed);
    const double mine = Since(start);
    state.SetIterationTime(mine);
    ours += mine;
    start = std::chrono::steady_clock::now();
    if (benchtools::RunWithErrorFile(
            {"ffmpeg", "-nostdin", "-y", "-i", source, "-target", "pal-dvd", "-aspect", "4:3", mpg},
            errors) != 0 ||
        !benchtools::RunDvdauthorPal(mpg, theirs, errors))
      return state.SkipWithError("ffmpeg or dvdauthor failed");
    peers += Since(start);
    unlink(mpg.c_str());
  }
  LFile::DeleteFolderTree(folder.c_str());
  const double n = double(state.iterations());
  state.counters["ours_s"] = ours / n;
  state.counters["peers_s"] = peers / n;
  state.counters["vs_peers"] = ours / peers;
}
BENCHMARK(BM_WholeDvdBesideFfmpegAndDvdauthor)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
