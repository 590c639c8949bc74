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
#include "export/upload_test_support.h"
#include "llib/net/facebook_auth.h"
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
  // The format is set here, before any read, because ReadFrame takes the image format from it.
  EndlessSource() { format = exporttest::Format(); }
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned) override {
    process.ProcessWait(5);
    frame.SetFrame(format.imageFormat, next_);
    // Fills 240 rows of the image, so the frames of exporttest::Format must have at least that
    // many rows; a change of their height has to be followed here.
    memset(frame.image.GetData(), 120, frame.image.GetRowStride() * 240);
    // Frame times step by 40: 0, 40, 80 and so on. After Seek(1000) the next frames carry 1000 and
    // 1040, since Seek sets the same counter.
    next_ += 40;
    return true;
  }
  bool Seek(int target) override {
    next_ = target;
    return true;
  }
  // The end never comes, so a render of this source cannot complete. A test that uses it must
  // cancel the export or expect it to fail before the first frame.
  bool IsEnd() override { return false; }

private:
  int next_ = 0;
};

// Common ground of the export tests: a temporary folder, one output path in it and settings that a
// test adjusts before it builds its LVideoExportProcessData. The default is a plain export to a
// computer file.
class InteractiveExport : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    qmtest::ModalWindowTest::SetUp();
    output.SetType(kLOutputTypeMKV);
    settings.Type = kLExportComputerFile;
    snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s", path.c_str());
    // Both destinations name the same file, so a test can switch settings.Type between a computer
    // file and an upload and still look for the result at path.
    snprintf(settings.Upload.FilePath, sizeof settings.Upload.FilePath, "%s", path.c_str());
  }
  qmtest::TempDir dir;
  // Initialised from dir, so it must stay declared after it: members are built in the order of
  // their declaration.
  const std::string path = dir.file("movie.mkv");
  LVideoExportSettings settings;
  LVideoOutputSettings output;
};

// The windows are answered by handlers registered before LVideoExport is called, as that call
// gives control back only with the export's result. The handlers write into locals by reference,
// which therefore have to outlive the call.
TEST_F(InteractiveExport, CancelAsksFirstAndLeavesNoFile) {
  LVideoExportProcessData data(LVideoSource(new EndlessSource), LSoundSource(), settings, output);
  bool progressShown = false;
  std::vector<std::string> question;
  WhenShown("Creating your movie...", [&](QWidget* progress) {
    progressShown = true;
    // The answer to the question is set up before Cancel is pressed, so that it is already waiting
    // whenever the question appears.
    WhenShown("Confirm Cancel", [&](QWidget* alert) { question = TextsAndPress(alert, "Abort Anyway"); });
    TextsAndPress(progress, "Cancel");
  });
  EXPECT_EQ(LVideoExport(data, nullptr), kLProcessStopped);
  EXPECT_TRUE(progressShown);
  EXPECT_NE(std::find(question.begin(), question.end(), "Are you sure you want to cancel the operation?"),
            question.end());
  // The test puts nothing into the folder itself, so it must be empty, not merely lack movie.mkv.
  EXPECT_TRUE(exporttest::Listing(dir.path()).empty());
}

