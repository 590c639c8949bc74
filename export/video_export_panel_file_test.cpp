/*
 * Drives the file export panels through real controls inside a host window, against files in a
 * temporary directory. The fixture resets the stored presets, and Make opens a panel on a stored
 * path with a known preset. Tests then type, click and call SaveSettings, comparing the record
 * with the marker values it held before. Alerts run their own event loop and block the caller, so
 * each answer is queued with Later before the call that raises the alert.
 */
#include "export/video_export_panel_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "export/default_presets.h"
#include "export/test_alert.h"
#include "llib/gui/test_pull_down.h"
#include "llib/gui/mac_bubble_tip.h"
#include "llib/sys/settings_store.h"
#include "ui/test_dialog_support.h"

namespace {

using qmtest::AlertView;
using qmtest::AnswerAlert;
using qmtest::ControlText;
using qmtest::Later;
using Panel = LVideoExportPanelBase;

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class FileExportPanel : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    QApplication::setFont(QFont("DejaVu Sans", 10));
    // Old settings are deleted before the default presets are created, so one test's choices
    // cannot leak into the next.
    LUserSettingDeleteSection("ExportDialog");
    LUserSettingDeleteSection("VideoOutput");
    for (const char* list : {"ComputerPresets", "StereoscopicPresets"})
      CreateDefaultComputerPresets(list);
    CreateDefaultPortablePresets("PortablePresets");
    ASSERT_TRUE(host_.Open(700, 460));
  }
  void TearDown() override {
    // The panel sits inside the host, so it is taken down before the host window closes.
    if (panel_) panel_->Destroy();
    panel_.reset();
    host_.DestroyCommon();
    ModalWindowTest::TearDown();
  }
  // Opens a panel of type P and hands back a reference that stays valid until the next Make, which
  // replaces panel_ and deletes the earlier object. Stored is whatever P's constructor takes: a
  // path for the computer panel, a whole record for the stereoscopic one.
  template <class P = LVideoExportPanelComputer, class Stored>
  P& Make(const Stored& stored, const char* list = "ComputerPresets") {
    auto panel = std::make_unique<P>(list, stored, nullptr);
    P& made = *panel;
    panel_ = std::move(panel);
    EXPECT_TRUE(panel_->Init(host_));
    panel_->MovePixels(0, 0, 680, 440);
    // A writable array, because SetActivePreset takes a plain char pointer.
    char key[260] = "HD 720p";
    panel_->SetActivePreset(key);
    platform::ui::test::RunPendingEvents();
    return made;
  }
  // The preset "untouched" and the given path act as markers: finding them after a refused save
  // shows that the record was not written.
  LVideoExportSettings::tagData Record(const std::string& path) {
    LVideoExportSettings::tagData data = {};
    snprintf(data.FilePath, sizeof data.FilePath, "%s", path.c_str());
    snprintf(data.Preset, sizeof data.Preset, "untouched");
    return data;
  }

  // Members are destroyed in reverse order, so the panel goes before the host, and the directory
  // goes last.
  qmtest::TempDir dir_;
  qmtest::RecordingWindow host_;
  std::unique_ptr<Panel> panel_;
};

TEST_F(FileExportPanel, AnExistingFileIsShownUnderTheFirstFreeNameAndAMissingFolderIsMade) {
  ASSERT_TRUE(qmtest::WriteFile(dir_.file("movie.mp4"), "old"));
  ASSERT_TRUE(qmtest::WriteFile(dir_.file("movie 1.mp4"), "old"));
  struct Case {
    const char* stored;
    const char* shown;
  };
  // "movie" and "movie 1" are both taken, so each leads to "movie 2"; the number is counted on,
  // not appended to make "movie 1 1". "movie 3" is free and stays. The field shows no extension.
  for (const Case& c : {Case{"movie.mp4", "movie 2"}, Case{"movie 1.mp4", "movie 2"},
                        Case{"movie 3.mp4", "movie 3"}}) {
    SCOPED_TRACE(c.stored);
    Panel& panel = Make(dir_.file(c.stored).c_str());
    EXPECT_EQ(ControlText(panel, Panel::kFolder), dir_.path());
    EXPECT_EQ(ControlText(panel, Panel::kFileName), c.shown);
    panel.Destroy();
  }

  // Opening the panel is enough to create the missing folder "new"; nothing is saved in this part.
  Panel& fresh = Make(dir_.file("new/clip.mp4").c_str());
  EXPECT_EQ(ControlText(fresh, Panel::kFolder), dir_.file("new"));
  EXPECT_EQ(ControlText(fresh, Panel::kFileName), "clip");
  EXPECT_TRUE(std::filesystem::is_directory(dir_.file("new")));
}

TEST_F(FileExportPanel, BrowseStartsAtTheShownFolderAndPutsTheChosenOneThere) {
  ASSERT_TRUE(std::filesystem::create_directory(dir_.file("elsewhere")));
  Panel& panel = Make(dir_.file("movie.mp4").c_str());
  // The helper returns the folder the file panel opened at, which should be the one shown in the
  // field.
  EXPECT_EQ(qmtest::ClickAndChooseInFilePanel(panel, Panel::kBrowse, dir_.file("elsewhere")),
            dir_.path());
  EXPECT_EQ(ControlText(panel, Panel::kFolder), dir_.file("elsewhere"));
}

