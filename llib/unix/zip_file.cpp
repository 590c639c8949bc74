/*
 * Extracts zip archives with the external unzip tool after examining them here. ReadDirectory
 * parses the central directory into entries, the names and link targets are tested for ways out of
 * the destination folder, and the tool's own listing must agree with the parsed names. Extract
 * runs that examination before it starts the tool, and the free functions and the Process job lead
 * to extraction through LZipFile. A failure at one of these steps gives false, with the reason not
 * told apart.
 */
#include "llib/unix/zip_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "llib/gen/formatter.h"
#include "llib/unix/command_line_process.h"
#include "llib/unix/open_file.h"
#include "llib/unix/process_interface_void.h"

namespace {

struct ZipEntry {
  std::string name;
  bool link = false;
  uint16_t method = 0;
  uint64_t size = 0;
  // As recorded in the archive; the shift from ReadDirectory must be added to get the place in the
  // file.
  uint64_t localHeader = 0;
};

// Zip numbers are little-endian: the bytes 34 12 give 0x1234. Building them from bytes works at
// odd addresses and on machines of either byte order.
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32(const unsigned char* p) { return uint32_t(U16(p)) | uint32_t(U16(p + 2)) << 16; }
uint64_t U64(const unsigned char* p) { return uint64_t(U32(p)) | uint64_t(U32(p + 4)) << 32; }

bool ReadAt(LFileRef& file, uint64_t offset, void* buffer, size_t n) {
  return file.Seek64(int64_t(offset)) && file.Read(buffer, n) == n;
}

// The central directory as the format defines it (with the zip64 forms), and the
// offset by which data put in front of the archive moved everything.
bool ReadDirectory(LFileRef& file, std::vector<ZipEntry>& entries, int64_t& shift) {
  const uint64_t size = file.GetFileSizeBytes64();
  if (size < 22) return false;
  // The end record has 22 fixed bytes and a comment of up to 65535, so it must begin within the
  // last 65557 bytes.
  const size_t tail = size_t(std::min<uint64_t>(size, 22 + 65535));
  std::vector<unsigned char> end(tail);
  if (!ReadAt(file, size - tail, end.data(), tail)) return false;
  // The search runs backwards from the last place where 22 bytes still fit; the extra 1 is taken
  // off by the first pass. It also ends at 0 without a match, hence the second comparison after
  // the loop.
  size_t at = tail - 22 + 1;
  do {
    --at;
  } while (at > 0 && std::memcmp(&end[at], "PK\5\6", 4) != 0);
  if (std::memcmp(&end[at], "PK\5\6", 4) != 0) return false;
  const uint64_t eocd = size - tail + at;
  uint64_t count = U16(&end[at + 10]), directorySize = U32(&end[at + 12]), offset = U32(&end[at + 16]);
  uint64_t directoryEnd = eocd;
  // A field filled with ones means that the real value is in the zip64 end record, which is found
  // through the locator directly in front of this one.
  if (count == 0xFFFF || directorySize == 0xFFFFFFFF || offset == 0xFFFFFFFF) {
    unsigned char locator[20], record[56];
    if (eocd < 20 || !ReadAt(file, eocd - 20, locator, 20) || std::memcmp(locator, "PK\6\7", 4) != 0) return false;
    directoryEnd = U64(locator + 8);
    if (!ReadAt(file, directoryEnd, record, 56) || std::memcmp(record, "PK\6\6", 4) != 0) return false;
    count = U64(record + 32);
    directorySize = U64(record + 40);
    offset = U64(record + 48);
  }
  // The directory lies in the file, in front of the end records (a zip64 end record in
  // front of its locator): a size or place that says otherwise is damage, refused before
  // any memory is taken for the directory.
  if (directoryEnd > eocd || (directoryEnd != eocd && directoryEnd > eocd - 20 - 56)) return false;
  if (directorySize > directoryEnd || directorySize > (256u << 20)) return false;
  // Where the directory really starts tells how far a prefix moved the archive.
  const uint64_t start = directoryEnd - directorySize;
  // For example, a directory of 100 bytes that ends at 1000 starts at 900. If the archive records
  // 400, the shift is 500, and a local header recorded at 0 is at 500 in the file.
  shift = int64_t(start) - int64_t(offset);
  std::vector<unsigned char> directory(size_t(directorySize) + 1);
  if (directorySize && !ReadAt(file, start, directory.data(), size_t(directorySize))) return false;

  size_t p = 0;
  for (uint64_t i = 0; i < count; ++i) {
    // The 46 fixed bytes must fit before a field is read; the three variable lengths are tested
    // below before the name is copied.
    if (p + 46 > directorySize || std::memcmp(&directory[p], "PK\1\2", 4) != 0) return false;
    const unsigned char* h = &directory[p];
    ZipEntry entry;
    entry.method = U16(h + 10);
    entry.size = U32(h + 24);
    uint64_t compressed = U32(h + 20);
    const size_t nameLength = U16(h + 28), extraLength = U16(h + 30), commentLength = U16(h + 32);
    const uint32_t attributes = U32(h + 38);
    entry.localHeader = U32(h + 42);
    if (p + 46 + nameLength + extraLength + commentLength > directorySize) return false;
    entry.name.assign(reinterpret_cast<const char*>(h + 46), nameLength);
    // The upper 16 bits hold the Unix mode: 0xA1FF0000 gives 0120777, whose type bits are those of
    // a symbolic link.
    entry.link = ((attributes >> 16) & S_IFMT) == S_IFLNK;
    // Sizes and offsets too large for 32 bits are in the zip64 extra field, in this order.
    for (size_t e = 0; e + 4 <= extraLength;) {
      const unsigned char* x = h + 46 + nameLength + e;
      const size_t length = U16(x + 2);
      // A block that runs past the extra data ends the search, and the entry keeps its 32-bit
      // values.
      if (e + 4 + length > extraLength) break;
      if (U16(x) == 1) {
        size_t f = 4;
        // The extra field holds just the values whose 32-bit form is all ones, packed without
        // gaps. If the offset alone is too large, it comes first, at byte 4. The compressed size
        // is taken, though not used later, to move on to the offset behind it.
        auto take = [&](uint64_t& value) {
          if (value == 0xFFFFFFFF && f + 8 <= 4 + length) {
            value = U64(x + f);
            f += 8;
          }
        };
        take(entry.size);
        take(compressed);
        take(entry.localHeader);
      }
      e += 4 + length;
    }
    entries.push_back(std::move(entry));
    p += 46 + nameLength + extraLength + commentLength;
  }
  return true;
}

// The backslash counts as well, so "a\\..\\b" is split and its ".." found.
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Calls use with each component between separators (empty ones included).
template <typename Use>
bool EveryComponent(const std::string& path, Use use) {
  size_t from = 0;
  // The loop goes one step past the end to deliver the last component: "a//b" gives "a", "" and
  // "b".
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      if (!use(path.substr(from, i - from))) return false;
      from = i + 1;
    }
  }
  return true;
}

