// The main window's backup of the project into a folder of the user's choice: the folder,
// the project file's name in it, the question when that name is taken, then the copy of
// the media files and the project file with paths relative to the folder.
#include <memory>
#include <string>

#include "app/backup_project_to_folder.h"
#include "app/main_dialog.h"
#include "llib/gui/file_browse.h"
#include "llib/gui/text_edit_dialog.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "project/project.h"

namespace {

constexpr char kBackupFilter[] = "Qumara Project (*.qmj)\0*.qmj\0";

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

std::string FolderOfPath(const char* path) {
  LFilePathBuffer folder;
  return LFile::_GetFolderFromPath(folder, path) ? WithoutTrailingSlash(folder) : std::string();
}

std::string NameWithoutExtension(const char* path) {
  LFilePathBuffer name;
  return LFile::_GetFileNameFromPath(name, path) ? std::string(name) : std::string();
}

}  // namespace

bool MainDialog::ChooseBackupFolder(LFilePathBuffer& folder) {
  return LFileBrowse::BrowseFolder(this, folder, "Select a folder to store your files to...", nullptr);
}

bool MainDialog::ChooseBackupFile(LFilePathBuffer& path, LFilePathBuffer& folder) {
  return LFileBrowse::BrowseSaveFilePathOverwrite(this, path, "Save Project As", folder, kBackupFilter, "qmj");
}

bool MainDialog::AskBackupName(std::string& name) {
  char text[260];
  snprintf(text, sizeof text, "%s", name.c_str());
  if (!LTextEdit(text, "Backup project", GetWindowRef(), "Backup project file name", "finalise_backupproject"))
    return false;
  name = text;
  return true;
}

void MainDialog::CmBackupProject() {
  LFilePathBuffer folder = {};
  if (!LUserSettingGetString("Settings", "BackupFolder", "", folder) || folder[0] == '\0')
    GetDefaultProjectFolder(folder);
  if (!ChooseBackupFolder(folder))
    return;
  LUserSettingSetString("Settings", "BackupFolder", folder);
  const std::string backupFolder = WithoutTrailingSlash(folder);

  std::string name;
  for (;;) {
    LFilePathBuffer path = {};
    LFilePathBuffer start;
    snprintf(start, sizeof start, "%s", backupFolder.c_str());
    if (!ChooseBackupFile(path, start))
      return;
    if (FolderOfPath(path) == backupFolder) {
      name = NameWithoutExtension(path);
      break;
    }
    DisplayNotice("The project file must be in the backup folder.", "Wrong project file location");
  }
  while (LFile::TestFileExists((backupFolder + "/" + name + ".qmj").c_str())) {
    const int answer = Ask("A project file already exists in the selected folder with this project name.\n\nYou may "
                           "choose to overwrite the current file, or to choose a new name for the backup file.",
                           "Backup project", "Overwrite", "Rename", "Cancel");
    if (answer == 1)
      break;
    if (answer != 2)
      return;
    for (;;) {
      if (!AskBackupName(name))
        return;
      if (!name.empty())
        break;
      DisplayNotice("Project name must not be empty.", "Project Name Empty");
    }
  }

  // The open project stays as it is: the copy's clips are pointed at the copied files.
  auto copy = std::make_unique<QMProject>();
  copy->CopyFrom(*data_.GetProject());
  QMProcessBackupProjectToFolder backup(*copy, backupFolder, name);
  QMMainDialogJob job{[&backup](LProcessInterface& process) { return Process(process, backup); }};
  // Files that could not be copied were listed already, beside a project file written.
  if (RunJob("Backing Up Project Files", job) != kLProcessCompleted && backup.projectPath.empty())
    DisplayError(("The project could not be backed up to the folder:\n" + backupFolder).c_str(), "Backup project");
}
