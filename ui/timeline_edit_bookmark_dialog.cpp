/*
 * Lays out the bookmark dialog around the wider of its two labels and edits copies of the name and
 * colour, which change only once CmOk accepts the input.
 */
#include "ui/timeline_edit_bookmark_dialog.h"

#include <algorithm>

#include "llib/gen/text_functions.h"
#include "llib/gen/utf8_text.h"

LQMTimelineEditBookmarkDialog::LQMTimelineEditBookmarkDialog(const char* name, const LGuiColor& colour)
    : colour_(colour), sample_(colour) {
  // A null name becomes an empty one. The limit is one byte below the buffer's 260.
  LUTF8CopyCut(name_, name != nullptr ? name : "", sizeof name_ - 1);
}

bool LQMTimelineEditBookmarkDialog::Open(WindowRef parent) { return OpenBlankNonResizable(parent, 200, 200); }

void LQMTimelineEditBookmarkDialog::InitDialog() {
  SetCaption("Edit Bookmark");
  AddStatic(kNameLabel, "Name:", 10, 10, 100, 18);
  AddStatic(kColourLabel, "Color:", 10, 38, 100, 18);
  // The labels must exist before they can be measured. With w = 40 the swatch runs from 60 to 310
  // and the dialog is 320 wide, a margin of 10.
  int w = std::max(MeasureStaticTextWidthPixels(kNameLabel), MeasureStaticTextWidthPixels(kColourLabel));
  MoveControlPixels(kNameLabel, 10, 10, w, 18);
  MoveControlPixels(kColourLabel, 10, 38, w, 18);
  AddInput(kName, w + 24, 10, 242);
  AddPaintControl(kColour, w + 20, 38, 250, 18);
  AddHLine(kLine, 10, 66, w + 260);
  AddOkCancelHelp(10, 76, w + 240);
  SizeWindowPixels(w + 280, 106);
  CenterToParentOrScreen();
  SetText(kName, name_);
  sample_.Init(*this, kColour);
}

bool LQMTimelineEditBookmarkDialog::CmOk() {
  char text[260] = {};
  GetText(kName, text, sizeof text);
  LStringTrimWhiteSpace(text);
  // Returning false before either member is written leaves the old name and colour intact.
  if (text[0] == '\0') {
    PopupControlDataInvalid(kName, "You must type a name for your bookmark.");
    return false;
  }
  LUTF8CopyCut(name_, text, sizeof name_ - 1);
  colour_ = sample_.colour;
  return true;
}

void LQMTimelineEditBookmarkDialog::CmHelp() { DisplayHelpPage("bookmarks"); }
