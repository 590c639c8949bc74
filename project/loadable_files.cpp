/*
 * Decides by extension whether a subtitle, sound or video file can be loaded. Subtitles and sounds
 * are matched against fixed lists that end in a null pointer, while video extensions go to the
 * services object, which also shows the alert for a refused DVD file.
 */
#include "project/loadable_files.h"

#include "llib/disc/dvd_scrambling.h"
#include "llib/gen/text_functions.h"
#include "llib/media/video_file_extensions.h"
#include "llib/unix/file.h"

namespace {

bool HasExtensionIn(const char* path, const char* const* extensions) {
  LFilePathBuffer extension;
  // A null path, a path without an extension and an empty extension all count as no match.
  if (!path || !LFile::_GetFileExtensionFromPath(extension, path) || !extension[0]) return false;
  for (const char* const* e = extensions; *e; ++e) {
    if (tstricmp(extension, *e) == 0) return true;
  }
  return false;
}

}  // namespace

bool QMLoadableVideoServices::IsSupportedVideoExtension(const char* extension) {
  return LVidSourceIsSupported(extension);
}

bool QMIsLoadableSubtitleFile(const char* path) {
  static const char* const kSubtitles[] = {".srt", ".ssa", ".ass", nullptr};
  return HasExtensionIn(path, kSubtitles);
}

bool QMIsLoadableSoundFile(const char* path) {
  static const char* const kSounds[] = {".aifc", ".caf", ".moh", ".qcp", ".wav", ".mp2", ".mp3", ".ogg",
                                        ".wma",  ".aif", ".aiff", ".au", ".mpc", ".ra",  ".ram", ".rmj",
                                        ".shn",  ".spx", ".voc", ".wv",  ".flac", ".aac", ".gsm", ".mid",
                                        ".m4a",  ".amr", ".ape", ".cda", ".dct", ".ds2", ".dart", nullptr};
  return HasExtensionIn(path, kSounds);
}

bool QMIsLoadableVideoFile(const char* path, QMLoadableVideoServices& services) {
  if (!path) return false;
  LFilePathBuffer extension;
  if (!LFile::_GetFileExtensionFromPath(extension, path)) return false;
  // Only a .vob file gets this check, and it comes before the table is asked, so a refused file
  // gives one alert and no look-up.
  if (tstricmp(extension, ".vob") == 0 && !LDVDIsValid(path)) {
    services.DisplayOkError("Qumara can't read copy protected DVDs.", "DVD Is Copy Protected", "Continue");
    return false;
  }
  // The services object expects lower case: "Clip.MOV" is asked as ".mov".
  strlwr(extension);
  return services.IsSupportedVideoExtension(extension);
}
