// The export wizard as the user drives it: clicks and keys into the running wizard.
#include "export/video_export_wizard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "export/default_presets.h"
#include "export/export_test_support.h"
#include "export/test_alert.h"
#include "llib/gui/test_pull_down.h"
#include "export/video_export_process_data.h"
#include "export/video_export_wizard_pages.h"
#include "llib/gui/mac_bubble_tip.h"
#include "llib/media/convert_video_format.h"
#include "llib/net/account_tokens.h"
#include "llib/net/flickr_client.h"
#include "llib/sys/settings_store.h"
#include "ui/test_dialog_support.h"

namespace {

using qmtest::AlertView;
using qmtest::AnswerAlert;
using qmtest::ControlWidget;
using qmtest::Later;
using FileSettingsPage = QMVideoExportWizardPageVideoFileSettings;

// The buffer starts as an empty string, so a control that gives no text compares as "" and not as
// stray bytes.
std::string StaticText(LWindow& window, int id) {
  char text[260] = "";
  window.GetStaticText(id, text, sizeof text);
  return text;
}

// For a command-link button this gives title and description joined by " - ", the form the tests
// compare; the buffer is larger than the one for static texts to hold both parts.
std::string ButtonText(LWindow& window, int id) {
  char text[600] = "";
  window.GetButtonText(id, text, sizeof text);
  return text;
}

// Runs the queued events before it returns, so a page change is finished when the next line reads
// the title or looks up a control. A click that ends the wizard has to be the last use of it in a
// step.
void Click(LWindow& window, int id) {
  qmtest::ClickControl(window, id);
  platform::ui::test::RunPendingEvents();
}

// isHidden() reports the button's own hidden flag and not whether its window is on screen, so the
// answer holds even while the wizard itself is not visible. The button must exist, as the pointer
// is used unchecked.
bool NextShown(LWizard& wizard) { return !ControlWidget(wizard, LWizard::kNextId)->isHidden(); }

// Null when the wizard stands on a page of another class. Some tests assert on that, and the
// format test uses it to tell the file page from the disc page.
FileSettingsPage* SettingsPage(LWizard& wizard) {
  return dynamic_cast<FileSettingsPage*>(wizard.GetCurrentPage());
}

// The button's place in the wizard's window.
QRect Place(LWizard& wizard, int id) {
  // mapTo() needs the page's content widget to be an ancestor of the button. The result is
  // relative to that widget, so expected places don't depend on where the desktop puts the wizard.
  QWidget* button = ControlWidget(wizard, id);
  QWidget* root = platform::ui::NativeWidget(wizard.GetCurrentPage()->GetContentView());
  return QRect(button->mapTo(root, QPoint(0, 0)), button->size());
}

// focusWidget() names the child that has, or would get, the keyboard focus when the window is
// active, so the tests can follow Tab without bringing the window to the front. It may be null,
// which IdOf() accepts.
QWidget* Focused(LWizard& wizard) {
  return platform::ui::NativeWidget(wizard.GetWindowRef())->focusWidget();
}

// A control's id, to name it in a message; 0 for a widget of none.
int IdOf(QWidget* widget) {
  platform::ui::View* view = widget != nullptr ? platform::ui::ViewAtOrAbove(widget) : nullptr;
  return view != nullptr ? LWindow::_GetControlID(view) : 0;
}

// Everything of the wizard that Tab may reach, in reading order: rows from the top (the
// controls of a row share their middle within a few pixels), left to right along a row.
std::vector<QWidget*> ReadingOrder(LWizard& wizard) {
  QWidget* top = platform::ui::NativeWidget(wizard.GetWindowRef());
  struct Placed {
    QWidget* widget;
    QRect place;
  };
  // Places are taken once, all in the coordinates of the top widget, because controls in different
  // panels have different parents and their own positions could not be compared.
  std::vector<Placed> found;
  for (QWidget* widget : top->findChildren<QWidget*>()) {
    // The conditions mirror what Tab can stop at: shown, enabled and accepting Tab focus. A widget
    // with a focus proxy hands its focus on to another widget, so counting it would list one stop
    // twice.
    if (widget->isVisibleTo(top) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) != 0 &&
        widget->focusProxy() == nullptr)
      found.push_back({widget, QRect(widget->mapTo(top, QPoint(0, 0)), widget->size())});
  }
  // This first sort only brings the members of a row next to each other. The left-to-right order
  // comes from the second sort, inside each row.
  std::sort(found.begin(), found.end(),
            [](const Placed& a, const Placed& b) { return a.place.center().y() < b.place.center().y(); });
  std::vector<QWidget*> order;
  // The loop has no step of its own, because the inner push loop moves row up to end. A widget is
  // at distance 0 from itself, so end passes row at least once and the loop always advances.
  for (size_t row = 0; row < found.size();) {
    // Distance is measured from the first widget of the row, not from the neighbour. With centres
    // at 100, 104 and 108, the second joins the row (4), while the third is 8 away and starts a
    // new one.
    size_t end = row;
    while (end < found.size() && found[end].place.center().y() - found[row].place.center().y() <= 6) ++end;
    std::sort(found.begin() + row, found.begin() + end,
              [](const Placed& a, const Placed& b) { return a.place.left() < b.place.left(); });
    for (; row < end; ++row) order.push_back(found[row].widget);
  }
  return order;
}

// Gives format, width and height as one string, such as "PNG 620 539". The format string asks for
// no line break, so the expected values have none.
std::string Identify(const std::string& path) {
  return qmtest::RunTool({"identify", "-format", "%m %w %h", path}).out;
}

