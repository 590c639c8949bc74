#include "llib/gui/reveal_in_file_manager.h"

#include <cstring>

#include "llib/unix/file.h"
#include "platform/ui/file_manager_reveal.h"

namespace {

// The first entry by name that is neither a folder nor a link; false when there is none.
bool FirstFileOf(const char* folder, LFilePathBuffer& out) {
  LFile::FolderIterator it;
  if (!it.Open(folder, "*")) return false;
  bool found = false;
  do {
    if (it.IsFolder() || it.IsLink()) continue;
    LFilePathBuffer path;
    if (!it.GetPath(path)) continue;
    if (!found || std::strcmp(path, out) < 0) {
      std::memcpy(out, path, sizeof out);
      found = true;
    }
  } while (it.Next());
  return found;
}

}  // namespace

void LRevealInFinder(const char* path) {
  if (path == nullptr || path[0] == 0) return;
  LFilePathBuffer first;
  if (LFile::IsFolder(path) && FirstFileOf(path, first)) {
    platform::ui::RevealInFileManager(first);
    return;
  }
  platform::ui::RevealInFileManager(path);
}
