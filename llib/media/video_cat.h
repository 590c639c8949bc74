// Several media files, or already opened pairs of sources, played one after another as
// one video source and one sound source, in one video format (the largest part's) and
// one rate and channel count. The joined timeline is paced by sound: a part lasts as
// long as the sound read while it was current, at least to the end of its last frame,
// and a notification target hears where each part begins. A part that cannot be opened
// plays as nothing; seeking is not possible.
#pragma once

#include <cstdint>
#include <mutex>

#include "llib/gen/counted_ptr.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/process_interface.h"
#include "llib/media/media_notify.h"
#include "llib/media/sound_source.h"
#include "llib/media/video_source.h"
#include "llib/unix/file.h"

class LVCItem : public LListable {
public:
  LVCItem() = default;
  // Copies the path and shares the sources.
  LVCItem(const LVCItem& other);
  LVCItem& operator=(const LVCItem&) = delete;

  // The item's own sources, or the file opened anew; error sources when it fails.
  void OpenSources(LProcessInterface& process, LVideoSource& video, LSoundSource& sound) const;

  LFilePathBuffer path = "";  // empty for a part given as sources
  LVideoSource video;
  LSoundSource sound;
};

class LVideoCat {
public:
  // False, and nothing added, for a path too long for the system to open.
  bool AddVideoFile(const char* path);
  // The sources are shared, not copied: the caller must not read them while the
  // joined sources play.
  void AddVideoSource(LVideoSource& video, LSoundSource& sound);
  // Sets the two handles to the joined sources, which keep what they need alive.
  // notify may be null.
  void OpenSources(LProcessInterface& process, LVideoSource& video, LSoundSource& sound, int sampleRate,
                   unsigned char channels, LVideoCatNotify* notify) const;

  const LList<LVCItem>& GetItems() const { return items; }

private:
  LList<LVCItem> items;
};

// Shared by the joined video and sound sources, which may be read on two threads: every
// operation takes the manager's lock, which a notification target may take again by
// asking the joined sources from within its call.
class LVCManager : public LVideoCatNotify, public LCountable {
public:
  LVCManager(const LList<LVCItem>& list, LVideoCatNotify* notify);

  void Init(LProcessInterface& process, int sampleRate, unsigned char channels);

  // The joined sources; manager is this manager's own pointer.
  static LVideoSource GetVideoSource(const LCountedPtr<LVCManager>& manager);
  static LSoundSource GetSoundSource(const LCountedPtr<LVCManager>& manager);

  // position: out, the frame's time on the joined timeline.
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout);
  bool IsVideoEnd();
  void ReadSound(int* buffer, int frames);
  // Frames the sound reader may still read before the end as it is known now.
  int64_t GetSamplesAvailable();
  bool IsSoundStreaming();

  const LVideoFormat& GetFormat() const { return format; }
  int GetTotalLength() const { return totalLength; }
  int GetSampleRate() const { return sampleRate; }
  unsigned char GetChannels() const { return channels; }

  // Lets a joined source go of its reference under the lock, so that the two sources
  // may be destroyed on two threads.
  static void Release(LCountedPtr<LVCManager>& manager);

private:
  void OpenSources(LProcessInterface& process, const LVCItem& item, LVideoSource& video, LSoundSource& sound);
  void NextFile(LProcessInterface& process);
  // A part that failed to open is at its end at once, but parts after it still play.
  bool IsAtLastEnd();
  int64_t MsToSamples(int64_t ms) const { return ms * sampleRate / 1000; }
  int64_t SamplesToMs(int64_t samples) const { return sampleRate > 0 ? samples * 1000 / sampleRate : 0; }

  std::recursive_mutex lock;
  LList<LVCItem> items;
  const LVCItem* cursor = nullptr;  // the current part's item
  LVideoFormat format;
  int sampleRate = 0;
  unsigned char channels = 0;
  LVideoSource video;
  LSoundSource sound;
  // Relative to the part: the end of its last frame read (its time plus one frame),
  // so that the next part starts after it, never on it.
  int32_t lastFrameEnd = 0;
  int64_t samplesRead = 0;
  int totalLength = 0;
  int32_t startTime = 0;
  LVideoSource nextVideo;
  LSoundSource nextSound;
  LVideoCatNotify* notify;
};

class LVCVideoSource : public LVideoSourceBase {
public:
  explicit LVCVideoSource(const LCountedPtr<LVCManager>& manager);
  ~LVCVideoSource() override;

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int) override { return false; }
  bool IsEnd() override { return manager->IsVideoEnd(); }

private:
  LCountedPtr<LVCManager> manager;
};

class LVCSoundSource : public LSoundSourceBase {
public:
  explicit LVCSoundSource(const LCountedPtr<LVCManager>& manager);
  ~LVCSoundSource() override;

  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override { return position; }
  int64_t GetEndSample() override { return position + manager->GetSamplesAvailable(); }
  bool IsStreaming() override { return manager->IsSoundStreaming(); }

private:
  LCountedPtr<LVCManager> manager;
  int64_t position = 0;
};
