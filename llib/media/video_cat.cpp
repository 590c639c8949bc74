/*
 * Plays a list of parts as one video and one sound source, both drawing on a shared manager that
 * holds the current part and the next one open. Init must run before the two sources are made,
 * since their constructors copy its format, length, rate and channel count. Sound reads drive the
 * clock by counting samples; only a video read moves on to the next part, once that count has
 * reached the end of the last picture. Frame times are shifted by the sound counted in the parts
 * before.
 */
#include "llib/media/video_cat.h"

#include <cmath>
#include <cstring>

#include "llib/media/convert_rate.h"
#include "llib/media/convert_video_format.h"
#include "llib/media/sample_codecs.h"
#include "llib/media/sound_source_cat.h"
#include "llib/media/surround_sound_mix.h"
#include "llib/media/video_file.h"

LVCItem::LVCItem(const LVCItem& other) : LListable(other), video(other.video), sound(other.sound) {
  std::memcpy(path, other.path, sizeof path);
}

void LVCItem::OpenSources(LProcessInterface& process, LVideoSource& videoOut, LSoundSource& soundOut) const {
  if (path[0] == '\0') {
    videoOut = video;
    soundOut = sound;
    return;
  }
  LVideoFile::OpenSource(process, path, videoOut, soundOut, nullptr);
}

bool LVideoCat::AddVideoFile(const char* path) {
  if (!path || std::strlen(path) >= kLFilePathSize) return false;
  auto* item = new LVCItem();
  std::strcpy(item->path, path);
  items.AddBottom(item);
  return true;
}

void LVideoCat::AddVideoSource(LVideoSource& video, LSoundSource& sound) {
  auto* item = new LVCItem();
  item->video = video;
  item->sound = sound;
  items.AddBottom(item);
}

void LVideoCat::OpenSources(LProcessInterface& process, LVideoSource& video, LSoundSource& sound, int sampleRate,
                            unsigned char channels, LVideoCatNotify* notify) const {
  // The manager gets its own copy of the items, so parts added to this list afterwards do not
  // reach sources already opened.
  LCountedPtr<LVCManager> manager(new LVCManager(items, notify));
  manager->Init(process, sampleRate, channels);
  video = LVCManager::GetVideoSource(manager);
  sound = LVCManager::GetSoundSource(manager);
}

LVCManager::LVCManager(const LList<LVCItem>& list, LVideoCatNotify* target) : notify(target ? target : this) {
  LListCopy(items, list);
}

void LVCManager::Init(LProcessInterface& process, int rate, unsigned char channelCount) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  sampleRate = rate;
  channels = channelCount;
  if (!items.GetFirst()) return;
  bool first = true;
  for (const LVCItem& item : items) {
    LVideoFormat partFormat;
    int partLength = 0;
    if (item.video.Error()) {
      LVideoSource v;
      LSoundSource s;
      // Opened only to learn format and length; the file is opened again when its turn to play
      // comes near.
      if (item.path[0] != '\0') LVideoFile::OpenSource(process, item.path, v, s, nullptr);
      partFormat = v.GetFormat();
      partLength = v.Error() ? 0 : v.GetLength();
    } else {
      partFormat = item.video.GetFormat();
      partLength = item.video.GetLength();
    }
    totalLength += partLength;
    const LImageFormat& in = partFormat.imageFormat;
    const LImageFormat& joined = format.imageFormat;
    // One larger dimension is enough to take over the whole format: after 1280x720, a part of
    // 720x1280 makes the joined format 720x1280.
    if (first || uint32_t(in.height) > uint32_t(joined.height) || uint32_t(in.width) > uint32_t(joined.width))
      format = partFormat;
    first = false;
  }
  cursor = items.GetFirst();
  OpenSources(process, *cursor, video, sound);
  if (cursor->next) OpenSources(process, *static_cast<const LVCItem*>(cursor->next), nextVideo, nextSound);
  notify->vcatntfCatPoint(0);
}

void LVCManager::OpenSources(LProcessInterface& process, const LVCItem& item, LVideoSource& v, LSoundSource& s) {
  item.OpenSources(process, v, s);
  if (v.Error()) {
    // Nothing of a part that did not open plays, not even sound of its own.
    v = LVideoSource();
    s = LSoundSource();
    return;
  }
  v = LConvertVideoFormat(v, format, false);
  // Either conversion may leave an error source, so the result is checked again before each step,
  // and the silence below covers those cases too.
  if (!s.Error()) s = LSPConvertRate(sampleRate, false).OpenSource(s);
  if (!s.Error() && s.GetChannels() != channels)
    s = LPRSurroundSoundMix(LSpeakerLayoutDefault(s.GetChannels()), LSpeakerLayoutDefault(channels)).OpenSource(s);
  if (s.Error() && !v.Error()) {
    // A part without usable sound would hold the timeline: its video waits for sound
    // that never comes. It plays silence as long as its video instead.
    LSoundSourceCat silence;
    silence.AddSource(LSoundSource(kLSoundErrorNoSource), LSoundTime(v.GetLength()));
    s = silence.OpenSource(sampleRate, channels);
  }
}

