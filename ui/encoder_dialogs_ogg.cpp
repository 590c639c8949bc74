/*
 * Runs the WebM and Ogg settings dialogs, whose quality values each appear twice, as a decimal
 * field and as a track bar. A Scale ties the two controls to the command ids they send: InitScale
 * sets them up, SetScale loads a stored value into both, and FollowScale, called first from
 * Command, copies a change in one to the other. InitDialog has to set up lists and scales before
 * SetControlValues fills them from block_. CmOk writes the numbers back into block_, which the
 * dialog holds by reference.
 */
#include "ui/encoder_dialogs_ogg.h"

#include "llib/sys/web_pages.h"

namespace {

// The codec numbers are attached to the list entries, so that the codec stored in block_ can be
// matched by value instead of by position or name.
constexpr int kTheora = 31;
constexpr int kVP8 = 141;
constexpr int kVorbis = 86021;
constexpr int kLine = 130;

// The ids of one quality scale: its decimal field, track bar and the commands they send.
struct Scale {
  int input;
  int bar;
  int inputChanged;
  int barMoved;
  double maximum;
};

// The limits are set before Init, so they are in place when the field is created. Field and bar
// share the range 0 to maximum, but the field has one decimal and the bar whole steps only.
void InitScale(LWindow& w, LDecimalInputControl& input, const Scale& s) {
  input.decimals = 1;
  input.minimum = 0;
  input.maximum = s.maximum;
  input.step = 1;
  input.Init(w, s.input);
  input.HandleChange(w, s.inputChanged);
  w.TBInit(s.bar, 0, int(s.maximum));
  w.HandleHTBChange(s.bar, s.barMoved);
}

// Sets both controls directly, so loading a value does not depend on FollowScale to bring the
// other one along.
void SetScale(LWindow& w, LDecimalInputControl& input, const Scale& s, int value) {
  input.SetValue(w, value);
  w.TBSetPosition(s.bar, value);
}

// The field and the bar in step: false when the command is neither's.
bool FollowScale(LWindow& w, LDecimalInputControl& input, const Scale& s, int command) {
  if (command == s.inputChanged) {
    const double v = input.GetValue(w);
    // The bar takes the whole part, so 7.5 puts it at 7. A number outside the scale leaves the bar
    // where it is, but the command still counts as handled.
    if (v >= 0 && v <= s.maximum) w.TBSetPosition(s.bar, int(v));
    return true;
  }
  if (command == s.barMoved) {
    input.SetValue(w, w.TBGetPosition(s.bar));
    return true;
  }
  return false;
}

void AddCodecList(LWindow& w, int id, const char* name, int code) {
  w.PDLInit(id);
  w.PDLAddString(id, name, code);
  // With a single entry there is nothing to choose, so the list is disabled and serves only to
  // show the codec. A second entry added before this line would leave it enabled.
  if (w.PDLGetCount(id) <= 1) w.EnableControl(id, false);
}

void AddStandardButtons(LDialog& d) {
  d.AddHelpButton();
  d.AddOkButton();
  d.AddCancelButton();
}

void LayoutButtons(LWindow& window, int restoreId) {
  int width = 0, height = 0;
  window.GetClientSize(width, height);
  window.LayoutOkCancelHelpSpecial(restoreId, 0, 0, width, height);
}

// ---- WebM ----

enum : int {
  // These ids end at 125, well below the change commands from 304 to 307, so Command can tell a
  // scale change from Restore Defaults by number alone.
  kWVideoGroup = 101,
  kWVideoCodec = 102,
  kWVideoCodecLabel = 103,
  kWBitrate = 104,
  kWBitrateLabel = 105,
  kWVideoQuality = 106,
  kWVideoQualityLabel = 108,
  kWVideoBar = 110,
  kWVideoLow = 112,
  kWVideoHigh = 113,
  kWAudioGroup = 114,
  kWAudioCodec = 115,
  kWAudioCodecLabel = 116,
  kWAudioQuality = 117,
  kWAudioQualityLabel = 119,
  kWAudioBar = 121,
  kWAudioLow = 123,
  kWAudioHigh = 124,
  kWRestore = 125,
};

constexpr int kWebmWidth = 495;
constexpr int kWebmHeight = 406;
// The two scales run in opposite senses: on the video scale 0 is the best and slowest, on the
// audio scale 10 is the best. The maximum must agree with the bar range and the end labels in
// WebmLayout.
const Scale kWebmVideo{kWVideoQuality, kWVideoBar, 306, 307, 5};
const Scale kWebmAudio{kWAudioQuality, kWAudioBar, 304, 305, 10};
// Ends with nullptr because CBFill is given no count.
const char* const kWebmBitrates[] = {"32",  "64",   "128",  "256",  "512",
                                     "1024", "2048", "4096", "8192", "16384", nullptr};

void WebmLayout(LDialog& d, int x, int y, bool standardButtons) {
  d.AddGroup(kWVideoGroup, "Video", x + 10, y + 8, 475, 186);
  d.AddStatic(kWVideoCodecLabel, "Compressor:", x + 30, y + 36, 240);
  d.AddPullDownList(kWVideoCodec, x + 290, y + 32, 175, 26);
  d.AddStatic(kWBitrateLabel, "Average bitrate (kbits per second):", x + 30, y + 70, 255);
  d.AddComboBox(kWBitrate, x + 290, y + 66, 175);
  d.AddStatic(kWVideoQualityLabel, "Quality vs Speed:", x + 30, y + 104, 200);
  d.AddInputUpDown(kWVideoQuality, x + 290, y + 100, 90);
  d.AddHTrackBar(kWVideoBar, LTrackBarFlags(), x + 30, y + 134, 435, 0, 5);
  d.AddStatic(kWVideoLow, "0 (Best quality but slow)", x + 30, y + 164, 215);
  // Ends at 250 + 215 = 465, the right end of the bar at 30 + 435, so the text stands under the
  // highest position.
  d.AddStatic(kWVideoHigh, "(Fastest but low quality) 5", LStaticFlags{.alignment = 2}, x + 250, y + 164, 215);
  d.AddGroup(kWAudioGroup, "Audio", x + 10, y + 202, 475, 148);
  d.AddStatic(kWAudioCodecLabel, "Compressor:", x + 30, y + 230, 240);
  d.AddPullDownList(kWAudioCodec, x + 290, y + 226, 175, 26);
  d.AddStatic(kWAudioQualityLabel, "Quality (Rate factor):", x + 30, y + 264, 200);
  d.AddInputUpDown(kWAudioQuality, x + 290, y + 260, 90);
  d.AddHTrackBar(kWAudioBar, LTrackBarFlags(), x + 30, y + 294, 435, 0, 10);
  d.AddStatic(kWAudioLow, "0 (Low quality)", x + 30, y + 324, 215);
  d.AddStatic(kWAudioHigh, "(High quality) 10", LStaticFlags{.alignment = 2}, x + 250, y + 324, 215);
  // Measured up from the bottom edge: 406 - 46 = 360, below the audio group, which ends at 202 +
  // 148 = 350.
  d.AddHLine(kLine, x + 10, y + kWebmHeight - 46, 475);
  d.AddButton(kWRestore, "Restore Defaults");
  if (standardButtons) AddStandardButtons(d);
}

// ---- Ogg ----

enum : int {
  kOVideoGroup = 101,
  kOVideoCodec = 102,
  kOVideoCodecLabel = 103,
  kOVideoQuality = 104,
  kOVideoQualityLabel = 106,
  kOVideoBar = 108,
  kOVideoLow = 110,
  kOVideoHigh = 111,
  kOAudioGroup = 113,
  kOAudioCodec = 114,
  kOAudioCodecLabel = 115,
  kOAudioQuality = 116,
  kOAudioQualityLabel = 118,
  kOAudioBar = 120,
  kOAudioLow = 122,
  kOAudioHigh = 123,
  kORestore = 124,
};

constexpr int kOggWidth = 495;
constexpr int kOggHeight = 409;
// Both Ogg scales run from 0 to 10, with higher meaning better. The commands from 300 to 303
// differ from one another, so FollowScale can tell which scale changed.
const Scale kOggVideo{kOVideoQuality, kOVideoBar, 300, 301, 10};
const Scale kOggAudio{kOAudioQuality, kOAudioBar, 302, 303, 10};

void OggLayout(LDialog& d, int x, int y, bool standardButtons) {
  d.AddGroup(kOVideoGroup, "Video", x + 10, y + 8, 475, 160);
  d.AddStatic(kOVideoCodecLabel, "Compressor:", x + 30, y + 36, 240);
  d.AddPullDownList(kOVideoCodec, x + 290, y + 32, 175, 26);
  d.AddStatic(kOVideoQualityLabel, "Quality (Rate factor):", x + 30, y + 72, 200);
  d.AddInputUpDown(kOVideoQuality, x + 290, y + 68, 90);
  d.AddHTrackBar(kOVideoBar, LTrackBarFlags(), x + 30, y + 104, 435, 0, 10);
  d.AddStatic(kOVideoLow, "0 (Low quality)", x + 30, y + 136, 215);
  d.AddStatic(kOVideoHigh, "(High quality) 10", LStaticFlags{.alignment = 2}, x + 250, y + 136, 215);
  d.AddGroup(kOAudioGroup, "Audio", x + 10, y + 178, 475, 160);
  d.AddStatic(kOAudioCodecLabel, "Compressor:", x + 30, y + 206, 240);
  d.AddPullDownList(kOAudioCodec, x + 290, y + 202, 175, 26);
  d.AddStatic(kOAudioQualityLabel, "Quality (Rate factor):", x + 30, y + 242, 200);
  d.AddInputUpDown(kOAudioQuality, x + 290, y + 238, 90);
  d.AddHTrackBar(kOAudioBar, LTrackBarFlags(), x + 30, y + 274, 435, 0, 10);
  d.AddStatic(kOAudioLow, "0 (Low quality)", x + 30, y + 306, 215);
  d.AddStatic(kOAudioHigh, "(High quality) 10", LStaticFlags{.alignment = 2}, x + 250, y + 306, 215);
  d.AddHLine(kLine, x + 10, y + kOggHeight - 46, 475);
  d.AddButton(kORestore, "Restore Defaults");
  if (standardButtons) AddStandardButtons(d);
}

}  // namespace

