// The Disk page of the preferences: the folders new media is saved to, and the render
// cache: its folder (moved only at the next start), its size limit, clearing on exit, the
// low-disk-space warning, and clearing the unused cache files at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "llib/gui/decimal_input_control.h"
#include "ui/settings_page.h"

class QMCacheManager;
class QMProject;

class QMSettingsPageDisk : public QMSettingsPage {
public:
  enum : int {
    kMediaGroup = 17601,
    kCacheGroup = 17638,
    kCacheFolderLabel = 17641,
    kCacheFolder = 17643,
    kCacheBrowse = 17644,
    kLimitCache = 17646,
    kLimitCacheSize = 17647,
    kLimitCacheSizeText = 17648,
    kRemoveOnExit = 17651,
    kClearCache = 17652,
    kWarnLowSpace = 17654,
    kLowSpace = 17655,
    kLowSpaceText = 17656,
  };
  // The row's input; its browse button is one more and its label two less.
  static constexpr int kMediaInputs[6] = {17606, 17612, 17618, 17624, 17630, 17636};

  // Either may be null: then "Clear Unused Cache Files" is disabled.
  QMSettingsPageDisk(QMCacheManager* cache, const QMProject* project) : cache_(cache), project_(project) {}

  const LDialog::OpenGenData& Layout() const override;
  const char* TabTitle() const override { return "Disk"; }
  const char* HelpTopic() const override { return "qmsettingspagedisk"; }
  void InitDialog() override;
  void Command(int command, int notification) override;
  void EnableControls() override;
  // Makes missing media folders, asks about the cache folder and makes it; stores nothing.
  bool Validate() override;
  void Store() override;

  // "Settings"/"DefaultCacheFolder", the temporary folder when none is stored.
  static void GetCacheFolderPath(std::string& out);
  // Refuses, with the bubble at the cache folder, a folder whose drive is full.
  bool IsCacheFolderDriveFull(const char* folder);
  bool AreAllMediaFoldersWritable();
  void CmMediaBrowseButtons(int button);
  void CmCacheBrowse();
  void CmClearCache();

  // What the page asks of the system; tests put theirs.
  std::function<uint64_t(const char*)> freeSpace;
  std::string mountTable = "/proc/self/mounts";

private:
  // The cache folder the text of the input comes to after the questions; false to stay.
  bool ResolveCacheFolder(std::string& out);

  QMCacheManager* cache_;
  const QMProject* project_;
  LDecimalInputControl limit_;
  LDecimalInputControl lowSpace_;
  // The answer to the question about a folder, kept for a second check of the same text.
  std::string askedFor_, answered_;
  std::string newCacheFolder_;
};
