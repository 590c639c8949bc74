// Zip archives (components, templates) are unpacked by the system's unzip tool, started
// with an argument vector and never through a shell. Before it runs, the archive's
// directory is read here and checked against the tool's own listing: an archive with an
// absolute entry, a ".." component or a symbolic link that could point outside the
// destination is refused, so nothing it holds can land outside that folder.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/unix/file.h"

class LZipFile {
public:
  static constexpr const char* kUnzipTool = "/usr/bin/unzip";

  // Keeps the archive's path and its folder; flag is kept for the callers.
  LZipFile(const char* archivePath, bool flag = false);
  // Nothing of the archive is kept between calls, so there is nothing to reset.
  void Clear() {}

  // One member (a pattern of the tool), or every entry when member is null or empty,
  // into the destination folder (made when missing); existing files are overwritten.
  // True when the archive passed the check and the tool exited with status 0.
  static bool Extract(const char* archivePath, const char* destinationFolder, const char* member);
  bool ExtractAllFiles(const char* destinationFolder) const { return Extract(path_, destinationFolder, nullptr); }

  // True when every entry would stay inside the destination: names neither absolute
  // nor holding a ".." component (either separator), and every symbolic link a stored,
  // relative target without "..". The tool's listing must name the same entries.
  static bool IsSafeToExtract(const char* archivePath);

  const char* GetPath() const { return path_; }
  const char* GetFolder() const { return folder_; }
  bool GetFlag() const { return flag_; }

private:
  LFilePathBuffer path_;
  LFilePathBuffer folder_;
  bool flag_;
};

bool LZipFileExtract(const char* archivePath, const char* member, const char* destinationFolder);
bool LZipFileExtractAllFiles(const char* archivePath, const char* destinationFolder);

// A long extraction job: the whole archive into the folder.
struct LProcessZipFileExtractAll {
  LFilePathBuffer archivePath;
  LFilePathBuffer destinationFolder;
};

// Shows the archive's file name, extracts it; 0 on success, else 2 with the error
// "File could not be extracted from Zip file: " and the quoted path. Not cancellable
// while the tool runs.
LProcessResult Process(LProcessInterface& progress, LProcessZipFileExtractAll& data);
