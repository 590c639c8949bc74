// A small project's sound end to end: sox makes the decoded sound of its media, two
// audio tracks open through the project model and the engine, their plain sum goes
// through the copy pump into a WAVE file, and numpy measures what is where.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/cached_sound_test_support.h"
#include "llib/effects/sound_effect_records.h"
#include "llib/media/source_to_sink.h"
#include "llib/media/wave_file.h"
#include "llib/unix/process_interface_void.h"
#include "project/track.h"

namespace {

using soundcachetest::kRate;

// The tracks added up as they are, as the sequence's mixer does.
class PlainSum : public LSoundSourceBase {
public:
  explicit PlainSum(std::vector<LSoundSource> sources)
    : LSoundSourceBase(kRate, 2, kLSoundMaxSampleMix), tracks(std::move(sources)) {}
  void Read(int* buffer, int frames) override {
    std::fill(buffer, buffer + size_t(frames) * 2, 0);
    piece.resize(size_t(frames) * 2);
    for (LSoundSource& track : tracks) {
      track.Get()->Read(piece.data(), frames);
      for (size_t i = 0; i < piece.size(); ++i) buffer[i] += piece[i];
    }
    position += frames;
  }
  int64_t GetPositionSample() override { return position; }
  int64_t GetEndSample() override {
    int64_t end = 0;
    for (LSoundSource& track : tracks) end = std::max(end, track.GetEndSample());
    return end;
  }
  void Seek(int64_t frame) override {
    for (LSoundSource& track : tracks) track.SeekSample(frame);
    position = frame;
  }

private:
  std::vector<LSoundSource> tracks;
  std::vector<int> piece;
  int64_t position = 0;
};

// Peaks (of 32767) of windows "name channel from to low high", in ms.
constexpr char kCheck[] = R"(
import sys, wave, numpy
path = sys.stdin.readline().strip()
w = wave.open(path)
assert w.getframerate() == 48000 and w.getnchannels() == 2, 'format'
s = numpy.frombuffer(w.readframes(w.getnframes()), dtype='<i2').reshape(-1, 2) / 32767.0
bad = []
for line in sys.stdin:
    name, ch, a, b, lo, hi = line.split()
    a, b = int(a) * 48, int(b) * 48
    peak = float(numpy.abs(s[a:b, int(ch)]).max())
    if not float(lo) <= peak <= float(hi):
        bad.append('%s %.4f' % (name, peak))
print(len(s), ' '.join(bad) or 'ok')
)";

class TrackSoundMix : public soundcachetest::CachedSound {
protected:
  // The decoded sound of a media file, made by sox: a stereo sine at half scale.
  std::string SoxSound(int seconds) {
    std::string decoded = dir.file("sox" + std::to_string(files) + ".wav"),
                media = dir.file("film" + std::to_string(files++) + ".mov");
    EXPECT_TRUE(qmtest::WriteFile(media, media));
    EXPECT_TRUE(wavetest::RunTool({"sox", "-n", "-r", "48000", "-c", "2", "-b", "16", decoded, "synth",
                                   std::to_string(seconds), "sine", "441", "vol", "0.5"}));
    CacheFile(media, decoded);
    return media;
  }
};

TEST_F(TrackSoundMix, TwoTracksPumpedIntoAWaveFile) {
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  ASSERT_TRUE(qmtest::RequirePythonModule("numpy", "python3-numpy"));
  const uint32_t second = sequence.GetTrackAtIndex(1, kQMTrackAudio, true);
  // The first track: a fade-in over half a second, a gap, a clip panned to -50.
  LEffectChain& fading = PlaceSound(SoxSound(1), audio, 0, 1000).GetEffectChain();
  fading.fadePoints.AddBottom(new LSoundClipFadePoint(LSoundTime(0), -1, 1));
  fading.fadePoints.AddBottom(new LSoundClipFadePoint(LSoundTime(500), 0, 1));
  auto* pan = new LSoundEffectPan;
  pan->SetConstant(-50);
  PlaceSound(SoxSound(1), audio, 1500, 1000).GetEffectChain().AddEffectItem(LPtr<LEffectItem>(pan));
  // The second: a muted clip, then one amplified from 0 % to 100 %.
  PlaceSound(SoxSound(1), second, 3000, 1000).GetEffectChain().SetMute(true);
  auto* amplify = new LSoundEffectAmplify;
  amplify->amplify.AddKey(0, 0);
  amplify->amplify.AddKey(1, 100);
  PlaceSound(SoxSound(2), second, 4000, 2000).GetEffectChain().AddEffectItem(LPtr<LEffectItem>(amplify));

  std::vector<LSoundSource> tracks;
  for (uint32_t track : {audio, second}) tracks.push_back(sequence.GetTrack(track)->OpenSoundSource(project, services, false));
  for (const LSoundSource& track : tracks) ASSERT_FALSE(track.Error());
  std::string out = dir.file("mix.wav");
  LSoundSink sink = LWaveFile::OpenSinkPCM(out.c_str(), kRate, 2, 16);
  LPRSourceToSink job("Mix", LSoundSource(new PlainSum(tracks)), sink, false);
  LProcessInterfaceVoid progress;
  ASSERT_EQ(Process(progress, job), kLProcessCompleted);
  sink.Close();

  std::string windows = out + "\n";
  const char* rows[] = {
      // Fades from silence rise in dB from -100 dB (sox's logarithmic fade): -48 dB at 260 ms
      // of the 500 ms fade-in, -50 dB halfway up the 2 s ramp, -0.5 dB at its 1990th ms.
      "fadeStart 0 0 10 0 0.012",    "fadeHalf 0 240 260 0.0018 0.0022", "fadeDone 1 600 1000 0.49 0.51",
      "gap 0 1000 1500 0 0",         "gapRight 1 1000 1500 0 0",     "panLeft 0 1600 2400 0.49 0.51",
      "panRight 1 1600 2400 0.029 0.034", "muted 0 3000 4000 0 0",   "rampStart 1 4000 4020 0 0.006",
      "rampHalf 0 4990 5010 0.0015 0.0019", "rampEnd 1 5950 5990 0.46 0.48"};
  for (const char* row : rows) windows += std::string(row) + "\n";
  std::vector<std::string> lines = qmtest::PythonLines(kCheck, windows);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], std::to_string(6 * kRate) + " ok");
}

}  // namespace
