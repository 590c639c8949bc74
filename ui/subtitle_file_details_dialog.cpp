/*
 * Asks for the two texts a subtitle file is headed with. Open hands Layout to the modal base
 * dialog, InitDialog fills the inputs from the caller's buffers, and CmOk passes each input
 * through TakeField. The buffers are written only after both fields have been accepted.
 */
#include "ui/subtitle_file_details_dialog.h"

#include <cstring>

#include "llib/gen/text_functions.h"
#include "llib/gen/utf8_text.h"

namespace {

// The edges line up at x + 522: the inputs start at 124 and are 398 wide, the line starts at 18
// and is 504 wide.
void Layout(LDialog& dialog, int x, int y, bool standardButtons) {
  using D = QMSubtitleFileDetailsDlg;
  dialog.AddStatic(D::kPrompt, "Please enter information to be included in the subtitles file.", x + 18, y + 12, 504);
  dialog.AddStatic(D::kTitleLabel, "Title:", x + 18, y + 44, 100);
  dialog.AddInput(D::kTitle, x + 124, y + 40, 398);
  dialog.AddStatic(D::kAuthorLabel, "File Author:", x + 18, y + 76, 100);
  dialog.AddInput(D::kAuthor, x + 124, y + 72, 398);
  dialog.AddHLine(D::kLine, x + 18, y + 106, 504);
  if (standardButtons) {
    dialog.AddHelpButton();
    dialog.AddOkButton();
    dialog.AddCancelButton();
  }
}

}  // namespace

bool QMSubtitleFileDetailsDlg::Open(WindowRef parent) {
  return LDialog::Open(parent, OpenGenData{540, 150, "Subtitle File Details", false, Layout});
}

void QMSubtitleFileDetailsDlg::InitDialog() {
  SetText(kTitle, title_ != nullptr ? title_ : "");
  SetText(kAuthor, author_ != nullptr ? author_ : "");
  SetFocus(kTitle);
  SetTextSelectionAll(kTitle);
  CenterToParentOrScreen();
}

bool QMSubtitleFileDetailsDlg::TakeField(int id, char* buffer, const char* refusal) {
  LStringLongTemplate<char> typed;
  GetText(id, typed);
  char text[kBufferBytes] = {};
  // The limit of 259 bytes leaves room for the terminating zero. The cut comes before the trim, so
  // blanks in front count toward it.
  LUTF8CopyCut(text, typed.GetString(), kBufferBytes - 1);
  LStringTrimWhiteSpace(text);
  if (text[0] == '\0') {
    PopupControlDataInvalid(id, refusal);
    return false;
  }
  if (buffer != nullptr) std::memcpy(buffer, text, kBufferBytes);
  return true;
}

bool QMSubtitleFileDetailsDlg::CmOk() {
  // Both texts wait in local buffers. A good title with a blank author therefore leaves the
  // caller's title as it was.
  char title[kBufferBytes] = {}, author[kBufferBytes] = {};
  if (!TakeField(kTitle, title, "You must enter a title.")) return false;
  if (!TakeField(kAuthor, author, "You must enter an author.")) return false;
  if (title_ != nullptr) std::memcpy(title_, title, kBufferBytes);
  if (author_ != nullptr) std::memcpy(author_, author, kBufferBytes);
  return true;
}

void QMSubtitleFileDetailsDlg::CmHelp() { DisplayHelpPage("content_subtitles"); }
