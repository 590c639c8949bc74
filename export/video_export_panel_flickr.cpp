/*
 * Shows the upload's texts, safety level and visibility, and keeps the visibility controls
 * consistent while the user clicks. Unlike a form that signs in on saving, it has an explicit
 * Authorize button, and hasToken_ remembers whether a token is there. That flag is set from the
 * cache when the dialog opens and again after each sign-in, and SaveSettings refuses while it is
 * false. Accepted values go to the caller's record and to the panel's own copy together.
 */
#include "export/video_export_panel_flickr.h"

#include <algorithm>
#include <cstdio>

#include "llib/gen/string_long.h"
#include "llib/gui/progress_dialog.h"
#include "llib/net/account_tokens.h"
#include "llib/net/flickr_client.h"
#include "llib/net/web_service_settings.h"

namespace {

using Panel = LVideoExportPanelFlickr;

constexpr ToolListItem kTips[] = {
    {Panel::kAuthorize,
     "Log in with your Flickr account to authorize the application to upload to your account"},
    {Panel::kTitle, "The title of the video as it will appear on Flickr"},
    {Panel::kDescription, "The description of the video as it will appear on Flickr"},
    {Panel::kTags, "Add optional tags to your video"},
    {Panel::kSafety,
     "Safe: Content suitable for a global, public audience, including children. Moderate: Anything else."},
    {Panel::kEveryone, "Anybody will be able to see this video"},
    {Panel::kSelected, "Allow viewing by specific groups"},
    {Panel::kFriends, "Your friends will be able to see this video"},
    {Panel::kFamily, "Your family will be able to see this video"},
    {Panel::kHidden,
     "This video will be hidden from search results. It will only be visible to people who have direct links to "
     "it."},
};

// An entry that is present but empty does not count as a sign-in.
bool HasCachedToken() {
  LStringLongTemplate<char> token;
  return LNetTokenGet(kLFlickrAuthCache, kLTokenAccessKey, token) && !token.IsEmpty();
}

}  // namespace

LVideoExportPanelFlickr::LVideoExportPanelFlickr(const LVideoExportSettings::tagUpload::tagFlickr& settings,
                                                 bool flag)
    : LEmbeddedWindow(false, true, flag), settings_(settings) {}

void LVideoExportPanelFlickr::InitDialog() {
  AddButton(kAuthorize, "Authorize...");
  AddStatic(kTitleLabel, "(Optional) Title:");
  AddInput(kTitle, 0, 0, 100);
  AddStatic(kDescriptionLabel, "(Optional) Description:");
  AddInput(kDescription, 0, 0, 100);
  AddStatic(kTagsLabel, "(Optional) Tags:");
  AddInput(kTags, 0, 0, 100);
  AddStatic(kSafetyLabel, "Safety Level:");
  AddPullDownList(kSafety);
  PDLAddString(kSafety, "Safe");
  PDLAddString(kSafety, "Moderate");
  AddStatic(kVisibleLabel, "Visible to:");
  AddRadioButton(kEveryone, "Everyone");
  AddRadioButton(kSelected, "Selected:");
  AddCheckBox(kSelf, "Self");
  AddCheckBox(kFriends, "Friends");
  AddCheckBox(kFamily, "Family");
  AddCheckBox(kHidden, "Hide from public search results");
  AddTools(tips_, kTips, int(std::size(kTips)), nullptr, 0);

  hasToken_ = HasCachedToken();
  SetText(kTitle, settings_.Title);
  SetText(kDescription, settings_.Description);
  SetText(kTags, settings_.Tags);
  // Stored 2 selects "Moderate"; any other value, including 0 from a cleared record, shows "Safe".
  PDLSetCurSel(kSafety, settings_.Safety == 2 ? 1 : 0);
  const bool everyone = settings_.Public;
  SetCheck(kEveryone, everyone);
  SetCheck(kSelected, !everyone);
  // Self is ticked and locked as a reminder for the user; SaveSettings does not read it.
  SetCheck(kSelf, true);
  EnableControl(kSelf, false);
  // Everyone includes friends and family, so both boxes show ticked and locked whatever the record
  // says. Command keeps the same rule when the choice changes.
  SetCheck(kFriends, settings_.Friend || everyone);
  SetCheck(kFamily, settings_.Family || everyone);
  EnableControl(kFriends, !everyone);
  EnableControl(kFamily, !everyone);
  SetCheck(kHidden, settings_.Hidden);
}

