#include "llib/gen/process_interface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/gen/process_interface_nested.h"

namespace {

// Records every report; its waits answer fixed values.
class RecordingInterface : public LProcessInterface {
public:
  bool IsToStop() override { return stop; }
  int ProcessWait(unsigned) override { return 7; }
  int ProcessWaitSignal(const LSignalObjectRef&, unsigned ms) override { return static_cast<int>(ms); }
  int ProcessWaitSignalObjectGroup(LSignalObjectGroup&, unsigned) override { return 9; }
  void SetError(const char* text) override { errors.push_back(text); }
  void SetStatus(const char* text, int line) override { statuses.push_back(std::to_string(line) + ":" + text); }
  void SetProgress(double fraction) override { progress.push_back(fraction); }
  void SetProgressIndeterminateOn() override { ++indeterminate; }
  void SetProgressIndeterminateOff() override { ++indeterminate; }

  bool stop = false;
  std::vector<std::string> errors;
  std::vector<std::string> statuses;
  std::vector<double> progress;
  int indeterminate = 0;
};

// The forwarding interfaces only pass the object on; any address will do.
const LSignalObjectRef& NoObject() {
  alignas(16) static char storage[16];
  return reinterpret_cast<const LSignalObjectRef&>(storage);
}

TEST(ProcessInterface, FormattedTextsAreCutAt8191Bytes) {
  RecordingInterface outer;
  std::string longText(10000, 'x');
  outer.SetStatusF(1, "%s", longText.c_str());
  outer.SetErrorF("%d-%s", 42, "failed");
  ASSERT_EQ(outer.statuses.size(), 1u);
  EXPECT_EQ(outer.statuses[0], "1:" + std::string(8191, 'x'));
  EXPECT_EQ(outer.errors, std::vector<std::string>{"42-failed"});
}

TEST(ProcessInterface, NestedForwardsAllButIndeterminateMode) {
  RecordingInterface outer;
  LProcessInterfaceNested nested(outer);
  outer.stop = true;
  EXPECT_TRUE(nested.IsToStop());
  EXPECT_EQ(nested.ProcessWait(5), 7);
  EXPECT_EQ(nested.ProcessWaitSignalForever(NoObject()), static_cast<int>(kLWaitForever));
  nested.SetError("bad");
  nested.SetStatus("doing", 0);
  nested.SetProgress(0.25);
  nested.SetProgressIndeterminateOn();
  nested.SetProgressIndeterminateOff();
  EXPECT_EQ(outer.errors, std::vector<std::string>{"bad"});
  EXPECT_EQ(outer.statuses, std::vector<std::string>{"0:doing"});
  EXPECT_EQ(outer.progress, std::vector<double>{0.25});
  EXPECT_EQ(outer.indeterminate, 0);
}

TEST(ProcessInterface, SubProcessMapsProgressAndStatusLine) {
  RecordingInterface outer;
  LProcessInterfaceSubProcess step(outer, 0.2, 0.8);
  step.SetProgress(0.5);
  step.SetProgress(0.0);
  step.SetProgress(1.0);
  step.SetStatus("reading", 0);
  step.SetProgressIndeterminateOn();
  step.SetErrorF("%s", "broken");
  ASSERT_EQ(outer.progress.size(), 3u);
  EXPECT_DOUBLE_EQ(outer.progress[0], 0.6);
  EXPECT_DOUBLE_EQ(outer.progress[1], 0.2);
  EXPECT_DOUBLE_EQ(outer.progress[2], 1.0);
  EXPECT_EQ(outer.statuses, std::vector<std::string>{"1:reading"});
  EXPECT_EQ(outer.indeterminate, 0);
  EXPECT_EQ(outer.errors, std::vector<std::string>{"broken"});
}

}  // namespace
