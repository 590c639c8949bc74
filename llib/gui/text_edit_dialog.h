// LTextEdit: the window layer's one-line text entry dialog (540 x 118): a prompt, a field
// that starts with the caller's text all selected, a line, OK and Cancel, and Help when the
// caller names a help page. The caller's buffer holds at least 260 bytes: it is read as the
// first text and, on OK, written with the field's text cut at 259 bytes on a character
// boundary; Cancel leaves it as it was. The editor's own entry dialogs, with their own
// layout, are in ui/text_entry_dialogs.h.
#pragma once

#include "llib/gui/dialog.h"

// True when closed with OK. A null prompt shows the caption followed by ":"; a null help
// page shows no Help button; a null buffer opens no dialog.
bool LTextEdit(char* text, const char* caption, WindowRef parent, const char* prompt = nullptr,
               const char* helpPage = nullptr);

class LTextEditDlg : public LDialog {
public:
  static constexpr int kPromptId = 101;
  static constexpr int kFieldId = 102;
  static constexpr int kLineId = 103;

  LTextEditDlg(char* text, const char* caption, const char* prompt, const char* helpPage)
      : text_(text), caption_(caption), prompt_(prompt), helpPage_(helpPage) {}

  bool Open(WindowRef parent);
  // The prompt, the field and the line relative to (x, y); OK and Cancel with the buttons.
  static void Layout(LDialog& dialog, int x, int y, bool standardButtons);

  void InitDialog() override;
  bool CmOk() override;
  void CmHelp() override;

private:
  char* text_;
  const char* caption_;
  const char* prompt_;
  const char* helpPage_;
};
