#include "app/backup_project_to_folder.h"

#include <map>
#include <set>

#include "llib/unix/atomic_file_writer.h"
#include "llib/unix/file.h"
#include "project/clip_file.h"
#include "project/project.h"

namespace {

std::string Join(const std::string& folder, const std::string& name) {
  LFilePathBuffer path;
  return LFile::_MakeFilePath(path, folder.c_str(), name.c_str(), "") ? std::string(path) : std::string();
}

// The file name in the folder: the source's own, or with " - n" before its extension when
// that name is taken.
std::string FreeName(const std::string& folder, const std::string& file, std::set<std::string>& taken) {
  const size_t dot = file.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
  const std::string extension = dot == std::string::npos || dot == 0 ? "" : file.substr(dot);
  for (int n = 0; n < 100000; ++n) {
    const std::string candidate = n == 0 ? file : stem + " - " + std::to_string(n) + extension;
    if (taken.count(candidate) == 0 && !LFile::TestFileExists(Join(folder, candidate).c_str())) {
      taken.insert(candidate);
      return candidate;
    }
  }
  return {};
}

}  // namespace

LProcessResult Process(LProcessInterface& process, QMProcessBackupProjectToFolder& backup) {
  if (backup.name.empty() || backup.name.find('/') != std::string::npos) {
    process.SetError("The backup project needs a file name.");
    return kLProcessFailed;
  }
  LFilePathBuffer folder;
  snprintf(folder, sizeof folder, "%s", backup.folder.c_str());
  if (!LFile::IsFolder(folder))
    LFile::CreateFolderTree(folder);
  if (!LFile::IsFolder(folder)) {
    process.SetErrorF("Cannot create the folder %s.", backup.folder.c_str());
    return kLProcessFailed;
  }
  const std::string target = Join(backup.folder, backup.name + ".qmj");
  QMProjectData* data = backup.project.GetCurrentData();
  if (data == nullptr || target.empty())
    return kLProcessFailed;

  // One copy for each file, in the order the clips name them.
  std::map<std::string, std::string> copies;
  std::set<std::string> taken = {backup.name + ".qmj"};
  int total = 0;
  for (const QMClip& clip : data->clips)
    total += clip.IsClipFile();
  int done = 0;
  for (QMClip& clip : data->clips) {
    if (!clip.IsClipFile())
      continue;
    process.SetProgress(total > 0 ? double(done++) / total : 1.0);
    if (process.IsToStop())
      return kLProcessStopped;
    auto& file = static_cast<QMClipFile&>(clip);
    const std::string source = file.GetFilePath();
    auto known = copies.find(source);
    if (known == copies.end()) {
      if (!LFile::TestFileExists(source.c_str()))
        continue;  // a missing file keeps its clip as it is
      LFilePathBuffer fileName;
      if (!LFile::_GetFileFromPath(fileName, source.c_str()))
        continue;
      const std::string name = FreeName(backup.folder, fileName, taken);
      const std::string copy = Join(backup.folder, name);
      if (name.empty() || copy.empty() || !LFile::CopyFile(source.c_str(), copy.c_str())) {
        process.SetErrorF("Failed to copy '%s' to '%s'.", source.c_str(), backup.folder.c_str());
        return kLProcessFailed;
      }
      ++backup.copied;
      known = copies.emplace(source, copy).first;
    }
    file.SetFilePath(known->second.c_str());
  }
  backup.project.SetProjectFilePath(target.c_str());
  backup.project.SetProjectName(target.c_str());
  LStringLongTemplate<char> text;
  backup.project.SaveToString(text, true, false);
  if (!LSaveFileAtomically(target.c_str(), text.GetString(), text.GetLength())) {
    process.SetErrorF("Cannot save project to file:\n%s\n", target.c_str());
    return kLProcessFailed;
  }
  backup.projectPath = target;
  process.SetProgress(1.0);
  return kLProcessCompleted;
}
