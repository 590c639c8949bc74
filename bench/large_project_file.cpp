// large_project_file N FOLDER: writes the large-project benchmarks' project of N bin entries
// (N / 2 videos placed, each with its sound) into FOLDER as "large.qmj", with its media file
// beside it as "tone.mp4", so that the editor itself can be tried on it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/large_media_project.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::atoi(argv[1]) < 2) {
    std::fprintf(stderr, "usage: large_project_file N FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[2];
  const std::string media = (folder / "tone.mp4").string(), path = (folder / "large.qmj").string();
  std::error_code error;
  if (benchtools::LargeProjectToneFile().empty() ||
      !std::filesystem::copy_file(benchtools::LargeProjectToneFile(), media,
                                  std::filesystem::copy_options::overwrite_existing, error) ||
      !benchtools::WriteLargeMediaProjectTo(std::atoi(argv[1]), true, media, path)) {
    std::fprintf(stderr, "large_project_file: the project could not be written into %s\n", argv[2]);
    return 1;
  }
  std::printf("%s\n", path.c_str());
  return 0;
}
