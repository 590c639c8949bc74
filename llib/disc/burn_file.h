// The file tree of a data disc: folders and files, each with the path of its source on
// this computer (the on-disc name is the path's last part), its size and time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LAbstractBurnFile {
public:
  // flags: 0 (kept for callers that pass it).
  LAbstractBurnFile(const char* path, bool folder, LAbstractBurnFile* parent, uint64_t size, long time, int flags = 0);
  LAbstractBurnFile(const LAbstractBurnFile&) = delete;
  LAbstractBurnFile& operator=(const LAbstractBurnFile&) = delete;

  // Takes the file into this folder; returns it, or null when this is no folder.
  LAbstractBurnFile* AddSubFile(std::unique_ptr<LAbstractBurnFile> file);

  const std::string& GetPath() const { return path_; }
  // The name on the disc: the path's last part (a path ending in "/" is trimmed first).
  const std::string& GetName() const { return name_; }
  bool IsFolder() const { return folder_; }
  LAbstractBurnFile* GetParent() const { return parent_; }
  uint64_t GetSize() const { return size_; }
  long GetTime() const { return time_; }
  const std::vector<std::unique_ptr<LAbstractBurnFile>>& GetSubFiles() const { return children_; }
  // Every file's size below this folder, folders counting nothing.
  uint64_t GetTotalSize() const;

private:
  std::string path_;
  std::string name_;
  bool folder_;
  LAbstractBurnFile* parent_;
  uint64_t size_;
  long time_;
  std::vector<std::unique_ptr<LAbstractBurnFile>> children_;
};

class LAbstractFileSystem {
public:
  explicit LAbstractFileSystem(const char* volumeLabel);

  const std::string& GetVolumeLabel() const { return label_; }
  LAbstractBurnFile& GetRoot() { return root_; }
  const LAbstractBurnFile& GetRoot() const { return root_; }

private:
  std::string label_;
  LAbstractBurnFile root_;
};

// Adds the content of the folder on this computer to the tree's folder: files and folders
// with their sizes and modification times; links and special files are left out. False
// when the folder cannot be listed.
bool LBurnFileAddFolderContent(LAbstractBurnFile& into, const char* folder);
