/*
 * Runs the option dialogs for SWF, RM, Windows Media, DPG, GIF and DV, each editing one settings
 * block that it holds by reference. Open passes a size, a title and a layout function to
 * LDialog::Open; the layout function creates the controls, and InitDialog then places the buttons,
 * fills the lists and shows the block. CmOk copies the controls back and returns false to refuse.
 * Restore Defaults and a refused CmOk have already written to the block, and nothing in these
 * methods puts the old values back.
 */
#include "ui/encoder_dialogs_other.h"

#include <algorithm>
#include <cstdint>

#include "llib/sys/web_pages.h"

namespace {

// The layouts share this number for their separator line; it lies above the other control numbers
// used here, so it can't collide with them.
constexpr int kLine = 130;
// These limits apply to SWF and RM. Windows Media and DPG only compare the average with the
// maximum.
constexpr int kLowestRate = 24;
constexpr int kHighestRate = 9000;

void AddStandardButtons(LDialog& d) {
  d.AddHelpButton();
  d.AddOkButton();
  d.AddCancelButton();
}

// Positions the bottom row from the current client size, so the buttons must already exist. The
// layout functions add Restore Defaults without a position, and this call supplies it. A restoreId
// of 0 stands for a dialog without that button, such as GIF.
void LayoutButtons(LWindow& window, int restoreId) {
  int width = 0, height = 0;
  window.GetClientSize(width, height);
  if (restoreId != 0)
    window.LayoutOkCancelHelpSpecial(restoreId, 0, 0, width, height);
  else
    window.LayoutOkCancelHelp(0, 0, width, height);
}

// Gives both boxes the same choices. No count is passed, so items must end with nullptr.
void FillBitrateBoxes(LWindow& w, int average, int maximum, const char* const* items) {
  for (int id : {average, maximum}) {
    w.CBClear(id);
    w.CBSetNumeric(id);
    w.CBFill(id, items);
  }
}

// ---- SWF and RM ----

enum : int {
  // The four numbers from kSAverage to kSMaximumLabel must stay consecutive, because
  // EnableControls switches them as one range, 103 to 106. RM uses the numbers up to 106 as well
  // and then 107 for its button; SWF's audio group has 107 too, but the two are never in the same
  // dialog.
  kSVideoGroup = 101,
  kSCustom = 102,
  kSAverage = 103,
  kSAverageLabel = 104,
  kSMaximum = 105,
  kSMaximumLabel = 106,
  kSAudioGroup = 107,
  kSAudioRate = 108,
  kSAudioRateLabel = 109,
  kSRestore = 110,
  kRRestore = 107,
};

// RM uses this width too. The heights set the separator, 46 above the bottom: SWF's is at 250 - 46
// = 204, below the audio group that ends at 198, and RM's at 180 - 46 = 134, below the video group
// that ends at 130. A taller group needs a larger height.
constexpr int kSwfWidth = 495;
constexpr int kSwfHeight = 250;
constexpr int kRmHeight = 180;

void CustomVideoGroup(LDialog& d, int x, int y) {
  d.AddGroup(kSVideoGroup, "Video", x + 10, y + 8, 475, 122);
  d.AddCheckBox(kSCustom, "Custom bit rate", x + 30, y + 34, 300, 20);
  d.AddStatic(kSAverageLabel, "Average bitrate (kbits per second):", x + 30, y + 66, 255);
  d.AddComboBox(kSAverage, x + 290, y + 62, 175);
  d.AddStatic(kSMaximumLabel, "Maximum bitrate (kbits per second):", x + 30, y + 98, 255);
  d.AddComboBox(kSMaximum, x + 290, y + 94, 175);
}

// Positions are relative to x and y, so the whole set of controls can be shifted together. The
// standard buttons are added only when the caller asks for them.
void SwfLayout(LDialog& d, int x, int y, bool standardButtons) {
  CustomVideoGroup(d, x, y);
  d.AddGroup(kSAudioGroup, "Audio", x + 10, y + 136, 475, 62);
  d.AddStatic(kSAudioRateLabel, "Bitrate (kbits per second):", x + 30, y + 164, 255);
  d.AddPullDownList(kSAudioRate, x + 290, y + 160, 175, 26);
  d.AddHLine(kLine, x + 10, y + kSwfHeight - 46, 475);
  d.AddButton(kSRestore, "Restore Defaults");
  if (standardButtons) AddStandardButtons(d);
}

void RmLayout(LDialog& d, int x, int y, bool standardButtons) {
  CustomVideoGroup(d, x, y);
  d.AddHLine(kLine, x + 10, y + kRmHeight - 46, 475);
  d.AddButton(kRRestore, "Restore Defaults");
  if (standardButtons) AddStandardButtons(d);
}

// The audio entry must stay last: RM passes a count of 2 and so stops before kSAudioRate, a
// control it doesn't have.
const ToolListItem kVideoTips[] = {{kSMaximum, kLToolTipMaximumBitrate},
                                   {kSAverage, kLToolTipAverageBitrate},
                                   {kSAudioRate, kLToolTipAudioBitrate}};

// ---- Windows Media and DPG ----

enum : int {
  // DPG shares 101 to 105 and gives its own button 106, which is the audio group in Windows Media.
  kWVideoGroup = 101,
  kWAverage = 102,
  kWAverageLabel = 103,
  kWMaximum = 104,
  kWMaximumLabel = 105,
  kWAudioGroup = 106,
  kWAudioRate = 107,
  kWAudioRateLabel = 108,
  kWRestore = 109,
  kDRestore = 106,
};

constexpr int kWmvWidth = 495;
constexpr int kWmvHeight = 224;
constexpr int kDpgHeight = 154;
const char* const kWmvVideoItems[] = {"16384", "8192", "4096", "2048",
                                      "1024",  "768",  "512",  nullptr};
// The order matters beyond display: a stored rate that matches no entry is shown as the first one.
// A stored 100 thus appears as 320, and OK then stores 320.
const char* const kWmvAudioItems[] = {"320", "256", "192", "128", "96",
                                      "80",  "64",  "48",  "32",  nullptr};
const char* const DPGVideoBitRateItems[] = {"1024", "768", "512", "256",
                                            "128",  "64",  "32",  nullptr};

// Unlike the SWF and RM group there is no check box above the rates, so the boxes stay usable at
// all times.
void PlainVideoGroup(LDialog& d, int x, int y) {
  d.AddGroup(kWVideoGroup, "Video", x + 10, y + 8, 475, 92);
  d.AddStatic(kWAverageLabel, "Average bitrate (kbits per second):", x + 30, y + 36, 255);
  d.AddComboBox(kWAverage, x + 290, y + 32, 175);
  d.AddStatic(kWMaximumLabel, "Maximum bitrate (kbits per second):", x + 30, y + 68, 255);
  d.AddComboBox(kWMaximum, x + 290, y + 64, 175);
}

void WmvLayout(LDialog& d, int x, int y, bool standardButtons) {
  PlainVideoGroup(d, x, y);
  d.AddGroup(kWAudioGroup, "Audio", x + 10, y + 106, 475, 66);
  d.AddStatic(kWAudioRateLabel, "Bitrate (kbits per second):", x + 30, y + 136, 255);
  d.AddPullDownList(kWAudioRate, x + 290, y + 132, 175, 26);
  d.AddHLine(kLine, x + 10, y + kWmvHeight - 46, 475);
  d.AddButton(kWRestore, "Restore Defaults");
  if (standardButtons) AddStandardButtons(d);
}

void DpgLayout(LDialog& d, int x, int y, bool standardButtons) {
  PlainVideoGroup(d, x, y);
  d.AddHLine(kLine, x + 10, y + kDpgHeight - 46, 475);
  d.AddButton(kDRestore, "Restore Defaults");
  if (standardButtons) AddStandardButtons(d);
}

// ---- GIF and DV ----

enum : int {
  // GIF and DV both start at 101 without conflict, since each number is looked up within its own
  // dialog.
  kGLooping = 101,
  kDVideoGroup = 101,
  kDNTSC = 103,
  kDPAL = 104,
  kDWide = 105,
  kDVRestore = 106,
};

constexpr int kGifWidth = 405;
constexpr int kGifHeight = 86;
constexpr int kDvWidth = 405;
constexpr int kDvHeight = 178;
constexpr int kDvButtonWidth = 79;

void GifLayout(LDialog& d, int x, int y, bool standardButtons) {
  d.AddCheckBox(kGLooping, "Looping", x + 20, y + 12, 360, 20);
  d.AddHLine(kLine, x + 10, y + kGifHeight - 46, 385);
  if (standardButtons) AddStandardButtons(d);
}

void DvLayout(LDialog& d, int x, int y, bool standardButtons) {
  d.AddGroup(kDVideoGroup, "Video", x + 10, y + 8, 385, 116);
  d.AddRadioButton(kDNTSC, "NTSC (US/Canada)", x + 30, y + 34, 340, 20);
  d.AddRadioButton(kDPAL, "PAL", x + 30, y + 60, 340, 20);
  d.AddCheckBox(kDWide, "Widescreen", x + 30, y + 92, 340, 20);
  d.AddHLine(kLine, x + 10, y + kDvHeight - 46, 385);
  d.AddButton(kDVRestore, "Restore Defaults");
  if (standardButtons) AddStandardButtons(d);
}

}  // namespace