TEST_F(InteractiveExport, AFailedUploadKeepsTheFileAndSaysWhere) {
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  exporttest::Media media = exporttest::MakeMedia(dir, 1);
  // The computer export goes first as the plain case. Its movie.mkv is still at path when the
  // Flickr pass begins.
  for (int type : std::initializer_list<int>{kLExportComputerFile, kLExportFlickr}) {
    SCOPED_TRACE(type);
    settings.Type = type;
    LProcessInterfaceVoid process;
    LVideoExportProcessData data(LVideoFile::OpenSource(process, media.video.c_str()), LSoundSource(), settings,
                                 output);
    std::vector<std::string> message;
    if (type == kLExportFlickr) {
      WhenShown("Error", [&](QWidget* question) {
        TextsAndPress(question, "Cancel");
        // Both windows are titled "Error". Passing the first one as the window to skip keeps this
        // handler from taking the question, which may still be open, for the message that follows
        // it.
        WhenShown("Error", [&](QWidget* alert) { message = TextsAndPress(alert, "OK"); }, question);
      });
    }
    const LProcessResult result = LVideoExport(data, nullptr);
    EXPECT_EQ(mediatest::ProbeStream(path, "v:0", "codec_name"), "h264");
    if (type == kLExportComputerFile) {
      EXPECT_EQ(result, kLProcessCompleted);
      // The flag is false although the file was just probed at path: it marks a copy kept because
      // an upload did not complete, not the mere presence of a file.
      EXPECT_FALSE(data.keepFile);
    } else {
      EXPECT_EQ(result, kLProcessFailed);
      EXPECT_TRUE(data.keepFile);
      EXPECT_STREQ(data.errorText, "Uploading to Flickr needs its Key: enter it under Preferences > Uploads.");
      EXPECT_NE(std::find(message.begin(), message.end(),
                          "Failed to upload your video file. A copy of your movie was saved here: \n" + path),
                message.end());
    }
  }
}

// Data discs run their own job, which looks at the image's folder before any render.
TEST_F(InteractiveExport, DataDiscsRunTheirOwnJob) {
  // The folder "missing" is never created, which is what makes the image impossible to write.
  const std::string image = dir.file("missing") + "/disc.iso";
  for (int type : {kLExportDVDDataDisc, kLExportBlurayDataDisc}) {
    settings.Type = type;
    settings.Disc.IDDrive = 255;
    snprintf(settings.Disc.ImagePath, sizeof settings.Disc.ImagePath, "%s", image.c_str());
    // With a source that never ends, a job that rendered before checking the folder would hang
    // here instead of failing.
    LVideoExportProcessData data(LVideoSource(new EndlessSource), LSoundSource(), settings, output);
    EXPECT_EQ(LVideoExport(data, nullptr), kLProcessFailed);
    EXPECT_EQ(std::string(data.errorText), "The image file cannot be written:\n" + image);
  }
  // Also shows that the job did not create the "missing" folder on its way to the error.
  EXPECT_TRUE(exporttest::Listing(dir.path()).empty());
}

}  // namespace

namespace {

// By the sha256sum program.
std::string Sha256OfFile(const std::string& file) {
  // The path stands between single quotes for the shell, so spaces are fine but the path itself
  // must not contain a single quote.
  std::FILE* pipe = popen(("sha256sum '" + file + "'").c_str(), "r");
  if (!pipe) return "";
  char hex[65] = {};
  // sha256sum prints the 64 hex digits first and the file name after them, so the first 64
  // characters are the whole digest. For a file it cannot read it prints no digest, fewer
  // characters arrive and the result is empty.
  const size_t n = std::fread(hex, 1, 64, pipe);
  pclose(pipe);
  return n == 64 ? std::string(hex) : "";
}

// The uploads against the loopback fake of the services.
class UploadingExport : public InteractiveExport {
protected:
  void SetUp() override {
    // The base goes first: it fills in the paths and a default Type, which is overridden below.
    InteractiveExport::SetUp();
    ASSERT_TRUE(services.Start());
    fakeData = services.data();
    ASSERT_TRUE(LNetTokenSet(kLYouTubeAuthCache, kLTokenAccessKey, "upload-token"));
    ASSERT_TRUE(LNetTokenSet(kLFacebookAuthCache, kLTokenAccessKey, "upload-token"));
    services.Switch("keep_body", true);
    settings.Type = kLExportYouTube;
    // Asks for the file to be deleted after the upload, so that the tests can tell a completed
    // upload (no file at path) from one that ended early (file kept).
    settings.Upload.DeleteFile = true;
    snprintf(settings.Upload.Youtube.Title, sizeof settings.Upload.Youtube.Title, "%s", "Test movie");
    snprintf(settings.Upload.Facebook.Title, sizeof settings.Upload.Facebook.Title, "%s", "Test movie");
  }
  void TearDown() override {
    // The tokens are not members of the fixture and would outlive it. Googletest calls TearDown
    // even when an assertion in SetUp failed, so they are removed then too.
    LNetTokenDeleteSection(kLYouTubeAuthCache);
    LNetTokenDeleteSection(kLFacebookAuthCache);
    InteractiveExport::TearDown();
  }

