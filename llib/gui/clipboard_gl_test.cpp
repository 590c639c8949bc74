// The clipboard functions on a real X display (the suite runs this under xvfb-run), checked
// against xclip both ways.
#include "llib/gui/clipboard.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <cstdlib>
#include <string>

#include "llib/gui/x_clipboard_test_support.h"
#include "testsupport/test_support.h"

namespace {

namespace ui = platform::ui;
using qmtest::XclipOut;
using qmtest::XclipOwner;

// Each test ends up either serving xclip from here or pasting what xclip serves. A failed
// assertion in SetUp keeps the test body from running, so a missing display or tool shows up as
// itself and not as a clipboard failure.
class XClipboardFunctionsTest : public testing::Test {
protected:
  // A member, so it is there before SetUp and until after the test body.
  qmtest::DisplayTurn turn_;

  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display != 0)
        << "needs an X display: the suite runs these tests under xvfb-run (Debian package xvfb)";
    ASSERT_TRUE(qmtest::RequireTool("xclip"));
    // Must come before the application is made, because Qt picks its platform plugin at that
    // moment.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    ui::test::EnsureGuiApplication();
    ASSERT_NE(LClipboardGetOrCreatePasteboard(), nullptr);
  }

  // Waits until what xclip serves is seen here.
  static bool Until(const std::function<bool()>& done) { return ui::test::RunMainLoopUntil(done, 15000); }
};

TEST_F(XClipboardFunctionsTest, CopiedTextAndOwnFormatReadBackThroughXclipUntilSomeoneCopies) {
  const std::string text = "Sunset \xC3\xA0 Nice";
  qmtest::TakeTheDisplaysTimeAsInputWould();  // xclip may have held the clipboard in an earlier test
  {
    // The object is gone before xclip reads, so the content has to outlive the copy that made it.
    LClipboard clipboard;
    clipboard.CopyText(text.c_str());
    const unsigned char marker[1] = {0};
    ASSERT_TRUE(clipboard.CopyCustomFormat(marker, 1, "OrvaneQumaraClipboardFormat"));
  }
  EXPECT_EQ(XclipOut({"-o"}), text) << "byte for byte, no terminating zero";
  // TARGETS is the X selection's list of the types its owner offers.
  std::string targets = XclipOut({"-o", "-t", "TARGETS"});
  for (const char* type : {"text/plain;charset=utf-8", "application/x-orvane-OrvaneQumaraClipboardFormat"})
    EXPECT_NE(targets.find(type), std::string::npos) << type << " in " << targets;
  EXPECT_TRUE(LClipboard::HasCustomFormat("OrvaneQumaraClipboardFormat"));

  XclipOwner theirs("UTF8_STRING", "copied elsewhere");
  ASSERT_TRUE(theirs.Started());
  // The change of owner arrives as an X event, so the main loop has to run before the answer can
  // turn.
  EXPECT_TRUE(Until([] { return !LClipboard::HasCustomFormat("OrvaneQumaraClipboardFormat"); }));
  LStringLongTemplate<char> pasted;
  EXPECT_TRUE(LClipboardPasteText(pasted));
  EXPECT_STREQ(pasted.GetString(), "copied elsewhere");
}

TEST_F(XClipboardFunctionsTest, FileUrlsAndPicturesFromXclipPasteBack) {
  {
    // One URL tests three things: localhost as host, %20 as a space, and the CRLF that ends a line
    // of a URI list.
    XclipOwner files("text/uri-list", "file://localhost/home/ann/My%20Clips/a.mp4\r\n");
    ASSERT_TRUE(files.Started());
    LStringListTemplate<char> list;
    // Pastes again on each turn, since an early one may still meet the previous owner.
    EXPECT_TRUE(Until([&] {
      LClipboardPasteFilePaths(list);
      return list.GetCount() == 1;
    }));
    // EXPECT_TRUE does not stop the test, so an empty list must not be indexed.
    if (list.GetCount() == 1) {
      EXPECT_STREQ(list[0], "/home/ann/My Clips/a.mp4");
    }
  }
  // Unequal sides, so that a swapped width and height would show.
  QImage picture(9, 4, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(picture.save(&buffer, "PNG"));
  XclipOwner image("image/png", png.toStdString());
  ASSERT_TRUE(image.Started());
  LImageBuffer pasted;
  EXPECT_TRUE(Until([&] { return LClipboard::HasImage() && LClipboard::PasteImage(pasted); }));
  EXPECT_EQ(pasted.GetWidth(), 9);
  EXPECT_EQ(pasted.GetHeight(), 4);
}

}  // namespace
