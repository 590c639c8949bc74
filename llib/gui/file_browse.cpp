/*
 * Runs the file panels and copies what was chosen into the caller's fixed-size buffers. Each
 * browse method builds its settings with Options and hands them to Run, which shows the panel and
 * checks the chosen paths with AllFit. The caller's buffers are written only after Run returns
 * true, which is what keeps them unchanged on Cancel or refusal. The remembered folder is then
 * updated where the method has one, and the paths go to the bookmark manager.
 */
#include "llib/gui/file_browse.h"

#include <cstring>

#include "llib/gui/alert.h"
#include "llib/gui/file_types.h"
#include "llib/sys/sandbox_bookmarks.h"
#include "llib/unix/user_special_folder.h"

namespace ui = platform::ui;

namespace {

// The strict comparison leaves room for the terminating zero: a buffer of N bytes takes a path of
// at most N - 1.
bool Fits(const std::string& path) { return !path.empty() && path.size() < sizeof(LFilePathBuffer); }

// Checks no length itself, so the path must have passed Fits; the + 1 copies the terminating zero.
void Copy(LFilePathBuffer& out, const std::string& path) { std::memcpy(out, path.c_str(), path.size() + 1); }

// Paths are never cut: one that does not fit is refused and said so.
bool AllFit(LWindow* window, const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (Fits(path)) continue;
    LAlert::DisplayOkError(window != nullptr ? window->GetWindowRef() : nullptr,
                           "The path of the chosen file is too long.", "The file cannot be used.");
    return false;
  }
  // An empty list counts as failure, so callers may use chosen.front() once Run has returned true.
  return !paths.empty();
}

ui::FilePanelOptions Options(ui::FilePanelKind kind, const char* title, const char* folder,
                             const char* filter = nullptr, const int* filterIndex = nullptr) {
  ui::FilePanelOptions options;
  options.kind = kind;
  options.title = title != nullptr ? title : "";
  options.folder = folder != nullptr ? folder : "";
  options.filters = ParseFileFilters(filter);
  // Zero, a negative index and a null pointer leave the default selection. The index is read here
  // and not written back.
  if (filterIndex != nullptr && *filterIndex > 0) options.selectedFilter = size_t(*filterIndex);
  return options;
}

bool Run(LWindow* window, const ui::FilePanelOptions& options, std::vector<std::string>& chosen) {
  LFilePanelModal panel(options);
  if (panel.Open(window) != 1) return false;
  // Filled before the check, so chosen may hold refused paths when Run returns false; use it only
  // on true.
  chosen = panel.GetChosenPaths();
  return AllFit(window, chosen);
}

}  // namespace

bool LFileBrowse::BrowseMultiplePaths::Iterator::GetFilePath(LFilePathBuffer& out) const {
  // Emptied first, so a false return leaves an empty string. The iterator points into its holder,
  // which must outlive it and not be refilled meanwhile.
  out[0] = 0;
  if (!IsValid() || list_ == nullptr) return false;
  Copy(out, (*list_)[size_t(index_)]);
  return true;
}

bool LFileBrowse::BrowseFolder(LWindow* window, LFilePathBuffer& path, const char* title, LBrowseFolderFlags flags,
                               const char*) {
  LFilePathBuffer start;
  // start is filled only when path is empty, and is read only then. If the Desktop cannot be
  // found, the panel gets an empty folder.
  if (path[0] == 0 && !LGetUserSpecialFolder(kLFolderDesktop, start)) start[0] = 0;
  ui::FilePanelOptions options = Options(ui::FilePanelKind::kOpenFolder, title, path[0] != 0 ? path : start);
  options.canCreateFolders = flags.allowCreatingFolders;
  std::vector<std::string> chosen;
  if (!Run(window, options, chosen)) return false;
  Copy(path, chosen.front());
  LSandboxBookmarkManager::AddFilePath(path, true, false, nullptr);
  return true;
}

bool LFileBrowse::BrowseReadFilePath(LWindow* window, LFilePathBuffer& result, const char* title,
                                     LFilePathBuffer& folder, const char* filter, const char*, const char*,
                                     int* filterIndex) {
  ui::FilePanelOptions options = Options(ui::FilePanelKind::kOpenFile, title, folder, filter, filterIndex);
  std::vector<std::string> chosen;
  if (!Run(window, options, chosen)) return false;
  Copy(result, chosen.front());
  LFile::_GetFolderFromPath(folder, result);
  LSandboxBookmarkManager::AddFilePath(result, false, false, nullptr);
  return true;
}

bool LFileBrowse::BrowseMultipleReadFiles(LWindow* window, BrowseMultiplePaths& paths, const char* title,
                                          LFilePathBuffer& folder, const char* filter, const char*, const char*,
                                          int* filterIndex) {
  ui::FilePanelOptions options = Options(ui::FilePanelKind::kOpenFiles, title, folder, filter, filterIndex);
  std::vector<std::string> chosen;
  if (!Run(window, options, chosen)) return false;
  paths.paths_ = chosen;
  // The remembered folder comes from the first file, while the loop below registers every file.
  LFile::_GetFolderFromPath(folder, chosen.front().c_str());
  for (const std::string& path : chosen) LSandboxBookmarkManager::AddFilePath(path.c_str(), false, false, nullptr);
  return true;
}

bool LFileBrowse::BrowseSaveFilePathOverwrite(LWindow* window, LFilePathBuffer& result, const char* title,
                                              LFilePathBuffer& folder, const char* filter,
                                              const char* defaultExtension, int&) {
  ui::FilePanelOptions options = Options(ui::FilePanelKind::kSave, title, folder, filter);
  options.fileName = result;
  options.defaultType = defaultExtension != nullptr ? defaultExtension : "";
  options.allowsOtherTypes = false;
  std::vector<std::string> chosen;
  if (!Run(window, options, chosen)) return false;
  // The folder goes into a local buffer first, so a failed check returns with both result and
  // folder untouched.
  LFilePathBuffer chosenFolder;
  if (!LFile::_GetFolderFromPath(chosenFolder, chosen.front().c_str()) || !LFile::IsFolder(chosenFolder))
    return false;
  Copy(result, chosen.front());
  std::memcpy(folder, chosenFolder, sizeof chosenFolder);
  LSandboxBookmarkManager::AddFilePath(result, true, false, nullptr);
  return true;
}
