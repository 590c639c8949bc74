// The effects dialog's chain edits, undo history, chain files and fades over the dialog's
// test project: Sepia, Blur / Sharpen and Black and White on a 4 s clip.
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <random>

#include "engine/playback_source_clip.h"
#include "llib/effects/sound_clip_fade_point.h"
#include "llib/gui/paint_test_support.h"
#include "ui/effect_item_window_mask.h"
#include "ui/effect_item_window_cartoon.h"
#include "ui/effect_item_window_curves.h"
#include "ui/effect_item_window_fisheye.h"
#include "ui/effect_item_window_tiles.h"
#include "ui/effect_item_window_two_tone.h"
#include "ui/effect_item_window_vignette.h"
#include "ui/effect_sound_item_window_amplify.h"
#include "ui/effect_sound_item_window_constant.h"
#include "ui/effects_dialog_test_project.h"
// After the library's headers, as Qt's are.
#include "platform/ui/test_gui_application.h"

namespace {

using qmtest::ChainText;

constexpr int kSaturation = 24;
constexpr int kHue = 25;
constexpr int kSepia = 2;

// Add commands follow the effect types, which start at 1: type 1 is kCmAddEffectFirst itself and
// type 24 is 23 above it.
int CommandFor(int type) { return QMEffectsDialog::kCmAddEffectFirst + type - 1; }

// The dialog with the fade length answered as a user would type it.
class FadeDialog : public QMEffectsDialog {
public:
  using QMEffectsDialog::QMEffectsDialog;
  // Stands in for the question about the length. An answer of 0 or less acts as Cancel, and asked
  // counts cancelled questions too.
  bool AskSoundFadeLength(bool, LSoundTime& length) override {
    ++asked;
    if (answer <= 0) return false;
    length.SetTime(answer);
    return true;
  }
  // In milliseconds, so the default is a fade of one second.
  int answer = 1000;
  int asked = 0;
};

class EffectsDialogChainTest : public qmtest::EffectsDialogTest {
protected:
  // The invariant of every edit: the edit project's clip holds the working chain, and the
  // panel at index i edits the chain's effect n - i - 1.
  static void ExpectInStep(QMEffectsDialog& d, const char* after) {
    // The edit project keeps the clip under the same handle as the working clip, which is how the
    // two copies are paired here.
    const QMClip* edit = d.GetEditProject().GetClip(d.GetWorkingClip()->handle);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(ChainText(edit->GetEffectChain()), ChainText(d.GetWorkingClip()->GetEffectChain())) << after;
    std::vector<const LEffectItem*> effects;
    // Addresses are collected, not values: a panel must work on the very item in the working
    // chain, and an equal copy elsewhere would be a failure.
    for (const LEffectItem& e : d.GetWorkingClip()->GetEffectChain().effects) effects.push_back(&e);
    // Stops this helper when the counts differ, as the loop below would index past the end of
    // effects.
    ASSERT_EQ(int(effects.size()), d.GetPanelCount()) << after;
    for (int i = 0; i < d.GetPanelCount(); ++i)
      EXPECT_EQ(&d.GetPanelAtIndex(i)->GetEffectItem(), effects[effects.size() - i - 1]) << after << " panel " << i;
  }
  // Lists the types from the top panel down, which is the chain backwards: a chain of 2, 16, 1
  // reads as 1, 16, 2.
  static std::vector<int> Types(QMEffectsDialog& d) {
    std::vector<int> types;
    for (int i = 0; i < d.GetPanelCount(); ++i) types.push_back(d.GetPanelAtIndex(i)->GetEffectItem().GetType());
    return types;
  }
  // The cast isn't checked at run time, so this may be called only for an effect whose values are
  // doubles, such as Sepia.
  static double Value(const LEffectItem& item) { return static_cast<const LEffectItemT<double>&>(item).GetValue(0); }
  // Runs the dialog's step and answers the alert the step shows; the alert's texts.
  static std::vector<std::string> WithAlert(QMEffectsDialog& d, int button, const std::function<void()>& step) {
    qmtest::AlertView seen;
    // The answer is queued before the step runs, because the alert holds up the step until
    // somebody presses a button.
    qmtest::Later([&] { qmtest::AnswerAlert(button, seen, d.GetWindowRef()); });
    step();
    // The queued answer writes to seen by reference, so pending events are run while seen still
    // exists.
    platform::ui::test::RunPendingEvents();
    return seen.texts;
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

TEST_F(EffectsDialogChainTest, AddToAnEmptyChainThenDeleteAndUndoAtTheSamePlace) {
  // Emptied before the dialog is built, so that it opens without a panel and shows its empty text.
  project_.GetClip(videoHandle_)->GetEffectChain().effects.Clear();
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  // Each flag starts at the opposite of what is expected below, so a callback that stops early
  // fails the test instead of passing it.
  bool hintBefore = false, hintAfter = true, expanded = false, strip = false, hintDeleted = false, up = true,
       down = true;
  int buttons = 0, stepsAfterRefusedMoves = -1, stepsBefore = -1;
  std::vector<int> undone;
  Run(dialog, [&](QMEffectsDialog& d) {
    hintBefore = d.IsControlVisible(QMEffectsDialog::kEmptyText);
    d.Command(CommandFor(kSaturation), 0);
    ExpectInStep(d, "add");
    ASSERT_EQ(d.GetPanelCount(), 1);
    expanded = !d.GetPanelAtIndex(0)->collapsed && d.GetActivePanelIndex() == 0;
    hintAfter = d.IsControlVisible(QMEffectsDialog::kEmptyText);
    d.Command(QMEffectsDialog::kCmKeyframes, 0);
    strip = d.GetStrip().GetRootControl()->IsVisible();
    buttons = d.GetStrip().GetButtonCount();
    // The only panel is both the top and the bottom one: neither move happens or leaves a step.
    up = d.IsCommandEnabled(QMEffectsDialog::kCmMoveUp);
    down = d.IsCommandEnabled(QMEffectsDialog::kCmMoveDown);
    // The undo index is taken after the add, so that the two refused moves are measured on their
    // own: it must be the same after them.
    stepsBefore = int(d.GetEditProject().GetCurrentIndex());
    d.Command(QMEffectsDialog::kCmMoveUp, 0);
    d.Command(QMEffectsDialog::kCmMoveDown, 0);
    stepsAfterRefusedMoves = int(d.GetEditProject().GetCurrentIndex());
    d.Command(QMEffectsDialog::kCmDelete, 0);
    ExpectInStep(d, "delete");
    hintDeleted = d.IsControlVisible(QMEffectsDialog::kEmptyText);
    EXPECT_FALSE(d.GetStrip().GetRootControl()->IsVisible());
    d.Command(QMEffectsDialog::kCmUndo, 0);
    ExpectInStep(d, "undo");
    undone = Types(d);
    // Pressing OK is what ends the dialog and lets Run return, so it comes last in the callback.
    qmtest::ClickControl(d, kLCommandOk);
  });
  EXPECT_TRUE(hintBefore);
  EXPECT_FALSE(hintAfter) << "the empty text goes with the first effect";
  EXPECT_TRUE(expanded);
  EXPECT_TRUE(strip);
  EXPECT_EQ(buttons, 1) << "one lane, one delete button";
  EXPECT_FALSE(up);
  EXPECT_FALSE(down);
  EXPECT_EQ(stepsAfterRefusedMoves, stepsBefore);
  EXPECT_TRUE(hintDeleted);
  EXPECT_EQ(undone, (std::vector<int>{kSaturation}));
}

TEST_F(EffectsDialogChainTest, DeletingTheMiddleEffectAndUndoBringItBackInPlace) {
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  std::vector<int> deleted, undone, redone, moved;
  Run(dialog, [&](QMEffectsDialog& d) {
    // The title bar's delete button of the Blur panel.
    d.EvInterWinMessage(101, d.GetPanelAtIndex(1)->GetTitleBarId(), 0);
    // The panels read 1, 16, 2 at the start, so without the middle one 1 and 2 are left.
    deleted = Types(d);
    d.CmUndo();
    undone = Types(d);
    d.CmRedo();
    redone = Types(d);
    // Takes the redone delete back, so that the move starts from all three panels.
    d.CmUndo();
    // The title bar's Move Up of the bottom panel: Sepia goes one place later in the chain.
    d.EvInterWinMessage(102, d.GetPanelAtIndex(2)->GetTitleBarId(), 1);
    ExpectInStep(d, "move");
    moved = Types(d);
    qmtest::ClickControl(d, kLCommandOk);
  });
  EXPECT_EQ(deleted, (std::vector<int>{1, 2}));
  EXPECT_EQ(undone, (std::vector<int>{1, 16, 2}));
  EXPECT_EQ(redone, (std::vector<int>{1, 2}));
  // The chain 2, 16, 1 becomes 16, 2, 1: the bottom panel edits the first effect, and moving it up
  // puts that effect after its neighbour. From the top the panels then read 1, 2, 16.
  EXPECT_EQ(moved, (std::vector<int>{1, 2, 16}));
}

TEST_F(EffectsDialogChainTest, AnAddedEffectIsTheOnlyOpenPanel) {
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  std::vector<bool> open;
  std::vector<int> types;
  Run(dialog, [&](QMEffectsDialog& d) {
    // Another panel is opened first; otherwise the test could not tell that adding an effect
    // closes it.
    d.EvInterWinMessage(100, d.GetPanelAtIndex(1)->GetTitleBarId(), 0);  // Blur open
    d.EvEffectsPopupWindowApplyEffect(kSaturation);                        // as the browser chooses
    for (int i = 0; i < d.GetPanelCount(); ++i) open.push_back(!d.GetPanelAtIndex(i)->collapsed);
    types = Types(d);
    ExpectInStep(d, "add");
    qmtest::ClickControl(d, kLCommandOk);
  });
  // The new effect goes to the end of the chain, and the end of the chain is the top panel.
  EXPECT_EQ(types, (std::vector<int>{kSaturation, 1, 16, 2}));
  EXPECT_EQ(open, (std::vector<bool>{true, false, false, false}));
}

TEST_F(EffectsDialogChainTest, RandomEditsKeepTheEditProjectAndThePanelsInStep) {
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  Run(dialog, [&](QMEffectsDialog& d) {
    // A fixed seed gives the same sequence of edits on each run, so a failing step can be
    // repeated.
    std::mt19937 random(119);
    const int types[] = {1, 2, 3, 6, 16, 24, 25, 28};
    // Stops at the first failure, because later steps would only report the same mismatch again.
    for (int step = 0; step < 200 && !HasFailure(); ++step) {
      const int n = d.GetPanelCount();
      const int pick = n > 0 ? int(random() % unsigned(n)) : 0;
      // With no panel left the id is -1, which delete and move take as the active panel; with none
      // active they must return without a change.
      const int id = n > 0 ? d.GetPanelAtIndex(pick)->GetTitleBarId() : -1;
      std::string what;
      switch (random() % 6) {
        case 0:
          what = "add";
          d.Command(CommandFor(types[random() % std::size(types)]), 0);
          break;
        case 1:
          what = "delete";
          d.CmDeleteEffect(id);
          break;
        case 2:
          what = "up";
          d.CmMoveEffect(true, id);
          break;
        case 3:
          what = "down";
          d.CmMoveEffect(false, id);
          break;
        case 4:
          // Undo and redo are also picked when there is nothing to undo or redo, which has to
          // leave everything as it is.
          what = "undo";
          d.CmUndo();
          break;
        default:
          what = "redo";
          d.CmRedo();
          break;
      }
      ExpectInStep(d, (what + " at step " + std::to_string(step)).c_str());
    }
    qmtest::ClickControl(d, kLCommandOk);
  });
}

// The frame at 1 s of the clip (or sequence) as the previews play it, uncached, BGRA; the
// clip itself, not the project's clip of its handle.
std::string FrameAtOneSecond(const QMClip& clip, const QMProject& project, QMEngineSourceServices& services) {
  QMPlaybackSourceClipFlags flags;
  // The cache is neither read nor filled, so the frame comes from the chain as it is now and not
  // from an earlier picture.
  flags.useCache = flags.generateCache = false;
  flags.cloneClip = true;
  const QMPlaybackSourceClip playing(clip, project, services, &flags);
  LVideoSource source = playing.OpenSource(LVideoFormat(LImageFormat(LPF_B8G8R8A8, 320, 240), 25.0));
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  // Any failure gives an empty string, which ChangedShare turns into -1.
  if (source.Error() || !source.Seek(1000) || !source.ReadFrame(process, frame, kLWaitForever)) return {};
  std::string bytes;
  // Copied row by row, so padding at the end of a row stays out. The result has 320 * 240 * 4 =
  // 307200 bytes.
  for (int y = 0; y < frame.image.GetHeight(); ++y)
    bytes.append(reinterpret_cast<const char*>(frame.image.GetPictureRow(y)), size_t(frame.image.GetWidth()) * 4);
  return bytes;
}

// Of the pixels of columns [x0, x1), the share whose colour differs from the plain frame's.
double ChangedShare(const std::string& frame, const std::string& plain, int x0, int x1) {
  // -1 marks a frame that is missing or of the wrong size. It is neither above 0.3 nor equal to 0,
  // so a failed render can't pass as either result.
  if (frame.size() != plain.size() || frame.size() != 320u * 240 * 4) return -1;
  int changed = 0, all = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = x0; x < x1; ++x, ++all) {
      // Four bytes a pixel and 320 pixels a row: the pixel x = 10, y = 1 starts at byte (320 + 10)
      // * 4 = 1320.
      const size_t at = (size_t(y) * 320 + size_t(x)) * 4;
      // Only the three colour bytes are compared; a difference in alpha alone doesn't count.
      changed += frame.compare(at, 3, plain, at, 3) != 0;
    }
  // The range must not be empty, as all would then be 0.
  return double(changed) / all;
}

// Hue on the placed clip, then "Add Mask": the mask lands above Hue, later in the chain, and
// its polygon (the right corners dragged to the middle) restricts nothing. "Move Effect Down"
// puts it under Hue: the preview, still on the mask, plays the chain up to the mask at once
// (no hue at all), and once Hue is selected it changes the left half only.
TEST_F(EffectsDialogChainTest, AMaskRestrictsTheEffectsAboveItInThePreviewAndAfterApply) {
  // The clip placed on the track, not the one it was made from: the sequence rendered at the end
  // plays this one.
  QMClip& placed = *project_.GetClip(trackClip_);
  placed.GetEffectChain().effects.Clear();
  placed.GetEffectChain().AddEffectItem(LEffectCreate(kHue));
  const std::string plain = [&] {
    // The reference frame comes from a clone with its effects removed, so Hue stays on the placed
    // clip for the dialog.
    std::unique_ptr<QMClip> bare(placed.Clone());
    bare->GetEffectChain().effects.Clear();
    return FrameAtOneSecond(*bare, project_, services_);
  }();
  ASSERT_EQ(plain.size(), 320u * 240 * 4);
  QMEffectsDialog dialog(trackClip_, project_, services_, nullptr, &levels_, true);
  std::string above, moved, atHue;
  std::vector<int> types;
  const bool applied = Run(dialog, [&](QMEffectsDialog& d) {
    // The clip is looked up and rendered anew at each call, as the preview project changes with
    // each step of the test.
    const auto shown = [&] {
      return FrameAtOneSecond(*d.GetPreviewProject().GetClip(trackClip_), d.GetPreviewProject(), services_);
    };
    d.Command(QMEffectsDialog::kCmAddMask, 0);
    auto* panel = dynamic_cast<QMEffectItemWindowMask*>(d.GetActivePanel());
    ASSERT_NE(panel, nullptr);
    QMEffectItemWidgetMask& widget = panel->GetMaskWidget();
    painttest::BufferCanvas canvas(400, 200);
    LRectangle picture(0, 0, 400, 200);
    // Painted once into a 400 x 200 picture; the mouse positions below are given in that
    // rectangle.
    widget.EvPaint(canvas.ctx(), picture);
    // The two right corners, at y = 0 and y = 200, are pressed at x = 400 and let go at 200, the
    // middle. The polygon left covers the left half.
    for (int y : {0, 200}) {
      widget.EvLButtonDown(400, y);
      widget.EvMouseMove(200, y);
      widget.EvLButtonUp(200, y);
    }
    above = shown();
    d.Command(QMEffectsDialog::kCmMoveDown, 0);
    types = Types(d);
    // The move keeps the panel object and keeps it active, so the frame taken next is the one
    // shown with the mask selected.
    EXPECT_EQ(d.GetActivePanel(), panel);
    moved = shown();
    // Hue is the top panel after the move, so index 0 selects it and the preview then plays the
    // chain as far as Hue.
    d.EvInterWinMessage(100, d.GetPanelAtIndex(0)->GetTitleBarId(), 0);
    atHue = shown();
    qmtest::ClickControl(d, kLCommandOk);
  });
  ASSERT_TRUE(applied);
  EXPECT_EQ(types, (std::vector<int>{kHue, 48}));
  // The polygon's edge falls at column 160 of 320, so the columns from 150 to 169 are left out:
  // blending along the edge can't disturb either half.
  for (auto [x0, x1] : {std::pair{0, 150}, std::pair{170, 320}}) {
    SCOPED_TRACE(x0);
    EXPECT_GT(ChangedShare(above, plain, x0, x1), 0.3) << "a mask above Hue: the whole frame";
    // Exactly 0: Hue comes after the mask in the chain, so with the mask selected it isn't played,
    // and the mask alone changes no pixel.
    EXPECT_EQ(ChangedShare(moved, plain, x0, x1), 0) << "the mask moved under Hue and still active";
  }
  EXPECT_GT(ChangedShare(atHue, plain, 0, 150), 0.3) << "Hue selected: inside the polygon";
  EXPECT_EQ(ChangedShare(atHue, plain, 170, 320), 0) << "Hue selected: outside it";

  // As the editing commands take the result; then saved and read back.
  LEffectChain result;
  // Read after the dialog has closed with OK, as a command that applies the result would do.
  dialog.GetCurrentEffectChain(result);
  placed.GetEffectChain().CopyFrom(result);
  LStringLongTemplate<char> text;
  project_.SaveToString(text, false, false);
  const std::string file = dir_.file("masked.qmj");
  QMProjectFileWrite write(file.c_str(), text);
  qmtest::RecordingProcess writing;
  ASSERT_EQ(Process(writing, write), kLProcessCompleted) << writing.error;
  QMProject read;
  QMProjectFileOpen open(read, importer_, file.c_str());
  qmtest::RecordingProcess reading;
  Process(reading, open);
  ASSERT_EQ(open.outcome, QMProjectOpenOutcome::kOpened) << reading.error;
  ASSERT_NE(read.GetClip(trackClip_), nullptr);
  // The chain is compared as text after the trip through the project file, so the mask and its
  // polygon must survive both writing and reading.
  EXPECT_EQ(ChainText(read.GetClip(trackClip_)->GetEffectChain()), ChainText(result));
  static_cast<QMClipVideo*>(read.GetClip(videoHandle_))->frameWidth = 320;
  static_cast<QMClipVideo*>(read.GetClip(videoHandle_))->frameHeight = 240;
  // Rendered from the project read back and through the sequence, not the clip, so the mask is
  // tested where the finished video would use it.
  const std::string sequence = FrameAtOneSecond(*read.GetSequence(), read, services_);
  EXPECT_GT(ChangedShare(sequence, plain, 0, 150), 0.3) << "the sequence: inside the polygon";
  EXPECT_EQ(ChangedShare(sequence, plain, 170, 320), 0) << "the sequence: outside it";
}

TEST_F(EffectsDialogChainTest, ASliderDragIsOneUndoStep) {
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  double dragged = 0, undone = 0, redone = 0;
  int steps = -1;
  Run(dialog, [&](QMEffectsDialog& d) {
    d.EvInterWinMessage(100, d.GetPanelAtIndex(2)->GetTitleBarId(), 0);  // Sepia, at 100
    auto& panel = *static_cast<QMEffectItemWindowWithSlider*>(d.GetPanelAtIndex(2));
    // The undo index before the drag; the difference afterwards is the number of steps the whole
    // drag made.
    const uint32_t before = d.GetEditProject().GetCurrentIndex();
    // The slider counts in hundredths of the value: position 4000, the last one, is the value 40
    // expected below.
    for (int position : {9000, 7000, 4000}) {
      panel.TBSetPosition(QMEffectItemWindowWithSlider::kTrackBar, position);
      panel.Command(QMEffectItemWindowWithSlider::kCmTrackBar, 0);
    }
    // The moves above change only the value shown; this commit is what turns them into one undo
    // step.
    panel.Command(QMEffectItemWindowBase::kCmCommit, 0);  // the slider let go
    steps = int(d.GetEditProject().GetCurrentIndex() - before);
    dragged = Value(d.GetPanelAtIndex(2)->GetEffectItem());
    d.Command(QMEffectsDialog::kCmUndo, 0);
    // Read from the chain instead of the panel, as Undo rebuilds the panels and a pointer to the
    // old one would be stale. Sepia is the first effect.
    undone = Value(*d.GetWorkingClip()->GetEffectChain().effects.GetFirst());
    d.Command(QMEffectsDialog::kCmRedo, 0);
    redone = Value(*d.GetWorkingClip()->GetEffectChain().effects.GetFirst());
    ExpectInStep(d, "redo");
    // Nothing more to redo: nothing happens.
    d.Command(QMEffectsDialog::kCmRedo, 0);
    ExpectInStep(d, "redo without a step");
    qmtest::ClickControl(d, kLCommandOk);
  });
  EXPECT_EQ(steps, 1);
  EXPECT_NEAR(dragged, 40, 0.5);
  // An undone value must be exactly the old one, since it comes from a stored copy; the dragged
  // value above is given some room.
  EXPECT_DOUBLE_EQ(undone, 100);
  EXPECT_DOUBLE_EQ(redone, dragged);
}

// A key typed into the number box is an undo step of its own: the Undo of a later drag
// leaves it, and a second Undo takes it back. Typing more into the same box adds to that
// step, as the arrows of the box do.
TEST_F(EffectsDialogChainTest, ATypedKeyIsItsOwnUndoStep) {
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  using Slider = QMEffectItemWindowWithSlider;
  std::vector<size_t> keys;
  int typedSteps = -1;
  double typedValue = 0;
  Run(dialog, [&](QMEffectsDialog& d) {
    d.EvInterWinMessage(100, d.GetPanelAtIndex(2)->GetTitleBarId(), 0);  // Sepia
    auto* panel = static_cast<Slider*>(d.GetPanelAtIndex(2));
    // Looks the effect up at each call, because each Undo puts a new chain in place and a kept
    // pointer would dangle.
    auto sepia = [&] {
      return static_cast<const LEffectItemT<double>*>(d.GetWorkingClip()->GetEffectChain().effects.GetFirst());
    };
    auto at = [&](int position) {
      // Setting the position doesn't notify the dialog, so the change is reported by hand on the
      // next line.
      d.GetRuler().SetPositionNoNotify(position, false);
      d.tlnPositionChanged(QMEffectsDialog::kRuler);
    };
    qmtest::ClickControl(*panel, Slider::kAddKey);  // a key at 0
    // Away from the key at 0, so that typing makes a second key instead of changing the first.
    at(2000);
    const uint32_t before = d.GetEditProject().GetCurrentIndex();
    qmtest::TypeInto(*panel, Slider::kEdit, "4");
    // The same box as before, so this joins the step opened by the "4" and doesn't open another.
    qmtest::TypeInto(*panel, Slider::kEdit, "40");
    typedSteps = int(d.GetEditProject().GetCurrentIndex() - before);
    ExpectInStep(d, "typed");
    at(3000);
    panel = static_cast<Slider*>(d.GetPanelAtIndex(2));
    // A third key, at 3 s, made by the slider and committed below as a step of its own.
    panel->TBSetPosition(Slider::kTrackBar, 7000);
    panel->Command(Slider::kCmTrackBar, 0);
    panel->Command(QMEffectItemWindowBase::kCmCommit, 0);
    keys.push_back(sepia()->GetKeys().GetCount());
    d.Command(QMEffectsDialog::kCmUndo, 0);
    keys.push_back(sepia()->GetKeys().GetCount());
    // Positions inside an effect are shares of the clip's length: 2000 ms of the 4 s clip is 0.5,
    // where the typed key sits.
    typedValue = sepia()->GetValue(0.5);
    d.Command(QMEffectsDialog::kCmUndo, 0);
    keys.push_back(sepia()->GetKeys().GetCount());
    ExpectInStep(d, "undone");
    qmtest::ClickControl(d, kLCommandOk);
  });
  EXPECT_EQ(typedSteps, 1) << "the typed key and what was typed after it in the same box: one step";
  // After the drag there are keys at 0, 2 s and 3 s. The first Undo takes away the one at 3 s, the
  // second the typed one at 2 s, and the key at 0 stays.
  EXPECT_EQ(keys, (std::vector<size_t>{3, 2, 1})) << "drag, its undo, the typed key's undo";
  EXPECT_NEAR(typedValue, 40, 0.01);
}

TEST_F(EffectsDialogChainTest, TheStripsDeleteButtonIsAnUndoStep) {
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  std::vector<size_t> keys;
  Run(dialog, [&](QMEffectsDialog& d) {
    d.Command(QMEffectsDialog::kCmKeyframes, 0);
    QMAnimationControl& strip = d.GetStrip();
    auto count = [&] {
      // Black and White, the top panel, has on/off values, hence the cast to bool. Looked up at
      // each call, as Undo rebuilds the panels.
      return static_cast<const LEffectItemT<bool>&>(d.GetPanelAtIndex(0)->GetEffectItem()).GetKeys().GetCount();
    };
    const int x = d.GetRuler().GetPixelFromPosition(2000);
    // Ten pixels below the title bar lies the lane of the open top panel; pressing there adds a
    // key at 2 s.
    strip.EvLButtonDown(x, LEmbeddedWindowTitled::kTitleHeight + 10);
    strip.EvLButtonUp(x, LEmbeddedWindowTitled::kTitleHeight + 10);
    keys.push_back(count());
    // The button asks before it deletes, so the command is run with an answer waiting for its
    // alert.
    WithAlert(d, 1, [&] { strip.Command(3003, 0); });  // "Delete"
    keys.push_back(count());
    ExpectInStep(d, "deleted");
    d.Command(QMEffectsDialog::kCmUndo, 0);
    keys.push_back(count());
    qmtest::ClickControl(d, kLCommandOk);
  });
  // One key from the press, none after the delete, one again after the Undo.
  EXPECT_EQ(keys, (std::vector<size_t>{1, 0, 1})) << "the Undo after the delete button brings the keys back";
}

TEST_F(EffectsDialogChainTest, ALaneDragEndingOutsideTheStripMakesOneUndoPoint) {
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  int steps = -1;
  bool captured = false, released = true, zoomed = false;
  size_t keys = 0;
  Run(dialog, [&](QMEffectsDialog& d) {
    d.Command(QMEffectsDialog::kCmKeyframes, 0);
    QMAnimationControl& strip = d.GetStrip();
    // The top panel (Black and White) is open: its lane is under its title bar.
    const uint32_t before = d.GetEditProject().GetCurrentIndex();
    const int x = d.GetRuler().GetPixelFromPosition(2000);
    strip.EvLButtonDown(x, LEmbeddedWindowTitled::kTitleHeight + 10);
    // The capture is what lets the strip follow the drag once the pointer has left it.
    captured = strip.IsCaptured();
    strip.EvMouseMove(x + 5, -40);
    // Let go to the left of the strip and above it: the drag must still end, with one undo step
    // and the capture given up.
    strip.EvLButtonUp(-30, -40);
    // Holds whether the capture is still there after the release, so false is the good result.
    released = strip.IsCaptured();
    steps = int(d.GetEditProject().GetCurrentIndex() - before);
    keys = static_cast<const LEffectItemT<bool>&>(d.GetPanelAtIndex(0)->GetEffectItem()).GetKeys().GetCount();
    ExpectInStep(d, "lane drag");
    int start = 0, end = 0;
    d.GetRuler().GetViewRegion(start, end);
    // One notch of the wheel, sent to the dialog with the pointer over the strip.
    d.EvMouseWheelMsg(400 + x, 300, 120);
    int zoomedStart = 0, zoomedEnd = 0;
    d.GetRuler().GetViewRegion(zoomedStart, zoomedEnd);
    // Zooming in shows a shorter stretch of time, so the visible span must shrink.
    zoomed = zoomedEnd - zoomedStart < end - start;
    qmtest::ClickControl(d, kLCommandOk);
  });
  EXPECT_TRUE(captured);
  EXPECT_FALSE(released);
  EXPECT_TRUE(zoomed) << "the wheel over the strip zooms the dialog's ruler";
  EXPECT_EQ(steps, 1);
  EXPECT_GE(keys, 1u) << "the press added a key";
}

TEST_F(EffectsDialogChainTest, ASavedChainFileHoldsTheTypedValuesAndGetsItsExtension) {
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  const std::string look = dir_.file("look");
  std::vector<std::string> wrong;
  bool saved = false;
  Run(dialog, [&](QMEffectsDialog& d) {
    // Typed and not committed with Enter or a slider release: the save has to take the value in
    // the box as it is.
    qmtest::TypeInto(*d.GetPanelAtIndex(2), QMEffectItemWindowWithSlider::kEdit, "37");
    saved = d.SaveChainToPath(look.c_str());
    // A wrong extension is refused with an alert, and the file must not appear under that name
    // either.
    wrong = WithAlert(d, 1, [&] { EXPECT_FALSE(d.SaveChainToPath(dir_.file("look.txt").c_str())); });
    qmtest::ClickControl(d, kLCommandOk);
  });
  EXPECT_TRUE(saved);
  EXPECT_FALSE(LFile::TestFileExists(look.c_str())) << "never without its extension";
  EXPECT_FALSE(LFile::TestFileExists(dir_.file("look.txt").c_str()));
  EXPECT_TRUE(Has(wrong, "A Video Effect Chain can only be saved to a file with an extension of .vfc"));
  // Parsed with Python's own URL functions instead of the loader tested here, so a mistake shared
  // by writer and reader would still show.
  const std::vector<std::string> checked = qmtest::PythonLines(R"(
import sys, urllib.parse
data = open(sys.stdin.readline().strip(), 'rb').read()
lines = data.split(b'\r\n')
print(len(lines), lines[-1] == b'', data.count(b'\n') == data.count(b'\r\n'))
print(lines[0].decode(), lines[1].decode())
chain = urllib.parse.parse_qs(lines[2].decode('utf-8'), keep_blank_values=True)
print(chain['size'][0], chain['type0'][0], chain['type1'][0], chain['type2'][0])
print('value=37.000000' in chain['data0'][0])
)",
                                                                look + ".vfc\n");
  // Three lines each ended by CRLF split into four parts, the last one empty. The types stand in
  // chain order, 2, 16, 1, the reverse of the panels.
  EXPECT_EQ(checked, (std::vector<std::string>{"4 True True", "qumara 1", "3 2 16 1", "True"}));
}

TEST_F(EffectsDialogChainTest, TheSavePanelStartsInTheStoredFolderAndKeepsTheChosenOne) {
  // Stored before the save command runs, so the panel has a folder to start in that isn't the
  // default one.
  LUserSettingSetString("Settings", "EffectsFolder", dir_.path().c_str());
  ASSERT_TRUE(LFile::CreateFolderTree(dir_.file("chains").c_str()));
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  std::string openedIn, stored;
  Run(dialog, [&](QMEffectsDialog& d) {
    // Queued before the command, because the file panel blocks until it is answered; openedIn
    // receives the folder it started in.
    qmtest::ChooseInFilePanel(dir_.file("chains/look"), openedIn);
    d.Command(QMEffectsDialog::kCmSaveChain, 0);
    platform::ui::test::RunPendingEvents();
    char folder[4096] = {};
    LUserSettingGetText("Settings", "EffectsFolder", "", folder, sizeof folder);
    stored = folder;
    qmtest::ClickControl(d, kLCommandOk);
  });
  // Settings outlast the test, so the entry is removed to keep it from steering later ones.
  LUserSettingDeleteItem("Settings", "EffectsFolder");
  EXPECT_EQ(openedIn, dir_.path());
  EXPECT_TRUE(LFile::TestFileExists(dir_.file("chains/look.vfc").c_str()));
  // Only the beginning is compared, so a separator at the end of the stored folder makes no
  // difference.
  EXPECT_EQ(stored.substr(0, dir_.file("chains").size()), dir_.file("chains"));
}

TEST_F(EffectsDialogChainTest, LoadingOverAChainAsksFirstAndCancelKeepsIt) {
  const std::string path = dir_.file("saturation.vfc");
  {
    // The file is written from a chain of its own, in a block, so nothing of it is shared with the
    // dialog.
    LEffectChain chain;
    chain.AddEffectItem(LEffectCreate(kSaturation));
    ASSERT_TRUE(chain.SaveToFile(path.c_str(), 1));
  }
  LUserSettingSetString("Settings", "EffectsFolder", dir_.path().c_str());
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  std::vector<int> kept, loaded;
  std::vector<std::string> asked;
  std::string openedIn;
  Run(dialog, [&](QMEffectsDialog& d) {
    WithAlert(d, 2, [&] { d.Command(QMEffectsDialog::kCmLoadChain, 0); });  // "Cancel"
    kept = Types(d);
    asked = WithAlert(d, 1, [&] {
      // Two answers are waiting, in the order the windows come up: first the one for the question,
      // queued by WithAlert, then this one for the file panel.
      qmtest::Later([&] { qmtest::ChooseInFilePanel(path, openedIn); });
      d.Command(QMEffectsDialog::kCmLoadChain, 0);
    });
    loaded = Types(d);
    ExpectInStep(d, "load");
    // One Undo is enough, as a load makes a single step however many effects it replaces.
    d.CmUndo();
    kept = Types(d);
    qmtest::ClickControl(d, kLCommandOk);
  });
  LUserSettingDeleteItem("Settings", "EffectsFolder");
  EXPECT_TRUE(Has(asked, "If you load an effect chain the existing one will be lost unless saved first."));
  EXPECT_EQ(openedIn, dir_.path());
  EXPECT_EQ(loaded, (std::vector<int>{kSaturation}));
  EXPECT_EQ(kept, (std::vector<int>{1, 16, 2})) << "Undo brings the chain before the load back";
}

TEST_F(EffectsDialogChainTest, AFailedSaveKeepsWhatWasThere) {
  const auto read = [](const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // A folder in the file's place, a missing folder and (for a user it binds) a read-only folder.
  const std::string taken = dir_.file("taken.vfc"), locked = dir_.file("locked");
  // A folder under the file's name can't be opened for writing, so the save must fail and leave
  // its content alone.
  ASSERT_TRUE(LFile::CreateFolderTree(taken.c_str()));
  ASSERT_TRUE(LFile::CreateFolderTree(locked.c_str()));
  { std::ofstream(taken + "/inside") << "kept"; }
  { std::ofstream(locked + "/old.vfc") << "old"; }
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  std::vector<std::string> paths = {taken, dir_.file("gone/look.vfc")};
  // Permission bits don't bind the superuser, who could write there after all; the case is added
  // only where the folder really refuses this user.
  if (::access(locked.c_str(), W_OK) != 0) paths.push_back(locked + "/old.vfc");
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  std::vector<std::vector<std::string>> seen;
  Run(dialog, [&](QMEffectsDialog& d) {
    for (const std::string& path : paths)
      seen.push_back(WithAlert(d, 1, [&] { EXPECT_FALSE(d.SaveChainToPath(path.c_str())) << path; }));
    qmtest::ClickControl(d, kLCommandOk);
  });
  ::chmod(locked.c_str(), 0755);
  // The alert is checked for each path, so a save that fails without telling the user is caught as
  // well.
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(Has(seen[i], "Failed to save effect chain to file.")) << paths[i];
  EXPECT_EQ(read(taken + "/inside"), "kept");
  // The old file must keep its content: a save that emptied it before failing would lose the
  // user's chain.
  EXPECT_EQ(read(locked + "/old.vfc"), "old");
}

TEST_F(EffectsDialogChainTest, RefusedChainFilesChangeNothing) {
  const std::string good = dir_.file("good.vfc");
  {
    LEffectChain chain;
    chain.AddEffectItem(LEffectCreate(kSaturation));
    ASSERT_TRUE(chain.SaveToFile(good.c_str(), 1));
  }
  std::ifstream in(good, std::ios::binary);
  // A good file, read as raw bytes, is the base of the variants below, so each differs from it
  // only in what it is meant to test.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto write = [&](const std::string& name, const std::string& content) {
    std::ofstream(dir_.file(name), std::ios::binary) << content;
    return dir_.file(name);
  };
  std::string newer = text;
  // Swaps the version line from 1 to 2 with its line ends included, so no other 1 in the file can
  // match; all the rest stays readable.
  newer.replace(newer.find("\r\n1\r\n"), 5, "\r\n2\r\n");
  struct Case {
    std::string path, message;
  };
  const std::string kDamaged = "This effect chain file is damaged or incomplete and was not loaded.";
  // Each case names the alert it must give. The cut after the version digit leaves no chain at
  // all, the E9 byte fails the UTF-8 check, and the long path exceeds PATH_MAX and is never
  // opened. The .afc file needn't exist, because the extension is looked at first.
  const std::vector<Case> cases = {
      {write("newer.vfc", newer),
       "This effect chain file was created with a newer version of Qumara and so can't be loaded in this version."},
      {write("cut.vfc", text.substr(0, text.find("\r\n1\r\n") + 3)), "Failed to open file."},
      {write("latin1.vfc", "qumara\r\n1\r\nsize=1&type0=24&preset0=\xE9&data0=&fadepoints=0&voll=0&volr=0&mute=0\r\n"),
       "Failed to open file."},
      {write("damaged.vfc", "qumara\r\n1\r\nsize=7&type0=24&data0=%ZZ\r\n"), kDamaged},
      // Cut inside its chain: once loaded as the first effect at its defaults.
      {write("cut-chain.vfc", text.substr(0, text.find("&data0=") + 3)), kDamaged},
      {"/" + std::string(PATH_MAX, 'a') + ".vfc", "Failed to open file."},
      {dir_.file("missing.vfc"), "Failed to open file."},
      {dir_.file("other.afc"), "This file isn't a Video Effect Chain file. It should have a file extension of .vfc"},
  };
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  Run(dialog, [&](QMEffectsDialog& d) {
    const std::string before = ChainText(d.GetWorkingClip()->GetEffectChain());
    // Counts undo and redo steps together, so a refused load that dropped the redo steps would
    // show too.
    const uint32_t steps = d.GetEditProject().GetUndoRedoCount();
    for (const Case& c : cases) {
      const std::vector<std::string> seen = WithAlert(d, 1, [&] { EXPECT_FALSE(d.LoadChainFromPath(c.path.c_str())); });
      EXPECT_TRUE(Has(seen, c.message)) << c.path.substr(0, 80);
      EXPECT_EQ(ChainText(d.GetWorkingClip()->GetEffectChain()), before) << c.path.substr(0, 80);
      EXPECT_EQ(d.GetPanelCount(), 3);
      EXPECT_EQ(d.GetEditProject().GetUndoRedoCount(), steps) << "no undo step for a refused file";
    }
    qmtest::ClickControl(d, kLCommandOk);
  });
}

TEST_F(EffectsDialogChainTest, LoadingKeepsTheClipsSpeedVolumesAndMute) {
  const std::string path = dir_.file("saturation.vfc");
  {
    LEffectChain chain;
    chain.AddEffectItem(LEffectCreate(kSaturation));
    // The file gets a speed and volumes unlike the clip's, so taking them over by mistake can't go
    // unnoticed.
    chain.speed = 3;
    chain.SetVolume(LdB<float>(-20.0f), LdB<float>(-20.0f));
    ASSERT_TRUE(chain.SaveToFile(path.c_str(), 1));
  }
  LEffectChain& own = project_.GetClip(videoHandle_)->GetEffectChain();
  own.speed = 0.5;
  // Left and right differ, so swapping them would show as well.
  own.SetVolume(LdB<float>(-6.0f), LdB<float>(-3.0f));
  own.SetMute(true);
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  std::vector<int> types;
  bool loaded = false;
  Run(dialog, [&](QMEffectsDialog& d) {
    loaded = d.LoadChainFromPath(path.c_str());
    types = Types(d);
    ExpectInStep(d, "load");
    qmtest::ClickControl(d, kLCommandOk);
  });
  EXPECT_TRUE(loaded);
  EXPECT_EQ(types, (std::vector<int>{kSaturation}));
  LEffectChain out;
  // Read from the closed dialog: the clip's own values must come through the load and also through
  // OK.
  dialog.GetCurrentEffectChain(out);
  EXPECT_DOUBLE_EQ(out.speed, 0.5);
  EXPECT_FLOAT_EQ(out.GetVolumeLeft().GetDB(), -6.0f);
  EXPECT_FLOAT_EQ(out.GetVolumeRight().GetDB(), -3.0f);
  EXPECT_TRUE(out.IsMute());
}

TEST_F(EffectsDialogChainTest, AnAudioChainFileLoadsOnlyInAnAudioDialog) {
  const std::string path = dir_.file("echo.afc");
  {
    LEffectChain chain;
    chain.AddEffectItem(LEffectCreate(1005));
    ASSERT_TRUE(chain.SaveToFile(path.c_str(), 1));
  }
  // The last argument makes this a sound dialog, which turns the expected extension into .afc.
  QMEffectsDialog sound(videoHandle_, project_, services_, nullptr, &levels_, false);
  bool loaded = false;
  std::vector<std::string> refused;
  Run(sound, [&](QMEffectsDialog& d) {
    // The file doesn't exist, yet the alert is about its extension: that is tested before anything
    // is opened.
    refused = WithAlert(d, 1, [&] { EXPECT_FALSE(d.LoadChainFromPath(dir_.file("x.vfc").c_str())); });
    loaded = d.LoadChainFromPath(path.c_str());
    qmtest::ClickControl(d, kLCommandOk);
  });
  EXPECT_TRUE(Has(refused, "This file isn't an Audio Effect Chain file. It should have a file extension of .afc"));
  EXPECT_TRUE(loaded);
  LEffectChain out;
  sound.GetCurrentEffectChain(out);
  ASSERT_EQ(out.effects.GetCount(), 1u);
  EXPECT_EQ(out.effects.GetFirst()->GetType(), 1005);
}

// Each of the eight sound effects gets its own panel.
TEST_F(EffectsDialogChainTest, EverySoundEffectGetsItsPanel) {
  const std::string path = dir_.file("eight.afc");
  {
    LEffectChain chain;
    for (int type = 1001; type <= 1008; ++type) chain.AddEffectItem(LEffectCreate(type));
    ASSERT_TRUE(chain.SaveToFile(path.c_str(), 1));
  }
  QMEffectsDialog sound(videoHandle_, project_, services_, nullptr, &levels_, false);
  std::vector<int> panels;
  Run(sound, [&](QMEffectsDialog& d) {
    EXPECT_TRUE(d.LoadChainFromPath(path.c_str()));
    for (int i = 0; i < d.GetPanelCount(); ++i) {
      QMEffectItemWindowBase* panel = d.GetPanelAtIndex(i);
      // Two panel classes serve all eight types. A panel of any other class is recorded as -1,
      // which the comparison at the end rejects.
      const bool amplify = dynamic_cast<QMSoundEffectItemWindowAmplify*>(panel) != nullptr;
      const bool constant = dynamic_cast<QMSoundEffectConstantPanel*>(panel) != nullptr;
      panels.push_back(amplify || constant ? panel->GetEffectItem().GetType() : -1);
    }
    qmtest::ClickControl(d, kLCommandOk);
  });
  // Sorted because the panels run from the end of the chain, so they would come out from 1008 down
  // to 1001.
  std::sort(panels.begin(), panels.end());
  EXPECT_EQ(panels, (std::vector<int>{1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008}));
}

TEST_F(EffectsDialogChainTest, FadesLandInAllThreeCopies) {
  using Points = std::vector<std::pair<int64_t, double>>;
  // Turns the fade list into pairs of time in ms and level, so that lists of different clips can
  // be compared with ==.
  const auto points = [](const QMClip& clip) {
    Points out;
    for (const LSoundClipFadePoint& p : clip.GetFadeList()) out.emplace_back(p.position.GetTime(), p.level);
    return out;
  };
  QMClip& clip = *project_.GetClip(videoHandle_);
  for (auto [at, level] : Points{{300, -0.5}, {600, -0.25}, {2500, 0.5}})
    clip.GetFadeList().AddOrdered(new LSoundClipFadePoint(LSoundTime(at), level, 1));
  FadeDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  Points in, out, deleted, none;
  std::vector<Points> copies;
  int stepsOfMissedDelete = -1, stepsOfCancel = -1;
  Run(dialog, [&](QMEffectsDialog& d) {
    // Run hands back the dialog it was given, here a FadeDialog, so the cast holds.
    auto& fd = static_cast<FadeDialog&>(d);
    // The order is edit project, preview project, working clip; the indices used below rely on it.
    const auto all = [&] {
      return std::vector<Points>{points(*d.GetEditProject().GetClip(videoHandle_)),
                                 points(*d.GetPreviewProject().GetClip(videoHandle_)), points(*d.GetWorkingClip())};
    };
    d.EvInterWinMessage(4031, videoHandle_, 0);
    copies = all();
    in = copies[0];
    EXPECT_EQ(copies[1], in);
    EXPECT_EQ(copies[2], in);
    // Takes the fade in back, so the fade out starts from the three points set at the top.
    d.CmUndo();
    d.EvInterWinMessage(4032, videoHandle_, 0);
    out = points(*d.GetWorkingClip());
    EXPECT_EQ(all()[0], out);
    EXPECT_EQ(all()[1], out);
    uint32_t before = d.GetEditProject().GetCurrentIndex();
    // No point lies at 1234 ms, so nothing can be deleted.
    d.EvInterWinMessage(4033, videoHandle_, 1234);  // no point there
    stepsOfMissedDelete = int(d.GetEditProject().GetCurrentIndex() - before);
    // The first point, at 300 ms, is named by its exact time; the five points after the fade out
    // become four.
    d.EvInterWinMessage(4033, videoHandle_, out.front().first);
    deleted = all()[1];
    // From here on the length question is answered with Cancel, which must come before any undo
    // step is taken.
    fd.answer = 0;
    before = d.GetEditProject().GetCurrentIndex();
    d.EvInterWinMessage(4031, videoHandle_, 0);
    stepsOfCancel = int(d.GetEditProject().GetCurrentIndex() - before);
    d.EvInterWinMessage(4029, videoHandle_, 0);
    none = all()[2];
    EXPECT_TRUE(all()[0].empty() && all()[1].empty());
    qmtest::ClickControl(d, kLCommandOk);
  });
  // Fade in of 1 s: the points up to 1 s go; silence at the in point, then the curve's level at 1 s.
  const double at1000 = -0.25 + (0.5 + 0.25) * (1000 - 600) / (2500 - 600.0);
  // The points at 300 and 600 fall inside the first second and go; those at 0 and 1000 are new and
  // the one at 2500 stays.
  ASSERT_EQ(in.size(), 3u);
  EXPECT_EQ(in[0], (std::pair<int64_t, double>{0, -1.0}));
  EXPECT_EQ(in[1].first, 1000);
  // On the line from -0.25 at 600 ms to 0.5 at 2500 ms, 400 of 1900 ms have passed: -0.25 + 0.75 *
  // 400 / 1900 is about -0.092.
  EXPECT_NEAR(in[1].second, at1000, 1e-9);
  EXPECT_EQ(in[2], (std::pair<int64_t, double>{2500, 0.5}));
  // Fade out of 1 s on the 4 s clip: the points from 3 s go; the level at 3 s, then silence at the end.
  ASSERT_EQ(out.size(), 5u);
  // The last old point, at 2500 ms, already has the level 0.5 and none follows it, so the level at
  // 3 s is 0.5 as well.
  EXPECT_EQ(out[3], (std::pair<int64_t, double>{3000, 0.5}));
  EXPECT_EQ(out[4], (std::pair<int64_t, double>{4000, -1.0}));
  EXPECT_EQ(stepsOfMissedDelete, 1) << "the step is taken before the point is looked for";
  EXPECT_EQ(deleted.size(), 4u);
  EXPECT_EQ(stepsOfCancel, 0);
  EXPECT_TRUE(none.empty());
  // One question for the fade in, one for the fade out and one that was cancelled; the deletions
  // ask nothing.
  EXPECT_EQ(dialog.asked, 3);
}

}  // namespace

