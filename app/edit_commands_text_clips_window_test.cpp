// A title made as a user makes it, in the real main window with its own engine: Add Text
// opens the new title's text entry pop-up, where "Hello", Return, "Qumara" is typed, sized
// to 72 points and coloured yellow through the real tool with Qt's own mouse and key events,
// and a click outside closes it as one undo step; the text box opens it again. The title must
// then be in the clip, in both previews, in the saved project (read back by unrtf) and, after
// the project is opened again, in an exported MP4, whose frame tesseract reads.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/main_dialog_engine_over.h"
#include "export/video_export_settings.h"
#include "llib/gen/formatted_text.h"
#include "llib/gui/rtf_codec.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "project/clip_text.h"
#include "project/project.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"
#include "ui/clip_control_panel.h"
#include "ui/clip_preview.h"
#include "ui/text_tool_window.h"
#include "app/timeline_window_test_support.h"

// Last: Qt's keyword macros would clash with names of the headers above.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QColorDialog>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

namespace ui = platform::ui;

// The window as the program has it, with nobody to answer its questions: the export wizard
// writes to the test's file, and what it would ask or tell after an export is passed.
class Window : public qmtest::TimelineWindow<Window> {
public:
  using MainDialog::GetClipPreviewPane;
  using MainDialog::GetSequencePreviewPane;
  using MainDialog::OpenInClipPreview;
  using MainDialog::SequencePreviewSetPosition;
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override { return std::make_unique<QMMainDialogEngineOver>(*this); }
  bool RunExportWizard(LVideoExportSettings& settings, int) override {
    std::snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s", exportPath.c_str());
    std::snprintf(settings.Computer.Preset, sizeof settings.Computer.Preset, "%s", "Widescreen TV");
    return true;
  }
  int AskExportQuestion(const char*, const char*, const char*, const char*, const char*) override { return 1; }
  int AskExportQuestionWithBox(const char*, const char*, const char*, bool&, const char*, const char*) override {
    return 1;
  }
  void TellExport(const char* message, const char*, bool error) override {
    if (error) told.push_back(message);
  }
  bool AskExportDone(const char*) override { return false; }
  void ShowExportTip(const char*) override {}
  void RevealExport(const char*) override {}
  std::string exportPath;
  std::vector<std::string> told;
};

using TextClipOnScreen = qmtest::TimelineWindowTest;

// The top-level window of that size that is shown, or null.
QWidget* ShownWindowOfSize(int width, int height) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->width() == width && top->height() == height) return top;
  return nullptr;
}

void Click(QWidget* widget, QPoint at) {
  QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
  ui::test::RunPendingEvents();
}

// Keys go where the desktop sends them: to the widget with the keyboard focus.
void Type(const QString& text) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr) << "nothing has the keyboard focus";
  QTest::keyClicks(focus, text);
  ui::test::RunPendingEvents();
}

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr) << "nothing has the keyboard focus";
  QTest::keyClick(focus, key, modifiers);
  ui::test::RunPendingEvents();
}

// The clip preview's text box, clicked as the user clicks it.
void ClickTextBox(QMClipPreview& pane) {
  QWidget* box = qmtest::ControlWidget(pane.GetControlPanel(), QMClipControlPanel::kTextBox);
  ASSERT_NE(box, nullptr);
  auto* area = qobject_cast<QAbstractScrollArea*>(box);
  QWidget* target = area != nullptr ? area->viewport() : box;
  Click(target, target->rect().center());
}

// Pixels of the title's yellow in a picture.
int YellowPixels(const QImage& picture) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      if (qRed(row[x]) > 200 && qGreen(row[x]) > 200 && qBlue(row[x]) < qRed(row[x]) - 100) ++count;
  }
  return count;
}

// The pane's picture as it is painted.
QImage Picture(QMClipPreview& pane) {
  QWidget* picture = qmtest::ControlWidget(pane, QMClipPreview::kMainPicture);
  return picture != nullptr ? picture->grab().toImage() : QImage();
}

// Letters and digits only, in lower case: what OCR and the title must agree on.
std::string Letters(const std::string& text) {
  std::string kept;
  for (char c : text)
    if (std::isalnum(static_cast<unsigned char>(c))) kept += char(std::tolower(static_cast<unsigned char>(c)));
  return kept;
}

const QMClipText* TheTitle(QMProject& project) {
  for (const QMClip& clip : project.GetCurrentData()->clips)
    if (clip.GetType() == kQMClipText) return static_cast<const QMClipText*>(&clip);
  return nullptr;
}

