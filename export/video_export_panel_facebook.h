// The Facebook sub-panel of the upload settings: the video's title and description and
// who may see it. Accepting it signs in first when the account is not yet signed in.
#pragma once

#include "export/video_export_settings.h"
#include "llib/gui/embedded_window.h"
#include "llib/gui/window.h"

class LVideoExportPanelFacebook : public LEmbeddedWindow {
public:
  enum : int {
    kTitleLabel = 11801,
    kTitle = 11802,
    kDescriptionLabel = 11803,
    kDescription = 11804,
    kPrivacyLabel = 11805,
    kPrivacy = 11806,
  };
  static constexpr int kContentHeight = 130;

  explicit LVideoExportPanelFacebook(const LVideoExportSettings::tagUpload::tagFacebook& settings);

  // An empty title or description named in the bubble's headline, then the sign-in when there is none
  // ("Authorization required." when it fails); false leaves the record as it was.
  bool SaveSettings(LVideoExportSettings::tagUpload::tagFacebook& settings);

  void InitDialog() override;
  void LayoutControls(int x, int y, int width, int height) override;

private:
  LVideoExportSettings::tagUpload::tagFacebook settings_;
  LToolTip tips_;
};
