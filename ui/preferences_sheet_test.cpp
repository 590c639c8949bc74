/*
 * Drives the real sheet through its controls and checks what it shows and what it leaves in the
 * settings. A test may first store values, then hands RunPreferences a callback that works the
 * open sheet and ends it by clicking OK or Cancel; the result tells which of the two closed it.
 * What the callback learns is checked on the spot or copied into locals for the checks after
 * closing. Tabs are numbered from 1 and Pages() from 0, so tab 3 is Pages()[2].
 */
#include "ui/preferences_sheet.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>

#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "platform/sys/private_secret_service.h"
#include "platform/sys/secret_store.h"
#include "ui/clip_position_settings.h"
#include "ui/test_preferences_sheet.h"
#include "ui/test_stored_settings.h"

namespace {

using qmtest::ClickControl;
using qmtest::ControlText;
using M = QMSettingsPageMedia;

class PreferencesSheet : public qmtest::DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Set before a test builds its sheet, so the audio page lists the devices of SDL's dummy
    // driver rather than those of the machine.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The Media page shows this folder in its box; being the test's own temporary directory, it
    // can be written to.
    LUserSettingSetString("Settings", "RemovableFilesDestination", copies_.path().c_str());
  }
  qmtest::TempDir copies_;
};

TEST_F(PreferencesSheet, SevenPagesInTabOrderEachWithItsSizeTitleAndHelp) {
  QMPreferencesSheet sheet;
  qmtest::HelpPages help;
  std::vector<std::string> titles, caption;
  EXPECT_FALSE(qmtest::RunPreferences(sheet, parent_, [&](QMPreferencesSheet& s) {
    char text[260] = "";
    s.GetCaption(text, sizeof text);
    caption.push_back(text);
    // Help is clicked with each page in turn on top, so the order of help.opened() shows that the
    // button follows the current tab.
    for (int tab = 1; tab <= s.GetPageCount(); ++tab) {
      titles.push_back(s.GetTabControl()->GetTabTitle(tab));
      s.SwitchToTab(tab);
      ClickControl(s, kLCommandHelp);
    }
    ClickControl(s, kLCommandCancel);
  }));
  EXPECT_EQ(caption, std::vector<std::string>{"Qumara Preferences"});
  EXPECT_EQ(titles, (std::vector<std::string>{"Display ", "Audio", "Media", "Editing", "Export", "Disk", "Uploads"}));
  EXPECT_EQ(help.opened(), (std::vector<std::string>{"qmsettingspagedisplay", "qmsettingspageaudio",
                                                      "qmsettingspagemedia", "qmsettingspageediting",
                                                      "qmsettingspageexport", "qmsettingspagedisk",
                                                      "qmsettingspageuploads"}));
  std::vector<std::pair<int, int>> sizes;
  for (QMSettingsPage* page : sheet.Pages())
    sizes.emplace_back(page->GetPageWidth(), page->GetPageHeight());
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{738, 302}, {738, 44}, {738, 312}, {738, 46}, {738, 224}, {738, 432}, {738, 372}}));
}

TEST_F(PreferencesSheet, DurationsRoundToMillisecondsAndZeroIsRefusedOnItsPage) {
  struct Case {
    int page;
    int box;
    const char* typed;
    const char* key;
    std::string stored;  // "" refused
  };
  // Typed seconds become whole milliseconds before the check against zero: 0.0004 s is 0.4 ms,
  // rounds to 0 and is refused, while 0.0015 s is 1.5 ms and is stored as 2.
  for (const Case& c : {Case{3, M::kStillText, "0.0004", "Settings/StillFrameDuration", ""},
                        Case{3, M::kStillText, "0.001", "Settings/StillFrameDuration", "1"},
                        Case{3, M::kStillText, "2.5", "Settings/StillFrameDuration", "2500"},
                        Case{4, QMSettingsPageEditing::kDurationText, "0", "Settings/TransitionDuration", ""},
                        Case{4, QMSettingsPageEditing::kDurationText, "0.0015", "Settings/TransitionDuration", "2"}}) {
    SCOPED_TRACE(std::string(c.key) + " " + c.typed);
    QMPreferencesSheet sheet;
    std::string before, bubble, after;
    int shownTab = 0;
    const bool ok = qmtest::RunPreferences(sheet, parent_, [&](QMPreferencesSheet& s) {
      s.SwitchToTab(c.page);
      qmtest::TypeInto(*s.Pages()[size_t(c.page - 1)], c.box, c.typed);
      // Leaves the edited page, so that the refusal has to bring it back; otherwise shownTab would
      // match c.page without any switch.
      s.SwitchToTab(1);
      before = qmtest::SettingsFileText();
      // When OK is accepted the sheet is done and there is no bubble to read; a refused one stays
      // open and needs the Cancel below, which makes ok false.
      if (!qmtest::OkRefused(s))
        return;
      bubble = qmtest::BubbleShown(s);
      shownTab = s.GetCurrentTab();
      after = qmtest::SettingsFileText();
      ClickControl(s, kLCommandCancel);
    });
    EXPECT_EQ(ok, !c.stored.empty());
    if (c.stored.empty()) {
      EXPECT_EQ(bubble, ": This duration has to be greater than 0.");
      EXPECT_EQ(shownTab, c.page);
      EXPECT_EQ(after, before);
    } else {
      EXPECT_EQ(qmtest::StoredSettings({c.key}), std::vector<std::string>{c.stored});
    }
  }
}

