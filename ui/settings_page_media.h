// The Media page of the preferences: where added clips go, the still image duration, the
// stereo input format, audio normalising and what happens with files on removable media.
#pragma once

#include <cstdint>

#include "llib/gui/decimal_input_control.h"
#include "ui/settings_page.h"

class QMSettingsPageMedia : public QMSettingsPage {
public:
  enum : int {
    kClipPosition = 15601,
    kClipPositionLabel = 15602,
    kStillLabel = 15604,
    kStill = 15605,
    kStillText = 15606,
    kStereo = 15607,
    kStereoLabel = 15608,
    kNormalize = 15609,
    kRemovableGroup = 15611,
    kAskToAdd = 15614,
    kActionLabel = 15615,
    kAction = 15616,
    kFolderLabel = 15617,
    kFolder = 15620,
    kBrowse = 15621,
  };
  static constexpr int kOpenDirectly = 2;

  const LDialog::OpenGenData& Layout() const override;
  const char* TabTitle() const override { return "Media"; }
  const char* HelpTopic() const override { return "qmsettingspagemedia"; }
  void InitDialog() override;
  void Command(int command, int notification) override;
  void EnableControls() override;
  bool Validate() override;
  void Store() override;

  // Selects the item carrying data, or the first item when none does.
  void PDLSelectItemByData(int id, intptr_t data);

private:
  LDecimalInputControl still_;
};
