#include "llib/media/mp3_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/test_support.h"

namespace {

// Fixtures made once for the binary: sox signals (repeatable: no dither) encoded by lame.
class MP3Source : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<qmtest::TempDir>();
    ASSERT_TRUE(qmtest::RequireTool("sox") && qmtest::RequireTool("lame") && qmtest::RequireTool("mpg123"));
  }
  static void TearDownTestSuite() { dir_.reset(); }
  static void Tool(const std::vector<std::string>& argv) {
    qmtest::ToolResult r = qmtest::RunTool(argv);
    ASSERT_EQ(r.exitCode, 0) << argv[0] << ": " << r.err;
  }
  static std::unique_ptr<qmtest::TempDir> dir_;
};
std::unique_ptr<qmtest::TempDir> MP3Source::dir_;

std::vector<float> Mpg123(const std::string& path, bool gapless) {
  qmtest::ToolResult r = qmtest::RunTool({"mpg123", "-q", gapless ? "--gapless" : "--no-gapless", "-e", "f32", "-s", path});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<float> out(r.out.size() / 4);
  std::memcpy(out.data(), r.out.data(), out.size() * 4);
  return out;
}

TEST_F(MP3Source, Experiment) {
  std::string wav = dir_->file("in.wav"), mp3 = dir_->file("in.mp3");
  Tool({"sox", "-R", "-n", "-r", "44100", "-b", "16", "-c", "2", wav, "synth", "1.5", "sine", "300-3000", "gain", "-3"});
  Tool({"lame", "--quiet", "-b", "128", wav, mp3});
  LMP3Source source(mp3.c_str(), false, true);
  ASSERT_EQ(source.GetErrorCode(), 0);
  std::vector<float> ref = Mpg123(mp3, true);
  int64_t n = source.GetEndSample();
  EXPECT_EQ(n * 2, int64_t(ref.size()));
  std::vector<int> got(size_t(n) * 2);
  source.Read(got.data(), int(n));
  double sig = 0, err = 0, worst = 0;
  for (size_t i = 0; i < got.size() && i < ref.size(); ++i) {
    double d = got[i] / 524288.0 - ref[i];
    sig += double(ref[i]) * ref[i];
    err += d * d;
    worst = std::max(worst, std::fabs(d) * 32768);
  }
  printf("snr %.2f dB worst %.3f LSB  first %d %d ref %f %f\n", 10 * std::log10(sig / err), worst, got[2000], got[2001], ref[2000]*524288, ref[2001]*524288);
}

}  // namespace
