/*
 * Runs real captures of the capture component's test devices and checks the files they leave with
 * ffprobe and ffmpeg. The Capture fixture loads the component and finds the devices; a test then
 * starts a thread, waits on its recorded time or state, and stops it. Notifications are queued by
 * the capture and reach the Receiver only when a test delivers them, so a test delivers before it
 * looks at the receiver. The last test needs no fixture and checks when the component may load.
 */
#include "llib/capture/video_capture_thread.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "llib/sys/components.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/process_interface_void.h"
#include "platform/main_queue/test_main_loop.h"
#include "testsupport/test_support.h"

namespace {

// The notifications of a capture as the main thread receives them.
class Receiver : public LQueuedNotifyDataHandler {
public:
  // The length is compared before the cast, so data of another size is never read as a time or an
  // end. Times and ends are kept in order of arrival, which lets the tests count them as well as
  // read them.
  void EvQueuedNotifyData(unsigned code, const void* data, unsigned long length) override {
    if (code == LSimpleCaptureThread::kNotifyTime && length == sizeof(int32_t))
      times.push_back(*static_cast<const int32_t*>(data));
    if (code == LSimpleCaptureThread::kNotifyPreview) ++previews;
    if (code == LSimpleCaptureThread::kNotifyEnded && length == sizeof(LSimpleCaptureThread::Ended))
      ended.push_back(*static_cast<const LSimpleCaptureThread::Ended*>(data));
  }
  std::vector<int32_t> times;
  std::vector<LSimpleCaptureThread::Ended> ended;
  int previews = 0;
};

// Polls every 10 ms and gives up after the limit, so a capture that hangs fails its test instead
// of blocking the run. The result must be asserted, since a timeout only returns false.
template <class Condition>
bool WaitFor(Condition condition, double seconds = 20) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

struct Probe {
  std::string video, sound;
  int width = 0, height = 0;
  double duration = 0;
};

// Reads ffprobe's key=value lines. Fields that have no line keep their defaults, so a file that
// could not be probed shows empty codec names and a duration of 0.
Probe ProbeFile(const std::string& path) {
  Probe p;
  qmtest::ToolResult r = qmtest::RunTool({"ffprobe", "-v", "error", "-show_entries",
                                          "stream=codec_type,codec_name,width,height:format=duration", "-of",
                                          "default=noprint_wrappers=1", path});
  std::string type;
  size_t at = 0;
  while (at < r.out.size()) {
    size_t end = r.out.find('\n', at);
    // On a last line without a newline, end is npos; substr then takes the rest and the next
    // statement ends the loop.
    std::string line = r.out.substr(at, end - at);
    at = end == std::string::npos ? r.out.size() : end + 1;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    // The codec's name comes before its type in each stream, so it is held until the type tells
    // where it belongs: h264 followed by video sets p.video to h264.
    if (key == "codec_name") type = value;
    if (key == "codec_type" && value == "video") p.video = type;
    if (key == "codec_type" && value == "audio") p.sound = type;
    if (key == "width") p.width = std::atoi(value.c_str());
    if (key == "height") p.height = std::atoi(value.c_str());
    if (key == "duration") p.duration = std::atof(value.c_str());
  }
  return p;
}

// Names only, in the folder's own order, so a comparison with a list is dependable for one file or
// none.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

// Each test gets its own component, receiver and temporary folder, so files and notifications do
// not carry over from one test to the next.
class Capture : public ::testing::Test {
protected:
  void SetUp() override {
    LComponentSetBundlesComponentsFolderForTesting(QM_CAPSHIM_FOLDER);
    // The setting is switched on before the devices are listed below, because the tests look for
    // the test devices in that list.
    LUserSettingSet<bool>("Capture", "TestDevices", true);
    ASSERT_TRUE(shim.Load());
    LProcessInterfaceVoid process;
    QTCSLoadLibraryFormatsProcessTag tag{shim, {}};
    ASSERT_EQ(Process(process, tag), kLProcessCompleted);
    devices = tag.devices;
    const int v = LCaptureFindDevice(devices.video, "Test Pattern");
    const int s = LCaptureFindDevice(devices.sound, "Test Tone");
    ASSERT_GE(v, 0);
    ASSERT_GE(s, 0);
    pattern = devices.video[size_t(v)];
    tone = devices.sound[size_t(s)];
    // The search falls back to the first device for an unknown name, so an index of 0 proves
    // nothing; comparing the names shows that the test devices were really found.
    ASSERT_STREQ(pattern.GetName(), "Test Pattern");
    ASSERT_STREQ(tone.GetName(), "Test Tone");
  }
  void TearDown() override {
    // The setting and the folder live outside the fixture and would otherwise still hold for later
    // tests.
    LUserSettingSet<bool>("Capture", "TestDevices", false);
    LComponentSetBundlesComponentsFolderForTesting(nullptr);
  }

