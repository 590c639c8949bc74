// The stand-in's pasteboard: the desktop's clipboard seen as numbered items that carry
// flavours named by type (pasteboard_types.h), as read by the last Synchronize. Item 1
// carries every format of the clipboard that has a type; a URL list makes its first URL a
// flavour of item 1 and each further URL an item of its own that carries only that URL.
// Items count from 1. Flavours are put on item 1 only, and only while the program owns the
// clipboard (clipboard.h): after Clear, until anyone else copies. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

class Pasteboard {
public:
  // Null without a clipboard (no display).
  static std::unique_ptr<Pasteboard> CreateClipboard();

  // Reads which flavours the clipboard holds now; other programs may have changed it.
  void Synchronize();
  // Empties the clipboard and makes the program its owner.
  bool Clear();
  // False for another item, a type no MIME type carries, or a clipboard the program does
  // not own. A URL flavour's data is one URL.
  bool PutItemFlavor(uint32_t item, std::string_view type, const std::string& data);

  size_t GetItemCount() const;
  // The item's flavour types in the clipboard's order, each once; false for no such item.
  bool CopyItemFlavors(size_t item, std::vector<std::string>& types) const;
  // False for a flavour the item does not carry, or data that cannot be taken now (gone
  // from the clipboard since, or none given).
  bool CopyItemFlavorData(size_t item, std::string_view type, std::string& data) const;

private:
  Pasteboard() = default;

  struct Flavor {
    std::string type;
    std::string mime;
  };
  // Of item 1; the URLs of the list, each of its own item.
  std::vector<Flavor> flavors_;
  std::vector<std::string> urls_;
};

}  // namespace platform::ui
