// A stage's settings in a chunk file: the layout checked by an outside reader, and
// the round trip through our reader with chunks it does not know.
#include <gtest/gtest.h>

#include <string>

#include "llib/media/high_pass_iir2.h"
#include "llib/media/sound_chorus.h"
#include "llib/media/sound_compressor.h"
#include "llib/media/sound_distortion.h"
#include "llib/media/sound_echo.h"
#include "llib/media/sound_flanger.h"
#include "llib/media/sound_gain.h"
#include "llib/media/sound_pitch_speed.h"
#include "llib/media/sound_process.h"
#include "llib/media/sound_reverb.h"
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
        value = {0: '', 1: lambda: str(body[0]), 2: lambda: str(struct.unpack('<i', body)[0]),
                 3: lambda: str(struct.unpack('<q', body)[0]), 4: lambda: '%.6g' % struct.unpack('<f', body)[0]}[ctype]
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

// Each effect's chunks as an outside reader sees them, and back through our reader.
TEST(SoundProcessSettings, EffectsWriteTheirValuesAfterTheBaseContainer) {
  ASSERT_TRUE(qmtest::RequireTool("python3"));
  qmtest::TempDir dir;
  std::string path = dir.file("effect.sdf");
  auto walk = [&](const LSoundProcess& stage) {
    WriteSettings(path, [&](LSDFWriter<LOutputStreamFile>& writer) { stage.SaveToSDF(writer); });
    qmtest::ToolResult walked = qmtest::RunTool({"python3", "-c", kPythonWalker, path});
    EXPECT_EQ(walked.exitCode, 0) << walked.err;
    return walked.out;
  };
  const std::string flag = "0x1000 0 \n  0x2000 1 1\n";

  LSPEcho echo(75, LSoundTime(750));
  echo.SetBypass(true);
  EXPECT_EQ(walk(echo), flag + "0x2001 2 75\n0x2002 2 750\n0x2003 3 750\n");
  LSPEcho echoBack(1, LSoundTime(1));
  LoadSettings(path, echoBack);
  EXPECT_EQ(echoBack.GetIndexInPreset(), 2);
  EXPECT_TRUE(echoBack.IsBypass());

  LSPDistortion distortion(0.3, -18, 100);
  distortion.SetBypass(true);
  EXPECT_EQ(walk(distortion), flag + "0x2000 4 0.3\n0x2001 2 66003\n");
  LSPDistortion distortionBack(0, 0, 100);
  LoadSettings(path, distortionBack);
  EXPECT_EQ(distortionBack.GetIndexInPreset(), 2);
  EXPECT_EQ(distortionBack.GetLevel(), 66003);

  LSPDRCSimple compressor(-10, 0, LSoundTime(100), LSoundTime(321), 4);
  compressor.SetBypass(true);
  EXPECT_EQ(walk(compressor), flag + "0x2000 2 " + std::to_string(LdB<signed char>(-10).GetLin()) +
                                  "\n0x2001 4 1\n0x2002 2 100\n0x2006 2 321\n0x2003 2 " +
                                  std::to_string(LdB<signed char>(4).GetLin()) + "\n");
  LSPDRCSimple compressorBack(-50, 3, LSoundTime(1), LSoundTime(1), -30);
  LoadSettings(path, compressorBack);
  EXPECT_EQ(compressorBack.GetIndexInPreset(), 0);
  EXPECT_EQ(compressorBack.GetRelease(), LSoundTime(321));
  EXPECT_TRUE(compressorBack.IsBypass());

  // The high-pass filter keeps only the flag; its cut-off stays the one it was made with.
  LSPHighPassIIR2 highPass(250);
  highPass.SetBypass(true);
  EXPECT_EQ(walk(highPass), flag);
  LSPHighPassIIR2 highPassBack(90);
  LoadSettings(path, highPassBack);
  EXPECT_TRUE(highPassBack.IsBypass());
  EXPECT_EQ(highPassBack.GetCutOff(), 90);
}

