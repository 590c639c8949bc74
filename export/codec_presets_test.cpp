/*
 * Checks the preset files on disk and the way they load back. The built-in presets are written
 * into a list folder, each file is parsed by Python rather than by the program's own reader, and
 * the fields are compared with rows spelled out here by hand. Further tests edit or add files
 * directly between calls, to see what a second writing restores, what it leaves alone and what a
 * failed load does to settings already held. Each test that writes uses list names of its own.
 */
#include "export/codec_presets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "export/default_presets.h"
#include "llib/sys/settings_store.h"
#include "testsupport/test_support.h"

namespace {

using Fields = std::map<std::string, std::string>;

// XDG_DATA_HOME has to be set when this runs, since a std::string cannot be built from the null
// that getenv returns otherwise.
std::string ListFolder(const char* list) {
  return std::string(getenv("XDG_DATA_HOME")) + "/Qumara/" + list;
}

// Every preset file of the folder as Python's query parser reads it: the key from the
// file name, then its fields.
std::map<std::string, Fields> ParseListWithPython(const std::string& folder) {
  // The script takes the folder on standard input and prints one line for each preset: the decoded
  // key, then name=value pairs, parted by tabs. strict_parsing makes a malformed pair an error
  // instead of dropping it, and keep_blank_values keeps fields whose value is empty, so neither
  // kind can vanish unnoticed.
  std::vector<std::string> lines = qmtest::PythonLines(R"(
import os, sys, urllib.parse
folder = sys.stdin.readline().strip()
for name in sorted(os.listdir(folder)):
    assert name.endswith('.dat'), name
    text = open(os.path.join(folder, name), encoding='utf-8').read()
    assert '\n' not in text
    pairs = urllib.parse.parse_qsl(text, keep_blank_values=True, strict_parsing=True)
    print('\t'.join([urllib.parse.unquote(name[:-4])] + [k + '=' + v for k, v in pairs]))
)",
                                                       folder + "\n");
  std::map<std::string, Fields> presets;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string key, pair;
    std::getline(in, key, '\t');
    Fields& fields = presets[key];
    while (std::getline(in, pair, '\t')) {
      // Only the first '=' parts name from value, so a value may hold more of them. emplace
      // refuses a name that is already there, which makes a field written twice in one file fail
      // the test.
      size_t at = pair.find('=');
      EXPECT_TRUE(fields.emplace(pair.substr(0, at), pair.substr(at + 1)).second)
          << key << ": " << pair;
    }
  }
  return presets;
}

struct BuiltIn {
  const char* key;
  const char* fields;  // what the preset must hold
};

// The rate is compared as text, so it needs exactly the six decimals that the file holds.
const char* const kNTSC =
    "EditOutput_Resize=1&EditOutput_ChangeFramerate=1&EditOutput_ResizeType=0&EditOutput_Framerate="
    "29.970030";

// Joins the parts in the form of a preset file: type "11", 320, 240 and "GIF_LoopTimes=0" give
// "Type=11&", the rate block, then "&EditOutput_Width=320&EditOutput_Height=240&GIF_LoopTimes=0".
// Order does not matter to the comparison, which goes by name.
std::string Row(const char* type, int width, int height, const char* more,
                const char* rate = kNTSC) {
  return std::string("Type=") + type + "&" + rate + "&EditOutput_Width=" + std::to_string(width) +
         "&EditOutput_Height=" + std::to_string(height) + "&" + more;
}

