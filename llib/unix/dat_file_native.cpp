/*
 * Holds sections of name and value pairs in memory and writes them out as one whole text file.
 * Setting a value finds or adds the section, then the item, and marks the file changed; the
 * destructor and SaveAll save only changed files. The constructor just builds the path, so an
 * object starts with no sections even when its file exists.
 */
#include "llib/unix/dat_file_native.h"

#include <cstring>

#include "llib/gen/formatter.h"
#include "llib/gen/utf8_text.h"
#include "llib/unix/atomic_file_writer.h"

void LDatFileNativeSection::SetValue(const char* name, const char* value) {
  for (Item& item : items_) {
    if (item.name.CompareTo(name) == 0) {
      // A null value is stored as an empty string, so a null from GetValue means only that the
      // item is missing.
      item.value = value ? value : "";
      return;
    }
  }
  auto* item = new Item;
  item->name = name ? name : "";
  item->value = value ? value : "";
  // Items keep the order in which they were first set, and Save writes them in that order.
  items_.AddBottom(item);
}

const char* LDatFileNativeSection::GetValue(const char* name) const {
  for (const Item& item : items_) {
    if (item.name.CompareTo(name) == 0) return item.value.GetString();
  }
  return nullptr;
}

LDatFileNativeFile::LDatFileNativeFile(const char* path) {
  // An empty path marks the failure, and Save refuses to run with it.
  if (!LFile::MakeFilePath(path_, "", path ? path : "")) path_[0] = 0;
}

LDatFileNativeFile::~LDatFileNativeFile() {
  if (dirty_) Save();
}

LDatFileNativeSection* LDatFileNativeFile::FindSection(const char* name) const {
  for (const LDatFileNativeSection& section : sections_) {
    if (!std::strcmp(section.GetName(), name)) return const_cast<LDatFileNativeSection*>(&section);
  }
  return nullptr;
}

void LDatFileNativeFile::SetValue(const char* section, const char* name, const char* value) {
  LDatFileNativeSection* found = FindSection(section ? section : "");
  if (!found) {
    found = new LDatFileNativeSection(section ? section : "");
    sections_.AddBottom(found);
  }
  found->SetValue(name, value);
  dirty_ = true;
}

const char* LDatFileNativeFile::GetValue(const char* section, const char* name) const {
  const LDatFileNativeSection* found = FindSection(section ? section : "");
  return found ? found->GetValue(name) : nullptr;
}

bool LDatFileNativeFile::Save() {
  LAtomicFileWriter file;
  // A save that fails here or at Commit leaves dirty_ as it was, so a later SaveAll or the
  // destructor tries again.
  if (!path_[0] || !file.Open(path_, LAtomicFileWriter::kModeDocument, 1000)) return false;
  LStringLongTemplate<char> text;
  char name[260], value[260];
  for (const LDatFileNativeSection& section : sections_) {
    LUTF8CopyCut(name, section.GetName(), 259);
    tsprintfappend(text, "[%s]\r\n", name);
    for (const LDatFileNativeSection::Item& item : section.GetItems()) {
      LUTF8CopyCut(name, item.name.GetString(), 259);
      // Cut to 259 bytes to leave room for the terminator: a value of 300 letters is written as
      // 259, while memory keeps all of it.
      LUTF8CopyCut(value, item.value.GetString(), 259);
      tsprintfappend(text, "%s=%s\r\n", name, value);
    }
    tsprintfappend(text, "\r\n");
  }
  file.Write(text.GetString(), text.GetLength());
  if (!file.Commit()) return false;
  modifiedTime_ = LFile::GetFileModifiedTime(path_);
  const uint64_t size = LFile::GetFileSizeBytes64(path_);
  // Sizes from 0xFFFFFFFF up are noted as 0.
  size_ = size >= 0xFFFFFFFFull ? 0 : static_cast<uint32_t>(size);
  dirty_ = false;
  return true;
}

LDatFileNativeSystem& LDatFileNativeSystem::Instance() {
  static LDatFileNativeSystem system;
  return system;
}

void LDatFileNativeSystem::Add(LDatFileNativeFile* file) {
  lock_.Lock();
  files_.AddBottom(file);
  lock_.Unlock();
}

void LDatFileNativeSystem::SaveAll() {
  // The lock is held through all the saves, so Add and IsEmpty on other threads wait for them,
  // including each wait for a file's own lock.
  lock_.Lock();
  for (LDatFileNativeFile& file : files_) {
    if (file.IsDirty()) file.Save();
  }
  lock_.Unlock();
}

bool LDatFileNativeSystem::IsEmpty() {
  lock_.Lock();
  bool empty = files_.IsEmpty();
  lock_.Unlock();
  return empty;
}
