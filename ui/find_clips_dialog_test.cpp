/*
 * Tests the condensing of blanks and the matching directly, then drives the modal dialog through
 * its controls. Because Open blocks until the dialog closes, the steps of a dialog test are queued
 * with Later beforehand and run while Open is waiting; they store what they see, and most
 * comparisons follow once Open has returned. FindClipsProject supplies the clips for both the
 * matching and the dialog tests, and Host records the handles sent back.
 */
#include "ui/find_clips_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/mac_bubble_tip.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "ui/test_dialog_support.h"

namespace {

using qmtest::ClickControl;
using qmtest::Later;
using Dialog = QMFindClipsDialog;

TEST(FindClipsCondense, BlanksAtTheEndsGoAndEveryRunOfWhiteSpaceIsOneBlank) {
  struct Case {
    const char* text;
    const char* condensed;
  };
  for (const Case& c : {Case{"  interview   part ", "interview part"}, Case{"\t a\n\n b \r\n", "a b"},
                        Case{"   ", ""}, Case{"", ""}, Case{"one", "one"},
                        Case{" \xC3\xA9t\xC3\xA9  \xC3\xA0 ", "\xC3\xA9t\xC3\xA9 \xC3\xA0"}}) {
    EXPECT_EQ(RemoveLeadingTrailingAndDoubleSpaces(std::string(c.text)), c.condensed) << '"' << c.text << '"';
    // The in-place form may write up to 259 bytes and a terminator, hence the size of 260.
    char buffer[260];
    std::strcpy(buffer, c.text);
    RemoveLeadingTrailingAndDoubleSpaces(buffer);
    EXPECT_STREQ(buffer, c.condensed);
  }
}

// A video with its linked sound, a sound whose video is named otherwise, notes, a sequence.
class FindClipsProject {
public:
  FindClipsProject() {
    interview = Add(new QMClipVideo, "Interview Part 2.mp4", "");
    interviewSound = Add(new QMClipSound, "Interview Part 2.mp4", "");
    // This pair shares one name, so a search that failed to skip the linked sound would return
    // both handles.
    Link(interview, interviewSound);
    take = Add(new QMClipVideo, "Take 3.mp4", "");
    takeSound = Add(new QMClipSound, "Interview take.wav", "");
    Link(take, takeSound);
    // Condensed and lower-cased, this note reads "sunny, the interview part after lunch", so a
    // pattern with single blanks finds it across the line break and the tab.
    beach = Add(new QMClipVideo, "Beach.mp4", "Sunny,   the INTERVIEW\npart\tafter lunch");
    third = Add(new QMClipVideo, "interview  part 3.mov", "second camera");
    voice = Add(new QMClipSound, "\xC3\x89T\xC3\x89 voice.wav", "");
  }
  // The handle is read only after the clip has been added to the project, and tests refer to clips
  // by it from then on.
  uint32_t Add(QMClip* clip, const char* name, const char* note) {
    clip->SetName(name);
    clip->SetNote(note);
    project.AddClip(clip);
    return clip->handle;
  }
  // The link is set on both sides, so Match sees it from whichever clip it reaches first.
  void Link(uint32_t a, uint32_t b) {
    project.GetProjectClip(a)->SetLinkedClip(b);
    project.GetProjectClip(b)->SetLinkedClip(a);
  }
  QMProject project;
  uint32_t interview, interviewSound, take, takeSound, beach, third, voice;
};

TEST(FindClipsMatch, NamesAndNotesLowerCasedAndCondensedAVideoAndItsSoundOnce) {
  FindClipsProject p;
  struct Case {
    const char* name;
    const char* notes;
    std::vector<uint32_t> found;
  };
  // The patterns are written already folded, as Match requires; it folds the clips' texts but not
  // the patterns.
  const Case cases[] = {
      {"interview part", "", {p.interview, p.third}},  // the linked sound neither alone nor twice
      {"interview", "", {p.interview, p.third}},       // "Interview take.wav" is Take 3's sound
      {"", "the interview part", {p.beach}},
      {"interview", "camera", {p.third}},  // both must hold
      {"beach", "camera", {}},
      {"", "", {}},
      {"\xC3\xA9t\xC3\xA9", "", {p.voice}},  // a sound of its own is found
      {"zebra", "", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Dialog::Match(p.project, c.name, c.notes), c.found) << c.name << " / " << c.notes;
}

class Host : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  bool Open() {
    if (!qmtest::RecordingWindow::Open(800, 600)) return false;
    HandleInterWinMessage(*this, Dialog::kFoundMessage);
    return true;
  }
  // The third argument is ignored; the tests compare only the handles and their order.
  void EvInterWinMessage(int id, intptr_t a, intptr_t) override {
    EXPECT_EQ(id, Dialog::kFoundMessage);
    got.push_back(uint32_t(a));
  }
  std::vector<uint32_t> got;
};

class FindClipsDialogTest : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    QApplication::setFont(QFont("DejaVu Sans", 10));
    ASSERT_TRUE(host.Open());
  }
  void TearDown() override {
    // The host window goes first, while the base fixture is still set up.
    host.DestroyCommon();
    ModalWindowTest::TearDown();
  }
  // Each press: what reached the host during it, and what "Found:" shows after it.
  struct Press {
    std::vector<uint32_t> sent;
    std::string found;
    // Lets whole sequences of presses be compared with a single EXPECT_EQ.
    bool operator==(const Press&) const = default;
  };
  Press PressFindNext(LWindow& dialog) {
    // Cleared first, so that sent holds what this press alone delivered.
    host.got.clear();
    ClickControl(dialog, kLCommandOk);
    char text[260] = {};
    dialog.GetStaticText(Dialog::kFound, text, sizeof text);
    return {host.got, text};
  }
  // Runs pending events before looking for the tip, and gives an empty string when none is
  // showing.
  static std::string Tip(LWindow& dialog) {
    platform::ui::test::RunPendingEvents();
    return dialog.BubbleTipHasActiveBubble() ? dialog.GetBubbleTip().GetBody() : "";
  }
  Host host;
  FindClipsProject p;
};

