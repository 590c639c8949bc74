/*
 * Converts WebP pictures by running external command-line tools, with PNG as the form exchanged
 * with them. Loading copies the stream to a file, lets the decoder turn it into a PNG and reads
 * that with the PNG loader; saving does the reverse with the encoder. Each job works in a
 * temporary folder of its own, which ToolRun sets up and removes. The folder holding the tools is
 * process-wide state behind a lock and is looked up anew for each job.
 */
#include "llib/graphics/webp_codec.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "llib/gen/arrays.h"
#include "llib/gen/output_stream.h"
#include "llib/gen/process_interface_nested.h"
#include "llib/graphics/platform_image_codec.h"
#include "llib/unix/command_line_process.h"
#include "llib/unix/file_stream.h"
#include "llib/unix/open_file.h"

namespace {

constexpr size_t kBlock = 4096;
constexpr unsigned kLockWaitMs = 3000;
constexpr const char* kSystemToolFolder = "/usr/bin";

std::mutex gToolFolderLock;
// Guarded by gToolFolderLock. Empty means the system folder.
std::string gToolFolder;

// The job's private folder, deleted with everything in it on every way out.
class JobFolder {
public:
  JobFolder() {
    // An empty path marks the failure; IsValid and the destructor both go by it, so nothing is
    // deleted when no folder was made.
    if (!LFile::GetTempSubFolder(path_)) path_[0] = 0;
  }
  ~JobFolder() {
    if (path_[0]) LFile::DeleteFolderTreeAlways(path_);
  }
  // A copy would delete the same folder a second time, or while the other object still needs it.
  JobFolder(const JobFolder&) = delete;
  JobFolder& operator=(const JobFolder&) = delete;
  bool IsValid() const { return path_[0] != 0; }
  bool File(LFilePathBuffer& out, const char* name) const { return LFile::_MakeFilePath(out, path_, name); }

private:
  LFilePathBuffer path_;
};

// Only puts the path together; whether the tool exists is checked elsewhere.
bool ToolPath(LFilePathBuffer& out, const char* tool) {
  LFilePathBuffer folder;
  return LWEBPGetToolFolder(folder) && LFile::_MakeFilePath(out, folder, tool);
}

// One run of a tool: its path, and in the job's own folder the file we write for it and
// the file it writes for us.
struct ToolRun {
  JobFolder folder;
  LFilePathBuffer tool, ours, its;

  // Must succeed before the paths are used: the chain stops at the first failure and leaves the
  // later ones unset. The files vanish with this object, so it has to outlive all reading of the
  // tool's output.
  bool Prepare(LProcessInterface& process, const char* toolName, const char* ourFile, const char* itsFile) {
    return LWEBPInstallRequiredComponent(process) == kLProcessCompleted && ToolPath(tool, toolName) &&
           folder.IsValid() && folder.File(ours, ourFile) && folder.File(its, itsFile);
  }
};

// 0 when the tool ran to its end; its output is not wanted.
LProcessResult RunTool(LProcessInterface& process, const std::vector<std::string>& arguments) {
  // argv points into the strings of arguments, which must stay unchanged until the tool has ended.
  // The null pointer marks the end of the list.
  std::vector<const char*> argv;
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  int exitCode = -1;
  LStringLongTemplate<char> output;
  LProcessResult result =
      ProcessRunCommandLineProcessWithOutput(process, argv.data(), kLWEBPToolTimeLimitMs, exitCode, output);
  return result == kLProcessCompleted ? kLProcessCompleted : kLProcessFailed;
}

// Copies the whole stream from its start, wherever it stood before. A size of 10000 goes in blocks
// of 4096, 4096 and 1808 bytes; a short read or write fails the copy.
template <class S>
LProcessResult CopyStreamToFile(LProcessInterface& process, S& stream, const char* path) {
  LWriteFile file(path, kLockWaitMs);
  if (!file.IsOpen()) return kLProcessFailed;
  const uint64_t total = stream.GetSize64();
  if (!stream.Seek64(0)) return kLProcessFailed;
  unsigned char block[kBlock];
  for (uint64_t done = 0; done < total;) {
    if (process.IsToStop()) return kLProcessStopped;
    size_t n = size_t(std::min<uint64_t>(kBlock, total - done));
    if (stream.ReadBase(block, n) != n || file._Write(block, n) != n) return kLProcessFailed;
    done += n;
  }
  return kLProcessCompleted;
}

}  // namespace

