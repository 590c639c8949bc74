/*
 * Walks the zero-separated filter string pair by pair, cutting each description down to a name and
 * collecting extensions from its pattern list.
 */
#include "llib/gui/file_types.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

std::string NameOf(std::string_view description) {
  const size_t open = description.rfind(" (");
  // Needs both " (" and a final ")", so "Odd (x" keeps its whole text.
  if (open != std::string_view::npos && description.size() > open + 2 && description.back() == ')')
    description = description.substr(0, open);
  return std::string(description);
}

}  // namespace

std::vector<platform::ui::FileFilter> ParseFileFilters(const char* filter) {
  std::vector<platform::ui::FileFilter> filters;
  if (filter == nullptr) return filters;
  for (const char* description = filter; *description != 0;) {
    const char* patterns = description + std::strlen(description) + 1;
    std::string_view list(patterns);
    if (list.empty()) break;
    platform::ui::FileFilter choice{NameOf(description), {}};
    // Searching resumes at the extension's start, so "*.tar.gz" yields "tar.gz", and "x*.y" yields
    // "y".
    for (size_t at = list.find("*."); at != std::string_view::npos; at = list.find("*.", at)) {
      at += 2;
      size_t end = list.find(';', at);
      std::string extension(list.substr(at, end == std::string_view::npos ? end : end - at));
      std::vector<std::string>& types = choice.types;
      // The comparison is case-sensitive: "mp4" and "MP4" both stay.
      if (!extension.empty() && extension != "*" && std::find(types.begin(), types.end(), extension) == types.end())
        types.push_back(std::move(extension));
    }
    filters.push_back(std::move(choice));
    // Steps over the list's zero to the next description, or to the empty string that ends the
    // loop.
    description = patterns + list.size() + 1;
  }
  return filters;
}
