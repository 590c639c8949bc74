/*
 * Drives the dialog as a user would and checks the map it leaves behind. Each test fills a list
 * with missing clips, builds a Dialog whose panel and message boxes are answered from queues, and
 * hands Run a step that clicks controls while the dialog is open. The queues must be filled before
 * the click that uses them, and the step has to end by closing the dialog, since Run returns the
 * result of Open. What the overrides recorded is compared afterwards, and the map is read through
 * Value.
 */
#include "ui/resolve_missing_files_dialog.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "llib/sys/settings_store.h"
#include "platform/ui/test_gui_application.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "ui/test_dialog_support.h"

namespace {

using qmtest::ClickControl;
using qmtest::Later;
using Item = QMMissingFileScrollItem;

// The panel, the warnings and the questions answered from the test's lists; an empty list
// of answers says yes.
class Dialog : public QMResolveMissingFilesDialog {
public:
  using QMResolveMissingFilesDialog::QMResolveMissingFilesDialog;
  // Paths handed out from the front, one for each panel; with none left the panel counts as
  // cancelled.
  std::deque<std::string> files;
  std::deque<bool> answers;
  // One text for each warning or question in the order they came, headline and buttons included,
  // so a single comparison checks wording, number and order.
  std::vector<std::string> said;
  std::string startFolder;  // of the first panel

protected:
  bool ChooseFile(LFilePathBuffer& path, LFilePathBuffer& folder) override {
    // Read before folder is overwritten below. Later panels find startFolder filled and leave the
    // first value in place.
    if (startFolder.empty()) startFolder = folder;
    if (files.empty()) return false;
    snprintf(path, sizeof path, "%s", files.front().c_str());
    snprintf(folder, sizeof folder, "/chosen");
    files.pop_front();
    return true;
  }
  void Warn(const char* message, const char* headline) override {
    said.push_back(std::string("warn ") + headline + ": " + message);
  }
  bool Ask(const char* message, const char* headline, const char* first, const char* second) override {
    said.push_back(std::string("ask ") + headline + " [" + first + "/" + second + "]: " + message);
    if (answers.empty()) return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class ResolveMissingFiles : public qmtest::DialogTest {
protected:
  // Kind decides which replacement files the dialog accepts for the clip. The returned reference
  // is what ItemOf later uses to find the clip's item.
  template <class Kind>
  const QMClipFile& Missing(const char* path, const char* name) {
    auto* clip = new Kind;
    clip->SetFilePath(path);
    clip->SetName(name);
    clip->SetDuration(4000);
    clip->SetOut(4000);
    missing.AddTop(clip);
    return *clip;
  }
  // Compares addresses rather than paths, since two clips can share one file. Without a match the
  // failure is recorded, and the first item is returned only because a reference is needed.
  Item& ItemOf(Dialog& d, const QMClipFile& clip) {
    for (const auto& item : d.GetScrollView().GetItems())
      if (&item->GetClip() == &clip) return *item;
    ADD_FAILURE() << "no item for " << clip.GetFilePath();
    return *d.GetScrollView().GetItems().front();
  }
  // Reads the text of the control, not the stored path; 300 bytes have room for a path at its
  // longest, 259.
  std::string Shown(Item& item) {
    char text[300] = {};
    item.GetStaticText(Item::kFile, text, sizeof text);
    return text;
  }
  // Open does not return until the dialog closes, so the step is queued before it and runs while
  // the dialog is up. The lambda can hold references to step and d because both live until Open is
  // back.
  bool Run(Dialog& d, std::function<void(Dialog&)> step) {
    qmtest::ModalWatchdog watchdog(d);
    Later([&] { step(d); });
    return d.Open(parent_.GetWindowRef());
  }
  // The fallback tells a path that is absent from the map, "(none)", from one that is there with
  // an empty replacement.
  std::string Value(const char* path) {
    static const LMapStringKeyTemplate<char> kNone("(none)");
    return replacements.GetValue(path, kNone).GetString();
  }

  LList<QMClipFile> missing;
  QMRelocatedPaths replacements;
};

TEST_F(ResolveMissingFiles, OneResolveServesEveryClipOfAFileAndFinishLetsTheRestGo) {
  LUserSettingSetString("Settings", "AddMediaFilesDefaultFolder", "/media/start");
  const QMClipFile& first = Missing<QMClipVideo>("/gone/shared.mov", "Beach");
  // Shares its file with the clip above and is never clicked itself, so its new path can come only
  // from the other clip's Resolve.
  const QMClipFile& second = Missing<QMClipVideo>("/gone/shared.mov", "Beach again");
  const QMClipFile& voice = Missing<QMClipSound>("/gone/voice.wav", "Voice");
  const QMClipFile& other = Missing<QMClipVideo>("/gone/other.mov", "Other");
  Missing<QMClipVideo>("/gone/third.mov", "Third");
  qmtest::HelpPages help;
  Dialog dialog(missing, replacements, "Media Files\0*.*\0");
  std::vector<std::string> shown;
  std::string startFolder, picture;
  EXPECT_TRUE(Run(dialog, [&](Dialog& d) {
    EXPECT_EQ(d.GetScrollView().GetItems().size(), 5u);
    // Shown at once, across the view, each below the one before.
    int x = 0, y = 0, width = 0, height = 0, bottom = 0;
    for (const auto& item : d.GetScrollView().GetItems()) {
      item->GetPositionPixels(x, y);
      item->GetClientSize(width, height);
      EXPECT_EQ(width, 600 - 32 - 16 - 20);
      // With bottom starting at 0, the first item is expected at y 10.
      EXPECT_EQ(y, bottom + 10);
      bottom = y + height;
    }
    ClickControl(d, kLCommandHelp);
    // An image for a video clip is refused and the panel comes again.
    d.files = {"/new/picture.png", "/new/beach.mov"};
    ClickControl(ItemOf(d, first), Item::kResolve);
    startFolder = d.startFolder;
    // A video gives a sound clip its sound.
    d.files = {"/new/voice take.mp4"};
    ClickControl(ItemOf(d, voice), Item::kResolve);
    // The texts come from the items' controls, so they are read before Finish closes the dialog.
    // The last clip is unresolved and still shows its missing path.
    for (const QMClipFile* clip : {&first, &second, &voice, &other}) shown.push_back(Shown(ItemOf(d, *clip)));
    picture = qmtest::KeepScreenshot(d, "resolve_missing_files_dialog");
    // Two are left: the first answer keeps the dialog open, the second finishes.
    d.answers = {false, true};
    ClickControl(d, kLCommandOk);
    EXPECT_TRUE(replacements.IsEmpty()) << "Continue Resolving fills nothing";
    ClickControl(d, kLCommandOk);
  }));
  EXPECT_EQ(picture, "600 500");
  EXPECT_EQ(help.opened(), std::vector<std::string>{"resolvemissingfilesdialog"});
  EXPECT_EQ(startFolder, "/media/start");
  char folder[260] = {};
  LUserSettingGetString("Settings", "AddMediaFilesDefaultFolder", "", folder);
  // The folder that the panel handed back has replaced the start folder in the settings.
  EXPECT_STREQ(folder, "/chosen");
  EXPECT_EQ(shown, (std::vector<std::string>{"/new/beach.mov", "/new/beach.mov", "/new/voice take.mp4",
                                             "/gone/other.mov"}));
  const std::string question = "ask Missing Files [Finish/Continue Resolving]: You still have missing files to "
                               "resolve. Do you want to finish by removing clips with missing files?";
  EXPECT_EQ(dialog.said, (std::vector<std::string>{
                             "warn Failed: The file that you've selected does not match the file type for this "
                             "clip. Please choose another one!",
                             question, question}));
  // Five clips but four entries, because the two clips of shared.mov have one path between them.
  EXPECT_EQ(replacements.GetCount(), 4u);
  EXPECT_EQ(Value("/gone/shared.mov"), "/new/beach.mov");
  EXPECT_EQ(Value("/gone/voice.wav"), "/new/voice take.mp4");
  EXPECT_EQ(Value("/gone/other.mov"), "");
  EXPECT_EQ(Value("/gone/third.mov"), "");
}

TEST_F(ResolveMissingFiles, CancelAsksAndContinueResolvingKeepsTheChoices) {
  const QMClipFile& clip = Missing<QMClipVideo>("/gone/shared.mov", "Beach");
  Dialog dialog(missing, replacements, "");
  bool kept = false;
  EXPECT_FALSE(Run(dialog, [&](Dialog& d) {
    d.files = {"/new/beach.mov"};
    ClickControl(ItemOf(d, clip), Item::kResolve);
    d.answers = {false, true};
    ClickControl(d, kLCommandCancel);
    // Flag and text are read between the two clicks, while the first answer, false, has left the
    // dialog open.
    kept = ItemOf(d, clip).resolved && Shown(ItemOf(d, clip)) == "/new/beach.mov";
    ClickControl(d, kLCommandCancel);
  }));
  EXPECT_TRUE(kept);
  EXPECT_EQ(dialog.said, (std::vector<std::string>(2, "ask Cancel Loading Project [Cancel Loading Project/Continue "
                                                      "Resolving]: Are you sure that you want to cancel loading the "
                                                      "project?")));
  // The clip had been resolved, yet its choice must not reach the map when loading is cancelled.
  EXPECT_TRUE(replacements.IsEmpty());
}

}  // namespace
