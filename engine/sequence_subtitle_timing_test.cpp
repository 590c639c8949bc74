// Subtitles through the sequence graph over a testsrc2 clip at 1280 x 720, 25 fps: each
// subtitle shows from the first frame at or after its offset to the last frame before its
// end, as Python reads them from the saved project; with subtitles hidden the frames are
// the clip's own (ffmpeg's framemd5 of both).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_source_services.h"
#include "llib/media/media_test_support.h"
#include "llib/media/video_file.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_open_source_flags.h"
#include "project/clip_video.h"
#include "project/project_file_write.h"
#include "project/project_test_support.h"
#include "project/sequence_open_source_flags.h"
// Last: it brings Qt, whose keywords are macros.
#include "llib/gui/font_test_support.h"

namespace {

// Each band is 240 rows, a third of the picture, and holds one of the three subtitles.
constexpr int kW = 1280, kH = 720, kBand = kH / 3;

class FileOpeningServices : public QMEngineSourceServices {
public:
  // Opens the file straight from its path, using no other field of the params.
  LVideoSource OpenVideoSource(const QMVideoFileManagerOpenSourceParams& params) override {
    LProcessInterfaceVoid process;
    return LVideoFile::OpenSource(process, params.filePath.GetString());
  }
};

struct Frame {
  int position;
  std::string bytes;
};

// Reads from the start and copies each picture's bytes, as the same frame object is filled again
// by the next read. A source that can't be opened or rewound gives an empty list, which the
// callers' size checks catch. The limit of 200 ends the loop if a source never does.
std::vector<Frame> Frames(LVideoSource source) {
  std::vector<Frame> frames;
  EXPECT_FALSE(source.Error());
  if (source.Error() || !source.Seek(0)) return frames;
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  // The closing frames a sequence gives at its last millisecond and past it are left out.
  while (frames.size() < 200 && source.ReadFrame(process, frame, kLWaitForever) && frame.position < 3999) {
    std::string bytes;
    // Row by row, taking 5120 bytes of each, so any padding between rows stays out of the
    // comparisons and the raw file.
    for (int y = 0; y < kH; ++y)
      bytes.append(reinterpret_cast<const char*>(frame.image.GetPictureRow(y)), size_t(kW) * 4);
    frames.push_back({frame.position, std::move(bytes)});
  }
  return frames;
}

// ffmpeg's picture hashes of raw BGRA frames.
std::vector<std::string> FrameMd5(const std::vector<Frame>& frames, const std::string& path) {
  // All pictures go into one string: at 3686400 bytes each, 100 frames take about 369 MB.
  std::string all;
  for (const Frame& f : frames) all += f.bytes;
  EXPECT_TRUE(qmtest::WriteFile(path, all));
  const qmtest::ToolResult r = qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-f", "rawvideo", "-pix_fmt", "bgra",
                                                "-s", "1280x720", "-r", "25", "-i", path, "-f", "framemd5", "-"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> hashes;
  std::istringstream lines(r.out);
  // Lines starting with # are headers. In the others the hash is the last field, and the 2 steps
  // over the comma and the space before it.
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] != '#') hashes.push_back(line.substr(line.rfind(',') + 2));
  return hashes;
}

// Compares the whole band, so a single changed byte counts as a difference. Band 1 covers rows 240
// to 479.
bool BandDiffers(const std::string& a, const std::string& b, int band) {
  const size_t row = size_t(kW) * 4;
  return std::memcmp(a.data() + band * kBand * row, b.data() + band * kBand * row, kBand * row) != 0;
}

