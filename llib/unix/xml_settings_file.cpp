/*
 * Keeps text settings in small XML files, addressed by section and key. A read loads the file into
 * a temporary LXMLDocument and copies one attribute out; a change loads it, edits the tree and
 * writes everything back through an atomic writer. The shared and hidden variants first work out
 * their path, making the folder when needed, and then use the same two general functions. No
 * document is kept between calls, so the file is the one place that holds the state.
 */
#include "llib/unix/xml_settings_file.h"

#include "llib/gen/utf8_text.h"
#include "llib/gen/xml_loader.h"
#include "llib/unix/atomic_file_writer.h"
#include "llib/unix/xml_document.h"

namespace {

// A missing file leaves the document as it was. The loader's message is dropped, since callers go
// on with whatever the tree holds.
void Load(LXMLDocument& document, const char* file) {
  char error[LXMLLoader::kErrorSize];
  if (LFile::TestFileExists(file)) document.LoadFromFile(file, error);
}

// The named file in a folder that the getter makes when missing.
bool FileInFolder(bool (*getFolder)(LFilePathBuffer&), const char* name, LFilePathBuffer& out) {
  LFilePathBuffer folder;
  if (!getFolder(folder) || !LFile::MakeFilePath(out, folder, name)) {
    // The empty path tells callers that no path could be made, even where they ignore the result.
    out[0] = 0;
    return false;
  }
  return true;
}

bool Save(const LXMLDocument& document, const char* file) {
  LAtomicFileWriter writer;
  if (!writer.Open(file, LAtomicFileWriter::kModePrivate)) return false;
  // A short write is noted before Commit, whose result is what the caller gets.
  if (!document.SaveToFileFormatted(writer)) writer.NoteWriteFailed();
  return writer.Commit();
}

}  // namespace

bool GetSharedFolder(LFilePathBuffer& out) {
  if (!LFile::GetSharedDataFolderApp(out)) return false;
  if (!LFile::IsFolder(out)) LFile::CreateFolderTree(out);
  // The folder is tested again rather than trusting the creation call, so one that another process
  // made meanwhile counts too.
  return LFile::IsFolder(out);
}

bool GetSharedFileWithinSharedFolder(LFilePathBuffer& out) {
  return FileInFolder(GetSharedFolder, "SharedSettings.xml", out);
}

bool GetUserHiddenFolder(LFilePathBuffer& out) {
  LFilePathBuffer app;
  if (!LFile::GetUserDataFolderApp(app) || !LFile::MakeFilePath(out, app, ".orvanelabs")) {
    out[0] = 0;
    return false;
  }
  if (!LFile::IsFolder(out)) LFile::CreateFolderTree(out);
  return LFile::IsFolder(out);
}

bool GetUserHiddenFileWithinHiddenFolder(LFilePathBuffer& out) {
  // False has two meanings here: no path (out is empty) or a path whose file does not exist yet
  // (out is filled).
  return FileInFolder(GetUserHiddenFolder, "qumara.xml", out) && LFile::TestFileExists(out);
}

void LXMLSettingGetString(const char* file, const char* section, const char* key,
                          const char* fallback, LStringShortTemplate<char>& out) {
  LXMLDocument document;
  Load(document, file);
  const LXMLElement* element = document.GetRoot().GetElement(section);
  if (element) element = element->GetElement(key);
  // A long string, because the attribute may exceed the 259 bytes that out can take; the cut comes
  // last.
  LStringLongTemplate<char> value(fallback ? fallback : "");
  if (element) element->GetAttributes().GetString("value", fallback, value);
  LUTF8CopyCut(out.GetBuffer(), value.GetString(), LStringShortTemplate<char>::kSize - 1);
}

bool LXMLSettingSetString(const char* file, const char* section, const char* key, const char* value) {
  LXMLDocument document;
  Load(document, file);
  LXMLElement& root = document.GetRoot();
  // Existing elements are reused, so a changed key keeps its place in the file.
  LXMLElement* element = root.GetElement(section);
  if (!element) element = root.AddElement(section);
  LXMLElement* item = element->GetElement(key);
  if (!item) item = element->AddElement(key);
  item->GetAttributes().SetString("value", value ? value : "");
  return Save(document, file);
}

bool LSharedSettingsLoad(LXMLDocument& document) {
  LFilePathBuffer file;
  if (GetSharedFileWithinSharedFolder(file)) Load(document, file);
  return true;
}

bool LSharedSettingsSave(const LXMLDocument& document) {
  LFilePathBuffer file;
  return GetSharedFileWithinSharedFolder(file) && Save(document, file);
}

void _LSharedSettingGetString(const char* section, const char* key, const char* fallback,
                              LStringShortTemplate<char>& out) {
  LFilePathBuffer file;
  // Without a path the read still runs and ends with the fallback.
  if (!GetSharedFileWithinSharedFolder(file)) file[0] = 0;
  LXMLSettingGetString(file, section, key, fallback, out);
}

bool LSharedSettingSetString(const char* section, const char* key, const char* value) {
  LFilePathBuffer file;
  return GetSharedFileWithinSharedFolder(file) && LXMLSettingSetString(file, section, key, value);
}

void _LUserHiddenSettingGetString(const char* section, const char* key, const char* fallback,
                                  LStringShortTemplate<char>& out) {
  LFilePathBuffer file;
  GetUserHiddenFileWithinHiddenFolder(file);
  LXMLSettingGetString(file, section, key, fallback, out);
}

bool LUserHiddenSettingSetString(const char* section, const char* key, const char* value) {
  LFilePathBuffer file;
  GetUserHiddenFileWithinHiddenFolder(file);
  // The path decides, not the result above, which is also false before the first setting has
  // created the file.
  return file[0] && LXMLSettingSetString(file, section, key, value);
}
