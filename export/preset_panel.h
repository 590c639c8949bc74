// The preset panels: the embedded part of the file and data-disc export pages where the
// user picks a named output preset of one preset list, or builds a custom one from a file
// format, a resolution and a maximum frame rate, and saves it as the list's "Custom"
// preset. The panel owns the output settings and keeps them up to date with the lists;
// its owner reads them after SaveSettings. The five newest custom sizes are remembered
// for every panel ("ExportDialog"/"CustomWidth1".."CustomHeight5"). A size or rate that a
// file type writes otherwise (MPEG's rates and widths) is shown under the lists.
#pragma once

#include "export/codec_presets.h"
#include "export/video_export_settings.h"
#include "llib/gen/arrays.h"
#include "llib/gui/embedded_window.h"
#include "llib/media/video_output_settings.h"

class LVideoExportFormatDetector;

class LPresetPanelBase : public LEmbeddedWindow {
public:
  enum : int {
    kPresetLabel = 11000,
    kFormatLabel = 11001,
    kResolutionLabel = 11002,
    kFramerateLabel = 11003,
    kFormatHelp = 11004,
    kResolutionHelp = 11005,
    kFramerateHelp = 11006,
    kPresetList = 11007,
    kFormatList = 11008,
    kResolutionList = 11009,
    kFramerateList = 11010,
    kEncoderOptions = 11012,
    kPresetChosen = 11013,
    kFormatChosen = 11014,
    kResolutionChosen = 11015,
    kFramerateChosen = 11016,
    kDetect = 11017,
    kWrittenNote = 11018,
  };
  // The message the parent gets on every file format change (value 2: the format text).
  static constexpr int kFormatChangedMessage = 1;

  // detector may be null: "Detect..." is not offered then.
  LPresetPanelBase(const char* listName, LVideoExportFormatDetector* detector, bool notifyParent);

  virtual void FillLists() = 0;

  // Selects the preset of the key (260 bytes); a key no listed preset has selects the
  // first one and is rewritten to its key. Loads it, and at a project's first export
  // proposes the project's format from it; true when "Custom" is what the panel holds.
  // A preset that does not load gives way to the list's default preset, else its first
  // one that loads, and the key is rewritten to it.
  bool SetActivePreset(char* key);
  // False, and nothing changed, for a preset missing or not writable here.
  bool CmLoadPreset(const char* key);
  void CmSavePreset();
  // The panel's acceptance: false, with the field marked, when a list holds no valid
  // choice; otherwise the selected preset's key (260 bytes), "Custom" saved first.
  bool SaveSettings(char* key);
  void FormatChanged();
  // The list choices into the settings, carrying the bit rates to a new type with carry.
  void UpdateSettings(bool carry);
  // True when the size or rate had to be added as the user's own entry.
  bool SetResolution(int width, int height);
  void SetCustomResolution(int width, int height);
  bool SetFramerate(double rate);
  void SetCustomFramerate(double rate);
  void AddH263Resolution();
  void UpdateParentFormat();
  bool IsCustomSelected(int id);
  // The file format text into 260 bytes.
  void GetFileExtension(char* text);
  void ClearLists();
  void FillFileFormatList();
  void FillResolutionAndFrameRateList(const char* const* resolutions, const char* const* frameRates);
  void FillCustomizedResolutionAndFrameRateList(const LVector<LVideoExportResolutionAndFrameRateStruct>& formats);

  LVideoOutputSettings& GetOutputSettings() { return settings_; }
  const char* GetListName() const { return listName_; }
  bool IsModified() const { return modified_; }

  void InitDialog() override;
  void LayoutControls(int x, int y, int width, int height) override;
  void Command(int command, int notification) override;
  void EnableControls() override;

protected:
  // What every FillLists does, with the panel's tables and preset list filler.
  void FillListsWith(const char* const* resolutions, const char* const* frameRates,
                     void (*fillPresets)(LWindow& window, int id));
  // The rows' layout below the extra controls, from y; the height used.
  int LayoutRows(int x, int y, int width);

  LCodecPresetsList presets_;
  LVideoOutputSettings settings_;

private:
  void SelectCustomPreset() { PDLSetCurSel(kPresetList, "Custom"); }
  void ShowFormatButtons();
  void RemoveUnwritablePresets();
  void ApplyListChoices();
  void ResolutionChosen();
  void FramerateChosen();
  void Detect();
  void ListChanged();
  // The sequence's size and rate from the detector, else the preview's.
  void GetProjectFormat(int& width, int& height, double& rate);
  // The list entry nearest the size or rate, "Custom" never; its index.
  int SelectNearestResolution(int width, int height);
  int SelectNearestFramerate(double rate);
  // At a project's first export: the named preset of the file type nearest the project's
  // size, and the project's rate where the type offers a choice; "Custom" when the lists
  // then differ from the preset.
  void ProposeProjectFormat();
  // The key of the listed preset of the current file type nearest the size (the current
  // one among equals) into 260 bytes; false when none has a size.
  bool FindNearestPreset(int width, int height, char* key);
  // The size and rate the file will have, shown under the lists when the format changes
  // what they say.
  void UpdateWrittenNote();

  char listName_[260];
  LVideoExportFormatDetector* detector_;
  bool notifyParent_;
  bool modified_ = false;
  bool initialising_ = false;
  int resolutionIndex_ = 0;
  int framerateIndex_ = 0;
  char lastResolution_[260] = {};
  char lastFramerate_[260] = {};
  // The format text that UpdateParentFormat hands over; it lives as long as the panel.
  char parentFormat_[260] = {};
};

class LPresetPanelComputer : public LPresetPanelBase {
public:
  LPresetPanelComputer(const char* listName, LVideoExportFormatDetector* detector, bool notifyParent)
      : LPresetPanelBase(listName, detector, notifyParent) {}
  void FillLists() override;
};

class LPresetPanelPortable : public LPresetPanelBase {
public:
  LPresetPanelPortable(const char* listName, LVideoExportFormatDetector* detector, bool notifyParent)
      : LPresetPanelBase(listName, detector, notifyParent) {}
  void FillLists() override;
  // The encoder options stay enabled whatever the settings say.
  void EnableControls() override {}
};

class LPresetPanelStereoscopic : public LPresetPanelComputer {
public:
  enum : int { kStereoLabel = 11400, kStereoFormat = 11401, kConvertTo3D = 11402 };
  using LPresetPanelComputer::LPresetPanelComputer;
  void InitDialog() override;
  void FillLists() override;
  void LayoutControls(int x, int y, int width, int height) override;
  void SetExtraParameters(const LVideoExportSettings::tagStereoscopic& settings);
  void SaveExtraSettings(LVideoExportSettings::tagStereoscopic& settings);

private:
  void FillStereoFormats();
};

// The panels' tables, for the detected-format dialog too; each ends with "Custom" and a null.
extern const char* const kLResolutionsComputer[];
extern const char* const kLFrameratesComputer[];
extern const char* const kLResolutionsPortable[];
extern const char* const kLFrameratesPortable[];