TEST_F(FileExportPanel, TheChosenFormatGivesTheStoredExtensionWhateverWasTyped) {
  Panel& panel = Make(dir_.file("movie.mp4").c_str());
  ASSERT_TRUE(
      qmtest::ChooseInPullDown(*panel.GetPresetPanel(), LPresetPanelBase::kFormatList, ".mov"));
  EXPECT_STREQ(panel.GetFileExtension(), ".mov");
  // A different extension, none at all, and one with white space around the name must each end as
  // "clip.mov".
  for (const char* typed : {"clip.mp4", "clip", "  clip.avi "}) {
    SCOPED_TRACE(typed);
    qmtest::TypeInto(panel, Panel::kFileName, typed);
    LVideoExportSettings::tagData record = Record("");
    ASSERT_TRUE(panel.SaveSettings(record));
    EXPECT_EQ(std::string(record.FilePath), dir_.file("clip.mov"));
    // The format was changed by hand after "HD 720p" was loaded, so the saved key is no longer
    // that preset's.
    EXPECT_STREQ(record.Preset, "Custom");
  }
}

TEST_F(FileExportPanel, AnExistingTargetIsOverwrittenOnlyWhenTheUserSaysSo) {
  Panel& panel = Make(dir_.file("movie.mp4").c_str());
  const std::string target = dir_.file(std::string("taken") + panel.GetFileExtension());
  ASSERT_TRUE(qmtest::WriteFile(target, "the user's"));
  qmtest::TypeInto(panel, Panel::kFileName, "taken");
  // Button 2 is Cancel and button 1 accepts. The same panel serves both rounds, which also shows
  // that a cancelled save can be tried again.
  for (int button : {2, 1}) {
    SCOPED_TRACE(button == 1 ? "Overwrite" : "Cancel");
    LVideoExportSettings::tagData record = Record("before");
    AlertView alert;
    Later([&] { AnswerAlert(button, alert); });
    EXPECT_EQ(panel.SaveSettings(record), button == 1);
    EXPECT_TRUE(Contains(alert.texts,
                         "There is already a file at the destination you have chosen. Would you "
                         "like to overwrite?"));
    EXPECT_EQ(alert.titles[1], "Overwrite");
    EXPECT_EQ(alert.titles[2], "Cancel");
    EXPECT_EQ(std::string(record.FilePath), button == 1 ? target : "before");
    // Holds after Overwrite as well: SaveSettings only records the path and leaves the file itself
    // alone.
    EXPECT_EQ(qmtest::ReadFile(target), "the user's");
  }
}

