/*
 * Runs three settings dialogs, for MPEG, DVD and Blu-ray encoding, each editing one settings block
 * that it holds by reference. Open hands over a size, a title and a layout function. InitDialog
 * then lays out the buttons, fills the lists and calls SetControlValues, which copies block_ into
 * the controls. Command reacts while the dialog is up, and Restore Defaults refills block_ and
 * goes through SetControlValues again. CmOk carries the controls back into block_, and the MPEG
 * and DVD versions return false when the bit rates are refused. Lists have to be filled before a
 * value is selected in them, since selection goes by position or by text.
 */
#include "ui/encoder_dialogs_mpeg.h"

#include <cstdio>

#include "llib/sys/web_pages.h"

namespace {

// Id of the separator line in all three layouts, kept clear of the control ids, which run from 101
// to 118.
constexpr int kLine = 130;
// Limits in kbits per second for the typed video rates of the MPEG and DVD dialogs. Both ends are
// allowed: the tests accept 24 for average and maximum together, and refuse 20 and 9500.
constexpr int kLowestRate = 24;
constexpr int kHighestRate = 9000;

void AddStandardButtons(LDialog& d) {
  d.AddHelpButton();
  d.AddOkButton();
  d.AddCancelButton();
}

// The client size is measured here rather than taken from the layout constants, so the buttons
// follow the window as it really opened. Restore Defaults is passed by id because the layouts
// create it without a position.
void LayoutButtons(LWindow& window, int restoreId) {
  int width = 0, height = 0;
  window.GetClientSize(width, height);
  window.LayoutOkCancelHelpSpecial(restoreId, 0, 0, width, height);
}

// The table must end with 0, which stops the loop and is not added. Entries are appended, so two
// calls in a row join two tables into one list.
void FillNumbers(LWindow& w, int id, const int* numbers) {
  char text[32];
  for (; *numbers != 0; ++numbers) {
    std::snprintf(text, sizeof text, "%d", *numbers);
    w.PDLAddString(id, text);
  }
}

// Returns the position in a table that ends with 0, or -1. A search for 0 itself gives -1, because
// the terminator is tested before the comparison.
int IndexOf(const int* numbers, int value) {
  for (int i = 0; numbers[i] != 0; ++i)
    if (numbers[i] == value) return i;
  return -1;
}

// Gives both boxes the same suggested rates. They stay combo boxes, so a rate outside the list can
// be typed, which is why CmOk checks the numbers.
void FillBitrateBoxes(LWindow& w, int average, int maximum) {
  for (int id : {average, maximum}) {
    w.CBClear(id);
    w.CBSetNumeric(id);
    w.CBFill(id, kLDVDVideoBitRateItems);
  }
}

// ---- MPEG ----

enum : int {
  // Ids need to be distinct only within one dialog; the DVD and Blu-ray enums start again at 101.
  // The tests address the controls by these literal numbers, so a renumbering has to be made there
  // too.
  kMVideoGroup = 101,
  kMCodec = 105,
  kMCodecLabel = 106,
  kMAverage = 107,
  kMAverageLabel = 108,
  kMMaximum = 109,
  kMMaximumLabel = 110,
  kMAudioGroup = 111,
  kMSamplerate = 112,
  kMSamplerateLabel = 113,
  kMAudioRate = 114,
  kMAudioRateLabel = 115,
  kMRestore = 116,
};

constexpr int kMpgWidth = 495;
constexpr int kMpgHeight = 284;

// x and y shift the whole layout, so every position is relative to them. The groups start at 10
// and are 475 wide, which leaves a margin of 10 on the right of the 495 width.
void MpgLayout(LDialog& d, int x, int y, bool standardButtons) {
  d.AddGroup(kMVideoGroup, "Video", x + 10, y + 8, 475, 122);
  d.AddStatic(kMCodecLabel, "Compressor:", x + 30, y + 36, 240);
  d.AddPullDownList(kMCodec, x + 250, y + 32, 215, 26);
  d.AddStatic(kMAverageLabel, "Average bitrate (kbits per second):", x + 30, y + 70, 255);
  d.AddComboBox(kMAverage, x + 290, y + 66, 175);
  d.AddStatic(kMMaximumLabel, "Maximum bitrate (kbits per second):", x + 30, y + 102, 255);
  d.AddComboBox(kMMaximum, x + 290, y + 98, 175);
  d.AddGroup(kMAudioGroup, "Audio", x + 10, y + 136, 475, 94);
  d.AddStatic(kMSamplerateLabel, "Sample Rate:", x + 30, y + 164, 255);
  d.AddPullDownList(kMSamplerate, x + 290, y + 160, 175, 26);
  d.AddStatic(kMAudioRateLabel, "Bitrate (kbits per second):", x + 30, y + 198, 255);
  d.AddPullDownList(kMAudioRate, x + 290, y + 194, 175, 26);
  // Placed from the bottom edge: 284 - 46 = 238, just under the audio group, which ends at 136 +
  // 94 = 230. A taller group needs a larger kMpgHeight.
  d.AddHLine(kLine, x + 10, y + kMpgHeight - 46, 475);
  d.AddButton(kMRestore, "Restore Defaults");
  if (standardButtons) AddStandardButtons(d);
}

// ---- DVD ----

enum : int {
  kVSystemGroup = 101,
  kVNTSC = 103,
  kVPAL = 104,
  kVQualityGroup = 105,
  // The three quality radios must stay consecutive and in this order, because the stored Quality
  // 0, 1 or 2 is added to kVHigh to find the radio.
  kVHigh = 106,
  kVMedium = 107,
  kVCustom = 108,
  // EnableControls switches everything from here to kVInterlaced as one id range. A control that
  // belongs to the custom settings needs an id inside it, and any other control an id outside it.
  kVMaximum = 109,
  kVMaximumLabel = 110,
  kVAverage = 111,
  kVAverageLabel = 112,
  kVAudioRate = 113,
  kVAudioRateLabel = 114,
  kVTwoPass = 115,
  kVInterlaced = 116,
  kVRestore = 118,
};

constexpr int kVobWidth = 495;
constexpr int kVobHeight = 390;

void VobLayout(LDialog& d, int x, int y, bool standardButtons) {
  d.AddGroup(kVSystemGroup, "TV System", x + 10, y + 8, 475, 54);
  d.AddRadioButton(kVNTSC, "NTSC", x + 30, y + 32, 200, 20);
  d.AddRadioButton(kVPAL, "PAL", x + 250, y + 32, 200, 20);
  d.AddGroup(kVQualityGroup, "Quality", x + 10, y + 68, 475, 264);
  d.AddRadioButton(kVHigh, "High Quality (slow encoding and larger size)", x + 30, y + 92, 440, 20);
  d.AddRadioButton(kVMedium, "Medium Quality (faster encoding and moderate size)", x + 30, y + 118,
                   440, 20);
  d.AddRadioButton(kVCustom, "Custom settings (may produce a non-compliant DVD)", x + 30, y + 144,
                   440, 20);
  d.AddStatic(kVMaximumLabel, "Maximum Video Bitrate:", x + 50, y + 178, 235);
  d.AddComboBox(kVMaximum, x + 290, y + 174, 175);
  d.AddStatic(kVAverageLabel, "Average Video Bitrate:", x + 50, y + 210, 235);
  d.AddComboBox(kVAverage, x + 290, y + 206, 175);
  d.AddStatic(kVAudioRateLabel, "Audio Bitrate:", x + 50, y + 242, 235);
  d.AddPullDownList(kVAudioRate, x + 290, y + 238, 175, 26);
  d.AddCheckBox(kVTwoPass, "Two Pass Encoding", x + 50, y + 274, 400, 20);
  d.AddCheckBox(kVInterlaced, "Interlaced Video", x + 50, y + 300, 400, 20);
  d.AddHLine(kLine, x + 10, y + kVobHeight - 46, 475);
  d.AddButton(kVRestore, "Restore Defaults");
  if (standardButtons) AddStandardButtons(d);
}

// ---- Blu-ray ----

enum : int {
  kBQualityGroup = 101,
  kBQuality = 102,
  kBLowest = 104,
  kBNormal = 105,
  kBHighest = 106,
  kBFormatGroup = 107,
  kB24p = 108,
  kB25i = 109,
  kB30i = 110,
  kBAuto = 111,
  kBRestore = 112,
};

constexpr int kM2tsWidth = 495;
constexpr int kM2tsHeight = 294;
// The format radios and the frame-rate codes they stand for.
constexpr int kFormatRadios[] = {kB24p, kB25i, kB30i, kBAuto};
// Paired by index with kFormatRadios, so both arrays must keep the same order and length. Code 2
// has no radio: a block holding it ticks none, and CmOk then leaves it unchanged.
constexpr int kFormatCodes[] = {1, 3, 4, 5};

void M2tsLayout(LDialog& d, int x, int y, bool standardButtons) {
  d.AddGroup(kBQualityGroup, "Video Quality", x + 10, y + 8, 475, 92);
  // The range 1 to 5 is repeated in InitDialog and matches the positions that QualityPosition
  // returns.
  d.AddHTrackBar(kBQuality, LTrackBarFlags(), x + 30, y + 34, 435, 1, 5);
  d.AddStatic(kBLowest, "Lowest", x + 30, y + 70, 140);
  // The label's middle, 178 + 70 = 248, lies under the middle of the bar, 30 + 435 / 2, where
  // position 3 sits.
  d.AddStatic(kBNormal, "Normal", LStaticFlags{.alignment = 1}, x + 178, y + 70, 140);
  d.AddStatic(kBHighest, "Highest", LStaticFlags{.alignment = 2}, x + 325, y + 70, 140);
  d.AddGroup(kBFormatGroup, "Format", x + 10, y + 106, 475, 134);
  d.AddRadioButton(kB24p, "Progressive-scan, 24fps", x + 30, y + 130, 430, 20);
  d.AddRadioButton(kB25i, "Interlaced, 25fps", x + 30, y + 156, 430, 20);
  d.AddRadioButton(kB30i, "Interlaced, 30fps", x + 30, y + 182, 430, 20);
  d.AddRadioButton(kBAuto, "Auto Select", x + 30, y + 208, 430, 20);
  d.AddHLine(kLine, x + 10, y + kM2tsHeight - 46, 475);
  d.AddButton(kBRestore, "Restore Defaults");
  if (standardButtons) AddStandardButtons(d);
}

}  // namespace

