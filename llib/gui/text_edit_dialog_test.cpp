/*
 * Opens the text entry dialog as a caller does and works it with real key and mouse input,
 * checking the result, the caller's buffer and the placing of the controls. LTextEdit blocks until
 * the dialog closes, so each test queues its step with Later first; the step runs in the dialog's
 * loop, finds it as the frontmost modal window and ends it with OK or Cancel. A watchdog closes a
 * dialog that a failed step left open.
 */
#include "llib/gui/text_edit_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QFont>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "llib/gui/test_control_window.h"
#include "llib/unix/file.h"
#include "llib/unix/resources_folder.h"

namespace {

using qmtest::ClickControl;
using qmtest::Later;

constexpr int kPrompt = LTextEditDlg::kPromptId;
constexpr int kField = LTextEditDlg::kFieldId;

LWindow* FrontDialog() { return LWindow::GetThisProperty(LApplication::GetFrontMostModalWindow()); }

std::string Caption(LWindow& window) {
  char caption[260] = {};
  window.GetCaption(caption, sizeof caption);
  return caption;
}

std::string Prompt(LWindow& window) {
  char text[260] = {};
  window.GetStaticText(kPrompt, text, sizeof text);
  return text;
}

// Read through the long string type because a test types 600 bytes, more than the 260-byte buffers
// used for the caption and the prompt.
std::string Field(LWindow& window) {
  LStringLongTemplate<char> text;
  window.GetText(kField, text);
  return text.GetString();
}

// A missing control gives -1 in every field, so a comparison fails instead of reading through
// null.
platform::ui::Rect Frame(LWindow& window, int id) {
  ControlRef control = window.FindControlHandle(id);
  return control != nullptr ? control->GetFrame() : platform::ui::Rect{-1, -1, -1, -1};
}

// A web browser, named by $BROWSER, that notes the one address it is given.
class RecordingBrowser {
public:
  RecordingBrowser() : old_(getenv("BROWSER") != nullptr ? getenv("BROWSER") : "") {
    std::string script = dir_.file("browser");
    // The script writes to a temporary name and then renames it, so a reader polling for "seen"
    // never finds half an address.
    qmtest::WriteFile(script, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + dir_.file("seen.tmp") + "\"\nmv \"" +
                                  dir_.file("seen.tmp") + "\" \"" + dir_.file("seen") + "\"\n");
    chmod(script.c_str(), 0755);
    setenv("BROWSER", script.c_str(), 1);
  }
  ~RecordingBrowser() { setenv("BROWSER", old_.c_str(), 1); }
  // The address, once the browser has run (empty after about 10 s without one).
  std::string Opened() {
    // The browser is a process of its own, so its file is polled for: 1000 tries of 10 ms.
    for (int i = 0; i < 1000 && qmtest::ReadFile(dir_.file("seen")).empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return qmtest::ReadFile(dir_.file("seen"));
  }

private:
  qmtest::TempDir dir_;
  std::string old_;
};

// Adds to the modal checks of its base a parent window, a fixed font and a 30-second watchdog.
class TextEditDialogTest : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    font_ = QApplication::font();
    QApplication::setFont(QFont("DejaVu Sans", 10));
    ASSERT_TRUE(parent_.Open(800, 600));
    watchdog_ = std::make_unique<QTimer>();
    watchdog_->setSingleShot(true);
    // A failed ASSERT in a queued step skips the click that would close the dialog. Cancel then
    // lets LTextEdit return, and the test fails instead of hanging.
    QObject::connect(watchdog_.get(), &QTimer::timeout, [] {
      ADD_FAILURE() << "the dialog did not close";
      if (LWindow* front = FrontDialog()) front->Close(kLCommandCancel);
    });
    watchdog_->start(30000);
  }
  void TearDown() override {
    // The watchdog goes first, so that it cannot fire while the base TearDown runs events. The
    // parent goes before the base counts the modal windows.
    watchdog_.reset();
    parent_.DestroyCommon();
    ModalWindowTest::TearDown();
    // Later tests measure text in the process's own font.
    QApplication::setFont(font_);
  }

