#include "llib/disc/burn_data_disk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "llib/disc/disc_image_writer.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace {

using qmtest::RunTool;

// Stops once the job has reported the given progress.
class StopAt : public LProcessInterfaceVoid {
public:
  explicit StopAt(double at) : at_(at) {}
  bool IsToStop() override { return progress_ >= at_; }
  void SetProgress(double fraction) override { progress_ = fraction; }
  void SetError(const char* text) override { error = text; }
  std::string error;

private:
  double at_;
  double progress_ = 0;
};

std::set<std::string> Listing(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

const char* kLongName = "A rather long file name that goes on well past sixty-four characters of text.txt";
const char* kNonLatin = "\xd0\x9a\xd0\xb8\xd0\xbd\xd0\xbe \xe6\x98\xa0\xe7\x94\xbb.txt";

// A small tree of files with long, non-Latin and clashing names and an empty file.
void MakeTree(const qmtest::TempDir& dir, const std::string& root) {
  std::filesystem::create_directories(root + "/Sub folder/deeper");
  qmtest::WriteFile(root + "/" + kLongName, qmtest::RandomBytes(5000, 1));
  qmtest::WriteFile(root + "/" + kNonLatin, qmtest::RandomBytes(4096, 2));
  qmtest::WriteFile(root + "/empty.dat", "");
  qmtest::WriteFile(root + "/a-b.dat", qmtest::RandomBytes(10, 3));
  qmtest::WriteFile(root + "/ab.dat", qmtest::RandomBytes(11, 4));
  qmtest::WriteFile(root + "/Sub folder/deeper/inner.bin", qmtest::RandomBytes(300000, 5));
  (void)dir;
}

LProcessResult MakeImage(const std::string& root, const std::string& image, int type, const char* label,
                         std::string* error = nullptr) {
  LAbstractFileSystem tree(label);
  EXPECT_TRUE(LBurnFileAddFolderContent(tree.GetRoot(), root.c_str()));
  LBurnDataDisk job(tree, image.c_str(), type);
  StopAt process(2.0);
  LProcessResult result = Process(process, job);
  if (error) *error = process.error;
  return result;
}

TEST(LBurnDataDiskTest, ImageReadsBackWithIndependentTools) {
  for (const char* tool : {"isoinfo", "7z", "udfinfo", "xorriso"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  qmtest::TempDir dir;
  std::string root = dir.file("tree"), image = dir.file("disc.iso");
  MakeTree(dir, root);
  ASSERT_EQ(MakeImage(root, image, kLBurnProjectData, "My Movie-2"), kLProcessCompleted);

  auto d = RunTool({"isoinfo", "-d", "-i", image});
  EXPECT_NE(d.out.find("Volume id: MY MOVIE2"), std::string::npos) << d.out;
  EXPECT_NE(d.out.find("Joliet"), std::string::npos) << d.out;

  auto z = RunTool({"7z", "l", image});
  EXPECT_EQ(z.exitCode, 0) << z.out << z.err;
  auto l = RunTool({"isoinfo", "-l", "-J", "-i", image});
  EXPECT_NE(l.out.find(kLongName), std::string::npos) << l.out;
  EXPECT_NE(z.out.find(kNonLatin), std::string::npos) << z.out;  // isoinfo shows no UTF-8
  EXPECT_NE(l.out.find("inner.bin"), std::string::npos) << l.out;
  auto plain = RunTool({"isoinfo", "-l", "-i", image});
  EXPECT_NE(plain.out.find("AB.DAT;1"), std::string::npos) << plain.out;
  EXPECT_NE(plain.out.find("AB_1.DAT;1"), std::string::npos) << plain.out;

  EXPECT_NE(z.out.find(kLongName), std::string::npos) << z.out;
  EXPECT_NE(z.out.find("Sub folder/deeper/inner.bin"), std::string::npos) << z.out;

  auto u = RunTool({"udfinfo", image});
  EXPECT_EQ(u.exitCode, 0) << u.out << u.err;
  EXPECT_NE(u.out.find("udfrev=1.02"), std::string::npos) << u.out << u.err;

  auto x = RunTool({"xorriso", "-indev", image, "-check_media", "--"});
  EXPECT_EQ(x.exitCode, 0) << x.out << x.err;
  EXPECT_EQ(x.err.find("FAILURE"), std::string::npos) << x.err;

  std::string out7 = dir.file("x7");
  auto e = RunTool({"7z", "x", "-o" + out7, image});
  ASSERT_EQ(e.exitCode, 0) << e.out << e.err;
  for (std::string name : {std::string(kLongName), std::string(kNonLatin), std::string("empty.dat"),
                           std::string("a-b.dat"), std::string("ab.dat"), std::string("Sub folder/deeper/inner.bin")}) {
    std::string original = qmtest::ReadFile(root + "/" + name);
    EXPECT_TRUE(qmtest::ReadFile(out7 + "/" + name) == original) << "7z x " << name;
    // the non-Latin name by its ISO 9660 name, which the conversion emptied to "_"
    auto xi = name == kNonLatin ? RunTool({"isoinfo", "-x", "/_.TXT;1", "-i", image})
                                : RunTool({"isoinfo", "-J", "-x", "/" + name, "-i", image});
    EXPECT_TRUE(xi.out == original) << "isoinfo -x " << name << " " << xi.err;
  }
}

TEST(LBurnDataDiskTest, BlurayImageIsUdf250) {
  ASSERT_TRUE(qmtest::RequireTool("udfinfo"));
  qmtest::TempDir dir;
  std::string root = dir.file("tree"), image = dir.file("bd.iso");
  MakeTree(dir, root);
  ASSERT_EQ(MakeImage(root, image, kLBurnProjectBluray, "Blu"), kLProcessCompleted);
  auto u = RunTool({"udfinfo", image});
  EXPECT_NE(u.out.find("udfrev=2.50"), std::string::npos) << u.out << u.err;
}

TEST(LBurnDataDiskTest, StopOrUnwritableFolderLeavesNoFile) {
  qmtest::TempDir dir;
  std::string root = dir.file("tree");
  std::filesystem::create_directories(root);
  for (int i = 0; i < 8; ++i) qmtest::WriteFile(root + "/f" + std::to_string(i), qmtest::RandomBytes(1 << 20, i));
  std::string out = dir.file("out");
  std::filesystem::create_directories(out);
  qmtest::WriteFile(out + "/disc.iso", "earlier image");
  auto before = Listing(out);
  {
    LAbstractFileSystem tree("Stop");
    LBurnFileAddFolderContent(tree.GetRoot(), root.c_str());
    LBurnDataDisk job(tree, (out + "/disc.iso").c_str(), kLBurnProjectData);
    StopAt process(0.5);
    EXPECT_EQ(Process(process, job), kLProcessStopped);
  }
  EXPECT_EQ(Listing(out), before);
  EXPECT_EQ(qmtest::ReadFile(out + "/disc.iso"), "earlier image");

  if (geteuid() != 0) {
    std::string locked = dir.file("locked");
    std::filesystem::create_directories(locked);
    chmod(locked.c_str(), 0555);
    std::string error;
    EXPECT_EQ(MakeImage(root, locked + "/disc.iso", kLBurnProjectData, "RO", &error), kLProcessFailed);
    EXPECT_NE(error.find(locked + "/disc.iso"), std::string::npos) << error;
    EXPECT_TRUE(Listing(locked).empty());
  }
  std::string error;
  EXPECT_EQ(MakeImage(root, dir.file("missing/folder/disc.iso"), kLBurnProjectData, "RO", &error), kLProcessFailed);
  EXPECT_NE(error.find(dir.file("missing/folder/disc.iso")), std::string::npos) << error;
}

TEST(LBurnDataDiskTest, ShrunkOrVanishedSourceFailsAndLeavesNoImage) {
  qmtest::TempDir dir;
  std::string root = dir.file("tree");
  std::filesystem::create_directories(root);
  qmtest::WriteFile(root + "/keep.bin", qmtest::RandomBytes(5000, 1));
  qmtest::WriteFile(root + "/shrinks.bin", qmtest::RandomBytes(5000, 2));
  qmtest::WriteFile(root + "/vanishes.bin", qmtest::RandomBytes(5000, 3));
  for (const char* name : {"shrinks.bin", "vanishes.bin"}) {
    LAbstractFileSystem tree("Gone");
    LBurnFileAddFolderContent(tree.GetRoot(), root.c_str());
    std::string path = root + "/" + name;
    if (std::string(name) == "shrinks.bin") {
      ASSERT_EQ(truncate(path.c_str(), 100), 0);
    } else {
      ASSERT_EQ(unlink(path.c_str()), 0);
    }
    std::string image = dir.file("gone.iso");
    LBurnDataDisk job(tree, image.c_str(), kLBurnProjectData);
    StopAt process(2.0);
    EXPECT_EQ(Process(process, job), kLProcessFailed) << name;
    EXPECT_NE(process.error.find(path), std::string::npos) << process.error;
    EXPECT_FALSE(std::filesystem::exists(image));
  }
}

TEST(LBurnDataDiskTest, CapacityRefusesOneSectorTooMany) {
  qmtest::TempDir dir;
  uint64_t capacity = 0;
  uint32_t seconds = 0;
  LProcessInterfaceVoid none;
  ASSERT_TRUE(LDiskGetCapacityTemplate(none, capacity, seconds, kLMediaDVD));
  EXPECT_EQ(capacity * 2048, 4700372992ull);
  std::string root = dir.file("tree");
  std::filesystem::create_directories(root);
  std::string big = root + "/big.bin";
  qmtest::WriteFile(big, "");
  // find the file size whose image is exactly the capacity, then one sector more
  LAbstractFileSystem probe("Fit");
  LBurnFileAddFolderContent(probe.GetRoot(), root.c_str());
  uint64_t overhead = LDiscImageWriter(probe, {}).GetTotalSectors();
  for (uint64_t extra : {0, 1}) {
    ASSERT_EQ(truncate(big.c_str(), static_cast<off_t>((capacity - overhead + extra) * 2048)), 0);
    LAbstractFileSystem tree("Fit");
    LBurnFileAddFolderContent(tree.GetRoot(), root.c_str());
    EXPECT_EQ(LDiscImageWriter(tree, {}).GetTotalSectors(), capacity + extra);
    if (extra == 1) {
      std::string image = dir.file("big.iso");
      LBurnDataDisk job(tree, image.c_str(), kLBurnProjectData);
      StopAt process(2.0);
      EXPECT_EQ(Process(process, job), kLProcessFailed);
      EXPECT_EQ(process.error, "The files do not fit on the disc.");
      EXPECT_EQ(job.GetBurnErrorCode(), kLBurnErrorDoesNotFit);
      EXPECT_FALSE(std::filesystem::exists(image));
    }
  }
}

}  // namespace
