/*
 * Builds the option dialogs for MP4, MOV, MKV, FLV and 3GP output and carries values between their
 * controls and a settings block held by reference. Open names the layout function, InitDialog
 * fills the lists and then calls SetControlValues to show the block, and CmOk checks the input and
 * stores it. Restore Defaults overwrites the block at once and shows it again, without waiting for
 * OK. MP4, MOV and MKV share one class steered by a Traits record, while 3GP borrows their layout
 * but has its own rules and no H.264 panel.
 */
#include "ui/encoder_dialogs_mp4.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

#include "llib/sys/web_pages.h"

namespace {

// ShowControlRange and EnableControlRange take a first and a last id, so the numbering is part of
// the logic: 104 to 110, kCustom to kResolutionLabel, is shown or hidden as one block. A control
// numbered inside that span would come and go with it.
enum : int {
  kVideoGroup = 101,
  kCodec = 102,
  kCodecLabel = 103,
  kCustom = 104,
  kAverage = 105,
  kAverageLabel = 106,
  kMaximum = 107,
  kMaximumLabel = 108,
  kResolution = 109,
  kResolutionLabel = 110,
  kAudioGroup = 112,
  kSoundCodec = 113,
  kSoundCodecLabel = 114,
  kAudioRate = 116,
  kAudioRateLabel = 117,
  kRestore = 118,
  kLine = 130,
};

// FLV's own ids.
enum : int {
  // These reuse shared numbers for other controls: 105 is the check box here but the average rate
  // in the shared layout, and 112 is the audio list here but the audio group there. Only
  // kVideoGroup, kCodec, kCodecLabel and kLine mean the same in both layouts.
  kFlvCustom = 105,
  kFlvAverage = 106,
  kFlvAverageLabel = 107,
  kFlvMaximum = 108,
  kFlvMaximumLabel = 109,
  kFlvAudioGroup = 111,
  kFlvAudioRate = 112,
  kFlvAudioRateLabel = 113,
  kFlvRestore = 114,
  // A command number, not a control id; it lets Command tell a change of the codec list from a
  // click on kFlvRestore.
  kFlvCodecChanged = 2000,
};

// The numbers a block keeps in VideoCodec and SoundCodec. The MP4, MOV, MKV and FLV codec lists
// carry them as item values, so there the order of the entries does not matter.
constexpr int kH264 = 28;
constexpr int kMPEG4 = 13;
constexpr int kH263 = 5;
constexpr int kFLV1 = 22;
constexpr int kAAC = 86018;
constexpr int kAMRNarrowBand = 73728;
// The lower bound of each bit-rate check here. The upper bound depends on the dialog:
// GetMPEG4BitrateAllowedMaximum() for the shared class, 9000 for FLV and 2500 for 3GP.
constexpr int kLowestRate = 24;

constexpr int kWidth = 495;
constexpr int kHeight = 340;
constexpr int kFlvHeight = 323;

const char* const kVideoBitRateItems3GP[] = {"2048", "1024", "768", "512", "256", "128", "64", nullptr};
// SetupResolution looks a stored size up by printing it as "%d x %d", and CmOk scans the chosen
// text with the same pattern, so each entry has to keep this spelling. No count is passed along;
// nullptr marks the end.
const char* const k3GPSizes[] = {"128 x 96", "176 x 144", "352 x 288", "704 x 576", "1408 x 1152", nullptr};

// Positions are offsets from x and y. The line lies at kHeight - 46 = 294, just under the audio
// group, which ends at 204 + 88 = 292, so a taller group needs a larger kHeight. The buttons get
// no position here because LayoutButtons places them later.
void SharedLayout(LDialog& d, int x, int y, bool standardButtons) {
  d.AddGroup(kVideoGroup, "Video", x + 10, y + 8, 475, 190);
  d.AddStatic(kCodecLabel, "Compressor:", x + 30, y + 36, 240);
  d.AddPullDownList(kCodec, x + 290, y + 32, 175, 26);
  d.AddCheckBox(kCustom, "Custom bit rate", x + 30, y + 66, 300, 20);
  d.AddStatic(kAverageLabel, "Average bitrate (kbits per second):", x + 30, y + 98, 255);
  d.AddComboBox(kAverage, x + 290, y + 94, 175);
  d.AddStatic(kMaximumLabel, "Maximum bitrate (kbits per second):", x + 30, y + 130, 255);
  d.AddComboBox(kMaximum, x + 290, y + 126, 175);
  d.AddStatic(kResolutionLabel, "Resolution:", x + 30, y + 162, 255);
  d.AddPullDownList(kResolution, x + 290, y + 158, 175, 26);
  d.AddGroup(kAudioGroup, "Audio", x + 10, y + 204, 475, 88);
  d.AddStatic(kSoundCodecLabel, "Compressor:", x + 30, y + 230, 255);
  d.AddPullDownList(kSoundCodec, x + 290, y + 226, 175, 26);
  d.AddStatic(kAudioRateLabel, "Average bitrate (kbits per second):", x + 30, y + 262, 255);
  d.AddPullDownList(kAudioRate, x + 290, y + 258, 175, 26);
  d.AddHLine(kLine, x + 10, y + kHeight - 46, 475);
  d.AddButton(kRestore, "Restore Defaults");
  if (standardButtons) {
    d.AddHelpButton();
    d.AddOkButton();
    d.AddCancelButton();
  }
}

// Without rows for resolution and audio compressor this form is 17 units shorter than the shared
// one. Its audio group ends at 188 + 84 = 272 and the line follows at 323 - 46 = 277.
void FlvLayout(LDialog& d, int x, int y, bool standardButtons) {
  d.AddGroup(kVideoGroup, "Video", x + 10, y + 8, 475, 172);
  d.AddStatic(kCodecLabel, "Compressor:", x + 30, y + 36, 240);
  d.AddPullDownList(kCodec, x + 290, y + 32, 175, 26);
  d.AddCheckBox(kFlvCustom, "Custom bit rate", x + 30, y + 66, 300, 20);
  d.AddStatic(kFlvAverageLabel, "Average bitrate (kbits per second):", x + 30, y + 98, 255);
  d.AddComboBox(kFlvAverage, x + 290, y + 94, 175);
  d.AddStatic(kFlvMaximumLabel, "Maximum bitrate (kbits per second):", x + 30, y + 130, 255);
  d.AddComboBox(kFlvMaximum, x + 290, y + 126, 175);
  d.AddGroup(kFlvAudioGroup, "Audio", x + 10, y + 188, 475, 84);
  d.AddStatic(kFlvAudioRateLabel, "Bitrate (kbits per second):", x + 30, y + 230, 255);
  d.AddPullDownList(kFlvAudioRate, x + 290, y + 226, 175, 26);
  d.AddHLine(kLine, x + 10, y + kFlvHeight - 46, 475);
  d.AddButton(kFlvRestore, "Restore Defaults");
  if (standardButtons) {
    d.AddHelpButton();
    d.AddOkButton();
    d.AddCancelButton();
  }
}

// Over the host's bit-rate controls: from the codec label's left edge to the codec list's
// right edge, below the list.
void PlacePanel(LWindow& host, LQuickTimeVideoEncodePanel& panel) {
  panel.Init(host);
  RECT label, list;
  host.GetControlRectPixels(kCodecLabel, label);
  host.GetControlRectPixels(kCodec, list);
  // Leaves a margin of 20 on both sides. With the label at 30 and the list ending at 290 + 175 =
  // 465, the panel starts at 10 and is 465 - 10 + 20 = 475 wide, the width of the group boxes.
  const int x = label.left - 20;
  panel.MovePixels(x, label.top + (list.bottom - list.top), list.right - x + 20, LQuickTimeVideoEncodePanel::kHeight);
}

void LayoutButtons(LWindow& window, int restoreId) {
  int width = 0, height = 0;
  window.GetClientSize(width, height);
  window.LayoutOkCancelHelpSpecial(restoreId, 0, 0, width, height);
}

// The order counts: LCodecBitratesDlg registers the first five entries and L3GPDlg all six, so the
// resolution tip has to stay last.
const ToolListItem kSharedTips[] = {
    {kMaximum, kLToolTipMaximumBitrate}, {kAverage, kLToolTipAverageBitrate}, {kAudioRate, kLToolTipAudioBitrate},
    {kCodec, kLToolTipVideoCodec},       {kSoundCodec, kLToolTipAudioCodec},
    {kResolution, "This is the resolution of the output video. Only certain pre-defined values are permitted."},
};

}  // namespace

