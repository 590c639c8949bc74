#include "platform/ui/pasteboard_types.h"

#include <algorithm>
#include <cctype>

namespace platform::ui {
namespace {

struct Row {
  const char* type;
  const char* mime;
};

// Where two types share a MIME type, the first is the one read.
constexpr Row kTypes[] = {
    {kPasteboardTypeUrl, kMimeTypeUriList},
    {kPasteboardTypeFileUrl, kMimeTypeUriList},
    {kPasteboardTypeUtf8Text, kMimeTypeUtf8Text},
    {kPasteboardTypePlainText, kMimeTypeUtf8Text},
    // One MIME type carries all text: the other two text flavours read as UTF-8 text.
    {kPasteboardTypeUtf16Text, kMimeTypeUtf8Text},
    {kPasteboardTypeTraditionalText, kMimeTypeUtf8Text},
    {kPasteboardTypeRtf, "text/rtf"},
    {kPasteboardTypePng, "image/png"},
    {kPasteboardTypeJpeg, "image/jpeg"},
    {kPasteboardTypeJpeg2000, "image/jp2"},
    {kPasteboardTypeTiff, "image/tiff"},
    {kPasteboardTypeBmp, "image/bmp"},
    {kPasteboardTypeAiffAudio, "audio/aiff"},
};

// MIME types other programs put for a flavour of the table; only read.
constexpr Row kAlsoRead[] = {
    {kPasteboardTypeUtf8Text, kMimeTypeText},
};

struct Conformance {
  const char* type;
  const char* conformsTo;
};

constexpr Conformance kConforms[] = {
    {kPasteboardTypeUtf8Text, kPasteboardTypePlainText},
    {kPasteboardTypeUtf16Text, kPasteboardTypePlainText},
    {kPasteboardTypePlainText, "public.text"},
    {kPasteboardTypeFileUrl, kPasteboardTypeUrl},
};

constexpr std::string_view kOwnPrefix = "application/x-orvane-";

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Letter case and blanks around the parameters do not matter in a MIME type.
std::string NormalisedMime(std::string_view mime) {
  std::string out;
  for (char c : mime) {
    if (c != ' ' && c != '\t')
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// What a MIME subtype may hold of an own name.
bool IsOwnName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' ||
           c == '+';
  });
}

bool IsPublicName(std::string_view type) {
  return StartsWithIgnoringCase(type, "public.") || StartsWithIgnoringCase(type, "com.apple.");
}

}  // namespace

std::string MimeTypeOfPasteboardType(std::string_view type) {
  for (const Row& row : kTypes) {
    if (EqualIgnoringCase(type, row.type)) return row.mime;
  }
  if (IsPublicName(type) || !IsOwnName(type)) return {};
  return std::string(kOwnPrefix) + std::string(type);
}

std::string PasteboardTypeOfMimeType(std::string_view mime) {
  std::string normalised = NormalisedMime(mime);
  for (const Row& row : kTypes) {
    if (normalised == row.mime) return row.type;
  }
  for (const Row& row : kAlsoRead) {
    if (normalised == row.mime) return row.type;
  }
  if (StartsWithIgnoringCase(mime, kOwnPrefix)) {
    std::string_view name = mime.substr(kOwnPrefix.size());
    if (IsOwnName(name) && !IsPublicName(name)) return std::string(name);
  }
  return {};
}

std::string PasteboardTypeOfUrl(std::string_view url) {
  return StartsWithIgnoringCase(url, "file:") ? kPasteboardTypeFileUrl : kPasteboardTypeUrl;
}

bool PasteboardTypeConformsTo(std::string_view type, std::string_view wanted) {
  if (type.empty() || wanted.empty()) return false;
  // The table has no cycles; the bound only keeps a mistaken row from looping.
  for (size_t step = 0; step <= std::size(kConforms); ++step) {
    if (EqualIgnoringCase(type, wanted)) return true;
    const Conformance* next = nullptr;
    for (const Conformance& row : kConforms) {
      if (EqualIgnoringCase(type, row.type)) next = &row;
    }
    if (next == nullptr) return false;
    type = next->conformsTo;
  }
  return false;
}

}  // namespace platform::ui
