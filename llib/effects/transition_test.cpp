#include "llib/effects/transition.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "llib/effects/transition_catalogue.h"
#include "llib/effects/transition_dialogs.h"
#include "llib/effects/transition_record.h"
#include "llib/effects/transition_types.h"
#include "testsupport/test_support.h"

namespace {

std::string Marshalled(const QMTransitionBase& transition) {
  // Starting from "old" shows that Marshal replaces the text; appending would spoil each
  // comparison made through this helper.
  LStringLongTemplate<char> text("old");
  transition.Marshal(text);
  return text.GetString();
}

// A failure is only recorded here, because a fatal assertion needs a function that returns void.
// The caller still gets the null pointer.
LPtr<QMTransitionBase> Create(int type) {
  LPtr<QMTransitionBase> transition = QMTransitionCreate(type);
  EXPECT_TRUE(transition) << type;
  return transition;
}

TEST(TransitionCatalogue, FactoryNamesAndDefaults) {
  // Null is expected on both sides of 1 to 44, at the gap 36 and far outside the range.
  for (int type : {0, 36, 45, -1, 1000}) EXPECT_FALSE(QMTransitionCreate(type)) << type;
  std::set<uint32_t> handles;
  for (int type = 1; type <= 44; ++type) {
    if (type == 36) continue;
    LPtr<QMTransitionBase> transition = Create(type);
    EXPECT_EQ(transition->GetType(), type);
    EXPECT_STRNE(LVideoTransitionGetName(type), "") << type;
    // A new transition starts with its type's catalogue settings, which are an empty string, not
    // null, for types that have none.
    EXPECT_STREQ(transition->GetCustomData(), LVideoTransitionGetDefaultSettings(type)) << type;
    EXPECT_EQ(transition->durationa, 500);
    EXPECT_EQ(transition->durationb, 500);
    EXPECT_EQ(transition->hclipa, 0u);
    EXPECT_EQ(transition->hclipb, 0u);
    EXPECT_NE(transition->handle, 0u);
    handles.insert(transition->handle);
    EXPECT_NE(LVideoTransitionGetRenderer(type), LVideoTransitionRenderer::kNone) << type;
    // The seven with settings of their own have a dialog of their own.
    bool custom = *LVideoTransitionGetDefaultSettings(type) != 0;
    EXPECT_EQ(transition->HasCustomDialog(), custom) << type;
  }
  // 44 numbers less the gap at 36 leave 43. Two transitions with the same handle would make the
  // set smaller.
  EXPECT_EQ(handles.size(), 43u);
  EXPECT_NE(dynamic_cast<QMTransitionRandomLines*>(Create(38).Get()), nullptr);
  // The static cast relies on the class that the dynamic_cast on the line above has checked.
  EXPECT_TRUE(static_cast<QMTransitionRandomLines&>(*Create(38)).IsHorizontal());
  EXPECT_EQ(Create(39)->GetType(), 39);
  EXPECT_NE(dynamic_cast<QMTransitionCubeSpin*>(Create(40).Get()), nullptr);

  // Type 0 has a name although the factory makes nothing for it, while the gap 36 and numbers
  // outside the range give an empty name.
  const std::map<int, std::string> names = {
    {0, "No Transition"}, {1, "Fade"},  {3, "Fade through white"}, {21, "Radial (Smooth) - Counter-Clockwise"},
    {27, "Checker Board"}, {36, ""},    {38, "Horizontal Lines"},   {44, "Tile Flip"},
    {45, ""},              {-3, ""},
  };
  for (const auto& [type, name] : names) EXPECT_EQ(LVideoTransitionGetName(type), name) << type;
  // These kinds follow the branches in LVideoTransition's constructor: 28 ends the mask run that
  // starts at 4, 29 is the first OpenGL type, and 39 is a mask type again beyond the gap.
  EXPECT_EQ(LVideoTransitionGetRenderer(2), LVideoTransitionRenderer::kFade);
  EXPECT_EQ(LVideoTransitionGetRenderer(28), LVideoTransitionRenderer::kMask);
  EXPECT_EQ(LVideoTransitionGetRenderer(29), LVideoTransitionRenderer::kOpenGL);
  EXPECT_EQ(LVideoTransitionGetRenderer(39), LVideoTransitionRenderer::kMask);
  EXPECT_EQ(LVideoTransitionGetRenderer(36), LVideoTransitionRenderer::kNone);
}

TEST(Transition, MarshalUnmarshalAndCopies) {
  EXPECT_EQ(Marshalled(*Create(6)), "data=&hclipa=0&hclipb=0&qmdurationa=500&qmdurationb=500");
  // The settings "0 5" have their space escaped as %20, so "0%205" is 0, a space and 5. The type
  // number is not part of this text; only the record line adds it.
  EXPECT_EQ(Marshalled(*Create(43)), "data=0%205&hclipa=0&hclipb=0&qmdurationa=500&qmdurationb=500");

  // Only what the record holds changes; the settings follow "data" even when it is missing.
  LPtr<QMTransitionBase> slide = Create(35);
  // With no "data" field the settings become empty, while missing handles and durations keep their
  // values.
  EXPECT_EQ(slide->Unmarshal("hclipa=7"), 0);
  EXPECT_EQ(slide->hclipa, 7u);
  EXPECT_EQ(slide->hclipb, 0u);
  EXPECT_EQ(slide->durationa, 500);
  EXPECT_EQ(slide->durationb, 500);
  EXPECT_STREQ(slide->GetCustomData(), "");
  // The empty qmdurationa counts as missing and leaves 500. The type field changes nothing, since
  // the type is fixed when the object is made.
  slide->Unmarshal("data=10%2020%2030%2040%200%201&hclipb=9&qmdurationa=&qmdurationb=250&type=2");
  EXPECT_STREQ(slide->GetCustomData(), "10 20 30 40 0 1");
  EXPECT_EQ(slide->hclipb, 9u);
  EXPECT_EQ(slide->durationa, 500);
  EXPECT_EQ(slide->durationb, 250);
  EXPECT_EQ(slide->GetType(), 35);
  slide->SetCustomData(nullptr);
  EXPECT_STREQ(slide->GetCustomData(), "");

  // Handles beyond 2^31 come back as they went.
  LPtr<QMTransitionBase> wide = Create(2);
  // Read as a signed 32-bit number this handle would be -16, so the round trip fails if either
  // direction goes through int.
  wide->hclipa = 0xFFFFFFF0u;
  // The settings contain the separators & and =, the escape sign % and a two-byte UTF-8 character.
  // Left unescaped, the & would end the field after "a b".
  wide->SetCustomData("a b&c=d%\xC3\xA9");
  LPtr<QMTransitionBase> read = Create(2);
  read->Unmarshal(Marshalled(*wide).c_str());
  EXPECT_EQ(Marshalled(*read), Marshalled(*wide));
  EXPECT_EQ(read->hclipa, 0xFFFFFFF0u);

  // Copies keep the identity and everything else, for every type.
  for (int type = 1; type <= 44; ++type) {
    // The factory is called directly because Create would report the gap at 36 as a failure.
    LPtr<QMTransitionBase> source = QMTransitionCreate(type);
    if (!source) continue;
    source->hclipa = 11;
    source->hclipb = 12;
    source->durationa = 300;
    // Zero is a real length here and must not turn back into the default 500 in the copy.
    source->durationb = 0;
    source->SetCustomData("1 2 3");
    LPtr<QMTransitionBase> copy = QMTransitionCopy(*source);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetType(), type);
    // A copy shares its source's handle, whereas separately created transitions each have their
    // own.
    EXPECT_EQ(copy->handle, source->handle);
    EXPECT_EQ(Marshalled(*copy), Marshalled(*source));
  }
}