// Accepts relative paths without a ".." component. Whole components are compared, so "a..b" passes
// while "a/../b" does not. A NUL is refused because code working with C strings would see a
// shorter name than the one tested here.
bool IsSafePath(const std::string& path) {
  if (path.empty()) return true;
  if (IsSeparator(path[0]) || path.find('\0') != std::string::npos) return false;
  return EveryComponent(path, [](const std::string& part) { return part != ".."; });
}

// A link's target is read from its stored data; a compressed one is not looked into.
bool ReadLinkTarget(LFileRef& file, const ZipEntry& entry, int64_t shift, std::string& target) {
  unsigned char header[30];
  if (entry.method != 0 || entry.size == 0 || entry.size > 4096) return false;
  const int64_t at = int64_t(entry.localHeader) + shift;
  if (at < 0 || !ReadAt(file, uint64_t(at), header, 30) || std::memcmp(header, "PK\3\4", 4) != 0) return false;
  target.resize(size_t(entry.size));
  // The lengths of name and extra data come from the local header, since its extra data may differ
  // from that in the directory. With the header at 500, a name of 5 bytes and no extra data, the
  // target starts at 535.
  return ReadAt(file, uint64_t(at) + 30 + U16(header + 26) + U16(header + 28), target.data(), target.size());
}

