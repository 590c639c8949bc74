/*
 * Keeps at most one clipboard pasteboard open and moves flavours between it and the caller's byte
 * arrays. Reads go through GetReference, which synchronises first, and then walk the items; puts
 * go straight to the current item. Without an open pasteboard each operation answers false, 0 or
 * null.
 */
#include "llib/gui/mac_paste_board.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/pasteboard_types.h"

namespace ui = platform::ui;

bool LMacPasteBoard::CreateClipboardPasteBoard() {
  // Released before the new one is made, so a failed opening leaves none open rather than the old
  // one.
  pasteboard_.reset();
  pasteboard_ = ui::Pasteboard::CreateClipboard();
  if (pasteboard_ == nullptr) return false;
  item_ = 1;
  return true;
}

ui::Pasteboard* LMacPasteBoard::GetReference() {
  if (pasteboard_ != nullptr) pasteboard_->Synchronize();
  return pasteboard_.get();
}

bool LMacPasteBoard::ClearPasteBoard() {
  if (pasteboard_ == nullptr || !pasteboard_->Clear()) return false;
  item_ = 1;
  return true;
}

unsigned long LMacPasteBoard::CopyAppleFormat(const LCFString& type, const unsigned char* bytes,
                                              unsigned long length) {
  if (*type.GetUTF8() == 0 || pasteboard_ == nullptr) return 0;
  std::string data;
  // Null bytes with a length above 0 count as no data: the flavour is put empty and the answer is
  // 0.
  if (length > 0 && bytes != nullptr) data.assign(reinterpret_cast<const char*>(bytes), length);
  if (!pasteboard_->PutItemFlavor(item_, type.GetUTF8(), data)) return 0;
  return data.empty() ? 0 : length;
}

unsigned long LMacPasteBoard::CopyAppleFormat(const LCFString& type,
                                              const LSizedArray<unsigned char>& data) {
  return CopyAppleFormat(type, data.GetData(), data.GetSize());
}

bool LMacPasteBoard::PasteAppleFormat(const LCFString& type, LSizedArray<unsigned char>* out) {
  const char* wanted = type.GetUTF8();
  ui::Pasteboard* pasteboard = *wanted != 0 ? GetReference() : nullptr;
  if (pasteboard == nullptr) return false;
  bool copied = false;
  std::vector<std::string> flavors;
  for (size_t item = 1; item <= pasteboard->GetItemCount(); ++item) {
    if (!pasteboard->CopyItemFlavors(item, flavors)) return false;
    for (const std::string& flavor : flavors) {
      if (!ui::PasteboardTypeConformsTo(flavor, wanted)) continue;
      // Existence is answered before any data is fetched, so a flavour whose data cannot be taken
      // still counts.
      if (out == nullptr) return true;
      std::string data;
      if (pasteboard->CopyItemFlavorData(item, flavor, data)) {
        // Into a fresh array first: a refused allocation leaves out as it was.
        LSizedArray<unsigned char> copy;
        copy.SetArrayCapacityLarge(data.size());
        if (copy.GetData() != nullptr) {
          std::memcpy(copy.GetData(), data.data(), data.size());
          copy.SetSize(data.size());
          out->Assign(copy);
          copied = true;
        }
      }
      // One conforming flavour per item is tried, even if its data could not be taken; the outer
      // loop then goes on to the next item.
      break;
    }
  }
  return copied;
}
