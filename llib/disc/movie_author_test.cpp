// Movie discs: a title encoded into VIDEO_TS with its navigation, read back by lsdvd and
// dvdunauthor (libdvdread), ffprobe and a Python walk of the NAV packs; the image of the
// folder read by udfinfo and lsdvd; and the failures that must leave no navigation.
#include "llib/disc/movie_author.h"
#include "llib/disc/movie_author_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "llib/disc/burn_data_disk.h"
#include "llib/disc/disk_burn_settings.h"
#include "llib/disc/dvd_ifo_writer.h"
#include "llib/disc/dvd_nav_pack_completion.h"
#include "llib/disc/dvd_text_subpictures.h"
#include "llib/disc/dvd_title_layout.h"
#include "llib/disc/dvd_vobu_scan.h"
#include "llib/disc/simulated_burner_drives.h"
#include "llib/media/byte_field_writer.h"
#include "llib/media/key_frame_marks.h"
#include "llib/media/media_test_support.h"
#include "llib/media/video_output_settings.h"
#include "llib/unix/process_interface_void.h"
#include "platform/ui/test_gui_application.h"

namespace {

constexpr const char* kSection = "TestDVD";

using moviediscs::MakeSource;

void SaveSettings(bool pal, bool wide, int average = 4000) {
  LVideoOutputSettings settings(kLOutputTypeVOB, kSection);
  settings.VOB.PAL = pal;
  settings.VOB.WideScreen = wide;
  settings.VOB.AverageBitrate = average;
  settings.VOB.MaximumBitrate = 8000;
  settings.VOB.AudioBitrate = 192;
  settings.Save();
}

using moviediscs::Movie;
using moviediscs::Chapters;
using moviediscs::Field;
using moviediscs::Lsdvd;
using moviediscs::Progress;

bool HasNavigation(const std::string& folder) {
  for (const char* name : {"VIDEO_TS.IFO", "VIDEO_TS.BUP", "VTS_01_0.IFO", "VTS_01_0.BUP"})
    if (LFile::IsFile((folder + "/VIDEO_TS/" + name).c_str())) return true;
  return false;
}

// Every NAV pack of the joined VOB files: its own sector in PCI and DSI, and its
// next-unit pointer at the next NAV pack, or the end-of-cell mark at a cell's last unit.
const char* const kNavWalk = R"(
import sys
d = sys.stdin.buffer.read()
be = lambda b, o: int.from_bytes(b[o:o + 4], 'big')
navs = []
for s in range(len(d) // 2048):
    p = d[s * 2048:(s + 1) * 2048]
    if p[38:42] == b'\x00\x00\x01\xbf' and p[44] == 0:
        navs.append((s, p))
bad = 0
cell_of = {s: p[0x407 + 27] for s, p in navs}
for i, (s, p) in enumerate(navs):
    if be(p, 0x2d) != s or be(p, 0x407 + 4) != s: bad += 1
    nxt = be(p, 0x407 + 234 + 80)
    last_of_cell = i + 1 == len(navs) or navs[i + 1][1][0x407 + 27] != p[0x407 + 27]
    if last_of_cell:
        if nxt != 0x3fffffff: bad += 1
    elif (nxt & 0x3fffffff) + s != navs[i + 1][0] or not nxt & 0x80000000: bad += 1
    if be(p, 0x407 + 8) + s + 1 != (navs[i + 1][0] if i + 1 < len(navs) else len(d) // 2048): bad += 1
    # the search table: forwards (farthest first) and backwards (nearest first) to NAV packs
    # of the same cell, or the end-of-cell mark
    for j in range(19):
        for base, sign in ((0x407 + 234 + 4, 1), (0x407 + 234 + 88, -1)):
            v = be(p, base + 4 * j)
            if v == 0x3fffffff: continue
            t = s + sign * (v & 0x3fffffff)
            if not v & 0x80000000 or t not in cell_of or cell_of[t] != p[0x407 + 27] or t == s: bad += 1
print('navs', len(navs))
print('cells', len(set(p[0x407 + 27] for s, p in navs)))
print('bad', bad)
)";

std::string JoinedTitle(const std::string& folder) {
  std::string all;
  for (int part = 1; part <= 9; ++part) {
    std::string path = folder + "/VIDEO_TS/VTS_01_" + std::to_string(part) + ".VOB";
    if (!LFile::IsFile(path.c_str())) break;
    all += qmtest::ReadFile(path);
  }
  return all;
}

TEST(MovieAuthor, APalWideTitleWithChaptersReadsBackInTheDiscTools) {
  for (const char* tool : {"lsdvd", "dvdunauthor", "ffprobe", "udfinfo"})
    ASSERT_TRUE(qmtest::RequireTool(tool));
  qmtest::TempDir dir;
  SaveSettings(true, true);
  Movie movie(MakeSource(dir, 120, "25"));
  ASSERT_TRUE(movie.file.initialised);
  // Repeated and past the end: dropped.
  for (long long ms : {30000LL, 65000LL, 30000LL, 0LL, 400000LL}) movie.chapters->AddChapter(ms);
  const std::string folder = dir.file("disc");
  LMovieAuthor author(kLMovieTypeDVD, folder.c_str(), "My Movie", kSection);
  movie.AddTo(author);
  Progress process;
  ASSERT_EQ(Process(process, author), kLProcessCompleted) << process.text;
  EXPECT_EQ(author.GetManager().GetBurnErrorCode(), kLBurnErrorNone);

  std::vector<std::string> info = Lsdvd(folder);
  EXPECT_EQ(Field(info, "titles"), "1");
  EXPECT_NEAR(std::atof(Field(info, "length").c_str()), 120.0, 1.0);
  EXPECT_EQ(Field(info, "size"), "720 576");
  EXPECT_EQ(Field(info, "fps"), "25.0");
  EXPECT_EQ(Field(info, "aspect"), "16/9");
  EXPECT_EQ(Field(info, "audio"), "ac3");
  std::vector<double> chapters = Chapters(info);
  ASSERT_EQ(chapters.size(), 3u);
  EXPECT_EQ(chapters[0], 0.0);
  // At or before the mark, within one VOB unit (15 pictures).
  EXPECT_LE(chapters[1], 30.0 + 0.05);
  EXPECT_GE(chapters[1], 30.0 - 0.65);
  EXPECT_LE(chapters[2], 65.0 + 0.05);
  EXPECT_GE(chapters[2], 65.0 - 0.65);

  const std::string title = JoinedTitle(folder);
  std::vector<std::string> walk = qmtest::PythonLines(kNavWalk, title);
  EXPECT_EQ(Field(walk, "cells"), "3");
  EXPECT_GE(std::atoi(Field(walk, "navs").c_str()), 190);
  EXPECT_EQ(Field(walk, "bad"), "0");
  // Every part of the title, picture and sound, decodes without an error.
  int parts = 0;
  for (int part = 1; part <= 9; ++part) {
    const std::string vob = folder + "/VIDEO_TS/VTS_01_" + std::to_string(part) + ".VOB";
    if (!LFile::IsFile(vob.c_str())) break;
    ++parts;
    SCOPED_TRACE(vob);
    EXPECT_EQ(mediatest::ProbeStream(vob, "v:0", "codec_name"), "mpeg2video");
    EXPECT_EQ(mediatest::ProbeStream(vob, "a:0", "codec_name"), "ac3");
    EXPECT_EQ(moviediscs::DecodeErrors(vob), "");
  }
  EXPECT_GE(parts, 1);
  EXPECT_EQ(qmtest::ReadFile(folder + "/VIDEO_TS/VIDEO_TS.IFO"),
            qmtest::ReadFile(folder + "/VIDEO_TS/VIDEO_TS.BUP"));
  EXPECT_EQ(qmtest::ReadFile(folder + "/VIDEO_TS/VTS_01_0.IFO"),
            qmtest::ReadFile(folder + "/VIDEO_TS/VTS_01_0.BUP"));

  // dvdunauthor rebuilds the title: one chain of three cells, each a chapter.
  const std::string script = R"(
import subprocess, sys, re
out, src = sys.stdin.read().split('\n')[:2]
r = subprocess.run(['dvdunauthor', src], cwd=out, capture_output=True, text=True)
print('exit', r.returncode)
x = open(out + '/dvdauthor.xml').read()
print('pgcs', len(re.findall(r'<pgc', x)))
print('cells', len(re.findall(r'<cell ', x)))
print('chapters', len(re.findall(r'chapter="1"', x)))
)";
  const std::string unauthored = dir.file("unauthored");
  ASSERT_TRUE(LFile::CreateFolderTree(unauthored.c_str()));
  std::vector<std::string> rebuilt = qmtest::PythonLines(script, unauthored + "\n" + folder + "\n");
  EXPECT_EQ(Field(rebuilt, "exit"), "0");
  EXPECT_EQ(Field(rebuilt, "pgcs"), "1");
  EXPECT_EQ(Field(rebuilt, "cells"), "3");
  EXPECT_EQ(Field(rebuilt, "chapters"), "3");
  // The title as libdvdread reads it off the disc decodes without an error too.
  const qmtest::ToolResult vobs = qmtest::RunTool({"find", unauthored, "-iname", "*.vob"});
  EXPECT_NE(vobs.out.find(".vob"), std::string::npos) << vobs.out;
  for (size_t at = 0; at < vobs.out.size();) {
    const size_t end = std::min(vobs.out.find('\n', at), vobs.out.size());
    if (end > at) EXPECT_EQ(moviediscs::DecodeErrors(vobs.out.substr(at, end - at)), "") << vobs.out.substr(at, end - at);
    at = end + 1;
  }

  // Stage 1 to an image, twice: the same bytes; UDF 1.02; libdvdread reads the image.
  const std::string image = dir.file("movie.iso");
  author.GetManager().SetStage(LMovieAuthorManager::kStageBurn);
  author.GetManager().SetImagePath(image.c_str());
  ASSERT_EQ(Process(process, author), kLProcessCompleted) << process.text;
  const std::string first = qmtest::ReadFile(image);
  ASSERT_EQ(Process(process, author), kLProcessCompleted);
  EXPECT_TRUE(first == qmtest::ReadFile(image));
  qmtest::ToolResult udf = qmtest::RunTool({"udfinfo", image});
  EXPECT_NE(udf.out.find("udfrev=1.02"), std::string::npos) << udf.out;
  EXPECT_NE(udf.out.find("label=MYMOVIE"), std::string::npos) << udf.out;
  // The sector addresses the IFO files give, against where the image put the files.
  const std::string addresses = R"(
import re, subprocess, sys
image = sys.stdin.read().strip()
listing = subprocess.run(['isoinfo', '-l', '-i', image], capture_output=True, text=True).stdout
at = {m.group(2): int(m.group(1)) for m in re.finditer(r'\[\s*(\d+) \d+\]\s+(\S+);1', listing)}
vmg = open(image, 'rb').read()[at['VIDEO_TS.IFO'] * 2048:][:8192]
be = lambda b, o: int.from_bytes(b[o:o + 4], 'big')
srpt = be(vmg, 0xC4) * 2048
print('title set', be(vmg, srpt + 16) == at['VTS_01_0.IFO'] - at['VIDEO_TS.IFO'])
vts = open(image, 'rb').read()[at['VTS_01_0.IFO'] * 2048:][:2048]
print('title vobs', be(vts, 0xC4) == at['VTS_01_1.VOB'] - at['VTS_01_0.IFO'])
print('backup', be(vts, 0x0C) + 1 - (be(vts, 0x1C) + 1) == at['VTS_01_0.BUP'] - at['VTS_01_0.IFO'])
)";
  std::vector<std::string> places = qmtest::PythonLines(addresses, image);
  EXPECT_EQ(places, (std::vector<std::string>{"title set True", "title vobs True", "backup True"}));
  std::vector<std::string> fromImage = Lsdvd(image);
  EXPECT_EQ(Field(fromImage, "titles"), "1");
  EXPECT_EQ(Chapters(fromImage).size(), 3u);
}

