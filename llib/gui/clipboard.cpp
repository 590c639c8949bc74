/*
 * Moves text, images, file paths, audio and custom data between the program and one shared
 * pasteboard object. Copying clears the pasteboard once for each LClipboard object and then adds
 * flavours through Put; queries and pastes go through Has and Paste. These helpers fetch the
 * pasteboard anew on each call and report false when there is none. Fetched paths are then
 * decoded, images run through a codec and audio written to a file.
 */
#include "llib/gui/clipboard.h"

#include <cstring>
#include <string>

#include "llib/gen/input_stream.h"
#include "llib/graphics/image_codec.h"
#include "llib/graphics/image_file_jobs.h"
#include "llib/unix/atomic_file_writer.h"
#include "llib/unix/process_file_transfer.h"
#include "llib/unix/process_interface_void.h"
#include "platform/ui/pasteboard_types.h"

namespace ui = platform::ui;

namespace {

struct ImageFlavor {
  const char* type;
  int32_t codec;
};

// Tried in this order.
constexpr ImageFlavor kImageFlavors[] = {
    {ui::kPasteboardTypePng, kLImageCodecPNG},   {ui::kPasteboardTypeJpeg, kLImageCodecJPEG},
    {ui::kPasteboardTypeJpeg2000, kLImageCodecJPEG2000}, {ui::kPasteboardTypeTiff, kLImageCodecTIFF},
    {ui::kPasteboardTypeBmp, kLImageCodecBMP},
};

bool Has(const char* type) {
  LMacPasteBoard* pasteboard = LClipboardGetOrCreatePasteboard();
  return pasteboard != nullptr && pasteboard->HasAppleFormat(LCFString(type));
}

bool Paste(const char* type, LSizedArray<unsigned char>& data) {
  LMacPasteBoard* pasteboard = LClipboardGetOrCreatePasteboard();
  return pasteboard != nullptr && pasteboard->PasteAppleFormat(LCFString(type), &data);
}

bool Put(const char* type, const void* bytes, size_t length) {
  LMacPasteBoard* pasteboard = LClipboardGetOrCreatePasteboard();
  if (pasteboard == nullptr || type == nullptr || *type == 0) return false;
  // A partial write counts as a failure: the result is true only if the whole length was taken.
  return pasteboard->CopyAppleFormat(LCFString(type), static_cast<const unsigned char*>(bytes),
                                     length) == length;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// URL decoding, not form decoding: '+' stays, and a bad escape or an encoded zero byte
// refuses the whole path rather than naming some other file.
bool DecodeUrlPath(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == 0) return false;
    if (c != '%') {
      out += c;
      continue;
    }
    // Two digits must follow: in "a%41" the sign is at 1 and index 3 is still inside the 4 bytes,
    // while "a%4" is refused.
    if (i + 2 >= text.size()) return false;
    int high = HexValue(text[i + 1]);
    int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    // "%2F" gives 2 * 16 + 15 = 47, a slash.
    char byte = static_cast<char>(high * 16 + low);
    if (byte == 0) return false;
    out += byte;
    i += 2;
  }
  return true;
}

}  // namespace

LMacPasteBoard* LClipboardGetOrCreatePasteboard() {
  static LMacPasteBoard pasteboard;
  // Tried again on each call until it succeeds, so an early failure is not final.
  if (!pasteboard.IsValid()) pasteboard.CreateClipboardPasteBoard();
  return pasteboard.IsValid() ? &pasteboard : nullptr;
}

void LClipboard::StartCopyOperation() {
  // Later copies through the same object add to what is there instead of wiping it, so one object
  // can offer several flavours.
  if (cleared_) return;
  cleared_ = true;
  if (LMacPasteBoard* pasteboard = LClipboardGetOrCreatePasteboard()) pasteboard->ClearPasteBoard();
}

void LClipboard::CopyText(const char* text) {
  // The clear does not depend on the text: a null text as an object's first copy leaves the
  // pasteboard cleared with nothing added.
  StartCopyOperation();
  LClipboardRenderText(text);
}

bool LClipboard::CopyCustomFormat(const void* bytes, size_t length, const char* typeName) {
  // Checked before the clear, so a null name leaves the pasteboard as it was.
  if (typeName == nullptr) return false;
  StartCopyOperation();
  return RenderCustomFormat(bytes, length, typeName);
}

bool LClipboard::RenderCustomFormat(const void* bytes, size_t length, const char* typeName) {
  return Put(typeName, bytes, length);
}

bool LClipboard::HasAppleFormat(const char* type) { return type != nullptr && *type != 0 && Has(type); }