// The value of a key of the project file's text clip record, URI-decoded.
std::string TitleRecordValue(const std::string& file, const std::string& key) {
  size_t at = file.find("&type=4&");
  if (at == std::string::npos) return "";
  const size_t end = file.find('\n', at);
  const std::string record = file.substr(at, end - at);
  const size_t start = record.find("&" + key + "=");
  if (start == std::string::npos) return "";
  const size_t from = start + key.size() + 2;
  const std::vector<std::string> decoded = qmtest::PythonLines(
      "import sys, urllib.parse\nprint(urllib.parse.unquote(sys.stdin.read()).replace(\"\\n\", \" \"))",
      record.substr(from, record.find('&', from) - from));
  return decoded.empty() ? "" : decoded[0];
}

TEST_F(TextClipOnScreen, ATitleTypedInThePopupReachesTheClipThePreviewsTheFileAndTheExport) {
  for (const char* tool : {"ffmpeg", "tesseract", "unrtf", "convert"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  qmtest::TempDir dir;
  const std::string clip = dir.file("backdrop.mp4"), project = dir.file("title.qmj"), out = dir.file("title.mp4");
  const qmtest::ToolResult made = qmtest::RunTool(
      {"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", "color=c=0x182848:size=640x360:rate=25", "-f",
       "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t", "3", "-c:v", "libx264", "-pix_fmt", "yuv420p",
       "-c:a", "aac", "-y", clip});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  // What the program's start installs: the RTF form of titles.
  LInstallRTFCodec();
  struct Uninstall {
    ~Uninstall() {
      LSetFormattedTextRTFCodec(nullptr);
      LSetFormattedTextFontNameHook(nullptr);
    }
  } uninstall;
  LUserSettingDeleteSection("TextClipSettings");
  LUserSettingSet<int>("Settings", "PreviewWidth", 640);
  LUserSettingSet<int>("Settings", "PreviewHeight", 360);

  Window w;
  w.exportPath = out;
  struct Seen {
    bool placed = false, shownAfterAdd = false, openedByItself = false, areaFocused = false;
    bool openAfterReturn = false, closed = false, mainActive = false, boxEnabled = false, reopened = false;
    bool closedByEscape = false, saved = false, opened = false, exported = false;
    std::string sizeField, text, file, undoName;
    int size = 0, steps = 0, stepsUnchanged = -1, clipYellow = 0, sequenceYellow = 0;
    LGuiColorRef colour;
  } seen;
  w.beforeLoop = [&](Window& window) {
    qmtest::Later([&] {
      qmtest::WaitUntilLaunched(window);
      QMProject& p = *window.GetData().GetProject();
      window.AddFiles({clip});
      QMSequence& sequence = *p.GetSequence();
      for (const QMClip& one : p.GetCurrentData()->clips)
        if (one.GetType() == kQMClipVideo || one.GetType() == kQMClipSound)
          sequence.AddClipToTrack(
              one, sequence.GetTrackAtIndex(0, one.GetType() == kQMClipSound ? kQMTrackAudio : kQMTrackVideo, true),
              0);
      sequence.UpdateDuration(true);
      qmtest::ShowTimeline(window, 3000);
      seen.placed = sequence.GetDuration(true) > 0;
      QMClipPreview* pane = window.GetClipPreviewPane();
      if (!seen.placed || pane == nullptr) return static_cast<LWindow&>(window).Close(kLCommandCancel);

      // Clip > Add Text...: a title over the clip, shown in the clip preview, whose pop-up
      // opens by itself for the title to be typed.
      window.Command(1200, 0);
      auto popupOpen = [&] { return pane->GetControlPanel().IsTextPopupWindowOpen(); };
      seen.shownAfterAdd = ui::test::RunMainLoopUntil(
          [&] { return pane->GetControlPanel().GetActiveTextClip() != nullptr; }, 3000);
      const QMClipText* title = TheTitle(*window.GetData().GetProject());
      if (title == nullptr) return static_cast<LWindow&>(window).Close(kLCommandCancel);
      if (!seen.shownAfterAdd) window.OpenInClipPreview(title->handle);
      seen.openedByItself = ui::test::RunMainLoopUntil(popupOpen, 2000);
      if (!seen.openedByItself) ClickTextBox(*pane);
      // The tool, looked up afresh each time: it goes with the pop-up.
      auto toolWindow = [] { return ShownWindowOfSize(QMTextToolWindow::kWidth, QMTextToolWindow::kHeight); };
      ui::test::RunMainLoopUntil([&] { return toolWindow() != nullptr; }, 3000);
      QWidget* tool = toolWindow();
      if (!popupOpen() || tool == nullptr) return static_cast<LWindow&>(window).Close(kLCommandCancel);
      QWidget* main = ui::NativeWidget(window.GetWindowRef());
      auto* focus = qobject_cast<QTextEdit*>(QApplication::focusWidget());
      seen.areaFocused = focus != nullptr && focus->window() != tool && focus->window() != main;
      if (!seen.areaFocused) {
        // Where the user would click to type: the pop-up's text.
        for (QWidget* top : QApplication::topLevelWidgets())
          if (auto* area = top->findChild<QTextEdit*>(); top->isVisible() && top != tool && top != main && area)
            Click(area->viewport(), QPoint(5, 5));
      }
      ui::test::RunPendingEvents();  // as a user's keys come after the pop-up is up
      Type("Hello");
      Key(Qt::Key_Return);  // at 72 points the words take a line each
      Type("Qumara");
      seen.openAfterReturn = popupOpen() && (tool = toolWindow()) != nullptr;
      if (!seen.openAfterReturn) return static_cast<LWindow&>(window).Close(kLCommandCancel);
      Key(Qt::Key_A, Qt::ControlModifier);  // all of it, for the size and the colour

      // 72 typed over the size the field holds.
      auto* size = qobject_cast<QLineEdit*>(tool->childAt(128 + 20, 47 + 9));
      if (size == nullptr) return static_cast<LWindow&>(window).Close(kLCommandCancel);
      Click(size, size->rect().center());
      Key(Qt::Key_A, Qt::ControlModifier);
      Type("72");
      seen.sizeField = size->text().toStdString();
      Key(Qt::Key_Return);
      if (!popupOpen() || (tool = toolWindow()) == nullptr) return static_cast<LWindow&>(window).Close(kLCommandCancel);

      // Yellow from the colour picker that the text colour swatch opens.
      bool picked = false;
      auto* answer = new QTimer;
      answer->setInterval(20);
      QObject::connect(answer, &QTimer::timeout, [answer, &picked] {
        auto* picker = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (picker == nullptr) return;
        answer->stop();
        answer->deleteLater();
        picker->setCurrentColor(QColor(255, 255, 0));
        picker->accept();
        picked = true;
      });
      answer->start();
      const QPoint swatch(268 + 16, 46 + 15);
      if (QWidget* under = tool->childAt(swatch)) Click(under, under->mapFrom(tool, swatch));
      ui::test::RunMainLoopUntil([&] { return picked; }, 5000);
      ui::test::RunPendingEvents();

      // A click outside closes it as one edit, and the keys are the main window's again.
      const uint32_t steps = window.GetData().GetProject()->GetUndoRedoCount();
      Click(main, QPoint(20, main->height() - 20));
      seen.closed = ui::test::RunMainLoopUntil([&] { return !popupOpen(); }, 3000);
      seen.mainActive = ui::test::RunMainLoopUntil([&] { return window.GetWindowRef()->IsActive(); }, 2000);
      ui::test::RunMainLoopUntil([&] { return window.GetData().GetProject()->GetUndoRedoCount() != steps; }, 3000);
      seen.steps = int(window.GetData().GetProject()->GetUndoRedoCount() - steps);
      seen.undoName = window.GetData().GetProject()->GetUndoName();

      // The text box opens it again, once the pane shows the new title; Escape ends it.
      seen.boxEnabled = ui::test::RunMainLoopUntil(
          [&] { return pane->GetControlPanel().IsControlEnabled(QMClipControlPanel::kTextBox); }, 5000);
      const uint32_t before = window.GetData().GetProject()->GetUndoRedoCount();
      ClickTextBox(*pane);
      seen.reopened = ui::test::RunMainLoopUntil(popupOpen, 3000);
      if (seen.reopened) {
        ui::test::RunPendingEvents();
        Key(Qt::Key_Escape);
        seen.closedByEscape = ui::test::RunMainLoopUntil([&] { return !popupOpen(); }, 3000);
        ui::test::RunPendingEvents();
      }
      seen.stepsUnchanged = int(window.GetData().GetProject()->GetUndoRedoCount() - before);

      if (const QMClipText* typed = TheTitle(*window.GetData().GetProject())) {
        seen.text = typed->formattedText.GetText();
        for (const LTextFormatCommand& format : typed->formattedText.GetFormats()) {
          if (format.position != 0) continue;  // what the whole title starts with
          if (format.type == kLTextFormatSize) seen.size = format.value;
          if (format.type == kLTextFormatColor) seen.colour = typed->formattedText.GetColorInTable(uint32_t(format.value));
        }
      }
      // The clip preview, then the sequence preview over the clip.
      ui::test::RunMainLoopUntil([&] { return (seen.clipYellow = YellowPixels(Picture(*pane))) > 200; }, 10000);
      window.SelectSequencePreview(true);
      if (QMClipPreview* sequencePane = window.GetSequencePreviewPane()) {
        window.SequencePreviewSetPosition(1500, true);
        ui::test::RunMainLoopUntil(
            [&] { return (seen.sequenceYellow = YellowPixels(Picture(*sequencePane))) > 200; }, 10000);
      }

      // Saved, opened again, exported.
      seen.saved = window.SaveProjectToFile(project.c_str());
      seen.file = qmtest::ReadFile(project);
      seen.opened = window.OpenProject(project.c_str(), "title");
      if (seen.opened) {
        window.GetData().GetProject()->GetSequence()->UpdateDuration(true);
        seen.exported = window.CmExportVideo(1950, "") &&
                        ui::test::RunMainLoopUntil([&] { return !window.GetExportQueue().IsStillProcessing(); },
                                                   90000);
      }
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  qmtest::ModalWatchdog watchdog(w, 180000);
  w.Run();

  ASSERT_TRUE(seen.placed);
  EXPECT_TRUE(seen.shownAfterAdd) << "Add Text shows the new title in the clip preview";
  EXPECT_TRUE(seen.openedByItself) << "the new title's pop-up opens for it to be typed";
  EXPECT_TRUE(seen.areaFocused) << "the pop-up opens with the typing focus in its text";
  EXPECT_TRUE(seen.openAfterReturn) << "Return breaks the line";
  EXPECT_EQ(seen.sizeField, "72") << "Ctrl+A in the size field selects what it holds";
  EXPECT_TRUE(seen.closed) << "a click outside closes the pop-up";
  EXPECT_TRUE(seen.mainActive) << "the main window has the keys again";
  EXPECT_EQ(seen.steps, 1);
  EXPECT_EQ(seen.undoName, "Edit Text Clip");
  EXPECT_TRUE(seen.boxEnabled) << "the text box takes clicks again after the pop-up closed";
  EXPECT_TRUE(seen.reopened) << "the text box opens the pop-up again after a close by a click outside";
  EXPECT_TRUE(seen.closedByEscape);
  EXPECT_EQ(seen.stepsUnchanged, 0) << "opened and closed without a change: no step";
  EXPECT_EQ(Letters(seen.text), "helloqumara") << seen.text;
  EXPECT_NE(seen.text.find_first_of("\r\n"), std::string::npos) << "two lines";
  EXPECT_EQ(seen.size, 144) << "72 points, in half-points as RTF counts them";
  EXPECT_EQ((std::vector<int>{seen.colour.GetRed(), seen.colour.GetGreen(), seen.colour.GetBlue()}),
            (std::vector<int>{255, 255, 0}));
  EXPECT_GT(seen.clipYellow, 200) << "the clip preview shows the title";
  EXPECT_GT(seen.sequenceYellow, 200) << "the sequence preview shows the title";
  ASSERT_TRUE(seen.saved);
  // The saved title, read back by an RTF reader of its own.
  const std::string rtf = TitleRecordValue(seen.file, "richtext");
  ASSERT_TRUE(qmtest::WriteFile(dir.file("title.rtf"), rtf));
  const qmtest::ToolResult unrtf = qmtest::RunTool({"unrtf", "--text", dir.file("title.rtf")});
  EXPECT_NE(Letters(unrtf.out).find("helloqumara"), std::string::npos) << rtf << "\n" << unrtf.out;
  ASSERT_TRUE(seen.opened);
  ASSERT_TRUE(seen.exported) << (w.told.empty() ? "" : w.told.front());
  // The exported frame in the middle of the title, read by tesseract.
  const std::string frame = qmtest::ArtifactsFolder() + "/text_clip_export_frame.png";
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-ss", "1.5", "-i", out, "-frames:v", "1", "-y",
                             frame})
                .exitCode,
            0);
  const std::string page = dir.file("page.png");
  ASSERT_EQ(qmtest::RunTool({"convert", frame, "-colorspace", "Gray", "-negate", "-threshold", "50%", page}).exitCode,
            0);
  const qmtest::ToolResult ocr = qmtest::RunTool({"tesseract", page, "-", "--psm", "6"});
  // Both words in order; the reader may take the Q's tail for a letter of its own ("OQumara"
  // from a frame 66 dB from one it reads cleanly).
  const std::string read = Letters(ocr.out);
  const size_t hello = read.find("hello");
  EXPECT_NE(hello, std::string::npos) << ocr.out << ocr.err;
  EXPECT_NE(read.find("qumara", hello == std::string::npos ? 0 : hello), std::string::npos) << ocr.out << ocr.err;
}

}  // namespace
