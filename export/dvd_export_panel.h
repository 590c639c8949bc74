// The DVD video settings of a DVD movie disc: NTSC or PAL, 4:3 or 16:9, and the bit rates
// behind "Advanced...". It edits a copy; SaveSettings writes it to the record.
#pragma once

#include "export/video_export_settings.h"
#include "llib/gui/embedded_window.h"

class LDVDExportPanel : public LEmbeddedWindow {
public:
  enum : int {
    kFormatLabel = 11308,
    kNTSC = 11309,
    kPAL = 11310,
    kWhatsThis = 11311,
    kAspectLabel = 11312,
    kNormal = 11313,
    kWide = 11314,
    kAdvanced = 11315,
  };
  // At most this high the aspect group stands beside the format group.
  static constexpr int kOneRowHeight = 125;

  explicit LDVDExportPanel(const LVideoExportSettings::tagDisc::tagDVD& settings) : settings_(settings) {}

  void SaveSettings(LVideoExportSettings::tagDisc::tagDVD& settings);
  const LVideoExportSettings::tagDisc::tagDVD& GetSettings() const { return settings_; }

  void InitDialog() override;
  void Command(int command, int notification) override;
  void LayoutControls(int x, int y, int width, int height) override;

private:
  LVideoExportSettings::tagDisc::tagDVD settings_;
};
