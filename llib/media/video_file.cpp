/*
 * Opens a media file as video, sound or both, with a fresh manager for every call. The OpenSource
 * and OpenSoundSource entries turn away refused paths first, then pass on to the OpenFFMPEG ones,
 * which themselves test only for a null path and the decoding libraries. From there the steps run
 * in one order: open the manager, take the sources, run Init, then read the rotation angle and
 * turn the video.
 */
#include "llib/media/video_file.h"

#include <cstring>

#include "llib/gen/rectangle.h"
#include "llib/gen/string_short.h"
#include "llib/media/ffmpeg_source_manager.h"
#include "llib/media/roto_clip_source.h"
#include "llib/media/video_file_extensions.h"
#include "llib/media/video_fix_aspect.h"
#include "llib/sys/components.h"
#include "llib/unix/file.h"

namespace {

// Ignored extensions and empty files are refused before anything reads them.
bool IsRefused(const char* path) {
  if (!path || !path[0]) return true;
  LFilePathBuffer extension;
  if (LFile::_GetFileExtensionFromPath(extension, path) && LVidSourceIsIgnored(extension))
    return true;
  // The size is asked last, so an ignored extension is refused whatever the file holds.
  return LFile::GetFileSizeBytes64(path) == 0;
}

// Only the yes or no counts here; the path that the lookup fills in is dropped.
bool HasDecodingLibraries(LProcessInterface& process) {
  LFilePathBuffer path;
  return LComponentGetPathDownload(process, "avstack19", path);
}

// The file's manager, which the sources made from it keep alive.
struct OpenedManager {
  // Must stay declared before manager, which is initialised from it. The reference is good only
  // while some handle still holds the manager.
  LFFMPEGManagerHandle handle{new LFFMPEGSourceManager()};
  LFFMPEGSourceManager& manager = *static_cast<LFFMPEGSourceManager*>(handle.Get());
};

// Turned upright, with square pixels first so that the turn keeps the picture's shape.
LVideoSource Upright(const LVideoSource& video, int angle) {
  if (angle == 0) return video;
  // With pixels twice as wide as high, 100x100 shows as 200x100. Turned by 90 degrees with the
  // same pixels it would again show as 200x100, not 100x200.
  const LVideoSource square = LQMFixAspect::OpenSource(video, LAspectRatio(), false);
  return LVideoSource(new LRotoClipSource(square, angle, LRectangle()));
}

}  // namespace

LVideoSource LVideoFile::OpenSource(LProcessInterface& process, const char* path) {
  if (IsRefused(path)) return LVideoSource();
  return OpenFFMPEGSource(process, path, nullptr);
}

LVideoSource LVideoFile::OpenFFMPEGSource(LProcessInterface& process, const char* path, void*) {
  if (!path || !HasDecodingLibraries(process)) return LVideoSource();
  OpenedManager file;
  if (!file.manager.Open(path)) return LVideoSource();
  LVideoSource video = file.manager.GetVideoSource(file.handle);
  // Init runs only once a good video source has been taken from the manager.
  if (video.Error() || !file.manager.Init()) return LVideoSource();
  return Upright(video, file.manager.GetVideoRotationAngle());
}

void LVideoFile::OpenSource(LProcessInterface& process, const char* path, LVideoSource& video,
                            LSoundSource& sound, const char*) {
  // Closed before the refusal test, so that a refused path can't leave the caller's earlier
  // sources open.
  video.Close();
  sound.Close();
  if (IsRefused(path)) return;
  OpenFFMPEGSource(process, path, video, sound);
  // The call above already closes both when the file gives no video. This also covers a video in
  // error after the turn, when the sound is still open.
  if (video.Error()) {
    video.Close();
    sound.Close();
  }
}

void LVideoFile::OpenFFMPEGSource(LProcessInterface& process, const char* path, LVideoSource& video,
                                  LSoundSource& sound) {
  uint64_t channelLayout = 0;
  OpenFFMPEGSource(process, path, video, sound, channelLayout);
}

void LVideoFile::OpenFFMPEGSource(LProcessInterface& process, const char* path, LVideoSource& video,
                                  LSoundSource& sound, uint64_t& channelLayout) {
  video.Close();
  sound.Close();
  if (!path || !HasDecodingLibraries(process)) return;
  OpenedManager file;
  if (!file.manager.Open(path)) return;
  video = file.manager.GetVideoSource(file.handle);
  // Missing or undecodable sound is no failure: sound stays closed and the video goes on alone.
  // Both calls take the same -1 and true, so that the check and the source concern the same
  // stream.
  if (InstallFFMPEGSoundComponent(process, file.manager, -1, true))
    sound = file.manager.GetSoundSource(file.handle, -1, true);
  // Written before the video is judged, so a file with sound only sets it and still ends with both
  // sources closed. If neither source works, the caller's value stays.
  if (!video.Error() || !sound.Error()) channelLayout = file.manager.GetChannelLayout();
  if (video.Error() || !file.manager.Init()) {
    video.Close();
    sound.Close();
    return;
  }
  video = Upright(video, file.manager.GetVideoRotationAngle());
}

LSoundSource LVideoFile::OpenSoundSource(LProcessInterface& process, const char* path) {
  // The text counts anywhere in the path and in this case only. IsRefused comes first and keeps a
  // null path away from strstr.
  if (IsRefused(path) || std::strstr(path, "DVD:")) return LSoundSource();
  uint64_t channelLayout = 0;
  return OpenFFMPEGSoundSource(process, path, channelLayout);
}

LSoundSource LVideoFile::OpenFFMPEGSoundSource(LProcessInterface& process, const char* path,
                                               uint64_t& channelLayout) {
  if (!path || !HasDecodingLibraries(process)) return LSoundSource();
  OpenedManager file;
  if (!file.manager.Open(path) || !InstallFFMPEGSoundComponent(process, file.manager, -1, true))
    return LSoundSource();
  LSoundSource sound = file.manager.GetSoundSource(file.handle, -1, true);
  if (sound.Error()) return LSoundSource();
  channelLayout = file.manager.GetChannelLayout();
  if (!file.manager.Init()) return LSoundSource();
  return sound;
}

bool LVideoFile::InstallFFMPEGSoundComponent(LProcessInterface& process,
                                             LFFMPEGSourceManagerBase& manager, int ordinal,
                                             bool usableOnly) {
  LStringShortTemplate<char> component;
  // False here means that no stream fits; an empty component name, tested next, means that the
  // stream needs nothing installed.
  if (!manager.GetSoundStreamComponent(ordinal, component, usableOnly)) return false;
  if (!component.GetString()[0]) return true;
  LFilePathBuffer path;
  return LComponentGetPathDownload(process, component.GetString(), path);
}

bool LVideoFile::IsFFMPEGVideoStreamAvailable(const char* path) {
  if (!path) return false;
  OpenedManager file;
  return file.manager.Open(path) && file.manager.IsVideoSourceAvailable();
}
