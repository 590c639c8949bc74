// The three preset panels: which tables and preset list each offers, and the stereoscopic
// panel's own controls.
#include "export/preset_panel.h"
#include "export/preset_names.h"

const char* const kLResolutionsComputer[] = {"320 x 240 - Low resolution",
                                             "854 x 480 - YouTube 480p",
                                             "768 x 576 - TV PAL",
                                             "640 x 480 - TV NTSC",
                                             "1024 x 576 - TV Wide",
                                             "1280 x 720 - YouTube 720p",
                                             "1920 x 1080 - YouTube 1080p",
                                             "2560 x 1440 - YouTube 1440p (2K)",
                                             "3840 x 2160 - YouTube 2160p (4K)",
                                             "Custom",
                                             nullptr};
const char* const kLFrameratesComputer[] = {"15.00", "24.00 [Film]", "25.00 [TV PAL]", "29.97 [TV NTSC]", "30.00",
                                            "48.00", "50.00",        "60.00",          "Custom",          nullptr};
const char* const kLResolutionsPortable[] = {"320 x 240 - iPod Classic / PSP", "480 x 320 - iPhone / iPod Touch",
                                             "1024 x 768 - iPhone 4 / iPad", "Custom", nullptr};
const char* const kLFrameratesPortable[] = {"15.00", "24.00 [Film]", "25.00 [TV PAL]", "29.97 [PSP]",
                                            "30.00", "Custom",       nullptr};

namespace {

struct StereoFormat {
  const char* text;
  int data;
};
constexpr StereoFormat kStereoFormats[] = {
    {"Side by Side, Left Image First", 3}, {"Side by Side, Right Image First", 2},
    {"Over/Under, Left Image Top", 5},     {"Over/Under, Right Image Top", 4},
    {"Anaglyph Image, Red-Cyan", 7},       {"Anaglyph Image, Cyan-Red", 6},
};

}  // namespace

void LPresetPanelComputer::FillLists() {
  FillListsWith(kLResolutionsComputer, kLFrameratesComputer, FillComputerPresetsList);
}

void LPresetPanelPortable::FillLists() {
  FillListsWith(kLResolutionsPortable, kLFrameratesPortable, FillPortablePresetsList);
}

void LPresetPanelStereoscopic::InitDialog() {
  LPresetPanelComputer::InitDialog();
  // Made after the rows above them: Tab visits controls in the order they are made.
  AddStatic(kStereoLabel, "Stereoscopic format:");
  AddPullDownList(kStereoFormat);
  AddCheckBox(kConvertTo3D, "Convert 2D video to 3D");
  FillStereoFormats();
}

void LPresetPanelStereoscopic::FillLists() {
  LPresetPanelComputer::FillLists();
  FillStereoFormats();
}

void LPresetPanelStereoscopic::FillStereoFormats() {
  if (FindControlHandle(kStereoFormat) != nullptr && PDLGetCount(kStereoFormat) == 0) {
    for (const StereoFormat& format : kStereoFormats) PDLAddString(kStereoFormat, format.text, format.data);
  }
}

void LPresetPanelStereoscopic::LayoutControls(int x, int y, int width, int height) {
  (void)height;
  const int top = y + 10 + LayoutRows(x + 10, y + 10, width - 20);
  const int labelWidth = MeasureStaticTextWidthPixels(kStereoLabel) + 8;
  MoveControlPixels(kStereoLabel, x + 10, top + 3, labelWidth, 18);
  MoveControlPixels(kStereoFormat, x + 10 + labelWidth, top, width - 40 - labelWidth, 22);
  MoveControlPixels(kConvertTo3D, x + 10, top + 30, width - 20, 20);
}

void LPresetPanelStereoscopic::SetExtraParameters(const LVideoExportSettings::tagStereoscopic& settings) {
  const int index = PDLFindItemData(kStereoFormat, settings.StereoFormat);
  PDLSetCurSel(kStereoFormat, index >= 0 ? index : 0);
  SetCheck(kConvertTo3D, settings.ConvertTo3D);
}

void LPresetPanelStereoscopic::SaveExtraSettings(LVideoExportSettings::tagStereoscopic& settings) {
  const int index = PDLGetCurSel(kStereoFormat);
  settings.StereoFormat = int(PDLGetItemData(kStereoFormat, index >= 0 ? index : 0));
  settings.ConvertTo3D = GetCheck(kConvertTo3D);
}
