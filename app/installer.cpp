/*
 * Decides at each start whether this user still needs an install and, if so, copies the bundled
 * files and updates the stored settings. The decision compares the stored version and install date
 * with the running program; the install then writes both anew, which makes the next start skip it.
 * Copying is recursive and goes on past single failures. The settings store carries the state from
 * one start to the next, and a flag in memory tells the rest of the process that an install ran.
 */
#include "app/installer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "llib/unix/resources_folder.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/usage_statistics.h"
#include "llib/unix/xml_settings_file.h"

namespace {

// Clearing these bits turns 0777 into 0755 and 0666 into 0644.
constexpr mode_t kNotForOthers = S_IWGRP | S_IWOTH;

struct OverwriteRow {
  const char* name;
  int kind;
  bool overwrite;
};

constexpr OverwriteRow kOverwriteRows[] = {
    {"index.bdmv", 0, true},         {"MovieObject.bdmv", 0, true}, {"00000.jar", 0, true},
    {"00000.bdjo", 0, true},         {"id.bdmv", 0, true},          {"app.discroot.crt", 0, true},
    {"dvb.fontindex", 0, true},      {"none.png", 0, true},         {"template_a.png", 0, true},
    {"template_b.png", 0, true},     {"gradient_icon.png", 0, true}, {"template.xml", 0, true},
    {"gradient_button.png", 0, true}, {"gradient.jpg", 0, true},    {"button1.png", 0, true},
    {"no_menu_icon.png", 0, true},   {"no_menu.png", 0, true},
};

long long StoredNumber(const char* key, long long fallback) {
  char text[260];
  LUserSettingGetString("Settings", key, "", text);
  if (text[0] == '\0')
    return fallback;
  // Text without a leading number gives the fallback, as a missing key does; "12abc" gives 12.
  char* end = nullptr;
  long long value = strtoll(text, &end, 10);
  return end != text ? value : fallback;
}

void StoreNumber(const char* key, long long value) {
  char text[32];
  snprintf(text, sizeof text, "%lld", value);
  LUserSettingSetString("Settings", key, text);
}

void DropWriteForOthers(const char* path) {
  struct stat info;
  // Links are left alone because chmod would follow them and change the target, which may lie
  // outside the copied tree.
  if (lstat(path, &info) == 0 && !S_ISLNK(info.st_mode) && (info.st_mode & kNotForOthers) != 0)
    chmod(path, info.st_mode & 07777 & ~kNotForOthers);
}

// The executable's change time: a newer program than the install is installed again.
long long ProgramTime() {
  char path[4096];
  // readlink writes no terminator, hence the byte held back for it. Any failure here ends in 0, a
  // time that makes no install date look outdated.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0)
    return 0;
  path[n] = '\0';
  struct stat info;
  return stat(path, &info) == 0 ? static_cast<long long>(info.st_mtime) : 0;
}

}  // namespace

bool LInstallIsNormalOverwrite(const char* name) {
  if (name == nullptr || *name == '\0')
    return false;
  for (const OverwriteRow& row : kOverwriteRows) {
    // The comparison is exact and takes a bare file name, so another case or a leading folder
    // doesn't match.
    if (row.kind == 0 && strcmp(row.name, name) == 0)
      return row.overwrite;
  }
  return false;
}

void LInstallCopyFolderFiles(const char* root, const char* source, const char* destination) {
  if (!LFile::IsFolder(source))
    return;
  if (!LFile::IsFolder(destination) && !LFile::CreateFolderTree(destination))
    return;
  LFile::FolderIteratorAllFiles entries;
  if (!entries.Open(source))
    return;
  do {
    const char* name = entries.GetName();
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
      continue;
    LFilePathBuffer from, to;
    if (!entries.GetPath(from) || !LFile::_MakeFilePath(to, destination, name))
      continue;
    // A link to a folder is not entered, so a link pointing back up the tree can't make the
    // recursion endless.
    if (entries.IsFolder() && !entries.IsLink()) {
      if (!LFile::IsFolder(to))
        mkdir(to, 0755);
      LInstallCopyFolderFiles(root, from, to);
      // This also covers a destination folder that was there before, whose mode the mkdir above
      // didn't set.
      DropWriteForOthers(to);
      continue;
    }
    // Files already in the shared folder stay as they are, with any changes the user made, unless
    // their name is in the table.
    if (LFile::TestFileExists(to) && !LInstallIsNormalOverwrite(name))
      continue;
    if (LFile::CopyFile(from, to))
      DropWriteForOthers(to);
  } while (entries.Next());
}

