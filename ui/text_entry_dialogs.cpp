/*
 * Runs the three entry dialogs as one modal sequence: Open picks a layout, OpenWithField creates
 * and runs the dialog, InitDialog fills in the texts and leaves the field to the subclass's
 * InitField, and CmOk copies the field back into the caller's buffer. The buffer is written in
 * CmOk alone. The dialogs keep the caller's pointers, which therefore have to stay good until the
 * call returns.
 */
#include "ui/text_entry_dialogs.h"

#include <string>

#include "llib/gen/utf8_text.h"

namespace {

enum : int {
  kPrompt = 101,
  kField = 102,
  kLine = 103,
};

constexpr int kWidth = 540;
constexpr int kHeight = 118;

void AddPromptAndLine(LDialog& dialog, int x, int y, bool standardButtons) {
  dialog.AddStatic(kPrompt, "Put your text here:", x + 16, y + 14, kWidth - 32);
  // The line sits 46 pixels above the bottom edge, at 118 - 46 = 72, and the buttons go below it.
  dialog.AddHLine(kLine, x + 16, y + kHeight - 46, kWidth - 32);
  if (standardButtons) {
    dialog.AddHelpButton();
    dialog.AddOkButton();
    dialog.AddCancelButton();
  }
}

void LayoutWithText(LDialog& dialog, int x, int y, bool standardButtons) {
  AddPromptAndLine(dialog, x, y, standardButtons);
  dialog.AddInput(kField, x + 16, y + 38, kWidth - 32);
}

void LayoutWithChoices(LDialog& dialog, int x, int y, bool standardButtons) {
  AddPromptAndLine(dialog, x, y, standardButtons);
  dialog.AddComboBox(kField, x + 16, y + 38, kWidth - 32);
}

bool NumericFilter(LWindow* window, const char* text) {
  (void)window;
  return QMIsNumericEditText(text);
}

}  // namespace

bool QMIsNumericEditText(const char* text) {
  if (text == nullptr) return true;
  const char* point = nullptr;
  for (const char* at = text; *at != 0; ++at) {
    if (*at >= '0' && *at <= '9') continue;
    // A sign, a comma, a space, a letter or a second point ends the check.
    if (*at != '.' || point != nullptr) return false;
    point = at;
  }
  // Counts what follows the point: "12.125" has 3 characters there and passes, "1.2345" has 4 and
  // fails, and "3." has none and passes.
  return point == nullptr || std::char_traits<char>::length(point + 1) <= 3;
}

bool QMTextEntryDlg::OpenWithField(LWindow* parent, LayoutFunction layout, bool centred) {
  if (text_ == nullptr) return false;
  OpenGenData data{kWidth, kHeight, "Enter your text", false, layout};
  if (centred)
    return parent != nullptr ? LDialog::Open(*parent, data)
                             : LDialog::Open(WindowRef(nullptr), data);
  if (!CreateFromLXA(data)) return false;
  // Without centring, the steps are done here one by one; the property and the parent have to be
  // set before _Run, which shows the dialog and returns its answer.
  SetThisProperty(this);
  if (parent != nullptr) {
    SetParent(parent);
    SetParentHandle(parent->GetWindowRef());
  }
  return _Run();
}

void QMTextEntryDlg::InitDialog() {
  SetCaption(title_ != nullptr ? title_ : "");
  // Only null falls back to the title; an empty prompt is shown as it is.
  if (prompt_ != nullptr)
    SetStaticText(kPrompt, prompt_);
  else
    SetStaticText(kPrompt, (std::string(title_ != nullptr ? title_ : "") + ":").c_str());
  if (okText_ != nullptr) {
    SetButtonText(kLCommandOk, okText_);
    // Laid out again once the new text is in, so that the buttons are placed with it.
    LayoutOkCancelHelp(0, 0, kWidth, kHeight);
  }
  InitField();
  SetFocus(kField);
}

bool QMTextEntryDlg::CmOk() {
  LStringLongTemplate<char> text;
  GetText(kField, text);
  // 259 bytes and the terminator fill the 260-byte buffer. A character that would straddle the
  // limit is dropped whole.
  LUTF8CopyCut(text_, text.GetString(), 259);
  return true;
}

void QMTextEntryDlg::CmHelp() { DisplayHelpPage(helpPage_ != nullptr ? helpPage_ : "index"); }

bool QMTextEditDlg::Open(LWindow* parent) { return OpenWithField(parent, LayoutWithText, true); }

void QMTextEditDlg::InitField() {
  SetText(kField, text_);
  // With all of it selected, the first key typed replaces the old text.
  SetTextSelectionAll(kField);
}

bool QMNumericEditDlg::Open(LWindow* parent) {
  return OpenWithField(parent, LayoutWithText, false);
}

void QMNumericEditDlg::InitField() {
  QMTextEditDlg::InitField();
  // Set after the base class has put the buffer's text in; from then on the filter judges what the
  // field would hold.
  EnableEditControlFilter(kField, NumericFilter, true);
}

bool QMTextEditWithOptionsDlg::Open(LWindow* parent) {
  return OpenWithField(parent, LayoutWithChoices, true);
}

void QMTextEditWithOptionsDlg::InitField() {
  // The choices go in first, in list order; the buffer's text then fills the field even when it is
  // none of them.
  for (const LStringListable& choice : choices_) CBAddString(kField, choice.GetString());
  CBSetText(kField, text_);
}

bool QMTextEdit(char* text, const char* title, LWindow* parent, const char* okText,
                const char* prompt, const char* helpPage) {
  QMTextEditDlg dialog(text, title, okText, prompt, helpPage);
  return dialog.Open(parent);
}

bool QMNumericEdit(char* text, const char* title, LWindow* parent, const char* okText,
                   const char* prompt, const char* helpPage) {
  QMNumericEditDlg dialog(text, title, okText, prompt, helpPage);
  return dialog.Open(parent);
}

bool QMTextEditWithOptions(char* text, const char* title, LWindow* parent,
                           const LList<LStringListable>& choices, const char* okText,
                           const char* prompt, const char* helpPage) {
  QMTextEditWithOptionsDlg dialog(text, title, choices, okText, prompt, helpPage);
  return dialog.Open(parent);
}
