// Tests of clip and track sound: WAVE files standing in the render cache as the decoded
// sound of media files, a project whose audio tracks place those clips, and the
// engine's services with a log of the clip sounds it opens and how many are alive.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/cache_manager.h"
#include "engine/engine_source_services.h"
#include "llib/media/sound_process.h"
#include "llib/media/wave_test_support.h"
#include "project/clip_sound.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"

namespace soundcachetest {

constexpr int kRate = 48000;  // the engine's default rate and two channels

// Counts the clip sounds alive.
class Counted : public LSoundProcessBase {
public:
  explicit Counted(const LSoundSource& input) : LSoundProcessBase(input) { live.fetch_add(1); }
  ~Counted() override { live.fetch_sub(1); }
  void Read(int* buffer, int frames) override { input.Get()->Read(buffer, frames); }
  static inline std::atomic<int> live{0};
};

class LoggingServices : public QMEngineSourceServices {
public:
  LSoundSource OpenClipSound(uint32_t clip, const char* path, int in, int out, const LEffectChain& chain) override {
    opened.push_back(clip);
    return LSoundSource(new Counted(QMEngineSourceServices::OpenClipSound(clip, path, in, out, chain)));
  }
  std::vector<uint32_t> opened;
};

class CachedSound : public testing::Test {
protected:
  CachedSound() { services.SetCacheManager(&cache); }

  // A media file whose decoded sound (16-bit samples, interleaved stereo) is cached.
  std::string CacheSound(const std::vector<int>& samples, int rate = kRate, unsigned char channels = 2) {
    const std::string n = std::to_string(files++);
    std::string media = dir.file("media" + n + ".mov"), decoded = dir.file("decoded" + n + ".wav");
    EXPECT_TRUE(qmtest::WriteFile(media, "not really a film " + n));
    EXPECT_TRUE(qmtest::WriteFile(decoded, wavetest::Wave16(channels, uint32_t(rate), samples)));
    CacheFile(media, decoded);
    return media;
  }
  void CacheFile(const std::string& media, const std::string& decoded) {
    QMCacheFile entry;
    QMCacheManager::GetCacheID(QMClipState(), kQMCacheTypeSoundData, entry.id);
    QMCacheManager::AppendFingerprint(entry.id.clipState.text, media.c_str());
    entry.dataFilePath = decoded.c_str();
    ASSERT_TRUE(cache.AddCacheFile(entry));
  }
  // frames of 16-bit stereo: steady, or counting frame / 4.
  static std::vector<int> Sound(int frames, int value = -1) {
    std::vector<int> samples;
    for (int f = 0; f < frames; ++f) samples.insert(samples.end(), 2, value < 0 ? f / 4 : value);
    return samples;
  }
  // What the engine reads of a counting sound at that frame.
  static int Counting(int frame) { return frame / 4 * 16; }

  QMTrackClip& PlaceSound(const std::string& media, uint32_t track, int offset, int length) {
    QMClipSound& sound = qmtest::AddMedia<QMClipSound>(project, length);
    sound.SetFilePath(media.c_str());
    return qmtest::Place(sequence, sound, track, offset, 0, length);
  }

  qmtest::TempDir dir;
  QMCacheManager cache{dir.path().c_str(), dir.file("cache.cmdt").c_str()};
  LoggingServices services;
  QMProject project{true};
  QMSequence& sequence = *project.GetSequence();
  uint32_t audio = sequence.GetTrackAtIndex(0, kQMTrackAudio, false);
  int files = 0;
};

inline std::vector<int> Read(LSoundSource& source, int frames) {
  std::vector<int> out(size_t(frames) * source.GetChannels(), 0x5555);
  source.Get()->Read(out.data(), frames);
  return out;
}

}  // namespace soundcachetest