void LInstallerGetRefFromBundleRefTxt(char* out, size_t size) {
  if (size == 0)
    return;
  // Emptied first, so that every early return below leaves a valid string.
  out[0] = '\0';
  LFilePathBuffer resources, path;
  if (!LGuiGetResourcesFolder(resources) || !LFile::_MakeFilePath(path, resources, "ref.txt"))
    return;
  FILE* file = fopen(path, "rb");
  if (file == nullptr)
    return;
  char line[260];
  if (fgets(line, sizeof line, file) != nullptr) {
    line[strcspn(line, "\r\n")] = '\0';
    snprintf(out, size, "%s", line);
  }
  fclose(file);
}

LInstaller::LInstaller(const char* userName) {
  snprintf(userName_, sizeof userName_, "%s", userName != nullptr ? userName : "");
  // An empty path marks the shared folder as unavailable; the file copy is then skipped while the
  // settings are still written.
  if (!LFile::GetSharedDataFolderApp(sharedFolder_))
    sharedFolder_[0] = '\0';
}

void LInstaller::RunInstaller() {
  // The version keys come last: a run that ends during the copying leaves them unchanged, and the
  // next start tries again.
  _InstallCommon();
  LUnixInstallCommon();
}

void LInstaller::_InstallCommon() {
  SetRefString();
  _InstallFilesFromBundleInstallFolder();
}

void LInstaller::SetRefString() {
  char ref[260];
  LInstallerGetRefFromBundleRefTxt(ref, sizeof ref);
  LUserSettingSetString("Software", "Ref", ref);
  LSharedSettingSetString("Software", "Ref", ref);
}

void LInstaller::_InstallFilesFromBundleInstallFolder() {
  LFilePathBuffer resources, source;
  if (sharedFolder_[0] == '\0' || !LGuiGetResourcesFolder(resources) || !LFile::_MakeFilePath(source, resources, "install"))
    return;
  if (LFile::IsFolder(source))
    LInstallCopyFolderFiles(source, source, sharedFolder_);
}

void LUnixInstallCommon() {
  LInstallCommon();
  char current[260];
  // Read before the key is overwritten below, or the version that ran before would be lost.
  LUserSettingGetString("Settings", "CurrentVersion", "", current);
  // The product's first-install step (default folders, presets, caches) joins here.
  long long now = static_cast<long long>(time(nullptr));
  StoreNumber("InstallDate", now);
  // 0 stands for a date never stored, so later installs keep the first one.
  if (StoredNumber("InstallDateFirst", 0) == 0)
    StoreNumber("InstallDateFirst", now);
  if (current[0] != '\0' && strcmp(current, kLInstallerVersion) != 0)
    LUserSettingSetString("Settings", "PreviousVersion", current);
  LUserSettingSetString("Settings", "CurrentVersion", kLInstallerVersion);
}

bool LUnixInstallShouldInstall() {
  // -1 covers a missing, empty or unreadable date.
  long long installed = StoredNumber("InstallDate", -1);
  if (installed == -1)
    return true;
  char current[260];
  LUserSettingGetString("Settings", "CurrentVersion", "", current);
  if (strcmp(current, kLInstallerVersion) != 0)
    return true;
  // A program file changed at 1500 over an install dated 1000 is installed again, even under the
  // same version text.
  return installed < ProgramTime();
}

namespace {
bool installedThisStart = false;
}

bool LInstallerRanThisStart() { return installedThisStart; }

bool LInstallerMain(int argc, char** argv) {
  installedThisStart = true;
  const char* userName = "";
  if (argc > 3 && strcmp(argv[2], "-username") == 0)
    userName = argv[3];
  // Declared ahead of the installer, the batch spans all the settings written during the run and
  // ends after it.
  LSettingsWriteBatch batch;
  LInstaller installer(userName);
  installer.RunInstaller();
  return true;
}

void LInstallerInstallIfRequired(int argc, char** argv) {
  if (LUnixInstallShouldInstall())
    LInstallerMain(argc, argv);
}
