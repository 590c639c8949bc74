/*
 * Runs the sound opener on real files, mostly made with ffmpeg, and checks which way gave the
 * source, the samples read, the temporary files and the error text. The Opener fixture prepares a
 * stereo tone in a folder of its own, Make encodes it into the format a test needs, and Open calls
 * ProcessGenSourceOpenSource with error texts on. Temporary WAVE files mostly land in the shared
 * caches folder, where the tests count on number 1 being free at their start. A test that leaves a
 * source, a lock or a file behind there would therefore disturb the next.
 */
#include "llib/media/gen_source_open.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "llib/media/aif_file.h"
#include "llib/media/au_file.h"
#include "llib/media/media_test_support.h"
#include "llib/media/qt_decode_sound_source.h"
#include "llib/media/raw_settings.h"
#include "llib/media/wave_delete_when_closed.h"
#include "llib/media/wave_file.h"
#include "llib/media/wave_test_support.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

// POSIX leaves this declaration to the program; posix_spawnp needs it to hand the environment on
// to the child.
extern char** environ;

namespace {

class Recording : public LProcessInterfaceVoid {
public:
  void SetError(const char* text) override { error = text; }
  std::string error;
};

// Which of the opener's ways gave the source.
enum class Way { kOwnReader, kTempWave, kLibraryThread };

// Judges by the type of the object behind the source. Whatever is neither of the two tested types
// counts as kOwnReader, so the answer means something only after a successful opening.
Way WayOf(const LSoundSource& source) {
  if (dynamic_cast<LWavSourceDeleteWhenClosed*>(source.Get())) return Way::kTempWave;
  if (dynamic_cast<LQTDecodeSoundSourceBase*>(source.Get())) return Way::kLibraryThread;
  return Way::kOwnReader;
}

// Open passes an empty hint path, which sends the opener's temporary file to this folder.
std::string CacheFile(const char* name) {
  LFilePathBuffer folder;
  EXPECT_TRUE(LFile::GetTempFolder(folder));
  return std::string(folder) + "/" + name;
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// What ffmpeg (or another tool's argv) decodes as 16-bit samples, in the engine's scale.
std::vector<int> Decoded16(const std::string& path) {
  std::string bytes = wavetest::FFmpegDecode(path, "s16le");
  std::vector<int> values;
  // The engine's scale is 16 times the 16-bit one: 1000 becomes 16000 and -32768 becomes -524288.
  for (int16_t v : wavetest::Values<int16_t>(bytes)) values.push_back(int(v) * 16);
  return values;
}

std::vector<int> WaveValues(const std::string& wave) {
  // Read straight through the wave reader, not the opener, so the reference does not depend on the
  // routing under test.
  LSoundSource source = LWaveFile::OpenSource(wave.c_str());
  EXPECT_FALSE(source.Error());
  return wavetest::Read(source, int(source.GetEndSample()));
}

LProcessResult Open(LSoundSource& source, const std::string& path, Recording& progress, bool dialogs = false) {
  LGenSourceOpenInterfaceProcess wrapper(progress, dialogs);
  return ProcessGenSourceOpenSource(source, path.c_str(), wrapper, false, "");
}

class Opener : public testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // input.
    ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
    tone = dir.file("tone.wav");
    ASSERT_TRUE(mediatest::MakeMedia(tone, mediatest::Join({mediatest::Tone(8000, 0.5), {"-ac", "2"}})));
  }
  // The tone goes in front as input 0, so the caller's arguments act as output options or add
  // further inputs. The movie test relies on this order: it maps sound from 0:a and picture from
  // 1:v.
  std::string Make(const std::string& name, std::vector<std::string> arguments) {
    std::string path = dir.file(name);
    arguments.insert(arguments.begin(), {"-i", tone});
    EXPECT_TRUE(mediatest::MakeMedia(path, arguments));
    return path;
  }
  qmtest::TempDir dir;
  std::string tone;
};

