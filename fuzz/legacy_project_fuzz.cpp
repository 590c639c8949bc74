// Project texts of the earliest formats (versions 0 to 6), damaged at random, fed to the
// lister of their media files and to the converter, with media imported through a stand-in
// of the engine's import from three files of a private folder ("v" a video with sound, "s"
// a sound, "i" an image; the seeds name them by relative path) and every video taken as
// 640 x 480. Whatever was converted is written in the current format, and that text must
// pass the checksum test and load again. Nothing may crash, hang or leak.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "llib/gen/owning_list.h"
#include "llib/unix/file.h"
#include "project/clip_file.h"
#include "project/project.h"
#include "project/project_file_test_support.h"
#include "project/project_load_job.h"
#include "project/project_text_lines.h"

namespace {

const std::string& MediaFolder() {
  static const std::string folder = [] {
    LFilePathBuffer made;
    if (!LFile::GetTempSubFolder(made)) std::abort();
    for (const char* file : {"v", "s", "i"}) {
      const char* claim = file[0] == 'v' ? "video 60000 sound\n" : file[0] == 's' ? "sound 30000\n" : "image 64 48\n";
      std::string path = std::string(made) + "/" + file;
      LFile::SaveFile(path.c_str(), claim, std::strlen(claim));
    }
    return std::string(made);
  }();
  return folder;
}

class SizedImporter : public qmtest::FakeMediaImporter {
public:
  void GetVideoDimensions(const char*, int& width, int& height) override {
    width = 640;
    height = 480;
  }
};

std::string Load(const char* text, int version) {
  SizedImporter importer;
  QMProject project;
  project.SetProjectFilePath((MediaFolder() + "/x.qmj").c_str());
  QMProjectLoadProcessData load(project, importer, text, version);
  qmtest::RecordingProcess quiet;
  project.LoadFromString(quiet, load);
  LStringLongTemplate<char> saved;
  project.SaveToString(saved, false, false);
  if (!QMProject::IsChecksumValid(saved.GetString(), 10)) std::abort();
  return saved.GetString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  int version = 5;
  QMParseHeaderCount(text.c_str(), "version=", version);
  if (version < 0 || version > 6) version = 5;

  QMProject lister;
  lister.SetProjectFilePath((MediaFolder() + "/x.qmj").c_str());
  LList<QMClipFile> files;
  bool relative = false;
  lister.GetFilePathsFromString(text.c_str(), version, files, relative);

  std::string saved = Load(text.c_str(), version);
  Load(saved.c_str(), 10);
  return 0;
}
