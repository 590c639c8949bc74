#include "project/project_autosave.h"

#include <unistd.h>

#include "llib/unix/atomic_file_writer.h"
#include "project/project.h"

QMProjectAutoSave::QMProjectAutoSave(const char* extension) {
  LFilePathBuffer folder;
  if (!LFile::GetUserDataFolderApp(folder) || !LFile::_MakeFilePath(path_, folder, "autosave", extension)) path_[0] = 0;
}

bool QMProjectAutoSave::Exists() const { return path_[0] && LFile::IsFile(path_); }

void QMProjectAutoSave::DeletePreviousAutoSave() const {
  if (Exists()) unlink(path_);
}

bool QMProject::AutoSaveIfReady() {
  const char* path = autosave_.GetPath();
  if (!*path) return false;
  bookmarks_.SetDocument(path, 1);
  LStringLongTemplate<char> text(128000u);
  SaveToString(text, false, true);
  // Written whole or not at all: a crash in the middle keeps the previous autosave. No one
  // watches its progress, so it goes in one write: pieces smaller than the file system's
  // pages cost more to write and to make durable than the whole text.
  return LSaveFileAtomically(path, text.GetString(), text.GetLength());
}

bool QMProject::AutoSaveSecurityBookmarks(const char*, LStringLongTemplate<char>&) {
  // Only systems that keep file access in the project file itself need its bookmark block
  // refreshed; this one keeps no such block.
  return false;
}
