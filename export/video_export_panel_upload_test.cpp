// The upload settings panel and its service panels offscreen, against the loopback fake
// of the web services: the YouTube text rules, the category list, Flickr's visibility and
// sign-in, and the upload file that accepting the panel chooses.
#include "export/video_export_panel_upload.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "export/default_presets.h"
#include "export/test_alert.h"

#include <QAbstractButton>
#include "export/upload_test_support.h"
#include "export/video_export_wizard.h"
#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/test_pull_down.h"
#include "llib/net/account_tokens.h"
#include "llib/net/flickr_client.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"
#include "ui/test_dialog_support.h"

namespace {

using qmtest::ControlText;
using qmtest::PullDownItems;
using Strings = std::vector<std::string>;
using Youtube = LVideoExportPanelYoutube;
using Flickr = LVideoExportPanelFlickr;

// As the service answers, cut down: one category that cannot be assigned among three.
constexpr const char* kCategories = R"({
 "kind": "youtube#videoCategoryListResponse",
 "etag": "Xy1mB4_yLrHy_BmKmPBggty2mZQ",
 "items": [
  {"kind": "youtube#videoCategory", "etag": "grPOPYEUUZN3ltuDUGEWlrTR90U", "id": "1",
   "snippet": {"title": "Film & Animation", "assignable": true, "channelId": "UCBR8-60-B28hp2BmDPdntcQ"}},
  {"kind": "youtube#videoCategory", "etag": "cHDaaqPDZsJT1FPr1-MwtyIhR28", "id": "18",
   "snippet": {"title": "Short Movies", "assignable": false, "channelId": "UCBR8-60-B28hp2BmDPdntcQ"}},
  {"kind": "youtube#videoCategory", "etag": "UZ1oLIIz2dxIhO45ZTFR3a3NyTA", "id": "19",
   "snippet": {"title": "Travel & Events", "assignable": true, "channelId": "UCBR8-60-B28hp2BmDPdntcQ"}}
 ]
})";

// The check goes through title, description and keywords in that order and stops at the first
// fault, so a row aimed at a later field carries valid texts for the earlier ones. A control of 0
// means that all three were accepted.
TEST(YouTubeTexts, AreHeldToTheServiceRules) {
  // The pair holds the keyword limit from both sides: thirty plain letters pass, thirty-one are
  // refused.
  const std::string long30(30, 'k'), long31(31, 'k');
  struct Case {
    std::string title, description, keywords;
    int control;
    std::string message;  // or the keywords stored
  };
  // An ampersand counts for more than one in the prepared length: 99 letters and one of them
  // overrun the title limit of 100, five make a keyword that fits into 30, seven do not. The row
  // of newlines and a space is refused as empty although only spaces are trimmed from the
  // description that is stored.
  const Case cases[] = {
      {std::string(101, 't'), "d", "", Youtube::kTitle, "Title is too long"},
      {std::string(99, 't') + "&", "d", "", Youtube::kTitle, "Title is too long"},
      {std::string(100, 't'), "d", "", 0, ""},
      {"", "d", "", Youtube::kTitle, "YouTube needs a title for every video: please enter one."},
      {" \t", "d", "", Youtube::kTitle, "YouTube needs a title for every video: please enter one."},
      {"a <b>", "d", "", Youtube::kTitle, "Title cannot contain < or > characters"},
      {"t", "     ", "", Youtube::kDescription, "YouTube needs a description for every video: please enter one."},
      {"t", "\n \n", "", Youtube::kDescription, "YouTube needs a description for every video: please enter one."},
      {"t", "x > y", "", Youtube::kDescription, "Description cannot contain < or > characters"},
      {"t", std::string(5001, 'd'), "", Youtube::kDescription, "Description too long"},
      {"t", "d", " travel ,, food, a", Youtube::kKeywords, "Keyword is too short: a"},
      {"t", "d", " travel ,, food", 0, "travel,food"},
      {"t", "d", "  big \t  city , " + long30, 0, "big city," + long30},
      {"t", "d", long31, Youtube::kKeywords,
       "Keyword is too long: '" + long31 + "'\nAll keywords should be ',' separated"},
      {"t", "d", "say \"hi\"", Youtube::kKeywords, "Keywords cannot contain \", <, or > characters"},
      {"t", "d", "&&&&&,ab", 0, "&&&&&,ab"},
      {"t", "d", "&&&&&&&,ab", Youtube::kKeywords,
       "Keyword is too long: '&&&&&&&'\nAll keywords should be ',' separated"},
  };
  for (const Case& c : cases) {
    // Eight bytes of title and description are enough to find the row, and keep the 5001-byte
    // description out of the failure text.
    SCOPED_TRACE(c.title.substr(0, 8) + "|" + c.description.substr(0, 8) + "|" + c.keywords);
    LYouTubeTextCheck check;
    EXPECT_EQ(LYouTubeCheckTexts(c.title.c_str(), c.description.c_str(), c.keywords.c_str(), check), c.control);
    // The last column has two readings. For an accepted row it is compared with the joined
    // keywords, which tests the clean-up as well: " travel ,, food" loses its blanks and its empty
    // piece and becomes "travel,food".
    if (c.control != 0)
      EXPECT_EQ(check.message, c.message);
    else
      EXPECT_EQ(check.keywords, c.message);
  }
  // Many keywords fit each, not all together.
  std::string many;
  // The names keyword0 to keyword59 are ten of 8 bytes and fifty of 9, so 530 bytes, and 59 commas
  // bring them to 589. That is past the 500 allowed in total, while each name alone is well under
  // 30.
  for (int i = 0; i < 60; ++i) many += (i ? "," : "") + std::string("keyword") + std::to_string(i);
  LYouTubeTextCheck check;
  EXPECT_EQ(LYouTubeCheckTexts("t", "d", many.c_str(), check), Youtube::kKeywords);
  EXPECT_EQ(check.message, "Total length of keywords is too long");
}

