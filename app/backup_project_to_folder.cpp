/*
 * Copies a project's media files into one flat folder and writes a project file there that names
 * the copies. It first lists the distinct files and compares their total size with the free space,
 * then copies them while recording old and new paths. For the save, the live project's clips are
 * pointed at the copies and afterwards set back. A file that fails to copy does not end the run,
 * but the final result is then a failure.
 */
#include "app/backup_project_to_folder.h"

#include <map>
#include <set>

#include "llib/unix/atomic_file_writer.h"
#include "llib/unix/file.h"
#include "project/clip_file.h"
#include "project/project.h"

namespace {

// Room kept free on the drive beyond the media.
constexpr uint64_t kReserveBytes = 1048576;

std::string Join(const std::string& folder, const std::string& name) {
  // An empty string means the path could not be built, and the callers treat it as a failure.
  LFilePathBuffer path;
  return LFile::_MakeFilePath(path, folder.c_str(), name.c_str(), "") ? std::string(path) : std::string();
}

// The file name in the folder: the source's own, or with " - n" before its extension when
// that name is taken.
std::string FreeName(const std::string& folder, const std::string& file, std::set<std::string>& taken) {
  const size_t dot = file.rfind('.');
  // A leading dot does not start an extension, so ".clip" is all stem. "clip.mov" splits into
  // "clip" and ".mov", and its second candidate is "clip - 1.mov".
  const std::string stem = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
  const std::string extension = dot == std::string::npos || dot == 0 ? "" : file.substr(dot);
  for (int n = 0; n < 100000; ++n) {
    const std::string candidate = n == 0 ? file : stem + " - " + std::to_string(n) + extension;
    // Names on disk are checked as well as those given out in this run, so a media copy does not
    // replace a file already in the folder. When no candidate is free the result is empty and the
    // file counts as failed.
    if (taken.count(candidate) == 0 && !LFile::TestFileExists(Join(folder, candidate).c_str())) {
      taken.insert(candidate);
      return candidate;
    }
  }
  return {};
}

// One media file to copy, named by the first clip that shows it.
struct BackupFile {
  // Points into the project's clip list, which must not be changed while these entries are in use.
  const QMClipFile* clip;
  std::string source;
  uint64_t size;
};

// The sound of a video file comes with the video's copy.
bool IsLinkedSound(const QMClip& clip) { return clip.GetType() == kQMClipSound && clip.GetLinkedClip() != 0; }

}  // namespace

