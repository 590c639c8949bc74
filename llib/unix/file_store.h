// Record stores kept as folders of small files: a store is a root folder, a list one
// folder in it, and a record one file "<URL-encoded name>.dat" in the list's folder
// holding the record's text form. Loads take a shared lock and saves an exclusive one
// (each waited for up to 10 s), so windows and processes may share a list; a save
// merges with the file's current content under its lock.
#pragma once

#include "llib/gen/record.h"
#include "llib/unix/file.h"

// The root folder of a store.
class LFileStoreDataStore {
public:
  LFileStoreDataStore() { folder_[0] = 0; }
  explicit LFileStoreDataStore(const char* folder) { SetFolder(folder); }
  virtual ~LFileStoreDataStore() = default;

  void SetFolder(const char* folder);
  const char* GetFolder() const { return folder_; }

  // The record's file in a list's folder: the name URL-encoded (cut at 259) and ".dat".
  static bool MakeDataFilePath(LFilePathBuffer& destination, const char* folder, const char* recordName);

private:
  LFilePathBuffer folder_;
};

// A store in the program's data folder.
class LFileStoreDataStoreAppFolder : public LFileStoreDataStore {
public:
  LFileStoreDataStoreAppFolder() { SetDefaultFolder(); }
  void SetDefaultFolder();
};

class LFileStoreListBase {
public:
  static constexpr unsigned kLockWaitMs = 10000;

  // The store's folder joined with the list's name, created when missing.
  LFileStoreListBase(const LFileStoreDataStore& store, const char* listName);
  virtual ~LFileStoreListBase() = default;
  LFileStoreListBase(const LFileStoreListBase&) = delete;
  LFileStoreListBase& operator=(const LFileStoreListBase&) = delete;

  const char* GetFolder() const { return folder_; }

  // The record's fields from its file (the old fields dropped); false when the file
  // cannot be opened.
  bool Load(const char* recordName, LRecord& record);
  // Invalidates the record, loads it and binds it to this list; false, with the record
  // left unbound, when there is no such file.
  bool Open(LRecord& record, const char* recordName);
  // The same, but the record is bound and named in any case (a new record is created by
  // its first save); its stored name is set only when the load worked.
  void OpenAlways(LRecord& record, const char* recordName);
  // Writes the record, renaming its file first when its name changed; a record without
  // a name gets the first free number. False when nothing could be written.
  bool Save(LRecord& record);

private:
  bool SaveNamed(LRecord& record, const char* name);
  bool SaveNumbered(LRecord& record);

  LFilePathBuffer folder_;
};

// The binding of a record to a list: saving it is the list's Save.
template <class List>
class LDataStoreRecordStore : public LRecordStore {
public:
  explicit LDataStoreRecordStore(List& list) : list_(list) {}
  bool Save(LRecord& record) override { return list_.Save(record); }

private:
  List& list_;
};

// A list of records of one type in a store.
template <class Store, class Record>
class LDataStoreList : public LFileStoreListBase {
public:
  LDataStoreList(const Store& store, const char* listName) : LFileStoreListBase(store, listName) {}
  bool Open(Record& record, const char* recordName) { return LFileStoreListBase::Open(record, recordName); }
  void OpenAlways(Record& record, const char* recordName) { LFileStoreListBase::OpenAlways(record, recordName); }
};