// ---- SWF ----

bool LSWFDlg::Open(LWindow& parent) {
  return LDialog::Open(
      parent, OpenGenData{kSwfWidth, kSwfHeight, "SWF Encoding Settings", false, SwfLayout});
}

// The lists are filled before SetControlValues, which needs the entries to select from. The check
// box is set here and not in SetControlValues, because Restore Defaults calls that method and must
// leave the box alone.
void LSWFDlg::InitDialog() {
  LayoutButtons(*this, kSRestore);
  SetCheck(kSCustom, block_.CustomBitrate);
  FillBitrateBoxes(*this, kSAverage, kSMaximum, FLVVideoBitRateItems);
  PDLInit(kSAudioRate);
  PDLFill(kSAudioRate, FLVAudioBitRateItems);
  SetControlValues();
  AddTools(tips_, kVideoTips, 3, nullptr, 0);
  CenterToParentOrScreen();
}

void LSWFDlg::SetControlValues() {
  CBSetInt(kSAverage, block_.AverageBitrate);
  CBSetInt(kSMaximum, block_.MaximumBitrate);
  LSelectByNumber(*this, kSAudioRate, block_.AudioBitrate);
}

// Covers the two rate boxes and their labels; the audio rate stays available whether or not the
// box is ticked.
void LSWFDlg::EnableControls() {
  EnableControlRange(kSAverage, kSMaximumLabel, GetCheck(kSCustom));
}

