/*
 * Checks the name matching on plain data first, then the dialog over a project with three named
 * clips. The fixture opens a host window that records the messages it gets; each dialog test opens
 * the dialog on it, types, and runs pending events so that edits and posted messages have arrived
 * before results are compared.
 */
#include "ui/find_clip_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/test_control_window.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_data.h"
#include "ui/test_dialog_support.h"

namespace {

namespace ui = platform::ui;

class Host : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  bool Open() {
    if (!qmtest::RecordingWindow::Open(700, 500)) return false;
    HandleInterWinMessage(*this, QMFindClipDialog::kChosenMessage);
    return true;
  }
  void EvInterWinMessage(int id, intptr_t a, intptr_t b) override { got.emplace_back(id, a, b); }
  std::vector<std::tuple<int, intptr_t, intptr_t>> got;
};

std::vector<uint32_t> Handles(const std::vector<const QMFindClipDialog::Clip*>& clips) {
  std::vector<uint32_t> out;
  for (const auto* clip : clips) out.push_back(clip->handle);
  return out;
}

TEST(FindClipMatch, NamesHoldingTheTextCaseAsideInProjectOrder) {
  const std::vector<QMFindClipDialog::Clip> clips = {
      {1, "Beach Walk.mp4"}, {2, "beach.wav"}, {3, "Sequence 1"}, {4, "\xC3\x89t\xC3\xA9 \xC3\xA0 Nice.png"}, {5, ""}};
  struct Case {
    const char* text;
    std::vector<uint32_t> handles;
  };
  // Text and names are both lower-cased, so "BEACH W" finds Beach Walk.mp4 alone, while "e" finds
  // the first four and misses the clip with the empty name.
  const Case cases[] = {
      {"", {1, 2, 3, 4, 5}},   {"beach", {1, 2}},  {"BEACH W", {1}}, {".wav", {2}},
      {"\xC3\xA9t\xC3\xA9", {4}},  // é in lower case finds É
      {"sequence 2", {}},      {"e", {1, 2, 3, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(Handles(QMFindClipDialog::Match(clips, c.text)), c.handles) << c.text;
}

class FindClipDialogTest : public testing::Test {
protected:
  FindClipDialogTest() {
    ui::test::EnsureGuiApplication();
    EXPECT_TRUE(host.Open());
    // The handles vector keeps this order, so a search for "beach" must give handles[0] and
    // handles[2].
    const char* names[] = {"Beach Walk.mp4", "Interview.wav", "beach sunset.mp4"};
    for (const char* name : names) {
      // The cast gives both branches of the conditional one common pointer type.
      QMClip* clip = std::string(name).find(".wav") != std::string::npos ? static_cast<QMClip*>(new QMClipSound)
                                                                         : new QMClipVideo;
      clip->SetName(name);
      project.AddClip(clip);
      handles.push_back(clip->handle);
    }
  }
  ~FindClipDialogTest() override {
    // The dialog is closed before the host, its parent, is destroyed; a test that ends with it
    // still up relies on this.
    if (dialog.IsWindowValid()) dialog.Close(kLCommandCancel);
    host.DestroyCommon();
    ui::test::RunPendingEvents();
  }

  Host host;
  QMProject project;
  QMFindClipDialog dialog;
  std::vector<uint32_t> handles;
};

TEST_F(FindClipDialogTest, TypingNarrowsTheListAndTheChosenClipGoesBackAsMessage994) {
  ASSERT_TRUE(dialog.Open(host, project));
  EXPECT_FALSE(dialog.Open(host, project)) << "open already";
  EXPECT_EQ(dialog.GetShownClips().size(), project.GetCurrentData()->clips.GetCount()) << "every clip at first";
  dialog.SetText(QMFindClipDialog::kSearch, "BEACH");
  ui::test::RunPendingEvents();
  EXPECT_EQ(dialog.GetShownClips(), (std::vector<uint32_t>{handles[0], handles[2]}));
  qmtest::KeepScreenshot(dialog, "find_clip_dialog");
  // Row 1 of the narrowed list is "beach sunset.mp4", the third clip added, hence handles[2] in
  // the message below.
  dialog.LVSetCurSel(QMFindClipDialog::kList, 1);
  dialog.Command(QMFindClipDialog::kChoose, 0);
  EXPECT_FALSE(dialog.IsWindowValid());
  // The choice is posted rather than sent, so the host is checked only after the events have run.
  ui::test::RunPendingEvents();
  ASSERT_EQ(host.got.size(), 1u);
  EXPECT_EQ(host.got[0], std::make_tuple(994, intptr_t(handles[2]), intptr_t(0)));
}

TEST_F(FindClipDialogTest, NothingMatchingChoosesNothing) {
  ASSERT_TRUE(dialog.Open(host, project));
  dialog.SetText(QMFindClipDialog::kSearch, "zebra");
  ui::test::RunPendingEvents();
  EXPECT_TRUE(dialog.GetShownClips().empty());
  // An empty list has no selected row, so CmOk returns false and the double click below neither
  // closes the dialog nor posts anything.
  EXPECT_FALSE(dialog.CmOk());
  dialog.Command(QMFindClipDialog::kChoose, 0);
  EXPECT_TRUE(dialog.IsWindowValid());
  ui::test::RunPendingEvents();
  EXPECT_TRUE(host.got.empty());
}

}  // namespace
