// The effects and transitions browser over a recording notifyee: the lists from the
// catalogues with the pictures the program ships (and one taken away), the sizes and rows,
// what clicks, buttons and keys tell, the duration check, the preview keys, and the cross
// fade's preview frame against ffmpeg's blend of the same pictures.
#include "ui/effects_popup_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_item_composite.h"
#include "llib/effects/effect_render_test_support.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/graphics/image.h"
#include "llib/gui/image_selection_list.h"
#include "llib/gui/mac_bubble_tip.h"
#include "llib/media/media_test_support.h"
#include "llib/media/video_scale_bi.h"
#include "llib/unix/process_interface_void.h"
#include "llib/unix/resources_folder.h"
#include "ui/image_resource_cache.h"
// After the library's headers: Qt's "slots" would otherwise stand for nothing in them.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include "llib/gui/mouse_test_support.h"
#include "llib/gui/test_control_window.h"
#include "testsupport/test_support.h"
#include "platform/ui/native_widgets.h"

namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;
using W = QMEffectsPopupWindow;

// A modifier is OR-ed into the key's number, so kReturn | kShift makes an LKey different from
// plain kReturn.
constexpr uint32_t kReturn = 0x24000000, kEscape = 0x35000000, kShift = 0x020000;
// The command the parent window receives when a pop-up closes; PopupOpen is given it, and the
// tests look for it in parent.commands.
constexpr int kCloseCommand = 7001;

// Stands in for the owner and writes each notification down as text, so a test compares whole
// sequences of calls at once. A surplus call makes the comparison fail just as a lost one does.
class Recorder : public QMEffectsPopupWindowNotifyee {
public:
  // The selected transition is read from the pop-up during the call, so the text shows what an
  // owner asking at that moment would get.
  void EvEffectsPopupWindowApplyTransition(QMEffectsPopupWindow& popup) override {
    Say("ApplyTransition(" + std::to_string(popup.GetSelectedTransition()) + ")");
  }
  void EvEffectsPopupWindowTransitionProperties(QMEffectsPopupWindow&) override { Say("TransitionProperties"); }
  void EvEffectsPopupWindowApplyEffect(int type) override { Say("ApplyEffect(" + std::to_string(type) + ")"); }
  void EvEffectsPopupWindowCurrentVideoEffects(uint32_t clip) override { Say("CurrentVideoEffects", clip); }
  void EvEffectsPopupWindowCurrentSoundEffects(uint32_t clip) override { Say("CurrentSoundEffects", clip); }
  void EvEffectsPopupWindowSpeedChange(uint32_t clip) override { Say("SpeedChange", clip); }
  void EvEffectsPopupWindowFadeIn(uint32_t clip) override { Say("FadeIn", clip); }
  void EvEffectsPopupWindowFadeOut(uint32_t clip) override { Say("FadeOut", clip); }
  void EvEffectsPopupWindowNoFade(uint32_t clip) override { Say("NoFade", clip); }
  void EvEffectsPopupWindowVolume(uint32_t clip) override { Say("Volume", clip); }

  std::vector<std::string> calls;
  // Whether the pop-up was still open at each call.
  std::vector<bool> openAtCall;
  // Not owned: the fixture holds the pop-up, and Open points this at the new one. While it is
  // null, the calls are recorded as made with the pop-up closed.
  QMEffectsPopupWindow* popup = nullptr;

private:
  void Say(const std::string& what) {
    // Both vectors grow together, so openAtCall[i] belongs to calls[i].
    calls.push_back(what);
    openAtCall.push_back(popup != nullptr && popup->IsPopupOpen());
  }
  void Say(const char* name, uint32_t clip) { Say(std::string(name) + "(" + std::to_string(clip) + ")"); }
};

// Holds a parent window, the recording owner and one pop-up at a time. Open replaces the pop-up,
// so a test can go through several kinds, one after another.
class EffectsPopupWindowTest : public testing::Test {
protected:
  EffectsPopupWindowTest() {
    // The application has to exist before a window is opened.
    ui::test::EnsureGuiApplication();
    EXPECT_TRUE(parent.Open(1200, 900));
  }
  ~EffectsPopupWindowTest() override {
    // The pop-up goes before the window it was opened over. Running the pending events afterwards
    // delivers what both posted here, not in the middle of the next test.
    popup.reset();
    parent.DestroyCommon();
    ui::test::RunPendingEvents();
  }

