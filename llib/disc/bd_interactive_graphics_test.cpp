// The run-length coding of the menu buttons' pictures, decoded by an independent Python
// reader of the format's codes; and the pages the graphics refuse.
#include "llib/disc/bd_interactive_graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/test_support.h"

namespace {

// Reads hex codes, prints each row as "colour*run" words.
const char* const kDecoder = R"(
import sys
b = bytes.fromhex(sys.stdin.read().strip())
i, row = 0, []
while i < len(b):
    c = b[i]; i += 1
    if c:
        row.append((c, 1)); continue
    f = b[i]; i += 1
    if f == 0:
        out, last = [], None
        for colour, n in row:
            if out and out[-1][0] == colour: out[-1][1] += n
            else: out.append([colour, n])
        print(' '.join('%d*%d' % (colour, n) for colour, n in out)); row = []; continue
    n = f & 0x3F
    if f & 0x40:
        n = n << 8 | b[i]; i += 1
    colour = 0
    if f & 0x80:
        colour = b[i]; i += 1
    assert n > 0
    row.append((colour, n))
)";

// Encodes a picture of two equal rows and has the Python reader decode it. The runs sit at the
// coder's limits: 2 and 3 pixels of a colour, 63 and 64 where the length takes a second byte, and
// 16383, the longest run of one code. The first case's row codes as 00 01 05 00 02 05 05 00 00.
TEST(BDInteractiveGraphics, RunsOfEveryLengthDecodeAsTheyWere) {
  struct Case {
    std::vector<std::pair<uint8_t, int>> runs;  // one row
    const char* decoded;
  };
  const Case cases[] = {
      {{{0, 1}, {5, 1}, {0, 2}, {5, 2}}, "0*1 5*1 0*2 5*2"},
      {{{3, 3}, {0, 63}, {3, 63}}, "3*3 0*63 3*63"},
      {{{0, 64}, {7, 64}, {0, 16383}}, "0*64 7*64 0*16383"},
      // A run longer than one code takes is split, and joins again here.
      {{{9, 20000}, {0, 16384}}, "9*20000 0*16384"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> row;
    for (const auto& [colour, n] : c.runs) row.insert(row.end(), size_t(n), colour);
    // The second and third cases start and end their row with the same colour, so a run carried
    // across the row end would show: the 3*3 of the second row would join the 3*63 before it.
    std::vector<uint8_t> twice = row;
    twice.insert(twice.end(), row.begin(), row.end());
    const std::vector<uint8_t> coded = LBDRunLengthCode(twice.data(), int(row.size()), 2);
    const std::vector<std::string> lines = qmtest::PythonLines(
        kDecoder, qmtest::Hex(std::string(coded.begin(), coded.end())));
    ASSERT_EQ(lines.size(), 2u) << c.decoded;
    EXPECT_EQ(lines[0], c.decoded);
    EXPECT_EQ(lines[1], c.decoded);
  }
}

TEST(BDInteractiveGraphics, PagesThatCannotBeShownGiveNoGraphics) {
  const LDiscMenuHighlight highlight;
  const LBDGraphicsFrame frame;
  LDiscMenuButton inside;
  inside.x = 100, inside.y = 100, inside.width = 200, inside.height = 80;
  LDiscMenuButton outside = inside;
  // 1800 + 200 = 2000, past the default frame's width of 1920.
  outside.x = 1800;
  LDiscMenuButton empty = inside;
  empty.width = 0;
  const std::vector<LBDCommand> play = {{0x21810000, 1, 0}};
  LDiscMenuPage page;
  page.buttons = {inside};
  // Asserted first, since front and back of an empty vector are undefined.
  ASSERT_FALSE(LBDInteractiveGraphicsSegments(page, highlight, frame, {play}).empty());
  // ICS first, END last.
  const auto segments = LBDInteractiveGraphicsSegments(page, highlight, frame, {play});
  EXPECT_EQ(segments.front()[0], 0x18);
  // The end segment has no data, so its two length bytes are 0.
  EXPECT_EQ(segments.back(), (std::vector<uint8_t>{0x80, 0, 0}));
  for (const LDiscMenuButton& bad : {outside, empty}) {
    // The good button comes first and the commands match in number, so the bad button alone causes
    // the refusal, and it refuses the whole page.
    page.buttons = {inside, bad};
    EXPECT_TRUE(LBDInteractiveGraphicsSegments(page, highlight, frame, {play, play}).empty());
  }
  page.buttons.clear();
  // No commands match no buttons here, so the refusal comes from the missing buttons.
  EXPECT_TRUE(LBDInteractiveGraphicsSegments(page, highlight, frame, {}).empty());
  page.buttons = {inside};
  EXPECT_TRUE(LBDInteractiveGraphicsSegments(page, highlight, frame, {}).empty()) << "no commands";
}

}  // namespace