  // The cheapest test format, 320 x 240 at 15 fps.
  QTCSFormat Small() const { return QTCSFormat{320, 240, 15, 1, 0, 0}; }
  QTCSFormat Sound() const { return QTCSFormat{0, 0, 0, 0, 44100, 2}; }

  TestMainLoop loop;
  LCaptureShim shim;
  LCaptureDeviceList devices;
  LCaptureDevice pattern, tone;
  Receiver receiver;
  qmtest::TempDir dir;
  LVideoOutputSettings settings{4, "ImportFootage"};
};

// Follows a recording from start to a normal stop: no target while it runs, then one end
// notification, both streams in the file and nothing else in the folder.
TEST_F(Capture, RecordsPictureAndSoundIntoAFileThatIsPutInPlaceWhenStopped) {
  const std::string path = dir.file("Capture 1.mp4");
  LVideoCaptureThread thread(receiver, shim, pattern, Small(), &tone, Sound(), LCaptureThreadBase::kSoundOn);
  thread.SetOutput(path, settings);
  ASSERT_TRUE(thread.Start());
  ASSERT_TRUE(WaitFor([&] { return thread.GetRecordedMs() >= 3000; }));
  EXPECT_FALSE(LFile::IsFile(path.c_str())) << "the file is in place only once complete";
  // The stop is only requested here; the wait makes sure that the file is finished before it is
  // probed.
  thread.StopThreadSoon();
  thread.WaitToStop();
  receiver.QueuedNotifyDataHandlerDeliverPending();
  ASSERT_EQ(receiver.ended.size(), 1u);
  EXPECT_EQ(receiver.ended[0].outcome, LSimpleCaptureThread::kOutcomeSaved);
  EXPECT_GT(receiver.previews, 0);
  Probe p = ProbeFile(path);
  EXPECT_EQ(p.video, "h264");
  EXPECT_EQ(p.sound, "aac");
  EXPECT_EQ(p.width, 320);
  EXPECT_EQ(p.height, 240);
  // The stop comes shortly after 3000 ms are reached, so the length may run over a little; 0.2
  // seconds are three pictures at 15 a second.
  EXPECT_NEAR(p.duration, 3.0, 0.2);
  EXPECT_NEAR(p.duration, receiver.ended[0].ms / 1000.0, 0.2);
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"Capture 1.mp4"}) << "no work file is left";
}

// ffmpeg's loudest sample of the file's sound, dB.
double MaxVolume(const std::string& path) {
  // The volumedetect filter reports in ffmpeg's log on the error stream, so r.err is searched; the
  // decoded sound itself goes to the null output.
  qmtest::ToolResult r = qmtest::RunTool({"ffmpeg", "-nostdin", "-i", path, "-vn", "-af", "volumedetect", "-f", "null", "-"});
  const size_t at = r.err.find("max_volume:");
  // The 11 skips the characters of the label, and atof then reads the number up to its unit:
  // "max_volume: -18.1 dB" gives -18.1.
  return at == std::string::npos ? 0 : std::atof(r.err.c_str() + at + 11);
}

// The three modes record the same tone, so the loudness of the file shows whether the samples or
// zeros were written. A sound stream is expected in each case, even with the sound off.
TEST_F(Capture, TheSoundModeDecidesWhetherTheInputOrSilenceIsRecorded) {
  struct Case {
    int mode;
    bool loud;
  };
  for (const Case& c : {Case{LCaptureThreadBase::kSoundOn, true}, Case{LCaptureThreadBase::kSoundSilence, false},
                        Case{LCaptureThreadBase::kSoundOff, false}}) {
    const std::string path = dir.file("mode" + std::to_string(c.mode) + ".mp4");
    LVideoCaptureThread thread(receiver, shim, pattern, Small(), &tone, Sound(), LCaptureThreadBase::kSoundOn);
    thread.SetOutput(path, settings);
    // Both cases start from a thread built with the sound on and change the mode before Start, so
    // the first samples written already follow the new mode.
    if (c.mode == LCaptureThreadBase::kSoundSilence) thread.SoundOutputSilence();
    if (c.mode == LCaptureThreadBase::kSoundOff) thread.SoundOff();
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(WaitFor([&] { return thread.GetRecordedMs() >= 1500; }));
    thread.StopThreadSoon();
    thread.WaitToStop();
    Probe p = ProbeFile(path);
    EXPECT_EQ(p.sound, "aac") << c.mode << ": the sound keeps its stream";
    const double loudest = MaxVolume(path);
    if (c.loud)
      EXPECT_GT(loudest, -30.0) << c.mode;
    else
      EXPECT_LT(loudest, -80.0) << c.mode;
  }
}