struct Route {
  // The extension picks the first stage whatever the content is: mp3data.wav holds MPEG audio but
  // starts at the wave reader.
  std::string name;
  std::vector<std::string> make;  // ffmpeg's output arguments; empty: a copy of the tone
  Way way;
  // ffmpeg's decode (through the same decoder) or that of the decoder program itself.
  std::vector<std::string> reference;
};

// The choice goes by extension, not by codec: AAC in sound.mp4 goes through a decoder program into
// the temporary WAVE file, while AAC in sound.m4a opens on the library thread. TONE.WAV covers the
// lower-casing of the extension.
TEST_F(Opener, RoutesEachKindOfFileItsWay) {
  const std::vector<Route> routes = {
      {"tone.wav", {}, Way::kOwnReader, {}},
      {"TONE.WAV", {}, Way::kOwnReader, {}},
      {"mp3data.wav", {"-c:a", "libmp3lame", "-f", "mp3"}, Way::kLibraryThread, {}},
      {"g726.wav", {"-ac", "1", "-c:a", "g726", "-b:a", "32k"}, Way::kLibraryThread, {}},
      {"sound.aiff", {"-c:a", "pcm_s16be", "-f", "aiff"}, Way::kOwnReader, {}},
      {"ima4.aifc", {"-c:a", "adpcm_ima_qt", "-f", "aiff"}, Way::kLibraryThread, {}},
      {"sound.au", {"-c:a", "pcm_mulaw", "-f", "au"}, Way::kOwnReader, {}},
      {"float.au", {"-c:a", "pcm_f32be", "-f", "au"}, Way::kLibraryThread, {}},
      {"sound.ogg", {"-c:a", "libvorbis"}, Way::kTempWave, {"oggdec", "-Q", "-o", "OUT", "IN"}},
      {"sound.mp4", {"-c:a", "aac"}, Way::kTempWave, {"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", "IN", "-f", "wav", "OUT"}},
      {"sound.flac", {"-c:a", "flac"}, Way::kLibraryThread, {}},
      {"sound.m4a", {"-c:a", "aac"}, Way::kLibraryThread, {}},
      {"sound.wma", {"-c:a", "wmav2"}, Way::kLibraryThread, {}},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    std::string path = dir.file(route.name);
    if (route.make.empty()) {
      ASSERT_TRUE(qmtest::WriteFile(path, qmtest::ReadFile(tone)));
    } else {
      Make(route.name, route.make);
    }
    // Made afresh for each route, so that a temporary WAVE file goes with its source before the
    // next route needs a number.
    Recording progress;
    LSoundSource source;
    ASSERT_EQ(Open(source, path, progress), kLProcessCompleted) << progress.error;
    EXPECT_EQ(WayOf(source), route.way);
    std::vector<int> expected;
    // Lossy decoders may differ in rounding, and the samples are compared exactly. Where a decoder
    // program did the work, its own command is therefore run again as the reference.
    if (route.reference.empty()) {
      expected = Decoded16(path);
    } else {
      std::string out = dir.file("reference.wav");
      std::vector<std::string> argv = route.reference;
      // Only an argument that is exactly IN or OUT is replaced, so the options stay as they are.
      for (std::string& a : argv) a = a == "IN" ? path : a == "OUT" ? out : a;
      ASSERT_TRUE(wavetest::RunTool(argv));
      expected = WaveValues(out);
    }
    // Read counts samples per channel but returns the values of all channels: 8000 expected stereo
    // values ask for 4000 samples.
    std::vector<int> got = wavetest::Read(source, int(expected.size() / source.GetChannels()));
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected[i]) << "sample " << i;
  }
  // What the own readers hand on, and why.
  EXPECT_EQ(LWaveFile::OpenSource(dir.file("g726.wav").c_str()).GetErrorCode(), kLSoundErrorNeedsDecoder);
  EXPECT_EQ(LAifFile::OpenSource(dir.file("ima4.aifc").c_str()).GetErrorCode(), kLSoundErrorNeedsDecoder);
  EXPECT_EQ(LAuFile::OpenSource(dir.file("float.au").c_str()).GetErrorCode(), kLSoundErrorUnsupported);
  // Confirms the tag ffmpeg wrote, so the code above belongs to this format and not to some other
  // one.
  EXPECT_EQ(wavetest::Probe(dir.file("g726.wav"))["codec_tag"], "0x0045");
}