// ---- WebM ----

bool LWEBMEncodeDlg::Open(LWindow& parent) {
  return LDialog::Open(parent, OpenGenData{kWebmWidth, kWebmHeight, "WebM Encoding Settings", false, WebmLayout});
}

void LWEBMEncodeDlg::InitDialog() {
  LayoutButtons(*this, kWRestore);
  // The lists must have their entries before SetControlValues selects one by its codec number.
  AddCodecList(*this, kWVideoCodec, "VP8", kVP8);
  AddCodecList(*this, kWAudioCodec, "Vorbis", kVorbis);
  InitScale(*this, video_, kWebmVideo);
  InitScale(*this, audio_, kWebmAudio);
  SetControlValues();
  CenterToParentOrScreen();
}

void LWEBMEncodeDlg::SetControlValues() {
  LSelectByItemValue(*this, kWVideoCodec, block_.VideoCodec);
  LSelectByItemValue(*this, kWAudioCodec, block_.AudioCodec);
  // This method runs again on Restore Defaults, so the list is emptied before its ten entries are
  // added.
  CBClear(kWBitrate);
  CBFill(kWBitrate, kWebmBitrates);
  CBSetNumeric(kWBitrate);
  // Comes after the refill, so the stored rate is what the box finally shows, whether or not it is
  // among the suggestions.
  CBSetInt(kWBitrate, block_.VideoBitRate);
  SetScale(*this, video_, kWebmVideo, block_.VideoQuality);
  SetScale(*this, audio_, kWebmAudio, block_.AudioQuality);
}