// Tests pass settings_ to the wizard by reference through Run() and read the outcome from it
// afterwards. The step runs inside the wizard, while checks on the stored record come after Run()
// has returned.
class ExportWizard : public qmtest::DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Stored dialog and output choices would otherwise carry over from one test to the next and
    // change what the panels propose.
    LUserSettingDeleteSection("ExportDialog");
    LUserSettingDeleteSection("VideoOutput");
    for (const char* list : {"ComputerPresets", "StereoscopicPresets"})
      CreateDefaultComputerPresets(list);
    CreateDefaultPortablePresets("PortablePresets");
    // Every file type gets a path of its own in the temporary folder, so a test can tell from the
    // name shown which part of the record a panel was filled from.
    snprintf(settings_.Computer.FilePath, sizeof settings_.Computer.FilePath, "%s",
             dir_.file("movie.mp4").c_str());
    // This preset is what makes the exported files 1280 by 720 in the tests that choose no size
    // themselves.
    snprintf(settings_.Computer.Preset, sizeof settings_.Computer.Preset, "HD 720p");
    snprintf(settings_.Portable.FilePath, sizeof settings_.Portable.FilePath, "%s",
             dir_.file("phone.mp4").c_str());
    snprintf(settings_.Stereoscopic.FilePath, sizeof settings_.Stereoscopic.FilePath, "%s",
             dir_.file("3d.mp4").c_str());
    snprintf(settings_.ImageSequence.FilePath, sizeof settings_.ImageSequence.FilePath, "%s",
             dir_.file("frames").c_str());
    settings_.ImageSequence.Format = 0;
    // 90 is shown as "High" in the quality list, and accepting the page stores 85, so a test can
    // tell a page that was accepted from one that left the record alone.
    settings_.ImageSequence.JPGQuality = 90;
    settings_.ImageSequence.Width = 1280;
    settings_.ImageSequence.Height = 720;
    settings_.Type = kLExportComputerFile;
  }
  // Runs the wizard (the direct one for a type from 0) with the step done inside it.
  bool Run(std::function<void(LWizard&)> step, int type = -1) {
    // The step has to be registered before Open(), which returns only once the wizard has closed.
    // It is copied into the handler, and the cast to a reference throws if the window with this
    // title is not a wizard.
    qmtest::WhenModal("Export Video",
                      [step](LWindow& window) { step(dynamic_cast<LWizard&>(window)); });
    // A local object, so it stays alive for the whole of the Open() call in the return statement
    // below.
    qmtest::FrontDialogWatchdog watchdog;
    // A negative type selects the full wizard here, so an export type of -1 can't be tested
    // through this helper; the test that needs it calls Open() itself.
    return type < 0 ? QMVideoExportWizard::Open(parent_.GetWindowRef(), settings_, nullptr)
                    : QMVideoExportWizard::Open(parent_.GetWindowRef(), settings_, nullptr, type);
  }

  // Part of the base class, so it exists before the members of a derived fixture are set up;
  // media_ further down builds its path from it.
  qmtest::TempDir dir_;
  LVideoExportSettings settings_;
};

TEST_F(ExportWizard, SelectionPagesShowTheOfferedButtonsInACentredColumnAndIgnoreReturn) {
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  std::string screenshot;
  EXPECT_FALSE(Run([&](LWizard& wizard) {
    EXPECT_EQ(StaticText(wizard, LWizard::kTitleId), "Select Export Type");
    EXPECT_FALSE(NextShown(wizard));
    EXPECT_NE(wizard.FindControlHandle(1001), nullptr) << "the movie discs";
    EXPECT_EQ(wizard.FindControlHandle(1002), nullptr) << "no upload in this build";
    // Two buttons are offered, so the column is 77 + 76 = 153 high. Of the 400 available, 247 are
    // left over, half of that is 123 in whole numbers, and the first button starts at 69 + 123 =
    // 192.
    EXPECT_EQ(Place(wizard, 1000), QRect(40, 69 + (400 - 77 - 76) / 2, 540, 76));
    EXPECT_EQ(ButtonText(wizard, 1000), "File - Export to a file on your computer");
    // With no choice focused, Return (the hidden Next's key) chooses nothing.
    wizard.GetWindowRef()->ClearFocus();
    qmtest::PressKey(wizard, Qt::Key_Return);
    platform::ui::test::RunPendingEvents();
    EXPECT_EQ(StaticText(wizard, LWizard::kTitleId), "Select Export Type");

    Click(wizard, 1000);
    EXPECT_EQ(StaticText(wizard, LWizard::kTitleId), "Select File Type");
    EXPECT_FALSE(NextShown(wizard));
    // Four buttons need 3 * 77 + 76 = 307, leaving 93, halved to 46. The column starts at 115 and
    // the buttons follow at 115, 192, 269 and 346.
    const int top = 69 + (400 - (3 * 77 + 76)) / 2;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Place(wizard, 1100 + i), QRect(40, top + 77 * i, 540, 76)) << i;
    EXPECT_EQ(ButtonText(wizard, 1103), "Image Sequence - Export to a sequence of image files");
    wizard.GetWindowRef()->ClearFocus();
    qmtest::PressKey(wizard, Qt::Key_Return);
    platform::ui::test::RunPendingEvents();
    EXPECT_EQ(StaticText(wizard, LWizard::kTitleId), "Select File Type");
    // Opening the file type page has not yet chosen a type: the record still holds the one set in
    // SetUp().
    EXPECT_EQ(settings_.Type, kLExportComputerFile);
    // The picture must be taken before Cancel, while the window exists. The returned string is the
    // size as "width height", and the file itself is checked again after the run.
    screenshot = qmtest::KeepScreenshot(wizard, "export_wizard_file_type");
    Click(wizard, kLCommandCancel);
  }));
  EXPECT_EQ(screenshot, "620 539");
  EXPECT_EQ(Identify(qmtest::ArtifactsFolder() + "/export_wizard_file_type.png"), "PNG 620 539");
}