TEST(YouTubeTexts, TheWholeDescriptionIsReadAndItsSpacesHalved) {
  // A long description is checked to its end: the fault lies past the first 259 bytes.
  std::string description = std::string(4000, 'd') + " <";
  // One result object serves the three calls below. LYouTubeCheckTexts resets it on entry, so the
  // control and message of the first refusal do not show up in the later results.
  LYouTubeTextCheck check;
  EXPECT_EQ(LYouTubeCheckTexts("t", description.c_str(), "", check), Youtube::kDescription);
  // One pass from the left: four spaces become two, three become two.
  EXPECT_EQ(LYouTubeCheckTexts("t", "  a    b   c  ", "", check), 0);
  // The outer spaces go first, leaving "a    b   c". Then each space swallows one direct follower:
  // four become two, and of three the last has no partner and stays, which also makes two.
  EXPECT_EQ(check.description, "a  b  c");
  // 5000 bytes pass and are kept to the field's 4999.
  description.assign(5000, 'd');
  EXPECT_EQ(LYouTubeCheckTexts("t", description.c_str(), "", check), 0);
  // One byte of the field is needed for the closing zero. The length check refuses only from 5001
  // on, so a text of exactly 5000 is accepted and loses its last byte.
  EXPECT_EQ(check.description.size(), 4999u);
}

