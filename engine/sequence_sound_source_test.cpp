// The sequence's mixer over tracks that give constant sound (the tracks' own sources are
// tested with them), and the region of a sound.
#include "engine/sequence_sound_source.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/engine_source_services.h"
#include "llib/media/sound_test_support.h"
#include "project/clip_blank.h"
#include "project/project_test_support.h"

namespace {

constexpr int kFullScale = 1 << 19;

// Every track sounds at its own constant level, which names it in the mix.
class ConstantTracks : public QMEngineSourceServices {
public:
  // Notes the handle and the scrubbing flag for the tests to check. A handle without an entry in
  // levels sounds at 0.
  LSoundSource OpenTrackSoundSource(const QMTrack& track, const QMProject&, bool scrubbing) override {
    opened.push_back(track.handle);
    scrubbed = scrubbing;
    // Two seconds at 48000, as long as the 2000 ms blank clip the tests place.
    const int frames = 48000 * 2;
    return LSoundSource(new soundtest::VectorSource(48000, 2, kLSoundMaxSampleMix,
                                                    std::vector<int>(size_t(frames) * 2, levels[track.handle])));
  }
  std::map<uint32_t, int> levels;
  std::vector<uint32_t> opened;
  bool scrubbed = false;
};

class SequenceSound : public ::testing::Test {
protected:
  // A track of the type with one clip at 0, sounding at the level.
  QMTrack& AddTrack(int type, int level) {
    const uint32_t handle = sequence.AddTrack(type);
    qmtest::Place(sequence, blank, handle, 0);
    // Must be set before the mix is opened, since the level is copied into the track's samples
    // then.
    services.levels[handle] = level;
    return *sequence.GetTrack(handle);
  }
  // Opens a fresh mix on each call, so changes to solo or output since the last one count. The
  // buffer starts at -1, which no expected level equals, and comparing the first and last samples
  // shows whether the level holds across chunks.
  int MixedLevel(int frames = 10000) {
    LSoundSource mix = QMSequenceSoundSource::OpenSource(sequence, project, services, false);
    std::vector<int> samples(size_t(frames) * 2, -1);
    mix.Get()->Read(samples.data(), frames);
    EXPECT_EQ(samples.front(), samples.back());
    EXPECT_EQ(mix.GetPositionSample(), frames);
    return samples.back();
  }

  QMProject project{true};
  // Declared after project, which has to exist before this reference and the blank clip can be
  // taken from it.
  QMSequence& sequence = *project.GetSequence();
  QMClipBlank& blank = qmtest::AddMedia<QMClipBlank>(project, 2000);
  ConstantTracks services;
};

TEST_F(SequenceSound, TracksAddUpWithoutLimit) {
  AddTrack(kQMTrackAudio, kFullScale);
  QMTrack& second = AddTrack(kQMTrackAudio, kFullScale);
  // 20000 frames are read as 8192, 8192 and 3616.
  EXPECT_EQ(MixedLevel(20000), 1 << 20);  // more than one chunk
  second.output = false;
  EXPECT_EQ(MixedLevel(), kFullScale);
}

TEST_F(SequenceSound, ASoloTrackMixesAlone) {
  AddTrack(kQMTrackAudio, 1);
  QMTrack& solo = AddTrack(kQMTrackAudio, 10);
  AddTrack(kQMTrackVideo, 100);
  // Each level fills its own decimal digit, so 1 + 10 + 100 tells which tracks are in the sum.
  EXPECT_EQ(MixedLevel(), 111);  // video tracks' sound is mixed too
  solo.solo = true;
  EXPECT_EQ(MixedLevel(), 10);
}

TEST_F(SequenceSound, EmptyTracksAreNotOpenedAndTheEndIsTheSequencesLength) {
  AddTrack(kQMTrackAudio, 7);
  const uint32_t empty = sequence.AddTrack(kQMTrackAudio);
  LSoundSource mix = QMSequenceSoundSource::OpenSource(sequence, project, services, true);
  EXPECT_TRUE(services.scrubbed);
  EXPECT_EQ(std::count(services.opened.begin(), services.opened.end(), empty), 0);
  EXPECT_EQ(mix.GetEndSample(), 2 * 48000);
  mix.SeekSample(1000);
  EXPECT_EQ(mix.GetPositionSample(), 1000);
}

TEST(RegionSoundSource, ASpanOfTheInputEndingInSilence) {
  std::vector<int> ramp(size_t(48000) * 4 * 2);
  // Both channels of frame n hold n + 1, so no input sample is 0 and a zero in the output can only
  // be silence.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = int(i / 2) + 1;
  auto* input = new soundtest::VectorSource(48000, 2, kLSoundMaxSampleMix, ramp);
  LSoundSource region = QMRegionSoundSource::OpenSource(LSoundSource(input), 1000, 3000);
  // Opening the region has already moved the input to 1000 ms, which is frame 48000, while the
  // region counts from 0.
  EXPECT_EQ(input->GetPositionSample(), 48000);
  EXPECT_EQ(region.GetEndSample(), 96000);
  EXPECT_EQ(region.GetPositionSample(), 0);
  region.SeekSample(95500);
  std::vector<int> samples(1024 * 2, -1);
  region.Get()->Read(samples.data(), 1024);
  // Region frame 95500 is input frame 143500. The region ends at 96000, so frames 0 to 499 of the
  // buffer carry sound and the remaining 524 are zero on both channels.
  EXPECT_EQ(samples[0], 48000 + 95500 + 1);
  EXPECT_EQ(samples[499 * 2 + 1], 48000 + 95999 + 1);
  EXPECT_EQ(std::count(samples.begin() + 500 * 2, samples.end(), 0), 524 * 2);
  EXPECT_TRUE(QMRegionSoundSource::OpenSource(LSoundSource(), 0, 10).Error());
}

}  // namespace
