// The installer: what a new version does once per user before its first start (and what
// "qumara -installer" does alone): the maker's reference from "resources/ref.txt" kept as a
// setting, the files of "resources/install" copied into the program's shared data folder,
// and the version keys of "Settings" brought up to date.
#pragma once

#include "llib/unix/file.h"

inline constexpr const char* kLInstallerVersion = "4.21";

// Copies source's tree into destination (made with its parents when missing): folders
// 0755, files by system calls, none writable by group or others (the folder is the
// user's own), names taken as they stand. An existing file is only replaced when
// LInstallIsNormalOverwrite accepts its name. Failures of single copies are passed over.
void LInstallCopyFolderFiles(const char* root, const char* source, const char* destination);
// The files that disc authoring copies from the shared folder: always the newest.
bool LInstallIsNormalOverwrite(const char* name);

// The first line of "ref.txt" of the resources folder (at most 259 bytes); empty when the
// file is missing.
void LInstallerGetRefFromBundleRefTxt(char* out, size_t size);

class LInstaller {
public:
  explicit LInstaller(const char* userName);
  void RunInstaller();

private:
  void _InstallCommon();
  void _InstallFilesFromBundleInstallFolder();
  void SetRefString();

  char userName_[260] = {};
  LFilePathBuffer sharedFolder_ = {};
};

// The version keys: "InstallDate" now, "InstallDateFirst" once, "PreviousVersion" when
// another version ran before, "CurrentVersion".
void LUnixInstallCommon();
// True when this version has not been installed for this user yet, or the program is
// newer than the install.
bool LUnixInstallShouldInstall();
// Always true.
bool LInstallerMain(int argc, char** argv);
void LInstallerInstallIfRequired(int argc, char** argv);
// The installer ran in this process: the main window then makes the first run's set-up.
bool LInstallerRanThisStart();
