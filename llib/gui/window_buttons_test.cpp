/*
 * Drives one control window through the calls that add and change buttons, check boxes, radio
 * buttons, static texts, links and pictures. A test adds controls under numeric ids, acts on them
 * by click, key press or setter, then reads the result from the window or from the Qt widget
 * behind the id. The window gathers the ids that clicks run in commands, in click order, so an
 * expectation on that list covers everything the test has clicked so far. The static_casts on
 * Widget() are unchecked, so each relies on the widget class that the matching Add call creates.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QLabel>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "llib/gui/gui_image.h"
#include "llib/unix/resources_folder.h"
#include "llib/gui/test_control_window.h"
#include "testsupport/test_support.h"

namespace {

using platform::ui::View;
namespace ui = platform::ui;

using ButtonsTest = qmtest::ControlTest;

TEST_F(ButtonsTest, ButtonFlagsChooseThePushOrBevelButton) {
  LButtonFlags toggling;
  toggling.toggles = 1;
  window_.AddButton(2000, "Loop", toggling, 10, 10, 80, 24);
  EXPECT_EQ(window_.GetControlKind(2000), ui::kViewKindBevelButton);
  LButtonFlags plain;
  window_.AddButton(2001, "Apply", plain, 10, 40, 80, 24);
  EXPECT_EQ(window_.GetControlKind(2001), ui::kViewKindPushButton);
  // Passing true in place of the flags also selects the bevel button, as toggles does above.
  window_.AddButton(2002, "Below", true, 10, 70, 80, 60);
  EXPECT_EQ(window_.GetControlKind(2002), ui::kViewKindBevelButton);
  window_.AddButtonIconText(2003, "Under", true, 100, 70, 80, 60);
  EXPECT_EQ(static_cast<QToolButton*>(window_.Widget(2003))->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

  // A toggling bevel button stays pressed, and each click runs its id and EnableControls.
  Click(2000);
  EXPECT_TRUE(window_.GetButtonCheck(2000));
  // The count is read after the first click, so that only the two clicks that follow enter the
  // difference checked below.
  int enables = window_.enables;
  Click(2000);
  EXPECT_FALSE(window_.GetButtonCheck(2000));
  Click(2001);
  // Id 2000 appears twice because releasing a toggling button runs its command just as pressing it
  // does.
  EXPECT_EQ(window_.commands, (std::vector<int>{2000, 2000, 2001}));
  EXPECT_EQ(window_.enables, enables + 2);
}

TEST_F(ButtonsTest, OkAndCancelAreTheWindowsDefaultAndCancelButtons) {
  window_.AddOkCancelHelp(0, 400, 600);
  EXPECT_EQ(window_.GetWindowRef()->GetDefaultButton(), window_.FindControlHandle(kLCommandOk));
  EXPECT_EQ(window_.GetWindowRef()->GetCancelButton(), window_.FindControlHandle(kLCommandCancel));
  int x, y, width, height;
  window_.GetControlPixels(kLCommandCancel, x, y, width, height);
  // Cancel covers 404 up to 504, and OK starts at 518, so OK stands to the right with a gap of 14
  // pixels.
  EXPECT_EQ(x, 404);
  EXPECT_EQ(width, 100);
  window_.GetControlPixels(kLCommandOk, x, y, width, height);
  EXPECT_EQ(x, 518);
  window_.GetControlPixels(kLCommandHelp, x, y, width, height);
  EXPECT_EQ(x + width, 40);

  // Return that nothing takes presses OK, through the window's OK command.
  window_.AddCheckBox(2100, "Keep", 10, 10, 100, 20);
  // The focus is on a check box, which makes no use of Return, so the key goes on to the default
  // button.
  window_.SetFocus(2100);
  Key(Qt::Key_Return);
  EXPECT_EQ(window_.oks, 1);
  Click(kLCommandOk);
  EXPECT_EQ(window_.oks, 2);
}

TEST_F(ButtonsTest, CheckBoxesToggleAndOnlyTheValueOneCountsAsChecked) {
  window_.AddCheckBox(2200, "Open when done", 10, 10, 200, 20);
  EXPECT_FALSE(window_.GetCheck(2200));
  Click(2200);
  EXPECT_TRUE(window_.GetCheck(2200));
  EXPECT_EQ(window_.commands, (std::vector<int>{2200}));
  window_.FindControlHandle(2200)->SetValue(2);  // mixed
  EXPECT_FALSE(window_.GetCheck(2200));
  Click(2200);  // a mixed box goes on
  // From mixed (2) the click leads to checked (1), not to unchecked (0).
  EXPECT_TRUE(window_.GetCheck(2200));
  // An id that no control has reads as unchecked.
  EXPECT_FALSE(window_.GetCheck(9999));

  window_.AddCheckBox(2210, "a", 10, 40, 50, 20);
  window_.AddCheckBox(2211, "b", 10, 60, 50, 20);
  window_.AddCheckBox(2212, "c", 10, 80, 50, 20);
  // The arguments are the first id, the last id and the one to check; the range works on check
  // boxes too.
  window_.SetRadioItem(2210, 2212, 2211);
  EXPECT_FALSE(window_.GetCheck(2210));
  EXPECT_TRUE(window_.GetCheck(2211));
  EXPECT_FALSE(window_.GetCheck(2212));
}

TEST_F(ButtonsTest, RadioButtonsBesideEachOtherExcludeEachOtherUpToAControlWithoutId) {
  window_.AddRadioButtonGroup(2300, "unused");  // the id-less group, then the first button
  window_.AddRadioButton(2301, "Second");
  window_.AddRadioButton(2302, "Third");
  window_.AddStatic(-1, "stop");
  window_.AddRadioButton(2303, "Beyond the stop");
  for (int id : {2300, 2301, 2303})
    window_.SetRadioCheck(id, true);
  // The buttons were added without a position. This puts them at y 10, 35, 60 and 85, each 20
  // high, so none covers another.
  for (int id : {2300, 2301, 2302, 2303})
    window_.MoveControlPixels(id, 10, 10 + 25 * (id - 2300), 150, 20);
  Click(2302);
  EXPECT_FALSE(window_.GetRadioCheck(2300));
  EXPECT_FALSE(window_.GetRadioCheck(2301));
  EXPECT_TRUE(window_.GetRadioCheck(2302));
  // The static text with id -1 lies between 2302 and 2303, so the click does not reach past it.
  EXPECT_TRUE(window_.GetRadioCheck(2303));
  // Neither the SetRadioCheck calls nor the neighbours that the click switched off run a command.
  EXPECT_EQ(window_.commands, (std::vector<int>{2302}));
  // A click on a button that is on leaves it on.
  Click(2302);
  EXPECT_TRUE(window_.GetRadioCheck(2302));
}

TEST_F(ButtonsTest, StaticTextsKeepTheirTextWithoutCarriageReturns) {
  window_.AddStatic(2400, "First line\r\nSecond line\r\n", 10, 10, 200, 40);
  char text[64];
  window_.GetStaticText(2400, text, sizeof text);
  EXPECT_STREQ(text, "First line\nSecond line\n");
  // Text outside ASCII goes in and comes back byte for byte; invalid UTF-8 changes nothing.
  const char* utf8 = "Gr\xC3\xBC\xC3\x9F" "e \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x8E\xAC";
  // The literal is split before the "e" because a hex escape takes in every hex digit that
  // follows, which would make \x9Fe a single value too large for a char.
  window_.SetStaticText(2400, utf8);
  window_.GetStaticText(2400, text, sizeof text);
  EXPECT_STREQ(text, utf8);
  // \xC3 opens a two-byte sequence, but a space follows it. The whole new text is refused, not
  // just the bad byte.
  window_.SetStaticText(2400, "bad \xC3 byte");
  window_.GetStaticText(2400, text, sizeof text);
  EXPECT_STREQ(text, utf8);
  // A short buffer is cut before a character that does not fit.
  window_.GetStaticText(2400, text, 4);
  // Four bytes leave three for text beside the terminator. "Gr" takes two, and the next character
  // needs two more, so the third stays unused.
  EXPECT_STREQ(text, "Gr");

  LStaticFlags flags;
  flags.truncation = 2;
  flags.alignment = 2;
  window_.AddStatic(2401, "A name far too long to fit into the narrow space", flags, 10, 60, 80);
  auto* label = static_cast<QLabel*>(window_.Widget(2401));
  EXPECT_FALSE(label->wordWrap());
  // The label itself holds the shortened text ending in an ellipsis, while GetStaticText below
  // still returns the full one.
  EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
  EXPECT_TRUE((label->alignment() & Qt::AlignRight) != 0);
  window_.GetStaticText(2401, text, sizeof text);
  EXPECT_STREQ(text, "A name far too long to fit into the narrow space");

  window_.AddStaticBold(2402, "Bold", 10, 90, 100);
  EXPECT_TRUE(window_.Widget(2402)->font().bold());
  window_.SetStaticTextColor(2402, LGuiColorRef(0x12, 0x34, 0x56));
  // rgb() carries alpha in its top byte, which the mask removes before the comparison.
  EXPECT_EQ(window_.Widget(2402)->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF, 0x123456u);
  window_.SetStaticTextSize(2402, 20);
  EXPECT_EQ(window_.Widget(2402)->font().pointSize(), 20);
  EXPECT_TRUE(window_.Widget(2402)->font().bold());  // the style is kept
}

TEST_F(ButtonsTest, LinksRunTheirIdOrNothingWithoutTargetOrId) {
  window_.AddHyperLink(2500, "Run the command", 10, 10, 150);
  window_.AddHyperLink(0, "Nothing", 10, 40, 150);
  Click(2500);
  EXPECT_TRUE(window_.commands.empty());  // no handler until HLInit
  window_.HLInit(2500, "");
  window_.HLInit(2500, "");  // once is enough
  Click(2500);
  // A second HLInit must not install a second handler, or this one click would list 2500 twice.
  EXPECT_EQ(window_.commands, (std::vector<int>{2500}));
  EXPECT_TRUE(window_.Widget(2500)->font().underline());
  EXPECT_EQ(window_.Widget(2500)->cursor().shape(), Qt::PointingHandCursor);
  window_.EnableControl(2500, false);
  Click(2500);
  EXPECT_EQ(window_.commands.size(), 1u);
}

// A stand-in "xdg-open" that writes its one argument into a FIFO.
TEST_F(ButtonsTest, ALinkWithATargetOpensItAndRunsNoCommand) {
  qmtest::TempDir dir;
  std::string fifo = dir.file("opened");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string script = dir.file("xdg-open");
  // printf '%s' adds no newline, so the bytes in the FIFO are exactly the argument.
  ASSERT_TRUE(qmtest::WriteFile(script, "#!/bin/sh\nprintf '%s' \"$1\" > '" + fifo + "'\n"));
  ASSERT_EQ(chmod(script.c_str(), 0700), 0);
  // The value is copied because the setenv below may invalidate the pointer that getenv returned.
  std::string oldPath = getenv("PATH") != nullptr ? getenv("PATH") : "";
  // The temporary folder comes first in the path, so its script is found before an installed
  // program of the same name.
  setenv("PATH", (dir.path() + ":" + oldPath).c_str(), 1);
  // Without O_NONBLOCK, opening a FIFO for reading would wait for a writer, and none exists until
  // the click.
  int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);

  std::string address(300, 'a');
  address = "https://example.org/" + address;
  window_.AddHyperLink(2600, "Help", address.c_str(), 10, 10, 100);
  // The address has 20 + 300 = 320 characters, and 259 of them are kept, both in the help tag and
  // in what is opened.
  EXPECT_EQ(window_.FindControlHandle(2600)->GetHelpTag(), address.substr(0, 259));
  Click(2600);
  std::string opened;
  pollfd wait = {fd, POLLIN, 0};
  // Waits up to a minute for each piece of output. A read of 0 means that the script has closed
  // its end, which finishes the loop.
  while (poll(&wait, 1, 60000) > 0) {
    char buffer[512];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0)
      break;
    opened.append(buffer, size_t(n));
  }
  close(fd);
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(opened, address.substr(0, 259));
  EXPECT_TRUE(window_.commands.empty());
}

TEST_F(ButtonsTest, TheHelpButtonIsRoundWithTheHelpIconWhateverAddButtonIsGiven) {
  LButtonFlags flags;
  flags.style = 2;
  window_.AddButton(kLCommandHelp, "Help me", flags, 30, 40, 200, 50);
  int x, y, width, height;
  window_.GetControlPixels(kLCommandHelp, x, y, width, height);
  // The position is kept, but the requested 200 by 50 gives way to 20 by 20.
  EXPECT_EQ((std::vector<int>{x, y, width, height}), (std::vector<int>{30, 40, 20, 20}));
  auto* button = static_cast<QAbstractButton*>(window_.Widget(kLCommandHelp));
  EXPECT_FALSE(button->icon().isNull());
  EXPECT_TRUE(button->text().isEmpty());
}

TEST_F(ButtonsTest, PicturesSizeTheImageViewAndIconsComeFromTheResources) {
  window_.AddBitmap(2700, 10, 10, 5, 5);
  std::vector<uint8_t> bgra(40 * 30 * 4);
  for (size_t i = 0; i < bgra.size(); i += 4) {
    bgra[i] = 0x99;      // blue
    bgra[i + 1] = 0x66;  // green
    bgra[i + 2] = 0x33;  // red
    bgra[i + 3] = 0xFF;
  }
  LGuiJPG picture;
  // Rows follow each other without padding, so the stride is 40 * 4 = 160 bytes.
  picture.AssignAndRetain(platform::paint::Picture::FromPixels(bgra.data(), 40, 30, 40 * 4, platform::paint::PixelLayout::kBGRA));
  window_._SetPictureImage(2700, picture);
  // The view was added as 5 by 5 and takes the size of the picture.
  EXPECT_EQ(window_.GetControlWidthPixels(2700), 40);
  EXPECT_EQ(window_.GetControlHeightPixels(2700), 30);
  QImage shown = static_cast<QLabel*>(window_.Widget(2700))->pixmap().toImage();
  // The bytes 99 66 33 FF in blue, green, red, alpha order read as 0xFF336699 in Qt's ARGB value.
  EXPECT_EQ(shown.pixel(5, 5), 0xFF336699u);
  // An empty picture, or a resource that is not there, changes nothing.
  window_._SetPictureImage(2700, LGuiJPG());
  window_.SetPictureImage(2700, 99999);
  EXPECT_EQ(window_.GetControlWidthPixels(2700), 40);

  // The shipped icon 302 on an icon control and on a button.
  // Tests run in their source folder.
  LGuiSetResourcesFolder(std::filesystem::absolute("../../resources").lexically_normal().c_str());
  // Both icons are loaded while the resources folder is set. The checks run after it is set to
  // null, so the widgets must hold their pictures themselves.
  window_.AddIcon(2701, 302, 10, 60, 32, 32);
  window_.AddButton(2702, "With icon", false, 60, 60, 120, 32);
  window_.SetButtonImageIcon(2702, 302);
  LGuiSetResourcesFolder(nullptr);
  EXPECT_EQ(window_.GetControlKind(2701), ui::kViewKindIcon);
  EXPECT_FALSE(static_cast<QLabel*>(window_.Widget(2701))->pixmap().isNull());
  EXPECT_FALSE(static_cast<QAbstractButton*>(window_.Widget(2702))->icon().isNull());
}

}  // namespace
