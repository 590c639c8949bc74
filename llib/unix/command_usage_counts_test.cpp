/*
 * Checks the usage table through its global array, its sample text and its file. A replaceable
 * random source makes the samples predictable, and Python writes and reads the file independently
 * of the C++ code, so both sides must agree on the layout. The later tests feed whole, short and
 * empty files to the loader and check the table, the open descriptors and the file lock
 * afterwards.
 */
#include "llib/unix/command_usage_counts.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "llib/gen/random_number.h"
#include "testsupport/test_support.h"

namespace {

struct UsageCounts : ::testing::Test {
  // The table is global, so each test empties it on both sides; at size 0 the next counted command
  // starts again with 64 zeroed pairs.
  void SetUp() override { CmdCounts.SetSize(0); }
  void TearDown() override { CmdCounts.SetSize(0); }
};

std::string Sample() {
  // The old text shows that an empty table still makes the function end the string itself.
  char buffer[260] = "stale";
  LOptionsCountBuildString(buffer);
  return buffer;
}

TEST_F(UsageCounts, OnePairGivesItsCommandAndTheCountCappedAt255) {
  EXPECT_EQ(Sample(), "");
  for (int i = 0; i < 300; ++i) LOptionsCount(0x0123);
  // Command 0 marks a free pair, so counting it must leave pair 1 untouched.
  LOptionsCount(0);
  EXPECT_EQ(CmdCounts.GetSize(), 64u);
  EXPECT_EQ(CmdCounts[0].count, 300u);
  EXPECT_EQ(CmdCounts[1].commandId, 0u);
  EXPECT_EQ(Sample(), "&usage=0123FF");
}

// The draws count up from 0, so 256 samples pick every index once.
int gDraw = 0;
int CountingSource() { return gDraw++; }

TEST_F(UsageCounts, TheTableDoublesAndSamplesOnlyUsedPairsAmongTheFirst256) {
  // The size goes 64, 128, 256, 512. Ids arrive in order, so command id sits at index id - 1,
  // which puts command 7 at index 6.
  for (unsigned id = 1; id <= 300; ++id) LOptionsCount(static_cast<unsigned short>(id));
  EXPECT_EQ(CmdCounts.GetSize(), 512u);
  LOptionsCount(7);
  EXPECT_EQ(CmdCounts[6].count, 2u);
  gDraw = 0;
  LRandomNumberSource before = LSetRandomNumberSource(CountingSource);
  std::set<unsigned> seen;
  for (int i = 0; i < 256; ++i) {
    std::string s = Sample();
    // Seven characters of "&usage=", four digits of command and two of count.
    ASSERT_EQ(s.size(), 13u);
    unsigned id = std::stoul(s.substr(7, 4), nullptr, 16);
    EXPECT_EQ(s.substr(11), id == 7 ? "02" : "01") << s;
    seen.insert(id);
  }
  // The 257th draw returns 256, and 256 % 256 is 0, so command 1 comes back.
  EXPECT_EQ(Sample(), "&usage=000101") << "draw 256 is index 0 again";
  LSetRandomNumberSource(before);
  // 256 different ids between 1 and 256 leave no gap, so each of the first 256 pairs was picked.
  EXPECT_EQ(seen.size(), 256u);
  EXPECT_EQ(*seen.begin(), 1u);
  EXPECT_EQ(*seen.rbegin(), 256u) << "never a pair past the first 256";

  // Only indexes 0 to 2 count as used now, although later pairs still hold commands. Draws 0, 1,
  // 2, 3 modulo 3 give indexes 0, 1, 2, 0.
  CmdCounts[3].commandId = 0;  // the first free pair ends the used ones
  gDraw = 0;
  before = LSetRandomNumberSource(CountingSource);
  for (const char* expected : {"&usage=000101", "&usage=000201", "&usage=000301", "&usage=000101"})
    EXPECT_EQ(Sample(), expected);
  LSetRandomNumberSource(before);
}

TEST_F(UsageCounts, RemoveDeletesTheCountsFile) {
  LFilePathBuffer path;
  ASSERT_TRUE(LOptionsBuildFilePath(path));
  EXPECT_NE(std::string(path).find("/QumaraCounts.txt"), std::string::npos);
  ASSERT_TRUE(qmtest::WriteFile(path, "counts"));
  LOptionsCountRemove();
  EXPECT_FALSE(LFile::TestFileExists(path));
}

}  // namespace

