// The records of the clip kinds: field order and encoding checked with Python's own query
// parser, round trips through Unmarshal, and the defaults of missing fields.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "llib/gen/hash_table.h"
#include "project/clip_blank.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_text.h"
#include "project/clip_video.h"
#include "project/colour_int.h"
#include "project/project_test_support.h"
#include "testsupport/test_support.h"

namespace {

// A clip record's pairs: one line that ends in its line break.
std::vector<std::string> ParsedFields(const LStringLongTemplate<char>& record) {
  std::string text = record.GetString();
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  // The first line break must also be the last character, so one inside a name or note has to be
  // encoded.
  EXPECT_EQ(text.find('\n'), text.size() - 1);
  // The line break is cut off first, or it would become part of the last field's value.
  return qmtest::PythonQueryFields(text.substr(0, text.size() - 1));
}

using qmtest::Keys;

// Marshal appends to the record it is given, so each call starts from an empty one.
std::string Marshalled(const QMClip& clip) {
  LStringLongTemplate<char> record;
  clip.Marshal(record);
  return record.GetString();
}

// Unmarshalled into a fresh clip of the kind, then written again: the same text. File
// clips get from the project reader's import what their records do not bring back.
template <class Kind>
void ExpectRoundTrip(const Kind& clip) {
  Kind copy;
  // The branch is compiled only for kinds derived from QMClipFile; for the others the calls inside
  // are discarded and need not exist.
  if constexpr (std::is_base_of_v<QMClipFile, Kind>) {
    copy.SetFilePath(clip.GetFilePath());
    copy.SetHadLinkedAudio(clip.GetHadLinkedAudio());
  }
  std::string first = Marshalled(clip);
  EXPECT_EQ(copy.Unmarshal(first.c_str()), 0);
  // The handle comes from the record, so the copy ends up with the original's instead of the one
  // it was created with.
  EXPECT_EQ(copy.handle, clip.handle);
  // Comparing the texts covers each field the record holds without naming it. A field that is not
  // written goes unnoticed here and needs a check of its own.
  EXPECT_EQ(Marshalled(copy), first);
}

// Holds the characters that have a meaning in a query string (&, =, %, +) together with bytes
// beyond ASCII. If one were left unencoded, the parser would split or alter the name.
const char kAwkwardName[] = "Tr\xC3\xA4ume & Wege = 100% + \xE4\xB8\xAD\xE6\x96\x87";

// Sets the fields that the file clip kinds share. The note contains a line break and the path
// contains spaces and a "#", so these values also depend on correct encoding.
template <class Kind>
void FillFileClip(Kind& clip) {
  clip.SetName(kAwkwardName);
  clip.SetNote("line one\nline two");
  clip.SetFolder(12);
  clip.SetFilePath("/home/user/Videos/beach trip/clip #1.mov");
  clip.SetCreationTimeT(1700000000);
}

// Gives the picture fields values other than their defaults, except the horizontal flip, so that a
// lost or swapped key shows up in the text or after reading back.
TEST(ClipRecords, ImageRecordKeepsItsKeysInOrderAndReadsBack) {
  QMClipImage image;
  FillFileClip(image);
  image.stereoFormat = 3;
  image.stereoStretch = true;
  image.flippedVertically = true;
  image.rotation = 270;
  image.SetStretchAspectRatio(LAspectRatio(16, 9));
  image.SetCropAspectRatio(LAspectRatio(4, 3));
  image.SetDuration(5000);
  image.SetOut(5000);
  image.SetThumbPosition(1200);
  LStringLongTemplate<char> record;
  image.Marshal(record);
  std::vector<std::string> fields = ParsedFields(record);
  // The order is part of the check: the file's head, then the picture fields, then the still's
  // folder, duration and thumbnail position. The indexes used below rely on it.
  EXPECT_EQ(Keys(fields), (std::vector<std::string>{"h", "type", "name", "path", "note", "creationtime",
                                                    "stereoformat", "stereostretch", "bFlippedVert", "bFlippedHorz",
                                                    "rotation", "arStretchNum", "arStretchDen", "arCropNum",
                                                    "arCropDen", "hfolder", "duration", "thumbpos"}));
  EXPECT_EQ(fields[1], "type=2");
  EXPECT_EQ(fields[2], std::string("name=") + kAwkwardName);
  EXPECT_EQ(fields[3], "path=/home/user/Videos/beach trip/clip #1.mov");
  // The parser script shows a line break in a value as a backslash and an n. A backslash in the
  // value itself would come out doubled, as in the rich text test, so the note did come back with
  // a real line break.
  EXPECT_EQ(fields[4], "note=line one\\nline two");
  EXPECT_EQ(fields[16], "duration=5000");
  ExpectRoundTrip<QMClipImage>(image);

  QMClipImage read;
  read.Unmarshal(record.GetString());
  EXPECT_EQ(read.GetStretchAspectRatio().num, 16);
  EXPECT_EQ(read.GetCropAspectRatio().den, 3);
  EXPECT_TRUE(read.stereoStretch);
  EXPECT_EQ(read.GetMaxDuration(false), 5000);
  // The record has no "out" key; reading the duration also puts the out point at the still's end.
  EXPECT_EQ(read.GetOut(false), 5000);
  EXPECT_EQ(read.GetCreationTimeT(), 1700000000);
  // The path is the reader's: Unmarshal leaves it.
  EXPECT_STREQ(read.GetFilePath(), "");
}

// Unlike a still, a video or sound record has no duration key. It carries the link and the in and
// out points, and the length has to come from elsewhere.
TEST(ClipRecords, VideoAndSoundRecordsCarryLinksAndRegions) {
  QMClipVideo video;
  FillFileClip(video);
  video.SetDuration(60000);
  video.SetIn(1500);
  video.SetOut(42000);
  // The link is stored as a bare handle; no clip with the number 77 exists here, and neither
  // writing nor reading looks for one.
  video.SetLinkedClip(77);
  video.SetHadLinkedAudio(true);
  std::vector<std::string> fields = ParsedFields(LStringLongTemplate<char>(Marshalled(video).c_str()));
  EXPECT_EQ(Keys(fields), (std::vector<std::string>{"h", "type", "name", "path", "note", "creationtime",
                                                    "stereoformat", "stereostretch", "bFlippedVert", "bFlippedHorz",
                                                    "rotation", "arStretchNum", "arStretchDen", "arCropNum",
                                                    "arCropDen", "hfolder", "hlinked", "in", "out", "thumb",
                                                    "hadlinkedaudio", "thumbpos"}));
  // The fresh copy is not given the duration of 60000, yet 1500 and 42000 must come back
  // unchanged. Reading therefore may not hold the region to a length that the copy lacks.
  ExpectRoundTrip<QMClipVideo>(video);

  QMClipSound sound;
  FillFileClip(sound);
  sound.SetDuration(60000);
  sound.SetIn(100);
  sound.SetOut(59000);
  sound.SetLinkedClip(video.handle);
  // The sample rate and channel count are set to show that they stay out of the record: neither
  // has a key in the list below.
  sound.sampleRate = 44100;
  sound.channels = 2;
  fields = ParsedFields(LStringLongTemplate<char>(Marshalled(sound).c_str()));
  // A sound has none of the picture fields, and neither "thumb" nor "hadlinkedaudio", which the
  // video record has.
  EXPECT_EQ(Keys(fields), (std::vector<std::string>{"h", "type", "name", "path", "note", "creationtime", "hfolder",
                                                    "hlinked", "in", "out", "thumbpos"}));
  EXPECT_EQ(fields[1], "type=5");
  ExpectRoundTrip<QMClipSound>(sound);
}

TEST(ClipRecords, MissingFieldsKeepWhatTheImportSet) {
  QMClipVideo video;
  video.SetDuration(9000);
  video.SetIn(1000);
  video.SetOut(8000);
  video.SetLinkedClip(5);
  video.SetFolder(3);
  // Only the handle and the name are present. The unknown key is ignored, and the region, link and
  // folder set beforehand must survive.
  video.Unmarshal("h=41&name=x&unknown=1");
  EXPECT_EQ(video.handle, 41u);
  EXPECT_EQ(video.GetIn(false), 1000);
  EXPECT_EQ(video.GetOut(false), 8000);
  EXPECT_EQ(video.GetLinkedClip(), 5u);
  EXPECT_EQ(video.GetFolder(), 3u);

  QMClipImage image;
  image.SetDuration(3000);
  image.SetOut(3000);
  // The same holds for a still's duration: without the key, the length and the out point set
  // earlier remain.
  image.Unmarshal("h=42");
  EXPECT_EQ(image.GetMaxDuration(false), 3000);
  EXPECT_EQ(image.GetOut(false), 3000);
}

TEST(ClipRecords, PropertiesOfPicturesAndSounds) {
  QMClipImage image;
  image.frameWidth = 3840;
  image.frameHeight = 1080;
  char text[260];
  struct Case {
    int format;
    bool stretch;
    const char* dimensions;
  } cases[] = {{2, false, "1920 x 1080"}, {2, true, "3840 x 1080"}, {6, false, "3840 x 1080"},
               {4, false, "3840 x 540"}, {0, false, "3840 x 1080"}};
  // Formats 2 and 4 halve the width or the height only while the views are not stretched. Format 6
  // keeps both views in the full frame, and format 0 is an ordinary picture.
  for (const Case& c : cases) {
    image.stereoFormat = c.format;
    image.stereoStretch = c.stretch;
    image.GetPropertyString(0, text);
    EXPECT_STREQ(text, c.dimensions) << c.format;
  }
  // The last row left the format at 0. With a height of 1080, both sides divide by 120 to give 16
  // : 9.
  image.frameWidth = 1920;
  image.GetPropertyString(1, text);
  EXPECT_STREQ(text, "16 : 9");
  EXPECT_STREQ(image.GetPropertyName(0), "Dimensions");
  EXPECT_STREQ(image.GetPropertyName(1), "Aspect ratio");
  EXPECT_STREQ(image.GetPropertyName(2), "");
  // The marker text shows that an index past the last property writes nothing, not even an empty
  // string.
  std::strcpy(text, "untouched");
  image.GetPropertyString(2, text);
  EXPECT_STREQ(text, "untouched");

  QMClipSound sound;
  sound.sampleRate = 44100;
  sound.channels = 2;
  EXPECT_EQ(sound.GetPropertyCount(), 2u);
  // For sounds, property 0 is the channel count and property 1 the sample rate.
  sound.GetPropertyString(0, text);
  EXPECT_STREQ(text, "2");
  sound.GetPropertyString(1, text);
  EXPECT_STREQ(text, "44100");
  EXPECT_STREQ(sound.GetPropertyName(1), "Audio sample rate (Hz)");
}

TEST(ClipRecords, CopyingPictureSettingsTakesFrameSizeAndPathWithFreshTimes) {
  qmtest::TempDir dir;
  std::string path = dir.file("b.mov");
  // The file has to exist on disk so that the copy has real file times to take.
  ASSERT_TRUE(qmtest::WriteFile(path, "x"));
  QMClipVideo from;
  from.frameWidth = 1280;
  from.frameHeight = 720;
  from.rotation = 90;
  from.SetFilePath(path.c_str());
  from.SetCreationTimeT(5);
  // A time of 6 seconds after the epoch cannot belong to a file just written, so finding it in the
  // copy would mean that it was carried over.
  from.SetModifiedTimeT(6);
  QMClipVideo to;
  // The cast selects the overload for picture settings, whatever others a video clip has.
  to.CopyFrom(static_cast<const QMClipImage&>(from));
  EXPECT_EQ(to.frameWidth, 1280);
  EXPECT_EQ(to.rotation, 90);
  EXPECT_STREQ(to.GetFilePath(), path.c_str());
  EXPECT_NE(to.GetModifiedTimeT(), 6);
  // Copying settings does not copy identity: each clip keeps its own handle.
  EXPECT_NE(to.handle, from.handle);
}

TEST(ClipRecords, BlankRecordWithGradientStops) {
  QMClipBlank blank;
  blank.SetName("Sunset");
  // 16711680 is 0xFF0000, pure red. The colour has 16 bits per channel with the 8-bit value in the
  // upper byte, hence 0xFF00 below.
  blank.colour = QMInt2Color(16711680);
  EXPECT_EQ(blank.colour.red, 0xFF00);
  EXPECT_EQ(blank.colour.green, 0);
  blank.gradient = true;
  LList<QMClipBlankGradientStopColor> stops;
  stops.AddBottom(new QMClipBlankGradientStopColor(QMInt2Color(0x102030), 0.0f));
  // Positions are stored in whole hundredths and cut, not rounded: 0.999 is written as 99.
  stops.AddBottom(new QMClipBlankGradientStopColor(QMInt2Color(0xFFFFFF), 0.999f));
  blank.SetGradientColors(stops);
  // As a float, 0.7 lies slightly below seven tenths, yet it must be written as 70 and not cut to
  // 69.
  blank.gradientFrom = {0.25f, 0.7f};
  blank.gradientTo = {1.0f, 0.0f};
  blank.SetDuration(4000);
  blank.SetOut(4000);
  std::vector<std::string> fields = ParsedFields(LStringLongTemplate<char>(Marshalled(blank).c_str()));
  // Whole fields are compared here, values included. The first stop's 0x102030 is 16 * 65536 + 32
  // * 256 + 48 = 1056816, and the numbered stop keys follow their count.
  EXPECT_EQ(fields, (std::vector<std::string>{
                        "h=" + std::to_string(blank.handle), "type=1", "name=Sunset", "color=16711680", "note=",
                        "hfolder=0", "duration=4000", "thumbpos=0", "gradient=1", "numstops=2",
                        "stopcolor0=1056816", "stoppos0=0", "stopcolor1=16777215", "stoppos1=99",
                        "gradientfromx=25", "gradientfromy=70", "gradienttox=100", "gradienttoy=0"}));
  ExpectRoundTrip<QMClipBlank>(blank);

  QMClipBlank read;
  read.Unmarshal(Marshalled(blank).c_str());
  std::vector<float> positions;
  for (const auto& stop : read.GetGradientColors()) positions.push_back(stop.position);
  // The second stop was cut from 0.999 to 0.99 when written. From then on the value is stable, so
  // writing it again gives 99.
  EXPECT_EQ(positions, (std::vector<float>{0.0f, 0.99f}));
  // A float read back from 70 hundredths is written as 70 again, however often it goes round.
  EXPECT_FLOAT_EQ(read.gradientFrom.y, 0.7f);
  EXPECT_EQ(Marshalled(read), Marshalled(blank));
}

TEST(ClipRecords, BlankDefaultsOfMissingFields) {
  QMClipBlank blank;
  // The record has no stops and no end points, so the defaults apply: two stops in the clip's own
  // colour at 0 and 1, and a line from (0, 0) to (0, 1).
  blank.Unmarshal("h=9&color=255&gradient=2");
  EXPECT_FALSE(blank.gradient);  // only the value 1 sets it
  EXPECT_EQ(QMColor2Int(blank.colour), 255);
  std::vector<float> positions;
  for (const auto& stop : blank.GetGradientColors()) {
    positions.push_back(stop.position);
    EXPECT_EQ(QMColor2Int(stop.colour), 255);
  }
  EXPECT_EQ(positions, (std::vector<float>{0.0f, 1.0f}));
  EXPECT_FLOAT_EQ(blank.gradientFrom.x, 0);
  EXPECT_FLOAT_EQ(blank.gradientFrom.y, 0);
  EXPECT_FLOAT_EQ(blank.gradientTo.x, 0);
  EXPECT_FLOAT_EQ(blank.gradientTo.y, 1.0f);

  // A damaged count makes no more stops than the record has fields.
  QMClipBlank damaged;
  // The count claims two billion stops in a line of two fields. Trusting it would allocate that
  // many, so the number of fields is the limit.
  damaged.Unmarshal("numstops=2000000000&stopcolor0=1");
  EXPECT_LE(damaged.GetGradientColors().GetCount(), 2u);
}

// Builds the title that the text tests share, with values that differ from a new title's, so that
// a field lost on the way shows up.
QMClipText Title() {
  QMClipText title;
  title.SetName("Opening");
  title.SetText("Hello & welcome");
  // Position 6 is the "&", so bold starts in mid-text. This adds a fourth command to the three
  // that a new title has.
  title.formattedText.InsertFormat(6, kLTextFormatBold, 1);
  // The offsets are written in hundredths, as 70 and -25, which covers both the rounding of 0.7
  // and a negative number.
  title.settings.offsetX = 0.7f;
  title.settings.offsetY = -0.25f;
  // A full-frame background is written as two flags, "usebackground" and "usefullbackground", both
  // 1.
  title.settings.backgroundMode = QMRichTextSourceSettings::kBackgroundFullFrame;
  title.settings.backgroundColor = QMInt2Color(0x336699);
  title.settings.scrollingMode = 2;
  title.SetDuration(6000);
  title.SetOut(6000);
  return title;
}

// The keys that do not depend on how the text itself is stored. There are 19 of them, so index 19
// is the first field after them; each test appends the rest.
const std::vector<std::string> kTitleLayoutKeys = {
    "h", "type", "name", "note", "hfolder", "duration", "backgroundcolor", "usebackground", "usefullbackground",
    "bordercolor", "useborder", "outlinescale", "valign", "halign", "hmargin", "vmargin", "offsetx", "offsety",
    "scrollingmode"};

TEST(ClipRecords, TextRecordCarriesItsRichText) {
  // The codec is installed for this test's scope. Without one, the record takes the form checked
  // in the next test.
  qmtest::InstalledRTFCodec codec;
  QMClipText title = Title();
  std::vector<std::string> fields = ParsedFields(LStringLongTemplate<char>(Marshalled(title).c_str()));
  std::vector<std::string> keys = kTitleLayoutKeys;
  keys.push_back("richtext");
  keys.push_back("thumbpos");
  EXPECT_EQ(Keys(fields), keys);
  EXPECT_EQ(fields[7], "usebackground=1");
  EXPECT_EQ(fields[8], "usefullbackground=1");
  EXPECT_EQ(fields[10], "useborder=1");
  EXPECT_EQ(fields[11], "outlinescale=5");
  EXPECT_EQ(fields[16], "offsetx=70");
  EXPECT_EQ(fields[17], "offsety=-25");
  EXPECT_EQ(fields[19].rfind("richtext={\\\\rtf1 ", 0), 0u);  // backslashes doubled by the parser script
  ExpectRoundTrip<QMClipText>(title);

  // With rich text present, "formats" fields of the line are not read.
  QMClipText read;
  std::string record = Marshalled(title);
  // The extra fields go in before the closing line break, so the record remains one line. Had they
  // been read, the font table would begin with Times.
  record.insert(record.size() - 1, "&formats=1&fmtpos0=0&fmtid0=4&fmtparam0=1&fonts=1&font0=Times");
  read.Unmarshal(record.c_str());
  EXPECT_STREQ(read.formattedText.GetText(), "Hello & welcome");
  EXPECT_STREQ(read.formattedText.GetFontInTable(0), "Arial");
  for (const LTextFormatCommand& c : read.formattedText.GetFormats()) EXPECT_NE(c.type, kLTextFormatItalic);
  EXPECT_EQ(read.settings.backgroundMode, QMRichTextSourceSettings::kBackgroundFullFrame);
  EXPECT_FLOAT_EQ(read.settings.offsetX, 0.7f);
}

TEST(ClipRecords, TextRecordWithoutACodecKeepsTheTextInTheFieldsOfOlderRecords) {
  // No codec is installed here, so the text goes out as plain text with font, colour and format
  // tables, each preceded by its count.
  QMClipText title = Title();
  std::vector<std::string> fields = ParsedFields(LStringLongTemplate<char>(Marshalled(title).c_str()));
  std::vector<std::string> keys = kTitleLayoutKeys;
  for (const char* k : {"fonts", "font0", "colors", "color0", "formats", "fmtpos0", "fmtid0", "fmtparam0", "fmtpos1",
                        "fmtid1", "fmtparam1", "fmtpos2", "fmtid2", "fmtparam2", "fmtpos3", "fmtid3", "fmtparam3",
                        "text", "thumbpos"}) {
    keys.push_back(k);
  }
  EXPECT_EQ(Keys(fields), keys);
  // The text is the last field but one; only the thumbnail position follows it.
  EXPECT_EQ(fields[fields.size() - 2], "text=Hello & welcome");
  ExpectRoundTrip<QMClipText>(title);
  QMClipText read;
  read.Unmarshal(Marshalled(title).c_str());
  // The three commands of a new title and the added bold one.
  EXPECT_EQ(read.formattedText.GetFormats().GetCount(), 4u);
  EXPECT_EQ(read.formattedText.GetColorInTable(0).red, 0xFF00);
}

TEST(ClipRecords, OlderPlainTextRecordsGiveOneFormatAtTheStart) {
  QMClipText title;
  // An older record has one face, height, weight and colour for the whole text. They become
  // commands at position 0: the height as 24, the weight of 700 as bold, and the font and colour
  // as entry 0 of their tables.
  title.Unmarshal("h=3&type=4&face=Times&height=24&weight=700&color=65280&text=Old%20title");
  const LFormattedText& text = title.formattedText;
  EXPECT_STREQ(text.GetText(), "Old title");
  EXPECT_STREQ(text.GetFontInTable(0), "Times");
  std::vector<std::pair<int, int>> commands;
  for (const LTextFormatCommand& c : text.GetFormats()) {
    EXPECT_EQ(c.position, 0u);
    commands.emplace_back(c.type, c.value);
  }
  EXPECT_EQ(commands, (std::vector<std::pair<int, int>>{{0, 0}, {1, 24}, {2, 0}, {3, 1}}));
  EXPECT_EQ(QMColor2Int(text.GetColorInTable(0)), 65280);
  // Without the layout fields: no border, alignments 0, an outline of 5 hundredths.
  EXPECT_FALSE(title.settings.useBorder);
  EXPECT_EQ(title.settings.alignH, 0);
  EXPECT_FLOAT_EQ(title.settings.outlineScale, 0.05f);

  QMClipText defaults;
  // With nothing but a handle, the text falls back to Arial in white.
  defaults.Unmarshal("h=4");
  EXPECT_STREQ(defaults.formattedText.GetFontInTable(0), "Arial");
  EXPECT_EQ(QMColor2Int(defaults.formattedText.GetColorInTable(0)), 0xFFFFFF);
}

// A new title has a border and alignments of 1, while a record without the layout fields reads as
// no border and alignments of 0, as tested above. The two sets of defaults are separate and must
// not be merged.
TEST(ClipRecords, NewTitleHasItsDefaultLayoutAndFormat) {
  QMClipText title;
  EXPECT_TRUE(title.settings.useBorder);
  EXPECT_EQ(title.settings.alignH, 1);
  EXPECT_EQ(title.settings.alignV, 1);
  EXPECT_FLOAT_EQ(title.settings.outlineScale, 0.05f);
  std::vector<std::pair<int, int>> commands;
  for (const LTextFormatCommand& c : title.formattedText.GetFormats()) commands.emplace_back(c.type, c.value);
  EXPECT_EQ(commands, (std::vector<std::pair<int, int>>{{0, 0}, {1, 10}, {2, 0}}));
  EXPECT_EQ(title.formattedText.GetColorInTable(0).green, 0xFF00);
  QMClipText copy;
  copy.CopyFrom(Title());
  EXPECT_STREQ(copy.formattedText.GetText(), "Hello & welcome");
  EXPECT_EQ(copy.settings.scrollingMode, 2);
  QMClipBlank blank;
  copy.CopyFrom(blank);  // another kind: nothing
  EXPECT_EQ(copy.settings.scrollingMode, 2);
}

}  // namespace