namespace {

// Gives each panel class a plain function with the same signature, so the test can keep them in a
// table beside the effect types. A null panel gives false.
template <class Panel>
bool Is(QMEffectItemWindowBase* panel) {
  return dynamic_cast<Panel*>(panel) != nullptr;
}

// The graph's picture as bytes, empty while it has no valid image, so the first histogram to
// arrive counts as a change.
std::string HistogramBytes(QMEffectItemWindowCurves& curves) {
  const LImageBuffer& image = curves.GetGraph().GetHistogramImage();
  std::string bytes;
  for (int y = 0; image.IsValid() && y < image.GetHeight(); ++y)
    bytes.append(reinterpret_cast<const char*>(image.GetPictureRow(y)), size_t(image.GetWidth()) * 4);
  return bytes;
}

// Each type opens its own panel; the curves panel's thread counts the frame before the
// curves, its message 16 comes back to it, and a result posted after the effect is deleted
// is dropped.
TEST_F(EffectsDialogChainTest, TheColourAndStylisePanelsOpenAndTheCurvesHistogramComesBack) {
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  std::vector<bool> kinds;
  bool shown = false, stopped = false;
  int panelsAfter = -1;
  Run(dialog, [&](QMEffectsDialog& d) {
    // Curves stands last, so its panel is the active one when the loop ends and is the one the
    // rest of the test works on.
    const std::pair<int, bool (*)(QMEffectItemWindowBase*)> cases[] = {
        {37, &Is<QMEffectItemWindowTwoTone>}, {39, &Is<QMEffectItemWindowVignette>},
        {40, &Is<QMEffectItemWindowTiles>},   {41, &Is<QMEffectItemWindowCartoon>},
        {47, &Is<QMEffectItemWindowFisheye>}, {42, &Is<QMEffectItemWindowCurves>}};
    for (auto [type, is] : cases) {
      d.Command(CommandFor(type), 0);
      ExpectInStep(d, "add");
      kinds.push_back(d.GetActivePanel() != nullptr && is(d.GetActivePanel()));
    }
    auto* curves = dynamic_cast<QMEffectItemWindowCurves*>(d.GetActivePanel());
    // Without the panel or its thread the dialog is closed at once; shown stays false, so the test
    // still fails.
    if (curves == nullptr || curves->GetThread() == nullptr) return qmtest::ClickControl(d, kLCommandOk);
    const std::string before = HistogramBytes(*curves);
    curves->UiPositionChange();
    // The count is made on another thread and comes back as a message, so the main loop has to run
    // while waiting. The wait ends as soon as the picture changes, or after 20 s.
    shown = platform::ui::test::RunMainLoopUntil([&] { return HistogramBytes(*curves) != before; }, 20000);
    // Asked again and deleted at once: the thread stops with the panel.
    curves->EvTimer(QMEffectItemWindowCurves::kTimerHistogram);
    QMRGBHistogramThread* thread = curves->GetThread();
    // Deleted right after a new request, so the thread may still be counting for a panel that is
    // going away.
    d.CmDeleteEffect(curves->GetTitleBarId());
    stopped = thread != nullptr;
    panelsAfter = d.GetPanelCount();
    // The condition never holds, so the loop runs its full 200 ms: time for a late result to
    // arrive and find no panel.
    platform::ui::test::RunMainLoopUntil([] { return false; }, 200);
    qmtest::ClickControl(d, kLCommandOk);
  });
  EXPECT_EQ(kinds, std::vector<bool>(6, true));
  EXPECT_TRUE(shown) << "the frame's histogram reaches the graph";
  EXPECT_TRUE(stopped);
  // The three panels of the test project plus six added ones, less the deleted curves panel.
  EXPECT_EQ(panelsAfter, 3 + 5);
}

}  // namespace