// By keyboard alone: a selection page shows with its first choice focused (Space on the
// wizard's Cancel would end the wizard), Tab goes down the column, and Space, Return or
// Enter takes the focused choice; the focus shows on it.
TEST_F(ExportWizard, TheFocusedChoiceOfASelectionPageIsTakenBySpaceOrReturn) {
  // tabs does double duty: it is the number of Tab presses from the first choice and also the
  // index of the panel expected, 0 for computer up to 3 for images.
  struct Case {
    Qt::Key first;   // on "Select Export Type", File focused
    int tabs;        // then on "Select File Type", from Video File
    Qt::Key second;
    const char* panel;
  };
  // The rows pair each Tab count with a different mix of keys, so that Space, Return and the
  // keypad's Enter each take a choice at least once.
  const Case cases[] = {
      {Qt::Key_Space, 0, Qt::Key_Space, "computer"},
      {Qt::Key_Return, 1, Qt::Key_Return, "portable"},
      {Qt::Key_Space, 2, Qt::Key_Enter, "3D"},
      {Qt::Key_Return, 3, Qt::Key_Space, "images"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    EXPECT_FALSE(Run([&](LWizard& wizard) {
      // A failing ASSERT inside a step leaves only the lambda, not the test: the code after Run()
      // still executes.
      ASSERT_EQ(IdOf(Focused(wizard)), 1000);
      QWidget* file = ControlWidget(wizard, 1000);
      // In front, as the desktop puts a new dialog: a focus shows in the active window only.
      QWidget* top = platform::ui::NativeWidget(wizard.GetWindowRef());
      top->activateWindow();
      // Activation by the desktop takes effect later, so the test waits up to 5 seconds for real
      // focus. A picture taken earlier could show the button without its focus mark and make the
      // comparison below meaningless.
      ASSERT_TRUE(platform::ui::test::RunMainLoopUntil([&] { return file->hasFocus(); }, 5000));
      const QImage focused = file->grab().toImage();
      QTest::keyClick(file, Qt::Key_Tab);
      platform::ui::test::RunPendingEvents();
      ASSERT_EQ(IdOf(Focused(wizard)), 1001);
      EXPECT_NE(file->grab().toImage(), focused) << "the focus does not show";
      // Qt reports Shift+Tab as its own key, Key_Backtab, with the Shift modifier, so a plain Tab
      // with Shift would not be the event a keyboard sends.
      QTest::keyClick(Focused(wizard), Qt::Key_Backtab, Qt::ShiftModifier);
      platform::ui::test::RunPendingEvents();
      ASSERT_EQ(IdOf(Focused(wizard)), 1000);

      QTest::keyClick(Focused(wizard), c.first);
      platform::ui::test::RunPendingEvents();
      ASSERT_EQ(StaticText(wizard, LWizard::kTitleId), "Select File Type");
      // The new page has put the focus on its own first choice. The Tab count that follows starts
      // from here, so two presses must end on 1102.
      ASSERT_EQ(IdOf(Focused(wizard)), 1100);
      for (int i = 0; i < c.tabs; ++i) QTest::keyClick(Focused(wizard), Qt::Key_Tab);
      platform::ui::test::RunPendingEvents();
      ASSERT_EQ(IdOf(Focused(wizard)), 1100 + c.tabs);
      // Key_Enter is the keypad's key, and a real press carries the keypad modifier; Return and
      // Space carry none.
      QTest::keyClick(Focused(wizard), c.second, c.second == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
      platform::ui::test::RunPendingEvents();
      EXPECT_EQ(StaticText(wizard, LWizard::kTitleId), "Choose File Settings");
      FileSettingsPage* page = SettingsPage(wizard);
      ASSERT_NE(page, nullptr);
      // May be null. A dynamic_cast of null is null too, so a missing panel fails the line of the
      // expected type below instead of crashing. Of the four comparisons, exactly one expects a
      // panel.
      LEmbeddedWindow* panel = page->GetPanel();
      EXPECT_EQ(dynamic_cast<LVideoExportPanelComputer*>(panel) != nullptr, c.tabs == 0);
      EXPECT_EQ(dynamic_cast<LVideoExportPanelPortable*>(panel) != nullptr, c.tabs == 1);
      EXPECT_EQ(dynamic_cast<LVideoExportPanelStereoscopic*>(panel) != nullptr, c.tabs == 2);
      EXPECT_EQ(dynamic_cast<LVideoExportPanelImageSequence*>(panel) != nullptr, c.tabs == 3);
      Click(wizard, kLCommandCancel);
    }));
  }
}

// Tab from the folder field visits every field and button of the page once, in reading
// order, and comes back to the folder; Shift+Tab goes the same way back. One key moves the
// focus one control, however deep the control lies among the panel's views.
TEST_F(ExportWizard, TabWalksTheFileSettingsPageInReadingOrder) {
  using Panel = LVideoExportPanelBase;
  struct Case {
    const char* name;
    int button;
  };
  // Image Sequence is left out, since the walk starts at the folder field of the file panels,
  // which GetFilePanel() returns.
  for (const Case& c : {Case{"video file", 1100}, Case{"portable", 1101}, Case{"3D", 1102}}) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Run([&](LWizard& wizard) {
      Click(wizard, 1000);
      Click(wizard, c.button);
      LVideoExportPanelBase* panel = SettingsPage(wizard)->GetFilePanel();
      ASSERT_NE(panel, nullptr);
      // The expected order comes from where the controls lie on screen, not from the focus chain,
      // so the walk compares two independent sources.
      const std::vector<QWidget*> order = ReadingOrder(wizard);
      std::vector<int> ids;
      for (QWidget* widget : order) ids.push_back(IdOf(widget));
      // Checked first, because the next statement takes an iterator three places in.
      ASSERT_GE(ids.size(), 3u);
      ASSERT_EQ(std::vector<int>(ids.begin(), ids.begin() + 3),
                (std::vector<int>{Panel::kFolder, Panel::kBrowse, Panel::kFileName}));
      for (int id : {int(LPresetPanelBase::kPresetList), int(LPresetPanelBase::kEncoderOptions),
                     int(kLCommandCancel), LWizard::kBackId, LWizard::kNextId})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;

      // Puts the focus on ids[0], the start that both index formulas below count from.
      panel->SetFocus(Panel::kFolder);
      std::vector<int> forward, backward, wantForward, wantBackward;
      const size_t n = ids.size();
      // n presses go round exactly once and end on the folder again, which is also where the
      // backward walk has to start.
      for (size_t i = 1; i <= n; ++i) {
        // With n = 10, the first press should reach ids[1], the ninth ids[9], and the tenth wraps
        // to ids[0].
        wantForward.push_back(ids[i % n]);
        QTest::keyClick(Focused(wizard), Qt::Key_Tab);
        platform::ui::test::RunPendingEvents();
        forward.push_back(IdOf(Focused(wizard)));
      }
      for (size_t i = 1; i <= n; ++i) {
        // With n = 10, the first press back from the folder should reach ids[9], the ninth ids[1],
        // and the tenth ids[0].
        wantBackward.push_back(ids[(n - i) % n]);
        QTest::keyClick(Focused(wizard), Qt::Key_Backtab, Qt::ShiftModifier);
        platform::ui::test::RunPendingEvents();
        backward.push_back(IdOf(Focused(wizard)));
      }
      // Whole lists are compared after the walk, so one failure shows the full path the focus took
      // and not just the first wrong stop.
      EXPECT_EQ(forward, wantForward);
      EXPECT_EQ(backward, wantBackward);
      if (c.button == 1100) qmtest::KeepScreenshot(wizard, "export_wizard_tab_order");
      Click(wizard, kLCommandCancel);
    }));
  }
}