void LWEBMEncodeDlg::Command(int command, int notification) {
  (void)notification;
  // Each call returns false for a command that is not its own, so the audio scale is tried only
  // after the video scale declines, and Restore Defaults only after both.
  if (FollowScale(*this, video_, kWebmVideo, command) || FollowScale(*this, audio_, kWebmAudio, command)) return;
  if (command == kWRestore) {
    // The defaults replace block_ first, because SetControlValues takes its values from there.
    block_ = LVideoEncoderDefaults(kLOutputTypeWEBM).WEBM;
    SetControlValues();
  }
}

bool LWEBMEncodeDlg::CmOk() {
  const int bitrate = GetInt(kWBitrate);
  // The limits are inclusive and wider than the suggestions, which run from 32 to 16384, because a
  // rate can be typed. The popup call repeats both numbers, so they have to be changed together.
  // Returning here leaves block_ untouched.
  if (bitrate < 24 || bitrate > 50000) {
    PopupBoxInvalidBitrate(*this, kWBitrate, 24, 50000);
    return false;
  }
  block_.VideoBitRate = bitrate;
  // The fraction is dropped, not rounded: 3.9 is stored as 3. The codec fields are not written, as
  // each list has only one entry.
  block_.VideoQuality = int(video_.GetValue(*this));
  block_.AudioQuality = int(audio_.GetValue(*this));
  return true;
}

void LWEBMEncodeDlg::CmHelp() { LOpenKBWebPage(10268); }

// ---- Ogg ----

bool LOGGEncodeDlg::Open(LWindow& parent) {
  return LDialog::Open(parent, OpenGenData{kOggWidth, kOggHeight, "Ogv Encoding Settings", false, OggLayout});
}

void LOGGEncodeDlg::InitDialog() {
  LayoutButtons(*this, kORestore);
  AddCodecList(*this, kOVideoCodec, "Theora", kTheora);
  AddCodecList(*this, kOAudioCodec, "Vorbis", kVorbis);
  InitScale(*this, video_, kOggVideo);
  InitScale(*this, audio_, kOggAudio);
  SetControlValues();
  CenterToParentOrScreen();
}

// There is no bit rate in this dialog: quality alone is set for both streams, so no list has to be
// refilled on a restore.
void LOGGEncodeDlg::SetControlValues() {
  LSelectByItemValue(*this, kOVideoCodec, block_.VideoCodec);
  LSelectByItemValue(*this, kOAudioCodec, block_.AudioCodec);
  SetScale(*this, video_, kOggVideo, block_.VideoQuality);
  SetScale(*this, audio_, kOggAudio, block_.AudioQuality);
}

void LOGGEncodeDlg::Command(int command, int notification) {
  (void)notification;
  if (FollowScale(*this, video_, kOggVideo, command) || FollowScale(*this, audio_, kOggAudio, command)) return;
  if (command == kORestore) {
    block_ = LVideoEncoderDefaults(kLOutputTypeOGG).OGG;
    SetControlValues();
  }
}

bool LOGGEncodeDlg::CmOk() {
  // Stored as whole numbers, so a typed 7.5 becomes 7 and shows as 7 the next time the block is
  // loaded.
  block_.VideoQuality = int(video_.GetValue(*this));
  block_.AudioQuality = int(audio_.GetValue(*this));
  return true;
}

void LOGGEncodeDlg::CmHelp() { LOpenKBWebPage(10096); }
