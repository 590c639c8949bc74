/*
 * Puts five service panels into one page, shows one at a time and passes saving on to the one for
 * the export type. The order of panels_, kHeights and the kShow commands must agree, since one
 * index serves all three. InitDialog embeds the panels and then picks the first one through
 * Command; DestroyDialog undoes this, and embedded_ keeps both from acting out of turn.
 * SaveSettings goes by exportType_, not by which panel is shown.
 */
#include "export/video_export_panel_upload.h"

#include <unistd.h>

#include <cstring>

#include "llib/unix/file.h"

namespace {

// Each sub-panel's content height; the page scrolls what does not fit.
constexpr int kHeights[5] = {LVideoExportPanelYoutube::kContentHeight, LVideoExportPanelFacebook::kContentHeight,
                             LVideoExportPanelFlickr::kContentHeight, 0, 0};

int CommandOfType(int type) {
  switch (type) {
    case kLExportYouTube: return LVideoExportPanelUpload::kShowYoutube;
    case kLExportFacebook: return LVideoExportPanelUpload::kShowFacebook;
    case kLExportDropbox: return LVideoExportPanelUpload::kShowDropbox;
    case kLExportGoogleDrive: return LVideoExportPanelUpload::kShowGoogleDrive;
    default: return LVideoExportPanelUpload::kShowFlickr;
  }
}

}  // namespace

// The sub-panels are built from parts of settings_, which works because settings_ is declared
// before them and so is constructed first.
LVideoExportPanelUpload::LVideoExportPanelUpload(int exportType, const LVideoExportSettings::tagUpload& settings,
                                                 bool flag, LVideoExportFormatDetector* detector)
    : panels_{&youtube_, &facebook_, &flickr_, &dropbox_, &googleDrive_},
      exportType_(exportType),
      settings_(settings),
      youtube_(settings_.Youtube, flag),
      facebook_(settings_.Facebook),
      flickr_(settings_.Flickr, flag),
      dropbox_(settings_.Dropbox, flag, detector, kLExportDropbox),
      googleDrive_(settings_.GoogleDrive, flag, detector, kLExportGoogleDrive) {}

// The sub-panels are members and still alive here. If the dialog was already destroyed, the call
// does nothing.
LVideoExportPanelUpload::~LVideoExportPanelUpload() { DestroyDialog(); }

void LVideoExportPanelUpload::InitDialog() {
  CoolButtonContainerInit(*this);
  // All five are embedded at once and hidden, so that switching later only shows and hides them.
  for (LEmbeddedWindow* panel : panels_) {
    panel->Init(*this);
    panel->ShowWindow(false);
  }
  // Must come before the call below, because Command ignores everything until this is set.
  embedded_ = true;
  Command(CommandOfType(exportType_), 0);
}

void LVideoExportPanelUpload::DestroyDialog() {
  if (!embedded_) return;
  // Cleared before the panels go, so that neither a repeated call nor a late command reaches them.
  embedded_ = false;
  shown_ = -1;
  for (LEmbeddedWindow* panel : panels_) panel->Destroy();
}

LEmbeddedWindow* LVideoExportPanelUpload::GetShownPanel() {
  return shown_ >= 0 ? panels_[shown_] : nullptr;
}

void LVideoExportPanelUpload::Command(int command, int notification) {
  (void)notification;
  // The range check also keeps the index inside panels_: kShowDropbox, 11503, gives 11503 - 11500
  // = 3, the Dropbox panel.
  if (command < kShowYoutube || command > kShowGoogleDrive || !embedded_) return;
  shown_ = command - kShowYoutube;
  youtube_.ShowWindow(command == kShowYoutube);
  facebook_.ShowWindow(command == kShowFacebook);
  flickr_.ShowWindow(command == kShowFlickr);
  // A cloud panel shows once it knows whether its account is linked.
  for (LVideoExportPanelCloud* cloud : {&dropbox_, &googleDrive_}) {
    const bool chosen = command == (cloud == &dropbox_ ? kShowDropbox : kShowGoogleDrive);
    if (chosen) cloud->CheckCloudLinked();
    cloud->ShowWindow(chosen);
  }
}

void LVideoExportPanelUpload::EvShow(LWindow* window) { youtube_.EvShow(window); }

bool LVideoExportPanelUpload::SaveSettings(LVideoExportSettings::tagUpload& settings) {
  LFilePathBuffer file = {};
  bool saved = false;
  switch (exportType_) {
    case kLExportFacebook:
      LFile::GetTempFilePathWithExt(file, ".flv");
      saved = facebook_.SaveSettings(settings.Facebook);
      break;
    case kLExportFlickr:
      LFile::GetTempFilePathWithExt(file, ".avi");
      saved = flickr_.SaveSettings(settings.Flickr);
      break;
    case kLExportDropbox:
    case kLExportGoogleDrive: {
      const bool dropbox = exportType_ == kLExportDropbox;
      // A reference into the caller's record, so the file name read below is the one the sub-panel
      // has just stored, or the earlier one if it refused.
      LVideoExportSettings::tagUpload::tagCloud& cloud = dropbox ? settings.Dropbox : settings.GoogleDrive;
      saved = (dropbox ? dropbox_ : googleDrive_).SaveSettings(cloud);
      const char* dot = strrchr(cloud.FileName, '.');
      // "clip.mp4" gives ".mp4". In "a.b/clip" the last dot belongs to a folder, so no extension
      // is used.
      LFile::GetTempFilePathWithExt(file, dot != nullptr && strchr(dot, '/') == nullptr ? dot : "");
      break;
    }
    default:
      LFile::GetTempFilePathWithExt(file, ".flv");
      saved = youtube_.SaveSettings(settings.Youtube);
      break;
  }
  // Only the unique name is wanted: the export makes the file again through its work file.
  if (file[0] != 0) unlink(file);
  snprintf(settings.FilePath, sizeof settings.FilePath, "%s", file);
  settings.DeleteFile = true;
  return saved;
}

void LVideoExportPanelUpload::LayoutControls(int x, int y, int width, int height) {
  // Hidden panels are placed too, so one shown later already has its position. A height of 0
  // leaves the content size unset.
  for (int i = 0; i < 5; ++i) {
    LEmbeddedWindow* panel = panels_[i];
    // First the content, so that the move lays the controls out at the width that shows.
    if (kHeights[i] > 0) panel->SetContentSize(width - 16, kHeights[i]);
    panel->MovePixels(x, y, width, height);
  }
}
