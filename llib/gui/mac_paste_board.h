// LMacPasteBoard: the program's thin wrapper of the clipboard pasteboard. Flavours are named
// by type (LCFString: "public.utf8-plain-text", "public.file-url", the program's own
// "OrvaneQumaraClipboardFormat"); new flavours go on the current item, which opening or
// clearing sets to 1. Reading takes, from each item in order, its first flavour that conforms
// to the type asked for, so the last such item's data wins. Nothing is opened before
// CreateClipboardPasteBoard; the clipboard functions of the window layer own one instance
// and open it on first use. Failures answer false or 0 and show nothing. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "llib/gen/arrays.h"
#include "llib/gen/cf_string.h"
#include "platform/ui/pasteboard.h"

class LMacPasteBoard {
public:
  LMacPasteBoard() = default;

  // Releases an open pasteboard, then opens the clipboard's; false when there is none.
  bool CreateClipboardPasteBoard();
  bool IsValid() const { return pasteboard_ != nullptr; }
  // The open pasteboard, first brought up to date with the clipboard; null when none is open.
  platform::ui::Pasteboard* GetReference();
  // Empties the clipboard and takes it for the program; false when none is open.
  bool ClearPasteBoard();

  // The length put; 0 for an empty type, no open pasteboard, a put that failed, and always
  // for length 0 (the flavour is then put without data).
  unsigned long CopyAppleFormat(const LCFString& type, const unsigned char* bytes,
                                unsigned long length);
  unsigned long CopyAppleFormat(const LCFString& type, const LSizedArray<unsigned char>& data);

  // True when some item's conforming flavour was copied into out (sized to it); with out
  // null, whether one exists. When none could be taken, out is left as it was.
  bool PasteAppleFormat(const LCFString& type, LSizedArray<unsigned char>* out);
  bool HasAppleFormat(const LCFString& type) { return PasteAppleFormat(type, nullptr); }

private:
  std::unique_ptr<platform::ui::Pasteboard> pasteboard_;
  uint32_t item_ = 1;
};