// The reverb, chorus and flanger: ids 0x2000 to 0x2004 as an outside reader sees them, the
// frequency in single precision, and back through our reader by id.
TEST(SoundProcessSettings, ReverbChorusAndFlangerRoundTrip) {
  ASSERT_TRUE(qmtest::RequireTool("python3"));
  qmtest::TempDir dir;
  std::string path = dir.file("effect.sdf");
  auto walk = [&](const LSoundProcess& stage) {
    WriteSettings(path, [&](LSDFWriter<LOutputStreamFile>& writer) { stage.SaveToSDF(writer); });
    qmtest::ToolResult walked = qmtest::RunTool({"python3", "-c", kPythonWalker, path});
    EXPECT_EQ(walked.exitCode, 0) << walked.err;
    return walked.out;
  };
  const std::string flag = "0x1000 0 \n  0x2000 1 0\n";

  LSPReverb3 reverb(1000, 35, -6, 3);
  EXPECT_EQ(walk(reverb), flag + "0x2001 2 1000\n0x2002 2 35\n0x2003 2 " +
                              std::to_string(LdB<signed char>(-6).GetLin()) + "\n0x2004 2 " +
                              std::to_string(LdB<signed char>(3).GetLin()) + "\n");
  LSPReverb3 reverbBack(1, 0, -127, -127);
  LoadSettings(path, reverbBack);
  EXPECT_EQ(reverbBack.GetDecay(), 1000);
  EXPECT_EQ(reverbBack.GetDiffusion(), 35);
  EXPECT_EQ(reverbBack.GetWet(), LdB<signed char>(-6));
  EXPECT_EQ(reverbBack.GetDry(), LdB<signed char>(3));

  // 0.1 Hz is not exact in single precision: it comes back as the float's value.
  LSPChorus chorus(65, 0.1, 5, 80);
  chorus.SetBypass(true);
  EXPECT_EQ(walk(chorus),
            "0x1000 0 \n  0x2000 1 1\n0x2000 2 65\n0x2001 4 0.1\n0x2002 2 5\n0x2003 2 80\n");
  LSPChorus chorusBack(10, 2, 0, 1);
  LoadSettings(path, chorusBack);
  EXPECT_TRUE(chorusBack.IsBypass());
  EXPECT_EQ(chorusBack.GetSettings(), (LModulatedDelaySettings{65, double(0.1f), 5, 80}));

  LSPFlanger flanger(5, 5.0, 70, 90);
  EXPECT_EQ(walk(flanger), flag + "0x2000 2 5\n0x2001 4 5\n0x2002 2 70\n0x2003 2 90\n");
  LSPFlanger flangerBack(0, 0, 0, 0);
  LoadSettings(path, flangerBack);
  EXPECT_EQ(flangerBack.GetIndexInPreset(), 1);
}

// Unknown ids are passed over; a reverb's values that cannot be read give diffusion 0 and
// a silent level but keep the decay, a chorus's keep what was there.
TEST(SoundProcessSettings, ReverbAndChorusPassOverUnknownAndDamagedChunks) {
  qmtest::TempDir dir;
  std::string path = dir.file("odd.sdf");
  WriteSettings(path, [](LSDFWriter<LOutputStreamFile>& writer) {
    writer.WriteInt(0x2007, 5);
    writer.WriteString(0x2001, "long");
    writer.WriteBool(0x2002, true);
    writer.WriteString(0x2003, "wet");
    writer.WriteInt64(0x2004, 1);
    writer.WriteInt(0x2000, 77);
    writer.WriteString(0x2001, "fast");
    writer.WriteInt(0x2003, 12);
  });
  LSPReverb3 reverb(700, 40, 0, 0);
  LoadSettings(path, reverb);
  EXPECT_EQ(reverb.GetDecay(), 700);
  EXPECT_EQ(reverb.GetDiffusion(), 0);
  LdB<signed char> tiny;
  tiny.SetLin(12);  // the chorus's gain chunk has the reverb's wet id
  EXPECT_EQ(reverb.GetWet(), tiny);
  EXPECT_EQ(reverb.GetDry(), LdB<signed char>(-127));
  // A diffusion beyond the byte's range is clamped, not wrapped.
  LSPReverb3 wide(700, 40, 0, 0);
  WriteSettings(dir.file("wide.sdf"), [](LSDFWriter<LOutputStreamFile>& writer) { writer.WriteInt(0x2002, 300); });
  LoadSettings(dir.file("wide.sdf"), wide);
  EXPECT_EQ(wide.GetDiffusion(), 100);
  LSPChorus chorus(40, 0.5, 5, 80);
  LoadSettings(path, chorus);
  EXPECT_EQ(chorus.GetSettings(), (LModulatedDelaySettings{77, 0.5, 5, 12}));
}

