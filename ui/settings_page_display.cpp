/*
 * Shows the display preferences, checks them, and saves some at once and others only on OK.
 * InitDialog turns the stored size into box values and a list selection, and records what Cancel
 * will need. From then on Command keeps list and boxes in step and writes the two preset keys
 * immediately, while Store writes the remaining switches and only remembers the size for the host.
 * WriteSize and Command share markCustom_, which separates sizes set by the page from sizes
 * entered by the user.
 */
#include "ui/settings_page_display.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "llib/gui/window_codes.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "llib/sys/variant_assignment.h"

namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kCustom = "Custom";
// These bound both the stored values and the up-down boxes; their product, 1920 x 1080 = 2073600,
// equals kMaximumPixels.
constexpr int kMaximumWidth = 1920;
constexpr int kMaximumHeight = 1080;

struct Preset {
  const char* name;
  int width, height;
};
// The position in this table is what the PreviewResolutionPreset setting holds, so reordering rows
// changes the meaning of values already saved. Keep the row count equal to kPresetCount: a missing
// row would be zero-filled and have a null name.
constexpr Preset kPresets[QMSettingsPageDisplay::kPresetCount] = {
    {"384x288 (4:3)", 384, 288},     {"512x288 (16:9)", 512, 288},   {"640x480 (4:3)", 640, 480},
    {"768x432 (16:9)", 768, 432},    {"832x624 (4:3)", 832, 624},    {"1024x576 (16:9)", 1024, 576},
    {"1280x720 (16:9)", 1280, 720},  {"1920x1080 (16:9)", 1920, 1080},
};

// The stored number when it is one within [1, maximum]; false otherwise.
bool StoredDimension(const char* key, int maximum, int& value) {
  char text[64];
  if (!LUserSettingGetText(kSection, key, "", text, sizeof text) || text[0] == 0)
    return false;
  // strtol reports overflow through errno but does not clear it on success, so an earlier error
  // would otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  const long number = strtol(text, &end, 10);
  // The whole text must be a number: "abc" stops at its start and "512px" leaves a rest, so both
  // fail. The range test runs on the long, which makes the narrowing to int below lossless.
  if (errno != 0 || end == text || *end != 0 || number < 1 || number > maximum)
    return false;
  value = int(number);
  return true;
}

// The stored preview size; a size of which either side is no number or out of its range
// opens as the program's default, which is what the preview falls back on too.
void StoredPreviewSize(int& width, int& height) {
  // The width may already be written when the height fails. Both are then replaced together, so
  // 640 x 0 gives 1024x576 or 512x288 and never a mix of stored and default sides.
  if (StoredDimension("PreviewWidth", kMaximumWidth, width) && StoredDimension("PreviewHeight", kMaximumHeight, height))
    return;
  const bool high = LSVariantApp("QUMARAHighrespreviewon", "QUMARAHighrespreviewoff");
  width = high ? 1024 : 512;
  height = high ? 576 : 288;
}

// Offsets are relative to x and y. The group's 16 + 706 leaves a margin of 16 in the 738 of
// kLayout, and the last box ends at 266 + 20 = 286 of 302, so a new row means enlarging kLayout
// too.
void Layout(LDialog& page, int x, int y, bool standardButtons) {
  (void)standardButtons;
  page.AddCheckBox(QMSettingsPageDisplay::kDualPreviews, "Show dual previews", x + 16, y + 12, 400, 20);
  page.AddGroup(QMSettingsPageDisplay::kResolutionGroup, "Preview Resolution", x + 16, y + 42, 706, 100);
  page.AddStatic(QMSettingsPageDisplay::kWidthLabel, "Width:", x + 32, y + 72, 60);
  page.AddInputUpDown(QMSettingsPageDisplay::kWidth, x + 96, y + 70, 90);
  page.AddStatic(QMSettingsPageDisplay::kHeightLabel, "Height:", x + 210, y + 72, 60);
  page.AddInputUpDown(QMSettingsPageDisplay::kHeight, x + 274, y + 70, 90);
  page.AddStatic(QMSettingsPageDisplay::kPresetLabel, "Preset:", x + 32, y + 106, 60);
  page.AddPullDownList(QMSettingsPageDisplay::kPreset, x + 96, y + 102, 268, 26);
  page.AddGroup(QMSettingsPageDisplay::kRenderingGroup, "Rendering Method (requires application restart)", x + 16,
                y + 154, 706, 82);
  page.AddRadioButton(QMSettingsPageDisplay::kOpenGL, "OpenGL Hardware Accelerated Rendering", x + 32, y + 182, 600,
                      20);
  page.AddRadioButton(QMSettingsPageDisplay::kSoftware, "Software Rendering", x + 32, y + 206, 600, 20);
  page.AddHLine(QMSettingsPageDisplay::kLine, x + 16, y + 250, 706);
  page.AddCheckBox(QMSettingsPageDisplay::kShowWelcome, "Show the welcome dialog when Qumara starts", x + 16, y + 266,
                   500, 20);
}