// Checks that paused time is left out of the recorded time, of the timer's report and of the file.
TEST_F(Capture, PausesAndResumesWhileRecordingAndTheTimerReportsTheTime) {
  const std::string path = dir.file("paused.mp4");
  LVideoCaptureThread thread(receiver, shim, pattern, Small(), &tone, Sound(), LCaptureThreadBase::kSoundOn);
  thread.SetOutput(path, settings);
  ASSERT_TRUE(thread.Start());
  ASSERT_TRUE(WaitFor([&] { return thread.GetRecordedMs() >= 1000; }));
  thread.Pause();
  EXPECT_NE(thread.GetState(), LCaptureThreadBase::kCapturing);
  // Pause only asks for the change. The recorded time is read once the state is kPaused, because
  // the loop may still write a picture before that.
  ASSERT_TRUE(WaitFor([&] { return thread.GetState() == LCaptureThreadBase::kPaused; }));
  const int atPause = thread.GetRecordedMs();
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_EQ(thread.GetRecordedMs(), atPause) << "nothing is recorded while paused";
  // The timer's method is called by hand, so exactly one time notification is expected, and it
  // must carry the time of the pause.
  thread.tmntfTimer();
  receiver.QueuedNotifyDataHandlerDeliverPending();
  ASSERT_EQ(receiver.times.size(), 1u);
  EXPECT_EQ(receiver.times[0], atPause);

  thread.Resume();
  ASSERT_TRUE(WaitFor([&] { return thread.GetState() == LCaptureThreadBase::kCapturing; }));
  // Waiting for another 1000 ms proves that pictures are written again. The 700 ms of sleep exceed
  // the 0.25 seconds allowed below, so a pause kept in the file would fail the test.
  ASSERT_TRUE(WaitFor([&] { return thread.GetRecordedMs() >= atPause + 1000; }));
  thread.StopThreadSoon();
  thread.WaitToStop();
  receiver.QueuedNotifyDataHandlerDeliverPending();
  ASSERT_EQ(receiver.ended.size(), 1u);
  EXPECT_EQ(receiver.ended[0].outcome, LSimpleCaptureThread::kOutcomeSaved);
  // The pause leaves no gap: the file is as long as the time recorded.
  EXPECT_NEAR(ProbeFile(path).duration, receiver.ended[0].ms / 1000.0, 0.25);
}

// Covers two ways to abandon a recording: calling it off and waiting, or destroying the thread
// while it writes. Neither may leave the target or a work file.
TEST_F(Capture, ARecordingCalledOffOrLetGoMidWriteLeavesNoFile) {
  for (bool letGo : {false, true}) {
    const std::string path = dir.file(letGo ? "let go.mp4" : "called off.mp4");
    auto thread = std::make_unique<LVideoCaptureThread>(receiver, shim, pattern, Small(), &tone, Sound(),
                                                        LCaptureThreadBase::kSoundOn);
    thread->SetOutput(path, settings);
    ASSERT_TRUE(thread->Start());
    ASSERT_TRUE(WaitFor([&] { return thread->GetRecordedMs() >= 500; }));
    if (!letGo) {
      thread->CallOffSoon();
      thread->WaitToStop();
    }
    // In the second round this is the only stop: the destructor calls the recording off and waits
    // for the loop before it closes the sources.
    thread.reset();
    EXPECT_TRUE(FilesIn(dir.path()).empty()) << letGo;
  }
  receiver.QueuedNotifyDataHandlerDeliverPending();
  // The notifications are delivered after both threads are gone, so each end must stay queued
  // beyond the life of its sender.
  ASSERT_EQ(receiver.ended.size(), 2u);
  EXPECT_EQ(receiver.ended[0].outcome, LSimpleCaptureThread::kOutcomeCalledOff);
}

