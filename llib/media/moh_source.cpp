/*
 * Splits a voice file into segments, decodes each into its own temporary file and chains those
 * files into one source. OpenSource reads a segment header, resets the decoder and lets
 * DecodeSegment leave the input just past the check byte, where the next header begins. The
 * resulting LMOHSource owns the file names and unlinks them on destruction.
 */
#include "llib/media/moh_source.h"

#include <unistd.h>

#include "llib/media/moh_decompressor.h"
#include "llib/media/raw_file_source.h"
#include "llib/media/sample_codecs.h"
#include "llib/media/sound_source_cat.h"
#include "llib/unix/file.h"
#include "llib/unix/open_file.h"

namespace {

constexpr int kRate = 11025;
constexpr size_t kHeaderBytes = 22;
constexpr size_t kSegmentHeaderBytes = 12;
// Has to fit the short count that Ucp takes.
constexpr short kPieceBytes = 4096;
constexpr unsigned kLockWaitMs = 1000;

uint32_t LE32(const unsigned char* b) {
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// Decodes one segment into out; false when no later segment is to be read.
bool DecodeSegment(LReadFile& in, LMOHDecompressor& decoder, LWriteFileRef& out) {
  unsigned char piece[kPieceBytes];
  while (!decoder.IsFinished()) {
    int64_t at = in.Tell64();
    size_t got = in._Read(piece, sizeof piece);
    if (got == 0) return false;
    int used = decoder.Ucp(piece, short(got), out);
    // The piece may reach into the next segment: with 300 of 4096 bytes used, reading resumes 300
    // bytes after at.
    if (size_t(used) < got) in.Seek64(at + used);
    if (decoder.HasError()) return false;
    if (size_t(used) < got && !decoder.IsFinished()) return false;
  }
  return true;
}

}  // namespace

LMOHSource::LMOHSource(const LSoundSource& segments, std::vector<std::string> files)
    : LSoundSourceBase(kRate, 1, segments.GetMaxSample()), segments_(segments), files_(std::move(files)) {}

LMOHSource::~LMOHSource() {
  // The reader is closed before the files under it are unlinked.
  segments_.Close();
  for (const std::string& file : files_) unlink(file.c_str());
}

LSoundSource LMOHSource::OpenSource(const char* path) {
  std::vector<std::string> files;
  LReadFile in(path, kLockWaitMs);
  unsigned char header[kHeaderBytes];
  if (in.IsOpen() && in._Read(header, kHeaderBytes) == kHeaderBytes) {
    // Bytes 4 to 7 hold the length of a block to skip after the header; a length of 4 puts the
    // first segment at byte 26.
    int64_t start = int64_t(kHeaderBytes) + LE32(header + 4);
    bool more = int64_t(in.GetFileSizeBytes64()) >= start && in.Seek64(start);
    LMOHDecompressor decoder;
    unsigned char segment[kSegmentHeaderBytes];
    while (more && in._Read(segment, kSegmentHeaderBytes) == kSegmentHeaderBytes) {
      decoder.Reset(int32_t(LE32(segment + 4)));
      LFilePathBuffer file;
      if (!LFile::GetTempFilePathWithExt(file, ".aud")) break;
      LWriteFile out(file);
      if (!out.IsOpen()) {
        unlink(file);
        break;
      }
      // Listed before decoding, so a segment that stops early still plays what it yielded and is
      // deleted with the rest.
      files.emplace_back(file);
      more = DecodeSegment(in, decoder, out);
    }
  }
  LSoundSourceCat cat;
  for (const std::string& file : files) {
    LSharedReadFile part(file.c_str());
    cat.AddSource(LSoundSource(new LRawFileDataSoundSource<LSF16>(part, kRate, 1, 0xFFFFFFFFu)));
  }
  return LSoundSource(new LMOHSource(cat.OpenSource(kRate, 1), std::move(files)));
}
