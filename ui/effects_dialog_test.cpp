// The effects dialog offscreen over a project made here: an ffmpeg test pattern in the bins
// with Sepia, Blur / Sharpen and Black and White, placed on a track with a second clip that
// overlaps it, saved and read back. Each test runs the dialog modally and looks at it from
// inside its run.
#include "ui/effects_dialog_test_project.h"

#include <algorithm>

#include "engine/playback_source_clip.h"
#include "llib/gui/screen.h"
#include "platform/ui/native_widgets.h"
#include "project/clip_sound.h"

#include <QAction>
#include <QToolBar>

namespace {

namespace ui = platform::ui;
using qmtest::ChainText;
using EffectsDialogTest = qmtest::EffectsDialogTest;

// A panel of a type that has none yet (crop, zoom, mask, green screen, curves): it keeps the
// positions it was shown at and what the frame source it was handed holds.
class FakePanel : public QMEffectItemWindowBase {
public:
  FakePanel(LWindow& parent, int id, const LVideoTimeLineControl& ruler, LEffectItem& item)
      : QMEffectItemWindowBase(parent, id, ruler, 1, item) {}
  void DrawParameter(int, LPaintContext&, int, int) override {}
  void EvPositionChange(double percent) override { shownAt = percent; }
  void SetPlaybackSource(const QMPlaybackSourceClip& source) override {
    ++sources;
    const QMClip* clip = source.GetClip();
    handle = clip != nullptr ? clip->handle : 0;
    chain = clip != nullptr ? ChainText(clip->GetEffectChain()) : "";
    flags = source.GetFlags();
  }
  double shownAt = -1;
  int sources = 0;
  uint32_t handle = 0;
  std::string chain;
  QMPlaybackSourceClipFlags flags;
};

// An effect of the type appended to the working chain with a fake panel on top; before
// gets the chain's text as it was.
FakePanel* AddFakePanel(QMEffectsDialog& d, int type, int id, std::string* before = nullptr) {
  LEffectChain& chain = d.GetWorkingClip()->GetEffectChain();
  if (before != nullptr) *before = ChainText(chain);
  chain.AddEffectItem(LEffectCreate(type));
  LEffectItem* added = nullptr;
  for (LEffectItem& item : chain.effects) added = &item;
  auto* panel = new FakePanel(d, id, d.GetRuler(), *added);
  EXPECT_TRUE(d.GetContainer().GetList().AddPanel(std::unique_ptr<LEmbeddedWindowTitled>(panel), false));
  return panel;
}

TEST_F(EffectsDialogTest, ThreePanelsTheLastEffectOnTopAndTheActivePanelCutsThePreviewChain) {
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  std::vector<int> ids, types;
  std::string whole, upToBlur, afterSelect;
  const bool applied = Run(dialog, [&](QMEffectsDialog& d) {
    for (int i = 0; i < d.GetPanelCount(); ++i) {
      ids.push_back(d.GetPanelAtIndex(i)->GetTitleBarId());
      types.push_back(d.GetPanelAtIndex(i)->GetEffectItem().GetType());
    }
    // The top panel (Black and White, the last effect) is active: the whole chain plays.
    whole = d.GetPreviewChainText();
    // A click on the Blur panel's title: the preview plays Sepia and Blur only.
    d.EvInterWinMessage(100, d.GetPanelAtIndex(1)->GetTitleBarId(), 0);
    upToBlur = d.GetPreviewChainText();
    EXPECT_EQ(d.GetActivePanelIndex(), 1);
    // The keyframe strip's title click without a panel changes nothing.
    d.EvInterWinMessage(1000, 0, 0);
    EXPECT_EQ(d.GetActivePanelIndex(), 1);
    d.EvInterWinMessage(1000, intptr_t(d.GetPanelAtIndex(2)), 0);
    afterSelect = d.GetPreviewChainText();
    EXPECT_EQ(d.GetPreview()->GetActiveClip(), videoHandle_);
    qmtest::ClickControl(d, kLCommandOk);
  });
  EXPECT_TRUE(applied);
  EXPECT_EQ(ids, (std::vector<int>{1003, 1002, 1001})) << "the first effect's panel is made first";
  EXPECT_EQ(types, (std::vector<int>{1, 16, 2}));
  LEffectChain full;
  full.CopyFrom(project_.GetClip(videoHandle_)->GetEffectChain());
  EXPECT_EQ(whole, ChainText(full));
  LEffectChain cut;
  cut.CopyFrom(full);
  LListIterator<LEffectItem> at(cut.effects);
  at.Next(), at.Next();
  cut.effects.Delete(at);
  EXPECT_EQ(upToBlur, ChainText(cut));
  // The strip's title click on the bottom panel selects Sepia: the chain stops there.
  LEffectChain sepia;
  sepia.CopyFrom(cut);
  LListIterator<LEffectItem> second(sepia.effects);
  second.Next();
  sepia.effects.Delete(second);
  EXPECT_EQ(afterSelect, ChainText(sepia));
  EXPECT_FALSE(dialog.IsEffectChainChanged());
}

TEST_F(EffectsDialogTest, ASliderMoveReachesTheChainAndApplyReturnsIt) {
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  std::string shown;
  const bool applied = Run(dialog, [&](QMEffectsDialog& d) {
    // The Sepia panel at the bottom: its value changes as a slider move leaves it.
    d.EvInterWinMessage(100, d.GetPanelAtIndex(2)->GetTitleBarId(), 0);
    // Typed into its number box, as the slider's move leaves it: message 10 follows.
    qmtest::TypeInto(*d.GetPanelAtIndex(2), QMEffectItemWindowWithSlider::kEdit, "40");
    ui::test::RunPendingEvents();
    shown = d.GetPreviewChainText();
    qmtest::ClickControl(d, kLCommandOk);
  });
  EXPECT_TRUE(applied);
  EXPECT_TRUE(dialog.IsEffectChainChanged());
  LEffectChain out;
  dialog.GetCurrentEffectChain(out);
  ASSERT_EQ(out.effects.GetCount(), 3u);
  EXPECT_DOUBLE_EQ(static_cast<const LEffectItemT<double>*>(out.effects.GetFirst())->GetValue(0), 40);
  // With the Sepia panel active the preview plays Sepia alone, at the typed value.
  EXPECT_EQ(shown.substr(0, 7), "size=1&") << shown;
  EXPECT_NE(shown.find("type0=2&"), std::string::npos) << shown;
  EXPECT_NE(shown.find("value%3D40.000000"), std::string::npos) << shown;
  // The project is untouched until the caller copies the chain.
  EXPECT_DOUBLE_EQ(
      static_cast<const LEffectItemT<double>*>(project_.GetClip(videoHandle_)->GetEffectChain().effects.GetFirst())
          ->GetValue(0),
      100);
}

TEST_F(EffectsDialogTest, CancelAsksOnlyAfterAChangeAndDiscardLeavesNoChange) {
  {
    QMEffectsDialog unchanged(videoHandle_, project_, services_, nullptr, &levels_, true);
    EXPECT_FALSE(Run(unchanged, [](QMEffectsDialog& d) { qmtest::ClickControl(d, kLCommandCancel); }));
    EXPECT_TRUE(unchanged.IsCancelled()) << "closed without a question";
  }
  const auto change = [](QMEffectsDialog& d) {
    qmtest::TypeInto(*d.GetPanelAtIndex(2), QMEffectItemWindowWithSlider::kEdit, "10");
  };
  qmtest::AlertView asked;
  {
    QMEffectsDialog kept(videoHandle_, project_, services_, nullptr, &levels_, true);
    bool stillOpen = false;
    EXPECT_TRUE(Run(kept, [&](QMEffectsDialog& d) {
      change(d);
      qmtest::Later([&] { qmtest::AnswerAlert(2, asked, d.GetWindowRef()); });  // "Cancel"
      qmtest::ClickControl(d, kLCommandCancel);
      stillOpen = d.IsWindowValid() && !d.IsCancelled();
      qmtest::ClickControl(d, kLCommandOk);
    }));
    EXPECT_TRUE(stillOpen);
    EXPECT_NE(std::find(asked.texts.begin(), asked.texts.end(), "You have unsaved changes. Save your changes now?"),
              asked.texts.end());
    EXPECT_EQ(asked.titles[1], "Save");
    EXPECT_EQ(asked.titles[2], "Cancel");
    EXPECT_EQ(asked.titles[3], "Discard");
  }
  {
    QMEffectsDialog discarded(videoHandle_, project_, services_, nullptr, &levels_, true);
    qmtest::AlertView seen;
    EXPECT_FALSE(Run(discarded, [&](QMEffectsDialog& d) {
      change(d);
      qmtest::Later([&] { qmtest::AnswerAlert(3, seen, d.GetWindowRef()); });  // "Discard"
      qmtest::ClickControl(d, kLCommandCancel);
    }));
    EXPECT_TRUE(discarded.IsCancelled());
    EXPECT_FALSE(discarded.IsEffectChainChanged());
  }
}

TEST_F(EffectsDialogTest, AClipWhoseMediaIsMissingStillEditsItsChain) {
  static_cast<QMClipVideo*>(project_.GetClip(videoHandle_))->SetFilePath(dir_.file("gone.mp4").c_str());
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  int panels = 0;
  EXPECT_TRUE(Run(dialog, [&](QMEffectsDialog& d) {
    panels = d.GetPanelCount();
    d.EvInterWinMessage(100, d.GetPanelAtIndex(2)->GetTitleBarId(), 0);
    qmtest::TypeInto(*d.GetPanelAtIndex(2), QMEffectItemWindowWithSlider::kEdit, "25");
    qmtest::ClickControl(d, kLCommandOk);
  }));
  EXPECT_EQ(panels, 3);
  LEffectChain out;
  dialog.GetCurrentEffectChain(out);
  ASSERT_FALSE(out.effects.IsEmpty());
  EXPECT_DOUBLE_EQ(static_cast<const LEffectItemT<double>*>(out.effects.GetFirst())->GetValue(0), 25);
}

TEST_F(EffectsDialogTest, AHandleNamingNoClipClosesAtOnceAsCancelled) {
  QMEffectsDialog dialog(0x7ffffff0, project_, services_, nullptr, &levels_, true);
  qmtest::ModalWatchdog watchdog(dialog);
  EXPECT_FALSE(dialog.Open(host_.GetWindowRef()));
  EXPECT_FALSE(dialog.IsEffectChainChanged());
  LEffectChain out;
  dialog.GetCurrentEffectChain(out);
  EXPECT_TRUE(out.effects.IsEmpty());
  // Messages, timers and commands find no working clip and do nothing.
  dialog.EvInterWinMessage(kQMEffectMessageChanged, 0, 0);
  dialog.EvTimer(QMEffectsDialog::kTimerReload);
  dialog.Command(QMEffectsDialog::kCmTools, 0);
}

TEST_F(EffectsDialogTest, LayoutPlacesTheDividerAndThePreview) {
  struct Case {
    int wanted, width, divider;
  };
  for (const Case& c : std::vector<Case>{{500, 1200, 600}, {600, 1200, 600}, {900, 1200, 900}, {1100, 1200, 957},
                                         {700, 800, 557}, {500, 800, 600}})
    EXPECT_EQ(QMEffectsDialog::DividerFor(c.wanted, c.width), c.divider) << c.wanted << " in " << c.width;
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  int previewLeft = 0;
  bool emptyShown = true;
  Run(dialog, [&](QMEffectsDialog& d) {
    previewLeft = d.GetPreviewLeft();
    emptyShown = d.IsControlVisible(QMEffectsDialog::kEmptyText);
    qmtest::ClickControl(d, kLCommandOk);
  });
  EXPECT_EQ(previewLeft, 400);
  EXPECT_FALSE(emptyShown);
}

// The keyframe strip widens the window by its own room, so that the preview keeps the width
// it had beside the panels, within the screen; then the dialog run widens and narrows back
// as far as the platform lets it (offscreen windows keep to the platform's small screen).
TEST_F(EffectsDialogTest, TheKeyframeStripWidensTheWindowInsteadOfSqueezingThePreview) {
  struct Case {
    ui::Rect frame;
    int client, divider;
    LRectangle screen;
    ui::Rect widened;
  };
  const LRectangle wide{0, 0, 1600, 1000};
  const Case cases[] = {
      {{280, 100, 1044, 600}, 1040, 693, wide, {255, 100, 1345, 600}},   // moved left to stay on the screen
      {{10, 100, 1044, 600}, 1040, 693, wide, {10, 100, 1345, 600}},     // room on its right
      {{0, 0, 1044, 600}, 1040, 693, {0, 0, 1200, 900}, {0, 0, 1200, 600}},  // only what the screen has
      {{0, 0, 1604, 600}, 1600, 1066, wide, {0, 0, 1604, 600}},          // the whole screen already
      {{0, 0, 1044, 600}, 1040, 300, wide, {0, 0, 1252, 600}},           // the strip at its narrowest
  };
  for (const Case& c : cases)
    EXPECT_EQ(QMEffectsDialog::FrameForStrip(c.frame, c.client, c.divider, c.screen), c.widened) << c.divider;
  struct Reset {
    ~Reset() { LScreen::SetDisplaySource({}); }
  } reset;
  LScreen::SetDisplaySource([] { return std::vector<ui::DisplayInfo>{{{0, 0, 1600, 1000}, 24}}; });
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  int widthBefore = 0, widthWith = 0, widthAfter = 0, height = 0;
  bool strip = false;
  Run(dialog, [&](QMEffectsDialog& d) {
    d.GetClientSize(widthBefore, height);
    d.Command(QMEffectsDialog::kCmKeyframes, 0);
    ui::test::RunPendingEvents();
    strip = d.GetStrip().GetRootControl()->IsVisible();
    d.GetClientSize(widthWith, height);
    d.Command(QMEffectsDialog::kCmKeyframes, 0);
    ui::test::RunPendingEvents();
    d.GetClientSize(widthAfter, height);
    qmtest::ClickControl(d, kLCommandOk);
  });
  ASSERT_TRUE(strip);
  EXPECT_GE(widthWith, widthBefore);
  EXPECT_EQ(widthAfter, widthBefore);
}

TEST_F(EffectsDialogTest, AnEmptyChainShowsTheHintAndDisablesKeyframes) {
  project_.GetClip(videoHandle_)->GetEffectChain().effects.Clear();
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  bool hint = false, keyframes = true, remove = true;
  int containerHeight = 0;
  Run(dialog, [&](QMEffectsDialog& d) {
    hint = d.IsControlVisible(QMEffectsDialog::kEmptyText);
    keyframes = d.IsCommandEnabled(QMEffectsDialog::kCmKeyframes);
    remove = d.IsCommandEnabled(QMEffectsDialog::kCmDelete);
    int w = 0;
    d.GetContainer().GetWindowSize(w, containerHeight);
    qmtest::ClickControl(d, kLCommandOk);
  });
  EXPECT_TRUE(hint);
  EXPECT_FALSE(keyframes);
  EXPECT_FALSE(remove);
  EXPECT_EQ(containerHeight, 31);
}

TEST_F(EffectsDialogTest, MenusToolsAndEnablingByPanelAndBackground) {
  // Audio dialogs have no mask and mix instead of a background.
  const auto menuHas = [](bool video, int id) {
    for (const auto& e : QMEffectsDialog::MenuTable(video))
      if (e.id == id) return true;
    return false;
  };
  EXPECT_TRUE(menuHas(true, QMEffectsDialog::kCmAddMask));
  EXPECT_FALSE(menuHas(false, QMEffectsDialog::kCmAddMask));
  EXPECT_EQ(QMEffectsDialog::MenuTable(true).size(), 19u);
  const auto tools = QMEffectsDialog::ToolBarTable(false);
  ASSERT_EQ(tools.size(), 13u);
  EXPECT_STREQ(tools[12].label, "Mix");
  EXPECT_EQ(tools[12].image, 412);

  struct Seen {
    bool up, down, remove, background;
  };
  std::vector<Seen> seen;
  QMEffectsDialog dialog(trackClip_, project_, services_, nullptr, &levels_, true);
  Run(dialog, [&](QMEffectsDialog& d) {
    for (int index : {0, 1, 2}) {
      d.EvInterWinMessage(100, d.GetPanelAtIndex(index)->GetTitleBarId(), 0);
      seen.push_back({d.IsCommandEnabled(QMEffectsDialog::kCmMoveUp), d.IsCommandEnabled(QMEffectsDialog::kCmMoveDown),
                      d.IsCommandEnabled(QMEffectsDialog::kCmDelete),
                      d.IsCommandEnabled(QMEffectsDialog::kCmBackground)});
    }
    qmtest::ClickControl(d, kLCommandOk);
  });
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(!seen[0].up && seen[0].down && seen[0].remove && seen[0].background);
  EXPECT_TRUE(seen[1].up && seen[1].down);
  EXPECT_TRUE(seen[2].up && !seen[2].down);

  QMEffectsDialog alone(lonelyClip_, project_, services_, nullptr, &levels_, true);
  bool background = true;
  Run(alone, [&](QMEffectsDialog& d) {
    background = d.IsCommandEnabled(QMEffectsDialog::kCmBackground);
    qmtest::ClickControl(d, kLCommandOk);
  });
  EXPECT_FALSE(background) << "a clip alone in its sequence has no background";
}

TEST_F(EffectsDialogTest, AnAudioDialogShowsNoMaskToolAndMixesInsteadOfABackground) {
  QMClipSound& tone = qmtest::AddMedia<QMClipSound>(project_, 4000, "tone.wav");
  QMEffectsDialog dialog(tone.handle, project_, services_, nullptr, &levels_, false);
  // Each tool is an action of the bar named by its identifier; a hidden one is gone from it.
  const auto shown = [](QMEffectsDialog& d, const char* identifier) {
    const QString suffix = QString(".") + identifier;
    for (QToolBar* bar : ui::NativeWidget(d.GetWindowRef())->findChildren<QToolBar*>())
      for (QAction* action : bar->actions())
        if (action->objectName().endsWith(suffix)) return true;
    return false;
  };
  bool mask = true, add = false, mix = false;
  std::string caption;
  Run(dialog, [&](QMEffectsDialog& d) {
    mask = shown(d, "AddMask");
    add = shown(d, "Background");
    mix = !d.IsCommandChecked(QMEffectsDialog::kCmBackground);
    char text[100];
    d.GetCaption(text, sizeof text);
    caption = text;
    qmtest::ClickControl(d, kLCommandOk);
  });
  EXPECT_FALSE(mask);
  EXPECT_TRUE(add) << "the tools are found by their names";
  EXPECT_TRUE(mix) << "an audio dialog mixes nothing in at first";
  EXPECT_EQ(caption, "Audio Effects - tone.wav");
}

TEST_F(EffectsDialogTest, WithTheBackgroundThePreviewPlaysTheSequenceOverTheClip) {
  QMEffectsDialog dialog(trackClip_, project_, services_, nullptr, &levels_, true);
  uint32_t shown = 0, sequence = 0;
  int in = -1, out = -1;
  Run(dialog, [&](QMEffectsDialog& d) {
    shown = d.GetPreview()->GetActiveClip();
    QMSequence* s = d.GetPreviewProject().GetSequenceForTrackClip(trackClip_);
    sequence = s->handle;
    in = s->GetIn(false), out = s->GetOut(false);
    qmtest::ClickControl(d, kLCommandOk);
  });
  EXPECT_EQ(shown, sequence);
  EXPECT_EQ(in, 0);
  EXPECT_EQ(out, 4000);
}

TEST_F(EffectsDialogTest, RulerAndPreviewKeepOnePosition) {
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  int previewAfterRuler = -1, rulerAfterPreview = -1, afterBar = -1, barPreview = -1;
  int regionStart = -1, regionEnd = -1;
  double panelAfterRuler = -1;
  Run(dialog, [&](QMEffectsDialog& d) {
    FakePanel* panel = AddFakePanel(d, 17, 2001);
    d.GetRuler().SetPositionNoNotify(1500, false);
    d.tlnPositionChanged(QMEffectsDialog::kRuler);
    previewAfterRuler = d.GetPreview()->GetPosition();
    panelAfterRuler = panel->shownAt;
    // The ruler zoomed to the first second: a preview move past it scrolls the ruler.
    d.GetRuler().SetViewRegion(0, 1000);
    d.tlnViewRegionChanged(QMEffectsDialog::kRuler);
    d.GetPreview()->SetPosition(2500);
    d.EvInterWinMessage(4009, 0, 0);
    rulerAfterPreview = d.GetRuler().GetPosition();
    d.GetRuler().GetViewRegion(regionStart, regionEnd);
    d.vrcnNewPosition(800);
    afterBar = d.GetRuler().GetPosition();
    barPreview = d.GetPreview()->GetPosition();
    qmtest::ClickControl(d, kLCommandOk);
  });
  EXPECT_EQ(previewAfterRuler, 1500);
  EXPECT_DOUBLE_EQ(panelAfterRuler, 1500.0 / 4000) << "every panel shows its values at the ruler's position";
  EXPECT_EQ(rulerAfterPreview, 2500);
  EXPECT_TRUE(regionStart > 0 && 2500 <= regionEnd) << regionStart << ".." << regionEnd;
  EXPECT_EQ(afterBar, 800);
  EXPECT_EQ(barPreview, 800);
}

TEST_F(EffectsDialogTest, AThreadResultForAnotherItemOrAnOldSerialIsDropped) {
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  bool found = false, stale = true, stranger = true;
  Run(dialog, [&](QMEffectsDialog& d) {
    QMEffectItemWindowBase* panel = d.GetPanelAtIndex(0);
    const intptr_t item = intptr_t(&panel->GetEffectItem());
    const int serial = d.GetPanelSerial(*panel);
    found = d.FindPanelForThreadResult(item, (intptr_t(serial) << 1) | 1) == panel;
    stale = d.FindPanelForThreadResult(item, (intptr_t(serial + 100) << 1) | 1) != nullptr;
    int unrelated = 0;
    stranger = d.FindPanelForThreadResult(intptr_t(&unrelated), (intptr_t(serial) << 1)) != nullptr;
    // Posted messages with such values do nothing.
    d.EvInterWinMessage(15, intptr_t(&unrelated), 1);
    d.EvInterWinMessage(16, item, (intptr_t(serial + 100) << 1) | 1);
    qmtest::ClickControl(d, kLCommandOk);
  });
  EXPECT_TRUE(found);
  EXPECT_FALSE(stale);
  EXPECT_FALSE(stranger);
}

TEST_F(EffectsDialogTest, ACropOrZoomIsLeftOutOfThePreviewAndAMaskEditDoesNotReloadIt) {
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  std::string beforeCrop, beforeZoom, beforeMask, atCrop, atZoom, atMask, afterMaskEdit, zoomAgain, whole;
  Run(dialog, [&](QMEffectsDialog& d) {
    AddFakePanel(d, 17, 2001, &beforeCrop);
    AddFakePanel(d, 46, 2002, &beforeZoom);
    AddFakePanel(d, 48, 2003, &beforeMask);
    whole = ChainText(d.GetWorkingClip()->GetEffectChain());
    d.EvInterWinMessage(100, 2001, 0);
    atCrop = d.GetPreviewChainText();
    d.EvInterWinMessage(100, 2002, 0);
    atZoom = d.GetPreviewChainText();
    d.EvInterWinMessage(100, 2003, 0);
    atMask = d.GetPreviewChainText();
    // Sepia's value changed while the mask's panel is the active one.
    static_cast<LEffectItemT<double>&>(*d.GetWorkingClip()->GetEffectChain().effects.GetFirst()).SetConstant(40);
    d.EvInterWinMessage(kQMEffectMessageChanged, 0, 0);
    afterMaskEdit = d.GetPreviewChainText();
    d.EvInterWinMessage(100, 2002, 0);
    zoomAgain = d.GetPreviewChainText();
    qmtest::ClickControl(d, kLCommandOk);
  });
  EXPECT_EQ(atCrop, beforeCrop) << "the crop and what follows it are left out";
  EXPECT_EQ(atZoom, beforeZoom) << "the zoom and what follows it are left out";
  EXPECT_EQ(atMask, whole) << "a mask is kept";
  EXPECT_EQ(afterMaskEdit, atMask) << "a mask's edit does not reload the preview";
  EXPECT_NE(zoomAgain, atZoom) << "selecting another panel does";
  EXPECT_NE(zoomAgain.find("value%3D40.000000"), std::string::npos) << zoomAgain;
}

TEST_F(EffectsDialogTest, AnAnalysingPanelGetsTheFrameBeforeItsEffectWhenSelected) {
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  std::string beforeGreen, beforeCurves;
  FakePanel *green = nullptr, *curves = nullptr;
  int greenAfterSepia = -1, curvesAfterSepia = -1;
  Run(dialog, [&](QMEffectsDialog& d) {
    green = AddFakePanel(d, 31, 2001, &beforeGreen);
    curves = AddFakePanel(d, 42, 2002, &beforeCurves);
    d.EvInterWinMessage(100, 2001, 0);
    d.EvInterWinMessage(100, 2002, 0);
    // Selecting a panel of another kind hands no source.
    greenAfterSepia = green->sources, curvesAfterSepia = curves->sources;
    d.EvInterWinMessage(100, d.GetPanelAtIndex(d.GetPanelCount() - 1)->GetTitleBarId(), 0);
    EXPECT_EQ(d.GetActivePanel()->GetEffectItem().GetType(), 2);
    greenAfterSepia = green->sources - greenAfterSepia, curvesAfterSepia = curves->sources - curvesAfterSepia;
    qmtest::ClickControl(d, kLCommandOk);
  });
  ASSERT_NE(green, nullptr);
  EXPECT_EQ(greenAfterSepia, 0);
  EXPECT_EQ(curvesAfterSepia, 0);
  struct Case {
    const char* name;
    int sources;
    uint32_t handle;
    std::string chain;
    QMPlaybackSourceClipFlags flags;
    std::string expected;
  };
  for (const Case& c : {Case{"green screen", green->sources, green->handle, green->chain, green->flags, beforeGreen},
                        Case{"curves", curves->sources, curves->handle, curves->chain, curves->flags, beforeCurves}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.sources, 1);
    EXPECT_EQ(c.handle, videoHandle_);
    EXPECT_EQ(c.chain, c.expected) << "the effects before the panel's own, copied";
    EXPECT_TRUE(c.flags.useCache && c.flags.wholeClipCache && c.flags.cloneClip);
    EXPECT_FALSE(c.flags.generateCache);
  }
  EXPECT_NE(beforeGreen, beforeCurves);
}

TEST_F(EffectsDialogTest, SettingsAreWrittenToTheKeyStore) {
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  Run(dialog, [&](QMEffectsDialog& d) {
    // "Tools" stores the opposite of what shows (no panel here has a widget).
    d.Command(QMEffectsDialog::kCmTools, 0);
    qmtest::ClickControl(d, kLCommandOk);
  });
  const std::vector<std::string> stored = qmtest::PythonLines(R"(
import sys
values = {}
for line in open(sys.stdin.readline().strip(), encoding='utf-8').read().split('\n')[1:]:
    if '\t' in line:
        key, value = line.split('\t', 1)
        values[key] = value
for key in ('EffectsDialog/ShowAnimation_Video', 'EffectsDialog/Tools_Video', 'EffectsDialog/ShowAnimation_Sound'):
    print(values.get(key, 'missing'))
)",
                                                         std::string(LSettingsGetStoreFilePath()) + "\n");
  EXPECT_EQ(stored, (std::vector<std::string>{"0", "1", "missing"}));
  EXPECT_TRUE(LUserSettingGet<bool>(QMEffectsDialog::kSection, "Tools_Video", false));
}