// ---- MPEG ----

bool LMPGDlg::Open(LWindow& parent) {
  return LDialog::Open(
      parent, OpenGenData{kMpgWidth, kMpgHeight, "MPEG Encoding Settings", false, MpgLayout});
}

void LMPGDlg::InitDialog() {
  LayoutButtons(*this, kMRestore);
  PDLInit(kMCodec);
  PDLAddString(kMCodec, "MPEG2 (DVD Standard)");
  PDLAddString(kMCodec, "MPEG1 (VCD standard, low bit rate)");
  FillBitrateBoxes(*this, kMAverage, kMMaximum);
  PDLInit(kMSamplerate);
  // The high frequencies must go in before the low ones: SetupAudioSettings turns an index in the
  // low table into a list position by adding the number of high entries.
  FillNumbers(*this, kMSamplerate, MPEGAudioFreqHigh);
  FillNumbers(*this, kMSamplerate, MPEGAudioFreqLow);
  // A choice in the list reaches Command under the list's own id, where the audio rates are
  // rebuilt to suit the new frequency.
  HandleControlEvent(kLNotifyPullDownChosen, kMSamplerate, kMSamplerate);
  PDLInit(kMAudioRate);
  // Comes after the codec, bit rate and frequency lists are filled. The audio rate list is still
  // empty here and gets its entries inside this call.
  SetControlValues();
  const ToolListItem tips[] = {
      {kMMaximum, kLToolTipMaximumBitrate},
      {kMAverage, kLToolTipAverageBitrate},
      {kMAudioRate, kLToolTipAudioBitrate},
      {kMCodec, kLToolTipVideoCodec},
      {kMSamplerate,
       "This is the sampling rate for the audio. A CD uses a rate of 44100 while a DVD uses 48000. "
       "Lower rates decrease file size and quality of the audio."}};
  // The count is written by hand and must match the number of entries in tips.
  AddTools(tips_, tips, 5, nullptr, 0);
  CenterToParentOrScreen();
}

