// The one-field entry dialogs that edit a caller's 260-byte text in place, for renaming
// bins, clips, tracks and presets and for short answers: a text field (QMTextEdit), a field
// that takes only a decimal number with at most three decimals (QMNumericEdit, for fade
// lengths) and a combo box of choices (QMTextEditWithOptions, for naming a preset). Each
// answers true when closed with OK, the buffer then holding the field's text cut at 259 bytes
// on a character boundary; on Cancel the buffer stays as it was. A null prompt shows the
// title and a colon; a null OK text keeps "OK"; a null help page opens "index". Callers
// check the answer themselves.
#pragma once

#include "llib/gen/owning_list.h"
#include "llib/gen/string_listable.h"
#include "llib/gui/dialog.h"

bool QMTextEdit(char* text, const char* title, LWindow* parent, const char* okText,
                const char* prompt, const char* helpPage);
bool QMNumericEdit(char* text, const char* title, LWindow* parent, const char* okText,
                   const char* prompt, const char* helpPage);
bool QMTextEditWithOptions(char* text, const char* title, LWindow* parent,
                           const LList<LStringListable>& choices, const char* okText,
                           const char* prompt, const char* helpPage);

// The number field's filter: digits, at most one '.' and at most three digits after it;
// the empty text too.
bool QMIsNumericEditText(const char* text);

// What the three dialogs share: the caller's buffer, the caption, prompt, OK text and help
// page, and the layout (540 x 118 pixels: prompt, field, a line, Help, OK and Cancel).
class QMTextEntryDlg : public LDialog {
public:
  void InitDialog() override;
  bool CmOk() override;
  void CmHelp() override;

protected:
  QMTextEntryDlg(char* text, const char* title, const char* okText, const char* prompt,
                 const char* helpPage)
      : text_(text), title_(title), okText_(okText), prompt_(prompt), helpPage_(helpPage) {}
  // Over the parent, or where a new window goes.
  bool OpenWithField(LWindow* parent, LayoutFunction layout, bool centred);
  virtual void InitField() = 0;

  char* text_;

private:
  const char* title_;
  const char* okText_;
  const char* prompt_;
  const char* helpPage_;
};

class QMTextEditDlg : public QMTextEntryDlg {
public:
  QMTextEditDlg(char* text, const char* title, const char* okText, const char* prompt,
                const char* helpPage)
      : QMTextEntryDlg(text, title, okText, prompt, helpPage) {}
  bool Open(LWindow* parent);

protected:
  void InitField() override;
};

class QMNumericEditDlg : public QMTextEditDlg {
public:
  using QMTextEditDlg::QMTextEditDlg;
  bool Open(LWindow* parent);

protected:
  void InitField() override;
};

class QMTextEditWithOptionsDlg : public QMTextEntryDlg {
public:
  QMTextEditWithOptionsDlg(char* text, const char* title, const LList<LStringListable>& choices,
                           const char* okText, const char* prompt, const char* helpPage)
      : QMTextEntryDlg(text, title, okText, prompt, helpPage), choices_(choices) {}
  bool Open(LWindow* parent);

protected:
  void InitField() override;

private:
  const LList<LStringListable>& choices_;
};