// The source runs dry by itself and no stop is requested, so ReadPicture returns -1 and the
// capture ends as a lost device, yet the file is still completed.
TEST_F(Capture, ADeviceThatEndsMidRecordingKeepsWhatWasRecorded) {
  LCaptureDevice vanishing = pattern;
  // Only the copy's address changes, to a generated picture of 15 frames a second that ends after
  // 1 second; the fixture's pattern stays as it was.
  snprintf(vanishing.device.url, sizeof vanishing.device.url, "testsrc2=size=320x240:rate=15:duration=1");
  const std::string path = dir.file("lost.mp4");
  LVideoCaptureThread thread(receiver, shim, vanishing, QTCSFormat{}, nullptr, QTCSFormat{},
                             LCaptureThreadBase::kSoundOff);
  thread.SetOutput(path, settings);
  ASSERT_TRUE(thread.Start());
  ASSERT_TRUE(WaitFor([&] { return !thread.IsActive(); }));
  receiver.QueuedNotifyDataHandlerDeliverPending();
  ASSERT_EQ(receiver.ended.size(), 1u);
  EXPECT_EQ(receiver.ended[0].outcome, LSimpleCaptureThread::kOutcomeDeviceLost);
  Probe p = ProbeFile(path);
  EXPECT_EQ(p.video, "h264");
  EXPECT_NEAR(p.duration, 1.0, 0.2) << "the trailer was written";
}

// Asks for 333 x 222 at 7 pictures a second and expects the size of the device's first format.
// Without SetOutput the capture only previews, but it still counts the frames.
TEST_F(Capture, AFormatTheDeviceRefusesGivesItsFirstFormat) {
  LVideoCaptureThread thread(receiver, shim, pattern, QTCSFormat{333, 222, 7, 1, 0, 0}, nullptr, QTCSFormat{},
                             LCaptureThreadBase::kSoundOff);
  ASSERT_TRUE(thread.Start());  // a preview: no output
  ASSERT_TRUE(WaitFor([&] { return thread.GetFramesWritten() > 0; }));
  // Read after the first frame, so OpenSources has stored the format by then.
  const QTCSFormat got = thread.GetVideoFormat();
  EXPECT_EQ(got.width, pattern.formats[0].width);
  EXPECT_EQ(got.height, pattern.formats[0].height);
  thread.StopThreadSoon();
  thread.WaitToStop();
  LImageBuffer preview;
  // The last preview outlives the loop and can be taken after the stop.
  ASSERT_TRUE(thread.TakePreview(preview));
  EXPECT_EQ(preview.GetWidth(), LSimpleCaptureThread::kPreviewWidth);
  EXPECT_EQ(preview.GetHeight(), 240);
  EXPECT_FALSE(thread.TakePreview(preview)) << "one picture is taken once";
}

// A known name gives its own index and an unknown one gives 0, so a stored choice still leads to a
// device. Only an empty list gives -1, which callers must check before they index.
TEST_F(Capture, AStoredDeviceOfAnotherMachineGivesTheFirst) {
  struct Case {
    std::string stored;
    int expected;
  };
  for (const Case& c : {Case{"Test Pattern", LCaptureFindDevice(devices.video, "Test Pattern")},
                        Case{"USB Camera on another machine", 0}, Case{"", 0}})
    EXPECT_EQ(LCaptureFindDevice(devices.video, c.stored), c.expected) << c.stored;
  EXPECT_EQ(LCaptureFindDevice({}, "Test Pattern"), -1);
}

// Loading depends on the file's permissions as well as on its presence. Each step uses a new
// LCaptureShim, so the result of an earlier Load cannot carry over.
TEST(CaptureShim, IsNotLoadedWhenMissingOrChangeableByOthers) {
  qmtest::TempDir folder;
  LComponentSetBundlesComponentsFolderForTesting(folder.path().c_str());
  const std::string copy = folder.file("qtcapshim6.so");
  {
    LCaptureShim shim;
    EXPECT_FALSE(shim.Load()) << "missing";
    LProcessInterfaceVoid process;
    QTCSLoadLibraryFormatsProcessTag tag{shim, {}};
    EXPECT_EQ(Process(process, tag), kLProcessFailed);
  }
  std::filesystem::copy_file(std::string(QM_CAPSHIM_FOLDER) + "/qtcapshim6.so", copy);
  // The mode is set outright rather than taken from the copied file. 0775 and 0755 differ only in
  // the group's write bit, so that bit alone decides between the two results.
  ASSERT_EQ(chmod(copy.c_str(), 0775), 0);
  {
    LCaptureShim shim;
    EXPECT_FALSE(shim.Load()) << "group-writable";
  }
  ASSERT_EQ(chmod(copy.c_str(), 0755), 0);
  {
    LCaptureShim shim;
    EXPECT_TRUE(shim.Load());
  }
  // The temporary folder goes away with this test, so the setting must not keep pointing to it.
  LComponentSetBundlesComponentsFolderForTesting(nullptr);
}

}  // namespace
