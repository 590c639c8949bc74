/*
 * Runs the clipboard functions inside one process, with Qt's clipboard playing the other program.
 * A test either copies through LClipboard and reads the raw bytes back through Qt, or puts foreign
 * content there and pastes it. Targets are often filled with "stale" first, so that a paste which
 * merely leaves them alone is noticed. The clipboard is shared by the tests, which is why the
 * fixture sets a known text before each.
 */
#include "llib/gui/clipboard.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <string>

#include "llib/unix/process_interface_void.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/test_gui_application.h"
#include "testsupport/test_support.h"

namespace {

namespace ui = platform::ui;

// Puts one type alone on the clipboard, replacing what was there. QClipboard takes ownership of
// the QMimeData, so it is not deleted here.
void PutForeign(const QString& mime, const QByteArray& data) {
  auto* content = new QMimeData;
  content->setData(mime, data);
  QGuiApplication::clipboard()->setMimeData(content);
}

// The bytes exactly as offered under the type; a type that is not there reads as an empty string.
std::string ClipboardBytes(const char* mime) {
  return QGuiApplication::clipboard()->mimeData()->data(mime).toStdString();
}

class ClipboardTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ui::SetClipboardText("before");
  }
};

TEST_F(ClipboardTest, OneCopyPutsItsFormatsTogetherAndTextGoesOutWithoutItsZero) {
  {
    LClipboard clipboard;
    clipboard.CopyText("abc");
    const char marker[1] = {0};
    EXPECT_TRUE(clipboard.CopyCustomFormat(marker, 1, "OrvaneQumaraClipboardFormat"));
    // A refused format must also leave the two good ones in place, which the checks below confirm.
    EXPECT_FALSE(clipboard.CopyCustomFormat(marker, 1, nullptr));
  }
  EXPECT_EQ(ClipboardBytes("text/plain;charset=utf-8"), "abc");
  EXPECT_EQ(ClipboardBytes("application/x-orvane-OrvaneQumaraClipboardFormat"), std::string(1, '\0'))
      << "the second format must not clear the first";
  EXPECT_TRUE(LClipboardHasText());
  EXPECT_TRUE(LClipboard::HasCustomFormat("OrvaneQumaraClipboardFormat"));
  EXPECT_FALSE(LClipboard::HasImage());

  LStringLongTemplate<char> text("stale");
  EXPECT_TRUE(LClipboardPasteText(text));
  EXPECT_STREQ(text.GetString(), "abc");

  // Anyone else's copy ends the program's content.
  ui::SetClipboardText("theirs");
  EXPECT_FALSE(LClipboard::HasCustomFormat("OrvaneQumaraClipboardFormat"));
  // A new object has its own first copy, so this one clears "theirs" before adding its text.
  LClipboard second;
  second.CopyText("x\xC3\xA9");
  EXPECT_EQ(ClipboardBytes("text/plain;charset=utf-8"), "x\xC3\xA9");
}

TEST_F(ClipboardTest, TextIsCutAtAZeroAndNothingPastesAsEmpty) {
  // The length is given because the array would otherwise end at the zero, after 3 bytes.
  PutForeign("text/plain", QByteArray("one\0two", 7));
  LStringLongTemplate<char> text;
  EXPECT_TRUE(LClipboardPasteText(text));
  EXPECT_STREQ(text.GetString(), "one");

  PutForeign("image/gif", QByteArray("GIF89a", 6));
  text = "stale";
  EXPECT_FALSE(LClipboardPasteText(text));
  EXPECT_STREQ(text.GetString(), "");
  EXPECT_FALSE(LClipboardHasText());
}

