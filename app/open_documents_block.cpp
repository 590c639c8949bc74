/*
 * Packs a list of paths into one flat byte block and unpacks such a block again. Both directions
 * keep the same layout and limits, so a non-empty block from the first function is accepted by the
 * second.
 */
#include "app/open_documents_block.h"

#include <cstring>

std::vector<uint8_t> LMakeOpenDocumentsBlock(const std::vector<std::string>& paths) {
  if (paths.empty() || paths.size() > kLOpenDocumentsMaxPaths)
    return {};
  // Zero-filled, so a path copied in below, at most 4095 bytes, already has its ending zero.
  std::vector<uint8_t> block(sizeof(uint32_t) + paths.size() * kLOpenDocumentsPathBytes, 0);
  uint32_t count = static_cast<uint32_t>(paths.size());
  memcpy(block.data(), &count, sizeof count);
  uint8_t* buffer = block.data() + sizeof count;
  for (const std::string& path : paths) {
    if (path.empty() || path.size() >= kLOpenDocumentsPathBytes || path.find('\0') != std::string::npos)
      return {};
    memcpy(buffer, path.data(), path.size());
    buffer += kLOpenDocumentsPathBytes;
  }
  return block;
}

bool LReadOpenDocumentsBlock(const uint8_t* data, size_t size, std::vector<std::string>& out) {
  out.clear();
  uint32_t count = 0;
  if (data == nullptr || size < sizeof count)
    return false;
  memcpy(&count, data, sizeof count);
  // The count is bounded before it is multiplied. Two paths need exactly 4 + 2 * 4096 = 8196
  // bytes.
  if (count == 0 || count > kLOpenDocumentsMaxPaths || size != sizeof count + count * kLOpenDocumentsPathBytes)
    return false;
  // Gathered apart, so a bad later path leaves out empty.
  std::vector<std::string> paths;
  for (uint32_t i = 0; i < count; ++i) {
    const char* buffer = reinterpret_cast<const char*>(data + sizeof count + i * kLOpenDocumentsPathBytes);
    const void* end = memchr(buffer, '\0', kLOpenDocumentsPathBytes);
    if (end == nullptr || end == buffer)
      return false;
    paths.emplace_back(buffer, static_cast<const char*>(end) - buffer);
  }
  out.swap(paths);
  return true;
}