TEST(MovieAuthor, AnNtscTitleWithATextSubtitleStreamHasOneSubpictureStream) {
  ASSERT_TRUE(qmtest::RequireTool("lsdvd"));
  ASSERT_TRUE(qmtest::RequireTool("spuunmux"));
  ASSERT_TRUE(qmtest::RequirePythonModule("PIL", "python3-pil"));
  platform::ui::test::EnsureGuiApplication();
  qmtest::TempDir dir;
  SaveSettings(false, false);
  Movie movie(MakeSource(dir, 8, "30000/1001"));
  LSubtitleStream* stream = movie.subtitles->AddStream(kLSubtitlePlainText, "en");
  stream->AddSubtitle(1000, 2000, 0, 0, 0, 0, 0, 0, 0)->text = "First line\nand a second one";
  stream->AddSubtitle(4000, 1500, 0, 0, 0, 0, 0, 0, 0)->text = "The end";
  // Paths longer than the 260-byte texts are never cut.
  const std::string folder =
      dir.file(std::string(120, 'a') + "/" + std::string(120, 'b') + "/disc");
  ASSERT_GT(folder.size(), 260u);
  LMovieAuthor author(kLMovieTypeDVD, folder.c_str(), "ntsc", kSection);
  movie.AddTo(author);
  Progress process;
  ASSERT_EQ(Process(process, author), kLProcessCompleted) << process.text;
  std::vector<std::string> info = Lsdvd(folder);
  EXPECT_EQ(Field(info, "size"), "720 480");
  EXPECT_EQ(Field(info, "fps"), "29.97");
  EXPECT_EQ(Field(info, "aspect"), "4/3");
  EXPECT_EQ(Field(info, "subp"), "1");
  EXPECT_NEAR(std::atof(Field(info, "length").c_str()), 8.0, 1.0);
  EXPECT_EQ(Chapters(info).size(), 1u);
  // spuunmux's pictures of the subpicture stream: two, each with white text on a clear
  // ground (its own colour table matches the one the IFO holds).
  const std::string script = R"(
import subprocess, sys, glob
from PIL import Image
out, vob, keep, palette = sys.stdin.read().split('\n')[:4]
# the IFO's colour table as libdvdread read it (Y Cr Cb), as spuunmux takes it (Y Cb Cr)
with open(out + '/palette.yuv', 'w') as f:
    for c in palette.split():
        f.write(c[0:2] + c[4:6] + c[2:4] + '\n')
r = subprocess.run(['spuunmux', '-o', out + '/sub', '-p', out + '/palette.yuv', vob], capture_output=True)
files = sorted(glob.glob(out + '/sub*.png'))
print('pictures', len(files))
if files: Image.open(files[0]).save(keep)
for f in files:
    im = Image.open(f).convert('RGBA')
    px = list(im.getdata())
    clear = sum(1 for p in px if p[3] == 0)
    solid = sum(1 for p in px if p[3] > 0)
    bright = sum(1 for p in px if p[3] > 0 and min(p[:3]) > 200)
    print('drawn', clear > solid > 500 and bright > 200, clear, solid, bright)
)";
  std::vector<std::string> subs = qmtest::PythonLines(
      script, dir.path() + "\n" + folder + "/VIDEO_TS/VTS_01_1.VOB\n" + qmtest::ArtifactsFolder() +
                  "/dvd_text_subpicture.png\n" + Field(info, "palette") + "\n");
  EXPECT_EQ(Field(subs, "pictures"), "2");
  for (const std::string& line : subs) {
    if (line.rfind("drawn", 0) == 0) { EXPECT_EQ(line.substr(0, 10), "drawn True") << line; }
  }
}

