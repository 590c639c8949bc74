/*
 * Runs the export path functions on settings held in memory. One test walks the export types and a
 * value on either side of their range; the other changes the output path and the type under a
 * fixed cache folder and watches the answer about the shared drive.
 */
#include "project/export_path.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "testsupport/test_support.h"

namespace {

class StoredExportPaths : public QMExportPathSettings {
public:
  int GetExportType() const override { return type; }
  const char* GetExportPath(const char* key) const override {
    auto found = paths.find(key);
    // The text belongs to the map, so the pointer holds only until that path is changed or
    // removed.
    return found == paths.end() ? "" : found->second.c_str();
  }
  int type = 0;
  std::map<std::string, std::string> paths;
};

TEST(ExportPath, EachTypeUsesItsStoredPath) {
  StoredExportPaths settings;
  settings.paths = {{"Disc_ImagePath", "/o/disc.iso"},     {"Computer_FilePath", "/o/film.mp4"},
                    {"Portable_FilePath", "/o/phone.mp4"}, {"ImageSequence_FilePath", "/o/frames"},
                    {"Upload_FilePath", "/o/up.mp4"},      {"Stereoscopic_FilePath", "/o/3d.mp4"}};
  // Indexed by export type, 0 to 14: type 7 has no key and 14 lies past the last type, so both
  // expect an empty path.
  const char* expected[] = {"/o/disc.iso", "/o/disc.iso", "/o/film.mp4", "/o/phone.mp4", "/o/frames",
                            "/o/up.mp4",   "/o/3d.mp4",   "",            "/o/up.mp4",    "/o/up.mp4",
                            "/o/disc.iso", "/o/disc.iso", "/o/up.mp4",   "/o/up.mp4",    ""};
  for (int type = 0; type <= 14; ++type) {
    settings.type = type;
    LFilePathBuffer path;
    QMGetFileExportPath(path, settings);
    EXPECT_STREQ(path, expected[type]) << type;
  }
  settings.type = -1;
  LFilePathBuffer path;
  QMGetFileExportPath(path, settings);
  EXPECT_STREQ(path, "");
}

TEST(ExportPath, TheCacheSharesTheOutputDriveOnlyOnTheSameDevice) {
  qmtest::TempDir dir;
  StoredExportPaths settings;
  settings.type = 2;
  settings.paths["Computer_FilePath"] = dir.file("film.mp4");
  uint64_t freeMiB = 0;
  // A network folder gives false before any drives are compared, so the assertion below could not
  // hold there.
  if (LFile::IsNetworkPath(dir.path().c_str())) GTEST_SKIP() << "the test folder counts as a network path here";
  ASSERT_TRUE(QMIsCacheDriveAlsoTheOutputDrive(freeMiB, settings, dir.path().c_str()));
  EXPECT_EQ(freeMiB, LFile::GetDriveFreeSpace(dir.path().c_str()) >> 20);
  // On Linux /proc is a file system of its own, so its device differs from the temporary folder's.
  settings.paths["Computer_FilePath"] = "/proc/film.mp4";
  EXPECT_FALSE(QMIsCacheDriveAlsoTheOutputDrive(freeMiB, settings, dir.path().c_str()));
  settings.type = 7;
  EXPECT_FALSE(QMIsCacheDriveAlsoTheOutputDrive(freeMiB, settings, dir.path().c_str()));
}

}  // namespace
