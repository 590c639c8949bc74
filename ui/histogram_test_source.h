// For tests only: a clip whose picture comes from a script the test holds: one picture (its
// bytes and size, BGRA, whatever size the reader asked for), opening, seeking and reading
// that can be made to fail, and reads that can be held at a gate until the test opens it.
// The clip's source is a QMPlaybackSourceClip over a project of that one clip, as the
// effects dialog makes them.
#pragma once

#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include "engine/engine_source_services.h"
#include "engine/playback_source_clip.h"
#include "llib/media/video_source.h"
#include "llib/unix/signal_object.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_test_support.h"

namespace qmtest {

struct PictureScript {
  std::string bytes;
  int width = 0;
  int height = 0;
  bool failOpen = false;
  bool failSeek = false;
  bool failRead = false;
  // Reads wait for the gate while held; reading is set as a read begins.
  std::atomic<bool> held{false};
  LSignalObject gate;
  LSignalObject reading;
  std::atomic<int> opens{0};
  std::atomic<int> seeks{0};
  std::atomic<int> reads{0};
  std::atomic<int> lastSeek{-1};

  void Fill(uint8_t b, uint8_t g, uint8_t r, int w, int h) {
    width = w, height = h;
    bytes.clear();
    for (int i = 0; i < w * h; ++i) bytes += {char(b), char(g), char(r), char(255)};
  }
};

class ScriptedPicture : public LVideoSourceBase {
public:
  ScriptedPicture(PictureScript& script, const LVideoFormat& asked) : script_(script) {
    format = asked;
    format.imageFormat = LImageFormat(LPF_B8G8R8A8, script.width, script.height);
    length = 4000;
  }
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned) override {
    ++script_.reads;
    script_.reading.Set();
    if (script_.held.load() && process.ProcessWaitSignal(script_.gate, kLWaitForever) != kLWaitSignaled) return false;
    if (script_.failRead) return false;
    frame.SetFrame(format.imageFormat, position);
    for (int y = 0; y < script_.height; ++y)
      std::memcpy(frame.image.GetPictureRow(y), script_.bytes.data() + size_t(y) * script_.width * 4,
                  size_t(script_.width) * 4);
    return frame.IsValid();
  }
  bool Seek(int target) override {
    ++script_.seeks;
    script_.lastSeek = target;
    position = target;
    return !script_.failSeek;
  }
  bool IsEnd() override { return false; }

private:
  PictureScript& script_;
};

class ScriptedServices : public QMEngineSourceServices {
public:
  explicit ScriptedServices(PictureScript& script) : script_(script) {}
  LVideoSource OpenVideoSource(const QMVideoFileManagerOpenSourceParams& params) override {
    ++script_.opens;
    if (script_.failOpen) return LVideoSource();
    return LVideoSource(new ScriptedPicture(script_, params.format));
  }

private:
  PictureScript& script_;
};

// A project of one clip over the script, and a playback source of it.
class ScriptedClip {
public:
  ScriptedClip() {
    QMClipVideo& clip = AddMedia<QMClipVideo>(project, 4000, "scripted");
    clip.SetFilePath("/nonexistent/scripted.mov");
    QMPlaybackSourceClipFlags flags;
    flags.useCache = false;
    flags.generateCache = false;
    source = std::make_unique<QMPlaybackSourceClip>(clip, project, services, &flags);
  }

  PictureScript script;
  ScriptedServices services{script};
  QMProject project{true};
  std::unique_ptr<QMPlaybackSourceClip> source;
};

}  // namespace qmtest