// The least each computer preset must hold, not its whole content: a field missing from a row,
// such as FLV_CustomBitrate in "YouTube 720p", is not compared. A value changed in
// CreateDefaultComputerPresets has to be changed here too.
std::map<std::string, std::string> ComputerRows() {
  const char* pal =
      "EditOutput_Resize=1&EditOutput_ChangeFramerate=1&EditOutput_ResizeType=0&EditOutput_"
      "Framerate=25.000000";
  const char* gif =
      "EditOutput_Resize=1&EditOutput_ChangeFramerate=1&EditOutput_ResizeType=0&EditOutput_"
      "Framerate=15.000000";
  const char* tv =
      "MP4_PSPMuxer=0&MP4_iPodMuxer=0&MP4_VideoCodec=28&MP4_AverageBitrate=3072&MP4_MaximumBitrate="
      "8192&"
      "MP4_AudioBitrate=128&MP4_CRF=230";
  return {
      {"YouTube 480p", Row("6", 854, 480,
                           "FLV_CustomBitrate=0&FLV_AverageBitrate=1024&FLV_MaximumBitrate=3072&"
                           "FLV_AudioBitrate=320&FLV_CRF=230")},
      {"YouTube 720p",
       Row("6", 1280, 720,
           "FLV_AverageBitrate=2048&FLV_MaximumBitrate=5120&FLV_AudioBitrate=320&FLV_CRF=230")},
      {"YouTube 1080p",
       Row("6", 1920, 1080,
           "FLV_AverageBitrate=4096&FLV_MaximumBitrate=8192&FLV_AudioBitrate=320&FLV_CRF=230")},
      {"YouTube 1440p (2K)",
       Row("6", 2560, 1440,
           "FLV_AverageBitrate=8192&FLV_MaximumBitrate=16384&FLV_AudioBitrate=320&FLV_CRF=230")},
      {"YouTube 2160p (4K)",
       Row("6", 3840, 2160,
           "FLV_AverageBitrate=16384&FLV_MaximumBitrate=32768&FLV_AudioBitrate=320&FLV_CRF=230")},
      {"Internet Video",
       Row("9", 320, 240, "SWF_AverageBitrate=384&SWF_MaximumBitrate=512&SWF_AudioBitrate=32")},
      {"Animated GIF", Row("11", 320, 240, "GIF_LoopTimes=0", gif)},
      {"TV NTSC", Row("4", 640, 480, tv)},
      {"TV PAL", Row("4", 768, 576, tv, pal)},
      {"Widescreen TV", Row("4", 1024, 576, tv)},
      {"HD 720p", Row("4", 1280, 720,
                      "MP4_VideoCodec=28&MP4_AverageBitrate=8192&MP4_MaximumBitrate=10240&MP4_"
                      "AudioBitrate=320&MP4_CRF=230")},
      {"HD 1080p",
       Row("4", 1920, 1080,
           "MP4_AverageBitrate=8192&MP4_MaximumBitrate=16384&MP4_AudioBitrate=320&MP4_CRF=230")},
      {"HD 1440p (2K)",
       Row("4", 2560, 1440,
           "MP4_AverageBitrate=12288&MP4_MaximumBitrate=16384&MP4_AudioBitrate=320&MP4_CRF=230")},
      {"HD 2160p (4K)",
       Row("4", 3840, 2160,
           "MP4_AverageBitrate=16384&MP4_MaximumBitrate=32768&MP4_AudioBitrate=320&MP4_CRF=230")},
      {"PS3 HD 720",
       Row("4", 1280, 720,
           "MP4_PSPMuxer=0&MP4_iPodMuxer=0&MP4_VideoCodec=28&MP4_CustomBitrate=0&MP4_"
           "AverageBitrate=4096&MP4_MaximumBitrate=8192&MP4_AudioBitrate=320&MP4_CRF=230")},
      {"PS3 HD 1080", Row("4", 1920, 1080,
                          "MP4_CustomBitrate=0&MP4_AverageBitrate=8192&MP4_MaximumBitrate=10240&"
                          "MP4_AudioBitrate=320&MP4_CRF=230")},
  };
}

// "Mobile Phone" is written out in full because Row would add EditOutput_Width and
// EditOutput_Height, while this preset does not resize and carries its size in 3GP_Width and
// 3GP_Height.
std::map<std::string, std::string> PortableRows() {
  const char* ipod =
      "MP4_AverageBitrate=512&MP4_MaximumBitrate=768&MP4_AudioBitrate=64&MP4_CRF=230";
  return {
      {"iPod Classic",
       Row("4", 320, 240,
           (std::string("MP4_PSPMuxer=0&MP4_iPodMuxer=1&MP4_VideoCodec=13&") + ipod).c_str())},
      {"iPhone 4 / iPad",
       Row("4", 1024, 768,
           (std::string("MP4_PSPMuxer=0&MP4_iPodMuxer=1&MP4_VideoCodec=28&") + ipod).c_str())},
      {"PSP",
       Row("4", 320, 240,
           (std::string("MP4_PSPMuxer=1&MP4_iPodMuxer=0&MP4_VideoCodec=13&") + ipod).c_str())},
      {"Mobile Phone",
       "Type=3&EditOutput_Resize=0&EditOutput_ChangeFramerate=1&EditOutput_Framerate=29.970030&"
       "3GP_VideoCodec=5&3GP_SoundCodec=73728&3GP_Width=352&3GP_Height=288&3GP_CustomBitrate=0&"
       "3GP_AverageBitrate=512&3GP_MaximumBitrate=768&3GP_AudioBitrate=10200"},
  };
}

