/*
 * Turns a stored file path and its flags into picture and sound sources for a preview. The
 * constructor settles once whether the path can be held, and both openers check that before they
 * touch the file. Neither opener changes the object, so they can be called in any order and more
 * than once.
 */
#include "engine/playback_source_file.h"

#include <cstring>

#include "engine/video_file_manager.h"
#include "llib/effects/effect_video_source.h"
#include "llib/media/gen_source_open.h"
#include "llib/media/video_file.h"
#include "llib/unix/process_interface_void.h"
#include "project/loadable_files.h"

namespace {

// A preview opens on worker threads: a refused file shows as a still, never as an alert.
class QuietVideoFiles : public QMLoadableVideoServices {
public:
  void DisplayOkError(const char*, const char*, const char*) override {}
};

// What the media opener takes as the length of a still opened as a file.
constexpr int kStillLength = 3000;

}  // namespace

QMPlaybackSourceFile::QMPlaybackSourceFile(QMCacheManager& cache, const char* path,
                                           const QMPlaybackSourceFileFlags& flags)
  : cache_(cache), flags_(flags) {
  const size_t size = path ? std::strlen(path) : 0;
  // The strict comparison leaves room for the terminator. A null or oversized path leaves
  // pathKept_ false and path_ all zeros.
  if (path && size < sizeof path_) {
    std::memcpy(path_, path, size + 1);
    pathKept_ = true;
  }
}

LVideoSource QMPlaybackSourceFile::OpenSource(const LVideoFormat& format) const {
  if (!pathKept_) return LVideoSource();
  QMVideoFileManagerOpenSourceParams params;
  params.useIndex = false;
  params.filePath = path_;
  params.format = format;
  params.flipHorizontal = flags_.flipHorizontal;
  params.flipVertical = flags_.flipVertical;
  params.rotation = flags_.rotation;
  params.stretch = LAspectRatio(flags_.aspectWidth, flags_.aspectHeight);
  params.crop = LAspectRatio(flags_.cropWidth, flags_.cropHeight);
  params.duration = kStillLength;
  QuietVideoFiles files;
  LVideoSource source = QMIsLoadableVideoFile(path_, files) ? QMVideoFileManager::OpenVideoSource(cache_, params)
                                                            : QMVideoFileManager::OpenImageSource(cache_, params);
  source.Seek(0);
  if (flags_.effects.IsEnabled()) source = LVideoSource(new LEffectVideoSourceBase(source, flags_.effects, format, false));
  return source;
}

LSoundSource QMPlaybackSourceFile::OpenSoundSource() const {
  if (!pathKept_) return LSoundSource();
  LProcessInterfaceVoid process;
  uint64_t layout = 0;
  LSoundSource sound = LVideoFile::OpenFFMPEGSoundSource(process, path_, layout);
  if (!sound.Error()) return sound;
  sound = LVideoFile::OpenSoundSource(process, path_);
  if (!sound.Error()) return sound;
  // The generic opener may complete and still leave an error source, so both results are checked
  // before the sound is handed out.
  if (LGenSourceOpenProcess(process, sound, path_, "") != kLProcessCompleted || sound.Error()) return LSoundSource();
  return sound;
}

std::unique_ptr<QMPlaybackSource> QMPlaybackSourceFile::Clone() const {
  // A refused path is passed on as null: the zeroed path_ would be an empty string, which passes
  // the size check and would make the clone count as kept.
  return std::make_unique<QMPlaybackSourceFile>(cache_, pathKept_ ? path_ : nullptr, flags_);
}
