// The sink side of the file facade: which writer an output file gets.
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/ffmpeg_sink_manager.h"
#include "llib/media/sink_manager.h"
#include "llib/media/video_file.h"
#include "llib/sys/components.h"
#include "llib/unix/file.h"

namespace {

// Read anew for each writer that is opened: a count of 1 gives false, 2 or more gives true.
bool MultiThreaded() { return LFFMPEGManager::iThreadsCount.load() > 1; }

// Our own writer with its sinks, Init done; false (the sinks closed) when the library
// writer should be tried.
bool OpenOwn(const char* path, const LVideoFormat& format, bool withSound, int sampleRate,
             unsigned char channels, const LVideoOutputSettings& settings, LVideoSink& video,
             LSoundSink& sound, LSubtitleContainer* subtitles, bool& giveUp) {
  // A false result has two meanings, and giveUp tells them apart. False with giveUp set means that
  // no wanted sink could be made and the caller should stop; false without it means that Init
  // failed and the library writer is worth trying.
  giveUp = false;
  LSinkManagerFile::Handle manager(new LSinkManagerFile(settings, path, MultiThreaded()));
  video = manager->GetVideoSink(manager, format);
  if (withSound) sound = manager->GetSoundSink(manager, sampleRate, channels);
  // One working sink is enough when sound is wanted: a failed video with good sound goes on to
  // Init. Without sound, a failed video alone ends the attempt.
  if (video.Error() && (!withSound || sound.IsFailed())) {
    video.Close();
    sound.Close();
    giveUp = true;
    return false;
  }
  // Handed over before Init, as OpenLibraryWriter does with its own subtitles.
  if (subtitles) manager->SetSubtitleContainer(subtitles);
  if (manager->Init()) return true;
  video.Close();
  sound.Close();
  return false;
}

void OpenLibraryWriter(const char* path, const LVideoFormat& format, bool withSound, int sampleRate,
                       unsigned char channels, const LVideoOutputSettings& settings, LVideoSink& video,
                       LSoundSink& sound, LVector<NAVPackData>* navPacks, LSubtitleContainer* subtitles) {
  LFFMPEGSinkManager::Handle manager(new LFFMPEGSinkManager(settings));
  // Returns without touching the sinks. They are closed already, since the callers start with
  // closed ones and OpenOwn closes them whenever it fails.
  if (!manager->InitFile(path)) return;
  // Both pointers are passed on as given, null included, before any sink is made.
  manager->navPacks = navPacks;
  manager->subtitles = subtitles;
  video = manager->GetVideoSink(manager, format);
  if (withSound) sound = manager->GetSoundSink(manager, sampleRate, channels);
  // The same test as in OpenOwn, but with no giveUp, because no further writer follows this one.
  // Init is not run when no wanted sink works.
  if ((video.Error() && (!withSound || sound.IsFailed())) || !manager->Init()) {
    video.Close();
    sound.Close();
  }
}

}  // namespace

void LVideoFile::OpenFFMPEGSink(LProcessInterface&, const char* path, const LVideoFormat& format,
                                int sampleRate, unsigned char channels, const LVideoOutputSettings& settings,
                                LVideoSink& video, LSoundSink& sound, int, void*,
                                LVector<NAVPackData>* navPacks, LSubtitleContainer* subtitles) {
  video.Close();
  sound.Close();
  // Only the library writer keeps the NAV-pack records that disc authoring asks for.
  if (!navPacks && LSinkManagerFile::IsSupported(settings)) {
    bool giveUp = false;
    // Success and giveUp both end here. Only a failed Init falls through to the library writer,
    // which then opens the same path with both sinks closed again.
    if (OpenOwn(path, format, true, sampleRate, channels, settings, video, sound, subtitles, giveUp) || giveUp)
      return;
  }
  OpenLibraryWriter(path, format, true, sampleRate, channels, settings, video, sound, navPacks, subtitles);
}

LVideoSink LVideoFile::OpenFFMPEGSink(LProcessInterface& process, const char* path, const LVideoFormat& format,
                                      const LVideoOutputSettings& settings, int, void*,
                                      LVector<NAVPackData>* navPacks, LSubtitleContainer* subtitles) {
  LVideoSink video;
  // Needed only to fill the helpers' parameter: with withSound false they never open it, and the
  // rate and channels of 0 go unread.
  LSoundSink sound;
  if (!navPacks && LSinkManagerFile::IsSupported(settings)) {
    bool giveUp = false;
    if (OpenOwn(path, format, false, 0, 0, settings, video, sound, subtitles, giveUp)) return video;
    if (giveUp) return LVideoSink();
  }
  LFilePathBuffer component;
  // Asked only once our own writer is ruled out or its Init has failed, so output that our writer
  // handles doesn't depend on this component.
  if (!LComponentGetPathDownload(process, "avstack19", component)) return LVideoSink();
  OpenLibraryWriter(path, format, false, 0, 0, settings, video, sound, navPacks, subtitles);
  return video;
}

void LVideoFile::OpenAVISink(LProcessInterface& process, const char* path, const LVideoFormat& format,
                             const LVideoOutputSettings& settings, LVideoSink& video, LSoundSink& sound) {
  video.Close();
  sound.Close();
  // The sinks are closed before this test, so settings of another type leave the caller with
  // closed sinks and not with earlier ones.
  if (settings.GetType() != kLOutputTypeAVI || settings.AVI.Type != 0) return;
  OpenFFMPEGSink(process, path, format, settings.AVI.FFMPEG.Samplerate, settings.AVI.FFMPEG.Channels,
                 settings, video, sound, 0, nullptr, nullptr, nullptr);
}

LVideoSink LVideoFile::OpenAVISink(LProcessInterface& process, const char* path, const LVideoFormat& format,
                                   const LVideoOutputSettings& settings) {
  if (settings.GetType() != kLOutputTypeAVI || settings.AVI.Type != 0) return LVideoSink();
  // Null navPacks leave our own writer in the running, so it is tried first where it supports the
  // settings.
  return OpenFFMPEGSink(process, path, format, settings, 0, nullptr, nullptr, nullptr);
}