  // The windows that come, in order: each is answered with its button once its texts are
  // taken, after the step's own action (a switch of the fake) ran.
  struct Step {
    QString title;
    QString button;
    std::function<void()> before;
  };
  // Handles one window and then registers itself for the rest, so the steps must be listed in the
  // order the windows appear. The texts of all windows are gathered in one list, which is held by
  // reference and must outlive the export.
  void Answer(std::vector<Step> steps, std::vector<std::string>& texts, QWidget* skip = nullptr) {
    if (steps.empty()) return;
    WhenShown(
        steps.front().title,
        [this, steps, &texts](QWidget* window) mutable {
          // Copied out before the erase, which would leave a reference to the front element
          // pointing at the wrong step or at none.
          Step step = steps.front();
          steps.erase(steps.begin());
          // Runs before the button is pressed, so a switch of the fake is already in force for
          // whatever the press sets off, such as a retry.
          if (step.before) step.before();
          for (const std::string& text : TextsAndPress(window, step.button)) texts.push_back(text);
          // The window just answered is skipped, so two steps with the same title, such as "Error"
          // and then "Error", match two different windows.
          Answer(steps, texts, window);
        },
        skip);
  }

  uploadtest::ServicesFake services;
  std::string fakeData;
};

TEST_F(UploadingExport, AYouTubeExportIsRenderedUploadedAndDeletedOrKeptWhenTheServerFails) {
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  exporttest::Media media = exporttest::MakeMedia(dir, 1);
  for (bool serverFails : {false, true}) {
    SCOPED_TRACE(serverFails);
    // Without this the second pass could find the body received in the first.
    std::remove((fakeData + "/received").c_str());
    if (serverFails) {
      services.Switch("fail_500", true);
    }
    LProcessInterfaceVoid process;
    LVideoExportProcessData data(LVideoFile::OpenSource(process, media.video.c_str()), LSoundSource(), settings,
                                 output);
    std::vector<std::string> message;
    if (serverFails) {
      // Cancel on the first window declines another try; the second window then tells where the
      // copy is.
      Answer({{"Error", "Cancel", nullptr}, {"Error", "OK", nullptr}}, message);
    }
    const LProcessResult result = LVideoExport(data, nullptr);
    const std::string received = fakeData + "/received";
    if (!serverFails) {
      EXPECT_EQ(result, kLProcessCompleted) << data.errorText;
      EXPECT_NE(access(path.c_str(), F_OK), 0) << "the uploaded file is deleted";
      EXPECT_EQ(mediatest::ProbeStream(received, "v:0", "codec_name"), "h264");
      const std::string log = qmtest::ReadFile(fakeData + "/uploads");
      // The local file is deleted by now, so the digest in the fake's log is compared with that of
      // the body it stored.
      EXPECT_NE(log.find("\"sha256\": \"" + Sha256OfFile(received) + "\""), std::string::npos) << log;
      EXPECT_NE(log.find("\"title\": \"Test movie\""), std::string::npos) << log;
    } else {
      EXPECT_EQ(result, kLProcessFailed);
      EXPECT_TRUE(data.keepFile);
      // The first pass ended with no file at path, so this one was rendered by the failing pass.
      EXPECT_EQ(mediatest::ProbeStream(path, "v:0", "codec_name"), "h264");
      EXPECT_NE(std::string(data.errorText).find("failed (500)"), std::string::npos) << data.errorText;
      EXPECT_NE(std::find(message.begin(), message.end(),
                          "Failed to upload your video file. A copy of your movie was saved here: \n" + path),
                message.end());
    }
  }
}

}  // namespace

