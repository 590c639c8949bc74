// The pasteboard on a real X display (the suite runs this under xvfb-run): what xclip puts on
// the clipboard reads back here, and what the program puts reads back through xclip.
#include "llib/gui/mac_paste_board.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "llib/gui/paste_board_test_support.h"
#include "llib/gui/x_clipboard_test_support.h"
#include "platform/ui/test_gui_application.h"
#include "testsupport/test_support.h"

namespace {

namespace ui = platform::ui;

using qmtest::ArrayOf;
using qmtest::TextOf;
using qmtest::DisplayTurn;
using qmtest::XclipOut;
using qmtest::XclipOwner;

class XClipboardTest : public testing::Test {
protected:
  // A member, so it is held from before SetUp until after TearDown.
  DisplayTurn turn_;

  void SetUp() override {
    // An unset or empty DISPLAY fails the test rather than skipping it.
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display != 0)
        << "needs an X display: the suite runs these tests under xvfb-run (Debian package xvfb)";
    ASSERT_TRUE(qmtest::RequireTool("xclip"));
    // The X clipboard, not the offscreen platform's own.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // Qt reads QT_QPA_PLATFORM when the application object is made, so the variable has to be set
    // before this call.
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(pasteboard_.CreateClipboardPasteBoard());
  }

  // Waits until the type reads back as the text.
  bool ReadsBack(const char* type, const std::string& text) {
    LSizedArray<unsigned char> out;
    // Another process hands over the clipboard in its own time, so the read is repeated while the
    // main loop runs. A flavour that exists but still holds the old text counts as not yet there;
    // after 15 seconds the answer is false.
    return ui::test::RunMainLoopUntil(
        [&] { return pasteboard_.PasteAppleFormat(LCFString(type), &out) && TextOf(out) == text; },
        15000);
  }

  LMacPasteBoard pasteboard_;
};

TEST_F(XClipboardTest, WhatXclipCopiesReadsBack) {
  const std::string text = "Sunset \xC3\xA0 Nice, 20:15";
  {
    // In a block of its own, so this owner is destroyed before the next xclip offers its file
    // list.
    XclipOwner owner("UTF8_STRING", text);
    ASSERT_TRUE(owner.Started());
    EXPECT_TRUE(ReadsBack("public.utf8-plain-text", text));
    EXPECT_TRUE(ReadsBack("public.plain-text", text));
    EXPECT_FALSE(pasteboard_.HasAppleFormat(LCFString("OrvaneQumaraClipboardFormat")));
  }
  XclipOwner files("text/uri-list", "file:///home/ann/a.mp4\r\nfile:///home/ann/b%20c.mp4\r\n");
  ASSERT_TRUE(files.Started());
  // The two lines of the list become two items, and the line ends are not part of the data.
  EXPECT_TRUE(ReadsBack("public.file-url", "file:///home/ann/b%20c.mp4"));
  EXPECT_EQ(pasteboard_.GetReference()->GetItemCount(), 2u);
}

TEST_F(XClipboardTest, WhatTheProgramCopiesReadsBackThroughXclip) {
  XclipOwner before("UTF8_STRING", "theirs");
  ASSERT_TRUE(before.Started());
  // Waiting for this text makes certain that xclip holds the clipboard before the refused put
  // below.
  ASSERT_TRUE(ReadsBack("public.utf8-plain-text", "theirs"));
  EXPECT_EQ(pasteboard_.CopyAppleFormat(LCFString("public.utf8-plain-text"), ArrayOf("ours")), 0u)
      << "xclip owns the clipboard";

  const std::string text = "Holiday 2024 \xE2\x9C\x93";
  // An X server ignores a claim to a selection dated earlier than the last change of owner, so a
  // current time is needed before the clear claims it.
  qmtest::TakeTheDisplaysTimeAsInputWould();
  ASSERT_TRUE(pasteboard_.ClearPasteBoard());
  // A single zero byte is real data of length 1, since the array carries its own size; it comes
  // back below as the hex 00.
  EXPECT_EQ(pasteboard_.CopyAppleFormat(LCFString("OrvaneQumaraClipboardFormat"),
                                        ArrayOf(std::string(1, '\0'))),
            1u);
  EXPECT_EQ(pasteboard_.CopyAppleFormat(LCFString("public.utf8-plain-text"), ArrayOf(text)),
            text.size());
  EXPECT_TRUE(ui::test::RunMainLoopUntil([&] { return before.HasEnded(); }))
      << "xclip gives up the clipboard once the program takes it";
  EXPECT_EQ(XclipOut({"-o"}), text);
  std::string targets = XclipOut({"-o", "-t", "TARGETS"});
  // The program's own type goes out to X under a MIME name made of a prefix and the type's name.
  EXPECT_NE(targets.find("application/x-orvane-OrvaneQumaraClipboardFormat"), std::string::npos)
      << targets;
  EXPECT_EQ(qmtest::Hex(XclipOut({"-o", "-t", "application/x-orvane-OrvaneQumaraClipboardFormat"})),
            "00");

  // A second clear starts a new content, so the text and the own flavour put before do not stand
  // beside the file.
  ASSERT_TRUE(pasteboard_.ClearPasteBoard());
  EXPECT_EQ(pasteboard_.CopyAppleFormat(LCFString("public.file-url"),
                                        ArrayOf("file:///home/ann/b%20c.mp4")),
            26u);
  // The URL of 26 bytes comes back as 28: a URI list ends each line with CR LF.
  EXPECT_EQ(XclipOut({"-o", "-t", "text/uri-list"}), "file:///home/ann/b%20c.mp4\r\n");
}

}  // namespace
