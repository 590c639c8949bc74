// QMEffectsDialog: the editor of one clip's effect chain. On the left the collapsible panels
// of the chain's effects, the last effect at the top; on the right a preview that plays the
// clip with the chain as edited so far. Every edit goes to a private copy of the clip; the
// caller reads the chain back once the dialog closed with "Apply". Structural edits (add,
// delete, move, chain files, fades) and the end of each panel edit are undo points of the
// edit project, whose copy of the clip holds the chain of each point. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "llib/effects/effect_chain.h"
#include "llib/gui/embedded_window_list.h"
#include "llib/gui/frame_window.h"
#include "llib/gui/paint_background.h"
#include "llib/gui/timer_handler.h"
#include "llib/media/sound_time.h"
#include "ui/animation_control.h"
#include "ui/effects_popup_window.h"
#include "ui/main_window_move_bar.h"
#include "ui/time_line_notify.h"
#include "ui/video_time_line_control.h"
#include "ui/view_region_control.h"

class QMClip;
class QMClipPreviewCached;
class QMEffectItemWindowBase;
class QMEngine;
class QMEngineSourceServices;
class QMGUICacheManager;
class QMPaintControlOverlayHandler;
class QMProject;

class QMEffectsDialog : public LFrameWindow,
                        public LTimeLineNotify,
                        public LInterWinMessageHandler,
                        public LTimerHandler,
                        public QMEffectsPopupWindowNotifyee,
                        public LPaintBackgroundCustom,
                        public QMViewRegionControlNotifyee {
public:
  enum Control : int {
    kDivider = 201,
    kRuler = 202,
    kViewRegionBar = 204,
    kStripTitle = 205,
    kPreviewTitle = 206,
    kEmptyText = 207,
    kLine = 208,
  };
  enum Command : int {
    kCmZoomIn = 20,
    kCmZoomOut = 30,
    kCmZoomFull = 40,
    kCmPlayPause = 1132,
    kCmAddEffectFirst = 1150,
    kCmAddEffectLast = 2650,
    kCmAddEffect = 3400,
    kCmAddMask = 3401,
    kCmMoveUp = 3402,
    kCmMoveDown = 3403,
    kCmDelete = 3404,
    kCmLoadChain = 3405,
    kCmSaveChain = 3406,
    kCmKeyframes = 3407,
    kCmTools = 3408,
    kCmBackground = 3409,
    kCmUndo = 3410,
    kCmRedo = 3411,
  };
  enum Timer : int {
    kTimerScroll = 1114,
    kTimerKeyframeButtons = 1116,
    kTimerReload = 1117,
    kTimerPanels = 1118,
    kTimerReplay = 1119,
  };
  static constexpr int kFirstPanelId = 1001;
  static constexpr int kPanelColumnWidth = 400;
  static constexpr int kButtonBand = 52;
  static constexpr int kTitleHeight = 31;
  static constexpr int kMinimumDivider = 600;
  static constexpr int kPreviewRightRoom = 243;
  static constexpr const char* kSection = "EffectsDialog";
  static constexpr const char* kEmptyChainText = "Click 'Add Effect' to add an effect.";

  // One entry of the menu bar: id -1 with a text opens a menu, -1 without one closes it, 0
  // is a separator, a negated id a check item.
  struct MenuEntry {
    int id;
    const char* text;
  };
  // The menu bar for the kind of effects (the window layer shows no menu bar of its own:
  // every entry is reached by the toolbar or the keys as well).
  static std::vector<MenuEntry> MenuTable(bool video);
  static std::vector<LToolBar::ToolBarItem> ToolBarTable(bool video);
  static const LKeyToCommandMap* KeyMap(int& count);

  // engine may be null (no thumbnail requests to cancel).
  QMEffectsDialog(uint32_t clipHandle, QMProject& project, QMEngineSourceServices& services, QMEngine* engine,
                  QMGUICacheManager* cacheManager, bool video);
  ~QMEffectsDialog() override;

  // Modal; true when closed with "Apply".
  bool Open(WindowRef parent);
  bool IsEffectChainChanged() const;
  void GetCurrentEffectChain(LEffectChain& out) const;
  bool IsCancelled() const { return cancelled_; }
  bool IsVideo() const { return video_; }

  void InitDialog() override;
  void DestroyDialog() override;
  void LayoutControls(int width, int height) override;
  void EnableControls() override;
  void PaintBackground(LPaintContext& ctx) override;
  void Command(int id, int code) override;
  bool CmOk() override;
  bool CmCancel() override;
  void CmHelp() override;
  bool EvKeyDown(LKey key) override;
  int EvMouseWheelMsg(int x, int y, int delta) override;
  int EvMouseHWheelMsg(int x, int y, int delta) override;
  void EvInterWinMessage(int id, intptr_t value1, intptr_t value2) override;
  void EvTimer(int id) override;
  void tlnViewRegionChanged(unsigned int source) override;
  void tlnPositionChanged(unsigned int source) override;
  void vrcnNewPosition(int position) override;
  void EvEffectsPopupWindowApplyEffect(int type) override;

  // A thread's result for a panel's effect item: value2 holds the success in bit 0 and the
  // serial the thread was started with above it. An item that no panel has, or whose
  // panel's serial differs (the address was reused by a later effect), is dropped.
  QMEffectItemWindowBase* FindPanelForThreadResult(intptr_t item, intptr_t value2) const;
  // The serial that a thread started for this panel sends back.
  int GetPanelSerial(const QMEffectItemWindowBase& panel) const;

  // A panel of the item's type; null for a null item or a type without a panel.
  QMEffectItemWindowBase* AddPanelForEffect(LEffectItem* item, bool collapsed);
  void ReloadEffectsList(int activeIndex);
  // An active mask's own edits leave the preview as it is: it plays the chain up to the
  // mask, which the mask does not change.
  void EffectItemChanged();
  void EvPanelSelected(QMEffectItemWindowBase* panel);
  // A green screen or curves panel gets a source of the frame before its effect.
  void ReloadSourceForPanel(QMEffectItemWindowBase* panel);
  void ReloadSource();
  void UpdateWidget();
  void UiPositionChange();
  void UpdateTimelineMarkRegions();
  void UpdateThumbFrames();
  void CmShowAnimation(bool show);
  void CmShowAnimation();
  void CmShowAddEffectMenu();
  void CmPlayPause();

  // Structural edits of the chain; an id of -1 is the active panel's.
  void CmAddEffect();
  void SetEffectToAdd(int type) { effectToAdd_ = type; }
  void CmDeleteEffect(int titleBarId);
  void CmMoveEffect(bool up, int titleBarId);
  // The undo point before a structural change, and the one after a panel's edit ended.
  void PrepareUndo();
  void EffectItemFinishedChanging();
  // A value typed into a panel's box: an undo point, which what is typed next into the same
  // box joins, so that a typed number is one step and never rides on the next edit's.
  void EffectItemTyped(int titleBarId, int box);
  void CmUndo();
  void CmRedo();
  void CopyEffectValuesFromProject();
  void CopyEffectValuesToProject();
  void CmSaveChain();
  void CmLoadChain();
  // What the file panels' choices lead to: the checks, the file and the messages. A path
  // without an extension is saved with the chain's; false when nothing was saved or loaded.
  bool SaveChainToPath(const char* path);
  bool LoadChainFromPath(const char* path);
  // The preview's fade-point edits of the clip's sound.
  void EvSoundFadeNone();
  void EvSoundFadeChanged(const LList<LSoundClipFadePoint>* list);
  void EvSoundFadeIn();
  void EvSoundFadeOut();
  void EvSoundFadeDelete(int time);

  bool CanShowAnimation() const;
  bool CanHaveTools() const;
  bool IsShowingTools() const;
  bool CanShowBackground() const;
  bool IsShowingBackground() const;

  // The chain the preview was last given, as its text.
  std::string GetPreviewChainText() const;
  int GetPanelCount();
  QMEffectItemWindowBase* GetPanelAtIndex(int index);
  QMEffectItemWindowBase* GetActivePanel();
  int GetActivePanelIndex();
  LEmbeddedWindowTitledContainer& GetContainer() { return container_; }
  QMClipPreviewCached* GetPreview() { return preview_.get(); }
  LVideoTimeLineControl& GetRuler() { return ruler_; }
  QMClip* GetWorkingClip() { return working_.get(); }
  QMProject& GetPreviewProject() { return *previewProject_; }
  QMEffectsPopupWindow* GetBrowser() { return browser_.get(); }
  QMProject& GetEditProject() { return *editProject_; }
  QMAnimationControl& GetStrip() { return strip_; }
  // Where the divider goes for a wanted position in a window of that width.
  static int DividerFor(int position, int width);
  // The menu bar's state of an entry, which the toolbar shows as well.
  bool IsCommandEnabled(int id) const;
  bool IsCommandChecked(int id) const;
  int GetDividerPosition() const { return dividerPosition_; }
  int GetPreviewLeft() const { return previewLeft_; }

protected:
  // The preview pane, made in InitDialog (kind 4 over the preview project).
  virtual std::unique_ptr<QMClipPreviewCached> MakePreview(QMProject& previewProject);
  // The fade length asked of the user; false when cancelled.
  virtual bool AskSoundFadeLength(bool fadeIn, LSoundTime& length);

private:
  const char* Key(const char* stem) const;
  bool Setting(const char* stem, bool fallback) const;
  void Play();
  void Pause();
  QMClip* GetEditClip();
  bool IsMaskActive();
  void DetachWidget();
  const char* ChainExtension() const;
  bool IsOverStrip(int x) const;
  uint32_t FadeClipHandle() const;
  void CopyFadesFrom(const QMClip& edit);
  void AddSoundFade(bool fadeIn);

  std::unique_ptr<QMProject> editProject_;
  std::unique_ptr<QMProject> previewProject_;
  std::unique_ptr<QMClip> working_;
  LEffectChain initialChain_;
  uint32_t clipHandle_;
  QMEngineSourceServices& services_;
  QMEngine* engine_;
  QMGUICacheManager* cacheManager_;
  QMPaintControlOverlayHandler* attached_ = nullptr;
  QMVMoveBar divider_{0};
  bool dividerPlaced_ = false;
  int dividerPosition_ = 0;
  int previewLeft_ = kPanelColumnWidth;
  bool cancelled_ = false;
  bool initFailed_ = false;
  LEmbeddedWindowTitledContainer container_{"Applied Effects", true, true, true, false};
  int lastPanelId_ = kFirstPanelId - 1;
  int nextSerial_ = 1;
  std::vector<std::pair<const QMEffectItemWindowBase*, int>> serials_;
  int lastScrollOffset_ = 0;
  // The panel and box whose typing made the current undo point; 0 after any other point.
  std::pair<int, int> typedStep_{0, 0};
  bool showKeyframes_ = false;
  LVideoTimeLineControl ruler_;
  QMViewRegionControl viewRegionBar_{ruler_};
  LEmbeddedWindowTitledContainerTitleBar stripTitle_{"", false};
  LEmbeddedWindowTitledContainerTitleBar previewTitle_{"Effects Preview", true};
  QMAnimationControl strip_{ruler_, container_};
  bool video_;
  std::unique_ptr<QMClipPreviewCached> preview_;
  int effectToAdd_ = 0;
  std::unique_ptr<QMEffectsPopupWindow> browser_;
  std::string previewChain_;
  std::vector<LToolBar::ToolBarItem> toolItems_;
  std::map<int, bool> enabled_, checked_;
  std::string key_;
};