  // The reference is good until the next Open, which destroys the pop-up behind it. A maximum of 0
  // leaves the duration controls out, and clip 0 disables the transition's properties button.
  W& Open(int type, uint32_t clip = 5, int maximum = 0, int duration = 0) {
    popup = std::make_unique<W>(&recorder, type, clip);
    recorder.popup = popup.get();
    // Cleared after the assignment above has destroyed the previous pop-up, so nothing that one
    // said counts for the new one.
    recorder.calls.clear();
    recorder.openAtCall.clear();
    // Maximum and duration are set before PopupOpen, so that the controls and the size it produces
    // already reflect them.
    popup->SetMaximumTransitionDuration(maximum);
    popup->SetTransitionDuration(duration);
    // What the last one posted arrives first.
    ui::test::RunPendingEvents();
    EXPECT_TRUE(popup->PopupOpen(parent, kCloseCommand, 10, 10, false));
    // Active, as the pop-up the user opened is.
    popup->GetWindowRef()->Select();
    ui::test::RunPendingEvents();
    // Commands that arrived during the opening are dropped; what a test finds later comes from its
    // own actions.
    parent.commands.clear();
    return *popup;
  }
  // Captions and types of a list in the order shown.
  static std::vector<std::pair<std::string, int>> Items(W& w, int list) {
    std::vector<std::pair<std::string, int>> items;
    // A pop-up without this list gives null, and the result is then empty rather than a crash.
    LImageSelectionList* view = w.ISLGetThisProperty(list);
    for (int i = 0; view != nullptr && i < view->GetCount(); ++i)
      items.emplace_back(view->GetItemCaption(i), int(view->GetItemData(i)));
    return items;
  }
  static void Select(W& w, int list, int type) {
    const int item = w.ISLFindItemData(list, uint32_t(type));
    ASSERT_GE(item, 0) << type;
    w.ISLSetCurSel(list, item);
  }

  // The recorder is declared before the pop-up because the pop-up is built with its address:
  // members are destroyed in reverse order, so the recorder outlives it.
  qmtest::RecordingWindow parent;
  Recorder recorder;
  std::unique_ptr<W> popup;
};

// Types by group, in the order the groups are shown, each group sorted by name.
std::vector<std::pair<std::string, int>> Grouped(const std::vector<std::vector<int>>& groups,
                                                 const char* (*name)(int)) {
  std::vector<std::pair<std::string, int>> items;
  for (const std::vector<int>& group : groups) {
    // Sorting happens inside one group at a time, so the groups keep the order the caller gave
    // them.
    std::vector<std::pair<std::string, int>> sorted;
    for (int type : group)
      sorted.emplace_back(name(type), type);
    // The same byte order and stability as the list's own sort, so equal names come out in the
    // same order as long as a group lists its types ascending.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return std::strcmp(a.first.c_str(), b.first.c_str()) < 0; });
    items.insert(items.end(), sorted.begin(), sorted.end());
  }
  return items;
}

// The caption for type 0 is the browser's own, not the catalogue's, so it is supplied here to let
// Grouped treat type 0 like the rest.
const char* TransitionName(int type) { return type == 0 ? "No Transition" : LVideoTransitionGetName(type); }

// The groups are written out by hand instead of taken from GetTransitionGroup and GetEffectGroup,
// so that a change in those functions shows up as a difference here.
TEST_F(EffectsPopupWindowTest, TheListsComeFromTheCataloguesInTheirGroupsAndNameOrder) {
  const std::vector<std::vector<int>> transitionGroups = {
      {0},                                                   // None
      {1, 2, 3, 28, 37},                                     // Fades
      {22, 23, 24, 25, 26},                                  // Shapes
      {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 35, 41},    // Reveals
      {27, 30, 38, 39},                                      // Patterns
      {16, 17, 18, 19, 20, 21, 33},                          // Rotation
      {29, 31, 32, 40, 42, 43, 44},                          // 3D
      {34},                                                  // Zooms
  };
  W& transitions = Open(W::kTransitions);
  const auto shown = Items(transitions, W::kTransitionList);
  // Types 1 to 44 without 36 make 43, and "No Transition" makes 44.
  ASSERT_EQ(shown.size(), 44u);
  EXPECT_EQ(shown.front(), (std::pair<std::string, int>{"No Transition", 0}));
  EXPECT_EQ(shown, Grouped(transitionGroups, TransitionName));

  const std::vector<std::vector<int>> effectGroups = {
      {17, 30, 33, 34, 35, 36, 44, 46},
      {28, 31},
      {6, 24, 25, 26, 29, 42, 43},
      {1, 2, 3, 14, 16, 32, 37},
      {4, 5, 7, 8, 9, 10, 11, 15, 38, 39, 40, 41, 45, 47, 49, 50},
  };
  // Every named type but time remapping and masks, and each in the group above.
  std::set<int> named;
  // Repeats the filter of FillVideoEffects: empty names, 20 and 48 stay out.
  for (int type = 0; type <= 50; ++type)
    if (LEffectGetName(type)[0] != 0 && type != 20 && type != 48)
      named.insert(type);
  std::vector<std::vector<int>> namedGroups;
  for (const auto& group : effectGroups) {
    namedGroups.emplace_back();
    // erase returns 1 for a named type and 0 for a gap in the catalogue. What is still in the set
    // after the loops is a named effect missing from the table above.
    for (int type : group)
      if (named.erase(type) != 0)
        namedGroups.back().push_back(type);
  }
  namedGroups.emplace_back(named.begin(), named.end());  // none: the catalogue has no others
  EXPECT_TRUE(named.empty()) << "a named effect without a group";
  W& video = Open(W::kMainVideo);
  const auto effects = Items(video, W::kVideoList);
  EXPECT_EQ(effects, Grouped(namedGroups, LEffectGetName));
  for (const auto& [caption, type] : effects)
    EXPECT_TRUE(type != 20 && type != 48) << caption;

  W& sound = Open(W::kMainSound);
  // Captions are enough here: the sound list has no groups, so its order is plain name order.
  std::vector<std::string> captions;
  for (const auto& item : Items(sound, W::kSoundList))
    captions.push_back(item.first);
  EXPECT_EQ(captions, (std::vector<std::string>{"Amplify", "Chorus", "Compressor", "Distortion", "Echo", "Flanger",
                                                "High Pass", "Pan", "Reverb"}));
}