// ---- MP4, MOV and MKV ----

bool LCodecBitratesDlg::Open(LWindow& parent) {
  return LDialog::Open(parent, OpenGenData{kWidth, kHeight, traits_.caption, false, SharedLayout});
}

void LCodecBitratesDlg::InitDialog() {
  SetCaption(traits_.caption);
  LayoutButtons(*this, kRestore);
  PDLInit(kCodec);
  PDLInit(kSoundCodec);
  PDLInit(kAudioRate);
  // Both rate boxes get the same suggestions, but a typed number is accepted too, which is why
  // CmOk has to check the range.
  for (int id : {kAverage, kMaximum}) {
    CBSetNumeric(id);
    CBFill(id, VideoBitRateItemsMPEG4);
  }
  PDLAddString(kSoundCodec, "AAC");
  EnableControl(kSoundCodec, false);
  if (AllowCodecH264()) PDLAddString(kCodec, "H264", kH264);
  if (AllowCodecMPEG4()) PDLAddString(kCodec, "MPEG4", kMPEG4);
  // With a single codec there is nothing to choose. That is the case for LMP4PSPDlg, which turns
  // H.264 off and leaves MPEG4 alone in the list.
  if (PDLGetCount(kCodec) <= 1) EnableControl(kCodec, false);
  HandleControlEvent(kLNotifyPullDownChosen, kCodec, traits_.codecChanged);
  PlacePanel(*this, panel_);
  EnableControl(kResolution, false);
  PDLFill(kAudioRate, kLAACBitRateItems);
  // MOV and MKV set the box only here, on opening, so Restore Defaults leaves the user's tick as
  // it is. For MP4 SetControlValues does it, both on opening and on restoring.
  if (!traits_.customInValues) SetCheck(kCustom, block_.CustomBitrate);
  SetControlValues();
  AddTools(tips_, kSharedTips, 5, nullptr, 0);
  CenterToParentOrScreen();
}

