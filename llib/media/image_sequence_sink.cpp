/*
 * Turns an output path into a folder and saves each frame there under a running number. The
 * constructor settles the file kind, the frame format asked for and the folder, and records an
 * error if the folder is unusable; WriteFrame then relies on those fields.
 */
#include "llib/media/image_sequence_sink.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "llib/media/save_snapshot.h"

namespace {

// Six digits and an extension of four characters.
constexpr size_t kFileNameRoom = 16;

}  // namespace

LImageSequenceSink::LImageSequenceSink(const LVideoFormat& sinkFormat, const char* outputPath,
                                       const LImageSequenceSettings& settings) {
  format = sinkFormat;
  if (settings.type == LImageSequenceSettings::kJPEG) {
    kind_ = LImageSequenceSettings::kJPEG;
    quality_ = std::clamp(settings.quality, 0, 100);
    extension_ = ".jpg";
    format.imageFormat.pf = LPF_B8G8R8A8;
  } else {
    kind_ = LImageSequenceSettings::kPNG;
    extension_ = ".png";
    format.imageFormat.pf = LPF_B8G8R8;
  }
  format.imageFormat.bottomUp = false;
  format.imageFormat.SetDefaultAlignment();

  LFilePathBuffer parent, name;
  // The room kept covers a separator, the number, the extension and the final zero: 12 bytes for
  // six digits, 16 for a ten-digit counter.
  if (outputPath == nullptr || !LFile::_GetFolderFromPath(parent, outputPath) ||
      !LFile::_GetFileNameFromPath(name, outputPath) || name[0] == 0 ||
      !LFile::_MakeFilePath(folder_, parent, name) || strlen(folder_) + kFileNameRoom >= sizeof folder_) {
    folder_[0] = 0;
    errorCode = kLVideoErrorSink;
    return;
  }
  if (!LFile::IsFolder(folder_)) LFile::CreateFolderTree(folder_);
  // The folder itself is tested rather than the result of creating it, which also catches one that
  // exists but cannot be written.
  if (!LFile::IsFolder(folder_) || !LFile::TestFolderWritable(folder_)) errorCode = kLVideoErrorSink;
}

bool LImageSequenceSink::WriteFrame(const LVideoFrame& frame) {
  char file[24];
  // Six digits are a minimum; number 1000000 simply gets seven.
  snprintf(file, sizeof file, "%.6d", counter_++);
  LFilePathBuffer path;
  if (!LFile::_MakeFilePath(path, folder_, file, extension_)) return false;
  const bool saved = kind_ == LImageSequenceSettings::kJPEG ? LSaveSnapshotAsJPG(path, frame.image, quality_)
                                                             : LSaveSnapshotAsPNG(path, frame.image);
  // Only a saved frame moves the position.
  if (saved) position = frame.position;
  return saved;
}
