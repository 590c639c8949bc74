// The copy job as its callers run it: under a progress dialog over a window.
#include <gtest/gtest.h>

#include <string>

#include "llib/gui/process_dialog.h"
#include "llib/gui/test_control_window.h"
#include "llib/unix/process_copy_file.h"

namespace {

class CopyFileUnderADialog : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    ASSERT_TRUE(main_.Open(700, 500));
  }
  void TearDown() override {
    // The window is destroyed before the base fixture is torn down, the reverse of the order in
    // SetUp.
    main_.DestroyCommon();
    ModalWindowTest::TearDown();
  }
  qmtest::RecordingWindow main_;
};

TEST_F(CopyFileUnderADialog, CopiesTheFileAndAnswersWhatTheJobAnswered) {
  qmtest::TempDir from, to;
  std::string source = from.file("MOV_0042.mov"), destination = to.file("MOV_0042.mov");
  ASSERT_TRUE(qmtest::WriteFile(source, qmtest::RandomBytes(70000, 3)));
  LProcessCopyFile copy(source.c_str(), destination.c_str());
  EXPECT_EQ(ProcessRunAsDialog(main_.GetWindowRef(), "Copy File To Movies Folder", copy), kLProcessCompleted);
  // cmp exits with 0 only when both files have the same bytes, so this checks the content and not
  // just the reported result.
  EXPECT_EQ(qmtest::RunTool({"cmp", source, destination}).exitCode, 0);

  // The directory "gone" was never created, so the destination cannot be opened and the job's
  // failure has to come back through the dialog.
  std::string missing = to.file("gone/MOV_0042.mov");
  LProcessCopyFile nowhere(source.c_str(), missing.c_str());
  EXPECT_EQ(ProcessRunAsDialog(main_.GetWindowRef(), "Copy File", nowhere), kLProcessFailed);
  EXPECT_EQ(LApplication::GetModalWindowCount(), 0);
}

}  // namespace
