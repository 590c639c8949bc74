/*
 * Takes a text from the user and closes with OK only after that text has been spoken into the
 * file. Open hands Layout to the base dialog, InitDialog fills the field from the caller's string,
 * and CmOk checks the typed text, runs the speech and writes the string back.
 */
#include "ui/tts_input_dialog.h"

#include "llib/capture/text_to_speech.h"
#include "llib/gen/string_long.h"
#include "llib/gui/process_dialog.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 260;
constexpr int kLabelId = 103;
constexpr int kLineId = 104;

void Layout(LDialog& dialog, int x, int y, bool standardButtons) {
  dialog.AddStatic(kLabelId, "Type the text to speak:", x + 16, y + 16, kWidth - 32);
  dialog.AddEdit(LTTSInputDialog::kTextId, x + 16, y + 40, kWidth - 32, 140);
  dialog.AddStatic(LTTSInputDialog::kNoteId, "", x + 16, y + 188, kWidth - 32);
  dialog.AddHLine(kLineId, x + 16, y + kHeight - 48, kWidth - 32);
  if (standardButtons) {
    dialog.AddHelpButton();
    dialog.AddOkButton("Speak");
    dialog.AddCancelButton();
  }
}

}  // namespace

bool LTTSInputDialog::Open(WindowRef parent) {
  return LDialog::Open(parent, OpenGenData{kWidth, kHeight, "Text To Speech", false, Layout});
}

void LTTSInputDialog::InitDialog() {
  SetText(kTextId, text_.c_str());
  if (!LTTSIsAvailable()) {
    SetStaticText(kNoteId, kLTTSMissingProgram);
    EnableControl(kLCommandOk, false);
  }
  SetFocus(kTextId);
  // Selecting the whole text lets the first key typed replace it.
  SetTextSelectionAll(kTextId);
}

bool LTTSInputDialog::CmOk() {
  LStringLongTemplate<char> typed;
  GetText(kTextId, typed);
  const std::string text = typed.GetString();
  // Blanks, tabs and line breaks alone count as empty: two blanks give npos and the dialog stays
  // open.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    PopupControlDataInvalid(kTextId, "Please type the text to speak.");
    return false;
  }
  // The progress dialog shows what went wrong; the text stays for another try.
  LTTS speech{text, wavePath_};
  if (ProcessRunAsDialog(GetWindowRef(), "Synthesize Voice", speech) != kLProcessCompleted)
    return false;
  // text_ is a reference to the caller's string, so it changes only here, after the speech
  // completed.
  text_ = text;
  return true;
}

void LTTSInputDialog::CmHelp() { DisplayHelpPage("texttospeech"); }

bool LTTSOpenInputDialog(WindowRef parent, std::string& text, const char* wavePath) {
  LTTSInputDialog dialog(text, wavePath);
  return dialog.Open(parent);
}
