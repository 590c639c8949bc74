/*
 * Tests the two decoder jobs, first with their programs absent, then with small shell scripts
 * registered in their place. The scripts copy input to output and take their exit status from
 * QM_FAKE_EXIT, so one pair serves both the success and the failure round. The second test clears
 * the registrations and the variable at its end.
 */
#include "llib/media/decoder_program_jobs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "llib/sys/components.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace {

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Lists the temporary folder, so that a copy left behind shows up as a difference between two
// calls.
std::vector<std::string> CacheEntries() {
  LFilePathBuffer folder;
  EXPECT_TRUE(LFile::GetTempFolder(folder));
  std::vector<std::string> names;
  LFile::FolderIterator it;
  // A successful Open already stands on an entry, so the name is read before the first Next.
  if (it.Open(folder, "*")) do names.emplace_back(it.GetName()); while (it.Next());
  return names;
}

// Without their programs the jobs run nothing and touch no file.
TEST(DecoderProgramJobs, WithoutTheirProgramsNothingHappens) {
  qmtest::TempDir dir;
  std::string qcp = dir.file("memo.qcp"), amr = dir.file("memo.amr"), out = dir.file("memo.raw");
  ASSERT_TRUE(qmtest::WriteFile(qcp, "RIFF"));
  ASSERT_TRUE(qmtest::WriteFile(amr, "#!AMR\n"));
  std::vector<std::string> before = CacheEntries();
  LProcessInterfaceVoid progress;
  LQCPToWaveData qcpJob{qcp.c_str()};
  EXPECT_EQ(Process(progress, qcpJob), kLProcessFailed);
  EXPECT_STREQ(qcpJob.outputPath, "");
  EXPECT_EQ(Process(progress, LAMRDecode{amr.c_str(), out.c_str()}), kLProcessFailed);
  EXPECT_FALSE(Exists(out));
  EXPECT_EQ(CacheEntries(), before);
  EXPECT_EQ(qmtest::ReadFile(qcp), "RIFF");
}

// Installed through the test switch: the paths arrive whole, a failure leaves no output.
TEST(DecoderProgramJobs, TheirProgramsRunWithTheFilesAsArguments) {
  qmtest::TempDir dir;
  std::string qcpProgram = dir.file("qcpread"), amrProgram = dir.file("amrread2");
  // qcpread writes the WAVE beside the copy it is given; amrread2 writes the output it is named.
  ASSERT_TRUE(qmtest::WriteFile(qcpProgram, "#!/bin/sh\ncat \"$1\" > \"${1%.qcp}.wav\"\nexit ${QM_FAKE_EXIT:-0}\n"));
  ASSERT_TRUE(qmtest::WriteFile(amrProgram, "#!/bin/sh\ncat \"$1\" > \"$2\"\nexit ${QM_FAKE_EXIT:-0}\n"));
  // The scripts can be started as programs only with the execute bit set.
  chmod(qcpProgram.c_str(), 0700);
  chmod(amrProgram.c_str(), 0700);
  LComponentSetDecoderProgramForTesting("qcpread", qcpProgram.c_str());
  LComponentSetDecoderProgramForTesting("amrread2", amrProgram.c_str());
  // A shell would expand or split these names. The AMR script receives them as its arguments,
  // whereas the QCP script sees only the name of the job's copy.
  std::string qcp = dir.file("a `b` $(c).qcp"), amr = dir.file("a \"b\" $(c).amr"), out = dir.file("o $(d).raw");
  ASSERT_TRUE(qmtest::WriteFile(qcp, "qcp data"));
  ASSERT_TRUE(qmtest::WriteFile(amr, "amr data"));
  for (int exitCode : {0, 5}) {
    SCOPED_TRACE(exitCode);
    // The scripts write their output before they exit, so with status 5 a file exists that the job
    // itself has to remove.
    setenv("QM_FAKE_EXIT", std::to_string(exitCode).c_str(), 1);
    LProcessInterfaceVoid progress;
    LQCPToWaveData qcpJob{qcp.c_str()};
    LProcessResult expected = exitCode == 0 ? kLProcessCompleted : kLProcessFailed;
    EXPECT_EQ(Process(progress, qcpJob), expected);
    EXPECT_EQ(Exists(qcpJob.outputPath), exitCode == 0);
    if (exitCode == 0) {
      EXPECT_EQ(qmtest::ReadFile(qcpJob.outputPath), "qcp data");
    }
    // After a success the WAVE lies beside the job's copy and not under dir, so it is removed by
    // hand.
    unlink(qcpJob.outputPath);
    EXPECT_EQ(Process(progress, LAMRDecode{amr.c_str(), out.c_str()}), expected);
    EXPECT_EQ(Exists(out), exitCode == 0);
    if (exitCode == 0) {
      EXPECT_EQ(qmtest::ReadFile(out), "amr data");
    }
    unlink(out.c_str());
  }
  unsetenv("QM_FAKE_EXIT");
  LComponentSetDecoderProgramForTesting("qcpread", nullptr);
  LComponentSetDecoderProgramForTesting("amrread2", nullptr);
}

}  // namespace
