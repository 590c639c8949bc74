/*
 * Runs the AVI option dialog and its two sub-dialogs, and holds the table of MP3 sound formats
 * behind the format list. InitDialog wires the pull-downs to commands and SetControlValues fills
 * them from the block; Command then keeps the lists in step with the user's choices, and CmOk
 * turns the list positions back into block values. The sub-dialogs are opened from Command and
 * edit the same FFMPEG part of the block by reference, so their OK reaches it before the AVI
 * dialog's own OK. A format's position in the list is its index in MP3Formats, so the two must
 * keep the same order.
 */
#include "ui/encoder_dialogs_avi.h"

#include <cstdio>

#include "llib/sys/web_pages.h"

// clang-format off
const LMP3Format MP3Formats[kLMP3FormatCount] = {
    {48000, 2, 320}, {48000, 2, 256}, {48000, 2, 224}, {48000, 2, 192}, {48000, 2, 160},
    {48000, 2, 128},
    {44100, 2, 320}, {44100, 2, 256}, {44100, 2, 224}, {44100, 2, 192}, {44100, 2, 160},
    {44100, 2, 128}, {44100, 2, 112},
    {32000, 2, 256}, {32000, 2, 224}, {32000, 2, 192}, {32000, 2, 160}, {32000, 2, 128},
    {32000, 2, 112}, {32000, 2, 96}, {32000, 2, 80},
    {24000, 2, 160}, {24000, 2, 128}, {24000, 2, 112}, {24000, 2, 96}, {24000, 2, 80},
    {24000, 2, 64}, {24000, 2, 56},
    {22050, 2, 160}, {22050, 2, 128}, {22050, 2, 112}, {22050, 2, 96}, {22050, 2, 80},
    {22050, 2, 64}, {22050, 2, 56}, {22050, 2, 48},
    {16000, 2, 128}, {16000, 2, 112}, {16000, 2, 96}, {16000, 2, 80}, {16000, 2, 64},
    {16000, 2, 56}, {16000, 2, 48}, {16000, 2, 40}, {16000, 2, 32},
    {12000, 2, 96}, {12000, 2, 80}, {12000, 2, 64}, {12000, 2, 56}, {12000, 2, 48},
    {12000, 2, 40}, {12000, 2, 32},
    {11025, 2, 80}, {11025, 2, 64}, {11025, 2, 56}, {11025, 2, 48}, {11025, 2, 40},
    {11025, 2, 32},
    {8000, 2, 64}, {8000, 2, 56}, {8000, 2, 48}, {8000, 2, 40}, {8000, 2, 32},
    {8000, 2, 24}, {8000, 2, 16}, {8000, 2, 8},
    {48000, 1, 320}, {48000, 1, 256}, {48000, 1, 224}, {48000, 1, 192}, {48000, 1, 160},
    {48000, 1, 128}, {48000, 1, 112}, {48000, 1, 96}, {48000, 1, 80}, {48000, 1, 64},
    {44100, 1, 320}, {44100, 1, 256}, {44100, 1, 224}, {44100, 1, 192}, {44100, 1, 160},
    {44100, 1, 128}, {44100, 1, 112}, {44100, 1, 96}, {44100, 1, 80}, {44100, 1, 64},
    {32000, 1, 256}, {32000, 1, 224}, {32000, 1, 192}, {32000, 1, 160}, {32000, 1, 128},
    {32000, 1, 112}, {32000, 1, 96}, {32000, 1, 80}, {32000, 1, 64}, {32000, 1, 56},
    {32000, 1, 48},
    {24000, 1, 160}, {24000, 1, 128}, {24000, 1, 112}, {24000, 1, 96}, {24000, 1, 80},
    {24000, 1, 64}, {24000, 1, 56}, {24000, 1, 48}, {24000, 1, 40},
    {22050, 1, 160}, {22050, 1, 128}, {22050, 1, 112}, {22050, 1, 96}, {22050, 1, 80},
    {22050, 1, 64}, {22050, 1, 56}, {22050, 1, 48}, {22050, 1, 40}, {22050, 1, 32},
    {16000, 1, 128}, {16000, 1, 112}, {16000, 1, 96}, {16000, 1, 80}, {16000, 1, 64},
    {16000, 1, 56}, {16000, 1, 48}, {16000, 1, 40}, {16000, 1, 32}, {16000, 1, 24},
    {16000, 1, 16},
    {12000, 1, 96}, {12000, 1, 80}, {12000, 1, 64}, {12000, 1, 56}, {12000, 1, 48},
    {12000, 1, 40}, {12000, 1, 32}, {12000, 1, 24}, {12000, 1, 16},
    {11025, 1, 80}, {11025, 1, 64}, {11025, 1, 56}, {11025, 1, 48}, {11025, 1, 40},
    {11025, 1, 32}, {11025, 1, 24}, {11025, 1, 16},
    {8000, 1, 64}, {8000, 1, 56}, {8000, 1, 48}, {8000, 1, 40}, {8000, 1, 32},
    {8000, 1, 24}, {8000, 1, 16}, {8000, 1, 8},
};
// clang-format on