TEST_F(ExportWizard, FileImageSequenceCreateFinishesWithTheImageSettingsStored) {
  AlertView alert;
  EXPECT_TRUE(Run([&](LWizard& wizard) {
    Click(wizard, 1000);
    Click(wizard, 1103);
    EXPECT_EQ(StaticText(wizard, LWizard::kTitleId), "Choose File Settings");
    EXPECT_EQ(ButtonText(wizard, LWizard::kNextId), "Create");
    ASSERT_NE(SettingsPage(wizard), nullptr);
    LVideoExportPanelImageSequence* panel = SettingsPage(wizard)->GetImageSequencePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(qmtest::PullDownSelected(*panel, LVideoExportPanelImageSequence::kQuality), "High");
    qmtest::KeepScreenshot(wizard, "export_wizard_image_sequence");
    panel->SetText(LVideoExportPanelImageSequence::kFolderName, "shots");
    // The answer is scheduled before the click because the alert is modal: Click() does not come
    // back until somebody has answered it.
    Later([&] { AnswerAlert(1, alert, wizard.GetWindowRef()); });
    Click(wizard, LWizard::kNextId);
  }));
  EXPECT_EQ(alert.titles[1], "Create Folder");
  EXPECT_EQ(settings_.Type, kLExportImageSequence);
  // Only the last part of the path was replaced by the typed name; the parent folder still comes
  // from the record the panel was filled with.
  EXPECT_EQ(std::string(settings_.ImageSequence.FilePath), dir_.file("shots"));
  EXPECT_EQ(settings_.ImageSequence.JPGQuality, 85);
  EXPECT_EQ(settings_.ImageSequence.Width, 1280);
  EXPECT_EQ(settings_.ImageSequence.Height, 720);
  // No export runs in this test, so the folder was made while the page was being accepted.
  EXPECT_TRUE(std::filesystem::is_directory(dir_.file("shots")));
  EXPECT_EQ(Identify(qmtest::ArtifactsFolder() + "/export_wizard_image_sequence.png"),
            "PNG 620 539");
}

TEST_F(ExportWizard, BackAndAnotherFileTypeBuildTheNewPanelAndKeepNothingOfTheFirst) {
  // A copy, because the wizard works on settings_ itself and there would be nothing left to
  // compare with.
  const LVideoExportSettings::tagImageSequence before = settings_.ImageSequence;
  EXPECT_TRUE(Run([&](LWizard& wizard) {
    Click(wizard, 1000);
    Click(wizard, 1103);
    LVideoExportPanelImageSequence* images = SettingsPage(wizard)->GetImageSequencePanel();
    ASSERT_NE(images, nullptr);
    images->PDLSetCurSel(LVideoExportPanelImageSequence::kFormat, 1);
    // An empty folder name makes the page refuse Next. The format changed just before must not
    // reach the record either, neither through the refusal nor through Back.
    images->SetText(LVideoExportPanelImageSequence::kFolderName, "");
    Click(wizard, LWizard::kNextId);
    EXPECT_EQ(StaticText(wizard, LWizard::kTitleId), "Choose File Settings")
        << "a refused page stays";
    images->BubbleTipHide();
    images->SetText(LVideoExportPanelImageSequence::kFolderName, "elsewhere");
    // Back still leaves it after a refused Next.
    Click(wizard, LWizard::kBackId);
    EXPECT_EQ(StaticText(wizard, LWizard::kTitleId), "Select File Type");
    EXPECT_FALSE(NextShown(wizard));
    Click(wizard, LWizard::kBackId);
    EXPECT_EQ(StaticText(wizard, LWizard::kTitleId), "Select Export Type");
    // Both selection pages have been left with Back, so the path is walked anew from the first
    // page. From here on, images must not be used: its panel belonged to the earlier visit.
    Click(wizard, 1000);
    Click(wizard, 1100);
    ASSERT_NE(SettingsPage(wizard), nullptr);
    EXPECT_EQ(SettingsPage(wizard)->GetImageSequencePanel(), nullptr);
    LVideoExportPanelBase* file = SettingsPage(wizard)->GetFilePanel();
    ASSERT_NE(dynamic_cast<LVideoExportPanelComputer*>(file), nullptr);
    // The name field shows movie.mp4 without its extension.
    EXPECT_EQ(qmtest::ControlText(*file, LVideoExportPanelBase::kFileName), "movie");
    EXPECT_TRUE(wizard.IsControlEnabled(LWizard::kBackId));
    qmtest::KeepScreenshot(wizard, "export_wizard_file_panel");
    Click(wizard, LWizard::kNextId);
  }));
  EXPECT_EQ(settings_.Type, kLExportComputerFile);
  // rfind() with start 0 can match only at the beginning, so this is a "starts with" test. The
  // extension is left open, as the preset decides it.
  EXPECT_EQ(std::string(settings_.Computer.FilePath).rfind(dir_.file("movie."), 0), 0u)
      << settings_.Computer.FilePath;
  EXPECT_STREQ(settings_.ImageSequence.FilePath, before.FilePath);
  EXPECT_EQ(settings_.ImageSequence.Format, before.Format);
  EXPECT_EQ(settings_.ImageSequence.JPGQuality, before.JPGQuality);
  EXPECT_FALSE(std::filesystem::exists(dir_.file("elsewhere")));
  EXPECT_EQ(Identify(qmtest::ArtifactsFolder() + "/export_wizard_file_panel.png"), "PNG 620 539");
}

