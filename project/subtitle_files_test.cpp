/*
 * Checks how QMSubtitleTrack reads and writes SRT and SSA/ASS subtitles. The reading tests pass a
 * literal script or a file to the track's loaders, then compare the resulting clips, flattened to
 * Cue values, and their settings with expected ones. The writing tests build clips by hand, save
 * them in a temporary directory and check the bytes, in several cases also with ffprobe, Python or
 * the track's own reader. The loaders leave the last cue read at the head of the list, so
 * expectations on loaded tracks run backwards from file order. Tests that need ffmpeg or ffprobe
 * stop at once when the tool is missing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "llib/unix/open_file.h"
#include "project/colour_int.h"
#include "llib/gen/utf8_text.h"
#include "project/subtitle_track.h"
#include "testsupport/test_support.h"

namespace {

// A clip reduced to what the tests compare, with times in milliseconds. The writing tests also use
// it as input for building clips.
struct Cue {
  int start, duration;
  std::string text;
};

// The track's clips in list order.
std::vector<Cue> Cues(const QMSubtitleTrack& track) {
  std::vector<Cue> cues;
  for (const QMSubtitleClip& clip : track.clips) {
    cues.push_back({clip.startOffset, clip.GetDuration(false), clip.settings.text.GetString()});
  }
  return cues;
}

// Splits at each end mark and drops the mark. Empty lines in the middle are kept, but a mark at
// the very end adds no empty last line: "a\r\n\r\nb\r\n" gives "a", "", "b". The mark must not be
// empty, or the search would never move on.
std::vector<std::string> Lines(const std::string& text, const char* end = "\r\n") {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t found; (found = text.find(end, at)) != std::string::npos; at = found + std::strlen(end)) {
    lines.push_back(text.substr(at, found - at));
  }
  if (at < text.size()) lines.push_back(text.substr(at));
  return lines;
}

// The reader is opened here and lives for this one call. A path that cannot be opened still goes
// to the loader, which is how the failure tests reach it with missing files.
bool LoadSRT(QMSubtitleTrack& track, const std::string& path, int& count, int* skipped = nullptr) {
  LReadFile file(path.c_str());
  return track.LoadFromSRTFile(file, count, skipped);
}

// Works like LoadSRT. frameHeight is the picture height that the script's font sizes are scaled to
// before they become percentages.
bool LoadSSA(QMSubtitleTrack& track, const std::string& path, int frameHeight, int& count) {
  LReadFile file(path.c_str());
  return track.LoadFromSSAFile(file, frameHeight, count);
}

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. The reference
// points into the track, so the track must outlive it.
const QMSubtitleClip& Only(const QMSubtitleTrack& track) {
  EXPECT_EQ(track.clips.GetCount(), 1u);
  return *track.clips.GetFirst();
}

// Times of the packets ffprobe finds, "start duration" in milliseconds.
std::vector<std::string> ProbedPackets(const std::string& path, const char* format = nullptr) {
  std::vector<std::string> argv{"ffprobe", "-v", "error"};
  // The format has to stand before the path, since ffprobe applies it to the input that follows.
  if (format) argv.insert(argv.end(), {"-f", format});
  argv.insert(argv.end(), {"-show_packets", "-of", "json", path});
  qmtest::ToolResult probe = qmtest::RunTool(argv);
  EXPECT_EQ(probe.exitCode, 0) << probe.err;
  // ffprobe gives seconds as decimal text; rounding after the multiplication keeps a float error
  // from losing a millisecond. "1.500000" becomes 1500.
  return qmtest::PythonLines(
      "import json, sys\n"
      "for p in json.load(sys.stdin)['packets']:\n"
      "  print(round(float(p['pts_time']) * 1000), round(float(p['duration_time']) * 1000))\n",
      probe.out);
}

// Covers the SRT time parser, the SRT time writer and the rounding of SSA times, which hold
// hundredths instead of milliseconds.
TEST(SubtitleFiles, TimeStamps) {
  // The digits after the comma are read as a whole number of milliseconds, not as a decimal
  // fraction, so ",5" is 5 ms and gives 1005. Leading blanks pass; trailing text, a minute of 60,
  // a third hour digit or a fourth fraction digit do not. A rejected text gives 0 and clears the
  // flag, so 0 alone does not tell an error from the start of the film.
  const struct {
    const char* text;
    int ms;
    bool valid;
  } cases[] = {
      {"00:00:01,5", 1005, true},       {"00:00:01.500", 1500, true},     {"01:02:03,004", 3723004, true},
      {"99:59:59,999", 359999999, true}, {"100:00:00,000", 0, false},      {"00:00:0x,000", 0, false},
      {"00:00:01", 0, false},            {"00:60:00,000", 0, false},       {"00:00:01,500 x", 0, false},
      {"", 0, false},                    {"00:00:01,1000", 0, false},      {" 00:00:02,000", 2000, true},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the expected answer, so a parser that leaves the flag unwritten
    // fails the check.
    bool valid = !c.valid;
    EXPECT_EQ(QMParseSRTTimestamp(c.text, &valid), c.ms) << c.text;
    EXPECT_EQ(valid, c.valid) << c.text;
  }
  char buffer[32];
  // A negative time is written as zero, and milliseconds are padded to three digits.
  const struct {
    int64_t ms;
    const char* text;
  } made[] = {{3723004, "01:02:03,004"}, {3723456, "01:02:03,456"}, {0, "00:00:00,000"}, {-5, "00:00:00,000"}};
  for (const auto& m : made) {
    QMMakeSRTTimestamp(m.ms, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, m.text);
  }

  // SSA times go to the nearest hundredth.
  qmtest::TempDir dir;
  QMSubtitleTrack track;
  // 1234 and 1235 lie on either side of a rounding step: 1.23 and 1.24. 1995 rounds up to 200
  // hundredths and has to carry into the seconds, giving 2.00 and not 1.100.
  const int starts[] = {1234, 1235, 1994, 1995, 3723004};
  for (int start : starts) {
    auto* clip = new QMSubtitleClip;
    clip->startOffset = start;
    clip->SetDuration(1000);
    clip->SetText("t");
    track.clips.AddBottom(clip);
  }
  ASSERT_TRUE(track.SaveToSSAFile(dir.file("t.ssa").c_str(), 720, 576, "", ""));
  std::vector<std::string> events;
  for (const std::string& line : Lines(qmtest::ReadFile(dir.file("t.ssa")))) {
    // The search starts at offset 30, where the end time begins, just past the comma after the
    // start time. It therefore finds the comma behind the end time, and the style and text fall
    // away.
    if (line.rfind("Dialogue:", 0) == 0) events.push_back(line.substr(0, line.find(",", 30)));
  }
  EXPECT_EQ(events, (std::vector<std::string>{
                        "Dialogue: Marked=0,0:00:01.23,0:00:02.23", "Dialogue: Marked=0,0:00:01.24,0:00:02.24",
                        "Dialogue: Marked=0,0:00:01.99,0:00:02.99", "Dialogue: Marked=0,0:00:02.00,0:00:03.00",
                        "Dialogue: Marked=0,1:02:03.00,1:02:04.00"}));
}

// Feeds one script with good and bad cues, mixed line ends and several tag spellings, then checks
// which cues survive and what became of their tags.
TEST(SubtitleFiles, SRTCuesTagsAndSkippedCues) {
  QMSubtitleTrack track;
  int count = -1, skipped = -1;
  // A byte-order mark, a cue numbered 0 and one without a number (each skipped with the
  // times line it takes for its number), a reversed cue and a last cue without an empty
  // line after it.
  ASSERT_TRUE(track.LoadFromSRTText("\xEF\xBB\xBF"
                                    "1\r\n00:00:01,000 --> 00:00:02,500\r\n<i>Hello</i> <b>world</b>\r\n\r\n"
                                    "0\r\n00:00:03,000 --> 00:00:04,000\r\nnumber zero\r\n\r\n"
                                    "00:00:05,000 --> 00:00:06,000\r\nno number\r\n\r\n"
                                    "4\n00:00:08,000 --> 00:00:07,000\nbackwards\n\n"
                                    "5\n00:00:09.000 --> 00:00:10.250\n<font color=\"#FF0000\">quoted</font>\n"
                                    "<FONT COLOR = '#F00'>short</font> <font color='#00ff00'>green</font>\n\n"
                                    "7\n00:00:0a,000 --> 00:00:12,000\nletters\n\n"
                                    "8\n100:00:00,000 --> 100:00:01,000\nhour 100\n\n"
                                    "6\n00:00:11,000 --> 00:00:12,000\n<x> a < b & c > d <u\nlast",
                                    count, &skipped));
  EXPECT_EQ(count, 3);
  // Eight blocks go in and three clips come out, yet the skipped count is 3 and not 5: some
  // dropped blocks are not counted.
  EXPECT_EQ(skipped, 3);
  const std::vector<Cue> cues = Cues(track);
  ASSERT_EQ(cues.size(), 3u);
  // The last read comes first.
  EXPECT_EQ(cues[2].start, 1000);
  // The duration is the end less the start: 2500 - 1000.
  EXPECT_EQ(cues[2].duration, 1500);
  // Each text line ends in CR LF and one more CR LF closes the cue, whatever line ends the source
  // had. The last cue, which has no empty line after it, gets the same ending.
  EXPECT_EQ(cues[2].text, "Hello world\r\n\r\n");
  EXPECT_EQ(cues[1].start, 9000);
  EXPECT_EQ(cues[1].duration, 1250);
  // The double-quoted font tag stays in the text while its closing tag goes. The single-quoted
  // forms are taken out, also in capitals and with blanks around the equals sign.
  EXPECT_EQ(cues[1].text, "<font color=\"#FF0000\">quoted\r\nshort green\r\n\r\n");
  EXPECT_EQ(cues[0].start, 11000);
  // Angle brackets that do not form a known tag are ordinary text and must come through unchanged.
  EXPECT_EQ(cues[0].text, "<x> a < b & c > d <u\r\nlast\r\n\r\n");

  auto at = track.clips.begin();
  const QMSubtitleClip& last = *at++;
  const QMSubtitleClip& colours = *at++;
  const QMSubtitleClip& first = *at;
  // Weight and italics belong to the whole clip, so a tag around a single word is enough: "Hello"
  // alone was italic and "world" alone bold, and the clip is both.
  EXPECT_EQ(first.settings.weight, 700);
  EXPECT_TRUE(first.settings.italic);
  EXPECT_FALSE(first.settings.underline);
  EXPECT_EQ(first.settings.heightPercent, 14);
  EXPECT_EQ(first.settings.verticalAlign, 2);
  EXPECT_EQ(first.settings.horizontalAlign, 1);
  EXPECT_TRUE(first.settings.border);
  EXPECT_EQ(QMColor2Int(first.settings.borderColor), 0);
  EXPECT_TRUE(first.IsChanged());
  // Of the colours in this cue the last one read, green, holds for the whole clip. The value is
  // laid out as 0xRRGGBB.
  EXPECT_EQ(QMColor2Int(colours.settings.textColor), 0x00FF00);
  EXPECT_EQ(colours.settings.weight, 400);
  // This cue has no font tag and was read after the coloured one. Comparing it with a fresh clip
  // shows that a colour does not carry over from one cue to the next.
  EXPECT_EQ(QMColor2Int(last.settings.textColor), QMColor2Int(QMSubtitleClip().settings.textColor));
  EXPECT_NE(first.handle, colours.handle);
  EXPECT_NE(last.handle, colours.handle);
}

// A load that yields no clip has to return false, set the count to 0 and leave the existing clips
// alone, for both formats.
TEST(SubtitleFiles, ReadsThatFailLeaveTheTrackAsItWas) {
  qmtest::TempDir dir;
  QMSubtitleTrack track;
  auto* kept = new QMSubtitleClip;
  kept->SetText("kept");
  track.clips.AddTop(kept);
  ASSERT_TRUE(qmtest::WriteFile(dir.file("empty.srt"), ""));
  ASSERT_TRUE(qmtest::WriteFile(dir.file("words.srt"), "This is a letter, not subtitles.\nThank you.\n"));
  // Its one cue ends before it starts, so nothing usable is left and the whole load counts as
  // failed.
  ASSERT_TRUE(qmtest::WriteFile(dir.file("backwards.srt"), "1\n00:00:02,000 --> 00:00:01,000\nno\n"));
  ASSERT_TRUE(qmtest::WriteFile(dir.file("words.ass"), "[Script Info]\nTitle: nothing\n"));
  // The first event is good, but the load fails at the line after it. The clip already read must
  // not stay behind in the track.
  ASSERT_TRUE(qmtest::WriteFile(dir.file("bang.ssa"),
                                "[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,early\n!stop\n"));
  ASSERT_EQ(mkdir(dir.file("folder.srt").c_str(), 0755), 0);
  // Too large for 32 bits: read as empty, nothing of it held in memory.
  ASSERT_TRUE(qmtest::WriteFile(dir.file("huge.srt"), ""));
  // Extends the empty file to 4 GiB without writing any data. The size is 2^32, whose low 32 bits
  // are all zero, so a size cut to 32 bits would look like 0.
  ASSERT_EQ(truncate(dir.file("huge.srt").c_str(), 0x100000000ll), 0);
  int count = -1;
  for (const char* name : {"empty.srt", "words.srt", "backwards.srt", "missing.srt", "folder.srt", "huge.srt"}) {
    EXPECT_FALSE(LoadSRT(track, dir.file(name), count)) << name;
    // The count begins at -1, so the first name already shows that the loader sets it on failure
    // too.
    EXPECT_EQ(count, 0) << name;
  }
  for (const char* name : {"empty.srt", "words.ass", "bang.ssa", "missing.ssa", "folder.srt"}) {
    EXPECT_FALSE(LoadSSA(track, dir.file(name), 576, count)) << name;
    EXPECT_EQ(count, 0) << name;
  }
  ASSERT_EQ(track.clips.GetCount(), 1u);
  // Compares the pointer, not the text: the clip must be the same object, not a copy put back
  // after a failed read.
  EXPECT_EQ(track.clips.GetFirst(), kept);
}

// An SRT that ffmpeg writes from an ASS script reads with the times ffprobe finds in it.
// A line far longer than any subtitle's (one cue of a 100 KB line, a file that lost its
// line breaks) is cut to kQMSubtitleLongestLine bytes between characters, and the cut is
// told; the cues after it read as usual.
TEST(SubtitleFiles, AnOverLongLineIsCutAndTold) {
  std::string line;
  while (line.size() < 100000) line += "ab\xC3\xA9";  // a two-byte character every fourth byte
  // The long line is followed by a second line in the same cue and by another cue, to show that
  // reading picks up again at the next line break.
  const std::string srt = "1\r\n00:00:01,000 --> 00:00:02,000\r\n" + line + "\r\nsecond line\r\n\r\n"
                          "2\r\n00:00:03,000 --> 00:00:04,000\r\nafter\r\n\r\n";
  const std::string ssa = "[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,," + line +
                          "\nDialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,after\n";
  // The same long line goes through both loaders, since each has to apply the limit to its own
  // kind of line.
  for (const bool isSRT : {true, false}) {
    SCOPED_TRACE(isSRT ? "SRT" : "SSA");
    QMSubtitleTrack track;
    int count = 0, skipped = 0, cut = -1;
    ASSERT_TRUE(isSRT ? track.LoadFromSRTText(srt.c_str(), count, &skipped, &cut)
                      : track.LoadFromSSAText(ssa.c_str(), 576, count, &skipped, &cut));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(cut, 1);
    std::vector<std::string> texts;
    for (const QMSubtitleClip& clip : track.clips) texts.emplace_back(clip.settings.text.GetString());
    ASSERT_EQ(texts.size(), 2u);
    // The last cue read is at the head, so the cut one is at index 1.
    EXPECT_EQ(texts[0].rfind("after", 0), 0u);
    const std::string& first = texts[1];
    // SRT text has a CR after its first line. The SSA text has none, so the search finds nothing
    // and the whole text is taken.
    const std::string kept = first.substr(0, first.find('\r'));
    EXPECT_LE(kept.size(), kQMSubtitleLongestLine);
    // In the SSA script 50 bytes of fields stand before the text, which leaves at most 4046 of the
    // 4096, still above the bound of 4032. For SRT the slack is a single four-byte group of the
    // pattern.
    EXPECT_GT(kept.size(), kQMSubtitleLongestLine - (isSRT ? 4 : 64));  // an SSA line holds its fields too
    EXPECT_EQ(kept, line.substr(0, kept.size()));
    // If the cut had split a two-byte character, the valid prefix would be shorter than the text.
    EXPECT_EQ(LUTF8ValidPrefixLength(kept.c_str()), kept.size()) << "cut between characters";
    if (isSRT) EXPECT_NE(first.find("second line"), std::string::npos);
  }
  EXPECT_EQ(QMSubtitleCutLinesNote(1),
            "1 line of the subtitle file was longer than 4096 bytes and was cut to that length.");
  EXPECT_EQ(QMSubtitleCutLinesNote(0), "");
}

// Python writes an ASS script, ffmpeg turns it into SRT, and both ffprobe and the track read the
// result. Agreement shows that the loader copes with a file made by another program.
TEST(SubtitleFiles, SRTFromFFmpegReadsWithItsPacketTimes) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::TempDir dir;
  // The script passes through two levels of escapes: four backslashes and an N here are two in
  // Python and one in the file, where \N is the ASS line break.
  qmtest::PythonLines(
      "open('" + dir.file("cues.ass") + "', 'w', encoding='utf-8', newline='\\r\\n').write(\n"
      "'[Script Info]\\nScriptType: v4.00+\\nPlayResX: 384\\nPlayResY: 288\\n\\n[V4+ Styles]\\n'\n"
      "'Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
      "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
      "MarginR, MarginV, Encoding\\n'\n"
      "'Style: Default,Arial,16,&Hffffff,&Hffffff,&H0,&H0,0,0,0,0,100,100,0,0,1,1,0,2,10,10,10,0\\n\\n'\n"
      "'[Events]\\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\\n'\n"
      "'Dialogue: 0,0:00:01.00,0:00:02.50,Default,,0,0,0,,First cue\\n'\n"
      "'Dialogue: 0,0:00:03.25,0:00:04.00,Default,,0,0,0,,Second\\\\Nline\\n'\n"
      "'Dialogue: 0,0:01:05.10,0:01:07.00,Default,,0,0,0,,{\\\\i1}Third{\\\\i0} \\u00e9\\n')\n",
      "");
  qmtest::ToolResult made =
      qmtest::RunTool({"ffmpeg", "-v", "error", "-y", "-i", dir.file("cues.ass"), dir.file("cues.srt")});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const std::vector<std::string> probed = ProbedPackets(dir.file("cues.srt"));
  QMSubtitleTrack track;
  int count = 0;
  ASSERT_TRUE(LoadSRT(track, dir.file("cues.srt"), count));
  EXPECT_EQ(count, 3);
  std::vector<std::string> read;
  std::vector<Cue> cues = Cues(track);
  // Walks backwards to get file order, which is the order of the probed packets.
  for (auto cue = cues.rbegin(); cue != cues.rend(); ++cue) {
    read.push_back(std::to_string(cue->start) + " " + std::to_string(cue->duration));
  }
  EXPECT_EQ(read, probed);
  // Fixed values as well, taken from the script above: 1:05.10 to 1:07.00 is 65100 for 1900.
  // Without them an error shared by both sides would pass.
  EXPECT_EQ(read, (std::vector<std::string>{"1000 1500", "3250 750", "65100 1900"}));
  EXPECT_EQ(cues[1].text, "Second\r\nline\r\n\r\n");
  EXPECT_EQ(cues[0].text, "Third \xC3\xA9\r\n\r\n");
  EXPECT_TRUE(track.clips.GetFirst()->settings.italic);
}

// Clips go in against time order, so the file comes out right only if the writer sorts by start
// time. The output is then checked as bytes, by two outside parsers and by reading it back.
TEST(SubtitleFiles, SRTWriteInTimeOrderAsFFprobeAndPythonReadIt) {
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  qmtest::TempDir dir;
  QMSubtitleTrack track;
  // In SRT an empty line ends the cue, so the writer has to stop at one inside a text. Anything
  // after it would be taken for the start of another cue.
  const Cue cues[] = {{1500, 2500, "Hi"}, {5000, 1000, "Two\nlines"}, {7200, 300, "First\r\n\r\nnot written"}};
  for (const Cue& cue : cues) {  // each at the head: reverse time order
    auto* clip = new QMSubtitleClip;
    clip->startOffset = cue.start;
    clip->SetDuration(cue.duration);
    clip->SetText(cue.text.c_str());
    track.clips.AddTop(clip);
  }
  // The last clip added at the top is now first, so these settings go to the cue at 7200; the
  // second clip, made bold below, is the one at 5000.
  track.clips.GetFirst()->settings.textColor = LGuiColorRef(255, 0, 0);
  track.clips.GetFirst()->settings.italic = true;
  track.clips.GetFirst()->settings.underline = true;
  auto* bold = &*++track.clips.begin();
  bold->settings.weight = 700;
  const std::string path = dir.file("out.srt");
  ASSERT_TRUE(track.SaveToSRTFile(path.c_str()));
  const std::string text = qmtest::ReadFile(path);
  EXPECT_EQ(text.rfind("001\r\n00:00:01,500 --> 00:00:04,000\r\n<font color='#FFFFFF'>Hi</font>\r\n\r\n002\r\n", 0),
            0u)
      << text;
  // Tags are closed and opened again on each line, so no tag spans a line break. The bare \n of
  // the source text becomes CR LF.
  EXPECT_NE(text.find("<b><font color='#FFFFFF'>Two</font></b>\r\n<b><font color='#FFFFFF'>lines</font></b>\r\n\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("003\r\n00:00:07,200 --> 00:00:07,500\r\n<i><u><font color='#FF0000'>First</font></u></i>"
                      "\r\n\r\n"),
            std::string::npos);
  EXPECT_EQ(text.find("not written"), std::string::npos);
  EXPECT_EQ(text.find("\n\n"), std::string::npos);
  // Equal numbers of both characters, together with the check above, guard against a bare \n
  // slipping in from a clip's text.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));

  const std::vector<std::string> expected{"1500 2500", "5000 1000", "7200 300"};
  EXPECT_EQ(ProbedPackets(path), expected);
  // Splits at empty lines like a simple player would, so a stray empty line within a cue would
  // break the pattern match on the next block.
  EXPECT_EQ(qmtest::PythonLines("import re, sys\n"
                                "blocks = sys.stdin.buffer.read().decode().replace('\\r\\n', '\\n').strip().split('\\n\\n')\n"
                                "ms = lambda h, m, s, f: ((int(h) * 60 + int(m)) * 60 + int(s)) * 1000 + int(f)\n"
                                "for b in blocks:\n"
                                "  n, times = b.split('\\n')[:2]\n"
                                "  t = re.match(r'(\\d+):(\\d+):(\\d+),(\\d+) --> (\\d+):(\\d+):(\\d+),(\\d+)$', times).groups()\n"
                                "  print(ms(*t[:4]), ms(*t[4:]) - ms(*t[:4]))\n",
                                text),
            expected);

  // What we wrote reads back.
  QMSubtitleTrack back;
  int count = 0;
  ASSERT_TRUE(LoadSRT(back, path, count));
  const std::vector<Cue> read = Cues(back);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].text, "First\r\n\r\n");
  EXPECT_EQ(read[1].text, "Two\r\nlines\r\n\r\n");
  EXPECT_EQ(QMColor2Int(back.clips.GetFirst()->settings.textColor), 0xFF0000);
}

// Covers the older V4 styles: which lines are dropped, how the fields map to clip settings, and
// where the script height comes from when PlayResY is absent.
TEST(SubtitleFiles, SSAStylesEventsAndScriptHeights) {
  QMSubtitleTrack track;
  int count = 0, skipped = 0;
  ASSERT_TRUE(track.LoadFromSSAText(
      "[Script Info]\n; comment\nPlayResY: 480\n\n[V4 Styles]\n"
      "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, TertiaryColour, BackColour, Bold, Italic, "
      "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, AlphaLevel, Encoding\n"
      "Style: Default,Tahoma,20,&H0000FF,0,255,65280,1,1,3,0,0,6,7,8,9,0,2\n"
      "Style: *Second,Verdana,x20,&H0000FF,0,255,65280,1,1,3,0,0,6,7,8,9,0,2\n"
      "Style: Short,Verdana,20,&H0000FF,0,255\n"
      "[Events]\n"
      "Dialogue: Marked=0,0:00:01.00,0:00:02.50,*Default,,0010,0010,0020,,Line one\\NLine two\\R{\\b1}\n"
      "Dialogue: Marked=0,0:00:03.00,0:00:04.00,Nobody,,0,0,0,,unknown style\n"
      "Dialogue: Marked=0,0:00:05,00,0:00:06.00,Default,,0,0,0,,commas in times\n"
      "Dialogue: Marked=0,0:00:08.00,0:00:07.00,Default,,0,0,0,,backwards\n"
      "Dialogue: Marked=0,0:00:09.00,0:00:10.00,Default,,0,0,0,\n",
      576, count, &skipped));
  EXPECT_EQ(count, 2);
  // Three of the five events make no clip, but two are counted as skipped.
  EXPECT_EQ(skipped, 2);
  const std::vector<Cue> cues = Cues(track);
  ASSERT_EQ(cues.size(), 2u);
  EXPECT_EQ(cues[1].start, 1000);
  EXPECT_EQ(cues[1].duration, 1500);
  // \N becomes a line feed and \R a carriage return, while the override block in braces stays in
  // the text as it is.
  EXPECT_EQ(cues[1].text, "Line one\nLine two\r{\\b1}");
  const QMSubtitleClip& styled = *++track.clips.begin();
  const LTextTitleEffectSettings& s = styled.settings;
  EXPECT_EQ(s.heightPercent, 3);  // t = 20 / 480 x 576 = 24, 24 x 72 / 576
  EXPECT_EQ(s.face, "Tahoma");
  // SSA colours hold blue, green, red from the high byte down, so &H0000FF is red. Hexadecimal and
  // plain decimal are both read: 65280 is 0x00FF00, green either way.
  EXPECT_EQ(QMColor2Int(s.textColor), 0xFF0000);
  EXPECT_EQ(QMColor2Int(s.borderColor), 0xFF0000);  // 255 holds red in its low byte
  EXPECT_EQ(QMColor2Int(s.backColor), 0x00FF00);
  EXPECT_EQ(s.weight, 700);
  EXPECT_TRUE(s.italic);
  // Border style 3 turns on the background box, and the outline width of 0 leaves the border off.
  // The two settings are independent, as the ASS test below shows with both on.
  EXPECT_TRUE(s.background);
  EXPECT_FALSE(s.border);
  EXPECT_EQ(s.verticalAlign, 0);  // 6: top, centre
  EXPECT_EQ(s.horizontalAlign, 1);
  EXPECT_EQ(s.charSet, 2);
  // The margins come from the event's own fields, 0010 and 0020, not from the 7, 8 and 9 of its
  // style.
  EXPECT_EQ(styled.horizontalMargin, 10);
  EXPECT_EQ(styled.verticalMargin, 20);
  // Long fields are cut at 259 bytes between characters.
  std::string face;
  for (int i = 0; i < 200; ++i) face += "\xC3\xA9";
  QMSubtitleTrack cut;
  const std::string script = "[V4 Styles]\nStyle: S," + face + ",20,0,0,0,0,0,0,1,1,0,2,0,0,0,0,0\n"
                             "Dialogue: 0,0:00:01.00,0:00:02.00,S,,0,0,0,,x\n";
  ASSERT_TRUE(cut.LoadFromSSAText(script.c_str(), 576, count));
  // 129 characters of two bytes make 258; byte 259 would be half of the next one and is left out.
  EXPECT_EQ(std::string(Only(cut).settings.face), face.substr(0, 258));

  // The event that names an unknown style is kept and gets fallback settings instead of being
  // dropped.
  const LTextTitleEffectSettings& fallback = track.clips.GetFirst()->settings;
  EXPECT_EQ(fallback.heightPercent, 5);
  EXPECT_EQ(fallback.face, "Arial");

  // The height from the width is three quarters of it, 1280 included.
  const struct {
    const char* info;
    int size;
  } heights[] = {{"PlayResX: 1280\n", 3}, {"PlayResX: 640\n", 6}, {"PlayResX: 99\n", 3}, {"", 3}};
  // A width of 1280 gives a script height of 960, so size 40 stays 40 and 40 x 72 / 960 is 3. A
  // width of 640 gives 480, the size doubles to 80, and the result is 6. A width of 99 gives the
  // same result as no size at all.
  for (const auto& h : heights) {
    QMSubtitleTrack sized;
    const std::string script = std::string("[Script Info]\n") + h.info +
                               "[V4 Styles]\nStyle: Default,Arial,40,0,0,0,0,0,0,1,1,0,2,0,0,0,0,0\n"
                               "[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,x\n";
    ASSERT_TRUE(sized.LoadFromSSAText(script.c_str(), 960, count)) << h.info;
    EXPECT_EQ(Only(sized).settings.heightPercent, h.size) << h.info;
  }
}

// ASS styles are read by their own columns, as ffmpeg and Aegisub write them.
TEST(SubtitleFiles, ASSStylesByTheirFormatLine) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::TempDir dir;
  ASSERT_TRUE(qmtest::WriteFile(dir.file("in.srt"), "1\n00:00:01,000 --> 00:00:02,000\nHello\n\n"));
  qmtest::ToolResult made =
      qmtest::RunTool({"ffmpeg", "-v", "error", "-y", "-i", dir.file("in.srt"), dir.file("out.ass")});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  QMSubtitleTrack track;
  int count = 0;
  ASSERT_TRUE(LoadSSA(track, dir.file("out.ass"), 576, count));
  const LTextTitleEffectSettings& s = Only(track).settings;
  EXPECT_EQ(track.clips.GetFirst()->startOffset, 1000);
  // Unlike an SRT cue, an event's text gets no line ends added.
  EXPECT_STREQ(track.clips.GetFirst()->settings.text.GetString(), "Hello");
  EXPECT_EQ(s.heightPercent, 4);  // 16 on 288 lines: 32 on 576, x 72 / 576
  EXPECT_EQ(s.face, "Arial");
  EXPECT_EQ(QMColor2Int(s.textColor), 0xFFFFFF);
  EXPECT_EQ(s.verticalAlign, 2);
  EXPECT_EQ(s.horizontalAlign, 1);
  EXPECT_TRUE(s.border);
  EXPECT_FALSE(s.background);

  // Columns in an order of their own, the alignment as on a keypad.
  QMSubtitleTrack own;
  ASSERT_TRUE(own.LoadFromSSAText(
      "\xEF\xBB\xBF[Script Info]\r\nPlayResY: 720\r\n[V4+ Styles]\r\n"
      "Format: Name, Alignment, Fontsize, Fontname, PrimaryColour, Bold, Underline, StrikeOut, BorderStyle, "
      "Outline\r\n"
      "Style: Top right,9,60,DejaVu Sans,&H00FF8000,-1,1,1,3,2.5\r\n"
      "[Events]\r\nDialogue: 0,0:00:01.00,0:00:02.00,Top right,,0,0,0,,x\r\n",
      720, count));
  const LTextTitleEffectSettings& t = Only(own).settings;
  // On a keypad 9 is top right. V4 styles number the positions differently, so the same digit must
  // be read according to the kind of style section.
  EXPECT_EQ(t.verticalAlign, 0);
  EXPECT_EQ(t.horizontalAlign, 2);
  EXPECT_EQ(t.heightPercent, 6);
  EXPECT_EQ(t.face, "DejaVu Sans");
  // Blue FF, green 80 and red 00 in the file turn round to 0x0080FF.
  EXPECT_EQ(QMColor2Int(t.textColor), 0x0080FF);
  EXPECT_EQ(t.weight, 700);
  EXPECT_TRUE(t.underline);
  EXPECT_TRUE(t.strikeOut);
  EXPECT_TRUE(t.background);
  EXPECT_TRUE(t.border);
}

// Writes three clips, two of them alike but for text and times, and checks header, styles and
// events line by line before ffprobe and the track's own loader read the file.
TEST(SubtitleFiles, SSAWriteAsFFprobeReadsIt) {
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  qmtest::TempDir dir;
  QMSubtitleTrack track;
  const Cue cues[] = {{1000, 1500, "Line one\nLine two"}, {4000, 1000, "Red"}, {2500, 700, "Also red"}};
  for (const Cue& cue : cues) {
    auto* clip = new QMSubtitleClip;
    clip->startOffset = cue.start;
    clip->SetDuration(cue.duration);
    clip->SetText(cue.text.c_str());
    clip->horizontalMargin = 3;
    clip->verticalMargin = 4;
    if (cue.text != cues[0].text) clip->settings.textColor = LGuiColorRef(255, 0, 0);
    track.clips.AddBottom(clip);
  }
  const std::string path = dir.file("out.ssa");
  ASSERT_TRUE(track.SaveToSSAFile(path.c_str(), 720, 576, "My film", "Me"));
  const std::string text = qmtest::ReadFile(path);
  const std::vector<std::string> lines = Lines(text);
  ASSERT_GE(lines.size(), 18u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 13),
            (std::vector<std::string>{"[Script Info]", "; This script was generated by Qumara Video Editor",
                                      "; To download Qumara, go to https://qumara.orvanelabs.com", "",
                                      "Title: My film", "Original Script: Me", "ScriptType: v4.00",
                                      "Collisions: Normal", "PlayResY: 576", "PlayResX: 720", "PlayDepth: 0",
                                      "Timer: 100.0000", ""}));
  EXPECT_EQ(lines[13], "[V4 Styles]");
  // A clip makes a style of its own unless it differs from the one before in its text only.
  EXPECT_EQ(lines[15], "Style: Style2,Arial,144,255,0,0,0,0,0,-1,1,0,10,5,5,5,0,0");
  // Styles are listed newest first, with Default last. The size is the height percentage scaled
  // back to the frame: 18 x 576 / 72 = 144, which reads back as 18 below.
  EXPECT_EQ(lines[16], "Style: Style1,Arial,144,16777215,0,0,0,0,0,-1,1,0,10,5,5,5,0,0");
  EXPECT_EQ(lines[17], "Style: Default,Arial,40,16777215,0,0,0,0,0,-1,0,0,2,5,5,5,0,0");
  // Events keep list order, unlike the SRT writer's: 4.00 comes before 2.50. The horizontal margin
  // fills both the left and the right field.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 18, lines.end()),
            (std::vector<std::string>{
                "", "[Events]", "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text",
                "Dialogue: Marked=0,0:00:01.00,0:00:02.50,Style1,,0003,0003,0004,!Effect,Line one\\NLine two",
                "Dialogue: Marked=0,0:00:04.00,0:00:05.00,Style2,,0003,0003,0004,!Effect,Red",
                "Dialogue: Marked=0,0:00:02.50,0:00:03.20,Style2,,0003,0003,0004,!Effect,Also red"}));
  EXPECT_EQ(text.find("\xEF\xBB\xBF"), std::string::npos);

  std::vector<std::string> probed = ProbedPackets(path, "ass");
  // Makes the comparison independent of packet order. Sorting as text works because the start
  // times all have four digits.
  std::sort(probed.begin(), probed.end());
  EXPECT_EQ(probed, (std::vector<std::string>{"1000 1500", "2500 700", "4000 1000"}));

  // Our own reader brings the events back, red as red.
  QMSubtitleTrack back;
  int count = 0;
  ASSERT_TRUE(LoadSSA(back, path, 576, count));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(QMColor2Int(back.clips.GetFirst()->settings.textColor), 0xFF0000);
  EXPECT_EQ(back.clips.GetFirst()->settings.heightPercent, 18);
  EXPECT_EQ(Cues(back).back().text, "Line one\nLine two");
}

// A save that cannot finish keeps the old file byte for byte.
TEST(SubtitleFiles, AFailedWriteKeepsTheOldFile) {
  qmtest::TempDir dir;
  const std::string folder = dir.file("locked");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string srt = folder + "/old.srt", ssa = folder + "/old.ssa";
  const std::string old = "1\r\n00:00:00,000 --> 00:00:01,000\r\nold\r\n\r\n";
  ASSERT_TRUE(qmtest::WriteFile(srt, old));
  ASSERT_TRUE(qmtest::WriteFile(ssa, old));
  ASSERT_TRUE(qmtest::WriteFile(dir.file("copy"), old));
  // Without write permission on the folder no new file can be created in it and none can be
  // renamed over an old one.
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  // The child may run as another user, who needs to pass through these parent directories.
  // Otherwise the saves would fail for lack of access to the path and prove nothing about the
  // folder.
  chmod(qmtest::TestRoot().c_str(), 0711);
  chmod(dir.path().c_str(), 0755);
  QMSubtitleTrack track;
  auto* clip = new QMSubtitleClip;
  clip->SetDuration(1000);
  clip->SetText("new");
  track.clips.AddTop(clip);
  // The superuser writes anywhere: the save runs as an ordinary user.
  pid_t child = fork();
  if (child == 0) {
    // The group has to go first: once the user is no longer root, changing it would be refused.
    // Exit code 3 tells this failure from a save that went through.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    const bool srtSaved = track.SaveToSRTFile(srt.c_str());
    const bool ssaSaved = track.SaveToSSAFile(ssa.c_str(), 720, 576, "", "");
    // _exit leaves at once, so the child neither runs destructors on the shared temporary
    // directory nor goes on with the remaining tests. 0 means that both saves reported failure.
    _exit(srtSaved || ssaSaved ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit code, so a crash in a save is caught here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  chmod(folder.c_str(), 0755);
  for (const std::string& path : {srt, ssa}) {
    EXPECT_EQ(qmtest::RunTool({"cmp", path, dir.file("copy")}).exitCode, 0) << path;
  }
  // -A also lists hidden names, so a temporary file left behind by a failed save would show up.
  EXPECT_EQ(qmtest::RunTool({"ls", "-A", folder}).out, "old.srt\nold.ssa\n");
  // And into a folder that does not exist.
  EXPECT_FALSE(track.SaveToSRTFile(dir.file("no/such.srt").c_str()));
}

}  // namespace
