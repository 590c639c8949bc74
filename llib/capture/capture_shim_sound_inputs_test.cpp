/*
 * Runs the real component with its test devices switched on, once through a whole recording and
 * once with the component absent. The fixture points the component folder and the setting at the
 * test's needs and puts both back, because they are shared by the whole process.
 */
#include "llib/capture/capture_shim_sound_inputs.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/capture/sound_recorder.h"
#include "llib/sys/components.h"
#include "llib/sys/user_setting_values.h"
#include "platform/main_queue/test_main_loop.h"
#include "testsupport/test_support.h"

namespace {

class ShimSoundInputs : public ::testing::Test {
protected:
  void SetUp() override {
    LComponentSetBundlesComponentsFolderForTesting(QM_CAPSHIM_FOLDER);
    LUserSettingSet<bool>("Capture", "TestDevices", true);
  }
  void TearDown() override {
    LUserSettingSet<bool>("Capture", "TestDevices", false);
    LComponentSetBundlesComponentsFolderForTesting(nullptr);
  }
  TestMainLoop loop;
  qmtest::TempDir dir;
};

TEST_F(ShimSoundInputs, TheComponentsTestToneRecordsToAWholeWave) {
  ASSERT_TRUE(qmtest::RequireTool("soxi"));
  LCaptureShimSoundInputs inputs;
  bool tone = false;
  for (const LSoundInputDevice& device : inputs.List()) tone = tone || device.id == "Test Tone";
  // The listing above is needed for more than this check: Open finds only devices that List has
  // stored.
  ASSERT_TRUE(tone);
  // Declared after inputs and so destroyed before it, which matters because an open stream refers
  // to the shim inside inputs.
  LSoundRecorder recorder;
  ASSERT_TRUE(recorder.Start(inputs, "Test Tone", LSoundInputFormat{48000, 2}, dir.path().c_str()));
  // 48000 frames at 48000 Hz are one second of sound, and the test tone arrives in real time.
  ASSERT_TRUE(loop.RunUntil([&] { return recorder.GetFramesRecorded() >= 48000; }));
  std::string path;
  ASSERT_TRUE(recorder.Stop(true, "Recording %d.wav", &path));
  EXPECT_FALSE(recorder.IsDeviceLost());
  EXPECT_EQ(qmtest::RunTool({"soxi", "-b", path}).out, "16\n");
  EXPECT_EQ(qmtest::RunTool({"soxi", "-c", path}).out, "2\n");
  EXPECT_EQ(qmtest::RunTool({"soxi", "-r", path}).out, "48000\n");
  EXPECT_FALSE(recorder.Start(inputs, "No Such Input", LSoundInputFormat{}, dir.path().c_str()));
}

TEST_F(ShimSoundInputs, WithoutTheComponentNoDeviceIsFound) {
  // The temporary folder holds no component, so Load fails and the list stays empty although the
  // test devices are still switched on.
  LComponentSetBundlesComponentsFolderForTesting(dir.path().c_str());
  LCaptureShimSoundInputs inputs;
  EXPECT_TRUE(inputs.List().empty());
}

}  // namespace
