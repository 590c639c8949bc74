/*
 * The copy first writes a WAVE header sized from the input's length, then moves everything after
 * the input's own header in pieces, asking before each piece whether to stop.
 */
#include "llib/media/dart_decode.h"

#include <unistd.h>

#include <string>

#include "llib/unix/open_file.h"

namespace {

constexpr unsigned kLockWaitMs = 1000;
constexpr int64_t kHeaderBytes = 1024;
constexpr size_t kPiece = 32768;

// Low byte first, as WAVE files store numbers, whatever the machine's own order.
std::string LE16(uint32_t v) { return {char(v), char(v >> 8)}; }
std::string LE32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

std::string TrueSpeechHeader(uint32_t dataBytes) {
  // The fields come to 50 bytes. Blocks of 32 bytes hold 240 samples, so 8000 samples a second
  // need 8000 * 32 / 240, rounded to 1067 bytes.
  std::string format = LE16(0x22) + LE16(1) + LE32(8000) + LE32(1067) + LE16(32) + LE16(1) + LE16(32) +
                       LE16(1) + LE16(240) + std::string(28, '\0');
  // 70 counts what follows the RIFF size besides the data: 4 for WAVE, 8 + 50 for the format and 8
  // for the data chunk's head.
  return "RIFF" + LE32(70 + dataBytes) + "WAVEfmt " + LE32(uint32_t(format.size())) + format + "data" +
         LE32(dataBytes);
}

}  // namespace

LProcessResult Process(LProcessInterface& progress, const LPCDartDecode& job) {
  progress.SetStatus("Loading Dart File", 0);
  progress.SetStatus(job.inputPath, 1);
  progress.SetProgress(0);
  LReadFile in(job.inputPath, kLockWaitMs);
  if (!in.IsOpen()) return kLProcessFailed;
  progress.SetProgress(0.03);
  int64_t size = int64_t(in.GetFileSizeBytes64());
  // An input of 1024 bytes or fewer gives a header with no data.
  int64_t data = size > kHeaderBytes ? size - kHeaderBytes : 0;
  LWriteFile out(job.outputPath);
  // An output that cannot be made leaves no WAVE file, which reading it then reports.
  if (!out.IsOpen()) return kLProcessCompleted;
  std::string header = TrueSpeechHeader(uint32_t(data));
  out._Write(header.data(), header.size());
  in.Seek64(kHeaderBytes);
  std::string piece(kPiece, '\0');
  int64_t copied = 0;
  for (;;) {
    if (progress.IsToStop()) {
      out.Close();
      unlink(job.outputPath);
      return kLProcessStopped;
    }
    size_t got = data > 0 ? in._Read(piece.data(), kPiece) : 0;
    out._Write(piece.data(), got);
    copied += int64_t(got);
    progress.SetProgress(0.1 + 0.9 * double(copied) / double(data > 0 ? data : 1));
    // A short read ends the copy; when the data is an exact multiple of the piece, one more read
    // returning 0 does.
    if (got < kPiece) break;
  }
  return kLProcessCompleted;
}