TEST_F(PreferencesSheet, TheMediaPageAsksOrPlacesClipsAndKeepsItsLists) {
  QMClipPositionDlg::SetAddClipPosition(1);
  QMClipPositionDlg::SetDoNotAsk(false);  // placed at the cursor without asking
  LUserSettingSet<int>("Settings", "StereoFormatInput", 5);
  LUserSettingSet<int>("Settings", "RemovableMediaAction", 2);
  QMPreferencesSheet sheet;
  EXPECT_TRUE(qmtest::RunPreferences(sheet, parent_, [&](QMPreferencesSheet& s) {
    M& page = s.Media();
    // The list index is the position plus 1, as entry 0 comes before the positions: the stored 1
    // shows as entry 2, and entry 4 in the second run is stored as 3.
    EXPECT_EQ(page.PDLGetCurSel(M::kClipPosition), 2);
    char text[260] = "";
    page.PDLGetText(M::kStereo, text);
    EXPECT_STREQ(text, "Over / Under, Left Image Top");
    EXPECT_EQ(ControlText(page, M::kFolder), copies_.path());
    EXPECT_FALSE(page.IsControlEnabled(M::kFolder)) << "files opened directly are not copied";
    EXPECT_EQ(ControlText(page, M::kStillText), "3.000");
    page.PDLSetCurSel(M::kClipPosition, 0);
    // Data 99 is expected to end up as 0 in the settings, neither as 99 nor as the 5 stored above.
    page.PDLSelectItemByData(M::kStereo, 99);
    ClickControl(s, kLCommandOk);
  }));
  // AddClipPosition keeps its 1 although entry 0 was chosen, since that entry carries no position.
  EXPECT_EQ(qmtest::StoredSettings({"Settings/DoNotAskClipPosition", "Settings/AddClipPosition",
                                    "Settings/StereoFormatInput", "Settings/RemovableMediaAction",
                                    "Settings/RemovableFilesDestination"}),
            (std::vector<std::string>{"0", "1", "0", "2", copies_.path()}));

  // A folder that can be neither written nor made is refused at its box.
  // Below a plain file, so that no user, not even root, can make it.
  const std::string locked = copies_.path() + "/plain";
  FILE* file = fopen(locked.c_str(), "w");
  ASSERT_NE(file, nullptr);
  fclose(file);
  QMPreferencesSheet again;
  std::string bubble;
  EXPECT_TRUE(qmtest::RunPreferences(again, parent_, [&](QMPreferencesSheet& s) {
    s.Media().PDLSetCurSel(M::kClipPosition, 4);
    s.Media().SetText(M::kFolder, (locked + "/inside").c_str());
    // The refused sheet stays open, so the same run can correct the folder and still end with OK.
    if (qmtest::OkRefused(s))
      bubble = qmtest::BubbleShown(s);
    s.Media().SetText(M::kFolder, copies_.path().c_str());
    ClickControl(s, kLCommandOk);
  }));
  EXPECT_EQ(bubble, ": Could not write to specified folder. Please select different folder.");
  EXPECT_EQ(qmtest::StoredSettings({"Settings/DoNotAskClipPosition", "Settings/AddClipPosition"}),
            (std::vector<std::string>{"1", "3"}));
}

