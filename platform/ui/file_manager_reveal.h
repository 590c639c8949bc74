// Showing a file to the user in the desktop's file manager: the freedesktop FileManager1
// ShowItems call on the session bus selects it in a file manager window; where no file
// manager answers (no bus, no such service, an error reply) the folder that holds it is
// opened with the desktop's default application instead. No shell ever runs. Main thread.
#pragma once

#include <functional>
#include <string>

namespace platform::ui {

// An absolute path; the answer comes later, so nothing is reported back.
void RevealInFileManager(const std::string& path);

namespace test {
// Stand-ins for the two ways out, for tests: the bus call gets the file address it would
// send and answers whether the file manager took it; the fallback gets the folder's
// address. Empty functions put the desktop's back.
void SetShowItemsCall(std::function<bool(const std::string& uri)> call);
void SetOpenFolderCall(std::function<void(const std::string& uri)> call);
}  // namespace test

}  // namespace platform::ui
