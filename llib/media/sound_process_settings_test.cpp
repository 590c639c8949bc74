// A stage's settings in a chunk file: the layout checked by an outside reader, and
// the round trip through our reader with chunks it does not know.
#include <gtest/gtest.h>

#include <string>

#include "llib/media/sound_gain.h"
#include "llib/media/sound_process.h"
#include "testsupport/test_support.h"

namespace {

constexpr uint32_t kFileType = LSDFFileType("test");

// Prints every chunk as "id type value" with containers indented.
const char* kPythonWalker = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert data[:4] == b'lsdf' and data[-4:] == b'lsdf'
def walk(at, end, depth):
    while at < end:
        cid, ctype, size = struct.unpack_from('<HHQ', data, at)
        body = data[at + 12:at + 12 + size]
        value = {0: '', 1: lambda: str(body[0]), 2: lambda: str(struct.unpack('<i', body)[0])}[ctype]
        print('  ' * depth + '%#x %d %s' % (cid, ctype, value() if callable(value) else value))
        if ctype == 0:
            walk(at + 12, at + 12 + size, depth + 1)
        at += 12 + size
cid, ctype, size = struct.unpack_from('<HHQ', data, 12)
walk(24, 24 + size, 0)
)";

template <class Write>
void WriteSettings(const std::string& path, Write write) {
  LOutputStreamFile out(path.c_str());
  LSDFWriter<LOutputStreamFile> writer;
  ASSERT_TRUE(writer.Open(out, kFileType, 1));
  write(writer);
  ASSERT_TRUE(writer.Close());
}

void LoadSettings(const std::string& path, LSoundProcess& stage) {
  LInputStreamFile in(path.c_str());
  LSDFReader<LInputStreamFile> reader;
  ASSERT_TRUE(reader.Open(in, kFileType));
  LSDFReaderChunkIterator<LInputStreamFile> it(reader);
  stage.LoadFromSDF(reader, it);
  EXPECT_TRUE(reader.IsOk());
}

TEST(SoundProcessSettings, AmplifyWritesTheBaseContainerThenItsGain) {
  qmtest::TempDir dir;
  std::string path = dir.file("amplify.sdf");
  LSPGain gain;
  int percentage = 150;
  gain.SetParameterByIndex(0, &percentage);
  gain.SetBypass(true);
  WriteSettings(path, [&](LSDFWriter<LOutputStreamFile>& writer) { gain.SaveToSDF(writer); });

  ASSERT_TRUE(qmtest::RequireTool("python3"));
  qmtest::ToolResult walked = qmtest::RunTool({"python3", "-c", kPythonWalker, path});
  ASSERT_EQ(walked.exitCode, 0) << walked.err;
  EXPECT_EQ(walked.out, "0x1000 0 \n  0x2000 1 1\n0x2000 2 25165824\n");

  LSPGain back(0);
  LoadSettings(path, back);
  EXPECT_EQ(back.GetGain(), 25165824);
  EXPECT_TRUE(back.IsBypass());
}

TEST(SoundProcessSettings, LoadersPassOverWhatTheyDoNotKnow) {
  qmtest::TempDir dir;
  std::string path = dir.file("extra.sdf");
  WriteSettings(path, [](LSDFWriter<LOutputStreamFile>& writer) {
    writer.WriteString(0x3000, "from a later version");
    writer.StartContainer(kLSoundProcessChunkBase);
    writer.WriteInt(0x2001, 5);
    writer.StartContainer(0x2002);
    writer.WriteBool(kLSoundProcessChunkFirstValue, false);  // a nested level, not the flag
    writer.EndContainer(0x2002);
    writer.WriteBool(kLSoundProcessChunkFirstValue, true);
    writer.EndContainer(kLSoundProcessChunkBase);
    writer.WriteInt(0x2005, 77);
    writer.WriteInt(kLSoundProcessChunkFirstValue, 1 << 23);
  });
  LSPGain gain;
  LoadSettings(path, gain);
  EXPECT_TRUE(gain.IsBypass());
  EXPECT_EQ(gain.GetGain(), 1 << 23);

  // A stage without values of its own takes its flag from the container too.
  WriteSettings(path, [&](LSDFWriter<LOutputStreamFile>& writer) {
    LSPGain flagged;
    flagged.SetBypass(true);
    flagged.LSoundProcess::SaveToSDF(writer);
  });
  class Plain : public LSoundProcess {
  public:
    LSoundSource OpenSource(LSoundSource& input) override { return input; }
  } stage;
  LoadSettings(path, stage);
  EXPECT_TRUE(stage.IsBypass());
}

TEST(SoundProcessSettings, DamagedValuesKeepOrResetAsTheFormatSays) {
  qmtest::TempDir dir;
  std::string path = dir.file("short.sdf");
  WriteSettings(path, [](LSDFWriter<LOutputStreamFile>& writer) {
    writer.StartContainer(kLSoundProcessChunkBase);
    writer.WriteInt(kLSoundProcessChunkFirstValue, 1);  // four bytes: not a flag
    writer.EndContainer(kLSoundProcessChunkBase);
    writer.WriteBool(kLSoundProcessChunkFirstValue, true);  // one byte: not a gain
  });
  LSPGain gain(12345);
  gain.SetBypass(true);
  LoadSettings(path, gain);
  EXPECT_TRUE(gain.IsBypass());
  EXPECT_EQ(gain.GetGain(), 0);

  // The short form reads the value of the chunk at hand, or keeps the gain.
  WriteSettings(path, [](LSDFWriter<LOutputStreamFile>& writer) {
    writer.WriteInt(kLSoundProcessChunkFirstValue, 999);
    writer.WriteString(kLSoundProcessChunkFirstValue, "x");
  });
  LInputStreamFile in(path.c_str());
  LSDFReader<LInputStreamFile> reader;
  ASSERT_TRUE(reader.Open(in, kFileType));
  LSDFReaderChunkIterator<LInputStreamFile> it(reader);
  gain.LoadFromSDF(it);
  EXPECT_EQ(gain.GetGain(), 999);
  ASSERT_TRUE(it.Next());
  gain.LoadFromSDF(it);
  EXPECT_EQ(gain.GetGain(), 999);
}

}  // namespace
