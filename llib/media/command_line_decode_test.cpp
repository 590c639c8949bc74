/*
 * Tests the choice of a decoder, the argument vectors built for it and whole runs of Process. Some
 * tests only compare strings; others run flac or oggdec on files made in a temporary folder and
 * compare the WAVE output with the tone it came from. Failures and stops use shell scripts
 * registered as a component's program, so that the moment and the kind of the ending are under the
 * test's control. The expected program paths are fixed, so the results depend on the decoders
 * installed on the machine.
 */
#include "llib/media/command_line_decode.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "llib/media/media_test_support.h"
#include "llib/media/wave_file.h"
#include "llib/media/wave_test_support.h"
#include "llib/sys/components.h"
#include "llib/unix/process_interface_void.h"
#include "llib/unix/thread.h"
#include "testsupport/test_support.h"

namespace {

// Keeps the latest error text, so that a test can compare what Process reports.
class Recording : public LProcessInterfaceVoid {
public:
  void SetError(const char* text) override { error = text; }
  std::string error;
};

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::vector<int> WaveValues(const std::string& path) {
  LSoundSource source = LWaveFile::OpenSource(path.c_str());
  // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
  // void.
  EXPECT_FALSE(source.Error()) << int(source.GetErrorCode());
  return wavetest::Read(source, int(source.GetEndSample()));
}

// A decoder program of the test's own, standing for a component while it lives.
class FakeDecoder {
public:
  // Writes the script into the test's folder and registers it under the component's name, so
  // Process runs it in place of the real decoder.
  FakeDecoder(const qmtest::TempDir& dir, const char* component, const std::string& script)
      : component_(component), path_(dir.file(std::string(component) + ".sh")) {
    EXPECT_TRUE(qmtest::WriteFile(path_, "#!/bin/sh\n" + script));
    // The file is started as a program, so its owner needs execute permission; the first line of
    // the script selects the shell.
    chmod(path_.c_str(), 0700);
    LComponentSetDecoderProgramForTesting(component, path_.c_str());
  }
  // Ends the replacement, so that later tests in the same process find the installed program
  // again.
  ~FakeDecoder() { LComponentSetDecoderProgramForTesting(component_, nullptr); }

private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* component_;
  std::string path_;
};

TEST(CommandLineDecode, DecodersAreDebiansProgramsAndTheRestAreNotInstalled) {
  struct Row {
    const char* extension;
    const char* component;
    bool installed;
  };
  // ".OGA" checks that case is ignored. The two empty components differ in cause: .caf has a
  // decoder row but no component, while .xyz has neither.
  const std::vector<Row> rows = {
      {".ogg", "oggread2", true}, {".OGA", "oggread2", true}, {".flac", "flacpack", true},
      {".m4a", "aacread2", true}, {".wma", "wmaread", true},  {".spx", "spxread", false},
      {".mpc", "mpcread", false}, {".caf", "", false},        {".xyz", "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.extension);
    LStringShortTemplate<char> component;
    std::vector<std::string> argv;
    LProcessInterfaceVoid progress;
    std::string input = std::string("/music/in") + row.extension;
    EXPECT_EQ(LGetCommandLineDecoderLine(progress, argv, input.c_str(), "/tmp/out.wav", component), row.installed);
    EXPECT_STREQ(component.GetString(), row.component);
  }
  LFilePathBuffer path;
  for (const char* name : {"qcpread", "amrread2", "mp3read"}) EXPECT_FALSE(LComponentIsComponentInstalled(name, path));
  EXPECT_TRUE(LComponentIsComponentInstalled("oggread", path));
  EXPECT_STREQ(path, "/usr/bin/oggdec");
}

TEST(CommandLineDecode, ArgumentVectorsKeepEachPathWhole) {
  LStringShortTemplate<char> component;
  std::vector<std::string> argv;
  LProcessInterfaceVoid progress;
  // Spaces, quotes and backquotes must come through unescaped, since each path is a single element
  // of the vector.
  const char* input = "/music/a \"b\" `c`.flac";
  ASSERT_TRUE(LGetCommandLineDecoderLine(progress, argv, input, "/tmp/o $x.wav", component));
  EXPECT_EQ(argv, (std::vector<std::string>{"/usr/bin/flac", "-s", "-d", "-o", "/tmp/o $x.wav", "-F", input}));
  ASSERT_TRUE(LGetCommandLineDecoderLine(progress, argv, "/m/x.OGG", "/o.wav", component));
  EXPECT_EQ(argv, (std::vector<std::string>{"/usr/bin/oggdec", "-Q", "-o", "/o.wav", "/m/x.OGG"}));
  ASSERT_TRUE(LGetCommandLineDecoderLine(progress, argv, "/m/x.wma", "/o.wav", component));
  EXPECT_EQ(argv.front(), "/usr/bin/ffmpeg");
  // ffmpeg takes its input from the argument after -i, so the check looks there and not at a fixed
  // position.
  EXPECT_EQ(argv[size_t(std::find(argv.begin(), argv.end(), "-i") - argv.begin()) + 1], "/m/x.wma");
  EXPECT_EQ(argv.back(), "/o.wav");
}

TEST(CommandLineDecode, DecodesAFlacWithFlacAndANameThatWouldRunCommandsInAShell) {
  ASSERT_TRUE(qmtest::RequireTool("flac"));
  ASSERT_TRUE(qmtest::RequireTool("oggdec"));
  qmtest::TempDir dir;
  std::string tone = dir.file("tone.wav");
  ASSERT_TRUE(mediatest::MakeMedia(tone, mediatest::Join({mediatest::Tone(8000, 0.3), {"-ac", "2"}})));
  std::string flac = dir.file("tone.flac");
  ASSERT_TRUE(mediatest::MakeMedia(flac, {"-i", tone, "-c:a", "flac"}));
  std::string out = dir.file("out.wav");
  LProcessInterfaceVoid progress;
  ASSERT_EQ(Process(progress, LCmdLineConvertToWav{flac.c_str(), out.c_str()}), kLProcessCompleted);
  // FLAC is lossless, so the samples must match exactly. Vorbis is not, so the second half of this
  // test compares only the number of values.
  EXPECT_EQ(WaveValues(out), WaveValues(tone));

  std::string crafted = dir.file("$(touch made) \"q\" 'q' `touch made2`.ogg");
  ASSERT_TRUE(mediatest::MakeMedia(crafted, {"-i", tone, "-c:a", "libvorbis"}));
  std::string out2 = dir.file("$(touch made3)`touch made4`.wav");
  ASSERT_EQ(Process(progress, LCmdLineConvertToWav{crafted.c_str(), out2.c_str()}), kLProcessCompleted);
  EXPECT_EQ(WaveValues(out2).size(), WaveValues(tone).size());
  // A shell that expanded the names would have run touch and made these files. Both the temporary
  // folder and the current one are searched, since touch with a bare name writes to the folder the
  // process runs in.
  for (const char* made : {"made", "made2", "made3", "made4"}) {
    EXPECT_FALSE(Exists(dir.file(made))) << made;
    EXPECT_FALSE(Exists(made)) << made;
  }
}

// A relative path that begins with '-' (a file named "-tone.ogg" in the folder the editor
// runs in) reaches the program as a path, not as one of its options.
TEST(CommandLineDecode, APathBeginningWithADashIsNoOption) {
  ASSERT_TRUE(qmtest::RequireTool("flac"));
  ASSERT_TRUE(qmtest::RequireTool("oggdec"));
  qmtest::TempDir dir;
  const std::string tone = dir.file("tone.wav");
  ASSERT_TRUE(mediatest::MakeMedia(tone, mediatest::Join({mediatest::Tone(8000, 0.3), {"-ac", "1"}})));
  ASSERT_TRUE(mediatest::MakeMedia(dir.file("-tone.ogg"), {"-i", tone, "-c:a", "libvorbis"}));
  ASSERT_TRUE(mediatest::MakeMedia(dir.file("-tone.flac"), {"-i", tone, "-c:a", "flac"}));
  ASSERT_EQ(chdir(dir.path().c_str()), 0);  // the test's own start folder comes back after it
  LStringShortTemplate<char> component;
  std::vector<std::string> argv;
  LProcessInterfaceVoid progress;
  ASSERT_TRUE(LGetCommandLineDecoderLine(progress, argv, "-tone.ogg", "-out.wav", component));
  // The "./" in front names the same file but moves the '-' away from the start of the argument.
  EXPECT_EQ(argv, (std::vector<std::string>{"/usr/bin/oggdec", "-Q", "-o", "./-out.wav", "./-tone.ogg"}));
  for (const char* input : {"-tone.ogg", "-tone.flac"}) {
    SCOPED_TRACE(input);
    // Both inputs decode to the same name, so the output of the first run must not pass for that
    // of the second.
    unlink("-out.wav");
    ASSERT_EQ(Process(progress, LCmdLineConvertToWav{input, "-out.wav"}), kLProcessCompleted);
    EXPECT_EQ(WaveValues(dir.file("-out.wav")).size(), WaveValues(tone).size());
  }
}

TEST(CommandLineDecode, AFailedDecoderLeavesNoOutput) {
  qmtest::TempDir dir;
  std::string input = dir.file("in.ogg"), out = dir.file("out.wav");
  ASSERT_TRUE(qmtest::WriteFile(input, "x"));
  struct Row {
    const char* what;
    const char* script;
  };
  // oggdec's argument order: -Q -o output input.
  const std::vector<Row> rows = {
      {"killed by a signal", "echo partial > \"$3\"; kill -9 $$\n"},
      {"a non-zero exit", "echo partial > \"$3\"; exit 3\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Lives for one row only, so each script is unregistered before the next one takes its place.
    FakeDecoder decoder(dir, "oggread2", row.script);
    LProcessInterfaceVoid progress;
    EXPECT_EQ(Process(progress, LCmdLineConvertToWav{input.c_str(), out.c_str()}), kLProcessFailed);
    // Each script writes to the output before it fails, so a missing file shows that it was
    // deleted and not that it was never made.
    EXPECT_FALSE(Exists(out));
  }
}

// A damaged Ogg decodes as far as oggdec gets, with the WAVE file that it writes itself; one
// that is no Ogg at all fails and leaves nothing.
TEST(CommandLineDecode, ADamagedOggDecodesWhatItCanAndNoOggLeavesNothing) {
  ASSERT_TRUE(qmtest::RequireTool("oggdec"));
  qmtest::TempDir dir;
  std::string whole = dir.file("whole.ogg");
  ASSERT_TRUE(mediatest::MakeMedia(whole, mediatest::Join({mediatest::Tone(44100, 8), {"-ac", "2", "-c:a", "libvorbis"}})));
  std::string bytes = qmtest::ReadFile(whole);
  // Above 20000 bytes, the 5000-byte start used below is less than a quarter of the file.
  ASSERT_GT(bytes.size(), 20000u);
  std::string holed = bytes;
  // Overwrites the bytes from a third to half of the file with a pattern. The length and the
  // beginning, where an Ogg stream has its headers, stay as they were.
  for (size_t i = holed.size() / 3; i < holed.size() / 2; ++i) holed[i] = char(i * 7);
  struct Row {
    const char* name;
    std::string bytes;
    int64_t fewestFrames, mostFrames;
  };
  // The whole file must give exactly 8 * 44100 = 352800 frames. The damaged ones get a range,
  // since how much survives is up to oggdec. A maximum of -1 marks input that must fail.
  const std::vector<Row> rows = {
      {"whole.ogg", bytes, 8 * 44100, 8 * 44100},
      {"cut.ogg", bytes.substr(0, bytes.size() / 2), 44100, 6 * 44100},
      {"holed.ogg", holed, 44100, 8 * 44100},
      {"start-only.ogg", bytes.substr(0, 5000), 0, 44100},
      {"not-ogg.ogg", std::string(5000, 'x'), -1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string input = dir.file(row.name), out = dir.file("out.wav");
    ASSERT_TRUE(qmtest::WriteFile(input, row.bytes));
    LProcessInterfaceVoid progress;
    const bool decodes = row.mostFrames >= 0;
    ASSERT_EQ(Process(progress, LCmdLineConvertToWav{input.c_str(), out.c_str()}),
              decodes ? kLProcessCompleted : kLProcessFailed);
    EXPECT_EQ(Exists(out), decodes);
    if (decodes) {
      LSoundSource source = LWaveFile::OpenSource(out.c_str());
      ASSERT_FALSE(source.Error());
      EXPECT_GE(source.GetEndSample(), row.fewestFrames);
      EXPECT_LE(source.GetEndSample(), row.mostFrames);
    }
    // All rows share this output name, so a leftover file would hide a decoder that wrote nothing.
    unlink(out.c_str());
  }
}

TEST(CommandLineDecode, AStopEndsASleepingDecoder) {
  qmtest::TempDir dir;
  std::string input = dir.file("in.ogg"), out = dir.file("out.wav"), started = dir.file("started");
  ASSERT_TRUE(qmtest::WriteFile(input, "x"));
  // The marker file tells the test that the script is running. With exec, sleep takes over the
  // shell's own process; as a child of the shell it could outlive a kill aimed at the shell.
  FakeDecoder decoder(dir, "oggread2", "echo partial > \"$3\"; touch '" + started + "'; exec sleep 30\n");
  // The thread is its own progress interface: Process gets *this, so a stop asked of the thread is
  // what Process sees.
  class Job : public LThread {
  public:
    Job(const std::string& in, const std::string& out) : in_(in), out_(out) {}
    // Stops the thread while in_ and out_ still exist, since Process works on pointers into them.
    // This matters when an ASSERT leaves the test early.
    ~Job() override { StopThreadNow(); }
    // Written by the thread and read by the test, hence atomic. The -1 is no result that Process
    // returns, so a run that never finished cannot pass.
    std::atomic<LProcessResult> result{-1};

  private:
    void ThreadFunction() override { result = Process(*this, LCmdLineConvertToWav{in_.c_str(), out_.c_str()}); }
    std::string in_, out_;
  } job(input, out);
  ASSERT_TRUE(job.Start(LThread::kPriorityNormal));
  // Waits up to 500 * 10 ms = 5 s for the script. A stop sent earlier could arrive before there is
  // a decoder to end.
  for (int i = 0; i < 500 && !Exists(started); ++i) usleep(10000);
  ASSERT_TRUE(Exists(started));
  auto stop = std::chrono::steady_clock::now();
  job.StopThreadSoon();
  ASSERT_TRUE(job.WaitToStop(5000));
  // The script would sleep for 30 s, so an end within one second shows that the stop cut it short.
  EXPECT_LT(std::chrono::steady_clock::now() - stop, std::chrono::seconds(1));
  EXPECT_EQ(job.result.load(), kLProcessStopped);
  EXPECT_FALSE(Exists(out));
}

TEST(CommandLineDecode, WithoutADecoderTheTextNamesTheExtension) {
  struct Row {
    const char* input;
    const char* beginning;
  };
  // One row for each error text: .spx has a component that is not installed, .caf has no component
  // at all.
  const std::vector<Row> rows = {
      {"/m/a.spx",
       "Qumara Video Editor could not locate a plugin for the file with extension \".spx\".\r\n\r\nYou will need to "
       "download and install the plugin yourself from here: https://"},
      {"/m/a.caf",
       "Qumara Video Editor could not locate a plugin for the file with extension \".caf\". No plugin appears to be "
       "available, therefore this format may be unsupported. Visit https://"},
  };
  for (const Row& row : rows) {
    Recording progress;
    EXPECT_EQ(Process(progress, LCmdLineConvertToWav{row.input, "/nonexistent/out.wav"}), kLProcessFailed);
    // Only the beginning is compared, because the page address follows and the whole text may be
    // cut at 259 bytes.
    EXPECT_TRUE(progress.error.starts_with(row.beginning)) << progress.error;
    EXPECT_LE(progress.error.size(), 259u);
  }
}

}  // namespace
