/*
 * Edits the name, the burner and the type-dependent part of a disc export. Command is the hub:
 * given one of the four type commands it sets currentType_, refills the burner list, shows the
 * matching sub-panel and lays the window out again. InitDialog and ScanForDrives both go through
 * it, the second so that the list reflects the drives just found. SaveSettings reads the controls
 * back.
 */
#include "export/video_export_panel_disc.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "llib/disc/disk_burn_settings.h"

namespace {

// The inverse of the mapping in Command; an unknown type falls to the DVD data disc.
int TypeCommand(int exportType) {
  switch (exportType) {
    case kLExportDVDMovieDisc:
      return LVideoExportPanelDisc::kDVDMovieDisc;
    case kLExportBlurayMovieDisc:
      return LVideoExportPanelDisc::kBlurayMovieDisc;
    case kLExportBlurayDataDisc:
      return LVideoExportPanelDisc::kBlurayDataDisc;
    default:
      return LVideoExportPanelDisc::kDVDDataDisc;
  }
}

}  // namespace

LVideoExportPanelDisc::LVideoExportPanelDisc(const char* listName, const LVideoExportSettings::tagDisc& settings,
                                             int exportType, LVideoExportFormatDetector* detector)
    : exportType_(exportType),
      currentType_(exportType),
      settings_(settings),
      dvdPanel_(std::make_unique<LDVDExportPanel>(settings.DVD)),
      presetPanel_(std::make_unique<LPresetPanelComputer>(listName, detector, true)) {}

LVideoExportPanelDisc::~LVideoExportPanelDisc() = default;

void LVideoExportPanelDisc::InitDialog() {
  CoolButtonContainerInit(*this);
  AddStatic(kNameLabel, "Disc Name:");
  AddInput(kName, 0, 0, 100);
  AddStatic(kBurnerLabel, "Burner:");
  AddPullDownList(kBurner);
  AddStatic(kBurnerNote, "");
  ShowControl(kBurnerNote, false);
  // The preset panel names its format while it loads; the disc panel has no use for it.
  HandleInterWinMessage(*this, LPresetPanelBase::kFormatChangedMessage);
  dvdPanel_->Init(*this);
  presetPanel_->Init(*this);
  SetText(kName, settings_.Name);
  // Comes last because Command shows or hides both sub-panels and fills the burner list, which
  // must exist by then.
  Command(TypeCommand(exportType_), 0);
}

void LVideoExportPanelDisc::DestroyDialog() {
  dvdPanel_->Destroy();
  presetPanel_->Destroy();
}

void LVideoExportPanelDisc::EvInterWinMessage(int id, intptr_t value1, intptr_t value2) {
  (void)id, (void)value1, (void)value2;
}

void LVideoExportPanelDisc::ScanForDrives() {
  if (scanned_) return;
  // Raised before Command runs, since FillBurners uses the stored drive and the note only once
  // this is set. It stays set whatever the search finds, so the search is not repeated.
  scanned_ = true;
  LFindBurnersWithDialog(GetWindowRef(), burners_);
  Command(TypeCommand(currentType_), 0);
}

void LVideoExportPanelDisc::FillBurners() {
  // Before the search only the image file can be offered, and the stored drive is kept.
  const std::vector<LBurnerMenuEntry> entries = LBurnerMenuEntries(burners_, IsBluray());
  PDLClear(kBurner);
  for (const LBurnerMenuEntry& entry : entries) PDLAddString(kBurner, entry.text.c_str(), entry.drive);
  // A stored drive that is no longer listed gives way to another entry: with drive 6 stored and
  // only drive 1 able to burn Blu-ray, drive 1 is selected.
  PDLSetCurSel(kBurner, LBurnerMenuSelection(entries, scanned_ ? settings_.IDDrive : kLBurnDriveImageFile));
  // Before the search nothing is known of the drives.
  burnerNote_ = scanned_ ? LBurnerMenuNote(burners_, IsBluray()) : "";
  SetText(kBurnerNote, burnerNote_.c_str());
  ShowControl(kBurnerNote, !burnerNote_.empty());
}