// Splits at '&' and the first '=' without any URL decoding, so the rows must hold plain values
// that need no escapes. A name given twice keeps its last value.
Fields Pairs(const std::string& text) {
  Fields fields;
  std::istringstream in(text);
  std::string pair;
  while (std::getline(in, pair, '&')) {
    size_t at = pair.find('=');
    fields[pair.substr(0, at)] = pair.substr(at + 1);
  }
  return fields;
}

// Indexed by the number stored as "Type", so the order is fixed: 4 gives "MP4_", 6 gives "FLV_",
// 11 gives "GIF_". A new output type needs its prefix at its own number.
const char* const kPrefixes[] = {"AVI_", "WindowsMedia_", "MPG_", "3GP_", "MP4_", "MOV_",
                                 "FLV_", "VOB_",          "DPG_", "SWF_", "RM_",  "GIF_",
                                 "DV_",  "M2TS_",         "HLS_", "MKV_", "OGG_", "WEBM_"};

// Each built-in preset holds its row's values, and only the fields of its own type.
void ExpectBuiltIns(const std::map<std::string, Fields>& presets,
                    const std::map<std::string, std::string>& rows) {
  // Goes through the expected rows only; a surplus preset is caught by the size checks of the
  // caller. A failed ASSERT leaves this function but not the test that called it.
  for (const auto& [key, row] : rows) {
    SCOPED_TRACE(key);
    auto preset = presets.find(key);
    ASSERT_NE(preset, presets.end());
    const Fields& fields = preset->second;
    for (const auto& [name, value] : Pairs(row)) {
      auto field = fields.find(name);
      ASSERT_NE(field, fields.end()) << name;
      EXPECT_EQ(field->second, value) << name;
    }
    // at() finds "Type" because every row names it and the loop above has already stopped on a
    // missing field.
    std::string prefix = kPrefixes[std::stoi(fields.at("Type"))];
    // rfind with position 0 can match only at the start, so it serves as a starts-with test. In an
    // MP4 preset "MP4_CRF" and "EditOutput_Width" pass, while "FLV_CRF" would fail.
    for (const auto& [name, value] : fields)
      EXPECT_TRUE(name == "Type" || name.rfind("EditOutput_", 0) == 0 || name.rfind(prefix, 0) == 0)
          << name;
  }
}

TEST(CodecPresets, BuiltInPresetFilesHoldTheirRowsAsPythonReadsThem) {
  // The folder mode checked at the end depends on the process's mask, so it is fixed while the
  // folders are made: 0777 without 022 leaves 0755. The old mask is put back before any check can
  // leave the test.
  mode_t mask = umask(022);
  CreateDefaultComputerPresets("DropboxPresets");
  CreateDefaultPortablePresets("PortablePresets");
  umask(mask);

  std::map<std::string, Fields> computer = ParseListWithPython(ListFolder("DropboxPresets"));
  // Five YouTube sizes, one SWF, one GIF, seven TV and HD presets and two for PS3 make 16.
  EXPECT_EQ(computer.size(), 16u);
  ExpectBuiltIns(computer, ComputerRows());
  EXPECT_EQ(computer["TV PAL"]["MP4_CRF"], "230");
  // The code that makes the presets does not set this field; it comes along with the settings
  // loaded before the rows are applied.
  EXPECT_EQ(computer["TV PAL"]["MP4_QT_H264_Quality"], "768")
      << "the rest of the block as the user keeps it";
  std::map<std::string, Fields> portable = ParseListWithPython(ListFolder("PortablePresets"));
  EXPECT_EQ(portable.size(), 4u);
  ExpectBuiltIns(portable, PortableRows());

  for (const char* list : {"DropboxPresets", "PortablePresets"}) {
    struct stat st;
    ASSERT_EQ(stat(ListFolder(list).c_str(), &st), 0) << list;
    // st_mode also holds the file type, which the mask 0777 removes before the comparison.
    EXPECT_EQ(st.st_mode & 0777, 0755u) << list << ": nobody else may write it";
  }
}