// The image cache remembers a failed load as well as a successful one, and this test pins that
// down. It swaps the resources folder for a copy lacking one picture.
TEST_F(EffectsPopupWindowTest, AMissingPictureLeavesItsItemOutForTheRestOfTheRun) {
  LFilePathBuffer shipped;
  // Asked for before the folder is replaced below, since the copying needs the path of the shipped
  // pictures.
  ASSERT_TRUE(LGuiGetResourcesFolder(shipped));
  qmtest::TempDir temp;
  const fs::path folder = fs::path(temp.path()) / "resources";
  fs::create_directories(folder / "png");
  // 620 to 714 spans the picture numbers in both tables and the two fallbacks, 635 and 677, so 622
  // is the one picture the lists will miss.
  for (int number = 620; number <= 714; ++number)
    if (number != 622)  // the cross fade's
      fs::copy_file(fs::path(shipped) / "png" / (std::to_string(number) + ".png"),
                    folder / "png" / (std::to_string(number) + ".png"), fs::copy_options::overwrite_existing);
  LGuiSetResourcesFolder(folder.c_str());
  // Pictures loaded by an earlier test would otherwise be served from the cache, and the missing
  // file would go unnoticed.
  QMImageResourceCacheListClear();
  W& first = Open(W::kTransitions);
  // One fewer than the full 44. A negative result from ISLFindItemData means that no item carries
  // the type.
  EXPECT_EQ(first.ISLGetCount(W::kTransitionList), 43);
  EXPECT_LT(first.ISLFindItemData(W::kTransitionList, 2), 0);
  // Back in its place, it is not looked for again.
  fs::copy_file(fs::path(shipped) / "png" / "622.png", folder / "png" / "622.png");
  // Opened without clearing the cache, so the count stays at 43 although the file is back.
  W& again = Open(W::kTransitions);
  EXPECT_EQ(again.ISLGetCount(W::kTransitionList), 43);
  // Puts the shared state back for the tests that follow: null returns to the shipped folder, and
  // the cleared cache forgets the failure. The count of 44 below proves both.
  popup.reset();
  LGuiSetResourcesFolder(nullptr);
  QMImageResourceCacheListClear();
  W& shippedOnes = Open(W::kTransitions);
  EXPECT_EQ(shippedOnes.ISLGetCount(W::kTransitionList), 44);
}

