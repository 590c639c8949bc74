/*
 * Opens the options dialog that fits a settings object's output type, and holds the tables and
 * helpers the dialogs share. LVideoEncoderDialogOpen copies the settings, MakeDialog binds a
 * dialog to one block inside that copy, and an accepted dialog sends the whole copy back to the
 * caller and to the store. The helpers keep no state: they work on the window and control id
 * passed in, either moving between stored numbers and pull-down entries or checking bit rates.
 */
#include "ui/encoder_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ui/edit_output_dialog.h"
#include "ui/encoder_dialogs_avi.h"
#include "ui/encoder_dialogs_mp4.h"
#include "ui/encoder_dialogs_mpeg.h"
#include "ui/encoder_dialogs_ogg.h"
#include "ui/encoder_dialogs_other.h"

const char* const VideoBitRateItemsMPEG4[] = {"32768", "16384", "8192", "4096", "2048", "1024",
                                              "768",   "512",   "256",  "128",  "64",   nullptr};
const char* const FLVVideoBitRateItems[] = {"8192", "4096", "2048", "1024", "768",
                                            "512",  "256",  "128",  "64",   "32",  nullptr};
const char* const FLVAudioBitRateItems[] = {"128", "96", "80", "64", "56", "48", "40", "32", nullptr};
const char* const kLAACBitRateItems[] = {"64",  "80",  "96",  "112", "128", "144",
                                         "160", "192", "224", "256", "320", nullptr};
const char* const kLDVDVideoBitRateItems[] = {"9000", "4000", "2520", "1150", nullptr};
const int MPEGAudioFreqHigh[] = {48000, 44100, 32000, 0};
const int MPEGAudioBitRateHigh[] = {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0};
// The low lists hold just their terminator, so a loop that stops at 0 finds no entries in them.
const int MPEGAudioFreqLow[] = {0};
const int MPEGAudioBitRateLow[] = {0};

void PopupBoxInvalidBitrate(LWindow& window, int id, int minimum, int maximum) {
  // The fixed words and two numbers of up to 11 characters each come to 70 characters at most, so
  // the message fits uncut.
  char message[128];
  std::snprintf(message, sizeof message, "Wrong video bitrate specified, must be from %d to %d", minimum, maximum);
  window.PopupControlDataInvalid(id, message);
}

bool LCheckVideoBitrates(LWindow& window, int averageId, int average, int maximumId, int maximum, int minimumRate,
                         int maximumRate) {
  // The first failed check ends the function, so the user sees one message at a time. With a range
  // of 64 to 9000, an average of 5000 and a maximum of 4000 pass both range checks and fail the
  // last one; equal rates pass.
  if (average < minimumRate || average > maximumRate) {
    PopupBoxInvalidBitrate(window, averageId, minimumRate, maximumRate);
    return false;
  }
  if (maximum < minimumRate || maximum > maximumRate) {
    PopupBoxInvalidBitrate(window, maximumId, minimumRate, maximumRate);
    return false;
  }
  if (average > maximum) {
    window.PopupControlDataInvalid(averageId, kLAverageAboveMaximum);
    return false;
  }
  return true;
}

LVideoOutputSettings LVideoEncoderDefaults(int type) {
  LVideoOutputSettings defaults;
  defaults.SetType(type);
  defaults.SetSectionName("VideoOutput");
  defaults.ResetToDefault();
  return defaults;
}

// Reading stops at the first character that is no digit, so "128 kbit" gives 128.
int LDecimalTextNumber(const char* text) { return text != nullptr ? int(std::strtol(text, nullptr, 10)) : 0; }

void LSelectByItemValue(LWindow& window, int id, intptr_t value) {
  const int found = window.PDLFindItemData(id, value);
  window.PDLSetCurSel(id, found >= 0 ? found : 0);
}

void LSelectByText(LWindow& window, int id, int value) {
  char text[32];
  std::snprintf(text, sizeof text, "%d", value);
  const int found = window.PDLFindString(id, text);
  if (found >= 0) window.PDLSetCurSel(id, found);
}

