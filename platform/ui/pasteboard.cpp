/*
 * Presents the desktop's clipboard as numbered items with typed flavours. Synchronize takes a
 * snapshot of the formats and of the URL list, and the counting and copying methods work from it;
 * URLs come straight out of the snapshot, while other data is fetched from the clipboard when
 * asked for. Clear and PutItemFlavor leave the snapshot as it was, so Synchronize must follow
 * before their effect shows there.
 */
#include "platform/ui/pasteboard.h"

#include "platform/ui/clipboard.h"
#include "platform/ui/pasteboard_types.h"

namespace platform::ui {
namespace {

// One type, letter case aside.
bool SameType(std::string_view a, std::string_view b) {
  // Conforming one way only would also match a broader type.
  return PasteboardTypeConformsTo(a, b) && PasteboardTypeConformsTo(b, a);
}

// The URLs of a URL list: one a line, lines ending in CR LF or LF, comments left out.
std::vector<std::string> UrlsOf(const std::string& list) {
  std::vector<std::string> urls;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find('\n', start);
    if (end == std::string::npos) end = list.size();
    std::string line = list.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') urls.push_back(line);
    start = end + 1;
  }
  return urls;
}

}  // namespace

std::unique_ptr<Pasteboard> Pasteboard::CreateClipboard() {
  if (!IsClipboardAvailable()) return nullptr;
  auto pasteboard = std::unique_ptr<Pasteboard>(new Pasteboard);
  pasteboard->Synchronize();
  return pasteboard;
}

void Pasteboard::Synchronize() {
  flavors_.clear();
  urls_.clear();
  for (const std::string& mime : GetClipboardFormats()) {
    std::string type = PasteboardTypeOfMimeType(mime);
    if (mime == kMimeTypeUriList) {
      std::string list;
      if (GetClipboardData(mime, list)) urls_ = UrlsOf(list);
      // A list that cannot be read or holds nothing but comments gives no flavour.
      if (urls_.empty()) continue;
      type = PasteboardTypeOfUrl(urls_.front());
    }
    if (type.empty()) continue;
    bool known = false;
    for (const Flavor& flavor : flavors_) known = known || flavor.type == type;
    // When two formats map to one type the first wins, and later its data is the one fetched.
    if (!known) flavors_.push_back({type, mime});
  }
}

bool Pasteboard::Clear() { return ClearClipboard(); }

bool Pasteboard::PutItemFlavor(uint32_t item, std::string_view type, const std::string& data) {
  std::string mime = MimeTypeOfPasteboardType(type);
  if (item != 1 || mime.empty()) return false;
  if (mime != kMimeTypeUriList) return PutClipboardData(mime, data);
  // Line ends are cut from the data so that the URL is written with exactly one CR LF.
  std::string url = data;
  while (!url.empty() && (url.back() == '\n' || url.back() == '\r')) url.pop_back();
  return PutClipboardData(mime, url + "\r\n");
}

size_t Pasteboard::GetItemCount() const {
  if (flavors_.empty()) return 0;
  // Three URLs make three items; a text alone, or one URL beside a text, makes one.
  return urls_.size() > 1 ? urls_.size() : 1;
}

bool Pasteboard::CopyItemFlavors(size_t item, std::vector<std::string>& types) const {
  types.clear();
  if (item < 1 || item > GetItemCount()) return false;
  if (item > 1) {
    // The index is in range, as a count above 1 comes from urls_ alone.
    types.push_back(PasteboardTypeOfUrl(urls_[item - 1]));
    return true;
  }
  for (const Flavor& flavor : flavors_) types.push_back(flavor.type);
  return true;
}

bool Pasteboard::CopyItemFlavorData(size_t item, std::string_view type, std::string& data) const {
  if (item < 1 || item > GetItemCount()) return false;
  // Tried before the flavours, so that item 1 gives its first URL and not the whole list.
  if (item <= urls_.size() && SameType(type, PasteboardTypeOfUrl(urls_[item - 1]))) {
    data = urls_[item - 1];
    return true;
  }
  if (item > 1) return false;
  for (const Flavor& flavor : flavors_) {
    if (flavor.mime != kMimeTypeUriList && SameType(type, flavor.type))
      return GetClipboardData(flavor.mime, data);
  }
  return false;
}

}  // namespace platform::ui