TEST_F(ExportWizard, CancelOnAnyPageGivesFalse) {
  // Each list is the clicks that lead to the page to cancel on: none for the first page, one for
  // the file type page, two for each kind of settings page.
  const std::vector<std::vector<int>> paths = {{},           {1000},       {1000, 1100},
                                               {1000, 1101}, {1000, 1102}, {1000, 1103}};
  for (const std::vector<int>& clicks : paths) {
    // back() on an empty list is undefined, so the first page is traced as 0.
    SCOPED_TRACE(clicks.empty() ? 0 : clicks.back());
    EXPECT_FALSE(Run([&](LWizard& wizard) {
      for (int id : clicks) Click(wizard, id);
      EXPECT_EQ(StaticText(wizard, LWizard::kTitleId), clicks.size() == 2 ? "Choose File Settings"
                                                       : clicks.empty()   ? "Select Export Type"
                                                                          : "Select File Type");
      Click(wizard, kLCommandCancel);
    }));
  }
}

TEST_F(ExportWizard, UploadLeadsToTheServicesSetUpAndTheirPanel) {
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  // Flickr alone has its key, and the account is signed in.
  LUserSettingSetString("WebService_Flickr", "APIKey", "flickr-key");
  ASSERT_TRUE(LNetTokenSet(kLFlickrAuthCache, kLTokenAccessKey, "at-1"));
  std::string screenshot;
  EXPECT_TRUE(Run([&](LWizard& wizard) {
    // This button is absent in the test of the selection pages, where no upload service is set up.
    // One usable service is enough to offer it.
    EXPECT_EQ(ButtonText(wizard, 1002), "Upload - Upload to YouTube, Facebook, Flickr, Google Drive or Dropbox");
    Click(wizard, 1002);
    EXPECT_EQ(StaticText(wizard, LWizard::kTitleId), "Select Upload Location");
    // The page lists only the service that was set up; the other four have no button at all, not a
    // disabled one.
    for (int id : {1400, 1401, 1403, 1404}) EXPECT_EQ(wizard.FindControlHandle(id), nullptr) << id;
    Click(wizard, 1402);
    EXPECT_EQ(StaticText(wizard, LWizard::kTitleId), "Choose Upload Settings");
    auto* page = dynamic_cast<QMVideoExportWizardPageUploadSettings*>(wizard.GetCurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetPanel(), nullptr);
    LVideoExportPanelFlickr& flickr = page->GetPanel()->GetFlickrPanel();
    EXPECT_EQ(page->GetPanel()->GetShownPanel(), &flickr);
    flickr.SetText(LVideoExportPanelFlickr::kTitle, "Our trip");
    EXPECT_EQ(ButtonText(wizard, LWizard::kNextId), "Create");
    screenshot = qmtest::KeepScreenshot(wizard, "upload_flickr");
    Click(wizard, LWizard::kNextId);
  }));
  EXPECT_EQ(settings_.Type, kLExportFlickr);
  EXPECT_STREQ(settings_.Upload.Flickr.Title, "Our trip");
  const std::string file = settings_.Upload.FilePath;
  // The user chose no file here: the upload gets its own .avi, and the record is marked to have it
  // deleted.
  EXPECT_EQ(file.substr(file.size() - 4), ".avi");
  EXPECT_TRUE(settings_.Upload.DeleteFile);
  EXPECT_EQ(Identify(qmtest::ArtifactsFolder() + "/upload_flickr.png"), "PNG " + screenshot);
  // SetUp() of this fixture does not clear the account or the key. Left in place they would make
  // the Upload button appear in the test that expects none.
  LNetTokenDeleteSection(kLFlickrAuthCache);
  LUserSettingSetString("WebService_Flickr", "APIKey", "");
}

TEST_F(ExportWizard, TheDirectWizardShowsOnlyTheSettingsPageOfItsType) {
  struct Case {
    int type;
    const char* panel;
  };
  for (const Case& c :
       {Case{2, "computer"}, Case{3, "portable"}, Case{4, "images"}, Case{6, "3D"}}) {
    SCOPED_TRACE(c.panel);
    // Set anew for every case, so the check after the run sees the type this wizard stored and not
    // one left by the previous case.
    settings_.Type = kLExportComputerFile;
    EXPECT_FALSE(Run(
        [&](LWizard& wizard) {
          EXPECT_EQ(StaticText(wizard, LWizard::kTitleId), "Choose File Settings");
          EXPECT_EQ(wizard.GetPageCount(), 2) << "the settings page and the create page";
          // The settings page is the first page of the direct wizard, so there is nothing to go
          // back to.
          EXPECT_FALSE(wizard.IsControlEnabled(LWizard::kBackId));
          EXPECT_EQ(ButtonText(wizard, LWizard::kNextId), "Create");
          FileSettingsPage* page = SettingsPage(wizard);
          ASSERT_NE(page, nullptr);
          LEmbeddedWindow* panel = page->GetPanel();
          EXPECT_EQ(dynamic_cast<LVideoExportPanelComputer*>(panel) != nullptr, c.type == 2);
          EXPECT_EQ(dynamic_cast<LVideoExportPanelPortable*>(panel) != nullptr, c.type == 3);
          EXPECT_EQ(dynamic_cast<LVideoExportPanelImageSequence*>(panel) != nullptr, c.type == 4);
          EXPECT_EQ(dynamic_cast<LVideoExportPanelStereoscopic*>(panel) != nullptr, c.type == 6);
          Click(wizard, kLCommandCancel);
        },
        c.type));
    // The type is in the record although the wizard was cancelled: a false result does not mean
    // that settings_.Type is unchanged.
    EXPECT_EQ(settings_.Type, c.type);
  }
  // A disc opens on its disc settings page, with the disc panel of its type.
  for (int type : {kLExportDVDMovieDisc, kLExportDVDDataDisc, kLExportBlurayMovieDisc, kLExportBlurayDataDisc}) {
    EXPECT_FALSE(Run(
        [&](LWizard& wizard) {
          EXPECT_EQ(StaticText(wizard, LWizard::kTitleId), "Choose Disc Settings");
          auto* page = dynamic_cast<QMVideoExportWizardPageDiscSettings*>(wizard.GetCurrentPage());
          ASSERT_NE(page, nullptr);
          ASSERT_NE(page->GetPanel(), nullptr);
          EXPECT_EQ(page->GetPanel()->GetExportType(), type);
          Click(wizard, kLCommandCancel);
        },
        type));
  }
  // Types this build does not export open nothing; the rest finish at once.
  for (int type : {5, 8, 9, 12, 13}) {
    settings_.Type = kLExportComputerFile;
    // Called directly and not through Run(), because no wizard appears and a registered step would
    // wait for a window that never comes.
    EXPECT_FALSE(QMVideoExportWizard::Open(parent_.GetWindowRef(), settings_, nullptr, type))
        << type;
    // A refused type must not get into the record, in contrast to a direct wizard that opened and
    // was then cancelled.
    EXPECT_EQ(settings_.Type, kLExportComputerFile) << type;
    EXPECT_EQ(LApplication::GetModalWindowCount(), 0);
  }
  for (int type : {7, -1, 14}) {
    qmtest::FrontDialogWatchdog watchdog;
    // These types have no settings page to show, so Open() returns true without any user action
    // and stores the type as given, even -1.
    EXPECT_TRUE(QMVideoExportWizard::Open(parent_.GetWindowRef(), settings_, nullptr, type))
        << type;
    EXPECT_EQ(settings_.Type, type);
  }
}

