// The text-to-speech dialog: the text to speak, which OK speaks into the WAVE file under
// the progress dialog "Synthesize Voice". Without espeak-ng the dialog says so and OK stays
// off; an empty text is refused at the field.
#pragma once

#include <string>

#include "llib/gui/dialog.h"

class LTTSInputDialog : public LDialog {
public:
  static constexpr int kTextId = 101;
  static constexpr int kNoteId = 102;

  LTTSInputDialog(std::string& text, const char* wavePath) : text_(text), wavePath_(wavePath) {}

  // True when the text was spoken into the file; the caller's text then holds it.
  bool Open(WindowRef parent);
  void InitDialog() override;
  bool CmOk() override;
  bool CmCancel() override { return true; }
  void CmHelp() override;

private:
  std::string& text_;
  std::string wavePath_;
};

bool LTTSOpenInputDialog(WindowRef parent, std::string& text, const char* wavePath);