void LSWFDlg::Command(int command, int notification) {
  (void)notification;
  if (command == kSRestore) {
    // The check box keeps what the user left in it.
    block_ = LVideoEncoderDefaults(kLOutputTypeSWF).SWF;
    SetControlValues();
  }
}

// Copies the rates into the block first and checks them there. With 1024 over 512 it returns false
// with both numbers already stored, while the audio rate is taken over only after the check
// succeeds.
bool LSWFDlg::CmOk() {
  block_.AverageBitrate = GetInt(kSAverage);
  block_.MaximumBitrate = GetInt(kSMaximum);
  block_.CustomBitrate = GetCheck(kSCustom);
  if (!LCheckVideoBitrates(*this, kSAverage, block_.AverageBitrate, kSMaximum,
                           block_.MaximumBitrate, kLowestRate, kHighestRate))
    return false;
  block_.AudioBitrate = LSelectedNumber(*this, kSAudioRate);
  return true;
}

void LSWFDlg::CmHelp() { LOpenKBWebPage(10243); }

// ---- RM ----

bool LRMDlg::Open(LWindow& parent) {
  return LDialog::Open(parent,
                       OpenGenData{kSwfWidth, kRmHeight, "RM Encoding Settings", false, RmLayout});
}

void LRMDlg::InitDialog() {
  LayoutButtons(*this, kRRestore);
  SetCheck(kSCustom, block_.CustomBitrate);
  FillBitrateBoxes(*this, kSAverage, kSMaximum, FLVVideoBitRateItems);
  SetControlValues();
  // The count of 2 leaves out the audio tip at the end of the shared table.
  AddTools(tips_, kVideoTips, 2, nullptr, 0);
  CenterToParentOrScreen();
}

