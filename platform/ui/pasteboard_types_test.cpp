#include "platform/ui/pasteboard_types.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::ui;

TEST(PasteboardTypes, TypesAndMimeTypesBothWays) {
  struct Case {
    const char* type;
    const char* mime;      // what the type is written as
    const char* readBack;  // the type that MIME type reads as
  };
  for (const Case& c : {
           Case{"public.file-url", "text/uri-list", "public.url"},
           Case{"public.url", "text/uri-list", "public.url"},
           Case{"public.utf8-plain-text", "text/plain;charset=utf-8", "public.utf8-plain-text"},
           Case{"PUBLIC.UTF8-Plain-Text", "text/plain;charset=utf-8", "public.utf8-plain-text"},
           Case{"public.plain-text", "text/plain;charset=utf-8", "public.utf8-plain-text"},
           Case{"OrvaneQumaraClipboardFormat", "application/x-orvane-OrvaneQumaraClipboardFormat",
                "OrvaneQumaraClipboardFormat"},
           Case{"public.jpeg", "image/jpeg", "public.jpeg"},
           Case{"public.rtf", "text/rtf", "public.rtf"},
           Case{"public.gif", "", ""},  // a public type the table does not know
           Case{"com.apple.pict", "", ""},
           Case{"", "", ""},
           Case{"two words", "", ""},  // no MIME type can carry the name
           Case{"evil/../type", "", ""},
       }) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(MimeTypeOfPasteboardType(c.type), c.mime);
    if (*c.mime != 0) { EXPECT_EQ(PasteboardTypeOfMimeType(c.mime), c.readBack); }
  }
  // What other programs put: the desktop's plain text, any spelling of the charset.
  EXPECT_EQ(PasteboardTypeOfMimeType("text/plain"), "public.utf8-plain-text");
  EXPECT_EQ(PasteboardTypeOfMimeType("Text/Plain; charset=UTF-8"), "public.utf8-plain-text");
  EXPECT_EQ(PasteboardTypeOfMimeType("image/png"), "public.png");
  EXPECT_EQ(PasteboardTypeOfMimeType("image/jp2"), "public.jpeg-2000");
  EXPECT_EQ(PasteboardTypeOfMimeType("audio/aiff"), "public.aiff-audio");
  // The other text flavours go out as UTF-8 text and come back as it.
  EXPECT_EQ(MimeTypeOfPasteboardType("com.apple.traditional-mac-plain-text"), "text/plain;charset=utf-8");
  EXPECT_EQ(MimeTypeOfPasteboardType("public.utf16-plain-text"), "text/plain;charset=utf-8");
  EXPECT_EQ(PasteboardTypeOfMimeType("application/x-orvane-"), "");
  EXPECT_EQ(PasteboardTypeOfMimeType("application/x-orvane-public.text"), "");
  EXPECT_EQ(PasteboardTypeOfUrl("file:///home/ann/a.mp4"), "public.file-url");
  EXPECT_EQ(PasteboardTypeOfUrl("https://example.org/a.mp4"), "public.url");
}

TEST(PasteboardTypes, ConformanceFollowsTheTableUpwardOnly) {
  struct Case {
    const char* type;
    const char* wanted;
    bool conforms;
  };
  for (const Case& c : {
           Case{"public.utf8-plain-text", "public.utf8-plain-text", true},
           Case{"public.utf8-plain-text", "public.plain-text", true},
           Case{"public.utf8-plain-text", "public.text", true},
           Case{"public.plain-text", "public.utf8-plain-text", false},
           Case{"public.file-url", "public.url", true},
           Case{"public.url", "public.file-url", false},
           Case{"public.file-url", "public.plain-text", false},
           Case{"OrvaneQumaraClipboardFormat", "orvanequmaraclipboardformat", true},
           Case{"OrvaneQumaraClipboardFormat", "public.data", false},
           Case{"", "", false},
       }) {
    SCOPED_TRACE(std::string(c.type) + " -> " + c.wanted);
    EXPECT_EQ(PasteboardTypeConformsTo(c.type, c.wanted), c.conforms);
  }
}

}  // namespace