// Holds the fake services, a host window, the settings and one panel at a time. A test changes
// settings_ or the token caches before it calls Make, because the panel reads them while it is
// being built and initialised. SaveSettings is then tried on a separate copy, so that a test can
// see whether the record was touched.
class UploadPanel : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    // The page measures its label texts to place the fields, so a fixed font keeps the layout and
    // the screenshot independent of the default font.
    QApplication::setFont(QFont("DejaVu Sans", 10));
    // The fake has to be running before a panel is shown, since showing the YouTube page sends a
    // request.
    ASSERT_TRUE(fake_.Start());
    ASSERT_TRUE(host_.Open(640, 420));
    CreateDefaultComputerPresets("DropboxPresets");
    // Zeroed settings leave every text field empty. Tests rely on this when they compare a title
    // with "" to show that a refused save wrote nothing.
    settings_ = {};
    snprintf(settings_.Youtube.Preset, sizeof settings_.Youtube.Preset, "%s", "YouTube 480p");
    settings_.Youtube.FrameRate = 30;
    snprintf(settings_.Dropbox.FilePath, sizeof settings_.Dropbox.FilePath, "%s", "/home/u/Videos/trip.mp4");
    snprintf(settings_.Dropbox.Preset, sizeof settings_.Dropbox.Preset, "%s", "HD 720p");
  }
  void TearDown() override {
    // The panel's window is destroyed while its object still exists, and both go before the host
    // window they sit in.
    if (panel_) panel_->Destroy();
    panel_.reset();
    host_.DestroyCommon();
    // Tokens live in a cache outside the panel. Left there, they would let a later test start
    // signed in and miss the refusal it expects.
    for (const char* cache : {kLYouTubeAuthCache, kLFlickrAuthCache, "DropboxAuthCache", "FacebookAuthCache"})
      LNetTokenDeleteSection(cache);
    ModalWindowTest::TearDown();
  }
  LVideoExportPanelUpload& Make(int type) {
    // The earlier window has to be destroyed here, because the assignment below deletes its
    // object. References taken from an earlier Make are dead after this call.
    if (panel_) panel_->Destroy();
    panel_ = std::make_unique<LVideoExportPanelUpload>(type, settings_, false, nullptr);
    // EXPECT and not ASSERT: the fatal form returns without a value, which a function returning a
    // reference cannot do.
    EXPECT_TRUE(panel_->Init(host_));
    panel_->MovePixels(0, 0, 620, 400);
    platform::ui::test::RunPendingEvents();
    return *panel_;
  }
  // The recorded answer of the category request: its status line's code and its body.
  void ServeCategories(int status, const std::string& body) {
    ASSERT_TRUE(qmtest::WriteFile(fake_.data() + "/categories.json", std::to_string(status) + "\n" + body));
  }
  int CategoryRequests() const {
    // The fake notes one line for each request, so the number of line breaks is the number of
    // requests.
    const std::string noted = fake_.Noted("categories");
    return int(std::count(noted.begin(), noted.end(), '\n'));
  }
  // The popup shown for the control, "" for none.
  static std::string Popup(LWindow& panel, int control) {
    // A bubble at another control also gives "", and it stays open. Only the bubble that was read
    // is hidden, so asking again for the same control gives "" until the next refusal.
    if (!panel.BubbleTipHasActiveBubble() || panel.GetBubbleTip().GetControl() != panel.FindControlHandle(control))
      return "";
    std::string body = panel.GetBubbleTip().GetBody();
    panel.BubbleTipHide();
    return body;
  }

  uploadtest::ServicesFake fake_;
  qmtest::RecordingWindow host_;
  LVideoExportSettings::tagUpload settings_;
  std::unique_ptr<LVideoExportPanelUpload> panel_;
};