void LCodecBitratesDlg::DestroyDialog() { panel_.Destroy(); }

// Runs on opening and again after Restore Defaults, and expects filled lists, since it selects
// among existing entries.
void LCodecBitratesDlg::SetControlValues() {
  panel_.SetControlValues();
  if (traits_.customInValues) SetCheck(kCustom, block_.CustomBitrate);
  CBSetInt(kAverage, block_.AverageBitrate);
  // Caps only what is shown, not the block: a stored 1024 appears as 768 in LMP4PSPDlg, and the
  // block changes only if OK accepts the input.
  CBSetInt(kMaximum, traits_.capMaximum ? std::min(block_.MaximumBitrate, GetMPEG4BitrateAllowedMaximum())
                                        : block_.MaximumBitrate);
  LSelectByItemValue(*this, kCodec, block_.VideoCodec);
  PDLSetCurSel(kSoundCodec, 0);
  LSelectByText(*this, kAudioRate, block_.AudioBitrate);
  panel_.EnableControls();
}

void LCodecBitratesDlg::EnableControls() {
  const intptr_t codec = LSelectedItemValue(*this, kCodec);
  // The rate fields belong to MPEG4 and the panel to H.264. Both occupy the same area, so one has
  // to be hidden whenever the other is shown.
  ShowControlRange(kCustom, kResolutionLabel, codec == kMPEG4);
  const bool custom = GetCheck(kCustom);
  // For MP4 the last control is 110, and min(110, 108) stops this range at kMaximumLabel. The next
  // line then enables label 110 by itself, skipping list 109, which InitDialog disabled for good.
  // For MOV and MKV the range ends at 108 and the label is not touched. The cast gives std::min
  // two arguments of one type.
  EnableControlRange(kAverage, std::min(traits_.lastCustomControl, int(kMaximumLabel)), custom);
  if (traits_.lastCustomControl >= kResolutionLabel) EnableControl(kResolutionLabel, custom);
  panel_.ShowWindow(codec == kH264);
}

