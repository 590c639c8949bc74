// Sectioned text files ("[section]" lines, then "name=value" lines, CR LF line ends)
// and the process-wide set that keeps them under a lock. A file object that changed
// saves itself when it goes.
#pragma once

#include <ctime>

#include "llib/gen/owning_list.h"
#include "llib/gen/string_long.h"
#include "llib/unix/file.h"
#include "llib/unix/lock_object.h"

class LDatFileNativeSection : public LListable {
public:
  struct Item : LListable {
    LStringLongTemplate<char> name, value;
  };

  explicit LDatFileNativeSection(const char* name) : name_(name) {}
  const char* GetName() const { return name_.GetString(); }
  const LList<Item>& GetItems() const { return items_; }
  // Replaces the item's value or adds the item at the end.
  void SetValue(const char* name, const char* value);
  // Null when there is no such item.
  const char* GetValue(const char* name) const;

private:
  LStringLongTemplate<char> name_;
  LList<Item> items_;
};

class LDatFileNativeFile : public LListable {
public:
  explicit LDatFileNativeFile(const char* path);
  ~LDatFileNativeFile();
  LDatFileNativeFile(const LDatFileNativeFile&) = delete;
  LDatFileNativeFile& operator=(const LDatFileNativeFile&) = delete;

  // Marks the file changed.
  void SetValue(const char* section, const char* name, const char* value);
  const char* GetValue(const char* section, const char* name) const;

  // Writes every section, waiting up to a second for the file's lock; the file is
  // replaced only when everything was written. Then the file's time and size are noted
  // and the file no longer counts as changed.
  bool Save();

  const char* GetPath() const { return path_; }
  bool IsDirty() const { return dirty_; }
  time_t GetModifiedTime() const { return modifiedTime_; }
  uint32_t GetSize() const { return size_; }

private:
  LDatFileNativeSection* FindSection(const char* name) const;

  LFilePathBuffer path_;
  LList<LDatFileNativeSection> sections_;
  bool dirty_ = false;
  time_t modifiedTime_ = 0;
  uint32_t size_ = 0;
};

// The files the process keeps open; one instance from program start.
class LDatFileNativeSystem {
public:
  static LDatFileNativeSystem& Instance();

  // Takes the file over.
  void Add(LDatFileNativeFile* file);
  // Saves every changed file.
  void SaveAll();
  bool IsEmpty();

private:
  LLockObject lock_;
  LList<LDatFileNativeFile> files_;
};