TEST(TransitionRecord, ProjectFileLines) {
  LPtr<QMTransitionBase> blinds = Create(43);
  blinds->hclipa = 3;
  blinds->hclipb = 4;
  LStringLongTemplate<char> line;
  // The record is the marshalled text followed by the type, which reading needs to choose the
  // class, and the track handle.
  QMTransitionWriteRecord(line, *blinds, 77);
  EXPECT_STREQ(line.GetString(), "data=0%205&hclipa=3&hclipb=4&qmdurationa=500&qmdurationb=500&type=43&htrack=77");

  QMTransitionRecord record = QMTransitionReadRecord(line.GetString(), 10);
  ASSERT_TRUE(record.transition);
  EXPECT_EQ(record.htrack, 77u);
  EXPECT_FALSE(record.newer);
  LStringLongTemplate<char> again;
  QMTransitionWriteRecord(again, *record.transition, record.htrack);
  EXPECT_TRUE(again.Equals(line));

  // A line can fail to give a transition in two ways: types above 44 are reported as newer, while
  // the gap 36, zero, negative and missing types are not.
  struct Case {
    const char* line;
    int version;
    bool made;
    bool newer;
    const char* settings;
  } cases[] = {
    {"type=36&htrack=1", 10, false, false, ""},
    {"type=0&htrack=1", 10, false, false, ""},
    {"htrack=1", 10, false, false, ""},
    {"type=-4&htrack=1", 10, false, false, ""},
    {"type=45&htrack=1", 10, false, true, ""},
    {"type=2000&htrack=1", 10, false, true, ""},
    {"data=0.25%200.5%201%200&type=34&htrack=1", 7, true, false, "1.000000 0.750000 0.250000 1.250000"},
    {"data=0.25%200.5%201%200&type=34&htrack=1", 8, true, false, "0.25 0.5 1 0"},
    {"type=34&htrack=1", 7, true, false, "1.250000 1.250000 1.250000 1.250000"},
    {"data=0.25&type=35&htrack=1", 7, true, false, "0.25"},
  };
  // Before version 8 each of the four zoom settings is subtracted from 1.25: 0.25, 0.5, 1 and 0
  // become 1, 0.75, 0.25 and 1.25. Missing numbers count as 0 and give 1.25. Version 8 text and
  // other types such as 35 pass unchanged.
  for (const Case& c : cases) {
    QMTransitionRecord r = QMTransitionReadRecord(c.line, c.version);
    EXPECT_EQ(bool(r.transition), c.made) << c.line;
    EXPECT_EQ(r.newer, c.newer) << c.line;
    // The track handle is read even when no transition could be made.
    EXPECT_EQ(r.htrack, 1u) << c.line;
    if (r.transition) {
      EXPECT_STREQ(r.transition->GetCustomData(), c.settings) << c.line;
    }
  }
}