bool LSelectByNumber(LWindow& window, int id, int value, bool orKeep) {
  char text[260];
  for (int i = 0, count = window.PDLGetCount(id); i < count; ++i) {
    window.PDLGetText(id, i, text);
    // Numbers are compared, not texts, so an entry with a unit after its number still matches. A
    // value of 0 also matches an entry that holds no number.
    if (LDecimalTextNumber(text) == value) {
      window.PDLSetCurSel(id, i);
      return true;
    }
  }
  if (!orKeep) window.PDLSetCurSel(id, 0);
  return false;
}

int LSelectedNumber(LWindow& window, int id) {
  // The empty start text makes a pull-down without a selection read as 0.
  char text[260] = "";
  if (window.PDLGetCurSel(id) >= 0) window.PDLGetText(id, text);
  return LDecimalTextNumber(text);
}

intptr_t LSelectedItemValue(LWindow& window, int id) {
  const int selected = window.PDLGetCurSel(id);
  // The count is tested first, so an empty list answers 0 and entry 0 is not asked for.
  return window.PDLGetCount(id) > 0 ? window.PDLGetItemData(id, selected >= 0 ? selected : 0) : 0;
}

bool LVideoEncoderDialogAvailable(int type) {
  LVideoOutputSettings probe;
  probe.SetType(type);
  return LVideoOutputSettingsCanWrite(probe, nullptr);
}

namespace {

// The dialog of the settings' type, built on its block; the types without codec options
// edit the common block.
std::unique_ptr<LVideoEncoderDialog> MakeDialog(LVideoOutputSettings& s) {
  // The dialog edits the block inside s in place, so s has to outlive the returned dialog.
  switch (s.GetType()) {
    case kLOutputType3GP:
      return std::make_unique<L3GPDlg>(s.ThreeGP);
    case kLOutputTypeMP4:
      // The muxer flag is looked at only within the MP4 type; both dialogs edit the same MP4
      // block.
      if (s.MP4.PSPMuxer) return std::make_unique<LMP4PSPDlg>(s.MP4);
      return std::make_unique<LMP4Dlg>(s.MP4);
    case kLOutputTypeMOV:
      return std::make_unique<LMOVDlg>(s.MOV);
    case kLOutputTypeFLV:
      return std::make_unique<LFLVDlg>(s.FLV);
    case kLOutputTypeMKV:
      return std::make_unique<LMKVDlg>(s.MKV);
    case kLOutputTypeOGG:
      return std::make_unique<LOGGEncodeDlg>(s.OGG);
    case kLOutputTypeWEBM:
      return std::make_unique<LWEBMEncodeDlg>(s.WEBM);
    case kLOutputTypeAVI:
      return std::make_unique<LAVIDlg>(s.AVI);
    case kLOutputTypeWindowsMedia:
      return std::make_unique<LWindowsMediaDlg>(s.WindowsMedia);
    case kLOutputTypeMPG:
      return std::make_unique<LMPGDlg>(s.MPG);
    case kLOutputTypeVOB:
      return std::make_unique<LVOBDlg>(s.VOB);
    case kLOutputTypeDPG:
      return std::make_unique<LDPGDlg>(s.DPG);
    case kLOutputTypeSWF:
      return std::make_unique<LSWFDlg>(s.SWF);
    case kLOutputTypeRM:
      return std::make_unique<LRMDlg>(s.RM);
    case kLOutputTypeGIF:
      return std::make_unique<LGIFDlg>(s.GIF);
    case kLOutputTypeDV:
      return std::make_unique<LDVDlg>(s.DV);
    case kLOutputTypeM2TS:
      return std::make_unique<LM2TSDlg>(s.M2TS);
    default:
      // HLS and numbers outside the known types, such as -1, end up here.
      return std::make_unique<LEditOutputDlg>(s.EditOutput);
  }
}

}  // namespace

bool LVideoEncoderDialogOpen(LWindow& parent, LVideoOutputSettings& settings) {
  LVideoOutputSettings edited = settings;
  // The dialog is a temporary that is gone once this condition is evaluated, while edited lives
  // on, so the block stays valid for the dialog's whole life.
  if (!MakeDialog(edited)->Open(parent)) return false;
  // The assignment has to precede Save, which runs on the caller's object and would otherwise
  // store the old values.
  settings = edited;
  settings.Save();
  return true;
}