namespace {

// The rule above the buttons has this id in all three dialogs, and 101 also serves both a list and
// a check box; ids need to differ only within one window.
constexpr int kLine = 130;
// An index into MP3Formats: six 48000 Hz rows come first (0 to 5), then 44100 Hz at 320, 256, 224,
// 192, 160 and 128 kbps, which makes 11. Inserting a row ahead of it means changing this number.
constexpr int kDefaultFormat = 11;  // 44100 Hz, 128 kbps, stereo

enum : int {
  kCompressor = 101,
  kCompressorLabel = 102,
  kCompressorNote = 104,
  kSettings = 105,
  kSound = 106,
  kSoundLabel = 107,
  kFormat = 108,
  kFormatLabel = 109,
  kRestore = 110,
  // Not a control but the command that a choice in the sound list is sent as; InitDialog makes the
  // link.
  kSoundChanged = 1001,
};

// The compressor list's entries and the encoder types they stand for.
constexpr int kH264Entry = 0;
// List positions and encoder types are numbered differently: entry 0 is type 2 and entry 1 is type
// 0. SetControlValues and CmOk translate between them, so neither number may stand in for the
// other.
constexpr int kMPEG4Entry = 1;
constexpr int kTypeMPEG4 = 0;
constexpr int kTypeHuffYUV = 1;
constexpr int kTypeH264 = 2;

constexpr int kAviWidth = 495;
constexpr int kAviHeight = 182;

void AddStandardButtons(LDialog& d) {
  d.AddHelpButton();
  d.AddOkButton();
  d.AddCancelButton();
}

// Places the buttons the layout functions add without coordinates, from the client size of the
// open window. A restoreId of 0 means the dialog has no Restore button, as in the two sub-dialogs.
void LayoutButtons(LWindow& window, int restoreId) {
  int width = 0, height = 0;
  window.GetClientSize(width, height);
  if (restoreId != 0)
    window.LayoutOkCancelHelpSpecial(restoreId, 0, 0, width, height);
  else
    window.LayoutOkCancelHelp(0, 0, width, height);
}

// Adds the controls relative to x, y; the standard buttons are left out when standardButtons is
// false. The widest row ends at x + 486, inside the width of 495, and the rule lies 46 above the
// bottom edge, at y + 136.
void AviLayout(LDialog& d, int x, int y, bool standardButtons) {
  d.AddStatic(kCompressorLabel, "Video Compressor:", x + 20, y + 16, 160);
  d.AddPullDownList(kCompressor, x + 180, y + 12, 150, 26);
  d.AddStatic(kCompressorNote, "", x + 180, y + 40, 150);
  d.AddButton(kSettings, "Compression Settings...", false, x + 336, y + 11, 150, 28);
  d.AddStatic(kSoundLabel, "Sound Compressor:", x + 20, y + 56, 160);
  d.AddPullDownList(kSound, x + 180, y + 52, 150, 26);
  d.AddStatic(kFormatLabel, "Sound Format:", x + 20, y + 96, 160);
  d.AddPullDownList(kFormat, x + 180, y + 92, 305, 26);
  d.AddHLine(kLine, x + 10, y + kAviHeight - 46, 475);
  d.AddButton(kRestore, "Restore Defaults");
  if (standardButtons) AddStandardButtons(d);
}

// ---- MPEG-4 sub-dialog ----

enum : int {
  kFCustom = 101,
  // The ids 103 to 106 must stay one unbroken run holding just the two rates and their labels,
  // because EnableControls switches them as a range.
  kFAverage = 103,
  kFAverageLabel = 104,
  kFMaximum = 105,
  kFMaximumLabel = 106,
};

constexpr int kMpeg4Width = 468;
constexpr int kMpeg4Height = 150;

void Mpeg4Layout(LDialog& d, int x, int y, bool standardButtons) {
  d.AddCheckBox(kFCustom, "Custom bit rate", x + 20, y + 12, 300, 20);
  d.AddStatic(kFAverageLabel, "Average bitrate (kbits per second):", x + 20, y + 44, 255);
  d.AddComboBox(kFAverage, x + 280, y + 40, 168);
  d.AddStatic(kFMaximumLabel, "Maximum bitrate (kbits per second):", x + 20, y + 76, 255);
  d.AddComboBox(kFMaximum, x + 280, y + 72, 168);
  d.AddHLine(kLine, x + 10, y + kMpeg4Height - 46, 448);
  if (standardButtons) AddStandardButtons(d);
}

constexpr int kH264Width = 468;
constexpr int kH264Height = 158;

// Adds only the rule and the buttons; the encoder options belong to panel_, which InitDialog
// attaches to this dialog.
void H264Layout(LDialog& d, int x, int y, bool standardButtons) {
  d.AddHLine(kLine, x + 10, y + kH264Height - 46, 448);
  if (standardButtons) AddStandardButtons(d);
}

}  // namespace