// Bookmarks off the encoder's regular group grid: each chapter starts on the picture shown
// at its bookmark, not at the group of pictures before it (lsdvd gives the start to a few
// ms), and the title still decodes.
TEST(MovieAuthor, ChaptersStartOnTheirBookmarksFrame) {
  for (const char* tool : {"lsdvd", "ffmpeg"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  struct Case {
    bool pal;
    const char* rate;
    double fps;
  } cases[] = {{true, "25", 25.0}, {false, "30000/1001", 30000.0 / 1001}};
  const std::vector<long long> bookmarks = {1100, 2300, 2970};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    qmtest::TempDir dir;
    SaveSettings(c.pal, false);
    Movie movie(MakeSource(dir, 4, c.rate));
    ASSERT_TRUE(movie.file.initialised);
    for (long long ms : bookmarks) movie.chapters->AddChapter(ms);
    const std::string folder = dir.file("disc");
    LMovieAuthor author(kLMovieTypeDVD, folder.c_str(), "marks", kSection);
    movie.AddTo(author);
    Progress process;
    ASSERT_EQ(Process(process, author), kLProcessCompleted) << process.text;
    const std::vector<double> chapters = Chapters(Lsdvd(folder));
    ASSERT_EQ(chapters.size(), bookmarks.size() + 1);
    for (size_t i = 0; i < bookmarks.size(); ++i) {
      const double shown = std::floor(double(bookmarks[i]) / 1000 * c.fps) / c.fps;
      EXPECT_NEAR(chapters[i + 1], shown, 0.01) << "chapter " << i + 2;
      EXPECT_NEAR(chapters[i + 1], double(bookmarks[i]) / 1000, 1 / c.fps + 0.005)
          << "chapter " << i + 2;
    }
    const std::string vob = folder + "/VIDEO_TS/VTS_01_1.VOB";
    qmtest::ToolResult decoded =
        qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", vob, "-f", "null", "-"});
    EXPECT_EQ(decoded.exitCode, 0);
    EXPECT_EQ(decoded.err, "");
  }
}

// The title's sound at the higher AC-3 rates, whose frames the writer's full packs cut
// anywhere, a header too: ffmpeg reads every frame at its own time ("non monotonically
// increasing dts" where a cut frame took the next one's), lsdvd still finds the sound, and
// every pack of the title is where libdvdread looks for it.
TEST(MovieAuthor, TheSoundOfEveryRateDecodesFrameByFrameInTime) {
  for (const char* tool : {"lsdvd", "ffmpeg", "ffprobe"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  for (int kbps : {192, 256, 384, 448}) {
    SCOPED_TRACE(kbps);
    qmtest::TempDir dir;
    SaveSettings(false, false);
    LVideoOutputSettings settings(kLOutputTypeVOB, kSection);
    settings.VOB.AudioBitrate = kbps;
    settings.Save();
    Movie movie(MakeSource(dir, 12, "30000/1001"));
    movie.chapters->AddChapter(5000);
    const std::string folder = dir.file("disc");
    LMovieAuthor author(kLMovieTypeDVD, folder.c_str(), "sound", kSection);
    movie.AddTo(author);
    Progress process;
    ASSERT_EQ(Process(process, author), kLProcessCompleted) << process.text;
    const std::string vob = folder + "/VIDEO_TS/VTS_01_1.VOB";
    EXPECT_EQ(moviediscs::DecodeErrors(vob), "");
    EXPECT_EQ(mediatest::ProbeStream(vob, "a:0", "bit_rate"), std::to_string(kbps * 1000));
    // Each frame 1536 samples after the one before, at 90 kHz.
    const qmtest::ToolResult stamps = qmtest::RunTool(
        {"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries", "packet=pts", "-of", "csv=p=0", vob});
    std::vector<long long> pts;
    for (size_t at = 0; at < stamps.out.size();) {
      const size_t end = std::min(stamps.out.find('\n', at), stamps.out.size());
      if (end > at) pts.push_back(std::atoll(stamps.out.c_str() + at));
      at = end + 1;
    }
    ASSERT_GT(pts.size(), 300u);
    int steps = 0;
    for (size_t i = 1; i < pts.size(); ++i) steps += pts[i] - pts[i - 1] == 2880;
    EXPECT_EQ(steps, int(pts.size()) - 1);
    const std::vector<std::string> info = Lsdvd(folder);
    EXPECT_EQ(Field(info, "audio"), "ac3");
    EXPECT_EQ(Chapters(info).size(), 2u);
  }
}

// The key frames placed up to each chapter's frame, against a model of the DVD multiplexer:
// a unit starts at a key frame 10 (PAL) or 12 (NTSC) pictures or more after the last one.
// Every group stays within the longest, and every mark starts a unit but one too close to
// the unit before.
TEST(KeyFrameMarks, EachMarkStartsAUnitAndNoGroupIsTooLong) {
  for (const LKeyFrameGroups g : {LKeyFrameGroups{14, 10}, LKeyFrameGroups{17, 12}}) {
    for (int64_t first = 1; first < 80; ++first) {
      for (int64_t second : {first + 1, first + g.shortest - 1, first + g.shortest,
                             first + g.longest + 1, first + 2 * g.longest + 3}) {
        SCOPED_TRACE(std::to_string(g.longest) + ": " + std::to_string(first) + " " +
                     std::to_string(second));
        const std::vector<int64_t> marks = {first, second};
        const std::vector<int64_t> keys = LKeyFrameMarksSource::Plan(marks, g);
        int64_t last = 0, unit = 0;
        std::vector<int64_t> units;
        for (int64_t k : keys) {
          EXPECT_GT(k, last);
          EXPECT_LE(k - last, g.longest);
          if (k - unit >= g.shortest) units.push_back(unit = k);
          last = k;
        }
        // A mark goes only when it is within the shortest unit of the one before (or of the
        // start); it may still be a key frame between others, which starts no unit.
        auto starts = [&](int64_t m) {
          return std::find(units.begin(), units.end(), m) != units.end();
        };
        const bool firstKept = first >= g.shortest;
        EXPECT_EQ(starts(first), firstKept);
        EXPECT_EQ(starts(second), second - (firstKept ? first : 0) >= g.shortest);
      }
    }
  }
  EXPECT_EQ(LKeyFrameMarksSource::FrameAt(1100, 25), 27);
  EXPECT_EQ(LKeyFrameMarksSource::FrameAt(1079, 25), 27) << "a frame's ms rounded down";
  EXPECT_EQ(LKeyFrameMarksSource::FrameAt(1101, 30000.0 / 1001), 33);
  EXPECT_EQ(LKeyFrameMarksSource::FrameAt(1100, 30000.0 / 1001), 32);
}

// Bad input: each failure names its reason, and no navigation is left.
TEST(MovieAuthor, BadInputFailsWithItsReasonAndLeavesNoNavigation) {
  qmtest::TempDir dir;
  const std::string source = MakeSource(dir, 2, "25");
  ASSERT_TRUE(qmtest::WriteFile(dir.file("a file"), "x"));
  struct Case {
    const char* name;
    LMovieType type;
    int average;
    bool badVideo, badSound;
    std::string folder;
    int code;
  } cases[] = {
      {"video in error", kLMovieTypeDVD, 4000, true, false, dir.file("d1"), kLBurnErrorMovieVideo},
      {"sound in error", kLMovieTypeDVD, 4000, false, true, dir.file("d2"), kLBurnErrorMovieSound},
      {"folder is a file", kLMovieTypeDVD, 4000, false, false, dir.file("a file"),
       kLBurnErrorFolderNotWritable},
      {"average below 300", kLMovieTypeDVD, 0, false, false, dir.file("d3"),
       kLBurnErrorMovieDoesNotFit},
      {"average 299", kLMovieTypeDVD, 299, false, false, dir.file("d4"),
       kLBurnErrorMovieDoesNotFit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveSettings(true, false, c.average);
    Movie movie(source);
    LMovieAuthor author(c.type, c.folder.c_str(), "x", kSection);
    author.GetManager().GetTitle(1)->AddVideoSource(
        "Movie", c.badVideo ? LVideoSource(nullptr) : movie.file.video,
        c.badSound ? LSoundSource(kLSoundErrorUnreadable) : movie.file.sound, movie.chapters,
        movie.subtitles);
    Progress process;
    EXPECT_EQ(Process(process, author), kLProcessFailed);
    EXPECT_EQ(author.GetManager().GetBurnErrorCode(), c.code);
    EXPECT_NE(process.text.find(GetBurnErrorMessage(c.code)), std::string::npos) << process.text;
    EXPECT_FALSE(HasNavigation(c.folder));
    // Refused before anything was encoded.
    EXPECT_FALSE(LFile::IsFile((c.folder + "/VIDEO_TS/VTS_01_1.VOB").c_str()));
  }
  // Stage 1 on a folder that was never authored.
  LMovieAuthor empty(kLMovieTypeDVD, dir.file("d6").c_str(), "x", kSection);
  empty.GetManager().SetStage(LMovieAuthorManager::kStageBurn);
  empty.GetManager().SetImagePath(dir.file("none.iso").c_str());
  LProcessInterfaceVoid process;
  EXPECT_EQ(Process(process, empty), kLProcessFailed);
  EXPECT_EQ(empty.GetManager().GetBurnErrorCode(), kLBurnErrorNotAuthored);
  EXPECT_FALSE(LFile::IsFile(dir.file("none.iso").c_str()));
}

// The disk fills while the title is encoded: the stage fails with its reason and leaves
// neither VOB nor IFO files.
TEST(MovieAuthor, AFullDiskFailsTheEncodeAndLeavesNothing) {
  qmtest::TempDir dir;
  SaveSettings(true, false);
  const std::string source = MakeSource(dir, 10, "25");
  const std::string folder = dir.file("disc");
  const int status = qmtest::RunUnderFileSizeLimit(1 << 20, [&] {
    Movie movie(source);
    LMovieAuthor author(kLMovieTypeDVD, folder.c_str(), "x", kSection);
    movie.AddTo(author);
    Progress process;
    const LProcessResult result = Process(process, author);
    return result * 100 + author.GetManager().GetBurnErrorCode();
  });
  EXPECT_EQ(status, kLProcessFailed * 100 + kLBurnErrorEncodeFailed);
  EXPECT_EQ(qmtest::RunTool({"ls", "-A", folder + "/VIDEO_TS"}).out, "");
}

// A stop asked while the title is encoded: the stage ends soon, stopped, with nothing of
// the title left in the folder.
TEST(MovieAuthor, AStopLeavesTheFolderWithoutTitle) {
  qmtest::TempDir dir;
  SaveSettings(true, false);
  Movie movie(MakeSource(dir, 60, "25"));
  const std::string folder = dir.file("disc");
  LMovieAuthor author(kLMovieTypeDVD, folder.c_str(), "x", kSection);
  movie.AddTo(author);
  struct StopSoon : Progress {
    using Clock = std::chrono::steady_clock;
    Clock::time_point start = Clock::now(), stopped;
    bool asked = false;
    bool IsToStop() override {
      if (!asked && Clock::now() - start > std::chrono::milliseconds(1500)) {
        asked = true;
        stopped = Clock::now();
      }
      return asked;
    }
  } process;
  EXPECT_EQ(Process(process, author), kLProcessStopped);
  ASSERT_TRUE(process.asked);
  const double seconds =
      std::chrono::duration<double>(StopSoon::Clock::now() - process.stopped).count();
  // Generous: the tests run in parallel under the sanitizers.
  EXPECT_LT(seconds, 5.0);
  EXPECT_EQ(author.GetManager().GetBurnErrorCode(), kLBurnErrorStopped);
  EXPECT_FALSE(HasNavigation(folder));
  EXPECT_EQ(qmtest::RunTool({"ls", "-A", folder + "/VIDEO_TS"}).out, "");
}

TEST(DVDTitleLayout, ChaptersSnapToTheUnitAtOrBeforeThem) {
  LDVDTitleLayout layout;
  // Units of 0.6 s from 0.5 s (the multiplexer's start).
  for (int i = 0; i < 200; ++i) {
    LDVDVobu v;
    v.sector = 10 * i;
    v.lastSector = 10 * i + 9;
    v.start = 45000 + 54000 * int64_t(i);
    v.end = v.start + 54000;
    layout.vobus.push_back(v);
  }
  struct Case {
    std::vector<int64_t> positions;
    std::vector<size_t> cells;
  } cases[] = {
      {{0}, {0}},           {{0, 600, 1199, 1200}, {0, 1, 2}}, {{0, 30000, 65000}, {0, 50, 108}},
      {{0, 100, 200}, {0}}, {{0, 119999}, {0, 199}},
      // A frame's time rounded down to the ms: its unit starts 1 ms after the position.
      {{0, 1098, 1099}, {0, 1}},
  };
  for (const Case& c : cases) {
    layout.SetChapters(c.positions);
    EXPECT_EQ(layout.cells, c.cells);
  }
  std::vector<int64_t> many;
  for (int i = 0; i < 150; ++i) many.push_back(600 * int64_t(i));
  layout.SetChapters(many);
  EXPECT_EQ(layout.cells.size(), kLDVDMaxChapters);

  ChapterPoints points;
  for (long long ms : {65000LL, -5LL, 30000LL, 30000LL, 120000LL, 500000LL}) points.AddChapter(ms);
  EXPECT_EQ(points.GetChapters(120000, 99), (std::vector<int64_t>{0, 30000, 65000}));
  EXPECT_EQ(points.GetChapters(120000, 2), (std::vector<int64_t>{0, 30000}));
  EXPECT_EQ(LDVDTimeCode(90000 * 3723 + 45000, true), 0x01020352u);
  EXPECT_EQ(LDVDTimeCode(90000 * 59 + 3003 * 29, false), 0x000059E9u);
}

}  // namespace

namespace {

TEST(DVDTextSubpictures, TextClipsBecomePicturesOfTextAndOutline) {
  platform::ui::test::EnsureGuiApplication();
  LSubtitleContainer in;
  LSubtitleStream* text = in.AddStream(kLSubtitlePlainText, "de");
  text->AddSubtitle(500, 1000, 0, 0, 0, 0, 0, 0, 0)->text = "Erste Zeile\nzweite Zeile";
  text->AddSubtitle(2000, 1000, 0, 0, 0, 0, 0, 0, 0)->text = "";
  LSubtitleStream* ssa = in.AddStream(kLSubtitleSSA, "fr");
  ssa->AddSubtitle(0, 800, 0, 0, 0, 0, 0, 0, 0)->text = "{\\i1}Bonjour{\\i0}";
  LCountedPtr<LSubtitleContainer> out = LDVDSubpictureStreams(in, 720, 576);
  ASSERT_TRUE(out);
  ASSERT_EQ(out->GetStreamCount(), 2);
  std::vector<int> heights;
  for (int s = 0; s < 2; ++s) {
    LSubtitleStream* pictures = out->GetStream(s);
    EXPECT_EQ(pictures->GetFormat(), kLSubtitleBitmap);
    EXPECT_STREQ(pictures->GetLanguage(), s == 0 ? "de" : "fr");
    for (LSubtitleClip& clip : pictures->GetClips()) {
      ASSERT_TRUE(clip.hasBitmap && clip.bitmap);
      const LImageBuffer& image = *clip.bitmap;
      EXPECT_EQ(image.GetWidth(), 720);
      // Near the bottom of the frame.
      EXPECT_EQ(clip.marginTop + image.GetHeight() + 36, 576);
      int counts[4] = {};
      for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < 720; ++x) ++counts[std::min<int>(image.GetPictureRow(y)[x], 3)];
      EXPECT_GT(counts[3], 200);  // text
      EXPECT_GT(counts[1], 200);  // outline
      EXPECT_GT(counts[0], counts[3] + counts[1]);
      EXPECT_EQ(counts[2], 0);
      heights.push_back(image.GetHeight());
    }
  }
  // The empty clip is dropped; two lines are taller than one.
  ASSERT_EQ(heights.size(), 2u);
  EXPECT_GT(heights[0], heights[1] * 3 / 2);
}

}  // namespace

namespace {

// A made-up title in VOB files of partBytes each: units of packs packs (a NAV pack, video
// packs with times, one sound pack; 6 packs at least), and the writer's records of their
// NAV packs.
struct MadeUpTitle {
  std::vector<std::string> paths;
  std::vector<NAVPackData> records;
  MadeUpTitle(const qmtest::TempDir& dir, int units, int packs, int64_t partBytes) {
    std::string all;
    for (int u = 0; u < units; ++u) {
      const int64_t start = 45000 + 54000 * int64_t(u);
      for (int k = 0; k < packs; ++k) {
        std::string p(2048, '\xFF');
        const char header[14] = {0, 0, 1, char(0xBA), 0x44,       0,          4,
                                 0, 4, 1, 0x01,       char(0x89), char(0xC3), char(0xF8)};
        p.replace(0, 14, header, 14);
        if (k == 0) {
          p.replace(14, 2048 - 14, std::string(2048 - 14, '\0'));
          p.replace(14, 6, std::string("\0\0\1\xBB\0\x12", 6));
          p.replace(38, 7, std::string("\0\0\1\xBF\x03\xD4\0", 7));
          p.replace(1024, 7, std::string("\0\0\1\xBF\x03\xFA\1", 7));
        } else {
          const bool sound = k == 2;
          // In decoding order: the key picture, then two shown before it, then the unit's last.
          const int64_t shown[] = {0, 7200, 0, 0, 3600, 50400};
          const int64_t pts = start + (sound ? 0 : shown[k]);
          uint8_t pes[15];
          LByteFieldWriter w(pes, sizeof pes);
          w.BE32(sound ? 0x1BD : 0x1E0);
          w.BE16(2048 - 20);
          w.U8(0x81);
          w.U8(0x80);
          w.U8(5);
          w.PESTimeStamp(2, pts);
          w.U8(0x80);
          p.replace(14, sizeof pes, reinterpret_cast<const char*>(pes), sizeof pes);
        }
        all += p;
      }
      NAVPackData r;
      r.startTime = r.endTime = -1;
      r.packNumber = int64_t(u) * packs;
      r.referenceEnd[0] = 2;
      records.push_back(r);
    }
    for (int64_t at = 0, part = 1; at < int64_t(all.size()); at += partBytes, ++part) {
      paths.push_back(dir.file("VTS_01_" + std::to_string(part) + ".VOB"));
      qmtest::WriteFile(paths.back(), all.substr(size_t(at), size_t(partBytes)));
    }
  }
};

// The navigation of a title in several VOB files: the units' times from their pictures,
// the NAV packs completed in every part, and the IFO files that libdvdread reads.
TEST(DVDNavigation, ATitleInSeveralFilesIsCompletedInEveryPart) {
  ASSERT_TRUE(qmtest::RequireTool("lsdvd"));
  qmtest::TempDir dir;
  MadeUpTitle title(dir, 500, 6, 2048 * 1000);
  ASSERT_EQ(title.paths.size(), 3u);
  LDVDTitleLayout layout;
  std::string error;
  LProcessInterfaceVoid process;
  ASSERT_EQ(LDVDScanVobus(process, title.paths, title.records.data(), title.records.size(), 3600,
                          layout.vobus, error),
            kLProcessCompleted)
      << error;
  ASSERT_EQ(layout.vobus.size(), 500u);
  // The earliest picture of each unit; the last ends one picture after its latest.
  EXPECT_EQ(layout.vobus[0].start, 45000);
  EXPECT_EQ(layout.vobus[1].start, 99000);
  EXPECT_EQ(layout.vobus[0].end, 99000);
  EXPECT_EQ(layout.vobus[499].lastSector, 2999);
  EXPECT_EQ(layout.vobus[499].end, 45000 + 54000 * 500);
  EXPECT_EQ(layout.vobus[3].firstSound, 2);
  layout.SetChapters({0, 100000, 200000});
  ASSERT_EQ(layout.cells.size(), 3u);
  ASSERT_EQ(LDVDCompleteNavPacks(process, title.paths, layout, error), kLProcessCompleted) << error;
  std::string all;
  for (const std::string& path : title.paths) all += qmtest::ReadFile(path);
  std::vector<std::string> walk = qmtest::PythonLines(kNavWalk, all);
  EXPECT_EQ(Field(walk, "navs"), "500");
  EXPECT_EQ(Field(walk, "cells"), "3");
  EXPECT_EQ(Field(walk, "bad"), "0");

  ASSERT_TRUE(LFile::CreateFolderTree(dir.file("disc/VIDEO_TS").c_str()));
  ASSERT_TRUE(LDVDWriteNavigation(dir.file("disc/VIDEO_TS").c_str(), layout, error)) << error;
  for (size_t i = 0; i < title.paths.size(); ++i)
    ASSERT_EQ(rename(title.paths[i].c_str(),
                     dir.file("disc/VIDEO_TS/VTS_01_" + std::to_string(i + 1) + ".VOB").c_str()),
              0);
  std::vector<std::string> info = Lsdvd(dir.file("disc"));
  EXPECT_EQ(Field(info, "titles"), "1");
  EXPECT_NEAR(std::atof(Field(info, "length").c_str()), 300.0, 0.1);
  EXPECT_EQ(Chapters(info).size(), 3u);

  // A record that names no NAV pack is refused rather than written over the title.
  title.records[7].packNumber += 1;
  LDVDTitleLayout other;
  std::vector<std::string> moved;
  for (size_t i = 0; i < title.paths.size(); ++i)
    moved.push_back(dir.file("disc/VIDEO_TS/VTS_01_" + std::to_string(i + 1) + ".VOB"));
  EXPECT_EQ(LDVDScanVobus(process, moved, title.records.data(), title.records.size(), 3600,
                          other.vobus, error),
            kLProcessFailed);
}

}  // namespace

namespace {

// Stage 1 without an image path burns the folder to the burner of the burn options (a
// drive simulated in memory): the disc holds the image's bytes and libdvdread reads it; a
// run that cannot have the drive keeps its burn error, and the next disc takes the same movie.
TEST(MovieAuthor, StageOneBurnsTheFolderAndMayRunAgain) {
  ASSERT_TRUE(qmtest::RequireTool("lsdvd"));
  qmtest::TempDir dir;
  SaveSettings(true, false);
  Movie movie(MakeSource(dir, 3, "25"));
  LMovieAuthor author(kLMovieTypeDVD, dir.file("disc").c_str(), "Burned", kSection);
  const std::string image = moviediscs::AuthorAndImage(author, movie, dir.file("movie.iso"));
  ASSERT_FALSE(image.empty());

  moviediscs::KeepBurnSettings keep;
  LDiskBurnSettings options;
  options.drive = 0;
  ASSERT_TRUE(options.SaveAsDefaultSettings());
  platform::disc::SimulatedDrive dvd;
  platform::disc::LoadDvdPlusRWriter(dvd);
  LSimulatedBurnerDrives drives;
  drives.Add(0, dvd);
  LBurnerDrivesOverride use(drives);
  Progress process;
  ASSERT_EQ(Process(process, author), kLProcessCompleted) << process.text;
  EXPECT_EQ(author.GetManager().GetBurnErrorCode(), kLBurnErrorNone);
  const std::vector<uint8_t> medium = dvd.Medium();
  EXPECT_TRUE(std::string(medium.begin(), medium.end()) == image);
  qmtest::WriteFile(dir.file("medium.iso"), std::string(medium.begin(), medium.end()));
  EXPECT_EQ(Field(Lsdvd(dir.file("medium.iso")), "titles"), "1");

  drives.SetOpenError(0, EBUSY, true);
  EXPECT_EQ(Process(process, author), kLProcessFailed);
  EXPECT_EQ(author.GetManager().GetBurnErrorCode(), kLBurnErrorDriveBusy);
  drives.SetOpenError(0, 0);
  platform::disc::SimulatedDrive fresh;
  platform::disc::LoadDvdPlusRWriter(fresh);
  drives.Add(0, fresh);
  ASSERT_EQ(Process(process, author), kLProcessCompleted) << process.text;
  EXPECT_EQ(author.GetManager().GetBurnErrorCode(), kLBurnErrorNone);
  EXPECT_TRUE(fresh.Medium() == medium);
}

}  // namespace