// Each type starts from its own settings: a phone's 3GP, chosen and exported, is not what a
// data disc or a video file proposes next, as the program loads and saves them between runs;
// also where the type's stored "Custom" was never saved in its list (the first file format,
// .3gp, with the phone's last settings, showed then).
TEST_F(ExportWizard, EachTypeProposesItsOwnFormatAfterAPhoneExport) {
  // The fixture creates only the lists for computer, 3D and portable files; the disc pages visited
  // below need their own.
  for (const char* list : {"DVDDataDiscPresets", "BlurayDataDiscPresets"})
    CreateDefaultComputerPresets(list);
  EXPECT_TRUE(Run([&](LWizard& wizard) {
    Click(wizard, 1000);
    Click(wizard, 1101);
    LPresetPanelBase& presets = *SettingsPage(wizard)->GetFilePanel()->GetPresetPanel();
    ASSERT_TRUE(qmtest::ChooseInPullDown(presets, LPresetPanelBase::kPresetList, "Mobile Phone"));
    ASSERT_EQ(qmtest::PullDownSelected(presets, LPresetPanelBase::kFormatList), ".3gp");
    // An unusual size serves as a marker: any later proposal containing "176" must have come from
    // the phone's settings.
    qmtest::ChooseInPullDown(presets, LPresetPanelBase::kResolutionList, "176 x 144");
    Click(wizard, LWizard::kNextId);
  }));
  ASSERT_EQ(settings_.Type, kLExportPortableFile);
  // Together with the fresh record and Load() in the loop, this stands for closing the program and
  // starting it again.
  settings_.Save();
  struct Case {
    int type;
    std::vector<int> buttons;  // from the first page
    const char* preset;        // the type's stored one
    const char* format;
  };
  // The first row names a preset that is in the list. The "Custom" rows name one that was never
  // saved there, and they too must end on "Widescreen TV" and .mp4.
  const Case cases[] = {
      {kLExportBlurayDataDisc, {1001, 1201, 1300}, "Widescreen TV", ".mp4"},
      {kLExportBlurayDataDisc, {1001, 1201, 1300}, "Custom", ".mp4"},
      {kLExportDVDDataDisc, {1001, 1200, 1300}, "Custom", ".mp4"},
      {kLExportComputerFile, {1000, 1100}, "Custom", ".mp4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.preset);
    // A new record drops everything still in memory, so whatever the phone export could pass on
    // has to come through the stored settings.
    settings_ = LVideoExportSettings();
    settings_.Load("movie");
    // The size is taken from the array member, since sizeof on key would give the size of a
    // pointer. Both preset fields are written with that one bound.
    for (char* key : {settings_.Disc.DataPreset, settings_.Computer.Preset})
      snprintf(key, sizeof settings_.Disc.DataPreset, "%s", c.preset);
    // Filled inside the step and checked after it, as the panel and its lists are gone once the
    // wizard has closed.
    std::string format, size, preset;
    EXPECT_FALSE(Run([&](LWizard& wizard) {
      for (int button : c.buttons) Click(wizard, button);
      LPresetPanelBase* presets = nullptr;
      // Disc and file exports keep their preset panel on different pages. On any other page
      // presets stays null and the assertion below reports it.
      if (auto* disc = dynamic_cast<QMVideoExportWizardPageDiscSettings*>(wizard.GetCurrentPage()))
        presets = &disc->GetPanel()->GetPresetPanel();
      else if (SettingsPage(wizard) != nullptr)
        presets = SettingsPage(wizard)->GetFilePanel()->GetPresetPanel();
      ASSERT_NE(presets, nullptr);
      format = qmtest::PullDownSelected(*presets, LPresetPanelBase::kFormatList);
      size = qmtest::PullDownSelected(*presets, LPresetPanelBase::kResolutionList);
      preset = qmtest::PullDownSelected(*presets, LPresetPanelBase::kPresetList);
      Click(wizard, kLCommandCancel);
    }));
    EXPECT_EQ(settings_.Type, c.type);
    EXPECT_EQ(format, c.format) << preset << " " << size;
    EXPECT_EQ(preset, "Widescreen TV") << "the type's own default";
    EXPECT_EQ(size.find("176"), std::string::npos) << preset << " " << size;
  }
}

// A movie disc's name must be one ISO 9660 can hold: another keeps the page and says so.
// A data disc's name only names its file and volume: it is taken as it is.
TEST_F(ExportWizard, AMovieDiscNameTheDiscCannotHoldKeepsThePage) {
  CreateDefaultComputerPresets("DVDDataDiscPresets");
  for (int type : {kLExportDVDMovieDisc, kLExportDVDDataDisc}) {
    SCOPED_TRACE(type);
    const bool movie = type == kLExportDVDMovieDisc;
    // The name holds bytes outside the letters, digits, "_" and space a movie disc takes. Each
    // escape ends where the next character is not a hexadecimal digit, so the "t" stays a letter
    // of its own.
    snprintf(settings_.Disc.Name, sizeof settings_.Disc.Name, "%s", "\xc3\x89t\xc3\xa9 2026");
    AlertView alert;
    std::string title;
    // The movie disc refuses the name and is then cancelled, giving false; the data disc finishes
    // on the same click, giving true.
    EXPECT_EQ(Run(
                  [&](LWizard& wizard) {
                    if (movie) Later([&] { AnswerAlert(1, alert, wizard.GetWindowRef()); });
                    Click(wizard, LWizard::kNextId);
                    // For a data disc the click has already finished the wizard, so the step must
                    // not read from it any more.
                    if (!movie) return;
                    title = StaticText(wizard, LWizard::kTitleId);
                    Click(wizard, kLCommandCancel);
                  },
                  type),
              !movie);
    if (movie) {
      EXPECT_EQ(title, "Choose Disc Settings");
      std::string texts;
      // The texts are joined so that the message is found whichever of the alert's texts carries
      // it, and a failure prints them all.
      for (const std::string& text : alert.texts) texts += text + "|";
      EXPECT_NE(texts.find("Your disc name contains invalid characters.\nYou can only use Latin characters "
                           "for the DVD name.\nPlease choose another name for your disc."),
                std::string::npos)
          << texts;
    } else {
      EXPECT_STREQ(settings_.Disc.Name, "\xc3\x89t\xc3\xa9 2026");
    }
  }
}

}  // namespace

