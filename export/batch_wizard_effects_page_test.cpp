// The batch effects page and its property dialogs inside the running wizard: the applied
// list shows the chain from last to first, its buttons follow the selection, and the
// dialogs change the effect in place and keep Green Screen's pair in order.
#include "export/batch_wizard_effects_page.h"

#include <gtest/gtest.h>

#include <QSlider>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "export/batch_wizard.h"
#include "export/batch_wizard_effects_dialog.h"
#include "export/test_alert.h"
#include "llib/effects/colour_effect_records.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_value_mapping.h"
#include "llib/effects/geometry_effect_records.h"
#include "llib/gui/test_pull_down.h"
#include "llib/media/media_test_support.h"
#include "llib/sys/settings_store.h"
#include "ui/test_dialog_support.h"

namespace {

using Page = QMBatchWizardPageEffects;

// Runs the events the click left pending, so a posted command has taken effect before the next
// check reads the page.
void Click(LWindow& window, int id) {
  qmtest::ClickControl(window, id);
  platform::ui::test::RunPendingEvents();
}

// Reads the first column from the top row down. For the applied list that is the reverse of
// ChainTypes.
std::vector<std::string> Rows(LWindow& page, int list) {
  std::vector<std::string> rows;
  for (int row = 0; row < page.LVGetCount(list); ++row) {
    std::string text;
    page.LVGetColumnString(list, row, 0, text);
    rows.push_back(text);
  }
  return rows;
}

// Gives the types in the order the effects are applied, so a test can compare the chain itself
// with what the applied list shows.
std::vector<int> ChainTypes(const LEffectChain& chain) {
  std::vector<int> types;
  for (const LEffectItem& effect : chain.effects) types.push_back(effect.GetType());
  return types;
}

// The buttons' enabling: add, up, down, remove, edit.
std::vector<bool> Enabled(LWindow& page) {
  std::vector<bool> on;
  for (int id : {Page::kAdd, Page::kMoveUp, Page::kMoveDown, Page::kRemove, Page::kEdit})
    on.push_back(page.IsControlEnabled(id));
  return on;
}

// The selection change is handled through events, so button states are current only after these
// have run.
void Select(LWindow& page, int list, int row) {
  page.LVSetCurSel(list, row);
  platform::ui::test::RunPendingEvents();
}

// Turns an effect's value into the slider position the dialog should show for it, on sliders that
// run from 0 to 10000.
int Position(double value, double minimum, double maximum) {
  return QMEffectValueToTB(value, minimum, maximum, 10000);
}

// The user drags the slider to the position.
void Drag(LWindow& dialog, int id, int position) {
  // The cast gives null when the id belongs to some other kind of control. The assertion then
  // leaves this helper only, and the calling test goes on.
  auto* slider = qobject_cast<QSlider*>(qmtest::ControlWidget(dialog, id));
  ASSERT_NE(slider, nullptr) << id;
  // Qt signals a value change only when the position really differs, so a drag to the present
  // position would test nothing.
  slider->setValue(position);
  platform::ui::test::RunPendingEvents();
}

// Runs each test against the real wizard with one real clip. The wizard works on data_ itself, so
// a test can read the chain there while the page is still open.
class BatchEffects : public qmtest::DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The clip is made with ffmpeg, so the tool has to be there before MakeMedia is called.
    ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
    // SDL's dummy driver lets the preview run on a machine without a sound device. It has to be
    // set before anything opens audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    clip_ = dir_.file("a.mp4");
    ASSERT_TRUE(mediatest::MakeMedia(
        clip_, mediatest::Join({mediatest::Pattern("160x120", "25", 0.4), {"-c:v", "libx264", "-pix_fmt", "yuv420p"}})));
  }
  // The step on the effects page, reached with one file; the wizard is cancelled after.
  void OnPage(std::function<void(LWizard&, Page&)> step) {
    // The handler is registered before the run starts, because QMBatchWizardRun returns only once
    // the wizard has closed.
    qmtest::WhenModal("Batch Video Editor", [this, step](LWindow& window) {
      auto& wizard = dynamic_cast<LWizard&>(window);
      // Hands the path over directly, so no file chooser opens. Without a file in the list the
      // first page would not let the wizard move on.
      dynamic_cast<QMBatchWizardPageMediaFiles&>(*wizard.GetCurrentPage()).AddFiles({clip_});
      for (int i = 0; i < 3; ++i) Click(wizard, LWizard::kNextId);
      // Three Nexts should end on the effects page; the cast and the assertion confirm it before
      // step uses the page.
      auto* page = dynamic_cast<Page*>(wizard.GetCurrentPage());
      ASSERT_NE(page, nullptr);
      step(wizard, *page);
      qmtest::AlertView seen;
      // Cancelling with an input file asks for confirmation. The answer is queued first, since the
      // click does not return until that alert has closed; seen outlives the alert for the same
      // reason.
      qmtest::Later([&] { qmtest::AnswerAlert(1, seen, wizard.GetWindowRef()); });
      Click(wizard, kLCommandCancel);
    });
    qmtest::FrontDialogWatchdog watchdog(120000);
    // A cancelled wizard reports false, so this also checks that the handler reached its Cancel.
    EXPECT_FALSE(QMBatchWizardRun(parent_.GetWindowRef(), data_));
  }
  void Add(Page& page, const char* name) {
    // Finds the effect by its shown name, so tests do not depend on its row. Add works on the
    // library's selection, hence the Select before the click.
    const int row = page.LVFindColumnString(Page::kLibrary, 0, name);
    ASSERT_GE(row, 0) << name;
    Select(page, Page::kLibrary, row);
    Click(page, Page::kAdd);
  }

  qmtest::TempDir dir_;
  std::string clip_;
  // Starts empty for each test, as the fixture is built anew; effects from one test never reach
  // the next.
  QMBatchWizardData data_;
};

