// The panel of the wizard's "Choose Disc Settings" page for the four disc exports: the disc
// name, the burner (the drives found that can burn the disc, then "Image File", with a line
// that says why when the search found none), and below
// them the DVD video settings of a DVD movie disc or the preset of a data disc's file. A
// Blu-ray movie disc shows only name and burner. Nothing reaches the record before
// SaveSettings.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "export/dvd_export_panel.h"
#include "export/preset_panel.h"
#include "export/video_export_settings.h"
#include "llib/disc/burner_list.h"
#include "llib/disc/burner_menu.h"
#include "llib/gui/cool_button_container.h"
#include "llib/gui/embedded_window.h"
#include "llib/gui/inter_win_message_handler.h"

class LVideoExportFormatDetector;

class LVideoExportPanelDisc : public LEmbeddedWindow, public LCoolButtonContainer, public LInterWinMessageHandler {
public:
  enum : int {
    kDVDMovieDisc = 11300,
    kDVDDataDisc = 11301,
    kBlurayMovieDisc = 11302,
    kBlurayDataDisc = 11303,
    kNameLabel = 11304,
    kName = 11305,
    kBurnerLabel = 11306,
    kBurner = 11307,
    // Below the burner, why a search left only "Image File"; hidden otherwise.
    kBurnerNote = 11316,
  };
  // At most this high a data disc's name and burner share one row.
  static constexpr int kOneRowHeight = 269;

  LVideoExportPanelDisc(const char* listName, const LVideoExportSettings::tagDisc& settings, int exportType,
                        LVideoExportFormatDetector* detector);
  ~LVideoExportPanelDisc() override;

  // Searches the burners once per panel ("Locating Burners").
  void ScanForDrives();
  // Stores everything and makes the burner the burn options' default; false, with the
  // record's preset untouched, when the preset panel refuses.
  bool SaveSettings(LVideoExportSettings::tagDisc& settings);

  void SetActivePreset(char* key) { presetPanel_->SetActivePreset(key); }
  int GetExportType() const { return currentType_; }
  LDVDExportPanel& GetDVDPanel() { return *dvdPanel_; }
  LPresetPanelBase& GetPresetPanel() { return *presetPanel_; }
  // The search's result, for a caller that found the drives itself.
  ProcessFindBurners& GetBurners() { return burners_; }

  void InitDialog() override;
  void DestroyDialog() override;
  void Command(int command, int notification) override;
  void LayoutControls(int x, int y, int width, int height) override;
  void EvInterWinMessage(int id, intptr_t value1, intptr_t value2) override;

private:
  bool IsMovie() const { return currentType_ == kLExportDVDMovieDisc || currentType_ == kLExportBlurayMovieDisc; }
  bool IsBluray() const { return currentType_ == kLExportBlurayMovieDisc || currentType_ == kLExportBlurayDataDisc; }
  void FillBurners();

  int exportType_;
  int currentType_;
  LVideoExportSettings::tagDisc settings_;
  std::unique_ptr<LDVDExportPanel> dvdPanel_;
  std::unique_ptr<LPresetPanelComputer> presetPanel_;
  ProcessFindBurners burners_;
  bool scanned_ = false;
  std::string burnerNote_;
};
