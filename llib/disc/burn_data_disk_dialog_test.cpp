// The image job as the data-disc export runs it: on a process thread under the progress
// dialog with the time estimate.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "llib/disc/burn_data_disk.h"
#include "llib/gui/progress_dialog_with_eta.h"
#include "llib/gui/test_control_window.h"
#include "llib/unix/process_thread.h"
#include "testsupport/test_support.h"

namespace {

class BurnDataDiskDialogTest : public qmtest::ModalWindowTest {};

TEST_F(BurnDataDiskDialogTest, AnImageJobRunsUnderTheProgressDialogAndReadsBack) {
  ASSERT_TRUE(qmtest::RequireTool("isoinfo"));
  qmtest::TempDir dir;
  std::string root = dir.file("tree"), image = dir.file("Movie disc.iso");
  std::filesystem::create_directories(root);
  // 3 MiB of seeded random bytes, so that a misplaced or repeated block would show in the
  // comparison below.
  qmtest::WriteFile(root + "/My Movie.mp4", qmtest::RandomBytes(3 << 20, 4));
  LAbstractFileSystem tree("My Movie");
  ASSERT_TRUE(LBurnFileAddFolderContent(tree.GetRoot(), root.c_str()));
  // The job holds a reference to the tree, so the tree is declared first and destroyed after it.
  LBurnDataDisk job(tree, image.c_str(), kLBurnProjectData);
  LProcessThreadData<LBurnDataDisk> data(job);
  // The call hands back the job's own result, so the image is complete and can be read once it
  // returns.
  EXPECT_EQ(ProcessRunAsDialogWithETA(nullptr, "Creating your movie...",
                                      "Are you sure you want to cancel the operation?", data),
            kLProcessCompleted);
  EXPECT_EQ(job.GetBurnErrorCode(), kLBurnErrorNone);
  auto d = qmtest::RunTool({"isoinfo", "-d", "-i", image});
  // The label comes out in capitals in the ISO 9660 volume descriptor.
  EXPECT_NE(d.out.find("Volume id: MY MOVIE"), std::string::npos) << d.out;
  auto x = qmtest::RunTool({"isoinfo", "-J", "-x", "/My Movie.mp4", "-i", image});
  // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of binary data.
  EXPECT_TRUE(x.out == qmtest::ReadFile(root + "/My Movie.mp4"));
}

}  // namespace