void LVideoExportPanelDisc::Command(int command, int notification) {
  (void)notification;
  // Commands from other controls end here; their values are read in SaveSettings.
  if (command < kDVDMovieDisc || command > kBlurayDataDisc) return;
  const bool movie = command == kDVDMovieDisc || command == kBlurayMovieDisc;
  const bool bluray = command == kBlurayMovieDisc || command == kBlurayDataDisc;
  // Must precede FillBurners and the relayout, which read the type through IsBluray and IsMovie.
  // For example, kBlurayDataDisc sets bluray but not movie and gives kLExportBlurayDataDisc.
  currentType_ = bluray ? (movie ? kLExportBlurayMovieDisc : kLExportBlurayDataDisc)
                        : (movie ? kLExportDVDMovieDisc : kLExportDVDDataDisc);
  FillBurners();
  dvdPanel_->ShowWindow(currentType_ == kLExportDVDMovieDisc);
  presetPanel_->ShowWindow(!movie);
  // The type and the burner note decide how the rows are arranged, and both may just have changed.
  RelayoutWindow();
}

bool LVideoExportPanelDisc::SaveSettings(LVideoExportSettings::tagDisc& settings) {
  // Starts from the caller's record, so whatever is not read from the controls keeps its value
  // there.
  LVideoExportSettings::tagDisc chosen = settings;
  GetText(kName, chosen.Name, sizeof chosen.Name);
  const int selected = PDLGetCurSel(kBurner);
  // The drive number travels as the entry's item data, so list order does not matter. No selection
  // means the image file.
  chosen.IDDrive = selected >= 0 ? int(PDLGetItemData(kBurner, selected)) : kLBurnDriveImageFile;
  chosen.BluRay = IsBluray();
  dvdPanel_->SaveSettings(chosen.DVD);
  LDiskBurnSettings burn;
  burn.drive = chosen.IDDrive;
  burn.SaveAsDefaultSettings();
  // A movie disc carries no file: its preset is kept as stored.
  if (!IsMovie() && !presetPanel_->SaveSettings(chosen.DataPreset)) return false;
  settings = chosen;
  return true;
}

void LVideoExportPanelDisc::LayoutControls(int x, int y, int width, int height) {
  const int labelWidth =
      std::max(MeasureStaticTextWidthPixels(kNameLabel), MeasureStaticTextWidthPixels(kBurnerLabel)) + 8;
  const int left = x + 10;
  int top = y + 10;
  if (!IsMovie() && height <= kOneRowHeight) {
    // Two columns with 10 pixels between them and at both edges: a width of 680 gives 325 each,
    // the second starting at x + 345.
    const int half = (width - 30) / 2;
    MoveControlPixels(kNameLabel, left, top + 3, labelWidth, 18);
    MoveControlPixels(kName, left + labelWidth, top, std::max(40, half - labelWidth), 22);
    MoveControlPixels(kBurnerLabel, left + half + 10, top + 3, labelWidth, 18);
    MoveControlPixels(kBurner, left + half + 10 + labelWidth, top, std::max(40, half - labelWidth), 22);
    top += 32;
    if (!burnerNote_.empty()) {
      MoveControlPixels(kBurnerNote, left, top - 6, std::max(40, width - 20), 18);
      top += 16;
    }
  } else {
    const int fieldWidth = std::max(60, width - labelWidth - 20);
    // Relies on each field's id being its label's id plus one: 11304 and 11305, 11306 and 11307.
    for (int row : {kNameLabel, kBurnerLabel}) {
      MoveControlPixels(row, left, top + 3, labelWidth, 18);
      MoveControlPixels(row + 1, left + labelWidth, top, fieldWidth, 22);
      top += 32;
    }
    if (!burnerNote_.empty()) {
      // The note moves up into the gap under the burner row. With y = 0 the burner ends at 64, top
      // is 74, the note covers 68 to 86 and the sub-panel starts at 90.
      MoveControlPixels(kBurnerNote, left + labelWidth, top - 6, fieldWidth, 18);
      top += 16;
    }
  }
  // Both sub-panels get the same rectangle, as at most one is visible. If the rows use up the
  // height, it is 0 high, not negative.
  const int rest = std::max(0, y + height - top);
  dvdPanel_->MovePixels(x, top, width, rest);
  presetPanel_->MovePixels(x, top, width, rest);
}