  qmtest::RecordingWindow parent_;
  std::unique_ptr<QTimer> watchdog_;
  QFont font_;
};

TEST_F(TextEditDialogTest, ANullPromptShowsTheCaptionWithAColonAndOkTakesTheTypedText) {
  char buffer[260] = "Beach";
  // Set by the step, since a failed ASSERT in there leaves only the lambda; it shows that the step
  // got as far as the dialog.
  bool seen = false;
  Later([&] {
    LWindow* dialog = FrontDialog();
    ASSERT_NE(dialog, nullptr);
    seen = true;
    EXPECT_EQ(Caption(*dialog), "Name");
    EXPECT_EQ(Prompt(*dialog), "Name:");
    EXPECT_EQ(Field(*dialog), "Beach");
    int start = -1, end = -1;
    dialog->GetTextSelection(kField, start, end);
    EXPECT_EQ(start, 0);
    // "Beach" has five characters, so 0 to 5 is the whole text.
    EXPECT_EQ(end, 5) << "the text starts all selected";
    EXPECT_FALSE(dialog->IsControlValid(kLCommandHelp)) << "no help page, no Help button";
    int width = 0, height = 0;
    dialog->GetClientSize(width, height);
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 118);
    EXPECT_EQ(Frame(*dialog, kLCommandOk).y, 82);
    EXPECT_EQ(Frame(*dialog, kLCommandCancel).y, 82);
    // Typing replaces the selection, so the result is "Sunset" and not "BeachSunset".
    QTest::keyClicks(qmtest::ControlWidget(*dialog, kField), "Sunset");
    ClickControl(*dialog, kLCommandOk);
  });
  EXPECT_TRUE(LTextEdit(buffer, "Name", parent_.GetWindowRef(), nullptr, nullptr));
  EXPECT_TRUE(seen);
  EXPECT_STREQ(buffer, "Sunset");
}

TEST_F(TextEditDialogTest, CancelLeavesTheBufferAsItWas) {
  char buffer[260] = "Track 1";
  std::string prompt;
  Later([&] {
    LWindow* dialog = FrontDialog();
    ASSERT_NE(dialog, nullptr);
    prompt = Prompt(*dialog);
    QTest::keyClicks(qmtest::ControlWidget(*dialog, kField), "Voice over");
    EXPECT_EQ(Field(*dialog), "Voice over");
    ClickControl(*dialog, kLCommandCancel);
  });
  EXPECT_FALSE(LTextEdit(buffer, "Rename Track", parent_.GetWindowRef(), "New name of the track:"));
  EXPECT_STREQ(buffer, "Track 1");
  EXPECT_EQ(prompt, "New name of the track:");
  // No step is queued here: the call must return at once, without a loop to wait in.
  EXPECT_FALSE(LTextEdit(nullptr, "Rename Track", parent_.GetWindowRef())) << "no buffer, no dialog";
}