// Checks three things for each kind of pop-up: which controls show, how the list shares the window
// with the rows of buttons, and what ComputePopupSize returns for chosen counts of items.
TEST_F(EffectsPopupWindowTest, SizesAndRowsFollowTheKind) {
  struct Case {
    int type;
    uint32_t clip;
    int maximum;
    std::vector<int> buttons;  // shown
    bool propertiesEnabled;
  };
  const std::vector<int> allButtons = {W::kTransitionProperties, W::kSpeedChange, W::kVideoEffectProperties,
                                       W::kFadeIn, W::kFadeOut, W::kNoFade, W::kVolume, W::kSoundEffectProperties,
                                       W::kDurationArrows, W::kDurationField, W::kDurationLabel};
  const Case cases[] = {
      {W::kMainVideo, 5, 0, {W::kSpeedChange, W::kVideoEffectProperties}, false},
      {W::kMainSound, 5, 0, {W::kSpeedChange, W::kFadeIn, W::kFadeOut, W::kNoFade, W::kVolume,
                             W::kSoundEffectProperties}, false},
      {W::kDialogVideo, 5, 0, {}, false},
      {W::kDialogSound, 5, 0, {}, false},
      {W::kTransitions, 5, 0, {W::kTransitionProperties}, true},
      {W::kTransitions, 0, 0, {W::kTransitionProperties}, false},
      {W::kTransitions, 5, 4000, {W::kTransitionProperties, W::kDurationArrows, W::kDurationField,
                                  W::kDurationLabel}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " clip " << c.clip << " maximum " << c.maximum);
    W& w = Open(c.type, c.clip, c.maximum, 1000);
    // Goes through the full set of ids, so a control that shows where it should not fails as well.
    // One that was never created counts as not shown.
    for (int id : allButtons) {
      const bool shown = std::find(c.buttons.begin(), c.buttons.end(), id) != c.buttons.end();
      EXPECT_EQ(w.FindControlHandle(id) != nullptr && w.IsControlVisible(id), shown) << id;
    }
    // The other kinds do not show this button, so its enabled state is compared for transitions
    // alone.
    if (c.type == W::kTransitions) {
      EXPECT_EQ(w.IsControlEnabled(W::kTransitionProperties), c.propertiesEnabled);
    }
    int width = 0, height = 0;
    w.GetPopupSize(width, height);
    const ui::Rect content = w.GetWindowRef()->GetContentBounds();
    EXPECT_EQ(content.width, width);
    EXPECT_EQ(content.height, height);
    int x = 0, y = 0, listWidth = 0, listHeight = 0;
    w.GetControlPixels(w.GetMainListId(), x, y, listWidth, listHeight);
    EXPECT_EQ(listWidth, width);
    int expectedWidth = 0, expectedHeight = 0;
    // Computed from the number of items the list really holds, which ties the opened window to the
    // static formula tested on its own further down.
    W::ComputePopupSize(c.type, w.ISLGetCount(w.GetMainListId()), expectedWidth, expectedHeight);
    EXPECT_EQ(width, expectedWidth);
    EXPECT_EQ(height, expectedHeight);
    const bool dialog = c.type == W::kDialogVideo || c.type == W::kDialogSound;
    // What the list leaves free is for the buttons: nothing in the dialogs, 70 for the main sound
    // pop-up and 40 for the others.
    EXPECT_EQ(listHeight, height - (dialog ? 0 : c.type == W::kMainSound ? 70 : 40));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    if (c.type == W::kMainSound) {
      EXPECT_EQ(width, 446);
      EXPECT_EQ(height, 274);
    }
  }
  // The sizes by list type and item count.
  struct Size {
    int type, items, width, height;
  };
  // Cells are 74 by 72. A width of 668 is nine columns plus 2, so 44 transitions take five rows
  // and 5 * 72 + 130 = 490. Sixty would need seven rows, 634, which is cut to 595, and the width
  // grows by 16 to 684. Sound lists have six columns: nine items take two rows, 144 + 130 = 274,
  // and nineteen are cut to 340.
  const Size sizes[] = {
      {W::kTransitions, 44, 668, 5 * 72 + 130},  {W::kTransitions, 60, 9 * 74 + 18, 595},
      {W::kMainVideo, 45, 668, 5 * 72 + 70},      {W::kMainVideo, 90, 684, 595},
      {W::kMainSound, 9, 446, 274},               {W::kMainSound, 19, 6 * 74 + 18, 340},
      {W::kDialogVideo, 45, 668, 5 * 72},         {W::kDialogSound, 9, 446, 144},
      {W::kDialogSound, 0, 446, 0},
  };
  for (const Size& s : sizes) {
    int width = 0, height = 0;
    W::ComputePopupSize(s.type, s.items, width, height);
    EXPECT_EQ(width, s.width) << s.type << " " << s.items;
    EXPECT_EQ(height, s.height) << s.type << " " << s.items;
  }
}

// Every name shows whole under its picture: "Brightness / Contrast / Gamma" takes more
// lines of its cell instead of ending in "Contrast /..." after two.
TEST_F(EffectsPopupWindowTest, EveryCaptionShowsWhole) {
  for (int type : {W::kMainVideo, W::kMainSound, W::kTransitions, W::kDialogVideo}) {
    W& w = Open(type);
    LImageSelectionList* list = w.ISLGetThisProperty(w.GetMainListId());
    ASSERT_NE(list, nullptr);
    // Grabbing the widget makes Qt lay it out and paint it, so the captions are measured as they
    // are drawn.
    ASSERT_FALSE(ui::NativeWidget(list->GetView())->grab().isNull());
    ASSERT_GT(list->GetCount(), 0);
    for (int i = 0; i < list->GetCount(); ++i)
      EXPECT_FALSE(list->IsItemCaptionCut(i)) << type << ": " << list->GetItemCaption(i);
  }
  // The loop ended with the video dialog, so the pop-up still open holds the video list with both
  // names.
  LImageSelectionList* list = popup->ISLGetThisProperty(W::kVideoList);
  const int brightness = list->FindItemCaption("Brightness / Contrast / Gamma"), hue = list->FindItemCaption("Hue");
  ASSERT_GE(brightness, 0);
  ASSERT_GE(hue, 0);
  LRectangle cell, other;
  list->GetItemBounds(brightness, cell);
  list->GetItemBounds(hue, other);
  // The taller cell shows that the longer caption was given room, not that the check for cut
  // captions merely missed it.
  EXPECT_GT(cell.bottom - cell.top, other.bottom - other.top) << "more lines than one";
}

