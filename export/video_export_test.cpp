// The interactive export offscreen: the render under "Creating your movie...", the
// question before a cancel, and the saved-copy message of an upload that fails.
#include "export/video_export.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "export/export_test_support.h"
#include "export/export_test_windows.h"
#include "llib/gui/test_control_window.h"
#include "llib/net/account_tokens.h"
#include "llib/net/https_fake.h"
#include "llib/net/loopback_only.h"
#include "llib/sys/settings_store.h"

// After the library's headers: Qt defines words they use.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

namespace {

using exporttest::TextsAndPress;
using exporttest::WhenShown;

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
  for (int type : std::initializer_list<int>{kLExportComputerFile, kLExportFlickr}) {
    SCOPED_TRACE(type);
    settings.Type = type;
    LProcessInterfaceVoid process;
    LVideoExportProcessData data(LVideoFile::OpenSource(process, media.video.c_str()), LSoundSource(), settings,
                                 output);
    std::vector<std::string> message;
    if (type == kLExportFlickr) {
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
      EXPECT_STREQ(data.errorText, "Uploading to Flickr is not set up in this build.");
      EXPECT_NE(std::find(message.begin(), message.end(),
                          "Failed to upload your video file. A copy of your movie was saved here: \n" + path),
                message.end());
    }
  }
}

TEST_F(InteractiveExport, DataDiscTypesAreNotRunHere) {
  for (int type : {kLExportDVDDataDisc, kLExportBlurayDataDisc}) {
    settings.Type = type;
    LVideoExportProcessData data(LVideoSource(new EndlessSource), LSoundSource(), settings, output);
    EXPECT_EQ(LVideoExport(data, nullptr), kLProcessFailed);
    EXPECT_STREQ(data.errorText, "Disc exports are not available in this build.");
  }
  EXPECT_TRUE(exporttest::Listing(dir.path()).empty());
}

}  // namespace

namespace {

// By the sha256sum program.
std::string Sha256OfFile(const std::string& file) {
  std::FILE* pipe = popen(("sha256sum '" + file + "'").c_str(), "r");
  if (!pipe) return "";
  char hex[65] = {};
  const size_t n = std::fread(hex, 1, 64, pipe);
  pclose(pipe);
  return n == 64 ? std::string(hex) : "";
}

// The YouTube upload against the loopback fake of the service.
class UploadingExport : public InteractiveExport {
protected:
  void SetUp() override {
    InteractiveExport::SetUp();
    ASSERT_TRUE(qmtest::RequireTool("openssl"));
    LNetSetLoopbackOnly(true);
    ASSERT_TRUE(lnettest::MakeCertificates(certificates.path()));
    fakeData = dir.file("fake");
    ASSERT_EQ(mkdir(fakeData.c_str(), 0700), 0);
    fake = std::make_unique<lnettest::HttpsFake>(certificates.path(), "good", fakeData);
    ASSERT_NE(fake->port(), 0u);
    setenv("SSL_CERT_FILE", (certificates.path() + "/ca.pem").c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir.file("no-bus")).c_str(), 1);
    LUserSettingSetString("WebService_YouTube", "UploadURL", fake->Url("").c_str());
    LUserSettingSetString("WebService_YouTube", "ClientID", "test-client");
    ASSERT_TRUE(LNetTokenSet(kLYouTubeAuthCache, kLTokenAccessKey, "upload-token"));
    ASSERT_TRUE(qmtest::WriteFile(fakeData + "/keep_body", ""));
    settings.Type = kLExportYouTube;
    settings.Upload.DeleteFile = true;
    snprintf(settings.Upload.Youtube.Title, sizeof settings.Upload.Youtube.Title, "%s", "Test movie");
  }
  void TearDown() override {
    fake.reset();
    LNetTokenDeleteSection(kLYouTubeAuthCache);
    unsetenv("SSL_CERT_FILE");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    LNetSetLoopbackOnly(false);
    InteractiveExport::TearDown();
  }
  qmtest::TempDir certificates;
  std::string fakeData;
  std::unique_ptr<lnettest::HttpsFake> fake;
};

TEST_F(UploadingExport, AYouTubeExportIsRenderedUploadedAndDeletedOrKeptWhenTheServerFails) {
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  exporttest::Media media = exporttest::MakeMedia(dir, 1);
  for (bool serverFails : {false, true}) {
    SCOPED_TRACE(serverFails);
    std::remove((fakeData + "/received").c_str());
    if (serverFails) {
      ASSERT_TRUE(qmtest::WriteFile(fakeData + "/fail_500", ""));
    }
    LProcessInterfaceVoid process;
    LVideoExportProcessData data(LVideoFile::OpenSource(process, media.video.c_str()), LSoundSource(), settings,
                                 output);
    std::vector<std::string> message;
    if (serverFails) {
      WhenShown("Error", [&](QWidget* alert) { message = TextsAndPress(alert, "OK"); });
    }
    const LProcessResult result = LVideoExport(data, nullptr);
    const std::string received = fakeData + "/received";
    if (!serverFails) {
      EXPECT_EQ(result, kLProcessCompleted) << data.errorText;
      EXPECT_NE(access(path.c_str(), F_OK), 0) << "the uploaded file is deleted";
      EXPECT_EQ(mediatest::ProbeStream(received, "v:0", "codec_name"), "h264");
      const std::string log = qmtest::ReadFile(fakeData + "/uploads");
      EXPECT_NE(log.find("\"sha256\": \"" + Sha256OfFile(received) + "\""), std::string::npos) << log;
      EXPECT_NE(log.find("\"title\": \"Test movie\""), std::string::npos) << log;
    } else {
      EXPECT_EQ(result, kLProcessFailed);
      EXPECT_TRUE(data.keepFile);
      EXPECT_EQ(mediatest::ProbeStream(path, "v:0", "codec_name"), "h264");
      EXPECT_NE(std::string(data.errorText).find("failed (500)"), std::string::npos) << data.errorText;
      EXPECT_NE(std::find(message.begin(), message.end(),
                          "Failed to upload your video file. A copy of your movie was saved here: \n" + path),
                message.end());
    }
  }
}

}  // namespace
