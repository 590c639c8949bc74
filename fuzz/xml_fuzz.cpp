// The XML reader on arbitrary text: it must never crash, hang or read out of
// bounds, and what it builds must print and read back without harm.
#include <cstdint>
#include <cstring>
#include <string>

#include "llib/gen/xml_element.h"
#include "llib/gen/xml_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  char error[LXMLLoader::kErrorSize] = "";
  LXMLElement root;
  {
    LXMLLoader loader(text.c_str(), error);
    root.LoadData(loader);
  }
  if (strnlen(error, sizeof error) >= sizeof error) __builtin_trap();

  LStringLongTemplate<char> written, unformatted;
  for (const LXMLElement& child : root.GetChildren()) {
    child.SaveToBuffer(written, 0);
    child.SaveToBuffer(unformatted, -1);
  }
  LXMLElement again;
  char againError[LXMLLoader::kErrorSize] = "";
  LXMLLoader loader(written.GetString(), againError);
  again.LoadData(loader);
  return 0;
}