TEST(CodecPresets, WritingTheBuiltInsAgainRestoresEachButLeavesCustomAsItWas) {
  CreateDefaultComputerPresets("DVDDataDiscPresets");
  std::string folder = ListFolder("DVDDataDiscPresets");
  // File names carry the URL-encoded key, so the space of "HD 1080p" appears as %20.
  std::string edited = folder + "/HD%201080p.dat";
  std::string text = qmtest::ReadFile(edited);
  size_t at = text.find("MP4_AverageBitrate=8192");
  ASSERT_NE(at, std::string::npos);
  // "MP4_AverageBitrate=8192" is 23 characters long, so at + 23 is where the untouched rest
  // begins. The edit gives one field that the built-in sets a wrong value and appends one that it
  // does not know.
  ASSERT_TRUE(qmtest::WriteFile(
      edited, text.substr(0, at) + "MP4_AverageBitrate=1" + text.substr(at + 23) + "&Older=kept"));
  // "Custom" is no key of the built-in rows, so the second writing should not touch its file. The
  // whole text is kept for the comparison, which would show a change in order or format as well as
  // in values.
  LVideoOutputSettings own(kLOutputTypeMKV, "VideoOutput");
  own.MKV.AverageBitrate = 777;
  LCodecPresetsList list("DVDDataDiscPresets");
  ASSERT_TRUE(list.SavePreset("Custom", own));
  std::string custom = qmtest::ReadFile(folder + "/Custom.dat");

  CreateDefaultComputerPresets("DVDDataDiscPresets");
  std::map<std::string, Fields> presets = ParseListWithPython(folder);
  EXPECT_EQ(presets["HD 1080p"]["MP4_AverageBitrate"], "8192");
  EXPECT_EQ(presets["HD 1080p"]["Older"], "kept") << "fields of an older record stay";
  EXPECT_EQ(qmtest::ReadFile(folder + "/Custom.dat"), custom);
  EXPECT_EQ(presets["Custom"]["Type"], "15");
  EXPECT_EQ(presets["Custom"]["MKV_AverageBitrate"], "777");
}

TEST(CodecPresets, BuiltInsFixOnlyTheirFieldsAndLoadingAMissingPresetChangesNothing) {
  // Stored before the presets are made, so that the settings they start from already hold 22. It
  // is deleted before loading, which leaves the preset file as the source of the 22 found below.
  LUserSettingSetString("VideoOutput", "FLV_VideoCodec", "22");
  CreateDefaultComputerPresets("StereoscopicPresets");
  LUserSettingDeleteItem("VideoOutput", "FLV_VideoCodec");

  LCodecPresetsList list("StereoscopicPresets");
  EXPECT_STREQ(list.GetName(), "StereoscopicPresets");
  LVideoOutputSettings settings;
  ASSERT_TRUE(list.LoadPreset("YouTube 480p", settings));
  EXPECT_EQ(settings.GetType(), kLOutputTypeFLV);
  EXPECT_EQ(settings.FLV.VideoCodec, 22);
  EXPECT_EQ(settings.EditOutput.Width, 854);
  // The expected number is the six-decimal text read back, not 30000.0 / 1001, which is about
  // 29.96999997 away from zero only in later digits and would not compare equal as a double.
  EXPECT_DOUBLE_EQ(settings.EditOutput.Framerate, 29.97003);
  EXPECT_STREQ(settings.GetSectionName(), "") << "a preset leaves the section alone";

  // No preset here has a width of 12, so a failed load that wrote to the settings would show. The
  // second call asks for a key that exists in another list, which must not be found through this
  // one.
  settings.EditOutput.Width = 12;
  EXPECT_FALSE(list.LoadPreset("No Such Preset", settings));
  EXPECT_FALSE(LCodecPresetsList("Never Written").LoadPreset("YouTube 480p", settings));
  EXPECT_EQ(settings.EditOutput.Width, 12);
  EXPECT_EQ(settings.GetType(), kLOutputTypeFLV);

  // A record without "Type" loads as no type: only the common fields.
  ASSERT_TRUE(qmtest::WriteFile(ListFolder("StereoscopicPresets") + "/Typeless.dat",
                                "EditOutput_Width=320"));
  // The settings still hold the FLV type from the first load, so this also shows that a missing
  // "Type" replaces the old type rather than keeping it.
  ASSERT_TRUE(list.LoadPreset("Typeless", settings));
  EXPECT_EQ(settings.GetType(), kLOutputTypeNone);
  EXPECT_EQ(settings.EditOutput.Width, 320);
}

}  // namespace