TEST_F(BatchEffects, TheLibraryOffersTheVideoEffectsWithoutThoseThatNeedAWholePanel) {
  OnPage([&](LWizard&, Page& page) {
    const std::vector<std::string> rows = Rows(page, Page::kLibrary);
    // The count is written out here as well as in kLibraryCount, so a change to the library has to
    // be made in both places.
    ASSERT_EQ(rows.size(), 38u);
    EXPECT_EQ(rows.front(), "Black and White");
    // The rows in the middle pin down the library's own order, which is not alphabetical: Hue
    // Cycle stands before Crop.
    EXPECT_EQ(rows[11], "Hue Cycle");
    EXPECT_EQ(rows[14], "Crop");
    EXPECT_EQ(rows[15], "Saturation");
    EXPECT_EQ(rows.back(), "Glow");
    for (const char* absent : {"Color Curves", "Shadow", "Mask", "Time remapping"})
      EXPECT_EQ(std::find(rows.begin(), rows.end(), absent), rows.end()) << absent;
    // The file list shows the bare file name, though the input was added with its full path.
    EXPECT_EQ(Rows(page, Page::kFiles), (std::vector<std::string>{"a.mp4"}));
  });
}

TEST_F(BatchEffects, TheAppliedListShowsTheChainFromLastToFirstAndItsButtonsFollowTheSelection) {
  OnPage([&](LWizard&, Page& page) {
    // With no row selected in either lower list, no button has anything to act on.
    EXPECT_EQ(Enabled(page), (std::vector<bool>{false, false, false, false, false}));
    Add(page, "Sepia");
    Add(page, "Noise");
    EXPECT_EQ(Rows(page, Page::kApplied), (std::vector<std::string>{"Noise", "Sepia"}));
    // Sepia is type 2 and Noise type 5. Sepia was added first, so it leads the chain but stands in
    // the bottom row.
    EXPECT_EQ(ChainTypes(data_.effects), (std::vector<int>{2, 5})) << "Sepia is applied first";
    // Adding leaves the library row selected and does not select the new effect, so only Add is
    // on.
    EXPECT_EQ(Enabled(page), (std::vector<bool>{true, false, false, false, false}));

    // A choice in one lower list ends the other's.
    Select(page, Page::kApplied, 0);
    EXPECT_EQ(page.LVGetSelCount(Page::kLibrary), 0);
    EXPECT_EQ(Enabled(page), (std::vector<bool>{false, false, true, true, true})) << "Noise on top";
    Select(page, Page::kApplied, 1);
    // The bottom row can move up but not down.
    EXPECT_EQ(Enabled(page), (std::vector<bool>{false, true, false, true, false})) << "Sepia has no settings";

    // Up: applied one step later, and still selected.
    Click(page, Page::kMoveUp);
    // Sepia goes from row 1 to row 0, which takes it from index 0 to index 1 in the chain.
    EXPECT_EQ(Rows(page, Page::kApplied), (std::vector<std::string>{"Sepia", "Noise"}));
    EXPECT_EQ(ChainTypes(data_.effects), (std::vector<int>{5, 2}));
    EXPECT_EQ(page.LVGetCurSel(Page::kApplied), 0);
    Click(page, Page::kMoveDown);
    EXPECT_EQ(ChainTypes(data_.effects), (std::vector<int>{2, 5}));
    EXPECT_EQ(page.LVGetCurSel(Page::kApplied), 1);

    // Removes Sepia from row 1. That row no longer exists, so the selection falls back to row 0
    // and the next Remove takes Noise.
    Click(page, Page::kRemove);
    EXPECT_EQ(Rows(page, Page::kApplied), (std::vector<std::string>{"Noise"}));
    EXPECT_EQ(page.LVGetCurSel(Page::kApplied), 0) << "the new last row";
    Click(page, Page::kRemove);
    EXPECT_TRUE(data_.effects.effects.IsEmpty());
    EXPECT_EQ(page.LVGetSelCount(Page::kApplied), 0);
    EXPECT_EQ(Enabled(page), (std::vector<bool>{false, false, false, false, false}));
  });
}

