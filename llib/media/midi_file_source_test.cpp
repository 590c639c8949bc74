/*
 * Checks the MIDI source and the WAVE job against files built byte by byte by a Python script, so
 * expected lengths can be worked out by hand. Loudness is compared with the fluidsynth program's
 * own rendering instead of sample by sample. The remaining tests cover the tempo map's effect on
 * length, seeking, and what a failed open or render reports and leaves behind. Rendering needs the
 * system's General MIDI sound font.
 */
#include "llib/media/midi_file_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "llib/media/wave_file.h"
#include "llib/media/wave_test_support.h"
#include "llib/unix/process_interface_void.h"
#include "platform/audio/midi_renderer.h"
#include "testsupport/test_support.h"

namespace {

// Writes a Standard MIDI file: python's own bytes, so the reader is checked against an
// independent writer. Each track is a list of (delta ticks, event bytes).
std::string WriteSmf(const qmtest::TempDir& dir, const char* name, int format,
                     const std::vector<std::string>& tracks) {
  // A track is text such as "1920:803c00": ticks to wait, a colon, then the event in hex, with
  // semicolons between events. The script turns 1920 into the two bytes 8F 00 and writes a
  // division of 480 ticks per beat, so 1920 ticks are four beats.
  std::string path = dir.file(name);
  std::string script = R"(
import struct, sys
path, fmt, tracks = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(out)
data = struct.pack('>4sIHHH', b'MThd', 6, fmt, len(tracks), 480)
for t in tracks:
    body = b''
    for item in t.split(';'):
        delta, hexbytes = item.split(':')
        body += vlq(int(delta)) + bytes.fromhex(hexbytes)
    data += struct.pack('>4sI', b'MTrk', len(body)) + body
open(path, 'wb').write(data)
)";
  std::vector<std::string> argv = {qmtest::PythonProgram(), "-c", script, path, std::to_string(format)};
  argv.insert(argv.end(), tracks.begin(), tracks.end());
  qmtest::ToolResult r = qmtest::RunTool(argv);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return path;
}

// One bar of a held middle C at 120 beats per minute.
const std::string kOneBar = "0:ff510307a120;0:c000;0:903c64;1920:803c00;0:ff2f00";

// Level per 50 ms window in dB, over the left channel of interleaved stereo.
std::vector<double> Envelope(const std::vector<int>& samples, double fullScale) {
  std::vector<double> levels;
  // 50 ms at 44,100 Hz; a shorter remainder at the end is dropped.
  const size_t window = 2205;
  for (size_t start = 0; (start + window) * 2 <= samples.size(); start += window) {
    double sum = 0;
    for (size_t i = start; i < start + window; ++i) sum += std::pow(samples[i * 2] / fullScale, 2);
    // The 1e-12 keeps the logarithm finite: pure silence reads as -120 dB.
    levels.push_back(10 * std::log10(sum / window + 1e-12));
  }
  return levels;
}

TEST(MIDIFileSource, OneBarAt120RendersSixSecondsFollowingFluidsynthsOwnRendering) {
  ASSERT_TRUE(qmtest::RequireTool("fluidsynth"));
  qmtest::TempDir dir;
  std::string smf = WriteSmf(dir, "bar.mid", 0, {kOneBar});
  LMIDIFileSourceBase source(smf.c_str());
  ASSERT_FALSE(source.Error()) << int(source.GetErrorCode());
  EXPECT_EQ(source.GetSampleRate(), 44100);
  EXPECT_EQ(source.GetChannels(), 2);
  // Four beats and 8 of release at 0.5 s a beat: 6 s of 44,100 frames.
  EXPECT_EQ(source.GetEndSample(), 264600);
  EXPECT_EQ(source.GetMaxSample(), kLSoundMaxSample16);
  std::vector<int> ours(264600 * 2);
  source.Read(ours.data(), 264600);
  EXPECT_EQ(source.GetPositionSample(), 264600);
  int peak = 0;
  for (int v : ours) peak = std::max(peak, std::abs(v));
  // 0x1000 is 4,096, under 1 % of full scale: enough to tell a note from silence.
  EXPECT_GT(peak, 0x1000);
  EXPECT_LE(peak, kLSoundMaxSample16) << "the engine's 20-bit scale";

  std::string theirs = dir.file("theirs.wav");
  // Reverb and chorus are switched off (-R 0, -C 0), so the peer's levels come from the dry notes,
  // and it uses the same sound font and rate as the source under test.
  qmtest::ToolResult r = qmtest::RunTool({"fluidsynth", "-n", "-i", "-q", "-R", "0", "-C", "0", "-r", "44100", "-F",
                                          theirs, platform::audio::kGeneralMidiSoundFont, smf});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  LSoundSource peer = LWaveFile::OpenSource(theirs.c_str());
  ASSERT_FALSE(peer.Error());
  std::vector<int> reference = wavetest::Read(peer, int(peer.GetEndSample()));
  std::vector<double> a = Envelope(ours, 524288), b = Envelope(reference, 524288);
  // The two renderings may differ in length, so the shared part is compared.
  size_t compared = std::min(a.size(), b.size());
  ASSERT_GT(compared, 40u) << "two seconds of the note at least";
  for (size_t i = 0; i < compared; ++i)
    if (b[i] > -60) {
      EXPECT_NEAR(a[i], b[i], 1.5) << "window " << i;
    }
}

