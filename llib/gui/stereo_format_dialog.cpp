/*
 * Asks which 3D layout a file uses and can keep the answer for later files.
 * QMOpenStereoFormatDialog returns a stored format at once and opens the dialog only when there is
 * none. Inside the dialog each change of the format list goes through Command, which rebuilds the
 * second list to match; CmOk then copies the rows into chosenFormat and chosenStretch, from which
 * the caller's outs are filled.
 */
#include "llib/gui/stereo_format_dialog.h"

#include "llib/sys/user_setting_values.h"

namespace {

constexpr char kSection[] = "Settings";
constexpr char kFormatKey[] = "StereoFormatInput";
constexpr char kStretchKey[] = "StereoStretchInput";
constexpr int kLine = -1;

// A hand-edited or damaged value outside the 3D layouts means "ask".
stereoformat_t StoredFormat() {
  // Zero is both the default and the stored form of "ask each time".
  const int stored = LUserSettingGet<int>(kSection, kFormatKey, 0);
  return stored >= kStereoSideBySideRightFirst && stored <= kStereoAnaglyphRedCyan ? stored : 0;
}

}  // namespace

// Places the controls relative to (x, y). The OK button ends at x + 522, the same right edge as
// the box and the line.
void DlgGendlgSTEREOFORMAT(LDialog& dialog, int x, int y, bool standardButtons) {
  dialog.AddPullDownList(LStereoFormatDlg::kFormatList, x + 18, y + 14, 318, 20);
  dialog.AddPullDownList(LStereoFormatDlg::kHalfList, x + 342, y + 14, 180, 20);
  dialog.AddCheckBox(LStereoFormatDlg::kAlwaysBox, "Use this format for all 3D files I load", x + 18, y + 44, 504, 20);
  dialog.AddHLine(kLine, x + 18, y + 70, 504);
  if (standardButtons) {
    dialog.AddHelpButton(x + 18, y + 80);
    dialog.AddOkButton(x + 422, y + 80, 100);
    dialog.AddCancelButton(x + 308, y + 80, 100);
  }
}

void LStereoFormatDlg::InitDialog() {
  // The format travels as item data, so the row order is free: row 0 holds format 3.
  for (stereoformat_t format : {3, 2, 5, 4, 7, 6})
    PDLAddString(kFormatList, LGetStereoscopicFormatDescription(format), format);
  HandleControlEvent(kLNotifyPullDownChosen, kFormatList, kFormatChanged);
  PDLSetCurSel(kFormatList, 0);
  // Fills the second list for row 0 before the saved format is looked up.
  Command(kFormatChanged, 0);
  HandleControlEvent(kLNotifyPullDownChosen, kHalfList, kHalfChanged);

  const stereoformat_t saved = StoredFormat();
  chosenStretch = LUserSettingGet<bool>(kSection, kStretchKey, false);
  // A saved 0 matches no item, which leaves row 0 selected and the box unticked.
  const int item = PDLFindItemData(kFormatList, saved);
  PDLSetCurSel(kFormatList, item >= 0 ? item : 0);
  SetCheck(kAlwaysBox, item >= 0);
  // The second list must offer the pair of the saved format, not of the first item.
  if (item > 0) Command(kFormatChanged, 0);
}

void LStereoFormatDlg::Command(int command, int notification) {
  (void)notification;
  if (command == kHalfChanged) {
    // Kept apart from the list itself, because the list is cleared on each format change. Choosing
    // half, then an anaglyph, then over/under selects half again.
    rememberedHalf = PDLGetCurSel(kHalfList) == 1;
    return;
  }
  if (command != kFormatChanged) return;
  const int selected = PDLGetCurSel(kFormatList);
  const stereoformat_t format = selected >= 0 ? stereoformat_t(PDLGetItemData(kFormatList, selected)) : 0;
  PDLClear(kHalfList);
  if (LStereoIsSideBySide(format) || LStereoIsOverUnder(format)) {
    const bool wide = LStereoIsSideBySide(format);
    PDLAddString(kHalfList, wide ? "Full Width" : "Full Height", 0);
    PDLAddString(kHalfList, wide ? "Half Width" : "Half Height", 1);
    PDLSetCurSel(kHalfList, rememberedHalf ? 1 : 0);
    EnableControl(kHalfList, true);
  } else {
    PDLAddString(kHalfList, "Full Width", 0);
    PDLSetCurSel(kHalfList, 0);
    EnableControl(kHalfList, false);
  }
}

bool LStereoFormatDlg::CmOk() {
  chosenFormat = stereoformat_t(PDLGetItemData(kFormatList, PDLGetCurSel(kFormatList)));
  // An anaglyph offers row 0 alone, so it never yields a stretch.
  chosenStretch = PDLGetCurSel(kHalfList) == 1;
  // Unticking writes 0, which also clears an earlier stored format.
  LUserSettingSet<int>(kSection, kFormatKey, GetCheck(kAlwaysBox) ? chosenFormat : 0);
  return true;
}

void LStereoFormatDlg::CmHelp() { DisplayHelpPage("content_3d"); }

bool QMOpenStereoFormatDialog(LWindow& parent, stereoformat_t& format, bool& stretch) {
  if (const stereoformat_t saved = StoredFormat(); saved != 0) {
    // The stretch flag is left as the caller set it.
    format = saved;
    return true;
  }
  LStereoFormatDlg dialog;
  const bool chosen = dialog.Open(parent, LDialog::OpenGenData{540, 116, "Stereoscopic Input Format", false,
                                                               DlgGendlgSTEREOFORMAT});
  format = dialog.chosenFormat;
  stretch = dialog.chosenStretch;
  return chosen;
}
