/*
 * Offers a picture size and a frame rate in two pull-down lists and hands back what stands in them
 * on OK. Opening fills the lists and then selects the entries for the values passed in; an
 * accepted custom value goes through the same two selection methods, while a plain pick only moves
 * a remembered index. Until OK the choice lives in the lists alone. CmOk reads their text back
 * into the size and rate members, so the getters give the new choice only after it.
 */
#include "export/detected_format_dialog.h"

#include "export/format_list_items.h"
#include "ui/format_dialogs.h"

namespace {

enum : int {
  kResolutionLabel = 103,
  kResolutionList = 104,
  kResolutionChange = 105,
  kFramerateLabel = 107,
  kFramerateList = 108,
  kFramerateChange = 109,
  // The last two are commands, not controls: InitDialog binds them to the lists' chosen
  // notifications, and Command receives them.
  kResolutionChosen = 1002,
  kFramerateChosen = 1003,
};

void Layout(LDialog& dialog, int x, int y, bool standardButtons) {
  dialog.AddStatic(kResolutionLabel, "Resolution:", x + 16, y + 20, 120);
  dialog.AddPullDownList(kResolutionList, x + 140, y + 17, 300, 0);
  dialog.AddButton(kResolutionChange, "Change...", false, x + 450, y + 16, 140, 22);
  dialog.AddStatic(kFramerateLabel, "Frame Rate:", x + 16, y + 52, 120);
  dialog.AddPullDownList(kFramerateList, x + 140, y + 49, 300, 0);
  dialog.AddButton(kFramerateChange, "Change...", false, x + 450, y + 48, 140, 22);
  if (standardButtons) {
    dialog.AddOkButton();
    dialog.AddCancelButton();
  }
}

}  // namespace

LDetectedFormatDlg::LDetectedFormatDlg(int width, int height, double frameRate, const char* const* resolutionItems,
                                       const char* const* frameRateItems)
    : width_(width),
      height_(height),
      frameRate_(frameRate),
      detectedWidth_(width),
      detectedHeight_(height),
      resolutionItems_(resolutionItems),
      frameRateItems_(frameRateItems) {}

bool LDetectedFormatDlg::Open(LWindow& parent) {
  return LDialog::Open(parent, OpenGenData{612, 124, "Detected Format", false, Layout});
}

void LDetectedFormatDlg::InitDialog() {
  if (resolutionItems_) PDLFill(kResolutionList, resolutionItems_);
  if (frameRateItems_) PDLFill(kFramerateList, frameRateItems_);
  HandleControlEvent(kLNotifyPullDownChosen, kResolutionList, kResolutionChosen);
  HandleControlEvent(kLNotifyPullDownChosen, kFramerateList, kFramerateChosen);
  // Must follow the filling, since both calls search the lists and add an entry when the value is
  // missing.
  SelectResolution(width_, height_);
  SelectFramerate(frameRate_);
}

void LDetectedFormatDlg::SelectResolution(int width, int height) {
  int index = LFindResolutionItem(*this, kResolutionList, width, height);
  if (index >= 0) {
    PDLSetCurSel(kResolutionList, index);
  } else {
    char text[260];
    LFormatResolutionText(text, width, height);
    index = LReplaceCustomListItem(*this, kResolutionList, text);
  }
  resolutionIndex_ = index;
}

void LDetectedFormatDlg::SelectFramerate(double rate) {
  int index = LFindFramerateItem(*this, kFramerateList, rate);
  if (index >= 0) {
    PDLSetCurSel(kFramerateList, index);
  } else {
    char text[260];
    // Three decimals, so 12.5 is listed as "12.500".
    LFormatFramerateText(text, rate, 3);
    index = LReplaceCustomListItem(*this, kFramerateList, text);
  }
  framerateIndex_ = index;
}

// Picked as "Custom", the selected text holds no size, so the detected one is the start; from the
// button the selected entry's text is scanned over it.
void LDetectedFormatDlg::ChangeResolution(bool fromCustom) {
  int width = detectedWidth_, height = detectedHeight_;
  if (!fromCustom) {
    char text[260];
    PDLGetText(kResolutionList, text);
    LScanResolutionText(text, width, height);
  }
  LCustomResolutionDlg dialog(width, height, true);
  // On cancel the list may still stand on "Custom", so the last real choice is selected again.
  if (dialog.Open(*this))
    SelectResolution(dialog.GetWidth(), dialog.GetHeight());
  else
    PDLSetCurSel(kResolutionList, resolutionIndex_);
}

void LDetectedFormatDlg::ChangeFramerate() {
  // frameRate_ changes only in CmOk, so the custom dialog starts from the rate given to the
  // constructor, not from the selected entry.
  LCustomFramerateDlg dialog(frameRate_);
  if (dialog.Open(*this))
    SelectFramerate(dialog.GetFrameRate());
  else
    PDLSetCurSel(kFramerateList, framerateIndex_);
}

void LDetectedFormatDlg::Command(int command, int notification) {
  (void)notification;
  switch (command) {
    case kResolutionChosen:
      if (LIsCustomItemSelected(*this, kResolutionList))
        ChangeResolution(true);
      else
        resolutionIndex_ = PDLGetCurSel(kResolutionList);
      break;
    case kResolutionChange:
      ChangeResolution(false);
      break;
    case kFramerateChosen:
      if (LIsCustomItemSelected(*this, kFramerateList))
        ChangeFramerate();
      else
        framerateIndex_ = PDLGetCurSel(kFramerateList);
      break;
    case kFramerateChange:
      ChangeFramerate();
      break;
    default:
      break;
  }
}

bool LDetectedFormatDlg::CmOk() {
  char text[260];
  PDLGetText(kFramerateList, text);
  double rate = 0;
  // Scanned before a member is written, so a refused OK leaves size and rate as they were.
  if (!LScanFramerateText(text, rate)) {
    PopupControlDataInvalid(kFramerateList, "Please select a valid framerate.", "Invalid video framerate");
    return false;
  }
  // The listed text decides: a found 29.97 matched to "29.976" is returned as 29.976.
  frameRate_ = rate;
  PDLGetText(kResolutionList, text);
  LScanResolutionText(text, width_, height_);
  return true;
}

void LDetectedFormatDlg::CmHelp() { DisplayHelpPage("detectedformat"); }
