// LRecentFileList: the projects opened last, behind "Recent Projects". The list lives only
// in the settings store ("RecentFileList"/"File0" to "File9", File0 the most recent, each a
// full path or empty); its submenu is built again after every change. Paths are kept whole.
#pragma once

#include <memory>
#include <string>
#include <vector>

class LMainWindow;
class LPopupMenu;

class LRecentFileList {
public:
  static constexpr int kEntries = 10;
  static constexpr int kFirstCommand = 9050;
  static constexpr int kNoneCommand = 9060;
  static constexpr int kMenuCommand = 9049;
  static constexpr const char* kSection = "RecentFileList";

  LRecentFileList();
  ~LRecentFileList();

  void RecentFileListInit(LMainWindow& window);
  // For i from 0 to 9 a set entry becomes item 9050 + i; with none, the disabled 9060.
  void RecentFileListPopulate(LPopupMenu& menu) const;
  // With a window bound: the submenu of 9049 built again.
  void RecentFileListLoad();
  // At the top; the path that is at the top already changes nothing, not even the menu.
  void RecentFileListAdd(const char* path);
  // The owner opens entry index (0 to 9), which then moves to the top; one that does not
  // open stays where it is.
  void EvRecentFileOpen(int index);

  // The ten entries as stored, "" where none.
  static std::vector<std::string> Entries();

private:
  LMainWindow* window_ = nullptr;
  std::unique_ptr<LPopupMenu> menu_;
};
