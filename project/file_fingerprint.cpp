#include "project/file_fingerprint.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "llib/gen/formatter.h"
#include "llib/unix/file.h"

struct QMFileFingerprintScope::Seen {
  // Looked up by the path as it is given, without a copy of it.
  struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view path) const { return std::hash<std::string_view>()(path); }
  };
  std::unordered_map<std::string, std::pair<uint64_t, long>, PathHash, std::equal_to<>> files;
};

namespace {

thread_local QMFileFingerprintScope::Seen* tSeen = nullptr;

}  // namespace

QMFileFingerprintScope::QMFileFingerprintScope() {
  if (tSeen) return;
  seen_ = std::make_unique<Seen>();
  tSeen = seen_.get();
}

QMFileFingerprintScope::~QMFileFingerprintScope() {
  if (seen_) tSeen = nullptr;
}

void QMAppendFileFingerprint(LStringLongTemplate<char>& text, const char* path) {
  const char* file = path ? path : "";
  uint64_t size = 0;
  long modified = 0;
  if (tSeen) {
    auto at = tSeen->files.find(std::string_view(file));
    if (at == tSeen->files.end()) {
      LFile::GetFileSizeAndModifiedTime(size, modified, file);
      tSeen->files.emplace(file, std::make_pair(size, modified));
    } else {
      std::tie(size, modified) = at->second;
    }
  } else {
    LFile::GetFileSizeAndModifiedTime(size, modified, file);
  }
  tsprintfappend(text, "&filename=%s&filesize=%u&filemodifiedtime=%u", file, uint32_t(size),
                 uint32_t(modified));
}
