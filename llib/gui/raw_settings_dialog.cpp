/*
 * Shows the raw settings in three fields and writes them back only on OK. InitDialog builds the
 * controls and fills them from settings_; Restore Defaults changes the fields alone, and CmOk
 * checks the rate before it copies the fields to settings_ and saves them under the section. The
 * lists and the stored numbers are tied by position, so the order of entries matters.
 */
#include "llib/gui/raw_settings_dialog.h"

#include <cstdio>

#include "llib/sys/web_pages.h"

namespace {

enum : int {
  kFormat = 101,
  kFormatLabel = 102,
  kRate = 103,
  kRateLabel = 104,
  kChannels = 105,
  kChannelsLabel = 106,
  kRestoreDefaults = 107,
  kLine = 108,
};

constexpr int kHelpArticle = 10259;
// An index into kFormats: "16 bit PCM (Intel Endian)". Like the rate entry below, it must be
// adapted when entries are inserted before it.
constexpr int kDefaultCodec = 3;
constexpr int kDefaultRateEntry = 6;  // "44100"

// The position in this list is the codec number that gets stored, so reordering entries would
// change the meaning of saved settings. The null ends the list.
const char* const kFormats[] = {"Dialogic ADPCM",
                                "G711 uLaw",
                                "G711 aLaw",
                                "16 bit PCM (Intel Endian)",
                                "8 bit unsigned",
                                "8 bit signed",
                                "16 bit PCM (Big Endian)",
                                "32 bit float (Intel Endian)",
                                "32 bit float (Big Endian)",
                                nullptr};
const char* const kRates[] = {"6000",  "8000",  "11025", "16000", "22050", "32000", "44100",
                              "48000", "64000", "88200", "96000", "192000", nullptr};
const char* const kChannelNames[] = {"Mono", "Stereo", nullptr};

}  // namespace

void LRawSettingsDialog::InitDialog() {
  SetCaption("Raw Encoder Options");
  AddPullDownList(kFormat, 315, 14, 297, 20);
  AddStatic(kFormatLabel, "Format:", 18, 16, 296, 18);
  AddComboBox(kRate, 315, 44, 297);
  AddStatic(kRateLabel, "Sample rate:", 18, 46, 296, 18);
  AddPullDownList(kChannels, 315, 74, 297, 20);
  AddStatic(kChannelsLabel, "Channels:", 18, 76, 296, 18);
  AddHLine(kLine, 18, 104, 594);
  AddHelpButton(18, 114);
  AddButton(kRestoreDefaults, "Restore Defaults", false, 188, 114, 198, 20);
  AddCancelButton(400, 114, 100);
  AddOkButton(514, 114, 100);
  LayoutOkCancelHelpSpecial(kRestoreDefaults, 0, 114, kWidth, 36);

  PDLFill(kFormat, kFormats);
  PDLSetCurSel(kFormat, settings_.codec);
  CBSetNumeric(kRate);
  CBFill(kRate, kRates);
  char rate[16];
  snprintf(rate, sizeof rate, "%d", settings_.sampleRate);
  // Matches the rate as text: 44100 selects entry 6, while 12345 has no entry, gives a negative
  // result and leaves the field blank.
  int entry = CBFindString(kRate, rate);
  CBSetCurSel(kRate, entry);
  if (entry < 0) CBSetText(kRate, "");
  PDLFill(kChannels, kChannelNames);
  // Channels count from 1 and entries from 0: 1 selects "Mono", 2 "Stereo". CmOk adds the 1 back.
  PDLSetCurSel(kChannels, settings_.channels - 1);
}

void LRawSettingsDialog::Command(int command, int) {
  if (command != kRestoreDefaults) return;
  PDLSetCurSel(kFormat, kDefaultCodec);
  CBSetCurSel(kRate, kDefaultRateEntry);
  PDLSetCurSel(kChannels, 0);
}

bool LRawSettingsDialog::CmOk() {
  // Reads a number rather than a list position, so a typed rate that is not in the list, such as
  // 196000, is accepted too. Both limits are allowed.
  int rate = CBGetInt(kRate);
  if (rate < kLowestRate || rate > kHighestRate) {
    PopupControlDataInvalid(kRate, "Please select a sample rate between 6000 and 196000.");
    return false;
  }
  // Nothing is written before the rate has passed, so a refused OK leaves the caller's settings as
  // they were.
  settings_.codec = PDLGetCurSel(kFormat);
  settings_.sampleRate = rate;
  settings_.channels = static_cast<unsigned char>(PDLGetCurSel(kChannels) + 1);
  settings_.SaveAsDefaultSettings(section_);
  return true;
}

void LRawSettingsDialog::CmHelp() { LOpenKBWebPage(kHelpArticle); }

bool LRawSettingsDialog::Open(LWindow* window) {
  return OpenBlankNonResizable(window ? window->GetWindowRef() : nullptr, kWidth, kHeight);
}

void LRawSettingsDialog::Install() {
  // The window pointer must have been an LWindow* when it became a void*, since the cast back
  // checks nothing.
  LRawSettingsSetDialogHook([](LRawSettings& settings, const char* section, const void* window) {
    LRawSettingsDialog dialog(settings, section);
    return dialog.Open(static_cast<LWindow*>(const_cast<void*>(window)));
  });
}
