/*
 * Appends a file's name, size and modification time to a text, looking at the disk unless a scope
 * on this thread has already seen that path. The outermost scope owns the table of look-ups and
 * publishes it through tSeen, where the append function reads and fills it. Nested scopes must end
 * before the outermost one, which takes the table away with it.
 */
#include "project/file_fingerprint.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "llib/gen/formatter.h"
#include "llib/unix/open_file.h"

namespace {

struct Fingerprint {
  bool opened = false;
  uint64_t size = 0;
  long modified = 0;
};

Fingerprint LookAt(const char* path) {
  Fingerprint seen;
  LSharedReadFile file(path);
  if (!file.IsOpen()) return seen;
  seen.opened = true;
  seen.size = file.GetFileSizeBytes64();
  seen.modified = long(file.GetFileModifiedTime());
  return seen;
}

}  // namespace

struct QMFileFingerprintScope::Seen {
  // Looked up by the path as it is given, without a copy of it.
  struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view path) const { return std::hash<std::string_view>()(path); }
  };
  std::unordered_map<std::string, Fingerprint, PathHash, std::equal_to<>> files;
};

namespace {

thread_local QMFileFingerprintScope::Seen* tSeen = nullptr;

}  // namespace

QMFileFingerprintScope::QMFileFingerprintScope() {
  // A nested scope leaves seen_ null, which tells its destructor to leave the outer table in
  // place.
  if (tSeen) return;
  seen_ = std::make_unique<Seen>();
  tSeen = seen_.get();
}

QMFileFingerprintScope::~QMFileFingerprintScope() {
  if (seen_) tSeen = nullptr;
}

void QMAppendFileFingerprint(LStringLongTemplate<char>& text, const char* path) {
  const char* file = path ? path : "";
  Fingerprint seen;
  if (tSeen) {
    auto at = tSeen->files.find(std::string_view(file));
    // A failed open is stored as well, so a missing file is tried once and counts as missing until
    // the outermost scope ends.
    if (at == tSeen->files.end()) at = tSeen->files.emplace(file, LookAt(file)).first;
    seen = at->second;
  } else {
    seen = LookAt(file);
  }
  if (!seen.opened) return;
  // The name alone: a project moved to another folder keeps its caches.
  const char* slash = std::strrchr(file, '/');
  tsprintfappend(text, "&filename=%s&filesize=%llu&filemodifiedtime=%u", slash ? slash + 1 : file,
                 static_cast<unsigned long long>(seen.size), uint32_t(seen.modified));
}