LProcessResult Process(LProcessInterface& process, QMProcessBackupProjectToFolder& backup) {
  process.SetProgress(0);
  process.SetStatus("Checking project files...", 0);
  // A slash in the name would place the project file in some other folder than the chosen one.
  if (backup.name.empty() || backup.name.find('/') != std::string::npos) {
    process.SetError("The backup project needs a file name.");
    return kLProcessFailed;
  }
  LFilePathBuffer folder;
  snprintf(folder, sizeof folder, "%s", backup.folder.c_str());
  if (!LFile::IsFolder(folder))
    LFile::CreateFolderTree(folder);
  // Tested again after the attempt, so what counts is whether the folder is there now.
  if (!LFile::IsFolder(folder)) {
    process.SetErrorF("Cannot create the folder %s.", backup.folder.c_str());
    return kLProcessFailed;
  }
  const std::string target = Join(backup.folder, backup.name + ".qmj");
  QMProjectData* data = backup.project.GetCurrentData();
  if (data == nullptr || target.empty())
    return kLProcessFailed;

  std::vector<BackupFile> files;
  std::set<std::string> listed;
  // The reserve is counted from the start: 5,000,000 bytes of media need more than 6,048,576 bytes
  // free, as an equal amount is refused too.
  uint64_t needed = kReserveBytes;
  for (const QMClip& clip : data->clips) {
    if (!clip.IsClipFile() || IsLinkedSound(clip))
      continue;
    const auto& file = static_cast<const QMClipFile&>(clip);
    const std::string source = file.GetFilePath();
    // The insert reports false for a path already listed, so a file used by several clips is
    // counted and copied once.
    if (!LFile::TestFileExists(source.c_str()) || !listed.insert(source).second)
      continue;  // a missing file keeps its clips as they are
    files.push_back({&file, source, LFile::GetFileSizeBytes64(source.c_str())});
    needed += files.back().size;
  }
  if (process.IsToStop())
    return kLProcessStopped;
  // A caller may supply its own measure of free space; otherwise the drive is asked.
  const uint64_t free = backup.freeSpace ? backup.freeSpace(folder) : LFile::GetDriveFreeSpace(folder);
  if (needed >= free) {
    process.SetError("You do not have enough free space on the selected drive to backup this project.");
    return kLProcessFailed;
  }
  if (process.IsToStop())
    return kLProcessStopped;

  // One copy for each file, in the order the clips name them; a step each, one before them
  // and one for the project file.
  const double step = 1.0 / double(files.size() + 2);
  double progress = step;
  process.SetProgress(progress);
  std::map<std::string, std::string> copies;
  // The project file is written last, so its name is reserved now, before a media file can take
  // it.
  std::set<std::string> taken = {backup.name + ".qmj"};
  std::string failures;
  for (const BackupFile& file : files) {
    // A stop here leaves the copies made so far in the folder; the clips have not been changed
    // yet.
    if (process.IsToStop())
      return kLProcessStopped;
    process.SetStatusF(0, "Backing up: %s", file.clip->GetName());
    LFilePathBuffer fileName;
    const std::string name = LFile::_GetFileFromPath(fileName, file.source.c_str())
                                 ? FreeName(backup.folder, fileName, taken) : std::string();
    const std::string copy = name.empty() ? std::string() : Join(backup.folder, name);
    if (!copy.empty() && LFile::CopyFile(file.source.c_str(), copy.c_str())) {
      ++backup.copied;
      copies.emplace(file.source, copy);
    } else {
      // The file gets no entry in copies, so its clips keep their original path in the backup's
      // project file.
      backup.failed.push_back(file.source);
      failures += (failures.empty() ? "" : "\n") + std::string("Failed to backing up file: ") + file.source;
    }
    progress += step;
    process.SetProgress(progress);
  }
  if (!failures.empty())
    process.SetError(failures.c_str());

  process.SetProgress(1.0 - step);
  process.SetStatus("Backing up project file.", 0);
  // The copy's clips name the copies while it is written, and their own files after.
  std::vector<std::pair<QMClipFile*, std::string>> moved;
  // Linked sounds are not skipped here as they were above: one that shares its video's path finds
  // the same copy and is moved with it.
  for (QMClip& clip : data->clips) {
    if (!clip.IsClipFile())
      continue;
    auto& file = static_cast<QMClipFile&>(clip);
    auto known = copies.find(file.GetFilePath());
    if (known == copies.end())
      continue;
    // The old path is stored before it is overwritten, as it is needed to set the clip back.
    moved.emplace_back(&file, file.GetFilePath());
    file.SetFilePath(known->second.c_str());
  }
  backup.project.SetProjectFilePath(target.c_str());
  backup.project.SetProjectName(target.c_str());
  LStringLongTemplate<char> text;
  backup.project.SaveToString(text, true, false);
  const bool written = LSaveFileAtomically(target.c_str(), text.GetString(), text.GetLength());
  // Done before the write's result is looked at, so the clips get their own files back after a
  // failed write too.
  for (auto& [file, path] : moved)
    file->SetFilePath(path.c_str());
  if (!written) {
    process.SetError("Project file failed being written.");
    return kLProcessFailed;
  }
  backup.projectPath = target;
  process.SetProgress(1.0);
  process.SetStatus("Completed backing up.", 0);
  // With some copies failed, the project file exists and projectPath is set, yet the result is
  // still a failure.
  return backup.failed.empty() ? kLProcessCompleted : kLProcessFailed;
}
