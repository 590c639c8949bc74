// The disc settings panel, the DVD bit-rate dialog and the no-disc dialog offscreen, with
// drives simulated in memory.
#include "export/video_export_panel_disc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "export/dvd_bitrate_dlg.h"
#include "export/video_export_no_disc_dialog.h"
#include "llib/disc/burner_list.h"
#include "llib/disc/disk_burn_settings.h"
#include "llib/disc/simulated_burner_drives.h"
#include "llib/gui/test_pull_down.h"
#include "llib/sys/settings_store.h"
#include "llib/unix/process_interface_void.h"
#include "ui/test_dialog_support.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

using qmtest::PullDownItems;
using qmtest::PullDownSelected;
using Panel = LVideoExportPanelDisc;
using Strings = std::vector<std::string>;

// A click where the user clicks, so that radio groups behave as they do for him.
void Click(LWindow& window, int id) {
  QWidget* widget = qmtest::ControlWidget(window, id);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
  platform::ui::test::RunPendingEvents();
}

class DiscPanel : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    QApplication::setFont(QFont("DejaVu Sans", 10));
    ASSERT_TRUE(host_.Open(700, 400));
    platform::disc::LoadDvdPlusRWriter(dvd_);
    platform::disc::LoadBdReWriterWithWrittenDisc(bd_);
    platform::disc::LoadCdRwWriterWithWrittenDisc(cd_);
    // A writer of CDs only: CD profiles, the CD write features and none for DVDs.
    platform::disc::LoadCdRwWriterWithWrittenDisc(cdOnly_);
    cdOnly_.replies[0x46] = platform::disc::SimulatedReply{
        platform::disc::ConfigurationReply(0x0A, {0x0A, 0x09, 0x08}, {0x0001, 0x0002, 0x001E, 0x0021, 0x002D, 0x002E})};
    drives_.Add(0, dvd_);
    drives_.Add(1, bd_);
    drives_.Add(2, cd_);
    drives_.Add(3, cdOnly_);
    stored_ = {};
    snprintf(stored_.Name, sizeof stored_.Name, "%s", "HOLIDAY");
    snprintf(stored_.DataPreset, sizeof stored_.DataPreset, "%s", "Widescreen TV");
    stored_.DVD = {true, false, true, 4000, 9000, 96};
  }
  void TearDown() override {
    if (panel_) panel_->Destroy();
    panel_.reset();
    host_.DestroyCommon();
    ModalWindowTest::TearDown();
  }
  Panel& Make(int type, int height = 380) {
    if (panel_) panel_->Destroy();
    panel_ = std::make_unique<Panel>(type == kLExportDVDDataDisc ? "DVDDataDiscPresets" : "BlurayDataDiscPresets",
                                     stored_, type, nullptr);
    EXPECT_TRUE(panel_->Init(host_));
    panel_->MovePixels(0, 0, 680, height);
    panel_->ScanForDrives();
    platform::ui::test::RunPendingEvents();
    return *panel_;
  }
  Strings Burners() {
    Strings names;
    for (const std::string& item : PullDownItems(*panel_, Panel::kBurner))
      names.push_back(item.substr(0, item.find(' ')));
    return names;
  }

  platform::disc::SimulatedDrive dvd_, bd_, cd_, cdOnly_;
  LSimulatedBurnerDrives drives_;
  LBurnerDrivesOverride use_{drives_};
  qmtest::RecordingWindow host_;
  LVideoExportSettings::tagDisc stored_;
  std::unique_ptr<Panel> panel_;
};

// Which drives each disc type lists (a Blu-ray disc only the BD writer, the DVD writer
// with a CD-RW in it every DVD type, the CD-only writer none) and which entry the stored
// drive selects.
TEST_F(DiscPanel, TheBurnerListHoldsTheDrivesThatCanBurnTheDisc) {
  // The search finds the CD-only writer, and finds that it writes CDs alone.
  ProcessFindBurners found;
  LProcessInterfaceVoid quiet;
  ASSERT_EQ(Process(quiet, found), kLProcessCompleted);
  const LBurnerRecord* cdOnly = found.FindDrive(3);
  ASSERT_NE(cdOnly, nullptr);
  EXPECT_TRUE(cdOnly->canWriteCD);
  EXPECT_FALSE(cdOnly->canWriteDVD || cdOnly->canWriteDVDPlusR || cdOnly->canWriteDVDRAM || cdOnly->canWriteBD);
  struct Case {
    int type, stored;
    Strings listed;
    std::string selected;
  };
  const Case cases[] = {
      {kLExportDVDMovieDisc, 1, {"/dev/sr0", "/dev/sr1", "/dev/sr2", "Image"}, "/dev/sr1"},
      {kLExportDVDDataDisc, 255, {"/dev/sr0", "/dev/sr1", "/dev/sr2", "Image"}, "Image File"},
      {kLExportBlurayMovieDisc, 1, {"/dev/sr1", "Image"}, "/dev/sr1"},
      {kLExportBlurayDataDisc, 6, {"/dev/sr1", "Image"}, "/dev/sr1"},  // gone: the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    stored_.IDDrive = c.stored;
    Make(c.type);
    EXPECT_EQ(Burners(), c.listed);
    const std::string selected = PullDownSelected(*panel_, Panel::kBurner);
    EXPECT_EQ(selected.substr(0, c.selected.size()), c.selected);
  }
}