TEST_F(PreferencesSheet, TheAudioDeviceAndTheExportSwitchesAreStoredOnOk) {
  QMPreferencesSheet sheet;
  std::vector<std::string> devices;
  EXPECT_TRUE(qmtest::RunPreferences(sheet, parent_, [&](QMPreferencesSheet& s) {
    LWindow& audio = *s.Pages()[1];
    for (int i = 0; i < audio.PDLGetCount(QMSettingsPageAudio::kDevice); ++i) {
      char text[260] = "";
      audio.PDLGetText(QMSettingsPageAudio::kDevice, i, text);
      devices.push_back(text);
    }
    EXPECT_EQ(audio.PDLGetCurSel(QMSettingsPageAudio::kDevice), 0);
    // The device is stored by its name, not its index: entry 1 becomes the text "System audio
    // output device".
    audio.PDLSetCurSel(QMSettingsPageAudio::kDevice, 1);
    LWindow& exporting = *s.Pages()[4];
    EXPECT_FALSE(exporting.GetCheck(QMSettingsPageExport::kLossless));
    EXPECT_TRUE(exporting.GetCheck(QMSettingsPageExport::kVerify));
    s.SwitchToTab(5);
    // Both boxes are flipped from the state checked above: lossless goes from off to 1, verify
    // from on to 0. EraseCDRW is not clicked and is expected as 1.
    ClickControl(exporting, QMSettingsPageExport::kLossless);
    ClickControl(exporting, QMSettingsPageExport::kVerify);
    ClickControl(s, kLCommandOk);
  }));
  EXPECT_EQ(devices, (std::vector<std::string>{"Default Playback Device", "System audio output device"}));
  EXPECT_EQ(qmtest::StoredSettings({"Settings/PlayDevice", "Settings/LosslessExport", "CDRecorder/VerifyBurn",
                                    "CDRecorder/EraseCDRW"}),
            (std::vector<std::string>{"System audio output device", "1", "0", "1"}));
}

// What the user enters goes to the keyring and nowhere in the settings; what was left
// alone, such as an older plain setting, stays as it was.
TEST_F(PreferencesSheet, UploadAccountsGoToTheKeyringOnly) {
  ASSERT_TRUE(qmtest::RequireTool("gnome-keyring-daemon"));
  // Declared before the sheet, so the private service is there when the pages are built and is
  // destroyed only after them.
  secrettest::PrivateSecretService keyring(qmtest::TestRoot() + "/run");
  ASSERT_TRUE(keyring.ready());
  using U = QMSettingsPageUploads;
  using C = LWebServiceCredential;
  LUserSettingSetString("WebService_Dropbox", "ClientID", "older-dropbox-key");
  QMPreferencesSheet sheet;
  std::string shownDropbox;
  EXPECT_TRUE(qmtest::RunPreferences(sheet, parent_, [&](QMPreferencesSheet& s) {
    s.SwitchToTab(7);
    U& page = s.Uploads();
    shownDropbox = ControlText(page, U::FieldOf(LWebServiceKind::kDropbox, C::kClientId));
    // Both typed values begin with "typed-", so one search of the settings file further down can
    // show that neither was written there.
    qmtest::TypeInto(page, U::FieldOf(LWebServiceKind::kYouTube, C::kClientId), "typed-client.apps");
    qmtest::TypeInto(page, U::FieldOf(LWebServiceKind::kFlickr, C::kClientSecret), "typed-flickr-secret");
    qmtest::KeepScreenshot(s, "preferences_uploads");
    ClickControl(s, kLCommandOk);
  }));
  EXPECT_EQ(shownDropbox, "older-dropbox-key");
  // FieldOf answers 0 for a credential that has no box on the page.
  EXPECT_EQ(U::FieldOf(LWebServiceKind::kDropbox, C::kAPIKey), 0) << "Dropbox needs no API key";
  LWebService youtube, flickr;
  LWebServiceGet(LWebServiceKind::kYouTube, youtube);
  LWebServiceGet(LWebServiceKind::kFlickr, flickr);
  EXPECT_STREQ(youtube.clientId, "typed-client.apps");
  EXPECT_STREQ(flickr.clientSecret, "typed-flickr-secret");
  std::string secret;
  // Asks the secret store directly, as LWebServiceGet alone would not show where the value is
  // kept.
  EXPECT_TRUE(LSecretStoreGet("WebService_YouTube", "ClientID", secret));
  EXPECT_EQ(secret, "typed-client.apps");
  const std::string settings = qmtest::SettingsFileText();
  EXPECT_EQ(settings.find("typed-"), std::string::npos) << settings;
  EXPECT_NE(settings.find("older-dropbox-key"), std::string::npos);
}

}  // namespace