TEST(TransitionRecord, PythonReadsTheLines) {
  LPtr<QMTransitionBase> zoom = Create(34);
  zoom->SetCustomData("0.25 -0.5&x=\xC3\xA9~!_.");
  zoom->hclipa = 12;
  zoom->durationb = 0;
  LStringLongTemplate<char> line;
  QMTransitionWriteRecord(line, *zoom, 5);
  // An independent parser reads the line. Strict parsing raises an error on a malformed field, the
  // hexadecimal output keeps the comparison free of console encodings, and the final count shows
  // that each key occurs once.
  std::vector<std::string> fields = qmtest::PythonLines(
    "import sys, urllib.parse\n"
    "for line in sys.stdin:\n"
    "    q = urllib.parse.parse_qs(line.strip(), keep_blank_values=True, strict_parsing=True)\n"
    "    for k in ['data', 'hclipa', 'hclipb', 'qmdurationa', 'qmdurationb', 'type', 'htrack']:\n"
    "        print(k, q[k][0].encode('utf-8').hex(), len(q[k]))\n",
    std::string(line.GetString()) + "\n");
  EXPECT_EQ(fields, (std::vector<std::string>{
                      "data " + qmtest::Hex("0.25 -0.5&x=\xC3\xA9~!_.") + " 1",
                      "hclipa " + qmtest::Hex("12") + " 1",
                      "hclipb " + qmtest::Hex("0") + " 1",
                      "qmdurationa " + qmtest::Hex("500") + " 1",
                      "qmdurationb " + qmtest::Hex("0") + " 1",
                      "type " + qmtest::Hex("34") + " 1",
                      "htrack " + qmtest::Hex("5") + " 1",
                    }));
  // The encoding keeps - _ . ! ~ and writes upper-case hexadecimal.
  EXPECT_NE(std::string(line.GetString()).find("data=0.25%20-0.5%26x%3D%C3%A9~!_.&"), std::string::npos);
}