TEST_F(UploadPanel, CategoriesListOnlyAssignableOnesOnceAndSelectTheStoredOne) {
  // The text before the document checks that the reader looks for the first brace. The prefix must
  // not hold a brace of its own, or parsing would start there.
  ServeCategories(200, std::string("garbage before the document ") + kCategories);
  snprintf(settings_.Youtube.CategoryID, sizeof settings_.Youtube.CategoryID, "%s", "19");
  Youtube& youtube = Make(kLExportYouTube).GetYoutubePanel();
  // Nothing has been requested before EvShow, so the placeholder is the only entry and the list is
  // disabled.
  EXPECT_EQ(PullDownItems(youtube, Youtube::kCategory), Strings{"Loading category list..."});
  EXPECT_FALSE(youtube.IsControlEnabled(Youtube::kCategory));
  panel_->EvShow(&host_);
  // The answer arrives as a queued notification, so the main loop has to run for the panel to take
  // it. The limit matters only when the list fails to come.
  ASSERT_TRUE(platform::ui::test::RunMainLoopUntil([&] { return !youtube.GetCategoryIds().empty(); }, 20000));
  EXPECT_EQ(PullDownItems(youtube, Youtube::kCategory), (Strings{"Film & Animation", "Travel & Events"}));
  // Id 18 is not assignable and is left out, so the ids kept are 1 and 19. The stored 19 is
  // therefore at index 1, not at its place 2 in the answer.
  EXPECT_EQ(youtube.PDLGetCurSel(Youtube::kCategory), 1);
  EXPECT_TRUE(youtube.IsControlEnabled(Youtube::kCategory));
  EXPECT_TRUE(youtube.IsControlEnabled(Youtube::kCategoryLabel));
  // The key went in the query.
  EXPECT_EQ(fake_.Noted("categories"), "key\n");
  youtube.SetText(Youtube::kTitle, "Our trip");
  EXPECT_EQ(qmtest::KeepScreenshot(host_, "upload_youtube"), "640 420");
  // A second show must find the list already loaded. The condition below is never true, so the
  // loop runs its full time and an unwanted second request would get the chance to be counted.
  panel_->EvShow(&host_);
  platform::ui::test::RunMainLoopUntil([] { return false; }, 300);
  EXPECT_EQ(CategoryRequests(), 1);
}

TEST_F(UploadPanel, CategoryAnswersThatListNothingUsable) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    Strings shown;
    bool labelEnabled;
    std::string note;
  };
  const std::string unreadable = "The category list could not be loaded: YouTube's answer could not be read.";
  // Only the first row is a success: its list is readable but empty, as a missing "assignable"
  // counts as false. The others end in the fallback entry and a note. The refused row sends a good
  // document with status 403, so the status has to be judged before the body. The broken row has a
  // brace but stops inside an item, so it gets as far as the parser.
  const Case cases[] = {
      {"none assignable", 200, R"({"items": [{"id": "18", "snippet": {"title": "Short Movies"}}]})", {}, false, ""},
      {"no items", 200, R"({"kind": "youtube#videoCategoryListResponse"})", {"Default category"}, true, unreadable},
      {"refused", 403, kCategories, {"Default category"}, true,
       "The category list could not be loaded: YouTube refused the request (status 403)."},
      {"no document", 200, "[]", {"Default category"}, true, unreadable},
      {"broken document", 200, R"({"items": [{"id": "1")", {"Default category"}, true, unreadable},
      {"never answers", 200, kCategories, {"Default category"}, true,
       "The category list could not be loaded: The server took too long to answer."},
  };
  // A small limit: the real one is half a minute.
  LUserSettingSet<int>("WebService_YouTube", "CategoryTimeoutMs", 300);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServeCategories(c.status, c.body);
    // Set anew in each round, so that only the last case stalls. The name becomes a std::string
    // because == between two char pointers would compare addresses.
    fake_.Switch("stall_categories", std::string(c.name) == "never answers");
    snprintf(settings_.Youtube.CategoryID, sizeof settings_.Youtube.CategoryID, "%s", "19");
    Youtube& youtube = Make(kLExportYouTube).GetYoutubePanel();
    youtube.EvShow(&host_);
    // Every answer, and the lack of one, ends the loading.
    ASSERT_TRUE(platform::ui::test::RunMainLoopUntil(
        [&] { return PullDownItems(youtube, Youtube::kCategory) != Strings{"Loading category list..."}; }, 20000));
    EXPECT_EQ(PullDownItems(youtube, Youtube::kCategory), c.shown);
    EXPECT_TRUE(youtube.IsControlEnabled(Youtube::kCategory));
    EXPECT_EQ(youtube.IsControlEnabled(Youtube::kCategoryLabel), c.labelEnabled);
    EXPECT_EQ(ControlText(youtube, Youtube::kCategoryNote), c.note);
    // An empty note marks the successful but empty list, for which the save below is not tried.
    if (c.note.empty()) continue;
    // The video keeps the category it had.
    youtube.SetText(Youtube::kTitle, "Trip");
    youtube.SetText(Youtube::kDescription, "Our trip");
    // The copy brings the stored category 19 along. Without a loaded list, SaveSettings has no
    // titles to match and must leave that id alone.
    LVideoExportSettings::tagUpload record = settings_;
    EXPECT_TRUE(panel_->SaveSettings(record));
    EXPECT_STREQ(record.Youtube.CategoryID, "19");
  }
  fake_.Switch("stall_categories", false);
}