void LVCManager::NextFile(LProcessInterface& process) {
  const bool hadVideo = !video.Error();
  // Must come before samplesRead is cleared: 88200 samples read at 44100 move the next part's
  // start on by 2000 ms.
  startTime += int32_t(SamplesToMs(samplesRead));
  // The announcement made ahead of a part that did not open serves the part after it as well, so
  // leaving such a part adds none.
  if (hadVideo) notify->vcatntfCatPoint(startTime);
  lastFrameEnd = 0;
  samplesRead = 0;
  video = nextVideo;
  sound = nextSound;
  nextVideo.Close();
  nextSound.Close();
  if (cursor) cursor = static_cast<const LVCItem*>(cursor->next);
  if (cursor && cursor->next) OpenSources(process, *static_cast<const LVCItem*>(cursor->next), nextVideo, nextSound);
}

bool LVCManager::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  // A decoder learns that its file has ended from a read that fails: then look again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // A loop, because the part moved to may be at its end already, as one that failed to open is.
    while (video.IsEnd()) {
      // A file's sound counts as streaming until a look at its end finds no more.
      sound.GetEndSample();
      if (sound.IsStreaming()) return false;
      // The sound reader has to catch up with the part's pictures first.
      if (SamplesToMs(samplesRead) < lastFrameEnd) return false;
      NextFile(process);
      if (IsAtLastEnd()) return false;
    }
    if (video.ReadFrame(process, frame, timeout)) {
      double rate = video.GetFormat().frameRate;
      int32_t duration = rate > 0 ? int32_t(std::lround(1000.0 / rate)) : 0;
      // Taken before startTime is added, because samplesRead, which it is compared with, also
      // counts from the part's start. At 25 fps a last frame at 1960 ends at 2000, so at a rate of
      // 44100 the change of parts waits for 88200 samples.
      lastFrameEnd = frame.position + duration;
      frame.position += startTime;
      return true;
    }
    // A failure short of the end goes back to the caller without changing parts.
    if (!video.IsEnd()) return false;
  }
  return false;
}

bool LVCManager::IsVideoEnd() {
  std::lock_guard<std::recursive_mutex> hold(lock);
  return IsAtLastEnd();
}

bool LVCManager::IsAtLastEnd() {
  // Only two parts are open at a time, so the item list must tell whether a third is still to
  // come.
  const bool laterParts = cursor && cursor->next && cursor->next->next;
  return video.IsEnd() && nextVideo.IsEnd() && !laterParts;
}

void LVCManager::ReadSound(int* buffer, int frames) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  if (frames <= 0) return;
  // An error source reads mono silence, whatever the joined channel count.
  if (sound.Error())
    ClearAudioBuffer(buffer, frames, channels);
  else
    sound.Read(LArrayRef<int>(buffer), frames);
  // Silence counts as well: ReadFrame waits for this count to reach the last picture's end before
  // it changes parts.
  samplesRead += frames;
}

int64_t LVCManager::GetSamplesAvailable() {
  std::lock_guard<std::recursive_mutex> hold(lock);
  int64_t remaining = sound.GetEndSample() - sound.GetPositionSample();
  if (!sound.Error() && !sound.IsStreaming()) {
    // The part's sound lasts at least as long as its pictures.
    int64_t videoEnd = MsToSamples(lastFrameEnd);
    // Example at 44100: pictures up to 2000 ms make 88200 samples; with 80000 read and 5000 left
    // in the sound, 8200 remain.
    if (videoEnd > samplesRead + remaining) remaining = videoEnd - samplesRead;
  }
  if (!nextSound.Error()) remaining += nextSound.GetEndSample() - nextSound.GetPositionSample();
  return remaining;
}

bool LVCManager::IsSoundStreaming() {
  std::lock_guard<std::recursive_mutex> hold(lock);
  return sound.IsStreaming() || nextSound.IsStreaming();
}

LVideoSource LVCManager::GetVideoSource(const LCountedPtr<LVCManager>& manager) {
  return LVideoSource(new LVCVideoSource(manager));
}

LSoundSource LVCManager::GetSoundSource(const LCountedPtr<LVCManager>& manager) {
  return LSoundSource(new LVCSoundSource(manager));
}

void LVCManager::Release(LCountedPtr<LVCManager>& manager) {
  LVCManager* held = manager.Get();
  if (!held) return;
  held->lock.lock();
  // The other joined source needs this same lock to drop its reference, so the manager outlives
  // the reset and held is still valid for the unlock.
  if (held->GetRefCount() > 1) {
    manager.reset();
    held->lock.unlock();
    return;
  }
  // The last holder: nobody else can reach the manager any more.
  held->lock.unlock();
  // This deletes the manager and its mutex, which must not be locked at that moment.
  manager.reset();
}

LVCVideoSource::LVCVideoSource(const LCountedPtr<LVCManager>& shared) : manager(shared) {
  format = manager->GetFormat();
  length = manager->GetTotalLength();
}

LVCVideoSource::~LVCVideoSource() { LVCManager::Release(manager); }

bool LVCVideoSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (!manager->ReadFrame(process, frame, timeout)) return false;
  position = frame.position;
  return true;
}

LVCSoundSource::LVCSoundSource(const LCountedPtr<LVCManager>& shared)
    : LSoundSourceBase(shared->GetSampleRate(), shared->GetChannels(), kLSoundMaxSampleMix), manager(shared) {}

LVCSoundSource::~LVCSoundSource() { LVCManager::Release(manager); }

void LVCSoundSource::Read(int* buffer, int frames) {
  manager->ReadSound(buffer, frames);
  // Runs on across parts, unlike the manager's samplesRead, which starts again at 0 with each one.
  if (frames > 0) position += frames;
}