// The opener skips its library thread for .avi, which leaves the decode into a temporary file as
// the way to a source.
TEST_F(Opener, AFileForTheLibrariesAloneIsDecodedIntoTheTemporaryWaveWhichGoesWithItsSource) {
  std::string avi = Make("movie.avi", mediatest::Join({mediatest::Pattern("64x48", "10", 0.5),
                                                       {"-map", "1:v", "-map", "0:a", "-c:v", "mpeg4", "-c:a",
                                                        "pcm_s16le", "-shortest"}}));
  Recording progress;
  LSoundSource source;
  ASSERT_EQ(Open(source, avi, progress), kLProcessCompleted) << progress.error;
  EXPECT_EQ(WayOf(source), Way::kTempWave);
  EXPECT_TRUE(Exists(CacheFile("Temp1.wav")));
  // The lock file has to be gone once the opening returns, although the WAVE file is still in use.
  EXPECT_FALSE(Exists(CacheFile("Temp1.lck")));
  std::vector<int> expected = Decoded16(avi);
  EXPECT_EQ(wavetest::Read(source, int(expected.size() / 2)), expected);
  source.Close();
  EXPECT_FALSE(Exists(CacheFile("Temp1.wav")));
}

TEST_F(Opener, RawFilesUseTheirStoredSettingsAndACancelledDialogOpensNothing) {
  std::string raw = dir.file("sound.raw"), vox = dir.file("sound.vox");
  std::vector<int> values = {1000, -1000, 32767, -32768, 5, -5};
  std::string bigEndian;
  // High byte first: 1000 (0x03E8) is written as 03 E8, and -1000 (0xFC18) as FC 18.
  for (int v : values) bigEndian += {char(uint16_t(v) >> 8), char(v)};
  ASSERT_TRUE(qmtest::WriteFile(raw, bigEndian));
  ASSERT_TRUE(qmtest::WriteFile(vox, std::string(100, '\x11')));
  // Rate, channels and codec all differ from the fallback the opener passes for this section
  // (44100, 1, 3), so a match below can only come from the stored settings.
  LRawSettings stored;
  stored.sampleRate = 22050;
  stored.channels = 2;
  stored.codec = 6;
  stored.SaveAsDefaultSettings(kLRawAudioSection);
  LRawSettings voxStored;
  voxStored.sampleRate = 6000;
  voxStored.channels = 2;  // Dialogic ADPCM stays mono
  voxStored.codec = 0;
  voxStored.SaveAsDefaultSettings(kLVoxAudioSection);

  Recording progress;
  LSoundSource source;
  ASSERT_EQ(Open(source, raw, progress), kLProcessCompleted);
  EXPECT_EQ(source.GetSampleRate(), 22050);
  EXPECT_EQ(source.GetChannels(), 2);
  // Six values in two channels make three samples per channel.
  EXPECT_EQ(wavetest::Read(source, 3), wavetest::Engine16(values));
  ASSERT_EQ(Open(source, vox, progress), kLProcessCompleted);
  EXPECT_EQ(source.GetSampleRate(), 6000);
  EXPECT_EQ(source.GetChannels(), 1);
  // Each byte holds two 4-bit codes, so 100 bytes give 200 samples.
  EXPECT_EQ(source.GetEndSample(), 200);

  // Without a dialog installed the stored settings stand; with one, Cancel returns 1.
  ASSERT_EQ(Open(source, raw, progress, true), kLProcessCompleted);
  // Returning false plays the part of Cancel. The hook outlives this statement and is taken out
  // again at the end, or later openings with dialogs would be cancelled too.
  LRawSettingsSetDialogHook([](LRawSettings&, const char*, const void*) { return false; });
  EXPECT_EQ(Open(source, raw, progress, true), kLProcessStopped);
  // The cancel comes before the raw reader is tried, so the source still holds the code set on
  // entry.
  EXPECT_EQ(source.GetErrorCode(), kLSoundErrorNoSource);
  // The hook is still installed here but is not asked, because the permission is tested first.
  EXPECT_EQ(Open(source, raw, progress, false), kLProcessCompleted) << "dialogs not allowed";
  LRawSettingsSetDialogHook(nullptr);
}

