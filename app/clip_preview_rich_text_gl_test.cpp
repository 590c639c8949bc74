// The editor given a project of one title on an X server of its own: the title, double-clicked
// in the bins (its effects dialog, opened by that, closed again), opens in the clip preview, whose text box shows its styled text (a bold word,
// a word in red) on the title's background colour. The screen is kept as a picture and read
// with ImageMagick.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/own_screen_test_support.h"
#include "llib/gui/rtf_codec.h"
#include "project/clip_text.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "testsupport/test_support.h"

namespace {

// The colours the test looks for: the box's background and the red word.
constexpr int kNavy[3] = {0, 0, 96};
constexpr int kRed[3] = {250, 40, 40};

std::string WriteTitleProject(const std::string& path) {
  LInstallRTFCodec();
  QMProject project(true);
  QMClipText& title = qmtest::AddMedia<QMClipText>(project, 4000, "Title");
  title.SetFolder(project.GetDefaultBin(kQMClipText));  // titles are shown with the images
  char rtf[512];
  std::snprintf(rtf, sizeof rtf,
                "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red255\\green255\\blue255;"
                "\\red%d\\green%d\\blue%d;}\\f0\\fs60\\cf1 A {\\b bold} and {\\b\\cf2 red} title}",
                kRed[0], kRed[1], kRed[2]);
  EXPECT_TRUE(title.SetRichText(rtf));
  title.settings.backgroundColor = LGuiColorRef(kNavy[0], kNavy[1], kNavy[2]);
  LStringLongTemplate<char> text;
  project.SaveToString(text, false, false);
  LSetFormattedTextRTFCodec(nullptr);
  LSetFormattedTextFontNameHook(nullptr);
  return qmtest::WriteFile(path, text.GetString()) ? path : std::string();
}

// In a screenshot: "left top right bottom" of the pixels of the box's colour, then "x y count"
// of one pixel of the inside colour within that rectangle and how many there are.
std::vector<std::string> Find(const std::string& shot, const int box[3], const int inside[3]) {
  const std::string raw = shot + ".rgb";
  if (qmtest::RunTool({"convert", shot, "-depth", "8", "rgb:" + raw}).exitCode != 0) return {};
  char query[128];
  std::snprintf(query, sizeof query, "%s\n%d %d %d %d %d %d\n", raw.c_str(), box[0], box[1], box[2], inside[0],
                inside[1], inside[2]);
  return qmtest::PythonLines(R"(
import sys
import numpy
path = sys.stdin.readline().strip()
b0, b1, b2, i0, i1, i2 = map(int, sys.stdin.readline().split())
pixels = numpy.fromfile(path, dtype=numpy.uint8).reshape(1000, 1600, 3)
box = numpy.argwhere((pixels[:, :, 0] == b0) & (pixels[:, :, 1] == b1) & (pixels[:, :, 2] == b2))
if len(box) < 2000:
    sys.exit(0)
top, left = box.min(axis=0)
bottom, right = box.max(axis=0)
print(left, top, right, bottom)
part = pixels[top:bottom + 1, left:right + 1]
hits = numpy.argwhere((part[:, :, 0] == i0) & (part[:, :, 1] == i1) & (part[:, :, 2] == i2))
if len(hits):
    y, x = hits[len(hits) // 2]
    print(left + x, top + y, len(hits))
)",
                             query);
}

TEST(ClipPreviewOnScreen, ATitleDoubleClickedInTheBinsShowsItsStyledTextInTheTextBox) {
  for (const char* tool : {"import", "convert", "identify", "Xvfb", "xdotool"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  ASSERT_TRUE(qmtest::RequirePythonModule("numpy", "python3-numpy"));
  qmtest::OwnScreen screen;
  ASSERT_TRUE(screen.Start()) << "Xvfb did not start";
  qmtest::TempDir dir;
  // Kept beside the screenshot: the project a person can open with tools/run.
  const std::string project = WriteTitleProject(qmtest::ArtifactsFolder() + "/title.qmj");
  ASSERT_FALSE(project.empty());
  pid_t pid = screen.Run(dir, {project});
  ASSERT_NE(pid, 0);
  // Ended too when a step below fails.
  struct Ender {
    pid_t& pid;
    ~Ender() { qmtest::StopProgram(pid); }
  } ender{pid};
  const std::string shot = dir.file("shot.png");

  // The window stands centred at its first size: the Images tab of the bins, then the title's
  // thumbnail, the first in the bin.
  auto colours = [&] {
    if (!screen.Shoot(shot)) return -1;
    return std::atoi(qmtest::RunTool({"identify", "-format", "%k", shot}).out.c_str());
  };
  int seen = 0;
  for (int tries = 0; tries < 120 && seen < 200; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    seen = colours();
  }
  ASSERT_GE(seen, 200) << "the main window";
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(screen.Click(450, 203));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_TRUE(screen.Click(230, 294, 2));
  // The double click opens the title's effects dialog over the window; Escape closes it
  // unchanged and the clip preview shows the title again.
  std::this_thread::sleep_for(std::chrono::seconds(4));
  ASSERT_TRUE(screen.Key("Escape"));

  std::vector<std::string> found;
  for (int tries = 0; tries < 60 && found.size() < 2; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (screen.Shoot(shot)) found = Find(shot, kNavy, kRed);
  }
  const std::string kept = qmtest::ArtifactsFolder() + "/clip_preview_rich_text.png";
  qmtest::RunTool({"cp", shot, kept});
  qmtest::StopProgram(pid);
  pid = 0;

  EXPECT_EQ(qmtest::RunTool({"identify", "-format", "%w %h", kept}).out, "1600 1000");
  ASSERT_EQ(found.size(), 2u) << "the text box on the title's background, with the red word in it";
  int left = 0, top = 0, right = 0, bottom = 0, x = 0, y = 0, hits = 0;
  ASSERT_EQ(std::sscanf(found[0].c_str(), "%d %d %d %d", &left, &top, &right, &bottom), 4);
  ASSERT_EQ(std::sscanf(found[1].c_str(), "%d %d %d", &x, &y, &hits), 3);
  // The box, in the clip preview's right half below the picture, is a line of big text high.
  EXPECT_GT(left, 700);
  EXPECT_GT(top, 350);
  EXPECT_GT(right - left, 200);
  EXPECT_GT(bottom - top, 30);
  EXPECT_GT(hits, 20) << "the red word's pixels";
  const std::string pixel = "%[pixel:p{" + std::to_string(x) + "," + std::to_string(y) + "}]";
  EXPECT_EQ(qmtest::RunTool({"convert", kept, "-format", pixel, "info:"}).out, "srgb(250,40,40)");
  // The rest of the text is white on the navy.
  const std::string region = std::to_string(right - left + 1) + "x" + std::to_string(bottom - top + 1) + "+" +
                             std::to_string(left) + "+" + std::to_string(top);
  const qmtest::ToolResult white = qmtest::RunTool(
      {"convert", kept, "-crop", region, "+repage", "-fill", "black", "+opaque", "white", "-format", "%[fx:mean]", "info:"});
  EXPECT_GT(std::atof(white.out.c_str()), 0.02) << white.out;
}

}  // namespace
