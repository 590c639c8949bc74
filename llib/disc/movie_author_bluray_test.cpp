// Blu-ray movie folders: a title authored into BDMV and read back by bd_info (libbluray),
// ffprobe and a Python reader of the playlist, clip, index and movie object files; its
// UDF 2.50 image read by udfinfo, 7z and bd_info; and the failures that leave no
// navigation behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "llib/disc/bd_navigation_templates.h"
#include "llib/disc/burn_data_disk.h"
#include "llib/disc/disk_burn_settings.h"
#include "llib/disc/movie_author.h"
#include "llib/disc/movie_author_test_support.h"
#include "llib/disc/simulated_burner_drives.h"
#include "llib/media/media_test_support.h"
#include "llib/media/video_output_settings.h"
#include "llib/unix/process_interface_void.h"
#include "llib/unix/resources_folder.h"

namespace {

constexpr const char* kSection = "TestBluray";

std::string MakeSource(const qmtest::TempDir& dir, double seconds) {
  return moviediscs::MakeSource(dir, seconds, "25");
}

void SaveSettings() {
  LVideoOutputSettings settings(kLOutputTypeM2TS, kSection);
  settings.EditOutput.Framerate = 25;
  settings.M2TS.WideScreen = true;
  settings.Save();
}

using Templates = moviediscs::BlurayTemplates;
using moviediscs::Movie;
using moviediscs::Progress;

// Reads the four navigation files from the formats' layouts and prints what they hold.
const char* const kNavigationReader = R"(
import sys, struct
folder = sys.stdin.read().strip()
def rd(p): return open(folder + '/BDMV/' + p, 'rb').read()
be16 = lambda b, o: struct.unpack('>H', b[o:o+2])[0]
be32 = lambda b, o: struct.unpack('>I', b[o:o+4])[0]

m = rd('PLAYLIST/00000.mpls')
assert m[:8] == b'MPLS0200'
pl, mk = be32(m, 8), be32(m, 12)
assert be32(m, 40) == 14 and pl == 58
items = be16(m, pl + 6)
print('items', items)
it = pl + 10
print('clip', m[it+2:it+7].decode(), m[it+7:it+11].decode())
tin, tout = be32(m, it+14), be32(m, it+18)
print('in', tin, 'out', tout)
stn = it + 2 + 32
assert be16(m, stn) + stn + 2 == pl + 4 + be32(m, pl)
print('streams', m[stn+4], m[stn+5])
at = stn + 16
for i in range(m[stn+4] + m[stn+5]):
    assert m[at] == 9 and m[at+1] == 1
    pid = be16(m, at+2)
    at += 10
    n = m[at]
    print('stream', hex(pid), hex(m[at+1]))
    at += 1 + n
assert at == mk
marks = be16(m, mk + 4)
assert be32(m, mk) == 2 + 14 * marks and len(m) == mk + 4 + be32(m, mk)
for i in range(marks):
    o = mk + 6 + 14 * i
    assert m[o+1] == 1 and be16(m, o+2) == 0
    print('mark %.3f' % ((be32(m, o+4) - tin) / 45000.0))

c = rd('CLIPINF/00000.clpi')
assert c[:8] == b'HDMV0100'
seq = be32(c, 8)
print('clip times', be32(c, seq+18) == tin, be32(c, seq+22) == tout)
print('packets', be32(c, 40 + 12))

x = rd('index.bdmv')
assert x[:8] == b'INDX0200'
ix = be32(x, 8)
assert be32(x, 40) == 34 and ix == 78
print('index format', hex(x[45]))
print('first play', x[ix+4] >> 6, be16(x, ix+10), 'top menu', x[ix+16] >> 6, be16(x, ix+22))
print('titles', be16(x, ix+28), 'object', be16(x, ix+30+6))

o = rd('MovieObject.bdmv')
assert o[:8] == b'MOBJ0200'
n = be16(o, 48)
at = 50
for i in range(n):
    cmds = be16(o, at+2); at += 4
    for k in range(cmds):
        print('command', hex(be32(o, at)), be32(o, at+4), be32(o, at+8)); at += 12
assert at == 44 + be32(o, 40)
)";