// ---- AVI ----

bool LAVIDlg::Open(LWindow& parent) {
  return LDialog::Open(
      parent, OpenGenData{kAviWidth, kAviHeight, "AVI Encoding Settings", false, AviLayout});
}

void LAVIDlg::InitDialog() {
  LayoutButtons(*this, kRestore);
  for (int id : {kCompressor, kSound, kFormat}) PDLInit(id);
  // A choice in the compressor list arrives in Command under the list's own id, one in the sound
  // list as kSoundChanged.
  HandleControlEvent(kLNotifyPullDownChosen, kCompressor, kCompressor);
  HandleControlEvent(kLNotifyPullDownChosen, kSound, kSoundChanged);
  const ToolListItem tips[] = {
      {kCompressor, "This is the allowed video codec for the file."},
      {kSettings,
       "This allows you to change codec specific settings for the selected video codec."},
      {kSound, "This is the audio codec that will be used for the video."},
      {kFormat, "Change audio codec specific settings for the selected audio codec"}};
  // The count is written by hand and has to match the entries in tips.
  AddTools(tips_, tips, 4, nullptr, 0);
  SetControlValues();
  CenterToParentOrScreen();
}

// Shows the block as it stands now, both at the start and after Restore Defaults. Each list is
// cleared before it is filled, so a second call does not double the entries.
void LAVIDlg::SetControlValues() {
  PDLClear(kCompressor);
  PDLAddString(kCompressor, "H264 (Native)");
  PDLAddString(kCompressor, "MPEG4 (Native)");
  // The starting choice, which stays when the stored encoder type is none of the three known ones.
  // With type 7, for example, H264 is shown, the settings button is disabled, and OK stores type
  // 2.
  PDLSetCurSel(kCompressor, kH264Entry);
  const bool ownEncoder = block_.Type == 0;
  EnableControl(kSettings, ownEncoder && (block_.FFMPEG.Type == kTypeMPEG4 ||
                                          block_.FFMPEG.Type == kTypeH264));
  if (ownEncoder) {
    if (block_.FFMPEG.Type == kTypeH264) {
      PDLSetCurSel(kCompressor, kH264Entry);
    } else if (block_.FFMPEG.Type == kTypeMPEG4) {
      PDLSetCurSel(kCompressor, kMPEG4Entry);
    } else if (block_.FFMPEG.Type == kTypeHuffYUV) {
      // A compressor the list does not offer: nothing shown, and OK keeps it.
      PDLSetCurSel(kCompressor, -1);
    }
  }
  PDLClear(kSound);
  PDLAddString(kSound, "MP3 (Native)");
  if (ownEncoder) {
    // The selection has to come before CmUpdateAttributes, which leaves the format list empty
    // unless sound entry 0 is selected.
    PDLSetCurSel(kSound, 0);
    CmUpdateAttributes(true);
  }
}

void LAVIDlg::CmUpdateAttributes(bool selectStored) {
  PDLClear(kFormat);
  if (PDLGetCurSel(kSound) != 0) return;
  char text[96];
  int selected = -1;
  // Every table row is added, in table order and without skipping any, since CmOk uses the
  // selected position directly as an index.
  for (int i = 0; i < kLMP3FormatCount; ++i) {
    const LMP3Format& f = MP3Formats[i];
    std::snprintf(text, sizeof text, "%d Hz, %lu kbps, %s", int(f.Samplerate),
                  static_cast<unsigned long>(f.Bitrate), f.Channels == 1 ? "Mono" : "Stereo");
    PDLAddString(kFormat, text);
    // Rate, channels and bit rate must all match, and the first match wins. 44100 Hz stereo at 64
    // kbps, for instance, is not in the table, so the default row is selected and OK then stores
    // 128 kbps.
    if (selectStored && selected < 0 && int(f.Samplerate) == block_.FFMPEG.Samplerate &&
        f.Channels == block_.FFMPEG.Channels && int(f.Bitrate) == block_.FFMPEG.AudioBitrate)
      selected = i;
  }
  PDLSetCurSel(kFormat, selected >= 0 ? selected : kDefaultFormat);
}

