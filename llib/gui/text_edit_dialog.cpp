/*
 * Runs a one-line text dialog on a caller's buffer. Open passes Layout to the base class to place
 * the controls, InitDialog fills them, and CmOk alone writes the buffer. The dialog keeps the
 * caller's pointers without copying the strings, so these must stay valid until Open returns.
 */
#include "llib/gui/text_edit_dialog.h"

#include <string>

#include "llib/gen/utf8_text.h"
#include "llib/sys/web_pages.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 118;

}  // namespace

bool LTextEdit(char* text, const char* caption, WindowRef parent, const char* prompt, const char* helpPage) {
  LTextEditDlg dialog(text, caption, prompt, helpPage);
  return dialog.Open(parent);
}

void LTextEditDlg::Layout(LDialog& dialog, int x, int y, bool standardButtons) {
  dialog.AddStatic(kPromptId, "Put your text here:", x + 18, y + 14, 504, 18);
  dialog.AddInput(kFieldId, x + 18, y + 40, 504);
  dialog.AddHLine(kLineId, x + 18, y + 72, 504);
  if (standardButtons) {
    dialog.AddOkButton(x + 422, y + 82, 100);
    dialog.AddCancelButton(x + 308, y + 82, 100);
  }
}

bool LTextEditDlg::Open(WindowRef parent) {
  if (text_ == nullptr) return false;
  return LDialog::Open(parent, OpenGenData{kWidth, kHeight, "Enter your text", false, Layout});
}

void LTextEditDlg::InitDialog() {
  const char* caption = caption_ != nullptr ? caption_ : "";
  SetCaption(caption);
  // The joined string is a temporary that lives to the end of this statement, long enough for the
  // call.
  SetStaticText(kPromptId, prompt_ != nullptr ? prompt_ : (std::string(caption) + ":").c_str());
  SetText(kFieldId, text_);
  SetTextSelectionAll(kFieldId);
  SetFocus(kFieldId);
  if (helpPage_ != nullptr) {
    AddHelpButton();
    int width = 0, height = 0;
    GetClientSize(width, height);
    LayoutOkCancelHelp(0, 0, width, height);
  }
}

bool LTextEditDlg::CmOk() {
  LStringLongTemplate<char> text;
  GetText(kFieldId, text);
  // 259 bytes and the terminator fill the 260 the caller must provide.
  LUTF8CopyCut(text_, text.GetString(), 259);
  return true;
}

void LTextEditDlg::CmHelp() { LOpenHelpPage(GetWindowRef(), helpPage_ != nullptr ? helpPage_ : "index"); }
