/*
 * Copies one file by way of a temporary one: the paths are checked, both files are opened under
 * their locks, the blocks go across, the modification time is set, and only then does the commit
 * give the copy its name. Every return before the commit leaves the destination as it was. The
 * source stays open, and so locked, to the end.
 */
#include "llib/unix/process_copy_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "llib/gen/utf8_text.h"
#include "llib/unix/atomic_file_writer.h"
#include "llib/unix/file.h"
#include "llib/unix/open_file.h"

namespace {

constexpr size_t kBlock = 32768;
constexpr unsigned kLockWaitMs = 1000;

const char* FileNameOf(const char* path) {
  const char* name = path;
  for (const char* at = path; *at != 0; ++at) {
    if (*at == '/' || *at == '\\') name = at + 1;
  }
  return name;
}

bool DestinationFolderExists(const char* destination) {
  LFilePathBuffer folder;
  if (!LFile::_GetFolderFromPath(folder, destination)) return false;
  // A bare file name has an empty folder part, which stands for the current folder.
  return LFile::IsFolder(folder[0] != 0 ? folder : ".");
}

// The whole file: each block read and written whole, the progress before it reported after it.
LProcessResult CopyBlocks(LProcessInterface& process, LReadFileRef& source, LAtomicFileWriter& destination) {
  uint64_t size = source.GetFileSizeBytes64();
  std::vector<unsigned char> buffer(static_cast<size_t>(std::min<uint64_t>(size, kBlock)));
  // The size counts as at least one block, so an empty file does not divide by 0; 100000 bytes
  // give steps of 0.32768.
  double step = static_cast<double>(kBlock) / static_cast<double>(std::max<uint64_t>(size, kBlock));
  double progress = 0;
  for (uint64_t done = 0; done < size;) {
    if (process.IsToStop()) return kLProcessStopped;
    size_t n = static_cast<size_t>(std::min<uint64_t>(kBlock, size - done));
    // The size was read once at the start, so a source that shrinks meanwhile ends here with a
    // short read.
    if (source._Read(buffer.data(), n) != n || destination._Write(buffer.data(), n) != n) return kLProcessFailed;
    done += n;
    process.SetProgress(progress);
    progress += step;
  }
  return kLProcessCompleted;
}

}  // namespace

LProcessResult Process(LProcessInterface& process, const LProcessCopyFile& copy) {
  const char* destinationPath = copy.destination != nullptr ? copy.destination : "";
  process.SetStatus("Copy File", 0);
  char name[260];
  LUTF8CopyCut(name, FileNameOf(destinationPath), 259);
  process.SetStatus(name, 1);
  process.SetProgress(0);
  if (copy.source == nullptr || copy.source[0] == 0 || destinationPath[0] == 0) return kLProcessFailed;
  if (!DestinationFolderExists(destinationPath)) return kLProcessFailed;
  // Else the two locks would wait on each other, and the commit would replace the source.
  if (LFile::IsSameFile(copy.source, destinationPath)) return kLProcessFailed;

  LReadFile source(copy.source, kLockWaitMs);
  if (!source.IsOpen()) return kLProcessFailed;
  LAtomicFileWriter destination;
  if (!destination.Open(destinationPath, LAtomicFileWriter::kModeDocument, kLockWaitMs)) return kLProcessFailed;
  LProcessResult result = CopyBlocks(process, source, destination);
  if (result != kLProcessCompleted) return result;  // the writer drops its temporary file

  struct stat st;
  if (fstat(source.GetDescriptor(), &st) != 0) return kLProcessFailed;
  // Set after the last write, which would change it again, and before the commit, so the copy
  // appears with its final time. The access time is left alone.
  const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
  if (futimens(destination.GetDescriptor(), times) != 0) return kLProcessFailed;
  return destination.Commit() ? kLProcessCompleted : kLProcessFailed;
}
