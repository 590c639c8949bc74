// The Flickr sub-panel of the upload settings: title, description, tags, safety level,
// who may see the video, and the sign-in that lets the program upload to the account.
#pragma once

#include <string>

#include "export/video_export_settings.h"
#include "llib/gui/embedded_window.h"
#include "llib/gui/window.h"

class LVideoExportPanelFlickr : public LEmbeddedWindow {
public:
  enum : int {
    kTitleLabel = 11601,
    kTitle = 11602,
    kDescriptionLabel = 11603,
    kDescription = 11604,
    kTagsLabel = 11605,
    kTags = 11606,
    kSafetyLabel = 11607,
    kSafety = 11608,
    kVisibleLabel = 11609,
    kEveryone = 11610,
    kSelected = 11611,
    kSelf = 11612,
    kFriends = 11613,
    kFamily = 11614,
    kHidden = 11615,
    kAuthorize = 11616,
  };
  static constexpr int kContentHeight = 275;

  LVideoExportPanelFlickr(const LVideoExportSettings::tagUpload::tagFlickr& settings, bool flag);

  // "Authorization required." at "Authorize..." without a sign-in; false leaves the
  // record as it was. The sign-in itself stays in its token cache.
  bool SaveSettings(LVideoExportSettings::tagUpload::tagFlickr& settings);
  bool HasToken() const { return hasToken_; }

  void InitDialog() override;
  void Command(int command, int notification) override;
  void LayoutControls(int x, int y, int width, int height) override;

private:
  void Authorize();

  LVideoExportSettings::tagUpload::tagFlickr settings_;
  bool hasToken_ = false;
  LToolTip tips_;
};