void LMPGDlg::SetControlValues() {
  // Position 1 is MPEG1. Any value other than 1 shows as MPEG2, so a stored 7 appears as MPEG2 and
  // is written back as 2 by CmOk.
  PDLSetCurSel(kMCodec, block_.VideoCodec == 1 ? 1 : 0);
  CBSetInt(kMAverage, block_.AverageBitrate);
  CBSetInt(kMMaximum, block_.MaximumBitrate);
  SetupAudioSettings(block_.Samplerate, block_.AudioBitrate);
}

// Picks the bit rate table that goes with the frequency, refills the audio list from it and
// selects both values. Unknown values fall back to defaults: 22050 with 100, in the test, ends up
// as 44100 with 128.
void LMPGDlg::SetupAudioSettings(int samplerate, int bitrate) {
  if (samplerate == 0) samplerate = LSelectedNumber(*this, kMSamplerate);
  // Has to be read before the list is cleared below, or the user's current choice would be lost.
  if (bitrate == 0) bitrate = LSelectedNumber(*this, kMAudioRate);
  int highCount = 0;
  while (MPEGAudioFreqHigh[highCount] != 0) ++highCount;
  int rateIndex = IndexOf(MPEGAudioFreqLow, samplerate);
  const int* table = MPEGAudioBitRateLow;
  if (rateIndex >= 0) {
    // The low table follows the high one in the list, so its first entry sits at position
    // highCount.
    rateIndex += highCount;
  } else {
    rateIndex = IndexOf(MPEGAudioFreqHigh, samplerate);
    if (rateIndex < 0) rateIndex = 1;  // 44100
    table = MPEGAudioBitRateHigh;
  }
  // Looked up in the newly chosen table, so a rate survives a change of frequency only if that
  // table has it too. Going from 48000 to 32000 keeps 384.
  int bitrateIndex = IndexOf(table, bitrate);
  if (bitrateIndex < 0) bitrateIndex = 7;  // 128 in the high table
  PDLClear(kMAudioRate);
  FillNumbers(*this, kMAudioRate, table);
  PDLSetCurSel(kMSamplerate, rateIndex);
  PDLSetCurSel(kMAudioRate, bitrateIndex);
}