// There is no result to compare: the test passes if none of the five panels is reached by its
// thread or by a queued answer after it has gone.
TEST_F(UploadPanel, ClosingThePanelDropsTheListStillToCome) {
  ServeCategories(200, kCategories);
  for (int i = 0; i < 5; ++i) {
    Make(kLExportYouTube).EvShow(&host_);
    // Gone while the request may be on its way or its answer queued.
    if (i % 2 == 1) platform::ui::test::RunMainLoopUntil([] { return false; }, 20 * i);
    panel_->Destroy();
    panel_.reset();
  }
  // A notification still queued for a deleted panel would be handled during this run.
  platform::ui::test::RunMainLoopUntil([] { return false; }, 300);
}

TEST_F(UploadPanel, APanelRefusalPopsUpAtItsControlAndKeepsTheRecord) {
  Youtube& youtube = Make(kLExportYouTube).GetYoutubePanel();
  youtube.SetText(Youtube::kTitle, std::string(101, 't').c_str());
  youtube.SetText(Youtube::kDescription, "A trip");
  LVideoExportSettings::tagUpload record = settings_;
  EXPECT_FALSE(panel_->SaveSettings(record));
  EXPECT_EQ(Popup(youtube, Youtube::kTitle), "Title is too long");
  // The record is filled only after the checks and the sign-in have passed, so a refusal leaves
  // even the valid texts out of it.
  EXPECT_STREQ(record.Youtube.Title, "");
  youtube.SetText(Youtube::kTitle, "Trip");
  // The first keyword passes and the second has one letter, under the minimum of two. The message
  // names the trimmed piece, not the whole input.
  youtube.SetText(Youtube::kKeywords, "travel, a");
  EXPECT_FALSE(panel_->SaveSettings(record));
  EXPECT_EQ(Popup(youtube, Youtube::kKeywords), "Keyword is too short: a");
  // An empty required field is named in the bubble's headline.
  youtube.SetText(Youtube::kKeywords, "");
  youtube.SetText(Youtube::kDescription, "");
  EXPECT_FALSE(panel_->SaveSettings(record));
  ASSERT_TRUE(youtube.BubbleTipHasActiveBubble());
  // The headline is read before Popup is called, because Popup hides the bubble.
  EXPECT_STREQ(youtube.GetBubbleTip().GetTitle(), "Video Description Is Required");
  EXPECT_EQ(Popup(youtube, Youtube::kDescription), "YouTube needs a description for every video: please enter one.");
  EXPECT_STREQ(record.Youtube.Title, "");
  // This Make deletes the YouTube panel, so the reference youtube must not be used from here on.
  LVideoExportPanelFacebook& facebook = Make(kLExportFacebook).GetFacebookPanel();
  facebook.SetText(LVideoExportPanelFacebook::kTitle, "Trip");
  // Two spaces count as no description, so blanks do not get past the required field.
  facebook.SetText(LVideoExportPanelFacebook::kDescription, "  ");
  EXPECT_FALSE(panel_->SaveSettings(record));
  ASSERT_TRUE(facebook.BubbleTipHasActiveBubble());
  EXPECT_STREQ(facebook.GetBubbleTip().GetTitle(), "Description Is Required");
  EXPECT_EQ(Popup(facebook, LVideoExportPanelFacebook::kDescription),
            "Facebook needs a description for every video: please enter one.");
}

