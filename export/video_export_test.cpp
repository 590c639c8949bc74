// The interactive export offscreen: the render under "Creating your movie...", the
// question before a cancel, and the saved-copy message of an upload that fails.
#include "export/video_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "export/export_test_support.h"
#include "llib/gui/test_control_window.h"

// After the library's headers: Qt defines words they use.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

namespace {

// Endless frames of one colour, each after a short wait.
class EndlessSource : public LVideoSourceBase {
public:
  EndlessSource() { format = exporttest::Format(); }
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned) override {
    process.ProcessWait(5);
    frame.SetFrame(format.imageFormat, next_);
    memset(frame.image.GetData(), 120, frame.image.GetRowStride() * 240);
    next_ += 40;
    return true;
  }
  bool Seek(int target) override {
    next_ = target;
    return true;
  }
  bool IsEnd() override { return false; }

private:
  int next_ = 0;
};

// Acts on the shown top-level window of the title, polling from the loop that runs
// (never a loop of its own, which would hold up the windows under it); 20 s at most.
void WhenShown(const QString& title, std::function<void(QWidget*)> act, int tries = 2000) {
  QTimer::singleShot(10, [=] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isVisible() && top->windowTitle() == title) {
        act(top);
        return;
      }
    }
    if (tries > 0) WhenShown(title, act, tries - 1);
    else ADD_FAILURE() << "no window \"" << title.toStdString() << "\" came";
  });
}

// The window's label texts; then the button of that caption is pressed.
std::vector<std::string> TextsAndPress(QWidget* window, const QString& button) {
  std::vector<std::string> texts;
  for (QLabel* label : window->findChildren<QLabel*>())
    if (!label->text().isEmpty()) texts.push_back(label->text().toStdString());
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (b->text() == button) {
      QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
      break;
    }
  }
  return texts;
}

class InteractiveExport : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    qmtest::ModalWindowTest::SetUp();
    output.SetType(kLOutputTypeMKV);
    settings.Type = kLExportComputerFile;
    snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s", path.c_str());
    snprintf(settings.Upload.FilePath, sizeof settings.Upload.FilePath, "%s", path.c_str());
  }
  qmtest::TempDir dir;
  const std::string path = dir.file("movie.mkv");
  LVideoExportSettings settings;
  LVideoOutputSettings output;
};

TEST_F(InteractiveExport, CancelAsksFirstAndLeavesNoFile) {
  LVideoExportProcessData data(LVideoSource(new EndlessSource), LSoundSource(), settings, output);
  bool progressShown = false;
  std::vector<std::string> question;
  WhenShown("Creating your movie...", [&](QWidget* progress) {
    progressShown = true;
    WhenShown("Confirm Cancel", [&](QWidget* alert) { question = TextsAndPress(alert, "Abort Anyway"); });
    TextsAndPress(progress, "Cancel");
  });
  EXPECT_EQ(LVideoExport(data, nullptr), kLProcessStopped);
  EXPECT_TRUE(progressShown);
  EXPECT_NE(std::find(question.begin(), question.end(), "Are you sure you want to cancel the operation?"),
            question.end());
  EXPECT_TRUE(exporttest::Listing(dir.path()).empty());
}

TEST_F(InteractiveExport, AFailedUploadKeepsTheFileAndSaysWhere) {
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  exporttest::Media media = exporttest::MakeMedia(dir, 1);
  for (int type : std::initializer_list<int>{kLExportComputerFile, kLExportFacebook}) {
    SCOPED_TRACE(type);
    settings.Type = type;
    LProcessInterfaceVoid process;
    LVideoExportProcessData data(LVideoFile::OpenSource(process, media.video.c_str()), LSoundSource(), settings,
                                 output);
    std::vector<std::string> message;
    if (type == kLExportFacebook) {
      WhenShown("Error", [&](QWidget* alert) { message = TextsAndPress(alert, "OK"); });
    }
    const LProcessResult result = LVideoExport(data, nullptr);
    EXPECT_EQ(mediatest::ProbeStream(path, "v:0", "codec_name"), "h264");
    if (type == kLExportComputerFile) {
      EXPECT_EQ(result, kLProcessCompleted);
      EXPECT_FALSE(data.keepFile);
    } else {
      EXPECT_EQ(result, kLProcessFailed);
      EXPECT_TRUE(data.keepFile);
      EXPECT_STREQ(data.errorText, "Uploading is not available in this build.");
      EXPECT_NE(std::find(message.begin(), message.end(),
                          "Failed to upload your video file. A copy of your movie was saved here: \n" + path),
                message.end());
    }
  }
}

TEST_F(InteractiveExport, DiscTypesAreNotRunHere) {
  for (int type : {kLExportDVDMovieDisc, kLExportDVDDataDisc, kLExportBlurayMovieDisc, kLExportBlurayDataDisc}) {
    settings.Type = type;
    LVideoExportProcessData data(LVideoSource(new EndlessSource), LSoundSource(), settings, output);
    EXPECT_EQ(LVideoExport(data, nullptr), kLProcessFailed);
    EXPECT_STREQ(data.errorText, "Disc exports are not available in this build.");
  }
  EXPECT_TRUE(exporttest::Listing(dir.path()).empty());
}

}  // namespace
