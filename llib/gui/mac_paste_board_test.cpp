/*
 * Checks LMacPasteBoard within one process, with Qt's clipboard calls and SetClipboardText playing
 * the other program. Each test opens its own pasteboard and goes through the states a caller
 * meets: not open, owned by someone else, cleared and filled by the program, and taken away again.
 * Where a read must fail, the array passed in holds "kept" beforehand, which shows that it was
 * left alone.
 */
#include "llib/gui/mac_paste_board.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <string>

#include "llib/gui/paste_board_test_support.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/test_gui_application.h"

namespace {

namespace ui = platform::ui;

using qmtest::ArrayOf;
using qmtest::TextOf;

// Lists a format but gives no data for it, as a program that dies mid-copy does.
class DataThatCannotBeTaken : public QMimeData {
public:
  QStringList formats() const override { return {"text/plain"}; }
  bool hasFormat(const QString& mime) const override { return formats().contains(mime); }

protected:
  // An invalid QVariant: the format is listed, yet asking for its data yields nothing.
  QVariant retrieveData(const QString&, QMetaType) const override { return {}; }
};

class MacPasteBoardTest : public testing::Test {
protected:
  void SetUp() override {
    // Qt's clipboard needs the application object, so it has to exist before the text is set.
    ui::test::EnsureGuiApplication();
    // Someone else's content to start from.
    ui::SetClipboardText("before");
  }
  LCFString text_{"public.utf8-plain-text"};
  LCFString own_{"OrvaneQumaraClipboardFormat"};
  LCFString fileUrl_{"public.file-url"};
};

TEST_F(MacPasteBoardTest, NothingIsOpenedBeforeCreateAndNothingWorksUntilThen) {
  LMacPasteBoard pasteboard;
  EXPECT_FALSE(pasteboard.HasAppleFormat(text_));
  EXPECT_FALSE(pasteboard.IsValid()) << "a test for a flavour opens nothing";
  LSizedArray<unsigned char> out = ArrayOf("kept");
  EXPECT_FALSE(pasteboard.PasteAppleFormat(text_, &out));
  EXPECT_EQ(TextOf(out), "kept");
  EXPECT_EQ(pasteboard.CopyAppleFormat(text_, ArrayOf("new")), 0u);
  EXPECT_FALSE(pasteboard.ClearPasteBoard());
  EXPECT_EQ(pasteboard.GetReference(), nullptr);
  // None of the refused calls above touched the clipboard's content.
  EXPECT_EQ(ui::GetClipboardText(), "before");

  ASSERT_TRUE(pasteboard.CreateClipboardPasteBoard());
  EXPECT_TRUE(pasteboard.IsValid());
  ASSERT_TRUE(pasteboard.PasteAppleFormat(text_, &out));
  EXPECT_EQ(TextOf(out), "before");
  // Another program's content: nothing of ours goes into it before the pasteboard is cleared.
  EXPECT_EQ(pasteboard.CopyAppleFormat(own_, ArrayOf(std::string(1, '\0'))), 0u);
  EXPECT_FALSE(pasteboard.HasAppleFormat(own_));
}

TEST_F(MacPasteBoardTest, TheProgramsFlavourAndATextRoundTrip) {
  LMacPasteBoard pasteboard;
  ASSERT_TRUE(pasteboard.CreateClipboardPasteBoard());
  // Clearing makes the clipboard the program's; without it the puts below would answer 0, as at
  // the end of the test above.
  ASSERT_TRUE(pasteboard.ClearPasteBoard());
  EXPECT_FALSE(pasteboard.HasAppleFormat(text_)) << "cleared";
  EXPECT_EQ(pasteboard.CopyAppleFormat(own_, ArrayOf(std::string(1, '\0'))), 1u);
  // The length counts bytes, not characters: the text has 13 characters, of which the accented one
  // takes two bytes in UTF-8.
  EXPECT_EQ(pasteboard.CopyAppleFormat(text_, ArrayOf("Sunset \xC3\xA0 Nice")), 14u);
  EXPECT_EQ(pasteboard.CopyAppleFormat(LCFString(""), ArrayOf("x")), 0u);
  EXPECT_EQ(pasteboard.CopyAppleFormat(LCFString("public.gif"), ArrayOf("x")), 0u)
      << "no MIME type yet";

  LSizedArray<unsigned char> out;
  ASSERT_TRUE(pasteboard.PasteAppleFormat(own_, &out));
  EXPECT_EQ(TextOf(out), std::string(1, '\0'));
  ASSERT_TRUE(pasteboard.PasteAppleFormat(text_, &out));
  EXPECT_EQ(TextOf(out), "Sunset \xC3\xA0 Nice");
  // A plain text asked for takes the UTF-8 text, which conforms to it; every program reads it.
  ASSERT_TRUE(pasteboard.PasteAppleFormat(LCFString("public.plain-text"), &out));
  EXPECT_EQ(TextOf(out), "Sunset \xC3\xA0 Nice");
  EXPECT_EQ(ui::GetClipboardText(), "Sunset \xC3\xA0 Nice");
  // Conformance has a direction and a family: a text flavour does not answer for a file URL.
  EXPECT_FALSE(pasteboard.HasAppleFormat(fileUrl_));

  // A flavour put without data exists, but no data can be taken from it.
  LCFString marker("QumaraEmptyMarker");
  // The 0 here does not mean a refusal, which is why the next line asks whether the flavour
  // exists.
  EXPECT_EQ(pasteboard.CopyAppleFormat(marker, nullptr, 0), 0u);
  EXPECT_TRUE(pasteboard.HasAppleFormat(marker));
  out = ArrayOf("kept");
  EXPECT_FALSE(pasteboard.PasteAppleFormat(marker, &out));
  EXPECT_EQ(TextOf(out), "kept");

  // Once someone else copies, the clipboard is theirs.
  ui::SetClipboardText("theirs");
  // The test for a flavour synchronises first, and so notices that the content has changed hands.
  EXPECT_FALSE(pasteboard.HasAppleFormat(own_));
  EXPECT_EQ(pasteboard.CopyAppleFormat(own_, ArrayOf("x")), 0u);
  EXPECT_EQ(ui::GetClipboardText(), "theirs");
}

TEST_F(MacPasteBoardTest, OfTwoItemsWithFileUrlsTheSecondOnesDataWins) {
  // Not deleted here: setMimeData passes ownership to the clipboard.
  auto* data = new QMimeData;
  data->setUrls({QUrl::fromLocalFile("/home/ann/Videos/a.mp4"),
                 QUrl::fromLocalFile("/home/ann/Videos/b c.mp4")});
  data->setText("a.mp4 and b c.mp4");
  QGuiApplication::clipboard()->setMimeData(data);
  LMacPasteBoard pasteboard;
  ASSERT_TRUE(pasteboard.CreateClipboardPasteBoard());
  ui::Pasteboard* reference = pasteboard.GetReference();
  ASSERT_NE(reference, nullptr);
  // Each URL becomes an item of its own.
  EXPECT_EQ(reference->GetItemCount(), 2u);
  LSizedArray<unsigned char> out;
  ASSERT_TRUE(pasteboard.PasteAppleFormat(fileUrl_, &out));
  // The second item overwrote what the first had put into out; the space in the file name is
  // percent-encoded.
  EXPECT_EQ(TextOf(out), "file:///home/ann/Videos/b%20c.mp4");
  ASSERT_TRUE(pasteboard.PasteAppleFormat(LCFString("public.url"), &out));
  // A file URL conforms to the general URL type, so asking for that type finds the same flavours.
  EXPECT_EQ(TextOf(out), "file:///home/ann/Videos/b%20c.mp4");
  // The text rides on the first item only.
  ASSERT_TRUE(pasteboard.PasteAppleFormat(text_, &out));
  // The second item has no conforming flavour and is passed over, so the first one's text stays in
  // out.
  EXPECT_EQ(TextOf(out), "a.mp4 and b c.mp4");
}

TEST_F(MacPasteBoardTest, NothingReadableOrDataThatCannotBeTakenAnswersFalseAndKeepsTheBuffer) {
  LMacPasteBoard pasteboard;
  ASSERT_TRUE(pasteboard.CreateClipboardPasteBoard());
  auto* picture = new QMimeData;
  picture->setData("image/gif", QByteArray("GIF89a", 6));
  QGuiApplication::clipboard()->setMimeData(picture);
  LSizedArray<unsigned char> out = ArrayOf("kept");
  EXPECT_FALSE(pasteboard.PasteAppleFormat(text_, &out));
  EXPECT_EQ(TextOf(out), "kept");
  // A content made up of formats the program does not read gives a pasteboard with no items, not
  // an item without flavours.
  EXPECT_EQ(pasteboard.GetReference()->GetItemCount(), 0u) << "no flavour the program reads";

  QGuiApplication::clipboard()->setMimeData(new DataThatCannotBeTaken);
  // Existence is judged from the list of formats, while the copy on the next line needs the data
  // and fails.
  EXPECT_TRUE(pasteboard.HasAppleFormat(text_));
  EXPECT_FALSE(pasteboard.PasteAppleFormat(text_, &out));
  EXPECT_EQ(TextOf(out), "kept");

  QGuiApplication::clipboard()->clear();
  EXPECT_FALSE(pasteboard.HasAppleFormat(text_));
  // An empty type is refused before the clipboard is looked at.
  EXPECT_FALSE(pasteboard.PasteAppleFormat(LCFString(""), &out));
  EXPECT_EQ(TextOf(out), "kept");
}

}  // namespace