void LRMDlg::SetControlValues() {
  CBSetInt(kSAverage, block_.AverageBitrate);
  CBSetInt(kSMaximum, block_.MaximumBitrate);
}

void LRMDlg::EnableControls() { EnableControlRange(kSAverage, kSMaximumLabel, GetCheck(kSCustom)); }

void LRMDlg::Command(int command, int notification) {
  (void)notification;
  // As with SWF, the check box isn't refreshed, and CmOk stores its state.
  if (command == kRRestore) {
    block_ = LVideoEncoderDefaults(kLOutputTypeRM).RM;
    SetControlValues();
  }
}

bool LRMDlg::CmOk() {
  block_.AverageBitrate = GetInt(kSAverage);
  block_.MaximumBitrate = GetInt(kSMaximum);
  block_.CustomBitrate = GetCheck(kSCustom);
  return LCheckVideoBitrates(*this, kSAverage, block_.AverageBitrate, kSMaximum,
                             block_.MaximumBitrate, kLowestRate, kHighestRate);
}

void LRMDlg::CmHelp() { LOpenKBWebPage(10244); }

// ---- Windows Media ----

bool LWindowsMediaDlg::Open(LWindow& parent) {
  return LDialog::Open(parent, OpenGenData{kWmvWidth, kWmvHeight, "Windows Media Encoding Settings",
                                           false, WmvLayout});
}

void LWindowsMediaDlg::InitDialog() {
  LayoutButtons(*this, kWRestore);
  FillBitrateBoxes(*this, kWAverage, kWMaximum, kWmvVideoItems);
  PDLInit(kWAudioRate);
  PDLFill(kWAudioRate, kWmvAudioItems);
  SetControlValues();
  const ToolListItem tips[] = {{kWMaximum, kLToolTipMaximumBitrate},
                               {kWAverage, kLToolTipAverageBitrate},
                               {kWAudioRate, kLToolTipAudioBitrate}};
  AddTools(tips_, tips, 3, nullptr, 0);
  CenterToParentOrScreen();
}

void LWindowsMediaDlg::SetControlValues() {
  CBSetInt(kWAverage, block_.AverageBitrate);
  CBSetInt(kWMaximum, block_.MaximumBitrate);
  LSelectByNumber(*this, kWAudioRate, block_.AudioBitrate);
}

void LWindowsMediaDlg::Command(int command, int notification) {
  (void)notification;
  if (command == kWRestore) {
    block_ = LVideoEncoderDefaults(kLOutputTypeWindowsMedia).WindowsMedia;
    SetControlValues();
  }
}

// There is no lower or upper limit: 1 over 2 passes, as do equal rates, while 3 over 2 is refused
// at the average box.
bool LWindowsMediaDlg::CmOk() {
  block_.AverageBitrate = GetInt(kWAverage);
  block_.MaximumBitrate = GetInt(kWMaximum);
  if (block_.AverageBitrate > block_.MaximumBitrate) {
    PopupControlDataInvalid(kWAverage, kLAverageAboveMaximum);
    return false;
  }
  block_.AudioBitrate = LSelectedNumber(*this, kWAudioRate);
  return true;
}

void LWindowsMediaDlg::CmHelp() { LOpenKBWebPage(10069); }

// ---- DPG ----

bool LDPGDlg::Open(LWindow& parent) {
  return LDialog::Open(
      parent, OpenGenData{kWmvWidth, kDpgHeight, "DPG Encoding Settings", false, DpgLayout});
}

void LDPGDlg::InitDialog() {
  LayoutButtons(*this, kDRestore);
  FillBitrateBoxes(*this, kWAverage, kWMaximum, DPGVideoBitRateItems);
  SetControlValues();
  const ToolListItem tips[] = {{kWMaximum, kLToolTipMaximumBitrate},
                               {kWAverage, kLToolTipAverageBitrate}};
  AddTools(tips_, tips, 2, nullptr, 0);
  CenterToParentOrScreen();
}

void LDPGDlg::SetControlValues() {
  CBSetInt(kWAverage, block_.AverageBitrate);
  CBSetInt(kWMaximum, block_.MaximumBitrate);
}

