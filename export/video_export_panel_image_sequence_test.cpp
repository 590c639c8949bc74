/*
 * Runs the real panel inside a host window against real folders in a temporary directory. Each
 * test adjusts stored_, builds a panel from it with Make, works the controls and compares what
 * they show or what Save writes into a record. SaveSettings waits for its alerts, so Save queues
 * the answer before calling it. The expected texts repeat the panel's own word for word, so a
 * change of wording there must be made here too.
 */
#include "export/video_export_panel_image_sequence.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "export/export_format_detector.h"
#include "export/test_alert.h"
#include "llib/gui/test_pull_down.h"
#include "llib/gui/mac_bubble_tip.h"
#include "ui/test_dialog_support.h"

namespace {

using qmtest::AlertView;
using qmtest::AnswerAlert;
using qmtest::ControlText;
using qmtest::Later;
using qmtest::PullDownItems;
using qmtest::PullDownSelected;
using Panel = LVideoExportPanelImageSequence;
using Strings = std::vector<std::string>;

constexpr const char* kNotEmpty =
    "The destination folder is not empty. Saving an image sequence to this folder may overwrite "
    "existing files. "
    "Continue?";
constexpr const char* kMissing = "The destination folder does not exist. Create it?";

// Its two calls report different sizes, so a test can tell which one the panel used: 1000 x 500 is
// not in the resolution list, while 1920 x 1080 is.
class FakeDetector : public LVideoExportFormatDetector {
public:
  // The size is filled in even when the result is false, so a panel that ignored the result would
  // show 1000 x 500 and fail the test.
  bool DetectFormat(LWindow&, int& width, int& height, double& rate) override {
    width = 1000;
    height = 500;
    rate = 50;
    return found;
  }
  bool GetSequenceFormat(LWindow&, int& width, int& height, double& rate) override {
    width = 1920;
    height = 1080;
    rate = 30;
    return true;
  }
  bool ProposesSequenceFormat() override { return firstExport; }
  bool found = true;
  // Off by default, so that the stored size stays selected unless a test asks for the proposal.
  bool firstExport = false;
};

class ImageSequencePanel : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    QApplication::setFont(QFont("DejaVu Sans", 10));
    ASSERT_TRUE(host_.Open(700, 400));
    stored_ = {};
    // This folder does not exist at first, so the panel shows its name unchanged; once a test
    // creates it, a new panel proposes "frames 1".
    Store(dir_.file("frames"));
    stored_.Format = 0;
    stored_.JPGQuality = 100;
    stored_.Width = 1280;
    stored_.Height = 720;
  }
  // The panel goes before the host window it is embedded in, and the base class cleans up last.
  void TearDown() override {
    if (panel_) panel_->Destroy();
    panel_.reset();
    host_.DestroyCommon();
    ModalWindowTest::TearDown();
  }
  void Store(const std::string& path) {
    snprintf(stored_.FilePath, sizeof stored_.FilePath, "%s", path.c_str());
  }
  // Replaces the previous panel, so a reference from an earlier call must not be used after the
  // next one. The new panel sees stored_ as it is at this moment; later changes to it need another
  // call.
  Panel& Make(LVideoExportFormatDetector* detector = nullptr) {
    if (panel_) panel_->Destroy();
    panel_ = std::make_unique<Panel>(stored_, detector);
    EXPECT_TRUE(panel_->Init(host_));
    panel_->MovePixels(0, 0, 680, 380);
    platform::ui::test::RunPendingEvents();
    return *panel_;
  }
  // SaveSettings with the alert that comes answered by the button (0: none must come).
  bool Save(LVideoExportSettings::tagImageSequence& record, int button, AlertView& alert) {
    // The answer has to be queued first because SaveSettings does not return until its alert is
    // closed. The view is captured by reference and must outlive the call.
    if (button != 0) Later([&alert, button] { AnswerAlert(button, alert); });
    return panel_->SaveSettings(record);
  }

  qmtest::TempDir dir_;
  qmtest::RecordingWindow host_;
  LVideoExportSettings::tagImageSequence stored_;
  std::unique_ptr<Panel> panel_;
};

