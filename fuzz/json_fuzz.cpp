// JSON text from a web answer: any bytes either read or refused, never a crash or a
// runaway stack.
#include <cstddef>
#include <cstdint>
#include <string>

#include "llib/net/json_value.h"
#include "llib/unix/process_interface_void.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  LProcessInterfaceVoid process;
  LJSONDocument document;
  if (document.Read(process, text.c_str()) == 0) {
    char out[kLJSONStringSize];
    for (size_t i = 0; i < document.GetCount(); ++i) {
      const LJSONValue* item = document.GetItem(i);
      document.GetString(item->GetName(), out);
      document.GetBool(item->GetName(), false);
    }
  }
  return 0;
}