bool LWEBPGetToolFolder(LFilePathBuffer& out) {
  // Held until the path is built, because folder may point into gToolFolder, which another thread
  // could replace.
  std::lock_guard<std::mutex> hold(gToolFolderLock);
  const char* folder = gToolFolder.empty() ? kSystemToolFolder : gToolFolder.c_str();
  return LFile::_MakeFilePath(out, folder, "");
}

// Null or an empty string brings back the system folder.
void LWEBPSetToolFolder(const char* folder) {
  std::lock_guard<std::mutex> hold(gToolFolderLock);
  gToolFolder = folder ? folder : "";
}

// Both tools must be there as files that this process may execute, even for a job that needs just
// one. Nothing is remembered, so a changed folder counts from the next call.
bool LWEBPIsRequiredComponentInstalled() {
  LFilePathBuffer decoder, encoder;
  return ToolPath(decoder, kLWEBPDecoder) && ToolPath(encoder, kLWEBPEncoder) && LFile::IsFile(decoder) &&
         LFile::IsFile(encoder) && access(decoder, X_OK) == 0 && access(encoder, X_OK) == 0;
}

// Installs nothing: it reports whether the tools are already in place.
LProcessResult LWEBPInstallRequiredComponent(LProcessInterface&) {
  return LWEBPIsRequiredComponentInstalled() ? kLProcessCompleted : kLProcessFailed;
}

// The options come first, then the input, then -o with the output. Quality is held to 1 to 100, so
// 0 becomes 1 and 150 becomes 100. The size of the PNG, not the number of pixels, decides on the
// single segment, and a size equal to the limit does not yet ask for it.
std::vector<std::string> LWEBPEncodeArguments(int32_t quality, uint64_t pngBytes, const char* pngPath,
                                              const char* webpPath) {
  const int32_t q = std::clamp(quality, 1, 100);
  std::vector<std::string> arguments = {"-quiet", "-q", std::to_string(q)};
  if (pngBytes > kLWEBPSingleSegmentBytes) {
    arguments.push_back("-segments");
    arguments.push_back("1");
  }
  arguments.insert(arguments.end(), {pngPath, "-o", webpPath});
  return arguments;
}

// Progress runs to 0.2 for the copy, jumps to 0.8 when the decoder is done, and leaves the rest to
// the PNG loader.
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessWEBPLoad<S>& job) {
  process.SetStatus("Decoding WebP image", 0);
  ToolRun run;
  if (!run.Prepare(process, kLWEBPDecoder, "out.webp", "in.png")) return kLProcessFailed;
  const char* webpPath = run.ours;
  const char* pngPath = run.its;
  LProcessResult copied = CopyStreamToFile(process, job.stream, webpPath);
  if (copied != kLProcessCompleted) return copied;
  process.SetProgress(0.2);

  if (RunTool(process, {run.tool, "-quiet", "-mt", webpPath, "-o", pngPath}) != kLProcessCompleted)
    return kLProcessFailed;

  LReadFile png(pngPath, kLockWaitMs);
  if (!png.IsOpen()) return kLProcessFailed;
  LSizedArray<unsigned char> bytes;
  LOutputStreamByteArray collect(bytes);
  unsigned char block[kBlock];
  for (;;) {
    size_t n = png._Read(block, kBlock);
    if (n && collect.WriteBase(block, n) != n) return kLProcessFailed;
    // A short block marks the end of the file. When the size is a multiple of 4096 the last read
    // returns 0 bytes and nothing is written for it.
    if (n < kBlock) break;
  }
  png.Close();

  process.SetProgress(0.8);
  // Reads from bytes, which therefore must stay unchanged until the decoding ends.
  LInputStreamBuffer pngStream(bytes.GetData(), bytes.GetSize());
  LProcessPNGLoad<LInputStreamBuffer> decode(pngStream, job.image);
  LProcessInterfaceSubProcess sub(process, 0.8, 0.2);
  LProcessResult result = Process(sub, decode);
  // The depth of the PNG that the decoder wrote; on failure the job's value stays as it was.
  if (result == kLProcessCompleted) job.bitsPerPixel = decode.bitsPerPixel;
  return result;
}

