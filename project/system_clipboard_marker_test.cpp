/*
 * Follows the desktop clipboard from foreign text to the program's marker and back to foreign
 * text, asking at each stage whether the program's own content is current.
 */
#include "project/system_clipboard_marker.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/ui/clipboard.h"
#include "platform/ui/test_gui_application.h"

namespace {

TEST(SystemClipboardMarker, OwnContentLastsUntilAnyoneElseCopies) {
  // Qt's clipboard needs a QGuiApplication, so this comes before any clipboard call.
  platform::ui::test::EnsureGuiApplication();
  platform::ui::SetClipboardText("theirs");
  QMSystemClipboardMarker marker;
  QMProgramClipboard clipboard(marker);
  EXPECT_FALSE(clipboard.HoldsOwnContent());

  clipboard.Clear();
  clipboard.MarkSystemClipboard();
  EXPECT_TRUE(clipboard.HoldsOwnContent());
  const QMimeData* content = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(content, nullptr);
  // The marker shows up in Qt's data under a prefixed MIME name.
  EXPECT_EQ(content->data("application/x-orvane-OrvaneQumaraClipboardFormat"), QByteArray(1, '\0'));

  platform::ui::SetClipboardText("copied afterwards");
  EXPECT_FALSE(clipboard.HoldsOwnContent());
}

}  // namespace