void LCodecBitratesDlg::Command(int command, int notification) {
  (void)notification;
  // A codec change also arrives as a command, traits_.codecChanged, but it alters no value, so
  // nothing is done for it here.
  if (command != kRestore) return;
  RestoreDefaultBlock();
  SetControlValues();
}

bool LCodecBitratesDlg::CmOk() {
  block_.VideoCodec = int(LSelectedItemValue(*this, kCodec));
  block_.CustomBitrate = GetCheck(kCustom);
  if (block_.VideoCodec == kMPEG4) {
    // The range is tested even with the custom box unticked. The rates are read into locals first
    // and reach the block only when both pass.
    const int average = GetInt(kAverage), maximum = GetInt(kMaximum);
    if (!LCheckVideoBitrates(*this, kAverage, average, kMaximum, maximum, kLowestRate,
                             GetMPEG4BitrateAllowedMaximum()))
      return false;
    block_.AverageBitrate = average;
    block_.MaximumBitrate = maximum;
  } else if (block_.VideoCodec != kH264) {
    PopupControlDataInvalid(kCodec, "Invalid compressor");
    // H.264 takes its values from the panel, and the hidden average and maximum keep whatever the
    // block held, even numbers outside the MPEG4 range.
    return false;
  } else if (!panel_.CmOk()) {
    return false;
  }
  block_.AudioBitrate = LSelectedNumber(*this, kAudioRate);
  return true;
}

void LCodecBitratesDlg::CmHelp() { LOpenKBWebPage(traits_.helpArticle); }

namespace {

// The dialogs keep a reference to these records, so they need static lifetime.
const LCodecBitratesDlg::Traits kMP4Traits{"MP4 Encoding Settings", 1000, true, true,
                                           kResolutionLabel, 10252};
const LCodecBitratesDlg::Traits kMOVTraits{"MOV Encoding Settings", 1001, false, false,
                                           kMaximumLabel, 10253};
const LCodecBitratesDlg::Traits kMKVTraits{"MKV Encoding Settings", 1000, false, false,
                                           kMaximumLabel, 10262};

}  // namespace

LMP4Dlg::LMP4Dlg(LVideoOutputSettings::tagMP4& block) : LCodecBitratesDlg(block, kMP4Traits), mp4_(block) {}
// mp4_ and the base class's block_ refer to the same object. Assigning through the derived type
// also resets the fields that tagMP4 adds to the common part, such as PSPMuxer.
void LMP4Dlg::RestoreDefaultBlock() { mp4_ = LVideoEncoderDefaults(kLOutputTypeMP4).MP4; }

LMOVDlg::LMOVDlg(LVideoOutputSettings::tagMOV& block) : LCodecBitratesDlg(block, kMOVTraits), mov_(block) {}
void LMOVDlg::RestoreDefaultBlock() { mov_ = LVideoEncoderDefaults(kLOutputTypeMOV).MOV; }

LMKVDlg::LMKVDlg(LVideoOutputSettings::tagMKV& block) : LCodecBitratesDlg(block, kMKVTraits), mkv_(block) {}
void LMKVDlg::RestoreDefaultBlock() { mkv_ = LVideoEncoderDefaults(kLOutputTypeMKV).MKV; }

// ---- FLV ----

bool LFLVDlg::Open(LWindow& parent) {
  return LDialog::Open(parent, OpenGenData{kWidth, kFlvHeight, "FLV Encoding Settings", false, FlvLayout});
}

void LFLVDlg::InitDialog() {
  LayoutButtons(*this, kFlvRestore);
  PDLInit(kCodec);
  // Set here and not in SetControlValues, so Restore Defaults leaves the box alone.
  SetCheck(kFlvCustom, block_.CustomBitrate);
  PDLAddString(kCodec, "H264", kH264);
  PDLAddString(kCodec, "FLV1", kFLV1);
  HandleControlEvent(kLNotifyPullDownChosen, kCodec, kFlvCodecChanged);
  for (int id : {kFlvAverage, kFlvMaximum}) {
    CBSetNumeric(id);
    CBFill(id, FLVVideoBitRateItems);
  }
  PlacePanel(*this, panel_);
  PDLInit(kFlvAudioRate);
  SetControlValues();
  const ToolListItem tips[] = {{kFlvMaximum, kLToolTipMaximumBitrate},
                               {kFlvAverage, kLToolTipAverageBitrate},
                               {kFlvAudioRate, kLToolTipAudioBitrate}};
  AddTools(tips_, tips, 3, nullptr, 0);
  CenterToParentOrScreen();
}