// The two radio buttons are switched by hand here, each branch setting one and clearing the other.
void LVideoExportPanelFlickr::Command(int command, int notification) {
  (void)notification;
  switch (command) {
    case kEveryone:
      SetCheck(kEveryone, true);
      SetCheck(kSelected, false);
      SetCheck(kFriends, true);
      SetCheck(kFamily, true);
      EnableControl(kFriends, false);
      EnableControl(kFamily, false);
      break;
    // Only unlocks the boxes and leaves their ticks alone: coming from Everyone, both start ticked
    // and the user clears what is not wanted.
    case kSelected:
      SetCheck(kEveryone, false);
      SetCheck(kSelected, true);
      EnableControl(kFriends, true);
      EnableControl(kFamily, true);
      break;
    case kAuthorize:
      Authorize();
      break;
    default:
      break;
  }
}

// Runs the sign-in under a progress dialog and records its outcome. The dialog belongs to the
// host's window when there is a host, otherwise to the panel's own.
void LVideoExportPanelFlickr::Authorize() {
  LWebService service;
  LWebServiceGet(LWebServiceKind::kFlickr, service);
  LFlickrClient client(service.apiKey, service.clientSecret);
  platform::ui::Window* parent = GetHost() != nullptr ? GetHost()->GetWindowRef() : GetWindowRef();
  {
    // The inner block ends the dialog's life before the result is read, so it is gone by the time
    // hasToken_ changes.
    LProcessDialogRunInterface dialog("Authorizing Flickr", parent);
    client.Authorize(dialog);
  }
  // A failed sign-in leaves no token, here as in the client.
  hasToken_ = !client.GetAuthToken().empty();
}

bool LVideoExportPanelFlickr::SaveSettings(LVideoExportSettings::tagUpload::tagFlickr& settings) {
  if (!hasToken_) {
    // The Authorize button is at the top of the form and may be scrolled out of sight, so the form
    // is scrolled back before the popup points at it.
    SetScrollPositionY(0);
    PopupControlDataInvalid(kAuthorize, "Authorization required.");
    return false;
  }
  // Starts from the stored record, so fields without a control here keep their values.
  LVideoExportSettings::tagUpload::tagFlickr copy = settings_;
  GetText(kTitle, copy.Title, sizeof copy.Title);
  GetText(kDescription, copy.Description, sizeof copy.Description);
  GetText(kTags, copy.Tags, sizeof copy.Tags);
  // The list counts from 0 and the record from 1: "Safe" is stored as 1, "Moderate" as 2. No
  // selection, a negative index, is stored as 1.
  copy.Safety = std::max(0, PDLGetCurSel(kSafety)) + 1;
  copy.Public = GetCheck(kEveryone);
  // With Everyone chosen both boxes are ticked, so Friend and Family are saved as true along with
  // Public.
  copy.Friend = GetCheck(kFriends);
  copy.Family = GetCheck(kFamily);
  copy.Hidden = GetCheck(kHidden);
  // The sign-in lives in its token cache, which the upload reads.
  copy.AuthToken[0] = 0;
  settings = copy;
  settings_ = copy;
  return true;
}

void LVideoExportPanelFlickr::LayoutControls(int x, int y, int width, int height) {
  (void)height;
  int labelWidth = 0;
  // The widest label sets one column width for all rows, with 8 pixels to spare, so the fields
  // line up.
  for (int id : {kTitleLabel, kDescriptionLabel, kTagsLabel, kSafetyLabel, kVisibleLabel})
    labelWidth = std::max(labelWidth, MeasureStaticTextWidthPixels(id) + 8);
  const int left = x + 10, field = left + labelWidth;
  const int fieldWidth = std::max(60, width - labelWidth - 20);
  int top = y + 8;
  MoveControlPixels(kAuthorize, field, top, MeasureButtonWidthPixels(kAuthorize), 22);
  top += 30;
  // Finds the three text rows by arithmetic on ids: title, description and tags labels must be two
  // apart, each followed directly by its input. Renumbering them would move the wrong controls.
  for (int row : {0, 1, 2}) {
    const int label = kTitleLabel + 2 * row;
    MoveControlPixels(label, left, top + 3, labelWidth, 18);
    MoveControlPixels(label + 1, field, top, fieldWidth, 22);
    top += 30;
  }
  MoveControlPixels(kSafetyLabel, left, top + 3, labelWidth, 18);
  MoveControlPixels(kSafety, field, top, 140, 22);
  top += 30;
  MoveControlPixels(kVisibleLabel, left, top + 3, labelWidth, 18);
  MoveControlPixels(kEveryone, field, top, 120, 20);
  MoveControlPixels(kSelected, field + 130, top, 120, 20);
  top += 22;
  // The three boxes sit 20 pixels to the right of "Selected:", which starts at field + 130, to
  // show that they belong to it.
  MoveControlPixels(kSelf, field + 150, top, 100, 20);
  MoveControlPixels(kFriends, field + 150, top + 20, 100, 20);
  MoveControlPixels(kFamily, field + 150, top + 40, 100, 20);
  // Three rows of 20 pixels and a gap of 4.
  top += 64;
  MoveControlPixels(kHidden, field, top, fieldWidth, 20);
}
