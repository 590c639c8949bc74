/*
 * Keeps records as small text files, one folder to a list. A load waits for the file's lock, reads
 * the file whole and hands its text to the record. A save first settles which file it writes: that
 * of the record's name, that of the stored name when a rename is refused, or the first free
 * number. Except for a new numbered file, it then reads that file under the lock, merges it into
 * the record and writes the result over it. The stored name ties these steps together: it tells
 * which file the record already has, and is empty until a load or a save gives it one.
 */
#include "llib/unix/file_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "llib/gen/formatter.h"
#include "llib/gen/text_encoders.h"
#include "llib/gen/utf8_text.h"
#include "llib/unix/open_file.h"

namespace {

// The whole content of an open file as text; a file of 4 GiB or more reads as empty.
bool ReadAll(LFileRef& file, LStringLongTemplate<char>& text) {
  uint64_t size = file.GetFileSizeBytes64();
  // The buffer needs one byte more for the closing zero and its length must fit 32 bits. The
  // largest size read is 0xFFFFFFFE; 0xFFFFFFFF + 1 would wrap to 0.
  if (size >= 0xFFFFFFFFull) size = 0;
  LStringLongTemplate<char> content(static_cast<uint32_t>(size + 1));
  if (!file.Seek64(0)) return false;
  size_t got = size ? file.Read(content.GetBuffer(), size_t(size)) : 0;
  // The zero goes after the bytes that arrived, not at size, so a short read does not bring unread
  // buffer content into the text.
  content.GetBuffer()[got] = 0;
  content.UpdateLength();
  text.Assign(content);
  return got == size;
}

}  // namespace

void LFileStoreDataStore::SetFolder(const char* folder) {
  // An empty folder_ marks a store without a place. The list constructor tests for it and leaves
  // its own folder empty too, which makes Load and Save return false.
  if (!LFile::MakeFilePath(folder_, "", folder ? folder : "")) folder_[0] = 0;
}

bool LFileStoreDataStore::MakeDataFilePath(LFilePathBuffer& destination, const char* folder, const char* recordName) {
  char encoded[260];
  // Encoding keeps a slash in a name from leading into another folder: "My preset/1" becomes
  // "My%20preset%2F1.dat".
  LURIEncode(encoded, recordName);
  return LFile::MakeFilePath(destination, folder, encoded, ".dat");
}

void LFileStoreDataStoreAppFolder::SetDefaultFolder() {
  LFilePathBuffer folder;
  SetFolder(LFile::GetUserDataFolderApp(folder) ? folder : "");
}

LFileStoreListBase::LFileStoreListBase(const LFileStoreDataStore& store, const char* listName) {
  if (!store.GetFolder()[0] || !LFile::MakeFilePath(folder_, store.GetFolder(), listName ? listName : "")) {
    folder_[0] = 0;
    return;
  }
  if (!LFile::IsFolder(folder_)) LFile::CreateFolderTree(folder_);
}

bool LFileStoreListBase::Load(const char* recordName, LRecord& record) {
  LFilePathBuffer path;
  if (!folder_[0] || !LFileStoreDataStore::MakeDataFilePath(path, folder_, recordName)) return false;
  LReadFile file(path, kLockWaitMs);
  if (!file.IsOpen()) return false;
  LStringLongTemplate<char> text;
  ReadAll(file, text);
  record.LoadText(text.GetString());
  return true;
}

bool LFileStoreListBase::Open(LRecord& record, const char* recordName) {
  record.Invalidate();
  if (!Load(recordName, record)) return false;
  record.SetName(recordName);
  record.SetStoredName(recordName);
  // The binding holds a reference to this list, so the list must outlive the records bound to it.
  // It comes last, so that a failed load leaves the record unbound.
  record.Bind(new LDataStoreRecordStore<LFileStoreListBase>(*this));
  return true;
}

void LFileStoreListBase::OpenAlways(LRecord& record, const char* recordName) {
  record.Invalidate();
  // An empty stored name tells Save that there is no earlier file to rename.
  if (Load(recordName, record)) record.SetStoredName(recordName);
  record.SetName(recordName);
  record.Bind(new LDataStoreRecordStore<LFileStoreListBase>(*this));
}

bool LFileStoreListBase::Save(LRecord& record) {
  if (!folder_[0]) return false;
  const char* name = record.GetName();
  const char* stored = record.GetStoredName();
  if (!name[0]) return SaveNumbered(record);
  // With stored "old" and name "new", old.dat becomes new.dat and is then written. If that is
  // refused, the save goes to old.dat and the two names stay different, so the next save tries the
  // rename again.
  if (stored[0] && std::strcmp(stored, name) != 0) {
    LFilePathBuffer from, to;
    // No other record's file is replaced: a taken name keeps the old one this time.
    if (LFileStoreDataStore::MakeDataFilePath(from, folder_, stored) &&
        LFileStoreDataStore::MakeDataFilePath(to, folder_, name) && LFile::RenameFile(from, to)) {
      record.SetStoredName(name);
    } else {
      char kept[260];
      LUTF8CopyCut(kept, stored, 259);
      return SaveNamed(record, kept);
    }
  }
  return SaveNamed(record, name);
}

bool LFileStoreListBase::SaveNamed(LRecord& record, const char* name) {
  LFilePathBuffer path;
  if (!LFileStoreDataStore::MakeDataFilePath(path, folder_, name)) return false;
  // Created when missing, kept otherwise, and read back under the lock before writing.
  LReadWriteFile file(path, kLockWaitMs);
  if (!file.IsOpen()) return false;
  LStringLongTemplate<char> current;
  ReadAll(file, current);
  // The merge comes before BuildText so that the text holds other writers' changes too, and before
  // ClearFieldChanges, while the record still knows which fields are its own changes.
  record.MergeText(current.GetString());
  if (!record.GetStoredName()[0]) record.SetStoredName(name);
  LStringLongTemplate<char> text;
  record.BuildText(text);
  record.ClearFieldChanges();
  // ReadAll left the position at the end, hence the seek. Truncate cuts where the write stopped:
  // without it "a=1" written over "a=0&b=0" would leave "a=1&b=0".
  return file.Seek64(0) && file.Write(text.GetString(), text.GetLength()) == text.GetLength() &&
         file.Truncate() == 0;
}

// Tries 1 to 999999. OpenNew fails on an existing file, so finding a free number and taking it are
// one step. Digits need no encoding, so Load finds the same file by that name.
bool LFileStoreListBase::SaveNumbered(LRecord& record) {
  LWriteFile file;
  char number[16];
  for (int n = 1;; ++n) {
    if (n == 1000000) return false;
    tplsnprintf(number, sizeof number, "%d", n);
    LFilePathBuffer path;
    if (!LFile::MakeFilePath(path, folder_, number, ".dat")) return false;
    if (file.OpenNew(path)) break;
    // Only a taken number leads on to the next; another error would most likely meet every number,
    // so it ends the search.
    if (!LFile::IsErrorAlreadyExists()) return false;
  }
  record.SetName(number);
  record.SetStoredName(number);
  LStringLongTemplate<char> text;
  record.BuildText(text);
  record.ClearFieldChanges();
  return file.Write(text.GetString(), text.GetLength()) == text.GetLength();
}