TEST_F(BatchEffects, TheGreenScreenDialogStartsByColourAndKeepsBackgroundBelowForeground) {
  OnPage([&](LWizard& wizard, Page& page) {
    Add(page, "Green Screen");
    // The pointer stays good while the dialog is open because the dialog changes this very effect,
    // not a copy.
    auto* key = dynamic_cast<LEffectChromaKey*>(data_.effects.effects.GetFirst());
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->mode, LEffectChromaKey::kModeColour);
    Select(page, Page::kApplied, 0);
    std::string screenshot;
    // Registered before the click on Edit, which returns only after the dialog has closed.
    qmtest::WhenModal("Effect Properties: Green Screen", [&](LWindow& dialog) {
      EXPECT_EQ(qmtest::ControlText(dialog, 1601), "Color:");
      EXPECT_EQ(qmtest::ControlText(dialog, 1603), "Background:");
      EXPECT_EQ(qmtest::ControlText(dialog, 1605), "Foreground:");
      EXPECT_EQ(qmtest::ControlText(dialog, 1607), "Color Keying Based On:");
      EXPECT_TRUE(dialog.GetCheck(1608)) << "Color";
      EXPECT_FALSE(dialog.GetCheck(1609)) << "Brightness";
      // Background up to its top, past Foreground: Foreground is pushed above it and its
      // slider follows.
      Drag(dialog, 1602, 10000);
      // Background stops at 99 rather than 100, because Foreground ends at 100 and has to stay one
      // above it.
      EXPECT_DOUBLE_EQ(key->background.GetConstant(), 99);
      EXPECT_DOUBLE_EQ(key->foreground.GetConstant(), 100);
      EXPECT_EQ(dialog.TBGetPosition(1604), 10000);
      // Foreground down to its bottom: Background gives way below it.
      Drag(dialog, 1604, 0);
      // The same at the lower end: Background cannot go below 0, so Foreground stops at 1.
      EXPECT_DOUBLE_EQ(key->foreground.GetConstant(), 1);
      EXPECT_DOUBLE_EQ(key->background.GetConstant(), 0);
      EXPECT_EQ(dialog.TBGetPosition(1602), 0);
      Click(dialog, 1609);
      EXPECT_EQ(key->mode, LEffectChromaKey::kModeBrightness);
      EXPECT_FALSE(dialog.GetCheck(1608));
      // The returned text is the picture's width and height. It is kept outside the handler and
      // compared after the dialog has closed; the expected height is 16 + 120 + 40 + 36 = 212.
      screenshot = qmtest::KeepScreenshot(dialog, "batch_green_screen_dialog");
      Click(dialog, kLCommandOk);
    });
    Click(page, Page::kEdit);
    // Four rows, two of them radio buttons under the last.
    EXPECT_EQ(screenshot, "400 " + std::to_string(16 + 4 * 30 + 2 * 20 + 36));
  });
}

TEST_F(BatchEffects, TheFirstSliderTakesIds1600And1601AndRowsFollowTheEffect) {
  // Rows of a few effects, each label with its row's ids, and the caption.
  const struct {
    const char* effect;
    std::vector<std::string> labels;
  } cases[] = {
      {"Noise", {"Intensity:"}},
      {"Brightness / Contrast / Gamma", {"Brightness:", "Contrast:", "Gamma:"}},
      {"Motion", {"Horizontal:", "Vertical:", "Rotation:", "Scale:"}},
      {"Two-Tone", {"Color A:", "Color B:"}},
      {"Tint", {"Color:", "Intensity:"}},
  };
  OnPage([&](LWizard&, Page& page) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.effect);
      Add(page, c.effect);
      Select(page, Page::kApplied, 0);
      // Checks that the dialog opened at all; otherwise the expectations inside the handler could
      // be skipped without a failure.
      bool shown = false;
      qmtest::WhenModal(std::string("Effect Properties: ") + c.effect, [&](LWindow& dialog) {
        shown = true;
        // Row i has its control at 1600 + 2i and its label one id higher, so Motion's fourth label
        // is 1607.
        for (size_t i = 0; i < c.labels.size(); ++i)
          EXPECT_EQ(qmtest::ControlText(dialog, 1601 + 2 * int(i)), c.labels[i]) << i;
        // The id after the last row must be free, which shows the dialog has no further row. For
        // Motion that is 1608.
        EXPECT_EQ(dialog.FindControlHandle(1600 + 2 * int(c.labels.size())), nullptr);
        Click(dialog, kLCommandOk);
      });
      Click(page, Page::kEdit);
      EXPECT_TRUE(shown);
    }
    // Noise's one slider moves its own value.
    auto* noise = dynamic_cast<LEffectItemT<double>*>(data_.effects.effects.GetFirst());
    ASSERT_NE(noise, nullptr);
    // Noise was added first, so it is the first in the chain and the last row: row 4 of five.
    Select(page, Page::kApplied, int(data_.effects.effects.GetCount()) - 1);
    qmtest::WhenModal("Effect Properties: Noise", [&](LWindow& dialog) {
      // The slider has to open at the effect's present value, not at an end of its range.
      EXPECT_EQ(dialog.TBGetPosition(1600), Position(noise->GetConstant(), noise->GetMinimum(),
                                                                     noise->GetMaximum()));
      Drag(dialog, 1600, 10000);
      Click(dialog, kLCommandOk);
    });
    Click(page, Page::kEdit);
    EXPECT_DOUBLE_EQ(noise->GetConstant(), noise->GetMaximum());
  });
}