TEST_F(Opener, WhatNothingDecodesFailsWithItsTextAndLeavesNoTemporaryFile) {
  for (const char* name : {"noise.xyz", "noise.ogg", "noise.wav"}) {
    SCOPED_TRACE(name);
    std::string path = dir.file(name);
    // The same noise fails along different ways: .xyz has no reader of its own, .ogg goes to a
    // decoder program first, and .wav is tried by the wave reader.
    ASSERT_TRUE(qmtest::WriteFile(path, qmtest::RandomBytes(3000, 7)));
    Recording progress;
    LSoundSource source;
    EXPECT_EQ(Open(source, path, progress), kLProcessFailed);
    EXPECT_TRUE(source.Error());
    EXPECT_NE(progress.error.find(path), std::string::npos) << progress.error;
    EXPECT_FALSE(Exists(CacheFile("Temp1.wav")));
    EXPECT_FALSE(Exists(CacheFile("Temp1.lck")));
  }
  // Quiet callers get the failure without a text.
  Recording progress;
  LSoundSource source;
  // This entry passes quiet as true, so the failure shows only in the result.
  EXPECT_EQ(LGenSourceOpenProcess(progress, source, dir.file("noise.xyz").c_str(), ""), kLProcessFailed);
  EXPECT_EQ(progress.error, "");
}

// A named pipe named as a sound or video file is refused unread, with its name in the
// message, whoever opens it (our readers, a decoder program, the libraries on their
// thread, the decoding manager): a reader would wait in open() for as long as nobody writes.
TEST_F(Opener, ANamedPipeIsRefusedUnreadWithItsName) {
  for (const char* name : {"pipe.wav", "pipe.mp3", "pipe.ogg", "pipe.mp4", "pipe.xyz"}) {
    SCOPED_TRACE(name);
    const std::string fifo = dir.file(name);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Recording progress;
    LSoundSource source;
    // Starts as a success, so the check for failure cannot pass unless the opener really set it.
    LProcessResult result = kLProcessCompleted;
    EXPECT_TRUE(qmtest::ReturnsWithoutAWriter(fifo, [&] { result = Open(source, fifo, progress); }));
    EXPECT_EQ(result, kLProcessFailed);
    EXPECT_TRUE(source.Error());
    EXPECT_NE(progress.error.find("\"" + fifo + "\" because it is not a regular file"), std::string::npos)
        << progress.error;
    // The opener's own check refuses the pipe before these two are reached, so they are called
    // directly to prove that they return as well.
    EXPECT_TRUE(qmtest::ReturnsWithoutAWriter(fifo, [&] {
      EXPECT_TRUE(LQTDecode::OpenSource(fifo.c_str()).Error());
      LFFMPEGManagerHandle handle(new LFFMPEGSourceManager());
      EXPECT_FALSE(static_cast<LFFMPEGSourceManager*>(handle.Get())->Open(fifo.c_str()));
    }));
  }
}