void LMPGDlg::Command(int command, int notification) {
  (void)notification;
  if (command == kMSamplerate) {
    // The 0 asks for the current audio rate to be kept where the new table allows it.
    SetupAudioSettings(LSelectedNumber(*this, kMSamplerate), 0);
  } else if (command == kMRestore) {
    // The defaults go into block_ first because SetControlValues reads its values from there.
    block_ = LVideoEncoderDefaults(kLOutputTypeMPG).MPG;
    SetControlValues();
  }
}

bool LMPGDlg::CmOk() {
  const int average = GetInt(kMAverage), maximum = GetInt(kMMaximum);
  // A refusal returns before anything is stored, so block_ keeps its old values. The check also
  // covers the pair: an average of 5000 with a maximum of 4000 is refused at the average box.
  if (!LCheckVideoBitrates(*this, kMAverage, average, kMMaximum, maximum, kLowestRate,
                           kHighestRate))
    return false;
  block_.AverageBitrate = average;
  block_.MaximumBitrate = maximum;
  block_.AudioBitrate = LSelectedNumber(*this, kMAudioRate);
  block_.Samplerate = LSelectedNumber(*this, kMSamplerate);
  block_.VideoCodec = PDLGetCurSel(kMCodec) == 1 ? 1 : 2;
  return true;
}