void LFLVDlg::DestroyDialog() { panel_.Destroy(); }

void LFLVDlg::SetControlValues() {
  // The codec has to be selected first, because SetupAudioSettings at the end picks the audio
  // rates by the text of that selection.
  LSelectByItemValue(*this, kCodec, block_.VideoCodec);
  panel_.SetControlValues();
  panel_.EnableControls();
  CBSetInt(kFlvAverage, block_.AverageBitrate);
  CBSetInt(kFlvMaximum, block_.MaximumBitrate);
  SetupAudioSettings();
}

// Refills the rates for the selected codec and then selects by the block's rate, not by what the
// user last picked. A change of codec therefore drops an audio choice not yet stored by OK.
void LFLVDlg::SetupAudioSettings() {
  PDLClear(kFlvAudioRate);
  char codec[260] = "";
  if (PDLGetCurSel(kCodec) >= 0) PDLGetText(kCodec, codec);
  PDLFill(kFlvAudioRate, strcasecmp(codec, "FLV1") != 0 ? kLAACBitRateItems : FLVAudioBitRateItems);
  LSelectByNumber(*this, kFlvAudioRate, block_.AudioBitrate);
}

void LFLVDlg::EnableControls() {
  const intptr_t codec = LSelectedItemValue(*this, kCodec);
  ShowControlRange(kFlvCustom, kFlvMaximumLabel, codec == kFLV1);
  EnableControlRange(kFlvAverage, kFlvMaximumLabel, GetCheck(kFlvCustom));
  panel_.ShowWindow(codec == kH264);
}

void LFLVDlg::Command(int command, int notification) {
  (void)notification;
  if (command == kFlvCodecChanged) {
    SetupAudioSettings();
  } else if (command == kFlvRestore) {
    block_ = LVideoEncoderDefaults(kLOutputTypeFLV).FLV;
    SetControlValues();
  }
}

bool LFLVDlg::CmOk() {
  block_.VideoCodec = int(LSelectedItemValue(*this, kCodec));
  block_.CustomBitrate = GetCheck(kFlvCustom);
  // H.264 is checked by the panel. FLV1 rates must lie between 24 and 9000, whether or not the box
  // is ticked.
  if (block_.VideoCodec == kH264) {
    if (!panel_.CmOk()) return false;
  } else {
    block_.AverageBitrate = GetInt(kFlvAverage);
    block_.MaximumBitrate = GetInt(kFlvMaximum);
    if (!LCheckVideoBitrates(*this, kFlvAverage, block_.AverageBitrate, kFlvMaximum, block_.MaximumBitrate,
                             kLowestRate, 9000))
      return false;
  }
  block_.AudioBitrate = LSelectedNumber(*this, kFlvAudioRate);
  return true;
}

void LFLVDlg::CmHelp() { LOpenKBWebPage(10254); }

// ---- 3GP ----

bool L3GPDlg::Open(LWindow& parent) {
  return LDialog::Open(parent, OpenGenData{kWidth, kHeight, "3GP Encoding Settings", false, SharedLayout});
}

void L3GPDlg::InitDialog() {
  LayoutButtons(*this, kRestore);
  for (int id : {kCodec, kResolution, kSoundCodec, kAudioRate}) PDLInit(id);
  SetCheck(kCustom, block_.CustomBitrate);
  for (int id : {kAverage, kMaximum}) {
    CBSetNumeric(id);
    CBFill(id, kVideoBitRateItems3GP);
  }
  // These entries carry no item value, so the position identifies the codec: 0 is MPEG4 and 1 is
  // H263. SetControlValues, SetupResolution, EnableControls and CmOk all rely on this order.
  PDLAddString(kCodec, "MPEG4");
  PDLAddString(kCodec, "H263");
  HandleControlEvent(kLNotifyPullDownChosen, kCodec, kCodec);
  PDLAddString(kSoundCodec, "AAC");
  EnableControl(kSoundCodec, false);
  HandleControlEvent(kLNotifyPullDownChosen, kSoundCodec, kSoundCodec);
  SetControlValues();
  AddTools(tips_, kSharedTips, 6, nullptr, 0);
  CenterToParentOrScreen();
}

