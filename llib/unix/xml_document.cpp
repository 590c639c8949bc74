/*
 * Reads XML into a tree of elements and writes the tree back as formatted text. Both file
 * overloads end in Load, which tests the file, reads it whole and hands the text to an LXMLLoader
 * that fills root_; parsing from memory goes straight to that last step. Saving to a file composes
 * the full text first and then writes it in one call.
 */
#include "llib/unix/xml_document.h"

#include <algorithm>

#include "llib/gen/formatter.h"
#include "llib/gen/utf8_text.h"
#include "llib/gen/xml_loader.h"
#include "llib/unix/file.h"
#include "llib/unix/file_ref.h"
#include "llib/unix/free_heap_size.h"
#include "llib/unix/load_text.h"

namespace {

void SetError(char* error, const char* format, const char* path) {
  if (!error) return;
  LFilePathBuffer message;
  tplsnprintf(message, sizeof message, format, path);
  LUTF8CopyCut(error, message, LXMLLoader::kErrorSize - 1);
}

}  // namespace

bool LXMLDocument::IsEnoughMemToLoadFile(const char* path) {
  const uint64_t size = LFile::GetFileSizeBytes64(path);
  // The tree takes about twenty times the text, and a process without a limit still
  // takes no more than 4 GiB for it (files up to 214 MB). The product in 64 bits: in 32
  // it wraps for files from 214 MB on and lets them pass.
  const uint64_t limit = std::min<uint64_t>(LMemoryGetFreeHeapSize(), UINT32_MAX);
  // The first test keeps the product from wrapping. When the 4 GiB cap applies, 214,748,364 bytes
  // still pass (product 4,294,967,280) and one byte more is refused.
  return size <= UINT64_MAX / 20 && size * 20 < limit;
}

LProcessResult LXMLDocument::Load(LProcessInterface* progress, const char* path, char* error) {
  if (!path || !LFile::TestFileExists(path)) {
    SetError(error, "File does not exist: %s", path ? path : "");
    return kLProcessFailed;
  }
  if (!IsEnoughMemToLoadFile(path)) {
    SetError(error, "Not enough memory available to load %s", path);
    return kLProcessFailed;
  }
  // A stop seen here or after the read returns with both error and the tree untouched.
  if (progress && progress->IsToStop()) return kLProcessStopped;
  LStringLongTemplate<char> text;
  if (!LLoadTextAutoChar(path, text)) {
    SetError(error, "Cannot open xml file: %s", path);
    return kLProcessFailed;
  }
  if (progress && progress->IsToStop()) return kLProcessStopped;
  // Cleared before parsing, so that a message left by an earlier call is not taken for a parse
  // error of this one.
  if (error) error[0] = 0;
  LXMLLoader loader(text.GetString(), error, progress);
  root_.LoadData(loader);
  return loader.IsStopRequested() || (progress && progress->IsToStop()) ? kLProcessStopped : kLProcessCompleted;
}

LProcessResult LXMLDocument::LoadFromFile(LProcessInterface& progress, const char* path, char* error) {
  return Load(&progress, path, error);
}

LProcessResult LXMLDocument::LoadFromFile(const char* path, char* error) { return Load(nullptr, path, error); }

void LXMLDocument::LoadFromBuffer(const char* text, char* error) {
  if (error) error[0] = 0;
  LXMLLoader loader(text, error);
  root_.LoadData(loader);
}

void LXMLDocument::SaveToBufferFormatted(LStringLongTemplate<char>& string) const {
  // The nameless root is not written itself; its children start at indent 0.
  for (const LXMLElement& child : root_.GetChildren()) child.SaveToBuffer(string, 0);
}

bool LXMLDocument::SaveToFileFormatted(LFileRef& file) const {
  LStringLongTemplate<char> text;
  SaveToBufferFormatted(text);
  return file.Write(text.GetString(), text.GetLength()) == text.GetLength();
}