TEST_F(EffectsDialogTest, TheCaptionIsCutOnACharacterBoundary) {
  std::string name(242, 'a');
  name += "\xC3\xA9\xC3\xA9";  // the caption's 259th byte is the first half of an é
  project_.GetClip(videoHandle_)->SetName(name.c_str());
  QMEffectsDialog dialog(videoHandle_, project_, services_, nullptr, &levels_, true);
  std::string caption;
  Run(dialog, [&](QMEffectsDialog& d) {
    char text[400];
    d.GetCaption(text, sizeof text);
    caption = text;
    qmtest::ClickControl(d, kLCommandOk);
  });
  EXPECT_LE(caption.size(), 259u);
  EXPECT_EQ(caption.substr(0, 16), "Video Effects - ");
  EXPECT_EQ(caption.size(), 16u + 242) << "the cut é is left out whole";
}

}  // namespace

// A widget over the preview that takes every press, move and release and, as a handle being
// dragged does, reports a change of its effect on each move.
class DraggedHandle : public QMPaintControlOverlayHandler {
public:
  explicit DraggedHandle(QMEffectsDialog& dialog) : dialog_(dialog) {}
  bool EvLButtonDown(int, int) override { return Note("down"); }
  bool EvMouseMove(int, int) override {
    if (!down_) return true;  // the hover before the press
    Note("move");
    dialog_.EvInterWinMessage(kQMEffectMessageChanged, 0, 0);
    return true;
  }
  bool EvLButtonUp(int, int) override { return Note("up"); }
  std::vector<std::string> calls;

private:
  bool Note(const char* what) {
    calls.emplace_back(what);
    down_ = std::string(what) == "down" || (down_ && std::string(what) != "up");
    return true;
  }
  QMEffectsDialog& dialog_;
  bool down_ = false;
};

