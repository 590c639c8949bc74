#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "llib/gui/application.h"
#include "llib/gui/disk_event_listener.h"
#include "project/project_file_test_support.h"
#include "testsupport/test_support.h"

// Last: Qt's keyword macros would clash with names of the headers above.
#include "llib/gui/test_control_window.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"
#include <QImage>
#include <QTest>
#include <QWidget>

namespace {

class Source : public LDiskEventSource {
public:
  static std::function<void(const LDiskDescription&)> appeared, disappeared;
  static std::vector<LDiskDescription> atStart;
  void Start(std::function<void(const LDiskDescription&)> in, std::function<void(const LDiskDescription&)> out) override {
    appeared = std::move(in);
    disappeared = std::move(out);
    for (const LDiskDescription& disk : atStart) appeared(disk);
  }
};
std::function<void(const LDiskDescription&)> Source::appeared, Source::disappeared;
std::vector<LDiskDescription> Source::atStart;

class StatusPreview : public QMClipPreviewPanel {
public:
  explicit StatusPreview(int kind) : kind_(kind) {}
  std::string GetStatusText() const override { return kind_ == 1 ? "beach.mov - 00:00:02.000" : "Sequence 1 - 00:00:00.000"; }

private:
  int kind_;
};

class DiskWindow : public MainDialog {
public:
  // Nobody answers the welcome dialog here: the start-up road passes it.
  int RunWelcomeDialog(std::string&) override { return 0; }
  void InitDialog() override {
    MainDialog::InitDialog();
    qmtest::Later([this] {
      platform::ui::test::RunMainLoopUntil([this] { return IsLaunched() && IsWindowEnabled(); }, 10000);
      if (inLoop)
        inLoop(*this);
      static_cast<LWindow&>(*this).Close(kLCommandOk);
    });
  }
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override { return std::make_unique<QMMainDialogEngine>(); }
  std::unique_ptr<QMClipPreviewPanel> MakeClipPreviewPanel(int kind) override {
    return std::make_unique<StatusPreview>(kind);
  }
  int Ask(const char*, const char*, const char*, const char*, const char*) override { return 2; }
  void CmDevicePluggedIn(const char* device) override {
    plugged.push_back(std::string(device != nullptr ? device : "") + " at " +
                      LDiskEventListener::HandleDiskGetLastVolumePath(*this));
  }
  std::function<void(DiskWindow&)> inLoop;
  std::vector<std::string> plugged;
};

class MainDialogDisk : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ModalWindowTest::SetUp();
    LApplication::SetApplicationEventLoopFinished(false);
    LDiskEventListener::SetSourceFactory([] { return std::make_unique<Source>(); });
  }
  void TearDown() override {
    LDiskEventListener::SetSourceFactory(nullptr);
    Source::atStart.clear();
    Source::appeared = Source::disappeared = nullptr;
    ModalWindowTest::TearDown();
  }
  LDiskDescription Volume(const char* name, const char* folder, double appeared) {
    LDiskDescription disk;
    disk.bsdName = name;
    disk.volumePath = dir.file(folder);
    mkdir(disk.volumePath.c_str(), 0755);
    disk.ejectable = true;
    disk.appearanceTime = appeared;
    return disk;
  }
  qmtest::TempDir dir;
};

