// LXMLDocument: an XML tree read from a file or from text and written back formatted.
// The root element has no name; the document's top-level items (declaration, comments,
// the document element) are its children. The whole file is parsed in memory, so a file
// must be smaller than a twentieth of the process's data-size limit.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/gen/string_long.h"
#include "llib/gen/xml_element.h"

class LFileRef;

class LXMLDocument {
public:
  LXMLDocument() = default;
  // Loads the file at once; error: 260 bytes for the first problem.
  LXMLDocument(const char* path, char* error) { LoadFromFile(path, error); }
  LXMLDocument(const LXMLDocument&) = delete;
  LXMLDocument& operator=(const LXMLDocument&) = delete;

  // 2 with a message when the file is missing, too large or unreadable; 1 when a stop
  // was requested; 0 otherwise. Parse errors do not change the result: the first one
  // is in error ("" when there was none) and the tree holds what was read.
  LProcessResult LoadFromFile(LProcessInterface& progress, const char* path, char* error);
  LProcessResult LoadFromFile(const char* path, char* error);
  // Parses text in memory into the root.
  void LoadFromBuffer(const char* text, char* error);

  // Every top-level item formatted, appended to string.
  void SaveToBufferFormatted(LStringLongTemplate<char>& string) const;
  // The same in one write to an open writing file; true when every byte was written.
  bool SaveToFileFormatted(LFileRef& file) const;

  LXMLElement& GetRoot() { return root_; }
  const LXMLElement& GetRoot() const { return root_; }

  // 20 times the file's size must stay below the data-size limit (figured in 64 bits).
  static bool IsEnoughMemToLoadFile(const char* path);

private:
  LProcessResult Load(LProcessInterface* progress, const char* path, char* error);

  LXMLElement root_;
};
