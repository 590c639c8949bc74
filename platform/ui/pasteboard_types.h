// The names of pasteboard flavours: type identifiers ("public.file-url", the program's own
// "OrvaneQumaraClipboardFormat") as the clipboard and drags carry them, MIME types. One
// table serves both directions; a small table beside it says which type conforms to which.
// A name that is no public type is one of the program's own and travels as
// "application/x-orvane-<name>".
#pragma once

#include <string>
#include <string_view>

namespace platform::ui {

// The MIME type that carries the flavour; "" for an empty name, a public type the table
// does not know, or a name no MIME type can hold.
std::string MimeTypeOfPasteboardType(std::string_view type);

// The flavour a MIME type carries; "" for one the program does not read. A URL list
// carries file URLs or other URLs, which each URL of it tells (PasteboardTypeOfUrl).
std::string PasteboardTypeOfMimeType(std::string_view mime);
std::string PasteboardTypeOfUrl(std::string_view url);

// The type is the wanted one (letter case aside) or one that the table lets stand for it,
// directly or through others.
bool PasteboardTypeConformsTo(std::string_view type, std::string_view wanted);

inline constexpr char kPasteboardTypeFileUrl[] = "public.file-url";
inline constexpr char kPasteboardTypeUrl[] = "public.url";
inline constexpr char kPasteboardTypeUtf8Text[] = "public.utf8-plain-text";
inline constexpr char kPasteboardTypePlainText[] = "public.plain-text";
inline constexpr char kPasteboardTypeUtf16Text[] = "public.utf16-plain-text";
inline constexpr char kPasteboardTypeTraditionalText[] = "com.apple.traditional-mac-plain-text";
inline constexpr char kPasteboardTypeRtf[] = "public.rtf";
inline constexpr char kPasteboardTypePng[] = "public.png";
inline constexpr char kPasteboardTypeJpeg[] = "public.jpeg";
inline constexpr char kPasteboardTypeJpeg2000[] = "public.jpeg-2000";
inline constexpr char kPasteboardTypeTiff[] = "public.tiff";
inline constexpr char kPasteboardTypeBmp[] = "com.microsoft.bmp";
inline constexpr char kPasteboardTypeAiffAudio[] = "public.aiff-audio";

inline constexpr char kMimeTypeUriList[] = "text/uri-list";
inline constexpr char kMimeTypeUtf8Text[] = "text/plain;charset=utf-8";
// The desktop's own name of plain text (the UTF8_STRING of X11).
inline constexpr char kMimeTypeText[] = "text/plain";

}  // namespace platform::ui