TEST_F(UploadPanel, YouTubeSignsInThenStoresWithoutTheToken) {
  ServeCategories(200, kCategories);
  Youtube& youtube = Make(kLExportYouTube).GetYoutubePanel();
  panel_->EvShow(&host_);
  // Until the list has arrived the pull-down holds only the placeholder, and selecting entry 1
  // further down would have nothing to select.
  ASSERT_TRUE(platform::ui::test::RunMainLoopUntil([&] { return !youtube.GetCategoryIds().empty(); }, 20000));
  youtube.SetText(Youtube::kTitle, "Trip");
  youtube.SetText(Youtube::kDescription, "  Our   trip ");
  youtube.SetText(Youtube::kKeywords, " travel ,, food");
  // Entry 1 is "Travel & Events". The record has to receive its id, 19, and not the index or the
  // title.
  youtube.PDLSetCurSel(Youtube::kCategory, 1);
  youtube.SetCheck(Youtube::kPrivate, true);
  // No token is cached yet, so there is nothing to log out of. The button is expected to appear
  // after the successful save.
  EXPECT_FALSE(youtube.IsControlVisible(Youtube::kLogOut));
  LVideoExportSettings::tagUpload record = settings_;
  // A sign-in the user gives up on keeps the page.
  fake_.UseBrowser(signintest::kIdleBrowser);
  bool cancelled = false;
  // SaveSettings does not return while the sign-in dialog is open, so the click has to be arranged
  // before the call and happens while the dialog is waiting.
  qmtest::Later([&] {
    QAbstractButton* button = nullptr;
    // The window title tells the sign-in dialog from the earlier one that checks the
    // authorization, so the click cannot hit the wrong Cancel button.
    platform::ui::test::RunMainLoopUntil([&] {
      for (QWidget* top : QApplication::topLevelWidgets())
        for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
          if (top->isVisible() && top->windowTitle() == "Signing In to YouTube" && b->text() == "Cancel") button = b;
      return button != nullptr;
    });
    // A failed ASSERT leaves only this lambda, not the test. The flag set after it lets the test
    // notice that the click was never made.
    ASSERT_NE(button, nullptr);
    cancelled = true;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
  });
  EXPECT_FALSE(panel_->SaveSettings(record));
  EXPECT_TRUE(cancelled);
  EXPECT_STREQ(record.Youtube.Title, "");
  fake_.UseBrowser(signintest::kFollowingBrowser);
  // The page still holds the texts typed before the cancelled attempt, so the second save needs
  // nothing entered again.
  ASSERT_TRUE(panel_->SaveSettings(record));
  EXPECT_STREQ(record.Youtube.Title, "Trip");
  // The outer spaces are gone and the three inner ones have become two, as the text check does it.
  EXPECT_STREQ(record.Youtube.Description, "Our  trip");
  EXPECT_STREQ(record.Youtube.Keywords, "travel,food");
  EXPECT_STREQ(record.Youtube.CategoryID, "19");
  EXPECT_TRUE(record.Youtube.Private);
  EXPECT_STREQ(record.Youtube.AccessToken, "");
  LStringLongTemplate<char> token;
  // The token is found in the cache while the record's field is empty: the upload is meant to read
  // it from there.
  EXPECT_TRUE(LNetTokenGet(kLYouTubeAuthCache, kLTokenAccessKey, token));
  EXPECT_TRUE(youtube.IsControlVisible(Youtube::kLogOut));
}

TEST_F(UploadPanel, FlickrShowsAloneAndAsksForItsSignIn) {
  LVideoExportPanelUpload& panel = Make(kLExportFlickr);
  EXPECT_EQ(panel.GetShownPanel(), &panel.GetFlickrPanel());
  LVideoExportSettings::tagUpload record = settings_;
  // No token is cached at this point, so the refusal has to appear at the button that starts the
  // sign-in.
  EXPECT_FALSE(panel.SaveSettings(record));
  EXPECT_EQ(Popup(panel.GetFlickrPanel(), Flickr::kAuthorize), "Authorization required.");
  // The user signs in in the (stand-in) browser.
  qmtest::ClickControl(panel.GetFlickrPanel(), Flickr::kAuthorize);
  platform::ui::test::RunPendingEvents();
  EXPECT_TRUE(panel.GetFlickrPanel().HasToken());
  ASSERT_TRUE(panel.SaveSettings(record));
  EXPECT_STREQ(record.Flickr.AuthToken, "") << "the token stays in its cache";
  LStringLongTemplate<char> token;
  EXPECT_TRUE(LNetTokenGet(kLFlickrAuthCache, kLTokenAccessKey, token));
  EXPECT_STREQ(token.GetString(), "at-1");
}

