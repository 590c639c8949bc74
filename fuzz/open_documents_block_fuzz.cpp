// The block a second start of the program sends the running one over the single-instance
// socket, on arbitrary bytes: whatever reads must be a block of whole paths, each of which
// fits its buffer, and written again it must read back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/open_documents_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> paths;
  if (!LReadOpenDocumentsBlock(data, size, paths)) {
    if (!paths.empty()) abort();
    return 0;
  }
  if (paths.empty() || paths.size() > kLOpenDocumentsMaxPaths) abort();
  for (const std::string& path : paths)
    if (path.size() >= kLOpenDocumentsPathBytes || path.find('\0') != std::string::npos) abort();
  const std::vector<uint8_t> again = LMakeOpenDocumentsBlock(paths);
  std::vector<std::string> back;
  if (!LReadOpenDocumentsBlock(again.data(), again.size(), back) || back != paths) abort();
  return 0;
}