// Encodes the image as PNG in memory, writes that to the job's folder, runs the encoder and copies
// its file to the output stream.
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessWEBPSave<S>& job) {
  process.SetStatus("Encoding WebP image", 0);
  ToolRun run;
  if (!run.Prepare(process, kLWEBPEncoder, "out.png", "in.webp")) return kLProcessFailed;
  const char* pngPath = run.ours;
  const char* webpPath = run.its;

  // Declared outside the block below because the PNG's size is needed again for the encoder's
  // arguments, while the file object must be gone before the encoder opens the file.
  LSizedArray<unsigned char> bytes;
  {
    LWriteFile png(pngPath, kLockWaitMs);
    if (!png.IsOpen()) return kLProcessFailed;
    LOutputStreamByteArray encoded(bytes);
    LProcessPNGSave<LOutputStreamByteArray> encode(job.image, encoded);
    LProcessInterfaceSubProcess sub(process, 0, 0.2);
    if (Process(sub, encode) != kLProcessCompleted) return kLProcessFailed;
    for (size_t done = 0; done < bytes.GetSize();) {
      if (process.IsToStop()) return kLProcessStopped;
      size_t n = std::min(kBlock, bytes.GetSize() - done);
      if (png._Write(bytes.GetData() + done, n) != n) return kLProcessFailed;
      done += n;
    }
  }

  std::vector<std::string> arguments = {run.tool};
  for (std::string& a : LWEBPEncodeArguments(job.settings.GetQuality(), bytes.GetSize(), pngPath, webpPath))
    arguments.push_back(std::move(a));
  if (RunTool(process, arguments) != kLProcessCompleted) return kLProcessFailed;

  LReadFile webp(webpPath, kLockWaitMs);
  // A file that cannot be opened and an empty one are treated alike. Past this check total is not
  // 0, so the divisions below are defined.
  const uint64_t total = webp.IsOpen() ? webp.GetFileSizeBytes64() : 0;
  if (total == 0) return kLProcessFailed;
  unsigned char block[kBlock];
  for (uint64_t done = 0;;) {
    size_t n = webp._Read(block, kBlock);
    if (n) {
      // Each block gets its share of the last 0.3: with 8192 bytes in all, the second block starts
      // at 0.85 and spans 0.15.
      LProcessInterfaceSubProcess sub(process, 0.7 + 0.3 * double(done) / double(total), 0.3 * double(n) / double(total));
      LProcessResult written = job.stream.Write(sub, block, n);
      // Passed on unchanged, so a stop during the output reaches the caller as a stop.
      if (written != kLProcessCompleted) return written;
      done += n;
    }
    if (n < kBlock) break;
  }
  return kLProcessCompleted;
}

// A job on another stream type needs a line here, since the definitions are not visible to other
// sources.
template LProcessResult Process(LProcessInterface&, LProcessWEBPLoad<LInputStreamBuffer>&);
template LProcessResult Process(LProcessInterface&, LProcessWEBPLoad<LInputStreamFile>&);
template LProcessResult Process(LProcessInterface&, LProcessWEBPSave<LOutputStreamFile>&);
template LProcessResult Process(LProcessInterface&, LProcessWEBPSave<LOutputStreamAtomicFile>&);
template LProcessResult Process(LProcessInterface&, LProcessWEBPSave<LOutputStreamByteArray>&);
