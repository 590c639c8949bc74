/*
 * Runs the text clip commands on a project behind a fake host and checks the clips, undo steps and
 * sequence that result. Each test builds its own Fixture, and the host's previewed handle decides
 * which title the live edits reach, so it is set before the first of those events. Live edits are
 * followed by their finishing event and then CmUndo, which shows both the state that was kept and
 * the one recorded. User settings lie outside the Fixture and outlast it.
 */
#include "app/edit_commands.h"
#include "app/edit_commands_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/gui/rtf_codec.h"
#include "llib/sys/settings_store.h"
#include "project/clip_text.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"

namespace {

using qmtest::AddMedia;
using qmtest::Place;

// previewed stands for the clip shown in the clip preview, which ActiveTextClip asks for;
// addedClips keeps the handle passed on after each new clip.
class TextHost : public qmtest::FakeHost {
public:
  uint32_t GetClipPreviewClip() override { return previewed; }
  void ReloadPreview(bool sequencePreview) override { reloads.push_back(sequencePreview); }
  void AfterAddClipActions(uint32_t clip) override { addedClips.push_back(clip); }
  uint32_t previewed = 0;
  std::vector<bool> reloads;
  std::vector<uint32_t> addedClips;
};

struct Fixture {
  QMProject& Project() { return host.project; }
  QMSequence& Sequence() { return *host.project.GetSequence(); }
  uint32_t Steps() { return Project().GetUndoRedoCount(); }
  // Looks the title up afresh on each call, so tests needn't hold a pointer across an undo; the
  // handle of another kind of clip gives null.
  QMClipText* Text(uint32_t h) { return dynamic_cast<QMClipText*>(Project().GetClip(h)); }
  std::vector<QMClipText*> Texts() {
    std::vector<QMClipText*> out;
    for (QMClip& clip : Project().GetCurrentData()->clips)
      if (clip.GetType() == kQMClipText) out.push_back(static_cast<QMClipText*>(&clip));
    return out;
  }
  bool Has(const QMClipText& clip, int type, int value) {
    for (const LTextFormatCommand& c : clip.formattedText.GetFormats())
      if (c.type == type && c.value == value) return true;
    return false;
  }
  // Declared ahead of commands, which is built from it: members are made in order of declaration
  // and destroyed in reverse.
  TextHost host;
  QMEditCommands commands{host};
};

TEST(EditCommandsText, ANewTextClipTakesTheToolsSettings) {
  // A null string leaves that setting unwritten. Weights 700 and 699 stand on either side of the
  // limit for bold, and the outline is a percentage: 12.5 gives a scale of 0.125.
  struct Case {
    const char *weight, *outline, *face;
    bool bold;
    float scale;
  } cases[] = {
      // The defaults first: the settings stay for the cases after.
      {nullptr, nullptr, nullptr, false, 0.05f},
      {"700", "5", "", true, 0.05f},
      {"699", "12.5", "DejaVu Sans", false, 0.125f},
  };
  for (const Case& c : cases) {
    Fixture f;
    if (c.weight) LUserSettingSetString("TextClipSettings", "TextWeight", c.weight);
    if (c.outline) LUserSettingSetString("TextClipSettings", "OutlineScale", c.outline);
    if (c.face) LUserSettingSetString("TextClipSettings", "TextFace", c.face);
    f.commands.CmAddText();
    EXPECT_EQ(f.Project().GetUndoName(), std::string("Add Text Clip"));
    ASSERT_EQ(f.Texts().size(), 1u);
    QMClipText& clip = *f.Texts()[0];
    EXPECT_EQ(std::string(clip.GetName()), "Text Clip");
    EXPECT_EQ(clip.GetDuration(true), 3000);
    EXPECT_EQ(f.Has(clip, kLTextFormatBold, 1), c.bold) << c.weight;
    EXPECT_FLOAT_EQ(clip.settings.outlineScale, c.scale);
    // Sizes are counted in half-points, so 20 is 10 points.
    EXPECT_EQ(f.Has(clip, kLTextFormatSize, 20), true);
    const std::string face = c.face && *c.face ? c.face : "Arial";
    EXPECT_NE(std::string(clip.formattedText.GetFontInTable(0)).find(face == "Arial" ? "Arial" : "DejaVu"),
              std::string::npos)
        << clip.formattedText.GetFontInTable(0);
    // An empty face is also replaced in the store. The default asked for here is empty, so Arial
    // can only come from what was stored.
    if (c.face && !*c.face) {
      char stored[260];
      LUserSettingGetString("TextClipSettings", "TextFace", "", stored);
      EXPECT_EQ(std::string(stored), "Arial");
    }
    // With an empty sequence the clip only goes to the bins.
    EXPECT_TRUE(f.Sequence().IsEmpty());
    EXPECT_EQ(f.host.addedClips, std::vector<uint32_t>{clip.handle});
    f.commands.CmAddText();
    ASSERT_EQ(f.Texts().size(), 2u);
    EXPECT_EQ(std::string(f.Texts()[1]->GetName()), "Text Clip (1)");
  }
}

TEST(EditCommandsText, WithClipsOnTheSequenceTheTextIsPlacedToo) {
  Fixture f;
  QMClipVideo& video = AddMedia<QMClipVideo>(f.Project(), 10000, "v.mov");
  // A sequence that isn't empty is what makes CreateTextClip place the title as well.
  Place(f.Sequence(), video, f.Sequence().GetTrackAtIndex(0, kQMTrackVideo, true), 0);
  f.commands.CreateTextClip("Hello");
  ASSERT_EQ(f.Texts().size(), 1u);
  EXPECT_EQ(std::string(f.Texts()[0]->formattedText.GetText()), "Hello");
  QMHandleList derived;
  f.Sequence().GetDerivedClips(f.Texts()[0]->handle, derived);
  EXPECT_EQ(derived.GetCount(), 1u);
}

TEST(EditCommandsText, LiveEditsTakeNoStepAndTheirEndOne) {
  Fixture f;
  f.commands.CmAddText();
  const uint32_t h = f.Texts()[0]->handle;
  f.host.previewed = h;
  // A full copy from before the edit, which the finishing event needs to give undo the old state.
  const QMClipText before(*f.Text(h));
  const uint32_t steps = f.Steps();
  QMRichTextSourceSettings s = before.settings;
  s.alignH = 2;
  s.outlineScale = 0.3f;
  f.commands.EvTextClipAttributesChanging(0, reinterpret_cast<intptr_t>(&s));
  EXPECT_EQ(f.Steps(), steps);
  EXPECT_EQ(f.Text(h)->settings.alignH, 2);
  f.commands.EvTextClipAttributesFinishedChanging(reinterpret_cast<intptr_t>(&before));
  EXPECT_EQ(f.Steps(), steps + 1);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Edit Text Clip"));
  // The old state stood in the clip while the step was prepared, so this checks that the edit came
  // back.
  EXPECT_EQ(f.Text(h)->settings.alignH, 2);
  f.commands.CmUndo();
  EXPECT_EQ(f.Text(h)->settings.alignH, before.settings.alignH);
  EXPECT_FLOAT_EQ(f.Text(h)->settings.outlineScale, before.settings.outlineScale);
}

TEST(EditCommandsText, ADragIsOneMoveTextStep) {
  Fixture f;
  f.commands.CmAddText();
  const uint32_t h = f.Texts()[0]->handle;
  // Through a track clip of the text: the edit lands on the text clip.
  const uint32_t track = f.Sequence().GetTrackAtIndex(0, kQMTrackVideo, true);
  f.host.previewed = Place(f.Sequence(), *f.Text(h), track, 0).handle;
  f.Text(h)->settings.offsetX = 0.1f;
  f.Text(h)->settings.offsetY = 0.2f;
  const uint32_t steps = f.Steps();
  f.commands.EvTextClipOffsetStartedChanging();
  // The last of the three moves leaves the title at 0.4 and 0.5.
  for (float x : {0.2f, 0.3f, 0.4f}) f.commands.EvTextClipOffsetChanging(x, x + 0.1f);
  EXPECT_EQ(f.Steps(), steps);
  // The finishing event gets the start of the drag, not its end.
  f.commands.EvTextClipOffsetFinishedChanging(0.1f, 0.2f);
  EXPECT_EQ(f.Steps(), steps + 1);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Move Text"));
  EXPECT_FLOAT_EQ(f.Text(h)->settings.offsetX, 0.4f);
  EXPECT_FLOAT_EQ(f.Text(h)->settings.offsetY, 0.5f);
  f.commands.CmUndo();
  EXPECT_FLOAT_EQ(f.Text(h)->settings.offsetX, 0.1f);
  EXPECT_FLOAT_EQ(f.Text(h)->settings.offsetY, 0.2f);
}

// The rich text the project keeps reads back with an outside RTF reader.
TEST(EditCommandsText, TheSavedRichTextReadsWithUnrtf) {
  ASSERT_TRUE(qmtest::RequireTool("unrtf"));
  LInstallRTFCodec();
  std::string record;
  {
    // The fixture ends with this block, so the reading below has only the marshalled record to go
    // by.
    Fixture f;
    f.commands.CreateTextClip("Hello titles");
    LStringLongTemplate<char> text;
    f.Texts()[0]->Marshal(text);
    record = text.GetString();
  }
  QMClipText read;
  LStringLongTemplate<char> rtf;
  const bool unmarshalled = read.Unmarshal(record.c_str()) == 0;
  const bool written = read.GetRichText(rtf);
  // The codec and the hook are global, so they are taken out before the assertions below, which
  // can leave the test early; the two flags hold the results until then.
  LSetFormattedTextRTFCodec(nullptr);
  LSetFormattedTextFontNameHook(nullptr);
  ASSERT_TRUE(unmarshalled);
  ASSERT_TRUE(written);
  EXPECT_EQ(std::string(read.formattedText.GetText()), "Hello titles");
  qmtest::TempDir dir;
  const std::string path = dir.file("title.rtf");
  ASSERT_TRUE(qmtest::WriteFile(path, rtf.GetString()));
  const qmtest::ToolResult r = qmtest::RunTool({"unrtf", "--text", path});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Hello titles"), std::string::npos) << r.out;
}

}  // namespace