void LAVIDlg::Command(int command, int notification) {
  (void)notification;
  switch (command) {
    case kCompressor: {
      const int entry = PDLGetCurSel(kCompressor);
      // The list is read here, not block_, whose encoder type stays the old one until CmOk.
      EnableControl(kSettings, entry == kH264Entry || entry == kMPEG4Entry);
      PDLSetCurSel(kSound, 0);
      // Choosing a compressor drops the chosen sound format: 48000 Hz at 320 kbps goes back to
      // 44100 Hz, 128 kbps, stereo.
      CmUpdateAttributes(false);
      break;
    }
    case kSoundChanged:
      CmUpdateAttributes(false);
      break;
    case kSettings: {
      // The sub-dialog follows the entry on show, even if the block still holds the other encoder
      // type. It changes that encoder's options but not FFMPEG.Type, which CmOk sets. The result
      // of Open is not needed, as an accepted sub-dialog has already written its values.
      const int entry = PDLGetCurSel(kCompressor);
      if (entry == kH264Entry) {
        LAVIH264Dlg sub(block_.FFMPEG);
        sub.Open(*this);
      } else if (entry == kMPEG4Entry) {
        LAVIFFMPEGDlg sub(block_.FFMPEG);
        sub.Open(*this);
      }
      break;
    }
    case kRestore:
      // Replaces the whole AVI block at once, the sub-dialogs' options included, and not just what
      // this dialog shows.
      block_ = LVideoEncoderDefaults(kLOutputTypeAVI).AVI;
      SetControlValues();
      break;
    default:
      break;
  }
}

bool LAVIDlg::CmOk() {
  const int v = PDLGetCurSel(kCompressor), s = PDLGetCurSel(kFormat);
  if (v > 2) return true;
  // With nothing selected (-1) the stored types are left alone; this is how a HuffYUV setting
  // survives an OK.
  if (v >= 0) {
    block_.Type = 0;
    block_.FFMPEG.Type = v == kH264Entry ? kTypeH264 : v == kMPEG4Entry ? kTypeMPEG4 : kTypeHuffYUV;
  }
  // A position outside the table, such as -1 from an empty list, falls back to row 0: 48000 Hz,
  // 320 kbps, stereo.
  const LMP3Format& f = MP3Formats[s >= 0 && s < kLMP3FormatCount ? s : 0];
  block_.FFMPEG.AudioBitrate = int(f.Bitrate);
  block_.FFMPEG.Samplerate = int(f.Samplerate);
  block_.FFMPEG.Channels = f.Channels;
  return true;
}

void LAVIDlg::CmHelp() { LOpenKBWebPage(10249); }

// ---- MPEG-4 sub-dialog ----

bool LAVIFFMPEGDlg::Open(LWindow& parent) {
  return LDialog::Open(parent, OpenGenData{kMpeg4Width, kMpeg4Height, "MPEG4 Encoding Settings",
                                           false, Mpeg4Layout});
}

void LAVIFFMPEGDlg::InitDialog() {
  LayoutButtons(*this, 0);
  SetCheck(kFCustom, block_.CustomBitrate);
  for (int id : {kFAverage, kFMaximum}) {
    CBSetNumeric(id);
    CBFill(id, VideoBitRateItemsMPEG4);
  }
  CBSetInt(kFAverage, block_.AverageBitrate);
  CBSetInt(kFMaximum, block_.MaximumBitrate);
  const ToolListItem tips[] = {{kFMaximum, kLToolTipMaximumBitrate},
                               {kFAverage, kLToolTipAverageBitrate}};
  AddTools(tips_, tips, 2, nullptr, 0);
  CenterToParentOrScreen();
}

void LAVIFFMPEGDlg::EnableControls() {
  EnableControlRange(kFAverage, kFMaximumLabel, GetCheck(kFCustom));
}

// Returning false refuses the OK and keeps the dialog open. The check box is stored before the
// rates are checked, so it stays in the block even after a refusal and a Cancel; the two rates are
// stored together, and only once both have passed. With a maximum of 4096, an average of 20 fails
// the lower limit of 24, and 8192 fails for exceeding the maximum.
bool LAVIFFMPEGDlg::CmOk() {
  block_.CustomBitrate = GetCheck(kFCustom);
  const int average = GetInt(kFAverage), maximum = GetInt(kFMaximum);
  if (!LCheckVideoBitrates(*this, kFAverage, average, kFMaximum, maximum, 24, 50000)) return false;
  block_.AverageBitrate = average;
  block_.MaximumBitrate = maximum;
  return true;
}

void LAVIFFMPEGDlg::CmHelp() { LOpenKBWebPage(10141); }

// ---- H.264 sub-dialog ----

bool LAVIH264Dlg::Open(LWindow& parent) {
  return LDialog::Open(
      parent, OpenGenData{kH264Width, kH264Height, "H264 Encoding Settings", false, H264Layout});
}

void LAVIH264Dlg::InitDialog() {
  LayoutButtons(*this, 0);
  // The panel was bound to the block's QTV part in the constructor; OK, Help and DestroyDialog are
  // passed on to it as well.
  panel_.Init(*this);
  CenterToParentOrScreen();
}