TEST_F(ClipboardTest, FileUrlsPasteAsDecodedAbsolutePathsOrNothing) {
  struct Case {
    const char* url;
    const char* path;  // "" for none
  };
  // Decodes to a slash and 4096 letters, a path of 4097 characters.
  const std::string tooLong = "file:///" + std::string(4096, 'a');
  for (const Case& c : {
           // Percent sequences are decoded, while a plus sign stays a plus.
           Case{"file://localhost/home/ann/My%20Clips/a+b.mp4", "/home/ann/My Clips/a+b.mp4"},
           Case{"file:///home/ann/%C3%A9t%C3%A9.mov", "/home/ann/\xC3\xA9t\xC3\xA9.mov"},
           Case{"file:///home/ann/a%00.mp4", ""},  // would name another file
           Case{tooLong.c_str(), ""},
       }) {
    SCOPED_TRACE(c.url);
    PutForeign("text/uri-list", QByteArray(c.url) + "\r\n");
    // Answers for the type on offer, so it is true even for the URLs that paste as nothing.
    EXPECT_TRUE(LClipboardHasFilePaths());
    LStringListTemplate<char> list;
    list.Add("stale");
    LClipboardPasteFilePaths(list);
    if (*c.path == 0) {
      EXPECT_EQ(list.GetCount(), 0u);
    } else {
      ASSERT_EQ(list.GetCount(), 1u);
      EXPECT_STREQ(list[0], c.path);
    }
  }
}

TEST_F(ClipboardTest, ImagesDecodeByTheirTypeAndADamagedOneAnswersFalse) {
  QImage picture(7, 5, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  for (const char* format : {"PNG", "BMP", "JPEG"}) {
    SCOPED_TRACE(format);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, format));
    // Gives image/png, image/bmp and image/jpeg.
    PutForeign(QString("image/") + QString(format).toLower(), bytes);
    EXPECT_TRUE(LClipboard::HasImage());
    LImageBuffer image;
    ASSERT_TRUE(LClipboard::PasteImage(image));
    // The size is compared and not the pixels, since JPEG does not keep colours exactly.
    EXPECT_EQ(image.GetWidth(), 7);
    EXPECT_EQ(image.GetHeight(), 5);
  }
  // The 8-byte PNG signature followed by 7 bytes of junk: the type and the start look right, so
  // the decoding itself has to fail.
  PutForeign("image/png", QByteArray("\x89PNG\r\n\x1a\n broken", 15));
  LImageBuffer image;
  EXPECT_FALSE(LClipboard::PasteImage(image));
  ui::SetClipboardText("no picture");
  EXPECT_FALSE(LClipboard::PasteImage(image));
}

TEST_F(ClipboardTest, SoundPastesWholeOrLeavesNoFile) {
  qmtest::TempDir dir;
  LProcessInterfaceVoid process;
  const std::string path = dir.file("pasted.aiff");
  EXPECT_EQ(LClipboard::PasteAudioWave(process, path.c_str()), kLProcessFailed) << "no sound there";
  EXPECT_NE(access(path.c_str(), F_OK), 0);

  // 30004 bytes, a size the later checks can tell from the second sound's.
  const QByteArray sound = QByteArray("FORM") + QByteArray(30000, 'x');
  PutForeign("audio/aiff", sound);
  EXPECT_TRUE(LClipboard::HasAudioWave());
  EXPECT_EQ(LClipboard::PasteAudioWave(process, dir.file("no/such/folder.aiff").c_str()), kLProcessFailed);
  ASSERT_EQ(LClipboard::PasteAudioWave(process, path.c_str()), kLProcessCompleted);
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, sound.size());

  // A stopped paste keeps the file that was there.
  class Stopping : public LProcessInterfaceVoid {
  public:
    // Asks to stop from the first question on.
    bool IsToStop() override { return true; }
  } stopping;
  // 50004 bytes, so a file replaced or cut short by the stopped paste would differ in size from
  // the 30004 already there.
  PutForeign("audio/aiff", QByteArray("FORM") + QByteArray(50000, 'y'));
  EXPECT_EQ(LClipboard::PasteAudioWave(stopping, path.c_str()), kLProcessStopped);
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, sound.size());
}

}  // namespace
