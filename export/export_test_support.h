// A project for the export tests: one sequence of a testsrc2 picture and a sine tone made
// by ffmpeg, whose clips open their files directly (no render cache), and the sequence's
// two sources as the main window hands them to an export.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <string>
#include <utility>
#include <vector>

#include "engine/engine_source_services.h"
#include "engine/file_opening_source_services.h"
#include "llib/media/media_test_support.h"
#include "llib/media/video_file.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"
#include "project/sequence_open_source_flags.h"

namespace exporttest {

using FileOpeningServices = QMFileOpeningSourceServices;

// 320 x 240 at 25 frames a second and a 48 kHz stereo tone (the project's rate).
struct Media {
  std::string video, sound;
};
inline Media MakeMedia(const qmtest::TempDir& dir, double seconds = 2) {
  Media media{dir.file("pattern.nut"), dir.file("tone.wav")};
  mediatest::MakeMedia(media.video, mediatest::Join({mediatest::Pattern("320x240", "25", seconds),
                                                     {"-c:v", "rawvideo", "-pix_fmt", "yuv420p"}}));
  mediatest::MakeMedia(media.sound, mediatest::Join({mediatest::Tone(48000, seconds), {"-ac", "2"}}));
  return media;
}

// The picture on the first video track and the tone on the first sound track, both from 0.
inline void FillProject(QMProject& project, const Media& media, int length) {
  QMSequence& sequence = *project.GetSequence();
  QMClipVideo& video = qmtest::AddMedia<QMClipVideo>(project, length, "pattern");
  video.SetFilePath(media.video.c_str());
  qmtest::Place(sequence, video, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0, 0, length);
  QMClipSound& sound = qmtest::AddMedia<QMClipSound>(project, length, "tone");
  sound.SetFilePath(media.sound.c_str());
  qmtest::Place(sequence, sound, sequence.GetTrackAtIndex(0, kQMTrackAudio, false), 0, 0, length);
}

inline std::pair<LVideoSource, LSoundSource> OpenSequence(QMProject& project, QMEngineSourceServices& services,
                                                          const LVideoFormat& format) {
  QMSequenceOpenSourceFlags flags;
  flags.startCaching = false;
  flags.useCache = false;
  flags.region = false;
  QMSequence& sequence = *project.GetSequence();
  return {services.OpenSequenceVideoSource(sequence, project, format, flags),
          services.OpenSequenceSoundSource(sequence, project, false)};
}

inline LVideoFormat Format(int width = 320, int height = 240) {
  return LVideoFormat(LImageFormat(LPF_B8G8R8A8, width, height), 25.0);
}

}  // namespace exporttest

namespace exporttest {

// A progress interface that records the errors it is given and asks to stop once it
// has been asked stopAfter times (never at 0).
class RecordingProcess : public LProcessInterfaceVoid {
public:
  explicit RecordingProcess(int stopAfter = 0) : stopAfter_(stopAfter) {}
  bool IsToStop() override { return stopAfter_ > 0 && ++asked_ >= stopAfter_; }
  void SetError(const char* text) override { errors.emplace_back(text); }
  std::vector<std::string> errors;

private:
  int stopAfter_;
  int asked_ = 0;
};

// Another process holding an exclusive flock on the file while this object lives.
class HeldByAnotherProcess {
public:
  explicit HeldByAnotherProcess(const std::string& path) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      close(ready[0]);
      close(release[1]);
      int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
      char byte = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 1 : 0;
      if (write(ready[1], &byte, 1) != 1) _exit(1);
      // Until the parent closes its end.
      while (read(release[0], &byte, 1) > 0) {
      }
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char byte = 0;
    held = read(ready[0], &byte, 1) == 1 && byte == 1;
    close(ready[0]);
  }
  ~HeldByAnotherProcess() {
    if (release_ >= 0) close(release_);
    int status;
    if (child_ > 0) waitpid(child_, &status, 0);
  }
  bool held = false;

private:
  pid_t child_ = -1;
  int release_ = -1;
};

// The names in a folder, sorted; hidden ones too.
inline std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// ffprobe's one field of the format or a stream, as text.
inline std::string ProbeFormat(const std::string& path, const std::string& field) {
  qmtest::ToolResult r = qmtest::RunTool(
      {"ffprobe", "-v", "error", "-show_entries", "format=" + field, "-of", "default=nw=1:nk=1", path});
  std::string out = r.out;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Frames of one colour for as long as the length says, each after a short wait; frames
// only up to framesMs (none at 0: a render of it fails).
class LongSource : public LVideoSourceBase {
public:
  explicit LongSource(int lengthMs, int framesMs = -1, int width = 720, int height = 576)
      : frames_(framesMs < 0 ? lengthMs : framesMs) {
    format = LVideoFormat(LImageFormat(LPF_B8G8R8A8, width, height), 25.0);
    length = lengthMs;
  }
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned) override {
    process.ProcessWait(5);
    frame.SetFrame(format.imageFormat, next_);
    memset(frame.image.GetData(), 90, frame.image.GetRowStride() * format.imageFormat.height);
    next_ += 40;
    return next_ <= frames_;
  }
  bool Seek(int target) override {
    next_ = target;
    return true;
  }
  bool IsEnd() override { return next_ > frames_; }

private:
  int frames_;
  int next_ = 0;
};

}  // namespace exporttest
