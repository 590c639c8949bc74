#include "project/project_autosave.h"

#include <dirent.h>
#include <stdio.h>
#include <unistd.h>

#include <cstring>

#include "llib/unix/atomic_file_writer.h"
#include "project/project.h"

namespace {

constexpr char kRecoveredStem[] = "autosave-recovered-";

}  // namespace

QMProjectAutoSave::QMProjectAutoSave(const char* extension) {
  snprintf(extension_, sizeof extension_, "%s", extension ? extension : "");
  if (!LFile::GetUserDataFolderApp(folder_) || !LFile::_MakeFilePath(path_, folder_, "autosave", extension_)) {
    path_[0] = 0;
    folder_[0] = 0;
  }
}

bool QMProjectAutoSave::Exists() const { return path_[0] && LFile::IsFile(path_); }

void QMProjectAutoSave::DeletePreviousAutoSave() const {
  if (Exists()) unlink(path_);
}

int QMProjectAutoSave::RecoveredNumber(const char* name) const {
  const size_t stem = sizeof kRecoveredStem - 1, extension = strlen(extension_), length = strlen(name);
  if (length <= stem + extension || strncmp(name, kRecoveredStem, stem) != 0 ||
      strcmp(name + length - extension, extension_) != 0)
    return 0;
  int number = 0;
  for (size_t i = stem; i < length - extension; ++i) {
    if (name[i] < '0' || name[i] > '9' || number > 99999999) return 0;
    number = number * 10 + (name[i] - '0');
  }
  return number;
}

std::string QMProjectAutoSave::RecoveredPath(int number) const {
  LFilePathBuffer path;
  const std::string name = kRecoveredStem + std::to_string(number);
  if (!folder_[0] || !LFile::_MakeFilePath(path, folder_, name.c_str(), extension_)) return std::string();
  return path;
}

int QMProjectAutoSave::HighestRecovered() const {
  int highest = 0;
  DIR* folder = folder_[0] ? opendir(folder_) : nullptr;
  if (!folder) return 0;
  while (const dirent* entry = readdir(folder)) {
    const int number = RecoveredNumber(entry->d_name);
    if (number > highest) highest = number;
  }
  closedir(folder);
  return highest;
}

std::string QMProjectAutoSave::SetAsideAsRecovered() const {
  if (!Exists()) return std::string();
  const std::string target = RecoveredPath(HighestRecovered() + 1);
  // A link and then the unlink: a copy of that name, however it came there, is never replaced.
  if (target.empty() || link(path_, target.c_str()) != 0) return std::string();
  unlink(path_);
  return target;
}

std::string QMProjectAutoSave::GetNewestRecovered() const {
  const int highest = HighestRecovered();
  return highest > 0 ? RecoveredPath(highest) : std::string();
}

bool QMProjectAutoSave::DeleteRecovered(const std::string& path) const {
  LFilePathBuffer name;
  if (!LFile::_GetFileFromPath(name, path.c_str())) return false;
  const int number = RecoveredNumber(name);
  if (number == 0 || path != RecoveredPath(number)) return false;
  return unlink(path.c_str()) == 0;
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
