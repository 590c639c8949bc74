#include "project/file_fingerprint.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "llib/gen/formatter.h"
#include "llib/unix/file.h"

struct QMFileFingerprintScope::Seen {
  std::unordered_map<std::string, std::pair<uint64_t, long>> files;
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
    auto [at, added] = tSeen->files.try_emplace(file, 0, 0);
    if (added) LFile::GetFileSizeAndModifiedTime(at->second.first, at->second.second, file);
    std::tie(size, modified) = at->second;
  } else {
    LFile::GetFileSizeAndModifiedTime(size, modified, file);
  }
  tsprintfappend(text, "&filename=%s&filesize=%u&filemodifiedtime=%u", file, uint32_t(size),
                 uint32_t(modified));
}
