// The Display page of the preferences: dual previews, the preview size (by preset or typed),
// the rendering method and the welcome dialog at start. The preset keys change as the
// user picks, and Cancel puts them back; the size itself is the host's to store.
#pragma once

#include "ui/settings_page.h"

class QMSettingsPageDisplay : public QMSettingsPage {
public:
  enum : int {
    kDualPreviews = 12601,
    kResolutionGroup = 12602,
    kWidthLabel = 12604,
    kWidth = 12605,
    kWidthText = 12606,
    kHeightLabel = 12608,
    kHeight = 12609,
    kHeightText = 12610,
    kPresetLabel = 12612,
    kPreset = 12613,
    kRenderingGroup = 12614,
    kOpenGL = 12615,
    kSoftware = 12616,
    kLine = 12617,
    kShowWelcome = 12619,
    kPresetChosen = 1000,
    kWidthEdited = 1001,
    kHeightEdited = 1002,
  };
  static constexpr int kPresetCount = 8;
  static constexpr int kMinimumPixels = 256;
  static constexpr int kMaximumPixels = 2073600;

  const LDialog::OpenGenData& Layout() const override;
  const char* TabTitle() const override { return "Display "; }
  const char* HelpTopic() const override { return "qmsettingspagedisplay"; }
  void InitDialog() override;
  void Command(int command, int notification) override;
  bool Validate() override;
  void Store() override;
  bool CmCancel() override;

  bool IsPreviewResolutionChanged() const { return newWidth_ != startWidth_ || newHeight_ != startHeight_; }
  void GetNewPreviewResolution(int& width, int& height) const {
    width = newWidth_;
    height = newHeight_;
  }
  // The preset's name and size; false outside 0 to 7.
  static bool GetPreset(int index, const char*& name, int& width, int& height);

private:
  void WriteSize(int width, int height);
  int CustomIndex();

  bool markCustom_ = true;
  int startWidth_ = 0, startHeight_ = 0;
  int newWidth_ = 0, newHeight_ = 0;
  int startPreset_ = 0;
  bool startCustom_ = false;
  bool presetStored_ = false, customStored_ = false;
};