// A project with some clips: their ranges and the states they give.
class Clips final : public QMTransitionClipStates {
public:
  struct Clip {
    int in, out, maxDuration;
  };
  // An unknown handle returns false and leaves the three outputs untouched.
  bool GetClipRange(uint32_t handle, int& in, int& out, int& maxDuration) const override {
    auto at = clips.find(handle);
    if (at == clips.end()) return false;
    in = at->second.in;
    out = at->second.out;
    maxDuration = at->second.maxDuration;
    return true;
  }
  // The requested range is passed straight back as in and out, so the expected text reveals which
  // range GetState asked for.
  void GetClipState(uint32_t handle, QMClipState& state, int start, int end) const override {
    state.Clear();
    state.text.sprintf("clip=%u", handle);
    state.in = start;
    state.out = end;
    state.speedChange = 2;
  }
  std::map<uint32_t, Clip> clips;
};

TEST(Transition, RenderStateFromBothClips) {
  LPtr<QMTransitionBase> blinds = Create(43);
  blinds->hclipa = 4;
  blinds->hclipb = 5;
  blinds->durationa = 300;
  blinds->durationb = 200;
  Clips project;
  QMClipState state;
  state.speedChange = 3;
  blinds->GetState(state, project);
  // This is "&in=0&out=0&speedChange=1.000000" escaped, as a clip that is not in the project adds
  // no text of its own. The escaping keeps its separators from splitting the outer text.
  const char* empty = "%26in%3D0%26out%3D0%26speedChange%3D1.000000";
  EXPECT_EQ(std::string(state.text.GetString()),
            std::string("type=43&ca=") + empty + "&cb=" + empty + "&da=300&db=200&sz=0%205");
  EXPECT_EQ(state.in, 0);
  EXPECT_EQ(state.out, 500);
  EXPECT_DOUBLE_EQ(state.speedChange, 3);  // left as it was

  // Each clip's text holds its own range and also a wider one: clip A runs from 0 to its out point
  // 4000, clip B from its in point 200 to its maximum duration 6000.
  project.clips[4] = {1000, 4000, 9000};
  project.clips[5] = {200, 2200, 6000};
  blinds->GetState(state, project);
  EXPECT_STREQ(state.text.GetString(),
               "type=43"
               "&ca=clip%3D4%26in%3D1000%26out%3D4000%26in%3D0%26out%3D4000%26speedChange%3D2.000000"
               "&cb=clip%3D5%26in%3D200%26out%3D2200%26in%3D200%26out%3D6000%26speedChange%3D2.000000"
               "&da=300&db=200&sz=0%205");

  // Lengths from a damaged file never overflow.
  blinds->durationa = 2147483647;
  // The sum of the two durations would pass the int limit by 10, so it stays at 2147483647.
  blinds->durationb = 10;
  blinds->GetState(state, project);
  EXPECT_EQ(state.out, 2147483647);
}

// Dialogs that confirm with what they are set to, and say what they were given.
class ScriptedDialogs final : public LVideoTransitionPropertiesDialogs {
public:
  // The incoming values are recorded before any are overwritten, and a cancelled dialog leaves
  // them alone.
  bool BaseOpen(LWindow*, int& duration, int maximum) override {
    shownDuration = duration;
    shownMaximum = maximum;
    if (confirm) duration = confirmedDuration;
    return confirm;
  }
  bool DoorsOpen(LWindow*, bool& sideDoors, bool& zoom, bool& closing, int& duration, int) override {
    shown = {sideDoors, zoom, closing};
    shownDuration = duration;
    return confirm;
  }
  bool BlindsOpen(LWindow*, bool& horizontal, uint32_t& count, int&, int) override {
    shown = {horizontal};
    shownCount = count;
    if (confirm) count = 12;
    return confirm;
  }
  bool BounceOpen(LWindow*, LVideoTransitionSlideProperties& slide, int& bounces, int&, int, int decimals) override {
    shownDecimals = decimals;
    if (confirm) {
      slide.clipBStartX = 0;
      bounces = 5;
    }
    return confirm;
  }