TEST(SequenceSubtitleTiming, SubtitlesShowForTheSpansOfTheSavedProject) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  ASSERT_TRUE(qmtest::RequireTool("python3"));
  ASSERT_TRUE(fonttest::PinFonts());
  qmtest::TempDir dir;
  const std::string media = dir.file("pattern.mp4");
  ASSERT_TRUE(mediatest::MakeMedia(media, mediatest::Join({mediatest::Pattern("1280x720", "25", 4),
                                                           {"-c:v", "mpeg4", "-q:v", "3"}})));
  QMProject project(true);
  QMSequence& sequence = *project.GetSequence();
  QMClipVideo& video = qmtest::AddMedia<QMClipVideo>(project, 4000);
  video.SetFilePath(media.c_str());
  QMTrackClip& placed = qmtest::Place(sequence, video, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0, 0, 4000);

  // Top, middle and bottom thirds; they overlap in time, and their edges fall between frames.
  const struct {
    int start, end, verticalAlign;
    const char* text;
    bool boxed;
  } subtitles[] = {
      {410, 1810, 0, "First subtitle\nwith two lines", false},
      {1000, 2600, 1, "Second, boxed", true},
      {2200, 3440, 2, "Third\nof two lines", false},
  };
  // The vertical alignments 0, 1 and 2 match the band numbers, and the starts rise in the same
  // order; the loop over the bands relies on both.
  for (const auto& s : subtitles) qmtest::AddSubtitle(sequence, s.start, s.end, s.verticalAlign, s.text, s.boxed);
  LStringLongTemplate<char> text;
  project.SaveToString(text, false, false);
  const std::string saved = dir.file("Subtitled.qmj");
  QMProjectFileWrite write(saved.c_str(), text);
  LProcessInterfaceVoid saving;
  ASSERT_EQ(Process(saving, write), kLProcessCompleted);
  // The script finds the subtitleclips line, takes the count after the equals sign and decodes
  // that many following lines as query strings. It prints offset and duration sorted by offset, so
  // spans[0] belongs to the top band. The expected times thus come from the file itself, not from
  // the array above.
  const std::vector<std::string> spans = qmtest::PythonLines(
      "import sys, urllib.parse as u\n"
      "lines = open(sys.stdin.readline().strip(), encoding='utf-8').read().split('\\n')\n"
      "i = next(k for k, l in enumerate(lines) if l.startswith('subtitleclips='))\n"
      "n = int(lines[i].split('=')[1])\n"
      "rows = sorted((int(f['offset']), int(f['duration'])) for f in (dict(u.parse_qsl(l)) for l in lines[i + 1:i + 1 + n]))\n"
      "for o, d in rows: print(o, d)\n",
      saved + "\n");
  ASSERT_EQ(spans.size(), 3u);

  FileOpeningServices services;
  QMSequenceOpenSourceFlags flags;
  flags.region = false;
  flags.startCaching = false;
  const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, kW, kH), 25.0);
  const std::vector<Frame> shown = Frames(services.OpenSequenceVideoSource(sequence, project, format, flags));
  // Changed only after the shown frames have all been read; the same sequence is then opened again
  // for the plain pictures.
  sequence.subtitlesShown = false;
  const std::vector<Frame> hidden = Frames(services.OpenSequenceVideoSource(sequence, project, format, flags));
  ASSERT_EQ(hidden.size(), 100u);
  // At 25 fps a frame lasts 40 ms, so the last one stands at 3960.
  for (size_t i = 0; i < hidden.size(); ++i) ASSERT_EQ(hidden[i].position, int(i) * 40);

  // Shown, each subtitle's start and end bring a frame of their own, over the clip's frame
  // at or before it.
  std::vector<int> positions;
  for (const Frame& f : shown) positions.push_back(f.position);
  for (int band = 0; band < 3; ++band) {
    SCOPED_TRACE("subtitle " + std::to_string(band));
    int offset = 0, duration = 0;
    ASSERT_EQ(sscanf(spans[band].c_str(), "%d %d", &offset, &duration), 2) << spans[band];
    // The first subtitle starts at 410, between the clip's frames at 400 and 440, so the position
    // 410 can only come from the subtitle.
    EXPECT_NE(std::find(positions.begin(), positions.end(), offset), positions.end());
    EXPECT_NE(std::find(positions.begin(), positions.end(), offset + duration), positions.end());
    for (const Frame& f : shown) {
      // Position 410 gives index 10, the clip's frame at 400. The cap keeps the index inside the
      // 100 hidden frames.
      const Frame& under = hidden[std::min(f.position / 40, 99)];
      // The equality tests both ways: the band must differ within the span and match the clip
      // outside it. The end is exclusive, so at 1810 the first subtitle is already gone.
      EXPECT_EQ(BandDiffers(f.bytes, under.bytes, band), offset <= f.position && f.position < offset + duration)
          << f.position;
    }
  }

  QMClipOpenSourceFlags clipFlags;
  // Opened from the placed clip directly, without the sequence, as the reference for the hidden
  // frames.
  const std::vector<Frame> alone = Frames(placed.OpenSource(project, format, services, &clipFlags));
  ASSERT_EQ(alone.size(), 100u);
  const std::vector<std::string> hiddenHashes = FrameMd5(hidden, dir.file("hidden.bgra"));
  // Makes sure there are hashes to compare, since two empty lists would be equal as well.
  ASSERT_EQ(hiddenHashes.size(), 100u);
  EXPECT_EQ(hiddenHashes, FrameMd5(alone, dir.file("alone.bgra")));
}

}  // namespace