namespace {

// Compares whole texts, so a message that only contains the wanted words does not count.
bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(UploadingExport, AFailedUploadIsTriedAgainOnRetry) {
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  exporttest::Media media = exporttest::MakeMedia(dir, 1);
  services.Switch("fail_500", true);
  LProcessInterfaceVoid process;
  LVideoExportProcessData data(LVideoFile::OpenSource(process, media.video.c_str()), LSoundSource(), settings, output);
  std::vector<std::string> texts;
  // The server recovers just before Retry is pressed, so the second try succeeds. Only one window
  // is answered: a further error would find no handler.
  Answer({{"Error", "Retry", [this] { services.Switch("fail_500", false); }}}, texts);
  EXPECT_EQ(LVideoExport(data, nullptr), kLProcessCompleted) << data.errorText;
  EXPECT_TRUE(Has(texts, "Failed to upload."));
  EXPECT_FALSE(data.keepFile);
  EXPECT_NE(access(path.c_str(), F_OK), 0);
  EXPECT_EQ(mediatest::ProbeStream(fakeData + "/received", "v:0", "codec_name"), "h264");
}

TEST_F(UploadingExport, ARefusedFacebookSignInIsRenewedOnceOrTheUploadEnds) {
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  exporttest::Media media = exporttest::MakeMedia(dir, 1);
  settings.Type = kLExportFacebook;
  const std::string question =
      "Uploading to Facebook failed. Please try reauthorizing this application to access your Facebook account.";
  const std::string saved = "Uploading canceled. A copy of your movie was saved here: \n" + path;
  struct Case {
    const char* name;
    bool signInFails;
    std::vector<Step> steps;
    LProcessResult result;
    std::vector<std::string> shown, notShown;
  };
  // Lets the fake accept uploads again before Reauthorize is pressed, so the try after the sign-in
  // is not refused.
  auto signInWorks = [this] { services.Switch("fail_401", false); };
  // Both stopped cases keep the file, but only the declined sign-in announces it; cancelling the
  // first question ends the export without the saved-copy message.
  const Case cases[] = {
      {"signed in again",
       false,
       {{"Error", "Reauthorize", signInWorks}, {"Success", "OK", nullptr}},
       kLProcessCompleted,
       {question, "Reauthorized successfully."},
       {saved}},
      {"sign-in declined",
       true,
       {{"Error", "Reauthorize", nullptr}, {"Uploading", "Do not authorize", nullptr}, {"Upload Canceled", "OK", nullptr}},
       kLProcessStopped,
       {question, saved},
       {"Reauthorized successfully."}},
      {"question cancelled", false, {{"Error", "Cancel", nullptr}}, kLProcessStopped, {question}, {saved}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the same token and switches, whatever the one before left: the first
    // turns fail_401 off, and the second turns wrong_state on, which must not reach the third.
    ASSERT_TRUE(LNetTokenSet(kLFacebookAuthCache, kLTokenAccessKey, "upload-token"));
    services.Switch("fail_401", true);
    services.Switch("wrong_state", c.signInFails);
    LProcessInterfaceVoid process;
    LVideoExportProcessData data(LVideoFile::OpenSource(process, media.video.c_str()), LSoundSource(), settings,
                                 output);
    std::vector<std::string> texts;
    Answer(c.steps, texts);
    EXPECT_EQ(LVideoExport(data, nullptr), c.result) << data.errorText;
    // Lets queued window events finish while texts, which the handlers write to, is still alive
    // and before it is checked.
    platform::ui::test::RunPendingEvents();
    for (const std::string& text : c.shown) EXPECT_TRUE(Has(texts, text)) << text;
    for (const std::string& text : c.notShown) EXPECT_FALSE(Has(texts, text)) << text;
    EXPECT_EQ(data.keepFile, c.result != kLProcessCompleted);
    // The file must be there exactly when the upload did not complete: gone after the first case,
    // present after the two stopped ones.
    EXPECT_EQ(access(path.c_str(), F_OK) == 0, c.result != kLProcessCompleted);
    if (c.result == kLProcessCompleted) {
      const std::string log = services.Noted("uploads");
      EXPECT_NE(log.find("\"step\": \"done\""), std::string::npos) << log;
    }
  }
}

}  // namespace