// Create checks the folder before the file: a missing one is made only when the user says so,
// one that cannot be written is refused with an alert naming it, and the record keeps what
// it held.
TEST_F(FileExportPanel, CreateChecksTheFolderAndOffersToMakeAMissingOne) {
  Panel& panel = Make(dir_.file("movie.mp4").c_str());
  const std::string missing = dir_.file("new/deeper");
  const std::string target = missing + "/clip" + panel.GetFileExtension();
  panel.SetText(Panel::kFolder, missing.c_str());
  panel.SetText(Panel::kFileName, "clip");
  // Cancel has to come first, since accepting creates the folder and the second round would then
  // get no offer.
  for (int button : {2, 1}) {
    SCOPED_TRACE(button == 1 ? "Create Folder" : "Cancel");
    LVideoExportSettings::tagData record = Record("before");
    AlertView alert;
    Later([&] { AnswerAlert(button, alert); });
    EXPECT_EQ(panel.SaveSettings(record), button == 1);
    EXPECT_TRUE(Contains(alert.texts, "The destination folder does not exist. Create it?"));
    EXPECT_EQ(alert.titles[1], "Create Folder");
    EXPECT_EQ(alert.titles[2], "Cancel");
    EXPECT_EQ(std::filesystem::is_directory(missing), button == 1);
    EXPECT_EQ(std::string(record.FilePath), button == 1 ? target : "before");
  }

  // A file where the folder should be cannot be written, nor made into one.
  ASSERT_TRUE(qmtest::WriteFile(dir_.file("plain"), "a file"));
  struct Case {
    std::string folder;
    bool offered;  // missing, so making it is offered first
    std::string reason;
  };
  // "plain" exists as a file, so it goes straight to the error. "plain/below" does not exist, so
  // creation is offered, and it fails because a plain file cannot hold a folder.
  std::vector<Case> cases = {
      {dir_.file("plain"), false,
       "The specified folder cannot be written to:\n" + dir_.file("plain")},
      {dir_.file("plain/below"), true,
       "The folder could not be created:\n" + dir_.file("plain/below")},
  };
  // Permissions bind everyone but the superuser.
  if (geteuid() != 0) {
    ASSERT_TRUE(std::filesystem::create_directory(dir_.file("locked")));
    // Read and search rights without write: the folder is found but fails the writable test.
    std::filesystem::permissions(dir_.file("locked"), std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
    cases.push_back({dir_.file("locked"), false,
                     "The specified folder cannot be written to:\n" + dir_.file("locked")});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    panel.SetText(Panel::kFolder, c.folder.c_str());
    LVideoExportSettings::tagData record = Record("before");
    AlertView offer, error;
    // Two alerts follow one another when creation was offered, but only the error appears
    // otherwise, so the answers are queued to match.
    Later([&] {
      if (!c.offered) return AnswerAlert(1, error);
      AnswerAlert(1, offer);
      // The error comes once the offer's own loop has ended.
      Later([&] { AnswerAlert(1, error); });
    });
    EXPECT_FALSE(panel.SaveSettings(record));
    // Without an offer this list stays empty, so the comparison also catches an unexpected offer.
    EXPECT_EQ(Contains(offer.texts, "The destination folder does not exist. Create it?"),
              c.offered);
    EXPECT_TRUE(Contains(error.texts, c.reason)) << (error.texts.empty() ? "" : error.texts[0]);
    EXPECT_STREQ(record.FilePath, "before");
  }
  // Full rights are given back before the fixture's directory goes away.
  if (geteuid() != 0)
    std::filesystem::permissions(dir_.file("locked"), std::filesystem::perms::owner_all);
}

TEST_F(FileExportPanel, NamesThatMakeNoFileInTheFolderAreRefusedAtTheirField) {
  struct Case {
    std::string folder, name;
    int field;
  };
  // The first two names are empty once trimmed, and the third holds a separator. Neither folder
  // begins with a slash, so the blame moves to the folder field. The last name is too long, alone
  // or joined to the folder, and is refused at the name field either way.
  const Case cases[] = {
      {dir_.path(), "", Panel::kFileName},
      {dir_.path(), "   ", Panel::kFileName},
      {dir_.path(), "sub/clip", Panel::kFileName},
      {"relative/folder", "clip", Panel::kFolder},
      {"", "clip", Panel::kFolder},
      {dir_.path(), std::string(4090, 'n'), Panel::kFileName},
  };
  Panel& panel = Make(dir_.file("movie.mp4").c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder + " | " + c.name.substr(0, 20));
    panel.SetText(Panel::kFolder, c.folder.c_str());
    panel.SetText(Panel::kFileName, c.name.c_str());
    LVideoExportSettings::tagData record = Record("before");
    EXPECT_FALSE(panel.SaveSettings(record));
    EXPECT_STREQ(record.FilePath, "before");
    EXPECT_STREQ(record.Preset, "untouched");
    ASSERT_TRUE(panel.BubbleTipHasActiveBubble());
    EXPECT_STREQ(panel.GetBubbleTip().GetBody(), "Please enter a valid file name.");
    EXPECT_STREQ(panel.GetBubbleTip().GetTitle(), "File Name Is Required");
    // The refused field must also hold the keyboard focus, so the user can correct it straight
    // away.
    EXPECT_EQ(LWindow::_GetControlID(panel.GetFocus()), c.field);
    // Hidden so that this bubble cannot satisfy the check in the next round.
    panel.BubbleTipHide();
  }
}

TEST_F(FileExportPanel, TheStereoscopicPanelStoresItsFormatAndConversion) {
  LVideoExportSettings::tagStereoscopic stored = {};
  snprintf(stored.FilePath, sizeof stored.FilePath, "%s", dir_.file("3d.mp4").c_str());
  snprintf(stored.Preset, sizeof stored.Preset, "HD 720p");
  // Stored format 5 must select "Over/Under, Left Image Top"; picking "Anaglyph Image, Red-Cyan"
  // below must come back as 7.
  stored.StereoFormat = 5;
  stored.ConvertTo3D = true;
  auto& panel = Make<LVideoExportPanelStereoscopic>(stored, "StereoscopicPresets");
  LPresetPanelBase& presets = *panel.GetPresetPanel();
  EXPECT_EQ(qmtest::PullDownSelected(presets, LPresetPanelStereoscopic::kStereoFormat),
            "Over/Under, Left Image Top");
  EXPECT_TRUE(presets.GetCheck(LPresetPanelStereoscopic::kConvertTo3D));
  ASSERT_TRUE(qmtest::ChooseInPullDown(presets, LPresetPanelStereoscopic::kStereoFormat,
                                       "Anaglyph Image, Red-Cyan"));
  // The box starts ticked from the stored record, so one click clears it.
  qmtest::ClickControl(presets, LPresetPanelStereoscopic::kConvertTo3D);
  platform::ui::test::RunPendingEvents();
  LVideoExportSettings::tagStereoscopic record = {};
  ASSERT_TRUE(panel.SaveSettings(record));
  EXPECT_EQ(record.StereoFormat, 7);
  EXPECT_FALSE(record.ConvertTo3D);
  EXPECT_EQ(std::string(record.FilePath), dir_.file(std::string("3d") + panel.GetFileExtension()));
  EXPECT_STRNE(record.Preset, "");
}

}  // namespace
