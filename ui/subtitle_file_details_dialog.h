// QMSubtitleFileDetailsDlg ("Subtitle File Details"): the title and author written into the
// header of an SSA file. It reads the caller's two buffers and, on OK, writes the texts back
// into them with the blanks around them removed; an empty title or author is refused.
#pragma once

#include "llib/gui/dialog.h"

class QMSubtitleFileDetailsDlg : public LDialog {
public:
  enum : int { kPrompt = 101, kTitle = 102, kTitleLabel = 103, kAuthor = 104, kAuthorLabel = 105, kLine = 106 };
  static constexpr int kBufferBytes = 260;

  // Both buffers hold kBufferBytes.
  QMSubtitleFileDetailsDlg(char* title, char* author) : title_(title), author_(author) {}

  // Modal; true when closed with OK, the buffers then holding the trimmed texts.
  bool Open(WindowRef parent);
  void InitDialog() override;
  bool CmOk() override;
  void CmHelp() override;

private:
  // The field's text, trimmed, into the buffer; false (the buffer untouched) when empty.
  bool TakeField(int id, char* buffer, const char* refusal);

  char* title_;
  char* author_;
};
