// One track's sound: clips at their places, one at a time, the track's volume, the
// meter's level events and the project copy it plays.
#include "engine/track_sound_source.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/cached_sound_test_support.h"
#include "llib/media/sound_pump_test_support.h"
#include "llib/media/sound_speed_test_support.h"
#include "llib/media/source_to_sink.h"
#include "llib/media/wave_file.h"
#include "project/clip_video.h"

namespace {

using soundcachetest::Counted;
using soundcachetest::kRate;
using soundcachetest::Read;

// Decoded samples come out 16 times as large in the mix: a clip made with the value 100 reads as
// 1600, and 1000 as 16000.
class TrackSound : public soundcachetest::CachedSound {
protected:
  LSoundSource Open() {
    return QMTrackSoundSource::OpenSource(*sequence.GetTrack(audio), project, services, false);
  }
  // The whole source, read in pieces that do not divide the clips' places.
  static std::vector<int> ReadAll(LSoundSource& source, int64_t frames) {
    std::vector<int> all;
    // The last piece is cut to what remains: 192000 frames take 38 pieces of 5000 and one of 2000.
    for (int64_t done = 0; done < frames; done += 5000) {
      std::vector<int> piece = Read(source, int(std::min<int64_t>(5000, frames - done)));
      all.insert(all.end(), piece.begin(), piece.end());
    }
    return all;
  }
  // Samples are interleaved stereo, so the left sample of frame 3 is at index 6.
  static int Left(const std::vector<int>& samples, int64_t frame) { return samples[size_t(frame) * 2]; }
};

TEST_F(TrackSound, AClipAtItsPlaceWithSilenceAround) {
  // The decoded sound covers half of the placement.
  PlaceSound(CacheSound(Sound(kRate / 2)), audio, 2000, 1000);
  LSoundSource track = Open();
  ASSERT_FALSE(track.Error());
  // The length follows the placement, which ends at 144000, and not the decoded sound, which runs
  // out at 120000.
  ASSERT_EQ(track.GetEndSample(), 3 * kRate);
  // Reads one second beyond the end, where the track must go on giving zeros.
  std::vector<int> all = ReadAll(track, 4 * kRate);
  for (int64_t f : {0, 2 * kRate - 1, 3 * kRate, 4 * kRate - 1}) EXPECT_EQ(Left(all, f), 0) << f;
  for (int64_t f : {0, 1, 12345, kRate / 2 - 1}) EXPECT_EQ(Left(all, 2 * kRate + f), Counting(int(f))) << f;
  EXPECT_EQ(Left(all, 2 * kRate + kRate / 2), 0);
}

TEST_F(TrackSound, ClipsOneAtATimeInTrackOrder) {
  const uint32_t first = PlaceSound(CacheSound(Sound(kRate, 100)), audio, 0, 1000).handle;
  const uint32_t second = PlaceSound(CacheSound(Sound(2 * kRate)), audio, 1000, 2000).handle;
  LSoundSource track = Open();
  // Making the source already seeks to 0, so the first clip is open before any read.
  EXPECT_EQ(services.opened, (std::vector<uint32_t>{first}));
  // This read stops exactly at the joint. The first clip stays open, since a read closes ended
  // clips only when it has more frames to fill.
  Read(track, kRate);
  EXPECT_EQ(Counted::live, 1);
  // At the joint the first closes and the second opens at its start.
  std::vector<int> after = Read(track, 10);
  EXPECT_EQ(services.opened, (std::vector<uint32_t>{first, second}));
  EXPECT_EQ(Counted::live, 1);
  EXPECT_EQ(Left(after, 0), Counting(0));

  // A clip that starts 1 s before the previous one ends is heard from its 1 s point.
  uint32_t other = sequence.GetTrackAtIndex(1, kQMTrackAudio, true);
  // The clips lie at 0 to 2000 ms and 1000 to 3000 ms, so they overlap for the second between 1000
  // and 2000 ms.
  PlaceSound(CacheSound(Sound(2 * kRate, 100)), other, 0, 2000);
  PlaceSound(CacheSound(Sound(2 * kRate)), other, 1000, 2000);
  LSoundSource overlapped = QMTrackSoundSource::OpenSource(*sequence.GetTrack(other), project, services, false);
  std::vector<int> all = ReadAll(overlapped, 2 * kRate + 10);
  EXPECT_EQ(Left(all, kRate), 1600);
  EXPECT_EQ(Left(all, 2 * kRate - 1), 1600);
  // Frame 96005 is 48005 frames after the second clip's start, so its first second is never heard.
  EXPECT_EQ(Left(all, 2 * kRate + 5), Counting(kRate + 5));
}

TEST_F(TrackSound, SeeksOpenOnlyTheClipAtThePosition) {
  PlaceSound(CacheSound(Sound(kRate, 100)), audio, 0, 1000);
  PlaceSound(CacheSound(Sound(kRate)), audio, 2000, 1000);
  LSoundSource track = Open();
  EXPECT_EQ(Counted::live, 1);
  // 1.5 s lies in the gap between the clips, so the seek closes the first and opens nothing.
  track.SeekSample(kRate * 3 / 2);
  EXPECT_EQ(Counted::live, 0);
  EXPECT_EQ(Read(track, 100), std::vector<int>(200, 0));
  track.SeekSample(kRate * 5 / 2);
  EXPECT_EQ(Counted::live, 1);
  // 2.5 s is half a second into the clip placed at 2 s, hence its frame 24000.
  EXPECT_EQ(Left(Read(track, 1), 0), Counting(kRate / 2));
  track.Close();
  EXPECT_EQ(Counted::live, 0);
}

TEST_F(TrackSound, TracksWithoutSoundClipsFail) {
  uint32_t video = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  QMClipVideo& film = qmtest::AddMedia<QMClipVideo>(project, 5000);
  qmtest::Place(sequence, film, video, 0);
  // The two tracks fail in the same way for different reasons: one has a clip of the wrong type,
  // the other has no clips.
  for (uint32_t handle : {video, audio}) {
    LSoundSource track = QMTrackSoundSource::OpenSource(*sequence.GetTrack(handle), project, services, false);
    EXPECT_EQ(track.GetErrorCode(), kLSoundErrorInputFailed);
  }
}

TEST_F(TrackSound, VolumeAndClipMessages) {
  const uint32_t clip = PlaceSound(CacheSound(Sound(kRate, 1000)), audio, 0, 1000).handle;
  LSoundSource track = Open();
  int32_t otherTrack[3] = {int32_t(audio + 1000), 0, 0};
  EXPECT_FALSE(track.ControlMessage(kLSoundMsgTrackVolume, otherTrack));  // the clip knows none
  EXPECT_EQ(Read(track, 1), (std::vector<int>{16000, 16000}));
  int32_t volume[3] = {int32_t(audio), 0, kLGainUnity};
  EXPECT_TRUE(track.ControlMessage(kLSoundMsgTrackVolume, volume));
  // The new gains apply from the next read, without a seek or reopening: left times 0, right
  // unchanged.
  EXPECT_EQ(Read(track, 1), (std::vector<int>{0, 16000}));
  // Messages of the clip reach the clip at the position.
  int32_t clipVolume[3] = {int32_t(clip), kLGainUnity, kLGainUnity / 2};
  EXPECT_TRUE(track.ControlMessage(kLSoundMsgClipVolume, clipVolume));
  // Clip and track gains multiply: the right side is 16000 halved by the clip and kept by the
  // track, while the left stays 0 because of the track.
  EXPECT_EQ(Read(track, 1), (std::vector<int>{0, 8000}));
  track.SeekSample(kRate * 2);
  EXPECT_FALSE(track.ControlMessage(kLSoundMsgClipVolume, clipVolume));  // past every clip
}

TEST_F(TrackSound, LevelEvents) {
  PlaceSound(CacheSound(Sound(kRate, 16384)), audio, 3000, 1000);
  LSoundSource track = Open();
  // Asks for this test's track unless another handle is given, and also checks that only the
  // track's own handle is answered.
  auto ask = [&](int time, uint32_t handle = 0) {
    QMTrackLevelQuery query;
    query.track = handle ? handle : audio;
    query.time = time;
    EXPECT_EQ(track.ControlMessage(kLSoundMsgTrackLevel, &query), handle == 0);
    return query.levels;
  };
  auto silentMono = [](const LDBMultiChannel<LdB<signed char>>& levels) {
    return levels.GetChannelCount() == 1 && levels[0].GetDB() == kLdBSilence;
  };
  EXPECT_TRUE(silentMono(ask(0)));
  // A refused query is left untouched, so it does not even hold the single silent channel of an
  // empty answer.
  EXPECT_FALSE(silentMono(ask(0, audio + 1000)));  // not this track's

  // 1,024 reads fill the ring, all over the gap; the reads that reach the clip find no room.
  for (int i = 0; i < 1024 + 500; ++i) Read(track, 96);
  // A time later than any event empties the ring, and the newest reading still comes from the gap.
  LDBMultiChannel<LdB<signed char>> newest = ask(1 << 30);
  ASSERT_EQ(newest.GetChannelCount(), 2);
  EXPECT_EQ(newest[0].GetDB(), kLdBSilence);
  EXPECT_TRUE(silentMono(ask(1 << 30)));  // all taken
  Read(track, 96);
  // Emptying the ring made room for this event from inside the clip. Asking for time 0 takes just
  // one event, since any event is late enough.
  EXPECT_EQ(ask(0)[1].GetDB(), -6);  // half scale

  // Events are taken up to the asked time; a seek drops the rest.
  track.SeekSample(3 * kRate);
  for (int i = 0; i < 3; ++i) Read(track, 4800);  // events at 3100, 3200, 3300 ms
  EXPECT_EQ(ask(3150).GetChannelCount(), 2);
  // Asking for 3150 has already used the events at 3100 and 3200, so this takes the last one, at
  // 3300.
  EXPECT_EQ(ask(3300).GetChannelCount(), 2);
  EXPECT_TRUE(silentMono(ask(0)));
  Read(track, 4800);
  // The event at 3400 ms is still waiting here. Without the drop, the next ask would report the
  // level from before the seek.
  track.SeekSample(0);
  EXPECT_TRUE(silentMono(ask(0)));
}

TEST_F(TrackSound, SoundNotReadySilencesTheRestAndSaysSo) {
  QMTrackClip& placed = PlaceSound(CacheSound(Sound(kRate, 1000)), audio, 1000, 1000);
  // The state has to be set before the source is made, because the source looks at its own copy of
  // the project.
  project.GetProjectClip(placed.shownClip)->SetProcessingState(1);
  LSoundSource track = Open();
  unsigned char missing = 0;
  ASSERT_TRUE(track.ControlMessage(kLSoundMsgGetSoundMissing, &missing));
  EXPECT_EQ(missing, 0);
  std::vector<int> all = Read(track, 3 * kRate);
  EXPECT_EQ(all, std::vector<int>(all.size(), 0));
  // The position stops at the clip's start, 48000, although the buffer was filled with zeros for
  // all 144000 frames.
  EXPECT_EQ(track.GetPositionSample(), kRate);
  ASSERT_TRUE(track.ControlMessage(kLSoundMsgGetSoundMissing, &missing));
  EXPECT_EQ(missing, 1);
}

TEST_F(TrackSound, PlaysTheProjectAsItWasWhenMade) {
  QMTrackClip& placed = PlaceSound(CacheSound(Sound(kRate, 1000)), audio, 0, 1000);
  LSoundSource track = Open();
  placed.GetEffectChain().SetMute(true);
  // If this edit were heard, the track would end at 6 s instead of 1 s and begin with silence.
  placed.offset = 5000;
  sequence.GetTrack(audio)->SetName("edited");
  EXPECT_EQ(track.GetEndSample(), kRate);
  EXPECT_EQ(Read(track, 1), (std::vector<int>{16000, 16000}));
}

TEST_F(TrackSound, OneThreadReadsWhileAnotherAsksForLevels) {
  PlaceSound(CacheSound(Sound(kRate, 1000)), audio, 0, 1000);
  LSoundSource track = Open();
  std::atomic<bool> done{false};
  std::thread reader([&] {
    for (int i = 0; i < 400; ++i) {
      Read(track, 480);
      // Every 50 reads of 10 ms the reader goes back to 0. It never gets beyond 500 ms and so
      // stays within the clip, while the drops run against the asking thread.
      if (i % 50 == 49) track.SeekSample(0);
    }
    done = true;
  });
  int answered = 0;
  while (!done) {
    QMTrackLevelQuery query;
    query.track = audio;
    query.time = 1 << 30;
    answered += track.ControlMessage(kLSoundMsgTrackLevel, &query);
    const int channels = query.levels.GetChannelCount();
    // Both channels carry the same sound, so an answer is either empty or has two equal levels.
    EXPECT_TRUE(channels == 1 || (channels == 2 && query.levels[0].GetDB() == query.levels[1].GetDB()));
  }
  // The reader must finish before the track it uses goes out of scope.
  reader.join();
  EXPECT_GT(answered, 0);
}

// A clip of a 2 s sox tone (1 kHz, then 1.5 kHz) at speed 2, mixed by the track and pumped
// into a WAVE: 1 s long (soxi), both tones heard, each at its pitch or, with the pitch
// following, an octave up (numpy).
TEST_F(TrackSound, AClipAtTwiceTheSpeedLastsHalfAsLong) {
  if (!qmtest::RequirePythonModule("numpy", "python3-numpy")) return;
  ASSERT_TRUE(qmtest::RequireTool("soxi"));
  const std::string media = dir.file("tone.mov"), decoded = dir.file("tone.wav");
  ASSERT_TRUE(qmtest::WriteFile(media, "not really a film"));
  for (const char* f : {"1000", "1500"})
    ASSERT_TRUE(wavetest::RunTool({"sox", "-D", "-r", std::to_string(kRate), "-c", "2", "-n", "-b", "16",
                                   dir.file(std::string(f) + ".wav"), "synth", "1", "sine", f, "vol", "0.5"}));
  // Given two inputs, sox joins them end to end, which makes the 2 s tone.
  ASSERT_TRUE(wavetest::RunTool({"sox", dir.file("1000.wav"), dir.file("1500.wav"), decoded}));
  CacheFile(media, decoded);
  QMTrackClip& placed = PlaceSound(media, audio, 0, 2000);
  for (bool pitch : {false, true}) {
    placed.GetEffectChain().speed = 2;
    placed.GetEffectChain().audioPitchChange = pitch;
    // The durations have to follow the new speed before the source takes its length: 2000 ms at
    // speed 2 leaves 1000 ms, or 48000 frames.
    sequence.UpdateDuration(true);
    LSoundSource track = Open();
    ASSERT_FALSE(track.Error());
    EXPECT_EQ(track.GetEndSample(), kRate);
    const std::string out = dir.file(pitch ? "pitch.wav" : "kept.wav");
    {
      // The job lives in its own block, so it is gone before soxi opens the file.
      LPRSourceToSink job("Speed", track, LWaveFile::OpenSinkPCM(out.c_str(), kRate, 2, 16), false);
      soundtest::RecordingProgress progress;
      ASSERT_EQ(Process(progress, job), kLProcessCompleted);
    }
    qmtest::ToolResult length = qmtest::RunTool({"soxi", "-D", out});
    ASSERT_EQ(length.exitCode, 0) << length.err;
    // The tolerance of 256 frames is about 5 ms.
    EXPECT_NEAR(std::stod(length.out), 1.0, 256.0 / kRate) << pitch;
    const std::vector<int> samples = wavetest::Values<int>(wavetest::FFmpegDecode(out, "s32le"));
    // At double speed the tone changes at frame 24000, so the two starting points, 4000 and 28000,
    // lie one in each tone.
    const speedtest::Measure m = speedtest::Analyse(samples, 2, kRate, {4000, 28000}, 16384);
    ASSERT_EQ(m.frequencies.size(), 2u);
    EXPECT_NEAR(m.frequencies[0], pitch ? 2000 : 1000, m.bin) << pitch;
    EXPECT_NEAR(m.frequencies[1], pitch ? 3000 : 1500, m.bin) << pitch;
    EXPECT_GT(m.last, kRate - 2048) << pitch;
  }
}

}  // namespace