// Another process holds Temp1: its lock file (util-linux flock) or its WAVE file.
TEST_F(Opener, ANumberHeldByAnotherProcessIsSkipped) {
  ASSERT_TRUE(qmtest::RequireTool("flock"));
  std::string ogg = Make("sound.ogg", {"-c:a", "libvorbis"});
  for (const char* held : {"Temp1.lck", "Temp1.wav"}) {
    SCOPED_TRACE(held);
    std::string heldPath = CacheFile(held);
    ASSERT_TRUE(qmtest::WriteFile(heldPath, ""));
    std::string readyPath = dir.file("ready");
    // A ready file left by the first pass would end the wait below before the second lock is
    // taken.
    unlink(readyPath.c_str());
    // The path after the script becomes $0. The file is touched only once flock has the lock, and
    // exec puts sleep in the shell's place, so the lock stays held.
    const char* argv[] = {"flock", "-s", heldPath.c_str(), "sh", "-c", "touch \"$0\"; exec sleep 30",
                          readyPath.c_str(), nullptr};
    // The lock file is held exclusively and the WAVE file shared; either must make the opener pass
    // over number 1.
    if (std::string(held).ends_with(".lck")) argv[1] = "-x";
    // A group of its own, so that the sleeping command goes with it.
    posix_spawnattr_t group;
    posix_spawnattr_init(&group);
    // The group attribute defaults to 0, which gives the child a group numbered by its own pid;
    // the kill of -holder below depends on that.
    posix_spawnattr_setflags(&group, POSIX_SPAWN_SETPGROUP);
    pid_t holder;
    ASSERT_EQ(posix_spawnp(&holder, "flock", nullptr, &group, const_cast<char**>(argv), environ), 0);
    posix_spawnattr_destroy(&group);
    // Waits up to 500 times 10 ms, about five seconds.
    for (int i = 0; i < 500 && !Exists(readyPath); ++i) usleep(10000);
    ASSERT_TRUE(Exists(readyPath));

    Recording progress;
    LSoundSource source;
    ASSERT_EQ(Open(source, ogg, progress), kLProcessCompleted) << progress.error;
    EXPECT_TRUE(Exists(CacheFile("Temp2.wav")));
    EXPECT_TRUE(Exists(heldPath)) << "what another holds is left alone";
    source.Close();
    EXPECT_FALSE(Exists(CacheFile("Temp2.wav")));
    // The negative pid reaches the whole group, flock and sleep alike; waitpid then collects the
    // killed child.
    kill(-holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    // Left in place, this file would make the later checks that Temp1 is gone fail.
    unlink(heldPath.c_str());
  }
}

// A stop ends the decode into the temporary file, and the file goes.
TEST_F(Opener, AStopReturnsOne) {
  // Asks for a stop from the start, both to code that polls IsToStop and to code that learns of it
  // from a wait's result.
  class Stopped : public LProcessInterfaceVoid {
  public:
    bool IsToStop() override { return true; }
    int ProcessWait(unsigned) override { return kLWaitStopRequested; }
  } progress;
  // As .avi skips the library thread, the stop meets the decode into the temporary file and not
  // the wait for that thread.
  std::string avi = Make("sound.avi", {"-c:a", "pcm_s16le"});
  LGenSourceOpenInterfaceProcess wrapper(progress);
  LSoundSource source;
  EXPECT_EQ(ProcessGenSourceOpenSource(source, avi.c_str(), wrapper, true, ""), kLProcessStopped);
  EXPECT_FALSE(Exists(CacheFile("Temp1.wav")));
}

// A hint path's folder takes the temporary file.
TEST_F(Opener, TheTemporaryFileLiesBesideTheHintPath) {
  std::string avi = Make("movie.avi", {"-c:a", "pcm_s16le"});
  LProcessInterfaceVoid progress;
  LGenSourceOpenInterfaceProcess wrapper(progress);
  LSoundSource source;
  // The project file is not created: only the folder in its path counts.
  std::string hint = dir.file("project.qmp");
  ASSERT_EQ(ProcessGenSourceOpenSource(source, avi.c_str(), wrapper, true, hint.c_str()), kLProcessCompleted);
  EXPECT_TRUE(Exists(dir.file("Temp1.wav")));
  source.Close();
  EXPECT_FALSE(Exists(dir.file("Temp1.wav")));
}

}  // namespace
