/*
 * Checks subtitle clips from construction through the saved record, the render state and opening
 * to copying. Records and states are split into key=value fields, so that key order and values can
 * be compared apart from each other. Opening runs against an engine whose log of calls is compared
 * as text. Values are picked to differ from the defaults, so that a key that gets lost shows up.
 */
#include "project/subtitle_clip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "project/clip_text.h"
#include "project/colour_int.h"
#include "project/project.h"
#include "project/project_test_support.h"

namespace {

using qmtest::Keys;

// The closing line feed is checked and then cut off, since it would otherwise end up in the value
// of the last field.
std::vector<std::string> RecordFields(const QMSubtitleClip& clip) {
  LStringLongTemplate<char> record;
  clip.Marshal(record);
  std::string text = record.GetString();
  EXPECT_EQ(text.back(), '\n');
  return qmtest::PythonQueryFields(text.substr(0, text.size() - 1));
}

std::string Field(const std::vector<std::string>& fields, const std::string& key) {
  for (const std::string& f : fields) {
    if (f.rfind(key + "=", 0) == 0) return f.substr(key.size() + 1);
  }
  return "<none>";
}

TEST(SubtitleClip, ANewClipTakesTheUsersStyleThenTheSubtitleDefaults) {
  // The settings must be stored before the clip is made, because the constructor reads them.
  // Weight and text colour should come through, while the stored face Courier and the border set
  // to 0 must lose to the subtitle defaults.
  ASSERT_TRUE(LUserSettingSet<int>("VideoEffects", "TextWeight", 700));
  ASSERT_TRUE(LSettingSetColor("VideoEffects", "TextColor", LGuiColorRef(250, 200, 0)));
  ASSERT_TRUE(LUserSettingSetString("VideoEffects", "TextFace", "Courier"));
  ASSERT_TRUE(LUserSettingSet<int>("VideoEffects", "TextBorder", 0));
  const QMSubtitleClip clip;
  EXPECT_EQ(clip.GetType(), kQMClipText);
  EXPECT_EQ(clip.settings.weight, 700);
  EXPECT_EQ(clip.settings.textColor.GetRed(), 250);
  EXPECT_EQ(clip.settings.face, "Arial");
  EXPECT_EQ(clip.settings.heightPercent, 18);
  EXPECT_EQ(clip.settings.verticalAlign, 1);
  EXPECT_EQ(clip.settings.horizontalAlign, 1);
  EXPECT_TRUE(clip.settings.border);
  EXPECT_EQ(QMColor2Int(clip.settings.borderColor), 0);
  EXPECT_EQ(clip.horizontalMargin, 0);
  EXPECT_EQ(clip.verticalMargin, 0);
}

TEST(SubtitleClip, RecordHoldsItsKeysInOrderAndReadsBack) {
  QMSubtitleClip clip;
  clip.SetName("Cue & one");
  clip.SetDuration(2500);
  // The ampersand in the name, and the line feed, the equals sign and the two-byte character in
  // the text, would each damage the record if they were not escaped.
  clip.SetText("First line\nsecond = \xC3\xA9");
  clip.settings.borderColor = LGuiColorRef(1, 2, 3);
  clip.settings.background = true;
  // 7 is neither the constructor's 18 nor the 12 used for a missing key, so the comparison after
  // reading proves that the key was read.
  clip.settings.heightPercent = 7;
  clip.horizontalMargin = 4;
  clip.verticalMargin = 6;
  const std::vector<std::string> fields = RecordFields(clip);
  EXPECT_EQ(Keys(fields), (std::vector<std::string>{
                              "h",        "type",      "name",   "note",    "hfolder",   "duration",
                              "color",    "backgroundcolor", "usebackground", "usefullbackground",
                              "bordercolor", "useborder", "height", "weight", "underline", "italic",
                              "face",     "strikeout", "charset", "wrap",   "outline",   "valign",
                              "halign",   "hmargin",   "vmargin", "text",   "thumbpos"}));
  EXPECT_EQ(Field(fields, "type"), "4");
  EXPECT_EQ(Field(fields, "name"), "Cue & one");
  EXPECT_EQ(Field(fields, "text"), "First line\\nsecond = \xC3\xA9");
  // The packed colour has red in the high byte: 1, 2, 3 becomes 0x010203.
  EXPECT_EQ(Field(fields, "bordercolor"), std::to_string(0x010203));
  EXPECT_EQ(Field(fields, "outline"), Field(fields, "bordercolor"));

  LStringLongTemplate<char> record;
  clip.Marshal(record);
  QMSubtitleClip read;
  EXPECT_EQ(read.Unmarshal(record.GetString()), 0);
  // The handle travels in the record, so the clip read back takes the identity of the one written.
  EXPECT_EQ(read.handle, clip.handle);
  EXPECT_EQ(read.GetDuration(false), 2500);
  // The settings include the text, so this compares the style and the words together.
  EXPECT_TRUE(read.settings == clip.settings);
  EXPECT_EQ(read.horizontalMargin, 4);
  EXPECT_EQ(read.verticalMargin, 6);
  EXPECT_TRUE(read.IsChanged());
}

TEST(SubtitleClip, MissingKeysReadAsTheRecordsDefaultsAndTypeAndOutlineAreNotRead) {
  QMSubtitleClip clip;
  // The type 9 and the outline 255 are there to be ignored. With no bordercolor key the black from
  // the constructor has to stay.
  clip.Unmarshal("h=77&type=9&outline=255&text=Hi");
  EXPECT_EQ(clip.GetType(), kQMClipText);
  EXPECT_FALSE(clip.settings.border) << "a new clip has it on, a record without it off";
  EXPECT_EQ(QMColor2Int(clip.settings.borderColor), 0) << "outline is only written";
  EXPECT_EQ(clip.settings.heightPercent, 12);
  EXPECT_EQ(clip.settings.verticalAlign, 0);
  EXPECT_EQ(clip.settings.horizontalAlign, 0);
  EXPECT_EQ(clip.settings.face, "Arial");
  EXPECT_STREQ(clip.settings.text.GetString(), "Hi");
}

TEST(SubtitleClip, StateHoldsTheStyleKeysThenTheText) {
  QMProject project;
  QMSubtitleClip clip;
  clip.SetDuration(1000);
  clip.SetText("a&b");
  QMClipState state;
  clip.GetState(state, project, 0, 1000, true, nullptr);
  std::vector<std::string> keys = Keys(qmtest::PythonQueryFields(state.text.GetString()));
  const std::vector<std::string> style{"color",    "backgroundcolor", "usebackground", "usefullbackground",
                                       "bordercolor", "useborder",    "height",        "weight",
                                       "underline", "italic",         "face",          "strikeout",
                                       "charset",  "wrap",            "outline",       "valign",
                                       "halign",   "hmargin",         "vmargin",       "text"};
  // The common part of the state comes first and its length is not fixed here, so only the last 20
  // keys are compared. This check keeps the iterator arithmetic below within the vector.
  ASSERT_GT(keys.size(), style.size());
  EXPECT_EQ(std::vector<std::string>(keys.end() - style.size(), keys.end()), style);
  QMClipState other;
  // One changed letter must be enough to change the state.
  clip.SetText("a&c");
  clip.GetState(other, project, 0, 1000, true, nullptr);
  EXPECT_NE(std::string(state.text.GetString()), other.text.GetString());
}

TEST(SubtitleClip, OpensAStillTextFrameCutToItsLength) {
  QMProject project;
  QMSubtitleClip clip;
  clip.SetDuration(3000);
  clip.SetText("Hello");
  clip.settings.heightPercent = 10;
  clip.horizontalMargin = 2;
  clip.verticalMargin = 8;
  // 10 % of 576 is 57.6 and drops to 57. Both 0 and -5 are held to 1 %, which is 10 of 1000 lines,
  // and 250 is held to 100 %, the full 480.
  const struct {
    int height, frameLines;
    const char* text;
  } cases[] = {{10, 576, "text transparent Hello 57 px margins 2 8"},
               {0, 1000, "text transparent Hello 10 px margins 2 8"},
               {-5, 1000, "text transparent Hello 10 px margins 2 8"},
               {250, 480, "text transparent Hello 480 px margins 2 8"}};
  for (const auto& c : cases) {
    clip.settings.heightPercent = c.height;
    qmtest::RecordingEngine engine;
    LVideoSource opened =
        clip.OpenSource(project, LVideoFormat(LImageFormat(LPF_B8G8R8A8, 720, c.frameLines), 25), engine, nullptr);
    EXPECT_EQ(qmtest::TagOf(opened), "region");
    // The order matters as well as the values: background first, then the text on it, then the cut
    // from 0 to 3000.
    EXPECT_EQ(engine.log, (std::vector<std::string>{"transparent 3000 still", c.text, "region text 0 3000"}))
        << c.height;
  }
  EXPECT_EQ(clip.settings.heightPercent, 250) << "the record keeps what it held";
}

TEST(SubtitleClip, CopiesCarryTheStyleAndMargins) {
  QMSubtitleClip clip;
  clip.SetText("copy me");
  clip.horizontalMargin = 3;
  clip.startOffset = 900;
  // Clone uses the copy constructor, so unlike CopyFrom it carries over the handle and the start
  // offset too.
  std::unique_ptr<QMClip> clone(clip.Clone());
  auto* copy = dynamic_cast<QMSubtitleClip*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->handle, clip.handle);
  EXPECT_EQ(copy->startOffset, 900);
  EXPECT_STREQ(copy->settings.text.GetString(), "copy me");

  QMSubtitleClip target;
  // An offset other than the source's 900 shows whether CopyFrom overwrites it.
  target.startOffset = 10;
  target.CopyFrom(clip);
  EXPECT_NE(target.handle, clip.handle);
  EXPECT_EQ(target.startOffset, 10);
  EXPECT_EQ(target.horizontalMargin, 3);
  EXPECT_STREQ(target.settings.text.GetString(), "copy me");

  // Titles share the kind's code: each takes only the common part of the other.
  QMClipText title;
  title.SetText("title");
  // Neither class can be cast to the other, so the text must stay as it was on both sides.
  title.CopyFrom(clip);
  EXPECT_EQ(title.formattedText.GetText(), std::string("title"));
  target.CopyFrom(title);
  EXPECT_STREQ(target.settings.text.GetString(), "copy me");
}

}  // namespace
