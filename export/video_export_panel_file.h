// The file export panels of the wizard's "Choose File Settings" page: where the file goes
// (a folder and a file name) above a preset panel that chooses how it is encoded. The
// computer and portable panels store a path and a preset key; the stereoscopic panel
// also its stereo format and 2D-to-3D flag. Nothing reaches the record before
// SaveSettings accepted everything.
#pragma once

#include <memory>

#include "export/preset_panel.h"
#include "export/video_export_settings.h"
#include "llib/gui/embedded_window.h"
#include "llib/gui/inter_win_message_handler.h"

class LVideoExportFormatDetector;

class LVideoExportPanelBase : public LEmbeddedWindow, public LInterWinMessageHandler {
public:
  enum : int {
    kSaveToLabel = 11100,
    kFolder = 11101,
    kBrowse = 11102,
    kFileNameLabel = 11104,
    kFileName = 11105,
  };

  // path: the record's stored path (copied).
  LVideoExportPanelBase(const char* listName, const char* path,
                        LVideoExportFormatDetector* detector);
  ~LVideoExportPanelBase() override;

  void SetActivePreset(char* key);
  // The path and the preset key into the record's fields; false, with a popup at the field
  // and the record untouched, when anything is refused.
  bool SaveSettings(LFilePathBuffer& path, char* preset);
  bool SaveSettings(LVideoExportSettings::tagData& settings) {
    return SaveSettings(settings.FilePath, settings.Preset);
  }

  LPresetPanelBase* GetPresetPanel() const { return presetPanel_.get(); }
  const char* GetFileExtension() const { return extension_; }

  void InitDialog() override;
  void DestroyDialog() override;
  void Command(int command, int notification) override;
  void LayoutControls(int x, int y, int width, int height) override;
  void EvInterWinMessage(int id, intptr_t value1, intptr_t value2) override;

protected:
  virtual std::unique_ptr<LPresetPanelBase> MakePresetPanel(
      const char* listName, LVideoExportFormatDetector* detector) = 0;

private:
  // The path of the folder, name and extension fields; false, with the popup, when they
  // make no usable path.
  bool ReadPath(LFilePathBuffer& out);
  // The folder the target goes into: made when it is missing and the user agrees; false,
  // with an alert naming it, when it cannot be made or written.
  bool CheckFolder(const char* target);
  void ShowFolder(const char* folder);

  char listName_[260];
  LFilePathBuffer path_;
  LVideoExportFormatDetector* detector_;
  char extension_[260] = {};
  std::unique_ptr<LPresetPanelBase> presetPanel_;
};

class LVideoExportPanelComputer : public LVideoExportPanelBase {
public:
  using LVideoExportPanelBase::LVideoExportPanelBase;

protected:
  std::unique_ptr<LPresetPanelBase> MakePresetPanel(const char* listName,
                                                    LVideoExportFormatDetector* detector) override {
    return std::make_unique<LPresetPanelComputer>(listName, detector, true);
  }
};

class LVideoExportPanelPortable : public LVideoExportPanelBase {
public:
  using LVideoExportPanelBase::LVideoExportPanelBase;

protected:
  std::unique_ptr<LPresetPanelBase> MakePresetPanel(const char* listName,
                                                    LVideoExportFormatDetector* detector) override {
    return std::make_unique<LPresetPanelPortable>(listName, detector, true);
  }
};

class LVideoExportPanelStereoscopic : public LVideoExportPanelBase {
public:
  LVideoExportPanelStereoscopic(const char* listName,
                                const LVideoExportSettings::tagStereoscopic& settings,
                                LVideoExportFormatDetector* detector)
      : LVideoExportPanelBase(listName, settings.FilePath, detector), settings_(settings) {}

  bool SaveSettings(LVideoExportSettings::tagStereoscopic& settings);
  void InitDialog() override;

protected:
  std::unique_ptr<LPresetPanelBase> MakePresetPanel(const char* listName,
                                                    LVideoExportFormatDetector* detector) override {
    return std::make_unique<LPresetPanelStereoscopic>(listName, detector, true);
  }

private:
  LVideoExportSettings::tagStereoscopic settings_;
};
