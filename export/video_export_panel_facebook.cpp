/*
 * Fills the form from a private copy of the stored record and writes it back when the user
 * accepts. SaveSettings trims and checks the two texts first, so nobody is sent through a sign-in
 * for a form that would be refused anyway. It then looks for a cached token and opens the sign-in
 * dialog if there is none. The caller's record and the panel's own copy change together, after the
 * last check has passed.
 */
#include "export/video_export_panel_facebook.h"

#include <algorithm>
#include <cstdio>

#include "llib/gen/string_long.h"
#include "llib/gui/progress_dialog.h"
#include "llib/net/account_tokens.h"
#include "llib/net/facebook_auth.h"

namespace {

using Panel = LVideoExportPanelFacebook;

// Stored as 1 to 3, in this order.
constexpr const char* kPrivacies[] = {"Public", "Friends", "Only Me"};

constexpr ToolListItem kTips[] = {
    {Panel::kTitle, "The title of the video as it will appear on Facebook"},
    {Panel::kDescription, "The description of the video as it will appear on Facebook"},
    {Panel::kPrivacy, "Who will be able to see this video"},
};

}  // namespace

LVideoExportPanelFacebook::LVideoExportPanelFacebook(const LVideoExportSettings::tagUpload::tagFacebook& settings)
    : settings_(settings) {}

void LVideoExportPanelFacebook::InitDialog() {
  AddStatic(kTitleLabel, "Title:");
  AddInput(kTitle, 0, 0, 100);
  AddStatic(kDescriptionLabel, "Description:");
  AddInput(kDescription, 0, 0, 100);
  AddStatic(kPrivacyLabel, "Visible to:");
  AddPullDownList(kPrivacy);
  for (const char* text : kPrivacies) PDLAddString(kPrivacy, text);
  AddTools(tips_, kTips, int(std::size(kTips)), nullptr, 0);
  SetText(kTitle, settings_.Title);
  SetText(kDescription, settings_.Description);
  // The record counts from 1 and the list from 0, so a stored 3 selects index 2, "Only Me". A
  // value outside 1 to 3, such as 0 in a cleared record, falls back to "Public".
  PDLSetCurSel(kPrivacy, settings_.Privacy >= 1 && settings_.Privacy <= 3 ? settings_.Privacy - 1 : 0);
}

bool LVideoExportPanelFacebook::SaveSettings(LVideoExportSettings::tagUpload::tagFacebook& settings) {
  // Edits go into a copy, so an early return leaves both records as they were.
  LVideoExportSettings::tagUpload::tagFacebook copy = settings_;
  LStringLongTemplate<char> title, description;
  GetText(kTitle, title);
  GetText(kDescription, description);
  title.TrimWhiteSpace();
  description.TrimWhiteSpace();
  if (title.IsEmpty()) {
    PopupControlDataInvalid(kTitle, "Facebook needs a title for every video: please enter one.", "Title Is Required");
    return false;
  }
  if (description.IsEmpty()) {
    PopupControlDataInvalid(kDescription, "Facebook needs a description for every video: please enter one.",
                            "Description Is Required");
    return false;
  }
  LStringLongTemplate<char> token;
  // A cache entry that exists but is empty counts as not signed in.
  if (!LNetTokenGet(kLFacebookAuthCache, kLTokenAccessKey, token) || token.IsEmpty()) {
    platform::ui::Window* parent = GetHost() != nullptr ? GetHost()->GetWindowRef() : GetWindowRef();
    LProcessDialogRunInterface dialog("Authorizing Facebook", parent);
    LFacebookOpenAuthorizeDialog(dialog, token);
  }
  // The token is still empty here if the sign-in did not fill it.
  if (token.IsEmpty()) {
    PopupControlDataInvalid(kPrivacy, "Authorization required.");
    return false;
  }
  snprintf(copy.Title, sizeof copy.Title, "%s", title.GetString());
  snprintf(copy.Description, sizeof copy.Description, "%s", description.GetString());
  // A negative index, meaning no selection, is raised to 0 and stored as 1.
  copy.Privacy = std::max(0, PDLGetCurSel(kPrivacy)) + 1;
  // The sign-in lives in its token cache, which the upload reads.
  copy.AccessToken[0] = 0;
  settings = copy;
  settings_ = copy;
  return true;
}

void LVideoExportPanelFacebook::LayoutControls(int x, int y, int width, int height) {
  (void)height;
  int labelWidth = 0;
  for (int id : {kTitleLabel, kDescriptionLabel, kPrivacyLabel})
    labelWidth = std::max(labelWidth, MeasureStaticTextWidthPixels(id) + 8);
  const int left = x + 10, field = left + labelWidth;
  const int fieldWidth = std::max(60, width - labelWidth - 20);
  int top = y + 10;
  for (int label : {kTitleLabel, kDescriptionLabel, kPrivacyLabel}) {
    MoveControlPixels(label, left, top + 3, labelWidth, 18);
    // Relies on each control's id being its label's id plus one, as the enum lays them out.
    MoveControlPixels(label + 1, field, top, label == kPrivacyLabel ? 160 : fieldWidth, 22);
    top += 32;
  }
}