// With "movie" and "movie 3" on disk both cases arrive at "movie 1", which shows that the old
// number is dropped and not counted up. "clip 7" does not exist and keeps its number.
TEST_F(ImageSequencePanel, AnExistingFolderIsShownUnderTheFirstFreeNumber) {
  ASSERT_TRUE(std::filesystem::create_directory(dir_.file("movie 3")));
  ASSERT_TRUE(std::filesystem::create_directory(dir_.file("movie")));
  struct Case {
    const char* stored;
    const char* shown;
  };
  for (const Case& c :
       {Case{"movie 3", "movie 1"}, Case{"movie", "movie 1"}, Case{"clip 7", "clip 7"}}) {
    SCOPED_TRACE(c.stored);
    Store(dir_.file(c.stored));
    Panel& panel = Make();
    EXPECT_EQ(ControlText(panel, Panel::kDestination), dir_.path());
    EXPECT_EQ(ControlText(panel, Panel::kFolderName), c.shown);
  }
}

TEST_F(ImageSequencePanel, QualityFollowsItsTableAndIsOnlyOfferedForJpeg) {
  struct Case {
    int stored;
    const char* shown;
    int saved;
  };
  // The values sit on both sides of the limits: 85 is still "High" while 84 falls to "Average" and
  // is saved as 70. 29 and 150 lie outside the table, select nothing and are saved as 85.
  const Case cases[] = {{100, "Best", 100}, {90, "High", 85}, {85, "High", 85}, {84, "Average", 70},
                        {50, "Low", 50},    {30, "Poor", 30}, {29, "", 85},     {150, "", 85}};
  ASSERT_TRUE(std::filesystem::create_directory(dir_.file("frames")));
  Store(dir_.file("frames"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    stored_.JPGQuality = c.stored;
    Panel& panel = Make();
    // The folder exists, so the panel proposed "frames 1". Typing the name back makes Save meet an
    // existing empty folder, which raises no question and needs no answer.
    panel.SetText(Panel::kFolderName, "frames");
    EXPECT_EQ(PullDownSelected(panel, Panel::kQuality), c.shown);
    EXPECT_TRUE(panel.IsControlEnabled(Panel::kQuality));
    LVideoExportSettings::tagImageSequence record = {};
    AlertView none;
    ASSERT_TRUE(Save(record, 0, none));
    EXPECT_EQ(record.JPGQuality, c.saved);
    EXPECT_EQ(record.Format, 0);
  }
  // Goes on with the last panel of the loop, whose stored format is JPG.
  ASSERT_TRUE(qmtest::ChooseInPullDown(*panel_, Panel::kFormat, "PNG"));
  EXPECT_FALSE(panel_->IsControlEnabled(Panel::kQuality));
  ASSERT_TRUE(qmtest::ChooseInPullDown(*panel_, Panel::kFormat, "JPG"));
  EXPECT_TRUE(panel_->IsControlEnabled(Panel::kQuality));
}

TEST_F(ImageSequencePanel, AStoredSizeOutsideTheListIsItsOneCustomEntry) {
  stored_.Width = 1000;
  stored_.Height = 500;
  Panel& panel = Make();
  const Strings items = PullDownItems(panel, Panel::kResolution);
  // Six listed sizes, the one custom size and the "Custom" entry, which stays last.
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(Strings(items.end() - 2, items.end()), (Strings{"1000 x 500", "Custom"}));
  EXPECT_EQ(PullDownSelected(panel, Panel::kResolution), "1000 x 500");

  // Returns a step that waits for the size dialog, types the width into control 103 and the height
  // into 107, then confirms or cancels. It is handed to the pull-down choice because choosing
  // "Custom" opens the dialog.
  auto enter = [](int width, int height, bool ok) {
    return [=] {
      qmtest::WhenModal("Custom Resolution", [=](LWindow& dialog) {
        qmtest::TypeInto(dialog, 103, QString::number(width));
        qmtest::TypeInto(dialog, 107, QString::number(height));
        qmtest::ClickControl(dialog, ok ? kLCommandOk : kLCommandCancel);
      });
    };
  };
  ASSERT_TRUE(qmtest::ChooseInPullDown(panel, Panel::kResolution, "Custom", enter(800, 600, true)));
  EXPECT_EQ(PullDownItems(panel, Panel::kResolution).size(), 8u)
      << "the second size replaces the first";
  EXPECT_EQ(PullDownSelected(panel, Panel::kResolution), "800 x 600");

  ASSERT_TRUE(
      qmtest::ChooseInPullDown(panel, Panel::kResolution, "Custom", enter(320, 200, false)));
  EXPECT_EQ(PullDownSelected(panel, Panel::kResolution), "Custom");
  LVideoExportSettings::tagImageSequence record = {};
  AlertView alert;
  // Button 1 agrees to create the missing folder. With only "Custom" selected there is no size to
  // read, so the fallback of 1024 x 576 is stored.
  ASSERT_TRUE(Save(record, 1, alert));
  EXPECT_EQ(record.Width, 1024);
  EXPECT_EQ(record.Height, 576);
  EXPECT_EQ(std::string(record.FilePath), dir_.file("frames"));

  stored_.Width = 640;
  stored_.Height = 480;
  EXPECT_EQ(PullDownSelected(Make(), Panel::kResolution), "640 x 480 - TV NTSC");
}

TEST_F(ImageSequencePanel, BrowseStartsAtTheDestinationAndPutsTheChosenFolderThere) {
  ASSERT_TRUE(std::filesystem::create_directory(dir_.file("elsewhere")));
  Panel& panel = Make();
  // The returned value is the folder the file panel opened at, which has to be the current
  // destination.
  EXPECT_EQ(qmtest::ClickAndChooseInFilePanel(panel, Panel::kBrowse, dir_.file("elsewhere")),
            dir_.path());
  EXPECT_EQ(ControlText(panel, Panel::kDestination), dir_.file("elsewhere"));
  // Browsing changes the destination alone; the name typed for the images stays.
  EXPECT_EQ(ControlText(panel, Panel::kFolderName), "frames");
}

TEST_F(ImageSequencePanel, DetectIsOfferedWithADetectorAndSelectsTheSizeFound) {
  EXPECT_TRUE(qmtest::ControlWidget(Make(), Panel::kDetect)->isHidden());
  FakeDetector detector;
  // Without a find the stored 1280 x 720 stays selected although the fake filled in another size;
  // with one, 1000 x 500 is added as the custom entry.
  for (bool found : {false, true}) {
    detector.found = found;
    Panel& panel = Make(&detector);
    EXPECT_FALSE(qmtest::ControlWidget(panel, Panel::kDetect)->isHidden());
    qmtest::ClickControl(panel, Panel::kDetect);
    platform::ui::test::RunPendingEvents();
    EXPECT_EQ(PullDownSelected(panel, Panel::kResolution),
              found ? "1000 x 500" : "1280 x 720 - YouTube 720p");
  }
}

TEST_F(ImageSequencePanel, AProjectsFirstExportProposesTheProjectsOwnSize) {
  FakeDetector detector;
  // A detector alone is not enough to change the size: it must also say that it proposes one.
  EXPECT_EQ(PullDownSelected(Make(&detector), Panel::kResolution), "1280 x 720 - YouTube 720p");
  detector.firstExport = true;
  Panel& panel = Make(&detector);
  EXPECT_EQ(PullDownSelected(panel, Panel::kResolution), "1920 x 1080 - YouTube 1080p");
  AlertView alert;
  LVideoExportSettings::tagImageSequence record = stored_;
  // The saved record started with 1280 x 720, so these numbers can only come from the proposed
  // entry.
  ASSERT_TRUE(Save(record, 1, alert));
  EXPECT_EQ(record.Width, 1920);
  EXPECT_EQ(record.Height, 1080);
}

TEST_F(ImageSequencePanel, TheFolderIsCheckedAndAMissingOneMadeOnlyWhenTheUserSaysSo) {
  const std::string folder = dir_.file("frames");
  struct Case {
    const char* name;
    Strings entries;  // of an existing folder; none: the folder is missing
    bool exists;
    int button;  // of the question that comes; 0: none
    const char* question;
    bool accepted;
  };
  // Button 1 goes ahead and 2 cancels. The case that creates the folder has to stay last, because
  // the mode check after the loop looks at the folder it leaves behind.
  const Case cases[] = {
      {"hidden only", {".x", "__MACOSX"}, true, 0, nullptr, true},
      {"empty", {}, true, 0, nullptr, true},
      {"a picture, cancelled", {"a.jpg"}, true, 2, kNotEmpty, false},
      {"a picture, continued", {"a.jpg"}, true, 1, kNotEmpty, true},
      {"missing, cancelled", {}, false, 2, kMissing, false},
      {"missing, created", {}, false, 1, kMissing, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one path, so what the previous one left there is cleared first.
    std::filesystem::remove_all(folder);
    if (c.exists) {
      ASSERT_TRUE(std::filesystem::create_directory(folder));
      for (const std::string& entry : c.entries)
        ASSERT_TRUE(qmtest::WriteFile(folder + "/" + entry, "x"));
    }
    Panel& panel = Make();
    panel.SetText(Panel::kFolderName, "frames");
    LVideoExportSettings::tagImageSequence record = {};
    AlertView alert;
    // The umask belongs to the whole process, so it is fixed only around the save and then put
    // back. With 022 a folder asked for as 0777 ends up as 0755.
    const mode_t old = umask(022);
    const bool saved = Save(record, c.button, alert);
    umask(old);
    EXPECT_EQ(saved, c.accepted);
    // The record began zeroed, so an empty path shows that a refused save wrote nothing to it.
    EXPECT_EQ(std::string(record.FilePath), c.accepted ? folder : "");
    if (c.question) {
      EXPECT_NE(std::find(alert.texts.begin(), alert.texts.end(), c.question), alert.texts.end());
      EXPECT_EQ(alert.titles[1], c.exists ? "Continue" : "Create Folder");
      EXPECT_EQ(alert.titles[2], "Cancel");
    }
    // A folder that was missing must still be missing after a cancel.
    EXPECT_EQ(std::filesystem::exists(folder), c.exists || c.accepted);
  }
  // Made under umask 022 as 0755, as Python sees it.
  EXPECT_EQ(qmtest::PythonLines(
                "import os, stat, "
                "sys\nprint(oct(stat.S_IMODE(os.stat(sys.stdin.readline().strip()).st_mode)))",
                folder + "\n"),
            Strings{"0o755"});
}

TEST_F(ImageSequencePanel, AFolderThatCannotBeMadeOrHasNoNameKeepsThePage) {
  ASSERT_TRUE(qmtest::WriteFile(dir_.file("plain"), "a file"));
  struct Case {
    std::string destination, name;
    int button;
    int field;
    const char* message;
  };
  // In the first case the destination is a plain file, so the user agrees to create "frames" but
  // nothing can be made below it. The two bad names are refused before any question, hence button
  // 0.
  const Case cases[] = {
      {dir_.file("plain"), "frames", 1, Panel::kDestination, "The folder could not be created."},
      {dir_.path(), "", 0, Panel::kFolderName, "Please enter a name for the output folder."},
      {dir_.path(), "a/b", 0, Panel::kFolderName, "Please enter a name for the output folder."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Panel& panel = Make();
    panel.SetText(Panel::kDestination, c.destination.c_str());
    panel.SetText(Panel::kFolderName, c.name.c_str());
    LVideoExportSettings::tagImageSequence record = {};
    AlertView alert;
    EXPECT_FALSE(Save(record, c.button, alert));
    EXPECT_STREQ(record.FilePath, "");
    ASSERT_TRUE(panel.BubbleTipHasActiveBubble());
    EXPECT_STREQ(panel.GetBubbleTip().GetBody(), c.message);
    // The focus must be on the field to be corrected: the destination when creation failed, the
    // name when that was refused.
    EXPECT_EQ(LWindow::_GetControlID(panel.GetFocus()), c.field);
    panel.BubbleTipHide();
  }
  // The failed attempts must leave the plain file unchanged and must not create the first part of
  // "a/b".
  EXPECT_EQ(qmtest::ReadFile(dir_.file("plain")), "a file");
  EXPECT_FALSE(std::filesystem::exists(dir_.file("a")));
}

}  // namespace
