// The companders against an independent implementation: sox converts every 16-bit
// value to each law and every code back, and our results at 20 bits must agree.
#include "llib/media/g711.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/test_support.h"

namespace {

struct Law {
  const char* soxEncoding;
  int (*decode)(uint8_t);
  uint8_t (*encode)(int);
};

const Law kLaws[] = {{"a-law", lg711::DecodeALaw, lg711::EncodeALaw},
                     {"mu-law", lg711::DecodeMuLaw, lg711::EncodeMuLaw}};

std::string Sox(const qmtest::TempDir& dir, const std::string& inputBytes, const std::vector<std::string>& from,
                const std::vector<std::string>& to) {
  std::string in = dir.file("in.raw"), out = dir.file("out.raw");
  EXPECT_TRUE(qmtest::WriteFile(in, inputBytes));
  std::vector<std::string> argv = {"sox", "-D", "-V1", "-t", "raw", "-r", "8000", "-c", "1"};
  argv.insert(argv.end(), from.begin(), from.end());
  argv.push_back(in);
  argv.insert(argv.end(), {"-t", "raw", "-r", "8000", "-c", "1"});
  argv.insert(argv.end(), to.begin(), to.end());
  argv.push_back(out);
  qmtest::ToolResult r = qmtest::RunTool(argv);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return qmtest::ReadFile(out);
}

class G711AgainstSox : public testing::TestWithParam<Law> {};

TEST_P(G711AgainstSox, EveryCodeDecodesToTheReferenceValueTimes16) {
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  const Law& law = GetParam();
  qmtest::TempDir dir;
  std::string codes;
  for (int c = 0; c < 256; ++c) codes.push_back(char(c));
  std::string pcm = Sox(dir, codes, {"-e", law.soxEncoding}, {"-e", "signed", "-b", "16", "-L"});
  ASSERT_EQ(pcm.size(), 512u);
  for (int c = 0; c < 256; ++c) {
    int16_t reference = int16_t(uint16_t(uint8_t(pcm[2 * c]) | uint8_t(pcm[2 * c + 1]) << 8));
    EXPECT_EQ(law.decode(uint8_t(c)), reference * 16) << law.soxEncoding << " code " << c;
  }
}

// sox rounds each 16-bit value to the law's 13 (A-law) or 14 (mu-law) bits and then
// applies G.711, whose decision levels for negative values sit one step off the mirror
// image of the positive ones; we take the engine value as it is and mirror the levels.
// So the two agree exactly on positive values of those widths, and elsewhere the codes
// differ only for values within one such step of a decision level.
TEST_P(G711AgainstSox, EveryValueEncodesAsTheReferenceUpToItsRounding) {
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  const Law& law = GetParam();
  const int step = law.soxEncoding[0] == 'a' ? 8 : 4;  // 16-bit values per 13- or 14-bit step
  qmtest::TempDir dir;
  std::string pcm;
  for (int v = -32768; v <= 32767; ++v) {
    pcm.push_back(char(uint8_t(v)));
    pcm.push_back(char(uint8_t(uint16_t(v) >> 8)));
  }
  std::string coded = Sox(dir, pcm, {"-e", "signed", "-b", "16", "-L"}, {"-e", law.soxEncoding});
  ASSERT_EQ(coded.size(), 65536u);
  int differ = 0;
  for (int v = -32768; v <= 32767; ++v) {
    uint8_t reference = uint8_t(coded[v + 32768]);
    uint8_t ours = law.encode(v * 16);
    if (v >= 0 && v % step == 0) {
      ASSERT_EQ(ours, reference) << law.soxEncoding << " value " << v;
    }
    if (ours == reference) continue;
    ++differ;
    bool nearby = false;
    for (int d = -step; d <= step && !nearby; ++d) nearby = law.encode((v + d) * 16) == reference;
    ASSERT_TRUE(nearby) << law.soxEncoding << " value " << v << " ours " << int(ours) << " sox " << int(reference);
  }
  EXPECT_LT(differ, 65536 / 16) << law.soxEncoding;
}

INSTANTIATE_TEST_SUITE_P(Laws, G711AgainstSox, testing::ValuesIn(kLaws),
                         [](const testing::TestParamInfo<Law>& info) {
                           return std::string(info.param.soxEncoding[0] == 'a' ? "ALaw" : "MuLaw");
                         });

}  // namespace
