#include "export/video_export_disc_data.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "export/disc_export_steps.h"
#include "llib/disc/burn_data_disk.h"
#include "llib/disc/burner_list.h"
#include "llib/disc/disk_burn_settings.h"
#include "llib/unix/file.h"

namespace {

constexpr int kLastMedia = 17;

// The data project a disc of the media type takes.
int ProjectTypeOfMedia(int mediaType) {
  if (mediaType <= 2) return kLBurnProjectDataCD;
  if (mediaType >= 12 && mediaType <= 14) return kLBurnProjectDataHDDVD;
  if (mediaType >= 15) return kLBurnProjectDataBluray;
  return kLBurnProjectDataDVD;
}

// The chosen burner's disc before anything is rendered: 0 usable with its project type,
// else 2 with the reason in the record (none for a missing disc: the caller offers another).
LProcessResult CheckDrive(platform::ui::Window* parent, LVideoExportProcessData& data,
                          int& projectType) {
  ProcessFindBurners list;
  const LBurnerRecord* burner = LDiscExportFindBurner(parent, data, list);
  if (burner == nullptr) return kLProcessFailed;
  if (burner->mediaType < 0 || burner->mediaType > kLastMedia) {
    data.discUnusable = true;
    return kLProcessFailed;
  }
  projectType = ProjectTypeOfMedia(burner->mediaType);
  // A pressed disc is found out before the render, not after it.
  if (!LDiscExportCheckMediaMatches(data, burner->mediaType, projectType)) {
    data.discUnusable = true;
    return kLProcessFailed;
  }
  if (!burner->mediaBlank && data.refuseNonBlank) {
    data.discUnusable = true;
    LDiscExportSetError(data,
                        "The disc you have inserted contains data. Please insert a blank disc.");
    return kLProcessFailed;
  }
  return kLProcessCompleted;
}

// A private folder (0700) in the user's temporary folder for the rendered file, deleted
// with all in it however the job ends.
class RenderFolder {
public:
  RenderFolder() {
    if (!LFile::GetTempSubFolder(path_)) path_[0] = 0;
  }
  ~RenderFolder() {
    if (path_[0] != 0) LFile::DeleteFolderTreeAlways(path_);
  }
  RenderFolder(const RenderFolder&) = delete;
  RenderFolder& operator=(const RenderFolder&) = delete;
  const char* Path() const { return path_[0] != 0 ? path_ : nullptr; }

private:
  LFilePathBuffer path_ = {};
};

// The file's name on the disc: the disc's name (no folder in it) with the output's extension.
bool MakeFilePath(LFilePathBuffer& out, const char* folder, const char* discName,
                  const char* extension) {
  std::string name = discName;
  for (char& c : name)
    if (c == '/') c = '_';
  if (name.empty()) name = "Movie";
  return LFile::_MakeFilePath(out, folder, name.c_str(), extension);
}

struct Render {
  LVideoExportProcessData& data;
  const char* path;
};

LProcessResult Process(LProcessInterface& process, Render& render) {
  return LVideoExportRenderFile(process, render.data, render.path);
}

LProcessResult RenderMovie(platform::ui::Window* parent, LVideoExportProcessData& data,
                           const char* path) {
  Render render{data, path};
  LProcessThreadData<Render> thread(render);
  const LProcessResult result = ProcessRunAsDialogWithETA(parent, "Creating your movie...",
                                                          kLDiscExportCancelQuestion, thread);
  if (result != kLProcessFailed || std::string(data.errorText) == kLVideoExportErrorOutput)
    return result;
  // The reason is told beside it when it says more than that the file came up short.
  const std::string reason = data.errorText;
  const bool more = !reason.empty() && reason != kLVideoExportErrorIncomplete;
  snprintf(data.errorText, sizeof data.errorText, "Failed to create video file.%s%s",
           more ? "\n" : "", more ? reason.c_str() : "");
  return result;
}

// The disc (or its image) made of a fresh tree holding the file.
LProcessResult MakeDisc(platform::ui::Window* parent, LVideoExportProcessData& data,
                        const char* file, int projectType) {
  const LVideoExportSettings& settings = *data.exportSettings;
  const bool image = settings.Disc.IDDrive == kLBurnDriveImageFile;
  LAbstractFileSystem tree(settings.Disc.Name);
  LAbstractBurnFile& root = tree.GetRoot();
  root.AddSubFile(std::make_unique<LAbstractBurnFile>(
      file, false, &root, LFile::GetFileSizeBytes64(file), static_cast<long>(time(nullptr))));
  LBurnDataDisk job(tree, image ? settings.Disc.ImagePath : "", projectType);
  if (!image) job.SetDrive(settings.Disc.IDDrive);
  std::string error;
  const LProcessResult result = LDiscExportRunStage(parent, job, error);
  if (result == kLProcessFailed)
    LDiscExportSetError(
        data, error.empty() ? GetBurnErrorMessage(job.GetBurnErrorCode()) : error.c_str());
  return result;
}

}  // namespace

LProcessResult LVideoExportDiscData(LVideoExportProcessData& data, platform::ui::Window* parent) {
  const LVideoExportSettings& settings = *data.exportSettings;
  data.errorText[0] = 0;
  data.discUnusable = false;
  const bool image = settings.Disc.IDDrive == kLBurnDriveImageFile;
  // An image of a Blu-ray data disc is measured against a Blu-ray, and laid out for one.
  int projectType =
      settings.Type == kLExportBlurayDataDisc ? kLBurnProjectDataBluray : kLBurnProjectDataDVD;
  if (image) {
    if (!LDiscExportCheckImagePath(data, settings.Disc.ImagePath)) return kLProcessFailed;
  } else if (CheckDrive(parent, data, projectType) != kLProcessCompleted) {
    return kLProcessFailed;
  }

  RenderFolder folder;
  LFilePathBuffer file;
  if (folder.Path() == nullptr ||
      !MakeFilePath(file, folder.Path(), settings.Disc.Name, data.outputSettings->GetExtension())) {
    LDiscExportSetError(data, GetBurnErrorMessage(kLBurnErrorFolderNotWritable));
    return kLProcessFailed;
  }
  LProcessResult result = RenderMovie(parent, data, file);
  if (result != kLProcessCompleted) return result;
  for (;;) {
    result = MakeDisc(parent, data, file, projectType);
    if (result != kLProcessCompleted || image || !LDiscExportAskBurnAnother(parent)) return result;
  }
}