TEST_F(FindClipsDialogTest, EachPressSendsTheNextMatchWrapsAndAnEditStartsAgain) {
  Dialog dialog(p.project);
  // Declared before the steps are queued, so it is in place while Open blocks.
  qmtest::ModalWatchdog watchdog(dialog);
  qmtest::HelpPages help;
  std::vector<Press> presses;
  bool stayed = false;
  Later([&] {
    EXPECT_EQ(qmtest::KeepScreenshot(dialog, "find_clips_dialog_empty"), "540 150");
    qmtest::TypeInto(dialog, Dialog::kName, "  interview   part ");
    // With two matches, three presses give the first, the second and the first again, which shows
    // the wrap.
    for (int i = 0; i < 3; ++i) presses.push_back(PressFindNext(dialog));
    qmtest::KeepScreenshot(dialog, "find_clips_dialog");
    // An edit searches again from the first match.
    qmtest::TypeInto(dialog, Dialog::kName, "interview part");
    // The new text folds to the same pattern, so the matches are the same. Without a restart this
    // press would give the second match; it must give the first.
    presses.push_back(PressFindNext(dialog));
    // A clip deleted while the dialog is up is passed over.
    presses.push_back(PressFindNext(dialog));
    // The next press would have wrapped to this clip. CmOk drops its handle and gives the third
    // clip instead, and gives it again on the press after that, as the only match left.
    p.project.DeleteClip(p.interview);
    presses.push_back(PressFindNext(dialog));
    presses.push_back(PressFindNext(dialog));
    // Now every stored handle is stale, so the press empties the list and reports that no match
    // was found.
    p.project.DeleteClip(p.third);
    presses.push_back(PressFindNext(dialog));
    // Noted before Cancel is clicked, since the window is gone by the time Open returns.
    stayed = dialog.IsWindowValid();
    ClickControl(dialog, kLCommandHelp);
    ClickControl(dialog, kLCommandCancel);
  });
  EXPECT_FALSE(dialog.Open(host)) << "only Close ends it";
  const Press a{{p.interview}, "Interview Part 2.mp4"}, b{{p.third}, "interview  part 3.mov"};
  const Press none{{}, "No match found"};
  // In order: three presses for the wrap, one after the edit, one more step, two after the first
  // deletion and one after the second.
  EXPECT_EQ(presses, (std::vector<Press>{a, b, a, a, b, b, b, none}));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(help.opened(), std::vector<std::string>{"concepts_clips"});
}

TEST_F(FindClipsDialogTest, NothingToSearchForShowsATipAndSendsNothing) {
  struct Case {
    const char* name;
    const char* notes;
    const char* tip;
    const char* found;
  };
  // A refused search leaves "Found:" empty and shows a tip; a valid search without a match does
  // the reverse. The "beach" row shows that a blank notes field is refused although the name alone
  // would match.
  const Case cases[] = {
      {"", "", "Please enter something to search for into one of the fields.", ""},
      {"   ", "", "Your search must contain more than blank spaces.", ""},
      {"", " \t ", "Your search must contain more than blank spaces.", ""},
      {"beach", "  ", "Your search must contain more than blank spaces.", ""},
      {"zebra", "", "", "No match found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.notes);
    std::string tip;
    Press press;
    qmtest::FrontDialogWatchdog watchdog;
    Later([&] {
      LWindow* dialog = qmtest::FrontDialog();
      // A failed ASSERT returns only from this lambda, not from the test.
      ASSERT_NE(dialog, nullptr);
      platform::ui::test::RunPendingEvents();
      if (*c.name) qmtest::TypeInto(*dialog, Dialog::kName, QString::fromUtf8(c.name));
      if (*c.notes) qmtest::TypeInto(*dialog, Dialog::kNotes, QString::fromUtf8(c.notes));
      // Clears the tip's text first, so that what is read afterwards comes from this press.
      dialog->GetBubbleTip().SetText("");
      press = PressFindNext(*dialog);
      tip = Tip(*dialog);
      ClickControl(*dialog, kLCommandCancel);
    });
    // A new dialog is made for each case, so no text or matches carry over from the case before.
    EXPECT_FALSE(QMOpenFindClipDialog(host, p.project));
    EXPECT_EQ(press, (Press{{}, c.found}));
    EXPECT_EQ(tip, c.tip);
  }
}

}  // namespace