std::vector<std::string> NavigationLines(const std::string& folder) {
  return qmtest::PythonLines(kNavigationReader, folder);
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<std::string> NavigationFiles(const std::string& folder) {
  qmtest::ToolResult r = qmtest::RunTool(
      {"find", folder, "-name", "*.mpls", "-o", "-name", "*.bdmv", "-o", "-name", "*.clpi"});
  std::vector<std::string> files;
  size_t at = 0;
  while (at < r.out.size()) {
    size_t end = r.out.find('\n', at);
    if (end == std::string::npos) end = r.out.size();
    if (end > at) files.push_back(r.out.substr(at, end - at));
    at = end + 1;
  }
  return files;
}

// libbluray's view of a movie folder: bd_info's disc and bd_list_titles' titles.
void ExpectOneTitle(const std::string& folder, const std::string& duration = "00:02:00", int chapters = 3) {
  qmtest::ToolResult info = qmtest::RunTool({"bd_info", folder});
  EXPECT_EQ(info.exitCode, 0) << info.err;
  for (const char* line : {"BluRay detected     : yes", "First Play supported: yes",
                           "Top menu supported  : yes", "HDMV titles         : 1",
                           "video format            : 1080i (0x4)"})
    EXPECT_NE(info.out.find(line), std::string::npos) << line << "\n" << info.out;
  qmtest::ToolResult titles = qmtest::RunTool({"bd_list_titles", "-a", folder});
  EXPECT_EQ(titles.exitCode, 0) << titles.err;
  char title[120];
  snprintf(title, sizeof title,
           "index:   1 duration: %s chapters: %3d angles:  1 clips:   1 (playlist: 00000.mpls) V:1 A:1",
           duration.c_str(), chapters);
  EXPECT_NE(titles.out.find(title), std::string::npos)
      << titles.out;
  EXPECT_EQ(titles.out.find("index:   2"), std::string::npos) << titles.out;
}

// One 2-minute title with chapters (two of them dropped) through both stages: the folder
// read by bd_info, ffprobe and the navigation reader, then its image, twice.
TEST(MovieAuthorBluray, ATitleIsAuthoredAndMadeAnImage) {
  for (const char* tool : {"bd_info", "bd_list_titles", "ffprobe", "udfinfo", "7z"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  qmtest::TempDir dir;
  SaveSettings();
  Templates templates;
  Movie movie(MakeSource(dir, 120));
  for (long long ms : {30000LL, 75000LL, 30000LL, 500000LL}) movie.chapters->AddChapter(ms);
  const std::string folder = dir.file("disc");
  LMovieAuthor author(kLMovieTypeBluray, folder.c_str(), "My Movie", kSection);
  ASSERT_NE(dynamic_cast<LBDTitle*>(author.GetManager().GetTitle(1)), nullptr);
  movie.AddTo(author);
  Progress process;
  ASSERT_EQ(Process(process, author), kLProcessCompleted) << process.text;
  ExpectOneTitle(folder);

  const std::string stream = folder + "/BDMV/STREAM/00000.m2ts";
  // ffprobe lists each stream once in its program and once alone.
  EXPECT_EQ(mediatest::ProbeStream(stream, "v:0", "codec_name"), "h264\nh264");
  EXPECT_EQ(mediatest::ProbeStream(stream, "a:0", "codec_name"), "pcm_bluray\npcm_bluray");
  EXPECT_EQ(mediatest::ProbeStream(stream, "v:0", "height"), "1080\n1080");
  EXPECT_EQ(moviediscs::DecodeErrors(stream), "") << "the whole stream decodes without an error";

  const std::vector<std::string> nav = NavigationLines(folder);
  for (const char* line : {"items 1", "clip 00000 M2TS", "streams 1 1", "stream 0x1011 0x1b",
                           "stream 0x1100 0x80", "mark 0.000", "clip times True True",
                           "index format 0x43", "first play 1 0 top menu 1 0", "titles 1 object 0",
                           "command 0x22800000 0 0"})
    EXPECT_TRUE(Contains(nav, line)) << line;
  std::vector<double> marks;
  for (const std::string& l : nav)
    if (l.rfind("mark ", 0) == 0) marks.push_back(std::atof(l.c_str() + 5));
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_NEAR(marks[1], 30.0, 0.001);
  EXPECT_NEAR(marks[2], 75.0, 0.001);

  // BACKUP holds the same bytes.
  for (const char* name : {"index.bdmv", "MovieObject.bdmv", "PLAYLIST/00000.mpls", "CLIPINF/00000.clpi"})
    EXPECT_EQ(qmtest::ReadFile(folder + "/BDMV/" + name), qmtest::ReadFile(folder + "/BDMV/BACKUP/" + name))
        << name;
  EXPECT_FALSE(LFile::IsFile((folder + "/BDMV/STREAM/00000.clpi").c_str()));

  // Stage 1, twice: the same image.
  const std::string image = dir.file("disc.iso");
  author.GetManager().SetStage(LMovieAuthorManager::kStageBurn);
  author.GetManager().SetImagePath(image.c_str());
  ASSERT_EQ(Process(process, author), kLProcessCompleted) << process.text;
  const std::string first = qmtest::ReadFile(image);
  ASSERT_EQ(Process(process, author), kLProcessCompleted) << process.text;
  EXPECT_TRUE(first == qmtest::ReadFile(image));
  qmtest::ToolResult udf = qmtest::RunTool({"udfinfo", image});
  EXPECT_NE(udf.out.find("udfrev=2.50"), std::string::npos) << udf.out << udf.err;
  const std::string out = dir.file("extracted");
  qmtest::ToolResult x = qmtest::RunTool({"7z", "x", "-o" + out, image});
  ASSERT_EQ(x.exitCode, 0) << x.err;
  ExpectOneTitle(out);
  EXPECT_EQ(moviediscs::DecodeErrors(out + "/BDMV/STREAM/00000.m2ts"), "");
}

// Bad input: each failure names its reason and leaves neither stream nor navigation; all
// but the encode are refused before anything is encoded.
TEST(MovieAuthorBluray, BadInputFailsWithItsReasonAndLeavesNoNavigation) {
  qmtest::TempDir dir;
  SaveSettings();
  Templates templates;
  const std::string source = MakeSource(dir, 2);
  ASSERT_TRUE(qmtest::WriteFile(dir.file("a file"), "x"));
  const std::string index = LBDTemplatePath(kLBDIndexName);
  const std::string objects = LBDTemplatePath(kLBDMovieObjectName);
  const std::string keptIndex = qmtest::ReadFile(index), keptObjects = qmtest::ReadFile(objects);
  // A folder whose stream path would not fit a path buffer: refused whole, never cut.
  std::string deep = dir.file("deep");
  while (deep.size() < kLFilePathSize - 40) deep += "/" + std::string(200, 'd');
  struct Case {
    const char* name;
    bool badVideo, badSound;
    std::string folder;
    const char* removed;     // a template taken away
    const char* damaged;     // a template that holds something else
    int code;
    std::string named;       // what the error text must name besides the reason
  } cases[] = {
      {"video in error", true, false, dir.file("d1"), nullptr, nullptr, kLBurnErrorMovieVideo, ""},
      {"sound in error", false, true, dir.file("d2"), nullptr, nullptr, kLBurnErrorMovieSound, ""},
      {"folder is a file", false, false, dir.file("a file"), nullptr, nullptr,
       kLBurnErrorFolderNotWritable, dir.file("a file") + "/BDMV"},
      {"folder path too long", false, false, deep, nullptr, nullptr, kLBurnErrorFolderNotWritable,
       deep + "/BDMV"},
      {"no index template", false, false, dir.file("d3"), kLBDIndexName, nullptr,
       kLBurnErrorMissingTemplate, index},
      {"no movie object template", false, false, dir.file("d4"), kLBDMovieObjectName, nullptr,
       kLBurnErrorMissingTemplate, objects},
      {"damaged movie objects", false, false, dir.file("d5"), nullptr, kLBDMovieObjectName,
       kLBurnErrorMissingTemplate, objects},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.removed) unlink(LBDTemplatePath(c.removed).c_str());
    if (c.damaged) {
      ASSERT_TRUE(qmtest::WriteFile(LBDTemplatePath(c.damaged), "MOBJ0200"));
    }
    Movie movie(source);
    LMovieAuthor author(kLMovieTypeBluray, c.folder.c_str(), "x", kSection);
    author.GetManager().GetTitle(1)->AddVideoSource(
        "Movie", c.badVideo ? LVideoSource(nullptr) : movie.file.video,
        c.badSound ? LSoundSource(kLSoundErrorUnreadable) : movie.file.sound, movie.chapters,
        movie.subtitles);
    Progress process;
    EXPECT_EQ(Process(process, author), kLProcessFailed);
    EXPECT_EQ(author.GetManager().GetBurnErrorCode(), c.code);
    EXPECT_NE(process.text.find(GetBurnErrorMessage(c.code)), std::string::npos) << process.text;
    EXPECT_NE(process.text.find(c.named), std::string::npos) << process.text;
    EXPECT_EQ(NavigationFiles(c.folder), std::vector<std::string>{});
    EXPECT_FALSE(LFile::IsFile((c.folder + "/BDMV/STREAM/00000.m2ts").c_str()));
    ASSERT_TRUE(qmtest::WriteFile(index, keptIndex));
    ASSERT_TRUE(qmtest::WriteFile(objects, keptObjects));
  }

  // Stage 1 of a folder never authored.
  LMovieAuthor empty(kLMovieTypeBluray, dir.file("d6").c_str(), "x", kSection);
  empty.GetManager().SetStage(LMovieAuthorManager::kStageBurn);
  empty.GetManager().SetImagePath(dir.file("none.iso").c_str());
  Progress process;
  EXPECT_EQ(Process(process, empty), kLProcessFailed);
  EXPECT_EQ(empty.GetManager().GetBurnErrorCode(), kLBurnErrorNotAuthored);
  EXPECT_FALSE(LFile::IsFile(dir.file("none.iso").c_str()));
}

// The disk fills while the title is encoded: the encode fails with its reason and nothing
// of the title stays.
TEST(MovieAuthorBluray, AFullDiskFailsTheEncodeAndLeavesNothing) {
  qmtest::TempDir dir;
  SaveSettings();
  Templates templates;
  const std::string source = MakeSource(dir, 10);
  const std::string folder = dir.file("disc");
  const int status = qmtest::RunUnderFileSizeLimit(1 << 20, [&] {
    Movie movie(source);
    LMovieAuthor author(kLMovieTypeBluray, folder.c_str(), "x", kSection);
    movie.AddTo(author);
    Progress process;
    const LProcessResult result = Process(process, author);
    return result * 100 + author.GetManager().GetBurnErrorCode();
  });
  EXPECT_EQ(status, kLProcessFailed * 100 + kLBurnErrorEncodeFailed);
  EXPECT_EQ(qmtest::RunTool({"ls", "-A", folder + "/BDMV/STREAM"}).out, "");
  EXPECT_EQ(NavigationFiles(folder), std::vector<std::string>{});
}

// A stop while the title is encoded ends the stage soon; a stop once the navigation is being
// written ends it too. Either leaves no playlist, clip or index file, and no stream.
TEST(MovieAuthorBluray, AStopLeavesNoNavigation) {
  qmtest::TempDir dir;
  SaveSettings();
  Templates templates;
  struct StopSoon : Progress {
    using Clock = std::chrono::steady_clock;
    bool atNavigation = false;
    Clock::time_point start = Clock::now(), stopped;
    bool asked = false;
    void SetStatus(const char* text, int) override {
      if (atNavigation && text && std::string(text) == "Writing the disc navigation...") Ask();
    }
    void Ask() {
      if (asked) return;
      asked = true;
      stopped = Clock::now();
    }
    bool IsToStop() override {
      if (!atNavigation && Clock::now() - start > std::chrono::milliseconds(1500)) Ask();
      return asked;
    }
  };
  for (bool atNavigation : {false, true}) {
    SCOPED_TRACE(atNavigation ? "writing the navigation" : "encoding");
    Movie movie(MakeSource(dir, atNavigation ? 3 : 60));
    const std::string folder = dir.file(atNavigation ? "late" : "early");
    LMovieAuthor author(kLMovieTypeBluray, folder.c_str(), "x", kSection);
    movie.AddTo(author);
    StopSoon process;
    process.atNavigation = atNavigation;
    EXPECT_EQ(Process(process, author), kLProcessStopped);
    ASSERT_TRUE(process.asked);
    const double seconds =
        std::chrono::duration<double>(StopSoon::Clock::now() - process.stopped).count();
    // Generous: the tests run in parallel under the sanitizers.
    EXPECT_LT(seconds, 5.0);
    EXPECT_EQ(author.GetManager().GetBurnErrorCode(), kLBurnErrorStopped);
    EXPECT_EQ(NavigationFiles(folder), std::vector<std::string>{});
    EXPECT_EQ(qmtest::RunTool({"ls", "-A", folder + "/BDMV/STREAM"}).out, "");
  }
}

// Stage 1 without an image path burns the folder to the burner of the burn options (drives
// simulated in memory): a blank BD-R and, erasing allowed, a written BD-RE each take the
// image's bytes, which libbluray reads as the title; a disc of another kind is refused
// naming both kinds, before anything is written; the next disc takes the same bytes.
TEST(MovieAuthorBluray, StageOneBurnsTheMovieToABlurayDisc) {
  for (const char* tool : {"bd_info", "bd_list_titles", "7z"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  qmtest::TempDir dir;
  SaveSettings();
  Templates templates;
  Movie movie(MakeSource(dir, 4));
  for (long long ms : {1000LL, 2500LL}) movie.chapters->AddChapter(ms);
  LMovieAuthor author(kLMovieTypeBluray, dir.file("disc").c_str(), "Burned", kSection);
  const std::string image = moviediscs::AuthorAndImage(author, movie, dir.file("movie.iso"));
  ASSERT_FALSE(image.empty());

  moviediscs::KeepBurnSettings keep;
  LDiskBurnSettings options;
  options.drive = 0;
  options.eraseCDRW = true;
  ASSERT_TRUE(options.SaveAsDefaultSettings());
  Progress process;
  struct Disc {
    const char* name;
    void (*load)(platform::disc::SimulatedDrive&);
    const char* refusal;  // empty: burned
  } discs[] = {
      {"a blank BD-R", platform::disc::LoadBdRWriterWithBlankDisc, ""},
      {"a written BD-RE", platform::disc::LoadBdReWriterWithWrittenDisc, ""},
      {"a DVD+R", platform::disc::LoadDvdPlusRWriter,
       "The disc type being burned is a Video Blu-ray and you have loaded a DVD+R. Please insert an appropriate "
       "disc."},
      {"a CD-RW", platform::disc::LoadCdRwWriterWithWrittenDisc,
       "The disc type being burned is a Video Blu-ray and you have loaded a CD-RW. Please insert an appropriate "
       "disc."},
  };
  std::string burned;
  for (const Disc& d : discs) {
    SCOPED_TRACE(d.name);
    platform::disc::SimulatedDrive drive;
    d.load(drive);
    LSimulatedBurnerDrives drives;
    drives.Add(0, drive);
    LBurnerDrivesOverride use(drives);
    if (d.refusal[0] != 0) {
      EXPECT_EQ(Process(process, author), kLProcessFailed);
      EXPECT_EQ(author.GetManager().GetBurnErrorCode(), kLBurnErrorWrongDisc);
      EXPECT_EQ(process.text, d.refusal);
      EXPECT_EQ(drive.SectorsWritten(), 0u);
      continue;
    }
    ASSERT_EQ(Process(process, author), kLProcessCompleted) << process.text;
    EXPECT_EQ(author.GetManager().GetBurnErrorCode(), kLBurnErrorNone);
    const std::vector<uint8_t> medium = drive.Medium();
    const std::string bytes(medium.begin(), medium.end());
    EXPECT_TRUE(bytes == image) << bytes.size() << " bytes burned of " << image.size();
    if (!burned.empty()) continue;
    burned = bytes;
    ASSERT_TRUE(qmtest::WriteFile(dir.file("medium.iso"), bytes));
    const std::string out = dir.file("burned");
    qmtest::ToolResult x = qmtest::RunTool({"7z", "x", "-o" + out, dir.file("medium.iso")});
    ASSERT_EQ(x.exitCode, 0) << x.err;
    ExpectOneTitle(out, "00:00:04", 3);
  }

  // A drive taken by another program keeps its burn error; the run after it burns the same disc.
  platform::disc::SimulatedDrive busy, next;
  platform::disc::LoadBdRWriterWithBlankDisc(busy);
  platform::disc::LoadBdRWriterWithBlankDisc(next);
  LSimulatedBurnerDrives drives;
  drives.Add(0, busy);
  LBurnerDrivesOverride use(drives);
  drives.SetOpenError(0, EBUSY, true);
  EXPECT_EQ(Process(process, author), kLProcessFailed);
  EXPECT_EQ(author.GetManager().GetBurnErrorCode(), kLBurnErrorDriveBusy);
  drives.SetOpenError(0, 0);
  drives.Add(0, next);
  ASSERT_EQ(Process(process, author), kLProcessCompleted) << process.text;
  const std::vector<uint8_t> again = next.Medium();
  EXPECT_TRUE(std::string(again.begin(), again.end()) == burned);
}

}  // namespace

namespace {

// A 12 s title at 30 fps on a film-rate disc, as the Blu-ray export sets it up: every frame
// of the disc's rate is there, each the source frame due at its time.
TEST(MovieAuthorBluray, EveryFrameOfTheDiscRateShowsTheFrameDueAtItsTime) {
  for (const char* tool : {"ffprobe", "ffmpeg"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  qmtest::TempDir dir;
  const std::string source = dir.file("numbered.mkv");
  ASSERT_TRUE(mediatest::MakeMedia(source, mediatest::Join({mediatest::NumberedFrames("320x180", "30", 12),
                                                           mediatest::Tone(48000, 12),
                                                           {"-ac", "2", "-c:v", "mpeg4", "-q:v", "3",
                                                            "-c:a", "pcm_s16le", "-shortest"}})));
  LVideoOutputSettings settings(kLOutputTypeM2TS, kSection);
  settings.EditOutput.Resize = true;
  settings.EditOutput.Width = 1920;
  settings.EditOutput.Height = 1080;
  settings.EditOutput.ChangeFramerate = true;
  settings.EditOutput.Framerate = 24000.0 / 1001;
  settings.M2TS.WideScreen = true;
  settings.Save();
  Templates templates;
  Movie movie(source);
  const std::string folder = dir.file("disc");
  LMovieAuthor author(kLMovieTypeBluray, folder.c_str(), "Frames", kSection);
  movie.AddTo(author);
  Progress process;
  ASSERT_EQ(Process(process, author), kLProcessCompleted) << process.text;
  const std::string stream = folder + "/BDMV/STREAM/00000.m2ts";
  const std::vector<int> shown = mediatest::ReadFrameNumbers(stream);
  std::vector<int> due;
  for (int k = 0; k * 1001.0 / 24000 < 12 - 1e-9; ++k) due.push_back(int(std::floor(k * 30 * 1001.0 / 24000 + 1e-9)));
  ASSERT_EQ(shown.size(), due.size());
  for (size_t k = 0; k < due.size(); ++k) EXPECT_EQ(shown[k], due[k]) << "frame " << k;
}

}  // namespace

namespace {

// The playlist's marks as they stand in its file, in 45 kHz ticks.
const char* const kMarkReader = R"(
import sys, struct
m = open(sys.stdin.read().strip() + '/BDMV/PLAYLIST/00000.mpls', 'rb').read()
mk = struct.unpack('>I', m[12:16])[0]
for i in range(struct.unpack('>H', m[mk + 4:mk + 6])[0]):
    print(struct.unpack('>I', m[mk + 6 + 14 * i + 4:mk + 6 + 14 * i + 8])[0])
)";

// Bookmarks between the frames of the disc's rate, at a film rate from 30 pictures a second
// and at the source's own 25: each chapter's mark is the presentation time (ffprobe's, at
// 90 kHz) of the disc frame shown at its bookmark, and that frame is a key frame, an entry
// point of the clip. bd_list_titles counts the chapters; the stream decodes without an error.
TEST(MovieAuthorBluray, EachChapterMarkIsTheKeyFrameShownAtItsBookmark) {
  for (const char* tool : {"bd_list_titles", "ffprobe", "ffmpeg"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  qmtest::TempDir dir;
  Templates templates;
  struct Case {
    const char* sourceRate;
    double discRate;
  } cases[] = {{"30", 24000.0 / 1001}, {"25", 25}};
  const std::vector<long long> bookmarks = {1100, 2300, 2970, 4210};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.discRate);
    LVideoOutputSettings settings(kLOutputTypeM2TS, kSection);
    settings.EditOutput.ChangeFramerate = true;
    settings.EditOutput.Framerate = c.discRate;
    settings.Save();
    Movie movie(moviediscs::MakeSource(dir, 6, c.sourceRate));
    for (long long ms : bookmarks) movie.chapters->AddChapter(ms);
    const std::string folder = dir.file(std::string("disc") + c.sourceRate);
    LMovieAuthor author(kLMovieTypeBluray, folder.c_str(), "Marks", kSection);
    movie.AddTo(author);
    Progress process;
    ASSERT_EQ(Process(process, author), kLProcessCompleted) << process.text;
    const std::string stream = folder + "/BDMV/STREAM/00000.m2ts";
    qmtest::ToolResult titles = qmtest::RunTool({"bd_list_titles", "-a", folder});
    EXPECT_NE(titles.out.find("chapters:   5"), std::string::npos) << titles.out;
    qmtest::ToolResult decoded =
        qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", stream, "-map", "0", "-f", "null", "-"});
    EXPECT_EQ(decoded.err, "") << "the whole stream decodes without an error";

    struct Frame {
      long long pts;
      bool key;
    };
    std::vector<Frame> frames;
    const qmtest::ToolResult probe = qmtest::RunTool({"ffprobe", "-v", "error", "-select_streams", "v:0",
                                                      "-show_entries", "frame=pts,key_frame", "-of", "csv=p=0", stream});
    for (size_t at = 0; at < probe.out.size();) {
      size_t end = probe.out.find('\n', at);
      if (end == std::string::npos) end = probe.out.size();
      // "key_frame,pts" (ffprobe's order), the first frame's with a comma more.
      const std::string line = probe.out.substr(at, end - at);
      const size_t comma = line.find(',');
      if (comma != std::string::npos)
        frames.push_back({std::atoll(line.c_str() + comma + 1), line.substr(0, comma) == "1"});
      at = end + 1;
    }
    ASSERT_GT(frames.size(), 100u);
    std::vector<long long> marks;
    for (const std::string& line : qmtest::PythonLines(kMarkReader, folder)) marks.push_back(std::atoll(line.c_str()));
    ASSERT_EQ(marks.size(), bookmarks.size() + 1);
    EXPECT_EQ(marks[0] * 2, frames[0].pts);
    for (size_t i = 0; i < bookmarks.size(); ++i) {
      SCOPED_TRACE(bookmarks[i]);
      // The disc frame shown at the bookmark: the last that starts at or before it.
      const long long at = frames[0].pts + bookmarks[i] * 90;
      size_t k = 0;
      while (k + 1 < frames.size() && frames[k + 1].pts <= at) ++k;
      EXPECT_GE(marks[i + 1] * 2, frames[k].pts);
      EXPECT_LE(marks[i + 1] * 2, frames[k].pts + 1) << "frame " << k << " at " << frames[k].pts;
      EXPECT_TRUE(frames[k].key) << "frame " << k;
    }
  }
}

}  // namespace

namespace {

// The disc's rates: the film rates are 1080p; 25 and 29.97 frames are 1080i, their frames
// coded whole in a stream marked interlaced; any other rate becomes the nearest of them.
// The sound keeps the sequence's 48 kHz, in 16 bits. bd_info reads the clip's labels,
// ffprobe and ffmpeg's header trace the stream.
TEST(MovieAuthorBluray, EachRateIsOneOfTheDiscsFormatsAndTheStreamAgrees) {
  for (const char* tool : {"bd_info", "ffprobe", "ffmpeg"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  qmtest::TempDir dir;
  Templates templates;
  const std::string source = moviediscs::MakeSource(dir, 1, "30");
  struct Case {
    double asked;
    const char* format;  // bd_info's video format and frame rate
    const char* rate;
    const char* frameRate;  // ffprobe's
    const char* wholeFrames;  // frame_mbs_only_flag
  } cases[] = {
      {24000.0 / 1001, "1080p (0x6)", "23.976 Hz (0x1)", "24000/1001", "1"},
      {24, "1080p (0x6)", "24 Hz (0x2)", "24/1", "1"},
      {25, "1080i (0x4)", "25 Hz (0x3)", "25/1", "0"},
      {29.97, "1080i (0x4)", "29.97 Hz (0x4)", "30000/1001", "0"},
      {30, "1080i (0x4)", "29.97 Hz (0x4)", "30000/1001", "0"},
      {50, "1080i (0x4)", "25 Hz (0x3)", "25/1", "0"},
      {12, "1080p (0x6)", "23.976 Hz (0x1)", "24000/1001", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    LVideoOutputSettings settings(kLOutputTypeM2TS, kSection);
    settings.EditOutput.ChangeFramerate = true;
    settings.EditOutput.Framerate = c.asked;
    settings.Save();
    Movie movie(source);
    const std::string folder = dir.file("disc" + std::to_string(int(c.asked * 1000)));
    LMovieAuthor author(kLMovieTypeBluray, folder.c_str(), "Rates", kSection);
    movie.AddTo(author);
    Progress process;
    ASSERT_EQ(Process(process, author), kLProcessCompleted) << process.text;
    qmtest::ToolResult info = qmtest::RunTool({"bd_info", folder});
    EXPECT_NE(info.out.find(std::string("video format            : ") + c.format), std::string::npos) << info.out;
    EXPECT_NE(info.out.find(std::string("frame rate              : ") + c.rate), std::string::npos) << info.out;
    const std::string stream = folder + "/BDMV/STREAM/00000.m2ts";
    EXPECT_EQ(mediatest::ProbeStream(stream, "v:0", "r_frame_rate"), std::string(c.frameRate) + "\n" + c.frameRate);
    EXPECT_EQ(mediatest::ProbeStream(stream, "a:0", "sample_rate"), "48000\n48000");
    EXPECT_EQ(mediatest::ProbeStream(stream, "a:0", "sample_fmt"), "s16\ns16");
    qmtest::ToolResult decoded =
        qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", stream, "-map", "0", "-f", "null", "-"});
    EXPECT_EQ(decoded.exitCode, 0);
    EXPECT_EQ(decoded.err, "") << "the whole stream decodes without an error";
    qmtest::ToolResult trace = qmtest::RunTool({"ffmpeg", "-nostdin", "-i", stream, "-map", "0:v:0", "-frames:v",
                                                "1", "-c", "copy", "-bsf:v", "trace_headers", "-f", "null", "-"});
    const size_t flag = trace.err.find("frame_mbs_only_flag");
    ASSERT_NE(flag, std::string::npos) << trace.err;
    const std::string line = trace.err.substr(flag, trace.err.find('\n', flag) - flag);
    EXPECT_EQ(line.substr(line.size() - 4), std::string(" = ") + c.wholeFrames) << line;
  }
}

}  // namespace