void L3GPDlg::SetControlValues() {
  CBSetInt(kAverage, block_.AverageBitrate);
  CBSetInt(kMaximum, block_.MaximumBitrate);
  // Any stored codec other than MPEG4 is shown as H263. This has to precede SetupResolution, which
  // reads the selection.
  PDLSetCurSel(kCodec, block_.VideoCodec == kMPEG4 ? 0 : 1);
  SetupResolution(true);
  SetupSound(true);
}

void L3GPDlg::SetupResolution(bool fromStored) {
  PDLClear(kResolution);
  // MPEG4 has no size to choose, so the list stays empty for it, as it does when nothing is
  // selected.
  if (PDLGetCurSel(kCodec) <= 0) return;
  PDLFill(kResolution, k3GPSizes);
  char stored[64];
  std::snprintf(stored, sizeof stored, "%d x %d", block_.Width, block_.Height);
  // A stored 352 x 288 finds entry 2. A size that is not listed, such as 0 x 0, or a codec just
  // changed by the user falls back to entry 0, "128 x 96".
  const int found = fromStored ? PDLFindString(kResolution, stored) : -1;
  PDLSetCurSel(kResolution, found >= 0 ? found : 0);
}

void L3GPDlg::SetupSound(bool fromStored) {
  PDLClear(kAudioRate);
  PDLFill(kAudioRate, kLAACBitRateItems);
  // The third entry is the starting choice; the block's rate is looked up only when fromStored is
  // set.
  PDLSetCurSel(kAudioRate, 2);
  if (fromStored) LSelectByNumber(*this, kAudioRate, block_.AudioBitrate, true);
}

void L3GPDlg::EnableControls() {
  EnableControlRange(kAverage, kMaximumLabel, GetCheck(kCustom));
  EnableControl(kResolution, PDLGetCurSel(kCodec) > 0);
}

void L3GPDlg::Command(int command, int notification) {
  (void)notification;
  switch (command) {
    case kCodec:
      SetupResolution(false);
      break;
    case kSoundCodec:
      SetupSound(false);
      break;
    case kRestore:
      block_ = LVideoEncoderDefaults(kLOutputType3GP).ThreeGP;
      SetControlValues();
      break;
    default:
      break;
  }
}

bool L3GPDlg::CmOk() {
  const int average = GetInt(kAverage), maximum = GetInt(kMaximum);
  // The check comes before the first write, so a refused OK leaves the whole block as it was. It
  // applies with the box unticked too.
  if (!LCheckVideoBitrates(*this, kAverage, average, kMaximum, maximum, kLowestRate, 2500)) return false;
  block_.CustomBitrate = GetCheck(kCustom);
  block_.AverageBitrate = average;
  block_.MaximumBitrate = maximum;
  const bool h263 = PDLGetCurSel(kCodec) == 1;
  block_.VideoCodec = h263 ? kH263 : kMPEG4;
  block_.SoundCodec = PDLGetCurSel(kSoundCodec) == 1 ? kAMRNarrowBand : kAAC;
  block_.AudioBitrate = block_.SoundCodec == kAAC ? LSelectedNumber(*this, kAudioRate)
                                                  : int(LSelectedItemValue(*this, kAudioRate));
  // MPEG4 is stored with a size of 0 x 0. For H263 "176 x 144" scans to 176 and 144; if fewer than
  // two numbers are read, both fields return to 0 so that no half size remains.
  block_.Width = block_.Height = 0;
  if (h263) {
    char size[260] = "";
    PDLGetText(kResolution, size);
    if (std::sscanf(size, "%d x %d", &block_.Width, &block_.Height) != 2) block_.Width = block_.Height = 0;
  }
  return true;
}

void L3GPDlg::CmHelp() { LOpenKBWebPage(10086); }