TEST_F(UploadPanel, FlickrVisibility) {
  // The first three flags are the stored settings, the other four the expected state of the boxes.
  // Public decides: it ticks friends and family whatever was stored for them, and locks both.
  struct Case {
    bool isPublic, isFriend, family;
    bool everyone, friends, familyTicked, enabled;
  };
  const Case cases[] = {{false, true, false, false, true, false, true},
                        {true, false, false, true, true, true, false},
                        {false, false, true, false, false, true, true}};
  for (const Case& c : cases) {
    // The three flags are written as digits: public alone reads 100, friend alone 10, family alone
    // 1.
    SCOPED_TRACE(c.isPublic * 100 + c.isFriend * 10 + c.family);
    settings_.Flickr.Public = c.isPublic;
    settings_.Flickr.Friend = c.isFriend;
    settings_.Flickr.Family = c.family;
    Flickr& flickr = Make(kLExportFlickr).GetFlickrPanel();
    EXPECT_EQ(flickr.GetCheck(Flickr::kEveryone), c.everyone);
    EXPECT_EQ(flickr.GetCheck(Flickr::kSelected), !c.everyone);
    EXPECT_EQ(flickr.GetCheck(Flickr::kFriends), c.friends);
    EXPECT_EQ(flickr.GetCheck(Flickr::kFamily), c.familyTicked);
    EXPECT_EQ(flickr.IsControlEnabled(Flickr::kFriends), c.enabled);
    EXPECT_EQ(flickr.IsControlEnabled(Flickr::kFamily), c.enabled);
    EXPECT_TRUE(flickr.GetCheck(Flickr::kSelf));
    EXPECT_FALSE(flickr.IsControlEnabled(Flickr::kSelf));
  }
  // From "Selected:" with Friends alone to "Everyone": both ticked and fixed; back keeps the ticks.
  settings_.Flickr.Public = false;
  settings_.Flickr.Friend = true;
  settings_.Flickr.Family = false;
  // A fresh panel, so that the clicks start from Friends alone and not from the family case that
  // ended the loop.
  Flickr& flickr = Make(kLExportFlickr).GetFlickrPanel();
  qmtest::ClickControl(flickr, Flickr::kEveryone);
  EXPECT_TRUE(flickr.GetCheck(Flickr::kFriends) && flickr.GetCheck(Flickr::kFamily));
  EXPECT_FALSE(flickr.IsControlEnabled(Flickr::kFriends) || flickr.IsControlEnabled(Flickr::kFamily));
  qmtest::ClickControl(flickr, Flickr::kSelected);
  EXPECT_TRUE(flickr.GetCheck(Flickr::kFriends) && flickr.GetCheck(Flickr::kFamily));
  EXPECT_TRUE(flickr.IsControlEnabled(Flickr::kFriends) && flickr.IsControlEnabled(Flickr::kFamily));
}