// A stick in at start brings a clip; a card put in asks to add files from it; pulling the
// stick out marks its clip missing.
TEST_F(MainDialogDisk, AMountedCardOffersItsFilesAndAnEjectedStickMarksItsClipsMissing) {
  const LDiskDescription stick = Volume("sdb1", "STICK", 1.0);
  Source::atStart = {stick};
  const std::string media = stick.volumePath + "/beach.mov";
  std::ofstream(media) << "video 60000 sound\n";
  DiskWindow w;
  std::vector<std::string> pluggedAtStart;
  int stateBefore = -1, stateAfter = -1;
  uint32_t clip = 0;
  w.inLoop = [&](DiskWindow& window) {
    pluggedAtStart = window.plugged;
    QMProject& project = *window.GetData().GetProject();
    qmtest::FakeMediaImporter importer;
    qmtest::RecordingProcess process;
    QMProcessAddMediaFile add(project, importer, media.c_str(), 0, 0, 0);
    ASSERT_EQ(Process(process, add), kLProcessCompleted);
    clip = add.lastAdded;
    ASSERT_TRUE(Source::appeared != nullptr);
    Source::appeared(Volume("mmcblk0p1", "CARD", LDiskEventListenerNow()));
    stateBefore = project.GetProjectClip(clip)->GetProcessingState();
    unlink(media.c_str());
    Source::disappeared(stick);
    stateAfter = project.GetProjectClip(clip)->GetProcessingState();
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  EXPECT_TRUE(pluggedAtStart.empty()) << "what was in before the start is not news";
  EXPECT_EQ(w.plugged, std::vector<std::string>{" at " + dir.file("CARD")});
  EXPECT_EQ(stateBefore, 0);
  EXPECT_EQ(stateAfter, 2);
}

struct Rgb {
  int r, g, b;
};
Rgb ColourOf(const LGuiColor& c) { return {c.red >> 8, c.green >> 8, c.blue >> 8}; }
bool operator==(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The bar opens on the sequence preview's colour and text; a press on "Clip Preview" gives
// it the clip preview's, and the window shows it so.
TEST_F(MainDialogDisk, ThePreviewTabBarTakesTheColourAndTitleOfThePreviewChosen) {
  DiskWindow w;
  Rgb atStart{}, afterPress{}, onScreen{}, tabsAfter{};
  std::string titleAtStart, titleAfter, tabText;
  uint32_t selected = 0;
  int imageWidth = 0, imageHeight = 0;
  const std::string picture = qmtest::ArtifactsFolder() + "/main_window_preview_tabs.png";
  std::remove(picture.c_str());
  w.inLoop = [&](DiskWindow& window) {
    QMPreviewTabBar& tabs = window.GetPreviewTabBar();
    atStart = ColourOf(tabs.GetBackColor());
    titleAtStart = tabs.GetTitle();
    const LTab* clipTab = tabs.GetTabWithDataTag(MainDialog::kClipPreviewTag);
    platform::ui::View* bar = tabs.GetView();
    ASSERT_TRUE(clipTab != nullptr && bar != nullptr && clipTab->bounds.right > clipTab->bounds.left);
    QWidget* widget = platform::ui::NativeWidget(bar);
    QTest::mouseClick(widget, Qt::LeftButton, {},
                      QPoint((clipTab->bounds.left + clipTab->bounds.right) / 2,
                             (clipTab->bounds.top + clipTab->bounds.bottom) / 2));
    platform::ui::test::RunPendingEvents();
    selected = tabs.pSelectedTab != nullptr ? tabs.pSelectedTab->dataTag : 0;
    afterPress = ColourOf(tabs.GetBackColor());
    titleAfter = tabs.GetTitle();
    tabText = clipTab->szText;
    const uint16_t* kept = window.GetPreviewTabColour();
    tabsAfter = {kept[0] >> 8, kept[1] >> 8, kept[2] >> 8};
    ASSERT_TRUE(window.GetWindowRef()->SaveImage(picture));
    const QImage image(QString::fromStdString(picture));
    imageWidth = image.width(), imageHeight = image.height();
    // Beside the title, clear of the tabs, the text and the button at the right end.
    const QPoint spot = widget->mapTo(widget->window(), QPoint(widget->width() - widget->height() - 10, 2));
    const QRgb pixel = image.pixel(spot);
    onScreen = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  EXPECT_EQ(atStart, (Rgb{128, 148, 164}));
  EXPECT_EQ(titleAtStart, "Sequence 1 - 00:00:00.000");
  EXPECT_EQ(selected, MainDialog::kClipPreviewTag);
  EXPECT_EQ(afterPress, (Rgb{55, 89, 223}));
  EXPECT_EQ(tabsAfter, (Rgb{55, 89, 223}));
  EXPECT_EQ(titleAfter, "beach.mov - 00:00:02.000");
  EXPECT_EQ(tabText, "Clip Preview") << "the tab keeps its name; the text is the bar's title";
  EXPECT_EQ(onScreen, (Rgb{55, 89, 223}));
  // An independent reader agrees on the picture kept.
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  const qmtest::ToolResult size = qmtest::RunTool({"identify", "-format", "%w %h", picture});
  EXPECT_EQ(size.out, std::to_string(imageWidth) + " " + std::to_string(imageHeight));
  EXPECT_GT(imageWidth, 600);
}

}  // namespace
