/*
 * Checks the output settings from outside, by comparing the text fields a preset record holds, the
 * values in the settings store and the codec data handed to the writers with literal tables. Field
 * comparisons run through one path: settings are saved to a record, built into text and parsed
 * into a sorted map, so the order of fields never decides a result. The settings store is shared
 * by the tests, so each uses section names of its own; a section that nobody writes stands for the
 * defaults. Later steps in a test often build on the object or stored value left by earlier ones,
 * so their order matters.
 */
#include "llib/media/video_output_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "llib/gen/record.h"
#include "llib/media/amr_nb_dll_interface.h"
#include "llib/sys/settings_store.h"
#include "testsupport/test_support.h"

namespace {

using Fields = std::map<std::string, std::string>;

// Starts with its own "&", so it can be appended directly to a type's fields. With the prefix
// "MP4_" the first field is "MP4_QT_H264_Quality=768". The codec type and byte-stream flag are
// absent because loading sets them and no key stores them.
std::string QT(const std::string& prefix) {
  return "&" + prefix + "QT_H264_Quality=768&" + prefix + "QT_H264_UseAverageBitrate=1&" + prefix +
         "QT_H264_AverageBitrate=5000&" + prefix + "QT_H264_UseKeyFrameInterval=0&" + prefix +
         "QT_H264_MaxKeyFrameInterval=300";
}

// Has no "&" at either end: the round-trip test puts one before the type's block, while the test
// of unknown types parses this text alone. The rate is spelled with six decimals because fields
// are compared as text, so "30" would not match.
const std::string kEditOutput =
    "EditOutput_Resize=0&EditOutput_ChangeFramerate=0&EditOutput_ResizeType=0&EditOutput_Width=768&"
    "EditOutput_Height=576&EditOutput_ResizeKeepRatio=0&EditOutput_Framerate=30.000000";

// Every stored field of each type with its default, as a preset record holds them.
const std::string kDefaults[kLOutputTypeCount] = {
    "AVI_Type=0&AVI_FFMPEG_Type=2&AVI_FFMPEG_CustomBitrate=0&AVI_FFMPEG_AverageBitrate=8192&"
    "AVI_FFMPEG_MaximumBitrate=16384&AVI_FFMPEG_AudioBitrate=128&AVI_FFMPEG_Samplerate=44100&"
    "AVI_FFMPEG_Channels=2&AVI_FFMPEG_CRF=230" +
        QT("AVI_"),
    "WindowsMedia_Format=0&WindowsMedia_AverageBitrate=4096&WindowsMedia_MaximumBitrate=8192&"
    "WindowsMedia_AudioBitrate=128&WindowsMedia_LiveSource=0",
    "MPG_VideoCodec=2&MPG_AverageBitrate=4000&MPG_MaximumBitrate=9000&MPG_AudioBitrate=128&MPG_"
    "Samplerate=48000",
    "3GP_VideoCodec=5&3GP_CustomBitrate=0&3GP_AverageBitrate=128&3GP_MaximumBitrate=256&3GP_Width="
    "176&"
    "3GP_Height=144&3GP_SoundCodec=86018&3GP_AudioBitrate=10200",
    "MP4_PSPMuxer=0&MP4_iPodMuxer=0&MP4_VideoCodec=28&MP4_CustomBitrate=0&MP4_AverageBitrate=768&"
    "MP4_MaximumBitrate=1024&MP4_AudioBitrate=128&MP4_CRF=230" +
        QT("MP4_"),
    "MOV_VideoCodec=28&MOV_CustomBitrate=0&MOV_AverageBitrate=1024&MOV_MaximumBitrate=2048&"
    "MOV_AudioBitrate=128&MOV_CRF=230" +
        QT("MOV_"),
    "FLV_VideoCodec=28&FLV_CustomBitrate=0&FLV_AverageBitrate=512&FLV_MaximumBitrate=1024&"
    "FLV_AudioBitrate=128&FLV_CRF=230" +
        QT("FLV_"),
    "VOB_VideoCodec=2&VOB_AverageBitrate=4000&VOB_MaximumBitrate=9000&VOB_AudioBitrate=96&VOB_"
    "Channels=2&"
    "VOB_PAL=0&VOB_TwoPass=0&VOB_Interlaced=0&VOB_Quality=0&VOB_WideScreen=0&VOB_VOBNumber=1&VOB_"
    "VOBMask=&"
    "VOB_Menu=0",
    "DPG_AverageBitrate=256&DPG_MaximumBitrate=512",
    "SWF_CustomBitrate=0&SWF_AverageBitrate=256&SWF_MaximumBitrate=512&SWF_AudioBitrate=32",
    "RM_CustomBitrate=0&RM_AverageBitrate=768&RM_MaximumBitrate=1024",
    "GIF_LoopTimes=-1",
    "DV_PAL=0&DV_WideScreen=0",
    "M2TS_BDAV=1&M2TS_CRF=230&M2TS_WideScreen=1&M2TS_VideoCodec=28&M2TS_AudioCodec=65560&M2TS_Path="
    "&"
    "M2TS_FrameRate=5" +
        QT("M2TS_"),
    "HLS_VideoCodec=28&HLS_AudioCodec=86018&HLS_Samplerate=22050",
    "MKV_VideoCodec=28&MKV_AudioCodec=86018&MKV_CustomBitrate=0&MKV_AverageBitrate=768&MKV_"
    "MaximumBitrate=1024&"
    "MKV_AudioBitrate=128&MKV_CRF=230" +
        QT("MKV_"),
    "OGG_VideoCodec=31&OGG_AudioCodec=86021&OGG_VideoQuality=8&OGG_AudioQuality=8",
    "WEBM_VideoCodec=141&WEBM_AudioCodec=86021&WEBM_VideoBitRate=512&WEBM_VideoQuality=1&WEBM_"
    "AudioQuality=8",
};

// Expected and actual texts both pass through this parser, which leaves only names and values to
// differ. A name occurring twice collapses into its last value, so the map cannot show a duplicate
// field.
Fields ParseFields(const std::string& text) {
  LRecord record;
  record.LoadText(text.c_str());
  Fields fields;
  // An extra or missing field changes the map as surely as a wrong value does, so adding a stored
  // field to a type means adding it to the tables above.
  for (const LRecordField& field : record.GetFields())
    fields[field.GetName()] = field.GetValue().GetString();
  return fields;
}

// Goes through the built text rather than reading the record's fields directly, so number
// formatting and the text form of the record are covered as well.
Fields PresetFields(const LVideoOutputSettings& settings) {
  LRecord record;
  settings.SavePreset(record);
  LStringLongTemplate<char> text;
  record.BuildText(text);
  return ParseFields(text.GetString());
}

// A stored text unlike the default: booleans flipped, numbers moved, texts given.
std::string Changed(const std::string& key, const std::string& value) {
  // The leading underscore is part of each match. It keeps "_Resize" from matching
  // "EditOutput_ResizeType", which is a number. A new boolean field has to be listed here, or it
  // falls through to the addition below and would be stored as 7 or 8.
  static const char* const kBooleans[] = {"_Resize",
                                          "_ChangeFramerate",
                                          "_ResizeKeepRatio",
                                          "_CustomBitrate",
                                          "_UseAverageBitrate",
                                          "_UseKeyFrameInterval",
                                          "_LiveSource",
                                          "_PSPMuxer",
                                          "_iPodMuxer",
                                          "_PAL",
                                          "_TwoPass",
                                          "_Interlaced",
                                          "_WideScreen",
                                          "_Menu",
                                          "_BDAV"};
  auto endsWith = [&](const std::string& end) {
    return key.size() >= end.size() && key.compare(key.size() - end.size(), end.size(), end) == 0;
  };
  // Does not catch "EditOutput_ChangeFramerate", which has no underscore before "Framerate", nor
  // "M2TS_FrameRate" with its capital R. The first is flipped as a boolean, the second moves from
  // 5 to 12.
  if (endsWith("_Framerate")) return "23.976000";
  // Must come before the numeric step: both texts are empty by default, and std::stoi throws on an
  // empty string.
  if (key == "VOB_VOBMask" || key == "M2TS_Path") return "/media/disc/" + key;
  for (const char* boolean : kBooleans)
    if (endsWith(boolean)) return value == "0" ? "1" : "0";
  // Adding 7 takes the width from 768 to 775, a CRF of 230 to 237 and the GIF loop count from -1
  // to 6. Some results lie outside the documented choices, such as an AVI codec type of 9, so the
  // round trip also demands that loading keeps numbers as they are instead of clamping them.
  return std::to_string(std::stoi(value) + 7);
}

// The "(none)" fallback keeps a key that was never written distinct from one stored with an empty
// text.
std::string Stored(const char* section, const std::string& key) {
  char value[260];
  return LUserSettingGetString(section, key.c_str(), "(none)", value) ? value : "(none)";
}

TEST(VideoOutputSettings,
     EveryTypesFieldsKeepTheirValuesThroughTheStoreAndPresetsAndResetToTheDefaults) {
  // Every type gets its own section, so values saved for one cannot reach the next, and
  // SCOPED_TRACE adds the type number to a failure message.
  for (int type = 0; type < kLOutputTypeCount; ++type) {
    SCOPED_TRACE(type);
    Fields defaults = ParseFields(kEditOutput + "&" + kDefaults[type]);
    Fields changed;
    for (const auto& [key, value] : defaults) changed[key] = Changed(key, value);
    LRecord changedRecord;
    for (const auto& [key, value] : changed) changedRecord.SetString(key.c_str(), value.c_str());

    std::string section = "RoundTrip" + std::to_string(type);
    // Nothing has been stored under this section yet, so the load in the constructor has to supply
    // each default itself.
    LVideoOutputSettings settings(type, section.c_str());
    EXPECT_TRUE(settings.EditOutput.AllowFramerateChange);
    EXPECT_EQ(PresetFields(settings), defaults) << "the type's fields and defaults";

    // Only the object changes here; the store receives these values at Save below. The section
    // name has to survive this call, because Save takes its target from it.
    settings.LoadPreset(type, changedRecord);
    EXPECT_EQ(settings.GetType(), type);
    EXPECT_STREQ(settings.GetSectionName(), section.c_str());
    EXPECT_EQ(PresetFields(settings), changed);
    settings.Save();
    for (const auto& [key, value] : changed) EXPECT_EQ(Stored(section.c_str(), key), value) << key;

    // A fresh object can know the changed values only from the store, which separates a working
    // load from values merely left in memory.
    LVideoOutputSettings reloaded(type, section.c_str());
    EXPECT_EQ(PresetFields(reloaded), changed);
    reloaded.ResetToDefault();
    EXPECT_EQ(PresetFields(reloaded), defaults);
    // 775 is the changed width, 768 + 7. Finding it after the reset shows that the defaults went
    // into the object alone and that a Save would be needed to store them.
    EXPECT_EQ(Stored(section.c_str(), "EditOutput_Width"), "775")
        << "a reset reads and writes nothing";
  }
}

TEST(VideoOutputSettings, OnlyTheCurrentTypesBlockMovesAndUnknownTypesKeepTheCommonFields) {
  // Both blocks have a stored rate, but only the MP4 one may be read: MOV must keep its default of
  // 1024 rather than take the 1.
  LUserSettingSetString("OneBlock", "MOV_AverageBitrate", "1");
  LUserSettingSetString("OneBlock", "MP4_AverageBitrate", "2");
  LUserSettingSetString("OneBlock", "EditOutput_Width", "640");
  LVideoOutputSettings settings(kLOutputTypeMP4, "OneBlock");
  EXPECT_EQ(settings.MP4.AverageBitrate, 2);
  EXPECT_EQ(settings.MOV.AverageBitrate, 1024) << "another type's block keeps its value";

  // 25 lies beyond the last type. Loading and saving then cover the common fields and stop, so the
  // preset must equal the common defaults with the stored width of 640 and hold no block at all.
  LVideoOutputSettings unknown(25, "OneBlock");
  EXPECT_EQ(unknown.EditOutput.Width, 640);
  Fields fields = PresetFields(unknown);
  Fields common = ParseFields(kEditOutput);
  common["EditOutput_Width"] = "640";
  EXPECT_EQ(fields, common);
}

TEST(VideoOutputSettings, WithoutASectionNothingIsReadOrWritten) {
  LUserSettingSetString("Settings", "Touch", "1");  // the store file exists
  // The whole file is kept as text and compared at the end, so a write to any section, even one
  // with an empty name, would show.
  std::string before = qmtest::ReadFile(LSettingsGetStoreFilePath());
  LVideoOutputSettings settings;
  EXPECT_EQ(settings.GetType(), kLOutputTypeNone);
  EXPECT_TRUE(settings.EditOutput.AllowFramerateChange);
  EXPECT_EQ(settings.EditOutput.FixedFramerate, 0.0);
  settings.SetType(kLOutputTypeGIF);
  settings.GIF.LoopTimes = 3;
  settings.EditOutput.Width = 11;
  settings.Load();
  // A reset also does nothing without a section, although defaults need no store: the loop count
  // stays 3 and the width 11. Code that wants defaults in such an object has to give it a section
  // first or construct a new one.
  settings.ResetToDefault();
  settings.Save();
  EXPECT_EQ(settings.GIF.LoopTimes, 3);
  EXPECT_EQ(settings.EditOutput.Width, 11);
  EXPECT_EQ(qmtest::ReadFile(LSettingsGetStoreFilePath()), before);
}

TEST(VideoOutputSettings, CrfIsStoredTimesTenAndFrameRatesTravelWithAPoint) {
  // 235 loads as 23.5 and is written back as 235. The tenth survives only because the factor of
  // ten is applied in both directions.
  LUserSettingSetString("Crf", "MP4_CRF", "235");
  LVideoOutputSettings settings(kLOutputTypeMP4, "Crf");
  EXPECT_DOUBLE_EQ(settings.MP4.CRF, 23.5);
  settings.Save();
  EXPECT_EQ(Stored("Crf", "MP4_CRF"), "235");

  // A rate that does not scan is 0.0 from the store but the default from a record.
  LUserSettingSetString("Crf", "EditOutput_Framerate", "fast");
  settings.Load();
  EXPECT_EQ(settings.EditOutput.Framerate, 0.0);
  LRecord record;
  record.SetString("EditOutput_Framerate", "fast");
  settings.LoadPreset(kLOutputTypeMP4, record);
  EXPECT_EQ(settings.EditOutput.Framerate, 30.0);
  // The comma counts as a decimal mark: a scan that stopped at it would give 25 instead of 25.5.
  record.SetString("EditOutput_Framerate", "25,5");
  settings.LoadPreset(kLOutputTypeMP4, record);
  EXPECT_EQ(settings.EditOutput.Framerate, 25.5);

  {
    // Under this locale the C library's own formatting would print "29,970000". The stored text
    // must still have a point, so that a file written under one locale reads the same under
    // another. The braces end the locale's scope before the values are read back.
    qmtest::CommaDecimalLocale comma;
    ASSERT_TRUE(comma.IsActive());
    settings.EditOutput.Framerate = 29.97;
    settings.Save();
    EXPECT_EQ(Stored("Crf", "EditOutput_Framerate"), "29.970000");
  }
  LVideoOutputSettings reread(kLOutputTypeMP4, "Crf");
  EXPECT_DOUBLE_EQ(reread.EditOutput.Framerate, 29.97);
  LUserSettingSetString("Crf", "EditOutput_Framerate", "24,000000");  // written elsewhere
  reread.Load();
  EXPECT_DOUBLE_EQ(reread.EditOutput.Framerate, 24.0);
}

TEST(VideoOutputSettings, StoredTextsThatDoNotFitAreUnsetNotCut) {
  // One slash plus kLFilePathSize letters is longer than the path size even before the terminating
  // null, and 300 letters exceed the 260 bytes of the mask. A cut path could name a different
  // file, whereas an empty one is plainly unset.
  std::string longPath = "/" + std::string(kLFilePathSize, 'p');
  LUserSettingSetString("Texts", "M2TS_Path", longPath.c_str());
  LUserSettingSetString("Texts", "VOB_VOBMask", std::string(300, 'm').c_str());
  LVideoOutputSettings m2ts(kLOutputTypeM2TS, "Texts");
  EXPECT_STREQ(m2ts.M2TS.Path, "");
  LVideoOutputSettings vob(kLOutputTypeVOB, "Texts");
  EXPECT_STREQ(vob.VOB.VOBMask, "");

  // One slash, 3000 letters and the 11 characters of "/movie.m2ts" make 3012 bytes, which must
  // come back whole. Reading paths through a 260-byte buffer would fail here.
  std::string path = "/" + std::string(3000, 'q') + "/movie.m2ts";  // longer than 260 bytes
  LUserSettingSetString("Texts", "M2TS_Path", path.c_str());
  m2ts.Load();
  EXPECT_EQ(std::string(m2ts.M2TS.Path), path);
}

TEST(VideoOutputSettings, ExtensionsBothWays) {
  // The format matters only for type 1, where 1 gives ".asf" and other values such as 2 give
  // ".wmv". The last two rows lie just outside the valid range on either side and take the ".avi"
  // fallback.
  struct Case {
    int type;
    int format;
    const char* extension;
  } extensions[] = {{0, 0, ".avi"},  {1, 0, ".wmv"},  {1, 1, ".asf"},  {1, 2, ".wmv"},
                    {2, 0, ".mpg"},  {3, 0, ".3gp"},  {4, 0, ".mp4"},  {5, 0, ".mov"},
                    {6, 0, ".flv"},  {7, 0, ".avi"},  {8, 0, ".avi"},  {9, 0, ".swf"},
                    {10, 0, ".rm"},  {11, 0, ".gif"}, {12, 0, ".dv"},  {13, 0, ".m2ts"},
                    {14, 0, ".avi"}, {15, 0, ".mkv"}, {16, 0, ".ogv"}, {17, 0, ".webm"},
                    {-1, 0, ".avi"}, {18, 0, ".avi"}};
  for (const Case& c : extensions) {
    LVideoOutputSettings settings;
    settings.SetType(c.type);
    settings.WindowsMedia.Format = c.format;
    EXPECT_STREQ(settings.GetExtension(), c.extension) << c.type;
  }

  // The two lookups are not interchangeable: ".MP4" is 4 for the first and -1 for the second,
  // while ".dpg" is -1 for the first and 8 for the second. Neither simply reverses GetExtension,
  // since ".avi" always leads to type 0 although several types return it. Both have to accept a
  // null pointer and a text without its dot.
  struct Lookup {
    const char* extension;
    int fromExtension;
    int settingsType;
  } lookups[] = {{".avi", 0, 0},   {".wmv", 1, 1},   {".asf", 1, 1},    {".mpg", 2, 2},
                 {".3gp", 3, 3},   {".mp4", 4, 4},   {".MP4", 4, -1},   {".Mov", 5, -1},
                 {".flv", 6, 6},   {".dpg", -1, 8},  {".swf", 9, 9},    {".rm", 10, 10},
                 {".gif", 11, 11}, {".dv", 12, 12},  {".m2ts", -1, 13}, {".M2TS", -1, -1},
                 {".mkv", 15, 15}, {".ogv", 16, 16}, {".webm", 17, 17}, {".WEBM", 17, -1},
                 {"mp4", -1, -1},  {".vob", -1, -1}, {"", -1, -1},      {nullptr, -1, -1}};
  for (const Lookup& l : lookups) {
    // A null char pointer must not be streamed into the failure message, so the null row gets a
    // printable name.
    const char* shown = l.extension ? l.extension : "(null)";
    EXPECT_EQ(LVideoOutputSettings::GetTypeFromExtension(l.extension), l.fromExtension) << shown;
    EXPECT_EQ(LGetSettingsTypeFromExtension(l.extension), l.settingsType) << shown;
  }
}

// The qt member says whether the type passes on its H.264 encoder block. When it is false, the QT
// fields checked below must be zero, even if the type has a video codec.
struct CodecCase {
  int type;
  int video, audio;
  double crf;
  int audioBitrate, sampleRate, channels;
  bool inHeader, qt;
};

TEST(VideoOutputSettings, CodecDataOfEachTypeAtItsDefaults) {
  const CodecCase cases[] = {
      {0, 28, 86017, 23.0, 128, 44100, 2, false, true},
      {1, 19, 86024, 0, 128, 48000, 2, false, false},
      {2, 2, 86016, 0, 128, 48000, 0, false, false},
      {3, 5, 86018, 0, 10200, 0, 0, true, false},
      {4, 28, 86018, 23.0, 128, 0, 0, true, true},
      {5, 28, 86018, 23.0, 128, 0, 0, true, true},
      {6, 28, 86018, 23.0, 128, 44100, 0, true, true},
      {7, 2, 86019, 0, 96, 48000, 2, false, false},
      {9, 22, 86017, 0, 32, 0, 0, false, false},
      {10, 7, 77824, 0, 8, 8000, 1, false, false},
      {12, 25, 65536, 0, 0, 48000, 2, false, false},
      {13, 28, 65560, 23.0, 0, 48000, 2, false, true},
      {14, 28, 86018, 0, 0, 22050, 0, false, false},
      {15, 28, 86018, 23.0, 128, 0, 0, true, true},
      {16, 31, 86021, 0, 0, 0, 0, false, false},
      {17, 141, 86021, 0, 0, 0, 0, false, false},
  };
  // Types 8 and 11 have no row because they yield no codec data; the next test covers them. The
  // section is never written, so each row describes pure defaults.
  for (const CodecCase& c : cases) {
    SCOPED_TRACE(c.type);
    LVideoOutputSettings settings(c.type, "CodecData");
    LVideoOutputSettings::tagCodecData data;
    ASSERT_TRUE(settings.GetFFMPEGCodecData(data));
    EXPECT_EQ(data.VideoCodecId, c.video);
    EXPECT_EQ(data.AudioCodecId, c.audio);
    EXPECT_DOUBLE_EQ(data.CRF, c.crf);
    EXPECT_EQ(data.AudioBitrate, c.audioBitrate);
    EXPECT_EQ(data.SampleRate, c.sampleRate);
    EXPECT_EQ(data.Channels, c.channels);
    EXPECT_EQ(data.AudioConfigInHeader, c.inHeader);
    // The hexadecimal value is 'avc1' read as four ASCII bytes, 61 76 63 31.
    EXPECT_EQ(data.QTCodecType, c.qt ? 0x61766331u : 0u);
    EXPECT_EQ(data.QTQuality, c.qt ? 768 : 0);
    EXPECT_EQ(data.QTAverageBitrate, c.qt ? 5000 : 0);
    EXPECT_EQ(data.QTUseAverageBitrate, c.qt);
    EXPECT_EQ(data.QTMaxKeyFrameInterval, c.qt ? 300 : 0);
    // Among the types with an H.264 block, MP4 and MOV take length-prefixed frames; AVI, FLV, M2TS
    // and MKV take the start-code byte stream.
    EXPECT_EQ(data.QTByteStream, c.qt && c.type != 4 && c.type != 5);
  }
  LVideoOutputSettings ogg(16, "CodecData"), webm(17, "CodecData");
  LVideoOutputSettings::tagCodecData data;
  ogg.GetFFMPEGCodecData(data);
  EXPECT_EQ(data.VideoQuality, 8);
  EXPECT_EQ(data.AudioQuality, 8);
  webm.GetFFMPEGCodecData(data);
  EXPECT_EQ(data.VideoBitrate, 512);
  EXPECT_EQ(data.VideoQuality, 1);
  EXPECT_EQ(data.AudioQuality, 8);
}

TEST(VideoOutputSettings, CodecDataFollowsTheChosenCodecsAndIsZeroWhereThereIsNone) {
  LVideoOutputSettings::tagCodecData data, zero;
  // memset clears the padding between members too, which a byte-wise comparison needs; assigning
  // the fields one by one might leave it undefined.
  std::memset(&zero, 0, sizeof zero);
  for (int type : {8, 11, -1, 18}) {
    LVideoOutputSettings settings(type, "CodecRules");
    // The 0xAB fill shows which bytes were not written. To pass, the call has to clear the entire
    // structure, padding included, before it returns false, so callers never see values left from
    // an earlier call.
    std::memset(&data, 0xAB, sizeof data);
    EXPECT_FALSE(settings.GetFFMPEGCodecData(data)) << type;
    EXPECT_EQ(std::memcmp(&data, &zero, sizeof data), 0) << type;
  }
  LVideoOutputSettings avi(0, "CodecRules");
  avi.AVI.Type = 1;
  std::memset(&data, 0xAB, sizeof data);
  EXPECT_FALSE(avi.GetFFMPEGCodecData(data));
  EXPECT_EQ(std::memcmp(&data, &zero, sizeof data), 0);
  avi.AVI.Type = 0;
  // Type 3 is no known AVI codec choice, yet the call succeeds with video codec 0. A true result
  // therefore does not promise a usable video codec.
  for (auto [ffmpegType, video] : {std::pair{0, 13}, {1, 26}, {3, 0}}) {
    avi.AVI.FFMPEG.Type = ffmpegType;
    ASSERT_TRUE(avi.GetFFMPEGCodecData(data));
    EXPECT_EQ(data.VideoCodecId, video);
    EXPECT_EQ(data.CRF, 0.0) << "only H.264 takes a rate factor";
  }

  LVideoOutputSettings flv(6, "CodecRules");
  // With this codec the sound becomes MP3 at 22050 Hz in one channel. As 22050 is below 32000, a
  // frame holds 576 samples rather than 1152.
  flv.FLV.VideoCodec = 22;
  flv.GetFFMPEGCodecData(data);
  EXPECT_EQ(data.AudioCodecId, 86017);
  EXPECT_EQ(data.SampleRate, 22050);
  EXPECT_EQ(data.Channels, 1);
  EXPECT_EQ(data.CRF, 0.0);
  EXPECT_EQ(data.GetSoundFrameSize(), 576);
  // This codec leaves FLV without a sound codec, but the bit rate of 128 is still copied from the
  // block. Whether there is sound has to be judged by the codec number, not by the bit rate.
  flv.FLV.VideoCodec = 13;
  flv.GetFFMPEGCodecData(data);
  EXPECT_EQ(data.AudioCodecId, 0);
  EXPECT_EQ(data.AudioBitrate, 128);

  LVideoOutputSettings mp4(4, "CodecRules");
  mp4.MP4.PSPMuxer = true;
  mp4.GetFFMPEGCodecData(data);
  EXPECT_EQ(data.SampleRate, 0) << "H.264 for the PSP keeps the encoder's rate";
  // The PSP flag was set above and still holds, so this step shows that the flag and the codec
  // together select 24000 Hz; the flag alone left the rate at 0.
  mp4.MP4.VideoCodec = 13;
  mp4.GetFFMPEGCodecData(data);
  EXPECT_EQ(data.SampleRate, 24000);
  EXPECT_EQ(data.CRF, 0.0);
  EXPECT_EQ(data.GetSoundFrameSize(), 1024);

  // 32000 is the boundary and still gives 1152, since only lower rates halve the MP3 frame. The
  // AAC row has a rate of 0 and gives 1024 all the same, so its frame size does not depend on the
  // rate being known.
  struct FrameSize {
    int codec, rate, samples;
  } sizes[] = {{86017, 44100, 1152}, {86017, 32000, 1152}, {86017, 22050, 576}, {73728, 8000, 160},
               {86018, 0, 1024},     {86019, 48000, 256},  {86021, 44100, 0},   {65536, 48000, 0}};
  for (const FrameSize& s : sizes) {
    data.AudioCodecId = s.codec;
    data.SampleRate = s.rate;
    EXPECT_EQ(data.GetSoundFrameSize(), s.samples) << s.codec << " at " << s.rate;
  }
}

TEST(VideoOutputSettings, FrameRateRulesAndTheFormatsOfDv) {
  // Runs from -1 to 18 inclusive, so one unknown type on each side of the valid range is checked
  // along with the 18 real ones.
  for (int type = -1; type <= kLOutputTypeCount; ++type) {
    LVideoOutputSettings settings(type, "Rules");
    // A Blu-ray stream (BDAV, on by default) has one of the disc's rates.
    bool fixed = type == 2 || type == 9 || type == 10 || type == 12 || type == 13;
    // These types default to H.264, which is what brings in the limit; the cases further down
    // change the codec and the limit goes away. MKV also defaults to H.264 but has none.
    bool limit = type == 0 || type == 4 || type == 5 || type == 6;
    EXPECT_EQ(settings.IsFixedFramerateRequired(), fixed) << type;
    EXPECT_EQ(settings.IsLimitFramerateRequired(), limit) << type;
    EXPECT_EQ(settings.IsMinimumFramerateRequired(), type != 11) << type;
    LVector<LVideoExportResolutionAndFrameRateStruct> formats;
    EXPECT_EQ(settings.AllowArbitrarySettings(formats), type != 12) << type;
    EXPECT_EQ(formats.GetSize(), type == 12 ? 2u : 0u) << type;
    // The old text has to be replaced even on success. Since the reason starts as null and
    // EXPECT_STREQ treats null and empty as different, a successful check must also set the reason
    // to an empty text.
    LStringLongTemplate<char> message("old");
    const char* reason = nullptr;
    EXPECT_EQ(settings.Validate(message), LVideoOutputSettingsCanWrite(settings, &reason)) << type;
    EXPECT_STREQ(message.GetString(), reason) << type;
  }
  // AMR narrow-band is written through opencore-amr, and refused without it.
  LVideoOutputSettings amr(3, "Rules");
  amr.ThreeGP.SoundCodec = 73728;
  LStringLongTemplate<char> refused("old");
  // Needs the opencore-amr library on the machine running the test; without it this expectation
  // fails.
  EXPECT_TRUE(amr.Validate(refused));
  EXPECT_STREQ(refused.GetString(), "");
  // The switch is shared state outside the settings object, so it has to be undone before other
  // checks run. The expectation in between is a non-fatal EXPECT, which lets the restoring call
  // run even when it fails.
  LAMRNBDLLInterface::SetHiddenForTesting(true);
  EXPECT_FALSE(amr.Validate(refused));
  LAMRNBDLLInterface::SetHiddenForTesting(false);
  EXPECT_STREQ(refused.GetString(), kLAudioCodecNotAvailable);
  LVideoOutputSettings mp4(4, "Rules");
  mp4.MP4.PSPMuxer = true;
  // The PSP muxer alone makes the rate fixed; an MP4 at its defaults is merely limited, as the
  // loop above shows.
  EXPECT_TRUE(mp4.IsFixedFramerateRequired());
  mp4.MP4.VideoCodec = 13;
  EXPECT_FALSE(mp4.IsLimitFramerateRequired());
  LVideoOutputSettings avi(0, "Rules");
  avi.AVI.FFMPEG.Type = 0;
  EXPECT_FALSE(avi.IsLimitFramerateRequired());
  avi.AVI.FFMPEG.Type = 2;
  // The codec is H.264 again, so only the outer AVI type can lift the limit here: the FFmpeg block
  // counts only while that type is 0.
  avi.AVI.Type = 1;
  EXPECT_FALSE(avi.IsLimitFramerateRequired());
  LVideoOutputSettings flv(6, "Rules");
  flv.FLV.VideoCodec = 22;
  EXPECT_FALSE(flv.IsLimitFramerateRequired());

  LVideoOutputSettings dv(12, "Rules");
  LVector<LVideoExportResolutionAndFrameRateStruct> formats(5);
  // These two checks are ASSERTs because the lines below index entries 0 and 1, which must exist.
  // The size must be exactly two, whatever the list was constructed with.
  ASSERT_FALSE(dv.AllowArbitrarySettings(formats));
  ASSERT_EQ(formats.GetSize(), 2u);
  EXPECT_EQ(formats[0].Width, 720);
  EXPECT_EQ(formats[0].Height, 480);
  EXPECT_STREQ(formats[0].ResolutionLabel, "NTSC - DV");
  EXPECT_DOUBLE_EQ(formats[0].FrameRate, 29.97);
  EXPECT_STREQ(formats[0].FrameRateLabel, "");
  EXPECT_EQ(formats[1].Width, 720);
  EXPECT_EQ(formats[1].Height, 576);
  EXPECT_STREQ(formats[1].ResolutionLabel, "PAL - DV");
  EXPECT_DOUBLE_EQ(formats[1].FrameRate, 25.0);
  EXPECT_STREQ(formats[1].FrameRateLabel, "");
}

}  // namespace