// Follows one rule through the mouse, the buttons and the keyboard: the pop-up closes first and
// the owner hears afterwards. It also covers the cases where the owner hears nothing.
TEST_F(EffectsPopupWindowTest, ClicksButtonsAndKeysCloseFirstAndTellTheOwner) {
  // The current transition clicked again: nothing; Return then closes and tells nothing.
  W& same = Open(W::kTransitions, 5, 4000, 1000);
  same.SetSelectedTransition(2);
  EXPECT_EQ(same.ISLGetItemData(W::kTransitionList, same.ISLGetCurSel(W::kTransitionList)), 2u);
  // Applying the transition that is already selected does not close the pop-up; the Return that
  // follows does, still without a call to the owner.
  same.Command(W::kApplySelected, 0);
  EXPECT_TRUE(same.IsPopupOpen());
  EXPECT_TRUE(same.EvKeyDown(LKey(kReturn)));
  EXPECT_FALSE(same.IsPopupOpen());
  EXPECT_TRUE(recorder.calls.empty());
  ui::test::RunPendingEvents();
  // The close command is posted, so it arrives once the pending events have run. It comes even
  // though the recorder heard nothing.
  EXPECT_EQ(parent.commands, std::vector<int>{kCloseCommand});

  // Another one clicked in the list, as the user does.
  W& other = Open(W::kTransitions, 5);
  other.SetSelectedTransition(2);
  LRectangle bounds;
  const int fades = other.ISLFindItemData(W::kTransitionList, 1);
  other.ISLGetItemBounds(W::kTransitionList, fades, bounds);
  QWidget* list = ui::NativeWidget(other.ISLGetThisProperty(W::kTransitionList)->GetView());
  ASSERT_NE(list, nullptr);
  // The bounds are used as positions inside the list's widget, which is the widget the mouse
  // events are sent to.
  const QPoint centre((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
  // Moving first lets the list see the pointer over the item before the button goes down. On the
  // release Qt expects the state after the event, hence no button held.
  qmtest::MoveMouse(list, centre);
  qmtest::SendMouse(list, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
  qmtest::SendMouse(list, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(other.IsPopupOpen());
  EXPECT_EQ(recorder.calls, std::vector<std::string>{"ApplyTransition(1)"});
  // False means the pop-up was already closed when the owner was called.
  EXPECT_EQ(recorder.openAtCall, std::vector<bool>{false});

  // Return in the duration field closes and tells, though the transition is the same.
  W& field = Open(W::kTransitions, 5, 4000, 1000);
  field.SetSelectedTransition(2);
  QWidget* edit = qmtest::ControlWidget(field, W::kDurationField);
  ASSERT_NE(edit, nullptr);
  field.SetText(W::kDurationField, "2.5");
  field.SetFocus(W::kDurationField);
  ui::test::RunPendingEvents();
  // The key goes to whichever widget has the focus, so without one the click would have no target.
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ui::test::RunPendingEvents();
  EXPECT_FALSE(field.IsPopupOpen());
  EXPECT_EQ(recorder.calls, std::vector<std::string>{"ApplyTransition(2)"});
  // The text is in seconds and the result in milliseconds: 2.5 becomes 2500.
  EXPECT_EQ(field.GetTransitionDuration(), 2500);

  // Every button, and an effect chosen.
  struct Case {
    int type, button;
    std::string call;
  };
  const Case cases[] = {
      {W::kTransitions, W::kTransitionProperties, "TransitionProperties"},
      {W::kMainVideo, W::kSpeedChange, "SpeedChange(5)"},
      {W::kMainVideo, W::kVideoEffectProperties, "CurrentVideoEffects(5)"},
      {W::kMainSound, W::kSpeedChange, "SpeedChange(5)"},
      {W::kMainSound, W::kFadeIn, "FadeIn(5)"},
      {W::kMainSound, W::kFadeOut, "FadeOut(5)"},
      {W::kMainSound, W::kNoFade, "NoFade(5)"},
      {W::kMainSound, W::kVolume, "Volume(5)"},
      {W::kMainSound, W::kSoundEffectProperties, "CurrentSoundEffects(5)"},
  };
  // A button closes its pop-up, so each case opens a new one. The 5 in the expected texts is the
  // clip that Open passes by default.
  for (const Case& c : cases) {
    W& w = Open(c.type);
    qmtest::ClickControl(w, c.button);
    ui::test::RunPendingEvents();
    EXPECT_FALSE(w.IsPopupOpen()) << c.call;
    EXPECT_EQ(recorder.calls, std::vector<std::string>{c.call});
    EXPECT_EQ(recorder.openAtCall, std::vector<bool>{false}) << c.call;
  }
  for (int type : {W::kMainVideo, W::kDialogSound}) {
    W& w = Open(type);
    const int list = w.GetMainListId();
    w.ISLSetCurSel(list, 0);
    // The type is read from the first row instead of being written down, so the test holds
    // whichever effect sorts first.
    const int chosen = int(w.ISLGetItemData(list, 0));
    // A key with a modifier is another key.
    EXPECT_FALSE(w.EvKeyDown(LKey(kReturn | kShift)));
    EXPECT_TRUE(w.IsPopupOpen());
    EXPECT_TRUE(w.EvKeyDown(LKey(kReturn)));
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"ApplyEffect(" + std::to_string(chosen) + ")"});
  }
  // Escape: closed, and the owner hears nothing, not even its close command.
  for (int type = 0; type <= 4; ++type) {
    W& w = Open(type);
    EXPECT_FALSE(w.EvKeyDown(LKey(kEscape | kShift)));
    EXPECT_TRUE(w.EvKeyDown(LKey(kEscape)));
    EXPECT_FALSE(w.IsPopupOpen());
    EXPECT_FALSE(w.WasApplied());
    ui::test::RunPendingEvents();
    // This is where Escape differs from Return: Return on an unchanged transition still sent
    // kCloseCommand to the parent.
    EXPECT_TRUE(parent.commands.empty()) << type;
    EXPECT_TRUE(recorder.calls.empty()) << type;
  }
}

// Validation and reading are separate: ValidateUDInput reports bad text and shows a tip, while an
// edit stores a clamped value even from text that the check rejects.
TEST_F(EffectsPopupWindowTest, TheDurationIsCheckedAgainstZeroAndTheMaximumAndCapped) {
  W& w = Open(W::kTransitions, 5, 4000, 1000);
  struct Case {
    const char* text;
    bool valid;
  };
  // Both ends are allowed: 0 and 4 pass with a maximum of 4000 ms, while -1 and 4.001 fall just
  // outside. Text that is not a number fails too.
  for (const Case& c : {Case{"0", true}, Case{"4", true}, Case{"4.000", true}, Case{"2.5", true}, Case{"-1", false},
                        Case{"4.001", false}, Case{"abc", false}}) {
    // Hides the tip of the previous case, since otherwise a valid text after an invalid one would
    // still find it shown.
    w.BubbleTipHide();
    w.SetText(W::kDurationField, c.text);
    EXPECT_EQ(w.ValidateUDInput(), c.valid) << c.text;
    LMacBubbleTip& tip = w.GetBubbleTip();
    EXPECT_EQ(tip.IsShown(), !c.valid) << c.text;
    if (!c.valid) {
      EXPECT_STREQ(tip.GetTitle(), "Invalid Number");
      EXPECT_STREQ(tip.GetBody(), "Please input a valid number between 0.00 and 4.00");
    }
  }
  w.BubbleTipHide();
  // Edited: the field's value, clamped, whatever the check said.
  // 1.005 s is 1004.999... ms as a double: it is still 1005 ms.
  for (const auto& [text, ms] : {std::pair{"1.2345", 1234}, std::pair{"1.005", 1005}, std::pair{"9", 4000},
                                 std::pair{"abc", 1}}) {
    // 1.2345 s is 1234.5 ms and comes out as 1234, so the part below a millisecond is dropped. 9 s
    // is cut to the maximum of 4000, and "abc" ends at 1 ms.
    w.SetText(W::kDurationField, text);
    w.Command(W::kDurationEdited, 0);
    EXPECT_EQ(w.GetTransitionDuration(), ms) << text;
  }
  w.BubbleTipHide();
  // Opened with 1001 ms and left alone: no change for the owner to apply.
  W& untouched = Open(W::kTransitions, 5, 4000, 1001);
  EXPECT_EQ(untouched.GetTransitionDuration(), untouched.GetOldTransitionDuration());
  // Without a field the duration is the one it was opened with.
  W& plain = Open(W::kTransitions, 5, 0, 1234);
  EXPECT_EQ(plain.GetTransitionDuration(), 1234);
  EXPECT_EQ(plain.GetOldTransitionDuration(), 1234);
}

// "value@position" of each key of the effect's parameters, parameter by parameter; a
// constant as "=value".
std::string Graph(LEffectItem& effect) {
  std::ostringstream out;
  auto show = [&](LEffectItemT<double>& p) {
    // Without keys the parameter holds its constant, so exactly one of the two forms is printed
    // for it.
    if (p.GetKeys().IsEmpty()) {
      out << "=" << p.GetConstant();
    } else {
      // The first key is recognised by its address, to leave out the blank before it. That works
      // because the loop takes the keys by reference; a copy would have another address.
      for (const auto& key : p.GetKeys())
        out << (&key == &*p.GetKeys().begin() ? "" : " ") << key.value << "@" << key.position;
    }
  };
  if (auto* record = dynamic_cast<LEffectItemComposite*>(&effect)) {
    // The numbers start at 1, and the first null ends the loop, so the composite needs no count.
    for (int n = 1; LEffectItemT<double>* p = record->GetKeyframedNumber(n); ++n) {
      out << (n > 1 ? " | " : "");
      show(*p);
    }
  } else if (auto* one = dynamic_cast<LEffectItemT<double>*>(&effect)) {
    show(*one);
  }
  return out.str();
}

TEST(EffectsPopupWindowPreviewTest, EachEffectPlaysItsKeysAndKeysThatExistStay) {
  struct Case {
    int type;
    const char* graph;
  };
  // Minimum, maximum, minimum from each parameter's own range.
  const Case cases[] = {
      {6, "-255@0 255@0.5 -255@1 | -100@0 100@0.5 -100@1 | 0.1@0 5@0.5 0.1@1"},
      // Crop's fifth is its restraint, untouched.
      {17, "0@0 30@0.5 0@1 | 0@0 30@0.5 0@1 | 100@0 75@0.5 100@1 | 100@0 75@0.5 100@1 | =0"},
      {30, "0@0 30@1 | 0@0 50@1 | 1@0 0.5@1 | 0@0 100@1"},
      {32, "=40 | =100 | 150@0 255@0.5 150@1 | 30@0 80@0.5 30@1"},
      {35, "0@0 50@0.5 10@1 | 0@0 70@1"},
      {37, "=0 | =0 | =0 | 255@0 0@1 | 255@0 0@1 | 255@0"},
      {38, "0@0 0.2@1 | =50 | =100 | =255"},
      {39, "0@0 0.5@0.5 0@1 | 0@0 3@0.5 0@1 | =10 | =255 | =50"},
      {40, "1@0 100@0.5 1@1 | =0"},
      {2, ""},  // no preview keys
  };
  for (const Case& c : cases) {
    LPtr<LEffectItem> effect = LEffectCreate(c.type);
    ASSERT_TRUE(effect) << c.type;
    W::CreatePreviewAnimationGraph(*effect);
    // An empty expected graph means no keys at all, so the check looks for an @ instead of
    // comparing: constants may still be printed for such an effect.
    const std::string graph = Graph(*effect);
    if (c.graph[0] == 0)
      EXPECT_EQ(graph.find('@'), std::string::npos) << c.type << ": " << graph;
    else
      EXPECT_EQ(graph, c.graph) << c.type;
  }
  // A key already there keeps its value.
  LPtr<LEffectItem> sepia = LEffectCreate(15);
  // This effect is itself the number, not a composite, so the cast goes straight to the parameter.
  auto* value = dynamic_cast<LEffectItemT<double>*>(sepia.Get());
  ASSERT_NE(value, nullptr);
  value->AddKey(0.5, 7);
  W::AddEffectItemKeyframesMinMax(*value);
  // Three and not four: the key at 0.5 was there already, so only the start and the end were
  // added.
  ASSERT_EQ(value->GetKeys().GetCount(), 3);
  EXPECT_EQ(value->GetValue(0.5), 7);
  EXPECT_EQ(value->GetValue(0), value->GetMinimum());
  EXPECT_EQ(value->GetValue(1), value->GetMinimum());
}

// The average PSNR ffmpeg's psnr filter gives between our picture and its blend of b and a,
// scaled to the cell's picture size.
double FfmpegPsnr(const std::string& ours, const std::string& b, const std::string& a) {
  const std::string size = std::to_string(W::kPictureWidth) + ":" + std::to_string(W::kPictureHeight);
  // The inputs are numbered in order: 0 is our picture, 1 is b and 2 is a. The reference is half
  // of each, scaled to the cell's size. The average is read from the error output, where the info
  // level lets it through.
  const qmtest::ToolResult result = qmtest::RunTool(
      {"ffmpeg", "-v", "info", "-nostdin", "-i", ours, "-i", b, "-i", a, "-filter_complex",
       "[1][2]blend=all_expr=A*0.5+B*0.5,format=rgb24,scale=" + size +
           ":flags=area[ref];[0]format=rgb24[us];[us][ref]psnr",
       "-f", "null", "-"});
  const size_t at = result.err.find("average:");
  if (result.exitCode != 0 || at == std::string::npos)
    return -1;
  // Skips the eight characters of "average:" and stops at the next blank, so "average:41.2 min:"
  // gives 41.2. Identical pictures give "inf", which becomes 1000 so that it still compares as a
  // large number.
  const std::string value = result.err.substr(at + 8, result.err.find(' ', at + 8) - at - 8);
  return value == "inf" ? 1000 : std::atof(value.c_str());
}

// The frames at the positions of a preview as its cell shows them, scaled to the picture
// size as the list's animator scales them; colour bytes only.
std::vector<std::vector<int>> CellFrames(const LVideoSource& preview, std::vector<int> positions) {
  LVideoSource cell = LQMScaleBi::OpenSource(preview, W::kPictureWidth, W::kPictureHeight, false);
  std::vector<std::vector<int>> frames;
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  for (int position : positions) {
    bool found = false;
    // Stops at the first frame at or after the position, which need not lie exactly on it.
    while (!found && cell.ReadFrame(process, frame, 5000))
      found = frame.position >= position;
    if (!found || frame.image.GetWidth() != W::kPictureWidth || frame.image.GetHeight() != W::kPictureHeight)
      return {};
    std::vector<int>& bytes = frames.emplace_back();
    for (int y = 0; y < W::kPictureHeight; ++y) {
      const unsigned char* row = frame.image.GetPictureRow(y);
      // A pixel takes four bytes, and the fourth is left out so that it cannot dilute the
      // differences.
      for (int x = 0; x < W::kPictureWidth; ++x)
        bytes.insert(bytes.end(), row + 4 * x, row + 4 * x + 3);
    }
  }
  return frames;
}

// The mean absolute difference per colour byte. Frames from CellFrames have equal lengths, so
// dividing by the size of the first is enough.
double MeanDifference(const std::vector<int>& a, const std::vector<int>& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    sum += std::abs(a[i] - b[i]);
  return a.empty() ? 0 : sum / double(a.size());
}

// Halfway, the random "Dissolve" shows each pixel of the cell from one picture or the other,
// the "Cross Fade" blends them: the two cells differ by about half the pictures' difference.
TEST_F(EffectsPopupWindowTest, TheDissolvesCellPreviewIsSpeckledWhereTheCrossFadesIsSmooth) {
  W& w = Open(W::kTransitions);
  // Stops short of the end, because CellFrames needs a frame at or after the position it is asked
  // for.
  const int last = W::kTransitionPreviewMs - 34;
  const std::vector<std::vector<int>> fade = CellFrames(w.CreateTransitionPreviewSource(2), {0, 500, last});
  const std::vector<std::vector<int>> dissolve = CellFrames(w.CreateTransitionPreviewSource(37), {500});
  // Checked before the frames are indexed, since CellFrames returns nothing at all when it fails.
  ASSERT_EQ(fade.size(), 3u);
  ASSERT_EQ(dissolve.size(), 1u);
  // The cross fade's first and last frames stand for the two pictures, so no separate loading and
  // scaling of them is needed.
  const double apart = MeanDifference(fade[0], fade[2]);
  const double difference = MeanDifference(dissolve[0], fade[1]);
  RecordProperty("pictures_apart", std::to_string(apart));
  RecordProperty("dissolve_from_cross_fade", std::to_string(difference));
  ASSERT_GT(apart, 20);
  // A pixel taken from one picture lies half the pictures' difference away from their blend. If
  // they are 60 apart, about 30 is expected and more than 21 is asked for. A dissolve averaged
  // into a fade would come close to 0. The check above keeps the pictures far enough apart for the
  // ratio to mean something.
  EXPECT_GT(difference, 0.35 * apart);
}

// Two parts: the source itself, compared at its middle with a blend made by ffmpeg, and then the
// list, whose item must play that source while hovered and get its still picture back afterwards.
TEST_F(EffectsPopupWindowTest, TheCrossFadesPreviewIsHalfwayAtItsMiddleAndHoveringMovesThePreview) {
  W& w = Open(W::kTransitions);
  LVideoSource preview = w.CreateTransitionPreviewSource(2);
  ASSERT_FALSE(preview.Error());
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  bool found = false;
  while (!found && preview.ReadFrame(process, frame, 5000))
    found = frame.position >= 500;
  ASSERT_TRUE(found);
  // The loop accepts a later frame too, so this makes sure that one falls exactly on the middle,
  // where the blend is half and half.
  EXPECT_EQ(frame.position, 500);
  qmtest::TempDir temp;
  const std::string ours = temp.file("cross_fade_500.png");
  ASSERT_TRUE(LImage::Save(frame.image, ours.c_str()));
  // Path 1 is the outgoing picture and path 0 the incoming one, as in
  // CreateTransitionPreviewSource; at equal halves the order does not change the blend.
  const double psnr = FfmpegPsnr(ours, w.GetPreviewPicturePath(1), w.GetPreviewPicturePath(0));
  RecordProperty("psnr_db", std::to_string(psnr));
  EXPECT_GT(psnr, 35.0);
  // None, a number the catalogue lacks: no preview.
  EXPECT_TRUE(w.CreateTransitionPreviewSource(0).Error());
  EXPECT_TRUE(w.CreateTransitionPreviewSource(36).Error());

  const int crossFade = w.ISLFindItemData(W::kTransitionList, 2);
  const int fadeThroughBlack = w.ISLFindItemData(W::kTransitionList, 1);
  LImageSelectionList* list = w.ISLGetThisProperty(W::kTransitionList);
  ASSERT_NE(list, nullptr);
  // Reads what the item shows at the moment of the call. A missing picture gives an empty string,
  // so it would differ from the still as well.
  auto pictureBytes = [&](int item) {
    LImageBuffer pixels;
    const LGuiImage* picture = list->GetImage(list->GetItemImageIndex(item));
    return picture != nullptr && picture->GetImageBuffer(pixels) ? effecttest::Bytes(pixels) : std::string();
  };
  // Taken before the first hover, as the state the item has to return to.
  const std::string still = pictureBytes(crossFade);
  LPoint where{0, 0};
  // The hover handler is called directly, so the result does not depend on where the real pointer
  // is.
  w.EvLVMouseHoverRow(crossFade, 0, where);
  EXPECT_EQ(w.GetHoveredItem(), crossFade);
  EXPECT_TRUE(w.IsAnimating());
  EXPECT_EQ(w.GetAnimatedItem(), crossFade);
  // Its frames come in place of the picture.
  ui::test::RunMainLoopUntil([&] { return pictureBytes(crossFade) != still; }, 10000);
  // The wait above also ends when its time runs out, so the change is checked once more.
  EXPECT_NE(pictureBytes(crossFade), still);
  w.EvLVMouseHoverRow(fadeThroughBlack, 0, where);
  EXPECT_EQ(w.GetAnimatedItem(), fadeThroughBlack);
  EXPECT_EQ(pictureBytes(crossFade), still) << "the first item has its picture back";
  w.EvLVMouseHoverExit();
  EXPECT_FALSE(w.IsAnimating());
  EXPECT_EQ(w.GetHoveredItem(), -1);
  // A video effect with a preview, and one without.
  W& video = Open(W::kMainVideo);
  // Type 15 is in the list of HasEffectPreview and type 1 is not, so the second call returns
  // before any picture is opened.
  EXPECT_FALSE(video.CreateEffectPreviewSource(15).Error());
  EXPECT_TRUE(video.CreateEffectPreviewSource(1).Error());
}

}  // namespace
