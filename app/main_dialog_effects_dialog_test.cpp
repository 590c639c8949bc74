// The effects dialog run by the real main window over a clip on its timeline: adding an
// effect and editing the chain become the window's undo steps "Add <name>" and "Edit
// Effects"; a cancelled or unchanged dialog leaves none.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/edit_commands.h"
#include "app/main_dialog.h"
#include "app/main_dialog_engine.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"
#include "ui/effect_item_window_base.h"
#include "ui/effects_dialog.h"

// Last: Qt's keyword macros would clash with names of the headers above.
#include "llib/gui/test_control_window.h"
#include "platform/ui/test_gui_application.h"

namespace {

class Window : public MainDialog {
public:
  int RunWelcomeDialog(std::string&) override { return 0; }
  void InitDialog() override {
    MainDialog::InitDialog();
    if (beforeLoop) beforeLoop(*this);
  }
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override { return std::make_unique<QMMainDialogEngine>(); }
  using MainDialog::GetEffectsDialog;
  using MainDialog::IsEffectsDialogOpen;
  std::function<void(Window&)> beforeLoop;
};

class EffectsDialogOnTheWindow : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ModalWindowTest::SetUp();
    LApplication::SetApplicationEventLoopFinished(false);
  }
};

std::vector<int> Types(const QMClip& clip) {
  std::vector<int> types;
  for (const LEffectItem& item : clip.GetEffectChain().effects) types.push_back(item.GetType());
  return types;
}

// Once the open dialog has built its panels: what they are, then the given step on it.
void WhenOpen(Window& window, std::vector<int>& panels, std::function<void(QMEffectsDialog&)> step) {
  qmtest::Later([&window, &panels, step] {
    platform::ui::test::RunMainLoopUntil(
        [&] { return window.GetEffectsDialog() != nullptr && window.GetEffectsDialog()->IsWindowValid(); }, 10000);
    QMEffectsDialog* dialog = window.GetEffectsDialog();
    if (dialog == nullptr) return;
    platform::ui::test::RunMainLoopUntil([&] { return dialog->GetPanelCount() > 0; }, 2000);
    panels.clear();
    for (int i = 0; i < dialog->GetPanelCount(); ++i)
      panels.push_back(dialog->GetPanelAtIndex(i)->GetEffectItem().GetType());
    step(*dialog);
  });
}

struct Seen {
  std::vector<int> panels, chain;
  std::string undo;
  bool canUndo = false;
};

TEST_F(EffectsDialogOnTheWindow, AddingAnEffectAndEditingTheChainAreOneWindowStepEach) {
  Window w;
  Seen cancelled, added, edited, unchanged, undone;
  bool openWhileRunning = false, closedAfter = true;
  w.beforeLoop = [&](Window& window) {
    qmtest::Later([&] {
      platform::ui::test::RunMainLoopUntil(
          [&window] { return window.IsLaunched() && window.IsWindowEnabled() && window.GetWindowRef()->IsActive(); },
          10000);
      QMProject& project = *window.GetData().GetProject();
      QMSequence& sequence = *project.GetSequence();
      // Its media is missing: the preview stays empty and the panels still edit.
      QMClipVideo& video = qmtest::AddMedia<QMClipVideo>(project, 4000, "gone.mov");
      const uint32_t placed = qmtest::Place(sequence, video, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0).handle;
      project.UpdateSequenceDuration(sequence.handle);
      sequence.SelectClip(placed);
      window.EvClipsAdded();
      window.UpdateViews();
      QMEditCommands& commands = *window.GetEditCommands();
      const auto look = [&](Seen& seen) {
        seen.chain = Types(*project.GetClip(placed));
        seen.undo = project.CanUndo(1) ? project.GetUndoName() : "";
        seen.canUndo = project.CanUndo(1);
      };

      // Video Effects, Filters, "Sepia", then Cancel: the added effect is taken back.
      WhenOpen(window, cancelled.panels, [](QMEffectsDialog& d) { qmtest::ClickControl(d, kLCommandCancel); });
      commands.AddVideoEffectAndOpenDialog(2);
      look(cancelled);

      // "Sepia" again, then "Apply": one step "Add Sepia".
      WhenOpen(window, added.panels, [&](QMEffectsDialog& d) {
        openWhileRunning = window.IsEffectsDialogOpen();
        qmtest::ClickControl(d, kLCommandOk);
      });
      commands.AddVideoEffectAndOpenDialog(2);
      look(added);

      // "Current Effect Properties...": Black and White added inside the dialog, "Apply".
      WhenOpen(window, edited.panels, [](QMEffectsDialog& d) {
        d.Command(QMEffectsDialog::kCmAddEffectFirst, 0);
        qmtest::ClickControl(d, kLCommandOk);
      });
      commands.CmEffectsDialog(true, placed);
      look(edited);

      // Opened and applied without a change: no step.
      WhenOpen(window, unchanged.panels, [](QMEffectsDialog& d) { qmtest::ClickControl(d, kLCommandOk); });
      commands.CmEffectsDialog(true, placed);
      look(unchanged);
      closedAfter = !window.IsEffectsDialogOpen();

      commands.CmUndo();
      look(undone);
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  qmtest::ModalWatchdog watchdog(w, 60000);
  w.Run();
  EXPECT_EQ(cancelled.panels, std::vector<int>{2}) << "the dialog opens on the added effect";
  EXPECT_TRUE(cancelled.chain.empty());
  EXPECT_NE(cancelled.undo, "Add Sepia");
  EXPECT_TRUE(openWhileRunning);
  EXPECT_EQ(added.panels, std::vector<int>{2});
  EXPECT_EQ(added.chain, std::vector<int>{2});
  EXPECT_EQ(added.undo, "Add Sepia");
  EXPECT_EQ(edited.panels, std::vector<int>{2});
  EXPECT_EQ(edited.chain, (std::vector<int>{2, 1}));
  EXPECT_EQ(edited.undo, "Edit Effects");
  EXPECT_EQ(unchanged.panels, (std::vector<int>{1, 2})) << "the last effect at the top";
  EXPECT_EQ(unchanged.chain, (std::vector<int>{2, 1}));
  EXPECT_EQ(unchanged.undo, "Edit Effects") << "no step of its own";
  EXPECT_TRUE(closedAfter);
  EXPECT_EQ(undone.chain, std::vector<int>{2});
  EXPECT_EQ(undone.undo, "Add Sepia");
}

}  // namespace
