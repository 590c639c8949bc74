/*
 * Builds two dialogs full of controls, saves each as a PNG in the artifacts folder and checks the
 * pixels. One test renders a small window twice through Render and compares the two images, so the
 * font and the caret blink are pinned before the first rendering. The other fills a dialog through
 * LWindow's own creators and setters, then checks the saved image's size and probes the progress
 * bar's fill. Both keep the same order: application, font, build, show, run pending events, save,
 * destroy.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPalette>

#include <filesystem>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>

#include "llib/gui/window.h"
#include "platform/ui/test_gui_application.h"
#include "testsupport/test_support.h"

namespace {

using platform::ui::Rect;
using platform::ui::View;
namespace ui = platform::ui;
namespace fs = std::filesystem;

// A small settings dialog: a label, an edit, two check boxes, a radio button and buttons.
class ControlsWindow : public LWindow {
public:
  bool Build() {
    if (!CreateNonResizableModalWindow(360, 200))
      return false;
    SetCaption("Screenshot");
    Add(ui::kViewKindStaticText, 10, {16, 16, 328, 20}, "Name of the exported file:");
    Add(ui::kViewKindEditText, 11, {16, 40, 328, 24}, "Holiday 2024.mp4");
    Add(ui::kViewKindCheckBox, 12, {16, 76, 200, 22}, "Open when done")->SetValue(1);
    Add(ui::kViewKindCheckBox, 13, {16, 100, 200, 22}, "Keep the cache");
    Add(ui::kViewKindRadioButton, 14, {16, 124, 200, 22}, "Best quality")->SetValue(1);
    // The command codes serve as the buttons' control ids. The right edge, 260 + 84 = 344, lines
    // up with that of the edit above, 16 + 328 = 344.
    Add(ui::kViewKindPushButton, kLCommandCancel, {168, 156, 84, 28}, "Cancel");
    Add(ui::kViewKindPushButton, kLCommandOk, {260, 156, 84, 28}, "OK");
    return true;
  }

private:
  // Creates the view under the root control, so frames are relative to the window's content. The
  // view is returned to let Build chain SetValue(1) for the controls that start switched on.
  View* Add(uint32_t kind, int id, const Rect& frame, const char* title) {
    View* view = View::Create(GetRootControl(), kind, frame);
    _SetControlID(view, id);
    view->SetTitle(title);
    return view;
  }
};

// Builds, shows, saves and destroys a fresh window on each call, so two calls share no window
// state. A null image stands for either failure, building or saving; the window is destroyed even
// when saving failed.
QImage Render(const std::string& path) {
  ControlsWindow window;
  if (!window.Build())
    return {};
  window.ShowWindow(true);
  // Showing only queues part of the work; running the events lets layout and painting happen
  // before the image is taken.
  ui::test::RunPendingEvents();
  bool saved = window.GetWindowRef()->SaveImage(path);
  window.DestroyCommon();
  ui::test::RunPendingEvents();
  return saved ? QImage(QString::fromStdString(path)) : QImage();
}

TEST(WindowScreenshot, AWindowWithControlsRendersTheSameEveryTime) {
  ui::test::EnsureGuiApplication();
  QApplication::setFont(QFont("DejaVu Sans", 10));
  QApplication::setCursorFlashTime(0);  // a blinking caret would make two renderings differ
  fs::path artifact = fs::path(qmtest::ArtifactsFolder()) / "window_controls.png";
  // The first rendering stays in the artifacts folder for inspection; the second goes to a
  // temporary folder and must not overwrite it.
  QImage reference = Render(artifact.string());
  ASSERT_FALSE(reference.isNull());
  qmtest::TempDir temp;
  QImage again = Render(temp.file("again.png"));
  ASSERT_FALSE(again.isNull());
  EXPECT_EQ(reference.size(), again.size());
  EXPECT_TRUE(reference == again) << "the second rendering differs from " << artifact;

  // Something was drawn: the controls bring more than a handful of colours.
  std::set<QRgb> colours;
  // Every second pixel in both directions, a quarter of the image, is enough to count colours. An
  // empty or single-colour window would leave the set at one entry.
  for (int y = 0; y < reference.height(); y += 2)
    for (int x = 0; x < reference.width(); x += 2)
      colours.insert(reference.pixel(x, y));
  EXPECT_GT(colours.size(), 8u);

  // The file is a PNG of the window's size to an independent reader too.
  if (qmtest::RequireTool("identify")) {
    // The format string prints type, width and height, so a 360 by 200 image must give exactly
    // "PNG 360 200".
    qmtest::ToolResult info = qmtest::RunTool({"identify", "-format", "%m %w %h", artifact.string()});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(info.out, "PNG " + std::to_string(reference.width()) + " " + std::to_string(reference.height()));
  }
}

// A dialog with one control of each kind, made by the window object's creators.
class EveryControlDialog : public LWindow {
public:
  bool Build() {
    if (!CreateNonResizableModalWindow(360, 360))
      return false;
    SetCaption("Export Settings");
    // The left column runs from x 12 to 172 and the right one from 184 to 348 (184 + 164), which
    // leaves 12 pixels at either side of the 360 wide window.
    AddGroup(100, "Output", 12, 8, 160, 144);
    AddStatic(101, "File name:", 22, 28, 136);
    AddInput(102, 22, 50, 136);
    SetText(102, "Holiday.mp4");
    AddCheckBox(103, "Open when done", 22, 76, 140, 20);
    SetCheck(103, true);
    AddRadioButton(104, "Best quality", 22, 100, 140, 20);
    AddRadioButton(105, "Small file", 22, 122, 140, 20);
    SetRadioCheck(104, true);

    AddStatic(110, "Format:", 184, 8, 164);
    AddPullDownList(111, 184, 26, 164, 24);
    // The name lists carry no count: the null entry ends them and must stay last.
    const char* formats[] = {"MP4 (H.264)", "Matroska", nullptr};
    PDLFill(111, formats);
    PDLAddSeparator(111);
    PDLAddString(111, "Animated GIF");
    AddStatic(112, "Rate:", 184, 58, 60);
    AddComboBox(113, 244, 56, 104);
    const char* rates[] = {"24", "25", "30", nullptr};
    CBFill(113, rates);
    CBSetText(113, "25");
    AddStatic(114, "Quality:", 184, 88, 60);
    AddInputUpDown(115, 244, 86, 80);
    UDInit(115, 1, 100, 1);
    UDSetInt(115, 85);
    AddStatic(116, "Volume:", 184, 116, 60);
    AddHTrackBar(117, LTrackBarFlags(), 244, 114, 104, 0, 100);
    TBSetPosition(117, 70);
    AddStatic(118, "Position:", 184, 144, 60);
    AddHScrollBar(119, 244, 146, 104);
    SBInit(119, 0, 100);
    SBSetPosition(119, 30);

    View* tabs = View::Create(GetRootControl(), ui::kViewKindTabs, {12, 160, 160, 130});
    // The id has to be set before TABInit, which looks the control up by it.
    _SetControlID(tabs, 120);
    const char* pages[] = {"Video", "Audio", nullptr};
    TABInit(120, pages);
    LEditFlags notes;
    notes.verticalScrollBar = 1;
    // The edit lies inside the tab control's frame: 20 to 164 across within 12 to 172, and 192 to
    // 282 down within 160 to 290.
    AddEdit(121, notes, 20, 192, 144, 90);
    SetText(121, "Keep the original\nframe rate.");

    AddStatic(130, "Progress:", 184, 172, 164);
    AddProgressBar(131, 184, 192, 164);
    PBSetProgress(131, 0.456);
    AddButton(132, "Preview", true, 184, 218, 100, 28);
    AddHyperLink(133, "Export help on the web", 184, 260, 164);
    HLInit(133, "");
    AddHLine(134, 12, 300, 336);
    AddOkCancelHelp(0, 320, 330);
    return true;
  }
};

TEST(WindowScreenshot, ADialogWithEveryKindOfControlLooksLikeADesktopDialog) {
  ui::test::EnsureGuiApplication();
  QApplication::setFont(QFont("DejaVu Sans", 10));
  QApplication::setCursorFlashTime(0);
  fs::path artifact = fs::path(qmtest::ArtifactsFolder()) / "controls_dialog.png";
  EveryControlDialog dialog;
  ASSERT_TRUE(dialog.Build());
  dialog.ShowWindow(true);
  ui::test::RunPendingEvents();
  ASSERT_TRUE(dialog.GetWindowRef()->SaveImage(artifact.string()));
  dialog.DestroyCommon();
  ui::test::RunPendingEvents();
  QImage image(QString::fromStdString(artifact.string()));
  ASSERT_EQ(image.size(), QSize(360, 360));
  // The progress bar is filled to 45 %: its chunk is the highlight colour, its rest is not.
  QColor highlight = QApplication::palette().color(QPalette::Highlight);
  // Compares hue and saturation instead of exact colours, so shading by the style is tolerated.
  // The saturation limit keeps greys, which have no real hue, from counting as highlight.
  auto isHighlight = [&](int x, int y) {
    QColor c = image.pixelColor(x, y);
    return std::abs(c.hue() - highlight.hue()) < 20 && c.saturation() > 60;
  };
  // The bar starts at x 184 and is 164 wide, so 0.456 fills it to about x 258. The probes at 30 %
  // (x 233) and 80 % (x 315) stand well clear of that edge.
  EXPECT_TRUE(isHighlight(184 + 164 * 30 / 100, 200));
  EXPECT_FALSE(isHighlight(184 + 164 * 80 / 100, 200));
}

}  // namespace
