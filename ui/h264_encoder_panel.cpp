#include "ui/h264_encoder_panel.h"

#include <cstdio>

#include "ui/encoder_dialog.h"

namespace {

enum : int {
  kQuality = 104,
  kQualityLabel = 105,
  kUseAverage = 107,
  kAverageArrows = 108,
  kAverageText = 109,
  kUseKeyFrames = 111,
  kKeyFrameArrows = 112,
  kKeyFrameText = 113,
};

constexpr int kLargest = 30000;
const char* const kQualityNames[] = {"Best", "High", "Medium", "Low", "Least", nullptr};
constexpr int kQualityValues[] = {1023, 768, 512, 256, 0};
constexpr int kMediumIndex = 2;

void Layout(LDialog& d, int x, int y, bool) {
  d.AddStatic(kQualityLabel, "Quality (image reproduction quality level):", x + 20, y + 10, 300);
  d.AddPullDownList(kQuality, x + 320, y + 6, 135, 26);
  d.AddCheckBox(kUseAverage, "Average bitrate (kbits per second):", x + 20, y + 44, 270, 20);
  d.AddInputUpDown(kAverageArrows, x + 290, y + 40, 100);
  d.AddCheckBox(kUseKeyFrames, "Maximum key frame interval (frames):", x + 20, y + 78, 270, 20);
  d.AddInputUpDown(kKeyFrameArrows, x + 290, y + 74, 100);
}

}  // namespace

bool LQuickTimeVideoEncodePanel::Init(LWindow& host) {
  return LEmbeddedWindow::Init(host, OpenGenData{kWidth, kHeight, "Video Encoder Settings", false, Layout});
}

void LQuickTimeVideoEncodePanel::InitDialog() {
  UDInit(kKeyFrameArrows, 1, kLargest, 1);
  UDInit(kAverageArrows, 1, kLargest, 1);
  PDLFill(kQuality, kQualityNames);
  SetControlValues();
  EnableControls();
}

void LQuickTimeVideoEncodePanel::SetControlValues() {
  SetCheck(kUseKeyFrames, block_.UseKeyFrameInterval);
  UDSetInt(kKeyFrameArrows, block_.MaxKeyFrameInterval);
  SetCheck(kUseAverage, block_.UseAverageBitrate);
  UDSetInt(kAverageArrows, block_.AverageBitrate);
  int shown = kMediumIndex;
  for (int i = 0; i < 5; ++i)
    if (kQualityValues[i] == block_.Quality) shown = i;
  PDLSetCurSel(kQuality, shown);
}

void LQuickTimeVideoEncodePanel::EnableControls() {
  EnableControlRange(kKeyFrameArrows, kKeyFrameText, GetCheck(kUseKeyFrames));
  EnableControlRange(kAverageArrows, kAverageText, GetCheck(kUseAverage));
}

void LQuickTimeVideoEncodePanel::Command(int command, int notification) {
  (void)notification;
  if (command != kUseAverage && command != kUseKeyFrames) return;
  EnableControls();
  if (GetCheck(command)) SetFocus(command == kUseAverage ? kAverageText : kKeyFrameText);
}

bool LQuickTimeVideoEncodePanel::CmOk() {
  const int keyFrames = GetInt(kKeyFrameText);
  const int average = GetInt(kAverageText);
  char message[128];
  block_.UseKeyFrameInterval = GetCheck(kUseKeyFrames);
  if (block_.UseKeyFrameInterval && keyFrames < 1) {
    std::snprintf(message, sizeof message, "Key frame interval %i is invalid. It must be 1 or higher.", keyFrames);
    PopupControlDataInvalid(kKeyFrameText, message);
    UDSetInt(kKeyFrameArrows, block_.MaxKeyFrameInterval);
    return false;
  }
  block_.UseAverageBitrate = GetCheck(kUseAverage);
  if (block_.UseAverageBitrate && average < 1) {
    std::snprintf(message, sizeof message, "Average bitrate %i kbps is invalid. It must be 1 or higher.", average);
    PopupControlDataInvalid(kAverageText, message);
    UDSetInt(kAverageArrows, block_.AverageBitrate);
    return false;
  }
  if (block_.UseKeyFrameInterval) block_.MaxKeyFrameInterval = keyFrames;
  if (block_.UseAverageBitrate) block_.AverageBitrate = average;
  const int selected = PDLGetCurSel(kQuality);
  block_.Quality = selected >= 0 && selected < 5 ? kQualityValues[selected] : kQualityValues[kMediumIndex];
  return true;
}

void LQuickTimeVideoEncodePanel::CmHelp() { DisplayHelpPage("lquicktimevideoencodepanel"); }

void LQuickTimeVideoEncodePanel::LayoutControls(int x, int y, int width, int height) {
  (void)x;
  (void)y;
  (void)width;
  (void)height;
}