// The tool does the extracting, so its view of the archive counts. Names must match in number,
// order and spelling; an archive that it reads differently from ReadDirectory is refused.
bool ToolListsTheSameEntries(const char* archivePath, const std::vector<ZipEntry>& entries) {
  const std::string archive = LCommandLinePathArgument(archivePath);
  const char* argv[] = {LZipFile::kUnzipTool, "-Z1", archive.c_str(), nullptr};
  LProcessInterfaceVoid runner;
  // Not 0 from the start, so that an exit code that was never set does not pass for success.
  int exitCode = -1;
  LStringLongTemplate<char> listing;
  if (ProcessRunCommandLineProcessWithOutput(runner, argv, kLWaitForever, exitCode, listing) != kLProcessCompleted ||
      exitCode != 0) {
    return false;
  }
  std::string expected;
  for (const ZipEntry& entry : entries) expected += entry.name + "\n";
  return expected == listing.GetString();
}

}  // namespace

LZipFile::LZipFile(const char* archivePath, bool flag) : flag_(flag) {
  if (!LFile::MakeFilePath(path_, "", archivePath ? archivePath : "")) path_[0] = 0;
  if (!LFile::_GetFolderFromPath(folder_, path_)) folder_[0] = 0;
}

// One entry that fails refuses the whole archive, even when a caller wants a single other member.
// A link whose target cannot be read, for instance because it is compressed, counts as failing.
bool LZipFile::IsSafeToExtract(const char* archivePath) {
  if (!archivePath || !archivePath[0]) return false;
  LSharedReadFile file(archivePath);
  std::vector<ZipEntry> entries;
  int64_t shift = 0;
  if (!file.IsOpen() || !ReadDirectory(file, entries, shift)) return false;
  for (const ZipEntry& entry : entries) {
    if (!IsSafePath(entry.name)) return false;
    if (!entry.link) continue;
    // Only links that lead further down: a ".." after another link could climb out.
    std::string target;
    if (!ReadLinkTarget(file, entry, shift, target) || !IsSafePath(target)) return false;
  }
  return ToolListsTheSameEntries(archivePath, entries);
}

bool LZipFile::Extract(const char* archivePath, const char* destinationFolder, const char* member) {
  if (!archivePath || !archivePath[0] || !destinationFolder || !destinationFolder[0]) return false;
  // The tool would take such a member for an option.
  if (member && member[0] == '-') return false;
  if (!IsSafeToExtract(archivePath)) return false;
  // argv holds pointers into these strings, so they must live until the tool has finished.
  const std::string archive = LCommandLinePathArgument(archivePath), folder = LCommandLinePathArgument(destinationFolder);
  // With -o the tool overwrites existing files without asking; a question would wait for an
  // answer. Without a member, everything is extracted.
  std::vector<const char*> argv = {kUnzipTool, "-qq", "-o", archive.c_str()};
  if (member && member[0]) argv.push_back(member);
  argv.push_back("-d");
  argv.push_back(folder.c_str());
  argv.push_back(nullptr);
  return RunCommandLineProcess(argv.data());
}

bool LZipFileExtract(const char* archivePath, const char* member, const char* destinationFolder) {
  // The object serves to turn the given path into the one GetPath returns; the extraction itself
  // is static.
  LZipFile zip(archivePath);
  return LZipFile::Extract(zip.GetPath(), destinationFolder, member);
}

bool LZipFileExtractAllFiles(const char* archivePath, const char* destinationFolder) {
  LZipFile zip(archivePath);
  return zip.ExtractAllFiles(destinationFolder);
}

// The extraction is one blocking call, so progress stays at 0 while it runs and the status shows
// the archive's file name. On failure the message goes to progress before the result is returned.
LProcessResult Process(LProcessInterface& progress, LProcessZipFileExtractAll& data) {
  progress.SetProgress(0);
  LFilePathBuffer name;
  if (!LFile::_GetFileFromPath(name, data.archivePath)) name[0] = 0;
  progress.SetStatus(name, 0);
  if (LZipFileExtractAllFiles(data.archivePath, data.destinationFolder)) return kLProcessCompleted;
  LFilePathBuffer error;
  tplsnprintf(error, sizeof error, "File could not be extracted from Zip file: \"%s\"", data.archivePath);
  progress.SetError(error);
  return kLProcessFailed;
}
