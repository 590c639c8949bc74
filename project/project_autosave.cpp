#include "project/project_autosave.h"

#include <unistd.h>

QMProjectAutoSave::QMProjectAutoSave(const char* extension) {
  LFilePathBuffer folder;
  if (!LFile::GetUserDataFolderApp(folder) || !LFile::_MakeFilePath(path_, folder, "autosave", extension)) path_[0] = 0;
}

bool QMProjectAutoSave::Exists() const { return path_[0] && LFile::IsFile(path_); }

void QMProjectAutoSave::DeletePreviousAutoSave() const {
  if (Exists()) unlink(path_);
}