const LDialog::OpenGenData kLayout{738, 302, "Display", false, Layout};

}  // namespace

// On false the outputs keep their values. The name points at a string literal, so the caller must
// not free it.
bool QMSettingsPageDisplay::GetPreset(int index, const char*& name, int& width, int& height) {
  if (index < 0 || index >= kPresetCount)
    return false;
  name = kPresets[index].name;
  width = kPresets[index].width;
  height = kPresets[index].height;
  return true;
}

const LDialog::OpenGenData& QMSettingsPageDisplay::Layout() const { return kLayout; }

void QMSettingsPageDisplay::InitDialog() {
  QMSetControlTip(*this, kDualPreviews, "Check this to show the clip and sequence previews separately");
  QMSetControlTip(*this, kShowWelcome, "Should the welcome dialog be shown next time Qumara starts");
  SetCheck(kShowWelcome, LUserSettingGet<bool>(kSection, "ShowWelcomeDialog", true));

  int width = 0, height = 0;
  StoredPreviewSize(width, height);
  // A size that matches no preset keeps 0: for 1000x700 the list shows 384x288 while the boxes
  // still show 1000 and 700.
  int found = 0;
  for (int i = 0; i < kPresetCount; ++i) {
    if (uint16_t(kPresets[i].width) == uint16_t(width) && uint16_t(kPresets[i].height) == uint16_t(height)) {
      found = i;
      break;
    }
  }
  UDInit(kWidth, 1, kMaximumWidth, 1);
  UDInit(kHeight, 1, kMaximumHeight, 1);
  startWidth_ = newWidth_ = width;
  startHeight_ = newHeight_ = height;
  WriteSize(width, height);

  PDLInit(kPreset);
  // Each item carries its table index as data, so later lookups go by data and not by the position
  // in the list.
  for (int i = 0; i < kPresetCount; ++i)
    PDLAddString(kPreset, kPresets[i].name, i);
  // Existence is recorded separately because the reads below supply defaults, after which an
  // absent key looks the same as one holding that default. CmCancel needs the difference.
  presetStored_ = LUserSettingTestExists(kSection, "PreviewResolutionPreset");
  customStored_ = LUserSettingTestExists(kSection, "CustomPreviewResolutionPreset");
  startPreset_ = LUserSettingGet<int>(kSection, "PreviewResolutionPreset", found);
  startCustom_ = LUserSettingGet<bool>(kSection, "CustomPreviewResolutionPreset", false);
  if (startCustom_) {
    PDLSetCurSel(kPreset, PDLAddString(kPreset, kCustom, 0));
  } else {
    // A stored index wins over the one found from the size; an index outside the table, such as 8,
    // falls back to the found one.
    const int index = startPreset_ >= 0 && startPreset_ < kPresetCount ? startPreset_ : found;
    PDLSetCurSel(kPreset, PDLFindItemData(kPreset, index));
  }
  HandleControlEvent(kLNotifyPullDownChosen, kPreset, kPresetChosen);

  SetCheck(kDualPreviews, !LUserSettingGet<bool>(kSection, "SingleClipPreview", true));
  // Only 1 selects OpenGL; every other stored number shows as software.
  const bool openGL = LUserSettingGet<int>(kSection, "VideoRenderer", 1) == 1;
  SetRadioCheck(kOpenGL, openGL);
  SetRadioCheck(kSoftware, !openGL);
}

// Changing the boxes can raise the same commands as typing does. With the flag down Command
// ignores them, so filling in a preset's size does not mark it as Custom.
void QMSettingsPageDisplay::WriteSize(int width, int height) {
  markCustom_ = false;
  UDSetInt(kWidth, width);
  UDSetInt(kHeight, height);
  markCustom_ = true;
}

int QMSettingsPageDisplay::CustomIndex() { return PDLFindString(kPreset, kCustom); }

