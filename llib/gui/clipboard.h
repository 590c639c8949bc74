// LClipboard: copying to and pasting from the general pasteboard through the one
// process-wide LMacPasteBoard, opened on first use. One object is one copy: its first copy
// clears the pasteboard, later ones add formats beside the first. Texts are UTF-8; what the
// pasteboard cannot give answers false or leaves the target empty. Main thread only.
#pragma once

#include <cstddef>

#include "llib/gen/process_interface.h"
#include "llib/gen/string_list.h"
#include "llib/gen/string_long.h"
#include "llib/graphics/image_buffer.h"
#include "llib/gui/mac_paste_board.h"

class LClipboard {
public:
  // Clears the pasteboard the first time for this object only.
  void StartCopyOperation();
  void CopyText(const char* text);
  // False for a null or empty type name, no pasteboard, or a put that failed.
  bool CopyCustomFormat(const void* bytes, size_t length, const char* typeName);
  // Puts beside what is there, without clearing.
  static bool RenderCustomFormat(const void* bytes, size_t length, const char* typeName);

  static bool HasAppleFormat(const char* type);
  static bool HasText();
  static bool HasRTF();
  static bool HasImage();
  static bool HasFilePaths();
  static bool HasCustomFormat(const char* typeName) { return HasAppleFormat(typeName); }
  static bool HasAudioWave();

  static void PasteText(LStringLongTemplate<char>& text);
  // The one file URL as a path; a URL whose decoded path holds a zero byte, is no absolute
  // path or is longer than a path buffer gives nothing.
  static void PasteFilePaths(LStringListTemplate<char>& list);
  static bool PasteImage(LImageBuffer& image);
  // Writes the sound through a temporary file, so a failure leaves nothing at path.
  static LProcessResult PasteAudioWave(LProcessInterface& process, const char* path);

private:
  bool cleared_ = false;
};

// Null when the display has no clipboard.
LMacPasteBoard* LClipboardGetOrCreatePasteboard();
void LClipboardCopyText(const char* text);
// Puts the text's flavours beside what is there.
void LClipboardRenderText(const char* text);
// True when a non-empty text came.
bool LClipboardPasteText(LStringLongTemplate<char>& text);
void LClipboardPasteFilePaths(LStringListTemplate<char>& list);
bool LClipboardHasText();
bool LClipboardHasRTF();
bool LClipboardHasFilePaths();
