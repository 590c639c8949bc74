// large_project_file N FOLDER: writes the large-project benchmarks' project of N bin entries
// (N / 2 videos placed, each with its sound) into FOLDER as "large.qmj", with its media file
// beside it as "tone.mp4", so that the editor itself can be tried on it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/large_media_project.h"
#include "llib/gen/formatter.h"
#include "llib/gen/string_long.h"
#include "project/project_checksum.h"

namespace {

// A path as the project file's fields spell it, through the writer's own "%U".
std::string FieldText(const std::string& path) {
  LStringLongTemplate<char> text;
  tsprintfappend(text, "%U", path.c_str());
  return std::string(text.GetString(), text.GetLength());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::atoi(argv[1]) < 2) {
    std::fprintf(stderr, "usage: large_project_file N FOLDER\n");
    return 2;
  }
  const std::string made = benchtools::WriteLargeMediaProject(std::atoi(argv[1]), true);
  if (made.empty()) {
    std::fprintf(stderr, "large_project_file: the project could not be made\n");
    return 1;
  }
  const std::filesystem::path folder = argv[2];
  const std::string media = (folder / "tone.mp4").string();
  std::error_code error;
  std::filesystem::copy_file(benchtools::LargeProjectToneFile(), media,
                             std::filesystem::copy_options::overwrite_existing, error);
  std::ifstream in(made, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The clips name the media where it was made, a folder that goes with this process.
  const std::string from = FieldText(benchtools::LargeProjectToneFile()), to = FieldText(media);
  size_t moved = 0;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
    ++moved;
  }
  // The checksum line again, over the text as it now stands.
  const size_t sum = text.rfind("checksum=");
  if (sum != std::string::npos) {
    text.resize(sum);
    char digest[65];
    QMProjectChecksum(text.data(), text.size(), digest);
    text += std::string("checksum=") + digest + "\n";
  }
  std::ofstream out(folder / "large.qmj", std::ios::binary);
  out << text;
  if (error || moved == 0 || !out.flush()) {
    std::fprintf(stderr, "large_project_file: %s could not be written\n", argv[2]);
    return 1;
  }
  std::printf("%s: %zu references to the media\n", (folder / "large.qmj").c_str(), moved);
  return 0;
}
