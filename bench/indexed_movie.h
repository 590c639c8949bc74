// A 1080p H.264 testsrc2 movie made by ffmpeg in the benchmark's data folder, its index
// built in a cache of that folder, and a project that holds it as one video clip: the
// set-up of the benchmarks that time a preview on a real file.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/ffmpeg_command_line.h"
#include "engine/cache_manager.h"
#include "engine/engine_source_services.h"
#include "engine/video_index_import.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_video.h"
#include "project/project.h"

class BenchIndexedMovie {
  // Before the services, which use the cache until they go.
  std::unique_ptr<QMCacheManager> cache_;
  LVideoFileIndex index_;

public:
  // Call after BenchUseTemporaryUserFolders. Error() is empty when all is ready.
  explicit BenchIndexedMovie(int seconds) {
    const std::string folder = std::string(getenv("XDG_DATA_HOME")) + "/";
    movie_ = folder + "movie.mp4";
    errors_ = folder + "ffmpeg.txt";
    const std::string source = "testsrc2=size=1920x1080:rate=30:duration=" + std::to_string(seconds);
    if (benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-y", "-f", "lavfi", "-i", source, "-c:v", "libx264",
                                      "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", "30", movie_},
                                     errors_) != 0) {
      error_ = "ffmpeg could not make the clip";
      return;
    }
    std::filesystem::create_directories(folder + "cache");
    cache_ = std::make_unique<QMCacheManager>((folder + "cache").c_str(), (folder + "cache.cmdt").c_str());
    LFilePathBuffer path;
    std::snprintf(path, sizeof path, "%s", movie_.c_str());
    LProcessInterfaceVoid process;
    if (ProcessBuildVideoIndex(process, index_, *cache_, path) != kLProcessCompleted) {
      error_ = "no index";
      return;
    }
    services.SetCacheManager(cache_.get());
    clip = new QMClipVideo;
    clip->SetName("movie");
    clip->SetDuration(seconds * 1000);
    clip->SetOut(seconds * 1000);
    clip->SetFilePath(path);
    clip->frameWidth = 1920, clip->frameHeight = 1080;
    project.AddClip(clip);
  }

  const std::string& Error() const { return error_; }
  const std::string& MoviePath() const { return movie_; }
  // Where the ffmpeg runs of the benchmark write their messages.
  const std::string& ErrorsPath() const { return errors_; }
  // The whole file read once, so that every run finds it in the page cache.
  void ReadIntoPageCache() const {
    benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-i", movie_, "-f", "null", "-"}, errors_);
  }

  QMEngineSourceServices services;
  QMProject project{true};
  QMClipVideo* clip = nullptr;  // owned by the project

private:
  std::string movie_, errors_, error_;
};
