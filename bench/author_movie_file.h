// The movie-disc benchmarks' own side: a file authored as title 1 of a movie disc, read as
// an export hands over a sequence (pictures read ahead on a thread of their own).
#pragma once

#include <chrono>
#include <string>

#include "bench/ffmpeg_command_line.h"
#include "llib/disc/movie_author.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/ffmpeg_source_manager.h"
#include "llib/media/thread_video_source.h"
#include "llib/unix/process_interface_void.h"

namespace benchtools {

// The movie the benchmarks author: a 720 x 576 testsrc2 pattern at 25 frames a second in
// MPEG-4 of the quantiser and a 440 Hz stereo tone, seconds long. False when ffmpeg failed.
inline bool MakeMovieSource(const std::string& path, int seconds, int quantiser, const std::string& errors) {
  const std::string duration = std::to_string(seconds);
  return RunWithErrorFile({"ffmpeg", "-nostdin", "-y", "-f", "lavfi", "-i",
                           "testsrc2=size=720x576:rate=25:duration=" + duration, "-f", "lavfi", "-i",
                           "sine=frequency=440:sample_rate=48000:duration=" + duration, "-ac", "2",
                           "-c:v", "mpeg4", "-q:v", std::to_string(quantiser), "-c:a", "pcm_s16le",
                           "-shortest", path},
                          errors) == 0;
}

// The peers' authoring of a PAL 4:3 MPEG program stream: dvdauthor's title, then its table
// of contents, into folder. False when either failed.
inline bool RunDvdauthorPal(const std::string& mpg, const std::string& folder, const std::string& errors) {
  return RunWithErrorFile({"dvdauthor", "-o", folder, "-t", "-v", "pal+4:3", mpg}, errors) == 0 &&
         RunWithErrorFile({"env", "VIDEO_FORMAT=PAL", "dvdauthor", "-o", folder, "-T"}, errors) == 0;
}

// Null when done, else what failed. With an image path the authored folder is then
// written as that image, as the disc job's second stage does, in imageSeconds.
inline const char* AuthorMovieFile(const std::string& source, LMovieType type, const std::string& folder,
                                   const char* section, const std::string& imagePath = "",
                                   double* imageSeconds = nullptr) {
  LFFMPEGManagerHandle handle(new LFFMPEGSourceManager());
  auto& manager = *static_cast<LFFMPEGSourceManager*>(handle.Get());
  if (!manager.Open(source.c_str())) return "the source does not open";
  LVideoSource video = manager.GetVideoSource(handle);
  LSoundSource sound = manager.GetSoundSource(handle, -1, false);
  if (!manager.Init()) return "the source does not open";
  video = LThreadVideoSource::OpenSource(video, 5);
  LMovieAuthor author(type, folder.c_str(), "Bench", section);
  author.GetManager().GetTitle(1)->AddVideoSource("Bench", video, sound, LCountedPtr<ChapterPoints>(),
                                                  LCountedPtr<LSubtitleContainer>());
  LProcessInterfaceVoid process;
  if (Process(process, author) != kLProcessCompleted) return "our authoring failed";
  if (imagePath.empty()) return nullptr;
  author.GetManager().SetImagePath(imagePath.c_str());
  author.GetManager().SetStage(LMovieAuthorManager::kStageBurn);
  const auto start = std::chrono::steady_clock::now();
  const LProcessResult written = Process(process, author);
  if (imageSeconds != nullptr)
    *imageSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return written == kLProcessCompleted ? nullptr : "our image failed";
}

}  // namespace benchtools