TEST_F(UploadPanel, TheUploadFileIsAFreshNameInTheCacheFolderOfTheTypesExtension) {
  // Tokens placed in the caches beforehand keep these three services from refusing for want of a
  // sign-in, so their saves can succeed.
  ASSERT_TRUE(LNetTokenSet(kLFlickrAuthCache, kLTokenAccessKey, "at-1"));
  ASSERT_TRUE(LNetTokenSet("FacebookAuthCache", kLTokenAccessKey, "upload-token"));
  ASSERT_TRUE(LNetTokenSet("DropboxAuthCache", kLTokenAccessKey, "upload-token"));
  snprintf(settings_.Facebook.Title, sizeof settings_.Facebook.Title, "%s", "Trip");
  snprintf(settings_.Facebook.Description, sizeof settings_.Facebook.Description, "%s", "Our trip");
  LFilePathBuffer cache;
  ASSERT_TRUE(LFile::GetTempFolder(cache));
  struct Case {
    int type;
    const char* extension;
    bool saved;
  };
  // YouTube refuses here (no title): the file is chosen all the same.
  const Case cases[] = {{kLExportYouTube, ".flv", false},
                        {kLExportFacebook, ".flv", true},
                        {kLExportFlickr, ".avi", true},
                        {kLExportDropbox, ".mp4", true}};
  std::string last;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    LVideoExportPanelUpload& panel = Make(c.type);
    LVideoExportSettings::tagUpload record = settings_;
    // Cleared first, so that the true value expected below can only come from SaveSettings.
    record.DeleteFile = false;
    EXPECT_EQ(panel.SaveSettings(record), c.saved);
    const std::string path = record.FilePath;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the folder as prefix.
    EXPECT_EQ(path.rfind(std::string(cache) + "/", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - strlen(c.extension)), c.extension);
    EXPECT_NE(access(path.c_str(), F_OK), 0) << "only the name is kept";
    // The path is compared with that of the previous type, and in the first round with an empty
    // string.
    EXPECT_NE(path, last);
    EXPECT_TRUE(record.DeleteFile);
    last = path;
    if (c.type == kLExportDropbox) {
      // The name is the last part of the stored path /home/u/Videos/trip.mp4.
      EXPECT_STREQ(record.Dropbox.FileName, "trip.mp4");
    }
  }
}

TEST_F(UploadPanel, ACloudPanelShowsAfterItsLinkCheck) {
  // The unlinked round has to come first: the token set in the second round stays in the cache
  // until TearDown.
  for (bool linked : {false, true}) {
    SCOPED_TRACE(linked);
    if (linked) {
      ASSERT_TRUE(LNetTokenSet("DropboxAuthCache", kLTokenAccessKey, "upload-token"));
    }
    LVideoExportPanelUpload& panel = Make(kLExportDropbox);
    LVideoExportPanelCloud& dropbox = panel.GetDropboxPanel();
    EXPECT_EQ(panel.GetShownPanel(), &dropbox);
    EXPECT_TRUE(dropbox.IsLinkChecked());
    // Only the service that is shown has its link checked. The Google Drive panel exists as well
    // but has not been asked.
    EXPECT_FALSE(panel.GetGoogleDrivePanel().IsLinkChecked());
    char state[64] = {};
    dropbox.GetStaticText(LVideoExportPanelCloud::kLinkState, state, sizeof state);
    EXPECT_STREQ(state, linked ? "Linked" : "Not linked");
    // The field shows the name without its extension, although the stored path ends in trip.mp4.
    EXPECT_EQ(ControlText(dropbox, LVideoExportPanelCloud::kFileName), "trip");
    LVideoExportSettings::tagUpload record = settings_;
    EXPECT_EQ(panel.SaveSettings(record), linked);
    if (!linked) {
      EXPECT_EQ(Popup(dropbox, LVideoExportPanelCloud::kLink), "Authorization required.");
    }
  }
}

TEST_F(UploadPanel, AServiceWithoutItsKeyIsNotOffered) {
  // All five are offered to begin with, so the two refusals further down come from the keys that
  // are emptied in between.
  for (int type : {kLExportYouTube, kLExportFacebook, kLExportFlickr, kLExportDropbox, kLExportGoogleDrive})
    EXPECT_TRUE(QMVideoExportWizard::IsExportTypeOffered(type)) << type;
  LUserSettingSetString("WebService_Dropbox", "ClientID", "");
  LUserSettingSetString("WebService_Flickr", "APIKey", "");
  EXPECT_FALSE(QMVideoExportWizard::IsExportTypeOffered(kLExportDropbox));
  EXPECT_FALSE(QMVideoExportWizard::IsExportTypeOffered(kLExportFlickr));
  // Emptying the Dropbox and Flickr keys must not affect a service that has its own.
  EXPECT_TRUE(QMVideoExportWizard::IsExportTypeOffered(kLExportGoogleDrive));
}

}  // namespace
