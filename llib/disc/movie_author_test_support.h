// What the movie-disc tests share: a small source made at test time, a movie opened for
// title 1 with its own chapter and subtitle lists, a progress that keeps the error text
// for the failure messages, lsdvd's and dvdunauthor's readings of a disc, ffmpeg's decode of
// its streams, and the Blu-ray templates installed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "llib/disc/bd_navigation_templates.h"
#include "llib/disc/disk_burn_settings.h"
#include "llib/disc/movie_author.h"
#include "llib/media/media_test_support.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "llib/unix/resources_folder.h"

namespace moviediscs {

// A pattern and a tone of that length, small and quick to decode.
inline std::string MakeSource(const qmtest::TempDir& dir, double seconds, const std::string& rate) {
  std::string name = "source_" + std::to_string(int(seconds)) + "_" + rate + ".mkv";
  std::replace(name.begin(), name.end(), '/', '_');
  std::string path = dir.file(name);
  mediatest::MakeMedia(path, mediatest::Join({mediatest::Pattern("320x240", rate, seconds),
                                              mediatest::Tone(48000, seconds),
                                              {"-ac", "2", "-c:v", "mpeg4", "-q:v", "4", "-g", "25",
                                               "-c:a", "pcm_s16le", "-shortest"}}));
  return path;
}

struct Movie {
  mediatest::OpenedFile file;
  LCountedPtr<ChapterPoints> chapters{new ChapterPoints()};
  LCountedPtr<LSubtitleContainer> subtitles{new LSubtitleContainer()};
  explicit Movie(const std::string& path) : file(path) {}
  void AddTo(LMovieAuthor& author) {
    author.GetManager().GetTitle(1)->AddVideoSource("Movie", file.video, file.sound, chapters,
                                                    subtitles);
  }
};

// The Blu-ray templates as the installer puts them in the shared data folder; removed
// again after each test, so that the shard's other tests find the folder as it was.
struct BlurayTemplates {
  std::vector<std::string> installed;
  BlurayTemplates() {
    LFilePathBuffer resources;
    EXPECT_TRUE(LGuiGetResourcesFolder(resources));
    for (const char* name : {kLBDIndexName, kLBDMovieObjectName}) {
      const std::string to = LBDTemplatePath(name);
      if (LFile::IsFile(to.c_str())) continue;
      EXPECT_TRUE(LFile::CopyFile((std::string(resources) + "/install/" + name).c_str(), to.c_str()));
      installed.push_back(to);
    }
  }
  ~BlurayTemplates() {
    for (const std::string& path : installed) unlink(path.c_str());
  }
};

struct Progress : LProcessInterfaceVoid {
  std::string text;
  void SetError(const char* t) override { text = t ? t : ""; }
};

// The movie authored (stage 0) and made an image at that path (stage 1); the image's bytes,
// empty when either stage failed. The author is left at stage 1 without an image path, to burn.
inline std::string AuthorAndImage(LMovieAuthor& author, Movie& movie, const std::string& image) {
  movie.AddTo(author);
  Progress process;
  EXPECT_EQ(Process(process, author), kLProcessCompleted) << process.text;
  author.GetManager().SetStage(LMovieAuthorManager::kStageBurn);
  author.GetManager().SetImagePath(image.c_str());
  EXPECT_EQ(Process(process, author), kLProcessCompleted) << process.text;
  author.GetManager().SetImagePath("");
  return qmtest::ReadFile(image);
}

// The burn options as they were, stored again when the test ends, for the shard's other tests.
struct KeepBurnSettings {
  LDiskBurnSettings kept;
  ~KeepBurnSettings() { kept.SaveAsDefaultSettings(); }
};

// lsdvd's Python answer, flattened to "key value" lines: per title its length, size,
// rate, aspect, sound and subpicture streams and each chapter's start.
inline const char* const kLsdvdScript = R"(
import sys
text = sys.stdin.read()
# libdvdread's own notices come before the answer
text = text[text.index('lsdvd = {'):]
ns = {}
exec(text, ns)
d = ns['lsdvd']
print('titles', len(d['track']))
for t in d['track']:
    print('length', t['length'])
    print('size', t['width'], t['height'])
    print('fps', t['fps'])
    print('aspect', t['aspect'])
    print('audio', ' '.join(a['format'] for a in t.get('audio', [])))
    print('subp', len(t.get('subp', [])))
    print('palette', ' '.join(t.get('palette', [])))
    start = 0.0
    for c in t.get('chapter', []):
        print('chapter', '%.3f' % start)
        start += c['length']
)";

inline std::vector<std::string> Lsdvd(const std::string& path) {
  qmtest::ToolResult r = qmtest::RunTool({"lsdvd", "-x", "-Oy", path});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return qmtest::PythonLines(kLsdvdScript, r.out);
}

inline std::string Field(const std::vector<std::string>& lines, const std::string& key) {
  for (const std::string& l : lines)
    if (l.rfind(key + " ", 0) == 0) return l.substr(key.size() + 1);
  return "";
}

// ffmpeg's complaints decoding every stream of the file whole; "" for none.
inline std::string DecodeErrors(const std::string& path) {
  const qmtest::ToolResult r =
      qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0", "-f", "null", "-"});
  return r.exitCode == 0 ? r.err : "exit " + std::to_string(r.exitCode) + ": " + r.err;
}

// dvdunauthor's reading of the DVD (a folder or an image) through libdvdread into out: its
// exit code, and the paths of the VOB files it wrote there, sorted.
struct Unauthored {
  int exitCode = -1;
  std::vector<std::string> vobs;
};
inline Unauthored Unauthor(const std::string& dvd, const std::string& out) {
  Unauthored u;
  if (!LFile::IsFolder(out.c_str()) && !LFile::CreateFolderTree(out.c_str())) return u;
  // dvdunauthor writes into the folder it runs in.
  u.exitCode = qmtest::RunTool({"sh", "-c", "cd \"$1\" && exec dvdunauthor \"$2\"", "sh", out, dvd}).exitCode;
  const qmtest::ToolResult found = qmtest::RunTool({"find", out, "-iname", "*.vob"});
  for (size_t at = 0; at < found.out.size();) {
    size_t end = found.out.find('\n', at);
    if (end == std::string::npos) end = found.out.size();
    if (end > at) u.vobs.push_back(found.out.substr(at, end - at));
    at = end + 1;
  }
  std::sort(u.vobs.begin(), u.vobs.end());
  return u;
}

inline std::vector<double> Chapters(const std::vector<std::string>& lines) {
  std::vector<double> starts;
  for (const std::string& l : lines)
    if (l.rfind("chapter ", 0) == 0) starts.push_back(std::atof(l.c_str() + 8));
  return starts;
}

}  // namespace moviediscs