namespace {

// The wizard's record, exported by the export run from a file of picture and tone.
class ExportWizardToExport : public ExportWizard {
protected:
  // A fatal failure in SetUp() keeps the test body from running, so no test goes on without
  // ffprobe or the source file.
  void SetUp() override {
    ExportWizard::SetUp();
    ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
    // The source is 320 by 240, unlike any size the tests export, so the right size in the result
    // proves that the picture was scaled.
    ASSERT_TRUE(
        mediatest::MakeMedia(media_, mediatest::Join({mediatest::Pattern("320x240", "25", 2),
                                                      mediatest::Tone(48000, 2),
                                                      {"-ac", "2", "-c:v", "rawvideo", "-pix_fmt",
                                                       "yuv420p", "-c:a", "pcm_s16le"}})));
  }
  // Runs the record as the wizard left it: output settings and format come from settings_, the
  // source is converted to them, and the result is handed to Process(). On failure, error holds
  // the text for the assertion.
  LProcessResult Export(std::string& error) {
    LVideoOutputSettings output;
    LVideoFormat format;
    settings_.GetVideoOutputSettings(output, format);
    LProcessInterfaceVoid opening;
    LVideoSource video;
    LSoundSource sound;
    LVideoFile::OpenSource(opening, media_.c_str(), video, sound, nullptr);
    // Size and frame rate of the picture are set here, before the process data is built, from the
    // format that the record asked for.
    video = LConvertVideoFormat(video,
                                LVideoFormat(LImageFormat(LPF_B8G8R8A8, format.imageFormat.width,
                                                          format.imageFormat.height),
                                             format.frameRate),
                                false);
    LVideoExportProcessData data(video, sound, settings_, output);
    data.waitForFrames = true;
    exporttest::RecordingProcess process;
    const LProcessResult result = Process(process, data);
    // Copied out while data still exists; it is a local and goes away at the return.
    error = data.errorText;
    return result;
  }
  // Reads the first video stream only. The output keeps its trailing line break, which is why the
  // expected strings end in "\n".
  std::string Probe(const std::string& path, const std::string& entries) {
    qmtest::ToolResult r = qmtest::RunTool({"ffprobe", "-v", "error", "-select_streams", "v:0",
                                            "-show_entries", entries, "-of", "csv=p=0", path});
    return r.out;
  }

