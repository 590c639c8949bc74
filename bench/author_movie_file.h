// The movie-disc benchmarks' own side: a file authored as title 1 of a movie disc, read as
// an export hands over a sequence (pictures read ahead on a thread of their own).
#pragma once

#include <string>

#include "llib/disc/movie_author.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/ffmpeg_source_manager.h"
#include "llib/media/thread_video_source.h"
#include "llib/unix/process_interface_void.h"

namespace benchtools {

// Null when done, else what failed. With an image path the authored folder is then
// written as that image, as the disc job's second stage does.
inline const char* AuthorMovieFile(const std::string& source, LMovieType type, const std::string& folder,
                                   const char* section, const std::string& imagePath = "") {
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
  return Process(process, author) == kLProcessCompleted ? nullptr : "our image failed";
}

}  // namespace benchtools