// With no drive that burns the disc, a line below the burner says why only "Image File"
// is offered; while a burner is listed there is none.
TEST_F(DiscPanel, ALineSaysWhyOnlyTheImageFileIsOffered) {
  struct Case {
    bool drives, cdOnly;
    int type, height;
    std::string note;
  };
  const Case cases[] = {
      {false, false, kLExportDVDMovieDisc, 380,
       "No disc burner was found: the disc is written as an image file."},
      {false, false, kLExportDVDDataDisc, 269,
       "No disc burner was found: the disc is written as an image file."},
      {true, true, kLExportDVDDataDisc, 380,
       "None of the drives found writes DVDs: the disc is written as an image file."},
      {true, false, kLExportDVDMovieDisc, 380, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    LSimulatedBurnerDrives drives;
    if (c.cdOnly) drives.Add(3, cdOnly_);
    LBurnerDrivesOverride use(c.drives && !c.cdOnly ? drives_ : drives);
    Panel& panel = Make(c.type, c.height);
    QWidget* host = platform::ui::NativeWidget(host_.GetWindowRef());
    EXPECT_EQ(Burners().size() == 1, !c.note.empty());
    char text[260] = {};
    panel.GetText(Panel::kBurnerNote, text, sizeof text);
    EXPECT_EQ(text, c.note);
    EXPECT_EQ(qmtest::ControlWidget(panel, Panel::kBurnerNote)->isVisibleTo(host), !c.note.empty());
    if (c.note.empty()) continue;
    // Below the burner and above whatever the page shows under it.
    int burnerX = 0, burnerY = 0, noteX = 0, noteY = 0;
    panel.GetControlPositionPixels(Panel::kBurner, burnerX, burnerY);
    panel.GetControlPositionPixels(Panel::kBurnerNote, noteX, noteY);
    EXPECT_GT(noteY, burnerY);
    QWidget* below =
        c.type == kLExportDVDMovieDisc
            ? qmtest::ControlWidget(panel.GetDVDPanel(), LDVDExportPanel::kFormatLabel)
            : qmtest::ControlWidget(panel.GetPresetPanel(), LPresetPanelBase::kPresetList);
    QWidget* note = qmtest::ControlWidget(panel, Panel::kBurnerNote);
    EXPECT_GE(below->mapTo(host, QPoint(0, 0)).y(),
              note->mapTo(host, QPoint(0, note->height())).y());
  }
}

// What each type shows, and the two layouts of the name and burner row.
TEST_F(DiscPanel, EachTypeShowsItsPartsAndTheRowsFollowTheHeight) {
  struct Case {
    int type, height;
    bool dvd, preset, oneRow;
  };
  const Case cases[] = {
      {kLExportDVDMovieDisc, 380, true, false, false}, {kLExportBlurayMovieDisc, 380, false, false, false},
      {kLExportDVDDataDisc, 380, false, true, false},  {kLExportDVDDataDisc, 269, false, true, true},
      {kLExportBlurayDataDisc, 270, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.height));
    Panel& panel = Make(c.type, c.height);
    QWidget* host = platform::ui::NativeWidget(host_.GetWindowRef());
    EXPECT_EQ(qmtest::ControlWidget(panel.GetDVDPanel(), LDVDExportPanel::kNTSC)->isVisibleTo(host), c.dvd);
    EXPECT_EQ(qmtest::ControlWidget(panel, Panel::kName)->isVisibleTo(host), true);
    int nameX = 0, nameY = 0, burnerX = 0, burnerY = 0;
    panel.GetControlPositionPixels(Panel::kName, nameX, nameY);
    panel.GetControlPositionPixels(Panel::kBurner, burnerX, burnerY);
    EXPECT_EQ(nameY == burnerY, c.oneRow);
  }
  // The DVD panel's aspect group beside its format group up to 125 pixels, below it above.
  for (int height : {125, 126}) {
    LDVDExportPanel dvd(stored_.DVD);
    ASSERT_TRUE(dvd.Init(host_));
    dvd.MovePixels(0, 0, 680, height);
    int formatX = 0, formatY = 0, aspectX = 0, aspectY = 0;
    dvd.GetControlPositionPixels(LDVDExportPanel::kFormatLabel, formatX, formatY);
    dvd.GetControlPositionPixels(LDVDExportPanel::kAspectLabel, aspectX, aspectY);
    EXPECT_EQ(formatY == aspectY, height <= 125) << height;
    dvd.Destroy();
  }
}