void QMSettingsPageDisplay::Command(int command, int notification) {
  (void)notification;
  switch (command) {
    case kPresetChosen: {
      const int selected = PDLGetCurSel(kPreset);
      // Choosing Custom itself changes nothing, as it has no size of its own.
      if (selected < 0 || selected == CustomIndex())
        return;
      // The data must be read before the deletion, which can shift the positions. Custom carries
      // data 0, the same as the first preset, so it has to be gone before the search by data on
      // the re-selection.
      const int preset = int(PDLGetItemData(kPreset, selected));
      if (const int custom = CustomIndex(); custom >= 0)
        PDLDeleteItem(kPreset, custom);
      PDLSetCurSel(kPreset, PDLFindItemData(kPreset, preset));
      LUserSettingSet<bool>(kSection, "CustomPreviewResolutionPreset", false);
      const char* name = nullptr;
      int width = 0, height = 0;
      if (GetPreset(preset, name, width, height))
        WriteSize(width, height);
      LUserSettingSet<int>(kSection, "PreviewResolutionPreset", preset);
      return;
    }
    // The arrows and the typing of either box.
    case kWidth:
    case kHeight:
    case kWidthEdited:
    case kHeightEdited:
      if (!markCustom_)
        return;
      // Choosing a preset removes Custom, so if the item is present it is already the selection.
      // Typing in the second box therefore adds no duplicate. The numbers are not compared with
      // the table: typing a preset's exact size still counts as Custom.
      if (CustomIndex() < 0)
        PDLSetCurSel(kPreset, PDLAddString(kPreset, kCustom, 0));
      LUserSettingSet<bool>(kSection, "CustomPreviewResolutionPreset", true);
      return;
    default: return;
  }
}

bool QMSettingsPageDisplay::Validate() {
  // The typed texts: the arrows hold theirs to the boxes' ranges.
  const int width = GetInt(kWidthText);
  const int height = GetInt(kHeightText);
  // Widened before multiplying, since two large typed numbers would overflow an int.
  const long long pixels = (long long)width * height;
  char text[160];
  // This must come before the ratio: a height of 0 gives 0 pixels and is refused here, so the
  // division below never sees it. 15 x 17 = 255 is just too small, 16 x 16 = 256 passes.
  if (pixels < kMinimumPixels || pixels > kMaximumPixels) {
    snprintf(text, sizeof text, "Pixel count (width x height) must be between %i and %i.", kMinimumPixels,
             kMaximumPixels);
    PopupControlDataInvalid(kWidth, text, "Resolution Invalid");
    return false;
  }
  const double ratio = double(width) / double(height);
  if (ratio < 0.2 || ratio > 5.0) {
    snprintf(text, sizeof text, "Aspect ratio (width / height) must be between %f and %f.", 0.2, 5.0);
    PopupControlDataInvalid(kWidth, text, "Aspect Ratio Invalid");
    return false;
  }
  return true;
}

// The preset keys are absent here because Command has already written them. Until this runs, the
// new size equals the starting one, so a cancelled page reports no change.
void QMSettingsPageDisplay::Store() {
  LUserSettingSet<bool>(kSection, "ShowWelcomeDialog", GetCheck(kShowWelcome));
  newWidth_ = GetInt(kWidthText);
  newHeight_ = GetInt(kHeightText);
  LUserSettingSet<bool>(kSection, "SingleClipPreview", !GetCheck(kDualPreviews));
  LUserSettingSet<int>(kSection, "VideoRenderer", GetRadioCheck(kOpenGL) ? 1 : 0);
}

// Undoes what Command wrote while the page was open; a key absent at the start is deleted and not
// set to a default, leaving the settings as they were found.
bool QMSettingsPageDisplay::CmCancel() {
  // As they were: keys that were not there go again.
  if (presetStored_)
    LUserSettingSet<int>(kSection, "PreviewResolutionPreset", startPreset_);
  else if (LUserSettingTestExists(kSection, "PreviewResolutionPreset"))
    LUserSettingDeleteItem(kSection, "PreviewResolutionPreset");
  if (customStored_)
    LUserSettingSet<bool>(kSection, "CustomPreviewResolutionPreset", startCustom_);
  else if (LUserSettingTestExists(kSection, "CustomPreviewResolutionPreset"))
    LUserSettingDeleteItem(kSection, "CustomPreviewResolutionPreset");
  return true;
}