TEST_F(TextEditDialogTest, TheLayoutPlacesItsControlsFromTheGivenCorner) {
  struct Placed {
    int id;
    platform::ui::Rect frame;
  };
  // A plain dialog made without a layout function, so that the static Layout can be called by hand
  // with a corner of its own.
  LDialog dialog;
  ASSERT_TRUE(dialog.CreateFromLXA(LDialog::OpenGenData{600, 200, "Layout", false, nullptr}));
  LTextEditDlg::Layout(dialog, 7, 5, true);
  // Offsets from the corner (7, 5): the prompt is at 7 + 18 = 25 and 5 + 14 = 19, OK at 7 + 422 =
  // 429 and 5 + 82 = 87.
  for (Placed p : {Placed{kPrompt, {25, 19, 504, 18}}, Placed{kField, {25, 45, 504, 18}},
                   Placed{kLCommandOk, {429, 87, 100, 20}}, Placed{kLCommandCancel, {315, 87, 100, 20}}}) {
    platform::ui::Rect frame = Frame(dialog, p.id);
    EXPECT_EQ(frame.x, p.frame.x) << p.id;
    EXPECT_EQ(frame.y, p.frame.y) << p.id;
    EXPECT_EQ(frame.width, p.frame.width) << p.id;
    EXPECT_EQ(frame.height, p.frame.height) << p.id;
  }
  platform::ui::Rect line = Frame(dialog, LTextEditDlg::kLineId);
  EXPECT_EQ(line.x, 25);
  EXPECT_EQ(line.y, 77);
  EXPECT_EQ(line.width, 504);
  char prompt[260] = {};
  dialog.GetStaticText(kPrompt, prompt, sizeof prompt);
  EXPECT_STREQ(prompt, "Put your text here:");
  dialog.DestroyCommon();

  LDialog bare;
  ASSERT_TRUE(bare.CreateFromLXA(LDialog::OpenGenData{600, 200, "Layout", false, nullptr}));
  LTextEditDlg::Layout(bare, 0, 0, false);
  EXPECT_TRUE(bare.IsControlValid(kField));
  EXPECT_FALSE(bare.IsControlValid(kLCommandOk));
  EXPECT_FALSE(bare.IsControlValid(kLCommandCancel));
  bare.DestroyCommon();
}

TEST_F(TextEditDialogTest, AHelpPageBringsTheHelpButtonWhichOpensThatPage) {
  // A help folder of its own that holds the page.
  qmtest::TempDir resources;
  ASSERT_TRUE(LFile::CreateFolderTree(resources.file("help").c_str()));
  ASSERT_TRUE(qmtest::WriteFile(resources.file("help/rename_clip.html"), "<html></html>"));
  LGuiSetResourcesFolder(resources.path().c_str());
  // Must exist before the Help button is clicked, as its constructor is what points $BROWSER at
  // the script.
  RecordingBrowser browser;
  char buffer[260] = "Clip 3";
  Later([&] {
    LWindow* dialog = FrontDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsControlValid(kLCommandHelp));
    platform::ui::Rect help = Frame(*dialog, kLCommandHelp);
    EXPECT_EQ(help.x, 16);
    EXPECT_EQ(help.y, 82);
    ClickControl(*dialog, kLCommandHelp);
    // Help leaves the dialog open, so the step still has to cancel it.
    ClickControl(*dialog, kLCommandCancel);
  });
  EXPECT_FALSE(LTextEdit(buffer, "Rename Clip", parent_.GetWindowRef(), nullptr, "rename_clip"));
  std::string opened = browser.Opened();
  // The folder is a setting outside this test, so it is put back once the address has come.
  LGuiSetResourcesFolder(nullptr);
  // Only the end of the path is compared, as the folder before it is a temporary one.
  EXPECT_NE(opened.find("/help/rename_clip.html"), std::string::npos) << opened;
  EXPECT_STREQ(buffer, "Clip 3");
}

TEST_F(TextEditDialogTest, ALongTypedTextIsCutAtACharacterBoundary) {
  char buffer[260] = "x";
  Later([&] {
    LWindow* dialog = FrontDialog();
    ASSERT_NE(dialog, nullptr);
    QWidget* field = qmtest::ControlWidget(*dialog, kField);
    ASSERT_NE(field, nullptr);
    for (int i = 0; i < 300; ++i) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Eacute, QString(QChar(0xE9)), Qt::NoModifier);
    // Each of the 300 characters takes two bytes in UTF-8, and the field itself cuts nothing.
    EXPECT_EQ(Field(*dialog).size(), 600u);
    ClickControl(*dialog, kLCommandOk);
  });
  EXPECT_TRUE(LTextEdit(buffer, "Title", parent_.GetWindowRef()));
  std::string expected;
  // 129 characters are 258 bytes. The one byte left below the limit of 259 cannot hold another, so
  // it stays unused.
  for (int i = 0; i < 129; ++i) expected += "\xC3\xA9";
  EXPECT_EQ(std::string(buffer), expected) << "259 bytes would split the 130th character";
}

}  // namespace