// Accepting stores the name, the drive (255 for the image file, also as the burner's
// default) and the DVD choices.
TEST_F(DiscPanel, AcceptingStoresTheChoicesAndTheDefaultBurner) {
  stored_.IDDrive = 255;
  Panel& panel = Make(kLExportDVDMovieDisc);
  LDiskBurnSettings before;
  before.drive = 0;
  ASSERT_TRUE(before.SaveAsDefaultSettings());
  Click(panel.GetDVDPanel(), LDVDExportPanel::kPAL);
  Click(panel.GetDVDPanel(), LDVDExportPanel::kWide);
  panel.SetText(Panel::kName, "Summer 2026");
  LVideoExportSettings::tagDisc record = {};
  ASSERT_TRUE(panel.SaveSettings(record));
  EXPECT_STREQ(record.Name, "Summer 2026");
  EXPECT_EQ(record.IDDrive, 255);
  EXPECT_FALSE(record.DVD.NTSC);
  EXPECT_TRUE(record.DVD.Widescreen);
  EXPECT_FALSE(record.BluRay);
  EXPECT_EQ(LDiskBurnSettings().drive, 255);
  // As the settings file holds it.
  EXPECT_EQ(qmtest::PythonLines(R"(
import sys
values = {}
for line in open(sys.stdin.readline().strip(), encoding='utf-8').read().split('\n')[1:]:
    if '\t' in line:
        key, value = line.split('\t', 1)
        values[key] = value
print(values.get('CDRecorder/Drive', 'missing'))
)",
                                std::string(LSettingsGetStoreFilePath()) + "\n"),
            std::vector<std::string>{"255"});
}

// The bit rates are held to 1..9000, the average to at most the maximum; the rate boxes
// take input only for a rate set by hand.
TEST_F(DiscPanel, TheBitrateDialogHoldsItsRates) {
  struct Case {
    bool automatic;
    int average, maximum;
    int storedAverage, storedMaximum;
  };
  const Case cases[] = {{false, 9500, 5000, 5000, 5000}, {false, -3, 4000, 1, 4000}, {true, 4000, 12000, 4000, 9000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.average);
    LVideoExportSettings::tagDisc::tagDVD dvd = {true, true, !c.automatic, 2000, 3000, 192};
    bool enabledAuto = true, enabledManual = false;
    qmtest::WhenModal("DVD Bitrate Settings", [&](LWindow& window) {
      Click(window, LDVDBitrateDlg::kAuto);
      enabledAuto = window.IsControlEnabled(LDVDBitrateDlg::kAverage);
      Click(window, c.automatic ? LDVDBitrateDlg::kAuto : LDVDBitrateDlg::kManual);
      enabledManual = window.IsControlEnabled(LDVDBitrateDlg::kMaximum);
      window.CBSetText(LDVDBitrateDlg::kAverage, std::to_string(c.average).c_str());
      window.CBSetText(LDVDBitrateDlg::kMaximum, std::to_string(c.maximum).c_str());
      if (window.CmOk()) window.Close(1);
    });
    LDVDBitrateDlg dialog(dvd);
    dialog.Open(host_);
    EXPECT_FALSE(enabledAuto);
    EXPECT_EQ(enabledManual, !c.automatic);
    EXPECT_EQ(dvd.AutoBitrate, c.automatic);
    EXPECT_EQ(dvd.AverageBitrate, c.storedAverage);
    EXPECT_EQ(dvd.MaximumBitrate, c.storedMaximum);
    EXPECT_EQ(dvd.AudioBitrate, 192);
  }
}

// Each button answers its number and closes; the close box answers Cancel.
TEST_F(DiscPanel, TheNoDiscDialogAnswersByItsButtons) {
  for (int answer = 0; answer <= 4; ++answer) {
    SCOPED_TRACE(answer);
    int width = 0, height = 0;
    std::vector<RECT> buttons(4);
    qmtest::WhenModal("Empty disc is required", [&](LWindow& window) {
      window.GetClientSize(width, height);
      for (int i = 0; i < 4; ++i) window.GetControlRectPixels(LVideoExportNoDiscDialog::kRetryButton + i, buttons[i]);
      if (answer < 4) window.Command(LVideoExportNoDiscDialog::kRetryButton + answer, 0);
      else platform::ui::NativeWidget(window.GetWindowRef())->close();
    });
    LVideoExportNoDiscDialog dialog;
    EXPECT_EQ(dialog.Open(host_.GetWindowRef(), "finalise_saving"), answer < 4 ? answer : 3);
    // 900 wide, as far as the screen allows (the offscreen one is 800).
    EXPECT_EQ(width, std::min(900, QGuiApplication::primaryScreen()->availableGeometry().width()));
    EXPECT_EQ(height, 72);
    for (int i = 1; i < 4; ++i) {
      EXPECT_EQ(buttons[i].right - buttons[i].left, buttons[0].right - buttons[0].left);
      EXPECT_EQ(buttons[i].top, buttons[0].top);
      EXPECT_GT(buttons[i].left, buttons[i - 1].right);
    }
  }
}

}  // namespace