TEST_F(BatchEffects, TheMirrorDialogSetsEachOfTheFourDirections) {
  OnPage([&](LWizard&, Page& page) {
    Add(page, "Mirror");
    auto* mirror = dynamic_cast<LEffectMirror*>(data_.effects.effects.GetFirst());
    ASSERT_NE(mirror, nullptr);
    Select(page, Page::kApplied, 0);
    const struct {
      int id;
      const char* label;
      // The first entry is not 1600, which is checked when the dialog opens. Each click in this
      // order therefore changes the direction, and 1600 is tested last as a real change.
      int direction;
    } buttons[] = {{1602, "Top to Bottom", 2}, {1601, "Right to Left", 1}, {1603, "Bottom to Top", 3},
                   {1600, "Left to Right", 0}};
    std::string screenshot;
    qmtest::WhenModal("Effect Properties: Mirror", [&](LWindow& dialog) {
      EXPECT_TRUE(dialog.GetCheck(1600)) << "the effect's own direction";
      for (const auto& button : buttons) {
        SCOPED_TRACE(button.label);
        EXPECT_EQ(qmtest::ControlText(dialog, button.id), button.label);
        Click(dialog, button.id);
        EXPECT_EQ(mirror->direction, button.direction);
        // Exactly one of the four buttons may be checked after a click.
        for (int id = 1600; id < 1604; ++id) EXPECT_EQ(dialog.GetCheck(id), id == button.id) << id;
      }
      // Ends on a direction other than the first, so the check after OK shows that the choice
      // outlives the dialog.
      Click(dialog, 1603);
      screenshot = qmtest::KeepScreenshot(dialog, "batch_mirror_dialog");
      Click(dialog, kLCommandOk);
    });
    Click(page, Page::kEdit);
    EXPECT_EQ(mirror->direction, LEffectMirror::kBottomToTop);
    EXPECT_EQ(screenshot, "400 172");
  });
}

TEST(BatchGreenScreenRule, TheValueNotMovedGivesWay) {
  const struct {
    double background, foreground;
    bool backgroundMoved;
    double wantBackground, wantForeground;
  } cases[] = {
      {5, 10, true, 5, 10},    // in order: nothing changes
      {10, 10, true, 10, 11},  // Background reached Foreground
      {30, 10, true, 30, 31},
      {10, 10, false, 9, 10},  // Foreground came down to Background
      {10, 3, false, 2, 3},
  };
  for (const auto& c : cases) {
    QMBatchWizardData data;
    // The page is built without InitDialog, so the rule has to work with no controls and no dialog
    // open.
    Page page(data);
    LEffectChromaKey key;
    key.background.SetConstant(c.background);
    key.foreground.SetConstant(c.foreground);
    // The message names the moved value by its address inside the effect; the other one of the
    // pair has to give way.
    const intptr_t moved = c.backgroundMoved ? reinterpret_cast<intptr_t>(&key.background)
                                             : reinterpret_cast<intptr_t>(&key.foreground);
    // With both at 10, moving Background lifts Foreground to 11, while moving Foreground lowers
    // Background to 9.
    page.EvInterWinMessage(kQMBatchEffectChangedMessage, reinterpret_cast<intptr_t>(&key), moved);
    EXPECT_DOUBLE_EQ(key.background.GetConstant(), c.wantBackground) << c.background << " " << c.foreground;
    EXPECT_DOUBLE_EQ(key.foreground.GetConstant(), c.wantForeground) << c.background << " " << c.foreground;
  }
}

}  // namespace
