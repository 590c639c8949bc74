// What the movie-disc tests share: a small source made at test time, a movie opened for
// title 1 with its own chapter and subtitle lists, and a progress that keeps the error text
// for the failure messages.
#pragma once

#include <algorithm>
#include <string>

#include "llib/disc/movie_author.h"
#include "llib/media/media_test_support.h"
#include "llib/unix/process_interface_void.h"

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

struct Progress : LProcessInterfaceVoid {
  std::string text;
  void SetError(const char* t) override { text = t ? t : ""; }
};

}  // namespace moviediscs
