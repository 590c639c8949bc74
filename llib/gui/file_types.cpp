#include "llib/gui/file_types.h"

#include <cstring>
#include <string>
#include <string_view>

void ParseFileTypes(LStringListTemplate<char>& types, const char* filter) {
  if (filter == nullptr) return;
  for (const char* description = filter; *description != 0;) {
    const char* patterns = description + std::strlen(description) + 1;
    std::string_view list(patterns);
    if (list.empty()) return;
    for (size_t at = list.find("*."); at != std::string_view::npos; at = list.find("*.", at)) {
      at += 2;
      size_t end = list.find(';', at);
      std::string_view extension = list.substr(at, end == std::string_view::npos ? end : end - at);
      // The list's Add cuts at 259 bytes.
      if (extension != "*") types.Add(std::string(extension).c_str());
    }
    description = patterns + list.size() + 1;
  }
}
