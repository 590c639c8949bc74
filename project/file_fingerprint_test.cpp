#include "project/file_fingerprint.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

#include "testsupport/test_support.h"

namespace {

std::string Fingerprint(const std::string& path) {
  LStringLongTemplate<char> text;
  QMAppendFileFingerprint(text, path.c_str());
  return text.GetString();
}

// One state is one moment's view of its files: inside a scope (and scopes nested in it)
// a file changed on disk keeps the fingerprint it was first seen with; the next state sees
// the change.
TEST(FileFingerprint, AScopeLooksAtEachFileOnce) {
  qmtest::TempDir dir;
  const std::string path = dir.file("clip.mov");
  std::ofstream(path) << "1234";
  const std::string small = Fingerprint(path);
  EXPECT_NE(small.find("&filesize=4&"), std::string::npos) << small;
  {
    QMFileFingerprintScope state;
    EXPECT_EQ(Fingerprint(path), small);
    std::ofstream(path) << "123456789";
    {
      QMFileFingerprintScope track;
      EXPECT_EQ(Fingerprint(path), small);
    }
    EXPECT_EQ(Fingerprint(path), small);
  }
  EXPECT_NE(Fingerprint(path).find("&filesize=9&"), std::string::npos);
  EXPECT_EQ(Fingerprint(dir.file("missing.mov")), "");
}

// The name without its folder, and a size past 4 GiB in full: two large files of one
// name and second no longer share an entry. A sparse file costs no disk.
TEST(FileFingerprint, TheNameAndTheWholeSize) {
  qmtest::TempDir dir;
  const std::string path = dir.file("large.mts");
  std::ofstream(path) << "";
  ASSERT_EQ(truncate(path.c_str(), 5000000000LL), 0);
  const std::string text = Fingerprint(path);
  EXPECT_EQ(text.rfind("&filename=large.mts&filesize=5000000000&filemodifiedtime=", 0), 0u) << text;
}

}  // namespace
