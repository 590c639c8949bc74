/*
 * Supplies the checks, the burner search and the questions that disc jobs use around their long
 * work. A check that fails leaves its message in the job record's errorText and returns false or
 * null, and shows nothing itself. The questions go through one two-button alert and return the
 * answer directly.
 */
#include "export/disc_export_steps.h"

#include <cerrno>
#include <cstdio>

#include "llib/disc/burn_media_names.h"
#include "llib/gui/alert.h"
#include "llib/unix/file.h"

namespace {

constexpr const char* kNoDrive = "Could not initialize the disc drive.";

}  // namespace

void LDiscExportSetError(LVideoExportProcessData& data, const char* text) {
  // The text goes through "%s", so a percent sign in it is harmless, and a text longer than the
  // array is cut.
  snprintf(data.errorText, sizeof data.errorText, "%s", text);
}

bool LDiscExportCheckMediaMatches(LVideoExportProcessData& data, int mediaType, int projectType) {
  if (IsMediaMatchProject(mediaType, projectType)) return true;
  char project[kLBurnNameSize], media[kLBurnNameSize];
  GetProjectTypeString(projectType, project);
  GetMediaTypeString(mediaType, media);
  snprintf(data.errorText, sizeof data.errorText,
           "The disc type being burned is a %s and you have loaded a %s. Please insert an "
           "appropriate disc.",
           project, media);
  return false;
}

bool LDiscExportCheckImagePath(LVideoExportProcessData& data, const char* path) {
  LFilePathBuffer folder;
  // The order matters: null is ruled out before the first character is read, and folder is filled
  // before it is tested. An empty folder part is tested as the root.
  const bool writable = path != nullptr && path[0] != 0 && !LFile::IsFolder(path) &&
                        LFile::_GetFolderFromPath(folder, path) &&
                        LFile::TestFolderWritable(folder[0] != 0 ? folder : "/");
  if (!writable)
    snprintf(data.errorText, sizeof data.errorText, "The image file cannot be written:\n%s",
             path ? path : "");
  return writable;
}

void LDiscExportSetNoDriveError(LVideoExportProcessData& data, const ProcessFindBurners& list) {
  if (list.GetDeniedDevice().empty()) return LDiscExportSetError(data, kNoDrive);
  // A refused device adds a second line, worded for EACCES; without one the plain message stands
  // alone.
  snprintf(data.errorText, sizeof data.errorText, "%s\n%s", kNoDrive,
           LDriveOpenErrorText(list.GetDeniedDevice(), EACCES).c_str());
}

const LBurnerRecord* LDiscExportFindBurner(platform::ui::Window* parent,
                                           LVideoExportProcessData& data,
                                           ProcessFindBurners& list) {
  const LBurnerRecord* burner = nullptr;
  // FindDrive runs only after a completed search. A search that ends in another way, a cancel
  // included, also gets the no-drive error, so a null result comes with a text.
  if (LFindBurnersWithDialog(parent, list) != kLProcessCompleted ||
      (burner = list.FindDrive(data.exportSettings->Disc.IDDrive)) == nullptr)
    LDiscExportSetNoDriveError(data, list);
  return burner;
}

bool LDiscExportAsk(platform::ui::Window* parent, const char* message, const char* title,
                    const char* yes, const char* no) {
  return LAlertWithButtonText::DisplayOkCancel(parent, message, title, yes, no);
}

bool LDiscExportAskBurnAnother(platform::ui::Window* parent) {
  return LDiscExportAsk(
      parent,
      "Would you like to burn another identical disc? If so put in a new disc before proceeding.",
      "Burn Another Disc", "Burn Another Disc", "Finish");
}