  std::string media_ = dir_.file("media.nut");
};

TEST_F(ExportWizardToExport, AMovFileOfACustomSizeAndRateComesOutAsChosen) {
  EXPECT_TRUE(Run([&](LWizard& wizard) {
    Click(wizard, 1000);
    Click(wizard, 1100);
    LPresetPanelBase& presets = *SettingsPage(wizard)->GetFilePanel()->GetPresetPanel();
    ASSERT_TRUE(qmtest::ChooseInPullDown(presets, LPresetPanelBase::kFormatList, ".mov"));
    // Choosing "Custom" opens a modal dialog, so the handler that fills it in is passed along and
    // registered before the choice is made. Field 103 comes out as the width and 107 as the
    // height.
    ASSERT_TRUE(qmtest::ChooseInPullDown(presets, LPresetPanelBase::kResolutionList, "Custom", [] {
      qmtest::WhenModal("Custom Resolution", [](LWindow& dialog) {
        qmtest::TypeInto(dialog, 103, "1000");
        qmtest::TypeInto(dialog, 107, "500");
        qmtest::ClickControl(dialog, kLCommandOk);
      });
    }));
    ASSERT_TRUE(
        qmtest::ChooseInPullDown(presets, LPresetPanelBase::kFramerateList, "25.00 [TV PAL]"));
    Click(wizard, LWizard::kNextId);
  }));
  const std::string target = dir_.file("movie.mov");
  ASSERT_EQ(std::string(settings_.Computer.FilePath), target);
  std::string error;
  ASSERT_EQ(Export(error), kLProcessCompleted) << error;
  // ffprobe names a family of formats in one comma-separated list, so the test searches it for
  // "mov" and does not compare the whole.
  EXPECT_NE(exporttest::ProbeFormat(target, "format_name").find("mov"), std::string::npos);
  EXPECT_EQ(Probe(target, "stream=width,height,r_frame_rate"), "1000,500,25/1\n");
}

// Typed as a user types: a click into the field, Ctrl+A over what it holds, the keys.
void TypeByKeys(LWindow& panel, int id, const QString& text) {
  QWidget* field = ControlWidget(panel, id);
  ASSERT_NE(field, nullptr) << id;
  QTest::mouseClick(field, Qt::LeftButton);
  // Selecting everything first makes the typed keys replace the old text; without it they would be
  // inserted into the proposed path or name.
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(field, text);
  platform::ui::test::RunPendingEvents();
}

// What the panel shows when Create is pressed is where the file goes, however the user
// got there and left the fields, never the folder and name the panel opened with.
TEST_F(ExportWizardToExport, TheTypedFolderAndNameAreWhereTheFileIsWritten) {
  enum Leave { kReturnInName, kTabThenCreate, kCreate };
  const struct {
    const char* what;
    bool fullWizard;    // through Export Type and File Type, else the direct Video File one
    bool backFirst;     // Back from the settings page and Video File again before typing
    const char* before; // a file format chosen before typing
    const char* after;  // one chosen after typing
    Leave leave;
    const char* extension;
  } cases[] = {
      {"Return in the name field", false, false, nullptr, nullptr, kReturnInName, ".mp4"},
      {"Tab out, then Create", false, false, nullptr, nullptr, kTabThenCreate, ".mp4"},
      {"the type changed after typing", false, false, nullptr, ".mkv", kCreate, ".mkv"},
      {"the type changed before typing", true, false, ".mov", nullptr, kReturnInName, ".mov"},
      {"typed after Back and Video File again", true, true, nullptr, nullptr, kCreate, ".mp4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the same stored state and record, because the case before it has
    // stored its own folder, name and format.
    LUserSettingDeleteSection("ExportDialog");
    snprintf(settings_.Computer.FilePath, sizeof settings_.Computer.FilePath, "%s",
             dir_.file("movie.mp4").c_str());
    snprintf(settings_.Computer.Preset, sizeof settings_.Computer.Preset, "HD 720p");
    settings_.Type = kLExportComputerFile;
    // Every case needs a folder that doesn't exist yet, since create_directory() returns false for
    // one that does. The rows give "typed .mp4 1", "typed .mp4 1 tab", "typed .mkv 1", "typed .mov
    // 2" and "typed .mp4 2".
    const std::string folder = dir_.file(std::string("typed ") + c.extension + (c.fullWizard ? " 2" : " 1") +
                                         (c.leave == kTabThenCreate ? " tab" : ""));
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    EXPECT_TRUE(Run(
        [&](LWizard& wizard) {
          if (c.fullWizard) {
            Click(wizard, 1000);
            Click(wizard, 1100);
            // Possible in the full wizard only, as the direct one has Back disabled.
            if (c.backFirst) {
              Click(wizard, LWizard::kBackId);
              Click(wizard, 1100);
            }
          }
          // Taken only after the optional detour through Back, because returning to the page makes
          // a new panel and an earlier reference would dangle.
          LVideoExportPanelBase& panel = *SettingsPage(wizard)->GetFilePanel();
          LPresetPanelBase& presets = *panel.GetPresetPanel();
          if (c.before)
            ASSERT_TRUE(qmtest::ChooseInPullDown(presets, LPresetPanelBase::kFormatList, c.before));
          TypeByKeys(panel, LVideoExportPanelBase::kFolder, QString::fromStdString(folder));
          TypeByKeys(panel, LVideoExportPanelBase::kFileName, "holiday clip");
          if (c.after)
            ASSERT_TRUE(qmtest::ChooseInPullDown(presets, LPresetPanelBase::kFormatList, c.after));
          QWidget* name = ControlWidget(panel, LVideoExportPanelBase::kFileName);
          // Return in the field has already pressed Create and ended the wizard, so the step stops
          // here without a click on Next.
          if (c.leave == kReturnInName) {
            QTest::keyClick(name, Qt::Key_Return);
            platform::ui::test::RunPendingEvents();
            return;
          }
          if (c.leave == kTabThenCreate) QTest::keyClick(name, Qt::Key_Tab);
          Click(wizard, LWizard::kNextId);
        },
        c.fullWizard ? -1 : kLExportComputerFile));
    const std::string target = folder + "/holiday clip" + c.extension;
    EXPECT_EQ(std::string(settings_.Computer.FilePath), target);
    std::string error;
    ASSERT_EQ(Export(error), kLProcessCompleted) << error;
    EXPECT_EQ(Probe(target, "stream=width,height"), "1280,720\n") << target;
    // No file may appear under the name the panel opened with, in any of the three formats the
    // cases use.
    for (const char* other : {".mp4", ".mkv", ".mov"})
      EXPECT_FALSE(std::filesystem::exists(dir_.file(std::string("movie") + other))) << other;
  }
}

TEST_F(ExportWizardToExport, AnImageSequenceIntoAFolderWithOtherFilesKeepsThem) {
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  const std::string folder = dir_.file("frames");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  ASSERT_TRUE(qmtest::WriteFile(folder + "/other.txt", "the user's own"));
  AlertView alert;
  EXPECT_TRUE(Run([&](LWizard& wizard) {
    Click(wizard, 1000);
    Click(wizard, 1103);
    LVideoExportPanelImageSequence& panel = *SettingsPage(wizard)->GetImageSequencePanel();
    // The record names "frames", but that folder already holds a file, so the panel proposes a
    // numbered name beside it. The test then types the original name back on purpose.
    EXPECT_EQ(qmtest::ControlText(panel, LVideoExportPanelImageSequence::kFolderName), "frames 1");
    panel.SetText(LVideoExportPanelImageSequence::kFolderName, "frames");
    ASSERT_TRUE(qmtest::ChooseInPullDown(panel, LVideoExportPanelImageSequence::kResolution,
                                         "640 x 480 - TV NTSC"));
    // Choosing the occupied folder raises a modal question during the click on Next, so the answer
    // has to be waiting beforehand.
    Later([&] { AnswerAlert(1, alert, wizard.GetWindowRef()); });
    Click(wizard, LWizard::kNextId);
  }));
  EXPECT_EQ(alert.titles[1], "Continue");
  std::string error;
  ASSERT_EQ(Export(error), kLProcessCompleted) << error;
  EXPECT_EQ(qmtest::ReadFile(folder + "/other.txt"), "the user's own");
  // The pictures are numbered from zero with six digits, and format 0 of the record gives JPEG
  // files.
  EXPECT_EQ(qmtest::RunTool({"identify", "-format", "%m %wx%h", folder + "/000000.jpg"}).out,
            "JPEG 640x480");
  // The tone of the source is written as a separate file in the same folder as the pictures.
  EXPECT_TRUE(std::filesystem::exists(folder + "/sound.wav"));
}

}  // namespace
