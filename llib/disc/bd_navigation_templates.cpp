/*
 * Loads the two navigation templates into memory and patches the bytes in them that depend on the
 * title. Loading runs each fill once with a zero value, so the checks that guard the real fill
 * also decide whether a template file is accepted. The fills change the buffer in place without
 * resizing it, and can be repeated with the final values.
 */
#include "llib/disc/bd_navigation_templates.h"

#include <cstring>

#include "llib/unix/file.h"

namespace {

constexpr uint32_t kPlayPlaylist = 0x22800000;  // immediate operand: the playlist number

uint32_t BE32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

bool Is(const std::vector<uint8_t>& b, const char* magic) {
  // Covers the header only; a caller that reads from byte 40 on has to check the size for itself.
  return b.size() >= 40 && std::memcmp(b.data(), magic, 4) == 0 &&
         (std::memcmp(b.data() + 4, "0200", 4) == 0 || std::memcmp(b.data() + 4, "0100", 4) == 0);
}

}  // namespace

std::string LBDTemplatePath(const char* name) {
  LFilePathBuffer shared;
  if (!LFile::GetSharedDataFolderApp(shared)) return std::string();
  std::string path = shared;
  if (path.empty() || path.back() != '/') path += '/';
  return path + name;
}

bool LBDReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (!LFile::IsFile(path.c_str())) return false;
  bytes.resize(size_t(LFile::GetFileSizeBytes64(path.c_str())));
  // An empty file counts as unreadable, as there would be nothing to load.
  return !bytes.empty() && LFile::LoadFile(path.c_str(), bytes.data(), bytes.size());
}

bool LBDLoadTemplates(LBDNavigationTemplates& templates, std::string& failedPath) {
  for (const char* name : {kLBDIndexName, kLBDMovieObjectName}) {
    failedPath = LBDTemplatePath(name);
    // This compares pointers, not text, which holds because the loop takes its values from these
    // same constants.
    std::vector<uint8_t>& bytes = name == kLBDIndexName ? templates.index : templates.objects;
    // What varies is filled again once the title is known.
    const bool ok = !failedPath.empty() && LBDReadWholeFile(failedPath, bytes) &&
                    (name == kLBDIndexName ? LBDFillIndex(bytes, 0) : LBDFillMovieObjects(bytes, 0));
    if (!ok) {
      if (failedPath.empty()) failedPath = name;
      return false;
    }
  }
  failedPath.clear();
  return true;
}

bool LBDFillIndex(std::vector<uint8_t>& index, uint8_t videoFormatRate) {
  // The length at byte 40 counts from byte 44, so it must be at least 2 to cover the byte written
  // at 45.
  if (!Is(index, "INDX") || index.size() < 46 || BE32(index, 40) < 2) return false;
  index[45] = videoFormatRate;
  return true;
}

bool LBDFillMovieObjects(std::vector<uint8_t>& objects, uint16_t playlist) {
  if (!Is(objects, "MOBJ") || objects.size() < 50) return false;
  // The length does not count itself or what precedes it: a length of 10 ends the data at byte 54.
  const size_t end = 44 + size_t(BE32(objects, 40));
  if (end > objects.size()) return false;
  const uint32_t count = uint32_t(objects[48]) << 8 | objects[49];
  size_t at = 50;
  int played = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // Each object is a 4-byte head, whose last two bytes count its commands, then 12 bytes per
    // command; both are checked against the end before they are read.
    if (at + 4 > end) return false;
    const uint32_t commands = uint32_t(objects[at + 2]) << 8 | objects[at + 3];
    at += 4;
    if (at + size_t(commands) * 12 > end) return false;
    for (uint32_t c = 0; c < commands; ++c, at += 12)
      if (BE32(objects, at) == kPlayPlaylist) {
        // The operand is big-endian in four bytes: playlist 258 becomes 0, 0, 1, 2.
        objects[at + 4] = objects[at + 5] = 0;
        objects[at + 6] = uint8_t(playlist >> 8);
        objects[at + 7] = uint8_t(playlist);
        ++played;
      }
  }
  return played > 0;
}
