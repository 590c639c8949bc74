/*
 * Converts index headers to and from bytes and keeps a process-wide list of headers for files
 * still being written. A path is added, updated as its file grows and deleted at the end; a lookup
 * that finds no valid context falls back on the file itself. One lock guards the list, and headers
 * are copied in and out under it, so callers get no pointer into the list.
 */
#include "engine/cache_video_context.h"

#include <cstring>
#include <string>

#include "llib/gen/owning_list.h"
#include "llib/unix/lock_object.h"
#include "llib/unix/open_file.h"

namespace {

constexpr int32_t kSignature[4] = {5, 8, 12, 8};

// Shifts instead of copying memory, so the result does not depend on the machine's byte order: 300
// in 4 bytes becomes 2C 01 00 00, which GetLE adds up again as 44 + 256.
void PutLE(unsigned char* at, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint64_t GetLE(const unsigned char* at, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= uint64_t(at[i]) << (8 * i);
  return value;
}

struct Context : LListable {
  std::string path;
  QMCacheVideoMainHeader header;
};

struct Contexts {
  LLockObject lock;
  LList<Context> list;
};

// Made at first use and never torn down: readers may still ask while the program ends.
Contexts& TheContexts() {
  static Contexts* contexts = new Contexts;
  return *contexts;
}

// Call with the lock held and drop the result before releasing it, as another thread could then
// delete the context.
Context* FindLocked(Contexts& contexts, const char* path) {
  for (Context& context : contexts.list) {
    if (context.path == path) return &context;
  }
  return nullptr;
}

}  // namespace

void QMCacheVideoMainHeader::SetSignature() { std::memcpy(signature, kSignature, sizeof signature); }

bool QMCacheVideoMainHeader::IsValid() const { return std::memcmp(signature, kSignature, sizeof signature) == 0; }

void QMCacheVideoMainHeader::Write(unsigned char (&bytes)[kQMCacheVideoMainHeaderSize]) const {
  // This order is the file layout, and Read has to list the same one: 11 fields of 4 bytes fill
  // the 44, with frameCount at byte 16 and width at byte 28.
  const int32_t fields[11] = {signature[0], signature[1],  signature[2],     signature[3],    frameCount, startPosition,
                              lastPosition, width,         height,           horizontalBorder, verticalBorder};
  for (int i = 0; i < 11; ++i) PutLE(bytes + 4 * i, uint32_t(fields[i]), 4);
}

void QMCacheVideoMainHeader::Read(const unsigned char (&bytes)[kQMCacheVideoMainHeaderSize]) {
  int32_t* fields[11] = {&signature[0], &signature[1], &signature[2], &signature[3],     &frameCount,    &startPosition,
                         &lastPosition, &width,        &height,       &horizontalBorder, &verticalBorder};
  for (int i = 0; i < 11; ++i) *fields[i] = int32_t(uint32_t(GetLE(bytes + 4 * i, 4)));
}

void QMCacheVideoFrameHeader::Write(unsigned char (&bytes)[kQMCacheVideoFrameHeaderSize]) const {
  PutLE(bytes, offset, 8);
  PutLE(bytes + 8, uint32_t(position), 4);
  PutLE(bytes + 12, colourLength, 4);
  PutLE(bytes + 16, alphaLength, 4);
}

void QMCacheVideoFrameHeader::Read(const unsigned char (&bytes)[kQMCacheVideoFrameHeaderSize]) {
  offset = GetLE(bytes, 8);
  // The sign survives the round trip: -1 is stored as FF FF FF FF and reads back as -1.
  position = int32_t(uint32_t(GetLE(bytes + 8, 4)));
  colourLength = uint32_t(GetLE(bytes + 12, 4));
  alphaLength = uint32_t(GetLE(bytes + 16, 4));
}

void QMCacheVideoContextAdd(const char* indexPath, const QMCacheVideoMainHeader& header) {
  // Built before the lock is taken, which then covers just the insertion. A context already there
  // for the same path is not replaced.
  auto* context = new Context;
  context->path = indexPath ? indexPath : "";
  context->header = header;
  Contexts& contexts = TheContexts();
  LLockObjectScope scope(contexts.lock);
  contexts.list.AddTop(context);
}

void QMCacheVideoContextUpdate(const char* indexPath, const QMCacheVideoMainHeader& header) {
  if (!indexPath) return;
  Contexts& contexts = TheContexts();
  LLockObjectScope scope(contexts.lock);
  if (Context* context = FindLocked(contexts, indexPath)) context->header = header;
}

void QMCacheVideoContextDelete(const char* indexPath) {
  if (!indexPath) return;
  Contexts& contexts = TheContexts();
  LLockObjectScope scope(contexts.lock);
  // Removes every context of the path, not just the first. Delete moves the iterator on, so Next
  // is called only for entries that stay.
  for (LListIterator<Context> at(contexts.list); at.IsValid();) {
    if (at->path == indexPath) {
      contexts.list.Delete(at);
    } else {
      at.Next();
    }
  }
}

bool QMCacheVideoContextFind(const char* indexPath) {
  if (!indexPath) return false;
  Contexts& contexts = TheContexts();
  LLockObjectScope scope(contexts.lock);
  return FindLocked(contexts, indexPath) != nullptr;
}

bool QMCacheVideoContextGetInProgress(const char* indexPath, QMCacheVideoMainHeader& header) {
  if (!indexPath) return false;
  Contexts& contexts = TheContexts();
  LLockObjectScope scope(contexts.lock);
  Context* context = FindLocked(contexts, indexPath);
  if (!context) return false;
  // The caller's header is overwritten even when its signature proves invalid and the result is
  // false.
  header = context->header;
  return header.IsValid();
}

bool QMCacheVideoContextGet(const char* indexPath, QMCacheVideoMainHeader& header) {
  if (!indexPath) return false;
  if (QMCacheVideoContextGetInProgress(indexPath, header)) return true;
  LSharedReadFile file(indexPath);
  unsigned char bytes[kQMCacheVideoMainHeaderSize];
  if (!file.IsOpen() || file._ReadAt(0, bytes, sizeof bytes) != sizeof bytes) return false;
  header.Read(bytes);
  return header.IsValid();
}
