/*
 * Writes files through LWaveFile's sinks and examines them with outside tools: Walk lists the
 * chunks through Python, ffprobe and sox report the format, and ffmpeg decodes the samples. Sinks
 * stand in inner braces because the true sizes reach the header only when the last handle goes; a
 * file examined inside the braces still shows the placeholders. Test signals come from Ramp in the
 * engine's scale, where a 16-bit step is 16, and are chosen so that sizes can be worked out by
 * hand from the frame count.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <sstream>

#include "llib/media/g711.h"
#include "llib/media/wave_file.h"
#include "llib/media/wave_test_support.h"

namespace {

using namespace wavetest;

// The RIFF structure as Python's struct reads it: "key value" lines of the file size, the
// RIFF size, the format fields, every chunk's id and size in order, and "fact".
const char* kRiffWalk = R"(
import struct, sys
path = sys.stdin.read().strip()
b = open(path, 'rb').read()
print('file', len(b))
print('riff', struct.unpack('<I', b[4:8])[0])
i, n = 12, 0
while i + 8 <= len(b):
    cid, size = b[i:i+4].decode('latin-1'), struct.unpack('<I', b[i+4:i+8])[0]
    print('chunk%d' % n, cid.strip(), size)
    if cid == 'fmt ':
        names = ('tag', 'channels', 'rate', 'avg', 'align', 'bits')
        for k, v in zip(names, struct.unpack('<HHIIHH', b[i+8:i+24])): print(k, v)
    if cid == 'fact': print('fact', struct.unpack('<I', b[i+8:i+12])[0])
    if cid == 'data': break
    i, n = i + 8 + size + (size & 1), n + 1
)";

// Maps the first word of each line to the rest, so chunk1 may hold "data 3000". The walk ends at
// the first data chunk, and later ones do not appear. Without python3 the map is empty, and
// looking up a key then gives an empty string.
std::map<std::string, std::string> Walk(const std::string& path) {
  std::map<std::string, std::string> fields;
  if (!qmtest::RequireTool("python3")) return fields;
  for (const std::string& line : qmtest::PythonLines(kRiffWalk, path)) {
    // Only the first space splits, which keeps a chunk's id and size together as one value.
    size_t space = line.find(' ');
    fields[line.substr(0, space)] = line.substr(space + 1);
  }
  return fields;
}

// The option picks one field: -s the number of frames, -b the bits per sample. Line ends are
// stripped so that the text compares directly with a number.
std::string SoxInfo(const std::string& path, const char* option) {
  if (!qmtest::RequireTool("sox")) return {};
  qmtest::ToolResult r = qmtest::RunTool({"sox", "--i", option, path});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::string out = r.out;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// Frames of values -127 to 127 times the scale, different on each channel.
std::vector<int> Ramp(int frames, int channels, int scale) {
  std::vector<int> samples;
  // As 37 and 255 have no common factor, a channel runs through all 255 values before it repeats.
  // Frame 0 holds -127 and -27 times the scale, the second channel being 100 steps ahead.
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) samples.push_back(((f * 37 + c * 100) % 255 - 127) * scale);
  return samples;
}

// The sink counts in frames, so the interleaved values are divided by its channels and must fill
// whole frames.
void Write(const LSoundSink& sink, const std::vector<int>& samples) {
  sink.Write(samples.data(), int(samples.size() / sink.GetChannels()));
}

// The 46 bytes are the RIFF header 12, the fmt chunk 8 + 18 and the data header 8. The RIFF size
// leaves out its own first 8 bytes, hence 38, and the byte rate is 44100 x 4 = 176400.
TEST(WaveFileWriter, AnEmptyFileIsTheHeaderAlone) {
  qmtest::TempDir dir;
  std::string path = dir.file("empty.wav");
  { LSoundSink sink = LWaveFile::OpenSinkPCM(path.c_str(), 44100, 2, 16); }
  auto f = Walk(path);
  EXPECT_EQ(f["file"], "46");
  EXPECT_EQ(f["riff"], "38");
  EXPECT_EQ(f["chunk0"], "fmt 18");
  EXPECT_EQ(f["chunk1"], "data 0");
  EXPECT_EQ(f["avg"], "176400");
  EXPECT_EQ(f["align"], "4");
  auto probe = wavetest::Probe(path);
  EXPECT_EQ(probe["codec_name"], "pcm_s16le");
  EXPECT_EQ(probe["channels"], "2");
  EXPECT_EQ(SoxInfo(path, "-s"), "0");
}

// Files of every writer as ffprobe, sox and ffmpeg's decode see them.
TEST(WaveFileWriter, WritesFilesTheToolsRead) {
  // The scale has to be a multiple of the stored type's step for an exact round trip: 4096 for 8
  // bits and 16 for 16 bits, while the wider types hold every engine value in range. The loudest,
  // 127 x 4096 = 520192, stays below the full scale of 524288. The openers are plain function
  // pointers, so their lambdas capture nothing.
  struct Case {
    const char* name;
    LSoundSink (*open)(const char* path);
    int channels;
    const char* codec;
    const char* bits;  // sox's bits per sample
    int scale;         // of the test signal, so it survives the stored type
  } cases[] = {
      {"8-bit", [](const char* p) { return LWaveFile::OpenSinkPCM(p, 22050, 2, 8); }, 2, "pcm_u8",
       "8", 4096},
      {"16-bit", [](const char* p) { return LWaveFile::OpenSinkPCM(p, 22050, 2, 16); }, 2,
       "pcm_s16le", "16", 16 * 31},
      {"24-bit mono", [](const char* p) { return LWaveFile::OpenSinkPCM(p, 22050, 1, 24); }, 1,
       "pcm_s24le", "24", 4000},
      {"32-bit", [](const char* p) { return LWaveFile::OpenSinkPCM(p, 22050, 2, 32); }, 2,
       "pcm_s32le", "32", 4001},
      {"float", [](const char* p) { return LWaveFile::OpenSinkFloat(p, 22050, 2); }, 2, "pcm_f32le",
       "32", 3999},
      {"A-law", [](const char* p) { return LWaveFile::OpenSinkG711(p, 22050, 2, 6); }, 2,
       "pcm_alaw", "8", 4000},
      {"mu-law", [](const char* p) { return LWaveFile::OpenSinkG711(p, 22050, 2, 7); }, 2,
       "pcm_mulaw", "8", 4000},
  };
  qmtest::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.file("out.wav");
    std::vector<int> samples = Ramp(1000, c.channels, c.scale);
    {
      LSoundSink sink = c.open(path.c_str());
      ASSERT_FALSE(sink.IsFailed());
      Write(sink, samples);
      EXPECT_EQ(sink.GetFramesWritten(), 1000);
    }
    auto probe = wavetest::Probe(path);
    EXPECT_EQ(probe["codec_name"], c.codec);
    EXPECT_EQ(probe["sample_rate"], "22050");
    EXPECT_EQ(probe["channels"], std::to_string(c.channels));
    EXPECT_EQ(probe["duration_ts"], "1000");
    EXPECT_EQ(SoxInfo(path, "-s"), "1000");
    EXPECT_EQ(SoxInfo(path, "-b"), c.bits);
    // What ffmpeg decodes is what our reader decodes of the same file.
    std::vector<int> ours = Read(LWaveFile::OpenSource(path.c_str()), 1000);
    std::vector<int32_t> theirs = Values<int32_t>(FFmpegDecode(path, "s32le"));
    ASSERT_EQ(theirs.size(), ours.size());
    // One step of difference is allowed, since the shift always rounds down while a reader may
    // round to nearest, as ours does for 32-bit PCM.
    for (size_t i = 0; i < ours.size(); ++i) ASSERT_NEAR(theirs[i] >> 12, ours[i], 1) << i;
    // G.711 keeps 8 bits on a logarithmic scale and loses detail, so its samples are compared only
    // with ffmpeg's. The other types must give back exactly what was written.
    if (c.codec != std::string("pcm_alaw") && c.codec != std::string("pcm_mulaw")) {
      EXPECT_EQ(ours, samples);
    }
  }
}

TEST(WaveFileWriter, HeadersHoldTheTrueSizesOnlyOnceClosed) {
  qmtest::TempDir dir;
  std::string path = dir.file("mono24.wav");
  {
    LSoundSink sink = LWaveFile::OpenSinkPCM(path.c_str(), 48000, 1, 24);
    Write(sink, Ramp(1000, 1, 1));
    // The sink is still open, so the header holds 0xFFFFFFFF and 0xFFFFFFD9, the sizes by which
    // our reader knows a growing file. The length of 46 + 1000 x 3 = 3046 shows that the samples
    // themselves are already in the file.
    auto open = Walk(path);
    EXPECT_EQ(open["riff"], "4294967295");
    EXPECT_EQ(open["chunk1"], "data 4294967257");
    EXPECT_EQ(open["file"], "3046");
  }
  auto f = Walk(path);
  // Closing replaced the placeholders: 3046 - 8 for RIFF and 1000 x 3 for the data.
  EXPECT_EQ(f["riff"], "3038");
  EXPECT_EQ(f["chunk1"], "data 3000");
  EXPECT_EQ(f["align"], "3");
  EXPECT_EQ(f["bits"], "24");

  std::string ulaw = dir.file("ulaw.wav");
  {
    LSoundSink sink = LWaveFile::OpenSinkG711(ulaw.c_str(), 8000, 2, 7);
    Write(sink, Ramp(800, 2, 256));
    // The frame count in the fact chunk is also filled in only on closing.
    EXPECT_EQ(Walk(ulaw)["fact"], "0");
  }
  f = Walk(ulaw);
  // G.711 has a 12-byte fact chunk more, so its header takes 58 bytes, and 800 stereo frames at
  // one byte a value add 1600.
  EXPECT_EQ(f["file"], "1658");
  EXPECT_EQ(f["riff"], "1650");
  EXPECT_EQ(f["tag"], "7");
  EXPECT_EQ(f["avg"], "16000");
  EXPECT_EQ(f["align"], "2");
  EXPECT_EQ(f["chunk1"], "fact 4");
  // Counts frames and not values: 800, although 1600 bytes were stored.
  EXPECT_EQ(f["fact"], "800");
  EXPECT_EQ(f["chunk2"], "data 1600");

  std::string floats = dir.file("float.wav");
  { LWaveFile::OpenSinkFloat(floats.c_str(), 8000, 1); }
  f = Walk(floats);
  EXPECT_EQ(f["tag"], "3");
  EXPECT_EQ(f["bits"], "32");
}

TEST(WaveFileWriter, GoesOnFromAStartFrameAndSeeksBack) {
  qmtest::TempDir dir;
  std::string path = dir.file("a.wav");
  std::vector<int> first = Ramp(500, 1, 16);
  { Write(LWaveFile::OpenSinkPCM(path.c_str(), 8000, 1, 16), first); }
  // 46 header bytes and 500 frames of 2 bytes.
  ASSERT_EQ(qmtest::ReadFile(path).size(), 1046u);
  {
    // Opening at frame 100 cuts the file at once, before any write: 46 + 100 x 2 = 246 bytes.
    // Closing without a write must then still store the new data size of 200.
    LSoundSink sink = LWaveFile::OpenSinkPCM(path.c_str(), 8000, 1, 16, 100);
    EXPECT_EQ(sink.GetFramesWritten(), 100);
    EXPECT_EQ(qmtest::ReadFile(path).size(), 246u);
  }
  EXPECT_EQ(Walk(path)["chunk1"], "data 200");
  std::vector<int> kept(first.begin(), first.begin() + 100);
  EXPECT_EQ(Read(LWaveFile::OpenSource(path.c_str()), 100), kept);

  // A start beyond what the file holds goes on from its end instead.
  {
    LSoundSink sink = LWaveFile::OpenSinkPCM(path.c_str(), 8000, 1, 16, 5000);
    EXPECT_EQ(sink.GetFramesWritten(), 100);
  }
  {
    // No start frame means 0, so the earlier contents are dropped and the 500 frames are written
    // afresh.
    LSoundSink sink = LWaveFile::OpenSinkPCM(path.c_str(), 8000, 1, 16);
    Write(sink, first);
    // A seek past the last written frame stops there, so no gap can arise.
    sink.SeekSample(600);
    EXPECT_EQ(sink.GetFramesWritten(), 500);
    // Seeking back discards the frames behind the new position right away, which leaves the bare
    // header on disk.
    sink.SeekSample(0);
    EXPECT_EQ(sink.GetFramesWritten(), 0);
    EXPECT_EQ(qmtest::ReadFile(path).size(), 46u);
    Write(sink, kept);
  }
  // The 100 frames written after the seek are all that remains; a larger size would mean that old
  // frames had survived.
  EXPECT_EQ(Walk(path)["chunk1"], "data 200");
}

TEST(WaveFileWriter, OnlyKnownFormatsOpen) {
  qmtest::TempDir dir;
  std::string path = dir.file("a.wav");
  // A default-made format is one that can be written; the lines below change its tag and then its
  // depth.
  LWaveFileFormat format;
  EXPECT_FALSE(LWaveFile::OpenSink(path.c_str(), format).IsFailed());
  format.formatTag = 2;
  EXPECT_TRUE(LWaveFile::OpenSink(path.c_str(), format).IsFailed());
  format.formatTag = 3;
  // Reading takes 64-bit float, but writing does not.
  format.bitsPerSample = 64;
  EXPECT_TRUE(LWaveFile::OpenSink(path.c_str(), format).IsFailed());
  // Tag 1 is PCM, which has an opener of its own and is no G.711 law.
  EXPECT_TRUE(LWaveFile::OpenSinkG711(path.c_str(), 8000, 1, 1).IsFailed());
  // A writer that cannot open its file fails at once and writes nothing.
  std::string nowhere = dir.file("missing/a.wav");
  LSoundSink sink = LWaveFile::OpenSinkPCM(nowhere.c_str(), 8000, 1, 16);
  EXPECT_TRUE(sink.IsFailed());
  // A failed sink must drop the samples and leave its count at 0.
  Write(sink, Ramp(10, 1, 16));
  EXPECT_EQ(sink.GetFramesWritten(), 0);
  EXPECT_TRUE(LWaveFile::OpenSinkG711(dir.path().c_str(), 8000, 1, 6).IsFailed());
}

// Mixes reach 0x200000; the stored samples saturate at full scale instead of wrapping.
TEST(WaveFileWriter, LoudSamplesSaturate) {
  // The first pair is four times full scale, as 0x200000 / 524288 = 4. The second pair is the
  // limits of int, where scaling or rounding before the clamp could overflow.
  const std::vector<int> loud = {0x200000, -0x200000, 0x7FFFFFFF, INT32_MIN};
  // Shifting by 16 keeps the top half of ffmpeg's samples. The highest 8-bit value then reads 127
  // x 256 = 32512, while the wider types reach 32767.
  struct Case {
    int bits;
    std::vector<int> stored;  // ffmpeg's 32-bit samples >> 16
  } cases[] = {
      {8, {32512, -32768, 32512, -32768}},
      {16, {32767, -32768, 32767, -32768}},
      {24, {32767, -32768, 32767, -32768}},
      {32, {32767, -32768, 32767, -32768}},
  };
  qmtest::TempDir dir;
  std::string path = dir.file("loud.wav");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    { Write(LWaveFile::OpenSinkPCM(path.c_str(), 8000, 2, c.bits), loud); }
    std::vector<int> got;
    for (int32_t v : Values<int32_t>(FFmpegDecode(path, "s32le"))) got.push_back(v >> 16);
    EXPECT_EQ(got, c.stored);
  }
  for (uint16_t tag : {6, 7}) {
    { Write(LWaveFile::OpenSinkG711(path.c_str(), 8000, 2, tag), loud); }
    // The G.711 header is 58 bytes long, so what is left is one coded byte for each of the four
    // values.
    std::string bytes = qmtest::ReadFile(path).substr(58);
    ASSERT_EQ(bytes.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      int decoded =
          tag == 6 ? lg711::DecodeALaw(uint8_t(bytes[i])) : lg711::DecodeMuLaw(uint8_t(bytes[i]));
      // The loudest G.711 codes decode to a little under 16-bit full scale, so the test asks for
      // more than 30000 x 16 and not for an exact value. The sign check after it would catch a
      // wrapped sample.
      EXPECT_GT(std::abs(decoded), 30000 * 16) << "tag " << tag << " sample " << i;
      EXPECT_EQ(decoded > 0, loud[i] > 0) << "tag " << tag << " sample " << i;
    }
  }
  { Write(LWaveFile::OpenSinkFloat(path.c_str(), 8000, 2), loud); }
  // Float files have room above full scale, so nothing is clamped: 0x200000 / 524288 is stored as
  // 4.0.
  std::vector<float> floats = Values<float>(FFmpegDecode(path, "f32le"));
  ASSERT_EQ(floats.size(), 4u);
  EXPECT_FLOAT_EQ(floats[0], 4.0f);
  EXPECT_FLOAT_EQ(floats[1], -4.0f);
}

TEST(WaveFileWriter, ARequestOfAnySizeWritesTheSameBytes) {
  qmtest::TempDir dir;
  std::vector<int> samples = Ramp(30000, 2, 16);
  std::string once = dir.file("once.wav"), pieces = dir.file("pieces.wav");
  { Write(LWaveFile::OpenSinkPCM(once.c_str(), 8000, 2, 16), samples); }
  {
    // Pieces of 777 frames, 1554 values each. As 38 of them make 29526 frames, the last request is
    // for 474, which the minimum takes care of.
    LSoundSink sink = LWaveFile::OpenSinkPCM(pieces.c_str(), 8000, 2, 16);
    for (size_t at = 0; at < samples.size(); at += 2 * 777)
      sink.Write(samples.data() + at, int(std::min<size_t>(777, (samples.size() - at) / 2)));
  }
  // Whole files are compared, so the headers must agree as well as the samples.
  EXPECT_EQ(qmtest::ReadFile(once), qmtest::ReadFile(pieces));
  EXPECT_EQ(Read(LWaveFile::OpenSource(once.c_str()), 30000), samples);
}

// Writes in a child whose files may not grow beyond limit bytes: 1 when the sink reported
// the failure, 0 when it did not.
int FailsUnderFileSizeLimit(const std::string& path, rlim_t limit, bool g711) {
  return qmtest::RunUnderFileSizeLimit(limit, [&] {
    LSoundSink sink = g711 ? LWaveFile::OpenSinkG711(path.c_str(), 8000, 2, 7)
                           : LWaveFile::OpenSinkPCM(path.c_str(), 8000, 2, 16);
    // 50000 stereo frames take 200000 bytes as 16-bit PCM and 100000 as G.711, so both run over a
    // limit of 65536 and stay far below one of 1 << 30.
    std::vector<int> samples = Ramp(50000, 2, 16);
    sink.Write(samples.data(), 50000);
    // Asked while the sink is still open, so the failure must show from the write and not only on
    // closing.
    return sink.IsFailed() ? 1 : 0;
  });
}

TEST(WaveFileWriter, AFullDiskFailsTheSink) {
  qmtest::TempDir dir;
  for (bool g711 : {false, true}) {
    SCOPED_TRACE(g711 ? "G.711" : "PCM");
    std::string path = dir.file(g711 ? "full711.wav" : "full.wav");
    EXPECT_EQ(FailsUnderFileSizeLimit(path, 65536, g711), 1);
    // The header was still rewritten as far as the file took it.
    auto f = Walk(path);
    EXPECT_EQ(f["file"], "65536");
    // The header lies within bytes that the file already has, so the limit does not stop it from
    // being rewritten.
    EXPECT_NE(f["riff"], "4294967295");
    // The same write under a roomy limit must succeed, which ties the failure above to the limit.
    EXPECT_EQ(FailsUnderFileSizeLimit(path, 1 << 30, g711), 0);
  }
}

// Past 0xFFFFFFD8 data bytes a second "data" chunk begins at file offset 0x100000006. The
// file is sparse: only the last frames before the boundary and those after it are real.
TEST(WaveFileWriter, DataBeyondFourGigabytesGoOnInASecondChunk) {
  qmtest::TempDir dir;
  std::string path = dir.file("big.wav");
  const int64_t kBoundary = 0xFFFFFFD8;
  // A stereo 16-bit frame is 4 bytes, so 400 bytes are 100 frames. Of the 300 written below, 100
  // fill up the first chunk and 200 open the second with 800 bytes.
  const int64_t before = (kBoundary - 400) / 4;  // frames before the last 100
  {
    int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // Extending a file this way leaves a hole that reads as zeros. The first 46 bytes are zeros
    // too, so the header the reader finds below comes from the sink.
    ASSERT_EQ(ftruncate(fd, 46 + before * 4), 0);
    close(fd);
  }
  std::vector<int> samples = Ramp(300, 2, 16);
  {
    LSoundSink sink = LWaveFile::OpenSinkPCM(path.c_str(), 48000, 2, 16, before);
    // The file holds exactly this many frames; one frame fewer and the start would have been
    // pulled back to its end.
    ASSERT_EQ(sink.GetFramesWritten(), before);
    Write(sink, samples);
    ASSERT_FALSE(sink.IsFailed());
    // Readers meanwhile see a growing file that reads across the boundary.
    LSoundSource growing = LWaveFile::OpenSource(path.c_str());
    EXPECT_TRUE(growing.IsStreaming());
    // The 8 bytes of the second chunk's header must not be counted as two more frames.
    EXPECT_EQ(growing.GetEndSample(), before + 300);
    growing.SeekSample(before);
    EXPECT_EQ(Read(growing, 300), samples);
  }
  ASSERT_TRUE(qmtest::RequireTool("python3"));
  std::vector<std::string> lines = qmtest::PythonLines(R"(
import struct, sys
f = open(sys.stdin.read().strip(), 'rb')
head = f.read(46)
print(struct.unpack('<I', head[4:8])[0], struct.unpack('<I', head[42:46])[0])
f.seek(0x100000006)
chunk = f.read(8)
print(chunk[:4].decode(), struct.unpack('<I', chunk[4:8])[0])
f.seek(0, 2)
print(f.tell())
)",
                                                       path);
  ASSERT_EQ(lines.size(), 3u);
  // The first data chunk is filled to 0xFFFFFFD8 bytes, and the RIFF size is 38 more, 0xFFFFFFFE.
  // It does not count the second chunk, which would not fit in 32 bits.
  EXPECT_EQ(lines[0], "4294967294 4294967256");
  EXPECT_EQ(lines[1], "data 800");
  EXPECT_EQ(lines[2], std::to_string(0x100000006LL + 8 + 800));

  LSoundSource source = LWaveFile::OpenSource(path.c_str());
  EXPECT_FALSE(source.IsStreaming());
  // With the true sizes in place the end is fixed, and it joins the frames of both chunks.
  EXPECT_EQ(source.GetEndSample(), before + 300);
  source.SeekSample(before);
  // The read crosses the boundary after its first 100 frames and must step over the chunk header
  // there.
  EXPECT_EQ(Read(source, 300), samples);
}

}  // namespace