void LMPGDlg::CmHelp() { LOpenKBWebPage(10080); }

// ---- DVD ----

bool LVOBDlg::Open(LWindow& parent) {
  return LDialog::Open(
      parent, OpenGenData{kVobWidth, kVobHeight, "DVD Video Encoder Settings", false, VobLayout});
}

void LVOBDlg::InitDialog() {
  LayoutButtons(*this, kVRestore);
  FillBitrateBoxes(*this, kVAverage, kVMaximum);
  PDLInit(kVAudioRate);
  // One table is enough here, as this dialog offers no choice of frequency. It must be filled
  // before SetControlValues, which selects the rate by its text.
  FillNumbers(*this, kVAudioRate, MPEGAudioBitRateHigh);
  SetControlValues();
  const ToolListItem tips[] = {
      {kVNTSC,
       "NTSC is the TV standard used in the US, Japan and some other countries. Check your DVD "
       "player for the "
       "format it supports."},
      {kVPAL,
       "PAL is the system used in Europe, Australia and many other countries. Check your DVD "
       "player for the "
       "format it supports."},
      {kVHigh,
       "This will encode your movies using the highest quality. This will mean slow encoding times "
       "and larger "
       "file sizes but a better video. Use this for high action videos."},
      {kVMedium,
       "This will use a medium quality, with faster encoding and smaller file sizes. This is fine "
       "for slow "
       "action videos."},
      {kVCustom,
       "Here you can customize the encoding of your video, mainly consider the interlaced option "
       "if your "
       "movie is scrambled."},
      {kVMaximum, kLToolTipMaximumBitrate},
      {kVAverage, kLToolTipAverageBitrate},
      {kVAudioRate,
       "This is the bitrate of the soundtrack. Generally a value of 128-192 is acceptable. Lower "
       "will "
       "have noticeable effects and higher will have little effect."},
      {kVTwoPass,
       "This means the encoding will scan the file twice to distribute the bit of the average and "
       "maximum "
       "bitrate across time. If considerably slows the encoding but significantly increases the "
       "quality "
       "of the video for fast moving scenes."},
      {kVInterlaced,
       "A standard TV image is interlaced, while some high definition videos (and most downloaded "
       "videos) are progressive (i.e. not interlaced). Select this appropriately."}};
  AddTools(tips_, tips, 10, nullptr, 0);
  CenterToParentOrScreen();
}

void LVOBDlg::SetControlValues() {
  CBSetInt(kVMaximum, block_.MaximumBitrate);
  CBSetInt(kVAverage, block_.AverageBitrate);
  SetRadioCheck(kVNTSC, !block_.PAL);
  SetRadioCheck(kVPAL, block_.PAL);
  LSelectByText(*this, kVAudioRate, block_.AudioBitrate);
  SetCheck(kVTwoPass, block_.TwoPass);
  SetCheck(kVInterlaced, block_.Interlaced);
  // Sets all three radios, so exactly one is ticked for Quality 0 to 2. Quality 1 gives kVHigh +
  // 1, which is kVMedium.
  for (int id = kVHigh; id <= kVCustom; ++id) SetRadioCheck(id, id == kVHigh + block_.Quality);
}

void LVOBDlg::EnableControls() {
  // The presets fix the rates, so the boxes, the audio list and both check boxes can be used only
  // under Custom.
  EnableControlRange(kVMaximum, kVInterlaced, GetRadioCheck(kVCustom));
}

// A preset writes its own pair of rates into the boxes, and CmOk later reads them from there like
// typed ones. Custom has no case, so the rates on show stay as a starting point: after High, they
// are 9000 and 4000.
void LVOBDlg::Command(int command, int notification) {
  (void)notification;
  switch (command) {
    case kVHigh:
      CBSetInt(kVMaximum, 9000);
      CBSetInt(kVAverage, 4000);
      break;
    case kVMedium:
      CBSetInt(kVMaximum, 4000);
      CBSetInt(kVAverage, 1150);
      break;
    case kVRestore:
      block_ = LVideoEncoderDefaults(kLOutputTypeVOB).VOB;
      SetControlValues();
      break;
    default:
      break;
  }
}