namespace {

std::string CountsPath() {
  LFilePathBuffer path;
  EXPECT_TRUE(LOptionsBuildFilePath(path));
  return static_cast<const char*>(path);
}

// The file as Python's struct writes it: N, then the pairs given (maybe fewer than N).
void WriteCounts(uint32_t n, const std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
  // N travels apart from the pairs, so a test can claim more pairs than it writes.
  std::string input = std::to_string(n) + "\n";
  for (auto [id, count] : pairs) input += std::to_string(id) + " " + std::to_string(count) + "\n";
  qmtest::PythonLines(R"PY(
import struct, sys
lines = sys.stdin.read().split("\n")
data = struct.pack("<I", int(lines[0]))
for line in lines[1:]:
    if line:
        data += struct.pack("<II", *map(int, line.split()))
open(")PY" + CountsPath() + R"PY(", "wb").write(data)
)PY",
                      input);
}

TEST_F(UsageCounts, ASixtyFifthCommandGrowsTheTableTo128PairsAndTheFileSaysSo) {
  for (unsigned id = 1; id <= 65; ++id) LOptionsCount(static_cast<unsigned short>(id));
  // Command 65 sits at index 64, the first pair gained by doubling; a second use makes its count
  // 2.
  LOptionsCount(65);
  ASSERT_TRUE(LOptionsCountSave());
  std::vector<std::string> read = qmtest::PythonLines(R"PY(
import struct, sys
data = open(sys.stdin.read().strip(), "rb").read()
n, = struct.unpack_from("<I", data)
pairs = [struct.unpack_from("<II", data, 4 + 8 * i) for i in range(n)]
print(n, len(data), pairs[0], pairs[64], pairs[65])
)PY",
                                                      CountsPath());
  ASSERT_EQ(read.size(), 1u);
  // 4 + 128 * 8 = 1028 bytes; pair 65 is still free and is saved as zeros.
  EXPECT_EQ(read[0], "128 1028 (1, 1) (65, 2) (0, 0)");
}

TEST_F(UsageCounts, LoadingTakesAtMost256PairsAndADamagedFileChangesNothing) {
  std::vector<std::pair<uint32_t, uint32_t>> many;
  // The count is twice the id, so swapped fields or a shifted pair would show.
  for (uint32_t i = 1; i <= 300; ++i) many.push_back({i, i * 2});
  WriteCounts(300, many);
  ASSERT_TRUE(LOptionsCountLoad());
  ASSERT_EQ(CmdCounts.GetSize(), 256u);
  EXPECT_EQ(CmdCounts[255].commandId, 256u);
  EXPECT_EQ(CmdCounts[255].count, 512u);

  // Ten claimed pairs need 80 bytes after the count, and nine give only 72.
  struct Case {
    const char* name;
    uint32_t n;
    size_t pairs;
  } damaged[] = {{"shorter than its pairs", 10, 9}, {"no pairs", 0, 0}, {"a count alone", 3, 0}};
  for (const Case& c : damaged) {
    SCOPED_TRACE(c.name);
    // One use of command 7 stands in the table first, so a partly loaded {9, 9} would overwrite it
    // visibly.
    CmdCounts.SetSize(0);
    LOptionsCount(7);
    WriteCounts(c.n, std::vector<std::pair<uint32_t, uint32_t>>(c.pairs, {9, 9}));
    EXPECT_FALSE(LOptionsCountLoad());
    ASSERT_EQ(CmdCounts.GetSize(), 64u);
    EXPECT_EQ(CmdCounts[0].commandId, 7u);
    EXPECT_EQ(CmdCounts[0].count, 1u);
  }
  LOptionsCountRemove();
  EXPECT_FALSE(LOptionsCountLoad());
}

// Loading leaves nothing open: no descriptor, and no lock that would hold off the next
// writer, whether the file loads or not.
TEST_F(UsageCounts, LoadingLeavesTheFileClosedAndUnlocked) {
  // Listing the directory opens a descriptor of its own, but it does so in both counts, so the
  // comparison holds.
  auto openCount = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
  };
  struct Case {
    const char* name;
    uint32_t n;
    size_t pairs;
  } cases[] = {{"whole", 2, 2}, {"shorter than its pairs", 5, 1}, {"no pairs", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteCounts(c.n, std::vector<std::pair<uint32_t, uint32_t>>(c.pairs, {9, 9}));
    const auto before = openCount();
    LOptionsCountLoad();
    EXPECT_EQ(openCount(), before);
    // A flock lock belongs to one opening of the file, so this new opening would conflict with a
    // lock the loader still held, even in the same process.
    const int fd = open(CountsPath().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "a writer gets the file at once";
    close(fd);
  }
  LOptionsCountRemove();
}

}  // namespace