bool LClipboard::HasText() {
  return Has(ui::kPasteboardTypeTraditionalText) || Has(ui::kPasteboardTypeUtf8Text) ||
         Has(ui::kPasteboardTypeUtf16Text);
}
bool LClipboard::HasRTF() { return Has(ui::kPasteboardTypeRtf); }
bool LClipboard::HasFilePaths() { return Has(ui::kPasteboardTypeFileUrl); }
bool LClipboard::HasAudioWave() { return Has(ui::kPasteboardTypeAiffAudio); }

bool LClipboard::HasImage() {
  for (const ImageFlavor& flavor : kImageFlavors) {
    if (Has(flavor.type)) return true;
  }
  return false;
}

void LClipboard::PasteText(LStringLongTemplate<char>& text) {
  text = "";
  LSizedArray<unsigned char> data;
  // Every text flavour travels as one UTF-8 MIME type, so the UTF-8 flavour is the one read;
  // the desktop's text carries no terminating zero, so it is cut at the first, if any.
  if (!Paste(ui::kPasteboardTypeUtf8Text, data)) return;
  std::string bytes(reinterpret_cast<const char*>(data.GetData()), data.GetSize());
  text = bytes.c_str();
}

void LClipboard::PasteFilePaths(LStringListTemplate<char>& list) {
  list.Clear();
  LSizedArray<unsigned char> data;
  if (!Paste(ui::kPasteboardTypeFileUrl, data)) return;
  std::string url(reinterpret_cast<const char*>(data.GetData()), data.GetSize());
  for (const char* prefix : {"file://localhost", "file://"}) {
    if (url.compare(0, std::strlen(prefix), prefix) == 0) {
      url.erase(0, std::strlen(prefix));
      break;
    }
  }
  std::string path;
  // A refused path leaves the list empty, as it was cleared above. The length test uses >= so that
  // a path of exactly the buffer's size, with no room for its terminating zero, is refused too.
  if (!DecodeUrlPath(url, path) || path.empty() || path[0] != '/' ||
      path.size() >= sizeof(LFilePathBuffer))
    return;
  list.Add(LStringLongTemplate<char>(path.c_str()));
}

bool LClipboard::PasteImage(LImageBuffer& image) {
  for (const ImageFlavor& flavor : kImageFlavors) {
    LSizedArray<unsigned char> data;
    if (!Paste(flavor.type, data)) continue;
    LInputStreamBuffer stream(data.GetData(), data.GetSize());
    LProcessImageLoad<LInputStreamBuffer> job(stream, flavor.codec, image);
    LProcessInterfaceVoid process;
    // The first flavour that can be fetched decides: if it does not decode, the later ones are not
    // tried.
    if (Process(process, job) != kLProcessCompleted) return false;
    return image.IsValid();
  }
  return false;
}

LProcessResult LClipboard::PasteAudioWave(LProcessInterface& process, const char* path) {
  LSizedArray<unsigned char> data;
  // The data is fetched before the file is opened, so with no audio on the pasteboard nothing is
  // done to path.
  if (path == nullptr || !Paste(ui::kPasteboardTypeAiffAudio, data)) return kLProcessFailed;
  LAtomicFileWriter file;
  if (!file.Open(path)) return kLProcessFailed;
  LProcessResult result = LProcessFileWrite(process, file, data.GetData(), data.GetSize());
  // A write that did not complete returns before Commit, and its own result goes to the caller.
  if (result != kLProcessCompleted) return result;
  return file.Commit() ? kLProcessCompleted : kLProcessFailed;
}

void LClipboardCopyText(const char* text) {
  // A fresh object each time, so each call clears the pasteboard before adding its text.
  LClipboard clipboard;
  clipboard.CopyText(text);
}

void LClipboardRenderText(const char* text) {
  // The three text flavours share one MIME type, which carries UTF-8 without the zero.
  if (text != nullptr) Put(ui::kPasteboardTypeUtf8Text, text, std::strlen(text));
}

bool LClipboardPasteText(LStringLongTemplate<char>& text) {
  LClipboard::PasteText(text);
  // An empty text and a failed paste both give false.
  return !text.IsEmpty();
}

void LClipboardPasteFilePaths(LStringListTemplate<char>& list) { LClipboard::PasteFilePaths(list); }
bool LClipboardHasText() { return LClipboard::HasText(); }
bool LClipboardHasRTF() { return LClipboard::HasRTF(); }
bool LClipboardHasFilePaths() { return LClipboard::HasFilePaths(); }