void LDPGDlg::Command(int command, int notification) {
  (void)notification;
  if (command == kDRestore) {
    block_ = LVideoEncoderDefaults(kLOutputTypeDPG).DPG;
    SetControlValues();
  }
}

bool LDPGDlg::CmOk() {
  block_.AverageBitrate = GetInt(kWAverage);
  block_.MaximumBitrate = GetInt(kWMaximum);
  // The comparison is unsigned, so a negative average counts as a huge one: -1 becomes 4294967295
  // and is refused against a maximum of 1024.
  if (uint32_t(block_.AverageBitrate) > uint32_t(block_.MaximumBitrate)) {
    PopupControlDataInvalid(kWAverage,
                            "Average bitrate must be less than or equal to the maximum bitrate.");
    return false;
  }
  return true;
}

// ---- GIF ----

bool LGIFDlg::Open(LWindow& parent) {
  return LDialog::Open(
      parent, OpenGenData{kGifWidth, kGifHeight, "GIF Encoding Settings", false, GifLayout});
}

void LGIFDlg::InitDialog() {
  LayoutButtons(*this, 0);
  // Only 0 means looping here. Any other count shows an unticked box, and OK then turns it into
  // -1, so a stored 3 does not survive.
  SetCheck(kGLooping, block_.LoopTimes == 0);
  CenterToParentOrScreen();
}

bool LGIFDlg::CmOk() {
  block_.LoopTimes = GetCheck(kGLooping) ? 0 : -1;
  return true;
}

void LGIFDlg::CmHelp() { DisplayHelpPage("lgifencodedlg"); }

// ---- DV ----

bool LDVDlg::Open(LWindow& parent) {
  return LDialog::Open(parent,
                       OpenGenData{kDvWidth, kDvHeight, "DV Encoding Settings", false, DvLayout});
}

// The standard layout runs first because its vertical placement is kept: the top and bottom of OK
// are read and reused for the three buttons moved afterwards.
void LDVDlg::InitDialog() {
  // The narrow dialog's OK and Cancel are 79 pixels wide, Restore Defaults left of them.
  int width = 0, height = 0;
  GetClientSize(width, height);
  LayoutOkCancelHelp(0, 0, width, height);
  RECT ok;
  GetControlRectPixels(kLCommandOk, ok);
  // Works from right to left. With a client width of 405, OK spans 310 to 389 and Cancel 221 to
  // 300, which leaves 211 as the right edge for Restore Defaults.
  int right = width - 16;
  for (int id : {int(kLCommandOk), int(kLCommandCancel)}) {
    MoveControlPixels(id, right - kDvButtonWidth, ok.top, kDvButtonWidth, ok.bottom - ok.top);
    right -= kDvButtonWidth + 10;
  }
  // At least 100 pixels wide, more if the caption needs it. The right edge is fixed, so extra
  // width grows to the left.
  const int restoreWidth = std::max(100, MeasureButtonWidthPixels(kDVRestore));
  MoveControlPixels(kDVRestore, right - restoreWidth, ok.top, restoreWidth, ok.bottom - ok.top);
  SetControlValues();
  CenterToParentOrScreen();
}

// One flag drives both radio buttons, and setting both keeps exactly one of them on.
void LDVDlg::SetControlValues() {
  SetRadioCheck(kDNTSC, !block_.PAL);
  SetRadioCheck(kDPAL, block_.PAL);
  SetCheck(kDWide, block_.WideScreen);
}

void LDVDlg::Command(int command, int notification) {
  (void)notification;
  if (command == kDVRestore) {
    const LVideoOutputSettings::tagDV defaults = LVideoEncoderDefaults(kLOutputTypeDV).DV;
    // Copies the two values that the dialog shows, not the block as a whole.
    block_.PAL = defaults.PAL;
    block_.WideScreen = defaults.WideScreen;
    SetControlValues();
  }
}

bool LDVDlg::CmOk() {
  // Reading the PAL button is enough, since NTSC is its opposite.
  block_.PAL = GetRadioCheck(kDPAL);
  block_.WideScreen = GetCheck(kDWide);
  return true;
}

void LDVDlg::CmHelp() { LOpenKBWebPage(10255); }