bool LVOBDlg::CmOk() {
  block_.PAL = GetRadioCheck(kVPAL);
  const int average = GetInt(kVAverage), maximum = GetInt(kVMaximum);
  if (!LCheckVideoBitrates(*this, kVAverage, average, kVMaximum, maximum, kLowestRate,
                           kHighestRate))
    return false;
  block_.AverageBitrate = average;
  block_.MaximumBitrate = maximum;
  block_.AudioBitrate = LSelectedNumber(*this, kVAudioRate);
  block_.TwoPass = GetCheck(kVTwoPass);
  block_.Interlaced = GetCheck(kVInterlaced);
  // Reverses the radio numbering of SetControlValues. High needs no test of its own, as 0 is the
  // remaining value.
  block_.Quality = GetRadioCheck(kVMedium) ? 1 : GetRadioCheck(kVCustom) ? 2 : 0;
  return true;
}

void LVOBDlg::CmHelp() { LOpenKBWebPage(10166); }

// ---- Blu-ray ----

int LM2TSDlg::QualityPosition(double crf) {
  if (crf < 19) return 5;
  if (crf < 23) return 4;
  if (crf < 27) return 3;
  if (crf < 31) return 2;
  return 1;
}

// Steps of 4 from 31 at position 1 down to 15 at position 5, with positions outside the scale
// clamped to its ends. Each result maps back to its own position, but a stored factor between
// steps moves: 22.9 shows as 4 and is saved as 19.
double LM2TSDlg::QualityFactor(int position) {
  return 31.0 - 4.0 * (position < 1 ? 0 : position > 5 ? 4 : position - 1);
}

bool LM2TSDlg::Open(LWindow& parent) {
  return LDialog::Open(parent, OpenGenData{kM2tsWidth, kM2tsHeight,
                                           "Blu-ray Video Encoding Settings", false, M2tsLayout});
}

void LM2TSDlg::InitDialog() {
  LayoutButtons(*this, kBRestore);
  TBInit(kBQuality, 1, 5);
  SetControlValues();
  const ToolListItem tips[] = {
      {kBQuality,
       "This is the video quality factor.  Higher qualities will look slightly better, but will "
       "take "
       "longer to encode."},
      {kB24p, "23.976 frames/second progressive, best for film"},
      {kB25i,
       "25 frames/second (50 fields/s) interlaced, may be better for high-framerate sources"},
      {kB30i,
       "29.97 frames/second (59.94 fields/s) interlaced, may be better for high-framerate sources"},
      {kBAuto, "Program automatically selects the best output framerate for the video"}};
  AddTools(tips_, tips, 5, nullptr, 0);
  CenterToParentOrScreen();
}

void LM2TSDlg::SetControlValues() {
  TBSetPosition(kBQuality, QualityPosition(block_.CRF));
  // A radio is ticked only on an exact match of its code, so at most one is set.
  for (int i = 0; i < 4; ++i) SetRadioCheck(kFormatRadios[i], block_.FrameRate == kFormatCodes[i]);
}

void LM2TSDlg::Command(int command, int notification) {
  (void)notification;
  if (command == kBRestore) {
    block_ = LVideoEncoderDefaults(kLOutputTypeM2TS).M2TS;
    SetControlValues();
  }
}

bool LM2TSDlg::CmOk() {
  block_.CRF = QualityFactor(TBGetPosition(kBQuality));
  // FrameRate is written only for a ticked radio, so a stored code without a radio survives OK.
  for (int i = 0; i < 4; ++i)
    if (GetRadioCheck(kFormatRadios[i])) block_.FrameRate = kFormatCodes[i];
  return true;
}

void LM2TSDlg::CmHelp() { LOpenKBWebPage(10258); }