// Ids an effect does not know (0x2004 and 0x2005 beside the compressor's) and values of the
// wrong width are passed over; what was there stays.
TEST(SoundProcessSettings, EffectsPassOverUnknownAndDamagedChunks) {
  qmtest::TempDir dir;
  std::string path = dir.file("odd.sdf");
  WriteSettings(path, [](LSDFWriter<LOutputStreamFile>& writer) {
    writer.StartContainer(kLSoundProcessChunkBase);
    writer.EndContainer(kLSoundProcessChunkBase);
    writer.WriteInt(0x2004, 5);
    writer.StartContainer(0x2005);
    writer.WriteInt(0x2000, 1);
    writer.EndContainer(0x2005);
    writer.WriteInt(0x2000, LdB<signed char>(-6).GetLin());
    writer.WriteFloat(0x2001, 1.0f);
    writer.WriteBool(0x2002, true);  // not an attack time
    writer.WriteInt(0x2003, LdB<signed char>(3).GetLin());
  });
  LSPDRCSimple compressor(-50, 3, LSoundTime(100), LSoundTime(500), -30);
  LoadSettings(path, compressor);
  EXPECT_EQ(compressor.GetIndexInPreset(), 1);

  WriteSettings(path, [](LSDFWriter<LOutputStreamFile>& writer) {
    writer.WriteString(0x2001, "loud");
    writer.WriteInt(0x2002, 7);  // 32 bits: not the int64 time
    writer.WriteBool(0x2003, true);
  });
  LSPEcho echo(40, LSoundTime(400));
  LoadSettings(path, echo);
  EXPECT_EQ(echo.GetGain(), 40);
  EXPECT_EQ(echo.GetTime(), LSoundTime(7));

  // In order, without ids: the echo's gain and time, a value that cannot be read kept.
  WriteSettings(path, [](LSDFWriter<LOutputStreamFile>& writer) {
    writer.WriteInt(0x4000, 33);
    writer.WriteString(0x4001, "not a time");
  });
  LInputStreamFile in(path.c_str());
  LSDFReader<LInputStreamFile> reader;
  ASSERT_TRUE(reader.Open(in, kFileType));
  LSDFReaderChunkIterator<LInputStreamFile> it(reader);
  echo.LoadFromSDF(it);
  EXPECT_EQ(echo.GetGain(), 33);
  EXPECT_EQ(echo.GetTime(), LSoundTime(7));
}

TEST(SoundProcessSettings, PitchSpeedWritesItsFactorAsAFloat) {
  qmtest::TempDir dir;
  std::string path = dir.file("pitch.sdf");
  LSPPitchSpeed pitch(1.5, true);
  pitch.SetBypass(true);
  WriteSettings(path, [&](LSDFWriter<LOutputStreamFile>& writer) { pitch.SaveToSDF(writer); });
  ASSERT_TRUE(qmtest::RequireTool("python3"));
  qmtest::ToolResult walked = qmtest::RunTool({"python3", "-c", kPythonWalker, path});
  ASSERT_EQ(walked.exitCode, 0) << walked.err;
  EXPECT_EQ(walked.out, "0x1000 0 \n  0x2000 1 1\n0x2000 4 1.5\n");
  LSPPitchSpeed back(1, true);
  LoadSettings(path, back);
  EXPECT_DOUBLE_EQ(back.GetFactor(), 1.5);
  EXPECT_TRUE(back.IsBypass());
  // Settings without ids hold the one float.
  WriteSettings(path, [](LSDFWriter<LOutputStreamFile>& writer) { writer.WriteFloat(0x3000, 0.75f); });
  LInputStreamFile in(path.c_str());
  LSDFReader<LInputStreamFile> reader;
  ASSERT_TRUE(reader.Open(in, kFileType));
  LSDFReaderChunkIterator<LInputStreamFile> it(reader);
  back.LoadFromSDF(it);
  EXPECT_DOUBLE_EQ(back.GetFactor(), 0.75);
}

}  // namespace
