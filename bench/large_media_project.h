// The large-project benchmarks' project file: n bin entries of one small real file (a 2 s
// 320 x 240 video with a 440 Hz tone, made once with ffmpeg; each entry its video clip with
// its sound) and n clips of them on the timeline, written by the program's own writer into a
// temporary folder kept for the process. With linkedSounds the timeline holds n / 2 videos
// on the first picture track, each with its sound on the first sound track, as a drop of a
// video places them; without, n videos alone.
#pragma once

#include <string>
#include <vector>

#include "bench/ffmpeg_command_line.h"
#include "engine/engine.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/media_import.h"
#include "project/project.h"
#include "project/project_file_write.h"
#include "project/sequence.h"
#include "project/track_clip.h"

namespace benchtools {

class LargeProjectNoReceiver : public LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

inline const std::string& LargeProjectFolder() {
  static std::string folder = [] {
    LFilePathBuffer made;
    return LFile::GetTempSubFolder(made) ? std::string(made) : std::string();
  }();
  return folder;
}

// The media file; empty when ffmpeg could not make it.
inline const std::string& LargeProjectToneFile() {
  static std::string path = [] {
    const std::string file = LargeProjectFolder() + "/tone.mp4";
    if (LargeProjectFolder().empty() ||
        RunWithErrorFile({"ffmpeg", "-y", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=2",
                          "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=2", "-c:v", "libx264",
                          "-preset", "ultrafast", "-g", "25", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", file},
                         LargeProjectFolder() + "/make.log") != 0)
      return std::string();
    return file;
  }();
  return path;
}

// Writes the project of n bin entries of the media file to path; false when it could not.
// The file's clips are the engine's own import of the media, copied under the names a
// user's repeated imports give them.
inline bool WriteLargeMediaProjectTo(int n, bool linkedSounds, const std::string& media, const std::string& path) {
  if (LargeProjectFolder().empty()) return false;
  QMProject project(true);
  {
    const std::string cache = LargeProjectFolder() + "/writer cache";
    LFile::CreateFolderTree(cache.c_str());
    LargeProjectNoReceiver handler;
    QMEngine engine(handler, {}, cache.c_str(), (cache + "/index").c_str());
    LProcessInterfaceVoid quiet;
    QMProcessAddMediaFile add(project, engine, media.c_str(), 0, 0, project.GetDefaultBin(kQMClipVideo));
    if (Process(quiet, add) != kLProcessCompleted || add.lastType != kQMClipVideo) return false;
    engine.CancelAllQueueItems();
    const QMClip* video = project.GetProjectClip(add.lastAdded);
    const QMClip* sound = video ? project.GetProjectClip(video->GetLinkedClip()) : nullptr;
    if (sound == nullptr) return false;
    std::vector<const QMClip*> videos{video};
    std::vector<const QMClip*> sounds{sound};
    for (int i = 1; i < n; ++i) {
      QMClip* v = video->Clone();
      QMClip* s = sound->Clone();
      v->handle = QMHandle::New();
      s->handle = QMHandle::New();
      const std::string name = "tone (" + std::to_string(i) + ").mp4";
      v->SetName(name.c_str());
      s->SetName(name.c_str());
      v->SetLinkedClip(s->handle);
      s->SetLinkedClip(v->handle);
      project.AddClip(s);
      project.AddClip(v);
      videos.push_back(v);
      sounds.push_back(s);
    }
    QMSequence& sequence = *project.GetSequence();
    const uint32_t pictures = sequence.GetTrackAtIndex(0, kQMTrackVideo, true);
    const uint32_t sound_track = sequence.GetTrackAtIndex(0, kQMTrackAudio, true);
    const int placed = linkedSounds ? n / 2 : n;
    int offset = 0;
    for (int i = 0; i < placed; ++i) {
      const uint32_t picture = sequence.AddClipToTrack(*videos[size_t(i)], pictures, offset);
      if (picture == 0) return false;
      if (linkedSounds) {
        const uint32_t heard = sequence.AddClipToTrack(*sounds[size_t(i)], sound_track, offset);
        if (heard == 0) return false;
        QMTrackClip* a = sequence.GetTrackClip(picture);
        QMTrackClip* b = sequence.GetTrackClip(heard);
        a->LinkClip(b);
        b->LinkClip(a);
      }
      offset += videos[size_t(i)]->GetDuration(true);
    }
    sequence.UpdateDuration(true);
  }
  LStringLongTemplate<char> text;
  project.SaveToString(text, false, false);
  QMProjectFileWrite write(path.c_str(), text);
  LProcessInterfaceVoid quiet;
  return Process(quiet, write) == kLProcessCompleted;
}

// The benchmarks' project file of n entries of the tone file, made once for the process;
// empty when it could not be made.
inline std::string WriteLargeMediaProject(int n, bool linkedSounds = false) {
  const std::string path =
      LargeProjectFolder() + "/large " + std::to_string(n) + (linkedSounds ? " linked" : "") + ".qmj";
  if (LFile::TestFileExists(path.c_str())) return path;
  if (LargeProjectToneFile().empty()) return std::string();
  return WriteLargeMediaProjectTo(n, linkedSounds, LargeProjectToneFile(), path) ? path : std::string();
}

}  // namespace benchtools