TEST(MIDIFileSource, LengthIsTheLongestTrackPlusEightBeatsByTheTempoMap) {
  qmtest::TempDir dir;
  // A short tempo track that changes to 60 beats per minute at beat 2, a track of four
  // beats and a last track of two.
  std::string smf = WriteSmf(dir, "type1.mid", 1,
                             {"0:ff510307a120;960:ff51030f4240;0:ff2f00", "0:903c64;1920:803c00;0:ff2f00",
                              "0:914064;960:814000;0:ff2f00"});
  // The tempo bytes 07a120 are 500,000 microseconds a beat and 0f4240 are 1,000,000. The longest
  // track is the middle one, 1920 ticks or 4 beats, so the sound lasts 12 beats.
  LMIDIFileSourceBase source(smf.c_str());
  ASSERT_FALSE(source.Error());
  // 2 beats at 0.5 s, then 10 at 1 s.
  EXPECT_EQ(source.GetEndSample(), 11 * 44100);
  std::string plain = WriteSmf(dir, "plain.mid", 1, {"0:ff2f00", kOneBar, "0:914064;960:814000;0:ff2f00"});
  // Again the middle track decides. Going by the last track's two beats would give 10 beats, 5 s
  // and 220,500 frames.
  EXPECT_EQ(LMIDIFileSourceBase(plain.c_str()).GetEndSample(), 264600);
}

TEST(MIDIFileSource, ASeekMovesThePlayer) {
  qmtest::TempDir dir;
  // Silence for two beats, then a note.
  std::string smf = WriteSmf(dir, "late.mid", 0, {"0:c000;960:903c64;960:803c00;0:ff2f00"});
  // The file sets no tempo, so the default 120 beats per minute applies and tick 960 falls at 1 s.
  LMIDIFileSourceBase source(smf.c_str());
  ASSERT_FALSE(source.Error());
  // From 0.9 s the note begins 0.1 s into the read; a player left at 0 would give silence.
  std::vector<int> buffer(8820 * 2);
  // 39,690 frames are 0.9 s, about tick 864. The read covers 8,820 frames, 0.2 s, so the note
  // fills roughly its second half.
  source.Seek(39690);
  source.Read(buffer.data(), 8820);
  int peak = 0;
  for (int v : buffer) peak = std::max(peak, std::abs(v));
  EXPECT_GT(peak, 0x1000) << "the note, not the silence before it";
  EXPECT_EQ(source.GetPositionSample(), 39690 + 8820);
}

TEST(MIDIFileSource, WhatTheSynthesiserCannotLoadIsADamagedFile) {
  qmtest::TempDir dir;
  std::string noise = dir.file("noise.mid");
  // The first four bytes are genuine, so a check of the signature alone would let this file
  // through.
  ASSERT_TRUE(qmtest::WriteFile(noise, "MThd" + qmtest::RandomBytes(100, 3)));
  // The temporary interface lives until the end of this statement, which is enough because
  // OpenSource() keeps no reference to it.
  LSoundSource source = LMIDIFile::OpenSource(noise.c_str(), *std::make_unique<LProcessInterfaceVoid>());
  EXPECT_EQ(source.GetErrorCode(), kLSoundErrorBadFormat);
  // The constructor returned before working out a length.
  EXPECT_EQ(source.GetEndSample(), 0);

}

TEST(MIDIFileSource, AFailedRenderSaysWhyAndLeavesOnlyAnEmptyTemporaryFile) {
  qmtest::TempDir dir;
  const std::string noise = dir.file("noise.mid"), smf = WriteSmf(dir, "bar.mid", 0, {kOneBar});
  ASSERT_TRUE(qmtest::WriteFile(noise, "MThd" + qmtest::RandomBytes(100, 3)));
  const std::string noFont = dir.file("none.sf2");
  struct Row {
    std::string midi;
    const char* font;
    std::string said;
  };
  // One row for each message about the source: a damaged file, a font path where nothing exists,
  // and a font path that exists but holds a MIDI file. The last two differ just in whether the
  // file is there.
  const Row rows[] = {
      {noise, nullptr, "The MIDI file \"" + noise + "\" could not be read."},
      {smf, noFont.c_str(),
       "No General MIDI sound font is installed (" + noFont + "): install the package timgm6mb-soundfont."},
      {smf, smf.c_str(), "The MIDI synthesiser could not load the sound font " + smf + "."},
  };
  for (const Row& row : rows) {
    struct Errors : LProcessInterfaceVoid {
      // Messages are appended, so a second report in one run would make the comparison fail.
      void SetError(const char* text) override { said += text; }
      std::string said;
    } errors;
    LMIDIFileToWavData data{row.midi.c_str()};
    data.soundFont = row.font;
    EXPECT_EQ(Process(errors, data), kLProcessFailed) << row.said;
    EXPECT_EQ(errors.said, row.said);
    // The job takes its temporary path first and gives up before opening the sink, so nothing has
    // been written to it.
    EXPECT_EQ(LFile::GetFileSizeBytes64(data.wavePath), 0u) << row.said;
    // The job leaves its file in place after a failure too.
    unlink(data.wavePath);
  }
}

TEST(MIDIFileSource, RenderedIntoATemporaryWave) {
  qmtest::TempDir dir;
  std::string smf = WriteSmf(dir, "bar.mid", 0, {kOneBar});
  LProcessInterfaceVoid progress;
  LMIDIFileToWavData data{smf.c_str()};
  ASSERT_EQ(Process(progress, data), kLProcessCompleted);
  LSoundSource wave = LWaveFile::OpenSource(data.wavePath);
  // The WAVE file holds the full six seconds, release included, not just the bar's two.
  EXPECT_EQ(wave.GetEndSample(), 264600);
  EXPECT_EQ(wave.GetChannels(), 2);
  wave.Close();
  unlink(data.wavePath);
}

}  // namespace