  bool confirm = true;
  int confirmedDuration = 0;
  // -1 marks a value that no dialog has been shown yet.
  int shownDuration = -1, shownMaximum = -1, shownDecimals = -1;
  uint32_t shownCount = 0;
  std::vector<bool> shown;
};

class TransitionDialogs : public ::testing::Test {
protected:
  void SetUp() override { LVideoTransitionSetPropertiesDialogs(&dialogs); }
  // The registered pointer refers to a member of this fixture and would dangle once the test ends.
  void TearDown() override { LVideoTransitionSetPropertiesDialogs(nullptr); }
  ScriptedDialogs dialogs;
};

TEST_F(TransitionDialogs, DurationIsSplitAroundTheCut) {
  LPtr<QMTransitionBase> fade = Create(2);
  fade->durationa = 400;
  fade->durationb = 400;
  // 400 + 400 is 800, shown as the maximum 600. The confirmed 1001 is halved to 500 before the
  // cut, and the odd millisecond goes after it.
  dialogs.confirmedDuration = 1001;
  EXPECT_TRUE(fade->OpenPropertiesDialog(nullptr, 600));
  EXPECT_EQ(dialogs.shownDuration, 600);
  EXPECT_EQ(dialogs.shownMaximum, 600);
  EXPECT_EQ(fade->durationa, 500);
  EXPECT_EQ(fade->durationb, 501);

  // Nothing after the cut: it all stays before it.
  fade->durationb = 0;
  dialogs.confirmedDuration = 700;
  EXPECT_TRUE(fade->OpenPropertiesDialog(nullptr, 5000));
  EXPECT_EQ(dialogs.shownDuration, 500);
  EXPECT_EQ(fade->durationa, 700);
  EXPECT_EQ(fade->durationb, 0);

  dialogs.confirm = false;
  EXPECT_FALSE(fade->OpenPropertiesDialog(nullptr, 5000));
  EXPECT_EQ(fade->durationa, 700);
}

TEST_F(TransitionDialogs, SettingsGoThroughTheirDialogs) {
  LPtr<QMTransitionBase> doors = Create(42);
  doors->SetCustomData("0 0 1");
  EXPECT_TRUE(doors->OpenPropertiesDialog(nullptr, 300));
  EXPECT_EQ(dialogs.shown, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(dialogs.shownDuration, 300);
  EXPECT_STREQ(doors->GetCustomData(), "1 0 1");  // top and bottom doors become side doors
  // The default 500 + 500 is cut to the maximum 300 and then split evenly.
  EXPECT_EQ(doors->durationa, 150);
  EXPECT_EQ(doors->durationb, 150);

  LPtr<QMTransitionBase> blinds = Create(43);
  blinds->SetCustomData("1");
  dialogs.confirm = false;
  EXPECT_FALSE(blinds->OpenPropertiesDialog(nullptr, 5000));
  EXPECT_EQ(dialogs.shown, (std::vector<bool>{false}));
  // The text holds only one number, so the count falls back to 5.
  EXPECT_EQ(dialogs.shownCount, 5u);
  EXPECT_STREQ(blinds->GetCustomData(), "1");  // cancelled: nothing changes
  dialogs.confirm = true;
  EXPECT_TRUE(blinds->OpenPropertiesDialog(nullptr, 5000));
  EXPECT_STREQ(blinds->GetCustomData(), "0 12");

  LPtr<QMTransitionBase> bounce = Create(41);
  EXPECT_TRUE(bounce->OpenPropertiesDialog(nullptr, 5000));
  EXPECT_EQ(dialogs.shownDecimals, 3);
  EXPECT_STREQ(bounce->GetCustomData(), "50 100 0 0 0 3 5");
}

// This suite has no fixture, so no dialogs are registered. The maximum of 100 is below the default
// total of 1000, which shows that cancelling does not shorten the durations either.
TEST(TransitionDialogsMissing, EveryDialogAnswersCancelled) {
  for (int type = 1; type <= 44; ++type) {
    LPtr<QMTransitionBase> transition = QMTransitionCreate(type);
    if (!transition) continue;
    std::string before = Marshalled(*transition);
    EXPECT_FALSE(transition->OpenPropertiesDialog(nullptr, 100)) << type;
    EXPECT_EQ(Marshalled(*transition), before) << type;
  }
}

}  // namespace
