/*
 * Both directions share one loop that takes the read or write as a callable given an offset and a
 * piece size.
 */
#include "llib/unix/process_file_transfer.h"

namespace {

constexpr size_t kPiece = 10240;

template <typename Move>
LProcessResult Transfer(LProcessInterface& process, size_t n, Move move) {
  // With n zero the loop is skipped, so the division below never sees a zero and the result is
  // completed without a progress report.
  for (size_t done = 0; done < n;) {
    if (process.IsToStop()) return kLProcessStopped;
    // For n = 25000 the pieces are 10240, 10240 and 4520.
    size_t piece = n - done < kPiece ? n - done : kPiece;
    if (move(done, piece) != piece) return kLProcessFailed;
    done += piece;
    process.SetProgress(static_cast<double>(done) / static_cast<double>(n));
  }
  return kLProcessCompleted;
}

}  // namespace

LProcessResult LProcessFileRead(LProcessInterface& process, LReadFileRef& file, void* buffer, size_t n) {
  auto* at = static_cast<unsigned char*>(buffer);
  return Transfer(process, n, [&](size_t done, size_t piece) { return file._Read(at + done, piece); });
}

LProcessResult LProcessFileWrite(LProcessInterface& process, LWriteFileRef& file, const void* data, size_t n) {
  auto* at = static_cast<const unsigned char*>(data);
  return Transfer(process, n, [&](size_t done, size_t piece) { return file._Write(at + done, piece); });
}