TEST_F(EffectsDialogTest, ADragOverThePreviewKeepsTheMouseThroughEachChangeItMakes) {
#ifdef __SANITIZE_THREAD__
  // Timed against the preview's source opening between the moves, nothing threaded of its
  // own: under ThreadSanitizer the source opens too late for the timing; the other builds run it.
  GTEST_SKIP() << "timed for the other builds";
#endif
  QMEffectsDialog dialog(trackClip_, project_, services_, nullptr, &levels_, true);
  std::vector<std::string> calls;
  Run(dialog, [&](QMEffectsDialog& d) {
    QMClipPreviewCached& preview = *d.GetPreview();
    QWidget* picture = qmtest::ControlWidget(preview, QMClipPreview::kMainPicture);
    ASSERT_NE(picture, nullptr);
    platform::ui::test::RunMainLoopUntil([&] { return picture->isVisible() && picture->isEnabled(); }, 10000);
    ASSERT_TRUE(picture->isVisible() && picture->isEnabled());
    DraggedHandle handle(d);
    preview.AddOverlayHandler(handle);
    preview.InitOverlayHandlers();
    // Through the window, as the desktop's input comes: the press's receiver keeps the mouse.
    QWindow* window = picture->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const auto at = [&](int x) { return picture->mapTo(picture->window(), QPoint(x, picture->height() / 2)); };
    const int x0 = picture->width() / 2;
    QTest::mousePress(window, Qt::LeftButton, {}, at(x0));
    platform::ui::test::RunPendingEvents();
    for (int step = 1; step <= 4; ++step) {
      QTest::mouseMove(window, at(x0 + 4 * step));
      Wait(150);  // the reloaded source opens between moves, as it does under a hand
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(x0 + 16));
    platform::ui::test::RunPendingEvents();
    preview.RemoveOverlayHandler(handle);
    calls = handle.calls;
    qmtest::ClickControl(d, kLCommandOk);
  });
  // Before the mend only the press and one move arrived; a move lost to a busy machine is
  // not what this is about.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls.front(), "down");
  EXPECT_EQ(calls.back(), "up") << "the release reached the handle";
  EXPECT_GE(std::count(calls.begin(), calls.end(), std::string("move")), 3);
}
