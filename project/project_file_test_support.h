// Test doubles of the project file's tests, benchmark and fuzz target: a progress
// interface that records what a job reports and can ask it to stop, and a media import
// that reads what a test file claims to be ("video 60000 sound", "sound 30000",
// "image 640 480") instead of decoding media.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "llib/gen/formatter.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/media_import.h"
#include "project/project.h"

namespace qmtest {

class RecordingProcess : public LProcessInterfaceVoid {
public:
  bool IsToStop() override { return stopAfter >= 0 && ++stopTests > stopAfter; }
  void SetError(const char* text) override { error = text ? text : ""; }
  void SetStatus(const char* text, int line) override {
    statuses.push_back(std::to_string(line) + " " + (text ? text : ""));
  }
  void SetProgress(double fraction) override { progress.push_back(fraction); }

  // Stop tests answered "go on" before the first "stop"; -1 never stops.
  int stopAfter = -1;
  int stopTests = 0;
  std::string error;
  std::vector<std::string> statuses;
  std::vector<double> progress;
};

// Reads the first line of the file: "video <ms> [sound]", "sound <ms>" or "image <w> <h>";
// a claim given for the path beforehand is taken without looking at the file.
class FakeMediaImporter : public QMMediaImportServices {
public:
  LProcessResult AddMediaFile(LProcessInterface& process, QMProcessAddMediaFile& data) override {
    ++imports;
    const char* path = data.path.GetString();
    char line[128] = {};
    auto claim = claims.find(path);
    if (claim != claims.end()) {
      std::snprintf(line, sizeof line, "%s", claim->second.c_str());
    } else if (FILE* f = LFile::IsFile(path) ? std::fopen(path, "rb") : nullptr) {
      if (!std::fgets(line, sizeof line, f)) line[0] = 0;
      std::fclose(f);
    } else {
      process.SetError("File does not exist.");
      return kLProcessFailed;
    }
    char kind[16] = {};
    int a = 0, b = 0;
    char extra[16] = {};
    int fields = std::sscanf(line, "%15s %d %d", kind, &a, &b);
    if (std::strcmp(kind, "video") == 0) std::sscanf(line, "%15s %d %15s", kind, &a, extra);
    LFilePathBuffer name;
    LFile::_GetFileFromPath(name, path);
    if (fields >= 2 && std::strcmp(kind, "video") == 0) {
      auto* video = new QMClipVideo;
      Fill(*video, data, path, name, a);
      video->frameWidth = 1920;
      video->frameHeight = 1080;
      if (std::strcmp(extra, "sound") == 0) {
        auto* sound = new QMClipSound;
        Fill(*sound, data, path, name, a);
        sound->handle = data.handle ? data.handle : QMHandle::New();
        video->handle = data.linkedHandle ? data.linkedHandle : QMHandle::New();
        sound->LinkClip(video);
        video->LinkClip(sound);
        video->SetHadLinkedAudio(true);
        Add(data, sound);
      } else if (data.handle) {
        video->handle = data.handle;
      }
      Add(data, video);
      return kLProcessCompleted;
    }
    if (fields >= 2 && std::strcmp(kind, "sound") == 0) {
      auto* sound = new QMClipSound;
      Fill(*sound, data, path, name, a);
      sound->sampleRate = 44100;
      sound->channels = 2;
      if (data.handle) sound->handle = data.handle;
      Add(data, sound);
      return kLProcessCompleted;
    }
    if (fields >= 3 && std::strcmp(kind, "image") == 0) {
      auto* image = new QMClipImage;
      Fill(*image, data, path, name, 5000);
      image->frameWidth = a;
      image->frameHeight = b;
      if (data.handle) image->handle = data.handle;
      Add(data, image);
      return kLProcessCompleted;
    }
    process.SetError("Failed to load file.");
    return kLProcessFailed;
  }

  void GetVideoDimensions(const char* path, int& width, int& height) override {
    auto size = sizes.find(path);
    width = size == sizes.end() ? 0 : size->second.first;
    height = size == sizes.end() ? 0 : size->second.second;
  }

  int imports = 0;
  std::unordered_map<std::string, std::string> claims;
  // Video sizes by path; none is 0 x 0.
  std::unordered_map<std::string, std::pair<int, int>> sizes;

private:
  static void Fill(QMClipFile& clip, const QMProcessAddMediaFile& data, const char* path, const char* name,
                   int length) {
    clip.SetFilePath(path);
    clip.SetName(name);
    clip.SetFolder(data.bin);
    clip.SetDuration(length);
    clip.SetOut(length);
  }
  static void Add(QMProcessAddMediaFile& data, QMClip* clip) {
    data.project.AddClip(clip);
    data.added.AddHandle(clip->handle);
    data.lastAdded = clip->handle;
    data.lastType = clip->GetType();
    ++data.count;
  }
};

}  // namespace qmtest
